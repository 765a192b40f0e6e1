#include "window/WindowSettingsView.h"

#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "window/FirstRunPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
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
    m_firstRun.m_userFirstNameEdit->setText(firstName);
    m_firstRun.m_userLastNameEdit->setText(lastName);
    m_firstRun.m_userEmailEdit->setText(email);
    (portable ? m_firstRun.m_portableInstallationButton : m_firstRun.m_localInstallationButton)->setChecked(true);
}

void WindowSettingsView::showDocumentsFolder(const QString& folder)
{
    m_settings.showDocumentsFolder(folder);
}

void WindowSettingsView::setLanguageList(const QStringList& languages)
{
    QComboBox* box = m_firstRun.m_firstRunLanguageBox;
    {
        const QSignalBlocker blocker(box);
        box->clear();
        box->addItems(languages);
        box->setCurrentIndex(-1);
    }
    m_settings.setLanguageList(languages);
}

void WindowSettingsView::selectLanguage(data::LanguageBox box, const QString& language)
{
    // The first-run box applies its choice through its change handler; the settings box follows silently.
    if (box == data::LanguageBox::Settings) {
        m_settings.showLanguage(language);
        return;
    }
    QComboBox* combo = m_firstRun.m_firstRunLanguageBox;
    combo->setCurrentIndex(language.isEmpty() ? -1 : combo->findText(language));
}

} // namespace quorvel::ui
