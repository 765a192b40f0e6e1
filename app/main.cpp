// quorvel: the desktop application.
#include "main.h"
#include "F_WaitForWipe.h"
#include "InstallationCheck.h"
#include "Theme.h"
#include "WidgetDialogs.h"
#include "WorkerThreads.h"
#include "languagedb.h"
#include "outputfolder.h"

#include <QApplication>

#include <cstdio>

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

// Files the workers had not finished when the window closed go with it, not into the user's folders.
void removeUnfinishedFiles()
{
    quorvel::platform::RemoveOwnTemporaries();
}

} // namespace

int main(int argc, char** argv)
{
    if (!displayAvailable()) {
        std::fprintf(stderr, "quorvel: no display found; run the command-line program instead: quorvel-cli --help\n");
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvel"));
    QApplication::setApplicationDisplayName(QStringLiteral("quorvel 256"));
    QApplication::setApplicationVersion(QStringLiteral("2.3.0.2"));
    if (quorvel::ui::IsInstallationCheck(app.arguments())) {
        const int checked = quorvel::ui::RunInstallationCheck(app.arguments());
        quorvel::WorkerThreads::JoinAll();
        return checked;
    }
    quorvel::ui::Theme::Apply(app);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &removeUnfinishedFiles);

    int status = 0;
    {
        quorvel::data::Tlang lang;
        quorvel::ui::TForm1* form = nullptr;
        quorvel::ui::WidgetDialogs dialogs;
        dialogs.SetTexts([&form, &lang](int number) {
            return form ? form->Text(number) : lang.GetText(QStringLiteral("english"), number);
        });

        quorvel::ui::TForm1Options options;
        options.arguments = app.arguments().mid(1);
        quorvel::ui::TForm1 window(lang, dialogs, options);
        form = &window;
        dialogs.SetOwner(&window);
        // One wait window exists for the application's life; every wait flow shows its own.
        quorvel::ui::TF_Wait wait(&window);
        wait.hide();

        status = QApplication::exec();
        form = nullptr;
    }
    quorvel::WorkerThreads::JoinAll();
    removeUnfinishedFiles();
    return status;
}
