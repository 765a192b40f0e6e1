/*
 * Shows the desktop's file associations for packages and contact lists in two check boxes and
 * applies the user's changes to the desktop. showRegistrations fills the boxes without signals and
 * records that state as already applied. After that, a box's change reaches the desktop only when
 * the box loses focus (caught by the event filter on both boxes) or when applyPending runs.
 * applyAssociation compares a box with its applied flag, so only a real difference calls the
 * platform, and it gathers any user-level or machine-level trouble into one info dialog.
 */
#include "settings/FileAssociationBlock.h"

#include "FileAssociation.h"
#include "QuorvelSettings.h"
#include "dialogs/IDialogs.h"
#include "widgets/PageWidgets.h"
#include "window/IWindowContext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QSignalBlocker>
#include <QStandardPaths>

namespace quorvel::ui {

FileAssociationBlock::FileAssociationBlock(IWindowContext& context, QWidget* parent)
    : SettingsBlock(QStringLiteral("fileAssociationBlock"), QStringLiteral("fileAssociationTitle"), parent)
    , m_context(context)
{
    m_packageFilesBox = new QCheckBox(this);
    m_packageFilesBox->setObjectName(QStringLiteral("packageFilesBox"));
    m_contactListFilesBox = new QCheckBox(this);
    m_contactListFilesBox->setObjectName(QStringLiteral("contactListFilesBox"));
    body()->addWidget(m_packageFilesBox);
    body()->addWidget(m_contactListFilesBox);
    // The block filters its own boxes' events so that a change is applied on focus-out, not on
    // every toggle.
    m_packageFilesBox->installEventFilter(this);
    m_contactListFilesBox->installEventFilter(this);
}

void FileAssociationBlock::showRegistrations(bool packages, bool contactLists)
{
    // With signals blocked, these programmatic checks do not reach anything connected to the
    // boxes' toggled signals.
    const QSignalBlocker blockPackages(m_packageFilesBox);
    const QSignalBlocker blockContactLists(m_contactListFilesBox);
    m_packageFilesBox->setChecked(packages);
    m_contactListFilesBox->setChecked(contactLists);
    // The shown state counts as applied, so a focus-out with no user change writes nothing.
    m_packagesApplied = packages;
    m_contactListsApplied = contactLists;
}

bool FileAssociationBlock::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == m_packageFilesBox)
            applyAssociation(m_packageFilesBox, m_packagesApplied, false);
        else if (watched == m_contactListFilesBox)
            applyAssociation(m_contactListFilesBox, m_contactListsApplied, true);
    }
    // The event is never consumed here, so the base filter still sees every focus-out.
    return SettingsBlock::eventFilter(watched, event);
}

void FileAssociationBlock::applyPending()
{
    applyAssociation(m_packageFilesBox, m_packagesApplied, false);
    applyAssociation(m_contactListFilesBox, m_contactListsApplied, true);
}

// A state already in place is not written again: the machine-wide part may ask for the administrator password, and
// nobody wants to be asked each time the focus passes a box.
void FileAssociationBlock::applyAssociation(QCheckBox* box, bool& applied, bool contactLists)
{
    const bool wanted = box->isChecked();
    if (wanted == applied)
        return;
    // The flag is updated before the platform call, so a failed apply is not tried again on the
    // next focus-out unless the box changes again.
    applied = wanted;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The third argument selects the pair: false for the package box and true for the contact-list
    // box, as both callers pass it.
    const platform::AssociationOutcome outcome = contactLists ? platform::applyContactListFileAssociation(wanted)
                                                              : platform::applyPackageFileAssociation(wanted);
    QGuiApplication::restoreOverrideCursor();

    QStringList problems;
    // A user-level failure names the generic data location, shown with native separators.
    if (!outcome.user)
        problems << m_context.languageText(TextId::RegistrationFailed) + QLatin1Char(' ')
                + QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    // A refusal gets a text that depends on whether the user registered or removed the
    // association; a failure carries the platform's own detail instead.
    if (outcome.machine == platform::MachineOutcome::Refused)
        problems << m_context.languageText(wanted ? TextId::MachineRegistrationRefused : TextId::MachineRemovalRefused);
    else if (outcome.machine == platform::MachineOutcome::Failed)
        problems << m_context.languageText(TextId::RegistrationFailed) + QLatin1Char(' ') + outcome.machineDetail;
    // All problems appear in one dialog, joined by line breaks; with none, no dialog appears.
    if (!problems.isEmpty())
        m_context.userDialogs().showInfo(problems.join(kLineBreak));
}

void FileAssociationBlock::showLanguageTexts(const TextSource& text)
{
    showLanguageText(title(), text(TextId::FileAssociation));
    m_packageFilesBox->setText(text(TextId::EncryptedPackageFiles));
    m_contactListFilesBox->setText(text(TextId::EncryptedContactLists));
}

} // namespace quorvel::ui
