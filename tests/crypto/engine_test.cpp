/*
 * Tests the package engine end to end in a temporary folder. Shipped golden vectors must decrypt
 * to their manifest and re-encrypt byte for byte from a seeded nonce, text and file packages must
 * round-trip, and crafted or damaged containers must fail without writing outside the output
 * folder or leaving an archive copy. The EngineTest fixture makes the out, docs and src folders,
 * writes source files, packs and opens packages through the engine's fields, and builds containers
 * the writer would not produce. Most tests run an operation with RunEngine and then inspect the
 * outcome, the engine's fields and the files on disk. A separate FileNames test checks the
 * name-cleaning helpers.
 */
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

// The UTF-8 byte-order mark that name lists and decrypted text copies start with.
const QByteArray Bom("\xEF\xBB\xBF");

// Each test gets its own temporary root, and the path helpers below build on it.
class EngineTest : public ::testing::Test
{
protected:
    // out, docs and src are made for every test; the packages folder is not, and the engine makes
    // it when packing.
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
    // Pack's output folder; the peer's id names the subfolder each package goes into.
    QString Packages() const { return Path("packages"); }

    // Writes a source file into folder, making the folder if needed, and returns its path;
    // separate folders let two sources share one name.
    QString Source(const QString& name, const QByteArray& content, const QString& folder = "src")
    {
        QDir(m_root.path()).mkpath(folder);
        const QString path = Path(folder + "/" + name);
        WriteAll(path, content);
        return path;
    }

    // Opens package into out/ with docs/ as the documents folder, which is where the archive copy
    // goes.
    EngineOutcome DecryptPackage(PackageEngine& engine, const QString& package, const QString& password)
    {
        engine.Password = password;
        engine.InputPackage = package;
        engine.OutputFolder = Out();
        engine.BaseFolder = Docs();
        return RunEngine(engine, &PackageEngine::DecryptFile);
    }

    // Packs files into a package under out/ and returns its path.
    QString Pack(const QStringList& files, const QString& message = {}, const QString& password = "pw",
                 const QString& peer = "U2")
    {
        // The sender is fixed as U1; a failed packing is recorded as a test failure, and the
        // engine's PackagePath is still returned.
        PackageEngine engine;
        engine.Password = password;
        engine.Message = message;
        engine.FilesToEncrypt = files;
        engine.OutputFolder = Packages();
        engine.OwnUserID = "U1";
        engine.PeerUserID = peer;
        engine.SealNewOutput = m_seal;
        const EngineOutcome outcome = RunEngine(engine, &PackageEngine::EncryptFiles);
        EXPECT_TRUE(outcome.success);
        return engine.PackagePath;
    }

