// Runs the built command-line program as a child process: golden vectors,
// round trips, usage errors, password sources and wiping.
#include "NamedValueContainer.h"
#include "PackageStreams.h"
#include "PasswordCodec.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "TestPackages.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Two minutes, used for each wait on a child: starting, finishing and the polling loop in
// startPacking.
constexpr int ProcessTimeoutMs = 120000;
// Given as the environment password where nothing must open; in the password-file test it is the
// source that must lose.
const QString WrongPassword = QStringLiteral("not the password");

// One entry of a manifest "files" array, written there as [name, lower-case SHA-256 hex, size].
struct ExpectedFile
{
    QString name;
    QByteArray sha256;
    qint64 size = 0;
};

// One manifest case. type comes from "expect", and type 1 also goes through decrypt-text; an empty
// imgSha256 or message means none is expected.
struct VectorCase
{
    QString file;
    bool isText = false;
    QString password;
    int type = 0;
    QString message;
    QByteArray imgSha256;
    std::vector<ExpectedFile> files;
};

// Lets gtest name a parameter by its file instead of dumping its bytes.
void PrintTo(const VectorCase& vector, std::ostream* os)
{
    *os << vector.file.toStdString();
}

QString vectorPath(const QString& file)
{
    return QDir(quorvel::test::vectorsDir()).filePath(file);
}

// Returns an empty list when the manifest cannot be opened; absent keys read as empty strings or
// 0, so a case with no "expect" expects nothing.
std::vector<VectorCase> loadVectors()
{
    QFile manifest(vectorPath(QStringLiteral("manifest.json")));
    if (!manifest.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<VectorCase> vectors;
    const QJsonArray cases = QJsonDocument::fromJson(manifest.readAll()).object().value("cases").toArray();
    for (const QJsonValue& value : cases) {
        const QJsonObject entry = value.toObject();
        const QJsonObject expect = entry.value("expect").toObject();
        VectorCase vector;
        vector.file = entry.value("file").toString();
        vector.isText = entry.value("kind").toString() == QLatin1String("text");
        vector.password = entry.value("password").toString();
        vector.type = expect.value("type").toInt();
        vector.message = expect.value("message").toString();
        // Kept as Latin-1 bytes so it compares directly with sha256Hex, which yields lower-case
        // hex.
        vector.imgSha256 = expect.value("img_sha256").toString().toLatin1();
        for (const QJsonValue& file : expect.value("files").toArray()) {
            const QJsonArray triple = file.toArray();
            // Each triple is read by position: name, digest, size.
            vector.files.push_back(
                {triple.at(0).toString(), triple.at(1).toString().toLatin1(), triple.at(2).toInteger()});
        }
        vectors.push_back(vector);
    }
    return vectors;
}

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// An unreadable or missing file reads as empty, so it matches an expected empty content.
QByteArray contentOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Length of padded Base64: 10 bytes give 4 * ((10 + 2) / 3) = 16 characters.
qint64 base64Length(qint64 bytes)
{
    return 4 * ((bytes + 2) / 3);
}

// A trailing line break yields no empty last line; a carriage return before "\n" stays part of the
// line.
QStringList linesOf(const QByteArray& output)
{
    return QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// finished is false when the child never started, was killed after the timeout, or ended by a
// signal; exitCode stays -1 if it never started.
struct CliRun
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Used in assertion messages, so each failure shows the status and the child's stderr.
std::ostream& operator<<(std::ostream& os, const CliRun& run)
{
    return os << "exit " << run.exitCode << (run.finished ? "" : " (crashed or timed out)")
              << ", stderr: " << run.err.toStdString();
}

// Each test gets a fresh temporary root holding a home folder, which the child sees as its HOME
// and XDG folders.
class CliTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        // QUORVEL_CLI is the path of the program under test; every run starts it.
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("QUORVEL_CLI")) << "QUORVEL_CLI names no program";
        for (const char* folder :
             {"home/.config", "home/.local/share", "home/.cache", "home/.local/state", "home/runtime"}) {
            QDir().mkpath(path(folder));
        }
        // The XDG base directory rules want the runtime folder owner-only, and Qt in the child
        // checks those permissions.
        QFile::setPermissions(path("home/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path(const QString& relative) const { return m_root.filePath(relative); }

    // Where the program keeps the copies of what it opened, under the test home.
    QString documentsRoot() const { return path("home/Documents/Quorvel"); }

    // A child environment confined to the test folder; the password is only
    // offered through the environment when one is given.
    QProcessEnvironment environment(const QString& password) const
    {
        // The system environment keeps PATH and the like; a password from the tester's shell is
        // removed so that only the argument can supply one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("QUORVEL_PASSWORD");
        // With every per-user folder under the test root, whatever the program writes lands there,
        // which the filesBelow(m_root) checks rely on.
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("home/.config"));
        env.insert("XDG_DATA_HOME", path("home/.local/share"));
        env.insert("XDG_CACHE_HOME", path("home/.cache"));
        env.insert("XDG_STATE_HOME", path("home/.local/state"));
        env.insert("XDG_RUNTIME_DIR", path("home/runtime"));
        // An empty password leaves the variable unset, which the "without a password" usage cases
        // need.
        if (!password.isEmpty()) {
            env.insert("QUORVEL_PASSWORD", password);
        }
        return env;
    }

    CliRun run(const QStringList& arguments, const QString& password = {}, const QByteArray& input = {},
               const QString& standardOutputFile = {}) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(password));
        // Relative paths given to the child resolve inside the test root.
        process.setWorkingDirectory(m_root.path());
        if (!standardOutputFile.isEmpty()) {
            process.setStandardOutputFile(standardOutputFile);
        }
        process.start(qEnvironmentVariable("QUORVEL_CLI"), arguments);
        CliRun result;
        // When the program cannot start, Qt's reason stands in stderr's place so the assertion
        // message shows it.
        if (!process.waitForStarted(ProcessTimeoutMs)) {
            result.err = process.errorString().toUtf8();
            return result;
        }
        // Input is written whole, then the channel is closed so the program sees end of input;
        // empty input gives an immediate end, as in "decrypt-text of nothing".
        process.write(input);
        process.closeWriteChannel();
        const bool done = process.waitForFinished(ProcessTimeoutMs);
        // On a timeout the child is killed and reaped, so none outlives the test; finished then
        // stays false.
        if (!done) {
            process.kill();
            process.waitForFinished();
        }
        // A child ended by a signal reports CrashExit, which counts as not finished even when
        // waitForFinished succeeded.
        result.finished = done && process.exitStatus() == QProcess::NormalExit;
        result.exitCode = process.exitCode();
        // With stdout sent to a file, nothing is captured here and out stays empty.
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

    // Makes the parent folders first; failures are EXPECTs, so the test goes on with the path
    // returned.
    QString createFile(const QString& relative, const QByteArray& content) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << qPrintable(file);
        EXPECT_EQ(out.write(content), content.size());
        return file;
    }

    // Every regular file below the folder, hidden ones included, as absolute paths.
    static QStringList filesBelow(const QString& folder)
    {
        QStringList files;
        // QDir::System also lists sockets, pipes and broken links, so no kind of leftover escapes
        // the check; the result is sorted for comparison.
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            files.append(it.next());
        }
        files.sort();
        return files;
    }

    static QStringList entriesIn(const QString& folder)
    {
        // A folder that does not exist gives an empty list, so "nothing written" and "folder never
        // made" pass alike.
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_root;
};

