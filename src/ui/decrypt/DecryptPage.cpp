/*
 * Lets the user decrypt either one package file or an armoured text in a memo, with a password
 * typed or taken from a chosen contact. A package comes from the file chooser or from a drop
 * anywhere on the page. Taking a package empties the memo, and pasting text empties the package
 * list, so the two sources normally exclude each other; if both are present, decrypt() uses the
 * package. decrypt() checks the password, works out the peer and hands a request to the EngineSlot
 * given by attach(); without that slot Send does nothing. reset() disables the memo, and
 * prepareScreen() enables it again when the screen is entered.
 */
#include "decrypt/DecryptPage.h"

#include "ContactStore.h"
#include "FileNames.h"
#include "OutputFolder.h"
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "QuorvelSettings.h"
#include "contacts/ContactChooser.h"
#include "dialogs/FailureText.h"
#include "dialogs/IDialogs.h"
#include "widgets/DialogLook.h"
#include "widgets/FileDropArea.h"
#include "widgets/MemoSizing.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/EngineSlot.h"
#include "window/IWindowContext.h"
#include "window/PackageFailureText.h"
#include "window/ProgressPage.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QScrollArea>
#include <QTextEdit>
#include <QThread>

#include <cerrno>
#include <exception>
#include <typeinfo>

