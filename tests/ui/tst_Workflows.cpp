// The encrypt and decrypt workflows driven end to end through the window's controls: packages and texts made in
// the window are opened by quorvel-cli and the other way round, and what lands on disk is checked.
#include "ContactListModel.h"
#include "ContactStore.h"
#include "FileUtils.h"
#include "LanguageTexts.h"
#include "NamedValueContainer.h"
#include "OpenerPage.h"
#include "PackageEngine.h"
#include "PackageStreams.h"
#include "PasswordCodec.h"
#include "QuorvelSettings.h"
#include "ScriptedDialogs.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "TestPackages.h"
#include "UiTestSupport.h"
#include "WindowFixture.h"
#include "WorkerThreads.h"
#include "contacts/ContactChooser.h"
#include "contacts/ContactChooserDrawer.h"
#include "contacts/ContactToolsDrawer.h"
#include "decrypt/DecryptPage.h"
#include "decrypt/DecryptResultPage.h"
#include "encrypt/EncryptPage.h"
#include "encrypt/EncryptResultPage.h"
#include "linux/Shell.h"
#include "settings/SettingsPage.h"
#include "widgets/PageWidgets.h"
#include "widgets/Theme.h"
#include "window/EngineSlot.h"
#include "window/MainWindow.h"
#include "window/ProgressPage.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

// Readable failure output for texts.

using quorvel::PackageEngine;
using quorvel::TextId;
using quorvel::data::LanguageTexts;
using quorvel::data::QuorvelSettings;
using quorvel::ui::FileInfoChoice;
using quorvel::ui::MainWindow;
using quorvel::ui::MainWindowOptions;

namespace {

// The blanks at both ends and the non-ASCII letter belong to the password. The tests hand it
// unchanged to the window's fields and to quorvel-cli, so a package made on one side opens on the
// other only if both read it the same way, blanks and letter included.
const QString kPassword = QStringLiteral("  shared secret ü ");
// The fixture's clock starts here, and the decrypted-folder stamps the tests expect are derived
// from it to the minute. Fifteen seconds past plus two 20-second steps is 55 seconds, which stays
// within the same minute.
const QDateTime kNoon(QDate(2026, 3, 7), QTime(12, 30, 15));

// If the file cannot be opened this returns empty bytes, so a missing output shows up as a failed
// comparison in the caller rather than here.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, so any path under the test root can be written. The ASSERTs
// return only from this helper, not from the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
}

