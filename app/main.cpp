// quorvel: the desktop application.
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "OutputFolder.h"
#include "QuorvelSettings.h"
#include "SecretMemory.h"
#include "SingleInstance.h"
#include "WorkerThreads.h"
#include "dialogs/WaitDialog.h"
#include "dialogs/WidgetDialogs.h"
#include "widgets/Theme.h"
#include "window/InstallationCheck.h"
#include "window/MainWindow.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>

#include <cstdio>

using quorvel::TextId;

namespace {

// Without a display Qt would abort with a page of plugin diagnostics; one line says more.
bool displayAvailable()
{
#if defined(Q_OS_LINUX)
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

const char* const kVersion = "2.3.0.2";

// Answered before any window or display is needed, so that the manual and scripts can ask.
const char* const kUsage = R"(Usage: quorvel [FILE]
Starts the window of quorvel 256. FILE, a package (.aes), a contact list (.pwl) or a
company list (.cpwl), is opened at start.

Options:
  --check-installation [--contacts-password-file FILE] [--decrypt PACKAGE --contact NAME]
                  Checks the installation without a window: prints the deployment file
                  (organisation.ini) and the layout found (portable, installed, none), the
                  settings file, the documents folder and the language database; with the
                  contact-database password (first line of FILE) lists the contacts, and
                  with --decrypt opens PACKAGE with the named contact's password. Needs a
                  display or QT_QPA_PLATFORM=offscreen.
  -h, --help      Show this help.
  --version       Show the version.

Exit status: 0 success; 1 no display, the start failed (the documents folder cannot be
used), or a step of --check-installation failed; 2 usage error.
The command-line program quorvel-cli encrypts and decrypts without a window.
)";

// Only the first argument counts, as for the file to open: "quorvel ./--help" opens a file of that name.
bool answersWithoutWindow(int argc, char** argv, int& status)
{
    if (argc < 2)
        return false;
    const QByteArray first(argv[1]);
    if (first == "--help" || first == "-h") {
        std::fputs(kUsage, stdout);
        status = 0;
        return true;
    }
    if (first == "--version") {
        std::printf("quorvel %s\n", kVersion);
        status = 0;
        return true;
    }
    return false;
}

QStringList absolutePaths(const QStringList& arguments)
{
    QStringList paths;
    for (const QString& argument : arguments)
        paths << QDir::current().absoluteFilePath(argument);
    return paths;
}

// Files the workers had not finished when the window closed go with it, not into the user's folders.
void removeUnfinishedFiles()
{
    quorvel::platform::removeOwnTemporaries();
}

} // namespace

int main(int argc, char** argv)
{
    // Passwords and messages never end up in a core file.
    quorvel::platform::disableCoreDumps();
    if (int status = 0; answersWithoutWindow(argc, argv, status))
        return status;
    if (!displayAvailable()) {
        std::fprintf(stderr, "quorvel: no display found; run the command-line program instead: quorvel-cli --help\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("quorvel 256"));
    QApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    // Lets the desktop match the window with the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUORVEL_APP_ID));
    if (quorvel::ui::isInstallationCheck(app.arguments())) {
        const int checked = quorvel::ui::runInstallationCheck(app.arguments());
        quorvel::WorkerThreads::joinAll();
        return checked;
    }
    // A second start of the same profile hands its files to the running window and ends.
    const QStringList files = absolutePaths(app.arguments().mid(1));
    quorvel::platform::SingleInstance instance(
        quorvel::data::QuorvelSettings::profileFolder(*quorvel::platform::createKnownFolders()));
    switch (instance.claim(files)) {
    case quorvel::platform::SingleInstance::Role::HandedOver:
        return 0;
    case quorvel::platform::SingleInstance::Role::Unreachable:
        std::fprintf(stderr, "quorvel: the program already runs for this profile but does not answer: %s\n",
                     qPrintable(instance.problem()));
        return 1;
    case quorvel::platform::SingleInstance::Role::TooManyFiles:
        std::fprintf(stderr, "quorvel: %s; nothing was opened. Open them in smaller groups.\n",
                     qPrintable(instance.problem()));
        return 1;
    case quorvel::platform::SingleInstance::Role::Alone:
        std::fprintf(stderr,
                     "quorvel: no private folder for the running-window lock (%s); this window runs on its own and "
                     "later starts open windows of their own\n",
                     qPrintable(instance.problem()));
        break;
    case quorvel::platform::SingleInstance::Role::Primary:
        break;
    }
    quorvel::ui::Theme::applyTo(app);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &removeUnfinishedFiles);

    int status = 0;
    {
        quorvel::data::LanguageTexts lang;
        quorvel::ui::MainWindow* form = nullptr;
        quorvel::ui::WidgetDialogs dialogs;
        dialogs.setTexts([&form, &lang](TextId number) {
            return form ? form->languageText(number) : lang.getText(QStringLiteral("english"), number);
        });

        quorvel::ui::MainWindowOptions options;
        options.arguments = files;
        quorvel::ui::MainWindow window(lang, dialogs, options);
        QObject::connect(&instance, &quorvel::platform::SingleInstance::filesReceived, &window,
                         [&window](const QStringList& handed) {
                             window.bringToFront();
                             window.openFiles(handed);
                         });
        form = &window;
        dialogs.setOwner(&window);
        // One wait window exists for the application's life; every wait flow shows its own.
        quorvel::ui::WaitDialog wait(&window);
        wait.hide();

        // A start that failed has said why; without a window there is nothing left to run.
        status = window.startFailed() ? 1 : QApplication::exec();
        form = nullptr;
    }
    quorvel::WorkerThreads::joinAll();
    removeUnfinishedFiles();
    return status;
}
