/*
 * Assembles the settings screen: a row of section buttons above a sliding stack of two pages, the
 * personal page with the identity block and a scrolling application page with seven more blocks.
 * Every block is kept in m_blocks, so showProfile loads them all and applyTexts relabels them
 * together. Most blocks save into the settings object and write the file as soon as they emit
 * changed; the identity block instead validates first and saves on request, restoring the old
 * identity if the write fails. The page also runs the wipe of decrypted files and the
 * documents-folder change with its offer to move files, and it builds the checked web and mail
 * addresses of the maker.
 */
#include "settings/SettingsPage.h"

#include "DocumentsMove.h"
#include "FileUtils.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "SecureWipe.h"
#include "dialogs/FailureText.h"
#include "dialogs/IDialogs.h"
#include "dialogs/WaitingWork.h"
#include "settings/FileAssociationBlock.h"
#include "settings/IdentityBlock.h"
#include "settings/StorageBlock.h"
#include "settings/SwitchBlocks.h"
#include "settings/ToolBlocks.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileInfo>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <utility>

namespace quorvel::ui {

// Order matters here: both pages are built before connectBlocks runs, because the connections need
// the block pointers that buildPersonalPage and buildAppPage assign.
SettingsPage::SettingsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("settingsPage"));
    QVBoxLayout* layout = makePageColumn(this);
    m_settingsTitle = makeTitle(QStringLiteral("settingsTitle"), this);
    layout->addWidget(m_settingsTitle);

    auto* buttons = makeBlock(QStringLiteral("sectionButtons"), this, Qt::Horizontal);
    const auto addButton = [buttons](const QString& name, const QString& icon, const QString& labelName) {
        return addOutlinedButton(buttons, name, icon, labelName);
    };
    m_userSettingsButton = addButton(QStringLiteral("userSettingsButton"), QStringLiteral("user"),
                                     QStringLiteral("userSettingsButtonLabel"));
    m_appSettingsButton = addButton(QStringLiteral("appSettingsButton"), QStringLiteral("settings"),
                                    QStringLiteral("appSettingsButtonLabel"));
    m_usbCloneButton
        = addButton(QStringLiteral("usbCloneButton"), QStringLiteral("usb"), QStringLiteral("usbCloneButtonLabel"));
    m_pcCloneButton = addButton(QStringLiteral("pcCloneButton"), QStringLiteral("hard-drive"),
                                QStringLiteral("pcCloneButtonLabel"));
    // The PC clone button starts hidden and only appears once setCopyToPcOffered(true) is called.
    m_pcCloneButton->hide();
    // The stretch after the last button keeps the buttons packed together at the start of the row.
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch(1);
    layout->addWidget(buttons);

    m_settingsPages = new SlideStack(QStringLiteral("settingsPages"), this);
    // The personal page is added first and the application page second; reset returns to the
    // personal one.
    m_settingsPages->addWidget(buildPersonalPage());
    m_settingsPages->addWidget(buildAppPage());
    layout->addWidget(m_settingsPages, 1);

    // The wipe is held in a member function object, so both the direct wipe and the waiting wipe
    // call whatever is stored here, by default wipeFolder.
    m_wipeFolder = [](const QString& folder) { return wipeFolder(folder); };
    connect(m_userSettingsButton, &ActionButton::clicked, this, &SettingsPage::showUserSettings);
    connect(m_appSettingsButton, &ActionButton::clicked, this, &SettingsPage::showAppSettings);
    connect(m_usbCloneButton, &ActionButton::clicked, this, &SettingsPage::usbCloneRequested);
    connect(m_pcCloneButton, &ActionButton::clicked, this, &SettingsPage::pcCloneRequested);
    connectBlocks();
}