// Every file below a folder, relative to it.
QStringList filesBelow(const QString& folder)
{
    // Hidden files and subfolders are included. The sort makes the list independent of the order
    // the directory is walked in, so it can be compared or counted directly.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

QStringList foldersBelow(const QString& folder)
{
    QStringList folders;
    QDirIterator it(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(folder).relativeFilePath(it.next());
    folders.sort();
    return folders;
}

// The result of one quorvel-cli run. exitCode stays -1 when the program never started, because
// runCli then returns a default-built result.
struct CliResult
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// quorvel-cli as CTest names it; the password goes through the environment, as a user without a terminal gives it.
CliResult runCli(const QStringList& arguments, const QString& password, const QByteArray& input = {})
{
    // EXPECT rather than ASSERT, so the run still goes on: start then fails, and the caller sees
    // exit code -1 and an empty error text in its own assertion.
    const QString program = qEnvironmentVariable("QUORVEL_CLI");
    EXPECT_FALSE(program.isEmpty()) << "QUORVEL_CLI is not set; run the tests through ctest";
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in QUORVEL_PASSWORD on top of the rest of the system environment, so
    // nothing has to be typed at a terminal.
    environment.insert(QStringLiteral("QUORVEL_PASSWORD"), password);
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // Allows 30 seconds for the program to start. If it does not start, the default result with
    // exit code -1 is returned.
    if (!process.waitForStarted(30000))
        return {};
    // Standard input is written in full and then closed. Closing it gives the command line the end
    // of its input, which the text commands need before they answer.
    process.write(input);
    process.closeWriteChannel();
    // Waits up to two minutes for the run to end. Exit code, output and error output are read only
    // after this.
    process.waitForFinished(120000);
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QJsonObject vectorCase(const QString& file)
{
    const QJsonObject manifest
        = QJsonDocument::fromJson(readAll(quorvel::test::vectorsDir() + "/manifest.json")).object();
    // Searches the "cases" array and returns the first entry whose "file" matches. Its "password"
    // and "expect" fields feed the decrypt tests.
    for (const QJsonValue& entry : manifest.value("cases").toArray()) {
        if (entry.toObject().value("file").toString() == file)
            return entry.toObject();
    }
    // With no match the test is marked failed but goes on with an empty object, whose "password"
    // then reads as an empty string.
    ADD_FAILURE() << "no golden vector " << file.toStdString();
    return {};
}

// A package whose container holds only its type and version: neither message nor files.
QByteArray emptyPackage(const QString& password)
{
    quorvel::NamedValueContainer container;
    // Both values are stored as one-byte unsigned numbers under the names "type" and "version". No
    // message or file entry is added.
    container.writeValue(QVariant::fromValue<uchar>(3), "type");
    container.writeValue(QVariant::fromValue<uchar>(1), "version");
    return quorvel::test::packageOf(container, password);
}

// Drives a real MainWindow over the fixture's folders. Each test calls start() first, except the
// command-line test, which builds its window itself. The members now, openedUrls and lastResult
// hold the clock the window reads, the URLs it asked to open, and the last engine result.
class WorkflowTest : public quorvel::test::WindowFixture
{
protected:
    WorkflowTest()
    {
        // The file manager and the default applications are recorded, never started.
        quorvel::platform::xdg::setFileManagerBus(QDBusConnection(QStringLiteral("quorvel-test-no-bus")));
        // Each URL the window would open is recorded, and the opener reports success. A test can
        // install an opener that returns false to see what the window does when nothing can show a
        // location.
        quorvel::platform::setUrlOpener([this](const QUrl& url) {
            openedUrls << url;
            return true;
        });
        // Starting with an empty clipboard keeps the paste button hidden at first and makes the
        // clipboard comparisons start from nothing.
        QGuiApplication::clipboard()->clear();
    }

    ~WorkflowTest() override
    {
        // The window goes first and the worker threads are joined next. The base fixture's
        // members, its folders among them, are destroyed only after this body, so no worker is
        // still writing into them then.
        form.reset();
        quorvel::WorkerThreads::joinAll();
        // Restores the default opener and bus so the next test starts without this test's
        // recorders.
        quorvel::platform::setUrlOpener({});
        quorvel::platform::xdg::setFileManagerBus(std::nullopt);
    }

    // Writes the settings and scripts the database password before the window is built. The window
    // asks for that password while it starts up.
    void start(MainWindowOptions options = {})
    {
        writeSettings();
        dialogs.answerNewPassword(QStringLiteral("db secret"));
        MainWindowOptions defaults = WindowFixture::options();
        // Folders, animations and the file-type check always come from the fixture, whatever the
        // caller passed. Only the arguments and the clock are taken from the options given.
        options.folders = defaults.folders;
        options.animations = defaults.animations;
        options.isFileTypeRegistered = defaults.isFileTypeRegistered;
        if (!options.clock)
            options.clock = [this] { return now; };
        form = std::make_unique<MainWindow>(lang, dialogs, std::move(options));
        // On failure the scripted dialogs' log is printed to show which question the start-up
        // asked.
        ASSERT_EQ(currentPage(), "startPage") << dialogs.log.join('\n').toStdString();
    }

    // Clicks and waits until the engine's result has been handled.
    void clickAndWaitForResult(const char* name)
    {
        // The spy exists before the click, so a result handled during the click itself, such as an
        // early failure, is still caught.
        QSignalSpy handled(part<quorvel::ui::EngineSlot>(), &quorvel::ui::EngineSlot::resultHandled);
        click(name);
        // Waits only when nothing has been handled yet, for at most 60 seconds. A click that
        // starts no engine run therefore fails here.
        if (handled.isEmpty()) {
            ASSERT_TRUE(handled.wait(60000)) << "no result from the engine";
        }
        // The signal's arguments: the tests read index 1 as the success flag and index 0 as the
        // operation.
        lastResult = handled.first();
    }

    void drop(QWidget* target, const QStringList& paths)
    {
        // The URLs go into a mime object just as a file manager's drag would carry them. Each path
        // becomes a local file URL.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPointF centre = QRectF(target->rect()).center();
        // Enter and drop are sent straight to the target at its centre, with no real mouse. The
        // drop is sent even when the enter was refused, and the EXPECTs record that refusal.
        QDragEnterEvent enter(centre.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
        QDropEvent dropped(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }

    void goEncrypt(const QString& password = kPassword)
    {
        click("encryptToolButton");
        ASSERT_EQ(currentPage(), "encryptPage");
        control<QLineEdit>("encryptPasswordEdit")->setText(password);
    }

    void goDecrypt(const QString& password)
    {
        click("decryptToolButton");
        ASSERT_EQ(currentPage(), "decryptPage");
        control<QLineEdit>("decryptPasswordEdit")->setText(password);
    }

    // Builds a path under the test root's "in" folder. Nothing is created until writeFile or
    // mkpath is called.
    QString input(const QString& name) const { return m_root.path() + "/in/" + name; }

    QStringList listPaths(const char* name) const
    {
        // Reads each row's Qt::UserRole value, which is the full path, not the shown text. A row's
        // text may carry more than the file name, as the package row's text does.
        QStringList paths;
        auto* list = control<QListWidget>(name);
        for (int row = 0; row < list->count(); ++row)
            paths << list->item(row)->data(Qt::UserRole).toString();
        return paths;
    }

    // Read through the clock set up by start(). Changing it between runs changes the time stamps
    // the window gives new folders.
    QDateTime now = kNoon;
    // Filled by the URL opener installed in the constructor, in the order the window asked.
    QList<QUrl> openedUrls;
    // Argument list of the last resultHandled, as set by clickAndWaitForResult or by a test's own
    // spy.
    QList<QVariant> lastResult;
};

// ---------------------------------------------------------------------------------------------------------------
// Encrypt screen

TEST_F(WorkflowTest, MessageWithTwoFilesMakesAPackageThatTheCommandLineOpensToTheSameBytes)
{
    start();
    // 300 KiB, large enough that the progress label counts in KB.
    QByteArray big(300 * 1024, Qt::Uninitialized);
    // i*7 alone repeats every 256 bytes. The i/251 term shifts the pattern every 251 bytes: i=0
    // gives 0, but i=256 gives 1792+1, which is 1 as a byte, so a block moved by 256 bytes no
    // longer matches.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 251);
    writeFile(input("photo.bin"), big);
    writeFile(input("notes ü.txt"), "first line\nsecond line\n");
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("Hello Bob,\nthe two files. Grüße"));
    // One file comes through the file dialog and one through a drop. The list keeps the order in
    // which they were added.
    dialogs.answerFiles({input("photo.bin")});
    click("addFilesButton");
    drop(control("attachDropZone"), {input("notes ü.txt")});
    ASSERT_EQ(listPaths("attachments"), QStringList({input("photo.bin"), input("notes ü.txt")}));

    clickAndWaitForResult("sendButton");
    // Index 1 is the success flag. On failure the dialog log shows what the window reported.
    ASSERT_EQ(lastResult.value(1).toBool(), true) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "encryptedContentPage");
    const QStringList packages = listPaths("encryptedFiles");
    ASSERT_EQ(packages.size(), 1);
    const QString package = packages.first();
    // The password matches no contact, so the package goes into the nsu subfolder of the encrypted
    // folder.
    EXPECT_TRUE(package.startsWith(encryptedDir() + "/nsu/")) << package.toStdString();
    EXPECT_TRUE(control<QListWidget>("encryptedFiles")->item(0)->text().startsWith(QFileInfo(package).fileName()));
    EXPECT_EQ(control<QLabel>("revealOrCopyLabel")->text(), text(TextId::Browse));
    EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
    // The progress page got the engine's count of bytes.
    part<quorvel::ui::EngineSlot>()->refreshProgress();
    // At least 99 percent, not exactly 100, because the bar holds a whole-number percentage.
    EXPECT_GE(control<QProgressBar>("progressBar")->value(), 99);
    EXPECT_TRUE(control<QLabel>("progressBytesLabel")->text().contains("KB"))
        << control<QLabel>("progressBytesLabel")->text().toStdString();

    const QString out = m_root.path() + "/cli-out";
    // The command line opens the window's package with the same password. The message comes out as
    // quorvel_msg.txt beside the two files.
    const CliResult cli
        = runCli({"decrypt-file", "--out", out, "--documents", m_root.path() + "/cli-docs", package}, kPassword);
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(readAll(out + "/photo.bin"), big);
    EXPECT_EQ(readAll(out + "/notes ü.txt"), "first line\nsecond line\n");
    EXPECT_EQ(QString::fromUtf8(readAll(out + "/quorvel_msg.txt")), "Hello Bob,\nthe two files. Grüße");

    // The action button shows the package in the file manager.
    openedUrls.clear();
    click("revealOrCopyButton");
    ASSERT_EQ(openedUrls.size(), 1);
    // The folder holding the package is opened, not the package file itself.
    EXPECT_EQ(openedUrls.first(), QUrl::fromLocalFile(encryptedDir() + "/nsu"));
}

TEST_F(WorkflowTest, ResultPagesSayWhereTheOutputWentAndWhereToFindItWhenNothingCanShowIt)
{
    start();
    writeFile(input("a.txt"), "a");
    goEncrypt();
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("a.txt"));
    clickAndWaitForResult("sendButton");
    ASSERT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    auto* folderLabel = control<QLabel>("encryptedFolderLabel");
    // Visible to the window, which is the test that matters while the window itself is not shown.
    EXPECT_TRUE(folderLabel->isVisibleTo(form.get()));
    EXPECT_EQ(folderLabel->text(), text(TextId::SavedIn) + ": " + encryptedDir() + "/nsu");

    // Without a file manager or default application, Browse says so and gives the place to copy.
    quorvel::platform::setUrlOpener([](const QUrl&) { return false; });
    dialogs.infos.clear();
    click("revealOrCopyButton");
    ASSERT_EQ(dialogs.infos.size(), 1);
    // The info is the fixed text, a blank line written as two CRLFs, and then the package's full
    // path.
    EXPECT_EQ(dialogs.infos.first(),
              text(TextId::NothingCouldShowLocation) + "\r\n\r\n" + listPaths("encryptedFiles").first());

    // A text result has no folder; Copy confirms itself.
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("short"));
    // Answering yes to the format question chooses the armoured text, so the result has no file
    // and no folder.
    dialogs.answerMessage(true);
    clickAndWaitForResult("sendButton");
    ASSERT_TRUE(lastResult.value(1).toBool());
    EXPECT_FALSE(folderLabel->isVisibleTo(form.get()));
    click("revealOrCopyButton");
    EXPECT_EQ(control<QLabel>("revealOrCopyLabel")->text(), text(TextId::Copied));
    // The copied armour is on the clipboard. The format test further down compares it byte for
    // byte.
    EXPECT_FALSE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(WorkflowTest, TheChosenContactsPasswordKeepsItsUserIdAndAnyOtherPasswordGivesNsu)
{
    start();
    // The fields are first name, last name, company, user ID and password. The last one is 0.
    form->store()->contacts().addContact({"Bob", "Builder", "Acme", "bob_b", kPassword, 0});
    // The contact is loaded into the store and copied into the chooser's model before the chooser
    // opens, so the list shows it.
    form->store()->contacts().loadContactList();
    form->store()->contacts().refreshContactList(*chooserList()->contactModel());
    // An empty password field, so that whatever fills it later can only come from the chosen
    // contact.
    goEncrypt(QString());
    click("encryptChooserButton");
    ASSERT_TRUE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    auto* list = chooserList();
    QModelIndex bob;
    // Each view row is mapped to its model row with modelRow before its name is read, so filtering
    // or sorting in the view does not matter. The last row whose name contains "Bob" wins.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (list->contactModel()->item(list->modelRow(index)).text(quorvel::data::ItemObject::Name).contains("Bob"))
            bob = index;
    }
    ASSERT_TRUE(bob.isValid());
    // Calls the chooser's click handler directly with the found index.
    part<quorvel::ui::ContactChooser>()->onChooserContactClicked(bob);
    EXPECT_FALSE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    EXPECT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), kPassword);
    // The label is first name, last name and the user ID in brackets.
    EXPECT_EQ(control<QLabel>("recipientLabel")->text(), "Bob Builder (bob_b)");

    control<QTextEdit>("message")->setPlainText(QStringLiteral("for Bob"));
    dialogs.answerMessage(false);
    clickAndWaitForResult("sendButton");
    const QString forBob = listPaths("encryptedFiles").value(0);
    // The contact's password was used as it stands, so the package goes into the folder named
    // after the contact's user ID instead of nsu.
    EXPECT_TRUE(forBob.startsWith(encryptedDir() + "/bob_b/")) << forBob.toStdString();
    // The user of this fixture has no user ID: the name holds the peer's alone, with no empty place before it.
    EXPECT_TRUE(
        QRegularExpression("^\\d{4}-\\d{2}-\\d{2}_bob_b_msg\\.aes$").match(QFileInfo(forBob).fileName()).hasMatch())
        << forBob.toStdString();

    // The decrypt screen takes the contact from the same chooser and names the output folder after it.
    click("decryptToolButton");
    click("decryptChooserButton");
    ASSERT_TRUE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    // The same index serves here, because both screens share one chooser and its model.
    part<quorvel::ui::ContactChooser>()->onChooserContactClicked(bob);
    EXPECT_EQ(control<QLineEdit>("decryptPasswordEdit")->text(), kPassword);
    EXPECT_EQ(control<QLabel>("senderLabel")->text(), "Bob Builder (bob_b)");
    drop(control("packageDropZone"), {forBob});
    clickAndWaitForResult("decryptSendButton");
    EXPECT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    // Received output lands under the sender's user ID and the minute stamp of the fixture clock.
    EXPECT_EQ(readAll(decryptedDir() + "/bob_b/2026-03-07-1230/quorvel_msg.txt"), "for Bob");
    EXPECT_EQ(control<QTextEdit>("decryptedMessage")->toPlainText(), "for Bob");

    // With a user ID of the user's own the name is as peers know it: date_own-peer_msg.aes.
    form->settings()->user().setOwnUserId(QStringLiteral("ada"));
    click("encryptToolButton");
    // One character more than the contact's password matches no contact, so the peer part of the
    // name is nsu.
    control<QLineEdit>("encryptPasswordEdit")->setText(kPassword + "x");
    control<QTextEdit>("message")->setPlainText(QStringLiteral("typed"));
    dialogs.answerMessage(false);
    clickAndWaitForResult("sendButton");
    const QString forNobody = listPaths("encryptedFiles").value(0);
    EXPECT_TRUE(forNobody.startsWith(encryptedDir() + "/nsu/"));
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}_ada-nsu_msg\\.aes$")
                    .match(QFileInfo(forNobody).fileName())
                    .hasMatch())
        << forNobody.toStdString();
}