namespace quorvel::ui {

DecryptPage::DecryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("decryptPage"));
    QVBoxLayout* layout = makePageColumn(this);

    m_decryptTitleLabel = makeTitle(QStringLiteral("decryptTitleLabel"), this);
    layout->addWidget(m_decryptTitleLabel);

    const PasswordChooser chooser = makePasswordChooser({.row = QStringLiteral("decryptChooserRow"),
                                                         .button = QStringLiteral("decryptChooserButton"),
                                                         .buttonIcon = QStringLiteral("decryptChooserIcon"),
                                                         .buttonLabel = QStringLiteral("decryptChooserLabel"),
                                                         .info = QStringLiteral("senderLabel")},
                                                        this);
    // The parts are kept one by one because applyTexts, takeContact and reset each address a
    // different part.
    m_decryptChooserRow = chooser.row;
    m_decryptChooserButton = chooser.button;
    m_decryptChooserIcon = chooser.buttonIcon;
    m_decryptChooserLabel = chooser.buttonLabel;
    m_senderLabel = chooser.info;
    layout->addWidget(m_decryptChooserRow);

    const PasswordField field = makePasswordField({.row = QStringLiteral("decryptPasswordRow"),
                                                   .edit = QStringLiteral("decryptPasswordEdit"),
                                                   .sendButton = QStringLiteral("decryptSendButton"),
                                                   .sendIcon = QStringLiteral("decryptSendIcon")},
                                                  this);
    m_decryptPasswordRow = field.row;
    m_decryptPasswordEdit = field.edit;
    m_decryptSendButton = field.sendButton;
    m_decryptSendIcon = field.sendIcon;
    layout->addWidget(m_decryptPasswordRow);

    m_decryptSourceRow = makeBlock(QStringLiteral("decryptSourceRow"), this, Qt::Horizontal);
    m_choosePackageButton = addOutlinedButton(m_decryptSourceRow, QStringLiteral("choosePackageButton"),
                                              QStringLiteral("file-lock"), QStringLiteral("choosePackageLabel"));
    m_pasteTextButton = addOutlinedButton(m_decryptSourceRow, QStringLiteral("pasteTextButton"),
                                          QStringLiteral("clipboard-paste"), QStringLiteral("pasteTextLabel"));
    // Each button's caption label is looked up here so that applyTexts can set its text later.
    m_choosePackageLabel = m_choosePackageButton->findChild<QLabel*>();
    m_pasteTextLabel = m_pasteTextButton->findChild<QLabel*>();
    // The cast relies on makeBlock having been given Qt::Horizontal; the stretch keeps both
    // buttons at the start of the row.
    static_cast<QHBoxLayout*>(m_decryptSourceRow->layout())->addStretch(1);
    layout->addWidget(m_decryptSourceRow);

    QScrollArea* scroll = makeScrollArea(QStringLiteral("decryptScrollArea"), this);
    auto* content = new QWidget(scroll);
    QVBoxLayout* contentLayout = makeBareColumn(content, Theme::kSpacing);
    m_packageList = new QListWidget(content);
    m_packageList->setObjectName(QStringLiteral("packageList"));
    m_packageList->setIconSize(QSize(kPackagePictureHeight, kPackagePictureHeight));
    // The list stays hidden at kEmptyListHeight (30) until addPackageToDecrypt shows it and sizes
    // it to its items.
    m_packageList->setFixedHeight(kEmptyListHeight);
    m_packageList->hide();
    contentLayout->addWidget(m_packageList);
    m_armouredText = new QTextEdit(content);
    m_armouredText->setAcceptRichText(false);
    m_armouredText->setObjectName(QStringLiteral("armouredText"));
    // Wrapping at the widget width keeps long armour lines from needing a horizontal scroll bar,
    // which is switched off below.
    m_armouredText->setLineWrapMode(QTextEdit::WidgetWidth);
    m_armouredText->setTabChangesFocus(true);
    // The memo grows with its text; the page scrolls instead.
    m_armouredText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_armouredText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont memoFont = m_armouredText->font();
    memoFont.setPointSize(14);
    m_armouredText->setFont(memoFont);
    // Starts at kEmptyMemoHeight (42); onArmouredTextChanged grows it to fit its text once text
    // arrives.
    m_armouredText->setFixedHeight(kEmptyMemoHeight);
    contentLayout->addWidget(m_armouredText);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // A non-focusable button used only as a visible drop target, with the upload icon centred
    // between two stretches.
    m_packageDropZone = new ActionButton(QStringLiteral("packageDropZone"), this);
    m_packageDropZone->setFocusPolicy(Qt::NoFocus);
    m_packageDropZone->setCursor(Qt::ArrowCursor);
    m_packageDropZone->setAcceptDrops(true);
    m_packageDropZone->setBorderColour(Theme::colours().muted);
    m_packageDropZone->contentLayout()->addStretch(1);
    m_packageDropIcon = m_packageDropZone->addIcon(QStringLiteral("packageDropIcon"), QStringLiteral("file-up"), 26);
    m_packageDropIcon->setColour(Theme::colours().muted);
    m_packageDropZone->contentLayout()->addStretch(1);
    m_packageDropZone->setFixedHeight(48);
    layout->addWidget(m_packageDropZone);

    connect(m_pasteTextButton, &ActionButton::clicked, this, &DecryptPage::pasteText);
    connect(m_choosePackageButton, &ActionButton::clicked, this, &DecryptPage::choosePackage);
    connect(m_decryptSendButton, &ActionButton::clicked, this, &DecryptPage::decrypt);
    connect(m_decryptChooserButton, &ActionButton::clicked, this, &DecryptPage::contactChooserRequested);
    connect(m_decryptPasswordEdit, &QLineEdit::returnPressed, this, &DecryptPage::decrypt);
    connect(m_armouredText, &QTextEdit::textChanged, this, &DecryptPage::onArmouredTextChanged);
    // Only an existing file can be opened: a dragged folder or a missing path is not accepted anywhere.
    const auto namesAFile = [](const QList<QUrl>& urls) {
        // Only the first URL is checked, matching takeDroppedUrls, which takes only the first one.
        return !urls.isEmpty() && urls.first().isLocalFile() && QFileInfo(urls.first().toLocalFile()).isFile();
    };
    // The drop area accepts a drag only when namesAFile approves its URLs, and passes the accepted
    // ones to takeDroppedUrls.
    m_dropArea = new FileDropArea(this, QStringLiteral("decryptDropHighlight"), namesAFile,
                                  [this](const QList<QUrl>& urls) { takeDroppedUrls(urls); });
    // A package dropped on the text box or the password field is taken as well, instead of its path becoming text.
    m_dropArea->alsoOn(m_packageDropZone);
    m_dropArea->alsoOn(m_armouredText->viewport());
    m_dropArea->alsoOn(m_decryptPasswordEdit);
}

void DecryptPage::takeContact(ContactChooser& chooser, qint64 listId)
{
    chooser.takeIntoPasswordRow(listId, m_decryptPasswordEdit, m_senderLabel);
}

