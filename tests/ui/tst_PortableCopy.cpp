// Portable copies: the proposal and settings rules as tables, the two clone workflows driven through the window, and
// a self-contained copy on a FAT stick started with an empty home.
#include "ContactStore.h"
#include "FatMount.h"
#include "ProgramRun.h"
#include "SettingsFixture.h"
#include "UiTestSupport.h"
#include "settings/PortableCopy.h"

#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>

namespace {

using namespace quorvel;
using quorvel::test::iniValue;
using quorvel::test::readTextFile;
using quorvel::test::writeTextFile;

// ---------------------------------------------------------------------------------------------------------------
// Proposal rule

struct ProposalCase
{
    // Printed by PrintTo and returned by the name generator below as the instance suffix, so it
    // must keep to letters, digits and underscores, as gtest requires of parameter names.
    const char* name;
    // Created with mkpath and left empty.
    QStringList emptyFolders;
    // Each gets a file named "something" inside, so the folder exists and is not empty.
    QStringList fullFolders;
    // Plain files written at these names, so a folder of that name cannot be made there.
    QStringList files;
    // Relative name of the expected proposal; the test joins it to the temporary stick path before
    // comparing.
    const char* proposed;
};

// Found by gtest through argument-dependent lookup because it shares the anonymous namespace with
// ProposalCase; failure messages then show the case name instead of the struct's raw bytes.
void PrintTo(const ProposalCase& proposal, std::ostream* out)
{
    *out << proposal.name;
}

// Empty fixture whose only job is to bind the parameter type for TEST_P.
class ProposalTest : public ::testing::TestWithParam<ProposalCase>
{
};

// Taken together, the cases give the rule: the bare base name is proposed when nothing is there or
// only an empty folder is; otherwise numbers from 1 are tried, and an empty numbered folder, like
// a full one or a file, is passed over. With the base full and its "1" empty, the proposal is "2".
TEST_P(ProposalTest, ProposesTheFirstFreeName)
{
    // A fresh temporary directory per case, removed when the test ends, so one case's folders
    // never reach another.
    QTemporaryDir stick;
    const ProposalCase& proposal = GetParam();
    for (const QString& folder : proposal.emptyFolders)
        QDir().mkpath(stick.filePath(folder));
    for (const QString& folder : proposal.fullFolders)
        writeTextFile(stick.filePath(folder + "/something"));
    for (const QString& file : proposal.files)
        writeTextFile(stick.filePath(file));
    // proposeCloneFolder returns the full path inside the given folder, not just the name.
    EXPECT_EQ(ui::proposeCloneFolder(stick.path()), stick.filePath(QLatin1String(proposal.proposed)));
}

// The lambda turns each case's name into the test name suffix, so a failure reads as
// Folders/ProposalTest.ProposesTheFirstFreeName/FileInTheWay.
INSTANTIATE_TEST_SUITE_P(
    Folders, ProposalTest,
    ::testing::Values(ProposalCase {"Nothing", {}, {}, {}, "QuorvelWIN"},
                      ProposalCase {"EmptyFirstIsTaken", {"QuorvelWIN"}, {}, {}, "QuorvelWIN"},
                      ProposalCase {"FullFirst", {}, {"QuorvelWIN"}, {}, "QuorvelWIN1"},
                      ProposalCase {"EmptyNumberedIsSkipped", {"QuorvelWIN1"}, {"QuorvelWIN"}, {}, "QuorvelWIN2"},
                      ProposalCase {"FileInTheWay", {}, {"QuorvelWIN", "QuorvelWIN1"}, {"QuorvelWIN2"}, "QuorvelWIN3"},
                      ProposalCase {"FirstIsAFile", {}, {}, {"QuorvelWIN"}, "QuorvelWIN1"}),
    [](const auto& info) { return std::string(info.param.name); });

// What the clone dialog tells a user about a copy of the program file alone is in the user's words: no build script,
// no library names.
TEST(CloneNote, SpeaksToUsersNotToDevelopers)
{
    // The language database is built from scratch in a temporary folder, so the texts checked are
    // the ones createLanguageDatabase writes.
    QTemporaryDir dir;
    data::LanguageTexts lang;
    lang.setDatabaseFile(dir.filePath(QStringLiteral("language.db")));
    ASSERT_TRUE(lang.createLanguageDatabase());
    // One language name is non-ASCII, which is why each is passed through QString::fromUtf8 rather
    // than QLatin1String.
    for (const char* language : {"english", "deutsch", "italiano", "русский", "español"}) {
        const QString note = lang.getText(QString::fromUtf8(language), TextId::CopyIsProgramFileOnly);
        // Words a user of the finished program would not recognise: a build script path, a script
        // name and library names.
        for (const char* developerWord : {"scripts/", "bundle.sh", "Qt 6", "SQLCipher", "OpenSSL"})
            EXPECT_FALSE(note.contains(QLatin1String(developerWord))) << language << ": " << note.toStdString();
        // Every language must keep this fixed phrase, so a translation that drops it fails here.
        EXPECT_TRUE(note.contains("quorvel 256")) << language;
    }
}

TEST(CloneTarget, EmptyOrUncreatableIsRefusedAMissingFolderIsCreated)
{
    QTemporaryDir stick;
    // An empty path and a path of blanks are both refused, so the caller cannot start a copy with
    // no target.
    EXPECT_FALSE(ui::prepareCloneTarget(QString()));
    EXPECT_FALSE(ui::prepareCloneTarget(QStringLiteral("   ")));
    writeTextFile(stick.filePath("file"));
    // An existing file is not a usable target folder.
    EXPECT_FALSE(ui::prepareCloneTarget(stick.filePath("file")));
    // Nor can a folder be created below a file.
    EXPECT_FALSE(ui::prepareCloneTarget(stick.filePath("file/below")));
    // Missing levels are created, two deep here, and the call reports success.
    EXPECT_TRUE(ui::prepareCloneTarget(stick.filePath("new/deeper")));
    // Success is checked on disk as well, not only through the return value.
    EXPECT_TRUE(QFileInfo(stick.filePath("new/deeper")).isDir());
    // An existing folder is accepted as it stands.
    EXPECT_TRUE(ui::prepareCloneTarget(stick.path()));
}

// ---------------------------------------------------------------------------------------------------------------
// Settings-file adjustments

struct AdjustCase
{
    // Used for the printed and registered test name, like ProposalCase::name.
    const char* name;
    // Full text of the settings file before adjusting; some cases use CRLF line ends.
    const char* before;
    // Which layout the copied file is adjusted for.
    ui::CopiedLayout layout;
    // Every entry of the result, compared in order.
    QStringList after; // "Section/Key=Value" in order
};

void PrintTo(const AdjustCase& adjust, std::ostream* out)
{
    *out << adjust.name;
}

class AdjustTest : public ::testing::TestWithParam<AdjustCase>
{
};

// Each entry is flattened to one string, so a change of order, of section or key case, or of value
// shows up in the list comparison.
TEST_P(AdjustTest, AdjustsOnlyTheLayoutKeys)
{
    QStringList after;
    for (const data::IniEntry& entry : ui::adjustedSettings(QString::fromUtf8(GetParam().before), GetParam().layout))
        after << entry.section + '/' + entry.key + '=' + entry.value;
    EXPECT_EQ(after, GetParam().after);
}

// The cases, traced: for Portable, USB becomes 1 and Root and documents are dropped; USB=1 is
// appended to a section lacking it, and an [App] section is created first when none exists;
// comment lines disappear. For Installed, USB becomes 0 and Root is set empty, being appended when
// missing. Keys match in any case, the section keeps its own case, and a repeated usb key leaves
// only one entry.
INSTANTIATE_TEST_SUITE_P(
    Files, AdjustTest,
    ::testing::Values(
        AdjustCase {
            "InstalledToPortable",
            "[App]\nlanguage=deutsch\nUSB=0\nVers=2.3.0.2\nRoot=/home/ada/Docs\nDeleteAtExit=1\n[User]\n"
            "Firstname=Ada\n",
            ui::CopiedLayout::Portable,
            {"App/language=deutsch", "App/USB=1", "App/Vers=2.3.0.2", "App/DeleteAtExit=1", "User/Firstname=Ada"}},
        AdjustCase {"PortableDropsDocuments",
                    "[App]\r\nUSB=1\r\ndocuments=/media/x\r\nlanguage=english\r\n",
                    ui::CopiedLayout::Portable,
                    {"App/USB=1", "App/language=english"}},
        AdjustCase {"MissingMarkIsAdded",
                    "[App]\nlanguage=english\n[User]\nEmail=a@b.c\n",
                    ui::CopiedLayout::Portable,
                    {"App/language=english", "App/USB=1", "User/Email=a@b.c"}},
        AdjustCase {"NoAppSection",
                    "; comment\n[User]\nEmail=a@b.c\n",
                    ui::CopiedLayout::Portable,
                    {"App/USB=1", "User/Email=a@b.c"}},
        AdjustCase {"PortableToInstalled",
                    "[App]\nlanguage=italiano\nUSB=1\nlangv=2.3\n[User]\nLastname=L\n",
                    ui::CopiedLayout::Installed,
                    {"App/language=italiano", "App/USB=0", "App/langv=2.3", "App/Root=", "User/Lastname=L"}},
        AdjustCase {"InstalledKeysAnyCase",
                    "[app]\nusb=1\nroot=/media/stick/Documents\nusb=1\n",
                    ui::CopiedLayout::Installed,
                    {"app/usb=0", "app/root="}}),
    [](const auto& info) { return std::string(info.param.name); });

// The file-level wrapper around adjustedSettings: it rewrites the file in place and fills the
// error text when the file cannot be read.
TEST(AdjustFile, RewritesTheCopiedFileAndReportsAFileThatCannotBeRead)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("localsettings.ini");
    // Installed-style file with a Root key, so the portable adjustment has something to drop.
    writeTextFile(file, "[App]\nUSB=0\nRoot=/x\n[User]\nEmail=a@b.c\n");
    QString error;
    ASSERT_TRUE(ui::adjustCopiedSettings(file, ui::CopiedLayout::Portable, &error)) << error.toStdString();
    EXPECT_EQ(iniValue(file, "USB"), "1");
    // nullopt means the key is gone entirely, not merely empty.
    EXPECT_EQ(iniValue(file, "Root"), std::nullopt);
    EXPECT_EQ(iniValue(file, "Email"), "a@b.c");
    // A missing file fails, and the message names the file so the user sees which one.
    EXPECT_FALSE(ui::adjustCopiedSettings(folder.filePath("missing.ini"), ui::CopiedLayout::Portable, &error));
    EXPECT_TRUE(error.contains("missing.ini")) << error.toStdString();
}