TEST_F(WorkflowTest, ChooserStaysClosedWhenTheDatabaseLoginIsCancelled)
{
    start();
    // An empty database password means opening the chooser must first ask for it.
    form->store()->contacts().setContactsPassword(QString());
    goEncrypt(QString());
    // The next password request is answered with Cancel.
    dialogs.cancelPassword();
    click("encryptChooserButton");
    EXPECT_EQ(dialogs.passwordRequests.size(), 1);
    EXPECT_FALSE(control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->isOpen());
    // The cancelled login puts nothing into the password field.
    EXPECT_TRUE(control<QLineEdit>("encryptPasswordEdit")->text().isEmpty());
}

// The message names the missing field, and the field is marked until the user types in it.
TEST_F(WorkflowTest, MissingPasswordOrContentNamesAndMarksTheField)
{
    start();
    // The password and message to type, the field name the message must give, the widget that must
    // be marked, and the widget to type into so the mark goes away.
    struct Case
    {
        QString password;
        QString message;
        QString named;
        const char* marked;
        const char* typedInto;
    };
    const QString content = text(TextId::Text) + " / " + text(TextId::Files);
    // A password of blanks alone counts as missing. A message of blanks alone does not, as the
    // format test shows. With no message and no file, the frame around the message is marked, and
    // typing in the message clears it.
    for (const Case& c : {Case {"   ", "message", text(TextId::Password), "encryptPasswordEdit", "encryptPasswordEdit"},
                          Case {"pw", "", content, "messageFrame", "message"}}) {
        SCOPED_TRACE(c.marked);
        goEncrypt(c.password);
        control<QTextEdit>("message")->setPlainText(c.message);
        // Counted before the click, so exactly one new question can be checked.
        const qsizetype before = dialogs.messages.size();
        click("sendButton");
        ASSERT_EQ(dialogs.messages.size(), before + 1);
        EXPECT_EQ(dialogs.messages.last().text, text(TextId::MissingInput) + "\r\n\r\n- " + c.named);
        // The caption is the product name, an en dash and the heading text.
        EXPECT_EQ(dialogs.messages.last().caption, "quorvel 256 – " + text(TextId::MissingInput));
        EXPECT_TRUE(quorvel::ui::Theme::hasInputProblem(control(c.marked)));
        EXPECT_EQ(currentPage(), "encryptPage");
        EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
        // One typed character is enough to clear the mark.
        QTest::keyClicks(control(c.typedInto), "x");
        EXPECT_FALSE(quorvel::ui::Theme::hasInputProblem(control(c.marked)));
        // The message is emptied after each case, so the next case starts without one.
        control<QTextEdit>("message")->clear();
    }

    // The decrypt screen names an empty password in the same way.
    goDecrypt(QString());
    click("decryptSendButton");
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::MissingInput) + "\r\n\r\n- " + text(TextId::Password));
    EXPECT_TRUE(quorvel::ui::Theme::hasInputProblem(control("decryptPasswordEdit")));
}

// The progress page says what runs: an encryption after a decryption is not announced as a decryption.
TEST_F(WorkflowTest, ProgressHeadingNamesTheRunningOperation)
{
    start();
    // The heading is the wait text and the operation on a second line.
    const QString encrypting = text(TextId::PleaseWait) + "\n" + text(TextId::EncryptData);
    const QString decrypting = text(TextId::PleaseWait) + "\n" + text(TextId::DecryptData);
    const QJsonObject vector = vectorCase("files_no_message.aes");
    goDecrypt(vector.value("password").toString());
    drop(control("packageDropZone"), {quorvel::test::vectorsDir() + "/files_no_message.aes"});
    clickAndWaitForResult("decryptSendButton");
    // The label still reads as it did during the run after the result has been handled, which
    // makes it checkable afterwards.
    EXPECT_EQ(control<QLabel>("pleaseWaitLabel")->text(), decrypting);

    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("after a decryption"));
    dialogs.answerMessage(false);
    clickAndWaitForResult("sendButton");
    // The same label, now after an encryption that followed a decryption.
    EXPECT_EQ(control<QLabel>("pleaseWaitLabel")->text(), encrypting);
}

TEST_F(WorkflowTest, FormatQuestionGivesAnArmouredTextOrAMessagePackage)
{
    start();
    goEncrypt();
    // Blanks alone are a message.
    control<QTextEdit>("message")->setPlainText(QStringLiteral("   "));
    dialogs.answerMessage(true);
    clickAndWaitForResult("sendButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.first().title, text(TextId::EncryptTextOnly));
    // OK stands for plain text and Cancel for file. answerMessage(true) picks plain text.
    EXPECT_EQ(dialogs.messages.first().okText, text(TextId::PlainText));
    EXPECT_EQ(dialogs.messages.first().cancelText, text(TextId::File));
    EXPECT_EQ(currentPage(), "encryptedContentPage");
    const QString armoured = control<QTextEdit>("encryptedText")->toPlainText();
    ASSERT_FALSE(armoured.isEmpty());
    EXPECT_EQ(control<QListWidget>("encryptedFiles")->count(), 0);
    EXPECT_EQ(control<QLabel>("revealOrCopyLabel")->text(), text(TextId::Copy));
    click("revealOrCopyButton");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), armoured);
    const CliResult cli
        = runCli({"decrypt-text", "--documents", m_root.path() + "/cli-docs"}, kPassword, armoured.toLatin1());
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    EXPECT_EQ(cli.out.left(3), "   ");

    // "File": a message package.
    click("encryptToolButton");
    control<QLineEdit>("encryptPasswordEdit")->setText(kPassword);
    control<QTextEdit>("message")->setPlainText(QStringLiteral("only a message"));
    // Cancel on the format question means File: a package holding only the message.
    dialogs.answerMessage(false);
    clickAndWaitForResult("sendButton");
    // Every scripted answer was used up, so no question went unasked and none is left waiting.
    EXPECT_EQ(dialogs.unanswered(), QStringList());
    const QString package = listPaths("encryptedFiles").value(0);
    ASSERT_TRUE(QFileInfo(package).isFile()) << package.toStdString();
    const QString out = m_root.path() + "/cli-out";
    const CliResult opened
        = runCli({"decrypt-file", "--out", out, "--documents", m_root.path() + "/cli-docs", package}, kPassword);
    ASSERT_EQ(opened.exitCode, 0) << opened.err.toStdString();
    EXPECT_EQ(readAll(out + "/quorvel_msg.txt"), "only a message");
}

// Escape or the window's close button on the format question chooses no format: nothing is written and the typed
// work stays for another try. The question says that "Plain text" is encrypted too.
TEST_F(WorkflowTest, FormatQuestionClosedWithoutAnAnswerWritesNothingAndKeepsTheWork)
{
    start();
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("not yet"));
    // The question is closed without either button, as Escape or the title bar's close button
    // would do.
    dialogs.dismissMessage();
    click("sendButton");
    // Lets any queued work from the click run, so the checks below see its full effect.
    QApplication::processEvents();

    ASSERT_EQ(dialogs.messages.size(), 1);
    // The hint is appended to the question after a blank line and also shown as the OK button's
    // tool tip.
    EXPECT_EQ(dialogs.messages.first().text, text(TextId::WhichFormatQuestion) + "\n\n" + text(TextId::PlainTextHint));
    EXPECT_EQ(dialogs.messages.first().okToolTip, text(TextId::PlainTextHint));
    EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
    EXPECT_EQ(currentPage(), "encryptPage");
    QStringList written;
    // Nothing at all may be written anywhere under the documents root, hidden files included.
    for (QDirIterator it(documentsRoot(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
        written << it.next();
    EXPECT_EQ(written, QStringList());
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "not yet");
    EXPECT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), kPassword);

    // Asked again, the answer goes through as usual.
    dialogs.answerMessage(false);
    clickAndWaitForResult("sendButton");
    EXPECT_EQ(currentPage(), "encryptedContentPage");
    EXPECT_EQ(listPaths("encryptedFiles").size(), 1);
}

