/*
 * Builds and runs the decrypt screen. The user types a password, then either lists one package or
 * puts armoured text into the memo, and Send starts a decryption on an engine taken from the
 * attached engine slot. A package comes from the file dialog or is dropped on the drop zone or the
 * memo; text is pasted from the clipboard. The package list and the memo exclude each other:
 * listing a package empties the memo without firing its change handler, and pasting text empties
 * the list. A package decryption writes into a new folder under the decrypted folder, named from
 * the peer and the clock, and shows the progress page; a text decryption only hands the trimmed
 * text to the engine. Send does nothing past the password check until Attach has been called.
 */
#include "DecryptPage.h"

#include "QuorvelSettings.h"
#include "Dialogs.h"
#include "EngineSlot.h"
#include "FileNames.h"
#include "MemoSizing.h"
#include "PageWidgets.h"
#include "ProgressPage.h"
#include "Theme.h"
#include "WindowContext.h"
#include "PackageEngine.h"
#include "ContactStore.h"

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

#include <exception>
#include <typeinfo>

namespace quorvel::ui {

TDecryptPage::TDecryptPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Decrypt"));
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_DecryptTitel = MakeTitle(QStringLiteral("lbl_DecryptTitel"), this);
    layout->addWidget(lbl_DecryptTitel);

    // The chooser and field helpers return their widgets in a struct; these are copied into the
    // page's public members below.
    const TPasswordChooser chooser = MakePasswordChooser({.row = QStringLiteral("LY_DecPwChooser"),
                                                          .button = QStringLiteral("BTN_DecryptPw"),
                                                          .buttonIcon = QStringLiteral("P_PW2"),
                                                          .buttonLabel = QStringLiteral("lbl_Pwdecrypt"),
                                                          .info = QStringLiteral("lbl_DecryptPWInfo")},
                                                         this);
    LY_DecPwChooser = chooser.row;
    BTN_DecryptPw = chooser.button;
    P_PW2 = chooser.buttonIcon;
    lbl_Pwdecrypt = chooser.buttonLabel;
    lbl_DecryptPWInfo = chooser.info;
    layout->addWidget(LY_DecPwChooser);

    const TPasswordField field = MakePasswordField({.row = QStringLiteral("LY_DecPwField"),
                                                    .edit = QStringLiteral("ED_PWDECR"),
                                                    .sendButton = QStringLiteral("Button7"),
                                                    .sendIcon = QStringLiteral("P_Send2")},
                                                   this);
    LY_DecPwField = field.row;
    ED_PWDECR = field.edit;
    Button7 = field.sendButton;
    P_Send2 = field.sendIcon;
    layout->addWidget(LY_DecPwField);

    LY_SelectDecryptedContent = MakeBlock(QStringLiteral("LY_SelectDecryptedContent"), this, Qt::Horizontal);
    RoundRect7 = AddOutlinedButton(LY_SelectDecryptedContent, QStringLiteral("RoundRect7"), QStringLiteral("file-lock"),
                                   QStringLiteral("lbl_DecryptFile"));
    RoundRect6 = AddOutlinedButton(LY_SelectDecryptedContent, QStringLiteral("RoundRect6"),
                                   QStringLiteral("clipboard-paste"), QStringLiteral("lbl_decrypttext"));
    // The first QLabel child of each outlined button is taken as that button's label.
    lbl_DecryptFile = RoundRect7->findChild<QLabel*>();
    lbl_decrypttext = RoundRect6->findChild<QLabel*>();
    // The static_cast relies on a horizontal block carrying a QHBoxLayout; the stretch keeps both
    // buttons to the left.
    static_cast<QHBoxLayout*>(LY_SelectDecryptedContent->layout())->addStretch(1);
    layout->addWidget(LY_SelectDecryptedContent);

