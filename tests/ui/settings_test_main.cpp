// Entry point of the settings suites: an isolated home without a session bus (so no real file manager or browser is
// asked), then a widget application (offscreen in CTest).
#include "TestEnvironment.h"
#include "widgets/Theme.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    quorvel::test::isolateHome();
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The desktop's scheme is set, never asked: QUORVEL_SHOTS_SCHEME=dark draws every window dark, for pictures.
    quorvel::ui::Theme::setDesktopScheme(qgetenv("QUORVEL_SHOTS_SCHEME") == "dark" ? quorvel::ui::Theme::Scheme::Dark
                                                                                   : quorvel::ui::Theme::Scheme::Light);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
