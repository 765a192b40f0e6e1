#include "SettingsPage.h"

#include "AllSettings.h"
#include "PageWidgets.h"
#include "Theme.h"
#include "WindowContext.h"
#include "widgets/DialogLook.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLocale>
#include <QScrollArea>

namespace quorvel::ui {

TSettingsPage::TSettingsPage(IWindowContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    setObjectName(QStringLiteral("Tab_Settings"));
    QVBoxLayout* layout = MakePageColumn(this);

    lbl_Settings = MakeTitle(QStringLiteral("lbl_Settings"), this);
    layout->addWidget(lbl_Settings);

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
    lbl_ShowUserSettings = RoundRect21->findChild<QLabel*>();
    lbl_ShowAppSettings = RoundRect22->findChild<QLabel*>();
    lbl_USB_Clone = RoundRect11->findChild<QLabel*>();
    lbl_PC_Clone = BTN_CreatePC_Clone->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch(1);
    layout->addWidget(buttons);

    TabControl2 = new TSlideStack(QStringLiteral("TabControl2"), this);
    TabControl2->addWidget(buildPersonalPage());
    TabControl2->addWidget(buildAppPage());
    layout->addWidget(TabControl2, 1);

    connect(RoundRect21, &TActionRect::clicked, this, &TSettingsPage::RoundRect21Click);
    connect(RoundRect22, &TActionRect::clicked, this, &TSettingsPage::RoundRect22Click);
}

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
    lbl_userinfo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LY_Userdetails->layout()->addWidget(lbl_userinfo);
    cardLayout->addWidget(LY_Userdetails);
    auto* languageRow = new QHBoxLayout();
    lbl_Language = MakeLabel(QStringLiteral("lbl_Language"), card);
    cboLlanguage2 = new QComboBox(card);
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

    const auto iconButton = [](const QString& name, const QString& icon, QWidget* parent) {
        TActionRect* button = MakeIconButton(name, icon, parent);
        Theme::InstallHover(button, Theme::Hover::IconColour);
        return button;
    };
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
    Chk_B_DeleteAtStart = new QCheckBox(Ly_shredder);
    Chk_B_DeleteAtStart->setObjectName(QStringLiteral("Chk_B_DeleteAtStart"));
    Chk_B_DeleteAtEnd = new QCheckBox(Ly_shredder);
    Chk_B_DeleteAtEnd->setObjectName(QStringLiteral("Chk_B_DeleteAtEnd"));
    checks->addWidget(Chk_B_DeleteAtStart);
    checks->addWidget(Chk_B_DeleteAtEnd);
    shredderRow->addLayout(checks, 1);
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
    Path8 = Rectangle42->findChild<TSvgIcon*>(QStringLiteral("Path8"));
    lbl_documentsText = Rectangle42->findChild<QLabel*>(QStringLiteral("lbl_documentsText"));
    Rectangle44 = iconButton(QStringLiteral("Rectangle44"), QStringLiteral("folder-search"), LY_Storage);
    lbl_settingspath = MakeLabel(QStringLiteral("lbl_settingspath"), LY_Storage);
    Rectangle43 = folderLink(QStringLiteral("Rectangle43"), QStringLiteral("Path10"),
                             QStringLiteral("lbl_settingsSettingsIni"), LY_Storage);
    Path10 = Rectangle43->findChild<TSvgIcon*>(QStringLiteral("Path10"));
    lbl_settingsSettingsIni = Rectangle43->findChild<QLabel*>(QStringLiteral("lbl_settingsSettingsIni"));
    storageGrid->addWidget(lbl_DocumentsCaption, 0, 0, Qt::AlignVCenter);
    storageGrid->addWidget(Rectangle42, 0, 1);
    storageGrid->addWidget(Rectangle44, 0, 2, Qt::AlignVCenter);
    storageGrid->addWidget(lbl_settingspath, 1, 0, Qt::AlignVCenter);
    storageGrid->addWidget(Rectangle43, 1, 1);
    static_cast<QVBoxLayout*>(LY_Storage->layout())->addLayout(storageGrid);
    layout->addWidget(LY_Storage);

    // File association
    LY_FileAss = makeBlock(QStringLiteral("LY_FileAss"), lbl_FileAssTitle, QStringLiteral("lbl_FileAssTitle"), content);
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
    lbl_installationstype = new TClickLabel(QStringLiteral("lbl_installationstype"), Ly_quorvel);
    Theme::InstallHover(lbl_installationstype, Theme::Hover::HandCursor);
    Path15 = new TSvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 20, Ly_quorvel);
    Path15->setObjectName(QStringLiteral("Path15"));
    Path15->hide();
    installRow->addWidget(lbl_installationstype);
    installRow->addWidget(Path15);
    installRow->addStretch(1);
    programLayout->addLayout(installRow);
    layout->addWidget(Ly_quorvel);
    layout->addStretch(1);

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
    const data::TProgrammUser& user = settings->User();
    const QString lines = user.FirstName().trimmed() + QLatin1Char(' ') + user.LastName().trimmed()
        + QStringLiteral("\r\n") + user.Email().trimmed() + QStringLiteral("\r\n") + m_context.Text(4)
        + QStringLiteral(": ") + user.UserId().trimmed();
    SetPlainText(lbl_userinfo, lines);

    Rectangle44->setVisible(!settings->Portable());

    QString version = QStringLiteral("quorvel 256 V: ") + settings->Version() + QLatin1Char(' ');
    const QDate built = QDate::fromString(settings->BuildDate(), QStringLiteral("yyyy-MM-dd"));
    if (built.isValid())
        version += QLatin1Char('(') + QLocale().toString(built, QLocale::LongFormat) + QLatin1Char(')');
    L_Version->setText(version);

    lbl_installationstype->setText(m_context.Text(settings->Portable() ? 180 : 179));
    Path15->setVisible(settings->Portable());

    lbl_documentsText->setText(QDir::toNativeSeparators(settings->Paths().DocumentsDir()));
    lbl_settingsSettingsIni->setText(
        QDir::toNativeSeparators(QFileInfo(settings->Paths().SettingsFile()).absolutePath()));
}

} // namespace quorvel::ui