// ---------------------------------------------------------------------------------------------------------------
// The workflows

class PortableCopyTest : public test::SettingsFixture
{
protected:
    // A stand-in for the program file: the copy only moves its bytes.
    QString fakeProgram(const QByteArray& content = "program bytes")
    {
        // The copy is made from the program folder of the fixture; only the bytes written here are
        // checked at the target.
        const QString path = programFolder() + "/quorvel";
        // Any file left by an earlier call is removed before writing.
        QFile::remove(path);
        // The content differs per test, so the PC clone test can tell the older program from the
        // newer.
        writeTextFile(path, content);
        // Returned for setProgramFile, which tells the copy part which file to duplicate.
        return path;
    }

    // Runs one copy through its button and waits for the report.
    bool runCopy(const char* button)
    {
        // The spy is attached before the click, so a finished signal emitted during the click
        // itself is caught too; that is why isEmpty is checked before waiting.
        QSignalSpy finished(part<quorvel::ui::PortableCopy>(), &ui::PortableCopy::finished);
        click(button);
        // Waits up to two minutes for a copy run in the background; on timeout m_report keeps its
        // earlier value.
        if (finished.isEmpty() && !finished.wait(120000))
            return false;
        // finished carries the success flag first and the report text third.
        m_report = finished.first().at(2).toString();
        return finished.first().at(0).toBool();
    }

