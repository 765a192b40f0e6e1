#include "settings/SettingsPage.h"

#include "ContactNaming.h"
#include "DocumentsMove.h"
#include "FileAssociation.h"
#include "FileUtils.h"
#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "SecureWipe.h"
#include "dialogs/IDialogs.h"
#include "dialogs/WaitingWork.h"
#include "widgets/DialogLook.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStyle>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <exception>
#include <memory>

namespace quorvel::ui {
namespace {

// Language texts of the identity block.
namespace IdentityText {
constexpr int Save = 490;
constexpr int Saved = 491;
constexpr int ProposedUserId = 492;
constexpr int AssignedUserId = 493;
constexpr int UserIdCharacters = 494;
constexpr int OptionalUserId = 495;
} // namespace IdentityText

const QString kFieldErrorLook
    = QStringLiteral("QLineEdit[styleLookup=\"fieldError\"] { border: 2px solid @problem; background: @problemFill; }");

} // namespace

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
    m_pcCloneButton->hide();
    m_userSettingsButtonLabel = m_userSettingsButton->findChild<QLabel*>();
    m_appSettingsButtonLabel = m_appSettingsButton->findChild<QLabel*>();
    m_usbCloneButtonLabel = m_usbCloneButton->findChild<QLabel*>();
    m_pcCloneButtonLabel = m_pcCloneButton->findChild<QLabel*>();
    static_cast<QHBoxLayout*>(buttons->layout())->addStretch(1);
    layout->addWidget(buttons);

    m_settingsPages = new SlideStack(QStringLiteral("settingsPages"), this);
    m_settingsPages->addWidget(buildPersonalPage());
    m_settingsPages->addWidget(buildAppPage());
    layout->addWidget(m_settingsPages, 1);

    m_wipeFolder = [](const QString& folder) { return wipeFolder(folder); };
    connect(m_userSettingsButton, &ActionButton::clicked, this, &SettingsPage::showUserSettings);
    connect(m_appSettingsButton, &ActionButton::clicked, this, &SettingsPage::showAppSettings);
    connect(m_languageBox, &QComboBox::currentIndexChanged, this, &SettingsPage::selectLanguage);
    connect(m_deleteAtStartBox, &QCheckBox::toggled, this, &SettingsPage::onDeleteAtStartToggled);
    connect(m_deleteAtExitBox, &QCheckBox::toggled, this, &SettingsPage::onDeleteAtExitToggled);
    connect(m_sealOutputBox, &QCheckBox::toggled, this, &SettingsPage::onSealOutputToggled);
    connect(m_requireSealBox, &QCheckBox::toggled, this, &SettingsPage::onRequireSealToggled);
    connect(m_appearanceBox, &QComboBox::activated, this, &SettingsPage::onAppearanceChosen);
    connect(m_wipeButton, &ActionButton::clicked, this, &SettingsPage::wipeDecryptedFiles);
    connect(m_showDecryptedFilesButton, &ActionButton::clicked, this, &SettingsPage::showDecryptedFiles);
    connect(m_documentsFolderLink, &ActionButton::clicked, this, &SettingsPage::showDocumentsFolder);
    connect(m_settingsFolderLink, &ActionButton::clicked, this, &SettingsPage::showSettingsFolder);
    connect(m_changeDocumentsFolderButton, &ActionButton::clicked, this, &SettingsPage::changeDocumentsFolder);
    connect(m_installationTypeLink, &ClickableLabel::clicked, this, &SettingsPage::showInstallationFolder);
    connect(m_updateButton, &ActionButton::clicked, this, &SettingsPage::openUpdatePage);
    // The association boxes act when the focus leaves them, so toggling back and forth changes nothing meanwhile.
    m_packageFilesBox->installEventFilter(this);
    m_contactListFilesBox->installEventFilter(this);
}

