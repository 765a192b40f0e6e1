#pragma once

#include "settings/SettingsBlock.h"

class QCheckBox;
class QComboBox;

namespace quorvel::ui {

class IWindowContext;

// The shredder for the decrypted-files folder: wipe at start, wipe at exit, and two buttons (wipe now, show the
// folder) whose actions the page performs.
class ShredderBlock : public SettingsBlock
{
    Q_OBJECT

public:
    explicit ShredderBlock(QWidget* parent);

    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    void save(data::QuorvelSettings& settings) const override;

signals:
    void wipeRequested();
    void showFolderRequested();

private:
    QCheckBox* m_deleteAtStartBox;
    QCheckBox* m_deleteAtExitBox;
    ActionButton* m_wipeButton;
    ActionButton* m_showDecryptedFilesButton;
};

// The seal: seal what is made, accept only what is sealed.
class SealBlock : public SettingsBlock
{
    Q_OBJECT

public:
    explicit SealBlock(QWidget* parent);

    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    void save(data::QuorvelSettings& settings) const override;

private:
    QCheckBox* m_sealOutputBox;
    QCheckBox* m_requireSealBox;
};

// The appearance: follow the desktop, light or dark. A choice recolours the window at once.
class AppearanceBlock : public SettingsBlock
{
    Q_OBJECT

public:
    AppearanceBlock(IWindowContext& context, QWidget* parent);

    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    void save(data::QuorvelSettings& settings) const override;
    void applyTexts() override;

private:
    void choose(int index);

    IWindowContext& m_context;
    QComboBox* m_appearanceBox;
};

} // namespace quorvel::ui