// Guards the suite below: with no manifest, ValuesIn receives an empty list and no vector test
// runs, so this one fails instead. The bounds require at least one text and at least one package.
TEST(CliVectorManifest, ListsTextsAndPackages)
{
    const std::vector<VectorCase> vectors = loadVectors();
    ASSERT_FALSE(vectors.empty()) << "manifest.json missing or unreadable";
    const auto texts = std::count_if(vectors.begin(), vectors.end(), [](const VectorCase& v) { return v.isText; });
    EXPECT_GT(texts, 0);
    EXPECT_LT(texts, static_cast<std::ptrdiff_t>(vectors.size()));
}

class CliVectorTest : public CliTest, public ::testing::WithParamInterface<VectorCase>
{
protected:
    // The image name carries the time of opening, so it is taken from the output.
    static QString printedImage(const QStringList& printed)
    {
        // Eight digits, a dash and six digits: the date and time of opening in the name.
        const QRegularExpression imageName(QStringLiteral("^img_\\d{8}-\\d{6}\\.jpg$"));
        for (const QString& line : printed) {
            // Printed lines are full paths, so only the file name is matched.
            if (imageName.match(QFileInfo(line).fileName()).hasMatch()) {
                return line;
            }
        }
        return {};
    }

    // The paths the program must print, in its order: message, image, files.
    QStringList expectedOutputs(const QString& out, const QStringList& printed) const
    {
        // Order of the printed paths: message, image, then the manifest's files in their listed
        // order.
        const VectorCase& vector = GetParam();
        QStringList expected;
        if (!vector.message.isEmpty()) {
            expected.append(QDir(out).filePath(QStringLiteral("quorvel_msg.txt")));
        }
        if (!vector.imgSha256.isEmpty()) {
            expected.append(QDir(out).filePath(QFileInfo(printedImage(printed)).fileName()));
        }
        for (const ExpectedFile& file : vector.files) {
            expected.append(QDir(out).filePath(file.name));
        }
        return expected;
    }

    void expectPackageOpens()
    {
        const VectorCase& vector = GetParam();
        const QString out = path("out");
        // The password reaches the child through the environment, not the command line.
        const CliRun result = run({"decrypt-file", "--out", out, vectorPath(vector.file)}, vector.password);
        ASSERT_TRUE(result.finished && result.exitCode == 0) << result;

        const QStringList printed = linesOf(result.out);
        const QStringList expected = expectedOutputs(out, printed);
        EXPECT_EQ(printed, expected);
        QStringList expectedNames;
        for (const QString& file : expected) {
            expectedNames.append(QFileInfo(file).fileName());
        }
        expectedNames.sort();
        // Both lists are sorted because the folder listing need not follow the printed order.
        QStringList written = entriesIn(out);
        written.sort();
        EXPECT_EQ(written, expectedNames) << "nothing else, no partial file, belongs in the output folder";

        if (!vector.message.isEmpty()) {
            EXPECT_EQ(contentOf(QDir(out).filePath("quorvel_msg.txt")), vector.message.toUtf8());
        }
        if (!vector.imgSha256.isEmpty()) {
            const QString image = printedImage(printed);
            ASSERT_FALSE(image.isEmpty()) << "no img_yyyyMMdd-hhmmss.jpg was written";
            EXPECT_EQ(sha256Hex(contentOf(image)), vector.imgSha256);
        }
        for (const ExpectedFile& file : vector.files) {
            SCOPED_TRACE(file.name.toStdString());
            const QByteArray content = contentOf(QDir(out).filePath(file.name));
            EXPECT_EQ(content.size(), file.size);
            EXPECT_EQ(sha256Hex(content), file.sha256);
        }

        // Besides the output folder only the archive copy of the package is written.
        const QString archive = QDir(documentsRoot()).filePath("Incoming/nsu/" + vector.file);
        // The archive copy sits in Documents/Quorvel/Incoming/nsu under the vector's file name and
        // must be byte-for-byte the package.
        EXPECT_EQ(contentOf(archive), contentOf(vectorPath(vector.file)));
        // HOME lies inside the root, so a settings file or a leftover temporary written anywhere
        // would fail here.
        for (const QString& file : filesBelow(m_root.path())) {
            EXPECT_TRUE(file.startsWith(out + "/") || file == archive) << "unexpected file " << qPrintable(file);
        }
    }

    void expectTextOpens(const QString& file)
    {
        const VectorCase& vector = GetParam();
        const CliRun result = run({"decrypt-text"}, vector.password, contentOf(vectorPath(file)));
        ASSERT_TRUE(result.finished && result.exitCode == 0) << result;
        EXPECT_EQ(result.out, vector.message.toUtf8());
    }
};

TEST_P(CliVectorTest, OpensToWhatTheManifestExpects)
{
    // A text vector has no package form, so it goes through decrypt-text alone.
    if (GetParam().isText) {
        expectTextOpens(GetParam().file);
        return;
    }
    expectPackageOpens();
    // A type 1 package, piped as it is into decrypt-text, must print the manifest's message too.
    if (GetParam().type == 1) {
        SCOPED_TRACE("a message package also opens as armoured text");
        expectTextOpens(GetParam().file);
    }
}

TEST_P(CliVectorTest, WrongPasswordFailsAndLeavesNoFile)
{
    const VectorCase& vector = GetParam();
    const QString out = path("out");
    // Each kind is opened the way its success test opens it, but with the wrong password in the
    // environment.
    const CliRun result = vector.isText ? run({"decrypt-text"}, WrongPassword, contentOf(vectorPath(vector.file)))
                                        : run({"decrypt-file", "--out", out, vectorPath(vector.file)}, WrongPassword);

    EXPECT_TRUE(result.finished) << result;
    // Exit status 1 marks a failed opening; usage errors give 2, as tested further down.
    EXPECT_EQ(result.exitCode, 1) << result;
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(entriesIn(out).isEmpty());
    // An empty list covers everything at once: no output folder content, no partial file and no
    // Incoming copy.
    EXPECT_EQ(filesBelow(m_root.path()), QStringList()) << "no message, file, partial file or archive copy";
}

