#include "window/ExitWipe.h"

#include "SecureWipe.h"
#include "dialogs/IDialogs.h"
#include "dialogs/WaitingWork.h"

#include <QFileInfo>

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

    runWhileWaiting(m_dialogs, waitTitle, waitText, [this, folder] {
        wipeQuietly(folder);
        return true;
    });
}

} // namespace quorvel::ui