    // A package made from an arbitrary container, for inputs our writer never makes.
    QString Craft(const NamedValueContainer& container, const QString& password = "pw")
    {
        // The container is encrypted and then Base64-armoured like a package file, and the result
        // lands at crafted.aes, so each call replaces the previous one.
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

// Adds bytes as a stream entry under name, read through a buffer so the container's stream path is
// used.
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

// Runs once per vector: decrypt with the manifest's password and compare message, files and
// hashes, then decrypt again with a changed password, which must fail and leave nothing behind.
TEST_P(GoldenVector, DecryptsToTheManifestAndFailsWithAnotherPassword)
{
    const QJsonObject entry = VectorManifestCase(GetParam());
    ASSERT_FALSE(entry.isEmpty());
    const QJsonObject expect = entry.value("expect").toObject();
    const QString password = entry.value("password").toString();
    // The manifest's kind chooses between text decryption of the armour and package decryption
    // into out/.
    const bool isText = entry.value("kind").toString() == "text";

    {
        PackageEngine engine;
        EngineOutcome outcome;
        if (isText) {
            engine.Password = password;
            engine.ArmouredText = QString::fromLatin1(ReadAll(VectorPath(GetParam())));
            engine.BaseFolder = Docs();
            outcome = RunEngine(engine, &PackageEngine::DecryptText);
        } else {
            outcome = DecryptPackage(engine, VectorPath(GetParam()), password);
        }
        ASSERT_TRUE(outcome.success);
        EXPECT_EQ(outcome.deliveries, 1);
        EXPECT_TRUE(outcome.onApplicationThread);
        EXPECT_EQ(engine.Seal, SealStatus::NotVerified); // made before there were seals
        EXPECT_EQ(engine.Message, expect.value("message").toString());

        QStringList expectedFiles;
        // A package with a message also writes it to the message file, which comes first in
        // OutputFiles.
        if (!isText && !engine.Message.isEmpty()) {
            expectedFiles << Out() + "/" + PackageEngine::MessageFileName;
            EXPECT_EQ(QString::fromUtf8(ReadAll(expectedFiles.last())), engine.Message);
        }
        if (expect.contains("img_sha256")) {
            // An image entry gets a generated name of eight digits, a dash and six digits, so the
            // test finds it by pattern rather than by name.
            const QStringList images = QDir(Out()).entryList({"img_*.jpg"});
            ASSERT_EQ(images.size(), 1);
            EXPECT_TRUE(QRegularExpression("^img_\\d{8}-\\d{6}\\.jpg$").match(images.first()).hasMatch());
            expectedFiles << Out() + "/" + images.first();
            EXPECT_EQ(Sha256Hex(ReadAll(expectedFiles.last())), expect.value("img_sha256").toString());
        }
        for (const QJsonValue& file : expect.value("files").toArray()) {
            // Each expected file is a triple of name, SHA-256 and size in bytes.
            const QJsonArray triple = file.toArray();
            const QString path = Out() + "/" + triple.at(0).toString();
            expectedFiles << path;
            const QByteArray content = ReadAll(path);
            EXPECT_EQ(content.size(), triple.at(2).toInt()) << path.toStdString();
            EXPECT_EQ(Sha256Hex(content), triple.at(1).toString()) << path.toStdString();
        }
        // The list must match in order: message file, then image, then the files in manifest
        // order.
        EXPECT_EQ(engine.OutputFiles, expectedFiles);
        if (!isText) {
            EXPECT_TRUE(QFileInfo::exists(Docs() + "/Incoming/nsu/" + GetParam()));
        }
    }

    // out/ is recreated but docs/ is not, so the failed run can be shown to create no documents
    // folder at all.
    QDir(Out()).removeRecursively();
    QDir(Docs()).removeRecursively();
    QDir().mkpath(Out());
    PackageEngine wrong;
    EngineOutcome outcome;
    if (isText) {
        // Appending one character is enough to make the password wrong.
        wrong.Password = password + "x";
        wrong.ArmouredText = QString::fromLatin1(ReadAll(VectorPath(GetParam())));
        wrong.BaseFolder = Docs();
        outcome = RunEngine(wrong, &PackageEngine::DecryptText);
    } else {
        outcome = DecryptPackage(wrong, VectorPath(GetParam()), password + "x");
    }
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.deliveries, 1);
    // A failed opening must raise the failure notice before it delivers the result.
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(wrong.Message.isEmpty());
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Docs()));
}

INSTANTIATE_TEST_SUITE_P(Manifest, GoldenVector,
                         ::testing::Values("text_sha1_key.txt", "text_raw_key.txt", "text_nonbmp_key.txt",
                                           "text_unicode.txt", "files_three.aes", "files_no_message.aes",
                                           "message_package.aes", "legacy_utf16_names.aes", "with_img_entry.aes",
                                           "hostile_path.aes"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "files_three.aes" becomes files_three_aes.
                             QString name = info.param;
                             return name.replace('.', '_').toStdString();
                         });

