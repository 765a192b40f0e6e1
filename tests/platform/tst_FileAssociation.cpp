/*
 * Tests registering and removing the program's file types (.aes packages, and .pwl and .cpwl
 * contact lists). Per-user registrations go under a temporary XDG home, machine-wide ones under a
 * scratch root. The tests check the desktop entries, MIME package XML, icons and mimeapps.list
 * that are written, and ask xdg-mime when it is installed. SetUp swaps the machine registration
 * root and TearDown restores it, so tests never touch the real system folders.
 */
#include "FileAssociation.h"
#include "FileUtils.h"
#include "linux/XdgRegistration.h"

#include "PlatformTestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace platform = quorvel::platform;
using quorvel::test::readFile;
using quorvel::test::writeFile;

// The MIME type the .aes extension is registered as.
const QString PackageType = QStringLiteral("application/x-quorvel-aes");

class FileAssociationTest : public ::testing::Test
{
protected:
    // The machine-wide folder is always a scratch folder: tests may run as root and must never write the real one.
    void SetUp() override
    {
        // The previous root is saved so TearDown can put it back for later tests.
        m_previousMachineRoot = platform::machineRegistrationRoot();
        platform::setMachineRegistrationRoot(m_machine.path());
    }
    void TearDown() override { platform::setMachineRegistrationRoot(m_previousMachineRoot); }

    QString userData(const QString& relative) const { return m_home.dataHome() + '/' + relative; }
    QString machineData(const QString& relative) const { return m_machine.path() + '/' + relative; }
    QString mimeAppsList() const { return m_home.configHome() + QStringLiteral("/mimeapps.list"); }

    // What the desktop's own tool answers, asked the way a GNOME session would ask it.
    static QString xdgMime(const QStringList& arguments)
    {
        // When gio exists, the GNOME desktop makes xdg-mime ask gio, otherwise a generic desktop
        // is used. GIO_USE_VFS=local keeps gio on the local file system. A 30-second timeout
        // returns a marker text, so a stuck tool fails the comparison instead of hanging.
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("GNOME"));
        else
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("X-Generic"));
        environment.insert(QStringLiteral("GIO_USE_VFS"), QStringLiteral("local"));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("xdg-mime"), arguments);
        if (!process.waitForFinished(30000))
            return QStringLiteral("<xdg-mime did not finish>");
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Every name gets the same fixed content, so the detected type can differ only by the file's
    // name.
    QString fileTypeOf(const QString& fileName) const
    {
        const QString path = m_home.home() + '/' + fileName;
        EXPECT_TRUE(writeFile(path, "U2FsdGVkX1+vupppZksvRf5pq5g5XjFRlipRkwB0K1Y=\n"));
        return xdgMime({QStringLiteral("query"), QStringLiteral("filetype"), path});
    }

    static QString defaultApplicationOf(const QString& mimeType)
    {
        return xdgMime({QStringLiteral("query"), QStringLiteral("default"), mimeType});
    }

    // Returns the value of the first line that starts with key=, and is empty when no such line
    // exists or the file cannot be read. Sections are not told apart.
    static QString desktopValue(const QString& desktopFile, const QString& key)
    {
        for (const QString& line : QString::fromUtf8(readFile(desktopFile)).split('\n')) {
            if (line.startsWith(key + '='))
                return line.mid(key.size() + 1);
        }
        return {};
    }

    // m_home comes first and sets the XDG variables, so every test runs in the temporary home.
    quorvel::test::TemporaryXdgHome m_home;
    QTemporaryDir m_machine;
    QString m_previousMachineRoot;
};

