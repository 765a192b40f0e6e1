#include "window/MainWindow.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "Deployment.h"
#include "FileAssociation.h"
#include "FileUtils.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "SecureWipe.h"
#include "WorkerThreads.h"
#include "contacts/ContactChooser.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "contacts/ContactsPage.h"
#include "contacts/ShareContactsPage.h"
#include "decrypt/DecryptPage.h"
#include "decrypt/DecryptResultPage.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "settings/AboutPage.h"
#include "settings/PortableCopy.h"
#include "settings/SettingsPage.h"
#include "settings/SettingsTexts.h"
#include "widgets/Accessibility.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/EngineSlot.h"
#include "window/ExitWipe.h"
#include "window/FirstRunPage.h"
#include "window/FirstStartPage.h"
#include "window/ProgressPage.h"
#include "window/StartPage.h"
#include "window/WindowContactsHost.h"
#include "window/WindowSettingsView.h"
#include "window/WindowTexts.h"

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
// The files the window opens on a screen of their own, rather than attaching them.
const QStringList kDocumentTypes = {QStringLiteral("aes"), QStringLiteral("pwl"), QStringLiteral("cpwl")};
const QString kNoPeer = QStringLiteral(" (nsu)");
const QString kCrLf = QStringLiteral("\r\n");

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
        m_options.wipeFolder = [](const QString& folder) { return wipeFolder(folder); };
    if (!m_options.isFileTypeRegistered)
        m_options.isFileTypeRegistered
            = [](const QString& extension) { return platform::isUserFileTypeRegistered(extension); };

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    setStyleSheet(Theme::windowStyleSheet());
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this,
            [this] { setStyleSheet(Theme::windowStyleSheet()); });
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
    m_settingsView
        = std::make_unique<WindowSettingsView>(*m_firstRunPage, *m_settingsPage, [this] { applyLanguageTexts(); });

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
    // The work on the encrypt and decrypt screens stays across navigation until it has been sent.
    connect(m_engineSlot, &EngineSlot::resultHandled, this, [this](PackageOperation operation, bool success) {
        if (!success)
            return;
        if (operation == PackageOperation::EncryptFiles || operation == PackageOperation::EncryptText)
            m_encryptPage->clearAll();
        else
            m_decryptPage->reset();
    });
    if (m_options.clock)
        m_decryptPage->setClock(m_options.clock);

    m_contactChooser = new ContactChooser(
        *this, *m_contactChooserDrawer, *m_pages, [this] { return openContactDatabase(); }, this);
    connect(m_encryptPage->m_encryptChooserButton, &ActionButton::clicked, m_contactChooser,
            &ContactChooser::chooseEncryptPassword);
    connect(m_decryptPage->m_decryptChooserButton, &ActionButton::clicked, m_contactChooser,
            &ContactChooser::chooseDecryptPassword);
    m_contactChooser->setTaker(m_encryptPage, [this](qint64 listId) {
        m_contactChooser->takeIntoPasswordRow(listId, m_encryptPage->m_encryptPasswordEdit,
                                              m_encryptPage->m_recipientLabel);
    });
    m_contactChooser->setTaker(m_decryptPage, [this](qint64 listId) {
        m_contactChooser->takeIntoPasswordRow(listId, m_decryptPage->m_decryptPasswordEdit,
                                              m_decryptPage->m_senderLabel);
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
    connect(m_firstRunPage->m_firstRunLanguageBox, &QComboBox::currentIndexChanged, this,
            &MainWindow::onFirstRunLanguageChosen);
    connect(m_firstRunPage->m_firstRunConfirmButton, &QPushButton::clicked, this, &MainWindow::confirmFirstRun);
    connect(m_contactToolsDrawer, &Drawer::hidden, m_contactToolsDrawer,
            [this] { m_contactToolsDrawer->setEnabled(false); });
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
    connect(m_settingsPage->m_pcCloneButton, &ActionButton::clicked, m_portableCopy, &PortableCopy::createPcClone);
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
    showEmptyWindow();
    loadProfile();
    m_settingsFound = m_settings->loadSettings();
    if (m_settingsFound)
        showProfile();
    else
        m_pages->setCurrentWidget(m_firstRunPage);

    m_startPage->m_aboutLabel->setText(aboutText());
    applyWindowSize();
    if (m_settings->deleteAtStartup())
        wipeReceivedFilesInBackground();

    QCoreApplication::processEvents();
    show();

    for (QWidget* row : {m_encryptPage->m_encryptChooserRow, m_encryptPage->m_encryptPasswordRow,
                         m_decryptPage->m_decryptChooserRow, m_decryptPage->m_decryptPasswordRow})
        row->show();
    m_contactsToolButton->show();
    m_startPage->m_contactsButton->show();
    m_settingsPage->m_contactDatabaseBlock->show();

    if (m_settingsFound)
        openFiles(m_options.arguments);

    m_contactToolsDrawer->hideDrawer();
    m_contactToolsDrawer->setDrawerWidth(0);
}

void MainWindow::showEmptyWindow()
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
}

