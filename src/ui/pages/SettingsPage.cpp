/*
 * Builds the settings page: a row of outlined buttons over a sliding stack. The stack's first page
 * shows the user's details and language; its second, scrolling page holds the shredder, storage
 * folders, file associations, database tools and program line. FillSettingsScreen copies the
 * window context's settings into the labels and then runs ApplyTexts, which derives accessible
 * names from the current texts; most handlers fetch the settings and do nothing when there are
 * none. Language and shredder changes are saved at once through saveSettings, which turns an
 * exception into a message. The wipe calls m_wipeFolder either directly or on a worker thread
 * behind a wait window, and the association boxes take effect when they lose focus or the page
 * hides. Free functions at the end build the update page address and open the maker's web and mail
 * addresses after checking them.
 */
#include "SettingsPage.h"

#include "QuorvelSettings.h"
#include "Dialogs.h"
#include "SecureWipe.h"
#include "PageWidgets.h"
#include "SettingsTexts.h"
#include "Theme.h"
#include "WindowContext.h"
#include "WorkerThreads.h"
#include "FileAssociation.h"
#include "FileUtils.h"
#include "widgets/DialogLook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLocale>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <memory>

namespace quorvel::ui {

TSettingsPage::TSettingsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Settings"));
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_Settings = MakeTitle(QStringLiteral("lbl_Settings"), this);
    layout->addWidget(lbl_Settings);

    // The static_cast below relies on MakeBlock giving a horizontal block a QHBoxLayout.
    auto* buttons = MakeBlock(QStringLiteral("LY_SettingsButtons"), this, Qt::Horizontal);
    const auto addButton = [buttons](const QString& name, const QString& icon, const QString& labelName) {
        return AddOutlinedButton(buttons, name, icon, labelName);
    };
    RoundRect21
        = addButton(QStringLiteral("RoundRect21"), QStringLiteral("user"), QStringLiteral("lbl_ShowUserSettings"));
    RoundRect22
        = addButton(QStringLiteral("RoundRect22"), QStringLiteral("settings"), QStringLiteral("lbl_ShowAppSettings"));
    RoundRect11 = addButton(QStringLiteral("RoundRect11"), QStringLiteral("usb"), QStringLiteral("lbl_USB_Clone"));
    BTN_CreatePC_Clone
        = addButton(QStringLiteral("BTN_CreatePC_Clone"), QStringLiteral("hard-drive"), QStringLiteral("lbl_PC_Clone"));
    BTN_CreatePC_Clone->hide();
    // Each outlined button's QLabel child is kept so its text can name the button in ApplyTexts.
    lbl_ShowUserSettings = RoundRect21->findChild<QLabel*>();
    lbl_ShowAppSettings = RoundRect22->findChild<QLabel*>();
    lbl_USB_Clone = RoundRect11->findChild<QLabel*>();
    lbl_PC_Clone = BTN_CreatePC_Clone->findChild<QLabel*>();
    // The stretch keeps the buttons packed to the left.
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch(1);
    layout->addWidget(buttons);

    TabControl2 = new TSlideStack(QStringLiteral("TabControl2"), this);
    // The personal page is added first and the app page second; the two click handlers slide to
    // them by widget, not by index.
    TabControl2->addWidget(buildPersonalPage());
    TabControl2->addWidget(buildAppPage());
    // The stack takes all spare height of the column.
    layout->addWidget(TabControl2, 1);