QWidget* SettingsPage::buildPersonalPage()
{
    m_userSettingsPage = new QWidget(this);
    m_userSettingsPage->setObjectName(QStringLiteral("userSettingsPage"));
    auto* layout = new QVBoxLayout(m_userSettingsPage);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame(m_userSettingsPage);
    card->setProperty("role", QStringLiteral("card"));
    auto* cardLayout = new QVBoxLayout(card);
    cardLayout->setContentsMargins(16, 14, 16, 14);
    cardLayout->setSpacing(Theme::kSpacing);
    m_userSettingsTitle = makeHeading(QStringLiteral("userSettingsTitle"), card);
    cardLayout->addWidget(m_userSettingsTitle);
    m_userAccountLabel = makeLabel(QStringLiteral("userAccountLabel"), card);
    m_userAccountLabel->setProperty("role", QStringLiteral("subheading"));
    cardLayout->addWidget(m_userAccountLabel);
    m_userDetails = makeBlock(QStringLiteral("userDetails"), card, Qt::Vertical);
    m_userInfoLabel = makeLabel(QStringLiteral("userInfoLabel"), m_userDetails);
    m_userInfoLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_userDetails->layout()->addWidget(m_userInfoLabel);
    m_userDetails->layout()->addItem(buildIdentityForm(m_userDetails));
    cardLayout->addWidget(m_userDetails);
    auto* languageRow = new QHBoxLayout();
    languageRow->setSpacing(Theme::kSpacing);
    m_languageLabel = makeLabel(QStringLiteral("languageLabel"), card);
    m_languageBox = new QComboBox(card);
    m_languageLabel->setBuddy(m_languageBox);
    m_languageBox->setObjectName(QStringLiteral("languageBox"));
    m_languageBox->setMinimumWidth(200);
    languageRow->addWidget(m_languageLabel);
    languageRow->addWidget(m_languageBox);
    languageRow->addStretch(1);
    cardLayout->addLayout(languageRow);
    layout->addWidget(card);
    layout->addStretch(1);
    return m_userSettingsPage;
}

QLayout* SettingsPage::buildIdentityForm(QWidget* parent)
{
    auto* grid = new QGridLayout();
    grid->setHorizontalSpacing(Theme::kSpacing);
    grid->setColumnStretch(1, 1);
    const auto addRow = [grid, parent](int row, const QString& name, QLabel*& label, QLineEdit*& edit) {
        label = makeLabel(name + QStringLiteral("Label"), parent);
        edit = new QLineEdit(parent);
        edit->setObjectName(name + QStringLiteral("Edit"));
        edit->setMaximumWidth(420);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
    };
    addRow(0, QStringLiteral("ownFirstName"), m_firstNameLabel, m_firstNameEdit);
    addRow(1, QStringLiteral("ownLastName"), m_lastNameLabel, m_lastNameEdit);
    addRow(2, QStringLiteral("ownEmail"), m_emailLabel, m_emailEdit);
    addRow(3, QStringLiteral("ownUserId"), m_userIdLabel, m_userIdEdit);
    m_userIdHint = makeLabel(QStringLiteral("ownUserIdHint"), parent);
    m_userIdHint->setWordWrap(true);
    m_userIdHint->setProperty("role", QStringLiteral("hint"));
    grid->addWidget(m_userIdHint, 4, 1);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(Theme::kSpacing);
    m_saveIdentityButton = new QPushButton(parent);
    m_saveIdentityButton->setObjectName(QStringLiteral("saveIdentityButton"));
    m_identityStatus = makeLabel(QStringLiteral("identityStatus"), parent);
    m_identityStatus->setWordWrap(true);
    buttons->addWidget(m_saveIdentityButton);
    buttons->addWidget(m_identityStatus, 1);
    grid->addLayout(buttons, 5, 1);
    parent->setStyleSheet(Theme::fillColours(kFieldErrorLook));
    connect(&Theme::notifier(), &Theme::SchemeNotifier::schemeChanged, parent,
            [parent] { parent->setStyleSheet(Theme::fillColours(kFieldErrorLook)); });
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit, m_userIdEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, &SettingsPage::saveIdentity);
        connect(edit, &QLineEdit::textEdited, m_identityStatus, &QLabel::clear);
    }
    connect(m_saveIdentityButton, &QPushButton::clicked, this, &SettingsPage::saveIdentity);
    return grid;
}

QWidget* SettingsPage::makeTitledBlock(const QString& name, QLabel*& title, const QString& titleName, QWidget* parent)
{
    auto* block = new QFrame(parent);
    block->setObjectName(name);
    block->setProperty("role", QStringLiteral("card"));
    auto* layout = new QVBoxLayout(block);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    title = makeHeading(titleName, block);
    layout->addWidget(title);
    return block;
}