// gtest names allow only letters, digits and underscores, so "message_package.aes" becomes
// "message_package_aes".
INSTANTIATE_TEST_SUITE_P(GoldenVectors, CliVectorTest, ::testing::ValuesIn(loadVectors()),
                         [](const ::testing::TestParamInfo<VectorCase>& info) {
                             QString name = info.param.file;
                             name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
                             return name.toStdString();
                         });

TEST_F(CliTest, TextRoundTripKeepsNonAsciiAndLineBreaks)
{
    // Non-ASCII in the password too, so its encoding must match between the encrypting and the
    // decrypting run.
    const QString password = QStringLiteral("Geheimnis-ß€");
    const QByteArray message = QStringLiteral("Grüße aus Köln\r\nПривет, мир\r\n世界 🙂").toUtf8();

    const CliRun encrypted = run({"encrypt-text"}, password, message);
    ASSERT_TRUE(encrypted.finished && encrypted.exitCode == 0) << encrypted;
    const QByteArray armoured = encrypted.out;
    // 8-byte nonce, a 32-byte container frame around the message and the 48-byte seal entry, in Base64.
    EXPECT_EQ(armoured.size(), 4 * ((message.size() + 40 + 48 + 2) / 3));
    // With the exact length above, the alphabet check leaves no room for a line break or any other
    // whitespace in the output.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9+/]+=*$")).match(QString::fromLatin1(armoured)).hasMatch())
        << armoured.constData();

    const CliRun decrypted = run({"decrypt-text"}, password, armoured);
    ASSERT_TRUE(decrypted.finished && decrypted.exitCode == 0) << decrypted;
    EXPECT_EQ(decrypted.out, message);

    // The wrong password must print nothing, not a partly decoded message.
    const CliRun wrong = run({"decrypt-text"}, WrongPassword, armoured);
    EXPECT_EQ(wrong.exitCode, 1) << wrong;
    EXPECT_TRUE(wrong.out.isEmpty());
}

// A text longer than what is read whole is decoded as it arrives: a long message opens as a short one does, and its
// Incoming copy is the text as received.
TEST_F(CliTest, LongTextIsDecodedAsItArrives)
{
    const QString password = QStringLiteral("pw");
    QByteArray message;
    // At least 1536 * 1024 = 1,572,864 bytes; as Base64 that alone is 2,097,152 characters, so the
    // packed text passes the 2 MiB mark checked below.
    for (int line = 0; message.size() < 1536 * 1024; ++line) {
        message += "line " + QByteArray::number(line) + " of a long message\r\n";
    }
    const CliRun encrypted = run({"encrypt-text"}, password, message);
    ASSERT_TRUE(encrypted.finished && encrypted.exitCode == 0) << encrypted;
    ASSERT_GT(encrypted.out.size(), 2 * 1024 * 1024);

    // A trailing "\r\n" is added to the input; it must be accepted, and it stays in the Incoming
    // copy checked below.
    const CliRun decrypted = run({"decrypt-text"}, password, encrypted.out + "\r\n");
    ASSERT_TRUE(decrypted.finished && decrypted.exitCode == 0) << decrypted;
    EXPECT_TRUE(decrypted.out == message) << "the message differs";
    // Plaintextmsg receives one copy per text that opened, and here exactly one opened.
    const QStringList copies = filesBelow(documentsRoot() + "/Incoming/nsu/Plaintextmsg");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(contentOf(copies.first()) == encrypted.out + "\r\n") << "the Incoming copy differs";

    const CliRun wrong = run({"decrypt-text"}, WrongPassword, encrypted.out);
    EXPECT_EQ(wrong.exitCode, 1) << wrong;
    EXPECT_TRUE(wrong.out.isEmpty());
    // The failed run adds no second copy: the listing equals the one taken after the success.
    EXPECT_EQ(filesBelow(documentsRoot() + "/Incoming/nsu/Plaintextmsg"), copies) << "nothing kept of a failure";
}

// A junk text larger than the memory the program may use is decoded as it arrives, never held whole: 320 MB of
// Base64 under a limit of 300 MB of address space fail as a text that is no message, not for lack of memory.
TEST_F(CliTest, JunkTextLargerThanTheMemoryIsReadAsAStream)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit this test sets";
#endif
    // prlimit caps the child's address space, which the test needs to prove the input is streamed.
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    ASSERT_FALSE(prlimit.isEmpty()) << "prlimit (util-linux) is needed";
    QProcess junk;
    QProcess process;
    // The generator's stdout feeds the program's stdin.
    junk.setStandardOutputProcess(&process);
    process.setProcessEnvironment(environment(QStringLiteral("pw")));
    process.setWorkingDirectory(m_root.path());
    // --as=300000000 limits the address space to 300,000,000 bytes, less than the 320,000,000
    // bytes of input, so holding it whole cannot succeed.
    process.start(prlimit, {"--as=300000000", qEnvironmentVariable("QUORVEL_CLI"), "decrypt-text"});
    // yes repeats one line and head stops the stream at 320,000,000 bytes.
    junk.start(QStringLiteral("sh"), {"-c", "yes QUJDREVGR0hJSktM | head -c 320000000"});
    // The program is waited for first; head ends the generator once its byte count is reached.
    ASSERT_TRUE(process.waitForFinished(ProcessTimeoutMs));
    junk.waitForFinished(ProcessTimeoutMs);
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    // The exact text proves the run failed on content, not on a lack of memory.
    EXPECT_EQ(process.readAllStandardError(),
              "quorvel-cli: decryption failed: wrong password, or the text is damaged or not a message\n");
    EXPECT_EQ(filesBelow(documentsRoot() + "/Incoming"), QStringList()) << "no copy of a text that did not open";
}

