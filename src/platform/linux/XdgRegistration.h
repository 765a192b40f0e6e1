#pragma once

// File-type registration on a freedesktop desktop, shared by the per-user and the machine-wide registration.
// The pieces map onto the program's own notions: an extension becomes a MIME type with a glob (shared-mime-info
// package), a handler (ProgID) becomes a desktop entry, and the extension's handler is the MIME type's default
// application in a mimeapps.list.

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::platform::xdg {

// ".aes" for "aes" or ".aes"; nothing for an empty extension or one with characters a glob or a file name could
// misread.
std::optional<QString> normalizedExtension(const QString& extension);

// The MIME type registered for a normalized extension, e.g. "application/x-quorvel-aes".
QString mimeTypeForExtension(const QString& extension);

// The desktop entry (file name) that stands for a handler, e.g. "quorvel-encryptedfile.desktop".
QString desktopIdForProgId(const QString& progId);
inline const QString CommonDesktopId = QStringLiteral("quorvel.desktop");

// Whether a desktop entry was written by this program.
bool isOwnDesktopId(const QString& desktopId);

// The Exec value that starts `programPath` with `argumentText`, following the Desktop Entry quoting rules; "%1",
// quoted or not, becomes the file field code %f.
QString execLine(const QString& programPath, const QString& argumentText);

// The running program file.
QString runningProgramPath();

class Registration
{
public:
    Registration(QString dataFolder, QString mimeAppsFile);

    // The current user's folders ($XDG_DATA_HOME, $XDG_CONFIG_HOME/mimeapps.list).
    static Registration forUser();
    // A machine-wide data folder such as /usr/local/share, with its applications/mimeapps.list.
    static Registration forMachine(const QString& dataFolder);

    bool hasFileType(const QString& extension) const;
    // Writes the extension's MIME type with its glob, its comment and the bundled icon `iconIndex`. When
    // `keepComment` is set, a comment already registered for it stays.
    bool writeFileType(const QString& extension, const QString& comment, int iconIndex, bool keepComment);
    // Deletes the extension's MIME type, its icon and its default-application line.
    bool removeFileType(const QString& extension);

    bool hasHandler(const QString& desktopId) const;
    // Writes a hidden desktop entry that opens `mimeType`; the MIME types it already opened are kept.
    bool writeHandler(const QString& desktopId, const QString& name, const QString& comment, const QString& iconName,
                      const QString& exec, const QString& mimeType);
    bool removeHandler(const QString& desktopId);

    std::optional<QString> defaultHandler(const QString& mimeType) const;
    bool setDefaultHandler(const QString& mimeType, const QString& desktopId);

    // Rebuilds the MIME and desktop databases of the data folder with the desktop's tools, when installed.
    void refreshDatabases() const;

    QString packageFile(const QString& extension) const;
    QString iconFile(const QString& extension) const;
    QString desktopFile(const QString& desktopId) const;
    QString mimeAppsFile() const { return m_mimeAppsFile; }

private:
    QString m_dataFolder;
    QString m_mimeAppsFile;
};

// The description of the extension's type: the program's own wording for its file types, else `fallback`.
QString typeDescription(const QString& extension, const QString& fallback);

// The icon name a registered extension's MIME type is shown with.
QString iconNameForExtension(const QString& extension);

} // namespace quorvel::platform::xdg