TEST_F(WorkflowTest, AttachmentsListEveryAddedFileDropsSkipFoldersAndRemoveTakesExactlyThatItem)
{
    start();
    writeFile(input("a.txt"), "a");
    writeFile(input("b.txt"), "b");
    QDir().mkpath(input("folder"));
    goEncrypt();
    // The dialog returns the same file twice, and both are kept: duplicates are not merged.
    dialogs.answerFiles({input("a.txt"), input("a.txt")});
    click("addFilesButton");
    // The folder and the missing file are skipped, and the rest are added in the order dropped,
    // after the two from the dialog: a, a, b, a.
    drop(control("attachDropZone"), {input("folder"), input("b.txt"), input("missing.txt"), input("a.txt")});
    EXPECT_EQ(listPaths("attachments"), QStringList({input("a.txt"), input("a.txt"), input("b.txt"), input("a.txt")}));
    // A drop of a folder alone adds nothing.
    drop(control("attachDropZone"), {input("folder")});
    EXPECT_EQ(listPaths("attachments").size(), 4);
    // Dropped on the message box, a file is attached too, and its path does not become text.
    drop(control<QTextEdit>("message")->viewport(), {input("b.txt")});
    EXPECT_EQ(listPaths("attachments").size(), 5);
    EXPECT_TRUE(control<QTextEdit>("message")->toPlainText().isEmpty());
    auto* list = control<QListWidget>("attachments");
    // Takes the fifth row out of the list widget directly, leaving a, a, b, a for the item clicks
    // below.
    delete list->takeItem(4);

    dialogs.answerFileInfo(FileInfoChoice::Remove);
    // Row 2 is b.txt. Choosing Remove takes out exactly that row and leaves the three a.txt rows.
    emit list->itemClicked(list->item(2));
    ASSERT_EQ(dialogs.fileInfoRequests.size(), 1);
    EXPECT_EQ(dialogs.fileInfoRequests.first().path, input("b.txt"));
    EXPECT_TRUE(dialogs.fileInfoRequests.first().canRemove);
    EXPECT_EQ(listPaths("attachments"), QStringList({input("a.txt"), input("a.txt"), input("a.txt")}));
    EXPECT_TRUE(list->selectedItems().isEmpty());

    // Browse on an attachment opens the folder holding it, and the list stays as it is.
    dialogs.answerFileInfo(FileInfoChoice::Browse);
    emit list->itemClicked(list->item(0));
    EXPECT_EQ(listPaths("attachments").size(), 3);
    EXPECT_EQ(openedUrls.value(0), QUrl::fromLocalFile(m_root.path() + "/in"));

    // The same file three times goes into the package three times.
    clickAndWaitForResult("sendButton");
    const QString out = m_root.path() + "/cli-out";
    const CliResult cli = runCli({"decrypt-file", "--out", out, "--documents", m_root.path() + "/cli-docs",
                                  listPaths("encryptedFiles").value(0)},
                                 kPassword);
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    // The command line's output names each unpacked file, so three occurrences mean three separate
    // entries in the package.
    EXPECT_EQ(cli.out.count("a.txt"), 3) << cli.out.toStdString();

    click("clearAllButton");
    EXPECT_EQ(list->count(), 0);
    // Cleared, the list is also hidden, and the password field is emptied with it.
    EXPECT_FALSE(list->isVisibleTo(form.get()));
    EXPECT_TRUE(control<QLineEdit>("encryptPasswordEdit")->text().isEmpty());
}

TEST_F(WorkflowTest, FailedEncryptionSaysWhyAndKeepsTheScreen)
{
    start();
    writeFile(input("vanishing.txt"), "soon gone");
    // A plain file where the contact's folder would go makes creating that folder fail with
    // ENOTDIR.
    writeFile(encryptedDir() + "/blocked", "a file where the peer's folder would go");
    struct Case
    {
        const char* name;
        QString password;
        std::function<void()> breakIt;
        // Passed to text() as a text number. Don't assume what each number reads as.
        int reason;
        QString where;
    };
    const QList<Case> cases {
        {"attachment removed meanwhile", kPassword, [this] { QFile::remove(input("vanishing.txt")); }, 561,
         input("vanishing.txt") + " (" + QString::fromLocal8Bit(std::strerror(ENOENT)) + ")"},
        {"output folder cannot be made", kPassword, [] {}, 302,
         encryptedDir() + "/blocked (" + QString::fromLocal8Bit(std::strerror(ENOTDIR)) + ")"},
    };
    // Its user ID is "blocked", the same name as the blocking file, so sending with its password
    // aims at that folder.
    form->store()->contacts().addContact({"Blocked", "Peer", "", "blocked", "blocked pw", 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again on each pass, because the first case deletes it.
        writeFile(input("vanishing.txt"), "soon gone");
        // A failed send keeps the screen's work, also across screens: start each case empty.
        control<quorvel::ui::EncryptPage>("encryptPage")->clearAll();
        goEncrypt(c.password);
        control<QTextEdit>("message")->setPlainText(QStringLiteral("kept"));
        control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("vanishing.txt"));
        if (c.reason == 302) {
            // Typing the contact's password exactly sends to its user ID, whose folder is blocked.
            form->store()->contacts().loadContactList();
            form->store()->contacts().refreshContactList(*chooserList()->contactModel());
            auto* list = chooserList();
            for (int row = 0; row < list->model()->rowCount(); ++row) {
                const QModelIndex index = list->model()->index(row, 0);
                if (list->contactModel()
                        ->item(list->modelRow(index))
                        .text(quorvel::data::ItemObject::Name)
                        .contains("Blocked"))
                    control<quorvel::ui::EncryptPage>("encryptPage")
                        ->takeContact(
                            *part<quorvel::ui::ContactChooser>(),
                            list->contactModel()->itemObject(list->modelRow(index), "listId").toString().toLongLong());
            }
            // Taking the contact filled in its password, which the folder choice depends on.
            ASSERT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), "blocked pw");
        }
        c.breakIt();
        dialogs.infos.clear();
        clickAndWaitForResult("sendButton");
        EXPECT_FALSE(lastResult.value(1).toBool());
        ASSERT_EQ(dialogs.infos.size(), 1);
        // The layout is the heading, a blank line, the reason text, one line break, and then the
        // path with the system's reason.
        EXPECT_EQ(dialogs.infos.first(),
                  text(TextId::EncryptionFailed) + "\r\n\r\n" + text(c.reason) + "\r\n" + c.where);
        EXPECT_EQ(currentPage(), "encryptPage");
        EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "kept");
        EXPECT_EQ(listPaths("attachments"), QStringList({input("vanishing.txt")}));
        // The password is kept too, so the user can just send again.
        EXPECT_FALSE(control<QLineEdit>("encryptPasswordEdit")->text().isEmpty());
    }
}

// Without a thread for the worker (the system's limit reached) the send fails with the reason, the screen keeps its
// work, and the next send runs: the engine is not left behind as busy.
TEST_F(WorkflowTest, NoThreadForTheWorkerSaysWhyKeepsTheWorkAndTheNextSendRuns)
{
    start();
    writeFile(input("kept.txt"), "kept");
    goEncrypt(kPassword);
    control<QTextEdit>("message")->setPlainText(QStringLiteral("kept"));
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("kept.txt"));
    dialogs.infos.clear();

    // Only the next start of a worker thread fails. The send after it gets a thread as usual.
    quorvel::WorkerThreads::failNextStartForTesting();
    clickAndWaitForResult("sendButton");
    EXPECT_FALSE(lastResult.value(1).toBool());
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_TRUE(dialogs.infos.first().startsWith(text(TextId::EncryptionFailed) + "\r\n\r\n"))
        << dialogs.infos.first().toStdString();
    // The reason shown is the system's own message for an unavailable resource, the same text
    // std::errc gives for EAGAIN.
    EXPECT_TRUE(dialogs.infos.first().contains(
        QString::fromStdString(std::make_error_code(std::errc::resource_unavailable_try_again).message())));
    EXPECT_EQ(currentPage(), "encryptPage");
    // Not busy afterwards: the failed start must leave the slot free, or the next send would be
    // refused.
    EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "kept");
    EXPECT_EQ(listPaths("attachments"), QStringList({input("kept.txt")}));

    clickAndWaitForResult("sendButton");
    EXPECT_TRUE(lastResult.value(1).toBool());
}

TEST_F(WorkflowTest, MessageMemoGrowsWithItsTextAndShrinksWhenEmptied)
{
    start();
    goEncrypt();
    auto* memo = control<QTextEdit>("message");
    // 42 pixels high when empty. The frame is always 10 pixels taller: 52 when empty.
    EXPECT_EQ(memo->height(), 42);
    memo->setPlainText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
    // Lets the resize from the new text be carried out before the height is read.
    QCoreApplication::processEvents();
    const int grown = memo->height();
    // Grows beyond six lines' spacing, with no fixed upper limit checked.
    EXPECT_GT(grown, 6 * memo->fontMetrics().lineSpacing());
    EXPECT_EQ(control("messageFrame")->height(), grown + 10);
    // Every line is inside the memo: nothing is scrolled out of sight.
    EXPECT_LE(memo->document()->size().height(), memo->viewport()->height() + 1);
    memo->clear();
    EXPECT_EQ(memo->height(), 42);
    EXPECT_EQ(control("messageFrame")->height(), 52);
}

TEST_F(WorkflowTest, TypingInTheMessageRestartsTheRunningPasswordTimer)
{
    start();
    goEncrypt();
    ASSERT_TRUE(part<QTimer>("passwordTimer")->isActive());
    // 180000 ms is three minutes.
    ASSERT_EQ(part<QTimer>("passwordTimer")->interval(), 180000);
    // Let a second of the time-out pass (waiting on the condition, not for a fixed time), then type.
    QTRY_VERIFY_WITH_TIMEOUT(part<QTimer>("passwordTimer")->remainingTime() < 179000, 10000);
    QTest::keyClick(control("message"), Qt::Key_A);
    // Above 179000 again: the key press restarted the full interval.
    EXPECT_GT(part<QTimer>("passwordTimer")->remainingTime(), 179000);

    part<QTimer>("passwordTimer")->stop();
    QTest::keyClick(control("message"), Qt::Key_B);
    // A stopped timer stays stopped: typing only restarts a timer that is running.
    EXPECT_FALSE(part<QTimer>("passwordTimer")->isActive());
}

TEST_F(WorkflowTest, AudioCaptionAndFieldNamesComeFromTheLanguage)
{
    start();
    EXPECT_EQ(control<QLabel>("voiceNoteLabel")->text(), text(TextId::Audio));
    EXPECT_EQ(control("encryptPasswordEdit")->accessibleName(), text(TextId::Password));
    EXPECT_EQ(control("message")->accessibleName(), text(TextId::Text));
    // The language is changed in the settings, and the window updates only once the texts are
    // applied again.
    form->settings()->setLanguage(QStringLiteral("deutsch"));
    form->applyLanguageTexts();
    // The expected text is looked up for the named language instead of the current one.
    EXPECT_EQ(control<QLabel>("voiceNoteLabel")->text(), lang.getText("deutsch", TextId::Audio));
    EXPECT_EQ(control("decryptPasswordEdit")->accessibleName(), lang.getText("deutsch", TextId::Password));
}

