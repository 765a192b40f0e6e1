// Test entry point for the platform suite: pictures and icons need a GUI application.
#include "FileUtils.h"
#include "TestEnvironment.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    const QString home = quorvel::test::isolateHome();
    // Tests may run as root: machine-wide registrations must never reach the real system folder.
    quorvel::platform::setMachineRegistrationRoot(home + "/machine-share");
    // Also when the test list is read at build time, where no display exists.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