TEST_F(EngineTest, ReproducesTheTextVectorsByteForByte)
{
    // Text vectors are rebuilt one by one from the manifest's password, message and nonce.
    for (const QJsonObject& entry : VectorManifestCases()) {
        if (entry.value("kind").toString() != "text") {
            continue;
        }
        // Seeding from the vector's recorded nonce makes the otherwise random nonce repeat, which
        // lets the armour match byte for byte.
        NonceSource::Instance().SeedForTesting(
            NonceSource::SeedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        PackageEngine engine;
        engine.Password = entry.value("password").toString();
        engine.Message = entry.value("expect").toObject().value("message").toString();
        engine.BaseFolder = Docs();
        // The vectors carry no seal, so sealed output could not match them.
        engine.SealNewOutput = false;
        // No event loop runs: the armour is compared right after this call returns.
        engine.EncryptText();
        EXPECT_EQ(engine.ArmouredText.toLatin1(), ReadAll(VectorPath(entry.value("file").toString())))
            << entry.value("file").toString().toStdString();
    }
}

TEST_F(EngineTest, ReproducesThePackageVectorsByteForByte)
{
    // Each vector is first opened to recover its files into out/, then packed again from those
    // files and compared with the vector.
    for (const QString name : {"files_three.aes", "files_no_message.aes", "message_package.aes"}) {
        const QJsonObject entry = VectorManifestCase(name);
        const QJsonObject expect = entry.value("expect").toObject();
        const QString password = entry.value("password").toString();
        QDir(Out()).removeRecursively();
        QDir().mkpath(Out());
        PackageEngine opener;
        ASSERT_TRUE(DecryptPackage(opener, VectorPath(name), password).success);

        const QString target = Path("again");
        NonceSource::Instance().SeedForTesting(
            NonceSource::SeedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        PackageEngine engine;
        engine.Password = password;
        engine.Message = expect.value("message").toString();
        engine.OutputFolder = target;
        engine.OwnUserID = "me";
        engine.SealNewOutput = false;
        // A manifest type of 1 is rebuilt with EncryptMessageFile from the message alone; other
        // types are packed from the recovered files.
        if (expect.value("type").toInt() == 1) {
            engine.EncryptMessageFile();
        } else {
            for (const QJsonValue& file : expect.value("files").toArray()) {
                engine.FilesToEncrypt << Out() + "/" + file.toArray().at(0).toString();
            }
            ASSERT_TRUE(RunEngine(engine, &PackageEngine::EncryptFiles).success);
        }
        EXPECT_EQ(ReadAll(engine.PackagePath), ReadAll(VectorPath(name))) << name.toStdString();
        // Cleared so the next vector starts from an empty target folder.
        QDir(target).removeRecursively();
    }
}

TEST_F(EngineTest, StreamingWriterMatchesTheInMemoryContainer)
{
    // Five MiB and seven bytes whose values change from byte to byte, so any byte written in the
    // wrong place changes the package.
    QByteArray big(5 * 1024 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 31 + (i >> 9));
    }
    // The second name holds a non-ASCII letter and a space, which the name list must carry as
    // UTF-8.
    const QStringList files = {Source("big.bin", big), Source("ä b.txt", "small")};

    NamedValueContainer container;
    // The hand-built container holds what the streaming writer is expected to produce: type,
    // version, message, one stream per file by index, then the CRLF-separated name list.
    container.WriteValue(QVariant::fromValue<uchar>(3), "type");
    container.WriteValue(QVariant::fromValue<uchar>(1), "version");
    container.WriteValue(QString::fromUtf8("Grüße"), "msg");
    addStream(container, "0", big);
    addStream(container, "1", "small");
    addStream(container, "files", Bom + QString::fromUtf8("big.bin\r\nä b.txt\r\n").toUtf8());

    // Craft writes no seal, so Pack must not write one either for the two to be comparable.
    m_seal = false;
    // The same nonce seed before each run gives both encryptions the same randomness; without it
    // the two packages would differ.
    NonceSource::Instance().SeedForTesting(42);
    const QString crafted = ReadAll(Craft(container));
    NonceSource::Instance().SeedForTesting(42);
    const QString streamed = ReadAll(Pack(files, QString::fromUtf8("Grüße")));
    EXPECT_EQ(streamed, crafted);
}

// --- Text messages ----------------------------------------------------------

TEST_F(EngineTest, TextRoundTripKeepsTheMessageAndWritesTheCopies)
{
    // CRLF line ends, Cyrillic and an emoji outside the Basic Multilingual Plane, so the message
    // has more bytes in UTF-8 than characters.
    const QString message = QString::fromUtf8("Zeile 1\r\nЗдравствуй 🙂\r\n");
    PackageEngine encryptor;
    encryptor.Password = "shared secret";
    encryptor.Message = message;
    encryptor.BaseFolder = Docs() + "/Encrypted";
    encryptor.EncryptText();
    const int n = message.toUtf8().size();
    // The armour is Base64 of the n message bytes plus 40 further bytes and a seal entry, rounded
    // up to whole three-byte groups; with n = 10 and a 20-byte seal entry this gives 4 × (72 / 3)
    // = 96 characters.
    EXPECT_EQ(encryptor.ArmouredText.size(), 4 * ((n + 40 + SealEntrySize + 2) / 3)); // sealed by default
    // BaseFolder already ends in Encrypted, and the copy goes to Encrypted/nsu/Plaintextmsg below
    // it, hence the doubled folder name.
    const QStringList copies = FilesBelow(Docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg");
    ASSERT_EQ(copies.size(), 1);
    // The copy's name is the date, a dot, six digits of time and "plain.aes".
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d\\.\\d{6}plain\\.aes$").match(copies.first()).hasMatch());
    EXPECT_EQ(ReadAll(Docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg/" + copies.first()),
              encryptor.ArmouredText.toLatin1());

    PackageEngine decryptor;
    decryptor.Password = "shared secret";
    decryptor.ArmouredText = encryptor.ArmouredText;
    decryptor.BaseFolder = Docs();
    const EngineOutcome outcome = RunEngine(decryptor, &PackageEngine::DecryptText);
    ASSERT_TRUE(outcome.success);
    EXPECT_EQ(outcome.tag, PackageEngine::TagDecryptText);
    EXPECT_EQ(decryptor.Seal, SealStatus::Verified);
    EXPECT_EQ(decryptor.Message, message);
    // The opening side reports nsu as the peer, the same folder that the copies below are filed
    // under.
    EXPECT_EQ(decryptor.PeerUserID, "nsu");
    const QStringList texts = FilesBelow(Docs() + "/Decrypted/nsu/Plaintextmsg");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d{6}_msg\\.txt$").match(texts.first()).hasMatch());
    // The decrypted copy is the message behind a byte-order mark, with one CRLF added at the end.
    EXPECT_EQ(ReadAll(Docs() + "/Decrypted/nsu/Plaintextmsg/" + texts.first()), Bom + message.toUtf8() + "\r\n");
    const QStringList received = FilesBelow(Docs() + "/Incoming/nsu/Plaintextmsg");
    ASSERT_EQ(received.size(), 1);
    // The received armour is archived unchanged under Incoming.
    EXPECT_EQ(ReadAll(Docs() + "/Incoming/nsu/Plaintextmsg/" + received.first()), encryptor.ArmouredText.toUtf8());
}

TEST_F(EngineTest, EncryptTextRefusesEmptyInput)
{
    // One case has no password and one has no message; each must report failure through OnResult
    // with the encrypt-text tag.
    for (const auto& [password, message] : {std::pair {"", "msg"}, std::pair {"pw", ""}}) {
        PackageEngine engine;
        engine.Password = password;
        engine.Message = message;
        engine.BaseFolder = Docs();
        bool delivered = false, succeeded = true;
        // Checked directly after EncryptText returns, so the refusal must be delivered during the
        // call.
        engine.OnResult = [&](PackageEngine*, bool success, const QString& tag) {
            delivered = true;
            succeeded = success;
            EXPECT_EQ(tag, PackageEngine::TagEncryptText);
        };
        engine.EncryptText();
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(engine.ArmouredText.isEmpty());
    }
    // Neither refusal may write a copy anywhere under docs.
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty());
}

// One way of changing armour text, and whether the changed text must still open.
struct ArmourVariant
{
    const char* what;
    QString (*change)(const QString&);
    bool opens;
};

// Lets gtest print a variant by its description instead of its raw bytes.
void PrintTo(const ArmourVariant& variant, std::ostream* out)
{
    *out << variant.what;
}

class ArmourVariants : public EngineTest, public ::testing::WithParamInterface<ArmourVariant>
{
};

// Each variant is tried twice, as pasted text and as a package file, and both must agree with
// opens.
TEST_P(ArmourVariants, OnlyTrailingLineBreaksAreHarmless)
{
    PackageEngine encryptor;
    encryptor.Password = "pw";
    encryptor.Message = "A message that is long enough to be split in the middle.";
    encryptor.BaseFolder = Docs();
    encryptor.EncryptText();
    const QString changed = GetParam().change(encryptor.ArmouredText);

    PackageEngine text;
    text.Password = "pw";
    text.ArmouredText = changed;
    text.BaseFolder = Docs();
    EXPECT_EQ(RunEngine(text, &PackageEngine::DecryptText).success, GetParam().opens) << GetParam().what;

    // The same armour as a package file.
    WriteAll(Path("variant.aes"), changed.toLatin1());
    PackageEngine file;
    EXPECT_EQ(DecryptPackage(file, Path("variant.aes"), "pw").success, GetParam().opens) << GetParam().what;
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

// Decrypting a files package as text succeeds, but its message is not handed out.
TEST_F(EngineTest, FilesPackagePastedAsTextOpensWithAnEmptyMessage)
{
    const QString package = Pack({Source("a.txt", "content")}, "hidden message");
    PackageEngine engine;
    engine.Password = "pw";
    engine.ArmouredText = QString::fromLatin1(ReadAll(package));
    engine.BaseFolder = Docs();
    EXPECT_TRUE(RunEngine(engine, &PackageEngine::DecryptText).success);
    EXPECT_TRUE(engine.Message.isEmpty());
}

// Empty input is not an error for text decryption, and nothing is written.
TEST_F(EngineTest, DecryptTextWithoutPasswordOrTextSucceedsEmpty)
{
    PackageEngine engine;
    engine.BaseFolder = Docs();
    const EngineOutcome outcome = RunEngine(engine, &PackageEngine::DecryptText);
    EXPECT_TRUE(outcome.success);
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty());
}

// --- File packages ----------------------------------------------------------

TEST_F(EngineTest, PackagesOfOneDayAreCounted)
{
    const QString file = Source("a.txt", "x");
    // Names are the day, the two user ids and _msg; the second and third package of the day get 1
    // and 2 before the extension.
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    for (const QString suffix : {"", "1", "2"}) {
        EXPECT_EQ(Pack({file}), Packages() + "/U2/" + day + "_U1-U2_msg" + suffix + ".aes");
    }
    // An empty peer id becomes nsu, both as the folder and in the name.
    EXPECT_EQ(Pack({file}, {}, "pw", QString()), Packages() + "/nsu/" + day + "_U1-nsu_msg.aes");
    EXPECT_EQ(FilesBelow(Packages()).size(), 4); // no temporary file left behind
}

TEST_F(EngineTest, MessageFilePackageOpensAsFileAndAsText)
{
    PackageEngine engine;
    engine.Password = "pw";
    engine.Message = "only a message";
    engine.OutputFolder = Path("packages");
    engine.OwnUserID = "U1";
    bool succeeded = false;
    QString tag;
    // EncryptMessageFile reports through OnResult with the files tag, and the package file holds
    // the same armour left in ArmouredText.
    engine.OnResult = [&](PackageEngine*, bool success, const QString& t) {
        succeeded = success;
        tag = t;
    };
    engine.EncryptMessageFile();
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(tag, PackageEngine::TagEncryptFiles);
    EXPECT_EQ(ReadAll(engine.PackagePath), engine.ArmouredText.toLatin1());

    PackageEngine opener;
    ASSERT_TRUE(DecryptPackage(opener, engine.PackagePath, "pw").success);
    EXPECT_EQ(opener.Message, "only a message");
    // Opening writes the message into quorvel_msg.txt in the output folder.
    EXPECT_EQ(opener.OutputFiles, QStringList {Out() + "/quorvel_msg.txt"});
}

TEST_F(EngineTest, SameNameTwiceKeepsTheSecondAndAMessageFileNameReplacesTheMessage)
{
    // Two sources named same.txt come from different folders, one source has the message file's
    // name, and one is empty.
    const QString package = Pack({Source("same.txt", "first", "one"), Source("same.txt", "second", "two"),
                                  Source("quorvel_msg.txt", "attached", "three"), Source("empty.bin", "")},
                                 "the message");
    PackageEngine engine;
    ASSERT_TRUE(DecryptPackage(engine, package, "pw").success);
    // The later same.txt overwrites the earlier one, yet both writes appear in OutputFiles.
    EXPECT_EQ(ReadAll(Out() + "/same.txt"), "second");
    // The attached file, not the package message, ends up in quorvel_msg.txt, while Message still
    // holds the package message.
    EXPECT_EQ(ReadAll(Out() + "/quorvel_msg.txt"), "attached");
    EXPECT_EQ(engine.Message, "the message");
    EXPECT_TRUE(QFileInfo::exists(Out() + "/empty.bin"));
    EXPECT_EQ(QFileInfo(Out() + "/empty.bin").size(), 0);
    EXPECT_EQ(engine.OutputFiles.count(Out() + "/same.txt"), 2);
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"empty.bin", "quorvel_msg.txt", "same.txt"}));
}