// ---------------------------------------------------------------------------------------------------------------
// The engine slot

TEST_F(WorkflowTest, ASecondStartWhileTheEngineWorksIsRefusedAndTheFirstStillReports)
{
    start();
    writeFile(input("a.txt"), "a");
    goEncrypt();
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("a.txt"));
    // The worker hands its result over on this thread, so it waits until the event loop runs again.
    // Nothing here runs the event loop until the refusal has been seen.
    QSignalSpy handled(part<quorvel::ui::EngineSlot>(), &quorvel::ui::EngineSlot::resultHandled);
    // send() is called directly and returns while the worker runs, so the slot is busy at once.
    control<quorvel::ui::EncryptPage>("encryptPage")->send();
    ASSERT_TRUE(part<quorvel::ui::EngineSlot>()->isBusy());
    EXPECT_EQ(currentPage(), "progressPage");

    control<QLineEdit>("decryptPasswordEdit")->setText("pw");
    control<QTextEdit>("armouredText")->setPlainText("AAAA");
    // The second start comes while the first is still running and is refused with a single info.
    control<quorvel::ui::DecryptPage>("decryptPage")->decrypt();
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_EQ(dialogs.infos.first(), text(TextId::EngineStillRunning));

    // Only now does the event loop run, and with it the first result is delivered. Exactly one
    // result arrives, and it is the encryption's.
    ASSERT_TRUE(handled.wait(60000));
    EXPECT_EQ(handled.size(), 1);
    EXPECT_EQ(handled.first().value(0).value<quorvel::PackageOperation>(), quorvel::PackageOperation::EncryptFiles);
    EXPECT_TRUE(handled.first().value(1).toBool());
    EXPECT_EQ(currentPage(), "encryptedContentPage");
    EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
}

TEST_F(WorkflowTest, ClosingTheWindowWhileTheEngineWorksLetsItFinishSafely)
{
    start();
    // One MiB keeps the engine busy long enough for the window to be destroyed while it works.
    writeFile(input("a.txt"), QByteArray(1024 * 1024, 'x'));
    goEncrypt();
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("a.txt"));
    control<quorvel::ui::EncryptPage>("encryptPage")->send();
    ASSERT_TRUE(part<quorvel::ui::EngineSlot>()->isBusy());
    form.reset();
    quorvel::WorkerThreads::joinAll();
    // The worker finished after the window was gone, and exactly one package was written.
    EXPECT_EQ(filesBelow(encryptedDir() + "/nsu").size(), 1);
}

TEST_F(WorkflowTest, TypedWorkStaysAcrossTheScreensUntilItIsSentOrTheUserAgreesToLoseIt)
{
    start();
    writeFile(input("a.txt"), "attached");
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("half written"));
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("a.txt"));
    goDecrypt(QStringLiteral("their secret"));
    control<QTextEdit>("armouredText")->setPlainText(QStringLiteral("not yet opened"));

    // Visits every screen in turn. None of them clears the work typed on either screen.
    for (const char* screen : {"aboutToolButton", "contactsToolButton", "homeButton", "settingsToolButton",
                               "decryptToolButton", "encryptToolButton"})
        click(screen);
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "half written");
    EXPECT_EQ(control<QLineEdit>("encryptPasswordEdit")->text(), kPassword);
    EXPECT_EQ(listPaths("attachments"), QStringList {input("a.txt")});
    EXPECT_EQ(control<QLineEdit>("decryptPasswordEdit")->text(), "their secret");
    EXPECT_EQ(control<QTextEdit>("armouredText")->toPlainText(), "not yet opened");

    // Clear all asks first; keeping the work changes nothing.
    dialogs.answerMessage(false);
    // The question is asked because the screen holds work. The scripted No keeps it all.
    click("clearAllButton");
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::DiscardMessageQuestion));
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "half written");

    // Closing asks too, and a window the user keeps stays open with its settings unsaved.
    form->show();
    dialogs.answerMessage(false);
    // close() returns false because the user kept the window.
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::CloseWithUnsentMessage));
    EXPECT_TRUE(form->isVisible());

    dialogs.answerMessage(true);
    click("clearAllButton");
    EXPECT_TRUE(control<QTextEdit>("message")->toPlainText().isEmpty());
    EXPECT_TRUE(listPaths("attachments").isEmpty());
    EXPECT_TRUE(control<QLineEdit>("encryptPasswordEdit")->text().isEmpty());

    // An empty screen is cleared without a question.
    const auto asked = dialogs.messages.size();
    click("clearAllButton");
    EXPECT_EQ(dialogs.messages.size(), asked);

    // A sent message empties the screen; the next visit starts afresh.
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("sent now"));
    // A successful send empties the encrypt screen.
    dialogs.answerMessage(true); // the format question: an armoured text
    clickAndWaitForResult("sendButton");
    ASSERT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    click("encryptToolButton");
    EXPECT_TRUE(control<QTextEdit>("message")->toPlainText().isEmpty());
    EXPECT_TRUE(control<QLineEdit>("encryptPasswordEdit")->text().isEmpty());
    // Nothing is left unsent, so close() succeeds without a question.
    EXPECT_TRUE(form->close()); // nothing left to lose
}

TEST_F(WorkflowTest, ClosingWhileTheEngineWorksAsksFirst)
{
    start();
    writeFile(input("a.txt"), QByteArray(1024 * 1024, 'x'));
    goEncrypt();
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("a.txt"));
    control<quorvel::ui::EncryptPage>("encryptPage")->send();
    ASSERT_TRUE(part<quorvel::ui::EngineSlot>()->isBusy());
    // Answering No to the close question keeps the window. The question is specific to a running
    // engine.
    dialogs.answerMessage(false);
    EXPECT_FALSE(form->close());
    EXPECT_EQ(dialogs.messages.last().text, text(TextId::CloseWhileEngineRuns));
    // The window is dropped anyway and the worker joined, so the test ends with no thread left
    // running.
    form.reset();
    quorvel::WorkerThreads::joinAll();
}

TEST_F(WorkflowTest, ProgressPageShowsPercentAndBytes)
{
    start();
    auto* progress = control<quorvel::ui::ProgressPage>("progressPage");
    // The bar is hidden after starting until the first real progress arrives.
    progress->startProgress();
    auto* bar = control<QProgressBar>("progressBar");
    EXPECT_TRUE(bar->isHidden());
    // 3 MiB of 12 MiB is 25 percent. The label counts in units of 1024*1024 bytes with one
    // decimal.
    progress->setProgress(3 * 1024 * 1024, 12 * 1024 * 1024);
    EXPECT_EQ(bar->value(), 25);
    EXPECT_EQ(control<QLabel>("progressBytesLabel")->text(), "3.0 MB of 12.0 MB");
    EXPECT_FALSE(bar->isHidden());
}

// ---------------------------------------------------------------------------------------------------------------
// Decrypt screen

TEST_F(WorkflowTest, ArmouredTextFromTheCommandLineDecryptsOnTheDecryptScreen)
{
    start();
    const QString message = QStringLiteral("Grüße über die Leitung\r\nzweite Zeile");
    const CliResult cli
        = runCli({"encrypt-text", "--documents", m_root.path() + "/cli-docs"}, kPassword, message.toUtf8());
    ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
    // As a mail program hands it over: with a line break before and after.
    const QString pasted = "\r\n" + QString::fromLatin1(cli.out.trimmed()) + "\n";
    QGuiApplication::clipboard()->setText(pasted);
    goDecrypt(kPassword);
    ASSERT_TRUE(control("pasteTextButton")->isVisibleTo(form.get()));
    click("pasteTextButton");
    EXPECT_EQ(control<QTextEdit>("armouredText")->toPlainText().trimmed(), QString::fromLatin1(cli.out.trimmed()));
    // The text box grows past its empty height of 42 once the armour is pasted in.
    EXPECT_GT(control("armouredText")->height(), 42);

    clickAndWaitForResult("decryptSendButton");
    EXPECT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "decryptedContentPage");
    // The CRLF of the original comes out as a single LF.
    EXPECT_EQ(control<QTextEdit>("decryptedMessage")->toPlainText(),
              QStringLiteral("Grüße über die Leitung\nzweite Zeile"));
    EXPECT_EQ(control<QListWidget>("decryptedFiles")->count(), 0);
    EXPECT_FALSE(control("browseDecryptedButton")->isVisibleTo(form.get()));
    // A text with no files still writes one file, under nsu in the Plaintextmsg folder.
    EXPECT_EQ(filesBelow(decryptedDir() + "/nsu/Plaintextmsg").size(), 1);
}

TEST_F(WorkflowTest, PasteButtonShowsOnlyWhileTheClipboardHoldsText)
{
    start();
    goDecrypt(QString());
    // The clipboard was cleared in the constructor, so there is no paste button.
    EXPECT_FALSE(control("pasteTextButton")->isVisibleTo(form.get()));
    QGuiApplication::clipboard()->setText("armoured");
    // Going away and back is what updates the button. Setting the clipboard alone is not checked.
    click("homeButton");
    click("decryptToolButton");
    EXPECT_TRUE(control("pasteTextButton")->isVisibleTo(form.get()));
}