TEST_F(FileAssociationTest, RegisteredPackagesOpenWithTheRunningProgram)
{
    // The test is skipped without xdg-mime, because half its checks ask that tool.
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty())
        GTEST_SKIP() << "xdg-utils is not installed";

    platform::applyPackageFileAssociation(true);

    // The extension is accepted with or without a leading dot; .pwl stays unregistered because
    // only the package association was applied.
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral("aes")));
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
    EXPECT_EQ(fileTypeOf(QStringLiteral("some.aes")), PackageType);
    // An upper-case name gets the same type as a lower-case one.
    EXPECT_EQ(fileTypeOf(QStringLiteral("OTHER.AES")), PackageType);
    EXPECT_EQ(defaultApplicationOf(PackageType), QStringLiteral("quorvel-encryptedfile.desktop"));

    const QString own = userData(QStringLiteral("applications/quorvel-encryptedfile.desktop"));
    // Exec is the running test binary's path followed by %f.
    EXPECT_EQ(desktopValue(own, QStringLiteral("Exec")),
              QCoreApplication::applicationFilePath() + QStringLiteral(" %f"));
    // The user entry's Name differs from the machine entry's Name checked below.
    EXPECT_EQ(desktopValue(own, QStringLiteral("Name")), QStringLiteral("quorvel256"));
    EXPECT_EQ(desktopValue(own, QStringLiteral("MimeType")), PackageType + ';');
    // The shared entry stays beside the own one, as long as a package or contact-list type is registered.
    EXPECT_TRUE(QFileInfo::exists(userData(QStringLiteral("applications/quorvel.desktop"))));
    const QString package = QString::fromUtf8(readFile(userData(QStringLiteral("mime/packages/quorvel-aes.xml"))));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>AES encrypted File</comment>"))) << package.toStdString();
    EXPECT_TRUE(package.contains(QStringLiteral("pattern=\"*.aes\""))) << package.toStdString();
    // The icon was written and is not empty.
    EXPECT_TRUE(
        QFileInfo(userData(QStringLiteral("icons/hicolor/scalable/mimetypes/application-x-quorvel-aes.svg"))).size()
        > 0);

    // The machine-wide step went to the folder given for it.
    const QString machine = machineData(QStringLiteral("applications/quorvel-encryptedfile.desktop"));
    EXPECT_EQ(desktopValue(machine, QStringLiteral("Name")), QStringLiteral("quorvel"));
    EXPECT_TRUE(QFileInfo::exists(machineData(QStringLiteral("mime/packages/quorvel-aes.xml"))));
}

TEST_F(FileAssociationTest, RemovingDeletesOnlyWhatWasWritten)
{
    // The foreign mimeapps.list and the foreign files are in place before anything is registered,
    // so removal can be shown to leave them exactly as they were.
    const QByteArray foreignMimeApps = "[Default Applications]\ntext/plain=editor.desktop\n\n"
                                       "[Added Associations]\nimage/png=viewer.desktop;\n";
    ASSERT_TRUE(QDir().mkpath(m_home.configHome()));
    ASSERT_TRUE(writeFile(mimeAppsList(), foreignMimeApps));
    ASSERT_TRUE(QDir().mkpath(userData(QStringLiteral("mime/packages"))));
    ASSERT_TRUE(QDir().mkpath(userData(QStringLiteral("applications"))));
    const QStringList foreignFiles {userData(QStringLiteral("mime/packages/other.xml")),
                                    userData(QStringLiteral("applications/editor.desktop"))};
    for (const QString& file : foreignFiles)
        ASSERT_TRUE(writeFile(file, "kept"));

    // Both associations are switched on and then off again, in the same order.
    platform::applyPackageFileAssociation(true);
    platform::applyContactListFileAssociation(true);
    platform::applyPackageFileAssociation(false);
    platform::applyContactListFileAssociation(false);

    for (const char* extension : {".aes", ".pwl", ".cpwl"})
        EXPECT_FALSE(platform::isUserFileTypeRegistered(QString::fromLatin1(extension))) << extension;
    EXPECT_EQ(readFile(mimeAppsList()), foreignMimeApps);
    for (const QString& file : foreignFiles)
        EXPECT_EQ(readFile(file), "kept") << file.toStdString();
    for (const QString& folder :
         {userData(QStringLiteral("mime/packages")), userData(QStringLiteral("applications")),
          machineData(QStringLiteral("mime/packages")), machineData(QStringLiteral("applications"))}) {
        // Only files whose names match the program's prefix are looked for, in the user's and in
        // the machine folders.
        const QStringList left = QDir(folder).entryList({QStringLiteral("quorvel*")}, QDir::Files);
        EXPECT_TRUE(left.isEmpty()) << folder.toStdString() << ": " << left.join(' ').toStdString();
    }
    EXPECT_TRUE(QDir(userData(QStringLiteral("icons/hicolor/scalable/mimetypes"))).isEmpty());
    // The type check runs only where xdg-mime is installed.
    if (!QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        EXPECT_NE(fileTypeOf(QStringLiteral("some.aes")), PackageType);
    }
}