void DecryptPage::applyTexts()
{
    // One lookup shared by the lines below, all in the window's current language.
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    showLanguageText(m_decryptTitleLabel, text(TextId::Decrypt));
    showLanguageText(m_decryptChooserLabel, text(TextId::Password));
    showLanguageText(m_senderLabel, withoutPeer(text(TextId::UnknownSender)));
    setHint(m_decryptSendButton, text(TextId::Decrypt));
    showLanguageText(m_pasteTextLabel, text(TextId::Text));
    showLanguageText(m_choosePackageLabel, text(TextId::File));
    // Accessible names let screen readers name fields that only carry an icon or a caption beside
    // them.
    m_decryptPasswordEdit->setAccessibleName(m_context.languageText(TextId::Password));
    m_armouredText->setAccessibleName(m_context.languageText(TextId::Text));
    m_packageList->setAccessibleName(m_context.languageText(TextId::File));
    m_packageDropZone->setToolTip(m_context.languageText(TextId::File));
}

void DecryptPage::prepareScreen()
{
    m_decryptSourceRow->show();
    // A clipboard failure only shows a message; the paste button then keeps the visibility it had
    // before.
    try {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        // Shown only for non-empty text, since an empty clipboard string would paste nothing.
        m_pasteTextButton->setVisible(data && data->hasText() && !data->text().isEmpty());
    } catch (const std::exception&) {
        m_context.userDialogs().showPlainMessage(QStringLiteral("Error Clipboard"));
    }
    m_armouredText->show();
    // Enabling must come before the size call below, because onArmouredTextChanged ignores a
    // disabled memo.
    m_armouredText->setEnabled(true);
    // The reset emptied the memo while it was disabled and so did not size it.
    onArmouredTextChanged();
}

void DecryptPage::takeDroppedUrls(const QList<QUrl>& urls)
{
    // Only the first dropped path counts.
    try {
        if (!urls.isEmpty())
            takeDroppedPackage(urls.first().toLocalFile());
    } catch (const std::exception& error) {
        // Any std::exception raised while taking the file is reported in two messages, its type
        // name and then its text, instead of leaving the drop handler.
        m_context.userDialogs().showPlainMessage(QStringLiteral("Exception class name = ")
                                                 + QString::fromUtf8(typeid(error).name()));
        m_context.userDialogs().showPlainMessage(
            QStringLiteral("Exception message = ")
            + failureText(error, [this](TextId id) { return m_context.languageText(id); }));
    }
}

void DecryptPage::takeDroppedPackage(const QString& path)
{
    // A path that is empty or no longer names a regular file is ignored; the list and the memo
    // stay as they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The list holds one package at a time: the old one goes before the new one is added.
    clearPackages();
    addPackageToDecrypt(path);
    // Text is cleared only when present, so that it does not compete with the new package.
    if (!m_armouredText->toPlainText().isEmpty())
        clearTextSilently();
}

void DecryptPage::clearPackages()
{
    m_packageList->clear();
    m_packageList->setFixedHeight(kEmptyListHeight);
    m_packageList->hide();
}

void DecryptPage::clearTextSilently()
{
    // Blocking signals keeps textChanged from reaching onArmouredTextChanged during the clear; the
    // height is reset by hand on the next line instead.
    const QSignalBlocker blocker(m_armouredText);
    m_armouredText->clear();
    m_armouredText->setFixedHeight(kEmptyMemoHeight);
}

void DecryptPage::pasteText()
{
    // After reset() the memo is disabled; enabling it first lets the textChanged from setPlainText
    // resize it.
    m_armouredText->setEnabled(true);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Without text data nothing is pasted and any listed package is kept.
    if (!data || !data->hasText())
        return;
    m_armouredText->setPlainText(data->text());
    // A pasted text replaces the listed package, so decrypt() works on the text.
    clearPackages();
}

void DecryptPage::choosePackage()
{
    const QString file = m_context.userDialogs().chooseFileToOpen(m_context.languageText(TextId::File),
                                                                  QStringLiteral("AES (*.aes)|*.AES|(*.*)|*.*"));
    // An empty name leaves both the list and the memo untouched.
    if (file.isEmpty())
        return;
    clearPackages();
    addPackageToDecrypt(file);
    if (!m_armouredText->toPlainText().isEmpty())
        clearTextSilently();
}