QWidget* SettingsPage::buildAppPage()
{
    m_appSettingsPage = new QWidget(this);
    m_appSettingsPage->setObjectName(QStringLiteral("appSettingsPage"));
    m_appSettingsScroll = makeScrollingPage(m_appSettingsPage, QStringLiteral("appSettingsScroll"));
    auto* content = new QWidget(m_appSettingsScroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(Theme::kSpacing);

    const auto iconButton = [](const QString& name, const QString& icon, QWidget* parent) {
        ActionButton* button = makeIconButton(name, icon, parent);
        Theme::installHover(button, Theme::Hover::IconColour);
        return button;
    };
    const auto folderLink
        = [](const QString& name, const QString& iconName, const QString& labelName, QWidget* parent) {
              auto* link = new ActionButton(name, parent, false);
              link->contentLayout()->setContentsMargins(0, 2, 0, 2);
              link->addIcon(iconName, QStringLiteral("folder-open"), 20);
              QLabel* label = link->addLabel(labelName);
              label->setWordWrap(true);
              Theme::installHover(link, Theme::Hover::StorageLink);
              return link;
          };

    // Shredder
    m_decryptedFilesBlock = makeTitledBlock(QStringLiteral("decryptedFilesBlock"), m_decryptedFilesTitle,
                                            QStringLiteral("decryptedFilesTitle"), content);
    auto* shredderRow = new QHBoxLayout();
    auto* checks = new QVBoxLayout();
    m_deleteAtStartBox = new QCheckBox(m_decryptedFilesBlock);
    m_deleteAtStartBox->setObjectName(QStringLiteral("deleteAtStartBox"));
    m_deleteAtExitBox = new QCheckBox(m_decryptedFilesBlock);
    m_deleteAtExitBox->setObjectName(QStringLiteral("deleteAtExitBox"));
    checks->addWidget(m_deleteAtStartBox);
    checks->addWidget(m_deleteAtExitBox);
    shredderRow->addLayout(checks, 1);
    m_wipeButton = iconButton(QStringLiteral("wipeButton"), QStringLiteral("shredder"), m_decryptedFilesBlock);
    m_showDecryptedFilesButton = iconButton(QStringLiteral("showDecryptedFilesButton"), QStringLiteral("folder-search"),
                                            m_decryptedFilesBlock);
    shredderRow->addWidget(m_wipeButton, 0, Qt::AlignTop);
    shredderRow->addWidget(m_showDecryptedFilesButton, 0, Qt::AlignTop);
    static_cast<QVBoxLayout*>(m_decryptedFilesBlock->layout())->addLayout(shredderRow);
    layout->addWidget(m_decryptedFilesBlock);

    // Seal
    m_sealBlock = makeTitledBlock(QStringLiteral("sealBlock"), m_sealTitle, QStringLiteral("sealTitle"), content);
    m_sealOutputBox = new QCheckBox(m_sealBlock);
    m_sealOutputBox->setObjectName(QStringLiteral("sealOutputBox"));
    m_requireSealBox = new QCheckBox(m_sealBlock);
    m_requireSealBox->setObjectName(QStringLiteral("requireSealBox"));
    m_sealBlock->layout()->addWidget(m_sealOutputBox);
    m_sealBlock->layout()->addWidget(m_requireSealBox);
    layout->addWidget(m_sealBlock);

    // Appearance
    m_appearanceBlock = makeTitledBlock(QStringLiteral("appearanceBlock"), m_appearanceTitle,
                                        QStringLiteral("appearanceTitle"), content);
    m_appearanceBox = new QComboBox(m_appearanceBlock);
    m_appearanceBox->setObjectName(QStringLiteral("appearanceBox"));
    // A combo box is read with its current choice; the title labels it for assistive technology.
    m_appearanceTitle->setBuddy(m_appearanceBox);
    m_appearanceBox->setMinimumWidth(200);
    for (const data::Appearance choice :
         {data::Appearance::FollowDesktop, data::Appearance::Light, data::Appearance::Dark})
        m_appearanceBox->addItem(QString(), static_cast<int>(choice));
    auto* appearanceRow = new QHBoxLayout();
    appearanceRow->addWidget(m_appearanceBox);
    appearanceRow->addStretch(1);
    static_cast<QVBoxLayout*>(m_appearanceBlock->layout())->addLayout(appearanceRow);
    layout->addWidget(m_appearanceBlock);

    // Storage
    m_storageBlock
        = makeTitledBlock(QStringLiteral("storageBlock"), m_storageTitle, QStringLiteral("storageTitle"), content);
    auto* storageGrid = new QGridLayout();
    storageGrid->setColumnStretch(1, 1);
    m_documentsCaption = makeLabel(QStringLiteral("documentsCaption"), m_storageBlock);
    m_documentsFolderLink = folderLink(QStringLiteral("documentsFolderLink"), QStringLiteral("documentsFolderIcon"),
                                       QStringLiteral("documentsPath"), m_storageBlock);
    m_documentsFolderIcon = m_documentsFolderLink->findChild<SvgIcon*>(QStringLiteral("documentsFolderIcon"));
    m_documentsPath = m_documentsFolderLink->findChild<QLabel*>(QStringLiteral("documentsPath"));
    m_changeDocumentsFolderButton
        = iconButton(QStringLiteral("changeDocumentsFolderButton"), QStringLiteral("folder-search"), m_storageBlock);
    m_settingsCaption = makeLabel(QStringLiteral("settingsCaption"), m_storageBlock);
    m_settingsFolderLink = folderLink(QStringLiteral("settingsFolderLink"), QStringLiteral("settingsFolderIcon"),
                                      QStringLiteral("settingsPath"), m_storageBlock);
    m_settingsFolderIcon = m_settingsFolderLink->findChild<SvgIcon*>(QStringLiteral("settingsFolderIcon"));
    m_settingsPath = m_settingsFolderLink->findChild<QLabel*>(QStringLiteral("settingsPath"));
    storageGrid->addWidget(m_documentsCaption, 0, 0, Qt::AlignVCenter);
    storageGrid->addWidget(m_documentsFolderLink, 0, 1);
    storageGrid->addWidget(m_changeDocumentsFolderButton, 0, 2, Qt::AlignVCenter);
    storageGrid->addWidget(m_settingsCaption, 1, 0, Qt::AlignVCenter);
    storageGrid->addWidget(m_settingsFolderLink, 1, 1);
    static_cast<QVBoxLayout*>(m_storageBlock->layout())->addLayout(storageGrid);
    layout->addWidget(m_storageBlock);

    // File association
    m_fileAssociationBlock = makeTitledBlock(QStringLiteral("fileAssociationBlock"), m_fileAssociationTitle,
                                             QStringLiteral("fileAssociationTitle"), content);
    m_packageFilesBox = new QCheckBox(m_fileAssociationBlock);
    m_packageFilesBox->setObjectName(QStringLiteral("packageFilesBox"));
    m_contactListFilesBox = new QCheckBox(m_fileAssociationBlock);
    m_contactListFilesBox->setObjectName(QStringLiteral("contactListFilesBox"));
    m_fileAssociationBlock->layout()->addWidget(m_packageFilesBox);
    m_fileAssociationBlock->layout()->addWidget(m_contactListFilesBox);
    layout->addWidget(m_fileAssociationBlock);

    // Database tools
    m_contactDatabaseBlock = makeTitledBlock(QStringLiteral("contactDatabaseBlock"), m_contactDatabaseTitle,
                                             QStringLiteral("contactDatabaseTitle"), content);
    auto* toolsRow = new QHBoxLayout();
    m_newDatabaseButton
        = iconButton(QStringLiteral("newDatabaseButton"), QStringLiteral("database-zap"), m_contactDatabaseBlock);
    m_newDatabaseLink = new ActionButton(QStringLiteral("newDatabaseLink"), m_contactDatabaseBlock, false);
    m_newDatabaseLink->contentLayout()->setContentsMargins(0, 2, 0, 2);
    m_newDatabaseLabel = m_newDatabaseLink->addLabel(QStringLiteral("newDatabaseLabel"));
    Theme::installHover(m_newDatabaseLink, Theme::Hover::StorageLink);
    m_backupDatabaseButton
        = iconButton(QStringLiteral("backupDatabaseButton"), QStringLiteral("database-backup"), m_contactDatabaseBlock);
    toolsRow->addWidget(m_newDatabaseButton);
    toolsRow->addWidget(m_newDatabaseLink, 1);
    toolsRow->addWidget(m_backupDatabaseButton);
    static_cast<QVBoxLayout*>(m_contactDatabaseBlock->layout())->addLayout(toolsRow);
    layout->addWidget(m_contactDatabaseBlock);

    // Program
    m_programBlock = new QFrame(content);
    m_programBlock->setObjectName(QStringLiteral("programBlock"));
    m_programBlock->setProperty("role", QStringLiteral("card"));
    auto* programLayout = new QVBoxLayout(m_programBlock);
    programLayout->setContentsMargins(16, 12, 16, 12);
    auto* programHeader = new QHBoxLayout();
    m_programTitle = makeHeading(QStringLiteral("programTitle"), m_programBlock, QStringLiteral("quorvel 256"));
    m_updateButton = iconButton(QStringLiteral("updateButton"), QStringLiteral("refresh-cw"), m_programBlock);
    programHeader->addWidget(m_programTitle, 1);
    programHeader->addWidget(m_updateButton);
    programLayout->addLayout(programHeader);
    m_versionLabel = makeLabel(QStringLiteral("versionLabel"), m_programBlock);
    programLayout->addWidget(m_versionLabel);
    auto* installRow = new QHBoxLayout();
    m_installationTypeLink = new ClickableLabel(QStringLiteral("installationTypeLink"), m_programBlock);
    Theme::installHover(m_installationTypeLink, Theme::Hover::HandCursor);
    m_portableIcon = new SvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 20, m_programBlock);
    m_portableIcon->setObjectName(QStringLiteral("portableIcon"));
    m_portableIcon->hide();
    installRow->addWidget(m_installationTypeLink);
    installRow->addWidget(m_portableIcon);
    installRow->addStretch(1);
    programLayout->addLayout(installRow);
    layout->addWidget(m_programBlock);
    layout->addStretch(1);

    m_appSettingsScroll->setWidget(content);
    return m_appSettingsPage;
}

