#include "EngineTestSupport.h"
#include "FileNames.h"
#include "PackageEngine.h"
#include "NamedValueContainer.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace quorvel;
using namespace quorvel::test;

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath("out");
        QDir(m_root.path()).mkpath("docs");
        QDir(m_root.path()).mkpath("src");
    }

    QString Path(const QString& relative) const { return m_root.path() + "/" + relative; }
    QString Out() const { return Path("out"); }
    QString Docs() const { return Path("docs"); }
    QString Packages() const { return Path("packages"); }

    QString Source(const QString& name, const QByteArray& content, const QString& folder = "src")
    {
        QDir(m_root.path()).mkpath(folder);
        const QString path = Path(folder + "/" + name);
        WriteAll(path, content);
        return path;
    }

    EngineOutcome DecryptPackage(EngineRun& engine, const QString& package, const QString& password)
    {
        engine.request.password = password;
        engine.request.package = package;
        engine.request.outputFolder = Out();
        engine.request.copiesRoot = Docs();
        return engine.run(&PackageEngine::decryptFile);
    }

    // Packs files into a package under out/ and returns its path.
    QString Pack(const QStringList& files, const QString& message = {}, const QString& password = "pw",
                 const QString& peer = "U2")
    {
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = message;
        engine.request.files = files;
        engine.request.outputFolder = Packages();
        engine.request.ownUserId = "U1";
        engine.request.peerUserId = peer;
        engine.request.sealNewOutput = m_seal;
        const EngineOutcome outcome = engine.run(&PackageEngine::encryptFiles);
        EXPECT_TRUE(outcome.result.success);
        return engine.result.packagePath;
    }

    // A package made from an arbitrary container, for inputs our writer never makes.
    QString Craft(const NamedValueContainer& container, const QString& password = "pw")
    {
        QBuffer plain;
        plain.open(QIODevice::ReadWrite);
        container.SaveToStream(plain);
        PasswordCodec codec;
        codec.SetPassword(password);
        QBuffer cipher;
        cipher.open(QIODevice::ReadWrite);
        codec.EncryptStream(plain, cipher);
        const QString path = Path("crafted.aes");
        WriteAll(path, PasswordCodec::Base64Encode(cipher).toLatin1());
        return path;
    }

    QTemporaryDir m_root;
    bool m_seal = true; // whether Pack() seals
};

void addStream(NamedValueContainer& container, const QByteArray& name, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    container.WriteStream(buffer, name);
}

} // namespace

// --- Golden vectors ---------------------------------------------------------

class GoldenVector : public EngineTest, public ::testing::WithParamInterface<QString>
{
};

TEST_P(GoldenVector, DecryptsToTheManifestAndFailsWithAnotherPassword)
{
    const QJsonObject entry = VectorManifestCase(GetParam());
    ASSERT_FALSE(entry.isEmpty());
    const QJsonObject expect = entry.value("expect").toObject();
    const QString password = entry.value("password").toString();
    const bool isText = entry.value("kind").toString() == "text";

    {
        EngineRun engine;
        EngineOutcome outcome;
        if (isText) {
            engine.request.password = password;
            engine.request.armouredText = QString::fromLatin1(ReadAll(VectorPath(GetParam())));
            engine.request.copiesRoot = Docs();
            outcome = engine.run(&PackageEngine::decryptText);
        } else {
            outcome = DecryptPackage(engine, VectorPath(GetParam()), password);
        }
        ASSERT_TRUE(outcome.result.success);
        EXPECT_EQ(outcome.deliveries, 1);
        EXPECT_TRUE(outcome.onApplicationThread);
        EXPECT_EQ(outcome.result.seal, SealStatus::NotVerified); // made before there were seals
        EXPECT_EQ(engine.result.message, expect.value("message").toString());

        QStringList expectedFiles;
        if (!isText && !engine.result.message.isEmpty()) {
            expectedFiles << Out() + "/" + PackageEngine::MessageFileName;
            EXPECT_EQ(QString::fromUtf8(ReadAll(expectedFiles.last())), engine.result.message);
        }
        if (expect.contains("img_sha256")) {
            const QStringList images = QDir(Out()).entryList({"img_*.jpg"});
            ASSERT_EQ(images.size(), 1);
            EXPECT_TRUE(QRegularExpression("^img_\\d{8}-\\d{6}\\.jpg$").match(images.first()).hasMatch());
            expectedFiles << Out() + "/" + images.first();
            EXPECT_EQ(Sha256Hex(ReadAll(expectedFiles.last())), expect.value("img_sha256").toString());
        }
        for (const QJsonValue& file : expect.value("files").toArray()) {
            const QJsonArray triple = file.toArray();
            const QString path = Out() + "/" + triple.at(0).toString();
            expectedFiles << path;
            const QByteArray content = ReadAll(path);
            EXPECT_EQ(content.size(), triple.at(2).toInt()) << path.toStdString();
            EXPECT_EQ(Sha256Hex(content), triple.at(1).toString()) << path.toStdString();
        }
        EXPECT_EQ(engine.result.outputFiles, expectedFiles);
        if (!isText) {
            EXPECT_TRUE(QFileInfo::exists(Docs() + "/Incoming/nsu/" + GetParam()));
        }
    }

    QDir(Out()).removeRecursively();
    QDir(Docs()).removeRecursively();
    QDir().mkpath(Out());
    EngineRun wrong;
    EngineOutcome outcome;
    if (isText) {
        wrong.request.password = password + "x";
        wrong.request.armouredText = QString::fromLatin1(ReadAll(VectorPath(GetParam())));
        wrong.request.copiesRoot = Docs();
        outcome = wrong.run(&PackageEngine::decryptText);
    } else {
        outcome = DecryptPackage(wrong, VectorPath(GetParam()), password + "x");
    }
    EXPECT_FALSE(outcome.result.success);
    EXPECT_EQ(outcome.deliveries, 1);
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(wrong.result.message.isEmpty());
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Docs()));
}

