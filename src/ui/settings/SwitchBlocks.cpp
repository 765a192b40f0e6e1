/*
 * Implements three settings blocks: the shredder (two check boxes, a wipe-now and a show-folder
 * button), the seal (two check boxes) and the appearance (a combo box). load copies the values in
 * with signals blocked, so showing a profile never emits changed, and save copies them back into
 * the settings object. A toggle or choice by the user emits SettingsBlock::changed, on which the
 * page saves. The shredder's buttons only emit signals for the page, while an appearance choice
 * also recolours the window through Theme before changed is emitted.
 */
#include "settings/SwitchBlocks.h"

#include "QuorvelSettings.h"
#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace quorvel::ui {
namespace {

// Every toggle that is not blocked, whether by the user or by code, is reported as the block's
// changed signal.
QCheckBox* makeSwitch(const QString& name, SettingsBlock* block)
{
    auto* box = new QCheckBox(block);
    box->setObjectName(name);
    QObject::connect(box, &QCheckBox::toggled, block, &SettingsBlock::changed);
    return box;
}

// QSignalBlocker silences toggled until it leaves scope, so a loaded value is shown without
// emitting changed.
void showChecked(QCheckBox* box, bool checked)
{
    const QSignalBlocker blocker(box);
    box->setChecked(checked);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Shredder

ShredderBlock::ShredderBlock(QWidget* parent)
    : SettingsBlock(QStringLiteral("decryptedFilesBlock"), QStringLiteral("decryptedFilesTitle"), parent)
{
    auto* row = new QHBoxLayout();
    auto* checks = new QVBoxLayout();
    m_deleteAtStartBox = makeSwitch(QStringLiteral("deleteAtStartBox"), this);
    m_deleteAtExitBox = makeSwitch(QStringLiteral("deleteAtExitBox"), this);
    checks->addWidget(m_deleteAtStartBox);
    checks->addWidget(m_deleteAtExitBox);
    // Stretch 1 lets the check boxes take the spare width and pushes both buttons to the right
    // edge.
    row->addLayout(checks, 1);
    m_wipeButton = makeHoverIconButton(QStringLiteral("wipeButton"), QStringLiteral("shredder"), this);
    m_showDecryptedFilesButton
        = makeHoverIconButton(QStringLiteral("showDecryptedFilesButton"), QStringLiteral("folder-search"), this);
    // AlignTop keeps the buttons level with the first check box instead of centred against the
    // two.
    row->addWidget(m_wipeButton, 0, Qt::AlignTop);
    row->addWidget(m_showDecryptedFilesButton, 0, Qt::AlignTop);
    body()->addLayout(row);
    // The buttons are relayed as the block's own signals; the block performs neither action.
    connect(m_wipeButton, &ActionButton::clicked, this, &ShredderBlock::wipeRequested);
    connect(m_showDecryptedFilesButton, &ActionButton::clicked, this, &ShredderBlock::showFolderRequested);
}

void ShredderBlock::load(const data::QuorvelSettings& settings)
{
    showChecked(m_deleteAtStartBox, settings.deleteAtStartup());
    showChecked(m_deleteAtExitBox, settings.deleteAtExit());
}

void ShredderBlock::save(data::QuorvelSettings& settings) const
{
    settings.setDeleteAtStartup(m_deleteAtStartBox->isChecked());
    settings.setDeleteAtExit(m_deleteAtExitBox->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------
// Seal

SealBlock::SealBlock(QWidget* parent)
    : SettingsBlock(QStringLiteral("sealBlock"), QStringLiteral("sealTitle"), parent)
{
    m_sealOutputBox = makeSwitch(QStringLiteral("sealOutputBox"), this);
    m_requireSealBox = makeSwitch(QStringLiteral("requireSealBox"), this);
    body()->addWidget(m_sealOutputBox);
    body()->addWidget(m_requireSealBox);
}

void SealBlock::load(const data::QuorvelSettings& settings)
{
    showChecked(m_sealOutputBox, settings.sealOutput());
    showChecked(m_requireSealBox, settings.requireSeal());
}

void SealBlock::save(data::QuorvelSettings& settings) const
{
    settings.setSealOutput(m_sealOutputBox->isChecked());
    settings.setRequireSeal(m_requireSealBox->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------
// Appearance

AppearanceBlock::AppearanceBlock(IWindowContext& context, QWidget* parent)
    : SettingsBlock(QStringLiteral("appearanceBlock"), QStringLiteral("appearanceTitle"), parent)
    , m_context(context)
{
    m_appearanceBox = new QComboBox(this);
    m_appearanceBox->setObjectName(QStringLiteral("appearanceBox"));
    // A combo box is read with its current choice; the title labels it for assistive technology.
    title()->setBuddy(m_appearanceBox);
    m_appearanceBox->setMinimumWidth(200);
    // Each item carries its enum value as data, so load and save look items up by value;
    // applyTexts, however, names them by position, so this order must match its text list.
    for (const data::Appearance choice :
         {data::Appearance::FollowDesktop, data::Appearance::Light, data::Appearance::Dark})
        m_appearanceBox->addItem(QString(), static_cast<int>(choice));
    auto* row = new QHBoxLayout();
    row->addWidget(m_appearanceBox);
    row->addStretch(1);
    body()->addLayout(row);
    // activated fires only on a user's choice, never on setCurrentIndex, so loading a profile does
    // not recolour the window.
    connect(m_appearanceBox, &QComboBox::activated, this, &AppearanceBlock::choose);
}

void AppearanceBlock::choose(int index)
{
    // forcedScheme turns FollowDesktop into no scheme and Light or Dark into the scheme to force.
    const auto appearance = static_cast<data::Appearance>(m_appearanceBox->itemData(index).toInt());
    Theme::applyAppearance(forcedScheme(appearance));
    emit changed();
}

void AppearanceBlock::load(const data::QuorvelSettings& settings)
{
    const QSignalBlocker blocker(m_appearanceBox);
    // findData gives -1 for a value not in the list, which leaves the box with no selection.
    m_appearanceBox->setCurrentIndex(m_appearanceBox->findData(static_cast<int>(settings.appearance())));
}

void AppearanceBlock::save(data::QuorvelSettings& settings) const
{
    // With no selection the stored appearance is kept instead of being overwritten with the 0 of
    // empty item data.
    if (m_appearanceBox->currentIndex() >= 0)
        settings.setAppearance(static_cast<data::Appearance>(m_appearanceBox->currentData().toInt()));
}

void AppearanceBlock::applyTexts()
{
    // Language text numbers for the three items in the order the constructor added them; the loop
    // indexes this array by item position, so it needs an entry for every item.
    const int appearanceTexts[] = {529, 530, 531};
    for (int i = 0; i < m_appearanceBox->count(); ++i)
        m_appearanceBox->setItemText(i, m_context.languageText(appearanceTexts[i]));
    // The box takes the title's text as its accessible name, so this must run after the title got
    // its language text.
    m_appearanceBox->setAccessibleName(title()->text());
}

void ShredderBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::DecryptedFiles));
    m_deleteAtStartBox->setText(text(TextId::DeleteDecryptedAtStart));
    // The check boxes carry their texts as their own captions, unlike the buttons, which get
    // hints.
    m_deleteAtExitBox->setText(text(TextId::DeleteDecryptedAtExit));
    setHint(m_wipeButton, text(TextId::SecurelyDeleteDecrypted));
    setHint(m_showDecryptedFilesButton, text(TextId::Show));
}

void SealBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::Seal));
    m_sealOutputBox->setText(text(TextId::SealNewPackages));
    m_requireSealBox->setText(text(TextId::AcceptOnlySealed));
}

void AppearanceBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::Appearance));
}

} // namespace quorvel::ui
