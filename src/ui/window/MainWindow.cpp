/*
 * Builds the main window: a toolbar, a sliding stack of twelve pages, a status line, two drawers
 * and a timer that clears the contact password. The window also answers the pages' questions, such
 * as language texts, settings and store, by handing itself to them as their context. The
 * constructor fixes the order of work: widgets first, then the profile that needs the settings
 * view, then signal wiring and workflows, then shortcuts, and last the start-up sequence, which
 * runs at once. Navigation slides between pages and resets the work screens. Closing asks first
 * when work is running or unsent, then shutDown wipes, saves and releases everything exactly once.
 */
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
#include "dialogs/FailureText.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "settings/AboutPage.h"
#include "settings/PortableCopy.h"
#include "settings/SettingsPage.h"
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
#include "window/StartUpSequence.h"
#include "window/WindowContactsHost.h"
#include "window/WindowFileOpener.h"
#include "window/WindowProfile.h"
#include "window/WindowSettingsView.h"
#include "window/WindowShortcuts.h"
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
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <exception>
#include <utility>

namespace quorvel::ui {
namespace {

// The fixed caption is used as the window title, the home button hint, the prefix of the status
// line and the caption of the close question.
const QString kCaption = QStringLiteral("quorvel 256");

} // namespace

MainWindow::MainWindow(data::LanguageTexts& lang, IDialogs& dialogs, MainWindowOptions options, QWidget* parent)
    : QMainWindow(parent)
    , m_lang(lang)
    , m_dialogs(dialogs)
    , m_options(std::move(options))
{
    // Known folders are created here only when the options supply none, and m_folders then points
    // at this object for the window's lifetime.
    if (!m_options.folders)
        m_ownFolders = platform::createKnownFolders();
    m_folders = m_options.folders ? m_options.folders : m_ownFolders.get();
    // Filling in defaults here lets later code call wipeFolder and isFileTypeRegistered without
    // testing them for null.
    if (!m_options.wipeFolder)
        m_options.wipeFolder = [](const QString& folder) { return wipeFolder(folder); };
    if (!m_options.isFileTypeRegistered)
        m_options.isFileTypeRegistered
            = [](const QString& extension) { return platform::isUserFileTypeRegistered(extension); };

    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(kCaption);
    setWindowIcon(programIcon());
    setStyleSheet(Theme::windowStyleSheet());
    // The style sheet is rebuilt whenever the colour scheme changes, so a change of scheme
    // restyles the open window.
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, this,
            [this] { setStyleSheet(Theme::windowStyleSheet()); });
    // buildWindow has to run first, because the profile below takes the settings view created
    // there.
    buildWindow();
    m_profile = std::make_unique<WindowProfile>(WindowProfile::Sources {
        .lang = m_lang, .dialogs = m_dialogs, .folders = *m_folders, .view = m_settingsView.get(), .loginView = *this});
    m_settingsPage->setWipeFolder(m_options.wipeFolder);
    connectHandlers();
    buildWorkflows();
    installShortcuts();
    resize(kDesignWidth, kDesignHeight);
    // The start-up sequence holds references to pages and the profile, so it is made only after
    // all of them exist, and it is started at once on the last line.
    m_startUp = std::make_unique<StartUpSequence>(StartUpSequence::Parts {.window = *this,
                                                                          .profile = *m_profile,
                                                                          .lang = m_lang,
                                                                          .options = m_options,
                                                                          .startPage = *m_startPage,
                                                                          .firstRunPage = *m_firstRunPage,
                                                                          .settingsPage = *m_settingsPage,
                                                                          .contactTools = *m_contactToolsDrawer});
    m_fileOpener = std::make_unique<WindowFileOpener>(WindowFileOpener::Parts {.window = *this,
                                                                               .encryptPage = *m_encryptPage,
                                                                               .decryptPage = *m_decryptPage,
                                                                               .contactsPage = *m_contactsPage});
    m_startUp->run();
}

MainWindow::~MainWindow()
{
    // The profile is released explicitly in the body, before any member is destroyed.
    m_profile.reset();
}

bool MainWindow::startFailed() const
{
    return m_startUp->failedBeforeShown();
}

data::QuorvelSettings* MainWindow::profileSettings() const
{
    return m_profile ? m_profile->settings() : nullptr;
}

data::ContactStore* MainWindow::store()
{
    return m_profile ? m_profile->store() : nullptr;
}