TEST_F(FileAssociationTest, SharedEntryStaysWhilePackagesOrContactListsAreRegistered)
{
    const QString shared = userData(QStringLiteral("applications/quorvel.desktop"));
    // The shared entry is written once either association is on.
    platform::applyPackageFileAssociation(true);
    platform::applyContactListFileAssociation(true);
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".cpwl")));

    // With contact lists off, .pwl and its own desktop entry are gone, but the shared entry stays
    // for the packages.
    platform::applyContactListFileAssociation(false);
    EXPECT_TRUE(QFileInfo::exists(shared));
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
    EXPECT_FALSE(QFileInfo::exists(userData(QStringLiteral("applications/quorvel-encryptedpasswordlist.desktop"))));

    // Once the last association is off, the shared entry goes too.
    platform::applyPackageFileAssociation(false);
    EXPECT_FALSE(QFileInfo::exists(shared));
}

TEST_F(FileAssociationTest, ContactListBoxFollowsThePersonalListOnly)
{
    platform::applyContactListFileAssociation(true);
    // The second argument names the type; removing .cpwl alone leaves .pwl registered.
    EXPECT_TRUE(
        platform::unregisterUserFileType(QStringLiteral(".cpwl"), QStringLiteral("EncryptedCompanyPasswordList")));
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".cpwl")));

    EXPECT_TRUE(platform::unregisterUserFileType(QStringLiteral(".pwl"), QStringLiteral("EncryptedPasswordList")));
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".pwl")));
}

TEST_F(FileAssociationTest, RegisteringAgainOverwritesTheDefaultApplication)
{
    ASSERT_TRUE(QDir().mkpath(m_home.configHome()));
    // A foreign default for the package type is already set.
    ASSERT_TRUE(writeFile(mimeAppsList(), "[Default Applications]\n" + PackageType.toUtf8() + "=other.desktop\n"));
    ASSERT_TRUE(platform::registerUserFileType(QStringLiteral(".aes"), QStringLiteral("EncryptedFile"),
                                               QStringLiteral("quorvel256"), 1));
    // The whole file must now be exactly one line, so the foreign default was replaced rather than
    // kept beside the new one.
    EXPECT_EQ(readFile(mimeAppsList()),
              "[Default Applications]\n" + PackageType.toUtf8() + "=quorvel-encryptedfile.desktop\n");
}

TEST_F(FileAssociationTest, UnusableExtensionsAreRefused)
{
    // Covers empty, dot only, a slash, a wildcard, a space, a parent-folder path and a trailing
    // wildcard; every function must refuse each of them.
    for (const char* extension : {"", ".", "a/b", "*", ".a b", "../x", ".aes*"}) {
        const QString text = QString::fromLatin1(extension);
        EXPECT_FALSE(platform::setCommonFileType(text, false, QStringLiteral("d"))) << extension;
        EXPECT_FALSE(platform::registerUserFileType(text, QStringLiteral("EncryptedFile"), QStringLiteral("d"), 1))
            << extension;
        EXPECT_FALSE(platform::isUserFileTypeRegistered(text)) << extension;
        EXPECT_FALSE(platform::registerMachineFileType(text, QStringLiteral("EncryptedFile"), QStringLiteral("quorvel"),
                                                       1, QStringLiteral("\"%1\""), "/bin/true"))
            << extension;
        EXPECT_FALSE(platform::unregisterMachineFileType(text)) << extension;
    }
    // The data home was never created, so no refused call wrote anything there.
    EXPECT_FALSE(QFileInfo::exists(m_home.dataHome()));
    EXPECT_TRUE(QDir(m_machine.path()).isEmpty());
}

TEST_F(FileAssociationTest, MachineWideRegistrationRoundTrip)
{
    // The program path contains a space, so Exec must quote it.
    const QString program = QStringLiteral("/opt/quorvel 256/quorvel");
    ASSERT_TRUE(platform::registerMachineFileType(QStringLiteral("aes"), QStringLiteral("EncryptedFile"),
                                                  QStringLiteral("quorvel"), 1, QStringLiteral("\"%1\""), program));

    const QString entry = machineData(QStringLiteral("applications/quorvel-encryptedfile.desktop"));
    EXPECT_EQ(desktopValue(entry, QStringLiteral("Exec")), QStringLiteral("\"/opt/quorvel 256/quorvel\" %f"));
    EXPECT_TRUE(QString::fromUtf8(readFile(machineData(QStringLiteral("mime/packages/quorvel-aes.xml"))))
                    .contains(QStringLiteral("pattern=\"*.aes\"")));
    // The machine-wide default goes into mimeapps.list in the machine's applications folder.
    EXPECT_TRUE(QString::fromUtf8(readFile(machineData(QStringLiteral("applications/mimeapps.list"))))
                    .contains(PackageType + QStringLiteral("=quorvel-encryptedfile.desktop")));
    // The entry is validated only where desktop-file-validate is installed.
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (!validator.isEmpty()) {
        QProcess validate;
        validate.start(validator, {entry});
        ASSERT_TRUE(validate.waitForFinished(30000));
        EXPECT_EQ(validate.exitCode(), 0) << validate.readAllStandardOutput().toStdString();
    }
    // The user's own registration is a separate matter.
    EXPECT_FALSE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));

    // Removal accepts the extension without a dot. The second removal returns false because
    // nothing is left.
    EXPECT_TRUE(platform::unregisterMachineFileType(QStringLiteral("aes")));
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(machineData(QStringLiteral("mime/packages/quorvel-aes.xml"))));
    EXPECT_FALSE(platform::unregisterMachineFileType(QStringLiteral(".aes")));
}