void MainWindow::loadProfile()
{
    m_settings = std::make_unique<data::QuorvelSettings>(m_lang, *m_folders, m_settingsView.get());
    m_settings->applyDeployment(data::DeploymentConfig::load(*m_folders));
    m_settings->setVersion(kProgramVersion);
    m_settings->setBuildDate(kBuildDate);
    m_settings->setLanguageVersion(0);
    m_settings->setLanguage(QStringLiteral("english"));

    m_store = data::ContactStore::create(QString(), QString(), *m_settings, m_lang, m_storeMessages);
    m_login = std::make_unique<DatabaseLogin>(m_dialogs, m_store, *m_settings, m_lang, m_storeMessages,
                                              static_cast<IDatabaseLoginView&>(*this));
}

void MainWindow::showProfile()
{
    m_settingsPage->showStoredSwitches(*m_settings);
    Theme::applyAppearance(forcedScheme(m_settings->appearance()));
    if (m_store)
        m_store->setCompanyDatabase(m_settings->paths().companyDb());
    updateFolderInfo();
    fillUserBlock();
    m_settingsPage->m_languageBox->setCurrentIndex(m_firstRunPage->m_firstRunLanguageBox->currentIndex());
    m_settingsPage->m_documentsPath->setText(m_settings->paths().documentsDir());
    m_settingsPage->m_settingsPath->setText(QFileInfo(m_settings->paths().settingsFile()).absolutePath());
    m_settingsPage->showFileAssociations(m_options.isFileTypeRegistered(QStringLiteral(".aes")),
                                         m_options.isFileTypeRegistered(QStringLiteral(".pwl")));
    if (m_settings->languageDataOutdated())
        m_settings->updateLanguageData();

    m_pages->setCurrentWidget(m_startPage);
    setToolBarEnabled(true);
    m_settingsPage->m_userSettingsTitle->setText(languageText(173));
    m_startPage->m_contactsButton->show();
    m_contactsToolButton->show();
    m_startPage->m_portableIcon->setVisible(m_settings->portable());
    openOrCreateContactDatabase();
    fillLanguageBoxes();
}

void MainWindow::openOrCreateContactDatabase()
{
    const QString contactsDb = contactsDatabasePath();
    m_settings->paths().setContactsDb(contactsDb);
    if (!QFileInfo::exists(contactsDb))
        m_login->createContactDatabase();
    else if (m_store)
        m_store->setContactsDatabase(contactsDb);
}

void MainWindow::wipeReceivedFilesInBackground()
{
    const QString folder = m_settings->paths().decryptedDir();
    const auto wipe = m_options.wipeFolder;
    WorkerThreads::start([wipe, folder] {
        try {
            wipe(folder);
        } catch (...) {
            // Nobody waits for this wipe; what it could not remove stays for the next one.
        }
    });
}

QString MainWindow::contactsDatabasePath() const
{
    const QString folder
        = m_settings->portable() ? m_settings->portableSettingsFolder() : m_settings->installedSettingsFolder();
    return QDir(folder).filePath(QStringLiteral("contacts.db"));
}

void MainWindow::fillUserBlock()
{
    m_settingsPage->fillIdentity();
}