DatabaseLogin* MainWindow::login()
{
    // Unlike the accessors around it, this one does not test for a missing profile, so it needs
    // the profile to exist.
    return m_profile->login();
}

bool MainWindow::hasProfile() const
{
    // True only once a profile exists and its settings were found.
    return m_profile && m_profile->settingsFound();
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
    // Slide animations follow the options, so they can be turned off.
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
    // Pages enter the stack in this order. The first-start page is never shown but keeps its slot
    // in that order.
    for (QWidget* page : std::initializer_list<QWidget*> {
             m_startPage, m_encryptPage, m_decryptPage, m_decryptedContentPage, m_progressPage, m_encryptedContentPage,
             m_contactsPage, m_firstStartPage, m_settingsPage, m_exportUserPage, m_firstRunPage, m_infoPage})
        m_pages->addWidget(page);
    setCentralWidget(central);
    // The settings view calls back into applyLanguageTexts, so a language change made through it
    // re-labels the whole window.
    m_settingsView
        = std::make_unique<WindowSettingsView>(*m_firstRunPage, *m_settingsPage, [this] { applyLanguageTexts(); });

    m_statusBarLabel = new QLabel(this);
    m_statusBarLabel->setObjectName(QStringLiteral("statusBarLabel"));
    statusBar()->setObjectName(QStringLiteral("statusBar"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(m_statusBarLabel, 1);

    // Both drawers are children of the central widget and are kept out of its layout.
    m_contactChooserDrawer = new ContactChooserDrawer(*this, central);
    m_contactToolsDrawer = new ContactToolsDrawer(*this, central);

    m_passwordTimer = new QTimer(this);
    m_passwordTimer->setObjectName(QStringLiteral("passwordTimer"));
    // The interval comes from the options. The timer is started and stopped by navigation, the
    // contacts screen and portable copies.
    m_passwordTimer->setInterval(m_options.passwordTimeoutMs);
}

void MainWindow::buildWorkflows()
{
    // The engine slot is given the stack and every page involved in making or opening a package.
    m_engineSlot = new EngineSlot(
        *this, {m_pages, m_encryptPage, m_decryptPage, m_encryptedContentPage, m_decryptedContentPage, m_progressPage},
        this);
    m_engineSlot->setObjectName(QStringLiteral("engineSlot"));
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
    // A clock is handed to the decrypt page only when the options supply one.
    if (m_options.clock)
        m_decryptPage->setClock(m_options.clock);

    m_contactChooser = new ContactChooser(
        *this, *m_contactChooserDrawer, *m_pages, [this] { return openContactDatabase(); }, this);
    m_contactChooser->setObjectName(QStringLiteral("contactChooser"));
    connect(m_encryptPage, &EncryptPage::contactChooserRequested, m_contactChooser,
            &ContactChooser::chooseEncryptPassword);
    connect(m_decryptPage, &DecryptPage::contactChooserRequested, m_contactChooser,
            &ContactChooser::chooseDecryptPassword);
    // Each page registers its own taker, so the contact picked in the chooser goes back to the
    // page that asked for it.
    m_contactChooser->setTaker(m_encryptPage,
                               [this](qint64 listId) { m_encryptPage->takeContact(*m_contactChooser, listId); });
    m_contactChooser->setTaker(m_decryptPage,
                               [this](qint64 listId) { m_decryptPage->takeContact(*m_contactChooser, listId); });
}

void MainWindow::setToolBarEnabled(bool enabled)
{
    m_toolBar->setEnabled(enabled);
    if (enabled) {
        m_toolBar->setGraphicsEffect(nullptr); // deletes the effect; drawn directly again, sharp at any scale
        return;
    }
    // The effect is parented to the toolbar, and setting it replaces the one in place before, so
    // repeated disabling does not pile effects up. 0.45 opacity greys out the buttons.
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
    // Each button gets a 24-pixel icon, white content, a fixed height of 40 and a filling hover.
    // The stretch added later splits them into a left group and a right group.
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
    connect(m_startPage, &StartPage::encryptRequested, this, &MainWindow::openEncryptScreen);
    connect(m_encryptToolButton, &ActionButton::clicked, this, &MainWindow::openEncryptScreen);
    connect(m_startPage, &StartPage::decryptRequested, this, &MainWindow::openDecryptScreen);
    connect(m_decryptToolButton, &ActionButton::clicked, this, &MainWindow::openDecryptScreen);
    connect(m_startPage, &StartPage::contactsRequested, this, &MainWindow::openContacts);
    connect(m_contactsToolButton, &ActionButton::clicked, this, &MainWindow::openContacts);
    connect(m_aboutToolButton, &ActionButton::clicked, this, &MainWindow::openAbout);
    connect(m_settingsToolButton, &ActionButton::clicked, this, &MainWindow::openSettings);
    connect(m_startPage, &StartPage::revealFolderRequested, this, &MainWindow::revealEncryptedFolder);
    connect(m_pages, &QStackedWidget::currentChanged, this, &MainWindow::onPageChanged);
    connect(m_passwordTimer, &QTimer::timeout, this, &MainWindow::forgetContactsPassword);
    connect(m_firstRunPage, &FirstRunPage::languageChosen, this, &MainWindow::onFirstRunLanguageChosen);
    // The confirm request goes to the start-up sequence, which owns the first-run flow.
    connect(m_firstRunPage, &FirstRunPage::confirmRequested, this, [this] { m_startUp->confirmFirstRun(); });
    // Once the tools drawer hides, it is also disabled, so its controls take no input while
    // closed.
    connect(m_contactToolsDrawer, &Drawer::hidden, m_contactToolsDrawer,
            [this] { m_contactToolsDrawer->setEnabled(false); });
    // --- settings screen and portable copies ---
    connect(m_settingsPage, &SettingsPage::languageChosen, this, [this](int index) {
        // selectLanguage emits languageChosen on the first-run page, which reaches
        // onFirstRunLanguageChosen to store the language and re-label the window. The identity and
        // folder lines are refilled afterwards.
        m_firstRunPage->selectLanguage(index);
        m_settingsPage->fillIdentity();
        updateFolderInfo();
    });
    connect(m_settingsPage, &SettingsPage::decryptedFilesChanged, this, &MainWindow::updateFolderInfo);
    PortableCopy::Host copyHost;
    copyHost.openContactDatabase = [this] { return openContactDatabase(); };
    // Passing true starts the password time-out and false stops it, so a running copy can hold the
    // contact password.
    copyHost.passwordTimeout = [this](bool running) { running ? m_passwordTimer->start() : m_passwordTimer->stop(); };
    copyHost.showProgressPage = [this] { m_pages->slideTo(m_progressPage); };
    copyHost.showSettingsPage = [this] { m_pages->slideTo(m_settingsPage); };
    copyHost.progressPage = m_progressPage;
    m_portableCopy = new PortableCopy(*this, copyHost, this);
    m_portableCopy->setObjectName(QStringLiteral("portableCopy"));
    connect(m_settingsPage, &SettingsPage::usbCloneRequested, m_portableCopy, &PortableCopy::createUsbClone);
    connect(m_settingsPage, &SettingsPage::pcCloneRequested, m_portableCopy, &PortableCopy::createPcClone);
    connect(m_settingsPage, &SettingsPage::newContactDatabaseRequested, m_contactToolsDrawer,
            &ContactToolsDrawer::createNewDatabase);
    connect(m_settingsPage, &SettingsPage::contactBackupRequested, m_contactToolsDrawer,
            &ContactToolsDrawer::backupDatabase);
    // The maker web link is followed only when settings exist.
    connect(m_startPage, &StartPage::makerWebRequested, this, [this] {
        if (settings())
            openMakerWeb(*settings());
    });

    m_contactsHost = std::make_unique<WindowContactsHost>(WindowContactsHost::Parts {
        .window = *this,
        .pages = *m_pages,
        .startPage = *m_startPage,
        .passwordTimer = *m_passwordTimer,
        .contactsPage = *m_contactsPage,
        .exportUserPage = *m_exportUserPage,
        .contactTools = *m_contactToolsDrawer,
        .contactChooser = *m_contactChooserDrawer,
    });
    // The host wires up the pages only after all its parts have been passed in.
    m_contactsHost->connectPages();
}

void MainWindow::installShortcuts()
{
    // A shortcut answers only while the widget it belongs to is shown and its window is the active one, so the keys
    // of a screen stay silent on every other screen and under a modal dialog. A text field that takes a key itself
    // (Ctrl+V in a password field) keeps it.
    const auto add = [](QWidget* owner, const QList<QKeySequence>& keys, auto&& action) {
        // Each shortcut is a child of its owner, so it is destroyed with that widget.
        auto* shortcut = new QShortcut(owner);
        shortcut->setKeys(keys);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, owner, action);
    };
    add(this, WindowShortcuts::quitKeys(), [this] { close(); });
    add(this, WindowShortcuts::openPackageKeys(), [this] { openPackageByKey(); });
    add(this, WindowShortcuts::helpKeys(), [this] { showHelp(); });
    // Sending by key is refused while a package is being made or opened and while a drawer covers
    // the page.
    add(m_encryptPage, WindowShortcuts::sendKeys(), [this] {
        if (!m_engineSlot->isBusy() && !drawerOpen())
            m_encryptPage->send();
    });
    add(m_decryptPage, WindowShortcuts::pasteKeys(), [this] { m_decryptPage->pasteText(); });
}

void MainWindow::openPackageByKey()
{
    // Not before the first run is confirmed, and not while a package is being made or opened.
    if (!m_toolBar->isEnabled() || m_engineSlot->isBusy() || drawerOpen())
        return;
    // From any other screen the decrypt screen is opened first, with its resets, before the file
    // chooser appears.
    if (m_pages->currentWidget() != m_decryptPage)
        openDecryptScreen();
    m_decryptPage->choosePackage();
}

void MainWindow::showHelp()
{
    if (!m_toolBar->isEnabled() || drawerOpen())
        return;
    // The help key shows the user ID help only on the contacts page while a contact is being
    // edited. Everywhere else it opens the about page.
    const bool contactForm = m_pages->currentWidget() == m_contactsPage && m_contactsPage->isEditingContact();
    if (contactForm)
        m_contactsPage->showUserIdHelp();
    else
        openAbout();
}

bool MainWindow::drawerOpen() const
{
    return m_contactChooserDrawer->isOpen() || m_contactToolsDrawer->isOpen();
}

void MainWindow::restoreBackup()
{
    m_contactToolsDrawer->restoreDatabase();
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

void MainWindow::showPage(QWidget* page)
{
    m_pages->setCurrentWidget(page);
}

void MainWindow::setContactsVisible(bool visible)
{
    m_contactsToolButton->setVisible(visible);
    m_startPage->setContactsVisible(visible);
}

void MainWindow::clearStatusLine()
{
    m_statusBarLabel->clear();
}

void MainWindow::placeOnScreen()
{
    // The window's own screen is used, falling back to the primary screen. Without any screen,
    // nothing is moved.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect workArea = display->availableGeometry();
    QSize size = this->size();
    // Only where the work area is larger than the minimum is that side set to the minimum. On a
    // smaller work area the current size is kept for that side.
    if (workArea.width() > kMinimumWidth)
        size.setWidth(kMinimumWidth);
    if (workArea.height() > kMinimumHeight)
        size.setHeight(kMinimumHeight);
    applyMinimumSize();
    resize(size);
    // Subtracting the window's centre from the work area's centre places the window in the middle
    // of the work area.
    move(workArea.center() - rect().center());
    // A window left below either minimum, which happens only on a small work area, is maximised.
    // Otherwise any earlier maximised state is cleared.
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
    // A side the screen cannot offer gets a minimum of 0, so the window can still fit on a small
    // display.
    setMinimumSize(workArea.width() >= kMinimumWidth ? kMinimumWidth : 0,
                   workArea.height() >= kMinimumHeight ? kMinimumHeight : 0);
}

void MainWindow::bringToFront()
{
    // The minimised flag is cleared and the active flag set before showing, raising and
    // activating, so a minimised window comes back to the front.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------------------------
// Language

QString MainWindow::languageText(int number) const
{
    const data::QuorvelSettings* current = profileSettings();
    // Before any settings exist, texts come in English.
    const QString language = current ? current->language() : QStringLiteral("english");
    return m_lang.getText(language, number);
}

void MainWindow::onFirstRunLanguageChosen(int index)
{
    // The choice is ignored for no choice (-1), before settings exist, or while no language
    // database is set.
    if (index < 0 || !settings() || m_lang.databaseFile().isEmpty())
        return;
    settings()->setLanguage(m_firstRunPage->languageAt(index));
    applyLanguageTexts();
}

QString MainWindow::programLine() const
{
    const data::QuorvelSettings* current = profileSettings();
    // Before settings exist, the compiled version and build date are shown, with the English
    // locale.
    const QString version = current ? current->version() : kProgramVersion;
    const QString built = current ? current->buildDate() : kBuildDate;
    const QLocale locale = data::languageLocale(current ? current->language() : QStringLiteral("english"));
    return ui::programLine(version, built, languageText(TextId::Version), languageText(TextId::BitVersion), locale);
}

void MainWindow::applyLanguageTexts()
{
    const auto text = [this](TextId number) { return languageText(number); };
    // The home button's hint is the fixed caption and is not translated.
    const std::pair<ActionButton*, QString> toolButtons[] = {{m_homeButton, kCaption},
                                                             {m_encryptToolButton, text(TextId::Encrypt)},
                                                             {m_decryptToolButton, text(TextId::Decrypt)},
                                                             {m_contactsToolButton, text(TextId::Contacts)},
                                                             {m_aboutToolButton, text(TextId::About)},
                                                             {m_settingsToolButton, text(TextId::Settings)}};
    for (const auto& [button, hint] : toolButtons)
        setHint(button, hint);
    const QString line = programLine();
    m_startPage->applyTexts(line);
    m_firstRunPage->applyTexts();
    m_progressPage->applyTexts();

    // The filter takes the form "description|*.pwl", with the description in the current language.
    m_pwlFilter = text(TextId::EncryptedContactLists) + QStringLiteral("|*.pwl");

    m_contactsPage->applyTexts();
    m_exportUserPage->applyTexts();
    m_contactChooserDrawer->applyTexts();
    m_contactToolsDrawer->applyTexts();
    m_encryptPage->applyTexts();
    m_decryptPage->applyTexts();
    m_encryptedContentPage->applyTexts();
    m_decryptedContentPage->applyTexts();
    // The maker web button is shown only when settings exist and give a non-empty address.
    m_startPage->showMakerWeb(settings() && !makerWebAddress(*settings()).isEmpty());
    m_settingsPage->applyTexts();
    m_infoPage->applyTexts(line);
    // Runs last, once every page has received its texts.
    nameFieldsByLabels(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Folder summary and status line

void MainWindow::updateFolderInfo()
{
    const data::QuorvelSettings* current = profileSettings();
    // Nothing is shown before settings exist.
    if (!current)
        return;
    m_startPage->showFolderSummary(current->paths());
    // The status line reads caption, version, " - " and the installation type in the current
    // language.
    m_statusBarLabel->setText(
        kCaption + QLatin1Char(' ') + current->version() + QStringLiteral(" - ")
        + languageText(current->portable() ? TextId::PortableInstallation : TextId::LocalInstallation));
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
}

void MainWindow::openDecryptScreen()
{
    m_pages->slideTo(m_decryptPage);
    // Pending events are handled before the resets run, so the slide to the decrypt page has begun
    // before the page is prepared.
    QCoreApplication::processEvents();
    resetWorkScreens();
    prepareDecryptScreen();
}

void MainWindow::prepareDecryptScreen()
{
    m_decryptPage->prepareScreen();
    m_decryptedContentPage->hideBrowseButton();
}

void MainWindow::openContacts()
{
    // The reset is queued for the event loop, so it runs after this method returns, whether or not
    // the contact database opened. When it does not open, the page stays where it was.
    QTimer::singleShot(0, this, [this] { resetWorkScreens(); });
    if (openContactDatabase()) {
        m_contactsPage->showContactList();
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
    // The work screens are emptied before the settings page is filled from the stored settings.
    resetWorkScreens();
    m_settingsPage->fillFromSettings();
    m_pages->slideTo(m_settingsPage);
}

void MainWindow::revealEncryptedFolder()
{
    if (!settings())
        return;
    const QString folder = settings()->paths().encryptedDir();
    platform::showInExplorer(folder,
                             tellNothingOpened(
                                 m_dialogs, [this](TextId number) { return languageText(number); }, folder));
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
            m_dialogs.showPlainMessage(failureText(error, [this](TextId id) { return languageText(id); }));
        }
        QCoreApplication::processEvents();
    };
    resetPage([this] { m_contactsPage->reset(); });
    resetPage([this] {
        // The selected contact is cleared only when a contact store is open.
        if (store())
            store()->contacts().selectedUser().clear();
    });
    resetPage([this] { m_decryptedContentPage->reset(); });
    resetPage([this] { m_encryptedContentPage->reset(); });
    resetPage([this] { m_exportUserPage->reset(); });
}

// ---------------------------------------------------------------------------------------------------------------
// Contact-database password time-out

void MainWindow::onPageChanged(int)
{
    // Every screen opens with the focus on its first field, so work can start from the keyboard at once.
    focusFirstField(m_pages->currentWidget());
    // Each page change restarts the countdown from the full interval. On the contacts page it
    // stays stopped, so the password is held there.
    m_passwordTimer->stop();
    if (m_pages->currentWidget() != m_contactsPage)
        m_passwordTimer->start();
}

void MainWindow::forgetContactsPassword()
{
    m_passwordTimer->stop();
    // The password is cleared and the timer restarted, so off the contacts page the clear repeats
    // every interval.
    if (store())
        store()->contacts().setContactsPassword(QString());
    m_passwordTimer->start();
}

// ---------------------------------------------------------------------------------------------------------------
// Contact database

bool MainWindow::openContactDatabase()
{
    // False when there is no profile, no login yet, or the database does not open.
    return m_profile && m_profile->login() && m_profile->login()->openContactDatabase();
}

data::ContactListModel* MainWindow::contactList()
{
    return &m_contactsPage->contactListModel();
}

data::ContactListModel* MainWindow::contactChooser()
{
    return &m_contactChooserDrawer->contactModel();
}

void MainWindow::showContactListPage()
{
    m_contactsPage->showContactList();
}

void MainWindow::refreshContactList()
{
    m_contactsPage->refreshContactLists();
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
    m_fileOpener->openFiles(paths);
}

void MainWindow::openFileByType(const QString& path)
{
    m_fileOpener->openFileByType(path);
}

data::ContactOutcome MainWindow::importCompanyList(const QString& path)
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
    // Only action buttons get the accent fill, and other controls are ignored.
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
    // The minimum size is worked out again on each show, against the screen the window is on at
    // that moment.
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
    // This depends on buildWindow's layout: item 0 of the central layout is the toolbar and item 1
    // the page row. Reordering those items breaks this cast.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(centralWidget()->layout())->itemAt(1)->layout());
    // Below the column width the page stack is free to take the full width. From that width on it
    // is fixed to kColumnWidth, or to the client width if that is smaller, and centred.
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
    // Once shutDown has run, m_closed is set and later close events pass without the question.
    if (!m_closed && !confirmClose()) {
        event->ignore();
        return;
    }
    shutDown();
    QMainWindow::closeEvent(event);
}

bool MainWindow::confirmClose()
{
    // 0 means nothing to ask. A running package operation takes precedence over unsent encrypt
    // content, and the number chosen is a language text number. The return value is the user's
    // answer.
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
                                 .okText = languageText(TextId::CloseAnyway),
                                 .cancelText = languageText(TextId::KeepWorking)});
}

void MainWindow::shutDown()
{
    // A second call returns at once, so everything below happens only once.
    if (m_closed)
        return;
    m_closed = true;
    m_passwordTimer->stop();

    data::QuorvelSettings* current = profileSettings();
    if (current && current->deleteAtExit()) {
        // The window is hidden before the wipe, so only the wait window, if any, is seen while
        // files are removed.
        hide();
        ExitWipe(m_dialogs, m_options.wipeFolder)
            .run(current->paths().decryptedDir(), languageText(TextId::PleaseWait),
                 languageText(TextId::DecryptedFilesBeingDeleted));
    }

    if (current) {
        // A failed save is reported, and shutdown still goes on to remove the temporary folder and
        // release the rest.
        try {
            current->saveSettings();
        } catch (const std::exception& error) {
            m_dialogs.showPlainMessage(failureText(error, [this](TextId id) { return languageText(id); }));
        }
        const QString temp = current->paths().tempDir();
        // The temporary folder is removed only when it is set and is a directory.
        if (!temp.isEmpty() && QFileInfo(temp).isDir())
            QDir(temp).removeRecursively();
    }

    try {
        // Errors while releasing the profile are swallowed, so closing always continues.
        m_profile->release();
    } catch (...) {
        // Nothing is left to do with them.
    }
    try {
        // The language connection is closed and its database file unset after the last text has
        // been looked up above.
        m_lang.connection().close();
        m_lang.setDatabaseFile(QString());
    } catch (...) {
        // The connection is closed either way at exit.
    }
    // A copy of the language database left in the system temporary folder is deleted if present.
    const QString tempLanguageFile = QDir(QDir::tempPath()).filePath(QStringLiteral("language.db"));
    if (QFileInfo::exists(tempLanguageFile))
        QFile::remove(tempLanguageFile);
}

} // namespace quorvel::ui