void DecryptPage::onArmouredTextChanged()
{
    // Ignored while disabled, so the emptying done in reset() does not size the memo;
    // prepareScreen() calls this again after enabling it.
    if (!m_armouredText->isEnabled())
        return;
    try {
        // Whitespace-only text counts as empty and keeps the memo at 42. Otherwise the memo takes
        // its content height with 42 as the floor: a content height of 30 gives 42, and 180 gives
        // 180.
        const bool hasText = !m_armouredText->toPlainText().trimmed().isEmpty();
        const int height = hasText ? qMax(kEmptyMemoHeight, memoContentHeight(m_armouredText)) : kEmptyMemoHeight;
        // The height is set only when it differs, which saves a layout pass on each keystroke that
        // does not change it.
        if (m_armouredText->height() != height)
            m_armouredText->setFixedHeight(height);
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(QStringLiteral("MChange\r\n") + failureText(error, [this](TextId id) {
                                                     return m_context.languageText(id);
                                                 }));
    }
}

void DecryptPage::decrypt()
{
    const QString password = m_decryptPasswordEdit->text();
    // Only a blank or whitespace-only password is refused; a password that passes is used as
    // typed, untrimmed.
    if (password.trimmed().isEmpty()) {
        const TextLookup text = [this](TextId number) { return m_context.languageText(number); };
        Theme::markInputProblem(m_decryptPasswordEdit);
        showMissingInput(m_context.userDialogs(), text, {text(TextId::Password)});
        m_decryptPasswordEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without an attached engine slot or loaded settings the call returns without any message.
    if (!m_engines || !m_context.settings())
        return;
    // With no store there is no selected contact, and the peer falls back below.
    const data::SelectedContact* chosen = m_context.store() ? &m_context.store()->contacts().selectedUser() : nullptr;
    // The peer is the selected contact's user id only when the typed password equals that
    // contact's stored password and the id is non-empty. For example, if the contact's stored
    // password is "abc" and the user edits the field to "abd", the peer becomes
    // data::kNoSpecifiedUser.
    const QString peer
        = chosen && !chosen->password.isEmpty() && chosen->password == password && !chosen->userId.isEmpty()
        ? chosen->userId
        : data::kNoSpecifiedUser;
    try {
        // A listed package takes precedence over text in the memo; with neither, Send does
        // nothing.
        const QString package = packageToDecrypt();
        if (!package.isEmpty())
            startPackageDecryption(package, password, peer);
        else if (!m_armouredText->toPlainText().isEmpty())
            startTextDecryption(password, peer);
    } catch (const std::exception& error) {
        // Any std::exception from starting either kind of decryption is shown as a decrypt-file
        // failure message.
        m_context.userDialogs().showPlainMessage(
            packageFailureMessage(PackageOperation::DecryptFile, packageFailureFrom(error), m_context));
    }
}

namespace {

// Creates the folder with its missing parents, for the owner only, and returns the ones it made, outermost first;
// empty, with the reason in failure, when it could not be made.
QStringList makeFolders(const QString& folder, PackageFailure& failure)
{
    // The walk starts at the cleaned path and prepends each level that does not exist yet, so the
    // list ends up outermost first. Example: with /home/u/Docs present, /home/u/Docs/In/peer gives
    // [/home/u/Docs/In, /home/u/Docs/In/peer].
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        // At a root, absolutePath returns the path itself, and the walk stops there.
        if (parent == path)
            break;
        path = parent;
    }
    // Received messages and files are for the user alone: the folders made for them admit nobody else.
    try {
        platform::makeFolders(folder, platform::FolderAccess::OwnerOnly);
    } catch (const platform::FileWriteError& error) {
        // A write error becomes a failure that carries its error number; the empty list tells the
        // caller that nothing usable was made.
        failure = writeFailure(folder, error.errorNumber(), true);
        return {};
    }
    // Even without an exception, the folder must now be a directory; a file with that name
    // produces ENOTDIR.
    if (!QFileInfo(folder).isDir()) {
        failure = writeFailure(folder, ENOTDIR, true);
        return {};
    }
    return missing;
}

} // namespace

