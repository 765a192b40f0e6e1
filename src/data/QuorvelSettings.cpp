#include "QuorvelSettings.h"

#include "IniFile.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "OutputFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <cmath>

namespace quorvel::data {
namespace {

const QString kSettingsFileName = QStringLiteral("localsettings.ini");
const QString kLanguageFileName = QStringLiteral("language.db");
const QString kApp = QStringLiteral("App");
const QString kUser = QStringLiteral("User");

// Two language versions count as equal when they differ by no more than 0.002.
constexpr qint64 kLanguageVersionTolerance = 20;

QString joined(const QString& folder, const QString& name)
{
    return QDir::cleanPath(folder + '/' + name);
}

// What failed, where and why: "cannot create the folder PATH: Not a directory".
void makeFolder(const QString& folder)
{
    try {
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
    while (begin < end && text[begin].unicode() <= 32)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

// "langv" is written with a full stop so that a settings file carried to a computer with another locale still
// reads; a decimal comma written elsewhere is accepted too.
std::optional<qint64> parseLanguageVersion(QString text)
{
    text.replace(',', '.');
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return std::llround(value * 10000.0);
}

QString formatLanguageVersion(qint64 version)
{
    const QString sign = version < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = version < 0 ? -version : version;
    QString fraction = QStringLiteral("%1").arg(magnitude % 10000, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith('0'))
        fraction.chop(1);
    const QString whole = sign + QString::number(magnitude / 10000);
    return fraction.isEmpty() ? whole : whole + '.' + fraction;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// The appearance as a word in the file; a file from before the setting, or a word we do not know, follows the desktop.
QString appearanceText(Appearance appearance)
{
    switch (appearance) {
    case Appearance::Light:
        return QStringLiteral("light");
    case Appearance::Dark:
        return QStringLiteral("dark");
    case Appearance::FollowDesktop:
        break;
    }
    return QStringLiteral("desktop");
}

Appearance appearanceFromText(const QString& text)
{
    const QString word = text.trimmed().toLower();
    if (word == QLatin1String("light"))
        return Appearance::Light;
    if (word == QLatin1String("dark"))
        return Appearance::Dark;
    return Appearance::FollowDesktop;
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
        const QString base = QDir::cleanPath(root);
        settingsFolder = joined(base, QStringLiteral("Settings"));
        documents = joined(base, QStringLiteral("Documents"));
        toCreate << base << settingsFolder;
    } else {
        // A relative root would depend on the working folder; it counts as no root at all.
        const bool useDefault = trimmedText(root).isEmpty() || QDir::isRelativePath(root);
        documents = useDefault ? joined(m_folders.documentsFolder(), QStringLiteral("Quorvel")) : QDir::cleanPath(root);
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
    m_portable = false;
    m_lang.connection().close();

    if (found) {
        m_portable = true;
    } else {
        const QString installedFile = joined(installedSettingsFolder(), kSettingsFileName);
        if (QFileInfo::exists(installedFile)) {
            m_paths.setupFolders(QString(), false);
            // The installed file itself, even when a portable file without a complete identity is present.
            found = readSettingsFile(installedFile);
            ensureLanguageDatabase(installedSettingsFolder());
        }
    }

    if (found) {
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
    if (QFileInfo::exists(portableFile))
        return readSettingsFile(portableFile);
    return readSettingsFile(joined(installedSettingsFolder(), kSettingsFileName));
}

bool QuorvelSettings::readSettingsFile(const QString& file)
{
    m_view.setCopyToPcVisible(false);
    const std::optional<IniFile> ini = IniFile::read(file);
    if (!ini)
        return false;

    const QString firstName = ini->value(kUser, QStringLiteral("Firstname"));
    const QString lastName = ini->value(kUser, QStringLiteral("Lastname"));
    const QString email = ini->value(kUser, QStringLiteral("Email"));
    const QString ownUserId = ini->value(kUser, QStringLiteral("UserId"));
    const bool portable = ini->boolValue(kApp, QStringLiteral("USB"), false);
    m_language = ini->value(kApp, QStringLiteral("language"), QStringLiteral("english"));
    m_deleteAtStartup = ini->boolValue(kApp, QStringLiteral("DeleteAtStartup"), false);
    m_deleteAtExit = ini->boolValue(kApp, QStringLiteral("DeleteAtExit"), false);
    m_sealOutput = ini->boolValue(kApp, QStringLiteral("SealOutput"), true);
    m_requireSeal = ini->boolValue(kApp, QStringLiteral("RequireSeal"), false);
    m_appearance = appearanceFromText(ini->value(kApp, QStringLiteral("Appearance")));

    if (portable) {
        m_paths.setupFolders(m_folders.programFolder(), true);
        // A portable copy on a computer without an installed copy offers to install one.
        if (!QFileInfo::exists(joined(installedSettingsFolder(), kSettingsFileName)))
            m_view.setCopyToPcVisible(true);
    } else if (ini->contains(kApp, QStringLiteral("Root"))) {
        m_paths.setupFolders(ini->value(kApp, QStringLiteral("Root")), false);
    }

    openLanguageDatabase();

    if (ini->contains(kApp, QStringLiteral("langv"))) {
        if (const auto version = parseLanguageVersion(ini->value(kApp, QStringLiteral("langv"))))
            m_languageVersion = *version;
    }

    bool complete = false;
    if (!trimmedText(firstName).isEmpty() && !trimmedText(lastName).isEmpty() && !trimmedText(email).isEmpty()) {
        m_user.setFirstName(firstName);
        m_user.setLastName(lastName);
        m_user.setEmail(email);
        m_user.setOwnUserId(ownUserId.trimmed().isEmpty() ? QString() : ownUserId);
        m_portable = portable;
        m_view.showIdentity(firstName, lastName, email, portable);
        m_view.showDocumentsFolder(m_paths.documentsDir());
        complete = true;
    }
    m_view.selectLanguage(LanguageBox::FirstRun, m_language);
    return complete;
}

void QuorvelSettings::saveSettings()
{
    const QString folder = m_portable ? portableSettingsFolder() : installedSettingsFolder();
    makeFolder(folder);
    const QString file = joined(folder, kSettingsFileName);
    m_paths.setSettingsFile(file);

    QList<IniEntry> entries {
        {kApp, QStringLiteral("language"), m_language},
        {kApp, QStringLiteral("USB"), boolText(m_portable)},
        {kApp, QStringLiteral("Vers"), m_version},
        {kApp, QStringLiteral("Date"), m_buildDate},
        {kApp, QStringLiteral("langv"), formatLanguageVersion(m_languageVersion)},
    };
    if (!m_portable)
        entries.append({kApp, QStringLiteral("Root"), m_paths.documentsDir()});
    entries.append({
        {kApp, QStringLiteral("DeleteAtStartup"), boolText(m_deleteAtStartup)},
        {kApp, QStringLiteral("DeleteAtExit"), boolText(m_deleteAtExit)},
        {kApp, QStringLiteral("SealOutput"), boolText(m_sealOutput)},
        {kApp, QStringLiteral("RequireSeal"), boolText(m_requireSeal)},
        {kApp, QStringLiteral("Appearance"), appearanceText(m_appearance)},
        {kUser, QStringLiteral("Firstname"), m_user.firstName()},
        {kUser, QStringLiteral("Lastname"), m_user.lastName()},
        {kUser, QStringLiteral("Email"), m_user.email()},
    });
    // A user ID of the user's own choosing; one the organisation assigns comes from the deployment file each start.
    if (!m_user.ownUserId().isEmpty())
        entries.append({kUser, QStringLiteral("UserId"), m_user.ownUserId()});
    try {
        writeIniFile(file, entries);
    } catch (const IniError& error) {
        throw SettingsError(QString::fromUtf8(error.what()));
    }
}

void QuorvelSettings::fillLanguageBoxes()
{
    m_view.setLanguageList(m_lang.fillLanguageList());
}

void QuorvelSettings::openLanguageDatabase()
{
    m_lang.connection().close();
    m_view.selectLanguage(LanguageBox::FirstRun, QString());
    m_view.selectLanguage(LanguageBox::Settings, QString());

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
    return std::abs(m_languageVersion - kBuiltInLanguageVersion) > kLanguageVersionTolerance;
}

void QuorvelSettings::updateLanguageData()
{
    m_lang.createLanguageDatabase();
    m_languageVersion = kBuiltInLanguageVersion;
    saveSettings();
    openLanguageDatabase();
}

bool QuorvelSettings::isValidUserId(const QString& userId)
{
    // Blank ! " # $ % & ' ( ) * , . / : ; @ [ ] ^ |
    static const QString forbidden = QStringLiteral(" !\"#$%&'()*,./:;@[]^|");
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
    m_user.m_organisationUserId = userId.trimmed().isEmpty() ? QString() : userId;
    m_deployment.company = company;
    m_deployment.userId = userId;
    m_deployment.companyKey = companyKey;
    m_deployment.serviceKey = serviceKey;
    m_deployment.serviceKeyCaption = serviceKeyCaption;
}

void QuorvelSettings::applyDeployment(const DeploymentConfig& config)
{
    m_deployment = config;
    setOrganisationValues(config.company, config.userId, config.companyKey, config.serviceKey,
                          config.serviceKeyCaption);
}

} // namespace quorvel::data
