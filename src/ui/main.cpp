/*
 * Builds and runs the program's main window: a toolbar, a sliding stack of twelve pages, two
 * drawers, a status label and a password timer. Its constructor wires these to the page objects
 * and to helper workflows, then runs start-up. Start-up creates the settings, the contact store
 * and the login in that order, then shows either the first-run page or the user's data, languages
 * and folders. The first-run confirm button saves the identity and runs start-up again.
 * ApplyLanguage pushes texts onto child widgets found by object name. Timer1 clears the contacts
 * password on each timeout, except while the contacts page is shown. Closing wipes, saves and
 * releases everything in reverse order, once.
 */
#include "main.h"

#include "QuorvelSettings.h"
#include "ContactChooser.h"
#include "ContactListModel.h"
#include "ContactsHost.h"
#include "Deployment.h"
#include "EngineSlot.h"
#include "SecureWipe.h"
#include "PortableCopy.h"
#include "Theme.h"
#include "WorkerThreads.h"
#include "FileAssociation.h"
#include "FileUtils.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "pages/ContactsPage.h"
#include "pages/DecryptPage.h"
#include "pages/DecryptedContentPage.h"
#include "pages/Drawers.h"
#include "pages/EncryptPage.h"
#include "pages/EncryptedContentPage.h"
#include "pages/ExportUserPage.h"
#include "pages/FirstRunPage.h"
#include "pages/FirstStartPage.h"
#include "pages/InfoPage.h"
#include "pages/PageWidgets.h"
#include "pages/ProgressPage.h"
#include "pages/SettingsPage.h"
#include "pages/StartPage.h"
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

// The version and build date are written into the settings at start-up; ProgramLine and the status
// line read them back from there.
const QString kProgramVersion = QStringLiteral("2.3.0.2");
const QString kBuildDate = QStringLiteral("2022-05-04");
const QString kCaption = QStringLiteral("quorvel 256");
// Suffix added to the password info labels while no contact is chosen.
const QString kNoPeer = QStringLiteral(" (nsu)");
// Every multi-line text in this window is joined with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// Lets the window repaint before the next blocking step.
void pause(int milliseconds)
{
    // Sleeps the calling thread. Events that arrive meanwhile are handled only by a later
    // processEvents call or by the event loop.
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Language texts may end in empty lines that would only make their labels taller.
void showLanguageText(QLabel* label, QString text)
{
    // Trailing CR and LF characters are removed one by one, so "abc\r\n\r\n" becomes "abc" while
    // line breaks inside the text stay.
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    SetPlainText(label, text);
}

QString errorText(const std::exception& error)
{
    // The exception's message is read as UTF-8.
    return QString::fromUtf8(error.what());
}

} // namespace

// The options are moved in. Any missing service is filled with a default, so later code calls
// folders, wipeFolder and isFileTypeRegistered without checks.
TForm1::TForm1(data::LanguageTexts& lang, IDialogs& dialogs, TForm1Options options, QWidget* parent)
    : QMainWindow(parent)
    , m_lang(lang)
    , m_dialogs(dialogs)
    , m_options(std::move(options))
    , m_storeMessages(dialogs)
{
    // Without injected folders, the window creates its own and owns them. m_folders then points at
    // whichever object is in use.
    if (!m_options.folders)
        m_ownFolders = platform::createKnownFolders();
    m_folders = m_options.folders ? m_options.folders : m_ownFolders.get();
    // The wipe and the file-type query default to the platform functions. A caller may supply its
    // own.
    if (!m_options.wipeFolder)
        m_options.wipeFolder = [](const QString& folder) { return WipeFolder(folder); };
    if (!m_options.isFileTypeRegistered)
        m_options.isFileTypeRegistered
            = [](const QString& extension) { return platform::IsUserFileTypeRegistered(extension); };

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kCaption);
    setWindowIcon(ProgramIcon());
    setStyleSheet(Theme::StyleSheet());
    // The order matters. buildWindow creates the pages that SetWipeFolder, connectHandlers and
    // buildWorkflows use, and FormCreate runs last, after the design size is set.
    buildWindow();
    Tab_Settings->SetWipeFolder(m_options.wipeFolder);
    connectHandlers();
    buildWorkflows();
    resize(kDesignWidth, kDesignHeight);
    FormCreate();
}

