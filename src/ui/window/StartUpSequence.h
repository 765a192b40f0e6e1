#pragma once

#include <QString>

namespace quorvel::data {
class LanguageTexts;
}

namespace quorvel::ui {

class ContactToolsDrawer;
class FirstRunPage;
class MainWindow;
class SettingsPage;
class StartPage;
class WindowProfile;
struct MainWindowOptions;

// The main window's start: an empty window, then the profile (settings, contact store, login), then either the
// first-run screen or the pages filled from the stored settings and the files named on the command line. The
// first-run screen's confirmation saves the user's name and runs the start again.
class StartUpSequence
{
public:
    // What the start fills besides the window itself.
    struct Parts
    {
        MainWindow& window;
        WindowProfile& profile;
        data::LanguageTexts& lang;
        const MainWindowOptions& options;
        StartPage& startPage;
        FirstRunPage& firstRunPage;
        SettingsPage& settingsPage;
        ContactToolsDrawer& contactTools;
    };

    explicit StartUpSequence(const Parts& parts);

    // Shows what failed instead of throwing; a failure before the window was shown ends the program.
    void run();
    void confirmFirstRun();
    // True when the start failed before the window was shown.
    bool failedBeforeShown() const { return m_failedBeforeShown; }

private:
    void runSteps();
    void showEmptyWindow();
    void showProfile();
    void openOrCreateContactDatabase();
    void wipeReceivedFilesInBackground();
    void fillLanguageBoxes();
    QString contactsDatabasePath() const;

    Parts m_parts;
    MainWindow& m_window;
    WindowProfile& m_profile;
    bool m_failedBeforeShown = false;
};

} // namespace quorvel::ui