TEST_F(WorkflowTest, GoldenVectorOpensFromTheDecryptScreenAndListsItsFilesWithoutTheMessageFile)
{
    start();
    const QJsonObject vector = vectorCase("files_three.aes");
    goDecrypt(vector.value("password").toString());
    // The file dialog returns the vector, so the package is chosen through the button instead of a
    // drop.
    dialogs.answerFile(quorvel::test::vectorsDir() + "/files_three.aes");
    click("choosePackageButton");
    ASSERT_EQ(listPaths("packageList").size(), 1);

    clickAndWaitForResult("decryptSendButton");
    ASSERT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "decryptedContentPage");
    const QString folder = decryptedDir() + "/nsu/2026-03-07-1230";
    EXPECT_EQ(control<QTextEdit>("decryptedMessage")->toPlainText(),
              vector.value("expect").toObject().value("message").toString());
    QStringList expected;
    // Each expected file is a pair of relative name and SHA-256 in hex, checked against the bytes
    // on disk.
    for (const QJsonValue& file : vector.value("expect").toObject().value("files").toArray()) {
        const QJsonArray entry = file.toArray();
        const QString path = folder + "/" + entry.at(0).toString();
        expected << path;
        EXPECT_EQ(QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256).toHex(),
                  entry.at(1).toString().toLatin1());
    }
    // The list shows the files in the manifest's order and leaves out quorvel_msg.txt, although
    // that file is on disk.
    EXPECT_EQ(listPaths("decryptedFiles"), expected);
    EXPECT_TRUE(control("browseDecryptedButton")->isVisibleTo(form.get()));
    EXPECT_TRUE(QFileInfo::exists(folder + "/quorvel_msg.txt"));
    // The opened package is also kept under Incoming, in the nsu folder.
    EXPECT_TRUE(QFileInfo::exists(documentsRoot() + "/Incoming/nsu/files_three.aes"));
    // The folders made for what was received admit the user alone.
    for (const QString& made : {decryptedDir() + "/nsu", folder}) {
        EXPECT_EQ(QFileInfo(made).permissions()
                      & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther),
                  QFile::Permissions())
            << made.toStdString();
    }

    auto* files = control<QListWidget>("decryptedFiles");
    dialogs.answerFileInfo(FileInfoChoice::Open);
    emit files->itemClicked(files->item(1));
    ASSERT_EQ(dialogs.fileInfoRequests.size(), 1);
    // Received files cannot be removed from the list, so the dialog offers no Remove.
    EXPECT_FALSE(dialogs.fileInfoRequests.first().canRemove);
    // Open asks the opener for the file itself, where Browse would ask for its folder.
    EXPECT_EQ(openedUrls.value(0), QUrl::fromLocalFile(expected.at(1)));
    EXPECT_EQ(files->count(), 3);
    // Enter on the current item asks the same, without a mouse.
    files->setCurrentRow(2);
    QTest::keyClick(files, Qt::Key_Return);
    ASSERT_EQ(dialogs.fileInfoRequests.size(), 2);
    EXPECT_EQ(dialogs.fileInfoRequests.last().path, expected.at(2));
    click("browseDecryptedButton");
    // The browse button opens the stamp folder, the second URL recorded.
    EXPECT_EQ(openedUrls.value(1), QUrl::fromLocalFile(folder));
}

TEST_F(WorkflowTest, TwoDecryptionsInOneMinuteLandInTheStampAndTheStampWithMinusOne)
{
    start();
    const QJsonObject vector = vectorCase("files_no_message.aes");
    for (int run = 0; run < 2; ++run) {
        goDecrypt(vector.value("password").toString());
        // The second path does not exist and is left out, so only the vector is listed.
        drop(control("packageDropZone"), {quorvel::test::vectorsDir() + "/files_no_message.aes", input("ignored.aes")});
        ASSERT_EQ(listPaths("packageList").size(), 1);
        clickAndWaitForResult("decryptSendButton");
        ASSERT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
        // This package has no message, so the message box is hidden.
        EXPECT_FALSE(control("decryptedMessage")->isVisibleTo(form.get()));
        // 20 seconds later, still in the same minute, so the second run cannot reuse the first
        // folder's name.
        now = now.addSecs(20);
    }
    // The second folder gets the same stamp with "-1" added.
    EXPECT_EQ(foldersBelow(decryptedDir() + "/nsu"), QStringList({"2026-03-07-1230", "2026-03-07-1230-1"}));
    EXPECT_TRUE(QFileInfo::exists(decryptedDir() + "/nsu/2026-03-07-1230-1/only.dat"));
}

TEST_F(WorkflowTest, WrongPasswordShowsText68AndLeavesNoFolder)
{
    start();
    goDecrypt(QStringLiteral("not the password"));
    dialogs.answerFile(quorvel::test::vectorsDir() + "/files_three.aes");
    click("choosePackageButton");
    // Enter in the password field sends.
    QSignalSpy handled(part<quorvel::ui::EngineSlot>(), &quorvel::ui::EngineSlot::resultHandled);
    QTest::keyClick(control("decryptPasswordEdit"), Qt::Key_Return);
    if (handled.isEmpty()) {
        ASSERT_TRUE(handled.wait(60000));
    }
    lastResult = handled.first();
    EXPECT_FALSE(lastResult.value(1).toBool());
    // Exactly this one info and no other.
    ASSERT_EQ(dialogs.infos,
              QStringList({text(TextId::DecryptionFailed) + "\r\n\r\n" + text(TextId::WrongPasswordOrNotPackage)}));
    EXPECT_EQ(currentPage(), "decryptPage");
    // On failure the folder shows what did get made.
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/nsu")) << foldersBelow(decryptedDir()).join(' ').toStdString();
    // The package stays listed for another try with another password.
    EXPECT_EQ(listPaths("packageList").size(), 1);
}

TEST_F(WorkflowTest, ADroppedTextFileIsTriedAsAPackageAndFailsWithText68)
{
    start();
    // Any file dropped here is listed as a package, even one with a .txt name.
    writeFile(input("letter.txt"), "Dear Bob, this is no package.");
    goDecrypt(QStringLiteral("any password"));
    drop(control("packageDropZone"), {input("letter.txt")});
    ASSERT_EQ(listPaths("packageList"), QStringList({input("letter.txt")}));
    clickAndWaitForResult("decryptSendButton");
    EXPECT_FALSE(lastResult.value(1).toBool());
    EXPECT_EQ(dialogs.infos,
              QStringList({text(TextId::DecryptionFailed) + "\r\n\r\n" + text(TextId::WrongPasswordOrNotPackage)}));
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/nsu"));
}

TEST_F(WorkflowTest, DamagedPackageSaysSoAndLeavesNothingPartial)
{
    start();
    const QJsonObject vector = vectorCase("files_three.aes");
    QByteArray package = readAll(quorvel::test::vectorsDir() + "/files_three.aes");
    package.truncate(package.size() / 2);
    writeFile(input("cut.aes"), package);
    goDecrypt(vector.value("password").toString());
    drop(control("packageDropZone"), {input("cut.aes")});
    clickAndWaitForResult("decryptSendButton");
    EXPECT_FALSE(lastResult.value(1).toBool());
    ASSERT_EQ(dialogs.infos.size(), 1);
    // Cut inside an entry, its content cannot be whole: the reader says it was damaged.
    EXPECT_EQ(dialogs.infos.first(), text(TextId::DecryptionFailed) + "\r\n\r\n" + text(TextId::SealBroken));
    // No part of the output is left behind, not even the peer's folder.
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/nsu"));
}

// What the seal of an opened text says, as the received content page or the failure shows it.
TEST_F(WorkflowTest, TheSealOfAnOpenedTextIsShownAndABrokenOrMissingOneRefused)
{
    struct Case
    {
        const char* name;
        bool sealed;
        bool requireSeal;
        bool flipMessageBit;
        bool opens;
        // A text number, passed to text(). Don't read meaning into the number.
        int text;
    };
    const Case cases[] = {
        {"sealed and intact", true, false, false, true, 400},
        {"made without a seal", false, false, false, true, 401},
        {"without a seal where seals are required", false, true, false, false, 403},
        {"sealed and changed on the way", true, false, true, false, 402},
    };
    // Started after the table, which does not depend on the window.
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.infos.clear();
        QStringList arguments {"encrypt-text", "--documents", m_root.path() + "/cli-docs"};
        if (!c.sealed)
            arguments << "--no-seal";
        const CliResult cli = runCli(arguments, kPassword, QByteArray("Meet at noon, the usual place."));
        ASSERT_EQ(cli.exitCode, 0) << cli.err.toStdString();
        QByteArray armour = cli.out.trimmed();
        if (c.flipMessageBit) {
            // One Base64 character inside the message: the OFB plaintext changes there and nowhere else.
            const qsizetype at = armour.size() / 2;
            // The middle character is swapped between 'A' and 'B', so it always changes, whatever
            // it was.
            armour[at] = armour.at(at) == 'A' ? 'B' : 'A';
        }
        // The switch is flipped on the settings page, which stores it in the settings.
        control<QCheckBox>("requireSealBox")->setChecked(c.requireSeal);
        EXPECT_EQ(form->settings()->requireSeal(), c.requireSeal);

        goDecrypt(kPassword);
        control<QTextEdit>("armouredText")->setPlainText(QString::fromLatin1(armour));
        clickAndWaitForResult("decryptSendButton");
        EXPECT_EQ(lastResult.value(1).toBool(), c.opens) << dialogs.log.join('\n').toStdString();
        if (c.opens) {
            EXPECT_EQ(currentPage(), "decryptedContentPage");
            auto* status = control<QLabel>("sealStatusLabel");
            EXPECT_TRUE(status->isVisibleTo(form.get()));
            // The status ends with the seal text, which may come after other words.
            EXPECT_TRUE(status->text().endsWith(text(c.text))) << status->text().toStdString();
            EXPECT_TRUE(dialogs.infos.isEmpty());
        } else {
            ASSERT_EQ(dialogs.infos.size(), 1);
            EXPECT_EQ(dialogs.infos.first(), text(TextId::DecryptionFailed) + "\r\n\r\n" + text(c.text));
        }
    }
    // The switch is turned back off, so the setting does not stay on in the stored settings.
    control<QCheckBox>("requireSealBox")->setChecked(false);
}