void SettingsPage::showUserSettings()
{
    m_settingsPages->slideTo(m_userSettingsPage, true);
}

void SettingsPage::showAppSettings()
{
    m_settingsPages->slideTo(m_appSettingsPage);
}

void SettingsPage::showStoredSwitches(const data::QuorvelSettings& settings)
{
    const QSignalBlocker blockEnd(m_deleteAtExitBox);
    const QSignalBlocker blockStart(m_deleteAtStartBox);
    const QSignalBlocker blockSeal(m_sealOutputBox);
    const QSignalBlocker blockRequireSeal(m_requireSealBox);
    m_deleteAtExitBox->setChecked(settings.deleteAtExit());
    m_deleteAtStartBox->setChecked(settings.deleteAtStartup());
    m_sealOutputBox->setChecked(settings.sealOutput());
    m_requireSealBox->setChecked(settings.requireSeal());
    const QSignalBlocker blockAppearance(m_appearanceBox);
    m_appearanceBox->setCurrentIndex(m_appearanceBox->findData(static_cast<int>(settings.appearance())));
}

void SettingsPage::fillFromSettings()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    fillIdentity();

    m_changeDocumentsFolderButton->setVisible(!settings->portable());

    QString version = QStringLiteral("quorvel 256 V: ") + settings->version() + QLatin1Char(' ');
    const QDate built = QDate::fromString(settings->buildDate(), QStringLiteral("yyyy-MM-dd"));
    if (built.isValid())
        version += QLatin1Char('(') + data::languageLocale(settings->language()).toString(built, QLocale::LongFormat)
            + QLatin1Char(')');
    m_versionLabel->setText(version);

    m_installationTypeLink->setText(m_context.languageText(settings->portable() ? 180 : 179));
    m_portableIcon->setVisible(settings->portable());

    m_documentsPath->setText(QDir::toNativeSeparators(settings->paths().documentsDir()));
    m_settingsPath->setText(QDir::toNativeSeparators(QFileInfo(settings->paths().settingsFile()).absolutePath()));
    applyTexts();
}