    // Both wipe paths call through this member rather than WipeFolder itself, and the worker
    // thread gets a copy of it.
    m_wipeFolder = [](const QString& folder) { return WipeFolder(folder); };
    connect(RoundRect21, &TActionRect::clicked, this, &TSettingsPage::RoundRect21Click);
    connect(RoundRect22, &TActionRect::clicked, this, &TSettingsPage::RoundRect22Click);
    // The language box also reports indexes set by code; cboLlanguage2Change filters those out
    // with isShowing.
    connect(cboLlanguage2, &QComboBox::currentIndexChanged, this, &TSettingsPage::cboLlanguage2Change);
    connect(Chk_B_DeleteAtStart, &QCheckBox::toggled, this, &TSettingsPage::Chk_B_DeleteAtStartChange);
    connect(Chk_B_DeleteAtEnd, &QCheckBox::toggled, this, &TSettingsPage::Chk_B_DeleteAtEndChange);
    connect(B_Wipe, &TActionRect::clicked, this, &TSettingsPage::B_WipeClick);
    connect(RectOpenDecryptedFiles, &TActionRect::clicked, this, &TSettingsPage::RectOpenDecryptedFilesClick);
    connect(Rectangle42, &TActionRect::clicked, this, &TSettingsPage::Rectangle42Click);
    connect(Rectangle43, &TActionRect::clicked, this, &TSettingsPage::Rectangle43Click);
    connect(Rectangle44, &TActionRect::clicked, this, &TSettingsPage::Rectangle44Click);
    connect(lbl_installationstype, &TClickLabel::clicked, this, &TSettingsPage::lbl_installationstypeClick);
    connect(Rect_update2, &TActionRect::clicked, this, &TSettingsPage::BT_UpdateCheckClick);
    // The association boxes act when the focus leaves them, so toggling back and forth changes nothing meanwhile.
    CHKB_AESF->installEventFilter(this);
    CHK_PWLF->installEventFilter(this);
}

// Sets Tab_PersonalSettings, which RoundRect21Click slides to; the constructor calls this before
// any click can arrive.
QWidget* TSettingsPage::buildPersonalPage()
{
    Tab_PersonalSettings = new QWidget(this);
    Tab_PersonalSettings->setObjectName(QStringLiteral("Tab_PersonalSettings"));
    auto* layout = new QVBoxLayout(Tab_PersonalSettings);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(Tab_PersonalSettings);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    cardLayout->setSpacing(Theme::kSpacing);
    lbl_usersettings = MakeHeading(QStringLiteral("lbl_usersettings"), card);
    cardLayout->addWidget(lbl_usersettings);
    lbl_useraccount = MakeLabel(QStringLiteral("lbl_useraccount"), card);
    lbl_useraccount->setProperty("role", QStringLiteral("subheading"));
    cardLayout->addWidget(lbl_useraccount);
    LY_Userdetails = MakeBlock(QStringLiteral("LY_Userdetails"), card, Qt::Vertical);
    lbl_userinfo = MakeLabel(QStringLiteral("lbl_userinfo"), LY_Userdetails);
    // Selectable so the user details, among them the user id, can be copied.
    lbl_userinfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LY_Userdetails->layout()->addWidget(lbl_userinfo);
    cardLayout->addWidget(LY_Userdetails);
    auto* languageRow = new QHBoxLayout();
    lbl_Language = MakeLabel(QStringLiteral("lbl_Language"), card);
    cboLlanguage2 = new QComboBox(card);
    // As buddy, the combo box gets the focus through the label's mnemonic.
    lbl_Language->setBuddy(cboLlanguage2);
    cboLlanguage2->setObjectName(QStringLiteral("cboLlanguage2"));
    cboLlanguage2->setMinimumWidth(200);
    languageRow->addWidget(lbl_Language);
    languageRow->addWidget(cboLlanguage2);
    languageRow->addStretch(1);
    cardLayout->addLayout(languageRow);
    layout->addWidget(card);
    layout->addStretch(1);
    return Tab_PersonalSettings;
}

// A card with a vertical layout and a heading, which is returned through title. Callers add their
// rows by casting the layout back to QVBoxLayout, which matches what is made here.
QWidget* TSettingsPage::makeBlock(const QString& name, QLabel*& title, const QString& titleName, QWidget* parent)
{
    auto* block = new QFrame(parent);
    block->setObjectName(name);
    block->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    title = MakeHeading(titleName, block);
    layout->addWidget(title);
    return block;
}