INSTANTIATE_TEST_SUITE_P(Manifest, GoldenVector,
                         ::testing::Values("text_sha1_key.txt", "text_raw_key.txt", "text_nonbmp_key.txt",
                                           "text_unicode.txt", "files_three.aes", "files_no_message.aes",
                                           "message_package.aes", "legacy_utf16_names.aes", "with_img_entry.aes",
                                           "hostile_path.aes"),
                         [](const auto& info) {
                             QString name = info.param;
                             return name.replace('.', '_').toStdString();
                         });

TEST_F(EngineTest, ReproducesTheTextVectorsByteForByte)
{
    for (const QJsonObject& entry : VectorManifestCases()) {
        if (entry.value("kind").toString() != "text") {
            continue;
        }
        NonceSource::Instance().SeedForTesting(
            NonceSource::SeedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        EngineRun engine;
        engine.request.password = entry.value("password").toString();
        engine.request.message = entry.value("expect").toObject().value("message").toString();
        engine.request.copiesRoot = Docs();
        engine.request.sealNewOutput = false;
        engine.run(&PackageEngine::encryptText);
        EXPECT_EQ(engine.result.armouredText.toLatin1(), ReadAll(VectorPath(entry.value("file").toString())))
            << entry.value("file").toString().toStdString();
    }
}

TEST_F(EngineTest, ReproducesThePackageVectorsByteForByte)
{
    for (const QString name : {"files_three.aes", "files_no_message.aes", "message_package.aes"}) {
        const QJsonObject entry = VectorManifestCase(name);
        const QJsonObject expect = entry.value("expect").toObject();
        const QString password = entry.value("password").toString();
        QDir(Out()).removeRecursively();
        QDir().mkpath(Out());
        EngineRun opener;
        ASSERT_TRUE(DecryptPackage(opener, VectorPath(name), password).result.success);

        const QString target = Path("again");
        NonceSource::Instance().SeedForTesting(
            NonceSource::SeedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = expect.value("message").toString();
        engine.request.outputFolder = target;
        engine.request.ownUserId = "me";
        engine.request.sealNewOutput = false;
        if (expect.value("type").toInt() == 1) {
            engine.run(&PackageEngine::encryptMessageFile);
        } else {
            for (const QJsonValue& file : expect.value("files").toArray()) {
                engine.request.files << Out() + "/" + file.toArray().at(0).toString();
            }
            ASSERT_TRUE(engine.run(&PackageEngine::encryptFiles).result.success);
        }
        EXPECT_EQ(ReadAll(engine.result.packagePath), ReadAll(VectorPath(name))) << name.toStdString();
        QDir(target).removeRecursively();
    }
}

TEST_F(EngineTest, StreamingWriterMatchesTheInMemoryContainer)
{
    QByteArray big(5 * 1024 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 31 + (i >> 9));
    }
    const QStringList files = {Source("big.bin", big), Source("ä b.txt", "small")};

    NamedValueContainer container;
    container.WriteValue(QVariant::fromValue<uchar>(3), "type");
    container.WriteValue(QVariant::fromValue<uchar>(1), "version");
    container.WriteValue(QString::fromUtf8("Grüße"), "msg");
    addStream(container, "0", big);
    addStream(container, "1", "small");
    addStream(container, "files", Bom + QString::fromUtf8("big.bin\r\nä b.txt\r\n").toUtf8());

    m_seal = false;
    NonceSource::Instance().SeedForTesting(42);
    const QString crafted = ReadAll(Craft(container));
    NonceSource::Instance().SeedForTesting(42);
    const QString streamed = ReadAll(Pack(files, QString::fromUtf8("Grüße")));
    EXPECT_EQ(streamed, crafted);
}

// --- Text messages ----------------------------------------------------------

TEST_F(EngineTest, TextRoundTripKeepsTheMessageAndWritesTheCopies)
{
    const QString message = QString::fromUtf8("Zeile 1\r\nЗдравствуй 🙂\r\n");
    EngineRun encryptor;
    encryptor.request.password = "shared secret";
    encryptor.request.message = message;
    encryptor.request.copiesRoot = Docs() + "/Encrypted";
    encryptor.run(&PackageEngine::encryptText);
    const int n = message.toUtf8().size();
    EXPECT_EQ(encryptor.result.armouredText.size(), 4 * ((n + 40 + SealEntrySize + 2) / 3)); // sealed by default
    const QStringList copies = FilesBelow(Docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d\\.\\d{6}plain\\.aes$").match(copies.first()).hasMatch());
    EXPECT_EQ(ReadAll(Docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg/" + copies.first()),
              encryptor.result.armouredText.toLatin1());

    EngineRun decryptor;
    decryptor.request.password = "shared secret";
    decryptor.request.armouredText = encryptor.result.armouredText;
    decryptor.request.copiesRoot = Docs();
    const EngineOutcome outcome = decryptor.run(&PackageEngine::decryptText);
    ASSERT_TRUE(outcome.result.success);
    EXPECT_EQ(outcome.result.operation, PackageOperation::DecryptText);
    EXPECT_EQ(outcome.result.seal, SealStatus::Verified);
    EXPECT_EQ(decryptor.result.message, message);
    EXPECT_EQ(decryptor.result.peerUserId, "nsu");
    const QStringList texts = FilesBelow(Docs() + "/Decrypted/nsu/Plaintextmsg");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d{6}_msg\\.txt$").match(texts.first()).hasMatch());
    EXPECT_EQ(ReadAll(Docs() + "/Decrypted/nsu/Plaintextmsg/" + texts.first()), Bom + message.toUtf8() + "\r\n");
    const QStringList received = FilesBelow(Docs() + "/Incoming/nsu/Plaintextmsg");
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(ReadAll(Docs() + "/Incoming/nsu/Plaintextmsg/" + received.first()), encryptor.result.armouredText.toUtf8());
}

TEST_F(EngineTest, EncryptTextRefusesEmptyInput)
{
    for (const auto& [password, message] : {std::pair {"", "msg"}, std::pair {"pw", ""}}) {
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = message;
        engine.request.copiesRoot = Docs();
        bool delivered = false, succeeded = true;
        QString armouredText;
        engine.engine.onResult = [&](PackageEngine*, const PackageResult& result) {
            delivered = true;
            succeeded = result.success;
            armouredText = result.armouredText;
            EXPECT_EQ(result.operation, PackageOperation::EncryptText);
        };
        engine.engine.encryptText(engine.request);
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(armouredText.isEmpty());
    }
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty());
}

struct ArmourVariant
{
    const char* what;
    QString (*change)(const QString&);
    bool opens;
};

void PrintTo(const ArmourVariant& variant, std::ostream* out)
{
    *out << variant.what;
}

class ArmourVariants : public EngineTest, public ::testing::WithParamInterface<ArmourVariant>
{
};

TEST_P(ArmourVariants, OnlyTrailingLineBreaksAreHarmless)
{
    EngineRun encryptor;
    encryptor.request.password = "pw";
    encryptor.request.message = "A message that is long enough to be split in the middle.";
    encryptor.request.copiesRoot = Docs();
    encryptor.run(&PackageEngine::encryptText);
    const QString changed = GetParam().change(encryptor.result.armouredText);

    EngineRun text;
    text.request.password = "pw";
    text.request.armouredText = changed;
    text.request.copiesRoot = Docs();
    EXPECT_EQ(text.run(&PackageEngine::decryptText).result.success, GetParam().opens) << GetParam().what;

    // The same armour as a package file.
    WriteAll(Path("variant.aes"), changed.toLatin1());
    EngineRun file;
    EXPECT_EQ(DecryptPackage(file, Path("variant.aes"), "pw").result.success, GetParam().opens) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ArmourVariants,
    ::testing::Values(ArmourVariant {"unchanged", [](const QString& a) { return a; }, true},
                      ArmourVariant {"line break at the end", [](const QString& a) { return a + "\r\n"; }, true},
                      ArmourVariant {"line break inside the type entry",
                                     [](const QString& a) { return QString(a).insert(16, "\r\n"); }, false},
                      ArmourVariant {"space at the start", [](const QString& a) { return " " + a; }, false},
                      ArmourVariant {"byte-order mark at the start",
                                     [](const QString& a) { return QString::fromLatin1("\xEF\xBB\xBF") + a; }, false}));

TEST_F(EngineTest, FilesPackagePastedAsTextOpensWithAnEmptyMessage)
{
    const QString package = Pack({Source("a.txt", "content")}, "hidden message");
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.armouredText = QString::fromLatin1(ReadAll(package));
    engine.request.copiesRoot = Docs();
    EXPECT_TRUE(engine.run(&PackageEngine::decryptText).result.success);
    EXPECT_TRUE(engine.result.message.isEmpty());
}

TEST_F(EngineTest, DecryptTextWithoutPasswordOrTextSucceedsEmpty)
{
    EngineRun engine;
    engine.request.copiesRoot = Docs();
    const EngineOutcome outcome = engine.run(&PackageEngine::decryptText);
    EXPECT_TRUE(outcome.result.success);
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty());
}

// --- File packages ----------------------------------------------------------

TEST_F(EngineTest, PackagesOfOneDayAreCounted)
{
    const QString file = Source("a.txt", "x");
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    for (const QString suffix : {"", "1", "2"}) {
        EXPECT_EQ(Pack({file}), Packages() + "/U2/" + day + "_U1-U2_msg" + suffix + ".aes");
    }
    EXPECT_EQ(Pack({file}, {}, "pw", QString()), Packages() + "/nsu/" + day + "_U1-nsu_msg.aes");
    EXPECT_EQ(FilesBelow(Packages()).size(), 4); // no temporary file left behind
}

TEST_F(EngineTest, MessageFilePackageOpensAsFileAndAsText)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.message = "only a message";
    engine.request.outputFolder = Path("packages");
    engine.request.ownUserId = "U1";
    bool succeeded = false;
    PackageOperation operation = PackageOperation::EncryptText;
    engine.engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        succeeded = result.success;
        operation = result.operation;
        engine.result = result;
    };
    engine.engine.encryptMessageFile(engine.request);
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(operation, PackageOperation::EncryptFiles);
    EXPECT_EQ(ReadAll(engine.result.packagePath), engine.result.armouredText.toLatin1());

    EngineRun opener;
    ASSERT_TRUE(DecryptPackage(opener, engine.result.packagePath, "pw").result.success);
    EXPECT_EQ(opener.result.message, "only a message");
    EXPECT_EQ(opener.result.outputFiles, QStringList {Out() + "/quorvel_msg.txt"});
}

