/*
 * Finds, reads and writes the settings file, and decides between the portable layout (settings
 * beside the program) and the installed one (settings in the application-data folder).
 * loadSettings tries the portable file, then the installed one, then falls back to a first run.
 * readSettingsFile copies the stored values into members, sets up the folders and opens the
 * language database. saveSettings writes the file back into the current layout's settings folder.
 * The constructor installs two handlers on LanguageTexts that call back into this object, and the
 * destructor clears them.
 */
#include "QuorvelSettings.h"

#include "IniFile.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "OutputFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace quorvel::data {
namespace {

const QString kSettingsFileName = QStringLiteral("localsettings.ini");
const QString kLanguageFileName = QStringLiteral("language.db");

// Two language versions count as equal when they differ by no more than 0.002.
constexpr qint64 kLanguageVersionTolerance = 20;

QString joined(const QString& folder, const QString& name)
{
    // cleanPath drops doubled and trailing separators, so "a/" joined with "b" gives "a/b".
    return QDir::cleanPath(folder + '/' + name);
}

// What failed, where and why: "cannot create the folder PATH: Not a directory".
void makeFolder(const QString& folder)
{
    try {
        // Only FileWriteError is turned into SettingsError, keeping its message; any other
        // exception passes through unchanged.
        platform::makeFolders(folder);
    } catch (const platform::FileWriteError& error) {
        throw SettingsError(error.message());
    }
}

// Blanks and control characters at both ends do not count.
QString trimmedText(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Unlike QString::trimmed, only code points up to 32 are cut, so a non-breaking space at
    // either end stays.
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// AppFolders

void AppFolders::setupFolders(const QString& root, bool portable)
{
    QString documents;
    QString settingsFolder;
    QStringList toCreate;
    if (portable) {
        // In the portable layout both Settings and Documents sit under the program folder, and the
        // base and Settings folders are created too.
        const QString base = QDir::cleanPath(root);
        settingsFolder = joined(base, QStringLiteral("Settings"));
        documents = joined(base, QStringLiteral("Documents"));
        toCreate << base << settingsFolder;
    } else {
        // A relative root would depend on the working folder; it counts as no root at all.
        const bool useDefault = trimmedText(root).isEmpty() || QDir::isRelativePath(root);
        documents = useDefault ? joined(m_folders.documentsFolder(), QStringLiteral("Quorvel")) : QDir::cleanPath(root);
        // In the installed layout the settings folder is not created here; saveSettings creates
        // it.
        settingsFolder = joined(m_folders.appDataFolder(), QStringLiteral("Quorvel/Settings"));
        toCreate << documents;
    }
    const QString backup = joined(documents, QStringLiteral("Backup"));
    const QString decrypted = joined(documents, QStringLiteral("Decrypted"));
    const QString encrypted = joined(documents, QStringLiteral("Encrypted"));
    const QString exportDb = joined(documents, QStringLiteral("ExportDB"));
    const QString incoming = joined(documents, QStringLiteral("Incoming"));
    const QString temp = joined(documents, QStringLiteral("Temp"));
    toCreate << backup << decrypted << encrypted << exportDb << incoming << temp;
    // Folders are created outermost first, and the first failure throws. The members below are
    // assigned only after every folder exists, so a failure leaves the previous layout in place.
    for (const QString& folder : std::as_const(toCreate))
        makeFolder(folder);
    // Desktop search indexers on Linux have no per-folder "not content indexed" attribute to set on Temp.

    m_documentsDir = documents;
    m_backupDir = backup;
    m_decryptedDir = decrypted;
    m_encryptedDir = encrypted;
    m_exportDbDir = exportDb;
    m_incomingDir = incoming;
    m_tempDir = temp;
    m_settingsFile = joined(settingsFolder, kSettingsFileName);
    // contactsDb is not touched here.
    m_companyDb = joined(settingsFolder, QStringLiteral("company.db"));
}

// ---------------------------------------------------------------------------------------------------------------
// QuorvelSettings

QuorvelSettings::QuorvelSettings(LanguageTexts& lang, const platform::IKnownFolders& folders, ISettingsView* view)
    : m_lang(lang)
    , m_folders(folders)
    , m_view(view ? *view : m_silentView)
    , m_paths(folders)
{
    m_lang.setOpenDatabaseHandler([this] { openLanguageDatabase(); });
    m_lang.setLookupFailedHandler([this] { loadSettings(); });
}

QuorvelSettings::~QuorvelSettings()
{
    // Clears both handlers, so later lookups on the shared LanguageTexts no longer call into this
    // object.
    m_lang.setOpenDatabaseHandler({});
    m_lang.setLookupFailedHandler({});
}

QString QuorvelSettings::portableSettingsFolder() const
{
    return joined(m_folders.programFolder(), QStringLiteral("Settings"));
}

QString QuorvelSettings::profileFolder(const platform::IKnownFolders& folders)
{
    // The same choice as loading makes: a copy with its own settings file beside it is portable.
    const QString portable = joined(joined(folders.programFolder(), QStringLiteral("Settings")), kSettingsFileName);
    if (QFileInfo::exists(portable))
        return QFileInfo(portable).absolutePath();
    return joined(folders.appDataFolder(), QStringLiteral("Quorvel/Settings"));
}

QString QuorvelSettings::installedSettingsFolder() const
{
    return joined(m_folders.appDataFolder(), QStringLiteral("Quorvel/Settings"));
}

void QuorvelSettings::ensureLanguageDatabase(const QString& settingsFolder)
{
    // An empty file left by a full disk, a damaged one or one from elsewhere is rebuilt, not only a missing one.
    const QString file = joined(settingsFolder, kLanguageFileName);
    // The result of the rebuild is not checked here.
    if (LanguageTexts::isCurrent(file))
        return;
    m_lang.setDatabaseFile(file);
    m_lang.createLanguageDatabase();
}

bool QuorvelSettings::loadSettings()
{
    bool found = false;
    const QString portableFile = joined(portableSettingsFolder(), kSettingsFileName);
    if (QFileInfo::exists(portableFile)) {
        m_paths.setupFolders(m_folders.programFolder(), true);
        ensureLanguageDatabase(portableSettingsFolder());
        found = readSettingsFile(portableFile);
    }
    // Whatever the portable read set, m_portable ends true only when the portable file held a
    // complete identity.
    m_portable = false;
    m_lang.connection().close();

    if (found) {
        m_portable = true;
    } else {
        const QString installedFile = joined(installedSettingsFolder(), kSettingsFileName);
        if (QFileInfo::exists(installedFile)) {
            // An empty root selects the default documents folder; readSettingsFile may set up the
            // layout again from a stored documents root.
            m_paths.setupFolders(QString(), false);
            // The installed file itself, even when a portable file without a complete identity is present.
            found = readSettingsFile(installedFile);
            ensureLanguageDatabase(installedSettingsFolder());
        }
    }

    if (found) {
        // Closes the connection left by the read and lets openLanguageDatabase choose the final
        // file.
        m_lang.connection().close();
        openLanguageDatabase();
    } else {
        // First run: the first-run screen needs the language list even when a language file survived.
        makeFolder(installedSettingsFolder());
        ensureLanguageDatabase(installedSettingsFolder());
        openLanguageDatabase();
        fillLanguageBoxes();
        m_view.selectLanguage(LanguageBox::FirstRun, QStringLiteral("english"));
    }
    return found;
}

bool QuorvelSettings::readSettingsFile()
{
    const QString portableFile = joined(portableSettingsFolder(), kSettingsFileName);
    // A portable file wins whenever it exists, whatever it holds.
    if (QFileInfo::exists(portableFile))
        return readSettingsFile(portableFile);
    return readSettingsFile(joined(installedSettingsFolder(), kSettingsFileName));
}

bool QuorvelSettings::readSettingsFile(const QString& file)
{
    // Hidden first; it is shown again only for a portable file on a computer without an installed
    // settings file.
    m_view.setCopyToPcVisible(false);
    const std::optional<IniFile> ini = IniFile::read(file);
    if (!ini) {
        // A file that is there but cannot be read is no first run: taking it for one would overwrite it.
        QFile probe(file);
        // A file that exists and can be opened but does not parse returns false, like a missing
        // one.
        if (probe.exists() && !probe.open(QIODevice::ReadOnly))
            throw SettingsFileError(
                QStringLiteral("cannot read the settings file %1: %2").arg(file, probe.errorString()));
        return false;
    }

    // These values are taken even when the identity turns out to be incomplete.
    const StoredSettings stored = readStoredSettings(*ini);
    m_language = stored.language;
    m_deleteAtStartup = stored.deleteAtStartup;
    m_deleteAtExit = stored.deleteAtExit;
    m_sealOutput = stored.sealOutput;
    m_requireSeal = stored.requireSeal;
    m_appearance = stored.appearance;

    // A stored documents root counts only in the installed layout; without one the current folders
    // stay.
    if (stored.portable) {
        m_paths.setupFolders(m_folders.programFolder(), true);
        // A portable copy on a computer without an installed copy offers to install one.
        if (!QFileInfo::exists(joined(installedSettingsFolder(), kSettingsFileName)))
            m_view.setCopyToPcVisible(true);
    } else if (stored.documentsRoot) {
        m_paths.setupFolders(*stored.documentsRoot, false);
    }

    // Opened after the layout is settled.
    openLanguageDatabase();

    if (stored.languageVersion)
        m_languageVersion = *stored.languageVersion;

    bool complete = false;
    // All three fields must be non-blank. Otherwise identity, m_portable and the identity view
    // stay as they were.
    if (!trimmedText(stored.firstName).isEmpty() && !trimmedText(stored.lastName).isEmpty()
        && !trimmedText(stored.email).isEmpty()) {
        m_user.setFirstName(stored.firstName);
        m_user.setLastName(stored.lastName);
        m_user.setEmail(stored.email);
        // A blank own ID is stored as empty, so it counts as no choice.
        m_user.setOwnUserId(stored.userId.trimmed().isEmpty() ? QString() : stored.userId);
        m_portable = stored.portable;
        m_view.showIdentity(stored.firstName, stored.lastName, stored.email, stored.portable);
        m_view.showDocumentsFolder(m_paths.documentsDir());
        complete = true;
    }
    // The language box is set whether or not the identity is complete.
    m_view.selectLanguage(LanguageBox::FirstRun, m_language);
    return complete;
}

void QuorvelSettings::saveSettings()
{
    const QString folder = m_portable ? portableSettingsFolder() : installedSettingsFolder();
    makeFolder(folder);
    const QString file = joined(folder, kSettingsFileName);
    // The path is recorded before writing, so settingsFile names this file even when the write
    // fails.
    m_paths.setSettingsFile(file);

    try {
        writeIniFile(file, storedSettingsEntries(stored()));
    } catch (const IniError& error) {
        throw SettingsError(QString::fromUtf8(error.what()));
    }
}

QString QuorvelSettings::trySaveSettings()
{
    try {
        saveSettings();
    } catch (const SettingsError& error) {
        // SettingsError holds its message as UTF-8, so what() is decoded the same way.
        return QString::fromUtf8(error.what());
    }
    return {};
}

StoredSettings QuorvelSettings::stored() const
{
    StoredSettings values;
    values.language = m_language;
    values.portable = m_portable;
    values.version = m_version;
    values.buildDate = m_buildDate;
    values.languageVersion = m_languageVersion;
    values.documentsRoot = m_paths.documentsDir();
    values.deleteAtStartup = m_deleteAtStartup;
    values.deleteAtExit = m_deleteAtExit;
    values.sealOutput = m_sealOutput;
    values.requireSeal = m_requireSeal;
    values.appearance = m_appearance;
    values.firstName = m_user.firstName();
    values.lastName = m_user.lastName();
    values.email = m_user.email();
    values.userId = m_user.ownUserId();
    return values;
}

void QuorvelSettings::fillLanguageBoxes()
{
    m_view.setLanguageList(m_lang.fillLanguageList());
}

void QuorvelSettings::openLanguageDatabase()
{
    // Both boxes are cleared first, so they show no selection when no database can be opened or
    // built.
    m_lang.connection().close();
    m_view.selectLanguage(LanguageBox::FirstRun, QString());
    m_view.selectLanguage(LanguageBox::Settings, QString());

    // The portable language file comes first. The first one that exists is used, and it is rebuilt
    // in place when it is not current.
    for (const QString& folder : {portableSettingsFolder(), installedSettingsFolder()}) {
        const QString file = joined(folder, kLanguageFileName);
        if (QFileInfo::exists(file)) {
            m_lang.setDatabaseFile(file);
            if (!LanguageTexts::isCurrent(file))
                m_lang.createLanguageDatabase(); // a failure keeps the file; its lookups then ask for recovery
            fillLanguageBoxes();
            return;
        }
    }

    // Boxes are filled and the language applied only when the new database was built.
    QDir().mkpath(installedSettingsFolder());
    m_lang.setDatabaseFile(joined(installedSettingsFolder(), kLanguageFileName));
    if (m_lang.createLanguageDatabase()) {
        fillLanguageBoxes();
        m_view.selectLanguage(LanguageBox::FirstRun, m_language);
        m_view.selectLanguage(LanguageBox::Settings, m_language);
        m_view.applyLanguage();
    }
}

bool QuorvelSettings::languageDataOutdated() const
{
    // With the built-in 23200, a recorded 23185 (difference 15) counts as current, and 23230
    // (difference 30) as outdated.
    return std::abs(m_languageVersion - kBuiltInLanguageVersion) > kLanguageVersionTolerance;
}

void QuorvelSettings::updateLanguageData()
{
    // Rebuilds the file the connection points at. If saveSettings throws, the database is not
    // reopened.
    m_lang.createLanguageDatabase();
    m_languageVersion = kBuiltInLanguageVersion;
    saveSettings();
    openLanguageDatabase();
}

bool QuorvelSettings::isValidUserId(const QString& userId)
{
    // Blank ! " # $ % & ' ( ) * , . / : ; @ [ ] ^ |
    static const QString forbidden = QStringLiteral(" !\"#$%&'()*,./:;@[]^|");
    // Any forbidden character rejects the ID, for example "anna.k" but not "anna_k". An ID that is
    // empty or only control characters is rejected afterwards.
    for (const QChar c : userId) {
        if (forbidden.contains(c))
            return false;
    }
    return !trimmedText(userId).isEmpty();
}

void QuorvelSettings::setOrganisationValues(const QString& company, const QString& userId, const QString& companyKey,
                                            const QString& serviceKey, const QString& serviceKeyCaption)
{
    m_user.m_company = company;
    // A blank organisation ID is stored as empty, so userIdFromOrganisation is false and the
    // user's own ID counts.
    m_user.m_organisationUserId = userId.trimmed().isEmpty() ? QString() : userId;
    m_deployment.company = company;
    m_deployment.userId = userId;
    m_deployment.companyKey = companyKey;
    m_deployment.serviceKey = serviceKey;
    m_deployment.serviceKeyCaption = serviceKeyCaption;
}

void QuorvelSettings::applyDeployment(const DeploymentConfig& config)
{
    // The whole configuration is copied first so that fields setOrganisationValues does not set,
    // such as the maker addresses, are kept.
    m_deployment = config;
    setOrganisationValues(config.company, config.userId, config.companyKey, config.serviceKey,
                          config.serviceKeyCaption);
}

} // namespace quorvel::data