TEST_F(FileAssociationTest, MachineWideRemovalOfAnUnregisteredTypeDeletesNothing)
{
    // .pwl is registered machine-wide so that there is something a wrong removal could delete.
    ASSERT_TRUE(platform::registerMachineFileType(QStringLiteral(".pwl"), QStringLiteral("EncryptedPasswordList"),
                                                  QStringLiteral("quorvel"), 2, QStringLiteral("\"%1\""),
                                                  "/usr/bin/quorvel"));
    const QByteArray before = readFile(machineData(QStringLiteral("applications/mimeapps.list")));

    // Removing a type that was never registered reports false and leaves the .pwl files and the
    // mimeapps.list bytes as they were.
    EXPECT_FALSE(platform::unregisterMachineFileType(QStringLiteral(".aes")));

    EXPECT_TRUE(QFileInfo::exists(machineData(QStringLiteral("applications/quorvel-encryptedpasswordlist.desktop"))));
    EXPECT_TRUE(QFileInfo::exists(machineData(QStringLiteral("mime/packages/quorvel-pwl.xml"))));
    EXPECT_EQ(readFile(machineData(QStringLiteral("applications/mimeapps.list"))), before);
}

TEST_F(FileAssociationTest, MachineWideRegistrationFailsQuietlyWhereItCannotWrite)
{
    // A file where the folder should be stands in for a folder without write permission (tests may run as root).
    const QString blocked = m_machine.filePath(QStringLiteral("not-a-folder"));
    ASSERT_TRUE(writeFile(blocked, "x"));
    // The root is now a file, so every write below it fails; TearDown still restores the previous
    // root.
    platform::setMachineRegistrationRoot(blocked);
    EXPECT_FALSE(platform::registerMachineFileType(QStringLiteral(".aes"), QStringLiteral("EncryptedFile"),
                                                   QStringLiteral("quorvel"), 1, QStringLiteral("\"%1\""),
                                                   "/usr/bin/quorvel"));

    // The per-user steps of the check box still run.
    platform::applyPackageFileAssociation(true);
    // The per-user registration still succeeds with the machine root blocked.
    EXPECT_TRUE(platform::isUserFileTypeRegistered(QStringLiteral(".aes")));
}

// Both a quoted and a bare %1 become %f. The path is quoted only when it needs it: a space, quote
// characters or an apostrophe force quotes. A percent sign is doubled to %%, as desktop entries
// require for a literal percent, and the path with only a percent sign stays unquoted.
TEST(DesktopEntryExecLine, QuotesTheProgramPathWhereNeeded)
{
    struct Case
    {
        const char* program;
        const char* arguments;
        const char* expected;
    };
    const Case cases[] = {
        {"/usr/bin/quorvel", "\"%1\"", "/usr/bin/quorvel %f"},
        {"/usr/bin/quorvel", "%1", "/usr/bin/quorvel %f"},
        {"/opt/My Apps/quorvel", "\"%1\"", R"("/opt/My Apps/quorvel" %f)"},
        // Inside quotes '"', '$' and '`' get a backslash, which the string escaping then doubles.
        {"/opt/a\"b$c`d/quorvel", "\"%1\"", R"("/opt/a\\"b\\$c\\`d/quorvel" %f)"},
        {"/opt/back\\slash/quorvel", "\"%1\"", R"("/opt/back\\\\slash/quorvel" %f)"},
        {"/opt/100%/quorvel", "\"%1\"", "/opt/100%%/quorvel %f"},
        {"/opt/it's/quorvel", "--open \"%1\"", R"("/opt/it's/quorvel" --open %f)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quorvel::platform::xdg::execLine(QString::fromUtf8(c.program), QString::fromUtf8(c.arguments)),
                  QString::fromUtf8(c.expected))
            << c.program;
    }
}

} // namespace