TEST_F(EngineTest, SameNameTwiceKeepsTheSecondAndAMessageFileNameReplacesTheMessage)
{
    const QString package = Pack({Source("same.txt", "first", "one"), Source("same.txt", "second", "two"),
                                  Source("quorvel_msg.txt", "attached", "three"), Source("empty.bin", "")},
                                 "the message");
    EngineRun engine;
    ASSERT_TRUE(DecryptPackage(engine, package, "pw").result.success);
    EXPECT_EQ(ReadAll(Out() + "/same.txt"), "second");
    EXPECT_EQ(ReadAll(Out() + "/quorvel_msg.txt"), "attached");
    EXPECT_EQ(engine.result.message, "the message");
    EXPECT_TRUE(QFileInfo::exists(Out() + "/empty.bin"));
    EXPECT_EQ(QFileInfo(Out() + "/empty.bin").size(), 0);
    EXPECT_EQ(engine.result.outputFiles.count(Out() + "/same.txt"), 2);
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"empty.bin", "quorvel_msg.txt", "same.txt"}));
}

TEST_F(EngineTest, EmptyMessageWritesNoMessageFile)
{
    const QString package = Pack({Source("a.txt", "x")});
    EngineRun engine;
    ASSERT_TRUE(DecryptPackage(engine, package, "pw").result.success);
    EXPECT_TRUE(engine.result.message.isEmpty());
    EXPECT_EQ(FilesBelow(Out()), QStringList {"a.txt"});
}