    // Report of the last runCopy, compared with the information dialog and inspected for paths.
    QString m_report;
};

// The first copy without contacts or documents shows what is left out; the second, into the same
// folder with both, shows what is refreshed.
TEST_F(PortableCopyTest, UsbCloneWithoutContactsThenAgainWithEverything)
{
    startReady();
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram());
    writeTextFile(documentsRoot() + "/Encrypted/peer/package.aes", "package");
    const QString target = m_root.path() + "/Stick/QuorvelWIN";
    openSettings();

    // The answer holds the target, whether to copy the contacts database and whether to copy
    // documents, as the checks below bear out.
    dialogs.answerCloneApp({target, false, false});
    ASSERT_TRUE(runCopy("usbCloneButton")) << m_report.toStdString();
    ASSERT_EQ(dialogs.cloneRequests.size(), 1);
    EXPECT_EQ(dialogs.cloneRequests.first().title, text(TextId::CreateUsbClone));
    // The program here is a single file: the dialog says what that means for the copy.
    EXPECT_EQ(dialogs.cloneRequests.first().note,
              lang.getText(QStringLiteral("english"), TextId::CopyIsProgramFileOnly));
    // The program bytes arrive under the fixed file name in the target folder.
    EXPECT_EQ(readTextFile(target + "/quorvel"), "program bytes");
    EXPECT_TRUE(QFileInfo::exists(target + "/Settings/language.db"));
    // Contacts were not asked for, so the database stays behind.
    EXPECT_FALSE(QFileInfo::exists(target + "/Settings/contacts.db"));
    EXPECT_FALSE(QFileInfo::exists(target + "/Documents"));
    // The copied settings file has been adjusted for the portable layout.
    EXPECT_EQ(iniValue(target + "/Settings/localsettings.ini", "USB"), "1");
    EXPECT_EQ(iniValue(target + "/Settings/localsettings.ini", "Root"), std::nullopt);
    EXPECT_EQ(iniValue(target + "/Settings/localsettings.ini", "Email"), "ada@example.org");
    // After the copy the window is back on the settings page, with the progress bar full.
    EXPECT_EQ(currentPage(), "settingsPage");
    EXPECT_EQ(control<QProgressBar>("copyProgressBar")->value(), 100);
    EXPECT_EQ(control<QLabel>("pleaseWaitLabel")->text(), text(TextId::PleaseWait));
    EXPECT_EQ(dialogs.infos.last(), m_report);
    EXPECT_TRUE(m_report.endsWith(target)) << m_report.toStdString();
    // The folder holding the copy, not the copy itself, is opened for the user.
    EXPECT_TRUE(openedUrls.contains(QUrl::fromLocalFile(m_root.path() + "/Stick").toString()));
    // The installed settings were not touched.
    EXPECT_EQ(iniValue(settingsFile(), "USB"), "0");

    // Into the same folder again: the program there stays and is reported, the rest is refreshed.
    dialogs.answerCloneApp({target, true, true});
    // A program already in the target makes the run fail, yet contacts, documents and settings are
    // still written below.
    EXPECT_FALSE(runCopy("usbCloneButton"));
    EXPECT_TRUE(m_report.startsWith(text(TextId::Error))) << m_report.toStdString();
    EXPECT_TRUE(m_report.contains(target + "/quorvel")) << m_report.toStdString();
    EXPECT_TRUE(QFileInfo::exists(target + "/Settings/contacts.db"));
    EXPECT_EQ(readTextFile(target + "/Documents/Encrypted/peer/package.aes"), "package");
    EXPECT_EQ(iniValue(target + "/Settings/localsettings.ini", "USB"), "1");
}