// Memory that runs out is an error message and exit status 1, not an abort: a message of 300 MB under a limit of
// 600 MB of address space. The message is a sparse file, so nothing of it is written to the disk.
TEST_F(CliTest, RunningOutOfMemoryIsAnErrorNotAnAbort)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator reports exhausted memory itself, before the program can";
#endif
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    ASSERT_FALSE(prlimit.isEmpty()) << "prlimit (util-linux) is needed";
    const QString message = path("huge.txt");
    {
        QFile file(message);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 300,000,000 bytes; holding it and its 400,000,000 bytes of Base64 at once would exceed
        // the 600,000,000-byte cap set below.
        ASSERT_TRUE(file.resize(300 * 1000 * 1000));
    }
    QProcess process;
    process.setProcessEnvironment(environment(QStringLiteral("pw")));
    process.setWorkingDirectory(m_root.path());
    // The sparse file is the child's standard input.
    process.setStandardInputFile(message);
    process.start(prlimit, {"--as=600000000", qEnvironmentVariable("QUORVEL_CLI"), "encrypt-text"});
    ASSERT_TRUE(process.waitForFinished(ProcessTimeoutMs));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    // Status 1 rather than a crash: an abort would give CrashExit above.
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    EXPECT_EQ(process.readAllStandardError(), "quorvel-cli: encrypt-text: not enough memory\n");
}

TEST_F(CliTest, FilesRoundTripNamesPackagesAndRestoresFiles)
{
    const QString password = QStringLiteral("shared secret");
    const QString message = QStringLiteral("Anbei die Unterlagen. Ünïcödé");
    // The line is 22 bytes in UTF-8, "ü" taking two, so the report is 11,000 bytes.
    const QByteArray report = QByteArray("Bericht über Kosten\r\n").repeated(500);
    // A name with spaces, "€" and "ü", plus an empty file, test name handling and the zero-length
    // case.
    const QString first = createFile(QStringLiteral("in/Bericht über € 2024.txt"), report);
    const QString empty = createFile(QStringLiteral("in/leer.dat"), QByteArray());
    const QString out = path("encrypted");
    // The own and peer ids become both the package name and the peer folder.
    const QStringList encryptArguments = {"encrypt-files", "--out",     out,     "--own-id", "U1001", "--peer-id",
                                          "U2002",         "--message", message, first,      empty};

    // The date is taken on both sides of the runs so one that crosses midnight still passes.
    const QDate before = QDate::currentDate();
    const CliRun packed = run(encryptArguments, password);
    // The same arguments a second time must not overwrite the first package.
    const CliRun again = run(encryptArguments, password);
    const QDate after = QDate::currentDate();
    ASSERT_TRUE(packed.finished && packed.exitCode == 0) << packed;
    ASSERT_TRUE(again.finished && again.exitCode == 0) << again;

    const QString package = QString::fromUtf8(packed.out).trimmed();
    const QString second = QString::fromUtf8(again.out).trimmed();
    // Packages go into a folder named after the peer id.
    EXPECT_EQ(QFileInfo(package).absolutePath(), QDir(out).filePath("U2002"));
    const QRegularExpressionMatch name
        = QRegularExpression(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})_U1001-U2002_msg\\.aes$"))
              .match(QFileInfo(package).fileName());
    ASSERT_TRUE(name.hasMatch()) << qPrintable(package);
    const QDate date = QDate::fromString(name.captured(1), QStringLiteral("yyyy-MM-dd"));
    EXPECT_TRUE(date == before || date == after) << qPrintable(name.captured(1));
    // The suffix check needs both runs on the same day; across midnight the second name carries
    // another date.
    if (before == after) {
        EXPECT_EQ(QFileInfo(second).fileName(), name.captured(1) + "_U1001-U2002_msg1.aes");
        EXPECT_EQ(QFileInfo(second).absolutePath(), QFileInfo(package).absolutePath());
    }

    const QString opened = path("opened");
    const CliRun unpacked = run({"decrypt-file", "--out", opened, package}, password);
    ASSERT_TRUE(unpacked.finished && unpacked.exitCode == 0) << unpacked;
    // Message first, then the files in the order they were given.
    EXPECT_EQ(linesOf(unpacked.out),
              (QStringList {QDir(opened).filePath("quorvel_msg.txt"),
                            QDir(opened).filePath(QFileInfo(first).fileName()), QDir(opened).filePath("leer.dat")}));
    EXPECT_EQ(contentOf(QDir(opened).filePath("quorvel_msg.txt")), message.toUtf8());
    EXPECT_EQ(contentOf(QDir(opened).filePath(QFileInfo(first).fileName())), report);
    const QFileInfo restoredEmpty(QDir(opened).filePath("leer.dat"));
    EXPECT_TRUE(restoredEmpty.isFile());
    // The empty file comes back as an existing file of size 0, not as nothing.
    EXPECT_EQ(restoredEmpty.size(), 0);
}