TEST_F(EngineTest, SecondOpeningLeavesTheArchivedCopyAlone)
{
    const QString package = Pack({Source("a.txt", "x")});
    EngineRun first;
    ASSERT_TRUE(DecryptPackage(first, package, "pw").result.success);
    const QString archived = Docs() + "/Incoming/nsu/" + QFileInfo(package).fileName();
    WriteAll(archived, "marker");
    EngineRun second;
    ASSERT_TRUE(DecryptPackage(second, package, "pw").result.success);
    EXPECT_EQ(ReadAll(archived), "marker");
}

// The archive copy starts while the package is still being read; a package that breaks off after its first entries
// must take it back whole: no copy, no temporary, not even the folders made for it. A whole package gets its copy,
// byte for byte.
TEST_F(EngineTest, ThePackageIsArchivedWhileItOpensAndOnlyWhenItOpens)
{
    QByteArray big(3 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 + (i >> 11));
    }
    const QString package = Pack({Source("big.bin", big)}, "hello");
    const QByteArray whole = ReadAll(package);
    const QString broken = Source("broken.aes", whole.left(whole.size() / 2), "packages");
    EngineRun first;
    EXPECT_FALSE(DecryptPackage(first, broken, "pw").result.success);
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty()) << FilesBelow(Docs()).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(Docs() + "/Incoming"));

    EngineRun second;
    ASSERT_TRUE(DecryptPackage(second, package, "pw").result.success);
    EXPECT_EQ(FilesBelow(Docs()), QStringList {"Incoming/nsu/" + QFileInfo(package).fileName()});
    EXPECT_EQ(ReadAll(Docs() + "/Incoming/nsu/" + QFileInfo(package).fileName()), whole);
}

