/*
 * Registers file types and their handler program with the freedesktop desktop by writing files
 * under one data folder and editing one mimeapps.list. A Registration is built either for the
 * user, from XDG_DATA_HOME and XDG_CONFIG_HOME, or for a machine-wide data folder. It derives
 * every path from those two strings, so its methods share no other state. writeFileType writes a
 * shared-mime-info package and an SVG icon per extension, writeHandler a hidden desktop entry
 * whose MimeType list grows, and setDefaultHandler a [Default Applications] line; the remove
 * methods undo each of these. refreshDatabases runs the desktop's cache tools over the written
 * folders.
 */
#include "XdgRegistration.h"
#include "XdgBaseDirs.h"

#include "BundledIcons.h"
#include "FileAssociation.h"
#include "OutputFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

namespace quorvel::platform::xdg {

namespace {

const QString MimeNamespace = QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info");
// Compared against the trimmed line, both when reading defaults and when editing them.
const QString DefaultApplicationsSection = QStringLiteral("[Default Applications]");

QString extensionName(const QString& extension)
{
    // Expects the leading dot that normalizedExtension guarantees, so ".AES" gives "aes".
    return extension.mid(1).toLower();
}

// Registration files are read by the desktop and, machine-wide, by every user: readable by all, secret to nobody.
bool writeWholeFile(const QString& path, const QByteArray& content)
{
    // Any FileWriteError from creating the folders or from writing the file becomes false.
    try {
        makeFolders(QFileInfo(path).absolutePath());
        OutputFolder folder(QFileInfo(path).absolutePath());
        if (!folder.writeFile(QFileInfo(path).fileName(), content, CommitMode::Replace))
            return false;
    } catch (const FileWriteError&) {
        return false;
    }
    // Permissions are set after the write succeeds: owner read and write, group and others read
    // only.
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
}

bool removeIfPresent(const QString& path)
{
    // A missing file counts as removed, so a second removal still returns true.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    // An unreadable or missing file reads as no lines, which callers treat like an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // A trailing newline would leave one empty last element; dropping it lets joinLines restore
    // the same text, so "a\nb\n" gives [a, b] and back.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray joinLines(const QStringList& lines)
{
    // Always ends in a newline; an empty list gives "\n".
    return (lines.join('\n') + '\n').toUtf8();
}

bool isSectionHeader(const QString& line)
{
    // Any line starting with '[' after trimming ends the previous section, whatever its name.
    return line.trimmed().startsWith('[');
}

QString keyOf(const QString& line)
{
    const qsizetype equals = line.indexOf('=');
    // A line with no '=' (a comment or a blank) has an empty key, so it matches no non-empty key.
    return equals < 0 ? QString() : line.left(equals).trimmed();
}

// A string value of a desktop entry or mimeapps.list: backslash and control characters escaped.
QString escapeValue(const QString& value)
{
    // Every other character, ';' included, passes through unchanged.
    QString escaped;
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// One Exec argument: quoted in double quotes when it holds a reserved character, with '"', '`', '$' and '\'
// escaped inside; '%' doubled everywhere since it starts field codes.
QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // An empty argument is quoted as well, giving "" so it still counts as an argument.
    const bool needsQuotes = argument.isEmpty()
        || std::any_of(argument.begin(), argument.end(), [](QChar c) { return reserved.contains(c); });
    QString quoted;
    if (needsQuotes) {
        quoted += '"';
        for (const QChar c : argument) {
            if (c == '"' || c == '`' || c == '$' || c == '\\')
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    // Doubling runs after quoting, so it reaches percent signs inside quotes too: 50%off becomes
    // 50%%off, and my file becomes "my file".
    quoted.replace('%', QLatin1String("%%"));
    return quoted;
}

// Splits the argument text of a shell command at blanks outside double quotes and drops the quotes.
QStringList splitArguments(const QString& text)
{
    QStringList arguments;
    QString current;
    bool inQuotes = false;
    // Lets a pair of quotes with nothing between them yield an empty argument: '"" x' gives ["",
    // "x"].
    bool hasArgument = false;
    for (const QChar c : text) {
        // No escape character is recognised; a backslash is kept as an ordinary character.
        if (c == '"') {
            inQuotes = !inQuotes;
            hasArgument = true;
        } else if (c.isSpace() && !inQuotes) {
            if (hasArgument)
                arguments << current;
            current.clear();
            hasArgument = false;
        } else {
            current += c;
            hasArgument = true;
        }
    }
    // An unclosed quote keeps everything after it, blanks included, in the last argument.
    if (hasArgument)
        arguments << current;
    return arguments;
}

// Builds one mime-info document holding a single mime-type with the comment, the icon name and one
// glob pattern.
QByteArray mimePackage(const QString& mimeType, const QString& comment, const QString& iconName, const QString& glob)
{
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    // All elements are written in this namespace, so they carry no prefix.
    xml.writeDefaultNamespace(MimeNamespace);
    xml.writeStartElement(MimeNamespace, QStringLiteral("mime-info"));
    xml.writeStartElement(MimeNamespace, QStringLiteral("mime-type"));
    xml.writeAttribute(QStringLiteral("type"), mimeType);
    xml.writeTextElement(MimeNamespace, QStringLiteral("comment"), comment);
    xml.writeEmptyElement(MimeNamespace, QStringLiteral("icon"));
    xml.writeAttribute(QStringLiteral("name"), iconName);
    // Globs match regardless of case unless marked otherwise, so "*.aes" also finds "REPORT.AES".
    xml.writeEmptyElement(MimeNamespace, QStringLiteral("glob"));
    xml.writeAttribute(QStringLiteral("pattern"), glob);
    // Closes mime-type, then mime-info.
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return content;
}

// Returns the first comment element without xml:lang, which is the untranslated one; nullopt when
// the file cannot be opened or holds no such element.
std::optional<QString> packageComment(const QString& packageFile)
{
    QFile file(packageFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("comment")
            && !xml.attributes().hasAttribute(QStringLiteral("xml:lang")))
            return xml.readElementText();
    }
    return std::nullopt;
}

// Takes the first MimeType line in whatever section it appears and splits it at ';', dropping
// empty parts: "a;b;" gives [a, b]. A missing file gives an empty list.
QStringList desktopEntryMimeTypes(const QString& desktopFile)
{
    for (const QString& line : readLines(desktopFile)) {
        if (keyOf(line) == QLatin1String("MimeType"))
            return line.mid(line.indexOf('=') + 1).split(';', Qt::SkipEmptyParts);
    }
    return {};
}

// Sets (or, with no value, removes) the default application of a MIME type in a mimeapps.list, keeping
// every other line as it was.
bool editDefaultApplication(const QString& mimeAppsFile, const QString& mimeType, const std::optional<QString>& value)
{
    const bool exists = QFileInfo::exists(mimeAppsFile);
    // Removing an entry from a file that does not exist needs no write, so no file is created.
    if (!exists && !value)
        return true;
    QStringList lines = readLines(mimeAppsFile);
    bool changed = false;
    bool inSection = false;
    qsizetype sectionEnd = -1; // after the last non-empty line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (isSectionHeader(line)) {
            // A later header with the same name reopens the section, so every Default Applications
            // section is searched.
            inSection = line.trimmed() == DefaultApplicationsSection;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (keyOf(line) == mimeType) {
            // Stepping i back keeps the index on the line that slides into the removed one's
            // place; every matching line goes, duplicates included.
            lines.removeAt(i--);
            changed = true;
            continue;
        }
        // Blank lines do not move sectionEnd. For example, with [Default Applications],
        // x=a.desktop, an empty line, then [Added Associations], sectionEnd ends at 2 and a new
        // entry lands after x, before the blank.
        if (!line.trimmed().isEmpty())
            sectionEnd = i + 1;
    }
    if (value) {
        const QString entry = mimeType + '=' + escapeValue(*value);
        // With no section found, one is appended at the end, after a separating blank line unless
        // the file already ends with one.
        if (sectionEnd < 0) {
            if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
                lines << QString();
            lines << DefaultApplicationsSection << entry;
        } else {
            lines.insert(sectionEnd, entry);
        }
        changed = true;
    }
    // An unchanged file is not rewritten, so removing an absent entry returns true without a
    // write.
    return !changed || writeWholeFile(mimeAppsFile, joinLines(lines));
}

// Runs a cache tool on a folder only when both exist, discards its output and waits up to 30
// seconds; a missing tool, a failed start or a timeout is ignored.
void runTool(const QString& tool, const QString& folder)
{
    const QString executable = QStandardPaths::findExecutable(tool);
    if (executable.isEmpty() || !QFileInfo(folder).isDir())
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(executable, {folder});
    if (process.waitForStarted())
        process.waitForFinished(30000);
}

} // namespace

std::optional<QString> normalizedExtension(const QString& extension)
{
    // Accepts a dot, then a letter or digit, then letters, digits, '_', '+' or '-'. So "aes" gives
    // ".aes", while ".tar.gz" and "" give nullopt. Case is kept as given.
    static const QRegularExpression allowed(QStringLiteral("^\\.[A-Za-z0-9][A-Za-z0-9_+-]*$"));
    if (extension.isEmpty())
        return std::nullopt;
    const QString dotted = extension.startsWith('.') ? extension : '.' + extension;
    if (!allowed.match(dotted).hasMatch())
        return std::nullopt;
    return dotted;
}

QString mimeTypeForExtension(const QString& extension)
{
    // The MIME type is case-insensitive through extensionName: ".AES" and ".aes" both give
    // application/x-quorvel-aes.
    return QStringLiteral("application/x-quorvel-") + extensionName(extension);
}

QString typeDescription(const QString& extension, const QString& fallback)
{
    // Compares exactly, case included, against the three known file types; any other extension
    // gets the fallback.
    for (const FileTypeInfo& type : {PackageFileType, ContactListFileType, CompanyListFileType}) {
        if (extension == QLatin1String(type.extension))
            return QString::fromLatin1(type.description);
    }
    return fallback;
}

QString iconNameForExtension(const QString& extension)
{
    // Matches the file name iconFile writes, so the package's icon name finds the copied SVG.
    return QStringLiteral("application-x-quorvel-") + extensionName(extension);
}

QString desktopIdForProgId(const QString& progId)
{
    QString name;
    // Lowercases, then turns every character except an ASCII letter or digit, '_' or '-' into '-':
    // "My.App" gives quorvel-my-app.desktop.
    for (const QChar c : progId.toLower())
        name += (c.isLetterOrNumber() && c.unicode() < 128) || c == '_' || c == '-' ? c : QChar('-');
    return QStringLiteral("quorvel-") + name + QStringLiteral(".desktop");
}

bool isOwnDesktopId(const QString& desktopId)
{
    // Matches quorvel.desktop and the ids desktopIdForProgId builds from a non-empty prog id.
    // removeFileType uses it to clear only defaults that point at one of these.
    static const QRegularExpression own(QStringLiteral("^quorvel(-[a-z0-9_-]+)?\\.desktop$"));
    return own.match(desktopId).hasMatch();
}

QString execLine(const QString& programPath, const QString& argumentText)
{
    // The Exec value is built from the quoted program, then each argument of the shell-style text,
    // with a bare %1 turned into %f, the code for one file path. For example, /opt/q/bin/q with
    // '"%1" --open' gives '/opt/q/bin/q %f --open'. Quoting runs before escapeValue, so a
    // backslash added by quoting ends up doubled once more.
    QStringList words {quoteExecArgument(programPath)};
    for (const QString& argument : splitArguments(argumentText))
        words << (argument == QLatin1String("%1") ? QStringLiteral("%f") : quoteExecArgument(argument));
    return escapeValue(words.join(' '));
}

QString runningProgramPath()
{
    // Prefers the path Qt reports once an application object exists; without one, or when that
    // path is empty, it follows /proc/self/exe.
    if (QCoreApplication::instance() != nullptr) {
        const QString path = QCoreApplication::applicationFilePath();
        if (!path.isEmpty())
            return path;
    }
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

Registration::Registration(QString dataFolder, QString mimeAppsFile)
    : m_dataFolder(std::move(dataFolder))
    , m_mimeAppsFile(std::move(mimeAppsFile))
{
}

Registration Registration::forUser()
{
    // Data goes under XDG_DATA_HOME (default ~/.local/share); defaults go in mimeapps.list under
    // XDG_CONFIG_HOME (default ~/.config).
    return Registration(baseFolder("XDG_DATA_HOME", QStringLiteral(".local/share")),
                        baseFolder("XDG_CONFIG_HOME", QStringLiteral(".config")) + QStringLiteral("/mimeapps.list"));
}

Registration Registration::forMachine(const QString& dataFolder)
{
    const QString folder = QDir::cleanPath(dataFolder);
    // For a machine-wide folder, the defaults live in the applications folder beside the desktop
    // entries.
    return Registration(folder, folder + QStringLiteral("/applications/mimeapps.list"));
}

QString Registration::packageFile(const QString& extension) const
{
    // Each extension gets one package, named after the lowercased extension: ".AES" gives
    // <data>/mime/packages/quorvel-aes.xml.
    return m_dataFolder + QStringLiteral("/mime/packages/quorvel-") + extensionName(extension) + QStringLiteral(".xml");
}

QString Registration::iconFile(const QString& extension) const
{
    return m_dataFolder + QStringLiteral("/icons/hicolor/scalable/mimetypes/") + iconNameForExtension(extension)
        + QStringLiteral(".svg");
}

QString Registration::desktopFile(const QString& desktopId) const
{
    return m_dataFolder + QStringLiteral("/applications/") + desktopId;
}

bool Registration::hasFileType(const QString& extension) const
{
    // Only the package file is checked; a missing icon does not count.
    return QFileInfo::exists(packageFile(extension));
}

bool Registration::writeFileType(const QString& extension, const QString& comment, int iconIndex, bool keepComment)
{
    // With keepComment, a non-empty comment already in the package wins over the given one, so its
    // text survives re-registration.
    const QString package = packageFile(extension);
    QString typeComment = comment;
    if (keepComment) {
        if (const auto existing = packageComment(package); existing && !existing->isEmpty())
            typeComment = *existing;
    }

    // The icon is copied byte for byte from the bundled icon chosen by iconIndex.
    QFile icon(bundledIconPath(bundledIconForIndex(iconIndex)));
    const bool iconWritten = icon.open(QIODevice::ReadOnly) && writeWholeFile(iconFile(extension), icon.readAll());
    // The package is written even when the icon failed. The glob uses the extension as given, so
    // ".aes" gives "*.aes". The result is true only when both writes succeed.
    const bool packageWritten = writeWholeFile(
        package,
        mimePackage(mimeTypeForExtension(extension), typeComment, iconNameForExtension(extension), '*' + extension));
    return iconWritten && packageWritten;
}

bool Registration::removeFileType(const QString& extension)
{
    // The package, the icon and the default are each handled even if an earlier step failed.
    const bool packageRemoved = removeIfPresent(packageFile(extension));
    const bool iconRemoved = removeIfPresent(iconFile(extension));
    // A default another program set for the type since is its own business, not ours to remove.
    const QString mimeType = mimeTypeForExtension(extension);
    const auto handler = defaultHandler(mimeType);
    // The default line is removed only when it names one of our ids; having no default, or a
    // default of another program, counts as success.
    const bool defaultRemoved
        = !handler || !isOwnDesktopId(*handler) || editDefaultApplication(m_mimeAppsFile, mimeType, std::nullopt);
    return packageRemoved && iconRemoved && defaultRemoved;
}

bool Registration::hasHandler(const QString& desktopId) const
{
    return QFileInfo::exists(desktopFile(desktopId));
}

bool Registration::writeHandler(const QString& desktopId, const QString& name, const QString& comment,
                                const QString& iconName, const QString& exec, const QString& mimeType)
{
    const QString file = desktopFile(desktopId);
    // The whole entry is rewritten, but the MimeType list already in the file is kept and mimeType
    // is added once. Several types under one desktop id therefore accumulate, while every other
    // old key is dropped.
    QStringList mimeTypes = desktopEntryMimeTypes(file);
    if (!mimeTypes.contains(mimeType))
        mimeTypes << mimeType;

    QStringList lines {QStringLiteral("[Desktop Entry]"), QStringLiteral("Type=Application"),
                       QStringLiteral("Name=") + escapeValue(name)};
    if (!comment.isEmpty())
        lines << QStringLiteral("Comment=") + escapeValue(comment);
    // exec and iconName are written without escaping here, since execLine already returns an
    // escaped value. MimeType gets a trailing ';', so [a, b] gives "a;b;".
    lines << QStringLiteral("Icon=") + iconName << QStringLiteral("Exec=") + exec
          << QStringLiteral("MimeType=") + mimeTypes.join(';') + ';'
          // Only a handler of our file types: it has no place in the application menus.
          << QStringLiteral("NoDisplay=true") << QStringLiteral("Terminal=false");
    return writeWholeFile(file, joinLines(lines));
}

bool Registration::removeHandler(const QString& desktopId)
{
    // A missing entry counts as removed; the MimeType list it held is lost with it.
    return removeIfPresent(desktopFile(desktopId));
}

std::optional<QString> Registration::defaultHandler(const QString& mimeType) const
{
    bool inSection = false;
    // Returns only the first desktop id of the first matching line in any Default Applications
    // section, with no unescaping: "x=a.desktop;b.desktop;" gives a.desktop. A missing file gives
    // nullopt.
    for (const QString& line : readLines(m_mimeAppsFile)) {
        if (isSectionHeader(line)) {
            inSection = line.trimmed() == DefaultApplicationsSection;
            continue;
        }
        if (inSection && keyOf(line) == mimeType) {
            const QString value = line.mid(line.indexOf('=') + 1).trimmed();
            return value.section(';', 0, 0);
        }
    }
    return std::nullopt;
}

bool Registration::setDefaultHandler(const QString& mimeType, const QString& desktopId)
{
    // Replaces every existing line for the type with one line naming desktopId, placed after the
    // section's last entry.
    return editDefaultApplication(m_mimeAppsFile, mimeType, desktopId);
}

void Registration::refreshDatabases() const
{
    // update-mime-database runs only when the packages folder exists, and update-desktop-database
    // runs when the applications folder exists. They run one after another, each blocking the
    // caller for up to 30 seconds.
    if (QFileInfo(m_dataFolder + QStringLiteral("/mime/packages")).isDir())
        runTool(QStringLiteral("update-mime-database"), m_dataFolder + QStringLiteral("/mime"));
    runTool(QStringLiteral("update-desktop-database"), m_dataFolder + QStringLiteral("/applications"));
}

} // namespace quorvel::platform::xdg