TForm1::~TForm1()
{
    // The store refers to the settings object, the login to both.
    m_login.reset();
    m_store.reset();
    m_settings.reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Building

void TForm1::buildWindow()
{
    // FormResize finds the page row as item 1 of this layout, so the toolbar must stay at index 0
    // and the row at index 1.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar1 = buildToolBar();
    layout->addWidget(ToolBar1);

    auto* pageRow = new QHBoxLayout();
    pageRow->setContentsMargins(0, 0, 0, 0);
    TabControl1 = new TSlideStack(QStringLiteral("TabControl1"), central);
    TabControl1->setAnimated(m_options.animations);
    pageRow->addWidget(TabControl1, 1);
    layout->addLayout(pageRow, 1);

    // Each page except the first-start page gets this window as its host.
    Tab_Start = new TStartPage(*this, TabControl1);
    Tab_Encrypt = new TEncryptPage(*this, TabControl1);
    Tab_Decrypt = new TDecryptPage(*this, TabControl1);
    Tab_decrypted_content = new TDecryptedContentPage(*this, TabControl1);
    Tab_Progress = new TProgressPage(*this, TabControl1);
    Tab_encrypted_content = new TEncryptedContentPage(*this, TabControl1);
    Tab_Contacts = new TContactsPage(*this, TabControl1);
    Tab_FirstStart = new TFirstStartPage(TabControl1);
    Tab_Settings = new TSettingsPage(*this, TabControl1);
    Tab_ExportUser = new TExportUserPage(*this, TabControl1);
    Tab_FirstRun = new TFirstRunPage(*this, TabControl1);
    Tab_Info = new TInfoPage(*this, TabControl1);
    // The order of addWidget decides each page's index in the stack.
    for (QWidget* page : std::initializer_list<QWidget*> {
             Tab_Start, Tab_Encrypt, Tab_Decrypt, Tab_decrypted_content, Tab_Progress, Tab_encrypted_content,
             Tab_Contacts, Tab_FirstStart, Tab_Settings, Tab_ExportUser, Tab_FirstRun, Tab_Info})
        TabControl1->addWidget(page);
    setCentralWidget(central);

    Label9 = new QLabel(this);
    Label9->setObjectName(QStringLiteral("Label9"));
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(Label9, 1);

    // Both drawers are children of the central widget, so they lie over the pages.
    MultiView2 = new TContactChooserDrawer(*this, central);
    MV_ContactTools = new TContactToolsDrawer(*this, central);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The interval comes from the options. TabControl1Change, StartPasswordTimeout and the
    // portable-copy host start and stop the timer.
    Timer1->setInterval(m_options.passwordTimeoutMs);
}

void TForm1::buildWorkflows()
{
    // The engine slot gets the stack and the pages it switches between while encrypting and
    // decrypting.
    EngineSlot = new TEngineSlot(
        *this, {TabControl1, Tab_Encrypt, Tab_Decrypt, Tab_encrypted_content, Tab_decrypted_content, Tab_Progress},
        this);
    Tab_Encrypt->Attach(*EngineSlot, *Timer1);
    Tab_Decrypt->Attach(*EngineSlot);
    // A clock is passed to the decrypt page only when one was injected.
    if (m_options.clock)
        Tab_Decrypt->SetClock(m_options.clock);

    // The chooser opens the contact database through this window's OpenContactDatabase before it
    // lists contacts.
    Chooser = new TContactChooser(
        *this, *MultiView2, *TabControl1, [this] { return OpenContactDatabase(); }, this);
    connect(Tab_Encrypt->BTN_Enc_Password, &TActionRect::clicked, Chooser, &TContactChooser::BTN_Enc_PasswordClick);
    connect(Tab_Decrypt->BTN_DecryptPw, &TActionRect::clicked, Chooser, &TContactChooser::BTN_DecryptPwClick);
    // Each taker tells the chooser where a contact picked for that page goes: into that page's
    // password edit and its info label.
    Chooser->SetTaker(Tab_Encrypt, [this](qint64 listId) {
        Chooser->TakeIntoPasswordRow(listId, Tab_Encrypt->EdPW_Encrypt, Tab_Encrypt->lbl_UID_Encrypt);
    });
    Chooser->SetTaker(Tab_Decrypt, [this](qint64 listId) {
        Chooser->TakeIntoPasswordRow(listId, Tab_Decrypt->ED_PWDECR, Tab_Decrypt->lbl_DecryptPWInfo);
    });
}

// A disabled toolbar is also dimmed to 45 % opacity, so it looks unavailable.
void TForm1::SetToolBarEnabled(bool enabled)
{
    ToolBar1->setEnabled(enabled);
    if (enabled) {
        ToolBar1->setGraphicsEffect(nullptr); // deletes the effect; drawn directly again, sharp at any scale
        return;
    }
    // Parented to the bar, and replaced or deleted by the next setGraphicsEffect call.
    auto* dimmed = new QGraphicsOpacityEffect(ToolBar1);
    dimmed->setOpacity(0.45);
    ToolBar1->setGraphicsEffect(dimmed);
}

QWidget* TForm1::buildToolBar()
{
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(4);
    // Every toolbar button is 40 pixels high, with a 24-pixel icon, white content and a filled
    // hover. Its icon's object name is the button name plus "_Icon".
    const auto addButton = [bar, layout](const QString& name, const QString& icon) {
        auto* button = new TActionRect(name, bar, false);
        button->contentLayout()->setContentsMargins(10, 6, 10, 6);
        button->addIcon(name + QStringLiteral("_Icon"), icon, 24);
        button->setContentColour(Qt::white);
        button->setFixedHeight(40);
        Theme::InstallHover(button, Theme::Hover::Fill);
        layout->addWidget(button);
        return button;
    };
    BTN_Home = addButton(QStringLiteral("BTN_Home"), QStringLiteral("house"));
    BM_Encrypt = addButton(QStringLiteral("BM_Encrypt"), QStringLiteral("lock"));
    BM_Decrypt = addButton(QStringLiteral("BM_Decrypt"), QStringLiteral("lock-open"));
    BT_ContactsMenue = addButton(QStringLiteral("BT_ContactsMenue"), QStringLiteral("users"));
    // The stretch puts the four page buttons at the left and About and Settings at the right.
    layout->addStretch(1);
    BT_About = addButton(QStringLiteral("BT_About"), QStringLiteral("info"));
    BTN_AppSettings = addButton(QStringLiteral("BTN_AppSettings"), QStringLiteral("settings"));
    return bar;
}

void TForm1::connectHandlers()
{
    // Toolbar buttons and start-page buttons that lead to the same page share one slot.
    connect(BTN_Home, &TActionRect::clicked, this, &TForm1::BTN_HomeClick);
    connect(Tab_Start->RoundRect1, &TActionRect::clicked, this, &TForm1::RoundRect1Click);
    connect(BM_Encrypt, &TActionRect::clicked, this, &TForm1::RoundRect1Click);
    connect(Tab_Start->RoundRect2, &TActionRect::clicked, this, &TForm1::RoundRect2Click);
    connect(BM_Decrypt, &TActionRect::clicked, this, &TForm1::RoundRect2Click);
    connect(Tab_Start->BT_Contacts, &TActionRect::clicked, this, &TForm1::BT_ContactsClick);
    connect(BT_ContactsMenue, &TActionRect::clicked, this, &TForm1::BT_ContactsClick);
    connect(BT_About, &TActionRect::clicked, this, &TForm1::BT_AboutClick);
    connect(BTN_AppSettings, &TActionRect::clicked, this, &TForm1::BTN_AppSettingsClick);
    // Both start-page labels open the encrypted folder.
    connect(Tab_Start->lbl_folderinfo, &TClickLabel::clicked, this, &TForm1::lbl_folderinfoClick);
    connect(Tab_Start->lbl_appInfo, &TClickLabel::clicked, this, &TForm1::lbl_folderinfoClick);
    connect(TabControl1, &QStackedWidget::currentChanged, this, &TForm1::TabControl1Change);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Tab_FirstRun->CB_Lang_start, &QComboBox::currentIndexChanged, this, &TForm1::CB_Lang_startChange);
    connect(Tab_FirstRun->BTN_FirstRunConfirm, &QPushButton::clicked, this, &TForm1::BTN_FirstRunConfirmClick);
    // The tools drawer disables itself each time it is hidden.
    connect(MV_ContactTools, &TDrawer::hidden, MV_ContactTools, [this] { MV_ContactTools->setEnabled(false); });
    // --- settings screen and portable copies ---
    connect(Tab_Settings, &TSettingsPage::languageChosen, this, [this](int index) {
        // Setting the first-run box, which is not blocked, fires CB_Lang_startChange whenever the
        // index changes, and that applies the language. The user block and the folder summary are
        // then rebuilt in the new texts.
        Tab_FirstRun->CB_Lang_start->setCurrentIndex(index);
        fillUserBlock();
        UpdateFolderInfo();
    });
    connect(Tab_Settings, &TSettingsPage::decryptedFilesChanged, this, &TForm1::UpdateFolderInfo);
    // The portable-copy workflow reaches the window only through these callbacks.
    // passwordTimeout(true) starts Timer1 and passwordTimeout(false) stops it.
    TPortableCopy::Host copyHost;
    copyHost.openContactDatabase = [this] { return OpenContactDatabase(); };
    copyHost.passwordTimeout = [this](bool running) { running ? Timer1->start() : Timer1->stop(); };
    copyHost.showProgressPage = [this] { TabControl1->slideTo(Tab_Progress); };
    copyHost.showSettingsPage = [this] { TabControl1->slideTo(Tab_Settings); };
    copyHost.progressPage = Tab_Progress;
    PortableCopy = new TPortableCopy(*this, copyHost, this);
    connect(Tab_Settings->RoundRect11, &TActionRect::clicked, PortableCopy, &TPortableCopy::RoundRect11Click);
    connect(Tab_Settings->BTN_CreatePC_Clone, &TActionRect::clicked, PortableCopy,
            &TPortableCopy::BTN_CreatePC_CloneClick);
    connect(Tab_Start->Image5, &TActionRect::clicked, this, [this] {
        // Before settings exist, the image does nothing.
        if (m_settings)
            OpenMakerWeb(*m_settings);
    });

    // One contacts host object serves the contacts page, the export page and the tools drawer.
    m_contactsHost = std::make_unique<TWindowContactsHost>(*this);
    Tab_Contacts->Bind(*m_contactsHost);
    Tab_ExportUser->Bind(*m_contactsHost);
    MV_ContactTools->Bind(*m_contactsHost);
}

