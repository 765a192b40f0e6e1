#pragma once

#include <QString>

#include <functional>

namespace quorvel::ui {

class IDialogs;

// Wipes the received-files folder as the window closes. One file or none goes at once; more run on a worker
// while a wait window says why the program has not ended yet.
class ExitWipe
{
public:
    using WipeFolder = std::function<bool(const QString& folder)>;

    ExitWipe(IDialogs& dialogs, WipeFolder wipe);

    // Returns when the wipe has ended, whether it removed everything or gave up on a file held open elsewhere.
    void run(const QString& folder, const QString& waitTitle, const QString& waitText);

private:
    void wipeQuietly(const QString& folder) const;

    IDialogs& m_dialogs;
    WipeFolder m_wipe;
};

} // namespace quorvel::ui