QWidget* TSettingsPage::buildAppPage()
{
    Tab_AppSettings = new QWidget(this);
    Tab_AppSettings->setObjectName(QStringLiteral("Tab_AppSettings"));
    VertScrollBox5 = MakeScrollingPage(Tab_AppSettings, QStringLiteral("VertScrollBox5"));
    auto* content = new QWidget(VertScrollBox5);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(Theme::kSpacing);

    // Icon buttons on this page colour their icon on hover.
    const auto iconButton = [](const QString& name, const QString& icon, QWidget* parent) {
        TActionRect* button = MakeIconButton(name, icon, parent);
        Theme::InstallHover(button, Theme::Hover::IconColour);
        return button;
    };
    // The icon and the label take the names passed in, which lets buildAppPage find them with
    // findChild afterwards.
    const auto folderLink
        = [](const QString& name, const QString& iconName, const QString& labelName, QWidget* parent) {
              auto* link = new TActionRect(name, parent, false);
              link->contentLayout()->setContentsMargins(0, 2, 0, 2);
              link->addIcon(iconName, QStringLiteral("folder-open"), 20);
              QLabel* label = link->addLabel(labelName);
              label->setWordWrap(true);
              Theme::InstallHover(link, Theme::Hover::StorageLink);
              return link;
          };

    // Shredder
    Ly_shredder = makeBlock(QStringLiteral("Ly_shredder"), L_Shredder, QStringLiteral("L_Shredder"), content);
    auto* shredderRow = new QHBoxLayout();
    auto* checks = new QVBoxLayout();
    // The two flags are saved as soon as they are toggled, through the connections in the
    // constructor.
    Chk_B_DeleteAtStart = new QCheckBox(Ly_shredder);
    Chk_B_DeleteAtStart->setObjectName(QStringLiteral("Chk_B_DeleteAtStart"));
    Chk_B_DeleteAtEnd = new QCheckBox(Ly_shredder);
    Chk_B_DeleteAtEnd->setObjectName(QStringLiteral("Chk_B_DeleteAtEnd"));
    checks->addWidget(Chk_B_DeleteAtStart);
    checks->addWidget(Chk_B_DeleteAtEnd);
    shredderRow->addLayout(checks, 1);
    // B_Wipe wipes the decrypted-files folder now; the search button beside it opens that folder.
    B_Wipe = iconButton(QStringLiteral("B_Wipe"), QStringLiteral("shredder"), Ly_shredder);
    RectOpenDecryptedFiles
        = iconButton(QStringLiteral("RectOpenDecryptedFiles"), QStringLiteral("folder-search"), Ly_shredder);
    shredderRow->addWidget(B_Wipe, 0, Qt::AlignTop);
    shredderRow->addWidget(RectOpenDecryptedFiles, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(Ly_shredder->layout())->addLayout(shredderRow);
    layout->addWidget(Ly_shredder);

    // Storage
    LY_Storage = makeBlock(QStringLiteral("LY_Storage"), lbl_FileStorage, QStringLiteral("lbl_FileStorage"), content);
    auto* storageGrid = new QGridLayout();
    storageGrid->setColumnStretch(1, 1);
    lbl_DocumentsCaption = MakeLabel(QStringLiteral("lbl_DocumentsCaption"), LY_Storage);
    Rectangle42 = folderLink(QStringLiteral("Rectangle42"), QStringLiteral("Path8"),
                             QStringLiteral("lbl_documentsText"), LY_Storage);
    // Found by object name, which folderLink gave the icon and the label.
    Path8 = Rectangle42->findChild<TSvgIcon*>(QStringLiteral("Path8"));
    lbl_documentsText = Rectangle42->findChild<QLabel*>(QStringLiteral("lbl_documentsText"));
    // Only installed copies can change the documents root; FillSettingsScreen hides this button
    // for portable ones.
    Rectangle44 = iconButton(QStringLiteral("Rectangle44"), QStringLiteral("folder-search"), LY_Storage);
    lbl_settingspath = MakeLabel(QStringLiteral("lbl_settingspath"), LY_Storage);
    Rectangle43 = folderLink(QStringLiteral("Rectangle43"), QStringLiteral("Path10"),
                             QStringLiteral("lbl_settingsSettingsIni"), LY_Storage);
    Path10 = Rectangle43->findChild<TSvgIcon*>(QStringLiteral("Path10"));
    lbl_settingsSettingsIni = Rectangle43->findChild<QLabel*>(QStringLiteral("lbl_settingsSettingsIni"));
    // Row 0 holds the documents caption, link and choose button; row 1 holds the settings caption
    // and link. Column 1 takes the extra width.
    storageGrid->addWidget(lbl_DocumentsCaption, 0, 0, Qt::AlignVCenter);
    storageGrid->addWidget(Rectangle42, 0, 1);
    storageGrid->addWidget(Rectangle44, 0, 2, Qt::AlignVCenter);
    storageGrid->addWidget(lbl_settingspath, 1, 0, Qt::AlignVCenter);
    storageGrid->addWidget(Rectangle43, 1, 1);
    static_cast<QVBoxLayout*>(LY_Storage->layout())->addLayout(storageGrid);
    layout->addWidget(LY_Storage);

    // File association
    LY_FileAss = makeBlock(QStringLiteral("LY_FileAss"), lbl_FileAssTitle, QStringLiteral("lbl_FileAssTitle"), content);
    // Their checked states come from ShowFileAssociations, and applyAssociation applies them when
    // a box loses focus.
    CHKB_AESF = new QCheckBox(LY_FileAss);
    CHKB_AESF->setObjectName(QStringLiteral("CHKB_AESF"));
    CHK_PWLF = new QCheckBox(LY_FileAss);
    CHK_PWLF->setObjectName(QStringLiteral("CHK_PWLF"));
    LY_FileAss->layout()->addWidget(CHKB_AESF);
    LY_FileAss->layout()->addWidget(CHK_PWLF);
    layout->addWidget(LY_FileAss);

    // Database tools
    LY_Tools = makeBlock(QStringLiteral("LY_Tools"), Lbl_tools, QStringLiteral("Lbl_tools"), content);
    auto* toolsRow = new QHBoxLayout();
    BT_ResetDB = iconButton(QStringLiteral("BT_ResetDB"), QStringLiteral("database-zap"), LY_Tools);
    LY_ResetDB = new TActionRect(QStringLiteral("LY_ResetDB"), LY_Tools, false);
    LY_ResetDB->contentLayout()->setContentsMargins(0, 2, 0, 2);
    lbl_DeleteDB = LY_ResetDB->addLabel(QStringLiteral("lbl_DeleteDB"));
    Theme::InstallHover(LY_ResetDB, Theme::Hover::StorageLink);
    R_DBBAckup = iconButton(QStringLiteral("R_DBBAckup"), QStringLiteral("database-backup"), LY_Tools);
    toolsRow->addWidget(BT_ResetDB);
    toolsRow->addWidget(LY_ResetDB, 1);
    toolsRow->addWidget(R_DBBAckup);
    static_cast<QVBoxLayout*>(LY_Tools->layout())->addLayout(toolsRow);
    layout->addWidget(LY_Tools);

    // Program
    Ly_quorvel = new QFrame(content);
    Ly_quorvel->setObjectName(QStringLiteral("Ly_quorvel"));
    Ly_quorvel->setProperty("role", QStringLiteral("card"));
    auto* programLayout = new QVBoxLayout(Ly_quorvel);
    programLayout->setContentsMargins(16, 12, 16, 12);
    auto* programHeader = new QHBoxLayout();
    Label7 = MakeHeading(QStringLiteral("Label7"), Ly_quorvel, QStringLiteral("quorvel 256"));
    Rect_update2 = iconButton(QStringLiteral("Rect_update2"), QStringLiteral("refresh-cw"), Ly_quorvel);
    programHeader->addWidget(Label7, 1);
    programHeader->addWidget(Rect_update2);
    programLayout->addLayout(programHeader);
    L_Version = MakeLabel(QStringLiteral("L_Version"), Ly_quorvel);
    programLayout->addWidget(L_Version);
    auto* installRow = new QHBoxLayout();
    // Clicking the installation type opens the folder above the portable settings folder.
    lbl_installationstype = new TClickLabel(QStringLiteral("lbl_installationstype"), Ly_quorvel);
    Theme::InstallHover(lbl_installationstype, Theme::Hover::HandCursor);
    // Shown only for portable copies, by FillSettingsScreen.
    Path15 = new TSvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 20, Ly_quorvel);
    Path15->setObjectName(QStringLiteral("Path15"));
    Path15->hide();
    installRow->addWidget(lbl_installationstype);
    installRow->addWidget(Path15);
    installRow->addStretch(1);
    programLayout->addLayout(installRow);
    layout->addWidget(Ly_quorvel);
    layout->addStretch(1);

    // The scroll area gets the content after it is fully built.
    VertScrollBox5->setWidget(content);
    return Tab_AppSettings;
}