TEST_F(EngineTest, EmptyMessageWritesNoMessageFile)
{
    const QString package = Pack({Source("a.txt", "x")});
    PackageEngine engine;
    ASSERT_TRUE(DecryptPackage(engine, package, "pw").success);
    EXPECT_TRUE(engine.Message.isEmpty());
    EXPECT_EQ(FilesBelow(Out()), QStringList {"a.txt"});
}

TEST_F(EngineTest, SecondOpeningLeavesTheArchivedCopyAlone)
{
    const QString package = Pack({Source("a.txt", "x")});
    PackageEngine first;
    ASSERT_TRUE(DecryptPackage(first, package, "pw").success);
    // The place where the first opening archived the package; overwriting it with a marker shows
    // whether the second opening writes it again.
    const QString archived = Docs() + "/Incoming/nsu/" + QFileInfo(package).fileName();
    WriteAll(archived, "marker");
    PackageEngine second;
    ASSERT_TRUE(DecryptPackage(second, package, "pw").success);
    EXPECT_EQ(ReadAll(archived), "marker");
}

// The archive copy starts while the package is still being read; a package that breaks off after its first entries
// must take it back whole: no copy, no temporary, not even the folders made for it. A whole package gets its copy,
// byte for byte.
TEST_F(EngineTest, ThePackageIsArchivedWhileItOpensAndOnlyWhenItOpens)
{
    // Three MiB of varying bytes make a large package, so that half of its armour is a package
    // broken off part-way.
    QByteArray big(3 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 + (i >> 11));
    }
    const QString package = Pack({Source("big.bin", big)}, "hello");
    const QByteArray whole = ReadAll(package);
    const QString broken = Source("broken.aes", whole.left(whole.size() / 2), "packages");
    PackageEngine first;
    EXPECT_FALSE(DecryptPackage(first, broken, "pw").success);
    EXPECT_TRUE(FilesBelow(Docs()).isEmpty()) << FilesBelow(Docs()).join(' ').toStdString();
    // Checked apart from the file list, which would not show an empty folder.
    EXPECT_FALSE(QFileInfo::exists(Docs() + "/Incoming"));

    PackageEngine second;
    ASSERT_TRUE(DecryptPackage(second, package, "pw").success);
    EXPECT_EQ(FilesBelow(Docs()), QStringList {"Incoming/nsu/" + QFileInfo(package).fileName()});
    EXPECT_EQ(ReadAll(Docs() + "/Incoming/nsu/" + QFileInfo(package).fileName()), whole);
}