void TForm1::RestoreBackup()
{
    // Restoring a backup runs the tools drawer's own handler.
    MV_ContactTools->Rectangle13Click();
}

// ---------------------------------------------------------------------------------------------------------------
// Start-up

void TForm1::FormCreate()
{
    try {
        // Any std::exception from start-up ends it at that point and is shown as a plain message.
        // The window keeps whatever state was reached.
        runStartUp();
    } catch (const std::exception& error) {
        m_dialogs.ShowPlainMessage(errorText(error));
    }
}

void TForm1::runStartUp()
{
    // Start-up can run a second time, after the first-run confirm. The earlier login, store and
    // settings are therefore dropped first, dependents before what they refer to.
    Tab_Start->Path18->hide();
    m_login.reset();
    m_store.reset();
    m_settings.reset();

    Tab_Contacts->TabContacts->setCurrentWidget(Tab_Contacts->Tab_Contact_List);
    Tab_Settings->TabControl2->setCurrentWidget(Tab_Settings->Tab_PersonalSettings);

    // The toolbar and the contacts buttons stay off until saved settings are found.
    SetToolBarEnabled(false);
    Tab_Start->BT_Contacts->hide();
    BT_ContactsMenue->hide();
    Label9->clear();

    // The wipe seeds its own random source on every thread that uses it; nothing to seed here.

    m_settings = std::make_unique<data::QuorvelSettings>(m_lang, *m_folders, static_cast<data::ISettingsView*>(this));
    m_settings->ApplyDeployment(data::DeploymentConfig::load(*m_folders));
    m_settings->SetVersion(kProgramVersion);
    m_settings->SetBuildDate(kBuildDate);
    m_settings->SetLanguageVersion(0);
    m_settings->SetLanguage(QStringLiteral("english"));

    // The store starts with empty database paths and the login shares it. Both need the settings,
    // which are created just before.
    m_store = data::ContactStore::Create(QString(), QString(), *m_settings, m_lang, m_storeMessages);
    m_login = std::make_unique<DatabaseLogin>(m_dialogs, m_store, *m_settings, m_lang, m_storeMessages,
                                              static_cast<IDatabaseLoginView&>(*this));

    m_settingsFound = m_settings->LoadSettings();
    if (m_settingsFound) {
        {
            // The blockers keep the checkboxes' handlers from firing while the stored values are
            // restored.
            const QSignalBlocker blockEnd(Tab_Settings->Chk_B_DeleteAtEnd);
            const QSignalBlocker blockStart(Tab_Settings->Chk_B_DeleteAtStart);
            Tab_Settings->Chk_B_DeleteAtEnd->setChecked(m_settings->DeleteAtExit());
            Tab_Settings->Chk_B_DeleteAtStart->setChecked(m_settings->DeleteAtStartup());
        }
        if (m_store)
            m_store->SetCompanyDatabase(m_settings->Paths().CompanyDb());
        UpdateFolderInfo();
        fillUserBlock();
        Tab_Settings->cboLlanguage2->setCurrentIndex(Tab_FirstRun->CB_Lang_start->currentIndex());
        Tab_Settings->lbl_documentsText->setText(m_settings->Paths().DocumentsDir());
        Tab_Settings->lbl_settingsSettingsIni->setText(QFileInfo(m_settings->Paths().SettingsFile()).absolutePath());
        // The settings page shows whether .aes and .pwl files are registered to the user.
        Tab_Settings->ShowFileAssociations(m_options.isFileTypeRegistered(QStringLiteral(".aes")),
                                           m_options.isFileTypeRegistered(QStringLiteral(".pwl")));
        if (m_settings->LanguageDataOutdated())
            m_settings->UpdateLanguageData();

        TabControl1->setCurrentWidget(Tab_Start);
        SetToolBarEnabled(true);
        Tab_Settings->lbl_usersettings->setText(Text(173));
        Tab_Start->BT_Contacts->show();
        BT_ContactsMenue->show();

        // The contacts database lives in the portable or the installed settings folder. If the
        // file is missing, the login creates a new one instead of opening it.
        const QString contactsDb = contactsDatabasePath();
        Tab_Start->Path18->setVisible(m_settings->Portable());
        m_settings->Paths().SetContactsDb(contactsDb);
        if (QFileInfo::exists(contactsDb)) {
            if (m_store)
                m_store->SetContactsDatabase(contactsDb);
        } else {
            m_login->CreateContactDatabase();
        }
        // Filling the boxes selects the stored language, which runs ApplyLanguage through the
        // first box's handler.
        fillLanguageBoxes();
    } else {
        // Without saved settings only the first-run page is shown, and the toolbar stays disabled.
        TabControl1->setCurrentWidget(Tab_FirstRun);
    }

    Tab_Start->lbl_about->setText(aboutText());
    applyWindowSize();

    // The start-up wipe runs on a worker thread. The function and folder are copied into the task,
    // so the task does not touch the window.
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

    // Pending events are handled before the window appears.
    QCoreApplication::processEvents();
    show();

    // The password rows, contacts buttons and tools row are shown in both branches of start-up.
    for (QWidget* row : {Tab_Encrypt->LY_EncPwChooser, Tab_Encrypt->LY_EncPwField, Tab_Decrypt->LY_DecPwChooser,
                         Tab_Decrypt->LY_DecPwField})
        row->show();
    BT_ContactsMenue->show();
    Tab_Start->BT_Contacts->show();
    Tab_Settings->LY_Tools->show();

    // A file named on the command line is opened only once settings exist.
    if (m_settingsFound && !m_options.arguments.isEmpty())
        OpenFileByType(m_options.arguments.first());

    // The tools drawer starts hidden, with zero width.
    MV_ContactTools->HideDrawer();
    MV_ContactTools->setDrawerWidth(0);
}

