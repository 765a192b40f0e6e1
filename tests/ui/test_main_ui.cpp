// Test entry point for the GUI suite: an isolated home, then a widget application (offscreen in CTest).
#include "TestEnvironment.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    quorvel::test::isolateHome();
    // Listing the tests at build time runs without a display as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The desktop's scheme is set, never asked: QUORVEL_SHOTS_SCHEME=dark draws every window dark, for pictures.
    quorvel::ui::Theme::setDesktopScheme(qgetenv("QUORVEL_SHOTS_SCHEME") == "dark" ? quorvel::ui::Theme::Scheme::Dark
                                                                                   : quorvel::ui::Theme::Scheme::Light);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
