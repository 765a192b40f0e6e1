#pragma once

#include <QString>

namespace quorvel::ui {

class MainWindow;

// The main window's start: an empty window, then the profile (settings, contact store, login), then either the
// first-run screen or the pages filled from the stored settings and the files named on the command line. The
// first-run screen's confirmation saves the user's name and runs the start again.
class StartUpSequence
{
public:
    explicit StartUpSequence(MainWindow& window);

    // Shows what failed instead of throwing; a failure before the window was shown ends the program.
    void run();
    void confirmFirstRun();

private:
    void runSteps();
    void showEmptyWindow();
    void loadProfile();
    void showProfile();
    void openOrCreateContactDatabase();
    void wipeReceivedFilesInBackground();
    void fillLanguageBoxes();
    void applyWindowSize();
    QString contactsDatabasePath() const;

    MainWindow& m_window;
};

} // namespace quorvel::ui
