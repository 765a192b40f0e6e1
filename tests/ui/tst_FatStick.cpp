// A USB stick's file system: FAT (no hard links, no symbolic links, no permissions), mounted through FUSE. The
// command-line program packs and opens there, and the window keeps its settings, its contact database and an
// installed company list there.
#include "ContactListModel.h"
#include "ContactStore.h"
#include "FatMount.h"
#include "SettingsFixture.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>

namespace {

using namespace quorvel;
using quorvel::test::iniValue;
using quorvel::test::readTextFile;
using quorvel::test::writeTextFile;

// status keeps -1 when runCli gives up waiting or the program does not exit normally, so a status
// check fails rather than reading an undefined code.
struct CliRun
{
    int status = -1;
    QString out;
    QString err;
};

// The password travels in the QUORVEL_PASSWORD environment variable, never on the command line.
// The caller gets the exit code and both output streams, read as UTF-8 and trimmed.
CliRun runCli(const QStringList& arguments, const QString& password = QStringLiteral("stick password"))
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_PASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(qEnvironmentVariable("QUORVEL_CLI"), arguments);
    CliRun run;
    // After 120000 ms (two minutes) without an end, the run comes back with status -1 and empty
    // output.
    if (!process.waitForFinished(120000))
        return run;
    // A crash also gives -1, because exitCode() means nothing after an abnormal exit.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    run.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return run;
}

class FatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both asserts stop the test before anything is written, if the program is not named or
        // the stick could not be mounted.
        ASSERT_FALSE(qEnvironmentVariable("QUORVEL_CLI").isEmpty()) << "QUORVEL_CLI names the command-line program";
        ASSERT_TRUE(m_stick.mounted()) << m_stick.error().toStdString();
    }
    // relative may contain subfolders, such as "in/report.txt"; they are joined under the mount
    // point with '/'.
    QString onStick(const QString& relative) const { return m_stick.path() + '/' + relative; }

    // The mount lives exactly as long as the fixture, so every test starts on a fresh stick.
    test::FatMount m_stick {64};
};

TEST_F(FatTest, CliPacksAndOpensOnTheStick)
{
    writeTextFile(onStick("in/report.txt"), "quarterly figures");
    // 300000 bytes, so the size check after opening shows that the whole file survived the round
    // trip.
    writeTextFile(onStick("in/photo.jpg"), QByteArray(300000, 'x'));
    const CliRun packed = runCli({"encrypt-files", "--out", onStick("Encrypted"), "--own-id", "ada", "--peer-id", "bob",
                                  "--message", "see attached", onStick("in/report.txt"), onStick("in/photo.jpg")});
    ASSERT_EQ(packed.status, 0) << packed.err.toStdString();
    // The command-line program prints the package path on standard output, in a folder named after
    // the peer id under --out.
    ASSERT_TRUE(packed.out.startsWith(onStick("Encrypted/bob/"))) << packed.out.toStdString();
    // A second package the same day gets a name of its own beside the first.
    const CliRun second = runCli({"encrypt-files", "--out", onStick("Encrypted"), "--own-id", "ada", "--peer-id", "bob",
                                  "--message", "again", onStick("in/report.txt")});
    ASSERT_EQ(second.status, 0) << second.err.toStdString();
    EXPECT_NE(second.out, packed.out);

    // --documents receives a copy of the package under Incoming/<peer>; the check below expects
    // exactly one file there.
    const CliRun opened = runCli({"decrypt-file", "--out", onStick("Decrypted/bob"), "--documents", onStick("Docs"),
                                  "--peer-id", "bob", packed.out});
    ASSERT_EQ(opened.status, 0) << opened.err.toStdString();
    EXPECT_EQ(readTextFile(onStick("Decrypted/bob/report.txt")), "quarterly figures");
    EXPECT_EQ(QFileInfo(onStick("Decrypted/bob/photo.jpg")).size(), 300000);
    EXPECT_EQ(readTextFile(onStick("Decrypted/bob/quorvel_msg.txt")), "see attached");
    EXPECT_EQ(QDir(onStick("Docs/Incoming/bob")).entryList(QDir::Files).size(), 1);

    // The same package opened under another password must end with exit status 1.
    const CliRun wrong = runCli({"decrypt-file", "--out", onStick("Wrong"), packed.out}, QStringLiteral("not it"));
    EXPECT_EQ(wrong.status, 1);

    // encrypt-text reads its text from standard input, which runCli cannot feed. closeWriteChannel
    // marks the end of that input, so the program can finish.
    QProcess text;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_PASSWORD"), QStringLiteral("stick password"));
    text.setProcessEnvironment(environment);
    text.start(qEnvironmentVariable("QUORVEL_CLI"), {"encrypt-text", "--documents", onStick("Docs")});
    text.write("short note");
    text.closeWriteChannel();
    ASSERT_TRUE(text.waitForFinished(60000));
    EXPECT_EQ(text.exitCode(), 0) << text.readAllStandardError().toStdString();
    // No temporary file of ours is left anywhere on the stick.
    QDirIterator it(m_stick.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().contains(".part")) << it.filePath().toStdString();
}