    QScrollArea* scroll = MakeScrollArea(QStringLiteral("VertScrollBox2"), this);
    auto* content = new QWidget(scroll);
    QVBoxLayout* contentLayout = MakeBareColumn(content, Theme::kSpacing);
    // The list starts hidden at its empty height; AddPackageToDecrypt shows it and clearPackages
    // hides it and restores that height.
    LV_FileToDecrypt = new QListWidget(content);
    LV_FileToDecrypt->setObjectName(QStringLiteral("LV_FileToDecrypt"));
    LV_FileToDecrypt->setIconSize(QSize(kPackagePictureHeight, kPackagePictureHeight));
    LV_FileToDecrypt->setFixedHeight(kEmptyListHeight);
    LV_FileToDecrypt->hide();
    contentLayout->addWidget(LV_FileToDecrypt);
    MMO_TextToDecrypt = new QTextEdit(content);
    MMO_TextToDecrypt->setAcceptRichText(false);
    MMO_TextToDecrypt->setObjectName(QStringLiteral("MMO_TextToDecrypt"));
    MMO_TextToDecrypt->setLineWrapMode(QTextEdit::WidgetWidth);
    MMO_TextToDecrypt->setTabChangesFocus(true);
    // The memo grows with its text; the page scrolls instead.
    MMO_TextToDecrypt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    MMO_TextToDecrypt->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont memoFont = MMO_TextToDecrypt->font();
    memoFont.setPointSize(14);
    MMO_TextToDecrypt->setFont(memoFont);
    // The memo starts at kEmptyMemoHeight; MMO_TextToDecryptChangeTracking grows it to fit its
    // content.
    MMO_TextToDecrypt->setFixedHeight(kEmptyMemoHeight);
    contentLayout->addWidget(MMO_TextToDecrypt);
    contentLayout->addStretch(1);
    scroll->setWidget(content);
    layout->addWidget(scroll, 1);

    // Layout115 is the drop zone for packages. It takes no focus and keeps the arrow cursor, and
    // setAcceptDrops is needed for drag events to reach it and so the event filter.
    Layout115 = new TActionRect(QStringLiteral("Layout115"), this);
    Layout115->setFocusPolicy(Qt::NoFocus);
    Layout115->setCursor(Qt::ArrowCursor);
    Layout115->setAcceptDrops(true);
    Layout115->setBorderColour(QColor(0xA9, 0xB6, 0xC8));
    Layout115->contentLayout()->addStretch(1);
    Path7 = Layout115->addIcon(QStringLiteral("Path7"), QStringLiteral("file-up"), 26);
    Path7->setColour(QColor(0xA9, 0xB6, 0xC8));
    Layout115->contentLayout()->addStretch(1);
    Layout115->setFixedHeight(48);
    layout->addWidget(Layout115);

    connect(RoundRect6, &TActionRect::clicked, this, &TDecryptPage::RoundRect6Click);
    connect(RoundRect7, &TActionRect::clicked, this, &TDecryptPage::RoundRect7Click);
    connect(Button7, &TActionRect::clicked, this, &TDecryptPage::Button7Click);
    // Pressing Return in the password field sends, just as the send button does.
    connect(ED_PWDECR, &QLineEdit::returnPressed, this, &TDecryptPage::Button7Click);
    connect(MMO_TextToDecrypt, &QTextEdit::textChanged, this, &TDecryptPage::MMO_TextToDecryptChangeTracking);
    // Drags onto the drop zone and onto the memo both go through eventFilter. The viewport is
    // filtered because a QTextEdit receives drag events there, not on itself.
    Layout115->installEventFilter(this);
    MMO_TextToDecrypt->viewport()->installEventFilter(this);
}

void TDecryptPage::ApplyLanguage()
{
    ED_PWDECR->setAccessibleName(m_context.Text(38));
    MMO_TextToDecrypt->setAccessibleName(m_context.Text(188));
    LV_FileToDecrypt->setAccessibleName(m_context.Text(66));
    // The drop zone's tooltip and the list's accessible name share text 66, which also titles the
    // file dialog in RoundRect7Click.
    Layout115->setToolTip(m_context.Text(66));
}