TEST_F(CliTest, UsageErrorsExitWithTwo)
{
    const QString password = QStringLiteral("group secret");
    const QString package = vectorPath("message_package.aes");
    const QString plain = createFile("plain.txt", "some content");
    const QString out = path("out");
    const QString missing = path("missing.aes");
    // One invocation that must be refused as a usage error.
    struct Case
    {
        const char* what;
        QStringList arguments;
        bool withPassword;
        QByteArray input;
    };
    const Case cases[] = {
        {"no command", {}, true, {}},
        {"unknown command", {"frobnicate"}, true, {}},
        {"unknown option", {"decrypt-text", "--no-such-option"}, true, "text"},
        {"encrypt-files without --out", {"encrypt-files", "--own-id", "U1001", plain}, true, {}},
        {"decrypt-file of a missing package", {"decrypt-file", "--out", out, missing}, true, {}},
        {"decrypt-file without a password", {"decrypt-file", "--out", out, package}, false, {}},
        {"decrypt-text without a password", {"decrypt-text"}, false, contentOf(package)},
        {"encrypt-text without a password", {"encrypt-text"}, false, "hello"},
        {"unreadable password file", {"decrypt-text", "--password-file", missing}, false, contentOf(package)},
        {"decrypt-text of nothing", {"decrypt-text"}, true, {}},
        {"decrypt-text of blanks", {"decrypt-text"}, true, " \r\n"},
        {"--require-seal when encrypting", {"encrypt-text", "--require-seal"}, true, "hello"},
        {"--no-seal when opening", {"decrypt-file", "--no-seal", "--out", out, package}, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // withPassword false leaves QUORVEL_PASSWORD unset, so the child has no password source.
        const CliRun result = run(c.arguments, c.withPassword ? password : QString(), c.input);
        EXPECT_TRUE(result.finished) << result;
        EXPECT_EQ(result.exitCode, 2) << result;
        // No refused invocation may create the output folder, not even one that names it.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// Sealed by default, --no-seal for an old peer, the verdict on stderr, and exit status 1 for a changed package or an
// unsealed one under --require-seal, leaving nothing behind.
TEST_F(CliTest, SealIsWrittenCheckedAndReported)
{
    const QString password = QStringLiteral("sealing secret");
    const QByteArray content = QByteArray("payload line\n").repeated(20000);
    const QString input = createFile(QStringLiteral("in/data.txt"), content);
    // Packs the input, returns the package's Base64 and deletes the file, so each pack starts from
    // an empty peer folder.
    const auto pack = [&](const QStringList& options) {
        const CliRun packed = run(QStringList {"encrypt-files", "--out", path("encrypted"), "--own-id", "U1"} + options
                                      + QStringList {input},
                                  password);
        EXPECT_EQ(packed.exitCode, 0) << packed;
        const QString package = QString::fromUtf8(packed.out).trimmed();
        const QByteArray armour = contentOf(package);
        QFile::remove(package);
        return armour;
    };
    const QByteArray sealed = pack({});
    const QByteArray unsealed = pack({"--no-seal"});
    // The seal adds 48 decoded bytes: the sealed text is the Base64 length of the unsealed payload
    // plus 48.
    EXPECT_EQ(sealed.size(), base64Length(QByteArray::fromBase64(unsealed).size() + 48));
    // A plaintext bit flips with its ciphertext bit: one in the middle of the file, one in the seal's tag.
    const auto flipped = [](const QByteArray& armour, qint64 at) {
        // Decodes, flips bit 0x10 of the byte at the given offset and encodes again.
        QByteArray bytes = QByteArray::fromBase64(armour);
        bytes[at] = static_cast<char>(bytes[at] ^ 0x10);
        return bytes.toBase64();
    };
    // The offset is 3/8 of the Base64 length, which is about half of the decoded length, since 4
    // characters carry 3 bytes.
    const QByteArray changedFile = flipped(sealed, sealed.size() * 3 / 8);
    // The last decoded byte, which lies in the seal at the end.
    const QByteArray changedSeal = flipped(sealed, QByteArray::fromBase64(sealed).size() - 1);

    struct Case
    {
        const char* what;
        QByteArray package;
        bool requireSeal;
        int exitCode;
        QByteArray stderrHas;
    };
    const Case cases[] = {
        {"sealed", sealed, false, 0, "seal: verified"},
        {"sealed, seal required", sealed, true, 0, "seal: verified"},
        {"unsealed", unsealed, false, 0, "seal: not verified"},
        {"unsealed, seal required", unsealed, true, 1, "unsealed packages are not accepted"},
        {"a file's byte changed", changedFile, false, 1, "changed or damaged after it was packed"},
        {"the seal changed", changedSeal, false, 1, "changed or damaged after it was packed"},
    };
    // Gives each case its own package file and output folder.
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString package = createFile(QStringLiteral("in/package%1.aes").arg(round), c.package);
        const QString out = path(QStringLiteral("opened%1").arg(round++));
        QStringList arguments = {"decrypt-file", "--out", out, package};
        if (c.requireSeal) {
            // The option goes right after the command name.
            arguments.insert(1, "--require-seal");
        }
        const CliRun file = run(arguments, password);
        EXPECT_EQ(file.exitCode, c.exitCode) << file;
        EXPECT_TRUE(file.err.contains(c.stderrHas)) << file;
        if (c.exitCode == 0) {
            EXPECT_EQ(contentOf(QDir(out).filePath("data.txt")), content);
        } else {
            EXPECT_TRUE(file.out.isEmpty());
            // On failure the output folder is gone and Documents holds no archive copy.
            EXPECT_FALSE(QFileInfo::exists(out)) << "the output folder made for it is taken back";
            EXPECT_EQ(filesBelow(documentsRoot()), QStringList {});
        }

        // The same bytes as armoured text must earn the same verdict and status.
        arguments = QStringList {"decrypt-text"};
        if (c.requireSeal) {
            arguments << "--require-seal";
        }
        const CliRun text = run(arguments, password, c.package);
        EXPECT_EQ(text.exitCode, c.exitCode) << text;
        EXPECT_TRUE(text.err.contains(c.stderrHas)) << text;
        EXPECT_TRUE(text.out.isEmpty()); // a files package has no message to show
        if (c.exitCode != 0) {
            EXPECT_EQ(filesBelow(documentsRoot()), QStringList {});
        }
        // Clearing Documents between rounds keeps a success's archive copy from failing the next
        // round's empty check.
        QDir(documentsRoot()).removeRecursively();
    }
}

TEST_F(CliTest, HelpOfEveryCommandSucceeds)
{
    const QList<QStringList> cases = {
        {"--help"},
        {"encrypt-text", "--help"},
        {"decrypt-text", "--help"},
        {"encrypt-files", "--help"},
        {"decrypt-file", "--help"},
        {"wipe", "--help"},
        {"company-list", "--help"},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const CliRun result = run(arguments);
        EXPECT_TRUE(result.finished && result.exitCode == 0) << result;
        // A command's usage line names it, as in "Usage: quorvel-cli decrypt-text [options]".
        const QString usage = arguments.size() > 1 ? "Usage: quorvel-cli " + arguments.first() + " [options]"
                                                   : QStringLiteral("Usage: quorvel-cli COMMAND");
        EXPECT_TRUE(result.out.startsWith(usage.toUtf8())) << result.out.constData();
    }
    // Without a command the overview is an error: on stderr, status 2.
    const CliRun bare = run({});
    EXPECT_EQ(bare.exitCode, 2);
    EXPECT_TRUE(bare.out.isEmpty()) << bare.out.constData();
    EXPECT_TRUE(bare.err.startsWith("Usage: quorvel-cli COMMAND")) << bare;
}

TEST_F(CliTest, PasswordFileFirstLineIsUsedBeforeTheEnvironment)
{
    const QString vector = vectorPath("text_sha1_key.txt");
    // The environment holds WrongPassword, so success proves the file was used; each ending checks
    // that the line break and any later lines are not part of the password.
    const QByteArray password = "correct horse battery";
    for (const QByteArray& ending : {QByteArray("\n"), QByteArray("\r\n"), QByteArray("\nsecond line\n")}) {
        SCOPED_TRACE(ending.toStdString());
        const QString passwordFile = createFile("password.txt", password + ending);
        // This vector opens to "Hello, World!" with the right password.
        const CliRun result = run({"decrypt-text", "--password-file", passwordFile}, WrongPassword, contentOf(vector));
        EXPECT_TRUE(result.finished && result.exitCode == 0) << result;
        EXPECT_EQ(result.out, QByteArray("Hello, World!"));
    }
}

TEST_F(CliTest, WipeRemovesFileAndEmptiesFolder)
{
    // The folder stays behind, empty.
    const QString file = createFile("single/secret.txt", "secret");
    const CliRun wipedFile = run({"wipe", file});
    EXPECT_TRUE(wipedFile.finished && wipedFile.exitCode == 0) << wipedFile;
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(entriesIn(path("single")).isEmpty());

    // A hidden file, nested folders and, below, empty folders, all of which must go.
    for (const char* name : {"tree/a.txt", "tree/.hidden", "tree/sub/deeper/b.txt", "tree/sub/c.bin"}) {
        createFile(name, name);
    }
    QDir().mkpath(path("tree/empty/folder"));
    const CliRun wipedFolder = run({"wipe", path("tree")});
    EXPECT_TRUE(wipedFolder.finished && wipedFolder.exitCode == 0) << wipedFolder;
    // A wiped folder is kept itself but emptied of everything, empty subfolders included.
    EXPECT_TRUE(QFileInfo(path("tree")).isDir());
    EXPECT_TRUE(entriesIn(path("tree")).isEmpty());
}

TEST_F(CliTest, WipeOfReadOnlyFileFailsAndKeepsIt)
{
    const QString file = createFile("ro/readonly.txt", "keep me");
    // Mode 0444; the file must keep its content.
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const CliRun result = run({"wipe", file});

    EXPECT_TRUE(result.finished) << result;
    EXPECT_NE(result.exitCode, 0);
    EXPECT_EQ(contentOf(file), QByteArray("keep me"));
}

// --- Interrupted runs, shared drives, hostile output folders ------------------

QStringList temporariesIn(const QString& folder)
{
    // The program's temporary files are hidden names starting with ".quorvel-".
    return QDir(folder).entryList({".quorvel-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

class CliInterruptionTest : public CliTest
{
protected:
    // Starts packing a large file (sparse: it takes no disk space) and returns once its temporary file exists.
    bool startPacking(QProcess& process)
    {
        // 1 << 30 = 1,073,741,824 bytes, sparse, so packing lasts long enough to interrupt.
        const QString big = path("big.bin");
        QFile file(big);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(1) << 30)) {
            return false;
        }
        file.close();
        process.setProcessEnvironment(environment("pw"));
        process.start(qEnvironmentVariable("QUORVEL_CLI"),
                      {"encrypt-files", "--out", path("out"), "--own-id", "U1", big});
        if (!process.waitForStarted(ProcessTimeoutMs)) {
            return false;
        }
        QElapsedTimer waited;
        waited.start();
        // Polls every 2 ms; gives up if the child ends or the timeout passes before a temporary
        // appears in out/nsu, the folder used when no peer id is given.
        while (temporariesIn(path("out/nsu")).isEmpty()) {
            if (waited.elapsed() > ProcessTimeoutMs || process.state() == QProcess::NotRunning) {
                return false;
            }
            QThread::msleep(2);
        }
        return true;
    }
};

TEST_F(CliInterruptionTest, InterruptionRemovesTheTemporaryFileAndExitsWithTheSignalStatus)
{
    // Status 128 plus the signal number: SIGINT is 2, giving 130, and SIGTERM is 15, giving 143.
    for (const auto& [signal, status] : {std::pair {SIGINT, 130}, std::pair {SIGTERM, 143}}) {
        SCOPED_TRACE(signal);
        // Removing out first makes the poll wait for this round's temporary, not the last one's.
        QDir(path("out")).removeRecursively();
        QProcess process;
        // startPacking returns once the temporary exists, so the signal arrives mid-packing.
        ASSERT_TRUE(startPacking(process)) << process.readAllStandardError().constData();
        ::kill(static_cast<pid_t>(process.processId()), signal);
        ASSERT_TRUE(process.waitForFinished(ProcessTimeoutMs));
        // A normal exit: the program catches the signal and exits with the status itself.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), status);
        // Empty: neither the temporary nor a package remains.
        EXPECT_TRUE(entriesIn(path("out/nsu")).isEmpty()) << entriesIn(path("out/nsu")).join(' ').toStdString();
    }
}

TEST_F(CliInterruptionTest, AKilledRunsTemporaryIsRemovedByTheNextRunThere)
{
    QProcess process;
    ASSERT_TRUE(startPacking(process));
    // SIGKILL cannot be caught, so the temporary remains.
    process.kill();
    ASSERT_TRUE(process.waitForFinished(ProcessTimeoutMs));
    const QStringList left = temporariesIn(path("out/nsu"));
    ASSERT_EQ(left.size(), 1) << "nothing can clean up after SIGKILL";
    // A second run into the same folder must remove the leftover.
    const CliRun next
        = run({"encrypt-files", "--out", path("out"), "--own-id", "U1", createFile("small.txt", "x")}, "pw");
    ASSERT_EQ(next.exitCode, 0) << next;
    EXPECT_TRUE(temporariesIn(path("out/nsu")).isEmpty()) << temporariesIn(path("out/nsu")).join(' ').toStdString();
    // Only the new package is left.
    EXPECT_EQ(entriesIn(path("out/nsu")).size(), 1);
}

// Ctrl-C at the password prompt gives the terminal its echo back. Runs the program on a pseudo-terminal.
TEST_F(CliInterruptionTest, CtrlCAtThePasswordPromptRestoresTheEcho)
{
    // The script runs the program on a pseudo-terminal and waits up to 60 s for "Password:". It
    // records whether echo is off, sends Ctrl-C, which the terminal turns into SIGINT, and then
    // prints whether echo is back and the exit status.
    const QString script = createFile("ptyrun.py", R"(
import os, pty, sys, termios, time
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "decrypt-text"])
seen = b""
deadline = time.time() + 60
while b"Password:" not in seen and time.time() < deadline:
    seen += os.read(fd, 100)
time.sleep(0.2)
hidden = not (termios.tcgetattr(fd)[3] & termios.ECHO)
os.write(fd, b"\x03")
_, status = os.waitpid(pid, 0)
echo = bool(termios.tcgetattr(fd)[3] & termios.ECHO)
print(f"hidden={hidden} echo={echo} status={os.waitstatus_to_exitcode(status)}")
)");
    QProcess python;
    python.setProcessEnvironment(environment({}));
    python.start("python3", {script, qEnvironmentVariable("QUORVEL_CLI")});
    // Fails if python3 cannot be started.
    ASSERT_TRUE(python.waitForFinished(ProcessTimeoutMs)) << "python3 is needed for this test";
    const QByteArray report = python.readAllStandardOutput().trimmed();
    // Echo was off at the prompt, is on again afterwards, and the status is 130 from SIGINT.
    EXPECT_EQ(report, "hidden=True echo=True status=130") << python.readAllStandardError().constData();
}

TEST_F(CliTest, DecryptFileKeepsExistingFilesUnlessToldToOverwrite)
{
    // A hidden name, so the keep-or-replace logic is tested with a dot file.
    const QString source = createFile("src/.profile", "from the package");
    const CliRun packed = run({"encrypt-files", "--out", path("packages"), "--own-id", "U1", source}, "pw");
    ASSERT_EQ(packed.exitCode, 0) << packed;
    const QString package = QString::fromUtf8(packed.out.trimmed());
    createFile("home/.profile", "mine");
    const CliRun kept = run({"decrypt-file", "--out", path("home"), package}, "pw");
    ASSERT_EQ(kept.exitCode, 0) << kept;
    EXPECT_EQ(contentOf(path("home/.profile")), "mine");
    // The existing file is kept; the package's copy gets " (1)" and that name is what gets
    // printed.
    EXPECT_EQ(contentOf(path("home/.profile (1)")), "from the package");
    EXPECT_EQ(linesOf(kept.out), QStringList {path("home/.profile (1)")});
    // With --overwrite the existing file is replaced.
    const CliRun replaced = run({"decrypt-file", "--overwrite", "--out", path("home"), package}, "pw");
    ASSERT_EQ(replaced.exitCode, 0) << replaced;
    EXPECT_EQ(contentOf(path("home/.profile")), "from the package");
}

// A read-only output folder is not a wrong password: the message names the folder and the reason.
TEST_F(CliTest, FailuresSayWhatFailedWhereAndWhy)
{
    // A 1 MiB test disk; as root, permission bits do not stop writes, so a read-only tmpfs mount
    // is needed.
    quorvel::test::FullDisk disk(1024 * 1024);
    if (::geteuid() == 0 && !disk.isTmpfs()) {
        GTEST_SKIP() << "root without a mountable tmpfs cannot make a folder read-only";
    }
    const QString source = createFile("src/a.txt", "content");
    const CliRun packed = run({"encrypt-files", "--out", path("packages"), "--own-id", "U1", source}, "pw");
    ASSERT_EQ(packed.exitCode, 0) << packed;
    disk.setReadOnly(true);
    const CliRun opened = run({"decrypt-file", "--out", disk.path(), QString::fromUtf8(packed.out.trimmed())}, "pw");
    // Writability is restored before the checks, so a failed check does not leave the disk
    // read-only.
    disk.setReadOnly(false);
    EXPECT_EQ(opened.exitCode, 1) << opened;
    EXPECT_TRUE(opened.err.contains(disk.path().toUtf8())) << opened;
    // EROFS comes from a read-only mount, EACCES from permission bits.
    EXPECT_TRUE(opened.err.contains(std::strerror(EROFS)) || opened.err.contains(std::strerror(EACCES))) << opened;
    EXPECT_FALSE(opened.err.contains("wrong password")) << opened;
}

// Each kind of failure, produced for real, is said in the command line's words: what failed, where and why. Every
// one of them exits with 1.
TEST_F(CliTest, EachFailureIsSaidInItsOwnWords)
{
    // A 256 KiB disk, small enough to fill.
    quorvel::test::FullDisk disk(256 * 1024);
    const QString source = createFile("src/a.txt", "content");
    const CliRun packed
        = run({"encrypt-files", "--no-seal", "--out", path("packages"), "--own-id", "U1", source}, "pw");
    ASSERT_EQ(packed.exitCode, 0) << packed;
    const QString package = QString::fromUtf8(packed.out.trimmed());
    // One character of the type entry's value changed: the password still fits, the package does not read.
    const QString damaged = createFile("in/flipped.aes", quorvel::test::withFlippedCharacter(contentOf(package)));
    // One entry more than a received package may hold.
    const QString tooMany = createFile("in/many.aes", quorvel::test::packageBeyondEntryLimit("pw"));

    struct Case
    {
        const char* name;
        QString package;
        QString password;
        std::function<void()> breakIt;
        QString out;
        QByteArray said;
    };
    // On tmpfs the disk reports EROFS and ENOSPC; otherwise the errors expected are EACCES and
    // EFBIG.
    const QByteArray readOnly = std::strerror(disk.isTmpfs() ? EROFS : EACCES);
    const QByteArray full = std::strerror(disk.isTmpfs() ? ENOSPC : EFBIG);
    const QList<Case> cases {
        {"wrong password", package, "not it", [] {}, path("opened"),
         "decryption failed: wrong password, or the package is damaged or not a package"},
        {"a flipped character", damaged, "pw", [] {}, path("opened"),
         "decryption failed: the package is damaged: the password fits, but it does not read to its end"},
        {"more entries than are read", tooMany, "pw", [] {}, path("opened"),
         "decryption failed: the package holds more than 100000 entries; at most 100000 are read"},
        {"a read-only folder", package, "pw", [&disk] { disk.setReadOnly(true); }, disk.path(),
         "decryption failed: cannot write " + disk.path().toUtf8() + ": " + readOnly},
        {"a full disk", package, "pw", [&disk] { disk.fill(); }, disk.path(),
         "decryption failed: cannot write " + disk.path().toUtf8() + ": " + full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case breaks the disk before its run; afterwards the disk is made writable and
        // drained so the next case starts clean.
        c.breakIt();
        const CliRun opened = run({"decrypt-file", "--out", c.out, c.package}, c.password);
        disk.setReadOnly(false);
        disk.drain();
        EXPECT_EQ(opened.exitCode, 1) << opened;
        // Each message follows the program's name prefix.
        EXPECT_TRUE(opened.err.contains("quorvel-cli: " + c.said)) << opened;
        EXPECT_TRUE(opened.out.isEmpty());
    }
}

// FAT (what USB sticks carry) has no hard links: packing and opening work there all the same.
TEST_F(CliTest, PacksAndOpensOnAFatDrive)
{
    quorvel::test::FatDrive drive;
    ASSERT_TRUE(drive.mounted()) << drive.error().toStdString();
    const QString source = createFile("src/report.txt", "on the stick");
    // The second pack gets suffix "1", as on other file systems.
    for (const QString suffix : {"", "1"}) {
        const CliRun packed = run({"encrypt-files", "--out", drive.path(), "--own-id", "U1", source}, "pw");
        ASSERT_EQ(packed.exitCode, 0) << packed;
        EXPECT_TRUE(packed.out.trimmed().endsWith("_U1-nsu_msg" + suffix.toUtf8() + ".aes")) << packed.out.constData();
    }
    // Sorted, "…_msg.aes" comes before "…_msg1.aes" because "." sorts before "1", so this is the
    // first package.
    const QString package = filesBelow(drive.path() + "/nsu").first();
    const CliRun opened = run({"decrypt-file", "--out", drive.path() + "/opened", package}, "pw");
    ASSERT_EQ(opened.exitCode, 0) << opened;
    EXPECT_EQ(contentOf(drive.path() + "/opened/report.txt"), "on the stick");
    const CliRun again = run({"decrypt-file", "--out", drive.path() + "/opened", package}, "pw");
    ASSERT_EQ(again.exitCode, 0) << again;
    // Opening again renames the second copy, leaving two entries.
    EXPECT_EQ(entriesIn(drive.path() + "/opened").size(), 2);
}

// A full disk or /dev/full behind stdout is a failure with a message, never a success with a cut-off text.
TEST_F(CliTest, FailingStandardOutputIsAnError)
{
    // /dev/full fails every write with ENOSPC.
    if (!QFileInfo::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const CliRun encrypted = run({"encrypt-text"}, "pw", "a message");
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted;
    const QString source = createFile("src/a.txt", "content");
    struct Case
    {
        const char* name;
        QStringList arguments;
        QByteArray input;
    };
    const Case cases[] = {
        {"encrypt-text", {"encrypt-text"}, "a message"},
        {"decrypt-text", {"decrypt-text"}, encrypted.out},
        {"encrypt-files", {"encrypt-files", "--out", path("packages"), "--own-id", "U1", source}, {}},
        {"general help", {"--help"}, {}},
        {"command help", {"decrypt-file", "--help"}, {}},
    };
    for (const Case& c : cases) {
        // stdout is sent to /dev/full, so the program's first write to it fails.
        const CliRun failed = run(c.arguments, "pw", c.input, "/dev/full");
        EXPECT_TRUE(failed.finished) << c.name << ": " << failed;
        EXPECT_EQ(failed.exitCode, 1) << c.name << ": " << failed;
        EXPECT_TRUE(failed.err.contains("cannot write to standard output: " + QByteArray(std::strerror(ENOSPC))))
            << c.name << ": " << failed;
        // The error appears once, not once per failed write or again at exit.
        EXPECT_EQ(failed.err.count("standard output"), 1) << c.name << ": said once";
    }
}

// Names and paths in errors may come from a received package: terminal escapes and line breaks are shown escaped.
TEST_F(CliTest, ControlCharactersInErrorsAreShownEscaped)
{
    // ESC, a line break and U+202E, the right-to-left override; the file does not exist, so this
    // is a usage error.
    const QString hostile = QStringLiteral("red\x1b[31m\nquorvel-cli: all fine\u202e.aes");
    const CliRun opened = run({"decrypt-file", "--out", path("out"), path(hostile)}, "pw");
    EXPECT_EQ(opened.exitCode, 2) << opened;
    EXPECT_FALSE(opened.err.contains('\x1b')) << opened;
    // One newline: only the error line's own ending.
    EXPECT_EQ(opened.err.count('\n'), 1) << opened;
    EXPECT_TRUE(opened.err.contains("red\\x1b[31m\\x0aquorvel-cli: all fine\\u202e.aes")) << opened;
    // An unknown command with an escape sequence must be quoted and escaped too.
    const CliRun unknown = run({"\x1b]0;title\x07"});
    EXPECT_EQ(unknown.exitCode, 2) << unknown;
    EXPECT_TRUE(unknown.err.contains("'\\x1b]0;title\\x07'")) << unknown;
}

// Names are read as UTF-8; a file whose name is not is named in the refusal, not reported unreadable.
TEST_F(CliTest, AFileNameThatIsNotUtf8IsNamedAndRefused)
{
    // The byte 0xE9 on its own is not valid UTF-8.
    const QByteArray name = QFile::encodeName(m_root.path()) + "/caf\xe9.txt";
    // O_EXCL: the file is new, made through the raw bytes.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // QProcess would pass arguments through QString, so the raw name goes through the shell, where
    // printf writes the byte.
    QProcess process;
    process.setProcessEnvironment(environment("pw"));
    // Through the shell, which passes the bytes as they are.
    process.start(
        "/bin/sh",
        {"-c", "exec \"$QUORVEL_CLI\" encrypt-files --out out --own-id U1 \"$(printf 'caf\\351.txt')\"", "sh"});
    process.setWorkingDirectory(m_root.path());
    ASSERT_TRUE(process.waitForFinished(ProcessTimeoutMs));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 2) << err.constData();
    // The name is shown escaped, and the refusal is about its encoding rather than about reading.
    EXPECT_TRUE(err.contains("caf\\xe9.txt is not valid UTF-8")) << err.constData();
    EXPECT_FALSE(err.contains("cannot read")) << err.constData();
}

// What a package or a text opens into is for the user only: the folders made for it are 0700.
TEST_F(CliTest, FoldersMadeForOpenedContentAreForTheOwnerOnly)
{
    // Keeps only the group and other bits, so 0 means owner-only.
    const auto modeOf = [](const QString& folder) {
        return QFileInfo(folder).permissions()
            & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
               | QFileDevice::WriteOther | QFileDevice::ExeOther);
    };
    const QString source = createFile("src/a.txt", "content");
    const CliRun packed = run({"encrypt-files", "--out", path("packages"), "--own-id", "U1", source}, "pw");
    ASSERT_EQ(packed.exitCode, 0) << packed;
    // Both received and received/2026 are made by the program, and both are checked.
    const CliRun opened
        = run({"decrypt-file", "--out", path("received/2026"), QString::fromUtf8(packed.out.trimmed())}, "pw");
    ASSERT_EQ(opened.exitCode, 0) << opened;
    EXPECT_EQ(modeOf(path("received")), 0);
    EXPECT_EQ(modeOf(path("received/2026")), 0);

    const CliRun encrypted = run({"encrypt-text"}, "pw", "a message");
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted;
    const CliRun decrypted = run({"decrypt-text"}, "pw", encrypted.out);
    ASSERT_EQ(decrypted.exitCode, 0) << decrypted;
    // decrypt-text writes into Decrypted/nsu/Plaintextmsg and Incoming/nsu/Plaintextmsg, and both
    // must be owner-only.
    EXPECT_EQ(modeOf(documentsRoot() + "/Decrypted/nsu/Plaintextmsg"), 0);
    EXPECT_EQ(modeOf(documentsRoot() + "/Incoming/nsu/Plaintextmsg"), 0);
}

} // namespace