// The window as the user sees it: pages slide, and the report of a finished copy is read while the slide back to
// the settings is still under way. A slide started over another one must not leave an animation on a deleted
// picture of the page before (that ended in a crash in the animation timer).
TEST_F(PortableCopyTest, UsbCloneOfAllFilesSurvivesThePagesSlidingUnderTheReport)
{
    // Drives animations by hand, so page slides advance only when clock.run is called.
    test::DrivenAnimationClock clock;
    // Collects Qt warnings, checked for the animation message below.
    test::QtWarnings warnings;
    writeSettings();
    dialogs.answerNewPassword(QStringLiteral("secret"));
    ui::MainWindowOptions animated = options();
    // Animations are switched on here, so page slides actually run.
    animated.animations = true;
    start(std::move(animated));
    form->resize(800, 600);
    form->show();
    // Lets the opening slide to the start page finish before asserting the page.
    clock.run(1000);
    ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram());
    writeTextFile(documentsRoot() + "/Encrypted/peer/package.aes", "package");
    writeTextFile(documentsRoot() + "/Decrypted/peer/letter.txt", "letter");
    openSettings();
    clock.run(1000);

    const QString target = m_root.path() + "/Stick/QuorvelWIN";
    bool reportShown = false;
    // Runs while the report is shown, so the slide back to the settings advances underneath the
    // open dialog.
    dialogs.whileInfoShown = [&] {
        reportShown = true;
        clock.run(1000);
    };
    dialogs.answerCloneApp({target, true, true});
    ASSERT_TRUE(runCopy("usbCloneButton")) << m_report.toStdString();
    // Finishes any slide still running after the report is closed.
    clock.run(1000);

    EXPECT_TRUE(reportShown);
    // An empty list means no animation was left aiming at a page picture that no longer exists.
    EXPECT_EQ(warnings.containing("animation without target"), QStringList());
    EXPECT_EQ(readTextFile(target + "/quorvel"), "program bytes");
    EXPECT_TRUE(QFileInfo::exists(target + "/Settings/contacts.db"));
    EXPECT_EQ(readTextFile(target + "/Documents/Encrypted/peer/package.aes"), "package");
    EXPECT_EQ(readTextFile(target + "/Documents/Decrypted/peer/letter.txt"), "letter");
    EXPECT_EQ(iniValue(target + "/Settings/localsettings.ini", "USB"), "1");
    // The settings page stands at its place, and no picture of another page is left over it.
    EXPECT_EQ(currentPage(), "settingsPage");
    // A finished slide leaves the page at the origin of its parent.
    EXPECT_EQ(control("settingsPage")->pos(), QPoint(0, 0));
    QStringList strays;
    // Direct QLabel children of the page stack would be pictures of pages left from a slide; none
    // may remain.
    for (QLabel* label : pages()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        strays << label->objectName();
    EXPECT_EQ(strays, QStringList());
}