void DecryptPage::startPackageDecryption(const QString& package, const QString& password, const QString& peer)
{
    // When refuseWhileBusy returns true, nothing is prepared and no folder is made.
    if (m_engines->refuseWhileBusy())
        return;
    const data::PackageFolders folders(m_context.settings()->paths().documentsDir());
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    // The output folder lies under the documents folder from settings and is named from the peer
    // and the clock's time.
    DecryptFileRequest request = folders.decryptFile(package, folders.newDecryptedFolder(peer, now), peer);
    request.password = password;
    // The seal requirement is read from settings on each run, so a changed setting applies to the
    // next decryption.
    request.requireSeal = m_context.settings()->requireSeal();
    PackageFailure failure;
    const QStringList created = makeFolders(request.outputFolder, failure);
    if (created.isEmpty()) {
        // Nothing could be written there: say so instead of letting the engine fail without a reason.
        m_context.userDialogs().showInfo(packageFailureMessage(PackageOperation::DecryptFile, failure, m_context));
        return;
    }
    // The slot is told which folders this run made before the engine starts.
    m_engines->setCreatedFolders(created);

    // The progress page is shown before start, so it is already visible while the engine runs.
    m_engines->showProgressPage(m_context.languageText(TextId::DecryptData));
    m_engines->start(&PackageEngine::decryptFile, request);
    // The password is wiped only after start has returned, because start still needs the request.
    wipeString(request.password);
}

void DecryptPage::startTextDecryption(const QString& password, const QString& peer)
{
    // Unlike a package, a text needs no new folder here, and no progress page is shown.
    DecryptTextRequest request = data::PackageFolders(m_context.settings()->paths().documentsDir()).decryptText(peer);
    request.password = password;
    request.requireSeal = m_context.settings()->requireSeal();
    // Mail and chat programs add line breaks and blanks around a pasted text; the armour itself has none.
    request.armouredText = m_armouredText->toPlainText().trimmed();
    // The plain-text password is wiped once start has returned, as for a package.
    m_engines->start(&PackageEngine::decryptText, request);
    wipeString(request.password);
}

void DecryptPage::addPackageToDecrypt(const QString& path)
{
    const QFileInfo file(path);
    const QString suffix = file.suffix();
    // ".aes", ".a", ".ae" and no extension at all count as packages.
    const bool isPackage = suffix.isEmpty() || QStringLiteral("aes").startsWith(suffix, Qt::CaseInsensitive);
    m_packageList->show();
    auto* item = new QListWidgetItem(
        Theme::tintedIcon(isPackage ? QStringLiteral("file-lock") : QStringLiteral("file"), Theme::colours().ink),
        file.fileName());
    // The full path is stored under Qt::UserRole; packageToDecrypt reads it back from row 0.
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    // Width 0 leaves the width to the list; each row is kPackageItemHeight (150) tall.
    item->setSizeHint(QSize(0, kPackageItemHeight));
    m_packageList->addItem(item);
    resizePackageList();
}

QString DecryptPage::packageToDecrypt() const
{
    if (m_packageList->count() == 0)
        return {};
    // Only row 0 is ever decrypted; the callers clear the list before they add, so it holds one
    // row.
    return m_packageList->item(0)->data(Qt::UserRole).toString();
}

void DecryptPage::resizePackageList()
{
    // Little room below the item, so that the text memo under the list stays in view.
    int height = 10;
    // The item heights are summed on top of the 10 px: one package gives 150 + 10 = 160.
    for (int row = 0; row < m_packageList->count(); ++row)
        height += m_packageList->item(row)->sizeHint().height();
    m_packageList->setFixedHeight(height);
}

void DecryptPage::reset()
{
    // Disabling first makes the emptying below skip onArmouredTextChanged; prepareScreen() enables
    // the memo and sizes it again.
    m_armouredText->setEnabled(false);
    m_decryptPasswordEdit->clear();
    setPlainText(m_senderLabel, m_context.languageText(TextId::UnknownPassword) + QStringLiteral(" (nsu)"));
    emptyMemo(m_armouredText);
    // The list returns to its hidden state at 30 px, as after construction.
    m_packageList->clear();
    m_packageList->setFixedHeight(kEmptyListHeight);
    m_packageList->hide();
}

} // namespace quorvel::ui