void TDecryptPage::PrepareScreen()
{
    LY_SelectDecryptedContent->show();
    try {
        const QClipboard* clipboard = QGuiApplication::clipboard();
        const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
        // The paste button is shown only while the clipboard holds non-empty text; a missing
        // clipboard or missing mime data hides it.
        RoundRect6->setVisible(data && data->hasText() && !data->text().isEmpty());
    } catch (const std::exception&) {
        m_context.Dialogs().ShowPlainMessage(QStringLiteral("Error Clipboard"));
    }
    MMO_TextToDecrypt->show();
    MMO_TextToDecrypt->setEnabled(true);
    // The reset emptied the memo while it was disabled and so did not size it.
    MMO_TextToDecryptChangeTracking();
}

bool TDecryptPage::eventFilter(QObject* watched, QEvent* event)
{
    // A package dropped on the text box is taken as on the drop zone, instead of its path becoming text.
    if (watched != Layout115 && watched != MMO_TextToDecrypt->viewport())
        return QWidget::eventFilter(watched, event);
    // Only the first URL is checked: a drag counts as carrying files when it has URLs and the
    // first of them is a local file.
    const auto carriesFiles = [](const QMimeData* data) {
        return data->hasUrls() && !data->urls().isEmpty() && data->urls().first().isLocalFile();
    };
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        // Without files, the drop zone swallows the event, while the memo gets it back for its own
        // handling, so plain text can still be dragged into the memo.
        if (!carriesFiles(drag->mimeData()))
            return watched == Layout115;
        // A copy action is set so the source keeps its file.
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        // Layout115DragDrop: only the first dropped path counts.
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesFiles(drop->mimeData()))
            return watched == Layout115;
        // An exception from listing the package is shown as two messages, the exception's type
        // name and then its text, and the drop is still accepted below.
        try {
            const QList<QUrl> urls = drop->mimeData()->urls();
            if (!urls.isEmpty())
                takeDroppedPackage(urls.first().toLocalFile());
        } catch (const std::exception& error) {
            m_context.Dialogs().ShowPlainMessage(QStringLiteral("Exception class name = ")
                                                 + QString::fromUtf8(typeid(error).name()));
            m_context.Dialogs().ShowPlainMessage(QStringLiteral("Exception message = ")
                                                 + QString::fromUtf8(error.what()));
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TDecryptPage::takeDroppedPackage(const QString& path)
{
    // An empty path, or one that is not a regular file such as a dropped folder, is ignored and
    // leaves the list and the memo as they were.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Only one package is listed at a time, so the old one goes first; the new package then takes
    // over from any text in the memo.
    clearPackages();
    AddPackageToDecrypt(path);
    if (!MMO_TextToDecrypt->toPlainText().isEmpty())
        clearTextSilently();
}

void TDecryptPage::clearPackages()
{
    LV_FileToDecrypt->clear();
    LV_FileToDecrypt->setFixedHeight(kEmptyListHeight);
    LV_FileToDecrypt->hide();
}

void TDecryptPage::clearTextSilently()
{
    // Blocking textChanged keeps MMO_TextToDecryptChangeTracking from running, so the height is
    // reset here by hand to kEmptyMemoHeight.
    const QSignalBlocker blocker(MMO_TextToDecrypt);
    MMO_TextToDecrypt->clear();
    MMO_TextToDecrypt->setFixedHeight(kEmptyMemoHeight);
}

void TDecryptPage::RoundRect6Click()
{
    // The memo is enabled first because the change handler fired by setPlainText does nothing on a
    // disabled memo, which would leave the memo at its old height.
    MMO_TextToDecrypt->setEnabled(true);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    // Without text on the clipboard nothing changes. Otherwise the pasted text replaces the memo's
    // content and any listed package is removed, so Send decrypts the text.
    if (!data || !data->hasText())
        return;
    MMO_TextToDecrypt->setPlainText(data->text());
    clearPackages();
}

void TDecryptPage::RoundRect7Click()
{
    const QString file
        = m_context.Dialogs().ChooseFileToOpen(m_context.Text(66), QStringLiteral("AES (*.aes)|*.AES|(*.*)|*.*"));
    // An empty result, as on cancel, leaves the page as it was; a chosen file replaces the listed
    // package and clears the memo silently, as a drop does.
    if (file.isEmpty())
        return;
    clearPackages();
    AddPackageToDecrypt(file);
    if (!MMO_TextToDecrypt->toPlainText().isEmpty())
        clearTextSilently();
}

void TDecryptPage::MMO_TextToDecryptChangeTracking()
{
    // A disabled memo is not sized; PrepareScreen enables it and then calls this again.
    if (!MMO_TextToDecrypt->isEnabled())
        return;
    try {
        // Blank or whitespace-only text counts as empty and gets kEmptyMemoHeight; otherwise the
        // memo takes its content height, never below 42. A content height of 30 gives 42, and one
        // of 120 gives 120.
        const bool hasText = !MMO_TextToDecrypt->toPlainText().trimmed().isEmpty();
        const int height = hasText ? qMax(kEmptyMemoHeight, MemoContentHeight(MMO_TextToDecrypt)) : kEmptyMemoHeight;
        if (MMO_TextToDecrypt->height() != height)
            MMO_TextToDecrypt->setFixedHeight(height);
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QStringLiteral("MChange\r\n") + QString::fromUtf8(error.what()));
    }
}

