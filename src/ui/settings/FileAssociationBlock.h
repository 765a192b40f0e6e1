#pragma once

#include "settings/SettingsBlock.h"

class QCheckBox;

namespace quorvel::ui {

class IWindowContext;

// The file associations: packages (".aes") and contact lists (".pwl", ".cpwl") opened by this program. The desktop
// holds the state, not the settings file; a box acts when the focus leaves it, so toggling back and forth changes
// nothing meanwhile.
class FileAssociationBlock : public SettingsBlock
{
    Q_OBJECT

public:
    FileAssociationBlock(IWindowContext& context, QWidget* parent);

    // Nothing of this block is in the settings object.
    void load(const data::QuorvelSettings& /*settings*/) override { }
    void showLanguageTexts(const TextSource& text) override;
    // Shows the desktop's registrations without applying them.
    void showRegistrations(bool packages, bool contactLists);
    // Applies a box whose state differs from what the desktop was last given (leaving the page does this too).
    void applyPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyAssociation(QCheckBox* box, bool& applied, bool contactLists);

    IWindowContext& m_context;
    QCheckBox* m_packageFilesBox;
    QCheckBox* m_contactListFilesBox;
    // The state each box last showed of the desktop (start-up) or applied to it.
    bool m_packagesApplied = false;
    bool m_contactListsApplied = false;
};

} // namespace quorvel::ui