TEST_F(EngineTest, MissingFileToPackFailsWithoutLeavingAPackage)
{
    PackageEngine engine;
    engine.Password = "pw";
    // The second path does not exist; packing must fail with one delivery and leave no package,
    // partial or whole, in out/.
    engine.FilesToEncrypt = {Source("a.txt", "x"), Path("src/missing.txt")};
    engine.OutputFolder = Out();
    engine.OwnUserID = "U1";
    const EngineOutcome outcome = RunEngine(engine, &PackageEngine::EncryptFiles);
    EXPECT_FALSE(outcome.success);
    EXPECT_EQ(outcome.deliveries, 1);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, EncryptFilesWithoutPasswordOrFilesReportsFailure)
{
    // The first case has files but no password, the second a password but no files.
    PackageEngine engine;
    engine.FilesToEncrypt = {Source("a.txt", "x")};
    engine.OutputFolder = Out();
    EXPECT_FALSE(RunEngine(engine, &PackageEngine::EncryptFiles).success);
    PackageEngine noFiles;
    noFiles.Password = "pw";
    noFiles.OutputFolder = Out();
    EXPECT_FALSE(RunEngine(noFiles, &PackageEngine::EncryptFiles).success);
}

TEST_F(EngineTest, DecryptFileNeedsAPackageAndARealOutputFolder)
{
    const QString package = Pack({Source("a.txt", "x")});
    // Without OutputFolder the opening fails, as it does for a package path that does not exist;
    // both raise the failure notice before the result.
    PackageEngine noFolder;
    noFolder.Password = "pw";
    noFolder.InputPackage = package;
    noFolder.BaseFolder = Docs();
    EngineOutcome outcome = RunEngine(noFolder, &PackageEngine::DecryptFile);
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);

    PackageEngine noPackage;
    outcome = DecryptPackage(noPackage, Path("nothing.aes"), "pw");
    EXPECT_FALSE(outcome.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, HostileNamesNeverLeaveTheOutputFolder)
{
    // Traversal, nested, Windows-style, bare "..", empty and absolute names; each is cut to its
    // last component before anything is written.
    const QStringList names
        = {"../up.txt", "sub/dir/deep.txt", "C:\\Windows\\win.txt", "..", "", "/etc/abs.txt", "ok.txt"};
    NamedValueContainer container;
    container.WriteValue(QVariant::fromValue<uchar>(3), "type");
    container.WriteValue(QVariant::fromValue<uchar>(1), "version");
    QByteArray list = Bom;
    for (int i = 0; i < names.size(); ++i) {
        // Entry i holds "data i", so ok.txt at index 6 must read "data 6".
        addStream(container, QByteArray::number(i), "data " + QByteArray::number(i));
        list += names.at(i).toUtf8() + "\r\n";
    }
    addStream(container, "files", list);
    PackageEngine engine;
    const EngineOutcome outcome = DecryptPackage(engine, Craft(container), "pw");
    EXPECT_FALSE(outcome.success); // ".." and "" cannot be written
    // Five names survive as plain files in out/, and the opening as a whole still counts as
    // failed.
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"abs.txt", "deep.txt", "ok.txt", "up.txt", "win.txt"}));
    EXPECT_EQ(ReadAll(Out() + "/ok.txt"), "data 6");
    // "../up.txt" must not have reached the folder above out/.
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
        PackageEngine engine;
        EXPECT_FALSE(DecryptPackage(engine, Craft(container), "pw").success);
        // The refused name is entry 0; entry 1, ok.txt, is still written.
        EXPECT_EQ(engine.ErrorText, "the package names a file that cannot be stored: \"" + c.shown + "\"");
        EXPECT_EQ(FilesBelow(Out()), QStringList {"ok.txt"});
    }

    // Built by hand because the header announces NameListLimit + 1 bytes while only three follow;
    // the refusal must come from the announced size, which the message gives as 67108865.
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
    PackageEngine engine;
    EXPECT_FALSE(DecryptPackage(engine, Path("huge.aes"), "pw").success);
    EXPECT_TRUE(engine.ErrorText.contains("list of file names has 67108865 bytes")) << engine.ErrorText.toStdString();
    EXPECT_EQ(FilesBelow(Out()), QStringList {});
}

