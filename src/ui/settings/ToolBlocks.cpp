/*
 * Implements two blocks that hold no settings of their own. The contact-database block has an icon
 * button and a text link that both emit newDatabaseRequested and a third button that emits
 * backupRequested. The program block shows the program's name, its version with the build date in
 * the program language's long format, and whether the copy is installed or portable; its update
 * button and installation link emit signals for the page. applyTexts shows the update button only
 * when the window has a settings object with an update page address.
 */
#include "settings/ToolBlocks.h"

#include "LanguageTexts.h"
#include "QuorvelSettings.h"
#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QDate>
#include <QLocale>

namespace quorvel::ui {

// ---------------------------------------------------------------------------------------------------------------
// Contact database tools

ContactDatabaseBlock::ContactDatabaseBlock(QWidget* parent)
    : SettingsBlock(QStringLiteral("contactDatabaseBlock"), QStringLiteral("contactDatabaseTitle"), parent)
{
    auto* row = new QHBoxLayout();
    m_newDatabaseButton
        = makeHoverIconButton(QStringLiteral("newDatabaseButton"), QStringLiteral("database-zap"), this);
    // A link-style button beside the icon button, so the text can be clicked as well; both emit
    // the same request.
    m_newDatabaseLink = new ActionButton(QStringLiteral("newDatabaseLink"), this, false);
    m_newDatabaseLink->contentLayout()->setContentsMargins(0, 2, 0, 2);
    m_newDatabaseLabel = m_newDatabaseLink->addLabel(QStringLiteral("newDatabaseLabel"));
    // Gets the same hover treatment as the storage block's folder links.
    Theme::installHover(m_newDatabaseLink, Theme::Hover::StorageLink);
    m_backupDatabaseButton
        = makeHoverIconButton(QStringLiteral("backupDatabaseButton"), QStringLiteral("database-backup"), this);
    row->addWidget(m_newDatabaseButton);
    row->addWidget(m_newDatabaseLink, 1);
    row->addWidget(m_backupDatabaseButton);
    body()->addLayout(row);
    connect(m_newDatabaseButton, &ActionButton::clicked, this, &ContactDatabaseBlock::newDatabaseRequested);
    connect(m_newDatabaseLink, &ActionButton::clicked, this, &ContactDatabaseBlock::newDatabaseRequested);
    connect(m_backupDatabaseButton, &ActionButton::clicked, this, &ContactDatabaseBlock::backupRequested);
}

void ContactDatabaseBlock::applyTexts()
{
    // The link's accessible name mirrors its label, so this must run again after the label changes
    // language.
    m_newDatabaseLink->setAccessibleName(m_newDatabaseLabel->text());
}

// ---------------------------------------------------------------------------------------------------------------
// Program

ProgramBlock::ProgramBlock(IWindowContext& context, QWidget* parent)
    : SettingsBlock(QStringLiteral("programBlock"), QStringLiteral("programTitle"), parent)
    , m_context(context)
{
    // The heading is the fixed program name; showLanguageTexts leaves it untouched.
    title()->setText(QStringLiteral("quorvel 256"));
    // The heading shares its row with the update button.
    body()->removeWidget(title());
    auto* header = new QHBoxLayout();
    m_updateButton = makeHoverIconButton(QStringLiteral("updateButton"), QStringLiteral("refresh-cw"), this);
    header->addWidget(title(), 1);
    header->addWidget(m_updateButton);
    body()->addLayout(header);
    m_versionLabel = makeLabel(QStringLiteral("versionLabel"), this);
    body()->addWidget(m_versionLabel);
    auto* installRow = new QHBoxLayout();
    m_installationTypeLink = new ClickableLabel(QStringLiteral("installationTypeLink"), this);
    Theme::installHover(m_installationTypeLink, Theme::Hover::HandCursor);
    m_portableIcon = new SvgIcon(QStringLiteral("usb"), QColor(Theme::kAccent), 20, this);
    m_portableIcon->setObjectName(QStringLiteral("portableIcon"));
    // Hidden until load finds a portable copy.
    m_portableIcon->hide();
    installRow->addWidget(m_installationTypeLink);
    installRow->addWidget(m_portableIcon);
    installRow->addStretch(1);
    body()->addLayout(installRow);
    connect(m_installationTypeLink, &ClickableLabel::clicked, this, &ProgramBlock::showInstallationFolderRequested);
    connect(m_updateButton, &ActionButton::clicked, this, &ProgramBlock::updatePageRequested);
}

void ProgramBlock::load(const data::QuorvelSettings& settings)
{
    // A build date that is not in yyyy-MM-dd form gives an invalid QDate, and the parenthesis is
    // left out, leaving the trailing space.
    QString version = QStringLiteral("quorvel 256 V: ") + settings.version() + QLatin1Char(' ');
    const QDate built = QDate::fromString(settings.buildDate(), QStringLiteral("yyyy-MM-dd"));
    if (built.isValid())
        version += QLatin1Char('(') + data::languageLocale(settings.language()).toString(built, QLocale::LongFormat)
            + QLatin1Char(')');
    m_versionLabel->setText(version);
    // The installation type becomes the link's text, which applyTexts then copies into its
    // accessible name.
    m_installationTypeLink->setText(
        m_context.languageText(settings.portable() ? TextId::PortableInstallation : TextId::LocalInstallation));
    m_portableIcon->setVisible(settings.portable());
    applyTexts();
}

void ProgramBlock::applyTexts()
{
    m_installationTypeLink->setAccessibleName(m_installationTypeLink->text());
    m_portableIcon->setAccessibleName(m_context.languageText(TextId::PortableInstallation));
    const data::QuorvelSettings* settings = m_context.settings();
    // Without a settings object, or with an empty update page address, the button stays hidden.
    m_updateButton->setVisible(settings && !updatePageAddress(*settings).isEmpty());
}

void ContactDatabaseBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::Contacts));
    showLanguageText(m_newDatabaseLabel, text(TextId::CreateNewDatabase));
    setHint(m_newDatabaseButton, text(TextId::CreateNewDatabase));
    setHint(m_backupDatabaseButton, text(TextId::DatabaseBackupTitle));
}

void ProgramBlock::showLanguageTexts(const TextSource& text)
{
    // Only the update button's hint is translated; the title remains the program name.
    setHint(m_updateButton, text(TextId::Update));
}

} // namespace quorvel::ui