// An empty path gets a missing-input message and the dialog is shown again; the cancel that
// follows ends the workflow with nothing copied.
TEST_F(PortableCopyTest, UsbCloneDialogKeepsAskingForAMissingPathAndCancelCopiesNothing)
{
    startReady();
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram());
    openSettings();
    // Two answers are queued: the empty path first, then the cancel.
    dialogs.answerCloneApp({QString(), true, false});
    dialogs.cancelCloneApp();
    QSignalSpy finished(part<quorvel::ui::PortableCopy>(), &ui::PortableCopy::finished);
    click("usbCloneButton");
    EXPECT_EQ(dialogs.infos, QStringList {text(TextId::MissingInput)});
    // Zero pending answers means the dialog was indeed shown a second time.
    EXPECT_EQ(dialogs.pendingAnswers(), 0);
    // Lets any queued finished signal arrive before checking that none came.
    QApplication::processEvents();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(part<quorvel::ui::PortableCopy>()->runningCopies(), 0);

    // "..." proposes a folder inside the one chosen.
    ASSERT_TRUE(dialogs.cloneRequests.first().proposeFolder);
    // Picking a folder through the browse button yields the base name inside it.
    EXPECT_EQ(dialogs.cloneRequests.first().proposeFolder(m_root.path()), m_root.path() + "/QuorvelWIN");
}

