/*
 * Runs a check of the installation from the command line, with no window, printing one "key:
 * value" line per finding on stdout. isInstallationCheck only looks for the option, and
 * runInstallationCheck then parses all options, reports folders, the settings search, the language
 * database and the contact database path. With a password file it opens the contact store and
 * lists the names. With --decrypt it also opens one package through PackageEngine. Failures of
 * single steps set the status to 1 and most let the report go on. Settings not found, contacts
 * that cannot be opened or a missing contact end it at once.
 */
#include "window/InstallationCheck.h"
#include "window/PackageFailureText.h"

#include "ContactListModel.h"
#include "ContactStore.h"
#include "Deployment.h"
#include "KnownFolders.h"
#include "LanguageTexts.h"
#include "PackageEngine.h"
#include "PackageFolders.h"
#include "QuorvelSettings.h"
#include "ReceivedDatabase.h"
#include "Seal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace quorvel::ui {
namespace {

// The bare option name without dashes: QCommandLineOption takes it in this form, and
// isInstallationCheck adds the two dashes itself.
const QString kOption = QStringLiteral("check-installation");

void line(const QString& key, const QString& value)
{
    // Both parts are sent as UTF-8. Each line is flushed at once, so it has reached a pipe or file
    // before any early return or later stderr message.
    std::fprintf(stdout, "%s: %s\n", key.toUtf8().constData(), value.toUtf8().constData());
    std::fflush(stdout);
}

// The seal's verdict as the command-line program words it.
QString sealVerdict(SealStatus status)
{
    // NotChecked breaks out to the text after the switch, which also covers any status the cases
    // do not list.
    switch (status) {
    case SealStatus::Verified:
        return QStringLiteral("verified");
    case SealStatus::NotVerified:
        return QStringLiteral("not verified");
    case SealStatus::Refused:
        return QStringLiteral("refused (no seal, and RequireSeal=1 accepts only sealed packages)");
    case SealStatus::Broken:
        return QStringLiteral("broken (changed or damaged after it was packed)");
    case SealStatus::NotChecked:
        break;
    }
    return QStringLiteral("not checked");
}

std::optional<QString> firstLineOf(const QString& path)
{
    // nullopt means only that the file could not be opened. An empty file gives an empty string.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString first = QString::fromUtf8(file.readLine());
    // Trailing line breaks of either kind are cut, so a first line "abc\r\n" gives "abc".
    while (first.endsWith(QLatin1Char('\n')) || first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    return first;
}

} // namespace

bool isInstallationCheck(const QStringList& arguments)
{
    // Only an exact "--check-installation" argument counts. A form such as
    // "--check-installation=1" is not recognised here.
    return arguments.contains(QStringLiteral("--") + kOption);
}

int runInstallationCheck(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption check(kOption);
    const QCommandLineOption passwordFile(QStringLiteral("contacts-password-file"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption decrypt(QStringLiteral("decrypt"), QString(), QStringLiteral("PACKAGE"));
    const QCommandLineOption contact(QStringLiteral("contact"), QString(), QStringLiteral("NAME"));
    parser.addOptions({check, passwordFile, decrypt, contact});
    // --decrypt and --contact must appear together or not at all, and --decrypt also needs the
    // password file. For example, --decrypt without --contact prints the usage and returns 2.
    if (!parser.parse(arguments) || (parser.isSet(decrypt) != parser.isSet(contact))
        || (parser.isSet(decrypt) && !parser.isSet(passwordFile))) {
        std::fprintf(stderr,
                     "usage: quorvel --check-installation [--contacts-password-file FILE] "
                     "[--decrypt PACKAGE --contact NAME]\n");
        return 2;
    }

    line(QStringLiteral("program-folder"), QCoreApplication::applicationDirPath());
    line(QStringLiteral("platform"), QGuiApplication::platformName());
    // The plugin search paths are joined with ':' so they fit on a single output line.
    line(QStringLiteral("plugin-folders"), QCoreApplication::libraryPaths().join(QLatin1Char(':')));

    const std::unique_ptr<platform::IKnownFolders> folders = platform::createKnownFolders();
    const QString deployment = data::DeploymentConfig::locate(*folders);
    // locate gives an empty path when no organisation file is found, and that prints as "(none)".
    line(QStringLiteral("organisation-file"), deployment.isEmpty() ? QStringLiteral("(none)") : deployment);
    // Without the reader no received file, company list or language file can be read.
    const QString reader = data::ReceivedDatabase::readerProgram();
    line(QStringLiteral("database-reader"), reader.isEmpty() ? QStringLiteral("(missing)") : reader);
    data::LanguageTexts lang;
    // A missing reader already marks the check as failed, but the report goes on so that the other
    // lines are still printed.
    int status = reader.isEmpty() ? 1 : 0;
    {
        // The settings and everything opened below live only inside this block. Each early return
        // leaves from within it.
        data::QuorvelSettings settings(lang, *folders);
        bool found = false;
        try {
            found = settings.loadSettings();
        } catch (const data::SettingsError& error) {
            // An unreachable documents root (a stick that is not plugged in, a file in its place): say what, where
            // and why, and fail, instead of ending on an unhandled error.
            line(QStringLiteral("layout"), QStringLiteral("error: ") + QString::fromUtf8(error.what()));
            return 1;
        }
        line(QStringLiteral("layout"),
             !found                    ? QStringLiteral("none")
                 : settings.portable() ? QStringLiteral("portable")
                                       : QStringLiteral("installed"));
        // With no settings found there is nothing to look up, so the check ends after printing
        // "layout: none".
        if (!found)
            return 1;
        line(QStringLiteral("settings-file"), settings.paths().settingsFile());
        line(QStringLiteral("documents"), settings.paths().documentsDir());
        line(QStringLiteral("language"), settings.language());
        const QString languageFile = lang.databaseFile();
        const bool languageCurrent = data::LanguageTexts::isCurrent(languageFile);
        line(QStringLiteral("language-database"),
             languageFile + (languageCurrent ? QString() : QStringLiteral(" (not current)")));
        // A language database that is not current fails the check but does not stop it.
        if (!languageCurrent)
            status = 1;
        // contacts.db is looked for in the settings folder of the layout just found, portable or
        // installed, and not in the documents folder.
        const QString contactsDb
            = QDir(settings.portable() ? settings.portableSettingsFolder() : settings.installedSettingsFolder())
                  .filePath(QStringLiteral("contacts.db"));
        line(QStringLiteral("contacts-database"),
             contactsDb + (QFileInfo::exists(contactsDb) ? QString() : QStringLiteral(" (missing)")));

        if (parser.isSet(passwordFile)) {
            const std::optional<QString> password = firstLineOf(parser.value(passwordFile));
            if (!password) {
                std::fprintf(stderr, "quorvel: cannot read %s\n", parser.value(passwordFile).toUtf8().constData());
                return 2;
            }
            // The path is set on the settings before the store is created from them.
            settings.paths().setContactsDb(contactsDb);
            auto store = data::ContactStore::create(contactsDb, *password, settings, lang);
            if (!store) {
                line(QStringLiteral("contacts"), QStringLiteral("cannot be opened"));
                return 1;
            }
            data::ContactDatabase& contacts = store->contacts();
            contacts.setCompanyDatabase(settings.paths().companyDb());
            data::ContactListModel list;
            // The list is loaded only when the file exists and opens. Otherwise an empty
            // ListRebuild is used, and the test below treats it as a failure.
            const data::ListRebuild rebuild = QFileInfo::exists(contactsDb) && contacts.openLocal()
                ? contacts.loadContactList()
                : data::ListRebuild();
            // A company list that did not open is reported on stderr, and this alone does not fail
            // the check.
            if (rebuild.droppedCompanyList)
                std::fprintf(stderr, "quorvel: the company list %s did not open: %s\n",
                             rebuild.droppedCompanyList->path.toUtf8().constData(),
                             rebuild.droppedCompanyList->reason.toUtf8().constData());
            // The file and open tests are made again here, so any of the four failures prints the
            // same "cannot be opened" line and returns 1.
            if (!QFileInfo::exists(contactsDb) || !contacts.openLocal() || !rebuild
                || !contacts.fillContactList(list)) {
                line(QStringLiteral("contacts"), QStringLiteral("cannot be opened"));
                return 1;
            }
            QStringList names;
            QString peerPassword;
            for (int row = 0; row < list.rowCount(); ++row) {
                const QString name = list.item(row).text(data::ItemObject::Name);
                names << name;
                // For a contact name that appears more than once, the first matching row with a
                // non-empty password is used.
                if (parser.isSet(contact) && name == parser.value(contact) && peerPassword.isEmpty())
                    peerPassword = list.item(row).text(data::ItemObject::Password);
            }
            line(QStringLiteral("contacts"), names.join(QStringLiteral(", ")));

            if (parser.isSet(decrypt)) {
                if (peerPassword.isEmpty()) {
                    line(QStringLiteral("decrypted"), QStringLiteral("no contact named ") + parser.value(contact));
                    return 1;
                }
                // The package path is made absolute, and the output goes to a "check" folder under
                // the decrypted-files folder.
                DecryptFileRequest request
                    = data::PackageFolders(settings.paths().documentsDir())
                          .decryptFile(QFileInfo(parser.value(decrypt)).absoluteFilePath(),
                                       QDir(settings.paths().decryptedDir()).filePath(QStringLiteral("check")),
                                       QString());
                request.password = peerPassword;
                // The check opens a package the way the window would, with the user's seal setting.
                request.requireSeal = settings.requireSeal();
                // What it opens is the user's alone; a failed check leaves no folder behind.
                QDir().mkpath(request.outputFolder);
                // The folder is limited to the owner's read, write and execute rights before
                // anything is written into it.
                QFile::setPermissions(request.outputFolder,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
                PackageEngine engine;
                // runAndWait blocks until the engine has finished, so the result can be read on
                // the next line.
                const PackageResult result = runAndWait(engine, &PackageEngine::decryptFile, request);
                // Failure details are always worded in English, whatever language the settings
                // choose.
                const TextLookup english
                    = [&lang](TextId number) { return lang.getText(QStringLiteral("english"), number); };
                line(QStringLiteral("decrypted"),
                     result.success ? result.outputFiles.join(QStringLiteral(", "))
                                    : QStringLiteral("failed: ") + packageFailureDetail(result.failure, english));
                // The seal verdict is printed for a failed open as well as for one that worked.
                line(QStringLiteral("seal"), sealVerdict(result.seal));
                if (!result.success) {
                    // QDir::rmdir removes only an empty folder.
                    QDir().rmdir(request.outputFolder);
                    status = 1;
                }
            }
        }
    }
    // 0 only when the reader was found, the language database is current and any decryption asked
    // for succeeded.
    return status;
}

} // namespace quorvel::ui