void SettingsPage::applyTexts()
{
    // The outlined buttons are named by their visible text.
    m_userSettingsButton->setAccessibleName(m_userSettingsButtonLabel->text());
    m_appSettingsButton->setAccessibleName(m_appSettingsButtonLabel->text());
    m_usbCloneButton->setAccessibleName(m_usbCloneButtonLabel->text());
    m_pcCloneButton->setAccessibleName(m_pcCloneButtonLabel->text());
    m_languageBox->setAccessibleName(m_languageLabel->text());
    const int appearanceTexts[] = {529, 530, 531};
    for (int i = 0; i < m_appearanceBox->count(); ++i)
        m_appearanceBox->setItemText(i, m_context.languageText(appearanceTexts[i]));
    m_appearanceBox->setAccessibleName(m_appearanceTitle->text());
    m_documentsFolderLink->setAccessibleName(m_documentsCaption->text() + QStringLiteral(": ")
                                             + m_documentsPath->text());
    m_settingsFolderLink->setAccessibleName(m_settingsCaption->text() + QStringLiteral(": ") + m_settingsPath->text());
    m_newDatabaseLink->setAccessibleName(m_newDatabaseLabel->text());
    m_installationTypeLink->setAccessibleName(m_installationTypeLink->text());
    m_portableIcon->setAccessibleName(m_context.languageText(180));
    const data::QuorvelSettings* settings = m_context.settings();
    m_updateButton->setVisible(settings && !updatePageAddress(*settings).isEmpty());
}

// ---------------------------------------------------------------------------------------------------------------
// The user's identity