QWidget* SettingsPage::buildPersonalPage()
{
    m_userSettingsPage = new QWidget(this);
    m_userSettingsPage->setObjectName(QStringLiteral("userSettingsPage"));
    auto* layout = new QVBoxLayout(m_userSettingsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    m_identity = new IdentityBlock(m_context, m_userSettingsPage);
    layout->addWidget(m_identity);
    layout->addStretch(1);
    // The identity block joins m_blocks so it is loaded and relabelled with the others, but
    // connectBlocks gives it its own save path.
    m_blocks << m_identity;
    return m_userSettingsPage;
}

QWidget* SettingsPage::buildAppPage()
{
    m_appSettingsPage = new QWidget(this);
    m_appSettingsPage->setObjectName(QStringLiteral("appSettingsPage"));
    m_appSettingsScroll = makeScrollingPage(m_appSettingsPage, QStringLiteral("appSettingsScroll"));
    // The blocks go into a separate content widget, which is handed to the scroll area only after
    // all of them are added.
    auto* content = new QWidget(m_appSettingsScroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(Theme::kSpacing);

    m_shredder = new ShredderBlock(content);
    m_seal = new SealBlock(content);
    m_appearance = new AppearanceBlock(m_context, content);
    m_storage = new StorageBlock(content);
    m_fileAssociations = new FileAssociationBlock(m_context, content);
    m_contactDatabase = new ContactDatabaseBlock(content);
    m_program = new ProgramBlock(m_context, content);
    // This list fixes both the order of the cards on screen and the order in which showProfile
    // loads them and applyTexts relabels them.
    for (SettingsBlock* block : std::initializer_list<SettingsBlock*> {
             m_shredder, m_seal, m_appearance, m_storage, m_fileAssociations, m_contactDatabase, m_program}) {
        layout->addWidget(block);
        m_blocks << block;
    }
    layout->addStretch(1);

    m_appSettingsScroll->setWidget(content);
    return m_appSettingsPage;
}

void SettingsPage::connectBlocks()
{
    // Each change is in the settings file at once, so a crash loses none of them.
    for (SettingsBlock* block : std::as_const(m_blocks)) {
        // Identity edits are not written on every change; they go through saveIdentity, which
        // validates them first.
        if (block != m_identity)
            connect(block, &SettingsBlock::changed, this, [this, block] { saveBlock(*block); });
    }
    connect(m_identity, &IdentityBlock::saveRequested, this, &SettingsPage::saveIdentity);
    connect(m_identity, &IdentityBlock::languageChosen, this, &SettingsPage::selectLanguage);
    connect(m_shredder, &ShredderBlock::wipeRequested, this, &SettingsPage::wipeDecryptedFiles);
    connect(m_shredder, &ShredderBlock::showFolderRequested, this, [this] {
        // The decrypted folder is read at click time, so it follows a documents folder changed
        // since the page was filled; without a settings object nothing opens.
        if (data::QuorvelSettings* settings = m_context.settings())
            showFolder(settings->paths().decryptedDir());
    });
    connect(m_storage, &StorageBlock::showFolderRequested, this, &SettingsPage::showFolder);
    connect(m_storage, &StorageBlock::changeDocumentsFolderRequested, this, &SettingsPage::changeDocumentsFolder);
    connect(m_contactDatabase, &ContactDatabaseBlock::newDatabaseRequested, this,
            &SettingsPage::newContactDatabaseRequested);
    connect(m_contactDatabase, &ContactDatabaseBlock::backupRequested, this, &SettingsPage::contactBackupRequested);
    connect(m_program, &ProgramBlock::showInstallationFolderRequested, this, &SettingsPage::showInstallationFolder);
    connect(m_program, &ProgramBlock::updatePageRequested, this, &SettingsPage::openUpdatePage);
}

void SettingsPage::showUserSettings()
{
    m_settingsPages->slideTo(m_userSettingsPage, true);
}

void SettingsPage::showAppSettings()
{
    m_settingsPages->slideTo(m_appSettingsPage);
}

void SettingsPage::reset()
{
    // Unlike showUserSettings, this switches to the personal page directly, with no slide.
    m_settingsPages->setCurrentWidget(m_userSettingsPage);
}

void SettingsPage::showProfile(const data::QuorvelSettings& settings)
{
    // The blocks are loaded before the texts are applied, because each block's applyTexts derives
    // its names from what it shows.
    for (SettingsBlock* block : std::as_const(m_blocks))
        block->load(settings);
    m_identity->showLanguage(settings.language());
    applyTexts();
}

void SettingsPage::fillFromSettings()
{
    // Both fill methods do nothing while the window has no settings object.
    if (const data::QuorvelSettings* settings = m_context.settings())
        showProfile(*settings);
}

void SettingsPage::fillIdentity()
{
    // Only the identity block is refilled; the other blocks keep what they show.
    if (const data::QuorvelSettings* settings = m_context.settings())
        m_identity->load(*settings);
}

void SettingsPage::applyTexts()
{
    // Texts are fetched from the window context at call time, so calling applyTexts again after a
    // language change relabels everything.
    const auto text = [this](TextId number) { return m_context.languageText(number); };
    showLanguageText(m_settingsTitle, text(TextId::Settings));
    const std::pair<ActionButton*, TextId> buttons[] = {
        {m_userSettingsButton, TextId::UserSettings},
        {m_appSettingsButton, TextId::ApplicationSettings},
        {m_usbCloneButton, TextId::CreateUsbClone},
        {m_pcCloneButton, TextId::CloneToPc},
    };
    // The outlined buttons show their text in a label and are named by it.
    for (const auto& [button, number] : buttons) {
        // A button without a label child is skipped and keeps its previous accessible name.
        if (QLabel* label = button->findChild<QLabel*>()) {
            showLanguageText(label, text(number));
            // The accessible name is read back from the label after the text is set, so it matches
            // what the label actually shows.
            button->setAccessibleName(label->text());
        }
    }
    for (SettingsBlock* block : std::as_const(m_blocks)) {
        // For each block, showLanguageTexts runs before applyTexts, the order the block interface
        // asks for.
        block->showLanguageTexts(text);
        block->applyTexts();
    }
}

void SettingsPage::setCopyToPcOffered(bool offered)
{
    m_pcCloneButton->setVisible(offered);
}

void SettingsPage::showDocumentsFolder(const QString& folder)
{
    m_storage->showFolders(folder, QString());
}

void SettingsPage::setLanguageList(const QStringList& languages)
{
    m_identity->setLanguageList(languages);
}

void SettingsPage::showLanguage(const QString& language)
{
    m_identity->showLanguage(language);
}

void SettingsPage::showFileAssociations(bool packages, bool contactLists)
{
    m_fileAssociations->showRegistrations(packages, contactLists);
}

void SettingsPage::hideEvent(QHideEvent* event)
{
    // Leaving the page (or closing the window) with the focus still on an association box applies it too.
    m_fileAssociations->applyPending();
    QWidget::hideEvent(event);
}

// ---------------------------------------------------------------------------------------------------------------
// Saving

bool SettingsPage::saveSettingsFile(data::QuorvelSettings& settings)
{
    // An empty failure string means the write succeeded; any other text is shown to the user as it
    // is, and the method returns false.
    const QString failure = settings.trySaveSettings();
    if (!failure.isEmpty())
        m_context.userDialogs().showPlainMessage(failure);
    return failure.isEmpty();
}

void SettingsPage::saveBlock(const SettingsBlock& block)
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    // The block writes into the shared settings object and then the whole file is saved;
    // settingsChanged is emitted even if the write failed, because the object itself did change,
    // and nothing is rolled back here.
    block.save(*settings);
    saveSettingsFile(*settings);
    emit settingsChanged();
}

void SettingsPage::saveIdentity()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    // markProblems checks the entries against the current settings; any problem stops the save,
    // and the problems are shown as separate paragraphs, two line breaks apart.
    const QStringList problems = m_identity->markProblems(*settings);
    if (!problems.isEmpty()) {
        MessageRequest message;
        message.caption = kMessageCaption;
        message.title = m_context.languageText(TextId::Save);
        message.text = problems.join(kLineBreak + kLineBreak);
        message.okText = m_context.languageText(TextId::Ok);
        message.isError = true;
        m_context.userDialogs().askMessage(message);
        // Focus moves to the first problem after the message, so the user lands on what must be
        // corrected.
        m_identity->focusFirstProblem();
        return;
    }
    // A copy of the identity is kept so that a failed write can put the object back to what the
    // file still holds.
    const data::UserIdentity before = settings->user();
    m_identity->save(*settings);
    if (!saveSettingsFile(*settings)) {
        // Nothing the file does not hold counts as saved.
        settings->user() = before;
        return;
    }
    // After a successful write the block is reloaded, so it shows the values as the settings
    // object now holds them.
    m_identity->load(*settings);
    m_identity->showSaved();
    emit settingsChanged();
}

