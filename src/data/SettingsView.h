#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::data {

// The two language boxes of the main window: the first-run screen's and the settings page's.
enum class LanguageBox { FirstRun, Settings };

// What loading the settings has to show in the main window. The data layer never touches a control; the window
// implements this and applies the values. Every call defaults to doing nothing.
class ISettingsView
{
public:
    virtual ~ISettingsView() = default;

    // The copy-to-PC button, offered when a portable copy runs on a computer without an installed copy.
    virtual void setCopyToPcVisible(bool /*visible*/) { }
    // The identity found in the settings file, for the first-run edits and the installation-type choice.
    virtual void showIdentity(const QString& /*firstName*/, const QString& /*lastName*/, const QString& /*email*/,
                              bool /*portable*/)
    {
    }
    virtual void showDocumentsFolder(const QString& /*folder*/) { }
    // Fills both language boxes with these names, nothing selected.
    virtual void setLanguageList(const QStringList& /*languages*/) { }
    // Selects the entry equal to the name; no entry when the name is empty or not listed.
    virtual void selectLanguage(LanguageBox /*box*/, const QString& /*language*/) { }
    // Re-applies the language texts to every control.
    virtual void applyLanguage() { }
};

} // namespace quorvel::data