void SettingsPage::fillIdentity()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    const data::UserIdentity& user = settings->user();
    m_userAccountLabel->setText(m_context.languageText(231));
    const QString company = user.company().trimmed();
    setPlainText(m_userInfoLabel, company);
    m_userInfoLabel->setVisible(!company.isEmpty());

    m_firstNameLabel->setText(m_context.languageText(2));
    m_lastNameLabel->setText(m_context.languageText(3));
    m_emailLabel->setText(m_context.languageText(6));
    m_userIdLabel->setText(m_context.languageText(4));
    m_saveIdentityButton->setText(m_context.languageText(IdentityText::Save));
    m_firstNameEdit->setText(user.firstName());
    m_lastNameEdit->setText(user.lastName());
    m_emailEdit->setText(user.email());

    // An ID the organisation assigns is shown but stays as it is: the company list and its members rely on it.
    const bool assigned = user.userIdFromOrganisation();
    m_userIdEdit->setReadOnly(assigned);
    m_userIdEdit->setFocusPolicy(assigned ? Qt::ClickFocus : Qt::StrongFocus);
    int hint = IdentityText::OptionalUserId;
    QString userId = user.userId();
    if (assigned) {
        hint = IdentityText::AssignedUserId;
    } else if (userId.isEmpty()) {
        userId = data::proposedUserId(user.firstName(), user.lastName());
        if (!userId.isEmpty())
            hint = IdentityText::ProposedUserId;
    }
    m_userIdEdit->setText(userId);
    m_userIdHint->setText(m_context.languageText(hint));
    m_identityStatus->clear();
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit, m_userIdEdit})
        markField(edit, false);
    for (const auto& [label, edit] :
         {std::pair {m_firstNameLabel, m_firstNameEdit}, std::pair {m_lastNameLabel, m_lastNameEdit},
          std::pair {m_emailLabel, m_emailEdit}, std::pair {m_userIdLabel, m_userIdEdit}})
        edit->setAccessibleName(label->text());
    m_userIdEdit->setAccessibleDescription(m_userIdHint->text());

    // The language row sits below the form in a layout of its own; one label width lines its box up with the fields.
    const QList<QLabel*> labels {m_firstNameLabel, m_lastNameLabel, m_emailLabel, m_userIdLabel, m_languageLabel};
    int width = 0;
    for (QLabel* label : labels) {
        label->setMinimumWidth(0);
        width = std::max(width, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(width);
}

void SettingsPage::saveIdentity()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    QList<QLineEdit*> missing;
    for (QLineEdit* edit : {m_firstNameEdit, m_lastNameEdit, m_emailEdit}) {
        const bool empty = edit->text().trimmed().isEmpty();
        markField(edit, empty);
        if (empty)
            missing << edit;
    }
    data::UserIdentity& user = settings->user();
    const bool badUserId = !user.userIdFromOrganisation() && !data::isAcceptableUserId(m_userIdEdit->text());
    markField(m_userIdEdit, badUserId);
    if (!missing.isEmpty() || badUserId) {
        QStringList reasons;
        if (!missing.isEmpty())
            reasons << m_context.languageText(8);
        if (badUserId)
            reasons << m_context.languageText(IdentityText::UserIdCharacters);
        MessageRequest message;
        message.caption = kMessageCaption;
        message.title = m_context.languageText(IdentityText::Save);
        message.text = reasons.join(kLineBreak + kLineBreak);
        message.okText = m_context.languageText(29);
        message.isError = true;
        m_context.userDialogs().askMessage(message);
        (missing.isEmpty() ? m_userIdEdit : missing.first())->setFocus(Qt::OtherFocusReason);
        return;
    }

    const data::UserIdentity before = user;
    user.setFirstName(m_firstNameEdit->text().trimmed());
    user.setLastName(m_lastNameEdit->text().trimmed());
    user.setEmail(m_emailEdit->text().trimmed());
    if (!user.userIdFromOrganisation())
        user.setOwnUserId(data::storedUserId(m_userIdEdit->text().trimmed()));
    try {
        settings->saveSettings();
    } catch (const std::exception& error) {
        // Nothing the file does not hold counts as saved.
        user = before;
        m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
        return;
    }
    fillIdentity();
    m_identityStatus->setText(m_context.languageText(IdentityText::Saved));
}

void SettingsPage::markField(QLineEdit* field, bool wrong)
{
    field->setProperty("styleLookup", wrong ? QStringLiteral("fieldError") : QString());
    field->style()->unpolish(field);
    field->style()->polish(field);
}

bool SettingsPage::isShowing() const
{
    const auto* stack = qobject_cast<const QStackedWidget*>(parentWidget());
    return stack ? stack->currentWidget() == this : isVisible();
}

void SettingsPage::saveSettings()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    try {
        settings->saveSettings();
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Language and shredder flags: each change is in the settings file at once, so a crash loses none of them.

void SettingsPage::selectLanguage(int index)
{
    // Only the user's own choice on this page counts; filling the box while another page shows is no choice.
    data::QuorvelSettings* settings = m_context.settings();
    if (index < 0 || !settings || !isShowing())
        return;
    settings->setLanguage(m_languageBox->itemText(index));
    emit languageChosen(index);
    fillFromSettings();
    saveSettings();
}

void SettingsPage::onDeleteAtStartToggled(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        settings->setDeleteAtStartup(checked);
        saveSettings();
    }
}