bool SettingsPage::isShowing() const
{
    // Inside a stacked widget the page counts as showing when it is the stack's current widget;
    // anywhere else it falls back to isVisible.
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack ? stack->currentWidget() == this : isVisible();
}

void SettingsPage::selectLanguage(int index)
{
    // Only the user's own choice on this page counts; filling the box while another page shows is no choice.
    data::QuorvelSettings* settings = m_context.settings();
    // A negative index selects nothing and is ignored, as is a choice made while no settings exist
    // or the page is not showing.
    if (index < 0 || !settings || !isShowing())
        return;
    // The language is stored before languageChosen is emitted and the page is refilled, so both
    // read the new language from the settings object; the file is written last.
    settings->setLanguage(m_identity->languageAt(index));
    emit languageChosen(index);
    fillFromSettings();
    saveSettingsFile(*settings);
    emit settingsChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// Wipe now

void SettingsPage::wipeDecryptedFiles()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    const QString folder = settings->paths().decryptedDir();
    // A missing setting or a folder that does not exist ends here quietly, before the user is
    // asked anything.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.languageText(TextId::DeleteFiles);
    question.text = m_context.languageText(TextId::DeleteDecryptedQuestion);
    question.okText = m_context.languageText(TextId::Yes);
    question.cancelText = m_context.languageText(TextId::No);
    if (!m_context.userDialogs().askMessage(question))
        return;

    bool wiped = false;
    // Nothing or one file needs neither a wait window nor a thread.
    if (countFiles(folder) < 2) {
        try {
            wiped = m_wipeFolder(folder);
        } catch (const std::exception& error) {
            m_context.userDialogs().showPlainMessage(
                failureText(error, [this](TextId id) { return m_context.languageText(id); }));
            emit decryptedFilesChanged();
            return;
        }
    } else {
        wiped = wipeWithWaitWindow(folder);
    }
    // Listeners refresh after every attempt, whether or not every file was wiped.
    emit decryptedFilesChanged();
    m_context.userDialogs().showInfo(
        m_context.languageText(wiped ? TextId::AllFilesDeleted : TextId::NotAllFilesDeleted));
}

