#pragma once

#include "IniFile.h"
#include "TextIds.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QProgressBar;

namespace quorvel::ui {

class IWindowContext;
class ProgressPage;

// --- the rules of a portable copy, free of the window ------------------------------------------------------------

// The folder proposed for a USB clone in `chosen`: "QuorvelWIN" unless that exists with something in it, else the
// first of "QuorvelWIN1", "QuorvelWIN2", ... that does not exist at all.
QString proposeCloneFolder(const QString& chosen);

// The dialog's check on OK: false for an empty path or a folder that cannot be created; a missing folder is created.
bool prepareCloneTarget(const QString& path);

// Which layout a copied settings file is adjusted for: a portable copy beside its program ("USB" set, no "Root" and
// no "documents"), or an installed copy ("USB" cleared, "Root" empty: the default documents folder).
enum class CopiedLayout { Portable, Installed };

// The entries of a settings file after that adjustment; every other entry stays as it was, in its order.
QList<data::IniEntry> adjustedSettings(const QString& settingsText, CopiedLayout layout);

// Reads, adjusts and rewrites a copied settings file; false with the reason in `error` when that fails.
bool adjustCopiedSettings(const QString& file, CopiedLayout layout, QString* error);

// The running program as it is copied: a self-contained folder (the program with "lib", "plugins" and "qt.conf" made
// by scripts/bundle.sh), or the program file alone.
struct ProgramFiles
{
    QString folder;
    QString programName;
    bool bundle = false;
    // Names in `folder` that make up the copy, the program file first.
    QStringList items;
};
ProgramFiles programFilesOf(const QString& programFile);

// --- the workflow behind the two clone buttons --------------------------------------------------------------------

// Creates a USB clone (program, settings, optionally contacts and all files) or copies a portable copy back into the
// installed layout of this user. The copy runs on a worker while the progress page shows how far it got; when it ends
// the settings page returns and the result is reported: the folder on success, what failed otherwise.
class PortableCopy : public QObject
{
    Q_OBJECT

public:
    // What the window lends the workflow.
    struct Host
    {
        std::function<bool()> openContactDatabase;
        // Stops (false) or starts (true) the contact-database password time-out.
        std::function<void(bool running)> passwordTimeout;
        std::function<void()> showProgressPage;
        std::function<void()> showSettingsPage;
        ProgressPage* progressPage = nullptr;
    };

    PortableCopy(IWindowContext& context, Host host, QObject* parent = nullptr);

    // The program that is copied; the running one unless set (tests copy a built bundle).
    void setProgramFile(const QString& path) { m_programFile = path; }
    QString programFile() const;
    // Where the PC clone puts the program; the user's desktop folder unless set.
    void setDesktopFolder(const QString& path) { m_desktopFolder = path; }
    QString desktopFolder() const;
    // Where the PC clone puts the program: the program file in the desktop folder, or a bundle's folder there.
    QString pcProgramTarget() const;

    // Copies still running.
    int runningCopies() const { return m_running; }

    // What one copy takes from the window before it starts, and what its worker reports back.
    struct Job;

    // The starters: true when the copy was started (its result is reported when it ends).
    bool cloneToUsb(const QString& target, bool copyContacts, bool copyFiles);
    bool cloneToPc(bool copyFiles);

public slots:
    void createUsbClone();
    void createPcClone();

signals:
    // A copy ended; `report` is what was shown to the user.
    void finished(bool success, const QString& target, const QString& report);

private:
    void start(const std::shared_ptr<Job>& job);
    void showProgress(int percent);
    void end(const std::shared_ptr<Job>& job);
    QString text(TextId number) const;

    IWindowContext& m_context;
    Host m_host;
    QString m_programFile;
    QString m_desktopFolder;
    // Lives on the progress page, which the window may tear down first.
    QPointer<QProgressBar> m_bar;
    int m_running = 0;
};

} // namespace quorvel::ui