void SettingsPage::onSealOutputToggled(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        settings->setSealOutput(checked);
        saveSettings();
    }
}

void SettingsPage::onRequireSealToggled(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        settings->setRequireSeal(checked);
        saveSettings();
    }
}

void SettingsPage::onAppearanceChosen(int index)
{
    const auto appearance = static_cast<data::Appearance>(m_appearanceBox->itemData(index).toInt());
    Theme::applyAppearance(forcedScheme(appearance));
    if (data::QuorvelSettings* settings = m_context.settings()) {
        settings->setAppearance(appearance);
        saveSettings();
    }
}

void SettingsPage::onDeleteAtExitToggled(bool checked)
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        settings->setDeleteAtExit(checked);
        saveSettings();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Wipe now

void SettingsPage::wipeDecryptedFiles()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    const QString folder = settings->paths().decryptedDir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.languageText(24);
    question.text = m_context.languageText(249);
    question.okText = m_context.languageText(110);
    question.cancelText = m_context.languageText(111);
    if (!m_context.userDialogs().askMessage(question))
        return;

    bool wiped = false;
    // Nothing or one file needs neither a wait window nor a thread.
    if (countFiles(folder) < 2) {
        try {
            wiped = m_wipeFolder(folder);
        } catch (const std::exception& error) {
            m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
            emit decryptedFilesChanged();
            return;
        }
    } else {
        wiped = wipeWithWaitWindow(folder);
    }
    emit decryptedFilesChanged();
    m_context.userDialogs().showInfo(m_context.languageText(wiped ? 247 : 248));
}

bool SettingsPage::wipeWithWaitWindow(const QString& folder)
{
    const auto wipe = m_wipeFolder;
    return runWhileWaiting(m_context.userDialogs(), m_context.languageText(36), m_context.languageText(250),
                           [wipe, folder] {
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
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        platform::showInExplorer(
            folder,
            tellNothingOpened(
                m_context.userDialogs(), [this](int number) { return m_context.languageText(number); }, folder));
}

void SettingsPage::showDecryptedFiles()
{
    if (data::QuorvelSettings* settings = m_context.settings())
        showFolder(settings->paths().decryptedDir());
}

void SettingsPage::showDocumentsFolder()
{
    m_documentsFolderLink->clearFill();
    showFolder(QDir::fromNativeSeparators(m_documentsPath->text()));
}

void SettingsPage::showSettingsFolder()
{
    m_settingsFolderLink->clearFill();
    showFolder(QDir::fromNativeSeparators(m_settingsPath->text()));
}

void SettingsPage::changeDocumentsFolder()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings || settings->portable())
        return;
    const QString chosen = m_context.userDialogs().chooseFolder(
        m_context.languageText(167), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    if (chosen.isEmpty())
        return;
    const QString previous = settings->paths().documentsDir();
    try {
        // The working folders go directly below the chosen root; a folder that cannot be made changes nothing.
        settings->paths().setupFolders(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()), false);
    } catch (const std::exception& error) {
        m_context.userDialogs().showPlainMessage(QString::fromUtf8(error.what()));
        return;
    }
    m_documentsPath->setText(QDir::toNativeSeparators(settings->paths().documentsDir()));
    m_settingsPath->setText(QDir::toNativeSeparators(settings->installedSettingsFolder()));
    applyTexts();
    saveSettings();
    offerToMoveDocuments(previous, settings->paths().documentsDir());
    emit decryptedFilesChanged();
}

void SettingsPage::offerToMoveDocuments(const QString& previous, const QString& current)
{
    // Packages, backups and exports left behind would be stranded where the program no longer looks.
    const data::DocumentsMove move(previous, current);
    const int waiting = move.countFiles();
    if (waiting == 0)
        return;
    MessageRequest question;
    question.caption = kMessageCaption;
    question.title = m_context.languageText(167);
    question.text = m_context.languageText(532).arg(waiting) + QStringLiteral("\r\n\r\n")
        + QDir::toNativeSeparators(previous) + QStringLiteral("\r\n→ ") + QDir::toNativeSeparators(current);
    question.okText = m_context.languageText(533);
    question.cancelText = m_context.languageText(534);
    if (!m_context.userDialogs().askMessage(question))
        return;
    const data::DocumentsMove::Outcome outcome = moveWithWaitWindow(move);
    QString report = m_context.languageText(543).arg(outcome.moved);
    if (!outcome.failures.isEmpty())
        report += QStringLiteral("\r\n\r\n") + m_context.languageText(545) + QStringLiteral("\r\n")
            + outcome.failures.join(QStringLiteral("\r\n"));
    m_context.userDialogs().showPlainMessage(report);
}