bool SettingsPage::wipeWithWaitWindow(const QString& folder)
{
    // The wipe function and the folder are copied into the work, so it does not touch this page
    // while the wait window runs it; any exception becomes false and is reported as not all files
    // deleted.
    const auto wipe = m_wipeFolder;
    return runWhileWaiting(m_context.userDialogs(), m_context.languageText(TextId::PleaseWait),
                           m_context.languageText(TextId::DecryptedFilesBeingDeleted), [wipe, folder] {
                               try {
                                   return wipe(folder);
                               } catch (...) {
                                   return false;
                               }
                           });
}

// ---------------------------------------------------------------------------------------------------------------
// Folders

void SettingsPage::showFolder(const QString& folder)
{
    // An empty path or one that is not a folder opens nothing and shows nothing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        platform::showInExplorer(
            folder,
            tellNothingOpened(
                m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); }, folder));
}

void SettingsPage::changeDocumentsFolder()
{
    data::QuorvelSettings* settings = m_context.settings();
    // Nothing happens without settings or for portable settings.
    if (!settings || settings->portable())
        return;
    const QString chosen
        = m_context.userDialogs().chooseFolder(m_context.languageText(TextId::SaveFilesIn),
                                               QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (chosen.isEmpty())
        return;
    // The old documents folder is read before setupFolders replaces it, so its files can be
    // offered for moving afterwards.
    const QString previous = settings->paths().documentsDir();
    try {
        // The working folders go directly below the chosen root; a folder that cannot be made changes nothing.
        settings->paths().setupFolders(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()), false);
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(
            failureText(error, [this](TextId id) { return m_context.languageText(id); }));
        return;
    }
    // The storage block is updated, and the file saved, only after setupFolders succeeded.
    m_storage->showFolders(settings->paths().documentsDir(), settings->installedSettingsFolder());
    saveSettingsFile(*settings);
    emit settingsChanged();
    // The move is offered only after the new folder is saved, so declining it or a failed move
    // still leaves the new folder in effect.
    offerToMoveDocuments(previous, settings->paths().documentsDir());
    // Emitted last, since setupFolders placed the working folders under the new root.
    emit decryptedFilesChanged();
}

void SettingsPage::offerToMoveDocuments(const QString& previous, const QString& current)
{
    // Packages, backups and exports left behind would be stranded where the program no longer looks.
    const data::DocumentsMove move(previous, current);
    const int waiting = move.countFiles();
    // When there is nothing to move, the user is not asked.
    if (waiting == 0)
        return;
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.languageText(TextId::SaveFilesIn);
    // The count fills the question, and then the old and new folders follow with native
    // separators; for example, C:/Old and D:/New read "C:\Old → D:\New".
    question.text = m_context.languageText(TextId::MoveDocumentsQuestion).arg(waiting) + QStringLiteral("\r\n\r\n")
        + QDir::toNativeSeparators(previous) + QStringLiteral("\r\n→ ") + QDir::toNativeSeparators(current);
    question.okText = m_context.languageText(TextId::MoveFiles);
    question.cancelText = m_context.languageText(TextId::LeaveFiles);
    if (!m_context.userDialogs().askMessage(question))
        return;
    const data::DocumentsMove::Outcome outcome = moveWithWaitWindow(move);
    // The report always gives the moved count; the failures, one per line, are added under a
    // heading only when some files were not moved.
    QString report = m_context.languageText(TextId::FilesMoved).arg(outcome.moved);
    if (!outcome.failures.isEmpty())
        report += QStringLiteral("\r\n\r\n") + m_context.languageText(TextId::MovingDocuments) + QStringLiteral("\r\n")
            + outcome.failures.join(QStringLiteral("\r\n"));
    m_context.userDialogs().showPlainMessage(report);
}