QString TDecryptPage::OutputFolderName(const QString& decryptedDir, const QString& peer, const QDateTime& now)
{
    // The peer id goes through SafeIdComponent before it becomes a folder name. The stamp has
    // minute precision, so two decryptions for one peer in the same minute share a stamp.
    const QString stamp = QDir(QDir(decryptedDir).filePath(SafeIdComponent(peer)))
                              .filePath(now.toString(QStringLiteral("yyyy-MM-dd-HHmm")));
    QString folder = stamp;
    // The counter is appended to the bare stamp each time: when both stamp and stamp-1 exist,
    // stamp-2 is returned, not stamp-1-2.
    for (int counter = 1; QFileInfo::exists(folder); ++counter)
        folder = stamp + QLatin1Char('-') + QString::number(counter);
    return folder;
}

void TDecryptPage::Button7Click()
{
    const QString password = ED_PWDECR->text();
    // A password of only blanks counts as missing: the message is shown and focus goes back to the
    // field. Any other password is used as typed, untrimmed.
    if (password.trimmed().isEmpty()) {
        ShowMissingInput(m_context.Dialogs(), [this](int number) { return m_context.Text(number); });
        ED_PWDECR->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Without an attached engine slot or settings, Send returns without a message.
    if (!m_engines || !m_context.Settings())
        return;
    // The peer is the selected contact's user id only when that contact has a stored password
    // equal to the typed one and a non-empty id. In every other case, including when there is no
    // store, data::kNoSpecifiedUser is used.
    const data::SelectedContact* chosen = m_context.Store() ? &m_context.Store()->SelectedUser() : nullptr;
    const QString peer
        = chosen && !chosen->Password.isEmpty() && chosen->Password == password && !chosen->UserId.isEmpty()
        ? chosen->UserId
        : data::kNoSpecifiedUser;
    try {
        // A listed package wins over memo text; with neither, nothing starts.
        const QString package = PackageToDecrypt();
        if (!package.isEmpty())
            startPackageDecryption(package, password, peer);
        else if (!MMO_TextToDecrypt->toPlainText().isEmpty())
            startTextDecryption(password, peer);
    } catch (const std::exception& error) {
        // On an exception, the slot abandons the engine if it has not started yet, and the
        // exception's text is shown.
        m_engines->AbandonIfNotStarted();
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
}

namespace {

// Creates the folder with its missing parents and returns the ones it made, outermost first; empty when it could
// not be made.
QStringList makeFolders(const QString& folder)
{
    // Walks up from the cleaned path, collecting each path that does not exist yet, until it
    // reaches an existing ancestor or the root, where the parent equals the path. When DECRYPTED
    // exists but DECRYPTED/peer does not, the list is DECRYPTED/peer, then DECRYPTED/peer/stamp.
    QStringList missing;
    for (QString path = QDir::cleanPath(folder); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        if (parent == path)
            break;
        path = parent;
    }
    // mkpath creates the whole chain; a failure, or a non-folder at the path, gives an empty list.
    // A folder that already existed also gives an empty list; OutputFolderName only returns names
    // that do not exist yet.
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir())
        return {};
    return missing;
}

} // namespace

void TDecryptPage::startPackageDecryption(const QString& package, const QString& password, const QString& peer)
{
    // NewEngine may give no engine, and then nothing starts.
    PackageEngine* engine = m_engines->NewEngine();
    if (!engine)
        return;
    const data::AppFolders& paths = m_context.Settings()->Paths();
    engine->Password = password;
    engine->PeerUserID = peer;
    engine->BaseFolder = paths.DocumentsDir();
    engine->InputPackage = package;

    // A clock set through SetClock replaces the local time in the folder name.
    const QDateTime now = m_clock ? m_clock() : QDateTime::currentDateTime();
    const QString folder = OutputFolderName(paths.DecryptedDir(), peer, now);
    const QStringList created = makeFolders(folder);
    if (created.isEmpty()) {
        // Nothing could be written there: say so instead of letting the engine fail without a reason.
        m_engines->AbandonIfNotStarted();
        m_context.Dialogs().ShowInfo(m_context.Text(68) + QStringLiteral("\r\n\r\n") + m_context.Text(302)
                                     + QStringLiteral("\r\n") + QDir::toNativeSeparators(folder));
        return;
    }
    engine->OutputFolder = folder;
    // The folders made here, outermost first, are handed to the engine slot.
    m_engines->SetCreatedFolders(created);

    // The wait text is set on the progress page, when the window has one, before that page is
    // shown and the engine runs.
    if (auto* progress = window()->findChild<TProgressPage*>())
        progress->lbl_PleaseWait->setText(m_context.Text(36) + QStringLiteral("\n") + m_context.Text(62));
    m_engines->ShowProgressPage();
    m_engines->Run(&PackageEngine::DecryptFile);
}

void TDecryptPage::startTextDecryption(const QString& password, const QString& peer)
{
    // Unlike a package, a text decryption gets no output folder and does not show the progress
    // page; the engine runs DecryptText directly.
    PackageEngine* engine = m_engines->NewEngine();
    if (!engine)
        return;
    engine->Password = password;
    engine->PeerUserID = peer;
    engine->BaseFolder = m_context.Settings()->Paths().DocumentsDir();
    // Mail and chat programs add line breaks and blanks around a pasted text; the armour itself has none.
    engine->ArmouredText = MMO_TextToDecrypt->toPlainText().trimmed();
    m_engines->Run(&PackageEngine::DecryptText);
}

void TDecryptPage::AddPackageToDecrypt(const QString& path)
{
    const QFileInfo file(path);
    // suffix() is the text after the last dot, so for notes.tar.aes it is aes.
    const QString suffix = file.suffix();
    // ".aes", ".a", ".ae" and no extension at all count as packages.
    const bool isPackage = suffix.isEmpty() || QStringLiteral("aes").startsWith(suffix, Qt::CaseInsensitive);
    LV_FileToDecrypt->show();
    // The item keeps the full path in Qt::UserRole for PackageToDecrypt and as its tooltip. Its
    // size hint sets the row height that resizePackageList adds up.
    auto* item = new QListWidgetItem(
        Theme::Icon(isPackage ? QStringLiteral("file-lock") : QStringLiteral("file"), QColor(Theme::kBlue)),
        file.fileName());
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    item->setSizeHint(QSize(0, kPackageItemHeight));
    LV_FileToDecrypt->addItem(item);
    resizePackageList();
}

QString TDecryptPage::PackageToDecrypt() const
{
    // Only the first row counts; the page's own callers clear the list before adding, so they
    // leave at most one row.
    if (LV_FileToDecrypt->count() == 0)
        return {};
    return LV_FileToDecrypt->item(0)->data(Qt::UserRole).toString();
}

void TDecryptPage::resizePackageList()
{
    // Little room below the item, so that the text memo under the list stays in view.
    int height = 10;
    // The list is sized to the sum of its rows plus 10, so with one package of kPackageItemHeight
    // 150 it is 160 high.
    for (int row = 0; row < LV_FileToDecrypt->count(); ++row)
        height += LV_FileToDecrypt->item(row)->sizeHint().height();
    LV_FileToDecrypt->setFixedHeight(height);
}

} // namespace quorvel::ui