QString TForm1::contactsDatabasePath() const
{
    const QString folder
        = m_settings->Portable() ? m_settings->PortableSettingsFolder() : m_settings->InstalledSettingsFolder();
    // The file is always named contacts.db, inside the chosen settings folder.
    return QDir(folder).filePath(QStringLiteral("contacts.db"));
}

void TForm1::fillUserBlock()
{
    // The user block has a line with first and last name, a company line only when it is not
    // blank, the email, and the user ID after its label. All parts are trimmed and joined with CR
    // LF.
    Tab_Settings->lbl_useraccount->setText(Text(231));
    const data::UserIdentity& user = m_settings->User();
    QStringList lines;
    lines << user.FirstName().trimmed() + QLatin1Char(' ') + user.LastName().trimmed();
    if (!user.Company().trimmed().isEmpty())
        lines << user.Company().trimmed();
    lines << user.Email().trimmed();
    lines << Text(4) + QStringLiteral(": ") + user.UserId().trimmed();
    SetPlainText(Tab_Settings->lbl_userinfo, lines.join(kCrLf));
}

void TForm1::fillLanguageBoxes()
{
    // Both boxes are refilled with signals blocked, and the first is left at -1, so the selection
    // below is a real change.
    const QStringList languages = m_lang.FillLanguageList();
    QComboBox* first = Tab_FirstRun->CB_Lang_start;
    QComboBox* second = Tab_Settings->cboLlanguage2;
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
    // The settings box follows the first box without running its own handler.
    const QSignalBlocker blockSecond(second);
    second->setCurrentIndex(first->currentIndex());
}

QString TForm1::aboutText() const
{
    return Text(123).trimmed();
}

// If the work area is wider than kMinimumWidth, the window takes exactly that width; the same rule
// holds for height. Otherwise the current size stays, and a window still below a minimum is
// maximized. Example: with 800 × 600 minimums, a 1280 × 700 work area gives an 800 × 600 window,
// centred and not maximized.
void TForm1::applyWindowSize()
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
    // The window is centred in the work area.
    move(workArea.center() - rect().center());
    if (width() < kMinimumWidth || height() < kMinimumHeight)
        setWindowState(windowState() | Qt::WindowMaximized);
    else
        setWindowState(windowState() & ~Qt::WindowMaximized);
}

void TForm1::applyMinimumSize()
{
    // The window cannot be dragged smaller than 800 × 600 where the screen offers that much, so no drag has to be
    // ended by force.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect workArea = display->availableGeometry();
    // An axis where the work area is smaller than the minimum gets no minimum at all.
    setMinimumSize(workArea.width() >= kMinimumWidth ? kMinimumWidth : 0,
                   workArea.height() >= kMinimumHeight ? kMinimumHeight : 0);
}

// ---------------------------------------------------------------------------------------------------------------
// First-run screen

void TForm1::BTN_FirstRunConfirmClick()
{
    // Each field is paired with the number of the text that names it in the message.
    struct Field
    {
        QLineEdit* edit;
        int label;
    };
    // First name, last name and email are required.
    const Field fields[] = {{Tab_FirstRun->ED_FN1, 2}, {Tab_FirstRun->ED_LN1, 3}, {Tab_FirstRun->ED_Email1, 6}};
    QString missing;
    for (const Field& field : fields) {
        if (field.edit->text().trimmed().isEmpty())
            missing += QStringLiteral("- ") + Text(field.label) + kCrLf;
    }
    if (!missing.isEmpty()) {
        // One message lists every empty field, each on its own "- " line, under the heading text.
        ShowInfo(Text(8) + kCrLf + kCrLf + missing);
        return;
    }
    try {
        data::UserIdentity& user = m_settings->User();
        user.SetFirstName(Tab_FirstRun->ED_FN1->text().trimmed());
        user.SetLastName(Tab_FirstRun->ED_LN1->text().trimmed());
        user.SetEmail(Tab_FirstRun->ED_Email1->text().trimmed());
        m_settings->SaveSettings();
        // While the language texts are still in the in-memory database, they move to a language.db
        // file next to the settings file, and that database is created.
        if (m_lang.databaseFile() == QStringLiteral(":memory:")) {
            const QString folder = QFileInfo(m_settings->Paths().SettingsFile()).absolutePath();
            m_lang.setDatabaseFile(QDir(folder).filePath(QStringLiteral("language.db")));
            m_lang.CreateLanguageDatabase();
        }
    } catch (const std::exception& error) {
        m_dialogs.ShowPlainMessage(errorText(error));
        return;
    }
    // Start-up runs again and now finds the saved settings.
    FormCreate();
}

// ---------------------------------------------------------------------------------------------------------------
// Language

QString TForm1::Text(int number) const
{
    // Before the settings exist, texts come in English.
    const QString language = m_settings ? m_settings->Language() : QStringLiteral("english");
    return m_lang.GetText(language, number);
}

void TForm1::CB_Lang_startChange(int index)
{
    // Clearing the box (-1), a missing settings object or an empty language database name leave
    // the language unchanged.
    if (index < 0 || !m_settings || m_lang.databaseFile().isEmpty())
        return;
    m_settings->SetLanguage(Tab_FirstRun->CB_Lang_start->itemText(index));
    ApplyLanguage();
}