data::DocumentsMove::Outcome SettingsPage::moveWithWaitWindow(const data::DocumentsMove& move)
{
    return runWhileWaiting(m_context.userDialogs(), m_context.languageText(TextId::PleaseWait),
                           m_context.languageText(TextId::FilesNotMoved), [move] { return move.run(); });
}

void SettingsPage::showInstallationFolder()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    // absolutePath drops the last element of the portable settings folder path, giving the folder
    // that holds it; a slash is appended.
    const QString folder = QFileInfo(settings->portableSettingsFolder()).absolutePath() + QLatin1Char('/');
    platform::showInExplorer(
        folder,
        tellNothingOpened(
            m_context.userDialogs(), [this](TextId number) { return m_context.languageText(number); }, folder));
}

void SettingsPage::openUpdatePage()
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        const QString address = updatePageAddress(*settings);
        // An invalid or non-web update server gives an empty address, and then nothing opens.
        if (!address.isEmpty())
            platform::openWithShell(address);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Addresses of the maker

namespace {

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

std::optional<Theme::Scheme> forcedScheme(data::Appearance appearance)
{
    // FollowDesktop returns no value, so the caller forces no scheme; Light and Dark force their
    // own.
    switch (appearance) {
    case data::Appearance::Light:
        return Theme::Scheme::Light;
    case data::Appearance::Dark:
        return Theme::Scheme::Dark;
    case data::Appearance::FollowDesktop:
        break;
    }
    return std::nullopt;
}

QString updatePageAddress(const data::QuorvelSettings& settings)
{
    const QString language = settings.language();
    // The language code defaults to "2": for example, "deutsch" gives "1", "italiano" gives "3",
    // and any other language gives "2".
    QString code = QStringLiteral("2");
    if (language == QLatin1String("deutsch"))
        code = QStringLiteral("1");
    else if (language == QLatin1String("italiano"))
        code = QStringLiteral("3");
    // In strict mode malformed input is not repaired, so a bad server setting fails isWebAddress
    // and yields an empty address.
    QUrl address(settings.updateServer().trimmed(), QUrl::StrictMode);
    if (!isWebAddress(address))
        return {};
    QString path = address.path();
    // Trailing slashes are dropped so that the fixed path joins with exactly one; for example,
    // "/base//" becomes "/base/quorvel/quorvelupdates.php".
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    address.setPath(path + QStringLiteral("/quorvel/quorvelupdates.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("AppId"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("AppVer"), settings.version());
    query.addQueryItem(QStringLiteral("lng"), code);
    // Any query or fragment from the server setting is replaced by these.
    address.setQuery(query);
    address.setFragment(QString());
    return address.toString(QUrl::FullyEncoded);
}

QString makerWebAddress(const data::QuorvelSettings& settings)
{
    const QUrl address(settings.makerWeb().trimmed(), QUrl::StrictMode);
    return isWebAddress(address) ? address.toString(QUrl::FullyEncoded) : QString();
}

QString makerMailAddress(const data::QuorvelSettings& settings)
{
    QString mail = settings.makerMail().trimmed();
    if (mail.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        mail = mail.mid(7);
    // One plain address: no second recipient, no header or body smuggled in through the query.
    const bool plain = mail.count(QLatin1Char('@')) == 1 && !mail.startsWith(QLatin1Char('@'))
        && !mail.endsWith(QLatin1Char('@')) && std::none_of(mail.begin(), mail.end(), [](QChar c) {
                           return c.isSpace() || c.unicode() < 32 || QStringLiteral("?&,;<>\"'").contains(c);
                       });
    // A refused address comes back empty, so openMakerMail opens nothing.
    return plain ? mail : QString();
}

void openMakerWeb(const data::QuorvelSettings& settings)
{
    // An empty address opens nothing.
    if (const QString address = makerWebAddress(settings); !address.isEmpty())
        platform::openWithShell(address);
}

void openMakerMail(const data::QuorvelSettings& settings)
{
    // The "mailto:" prefix is added back only to an address that passed makerMailAddress.
    if (const QString mail = makerMailAddress(settings); !mail.isEmpty())
        platform::openWithShell(QStringLiteral("mailto:") + mail);
}

} // namespace quorvel::ui
