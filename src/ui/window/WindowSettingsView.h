#pragma once

#include "SettingsView.h"

#include <functional>

namespace quorvel::ui {

class FirstRunPage;
class SettingsPage;

// Shows what the settings object reads on the window's pages: the identity and installation type on the
// first-run page, the documents folder, the copy-to-PC button and both language boxes.
class WindowSettingsView : public data::ISettingsView
{
public:
    WindowSettingsView(FirstRunPage& firstRun, SettingsPage& settings, std::function<void()> applyLanguage);

    void setCopyToPcVisible(bool visible) override;
    void showIdentity(const QString& firstName, const QString& lastName, const QString& email, bool portable) override;
    void showDocumentsFolder(const QString& folder) override;
    void setLanguageList(const QStringList& languages) override;
    void selectLanguage(data::LanguageBox box, const QString& language) override;
    void applyLanguage() override { m_applyLanguage(); }

private:
    FirstRunPage& m_firstRun;
    SettingsPage& m_settings;
    std::function<void()> m_applyLanguage;
};

} // namespace quorvel::ui