TEST_F(EngineTest, MissingFileToPackFailsWithoutLeavingAPackage)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.files = {Source("a.txt", "x"), Path("src/missing.txt")};
    engine.request.outputFolder = Out();
    engine.request.ownUserId = "U1";
    const EngineOutcome outcome = engine.run(&PackageEngine::encryptFiles);
    EXPECT_FALSE(outcome.result.success);
    EXPECT_EQ(outcome.deliveries, 1);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, EncryptFilesWithoutPasswordOrFilesReportsFailure)
{
    EngineRun engine;
    engine.request.files = {Source("a.txt", "x")};
    engine.request.outputFolder = Out();
    EXPECT_FALSE(engine.run(&PackageEngine::encryptFiles).result.success);
    EngineRun noFiles;
    noFiles.request.password = "pw";
    noFiles.request.outputFolder = Out();
    EXPECT_FALSE(noFiles.run(&PackageEngine::encryptFiles).result.success);
}

TEST_F(EngineTest, DecryptFileNeedsAPackageAndARealOutputFolder)
{
    const QString package = Pack({Source("a.txt", "x")});
    EngineRun noFolder;
    noFolder.request.password = "pw";
    noFolder.request.package = package;
    noFolder.request.copiesRoot = Docs();
    EngineOutcome outcome = noFolder.run(&PackageEngine::decryptFile);
    EXPECT_FALSE(outcome.result.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);

    EngineRun noPackage;
    outcome = DecryptPackage(noPackage, Path("nothing.aes"), "pw");
    EXPECT_FALSE(outcome.result.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, HostileNamesNeverLeaveTheOutputFolder)
{
    const QStringList names
        = {"../up.txt", "sub/dir/deep.txt", "C:\\Windows\\win.txt", "..", "", "/etc/abs.txt", "ok.txt"};
    NamedValueContainer container;
    container.WriteValue(QVariant::fromValue<uchar>(3), "type");
    container.WriteValue(QVariant::fromValue<uchar>(1), "version");
    QByteArray list = Bom;
    for (int i = 0; i < names.size(); ++i) {
        addStream(container, QByteArray::number(i), "data " + QByteArray::number(i));
        list += names.at(i).toUtf8() + "\r\n";
    }
    addStream(container, "files", list);
    EngineRun engine;
    const EngineOutcome outcome = DecryptPackage(engine, Craft(container), "pw");
    EXPECT_FALSE(outcome.result.success); // ".." and "" cannot be written
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"abs.txt", "deep.txt", "ok.txt", "up.txt", "win.txt"}));
    EXPECT_EQ(ReadAll(Out() + "/ok.txt"), "data 6");
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/up.txt"));
    EXPECT_FALSE(QFileInfo::exists(Docs() + "/Incoming")); // no archive copy after a failure
}

