#pragma once

#include "WorkerThreads.h"
#include "dialogs/IDialogs.h"

#include <QEventLoop>
#include <QPointer>
#include <QString>

#include <memory>

namespace quorvel::ui {

// Runs work on a worker thread while a wait window with the two lines is shown, the window's events keep flowing,
// and returns what the work returned. The work must not throw: it runs on a thread of its own.
template <typename Work>
auto runWhileWaiting(IDialogs& dialogs, const QString& firstLine, const QString& secondLine, Work work)
    -> decltype(work())
{
    using Result = decltype(work());
    const std::unique_ptr<WaitWindow> wait = dialogs.showWait(firstLine, secondLine);
    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    auto result = std::make_shared<Result>();
    const ResultDispatcher dispatch = defaultDispatcher();
    WorkerThreads::start([work = std::move(work), result, waiting, dispatch]() mutable {
        Result done = work();
        // Handed over on the window's thread, where the loop lives; the loop outlives the worker's call.
        dispatch([result, &done, waiting] {
            *result = std::move(done);
            if (waiting)
                waiting->quit();
        });
    });
    loop.exec();
    return std::move(*result);
}

} // namespace quorvel::ui