TEST_F(WorkflowTest, SaveTheOpenerPageWritesThePageWhereTheUserChoosesWithoutReplacingAnything)
{
    // Skipped, not failed, where the page is not built in.
    if (!quorvel::data::OpenerPage::isAvailable())
        GTEST_SKIP() << "built without the opener page";
    start();
    const QString folder = m_root.path() + "/handout";
    QDir().mkpath(folder);
    // An existing file of the same name must be kept unchanged.
    writeFile(folder + "/quorvel-open.html", "somebody's own file");
    dialogs.answerFolder(folder);
    QTest::mouseClick(control("saveOpenerPageButton"), Qt::LeftButton);
    EXPECT_EQ(readAll(folder + "/quorvel-open.html"), QByteArray("somebody's own file"));
    // The new copy gets " (1)" before the extension. Its bytes are exactly the built-in page.
    EXPECT_EQ(readAll(folder + "/quorvel-open (1).html"), quorvel::data::OpenerPage::bytes());
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_TRUE(dialogs.infos.first().startsWith(text(TextId::OpenerPageSaved)));
    // The info gives the path with the system's separators.
    EXPECT_TRUE(dialogs.infos.first().endsWith(QDir::toNativeSeparators(folder + "/quorvel-open (1).html")));

    // Cancelling the folder choice writes nothing.
    dialogs.infos.clear();
    // An empty folder answer stands for a cancelled choice.
    dialogs.answerFolder(QString());
    // The button on the share screen behaves the same as the one on the settings page.
    QTest::mouseClick(control("shareSaveOpenerPageButton"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.infos.isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 2);
}

TEST_F(WorkflowTest, OutputFolderThatCannotBeMadeIsNamedAndNothingStarts)
{
    start();
    const QJsonObject vector = vectorCase("files_no_message.aes");
    // A file where the peer's folder would go: the output folder cannot be made, for any user.
    writeFile(decryptedDir() + "/nsu", "in the way");
    goDecrypt(vector.value("password").toString());
    dialogs.answerFile(quorvel::test::vectorsDir() + "/files_no_message.aes");
    click("choosePackageButton");
    // No wait: the failure is reported before any engine starts.
    click("decryptSendButton");
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_TRUE(dialogs.infos.first().startsWith(text(TextId::DecryptionFailed) + "\r\n\r\n"
                                                 + text(TextId::FolderNotWritable)));
    // The message names the stamp folder that could not be made.
    EXPECT_TRUE(dialogs.infos.first().contains("2026-03-07-1230"));
    EXPECT_EQ(currentPage(), "decryptPage");
    EXPECT_FALSE(part<quorvel::ui::EngineSlot>()->isBusy());
}

// Each kind of failure, produced for real, reaches the user as the headline and what went wrong where, in the
// window's language.
TEST_F(WorkflowTest, EachFailureIsShownInTheWindowsWords)
{
    start();
    const QString paragraph = QStringLiteral("\r\n\r\n");
    const QString vector = quorvel::test::vectorsDir() + "/files_three.aes";
    const QString vectorPassword = vectorCase("files_three.aes").value("password").toString();
    const QString decryptedFolder = decryptedDir() + "/nsu/2026-03-07-1230";
    // A small file system of 256 KiB that the tests can make read-only or fill.
    quorvel::test::FullDisk disk(256 * 1024);
    // The received files of "nsu" land on the small disk.
    QDir(decryptedDir() + "/nsu").removeRecursively();
    QDir().mkpath(decryptedDir());
    // The peer's received folder becomes a link to the small disk, so the output lands there.
    ASSERT_TRUE(QFile::link(disk.path(), decryptedDir() + "/nsu"));

    // One character of the type entry's value changed: the password still fits, the package does not read.
    writeFile(input("flipped.aes"), quorvel::test::withFlippedCharacter(readAll(vector)));
    // One entry more than a received package may hold.
    writeFile(input("many.aes"), quorvel::test::packageBeyondEntryLimit(kPassword));

    struct Case
    {
        const char* name;
        QString package;
        QString password;
        std::function<void()> breakIt;
        QString detail;
    };
    // On tmpfs the system reports a read-only file system, otherwise missing permission. The
    // expected texts follow whichever this disk is.
    const QString readOnly = QString::fromLocal8Bit(std::strerror(disk.isTmpfs() ? EROFS : EACCES));
    const QList<Case> cases {
        {"wrong password", vector, "not the password", [] {}, text(TextId::WrongPasswordOrNotPackage)},
        {"a flipped character", input("flipped.aes"), vectorPassword, [] {}, text(TextId::PackageDamaged)},
        {"more entries than are read", input("many.aes"), kPassword, [] {},
         text(TextId::EntryLimitReached).arg(100000)},
        {"a read-only folder", vector, vectorPassword, [&disk] { disk.setReadOnly(true); },
         text(TextId::FolderNotWritable) + "\r\n" + decryptedFolder + " (" + readOnly + ")"},
        {"a full disk", vector, vectorPassword, [&disk] { disk.fill(); },
         text(disk.isTmpfs() ? TextId::NotEnoughSpace : TextId::FileSystemFileSizeLimit) + "\r\n" + decryptedFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        goDecrypt(c.password);
        // The package is added directly, with no dialog or drop.
        control<quorvel::ui::DecryptPage>("decryptPage")->addPackageToDecrypt(c.package);
        c.breakIt();
        dialogs.infos.clear();
        QSignalSpy handled(part<quorvel::ui::EngineSlot>(), &quorvel::ui::EngineSlot::resultHandled);
        click("decryptSendButton");
        // Waits only when an engine run actually started. Some failures are reported before any
        // run begins.
        if (handled.isEmpty() && part<quorvel::ui::EngineSlot>()->isBusy())
            ASSERT_TRUE(handled.wait(60000));
        // The disk is restored before the checks, so a failed assertion still leaves the next case
        // a writable, emptied disk.
        disk.setReadOnly(false);
        disk.drain();
        ASSERT_EQ(dialogs.infos.size(), 1) << dialogs.log.join('\n').toStdString();
        EXPECT_EQ(dialogs.infos.first(), text(TextId::DecryptionFailed) + paragraph + c.detail);
        EXPECT_EQ(currentPage(), "decryptPage");
        // Not even the stamp folder may be left after a failure.
        EXPECT_FALSE(QFileInfo::exists(decryptedFolder)) << "nothing of a failure is kept";
        // Empties the decrypt screen for the next case.
        control<quorvel::ui::DecryptPage>("decryptPage")->reset();
    }

    // Packing into a folder that cannot be written names the folder and the system's reason.
    QFile::remove(decryptedDir() + "/nsu");
    QDir(encryptedDir() + "/nsu").removeRecursively();
    QDir().mkpath(encryptedDir());
    // Now the encrypted output for nsu is what lands on the small disk.
    ASSERT_TRUE(QFile::link(disk.path(), encryptedDir() + "/nsu"));
    writeFile(input("report.txt"), "figures");
    goEncrypt(kPassword);
    control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("report.txt"));
    disk.setReadOnly(true);
    dialogs.infos.clear();
    clickAndWaitForResult("sendButton");
    disk.setReadOnly(false);
    EXPECT_FALSE(lastResult.value(1).toBool());
    ASSERT_EQ(dialogs.infos.size(), 1);
    EXPECT_EQ(dialogs.infos.first(),
              text(TextId::EncryptionFailed) + paragraph + text(TextId::FolderNotWritable) + "\r\n" + encryptedDir()
                  + "/nsu (" + readOnly + ")");
    EXPECT_EQ(currentPage(), "encryptPage");
}

TEST_F(WorkflowTest, PackageWithNeitherMessageNorFilesLeavesNoEmptyFolder)
{
    start();
    writeFile(input("empty.aes"), emptyPackage(kPassword));
    goDecrypt(kPassword);
    // A file dropped on the text box is taken as a package: its path goes into the package list
    // and not into the text.
    drop(control<QTextEdit>("armouredText")->viewport(), {input("empty.aes")});
    EXPECT_TRUE(control<QTextEdit>("armouredText")->toPlainText().isEmpty());
    clickAndWaitForResult("decryptSendButton");
    EXPECT_TRUE(lastResult.value(1).toBool()) << dialogs.log.join('\n').toStdString();
    EXPECT_EQ(currentPage(), "decryptedContentPage");
    // Nothing to write, so not even the peer's folder is made.
    EXPECT_FALSE(QFileInfo::exists(decryptedDir() + "/nsu"));
    EXPECT_EQ(control<QListWidget>("decryptedFiles")->count(), 0);
}

TEST_F(WorkflowTest, ChoosingAPackageEmptiesTheTextAndPastingATextClearsThePackage)
{
    start();
    QGuiApplication::clipboard()->setText("armoured text");
    goDecrypt("pw");
    click("pasteTextButton");
    dialogs.answerFile(input("message.AES"));
    // Written after the answer was scripted but before the click that uses it. The upper-case
    // extension is accepted too.
    writeFile(input("message.AES"), "x");
    click("choosePackageButton");
    EXPECT_TRUE(control<QTextEdit>("armouredText")->toPlainText().isEmpty());
    // Back to its empty height of 42 once the pasted text is taken out.
    EXPECT_EQ(control("armouredText")->height(), 42);
    EXPECT_EQ(listPaths("packageList"), QStringList({input("message.AES")}));
    click("pasteTextButton");
    // Pasting empties the package list. The two sources never both hold something.
    EXPECT_EQ(control<QListWidget>("packageList")->count(), 0);
    EXPECT_EQ(control<QTextEdit>("armouredText")->toPlainText(), "armoured text");
}

TEST_F(WorkflowTest, PackageOnTheCommandLineIsPreparedLikeTheDecryptButton)
{
    writeFile(input("given.aes"), "x");
    MainWindowOptions options;
    options.arguments = QStringList {input("given.aes")};
    {
        // start() expects the start page; a package argument ends on the decrypt screen.
        LanguageTexts settingsLang;
        QuorvelSettings settings(settingsLang, m_folders);
        settings.loadSettings();
        settings.user().setFirstName("Ada");
        settings.user().setLastName("Lovelace");
        settings.user().setEmail("ada@example.org");
        settings.setLanguageVersion(QuorvelSettings::kBuiltInLanguageVersion);
        settings.saveSettings();
        // The connection behind these texts is closed before the window opens its own.
        settingsLang.connection().close();
    }
    dialogs.answerNewPassword("db secret");
    // Filled in as start() does. No clock is given, so the window keeps its own.
    options.folders = &m_folders;
    options.animations = false;
    options.isFileTypeRegistered = [](const QString&) { return false; };
    form = std::make_unique<MainWindow>(lang, dialogs, std::move(options));
    ASSERT_EQ(currentPage(), "decryptPage");
    EXPECT_EQ(listPaths("packageList"), QStringList({input("given.aes")}));
    // The clipboard is empty, so no paste button is shown.
    EXPECT_FALSE(control("pasteTextButton")->isVisibleTo(form.get()));
    EXPECT_TRUE(control("armouredText")->isEnabled());
    EXPECT_TRUE(control("decryptSourceRow")->isVisibleTo(form.get()));
}

TEST_F(WorkflowTest, FilesHandedOverByALaterStartOpenInTheRunningWindowWithoutLosingItsWork)
{
    start();
    writeFile(input("photo.jpg"), "jpeg");
    writeFile(input("notes.txt"), "notes");
    writeFile(input("given.aes"), "x");
    goEncrypt();
    control<QTextEdit>("message")->setPlainText(QStringLiteral("typed before"));
    click("homeButton");

    // Plain files are attached to the message being written.
    form->openFiles({input("photo.jpg"), m_root.path() + "/in/missing.bin", input("notes.txt")});
    EXPECT_EQ(currentPage(), "encryptPage");
    EXPECT_EQ(listPaths("attachments"), QStringList({input("photo.jpg"), input("notes.txt")}));
    // The typed message is kept. The files are added to it rather than replacing it.
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed before");

    // A package opens on the decrypt screen; the message and its attachments wait on theirs.
    form->openFiles({input("given.aes")});
    EXPECT_EQ(currentPage(), "decryptPage");
    EXPECT_EQ(listPaths("packageList"), QStringList({input("given.aes")}));
    EXPECT_EQ(control<QTextEdit>("message")->toPlainText(), "typed before");
    EXPECT_EQ(listPaths("attachments").size(), 2);
}

} // namespace

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Pictures of every state of both screens and their result pages, for looking at them: set QUORVEL_SHOTS_DIR and
// run under a display.