// A name that cannot be a file's (too long, or with a terminal escape in it) fails that file alone, and the message
// shows it escaped and cut short; a name list larger than the reader grants fails the opening before it is read.
TEST_F(EngineTest, OutsizedOrEscapingNamesAreRefusedAndShownSafely)
{
    struct Case
    {
        const char* what;
        QString name;
        QString shown;
    };
    const Case cases[] = {
        {"a name of 300 bytes", QString(296, 'l') + ".txt", QString(80, 'l') + "... (300 characters)"},
        {"a terminal escape", QString("red\x1b[31m.txt"), QString("red\\x1b[31m.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Out()).removeRecursively();
        QDir().mkpath(Out());
        NamedValueContainer container;
        container.WriteValue(QVariant::fromValue<uchar>(3), "type");
        container.WriteValue(QVariant::fromValue<uchar>(1), "version");
        addStream(container, "0", "refused");
        addStream(container, "1", "kept");
        addStream(container, "files", Bom + c.name.toUtf8() + "\r\nok.txt\r\n");
        EngineRun engine;
        EXPECT_FALSE(DecryptPackage(engine, Craft(container), "pw").result.success);
        EXPECT_EQ(engine.result.errorText, "the package names a file that cannot be stored: \"" + c.shown + "\"");
        EXPECT_EQ(FilesBelow(Out()), QStringList {"ok.txt"});
    }

    QByteArray plain = NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 1) + "3"
        + NamedValueContainer::EntryHeader("files", ValueTypeStream, PackageReader::NameListLimit + 1) + "a\r\n";
    QBuffer buffer(&plain);
    buffer.open(QIODevice::ReadOnly);
    PasswordCodec codec;
    codec.SetPassword("pw");
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.EncryptStream(buffer, cipher);
    WriteAll(Path("huge.aes"), PasswordCodec::Base64Encode(cipher).toLatin1());
    QDir(Out()).removeRecursively();
    QDir().mkpath(Out());
    EngineRun engine;
    EXPECT_FALSE(DecryptPackage(engine, Path("huge.aes"), "pw").result.success);
    EXPECT_TRUE(engine.result.errorText.contains("list of file names has 67108865 bytes"))
        << engine.result.errorText.toStdString();
    EXPECT_EQ(FilesBelow(Out()), QStringList {});
}

// A package of more entries than the limit is refused with the limit in the message and leaves nothing; one of
// exactly as many opens. The entries are ones the reader skips, which keeps the packages small.
TEST_F(EngineTest, PackageOfTooManyEntriesIsRefused)
{
    for (const qint64 entries : {PackageReader::EntryLimit, PackageReader::EntryLimit + 1}) {
        SCOPED_TRACE(entries);
        QDir(Out()).removeRecursively();
        QDir().mkpath(Out());
        NamedValueContainer container;
        container.WriteValue(QVariant::fromValue<uchar>(3), "type");
        for (qint64 entry = 1; entry < entries; ++entry) {
            container.WriteValue(QVariant::fromValue<uchar>(0), "x");
        }
        EngineRun engine;
        const bool opened = DecryptPackage(engine, Craft(container), "pw").result.success;
        if (entries <= PackageReader::EntryLimit) {
            EXPECT_TRUE(opened) << engine.result.errorText.toStdString();
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(engine.result.errorText, "the package holds more than 100000 entries; at most 100000 are read");
        EXPECT_EQ(FilesBelow(Out()), QStringList {});
    }
}

TEST_F(EngineTest, OddContainersStillOpenSensibly)
{
    NamedValueContainer container;
    container.WriteValue(QVariant::fromValue<uchar>(3), "TYPE");
    addStream(container, "1", "second"); // entries in any order
    addStream(container, "0", "first");
    addStream(container, "0", "duplicate"); // only the first entry of a name counts
    addStream(container, "07", "not an index");
    addStream(container, "files", Bom + QByteArray("a\nb\rc\r\n"));
    EngineRun engine;
    ASSERT_TRUE(DecryptPackage(engine, Craft(container), "pw").result.success);
    EXPECT_EQ(ReadAll(Out() + "/a"), "first");
    EXPECT_EQ(ReadAll(Out() + "/b"), "second");
    EXPECT_EQ(ReadAll(Out() + "/c"), ""); // listed but absent: an empty file
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"a", "b", "c"}));
}

