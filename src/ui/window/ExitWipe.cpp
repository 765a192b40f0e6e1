#include "window/ExitWipe.h"

#include "SecureWipe.h"
#include "WorkerThreads.h"
#include "dialogs/IDialogs.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>

namespace quorvel::ui {

ExitWipe::ExitWipe(IDialogs& dialogs, WipeFolder wipe)
    : m_dialogs(dialogs)
    , m_wipe(std::move(wipe))
{
}

void ExitWipe::wipeQuietly(const QString& folder) const
{
    try {
        m_wipe(folder);
    } catch (...) {
        // A file held open by another program stays; the window closes all the same.
    }
}

void ExitWipe::run(const QString& folder, const QString& waitTitle, const QString& waitText)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Closing stays immediate for the usual case of nothing or one file.
    if (countFiles(folder) < 2) {
        wipeQuietly(folder);
        return;
    }

    const std::unique_ptr<WaitWindow> wait = m_dialogs.showWait(waitTitle, waitText);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    const ResultDispatcher dispatch = defaultDispatcher();
    WorkerThreads::start([this, folder, waiting, dispatch] {
        wipeQuietly(folder);
        // Runs on the window's thread, where the loop lives; the loop outlives the worker's call.
        dispatch([waiting] {
            if (waiting)
                waiting->quit();
        });
    });
    loop.exec();
}

} // namespace quorvel::ui
