#include "window/MainWindow.h"

#include "QuorvelSettings.h"
#include "contacts/ContactChooser.h"
#include "ContactListModel.h"
#include "window/WindowContactsHost.h"
#include "Deployment.h"
#include "window/EngineSlot.h"
#include "SecureWipe.h"
#include "settings/PortableCopy.h"
#include "widgets/Theme.h"
#include "WorkerThreads.h"
#include "FileAssociation.h"
#include "FileUtils.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "contacts/ContactsPage.h"
#include "decrypt/DecryptPage.h"
#include "decrypt/DecryptResultPage.h"
#include "contacts/ContactDrawers.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "contacts/ShareContactsPage.h"
#include "window/FirstRunPage.h"
#include "window/FirstStartPage.h"
#include "settings/AboutPage.h"
#include "widgets/PageWidgets.h"
#include "window/ProgressPage.h"
#include "settings/SettingsPage.h"
#include "window/StartPage.h"
#include "ContactStore.h"
#include "widgets/Accessibility.h"
#include "widgets/DialogLook.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>

namespace quorvel::ui {
namespace {

const QString kProgramVersion = QStringLiteral("2.3.0.2");
const QString kBuildDate = QStringLiteral("2022-05-04");
const QString kCaption = QStringLiteral("quorvel 256");
const QString kNoPeer = QStringLiteral(" (nsu)");
const QString kCrLf = QStringLiteral("\r\n");

// Lets the window repaint before the next blocking step.
void pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Language texts may end in empty lines that would only make their labels taller.
void showLanguageText(QLabel* label, QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    SetPlainText(label, text);
}

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

// A path of thousands of characters would fill the screen; its start and its end say which one it is.
QString shortenedText(const QString& text)
{
    constexpr int kKept = 240;
    return text.size() <= 2 * kKept ? text : text.left(kKept) + QStringLiteral(" … ") + text.right(kKept);
}

} // namespace

MainWindow::MainWindow(data::LanguageTexts& lang, IDialogs& dialogs, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_lang(lang)
    , m_dialogs(dialogs)
    , m_options(std::move(options))
    , m_storeMessages(dialogs)
{
    if (!m_options.folders)
        m_ownFolders = platform::createKnownFolders();
    m_folders = m_options.folders ? m_options.folders : m_ownFolders.get();
    if (!m_options.wipeFolder)
        m_options.wipeFolder = [](const QString& folder) { return WipeFolder(folder); };
    if (!m_options.isFileTypeRegistered)
        m_options.isFileTypeRegistered
            = [](const QString& extension) { return platform::IsUserFileTypeRegistered(extension); };

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kCaption);
    setWindowIcon(ProgramIcon());
    setStyleSheet(Theme::windowStyleSheet());
    buildWindow();
    m_settingsPage->setWipeFolder(m_options.wipeFolder);
    connectHandlers();
    buildWorkflows();
    resize(kDesignWidth, kDesignHeight);
    startUp();
}

MainWindow::~MainWindow()
{
    // The store refers to the settings object, the login to both.
    m_login.reset();
    m_store.reset();
    m_settings.reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void MainWindow::buildWindow()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("clientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = buildToolBar();
    layout->addWidget(m_toolBar);

    auto* pageRow = new QHBoxLayout();
    pageRow->setContentsMargins(0, 0, 0, 0);
    m_pages = new SlideStack(QStringLiteral("pages"), central);
    m_pages->setAnimated(m_options.animations);
    pageRow->addWidget(m_pages, 1);
    layout->addLayout(pageRow, 1);

    m_startPage = new StartPage(*this, m_pages);
    m_encryptPage = new EncryptPage(*this, m_pages);
    m_decryptPage = new DecryptPage(*this, m_pages);
    m_decryptedContentPage = new DecryptResultPage(*this, m_pages);
    m_progressPage = new ProgressPage(*this, m_pages);
    m_encryptedContentPage = new EncryptResultPage(*this, m_pages);
    m_contactsPage = new ContactsPage(*this, m_pages);
    m_firstStartPage = new FirstStartPage(m_pages);
    m_settingsPage = new SettingsPage(*this, m_pages);
    m_exportUserPage = new ShareContactsPage(*this, m_pages);
    m_firstRunPage = new FirstRunPage(*this, m_pages);
    m_infoPage = new AboutPage(*this, m_pages);
    for (QWidget* page : std::initializer_list<QWidget*> {
             m_startPage, m_encryptPage, m_decryptPage, m_decryptedContentPage, m_progressPage, m_encryptedContentPage,
             m_contactsPage, m_firstStartPage, m_settingsPage, m_exportUserPage, m_firstRunPage, m_infoPage})
        m_pages->addWidget(page);
    setCentralWidget(central);

    m_statusBarLabel = new QLabel(this);
    m_statusBarLabel->setObjectName(QStringLiteral("statusBarLabel"));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_statusBarLabel, 1);

    m_contactChooserDrawer = new ContactChooserDrawer(*this, central);
    m_contactToolsDrawer = new ContactToolsDrawer(*this, central);

    m_passwordTimer = new QTimer(this);
    m_passwordTimer->setObjectName(QStringLiteral("passwordTimer"));
    m_passwordTimer->setInterval(m_options.passwordTimeoutMs);
}

void MainWindow::buildWorkflows()
{
    m_engineSlot = new EngineSlot(
        *this, {m_pages, m_encryptPage, m_decryptPage, m_encryptedContentPage, m_decryptedContentPage, m_progressPage},
        this);
    m_encryptPage->attach(*m_engineSlot, *m_passwordTimer);
    m_decryptPage->attach(*m_engineSlot);
    if (m_options.clock)
        m_decryptPage->setClock(m_options.clock);

    m_contactChooser = new ContactChooser(
        *this, *m_contactChooserDrawer, *m_pages, [this] { return openContactDatabase(); }, this);
    connect(m_encryptPage->m_encryptChooserButton, &ActionButton::clicked, m_contactChooser, &ContactChooser::chooseEncryptPassword);
    connect(m_decryptPage->m_decryptChooserButton, &ActionButton::clicked, m_contactChooser, &ContactChooser::chooseDecryptPassword);
    m_contactChooser->setTaker(m_encryptPage, [this](qint64 listId) {
        m_contactChooser->takeIntoPasswordRow(listId, m_encryptPage->m_encryptPasswordEdit, m_encryptPage->m_recipientLabel);
    });
    m_contactChooser->setTaker(m_decryptPage, [this](qint64 listId) {
        m_contactChooser->takeIntoPasswordRow(listId, m_decryptPage->m_decryptPasswordEdit, m_decryptPage->m_senderLabel);
    });
}

void MainWindow::setToolBarEnabled(bool enabled)
{
    m_toolBar->setEnabled(enabled);
    if (enabled) {
        m_toolBar->setGraphicsEffect(nullptr); // deletes the effect; drawn directly again, sharp at any scale
        return;
    }
    auto* dimmed = new QGraphicsOpacityEffect(m_toolBar);
    dimmed->setOpacity(0.45);
    m_toolBar->setGraphicsEffect(dimmed);
}

QWidget* MainWindow::buildToolBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("toolBar"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    const auto addButton = [bar, layout](const QString& name, const QString& icon) {
        auto* button = new ActionButton(name, bar, false);
        button->contentLayout()->setContentsMargins(10, 6, 10, 6);
        button->addIcon(name + QStringLiteral("_Icon"), icon, 24);
        button->setContentColour(Qt::white);
        button->setFixedHeight(40);
        Theme::installHover(button, Theme::Hover::Fill);
        layout->addWidget(button);
        return button;
    };
    m_homeButton = addButton(QStringLiteral("homeButton"), QStringLiteral("house"));
    m_encryptToolButton = addButton(QStringLiteral("encryptToolButton"), QStringLiteral("lock"));
    m_decryptToolButton = addButton(QStringLiteral("decryptToolButton"), QStringLiteral("lock-open"));
    m_contactsToolButton = addButton(QStringLiteral("contactsToolButton"), QStringLiteral("users"));
    layout->addStretch(1);
    m_aboutToolButton = addButton(QStringLiteral("aboutToolButton"), QStringLiteral("info"));
    m_settingsToolButton = addButton(QStringLiteral("settingsToolButton"), QStringLiteral("settings"));
    return bar;
}

void MainWindow::connectHandlers()
{
    connect(m_homeButton, &ActionButton::clicked, this, &MainWindow::goHome);
    connect(m_startPage->m_encryptButton, &ActionButton::clicked, this, &MainWindow::openEncryptScreen);
    connect(m_encryptToolButton, &ActionButton::clicked, this, &MainWindow::openEncryptScreen);
    connect(m_startPage->m_decryptButton, &ActionButton::clicked, this, &MainWindow::openDecryptScreen);
    connect(m_decryptToolButton, &ActionButton::clicked, this, &MainWindow::openDecryptScreen);
    connect(m_startPage->m_contactsButton, &ActionButton::clicked, this, &MainWindow::openContacts);
    connect(m_contactsToolButton, &ActionButton::clicked, this, &MainWindow::openContacts);
    connect(m_aboutToolButton, &ActionButton::clicked, this, &MainWindow::openAbout);
    connect(m_settingsToolButton, &ActionButton::clicked, this, &MainWindow::openSettings);
    connect(m_startPage->m_folderInfoLabel, &ClickableLabel::clicked, this, &MainWindow::revealEncryptedFolder);
    connect(m_startPage->m_appInfoLabel, &ClickableLabel::clicked, this, &MainWindow::revealEncryptedFolder);
    connect(m_pages, &QStackedWidget::currentChanged, this, &MainWindow::onPageChanged);
    connect(m_passwordTimer, &QTimer::timeout, this, &MainWindow::forgetContactsPassword);
    connect(m_firstRunPage->m_firstRunLanguageBox, &QComboBox::currentIndexChanged, this, &MainWindow::onFirstRunLanguageChosen);
    connect(m_firstRunPage->m_firstRunConfirmButton, &QPushButton::clicked, this, &MainWindow::confirmFirstRun);
    connect(m_contactToolsDrawer, &Drawer::hidden, m_contactToolsDrawer, [this] { m_contactToolsDrawer->setEnabled(false); });
    // --- settings screen and portable copies ---
    connect(m_settingsPage, &SettingsPage::languageChosen, this, [this](int index) {
        m_firstRunPage->m_firstRunLanguageBox->setCurrentIndex(index);
        fillUserBlock();
        updateFolderInfo();
    });
    connect(m_settingsPage, &SettingsPage::decryptedFilesChanged, this, &MainWindow::updateFolderInfo);
    PortableCopy::Host copyHost;
    copyHost.openContactDatabase = [this] { return openContactDatabase(); };
    copyHost.passwordTimeout = [this](bool running) { running ? m_passwordTimer->start() : m_passwordTimer->stop(); };
    copyHost.showProgressPage = [this] { m_pages->slideTo(m_progressPage); };
    copyHost.showSettingsPage = [this] { m_pages->slideTo(m_settingsPage); };
    copyHost.progressPage = m_progressPage;
    m_portableCopy = new PortableCopy(*this, copyHost, this);
    connect(m_settingsPage->m_usbCloneButton, &ActionButton::clicked, m_portableCopy, &PortableCopy::createUsbClone);
    connect(m_settingsPage->m_pcCloneButton, &ActionButton::clicked, m_portableCopy,
            &PortableCopy::createPcClone);
    connect(m_startPage->m_makerWebButton, &ActionButton::clicked, this, [this] {
        if (m_settings)
            openMakerWeb(*m_settings);
    });

    m_contactsHost = std::make_unique<WindowContactsHost>(*this);
    m_contactsPage->bind(*m_contactsHost);
    m_exportUserPage->bind(*m_contactsHost);
    m_contactToolsDrawer->bind(*m_contactsHost);
}

void MainWindow::restoreBackup()
{
    m_contactToolsDrawer->restoreDatabase();
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

void MainWindow::startUp()
{
    try {
        runStartUp();
    } catch (const data::SettingsError& error) {
        // An unreachable documents folder (a stick not plugged in, a file in its place, a path too long).
        m_startFailed = !isVisible();
        m_dialogs.showPlainMessage(languageText(421) + QStringLiteral("\n\n") + shortenedText(errorText(error)));
    } catch (const std::exception& error) {
        m_startFailed = !isVisible();
        m_dialogs.showPlainMessage(shortenedText(errorText(error)));
    }
}

void MainWindow::runStartUp()
{
    m_startPage->m_portableIcon->hide();
    m_login.reset();
    m_store.reset();
    m_settings.reset();

    m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
    m_settingsPage->m_settingsPages->setCurrentWidget(m_settingsPage->m_userSettingsPage);

    setToolBarEnabled(false);
    m_startPage->m_contactsButton->hide();
    m_contactsToolButton->hide();
    m_statusBarLabel->clear();

    // The wipe seeds its own random source on every thread that uses it; nothing to seed here.

    m_settings = std::make_unique<data::QuorvelSettings>(m_lang, *m_folders, static_cast<data::ISettingsView*>(this));
    m_settings->ApplyDeployment(data::DeploymentConfig::load(*m_folders));
    m_settings->SetVersion(kProgramVersion);
    m_settings->SetBuildDate(kBuildDate);
    m_settings->SetLanguageVersion(0);
    m_settings->SetLanguage(QStringLiteral("english"));

    m_store = data::ContactStore::Create(QString(), QString(), *m_settings, m_lang, m_storeMessages);
    m_login = std::make_unique<DatabaseLogin>(m_dialogs, m_store, *m_settings, m_lang, m_storeMessages,
                                              static_cast<IDatabaseLoginView&>(*this));

    m_settingsFound = m_settings->LoadSettings();
    if (m_settingsFound) {
        {
            const QSignalBlocker blockEnd(m_settingsPage->m_deleteAtExitBox);
            const QSignalBlocker blockStart(m_settingsPage->m_deleteAtStartBox);
            const QSignalBlocker blockSeal(m_settingsPage->m_sealOutputBox);
            const QSignalBlocker blockRequireSeal(m_settingsPage->m_requireSealBox);
            m_settingsPage->m_deleteAtExitBox->setChecked(m_settings->DeleteAtExit());
            m_settingsPage->m_deleteAtStartBox->setChecked(m_settings->DeleteAtStartup());
            m_settingsPage->m_sealOutputBox->setChecked(m_settings->SealOutput());
            m_settingsPage->m_requireSealBox->setChecked(m_settings->RequireSeal());
        }
        if (m_store)
            m_store->SetCompanyDatabase(m_settings->Paths().CompanyDb());
        updateFolderInfo();
        fillUserBlock();
        m_settingsPage->m_languageBox->setCurrentIndex(m_firstRunPage->m_firstRunLanguageBox->currentIndex());
        m_settingsPage->m_documentsPath->setText(m_settings->Paths().DocumentsDir());
        m_settingsPage->m_settingsPath->setText(QFileInfo(m_settings->Paths().SettingsFile()).absolutePath());
        m_settingsPage->showFileAssociations(m_options.isFileTypeRegistered(QStringLiteral(".aes")),
                                           m_options.isFileTypeRegistered(QStringLiteral(".pwl")));
        if (m_settings->LanguageDataOutdated())
            m_settings->UpdateLanguageData();

        m_pages->setCurrentWidget(m_startPage);
        setToolBarEnabled(true);
        m_settingsPage->m_userSettingsTitle->setText(languageText(173));
        m_startPage->m_contactsButton->show();
        m_contactsToolButton->show();

        const QString contactsDb = contactsDatabasePath();
        m_startPage->m_portableIcon->setVisible(m_settings->Portable());
        m_settings->Paths().SetContactsDb(contactsDb);
        if (QFileInfo::exists(contactsDb)) {
            if (m_store)
                m_store->SetContactsDatabase(contactsDb);
        } else {
            m_login->createContactDatabase();
        }
        fillLanguageBoxes();
    } else {
        m_pages->setCurrentWidget(m_firstRunPage);
    }

    m_startPage->m_aboutLabel->setText(aboutText());
    applyWindowSize();

    if (m_settings->DeleteAtStartup()) {
        const QString folder = m_settings->Paths().DecryptedDir();
        const auto wipe = m_options.wipeFolder;
        WorkerThreads::Start([wipe, folder] {
            try {
                wipe(folder);
            } catch (...) {
                // Nobody waits for this wipe; what it could not remove stays for the next one.
            }
        });
    }

    QCoreApplication::processEvents();
    show();

    for (QWidget* row : {m_encryptPage->m_encryptChooserRow, m_encryptPage->m_encryptPasswordRow, m_decryptPage->m_decryptChooserRow,
                         m_decryptPage->m_decryptPasswordRow})
        row->show();
    m_contactsToolButton->show();
    m_startPage->m_contactsButton->show();
    m_settingsPage->m_contactDatabaseBlock->show();

    if (m_settingsFound && !m_options.arguments.isEmpty())
        openFileByType(m_options.arguments.first());

    m_contactToolsDrawer->hideDrawer();
    m_contactToolsDrawer->setDrawerWidth(0);
}

QString MainWindow::contactsDatabasePath() const
{
    const QString folder
        = m_settings->Portable() ? m_settings->PortableSettingsFolder() : m_settings->InstalledSettingsFolder();
    return QDir(folder).filePath(QStringLiteral("contacts.db"));
}

void MainWindow::fillUserBlock()
{
    m_settingsPage->m_userAccountLabel->setText(languageText(231));
    const data::UserIdentity& user = m_settings->User();
    QStringList lines;
    lines << user.FirstName().trimmed() + QLatin1Char(' ') + user.LastName().trimmed();
    if (!user.Company().trimmed().isEmpty())
        lines << user.Company().trimmed();
    lines << user.Email().trimmed();
    lines << languageText(4) + QStringLiteral(": ") + user.UserId().trimmed();
    SetPlainText(m_settingsPage->m_userInfoLabel, lines.join(kCrLf));
}

void MainWindow::fillLanguageBoxes()
{
    const QStringList languages = m_lang.FillLanguageList();
    QComboBox* first = m_firstRunPage->m_firstRunLanguageBox;
    QComboBox* second = m_settingsPage->m_languageBox;
    {
        const QSignalBlocker blockFirst(first);
        const QSignalBlocker blockSecond(second);
        first->clear();
        second->clear();
        first->addItems(languages);
        second->addItems(languages);
        first->setCurrentIndex(-1);
    }
    // Selecting the language runs the box's change handler, which applies the texts.
    first->setCurrentIndex(languages.indexOf(m_settings->Language()));
    const QSignalBlocker blockSecond(second);
    second->setCurrentIndex(first->currentIndex());
}

QString MainWindow::aboutText() const
{
    return languageText(123).trimmed();
}

void MainWindow::applyWindowSize()
{
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect workArea = display->availableGeometry();
    QSize size = this->size();
    if (workArea.width() > kMinimumWidth)
        size.setWidth(kMinimumWidth);
    if (workArea.height() > kMinimumHeight)
        size.setHeight(kMinimumHeight);
    applyMinimumSize();
    resize(size);
    move(workArea.center() - rect().center());
    if (width() < kMinimumWidth || height() < kMinimumHeight)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void MainWindow::applyMinimumSize()
{
    // The window cannot be dragged smaller than 800 × 600 where the screen offers that much, so no drag has to be
    // ended by force.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect workArea = display->availableGeometry();
    setMinimumSize(workArea.width() >= kMinimumWidth ? kMinimumWidth : 0,
                   workArea.height() >= kMinimumHeight ? kMinimumHeight : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// First-run screen

void MainWindow::confirmFirstRun()
{
    struct Field
    {
        QLineEdit* edit;
        int label;
    };
    const Field fields[] = {{m_firstRunPage->m_userFirstNameEdit, 2}, {m_firstRunPage->m_userLastNameEdit, 3}, {m_firstRunPage->m_userEmailEdit, 6}};
    QString missing;
    for (const Field& field : fields) {
        if (field.edit->text().trimmed().isEmpty())
            missing += QStringLiteral("- ") + languageText(field.label) + kCrLf;
    }
    if (!missing.isEmpty()) {
        showInfo(languageText(8) + kCrLf + kCrLf + missing);
        return;
    }
    try {
        data::UserIdentity& user = m_settings->User();
        user.SetFirstName(m_firstRunPage->m_userFirstNameEdit->text().trimmed());
        user.SetLastName(m_firstRunPage->m_userLastNameEdit->text().trimmed());
        user.SetEmail(m_firstRunPage->m_userEmailEdit->text().trimmed());
        m_settings->SaveSettings();
        if (m_lang.databaseFile() == QStringLiteral(":memory:")) {
            const QString folder = QFileInfo(m_settings->Paths().SettingsFile()).absolutePath();
            m_lang.setDatabaseFile(QDir(folder).filePath(QStringLiteral("language.db")));
            m_lang.CreateLanguageDatabase();
        }
    } catch (const std::exception& error) {
        m_dialogs.showPlainMessage(errorText(error));
        return;
    }
    startUp();
}

// ---------------------------------------------------------------------------------------------------------------
// Language

QString MainWindow::languageText(int number) const
{
    const QString language = m_settings ? m_settings->Language() : QStringLiteral("english");
    return m_lang.GetText(language, number);
}

void MainWindow::onFirstRunLanguageChosen(int index)
{
    if (index < 0 || !m_settings || m_lang.databaseFile().isEmpty())
        return;
    m_settings->SetLanguage(m_firstRunPage->m_firstRunLanguageBox->itemText(index));
    applyLanguageTexts();
}

QString MainWindow::programLine() const
{
    const QString version = m_settings ? m_settings->Version() : kProgramVersion;
    const QString stored = m_settings ? m_settings->BuildDate() : kBuildDate;
    const QDate built = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    const QString date = built.isValid() ? QLocale().toString(built, QLocale::ShortFormat) : stored;
    // The build's own word size: a 64-bit build must not call itself a 32-bit one.
    const QString edition = QStringLiteral("(%1Bit Version)").arg(QT_POINTER_SIZE * 8);
    return QStringLiteral("quorvel 256 ") + edition + kCrLf + languageText(251) + QLatin1Char(' ') + version
        + QStringLiteral(" (") + date + QLatin1Char(')');
}

void MainWindow::applyLanguageTexts()
{
    enum class Kind { Text, Hint };
    struct Row
    {
        const char* control;
        Kind kind;
        QString text;
    };
    const auto text = [this](int number) { return languageText(number); };
    const QString unknownPassword = text(74) + kNoPeer;
    const QList<Row> rows = {
        {"encryptLabel", Kind::Text, text(21)},
        {"encryptTitleLabel", Kind::Text, text(21)},
        {"decryptLabel", Kind::Text, text(22)},
        {"decryptTitleLabel", Kind::Text, text(22)},
        {"contactsLabel", Kind::Text, text(23)},
        {"contactsTitle", Kind::Text, text(23)},
        {"contactDatabaseTitle", Kind::Text, text(23)},
        {"writeTextLabel", Kind::Text, text(188)},
        {"pasteTextLabel", Kind::Text, text(188)},
        {"addFilesLabel", Kind::Text, text(66)},
        {"choosePackageLabel", Kind::Text, text(66)},
        {"encryptChooserLabel", Kind::Text, text(38)},
        {"decryptChooserLabel", Kind::Text, text(38)},
        {"shareContactChooserLabel", Kind::Text, text(38)},
        {"personPasswordLabel", Kind::Text, text(38)},
        {"groupPasswordLabel", Kind::Text, text(38)},
        {"clearAllLabel", Kind::Text, text(189)},
        {"decryptedTitleLabel", Kind::Text, text(41)},
        {"browseDecryptedLabel", Kind::Text, text(193)},
        {"pleaseWaitLabel", Kind::Text, text(36)},
        {"encryptedTitleLabel", Kind::Text, text(190)},
        {"revealOrCopyLabel", Kind::Text, text(191)},
        {"saveOpenerPageLabel", Kind::Text, text(460)},
        {"shareSaveOpenerPageLabel", Kind::Text, text(460)},
        {"recipientLabel", Kind::Text, unknownPassword},
        {"sharePasswordOwner", Kind::Text, unknownPassword},
        {"senderLabel", Kind::Text, text(76) + kNoPeer},
        {"addContactLabel", Kind::Text, text(192)},
        {"editContactLabel", Kind::Text,
         text(203) + QStringLiteral(" - ") + text(185) + QStringLiteral(" - ") + text(154)},
        {"importContactsLabel", Kind::Text, text(42)},
        {"contactToolsLabel", Kind::Text, text(187)},
        {"shareContactButton", Kind::Text, text(154)},
        {"shareTitle", Kind::Text, text(154)},
        {"deleteContactButton", Kind::Text, text(78)},
        {"cancelEditButton", Kind::Text, text(26)},
        {"saveContactButton", Kind::Text, text(29)},
        {"contactTypeLabel", Kind::Text, text(43)},
        {"firstNameLabel", Kind::Text, text(2)},
        {"userFirstNameLabel", Kind::Text, text(2)},
        {"lastNameLabel", Kind::Text, text(3)},
        {"userLastNameLabel", Kind::Text, text(3)},
        {"companyLabel", Kind::Text, text(5)},
        {"personUserIdLabel", Kind::Text, text(4)},
        {"groupUserIdLabel", Kind::Text, text(4)},
        {"userEmailLabel", Kind::Text, text(6)},
        {"groupNameLabel", Kind::Text, text(45)},
        {"groupDescriptionLabel", Kind::Text, text(119)},
        {"settingsTitle", Kind::Text, text(25)},
        {"settingsCaption", Kind::Text, text(25)},
        {"userSettingsButtonLabel", Kind::Text, text(173)},
        {"userSettingsTitle", Kind::Text, text(173)},
        {"userDetailsHeading", Kind::Text, text(173)},
        {"appSettingsButtonLabel", Kind::Text, text(161)},
        {"userAccountLabel", Kind::Text, text(231)},
        {"languageLabel", Kind::Text, text(54)},
        {"firstRunLanguageLabel", Kind::Text, text(54)},
        {"fileAssociationTitle", Kind::Text, text(163)},
        {"packageFilesBox", Kind::Text, text(164)},
        {"contactListFilesBox", Kind::Text, text(165)},
        {"usbCloneButtonLabel", Kind::Text, text(194)},
        {"pcCloneButtonLabel", Kind::Text, text(227)},
        {"storageTitle", Kind::Text, text(228)},
        {"documentsCaption", Kind::Text, text(213)},
        {"changeDocumentsFolderButton", Kind::Hint, text(226)},
        {"decryptedFilesTitle", Kind::Text, text(88)},
        {"deleteAtStartBox", Kind::Text, text(246)},
        {"deleteAtExitBox", Kind::Text, text(245)},
        {"sealTitle", Kind::Text, text(406)},
        {"sealOutputBox", Kind::Text, text(404)},
        {"requireSealBox", Kind::Text, text(405)},
        {"wipeButton", Kind::Hint, text(244)},
        {"showDecryptedFilesButton", Kind::Hint, text(203)},
        {"newDatabaseButton", Kind::Hint, text(96)},
        {"newDatabaseLabel", Kind::Text, text(96)},
        {"newContactDatabaseLabel", Kind::Text, text(96)},
        {"backupDatabaseButton", Kind::Hint, text(115)},
        {"backupContactsLabel", Kind::Text, text(115)},
        {"exportListLabel", Kind::Text, text(95)},
        {"changeLoginLabel", Kind::Text, text(46)},
        {"restoreContactsLabel", Kind::Text, text(99)},
        {"searchDuplicatesLabel", Kind::Text, text(135)},
        {"deleteCompanyListLabel", Kind::Text, text(217)},
        {"updateButton", Kind::Hint, text(240)},
        {"checkUpdateLabel", Kind::Text, text(240)},
        {"cipherTitle", Kind::Text, text(122)},
        {"cipherInfo", Kind::Text, text(123)},
        {"openerPageInfo", Kind::Text, text(462)},
        {"updatesTitle", Kind::Text, text(129)},
        {"updatesInfoLink", Kind::Text, text(130)},
        {"appInfoLabel", Kind::Text, programLine()},
        {"versionInfoLabel", Kind::Text, programLine()},
    };
    for (const Row& row : rows) {
        auto* control = findChild<QWidget*>(QLatin1String(row.control));
        if (!control)
            continue;
        if (row.kind == Kind::Hint) {
            control->setToolTip(row.text);
            control->setAccessibleName(row.text);
        } else if (auto* label = qobject_cast<QLabel*>(control)) {
            showLanguageText(label, row.text);
        } else {
            control->setProperty("text", row.text);
        }
    }

    QComboBox* types = m_contactsPage->m_contactTypeCombo;
    {
        const QSignalBlocker blocker(types);
        types->clear();
        types->addItems({text(44), text(45)});
        types->setCurrentIndex(-1);
    }
    m_pwlFilter = text(165) + QStringLiteral("|*.pwl");

    // Texts of this window's own choosing.
    m_firstRunPage->m_introTitle->setText(text(1));
    m_firstRunPage->m_firstRunConfirmButton->setText(text(29));
    m_startPage->m_aboutLabel->setText(aboutText());
    m_contactChooserDrawer->m_chooserTitle->setText(text(23));
    m_contactToolsDrawer->m_toolsTitle->setText(text(187));
    m_infoPage->m_aboutTitle->setText(text(121));
    m_contactsPage->m_importDropZone->setToolTip(text(42));
    m_contactsPage->applyTexts();
    const QList<QPair<ActionButton*, int>> hints = {
        {m_homeButton, 0},
        {m_encryptToolButton, 21},
        {m_decryptToolButton, 22},
        {m_contactsToolButton, 23},
        {m_aboutToolButton, 121},
        {m_settingsToolButton, 25},
        {m_encryptPage->m_sendButton, 21},
        {m_decryptPage->m_decryptSendButton, 22},
        {m_exportUserPage->m_exportButton, 154},
        {m_contactsPage->m_showPersonPasswordButton, 203},
        {m_contactsPage->m_showGroupPasswordButton, 203},
        {m_contactsPage->m_generatePersonPasswordButton, 184},
        {m_contactsPage->m_generateGroupPasswordButton, 184},
        {m_startPage->m_makerWebButton, 150},
    };
    for (const auto& [control, number] : hints) {
        const QString hint = number == 0 ? kCaption : text(number);
        control->setToolTip(hint);
        control->setAccessibleName(hint);
    }
    m_encryptPage->applyLanguage();
    m_decryptPage->applyLanguage();
    m_encryptedContentPage->applyLanguage();
    m_decryptedContentPage->applyLanguage();
    if (m_settings) {
        m_infoPage->m_makerWebLink->setText(m_settings->MakerWeb());
        m_infoPage->m_makerMailLink->setText(m_settings->MakerMail());
    }
    m_settingsPage->applyTexts();
    m_infoPage->applyTexts();
    NameFieldsByLabels(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Folder summary and status line

void MainWindow::updateFolderInfo()
{
    if (!m_settings)
        return;
    const data::AppFolders& paths = m_settings->Paths();
    QString info = languageText(153) + QStringLiteral(": ")
        + QDir::toNativeSeparators(QFileInfo(paths.DecryptedDir()).absolutePath() + QLatin1Char('/')) + kCrLf;
    struct Line
    {
        QString folder;
        int text;
        QString literal;
        bool lastLine;
    };
    // The folders are shown relative to the root, with the platform's own separator.
    const Line lines[] = {
        {paths.EncryptedDir(), 87, QDir::toNativeSeparators(QStringLiteral("  /Encrypted")), false},
        {paths.DecryptedDir(), 88, QDir::toNativeSeparators(QStringLiteral(" /Decrypted")), false},
        {paths.BackupDir(), 90, QDir::toNativeSeparators(QStringLiteral(" /Backup")), false},
        {paths.ExportDbDir(), 89, QDir::toNativeSeparators(QStringLiteral(" /ExportDB")), false},
        {paths.IncomingDir(), 183, QDir::toNativeSeparators(QStringLiteral(" /Incoming")), true},
    };
    for (const Line& line : lines) {
        if (line.folder.isEmpty() || !QFileInfo(line.folder).isDir())
            continue;
        info += languageText(line.text) + QStringLiteral(": ") + line.literal + QStringLiteral(" (") + languageText(182)
            + QStringLiteral(": ") + QString::number(CountFiles(line.folder)) + QLatin1Char(')');
        if (!line.lastLine)
            info += kCrLf;
    }
    SetPlainText(m_startPage->m_folderInfoLabel, info);
    m_statusBarLabel->setText(kCaption + QLatin1Char(' ') + m_settings->Version() + QStringLiteral(" - ")
                    + languageText(m_settings->Portable() ? 180 : 179));
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void MainWindow::goHome()
{
    m_pages->slideTo(m_startPage, true);
    pause(10);
    resetWorkScreens();
}

void MainWindow::openEncryptScreen()
{
    m_pages->slideTo(m_encryptPage);
    pause(10);
    resetWorkScreens();
    m_encryptPage->m_message->setFocus();
}

void MainWindow::openDecryptScreen()
{
    m_pages->slideTo(m_decryptPage);
    QCoreApplication::processEvents();
    resetWorkScreens();
    pause(10);
    prepareDecryptScreen();
}

void MainWindow::prepareDecryptScreen()
{
    m_decryptPage->prepareScreen();
    m_decryptedContentPage->m_browseDecryptedButton->hide();
}

void MainWindow::openContacts()
{
    QTimer::singleShot(0, this, [this] {
        resetWorkScreens();
        pause(10);
    });
    if (openContactDatabase()) {
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->slideTo(m_contactsPage);
        // The password stays held while the contacts screen is used.
        m_passwordTimer->stop();
    }
    pause(10);
}

void MainWindow::openAbout()
{
    m_pages->slideTo(m_infoPage);
}

void MainWindow::openSettings()
{
    resetWorkScreens();
    m_settingsPage->fillFromSettings();
    m_pages->slideTo(m_settingsPage);
}

void MainWindow::revealEncryptedFolder()
{
    if (m_settings)
        platform::ShowInExplorer(m_settings->Paths().EncryptedDir());
}

// ---------------------------------------------------------------------------------------------------------------
// Work-screen reset

void MainWindow::resetWorkScreens()
{
    // Each group is guarded on its own, so one failing group leaves the others to run.
    const auto runGroup = [this](const QString& tag, const std::function<void()>& group) {
        try {
            group();
        } catch (const std::exception& error) {
            m_dialogs.showPlainMessage(tag + QStringLiteral(": ") + errorText(error));
        }
        QCoreApplication::processEvents();
    };
    const auto emptyMemo = [](QTextEdit* memo) {
        // A change from a blank to nothing makes the memo's change handler run even when it was empty.
        memo->setPlainText(QStringLiteral(" "));
        memo->clear();
    };
    try {
        runGroup(QStringLiteral("cl1"), [this] {
            m_decryptPage->m_armouredText->setEnabled(false);
            m_contactsPage->m_contactList->clearSelection();
            m_contactsPage->m_contactButtonBar->setEnabled(true);
            m_exportUserPage->m_recordPreview->contactModel()->clear();
        });
        m_encryptPage->clearAll();
        QCoreApplication::processEvents();
        runGroup(QStringLiteral("cl3"), [this] {
            if (m_store)
                m_store->SelectedUser().Clear();
        });
        runGroup(QStringLiteral("cl4"), [this, &emptyMemo] {
            m_decryptPage->m_decryptPasswordEdit->clear();
            SetPlainText(m_decryptPage->m_senderLabel, languageText(74) + kNoPeer);
            emptyMemo(m_decryptPage->m_armouredText);
            m_decryptPage->m_packageList->clear();
            m_decryptPage->m_packageList->setFixedHeight(DecryptPage::kEmptyListHeight);
            m_decryptPage->m_packageList->hide();
            emptyMemo(m_decryptedContentPage->m_decryptedMessage);
            m_decryptedContentPage->m_decryptedFiles->clear();
            m_decryptedContentPage->m_decryptedFiles->setFixedHeight(0);
            if (QWidget* content = m_decryptedContentPage->m_decryptedScrollArea->widget())
                content->adjustSize();
        });
        runGroup(QStringLiteral("cl5"), [this, &emptyMemo] {
            emptyMemo(m_encryptedContentPage->m_encryptedText);
            m_encryptedContentPage->m_encryptedFiles->setFixedHeight(EncryptResultPage::kEmptyListHeight);
            m_encryptedContentPage->m_encryptedFiles->hide();
            m_encryptedContentPage->m_encryptedFiles->clear();
        });
        runGroup(QStringLiteral("cl6"), [this] {
            for (QLineEdit* edit :
                 {m_exportUserPage->m_recordFirstName, m_exportUserPage->m_recordLastName, m_exportUserPage->m_recordCompany, m_exportUserPage->m_recordUserId,
                  m_exportUserPage->m_recordPassword, m_exportUserPage->m_contactFirstName, m_exportUserPage->m_contactLastName, m_exportUserPage->m_contactCompany,
                  m_exportUserPage->m_contactUserId, m_exportUserPage->m_contactPassword, m_exportUserPage->m_sharePasswordEdit})
                edit->clear();
            SetPlainText(m_exportUserPage->m_sharePasswordOwner, languageText(74) + kNoPeer);
        });
    } catch (const std::exception& error) {
        m_dialogs.showPlainMessage(errorText(error));
    }
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------------------------
// Contact-database password time-out

void MainWindow::onPageChanged(int)
{
    m_passwordTimer->stop();
    if (m_pages->currentWidget() != m_contactsPage)
        m_passwordTimer->start();
}

void MainWindow::forgetContactsPassword()
{
    m_passwordTimer->stop();
    if (m_store)
        m_store->SetContactsPassword(QString());
    m_passwordTimer->start();
}

// ---------------------------------------------------------------------------------------------------------------
// Contact database

bool MainWindow::openContactDatabase()
{
    return m_login && m_login->openContactDatabase();
}

data::ContactListModel* MainWindow::contactList()
{
    return m_contactsPage->m_contactList->contactModel();
}

data::ContactListModel* MainWindow::contactChooser()
{
    return m_contactChooserDrawer->m_chooserList->contactModel();
}

void MainWindow::showContactListPage()
{
    m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
}

void MainWindow::showStartPage()
{
    m_pages->slideTo(m_startPage, true);
}

void MainWindow::hideContactTools()
{
    m_contactToolsDrawer->hideDrawer();
}

void MainWindow::startPasswordTimeout()
{
    m_passwordTimer->start();
}

// ---------------------------------------------------------------------------------------------------------------
// Files named on the command line

void MainWindow::openFileByType(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    const QString extension = file.suffix().toLower();
    if (extension == QStringLiteral("aes")) {
        // The same preparation as the decrypt button gives, then the package.
        m_pages->setCurrentWidget(m_decryptPage);
        resetWorkScreens();
        prepareDecryptScreen();
        m_decryptPage->addPackageToDecrypt(file.absoluteFilePath());
    } else if (extension == QStringLiteral("pwl")) {
        if (!openContactDatabase())
            return;
        if (m_store)
            m_store->RefreshContactList(*contactList());
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->setCurrentWidget(m_contactsPage);
        m_contactsPage->importPersonalList(file.absoluteFilePath());
    } else if (extension == QStringLiteral("cpwl")) {
        if (!openContactDatabase())
            return;
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->setCurrentWidget(m_contactsPage);
        if (m_store)
            m_store->RefreshContactList(*contactList());
        const bool installed = importCompanyList(file.absoluteFilePath());
        // A list that opened but is not a contact file says so; only a list that did not open is a wrong key.
        const QString refusal = installed || !m_store ? QString() : m_store->LastRefusal();
        m_dialogs.showPlainMessage(installed ? languageText(83) : refusal.isEmpty() ? languageText(211) : refusal);
    }
}

bool MainWindow::importCompanyList(const QString& path)
{
    if (!m_settings || !m_store)
        return false;
    const QString key = m_settings->User().Email() + m_settings->CompanyKey();
    if (!m_store->CanOpen(path, key))
        return false;
    if (!m_store->InstallCompanyList(path, key, m_settings->Paths().CompanyDb()))
        return false;
    m_store->SetCompanyPassword(key);
    m_store->RefreshContactList(*contactList());
    m_store->RefreshContactList(*contactChooser());
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// userDialogs and hover

void MainWindow::showInfo(const QString& text)
{
    m_dialogs.showInfo(text);
}

void MainWindow::highlightButton(QWidget* control)
{
    if (auto* rect = qobject_cast<ActionButton*>(control))
        rect->setFill(QColor(Theme::kAccent));
}

void MainWindow::unhighlightButton(QWidget* control)
{
    if (auto* rect = qobject_cast<ActionButton*>(control))
        rect->clearFill();
}

// ---------------------------------------------------------------------------------------------------------------
// settings view

void MainWindow::setCopyToPcVisible(bool visible)
{
    m_settingsPage->m_pcCloneButton->setVisible(visible);
}

void MainWindow::showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable)
{
    m_firstRunPage->m_userFirstNameEdit->setText(firstName);
    m_firstRunPage->m_userLastNameEdit->setText(lastName);
    m_firstRunPage->m_userEmailEdit->setText(email);
    (portable ? m_firstRunPage->m_portableInstallationButton : m_firstRunPage->m_localInstallationButton)->setChecked(true);
}

void MainWindow::showDocumentsFolder(const QString& folder)
{
    m_settingsPage->m_documentsPath->setText(folder);
}

void MainWindow::setLanguageList(const QStringList& languages)
{
    for (QComboBox* box : {m_firstRunPage->m_firstRunLanguageBox, m_settingsPage->m_languageBox}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(languages);
        box->setCurrentIndex(-1);
    }
}

void MainWindow::selectLanguage(data::LanguageBox box, const QString& language)
{
    // The first-run box applies its choice through its change handler; the settings box follows silently.
    QComboBox* combo = box == data::LanguageBox::FirstRun ? m_firstRunPage->m_firstRunLanguageBox : m_settingsPage->m_languageBox;
    const int index = language.isEmpty() ? -1 : combo->findText(language);
    if (box == data::LanguageBox::Settings) {
        const QSignalBlocker blocker(combo);
        combo->setCurrentIndex(index);
        return;
    }
    combo->setCurrentIndex(index);
}

// ---------------------------------------------------------------------------------------------------------------
// Resizing

void MainWindow::showEvent(QShowEvent* event)
{
    applyMinimumSize();
    QMainWindow::showEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    fitPageColumn();
}

void MainWindow::fitPageColumn()
{
    // The message wraps anew at the new width.
    m_encryptPage->fitMessageToText();

    // Wide windows keep the pages in a column of at most 1024 at the left.
    const int clientWidth = centralWidget()->width();
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(centralWidget()->layout())->itemAt(1)->layout());
    if (width() < kColumnWidth) {
        m_pages->setMinimumWidth(0);
        m_pages->setMaximumWidth(QWIDGETSIZE_MAX);
        row->setAlignment(m_pages, Qt::Alignment());
    } else {
        m_pages->setFixedWidth(qMin(kColumnWidth, clientWidth));
        row->setAlignment(m_pages, Qt::AlignLeft);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Shutdown

void MainWindow::closeEvent(QCloseEvent* event)
{
    shutDown();
    QMainWindow::closeEvent(event);
}

void MainWindow::shutDown()
{
    if (m_closed)
        return;
    m_closed = true;
    m_passwordTimer->stop();

    if (m_settings && m_settings->DeleteAtExit())
        wipeAtExit(m_settings->Paths().DecryptedDir());

    if (m_settings) {
        try {
            m_settings->SaveSettings();
        } catch (const std::exception& error) {
            m_dialogs.showPlainMessage(errorText(error));
        }
        const QString temp = m_settings->Paths().TempDir();
        if (!temp.isEmpty() && QFileInfo(temp).isDir())
            QDir(temp).removeRecursively();
    }
    pause(20);

    try {
        m_login.reset();
        m_store.reset();
        m_settings.reset();
    } catch (...) {
        // Nothing is left to do with them.
    }
    try {
        m_lang.Conn_languages().close();
        m_lang.setDatabaseFile(QString());
    } catch (...) {
        // The connection is closed either way at exit.
    }
    const QString tempLanguageFile = QDir(QDir::tempPath()).filePath(QStringLiteral("language.db"));
    if (QFileInfo::exists(tempLanguageFile))
        QFile::remove(tempLanguageFile);
}

void MainWindow::wipeAtExit(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Closing stays immediate for the usual case of nothing or one file.
    if (CountFiles(folder) < 2) {
        try {
            m_options.wipeFolder(folder);
        } catch (...) {
            // A file held open by another program stays; the window closes all the same.
        }
        return;
    }

    hide();
    QCoreApplication::processEvents();
    pause(10);
    std::unique_ptr<WaitWindow> wait = m_dialogs.showWait(languageText(36), languageText(250));
    pause(5);
    QCoreApplication::processEvents();

    // The flag is written and read on this thread only: the worker sets it through a blocking call.
    auto done = std::make_shared<bool>(false);
    const auto wipe = m_options.wipeFolder;
    const ResultDispatcher dispatch = DefaultDispatcher();
    WorkerThreads::Start([wipe, folder, done, dispatch] {
        try {
            wipe(folder);
        } catch (...) {
            // The wait must end also when the wipe gave up.
        }
        dispatch([done] { *done = true; });
    });
    while (!*done) {
        pause(20);
        QCoreApplication::processEvents();
    }
    wait.reset();
}

} // namespace quorvel::ui