void TSettingsPage::RoundRect21Click()
{
    TabControl2->slideTo(Tab_PersonalSettings, true);
}

void TSettingsPage::RoundRect22Click()
{
    TabControl2->slideTo(Tab_AppSettings);
}

void TSettingsPage::FillSettingsScreen()
{
    data::QuorvelSettings* settings = m_context.Settings();
    if (!settings)
        return;
    // Every value is trimmed, so stray spaces in the settings do not show.
    const data::UserIdentity& user = settings->User();
    // The company line, as the start-up shows it, stays when the page is refilled.
    QStringList lines {user.FirstName().trimmed() + QLatin1Char(' ') + user.LastName().trimmed()};
    if (!user.Company().trimmed().isEmpty())
        lines << user.Company().trimmed();
    // With no company the text has three lines: the full name, the email and the user id after a
    // label text, all joined by CRLF.
    lines << user.Email().trimmed() << m_context.Text(4) + QStringLiteral(": ") + user.UserId().trimmed();
    SetPlainText(lbl_userinfo, lines.join(QStringLiteral("\r\n")));

    // Only installed copies can move their folders, as Rectangle44Click also checks.
    Rectangle44->setVisible(!settings->Portable());

    QString version = QStringLiteral("quorvel 256 V: ") + settings->Version() + QLatin1Char(' ');
    // The build date is read in year-month-day form; if it does not parse, the line ends with the
    // version and a space, with no date in parentheses.
    const QDate built = QDate::fromString(settings->BuildDate(), QStringLiteral("yyyy-MM-dd"));
    if (built.isValid())
        version += QLatin1Char('(') + QLocale().toString(built, QLocale::LongFormat) + QLatin1Char(')');
    L_Version->setText(version);

    // Text 180 for portable copies, 179 for installed ones; Path15's accessible name uses the same
    // portable text.
    lbl_installationstype->setText(m_context.Text(settings->Portable() ? 180 : 179));
    Path15->setVisible(settings->Portable());

    // Paths are shown with native separators; the folder links convert them back before opening.
    lbl_documentsText->setText(QDir::toNativeSeparators(settings->Paths().DocumentsDir()));
    // The settings link shows the folder that holds the settings file, not the file itself.
    lbl_settingsSettingsIni->setText(
        QDir::toNativeSeparators(QFileInfo(settings->Paths().SettingsFile()).absolutePath()));
    // The names are rebuilt last because they copy the texts just set.
    ApplyTexts();
}