TEST_F(EngineTest, TypeThatDoesNotConvertFails)
{
    NamedValueContainer container;
    container.WriteValue(QString("x"), "msg");
    QByteArray bytes = NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 1) + "x";
    NamedValueContainer odd;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    odd.LoadFromStream(buffer);
    EngineRun engine;
    EXPECT_FALSE(DecryptPackage(engine, Craft(odd), "pw").result.success);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, ReceiverMayDestroyTheEngineInsideTheResult)
{
    const QString package = Pack({Source("a.txt", "x")});
    auto* engine = new PackageEngine;
    PackageRequest request;
    request.password = "pw";
    request.package = package;
    request.outputFolder = Out();
    request.copiesRoot = Docs();
    int deliveries = 0;
    QEventLoop loop;
    engine->onResult = [&](PackageEngine* sender, const PackageResult&) {
        ++deliveries;
        delete sender;
        loop.quit();
    };
    engine->decryptFile(request);
    loop.exec();
    WorkerThreads::JoinAll();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(EngineTest, ProgressReachesTheTotal)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.files = {Source("big.bin", QByteArray(9 * 1024 * 1024, 'z'))};
    engine.request.outputFolder = Out();
    engine.request.ownUserId = "U1";
    qint64 lastDone = -1, lastTotal = 0;
    engine.engine.onProgress = [&](qint64 done, qint64 total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(engine.run(&PackageEngine::encryptFiles).result.success);
    EXPECT_GT(lastTotal, 9 * 1024 * 1024);
    EXPECT_LE(lastDone, lastTotal);
}

TEST(FileNames, SafeFileNameKeepsOnlyTheLastComponent)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain.txt", "plain.txt"},
        {"../x", "x"},
        {"a/b/c", "c"},
        {"a\\b", "b"},
        {"C:\\x\\y", "y"},
        {"C:z", "z"},
        {"..", ""},
        {".", ""},
        {"dir/", ""},
        {"bad\nname", ""},
        {"ü ß.jpg", "ü ß.jpg"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(SafeFileName(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
    }
    // The longest name a file system takes is 255 bytes of UTF-8.
    EXPECT_EQ(SafeFileName(QString(255, 'x')), QString(255, 'x'));
    EXPECT_EQ(SafeFileName(QString(256, 'x')), "");
    EXPECT_EQ(SafeFileName(QString(127, QChar(0xE4))), QString(127, QChar(0xE4)));
    EXPECT_EQ(SafeFileName(QString(128, QChar(0xE4))), "");
    EXPECT_EQ(ShownName("a\x1b[31mb\x7f"), "a\\x1b[31mb\\x7f");
    EXPECT_EQ(ShownName(QString(1000, 'n')), QString(80, 'n') + "... (1000 characters)");
    EXPECT_EQ(SafeIdComponent("../evil"), ".._evil");
    EXPECT_EQ(SafeIdComponent(".."), "__");
}

TEST_F(EngineTest, JoiningWorkersOnTheApplicationThreadLetsTheirResultsThrough)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.armouredText = "not really armour, but enough to start a worker";
    engine.request.copiesRoot = Docs();
    int deliveries = 0;
    engine.engine.onResult = [&deliveries](PackageEngine*, const PackageResult&) { ++deliveries; };
    engine.engine.decryptText(engine.request);
    // No event loop runs here: the worker's blocking hand-over must not deadlock the join.
    WorkerThreads::JoinAll();
    EXPECT_EQ(deliveries, 1);
}