void MainWindow::fillLanguageBoxes()
{
    const QStringList languages = m_lang.fillLanguageList();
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
    first->setCurrentIndex(languages.indexOf(m_settings->language()));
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
    const Field fields[] = {{m_firstRunPage->m_userFirstNameEdit, 2},
                            {m_firstRunPage->m_userLastNameEdit, 3},
                            {m_firstRunPage->m_userEmailEdit, 6}};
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
        data::UserIdentity& user = m_settings->user();
        user.setFirstName(m_firstRunPage->m_userFirstNameEdit->text().trimmed());
        user.setLastName(m_firstRunPage->m_userLastNameEdit->text().trimmed());
        user.setEmail(m_firstRunPage->m_userEmailEdit->text().trimmed());
        m_settings->saveSettings();
        if (m_lang.databaseFile() == QStringLiteral(":memory:")) {
            const QString folder = QFileInfo(m_settings->paths().settingsFile()).absolutePath();
            m_lang.setDatabaseFile(QDir(folder).filePath(QStringLiteral("language.db")));
            m_lang.createLanguageDatabase();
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
    const QString language = m_settings ? m_settings->language() : QStringLiteral("english");
    return m_lang.getText(language, number);
}

void MainWindow::onFirstRunLanguageChosen(int index)
{
    if (index < 0 || !m_settings || m_lang.databaseFile().isEmpty())
        return;
    m_settings->setLanguage(m_firstRunPage->m_firstRunLanguageBox->itemText(index));
    applyLanguageTexts();
}

QString MainWindow::programLine() const
{
    const QString version = m_settings ? m_settings->version() : kProgramVersion;
    const QString built = m_settings ? m_settings->buildDate() : kBuildDate;
    const QLocale locale = languageLocale(m_settings ? m_settings->language() : QStringLiteral("english"));
    return WindowTexts::programLine(version, built, languageText(251), languageText(468), locale);
}

void MainWindow::applyLanguageTexts()
{
    const auto text = [this](int number) { return languageText(number); };
    WindowTexts(text).apply(this, programLine());

    QComboBox* types = m_contactsPage->m_contactTypeCombo;
    {
        const QSignalBlocker blocker(types);
        types->clear();
        types->addItems({text(44), text(45)});
        types->setCurrentIndex(-1);
    }
    m_pwlFilter = text(165) + QStringLiteral("|*.pwl");

    m_startPage->m_aboutLabel->setText(aboutText());
    m_contactsPage->m_importDropZone->setToolTip(text(42));
    m_contactsPage->applyTexts();
    m_encryptPage->applyLanguage();
    m_decryptPage->applyLanguage();
    m_encryptedContentPage->applyLanguage();
    m_decryptedContentPage->applyLanguage();
    // The start page's globe leads to the maker's site only where the deployment named one.
    m_startPage->m_makerWebButton->setVisible(m_settings && !makerWebAddress(*m_settings).isEmpty());
    m_settingsPage->applyTexts();
    m_infoPage->applyTexts();
    nameFieldsByLabels(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Folder summary and status line

void MainWindow::updateFolderInfo()
{
    if (!m_settings)
        return;
    m_startPage->showFolderSummary(m_settings->paths());
    m_statusBarLabel->setText(kCaption + QLatin1Char(' ') + m_settings->version() + QStringLiteral(" - ")
                              + languageText(m_settings->portable() ? 180 : 179));
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void MainWindow::goHome()
{
    m_pages->slideTo(m_startPage, true);
    resetWorkScreens();
}

void MainWindow::openEncryptScreen()
{
    m_pages->slideTo(m_encryptPage);
    resetWorkScreens();
    m_encryptPage->m_message->setFocus();
}

void MainWindow::openDecryptScreen()
{
    m_pages->slideTo(m_decryptPage);
    QCoreApplication::processEvents();
    resetWorkScreens();
    prepareDecryptScreen();
}

void MainWindow::prepareDecryptScreen()
{
    m_decryptPage->prepareScreen();
    m_decryptedContentPage->m_browseDecryptedButton->hide();
}

void MainWindow::openContacts()
{
    QTimer::singleShot(0, this, [this] { resetWorkScreens(); });
    if (openContactDatabase()) {
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->slideTo(m_contactsPage);
        // The password stays held while the contacts screen is used.
        m_passwordTimer->stop();
    }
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
    if (!m_settings)
        return;
    const QString folder = m_settings->paths().encryptedDir();
    platform::showInExplorer(folder,
                             tellNothingOpened(m_dialogs, [this](int number) { return languageText(number); }, folder));
}

// ---------------------------------------------------------------------------------------------------------------
// Work-screen reset

void MainWindow::resetWorkScreens()
{
    // Each page is guarded on its own, so one failing page leaves the others to be emptied.
    const auto resetPage = [this](const std::function<void()>& reset) {
        try {
            reset();
        } catch (const std::exception& error) {
            m_dialogs.showPlainMessage(errorText(error));
        }
        QCoreApplication::processEvents();
    };
    resetPage([this] { m_contactsPage->reset(); });
    resetPage([this] {
        if (m_store)
            m_store->selectedUser().clear();
    });
    resetPage([this] { m_decryptedContentPage->reset(); });
    resetPage([this] { m_encryptedContentPage->reset(); });
    resetPage([this] { m_exportUserPage->reset(); });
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
        m_store->setContactsPassword(QString());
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

void MainWindow::openFiles(const QStringList& paths)
{
    // A package or a list opens on its screen; any other file is attached to the message being written.
    QStringList attachments;
    QString document;
    for (const QString& path : paths) {
        const QFileInfo file(path);
        if (!file.isFile())
            continue;
        if (kDocumentTypes.contains(file.suffix().toLower()))
            document = document.isEmpty() ? file.absoluteFilePath() : document;
        else
            attachments << file.absoluteFilePath();
    }
    if (!attachments.isEmpty() && m_settingsFound) {
        m_pages->setCurrentWidget(m_encryptPage);
        for (const QString& attachment : attachments)
            m_encryptPage->addAttachment(attachment);
    }
    if (!document.isEmpty())
        openFileByType(document);
}

void MainWindow::bringToFront()
{
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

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
        m_decryptPage->reset();
        prepareDecryptScreen();
        m_decryptPage->addPackageToDecrypt(file.absoluteFilePath());
    } else if (extension == QStringLiteral("pwl")) {
        if (!openContactDatabase())
            return;
        if (m_store)
            m_store->refreshContactList(*contactList());
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->setCurrentWidget(m_contactsPage);
        m_contactsPage->importPersonalList(file.absoluteFilePath());
    } else if (extension == QStringLiteral("cpwl")) {
        if (!openContactDatabase())
            return;
        m_contactsPage->m_contactPages->setCurrentWidget(m_contactsPage->m_contactListPage);
        m_pages->setCurrentWidget(m_contactsPage);
        if (m_store)
            m_store->refreshContactList(*contactList());
        const bool installed = importCompanyList(file.absoluteFilePath());
        // A list that opened but is not a contact file says so; only a list that did not open is a wrong key.
        const QString refusal = installed || !m_store ? QString() : m_store->lastRefusal();
        m_dialogs.showPlainMessage(installed ? languageText(83) : refusal.isEmpty() ? languageText(211) : refusal);
    }
}

bool MainWindow::importCompanyList(const QString& path)
{
    return m_contactsHost->importCompanyList(path);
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

    // Wide windows keep the pages in a centred column of at most 1024, so that lines stay readable and no empty
    // band opens on one side.
    const int clientWidth = centralWidget()->width();
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(centralWidget()->layout())->itemAt(1)->layout());
    if (width() < kColumnWidth) {
        m_pages->setMinimumWidth(0);
        m_pages->setMaximumWidth(QWIDGETSIZE_MAX);
        row->setAlignment(m_pages, Qt::Alignment());
    } else {
        m_pages->setFixedWidth(qMin(kColumnWidth, clientWidth));
        row->setAlignment(m_pages, Qt::AlignHCenter);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Shutdown

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!m_closed && !confirmClose()) {
        event->ignore();
        return;
    }
    shutDown();
    QMainWindow::closeEvent(event);
}

bool MainWindow::confirmClose()
{
    int question = 0;
    if (m_engineSlot->isBusy())
        question = 521;
    else if (m_encryptPage->hasUnsentContent())
        question = 522;
    if (question == 0)
        return true;
    return m_dialogs.askMessage({.caption = kCaption,
                                 .title = kCaption,
                                 .text = languageText(question),
                                 .okText = languageText(523),
                                 .cancelText = languageText(524)});
}

void MainWindow::shutDown()
{
    if (m_closed)
        return;
    m_closed = true;
    m_passwordTimer->stop();

    if (m_settings && m_settings->deleteAtExit()) {
        hide();
        ExitWipe(m_dialogs, m_options.wipeFolder)
            .run(m_settings->paths().decryptedDir(), languageText(36), languageText(250));
    }

    if (m_settings) {
        try {
            m_settings->saveSettings();
        } catch (const std::exception& error) {
            m_dialogs.showPlainMessage(errorText(error));
        }
        const QString temp = m_settings->paths().tempDir();
        if (!temp.isEmpty() && QFileInfo(temp).isDir())
            QDir(temp).removeRecursively();
    }

    try {
        m_login.reset();
        m_store.reset();
        m_settings.reset();
    } catch (...) {
        // Nothing is left to do with them.
    }
    try {
        m_lang.connection().close();
        m_lang.setDatabaseFile(QString());
    } catch (...) {
        // The connection is closed either way at exit.
    }
    const QString tempLanguageFile = QDir(QDir::tempPath()).filePath(QStringLiteral("language.db"));
    if (QFileInfo::exists(tempLanguageFile))
        QFile::remove(tempLanguageFile);
}

} // namespace quorvel::ui