TEST_F(WorkflowTest, PicturesOfTheWorkflowScreens)
{
    const QString folder = qEnvironmentVariable("QUORVEL_SHOTS_DIR");
    // Only runs on request, so ordinary test runs do not write pictures.
    if (folder.isEmpty())
        GTEST_SKIP() << "QUORVEL_SHOTS_DIR not set";
    QDir().mkpath(folder);
    QImage photo(640, 400, QImage::Format_RGB32);
    // Filled blue first, then every second column overdrawn with a colour taken from x and y.
    photo.fill(QColor(0x32, 0x58, 0x8D));
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); x += 2)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, 128));
    // Makes the "in" folder, because the picture is saved by QImage rather than by writeFile.
    QDir().mkpath(input(QString()));
    photo.save(input("holiday photo.png"));
    writeFile(input("notes.txt"), "notes");
    const QJsonObject vector = vectorCase("files_three.aes");

    for (const QString& language : {QStringLiteral("english"), QStringLiteral("русский")}) {
        // The file prefix is kept in ASCII, whatever the language's own name is.
        const QString prefix = language == "english" ? QStringLiteral("english") : QStringLiteral("russian");
        // Each language starts from a fresh window. On the first pass there is no window to drop
        // yet.
        form.reset();
        start();
        form->settings()->setLanguage(language);
        form->applyLanguageTexts();
        int index = 0;
        // Waits 400 ms so animations and repaints settle, then grabs the window. The counter gives
        // two digits: the first picture is english_w01_encrypt_empty.png.
        const auto save = [&](const QString& name) {
            QTest::qWait(400);
            form->grab().save(
                QStringLiteral("%1/%2_w%3_%4.png").arg(folder, prefix).arg(++index, 2, 10, QLatin1Char('0')).arg(name));
        };
        click("encryptToolButton");
        save("encrypt_empty");
        control<QTextEdit>("message")->setPlainText(
            QStringLiteral("Hello Bob,\n\nhere are the photo and my notes from the meeting. The photo is large, so "
                           "please wait until it has arrived.\n\nBest regards\nAda"));
        control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("holiday photo.png"));
        control<quorvel::ui::EncryptPage>("encryptPage")->addAttachment(input("notes.txt"));
        save("encrypt_message_and_files");
        control<QScrollArea>("encryptScrollArea")->verticalScrollBar()->setValue(0);
        save("encrypt_message_top");
        click("encryptChooserButton");
        save("encrypt_chooser");
        control<quorvel::ui::ContactChooserDrawer>("contactChooserDrawer")->hideDrawer();
        // The progress page is shown by hand with 400 MiB of 1 GiB, so the picture has a bar at
        // about 39 percent without a long run.
        pages()->setCurrentWidget(control<quorvel::ui::ProgressPage>("progressPage"));
        control<quorvel::ui::ProgressPage>("progressPage")->startProgress();
        control<QLabel>("pleaseWaitLabel")->setText(text(TextId::PleaseWait) + "\n" + text(TextId::DecryptData));
        control<quorvel::ui::ProgressPage>("progressPage")->setProgress(400 * 1024 * 1024, 1024 * 1024 * 1024);
        save("progress");
        control<quorvel::ui::ProgressPage>("progressPage")->stopProgress();
        pages()->setCurrentWidget(control<quorvel::ui::EncryptPage>("encryptPage"));
        control<QLineEdit>("encryptPasswordEdit")->setText(kPassword);
        // Sends with the message and both files, so the result is a package.
        clickAndWaitForResult("sendButton");
        save("encrypted_package");
        click("encryptToolButton");
        control<QLineEdit>("encryptPasswordEdit")->setText(kPassword);
        control<QTextEdit>("message")->setPlainText(QStringLiteral("A short message for the chat."));
        // Plain text is chosen, so the result is armour, which is then copied to the clipboard for
        // the decrypt pictures.
        dialogs.answerMessage(true);
        clickAndWaitForResult("sendButton");
        save("encrypted_text");

        QGuiApplication::clipboard()->setText(control<QTextEdit>("encryptedText")->toPlainText());
        click("decryptToolButton");
        save("decrypt_empty_with_paste");
        click("pasteTextButton");
        save("decrypt_text_pasted");
        control<QLineEdit>("decryptPasswordEdit")->setText(kPassword);
        clickAndWaitForResult("decryptSendButton");
        save("decrypted_text");
        click("decryptToolButton");
        drop(control("packageDropZone"), {quorvel::test::vectorsDir() + "/files_three.aes"});
        control<QLineEdit>("decryptPasswordEdit")->setText(vector.value("password").toString());
        save("decrypt_package");
        clickAndWaitForResult("decryptSendButton");
        save("decrypted_package");
        control<QScrollArea>("decryptedScrollArea")->verticalScrollBar()->setValue(10000);
        save("decrypted_package_scrolled");
        click("decryptToolButton");
        control<QLineEdit>("decryptPasswordEdit")->setText("wrong");
        // A wrong password, so the last decrypt picture shows the screen after the failure.
        drop(control("packageDropZone"), {quorvel::test::vectorsDir() + "/files_three.aes"});
        clickAndWaitForResult("decryptSendButton");
        save("decrypt_after_wrong_password");
        // The clipboard is emptied before the command-line window is built, so that window opens
        // without the armour from this pass.
        QGuiApplication::clipboard()->clear();
        form.reset();

        // A package given on the command line.
        MainWindowOptions options;
        // Filled in by hand as start() does, because a package argument opens on the decrypt
        // screen.
        options.arguments = QStringList {quorvel::test::vectorsDir() + "/files_three.aes"};
        options.folders = &m_folders;
        options.animations = false;
        options.isFileTypeRegistered = [](const QString&) { return false; };
        form = std::make_unique<MainWindow>(lang, dialogs, std::move(options));
        form->settings()->setLanguage(language);
        form->applyLanguageTexts();
        save("decrypt_command_line_package");
    }
}

} // namespace