QString TForm1::ProgramLine() const
{
    const QString version = m_settings ? m_settings->Version() : kProgramVersion;
    const QString stored = m_settings ? m_settings->BuildDate() : kBuildDate;
    // A stored date that does not parse as yyyy-MM-dd is shown unchanged. A valid one is shown in
    // the locale's short format.
    const QDate built = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    const QString date = built.isValid() ? QLocale().toString(built, QLocale::ShortFormat) : stored;
    // The build's own word size: a 64-bit build must not call itself a 32-bit one.
    const QString edition = QStringLiteral("(%1Bit Version)").arg(QT_POINTER_SIZE * 8);
    // Example: a 64-bit build has QT_POINTER_SIZE 8 and shows "(64Bit Version)".
    return QStringLiteral("quorvel 256 ") + edition + kCrLf + Text(251) + QLatin1Char(' ') + version
        + QStringLiteral(" (") + date + QLatin1Char(')');
}

// Each row names a widget by object name. findChild searches all descendants and takes the first
// match, and names it does not find are skipped.
void TForm1::ApplyLanguage()
{
    enum class Kind { Text, Hint };
    struct Row
    {
        const char* control;
        Kind kind;
        QString text;
    };
    // Texts come from the language in the settings at the time of the call.
    const auto text = [this](int number) { return Text(number); };
    const QString unknownPassword = text(74) + kNoPeer;
    const QList<Row> rows = {
        {"lbl_encrypt", Kind::Text, text(21)},
        {"lbl_Encrypttitle", Kind::Text, text(21)},
        {"lbl_decrypt", Kind::Text, text(22)},
        {"lbl_DecryptTitel", Kind::Text, text(22)},
        {"lbl_contacts", Kind::Text, text(23)},
        {"lbl_ContactsTitle", Kind::Text, text(23)},
        {"Lbl_tools", Kind::Text, text(23)},
        {"lbl_EncryptText", Kind::Text, text(188)},
        {"lbl_decrypttext", Kind::Text, text(188)},
        {"lbl_EncryptFile", Kind::Text, text(66)},
        {"lbl_DecryptFile", Kind::Text, text(66)},
        {"lbl_Pwencrypt", Kind::Text, text(38)},
        {"lbl_Pwdecrypt", Kind::Text, text(38)},
        {"lbl_PwshareContact", Kind::Text, text(38)},
        {"lbl_password1", Kind::Text, text(38)},
        {"lbl_pw2", Kind::Text, text(38)},
        {"lbl_encryptClearAll", Kind::Text, text(189)},
        {"LBL_DecryptedContentTitle", Kind::Text, text(41)},
        {"lbl_BrowseDecrypted", Kind::Text, text(193)},
        {"lbl_PleaseWait", Kind::Text, text(36)},
        {"lbl_EncryptedContentTitle", Kind::Text, text(190)},
        {"lbl_openInExplorer", Kind::Text, text(191)},
        {"lbl_UID_Encrypt", Kind::Text, unknownPassword},
        {"lbl_ShareContact_Pwinfo", Kind::Text, unknownPassword},
        {"lbl_DecryptPWInfo", Kind::Text, text(76) + kNoPeer},
        {"lbl_AddContact", Kind::Text, text(192)},
        {"lbl_EditContact", Kind::Text,
         text(203) + QStringLiteral(" - ") + text(185) + QStringLiteral(" - ") + text(154)},
        {"lbl_importContact", Kind::Text, text(42)},
        {"lbl_contactTools", Kind::Text, text(187)},
        {"Btn_ShareContact", Kind::Text, text(154)},
        {"lbl_ShareContact", Kind::Text, text(154)},
        {"Btn_DeleteContact", Kind::Text, text(78)},
        {"BTN_Cancel", Kind::Text, text(26)},
        {"BTN_Save", Kind::Text, text(29)},
        {"lbl_contacttype", Kind::Text, text(43)},
        {"lbl_firstname", Kind::Text, text(2)},
        {"lbl_SUP_Firstename", Kind::Text, text(2)},
        {"lbl_lastname", Kind::Text, text(3)},
        {"lbl_SUP_Lastname", Kind::Text, text(3)},
        {"lbl_company", Kind::Text, text(5)},
        {"Lbl_UIDC", Kind::Text, text(4)},
        {"Lbl_UserID", Kind::Text, text(4)},
        {"lbl_SUP_Email", Kind::Text, text(6)},
        {"lbl_Group", Kind::Text, text(45)},
        {"lbl_description", Kind::Text, text(119)},
        {"lbl_Settings", Kind::Text, text(25)},
        {"lbl_settingspath", Kind::Text, text(25)},
        {"lbl_ShowUserSettings", Kind::Text, text(173)},
        {"lbl_usersettings", Kind::Text, text(173)},
        {"lbl_Usersttings", Kind::Text, text(173)},
        {"lbl_ShowAppSettings", Kind::Text, text(161)},
        {"lbl_useraccount", Kind::Text, text(231)},
        {"lbl_Language", Kind::Text, text(54)},
        {"lbl_selectLanguage", Kind::Text, text(54)},
        {"lbl_FileAssTitle", Kind::Text, text(163)},
        {"CHKB_AESF", Kind::Text, text(164)},
        {"CHK_PWLF", Kind::Text, text(165)},
        {"lbl_USB_Clone", Kind::Text, text(194)},
        {"lbl_PC_Clone", Kind::Text, text(227)},
        {"lbl_FileStorage", Kind::Text, text(228)},
        {"lbl_DocumentsCaption", Kind::Text, text(213)},
        {"Rectangle44", Kind::Hint, text(226)},
        {"L_Shredder", Kind::Text, text(88)},
        {"Chk_B_DeleteAtStart", Kind::Text, text(246)},
        {"Chk_B_DeleteAtEnd", Kind::Text, text(245)},
        {"B_Wipe", Kind::Hint, text(244)},
        {"RectOpenDecryptedFiles", Kind::Hint, text(203)},
        {"BT_ResetDB", Kind::Hint, text(96)},
        {"lbl_DeleteDB", Kind::Text, text(96)},
        {"lbl_NewDatabase", Kind::Text, text(96)},
        {"R_DBBAckup", Kind::Hint, text(115)},
        {"lbl_BackupDatabase", Kind::Text, text(115)},
        {"lbl_ExportDB", Kind::Text, text(95)},
        {"lbl_ChangeDBLogin", Kind::Text, text(46)},
        {"lbl_RestoreDB", Kind::Text, text(99)},
        {"lbl_SearchDuplicates", Kind::Text, text(135)},
        {"lbl_deleteCompanyDB", Kind::Text, text(217)},
        {"Rect_update2", Kind::Hint, text(240)},
        {"lbl_CheckforUpdate", Kind::Text, text(240)},
        {"lbl_AESHeader", Kind::Text, text(122)},
        {"lbl_AesInfo", Kind::Text, text(123)},
        {"lbl_updates", Kind::Text, text(129)},
        {"lbl_updateinfo", Kind::Text, text(130)},
        {"lbl_appInfo", Kind::Text, ProgramLine()},
        {"lbl_Versionsinfo", Kind::Text, ProgramLine()},
    };
    // Hint rows set the tooltip and the accessible name. Labels get the trimmed text. Any other
    // widget gets its "text" property, as buttons and checkboxes have.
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

    // The contact-type box is refilled with two entries and left with no selection. Its handler is
    // blocked while this happens.
    QComboBox* types = Tab_Contacts->cb_usertype;
    {
        const QSignalBlocker blocker(types);
        types->clear();
        types->addItems({text(44), text(45)});
        types->setCurrentIndex(-1);
    }
    // A file-dialog filter of the form "description|*.pwl".
    m_pwlFilter = text(165) + QStringLiteral("|*.pwl");

    // Texts of this window's own choosing.
    Tab_FirstRun->lbl_FirstRunIntro->setText(text(1));
    Tab_FirstRun->BTN_FirstRunConfirm->setText(text(29));
    Tab_Start->lbl_about->setText(aboutText());
    MultiView2->lbl_ChooserTitle->setText(text(23));
    MV_ContactTools->lbl_ToolsTitle->setText(text(187));
    Tab_Info->lbl_InfoTitle->setText(text(121));
    Tab_Contacts->P_ImportUsers->setToolTip(text(42));
    Tab_Contacts->ApplyTexts();
    const QList<QPair<TActionRect*, int>> hints = {
        {BTN_Home, 0},
        {BM_Encrypt, 21},
        {BM_Decrypt, 22},
        {BT_ContactsMenue, 23},
        {BT_About, 121},
        {BTN_AppSettings, 25},
        {Tab_Encrypt->Button5, 21},
        {Tab_Decrypt->Button7, 22},
        {Tab_ExportUser->Button2, 154},
        {Tab_Contacts->img_showpw1, 203},
        {Tab_Contacts->Image8, 203},
        {Tab_Contacts->img_changepw1, 184},
        {Tab_Contacts->Image6, 184},
        {Tab_Start->Image5, 150},
    };
    // The number 0 stands for the program caption instead of a language text.
    for (const auto& [control, number] : hints) {
        const QString hint = number == 0 ? kCaption : text(number);
        control->setToolTip(hint);
        control->setAccessibleName(hint);
    }
    Tab_Encrypt->ApplyLanguage();
    Tab_Decrypt->ApplyLanguage();
    Tab_encrypted_content->ApplyLanguage();
    Tab_decrypted_content->ApplyLanguage();
    if (m_settings) {
        Tab_Info->lbl_web->setText(m_settings->MakerWeb());
        Tab_Info->lbl_mail->setText(m_settings->MakerMail());
    }
    Tab_Settings->ApplyTexts();
    Tab_Info->ApplyTexts();
    // This runs last, after every label carries its new text.
    NameFieldsByLabels(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Folder summary and status line

void TForm1::UpdateFolderInfo()
{
    if (!m_settings)
        return;
    const data::AppFolders& paths = m_settings->Paths();
    // absolutePath of the decrypted folder is its parent directory. For example,
    // /home/u/data/Decrypted gives the root /home/u/data/, with the platform's separators.
    QString info = Text(153) + QStringLiteral(": ")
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
    // Missing or non-folder paths are skipped, and each shown folder gets its file count. The line
    // marked last gets no CR LF after it.
    for (const Line& line : lines) {
        if (line.folder.isEmpty() || !QFileInfo(line.folder).isDir())
            continue;
        info += Text(line.text) + QStringLiteral(": ") + line.literal + QStringLiteral(" (") + Text(182)
            + QStringLiteral(": ") + QString::number(CountFiles(line.folder)) + QLatin1Char(')');
        if (!line.lastLine)
            info += kCrLf;
    }
    SetPlainText(Tab_Start->lbl_folderinfo, info);
    // The status line shows the caption, the version and the text for a portable or an installed
    // copy.
    Label9->setText(kCaption + QLatin1Char(' ') + m_settings->Version() + QStringLiteral(" - ")
                    + Text(m_settings->Portable() ? 180 : 179));
}

// ---------------------------------------------------------------------------------------------------------------
// Navigation

void TForm1::BTN_HomeClick()
{
    // The start page slides in first and the work screens are emptied after it.
    TabControl1->slideTo(Tab_Start, true);
    pause(10);
    ResetWorkScreens();
}

void TForm1::RoundRect1Click()
{
    TabControl1->slideTo(Tab_Encrypt);
    pause(10);
    ResetWorkScreens();
    Tab_Encrypt->Memo1->setFocus();
}

void TForm1::RoundRect2Click()
{
    TabControl1->slideTo(Tab_Decrypt);
    // The slide starts before the reset. prepareDecryptScreen then sets up the decrypt page
    // afresh.
    QCoreApplication::processEvents();
    ResetWorkScreens();
    pause(10);
    prepareDecryptScreen();
}

void TForm1::prepareDecryptScreen()
{
    Tab_Decrypt->PrepareScreen();
    Tab_decrypted_content->RoundRect13->hide();
}

void TForm1::BT_ContactsClick()
{
    // With a zero delay, the reset runs from the event loop after this handler has returned, once
    // the database is open and the slide has begun.
    QTimer::singleShot(0, this, [this] {
        ResetWorkScreens();
        pause(10);
    });
    // If the database does not open, the current page stays.
    if (OpenContactDatabase()) {
        Tab_Contacts->TabContacts->setCurrentWidget(Tab_Contacts->Tab_Contact_List);
        TabControl1->slideTo(Tab_Contacts);
        // The password stays held while the contacts screen is used.
        Timer1->stop();
    }
    pause(10);
}

void TForm1::BT_AboutClick()
{
    TabControl1->slideTo(Tab_Info);
}

void TForm1::BTN_AppSettingsClick()
{
    ResetWorkScreens();
    Tab_Settings->FillSettingsScreen();
    TabControl1->slideTo(Tab_Settings);
}

void TForm1::lbl_folderinfoClick()
{
    if (m_settings)
        platform::ShowInExplorer(m_settings->Paths().EncryptedDir());
}

// ---------------------------------------------------------------------------------------------------------------
// Work-screen reset

void TForm1::ResetWorkScreens()
{
    // Each group is guarded on its own, so one failing group leaves the others to run.
    const auto runGroup = [this](const QString& tag, const std::function<void()>& group) {
        // A failing group is reported with its tag, such as "cl4: ...". Events are processed after
        // every group, whether it failed or not.
        try {
            group();
        } catch (const std::exception& error) {
            m_dialogs.ShowPlainMessage(tag + QStringLiteral(": ") + errorText(error));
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
            Tab_Decrypt->MMO_TextToDecrypt->setEnabled(false);
            Tab_Contacts->ListView1->clearSelection();
            Tab_Contacts->Rectangle19->setEnabled(true);
            Tab_ExportUser->LV_Preview->contactModel()->clear();
        });
        // This call is not wrapped in a group, so an exception from it reaches the outer catch,
        // and the groups after it do not run.
        Tab_Encrypt->RoundRect3Click();
        QCoreApplication::processEvents();
        runGroup(QStringLiteral("cl3"), [this] {
            if (m_store)
                m_store->SelectedUser().Clear();
        });
        runGroup(QStringLiteral("cl4"), [this, &emptyMemo] {
            Tab_Decrypt->ED_PWDECR->clear();
            SetPlainText(Tab_Decrypt->lbl_DecryptPWInfo, Text(74) + kNoPeer);
            emptyMemo(Tab_Decrypt->MMO_TextToDecrypt);
            Tab_Decrypt->LV_FileToDecrypt->clear();
            // The file list goes back to its empty height and is hidden until files are added
            // again.
            Tab_Decrypt->LV_FileToDecrypt->setFixedHeight(TDecryptPage::kEmptyListHeight);
            Tab_Decrypt->LV_FileToDecrypt->hide();
            emptyMemo(Tab_decrypted_content->MMo_DecryptedText);
            Tab_decrypted_content->LV_DecryptedFiles->clear();
            Tab_decrypted_content->LV_DecryptedFiles->setFixedHeight(0);
            // The scroll box's content is resized after its lists and text have been emptied.
            if (QWidget* content = Tab_decrypted_content->VertScrollBox3->widget())
                content->adjustSize();
        });
        runGroup(QStringLiteral("cl5"), [this, &emptyMemo] {
            emptyMemo(Tab_encrypted_content->MMo_EncryptedText);
            Tab_encrypted_content->LV_EncryptedFiles->setFixedHeight(TEncryptedContentPage::kEmptyListHeight);
            Tab_encrypted_content->LV_EncryptedFiles->hide();
            Tab_encrypted_content->LV_EncryptedFiles->clear();
        });
        runGroup(QStringLiteral("cl6"), [this] {
            for (QLineEdit* edit :
                 {Tab_ExportUser->Ed_fn_t, Tab_ExportUser->Ed_ln_t, Tab_ExportUser->Ed_Cp_t, Tab_ExportUser->ED_UID_t,
                  Tab_ExportUser->ED_pw_t, Tab_ExportUser->Ed_fn_f, Tab_ExportUser->Ed_ln_f, Tab_ExportUser->Ed_Cp_f,
                  Tab_ExportUser->ED_UID_f, Tab_ExportUser->ED_pw_f, Tab_ExportUser->ed_pw_shareContact})
                edit->clear();
            SetPlainText(Tab_ExportUser->lbl_ShareContact_Pwinfo, Text(74) + kNoPeer);
        });
    } catch (const std::exception& error) {
        m_dialogs.ShowPlainMessage(errorText(error));
    }
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------------------------------
// Contact-database password time-out

void TForm1::TabControl1Change(int)
{
    // Any page change restarts the full interval. On the contacts page the timer stays stopped.
    Timer1->stop();
    if (TabControl1->currentWidget() != Tab_Contacts)
        Timer1->start();
}

void TForm1::Timer1Timer()
{
    // While the timer runs, the contacts password is cleared once per interval, and the count then
    // starts again.
    Timer1->stop();
    if (m_store)
        m_store->SetContactsPassword(QString());
    Timer1->start();
}

// ---------------------------------------------------------------------------------------------------------------
// Contact database

bool TForm1::OpenContactDatabase()
{
    // Returns false when no login exists yet.
    return m_login && m_login->OpenContactDatabase();
}

data::ContactListModel* TForm1::ContactList()
{
    return Tab_Contacts->ListView1->contactModel();
}

data::ContactListModel* TForm1::ContactChooser()
{
    return MultiView2->ListView5->contactModel();
}

void TForm1::ShowContactListPage()
{
    Tab_Contacts->TabContacts->setCurrentWidget(Tab_Contacts->Tab_Contact_List);
}

void TForm1::ShowStartPage()
{
    TabControl1->slideTo(Tab_Start, true);
}

void TForm1::HideContactTools()
{
    MV_ContactTools->HideDrawer();
}

void TForm1::StartPasswordTimeout()
{
    Timer1->start();
}

// ---------------------------------------------------------------------------------------------------------------
// Files named on the command line

void TForm1::OpenFileByType(const QString& path)
{
    // Anything that is not an existing file is ignored. The suffix after the last dot is compared
    // in lower case, so "x.AES" counts as aes.
    const QFileInfo file(path);
    if (!file.isFile())
        return;
    const QString extension = file.suffix().toLower();
    if (extension == QStringLiteral("aes")) {
        // The same preparation as the decrypt button gives, then the package.
        TabControl1->setCurrentWidget(Tab_Decrypt);
        ResetWorkScreens();
        prepareDecryptScreen();
        Tab_Decrypt->AddPackageToDecrypt(file.absoluteFilePath());
    } else if (extension == QStringLiteral("pwl")) {
        // A .pwl file needs the contact database open. The list is refreshed before the personal
        // list is imported.
        if (!OpenContactDatabase())
            return;
        if (m_store)
            m_store->RefreshContactList(*ContactList());
        Tab_Contacts->TabContacts->setCurrentWidget(Tab_Contacts->Tab_Contact_List);
        TabControl1->setCurrentWidget(Tab_Contacts);
        Tab_Contacts->ImportPersonalList(file.absoluteFilePath());
    } else if (extension == QStringLiteral("cpwl")) {
        // A .cpwl file is imported as a company list. Text 83 is shown on success and text 211 on
        // failure.
        if (!OpenContactDatabase())
            return;
        Tab_Contacts->TabContacts->setCurrentWidget(Tab_Contacts->Tab_Contact_List);
        TabControl1->setCurrentWidget(Tab_Contacts);
        if (m_store)
            m_store->RefreshContactList(*ContactList());
        m_dialogs.ShowPlainMessage(Text(ImportCompanyList(file.absoluteFilePath()) ? 83 : 211));
    }
}

bool TForm1::ImportCompanyList(const QString& path)
{
    if (!m_settings || !m_store)
        return false;
    // The key is the user's email followed by the company key. The file is checked with CanOpen
    // before it is installed.
    const QString key = m_settings->User().Email() + m_settings->CompanyKey();
    if (!m_store->CanOpen(path, key))
        return false;
    if (!m_store->InstallCompanyList(path, key, m_settings->Paths().CompanyDb()))
        return false;
    // After installing, the store keeps the key as the company password, and both contact lists
    // are rebuilt.
    m_store->SetCompanyPassword(key);
    m_store->RefreshContactList(*ContactList());
    m_store->RefreshContactList(*ContactChooser());
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Dialogs and hover

void TForm1::ShowInfo(const QString& text)
{
    m_dialogs.ShowInfo(text);
}

void TForm1::HighlightButton(QWidget* control)
{
    // Only action rectangles change colour; other widgets are left as they are.
    if (auto* rect = qobject_cast<TActionRect*>(control))
        rect->setFill(QColor(Theme::kAccent));
}

void TForm1::UnhighlightButton(QWidget* control)
{
    if (auto* rect = qobject_cast<TActionRect*>(control))
        rect->clearFill();
}

// ---------------------------------------------------------------------------------------------------------------
// Settings view

void TForm1::setCopyToPcVisible(bool visible)
{
    Tab_Settings->BTN_CreatePC_Clone->setVisible(visible);
}

void TForm1::showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable)
{
    Tab_FirstRun->ED_FN1->setText(firstName);
    Tab_FirstRun->ED_LN1->setText(lastName);
    Tab_FirstRun->ED_Email1->setText(email);
    (portable ? Tab_FirstRun->RadioButton2 : Tab_FirstRun->RadioButton1)->setChecked(true);
}

void TForm1::showDocumentsFolder(const QString& folder)
{
    Tab_Settings->lbl_documentsText->setText(folder);
}

void TForm1::setLanguageList(const QStringList& languages)
{
    for (QComboBox* box : {Tab_FirstRun->CB_Lang_start, Tab_Settings->cboLlanguage2}) {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(languages);
        box->setCurrentIndex(-1);
    }
}

void TForm1::selectLanguage(data::LanguageBox box, const QString& language)
{
    // The first-run box applies its choice through its change handler; the settings box follows silently.
    QComboBox* combo = box == data::LanguageBox::FirstRun ? Tab_FirstRun->CB_Lang_start : Tab_Settings->cboLlanguage2;
    // An empty language gives -1, and so does a name findText does not find. Either leaves the box
    // with no selection.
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

void TForm1::showEvent(QShowEvent* event)
{
    // The minimum is set from the screen before the base show handling runs.
    applyMinimumSize();
    QMainWindow::showEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    // The message wraps anew at the new width.
    Tab_Encrypt->FitMessageMemo();

    // Wide windows keep the pages in a column of at most 1024 at the left.
    const int clientWidth = centralWidget()->width();
    // Item 1 of the central layout is the page row built in buildWindow.
    auto* row = static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(centralWidget()->layout())->itemAt(1)->layout());
    // The window width decides the case, and the central width caps the column. Example: with a
    // 1024 column, a 1400-wide window fixes the stack at 1024, left-aligned; a narrower window
    // lets the stack stretch again.
    if (width() < kColumnWidth) {
        TabControl1->setMinimumWidth(0);
        TabControl1->setMaximumWidth(QWIDGETSIZE_MAX);
        row->setAlignment(TabControl1, Qt::Alignment());
    } else {
        TabControl1->setFixedWidth(qMin(kColumnWidth, clientWidth));
        row->setAlignment(TabControl1, Qt::AlignLeft);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Shutdown

void TForm1::closeEvent(QCloseEvent* event)
{
    // FormClose runs before the base close handling.
    FormClose();
    QMainWindow::closeEvent(event);
}

void TForm1::FormClose()
{
    // m_closed makes any second call return at once.
    if (m_closed)
        return;
    m_closed = true;
    Timer1->stop();

    // The exit wipe runs while the settings still exist, because it needs their decrypted-folder
    // path.
    if (m_settings && m_settings->DeleteAtExit())
        wipeAtExit(m_settings->Paths().DecryptedDir());

    if (m_settings) {
        try {
            m_settings->SaveSettings();
        } catch (const std::exception& error) {
            m_dialogs.ShowPlainMessage(errorText(error));
        }
        const QString temp = m_settings->Paths().TempDir();
        // The temp folder is removed with everything in it.
        if (!temp.isEmpty() && QFileInfo(temp).isDir())
            QDir(temp).removeRecursively();
    }
    pause(20);

    try {
        // Released in the same order as in the destructor, which later finds them already empty.
        m_login.reset();
        m_store.reset();
        m_settings.reset();
    } catch (...) {
        // Nothing is left to do with them.
    }
    try {
        // The language connection is closed and its file name cleared.
        m_lang.Conn_languages().close();
        m_lang.setDatabaseFile(QString());
    } catch (...) {
        // The connection is closed either way at exit.
    }
    // A language.db left in the system temp folder is deleted.
    const QString tempLanguageFile = QDir(QDir::tempPath()).filePath(QStringLiteral("language.db"));
    if (QFileInfo::exists(tempLanguageFile))
        QFile::remove(tempLanguageFile);
}

void TForm1::wipeAtExit(const QString& folder)
{
    // An empty path or a missing folder means there is nothing to wipe.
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

    // For two or more files, the window hides and a wait window shows while the wipe runs on a
    // worker thread.
    hide();
    QCoreApplication::processEvents();
    pause(10);
    std::unique_ptr<WaitWindow> wait = m_dialogs.ShowWait(Text(36), Text(250));
    pause(5);
    QCoreApplication::processEvents();

    // The flag is written and read on this thread only: the worker sets it through a blocking call.
    auto done = std::make_shared<bool>(false);
    const auto wipe = m_options.wipeFolder;
    // The dispatcher delivers the "done" call back to this thread.
    const ResultDispatcher dispatch = DefaultDispatcher();
    WorkerThreads::Start([wipe, folder, done, dispatch] {
        try {
            wipe(folder);
        } catch (...) {
            // The wait must end also when the wipe gave up.
        }
        dispatch([done] { *done = true; });
    });
    // The loop polls every 20 ms and processes events, which lets the dispatched call arrive and
    // set the flag.
    while (!*done) {
        pause(20);
        QCoreApplication::processEvents();
    }
    // Releasing the pointer closes the wait window.
    wait.reset();
}

} // namespace quorvel::ui