TEST_F(PortableCopyTest, PcCloneReplacesTheProgramOnTheDesktopAndInstallsTheSettings)
{
    // Starts as a portable copy, the only layout that shows the PC clone button.
    startReady({.portable = true});
    ASSERT_TRUE(form->settings()->portable());
    ASSERT_FALSE(control("pcCloneButton")->isHidden());
    const QString desktop = m_root.path() + "/Desktop";
    // An older program already on the desktop, to show it is replaced.
    writeTextFile(desktop + "/quorvel", "older program");
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram("newer program"));
    part<quorvel::ui::PortableCopy>()->setDesktopFolder(desktop);
    openSettings();

    dialogs.answerCopyToPc(true);
    ASSERT_TRUE(runCopy("pcCloneButton")) << m_report.toStdString();
    ASSERT_EQ(dialogs.copyToPcRequests.size(), 1);
    EXPECT_EQ(dialogs.copyToPcRequests.first().title, text(TextId::CloneToPc));
    EXPECT_EQ(dialogs.copyToPcRequests.first().programFolder, desktop);
    // The settings go to the per-user folder under the fixture's root.
    EXPECT_EQ(dialogs.copyToPcRequests.first().settingsFolder, m_root.path() + "/AppData/Quorvel");
    EXPECT_EQ(readTextFile(desktop + "/quorvel"), "newer program");
    EXPECT_TRUE(QFileInfo::exists(settingsFolder() + "/contacts.db"));
    // The settings file the window uses now has the installed layout's values.
    EXPECT_EQ(iniValue(settingsFile(), "USB"), "0");
    EXPECT_EQ(iniValue(settingsFile(), "Root"), "");
    EXPECT_TRUE(m_report.endsWith(desktop + "/quorvel")) << m_report.toStdString();
}

TEST_F(PortableCopyTest, TargetThatCannotBeCreatedCopiesNothingAndSaysSo)
{
    startReady();
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram());
    // A plain file where the target's parent folder should be, so the target cannot be created.
    writeTextFile(m_root.path() + "/Stick/plain file");
    openSettings();
    // Called directly instead of through the button, so no dialog answers are needed.
    EXPECT_FALSE(
        part<quorvel::ui::PortableCopy>()->cloneToUsb(m_root.path() + "/Stick/plain file/QuorvelWIN", true, false));
    // The failure is reported with a plain message, and no copy is left running.
    EXPECT_EQ(dialogs.plainMessages, QStringList {"Error, Could not create outputdir"});
    EXPECT_EQ(currentPage(), "settingsPage");
    EXPECT_EQ(part<quorvel::ui::PortableCopy>()->runningCopies(), 0);
}

TEST_F(PortableCopyTest, CloneIsNotStartedWithoutTheContactDatabasePassword)
{
    startReady();
    part<quorvel::ui::PortableCopy>()->setProgramFile(fakeProgram());
    // An empty contacts password makes the clone ask for one first.
    form->store()->contacts().setContactsPassword(QString());
    openSettings();
    dialogs.answerCloneApp({m_root.path() + "/Stick/QuorvelWIN", true, false});
    // Cancelling that request must stop the clone before anything is written.
    dialogs.cancelPassword();
    click("usbCloneButton");
    EXPECT_EQ(dialogs.passwordRequests.size(), 1);
    EXPECT_EQ(part<quorvel::ui::PortableCopy>()->runningCopies(), 0);
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/Stick/QuorvelWIN/quorvel"));
}

// ---------------------------------------------------------------------------------------------------------------
// A self-contained copy on a FAT stick

QString runProgram(const QString& program, const QStringList& arguments, const QString& home, int* status)
{
    // Runs the program with the given home folder and hands back its exit status and output.
    const quorvel::test::ProgramRun run = quorvel::test::runProgram(program, arguments, home);
    *status = run.status;
    return run.output;
}