data::DocumentsMove::Outcome SettingsPage::moveWithWaitWindow(const data::DocumentsMove& move)
{
    return runWhileWaiting(m_context.userDialogs(), m_context.languageText(36), m_context.languageText(544),
                           [move] { return move.run(); });
}

void SettingsPage::showInstallationFolder()
{
    data::QuorvelSettings* settings = m_context.settings();
    if (!settings)
        return;
    const QString folder = QFileInfo(settings->portableSettingsFolder()).absolutePath() + QLatin1Char('/');
    platform::showInExplorer(
        folder,
        tellNothingOpened(
            m_context.userDialogs(), [this](int number) { return m_context.languageText(number); }, folder));
}

void SettingsPage::openUpdatePage()
{
    if (data::QuorvelSettings* settings = m_context.settings()) {
        const QString address = updatePageAddress(*settings);
        if (!address.isEmpty())
            platform::openWithShell(address);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// File associations

void SettingsPage::showFileAssociations(bool packages, bool contactLists)
{
    const QSignalBlocker blockPackages(m_packageFilesBox);
    const QSignalBlocker blockContactLists(m_contactListFilesBox);
    m_packageFilesBox->setChecked(packages);
    m_contactListFilesBox->setChecked(contactLists);
    m_packagesApplied = packages;
    m_contactListsApplied = contactLists;
}

bool SettingsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_packageFilesBox)
            applyPackageAssociation();
        else if (watched == m_contactListFilesBox)
            applyContactListAssociation();
    }
    return QWidget::eventFilter(watched, event);
}

void SettingsPage::hideEvent(QHideEvent* event)
{
    // Leaving the page (or closing the window) with the focus still on a box applies it too.
    applyPackageAssociation();
    applyContactListAssociation();
    QWidget::hideEvent(event);
}

void SettingsPage::applyPackageAssociation()
{
    applyAssociation(m_packageFilesBox, m_packagesApplied, false);
}

void SettingsPage::applyContactListAssociation()
{
    applyAssociation(m_contactListFilesBox, m_contactListsApplied, true);
}

// A state already in place is not written again: the machine-wide part may ask for the administrator password, and
// nobody wants to be asked each time the focus passes a box.
void SettingsPage::applyAssociation(QCheckBox* box, bool& applied, bool contactLists)
{
    const bool wanted = box->isChecked();
    if (wanted == applied)
        return;
    applied = wanted;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const platform::AssociationOutcome outcome = contactLists ? platform::applyContactListFileAssociation(wanted)
                                                              : platform::applyPackageFileAssociation(wanted);
    QGuiApplication::restoreOverrideCursor();

    QStringList problems;
    if (!outcome.user)
        problems << m_context.languageText(TextId::RegistrationFailed) + QLatin1Char(' ')
                + QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    if (outcome.machine == platform::MachineOutcome::Refused)
        problems << m_context.languageText(wanted ? TextId::MachineRegistrationRefused : TextId::MachineRemovalRefused);
    else if (outcome.machine == platform::MachineOutcome::Failed)
        problems << m_context.languageText(TextId::RegistrationFailed) + QLatin1Char(' ') + outcome.machineDetail;
    if (!problems.isEmpty())
        m_context.userDialogs().showInfo(problems.join(kLineBreak));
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
    QString code = QStringLiteral("2");
    if (language == QLatin1String("deutsch"))
        code = QStringLiteral("1");
    else if (language == QLatin1String("italiano"))
        code = QStringLiteral("3");
    QUrl address(settings.updateServer().trimmed(), QUrl::StrictMode);
    if (!isWebAddress(address))
        return {};
    QString path = address.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    address.setPath(path + QStringLiteral("/quorvel/quorvelupdates.php"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("AppId"), QStringLiteral("2"));
    query.addQueryItem(QStringLiteral("AppVer"), settings.version());
    query.addQueryItem(QStringLiteral("lng"), code);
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
    return plain ? mail : QString();
}

void openMakerWeb(const data::QuorvelSettings& settings)
{
    if (const QString address = makerWebAddress(settings); !address.isEmpty())
        platform::openWithShell(address);
}

void openMakerMail(const data::QuorvelSettings& settings)
{
    if (const QString mail = makerMailAddress(settings); !mail.isEmpty())
        platform::openWithShell(QStringLiteral("mailto:") + mail);
}

} // namespace quorvel::ui
