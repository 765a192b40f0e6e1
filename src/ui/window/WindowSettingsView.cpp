/*
 * Adapts the settings object's view interface to the first-run and settings pages by passing each
 * call on to one or both of them. The identity goes to the first-run page, the documents folder
 * and the copy-to-PC button to the settings page, and the language list to both. applyLanguage
 * runs the callback given at construction.
 */
#include "window/WindowSettingsView.h"

#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "window/FirstRunPage.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

namespace quorvel::ui {

WindowSettingsView::WindowSettingsView(FirstRunPage& firstRun, SettingsPage& settings,
                                       std::function<void()> applyLanguage)
    : m_firstRun(firstRun)
    , m_settings(settings)
    , m_applyLanguage(std::move(applyLanguage))
{
}

void WindowSettingsView::setCopyToPcVisible(bool visible)
{
    m_settings.setCopyToPcOffered(visible);
}

void WindowSettingsView::showIdentity(const QString& firstName, const QString& lastName, const QString& email,
                                      bool portable)
{
    m_firstRun.showIdentity(firstName, lastName, email, portable);
}

void WindowSettingsView::showDocumentsFolder(const QString& folder)
{
    m_settings.showDocumentsFolder(folder);
}

void WindowSettingsView::setLanguageList(const QStringList& languages)
{
    m_firstRun.setLanguages(languages);
    // Both boxes get the same list, so selectLanguage can name the same entry in either of them.
    m_settings.setLanguageList(languages);
}

void WindowSettingsView::selectLanguage(data::LanguageBox box, const QString& language)
{
    // The first-run box applies its choice through its change handler; the settings box follows silently.
    if (box == data::LanguageBox::FirstRun) {
        m_firstRun.selectLanguage(language);
        return;
    }
    m_settings.showLanguage(language);
}

} // namespace quorvel::ui