// The libraries ldd resolves outside `folder`, the C library's own parts left out.
QStringList librariesFromOutside(const QString& program, const QString& folder)
{
    // Lists the shared libraries the dynamic linker would load for the program.
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {program});
    // The result of the wait is not checked; whatever output arrived is parsed.
    ldd.waitForFinished(60000);
    QStringList outside;
    static const QRegularExpression cLibrary(QStringLiteral(
        "^(linux-vdso|ld-linux|libc\\.so|libm\\.so|libpthread\\.so|libdl\\.so|librt\\.so|libresolv\\.so)"));
    for (const QString& line : QString::fromUtf8(ldd.readAllStandardOutput()).split('\n')) {
        // A resolved line reads "name => path (address)"; lines without "=>", such as the vdso,
        // have too few fields and are skipped.
        const QStringList fields = line.trimmed().split(' ', Qt::SkipEmptyParts);
        if (fields.size() < 3 || fields[1] != "=>" || cLibrary.match(fields[0]).hasMatch())
            continue;
        // "libx.so => not found" yields "not" as the path, which is outside the folder, so
        // unresolved libraries are listed too.
        if (!fields[2].startsWith(folder + '/'))
            outside << line.trimmed();
    }
    return outside;
}

TEST_F(PortableCopyTest, BundleClonedToFatRunsFromThereAndClonesBackToAFreshHome)
{
    // The command-line program, whose path comes from the environment, is needed to make the
    // package.
    const QString cli = QString::fromLocal8Bit(qgetenv("QUORVEL_CLI"));
    ASSERT_FALSE(cli.isEmpty()) << "QUORVEL_CLI names the command-line program (set by CTest)";
    // The self-contained folder, made as the README says.
    QTemporaryDir work;
    const QString bundle = work.filePath("bundle");
    {
        QProcess script;
        script.setProcessChannelMode(QProcess::MergedChannels);
        // Builds the self-contained folder from the build directory; it may take up to ten
        // minutes.
        script.start(QStringLiteral(QUORVEL_SOURCE_DIR "/scripts/bundle.sh"),
                     {bundle, QStringLiteral(QUORVEL_BUILD_DIR)});
        ASSERT_TRUE(script.waitForFinished(600000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAll().toStdString();
    }
    // A FAT file system mounted for the test; every copy below lands on it.
    test::FatMount stick(400);
    ASSERT_TRUE(stick.mounted()) << stick.error().toStdString();

    // A contact, and a package from that contact.
    startReady();
    // The contact's shared secret is the same string passed below as the encryption password, so
    // its package can later be decrypted as coming from this contact.
    ASSERT_TRUE(form->store()->contacts().addContact({QStringLiteral("Bob"), QStringLiteral("Builder"), QString(),
                                                      QStringLiteral("bob"), QStringLiteral("shared with bob"), 0}));
    writeTextFile(work.filePath("note.txt"), "for your eyes only");
    QProcess encrypt;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QUORVEL_PASSWORD"), QStringLiteral("shared with bob"));
    encrypt.setProcessEnvironment(environment);
    encrypt.start(cli,
                  {QStringLiteral("encrypt-files"), QStringLiteral("--out"), work.filePath("out"),
                   QStringLiteral("--own-id"), QStringLiteral("bob"), QStringLiteral("--message"),
                   QStringLiteral("hello"), work.filePath("note.txt")});
    ASSERT_TRUE(encrypt.waitForFinished(60000));
    // The command prints the path of the package it wrote.
    const QString package = QString::fromUtf8(encrypt.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(QFileInfo::exists(package)) << encrypt.readAllStandardError().toStdString();
    // Password file for the contacts database, read by the started copies.
    writeTextFile(work.filePath("password"), "secret\n");

    part<quorvel::ui::PortableCopy>()->setProgramFile(bundle + "/quorvel");
    openSettings();
    const QString full = stick.path() + "/QuorvelWIN";
    dialogs.answerCloneApp({full, true, true});
    ASSERT_TRUE(runCopy("usbCloneButton")) << m_report.toStdString();
    // An empty note means the program was recognised as a whole folder rather than a single file.
    EXPECT_TRUE(dialogs.cloneRequests.last().note.isEmpty()) << "a bundle is copied whole";
    const QString bare = stick.path() + "/QuorvelWIN1";
    // A second copy without contacts or documents, beside the full one.
    dialogs.answerCloneApp({bare, false, false});
    ASSERT_TRUE(runCopy("usbCloneButton")) << m_report.toStdString();

    // Every library outside the C library comes from the stick.
    EXPECT_EQ(librariesFromOutside(full + "/quorvel", full + "/lib"), QStringList());

    // Started from the stick with an empty home: its settings beside it, its contacts under the same password.
    QTemporaryDir emptyHome;
    int status = 0;
    // Runs the copy with an empty home, checks its installation, opens the contacts with the
    // password file and decrypts the package for the contact.
    QString output = runProgram(full + "/quorvel",
                                {"--check-installation", "--contacts-password-file", work.filePath("password"),
                                 "--decrypt", package, "--contact", "Bob Builder"},
                                emptyHome.path(), &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("platform: offscreen\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("layout: portable\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("settings-file: " + full + "/Settings/localsettings.ini\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("documents: " + full + "/Documents\n")) << output.toStdString();
    EXPECT_TRUE(output.contains("Bob Builder")) << output.toStdString();
    // The decrypted file lands in the copy's own documents folder on the stick.
    EXPECT_EQ(readTextFile(full + "/Documents/Decrypted/check/note.txt"), "for your eyes only");
    // The only entry the run leaves in the home folder is "runtime".
    EXPECT_EQ(QDir(emptyHome.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList {"runtime"})
        << "nothing of the copy lands in the home folder";

    // The copy without contacts starts as well and has none.
    output = runProgram(bare + "/quorvel", {"--check-installation"}, emptyHome.path(), &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("layout: portable\n")) << output.toStdString();
    // Without contacts the check still passes and reports the database missing.
    EXPECT_TRUE(output.contains("contacts.db (missing)")) << output.toStdString();

    // Back to a computer: the portable copy's own window clones it into a fresh home.
    form.reset();
    WorkerThreads::joinAll();
    QTemporaryDir freshHome;
    // Known folders pointing the program folder at the stick copy, so the new window starts in the
    // portable layout.
    test::FakeKnownFolders portableFolders(freshHome.filePath("Documents"), freshHome.filePath(".config"), full);
    ui::MainWindowOptions opts = options();
    opts.folders = &portableFolders;
    start(opts);
    ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
    ASSERT_TRUE(form->settings()->portable());
    part<quorvel::ui::PortableCopy>()->setProgramFile(full + "/quorvel");
    part<quorvel::ui::PortableCopy>()->setDesktopFolder(freshHome.filePath("Desktop"));
    openSettings();
    dialogs.answerCopyToPc(true);
    ASSERT_TRUE(runCopy("pcCloneButton")) << m_report.toStdString();
    // Everything holding files on the stick is released before the check below runs.
    form.reset();
    WorkerThreads::joinAll();
    // The language texts were read from the stick; the stick can only go once nothing holds a file on it.
    lang.connection().close();

    // The PC clone puts the program in a subfolder of the desktop.
    const QString installed = freshHome.filePath("Desktop/Quorvel/quorvel");
    // The installed copy keeps no Settings folder beside the program.
    EXPECT_FALSE(QFileInfo::exists(freshHome.filePath("Desktop/Quorvel/Settings")));
    output = runProgram(installed,
                        {"--check-installation", "--contacts-password-file", work.filePath("password"), "--decrypt",
                         package, "--contact", "Bob Builder"},
                        freshHome.path(), &status);
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains("layout: installed\n")) << output.toStdString();
    // Its settings now live under the fresh home's configuration folder.
    EXPECT_TRUE(output.contains("settings-file: " + freshHome.filePath(".config/Quorvel/Settings/localsettings.ini")))
        << output.toStdString();
    EXPECT_TRUE(output.contains("Bob Builder")) << output.toStdString();
    // The installed copy also loads its libraries from its own lib folder only.
    EXPECT_EQ(librariesFromOutside(installed, freshHome.filePath("Desktop/Quorvel/lib")), QStringList());
}

} // namespace