TEST_F(FatTest, WindowKeepsSettingsContactsAndCompanyListOnTheStick)
{
    // Everything the window writes lives on the stick: a portable copy's own layout.
    writeTextFile(onStick("Program/organisation.ini"), "[Organisation]\nCompanyKey=stick-key\n");
    // The documents, app data and program folders all lie on the stick. The organisation.ini
    // written in Program holds the company key that the list built below must match.
    test::FakeKnownFolders folders(onStick("Home/Documents"), onStick("Home/AppData"), onStick("Program"));
    data::LanguageTexts lang;
    test::ScriptedDialogs dialogs;
    ui::MainWindowOptions options;
    options.folders = &folders;
    options.animations = false;
    options.isFileTypeRegistered = [](const QString&) { return false; };
    auto form = std::make_unique<ui::MainWindow>(lang, dialogs, options);
    // A fresh stick has no settings, so the window must open on its first-run page.
    ASSERT_EQ(form->findChild<QStackedWidget*>("pages")->currentWidget()->objectName(), "firstRunPage");

    form->findChild<QLineEdit*>("userFirstNameEdit")->setText("Ada");
    form->findChild<QLineEdit*>("userLastNameEdit")->setText("Lovelace");
    form->findChild<QLineEdit*>("userEmailEdit")->setText("ada@example.org");
    // The answer is queued before the click because confirming the first run asks for the new
    // contact database's password.
    dialogs.answerNewPassword(QStringLiteral("db secret"));
    form->findChild<QPushButton*>("firstRunConfirmButton")->click();
    ASSERT_EQ(form->findChild<QStackedWidget*>("pages")->currentWidget()->objectName(), "startPage")
        << dialogs.log.join('\n').toStdString();
    const QString settingsFile = onStick("Home/AppData/Quorvel/Settings/localsettings.ini");
    EXPECT_EQ(iniValue(settingsFile, "Email"), "ada@example.org");
    ASSERT_TRUE(QFileInfo::exists(onStick("Home/AppData/Quorvel/Settings/contacts.db")));

    // Settings saved again over the first file, twice.
    QTest::mouseClick(form->findChild<QWidget*>("settingsToolButton"), Qt::LeftButton);
    auto* language = form->findChild<QComboBox*>("languageBox");
    // Choosing another language and then switching back saves the settings twice over the same
    // file. The final value and the absence of plain messages show that neither save failed.
    language->setCurrentIndex(language->findText("deutsch"));
    language->setCurrentIndex(language->findText("english"));
    EXPECT_EQ(iniValue(settingsFile, "language"), "english");
    EXPECT_TRUE(dialogs.plainMessages.isEmpty()) << dialogs.plainMessages.join('\n').toStdString();

    // The contact is added after start-up, so the restart below shows whether it reached
    // contacts.db on the stick.
    ASSERT_TRUE(form->store()->contacts().addContact({"Bob", "Builder", "", "bob", "shared with bob", 0}));

    // A company list built for this user, carried on the stick and installed from there. (It is built off the
    // stick: fusefat answers a read past the end of a file with EPERM, which SQLite takes for a disk error while it
    // builds a database; real FAT drivers answer with no data.)
    QTemporaryDir build;
    writeTextFile(build.filePath("key.txt"), "stick-key\n");
    // Group id 10 is the key that each member row refers to through its FK_G column.
    writeTextFile(build.filePath("groups.csv"),
                  "id,firstname,lastname,company,pw,uid,t\n10,Sales,,Example,Vq7-xT2,sales,\n");
    writeTextFile(build.filePath("members.csv"),
                  "firstname,lastname,division,function,email,phone1,phone2,FK_G\n"
                  "Zoe,Zeller,North,Lead,zoe@example.org,,,10\n");
    // The list is built for the user's email with the same key as organisation.ini; otherwise the
    // window would not install it.
    const CliRun list
        = runCli({"company-list", "--email", "ada@example.org", "--company-key-file", build.filePath("key.txt"),
                  "--out", build.filePath("list.cpwl"), build.filePath("groups.csv"), build.filePath("members.csv")});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    ASSERT_TRUE(QFile::copy(build.filePath("list.cpwl"), onStick("list.cpwl")));
    EXPECT_TRUE(form->importCompanyList(onStick("list.cpwl"))) << dialogs.log.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo::exists(onStick("Home/AppData/Quorvel/Settings/company.db")));

    // Everything is there after a restart under the same password.
    form.reset();
    WorkerThreads::joinAll();
    form = std::make_unique<ui::MainWindow>(lang, dialogs, options);
    // With the settings now on the stick, the restart skips the first run.
    ASSERT_EQ(form->findChild<QStackedWidget*>("pages")->currentWidget()->objectName(), "startPage");
    // Queued first, because openContactDatabase asks for the database password.
    dialogs.answerPassword(QStringLiteral("db secret"));
    ASSERT_TRUE(form->openContactDatabase());
    data::ContactListModel contacts;
    ASSERT_TRUE(form->store()->contacts().refreshContactList(contacts));
    QStringList names;
    for (int row = 0; row < contacts.rowCount(); ++row)
        names << contacts.item(row).text(data::ItemObject::Name);
    EXPECT_TRUE(names.contains("Bob Builder")) << names.join(", ").toStdString();
    // The group from the installed company list shows in the same contact list as the contact
    // added by hand.
    EXPECT_TRUE(names.contains("Sales")) << names.join(", ").toStdString();
    form.reset();
    WorkerThreads::joinAll();
}

} // namespace