// Accessible names are plain copies of the visible texts, so this has to run after every change of
// those texts, as FillSettingsScreen and Rectangle44Click do.
void TSettingsPage::ApplyTexts()
{
    // The outlined buttons are named by their visible text.
    RoundRect21->setAccessibleName(lbl_ShowUserSettings->text());
    RoundRect22->setAccessibleName(lbl_ShowAppSettings->text());
    RoundRect11->setAccessibleName(lbl_USB_Clone->text());
    BTN_CreatePC_Clone->setAccessibleName(lbl_PC_Clone->text());
    cboLlanguage2->setAccessibleName(lbl_Language->text());
    Rectangle42->setAccessibleName(lbl_DocumentsCaption->text() + QStringLiteral(": ") + lbl_documentsText->text());
    Rectangle43->setAccessibleName(lbl_settingspath->text() + QStringLiteral(": ") + lbl_settingsSettingsIni->text());
    LY_ResetDB->setAccessibleName(lbl_DeleteDB->text());
    lbl_installationstype->setAccessibleName(lbl_installationstype->text());
    Path15->setAccessibleName(m_context.Text(180));
}

bool TSettingsPage::isShowing() const
{
    // Inside a QStackedWidget the page counts as shown only while it is the current page;
    // elsewhere its visibility decides.
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack ? stack->currentWidget() == this : isVisible();
}

