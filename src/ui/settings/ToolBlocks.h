#pragma once

#include "settings/SettingsBlock.h"

namespace quorvel::ui {

class ClickableLabel;
class IWindowContext;
class SvgIcon;

// The contact database tools: a new database and a backup; the window performs both.
class ContactDatabaseBlock : public SettingsBlock
{
    Q_OBJECT

public:
    explicit ContactDatabaseBlock(QWidget* parent);

    void load(const data::QuorvelSettings& /*settings*/) override { }
    void showLanguageTexts(const TextSource& text) override;
    void applyTexts() override;

signals:
    void newDatabaseRequested();
    void backupRequested();

private:
    ActionButton* m_newDatabaseButton;
    ActionButton* m_newDatabaseLink;
    QLabel* m_newDatabaseLabel;
    ActionButton* m_backupDatabaseButton;
};

// The program: its version and build date, the installation type (a link to the program folder) and the update check.
class ProgramBlock : public SettingsBlock
{
    Q_OBJECT

public:
    ProgramBlock(IWindowContext& context, QWidget* parent);

    void load(const data::QuorvelSettings& settings) override;
    void showLanguageTexts(const TextSource& text) override;
    void applyTexts() override;

signals:
    void showInstallationFolderRequested();
    void updatePageRequested();

private:
    IWindowContext& m_context;
    ActionButton* m_updateButton;
    QLabel* m_versionLabel;
    ClickableLabel* m_installationTypeLink;
    SvgIcon* m_portableIcon;
};

} // namespace quorvel::ui