TEST_F(EngineTest, OddContainersStillOpenSensibly)
{
    NamedValueContainer container;
    // The type key is written as TYPE, and there is no version entry.
    container.WriteValue(QVariant::fromValue<uchar>(3), "TYPE");
    addStream(container, "1", "second"); // entries in any order
    addStream(container, "0", "first");
    addStream(container, "0", "duplicate"); // only the first entry of a name counts
    addStream(container, "07", "not an index");
    // Lines may end in LF, CR or CRLF; all three split the list into a, b and c.
    addStream(container, "files", Bom + QByteArray("a\nb\rc\r\n"));
    PackageEngine engine;
    ASSERT_TRUE(DecryptPackage(engine, Craft(container), "pw").success);
    EXPECT_EQ(ReadAll(Out() + "/a"), "first");
    EXPECT_EQ(ReadAll(Out() + "/b"), "second");
    EXPECT_EQ(ReadAll(Out() + "/c"), ""); // listed but absent: an empty file
    EXPECT_EQ(FilesBelow(Out()), (QStringList {"a", "b", "c"}));
}

TEST_F(EngineTest, TypeThatDoesNotConvertFails)
{
    NamedValueContainer container;
    container.WriteValue(QString("x"), "msg");
    // The same header form that the name-list test pairs with "3" carries "x" here, which does not
    // convert to a type number.
    QByteArray bytes = NamedValueContainer::EntryHeader("type", ValueTypeUInt8, 1) + "x";
    NamedValueContainer odd;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // Loading raw bytes puts an entry into the container that WriteValue would not produce.
    odd.LoadFromStream(buffer);
    PackageEngine engine;
    EXPECT_FALSE(DecryptPackage(engine, Craft(odd), "pw").success);
    EXPECT_TRUE(FilesBelow(Out()).isEmpty());
}