void TSettingsPage::saveSettings()
{
    data::QuorvelSettings* settings = m_context.Settings();
    if (!settings)
        return;
    // Only std::exception is caught, and its what() text is shown as UTF-8; the settings keep
    // their new values in memory either way.
    try {
        settings->SaveSettings();
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Language and shredder flags: each change is in the settings file at once, so a crash loses none of them.

void TSettingsPage::cboLlanguage2Change(int index)
{
    // Only the user's own choice on this page counts; filling the box while another page shows is no choice.
    data::QuorvelSettings* settings = m_context.Settings();
    // An index of −1 arrives when the box is emptied.
    if (index < 0 || !settings || !isShowing())
        return;
    // The language is stored as the item text; UpdatePageAddress compares against that text.
    settings->SetLanguage(cboLlanguage2->itemText(index));
    // When the connection is direct, receivers of languageChosen run before the refill, so texts
    // they change show up in FillSettingsScreen.
    emit languageChosen(index);
    FillSettingsScreen();
    // Saved last, after the refill.
    saveSettings();
}

void TSettingsPage::Chk_B_DeleteAtStartChange(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.Settings()) {
        settings->SetDeleteAtStartup(checked);
        saveSettings();
    }
}

void TSettingsPage::Chk_B_DeleteAtEndChange(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.Settings()) {
        settings->SetDeleteAtExit(checked);
        saveSettings();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Wipe now

void TSettingsPage::B_WipeClick()
{
    data::QuorvelSettings* settings = m_context.Settings();
    if (!settings)
        return;
    const QString folder = settings->Paths().DecryptedDir();
    // Without a decrypted-files folder there is nothing to wipe, and no question is asked.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.Text(24);
    question.text = m_context.Text(249);
    question.okText = m_context.Text(110);
    question.cancelText = m_context.Text(111);
    // Cancelling leaves the folder untouched.
    if (!m_context.Dialogs().AskMessage(question))
        return;

    bool wiped = false;
    // Nothing or one file needs neither a wait window nor a thread.
    if (CountFiles(folder) < 2) {
        try {
            // Any std::exception from the wipe ends in a message. The file views are still told to
            // refresh, since part of the folder may already be gone.
            wiped = m_wipeFolder(folder);
        } catch (const std::exception& error) {
            m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
            emit decryptedFilesChanged();
            return;
        }
    } else {
        // Two files or more go through the wait window and a worker thread.
        wiped = wipeWithWaitWindow(folder);
    }
    emit decryptedFilesChanged();
    // Text 247 reports success; 248 reports a wipe that returned false.
    m_context.Dialogs().ShowInfo(m_context.Text(wiped ? 247 : 248));
}

bool TSettingsPage::wipeWithWaitWindow(const QString& folder)
{
    // The wait window is held until this method returns; processing events once lets it appear
    // before the work begins.
    std::unique_ptr<WaitWindow> wait = m_context.Dialogs().ShowWait(m_context.Text(36), m_context.Text(250));
    QCoreApplication::processEvents();

    // The result and the flag are written and read on this thread only: the worker hands them over by a blocking
    // call, also when the wipe gave up with an error.
    struct Outcome
    {
        bool done = false;
        bool wiped = false;
    };
    // Shared, so the outcome lives as long as either the worker or this method still holds it.
    auto outcome = std::make_shared<Outcome>();
    // The worker gets copies of the wipe function, the folder and the dispatcher, and touches no
    // member of the page.
    const auto wipe = m_wipeFolder;
    const ResultDispatcher dispatch = DefaultDispatcher();
    WorkerThreads::Start([wipe, folder, outcome, dispatch] {
        bool wiped = false;
        // Any exception counts as a failed wipe, so the dispatch below always runs and the wait
        // loop always ends.
        try {
            wiped = wipe(folder);
        } catch (...) {
            wiped = false;
        }
        dispatch([outcome, wiped] {
            outcome->wiped = wiped;
            outcome->done = true;
        });
    });
    // Polls every 20 milliseconds and keeps handling events meanwhile; the dispatched call sets
    // done from inside processEvents.
    while (!outcome->done) {
        QThread::msleep(20);
        QCoreApplication::processEvents();
    }
    return outcome->wiped;
}

// ---------------------------------------------------------------------------------------------------------------
// Folders

void TSettingsPage::showFolder(const QString& folder)
{
    // Empty paths and paths that are not folders open nothing.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        platform::ShowInExplorer(folder);
}

void TSettingsPage::RectOpenDecryptedFilesClick()
{
    if (data::QuorvelSettings* settings = m_context.Settings())
        showFolder(settings->Paths().DecryptedDir());
}

void TSettingsPage::Rectangle42Click()
{
    Rectangle42->clearFill();
    // The label's text is the source of the path, turned back to forward slashes.
    showFolder(QDir::fromNativeSeparators(lbl_documentsText->text()));
}

void TSettingsPage::Rectangle43Click()
{
    Rectangle43->clearFill();
    showFolder(QDir::fromNativeSeparators(lbl_settingsSettingsIni->text()));
}

void TSettingsPage::Rectangle44Click()
{
    data::QuorvelSettings* settings = m_context.Settings();
    // Portable copies cannot move their folders; the button is hidden for them too.
    if (!settings || settings->Portable())
        return;
    // The chooser opens at the user's Documents location; an empty result means it was cancelled.
    const QString chosen = m_context.Dialogs().ChooseFolder(
        m_context.Text(167), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (chosen.isEmpty())
        return;
    // The chosen path is made absolute and cleaned first, so a choice ending in docs/./x/ is
    // passed on as docs/x.
    try {
        // The working folders go directly below the chosen root; a folder that cannot be made changes nothing.
        settings->Paths().SetupFolders(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()), false);
    } catch (const std::exception& error) {
        m_context.Dialogs().ShowPlainMessage(QString::fromUtf8(error.what()));
        return;
    }
    // After a successful change the labels show the new folders, their names are rebuilt, the
    // settings are saved and the file views refresh.
    lbl_documentsText->setText(QDir::toNativeSeparators(settings->Paths().DocumentsDir()));
    lbl_settingsSettingsIni->setText(QDir::toNativeSeparators(settings->InstalledSettingsFolder()));
    ApplyTexts();
    saveSettings();
    emit decryptedFilesChanged();
}

void TSettingsPage::lbl_installationstypeClick()
{
    // The absolute path of a QFileInfo is its parent folder: a portable settings folder at
    // x/y/settings opens x/y/.
    if (data::QuorvelSettings* settings = m_context.Settings())
        platform::ShowInExplorer(QFileInfo(settings->PortableSettingsFolder()).absolutePath() + QLatin1Char('/'));
}

void TSettingsPage::BT_UpdateCheckClick()
{
    if (data::QuorvelSettings* settings = m_context.Settings()) {
        // The same address the about page uses; an empty one opens nothing.
        const QString address = UpdatePageAddress(*settings);
        if (!address.isEmpty())
            platform::OpenWithShell(address);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// File associations

void TSettingsPage::ShowFileAssociations(bool packages, bool contactLists)
{
    // With signals blocked, setting the boxes from code emits no toggled signal.
    const QSignalBlocker blockPackages(CHKB_AESF);
    const QSignalBlocker blockContactLists(CHK_PWLF);
    CHKB_AESF->setChecked(packages);
    CHK_PWLF->setChecked(contactLists);
    // These record what the system already has, so applyAssociation acts only on a state the user
    // changed.
    m_packagesApplied = packages;
    m_contactListsApplied = contactLists;
}

bool TSettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on, not consumed, so the box still loses focus normally.
    if (event->type() == QEvent::FocusOut) {
        if (watched == CHKB_AESF)
            CHKB_AESFExit();
        else if (watched == CHK_PWLF)
            CHK_PWLFExit();
    }
    return QWidget::eventFilter(watched, event);
}

void TSettingsPage::hideEvent(QHideEvent* event)
{
    // Leaving the page (or closing the window) with the focus still on a box applies it too.
    CHKB_AESFExit();
    CHK_PWLFExit();
    QWidget::hideEvent(event);
}

void TSettingsPage::CHKB_AESFExit()
{
    // Package files; CHK_PWLFExit passes true for contact lists.
    applyAssociation(CHKB_AESF, m_packagesApplied, false);
}

void TSettingsPage::CHK_PWLFExit()
{
    applyAssociation(CHK_PWLF, m_contactListsApplied, true);
}

// A state already in place is not written again: the machine-wide part may ask for the administrator password, and
// nobody wants to be asked each time the focus passes a box.
void TSettingsPage::applyAssociation(QCheckBox* box, bool& applied, bool contactLists)
{
    const bool wanted = box->isChecked();
    if (wanted == applied)
        return;
    // Recorded before the attempt, so a failed change is not retried until the box changes again.
    applied = wanted;
    // The wait cursor covers the registration call and is restored right after it.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::AssociationOutcome outcome = contactLists ? platform::ApplyContactListFileAssociation(wanted)
                                                              : platform::ApplyPackageFileAssociation(wanted);
    QGuiApplication::restoreOverrideCursor();

    // Without settings the messages fall back to english.
    const QString language = m_context.Settings() ? m_context.Settings()->Language() : QStringLiteral("english");
    QStringList problems;
    // A failed per-user part names the generic data location in its message.
    if (!outcome.user)
        problems << SettingsMessage(SettingsText::RegistrationFailed, language) + QLatin1Char(' ')
                + QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // A refused machine-wide part gets a message that depends on adding or removing; a failed one
    // adds the detail from the outcome.
    if (outcome.machine == platform::MachineOutcome::Refused)
        problems << SettingsMessage(
            wanted ? SettingsText::MachineRegistrationRefused : SettingsText::MachineRemovalRefused, language);
    else if (outcome.machine == platform::MachineOutcome::Failed)
        problems << SettingsMessage(SettingsText::RegistrationFailed, language) + QLatin1Char(' ')
                + outcome.machineDetail;
    // All problems appear in one box; a full success shows nothing.
    if (!problems.isEmpty())
        m_context.Dialogs().ShowInfo(problems.join(kLineBreak));
}

// ---------------------------------------------------------------------------------------------------------------
// Addresses of the maker

namespace {

bool isWebAddress(const QUrl& url)
{
    // Accepts only a valid URL whose scheme is http or https in any case and which has a host; an
    // ftp scheme or an empty host is rejected.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

} // namespace

QString UpdatePageAddress(const data::QuorvelSettings& settings)
{
    const QString language = settings.Language();
    // Language codes: deutsch gives 1, italiano gives 3, and any other text, compared exactly,
    // gives 2.
    QString code = QStringLiteral("2");
    if (language == QLatin1String("deutsch"))
        code = QStringLiteral("1");
    else if (language == QLatin1String("italiano"))
        code = QStringLiteral("3");
    // Parsed strictly after trimming; a server that fails the web address check gives an empty
    // result.
    QUrl address(settings.UpdateServer().trimmed(), QUrl::StrictMode);
    if (!isWebAddress(address))
        return {};
    QString path = address.path();
    // Trailing slashes are dropped so the fixed path joins with a single slash: a server path
    // /base// becomes /base before the fixed path is appended.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    address.setPath(path + QStringLiteral("/quorvel/quorvelupdates.php"));
    QUrlQuery query;
    // The query carries the application id 2, the version from the settings and the language code.
    // It replaces any query the server address had, and the fragment is cleared.
    query.addQueryItem(QStringLiteral("AppId"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("AppVer"), settings.Version());
    query.addQueryItem(QStringLiteral("lng"), code);
    address.setQuery(query);
    address.setFragment(QString());
    // Fully encoded, so unusual characters in the version arrive percent-encoded.
    return address.toString(QUrl::FullyEncoded);
}

void OpenMakerWeb(const data::QuorvelSettings& settings)
{
    const QUrl address(settings.MakerWeb().trimmed(), QUrl::StrictMode);
    // Anything but an http or https address with a host opens nothing.
    if (isWebAddress(address))
        platform::OpenWithShell(address.toString(QUrl::FullyEncoded));
}

void OpenMakerMail(const data::QuorvelSettings& settings)
{
    QString mail = settings.MakerMail().trimmed();
    // The prefix is stripped in any case, so MAILTO:a@b becomes a@b; the lower-case prefix is put
    // back when opening.
    if (mail.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        mail = mail.mid(7);
    // One plain address: no second recipient, no header or body smuggled in through the query.
    const bool plain = mail.count(QLatin1Char('@')) == 1 && !mail.startsWith(QLatin1Char('@'))
        && !mail.endsWith(QLatin1Char('@')) && std::none_of(mail.begin(), mail.end(), [](QChar c) {
                           return c.isSpace() || c.unicode() < 32 || QStringLiteral("?&,;<>\"'").contains(c);
                       });
    // Opens only with exactly one @, not at either end, and no space, control character or any of
    // ?&,;<>"' — so a@b?subject=x is refused and nothing opens.
    if (plain)
        platform::OpenWithShell(QStringLiteral("mailto:") + mail);
}

} // namespace quorvel::ui