TEST_F(EngineTest, ReceiverMayDestroyTheEngineInsideTheResult)
{
    const QString package = Pack({Source("a.txt", "x")});
    // Heap-allocated because the result callback deletes it; exactly one delivery must arrive.
    auto* engine = new PackageEngine;
    engine->Password = "pw";
    engine->InputPackage = package;
    engine->OutputFolder = Out();
    engine->BaseFolder = Docs();
    int deliveries = 0;
    QEventLoop loop;
    engine->OnResult = [&](PackageEngine* sender, bool, const QString&) {
        ++deliveries;
        delete sender;
        loop.quit();
    };
    engine->DecryptFile();
    loop.exec();
    // Joins the worker so the count is taken after it has finished.
    WorkerThreads::JoinAll();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(EngineTest, ProgressReachesTheTotal)
{
    PackageEngine engine;
    engine.Password = "pw";
    engine.FilesToEncrypt = {Source("big.bin", QByteArray(9 * 1024 * 1024, 'z'))};
    engine.OutputFolder = Out();
    engine.OwnUserID = "U1";
    qint64 lastDone = -1, lastTotal = 0;
    // Progress must not go back, must end at or below the total, and the total must exceed the 9
    // MiB of input.
    engine.OnProgress = [&](qint64 done, qint64 total) {
        EXPECT_GE(done, lastDone);
        lastDone = done;
        lastTotal = total;
    };
    ASSERT_TRUE(RunEngine(engine, &PackageEngine::EncryptFiles).success);
    EXPECT_GT(lastTotal, 9 * 1024 * 1024);
    EXPECT_LE(lastDone, lastTotal);
}

TEST(FileNames, SafeFileNameKeepsOnlyTheLastComponent)
{
    // Each pair is an input and the name SafeFileName must make of it: the last component after a
    // slash, backslash or drive letter, or empty for ".", "..", a trailing separator or a line
    // break.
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
    // U+00E4 takes two bytes in UTF-8, so 127 of them make 254 bytes and fit, while 128 make 256
    // and do not.
    EXPECT_EQ(SafeFileName(QString(127, QChar(0xE4))), QString(127, QChar(0xE4)));
    EXPECT_EQ(SafeFileName(QString(128, QChar(0xE4))), "");
    // ShownName writes control bytes as \x and two hex digits, and cuts a long name to 80
    // characters plus its length.
    EXPECT_EQ(ShownName("a\x1b[31mb\x7f"), "a\\x1b[31mb\\x7f");
    EXPECT_EQ(ShownName(QString(1000, 'n')), QString(80, 'n') + "... (1000 characters)");
    // SafeIdComponent turns each slash into an underscore and a bare ".." into "__", so neither id
    // can name a parent folder.
    EXPECT_EQ(SafeIdComponent("../evil"), ".._evil");
    EXPECT_EQ(SafeIdComponent(".."), "__");
}

TEST_F(EngineTest, JoiningWorkersOnTheApplicationThreadLetsTheirResultsThrough)
{
    PackageEngine engine;
    engine.Password = "pw";
    // Any text will do; the worker only has to start and deliver a result.
    engine.ArmouredText = "not really armour, but enough to start a worker";
    engine.BaseFolder = Docs();
    int deliveries = 0;
    engine.OnResult = [&deliveries](PackageEngine*, bool, const QString&) { ++deliveries; };
    engine.DecryptText();
    // No event loop runs here: the worker's blocking hand-over must not deadlock the join.
    WorkerThreads::JoinAll();
    // Exactly one delivery arrives although no event loop ran.
    EXPECT_EQ(deliveries, 1);
}
