/*
 * Tests PackageEngine end to end: encrypting and decrypting armoured text and file packages, the
 * files written to the output folder, the copies kept under the documents root, and the failures
 * and limits it reports. EngineTest gives each test a temporary tree with out, docs and src
 * folders. pack() makes a package through the engine, while craft() encrypts a hand-built
 * NamedValueContainer with PasswordCodec, so the tests can feed inputs the writer never makes.
 * Golden vectors from a manifest pin the format: with NonceSource seeded from a vector's nonce,
 * the engine must rebuild the vector byte for byte.
 */
#include "EngineTestSupport.h"
#include "FileNames.h"
#include "NamedValueContainer.h"
#include "NonceSource.h"
#include "PackageEngine.h"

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

// The UTF-8 byte-order mark that starts the "files" name list and the saved decrypted text.
const QByteArray Bom("\xEF\xBB\xBF");

class EngineTest : public ::testing::Test
{
protected:
    // The temporary directory and everything in it are removed when the fixture is destroyed, so
    // no test sees another's files.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath("out");
        QDir(m_root.path()).mkpath("docs");
        QDir(m_root.path()).mkpath("src");
    }

    QString path(const QString& relative) const { return m_root.path() + "/" + relative; }
    QString out() const { return path("out"); }
    QString docs() const { return path("docs"); }
    // packages() is not created in SetUp; it appears only when pack() or source(..., "packages")
    // writes into it.
    QString packages() const { return path("packages"); }

    // Writes content to folder/name, making the folder if needed, and returns the full path; the
    // same name in different folders gives distinct source files.
    QString source(const QString& name, const QByteArray& content, const QString& folder = "src")
    {
        QDir(m_root.path()).mkpath(folder);
        const QString file = path(folder + "/" + name);
        writeAll(file, content);
        return file;
    }

    // Fills only the fields decryptFile needs, so a caller may preset other request fields on the
    // same EngineRun before calling.
    EngineOutcome decryptPackage(EngineRun& engine, const QString& package, const QString& password)
    {
        engine.request.password = password;
        engine.request.package = package;
        engine.request.outputFolder = out();
        engine.request.documentsRoot = docs();
        return engine.run(&PackageEngine::decryptFile);
    }

    // Packs files into a package under out/ and returns its path.
    QString pack(const QStringList& files, const QString& message = {}, const QString& password = "pw",
                 const QString& peer = "U2")
    {
        // Each call uses its own EngineRun, so results never carry over between packs; m_seal lets
        // a test switch sealing off for byte comparisons.
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = message;
        engine.request.files = files;
        engine.request.packageParent = packages();
        engine.request.ownUserId = "U1";
        engine.request.peerUserId = peer;
        engine.request.sealNewOutput = m_seal;
        const EngineOutcome outcome = engine.run(&PackageEngine::encryptFiles);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(outcome.result.success);
        return engine.result.packagePath;
    }

    // A package made from an arbitrary container, for inputs our writer never makes.
    QString craft(const NamedValueContainer& container, const QString& password = "pw")
    {
        // The container is serialised to a plain buffer, encrypted with the password and
        // base64-armoured, the same steps as a real package. Every call writes to the same
        // crafted.aes.
        QBuffer plain;
        plain.open(QIODevice::ReadWrite);
        container.saveToStream(plain);
        PasswordCodec codec;
        codec.setPassword(password);
        QBuffer cipher;
        cipher.open(QIODevice::ReadWrite);
        codec.encryptStream(plain, cipher);
        const QString package = path("crafted.aes");
        writeAll(package, PasswordCodec::base64Encode(cipher).toLatin1());
        return package;
    }

    QTemporaryDir m_root;
    bool m_seal = true; // whether pack() seals
};

// The bytes are taken by value so the read-only buffer has a local copy to read while writeStream
// runs.
void addStream(NamedValueContainer& container, const QByteArray& name, QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    container.writeStream(buffer, name);
}

} // namespace

// --- Golden vectors ---------------------------------------------------------

class GoldenVector : public EngineTest, public ::testing::WithParamInterface<QString>
{
};

// Decrypts one manifest vector and checks the message, the image and each listed file by size and
// SHA-256. It then tries the same vector with a wrong password and expects a failure that leaves
// nothing behind.
TEST_P(GoldenVector, DecryptsToTheManifestAndFailsWithAnotherPassword)
{
    const QJsonObject entry = vectorManifestCase(GetParam());
    ASSERT_FALSE(entry.isEmpty());
    const QJsonObject expect = entry.value("expect").toObject();
    const QString password = entry.value("password").toString();
    // "text" vectors hold pasted armour; all the others are package files.
    const bool isText = entry.value("kind").toString() == "text";

    {
        EngineRun engine;
        EngineOutcome outcome;
        if (isText) {
            engine.request.password = password;
            engine.request.armouredText = QString::fromLatin1(readAll(vectorPath(GetParam())));
            engine.request.documentsRoot = docs();
            outcome = engine.run(&PackageEngine::decryptText);
        } else {
            outcome = decryptPackage(engine, vectorPath(GetParam()), password);
        }
        ASSERT_TRUE(outcome.result.success);
        EXPECT_EQ(outcome.deliveries, 1);
        EXPECT_TRUE(outcome.onApplicationThread);
        EXPECT_EQ(outcome.result.seal, SealStatus::NotVerified); // made before there were seals
        EXPECT_EQ(engine.result.message, expect.value("message").toString());

        QStringList expectedFiles;
        // Only a file package with a non-empty message writes MessageFileName into the output
        // folder.
        if (!isText && !engine.result.message.isEmpty()) {
            expectedFiles << out() + "/" + PackageEngine::MessageFileName;
            EXPECT_EQ(QString::fromUtf8(readAll(expectedFiles.last())), engine.result.message);
        }
        if (expect.contains("img_sha256")) {
            const QStringList images = QDir(out()).entryList({"img_*.jpg"});
            ASSERT_EQ(images.size(), 1);
            // The image's name holds a timestamp of eight and six digits, so only its pattern and
            // its hash can be checked.
            EXPECT_TRUE(QRegularExpression("^img_\\d{8}-\\d{6}\\.jpg$").match(images.first()).hasMatch());
            expectedFiles << out() + "/" + images.first();
            EXPECT_EQ(sha256Hex(readAll(expectedFiles.last())), expect.value("img_sha256").toString());
        }
        for (const QJsonValue& file : expect.value("files").toArray()) {
            const QJsonArray triple = file.toArray();
            const QString path = out() + "/" + triple.at(0).toString();
            expectedFiles << path;
            const QByteArray content = readAll(path);
            EXPECT_EQ(content.size(), triple.at(2).toInt()) << path.toStdString();
            EXPECT_EQ(sha256Hex(content), triple.at(1).toString()) << path.toStdString();
        }
        // The order is fixed: message file first, then the image, then the listed files in
        // manifest order.
        EXPECT_EQ(engine.result.outputFiles, expectedFiles);
        if (!isText) {
            // No peer ID is set on decryption, so the archived copy goes under Incoming/nsu with
            // the vector's own file name.
            EXPECT_TRUE(QFileInfo::exists(docs() + "/Incoming/nsu/" + GetParam()));
        }
    }

    // The first run's output is cleared so that the wrong-password checks below see only what the
    // failing run wrote.
    QDir(out()).removeRecursively();
    QDir(docs()).removeRecursively();
    QDir().mkpath(out());
    EngineRun wrong;
    EngineOutcome outcome;
    if (isText) {
        wrong.request.password = password + "x";
        wrong.request.armouredText = QString::fromLatin1(readAll(vectorPath(GetParam())));
        wrong.request.documentsRoot = docs();
        outcome = wrong.run(&PackageEngine::decryptText);
    } else {
        outcome = decryptPackage(wrong, vectorPath(GetParam()), password + "x");
    }
    EXPECT_FALSE(outcome.result.success);
    EXPECT_EQ(outcome.deliveries, 1);
    // On failure the notice is delivered before the result, in the single delivery counted above.
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(wrong.result.message.isEmpty());
    EXPECT_TRUE(filesBelow(out()).isEmpty());
    // Not even the docs folder is created by a failed decryption.
    EXPECT_FALSE(QFileInfo::exists(docs()));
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
    for (const QJsonObject& entry : vectorManifestCases()) {
        if (entry.value("kind").toString() != "text") {
            continue;
        }
        // Seeding from the vector's recorded nonce makes the next encryption reuse it, which is
        // what makes a byte-for-byte match possible.
        NonceSource::instance().seedForTesting(
            NonceSource::seedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        EngineRun engine;
        engine.request.password = entry.value("password").toString();
        engine.request.message = entry.value("expect").toObject().value("message").toString();
        engine.request.documentsRoot = docs();
        // Left unsealed, as the vectors were made without a seal entry.
        engine.request.sealNewOutput = false;
        engine.run(&PackageEngine::encryptText);
        EXPECT_EQ(engine.result.armouredText.toLatin1(), readAll(vectorPath(entry.value("file").toString())))
            << entry.value("file").toString().toStdString();
    }
}

TEST_F(EngineTest, ReproducesThePackageVectorsByteForByte)
{
    // Each package vector is first decrypted to recover its files, which are then packed again
    // with the same nonce; the new package must equal the vector.
    for (const QString name : {"files_three.aes", "files_no_message.aes", "message_package.aes"}) {
        const QJsonObject entry = vectorManifestCase(name);
        const QJsonObject expect = entry.value("expect").toObject();
        const QString password = entry.value("password").toString();
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        EngineRun opener;
        ASSERT_TRUE(decryptPackage(opener, vectorPath(name), password).result.success);

        const QString target = path("again");
        NonceSource::instance().seedForTesting(
            NonceSource::seedForNonce(QByteArray::fromHex(entry.value("nonce").toString().toLatin1())));
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = expect.value("message").toString();
        engine.request.packageParent = target;
        // The own ID only shapes the package's file name, and that name is never compared; only
        // the contents are.
        engine.request.ownUserId = "me";
        engine.request.sealNewOutput = false;
        // Type 1 marks a message-only package, which comes from encryptMessageFile; other types
        // pack the decrypted files in manifest order.
        if (expect.value("type").toInt() == 1) {
            engine.run(&PackageEngine::encryptMessageFile);
        } else {
            for (const QJsonValue& file : expect.value("files").toArray()) {
                engine.request.files << out() + "/" + file.toArray().at(0).toString();
            }
            ASSERT_TRUE(engine.run(&PackageEngine::encryptFiles).result.success);
        }
        EXPECT_EQ(readAll(engine.result.packagePath), readAll(vectorPath(name))) << name.toStdString();
        QDir(target).removeRecursively();
    }
}

TEST_F(EngineTest, StreamingWriterMatchesTheInMemoryContainer)
{
    // 5 MiB plus 7 bytes of a varying pattern, so the data spans several chunks, no two chunks
    // need be alike, and the last chunk is partial.
    QByteArray big(5 * 1024 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 31 + (i >> 9));
    }
    // A non-ASCII name with a space checks that names go into the list as UTF-8.
    const QStringList files = {source("big.bin", big), source("ä b.txt", "small")};

    // Built in the order the streaming writer must produce: type 3, version 1, the message, one
    // stream per file under its index, then the name list with a BOM and CRLF after each name.
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(3), "type");
    container.writeValue(QVariant::fromValue<uchar>(1), "version");
    container.writeValue(QString::fromUtf8("Grüße"), "msg");
    addStream(container, "0", big);
    addStream(container, "1", "small");
    addStream(container, "files", Bom + QString::fromUtf8("big.bin\r\nä b.txt\r\n").toUtf8());

    // Sealing is off, so both sides hold the same entries, and the same seed before each run gives
    // both the same nonce; only then can the armour match.
    m_seal = false;
    NonceSource::instance().seedForTesting(42);
    const QString crafted = readAll(craft(container));
    NonceSource::instance().seedForTesting(42);
    const QString streamed = readAll(pack(files, QString::fromUtf8("Grüße")));
    EXPECT_EQ(streamed, crafted);
}

// --- Text messages ----------------------------------------------------------

TEST_F(EngineTest, TextRoundTripKeepsTheMessageAndWritesTheCopies)
{
    // CRLF, Cyrillic and an emoji outside the BMP check that the message survives as UTF-8.
    const QString message = QString::fromUtf8("Zeile 1\r\nЗдравствуй 🙂\r\n");
    EngineRun encryptor;
    encryptor.request.password = "shared secret";
    encryptor.request.message = message;
    encryptor.request.documentsRoot = docs();
    encryptor.run(&PackageEngine::encryptText);
    const int n = message.toUtf8().size();
    // The armour is plain base64 of n + 40 + SealEntrySize bytes, with (len + 2) / 3 rounding up
    // to whole four-character groups, so no line breaks are added.
    EXPECT_EQ(encryptor.result.armouredText.size(), 4 * ((n + 40 + SealEntrySize + 2) / 3)); // sealed by default
    // The sender keeps a copy of the armour here, named with the date, a dot, six digits and
    // "plain.aes".
    const QStringList copies = filesBelow(docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg");
    ASSERT_EQ(copies.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d\\.\\d{6}plain\\.aes$").match(copies.first()).hasMatch());
    EXPECT_EQ(readAll(docs() + "/Encrypted/Encrypted/nsu/Plaintextmsg/" + copies.first()),
              encryptor.result.armouredText.toLatin1());

    EngineRun decryptor;
    decryptor.request.password = "shared secret";
    decryptor.request.armouredText = encryptor.result.armouredText;
    decryptor.request.documentsRoot = docs();
    const EngineOutcome outcome = decryptor.run(&PackageEngine::decryptText);
    ASSERT_TRUE(outcome.result.success);
    EXPECT_EQ(outcome.result.operation, PackageOperation::DecryptText);
    EXPECT_EQ(outcome.result.seal, SealStatus::Verified);
    EXPECT_EQ(decryptor.result.message, message);
    const QStringList texts = filesBelow(docs() + "/Decrypted/nsu/Plaintextmsg");
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d-\\d{6}_msg\\.txt$").match(texts.first()).hasMatch());
    // The saved decrypted text has a BOM in front and a CRLF appended.
    EXPECT_EQ(readAll(docs() + "/Decrypted/nsu/Plaintextmsg/" + texts.first()), Bom + message.toUtf8() + "\r\n");
    const QStringList received = filesBelow(docs() + "/Incoming/nsu/Plaintextmsg");
    ASSERT_EQ(received.size(), 1);
    // The received armour is kept too, under Incoming, byte for byte.
    EXPECT_EQ(readAll(docs() + "/Incoming/nsu/Plaintextmsg/" + received.first()),
              encryptor.result.armouredText.toUtf8());
}

TEST_F(EngineTest, EncryptTextRefusesEmptyInput)
{
    // One case without a password and one without a message; each must be refused.
    for (const auto& [password, message] : {std::pair {"", "msg"}, std::pair {"pw", ""}}) {
        EngineRun engine;
        engine.request.password = password;
        engine.request.message = message;
        engine.request.documentsRoot = docs();
        bool delivered = false, succeeded = true;
        QString armouredText;
        // The result handler is set by hand and encryptText is called without EngineRun, so the
        // checks after the call show that a refusal is delivered before encryptText returns, with
        // no event loop.
        engine.engine.onResult = [&](PackageEngine*, const PackageResult& result) {
            delivered = true;
            succeeded = result.success;
            armouredText = result.armouredText;
            EXPECT_EQ(result.operation, PackageOperation::EncryptText);
        };
        engine.engine.encryptText(engine.request.encryptText());
        EXPECT_TRUE(delivered);
        EXPECT_FALSE(succeeded);
        EXPECT_TRUE(armouredText.isEmpty());
    }
    // Neither refusal writes anything under the documents root.
    EXPECT_TRUE(filesBelow(docs()).isEmpty());
}

// change rewrites the armour; opens says whether the changed armour must still decrypt.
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
    encryptor.request.documentsRoot = docs();
    encryptor.run(&PackageEngine::encryptText);
    const QString changed = GetParam().change(encryptor.result.armouredText);

    EngineRun text;
    text.request.password = "pw";
    text.request.armouredText = changed;
    text.request.documentsRoot = docs();
    // The same change must give the same outcome whether the armour is pasted as text or opened as
    // a package file.
    EXPECT_EQ(text.run(&PackageEngine::decryptText).result.success, GetParam().opens) << GetParam().what;

    // The same armour as a package file.
    writeAll(path("variant.aes"), changed.toLatin1());
    EngineRun file;
    EXPECT_EQ(decryptPackage(file, path("variant.aes"), "pw").result.success, GetParam().opens) << GetParam().what;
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
    // A files package with a hidden message, opened as pasted text: it succeeds, but no message is
    // shown.
    const QString package = pack({source("a.txt", "content")}, "hidden message");
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.armouredText = QString::fromLatin1(readAll(package));
    engine.request.documentsRoot = docs();
    EXPECT_TRUE(engine.run(&PackageEngine::decryptText).result.success);
    EXPECT_TRUE(engine.result.message.isEmpty());
}

TEST_F(EngineTest, DecryptTextWithoutPasswordOrTextSucceedsEmpty)
{
    // With neither password nor text there is nothing to do: the call succeeds and writes no file.
    EngineRun engine;
    engine.request.documentsRoot = docs();
    const EngineOutcome outcome = engine.run(&PackageEngine::decryptText);
    EXPECT_TRUE(outcome.result.success);
    EXPECT_TRUE(filesBelow(docs()).isEmpty());
}

// --- File packages ----------------------------------------------------------

TEST_F(EngineTest, PackagesOfOneDayAreCounted)
{
    const QString file = source("a.txt", "x");
    // Package names use today's date, so the expected names are built from it as well.
    const QString day = QDate::currentDate().toString("yyyy-MM-dd");
    for (const QString suffix : {"", "1", "2"}) {
        // Packages of the same day and peer are counted: the first gets no suffix, then 1 and 2,
        // all under a folder named for the peer.
        EXPECT_EQ(pack({file}), packages() + "/U2/" + day + "_U1-U2_msg" + suffix + ".aes");
    }
    // Without a peer ID both the folder and the name use "nsu".
    EXPECT_EQ(pack({file}, {}, "pw", QString()), packages() + "/nsu/" + day + "_U1-nsu_msg.aes");
    // Four packages and exactly four files: no temporary file is left behind.
    EXPECT_EQ(filesBelow(packages()).size(), 4); // no temporary file left behind
}

TEST_F(EngineTest, MessageFilePackageOpensAsFileAndAsText)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.message = "only a message";
    engine.request.packageParent = path("packages");
    engine.request.ownUserId = "U1";
    bool succeeded = false;
    PackageOperation operation = PackageOperation::EncryptText;
    engine.engine.onResult = [&](PackageEngine*, const PackageResult& result) {
        succeeded = result.success;
        operation = result.operation;
        engine.result = result;
    };
    // Called directly with a files request; the result reports EncryptFiles, and the package file
    // holds exactly the returned armour.
    engine.engine.encryptMessageFile(engine.request.encryptFiles());
    ASSERT_TRUE(succeeded);
    EXPECT_EQ(operation, PackageOperation::EncryptFiles);
    EXPECT_EQ(readAll(engine.result.packagePath), engine.result.armouredText.toLatin1());

    EngineRun opener;
    ASSERT_TRUE(decryptPackage(opener, engine.result.packagePath, "pw").result.success);
    EXPECT_EQ(opener.result.message, "only a message");
    // On opening, the message is written to quorvel_msg.txt and is the only output.
    EXPECT_EQ(opener.result.outputFiles, QStringList {out() + "/quorvel_msg.txt"});
}

TEST_F(EngineTest, SameNameTwiceKeepsTheSecondAndAMessageFileNameReplacesTheMessage)
{
    // Two files named same.txt from different folders, an attachment named like the message file,
    // and an empty file.
    const QString package = pack({source("same.txt", "first", "one"), source("same.txt", "second", "two"),
                                  source("quorvel_msg.txt", "attached", "three"), source("empty.bin", "")},
                                 "the message");
    EngineRun engine;
    ASSERT_TRUE(decryptPackage(engine, package, "pw").result.success);
    // The later file of a name overwrites the earlier one, and the attached quorvel_msg.txt
    // replaces the message's file while result.message still holds the message text.
    EXPECT_EQ(readAll(out() + "/same.txt"), "second");
    EXPECT_EQ(readAll(out() + "/quorvel_msg.txt"), "attached");
    EXPECT_EQ(engine.result.message, "the message");
    EXPECT_TRUE(QFileInfo::exists(out() + "/empty.bin"));
    EXPECT_EQ(QFileInfo(out() + "/empty.bin").size(), 0);
    // outputFiles lists same.txt once for each time it was written.
    EXPECT_EQ(engine.result.outputFiles.count(out() + "/same.txt"), 2);
    EXPECT_EQ(filesBelow(out()), (QStringList {"empty.bin", "quorvel_msg.txt", "same.txt"}));
}

TEST_F(EngineTest, EmptyMessageWritesNoMessageFile)
{
    const QString package = pack({source("a.txt", "x")});
    EngineRun engine;
    ASSERT_TRUE(decryptPackage(engine, package, "pw").result.success);
    EXPECT_TRUE(engine.result.message.isEmpty());
    EXPECT_EQ(filesBelow(out()), QStringList {"a.txt"});
}

TEST_F(EngineTest, SecondOpeningLeavesTheArchivedCopyAlone)
{
    const QString package = pack({source("a.txt", "x")});
    EngineRun first;
    ASSERT_TRUE(decryptPackage(first, package, "pw").result.success);
    const QString archived = docs() + "/Incoming/nsu/" + QFileInfo(package).fileName();
    // The archived copy is overwritten with a marker, so a second opening that replaced it would
    // be noticed.
    writeAll(archived, "marker");
    EngineRun second;
    ASSERT_TRUE(decryptPackage(second, package, "pw").result.success);
    EXPECT_EQ(readAll(archived), "marker");
}

// The archive copy starts while the package is still being read; a package that breaks off after its first entries
// must take it back whole: no copy, no temporary, not even the folders made for it. A whole package gets its copy,
// byte for byte.
TEST_F(EngineTest, ThePackageIsArchivedWhileItOpensAndOnlyWhenItOpens)
{
    // 3 MiB, so that half of the package still holds whole entries before it breaks off.
    QByteArray big(3 * 1024 * 1024, '\0');
    for (int i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7 + (i >> 11));
    }
    const QString package = pack({source("big.bin", big)}, "hello");
    const QByteArray whole = readAll(package);
    // The cut package is placed under packages so that it has a name distinct from the whole one.
    const QString broken = source("broken.aes", whole.left(whole.size() / 2), "packages");
    EngineRun first;
    EXPECT_FALSE(decryptPackage(first, broken, "pw").result.success);
    EXPECT_TRUE(filesBelow(docs()).isEmpty()) << filesBelow(docs()).join(' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(docs() + "/Incoming"));

    EngineRun second;
    ASSERT_TRUE(decryptPackage(second, package, "pw").result.success);
    EXPECT_EQ(filesBelow(docs()), QStringList {"Incoming/nsu/" + QFileInfo(package).fileName()});
    EXPECT_EQ(readAll(docs() + "/Incoming/nsu/" + QFileInfo(package).fileName()), whole);
}

TEST_F(EngineTest, MissingFileToPackFailsWithoutLeavingAPackage)
{
    EngineRun engine;
    engine.request.password = "pw";
    // The second file does not exist, so packing must fail after the first file has already been
    // read.
    engine.request.files = {source("a.txt", "x"), path("src/missing.txt")};
    engine.request.packageParent = out();
    engine.request.ownUserId = "U1";
    const EngineOutcome outcome = engine.run(&PackageEngine::encryptFiles);
    EXPECT_FALSE(outcome.result.success);
    EXPECT_EQ(outcome.deliveries, 1);
    // out is the package folder here, so its being empty shows that the partial package was
    // removed.
    EXPECT_TRUE(filesBelow(out()).isEmpty());
}

TEST_F(EngineTest, EncryptFilesWithoutPasswordOrFilesReportsFailure)
{
    EngineRun engine;
    // First a run without a password, then one without files; both must fail.
    engine.request.files = {source("a.txt", "x")};
    engine.request.packageParent = out();
    EXPECT_FALSE(engine.run(&PackageEngine::encryptFiles).result.success);
    EngineRun noFiles;
    noFiles.request.password = "pw";
    noFiles.request.packageParent = out();
    EXPECT_FALSE(noFiles.run(&PackageEngine::encryptFiles).result.success);
}

TEST_F(EngineTest, DecryptFileNeedsAPackageAndARealOutputFolder)
{
    const QString package = pack({source("a.txt", "x")});
    // No output folder is set; the failure must come with a notice first.
    EngineRun noFolder;
    noFolder.request.password = "pw";
    noFolder.request.package = package;
    noFolder.request.documentsRoot = docs();
    EngineOutcome outcome = noFolder.run(&PackageEngine::decryptFile);
    EXPECT_FALSE(outcome.result.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);

    EngineRun noPackage;
    // A package path that does not exist fails the same way and writes nothing.
    outcome = decryptPackage(noPackage, path("nothing.aes"), "pw");
    EXPECT_FALSE(outcome.result.success);
    EXPECT_TRUE(outcome.noticeBeforeResult);
    EXPECT_TRUE(filesBelow(out()).isEmpty());
}

TEST_F(EngineTest, HostileNamesNeverLeaveTheOutputFolder)
{
    // Each name tests one path form: parent, subfolders, a Windows drive path, a bare "..", an
    // empty name, an absolute path and a plain name.
    const QStringList names
        = {"../up.txt", "sub/dir/deep.txt", "C:\\Windows\\win.txt", "..", "", "/etc/abs.txt", "ok.txt"};
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(3), "type");
    container.writeValue(QVariant::fromValue<uchar>(1), "version");
    QByteArray list = Bom;
    for (int i = 0; i < names.size(); ++i) {
        // Stream i holds "data i", so a file's content shows which list position it came from.
        addStream(container, QByteArray::number(i), "data " + QByteArray::number(i));
        list += names.at(i).toUtf8() + "\r\n";
    }
    addStream(container, "files", list);
    EngineRun engine;
    const EngineOutcome outcome = decryptPackage(engine, craft(container), "pw");
    EXPECT_FALSE(outcome.result.success); // ".." and "" cannot be written
    // Only the last component of each name is kept, and every file lands directly in out.
    EXPECT_EQ(filesBelow(out()), (QStringList {"abs.txt", "deep.txt", "ok.txt", "up.txt", "win.txt"}));
    // ok.txt is the seventh name and gets stream 6, so list positions map to stream indices.
    EXPECT_EQ(readAll(out() + "/ok.txt"), "data 6");
    EXPECT_FALSE(QFileInfo::exists(m_root.path() + "/up.txt"));
    EXPECT_FALSE(QFileInfo::exists(docs() + "/Incoming")); // no archive copy after a failure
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
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        NamedValueContainer container;
        container.writeValue(QVariant::fromValue<uchar>(3), "type");
        container.writeValue(QVariant::fromValue<uchar>(1), "version");
        // Stream 0 belongs to the refused name and stream 1 to ok.txt, which must still be
        // written.
        addStream(container, "0", "refused");
        addStream(container, "1", "kept");
        addStream(container, "files", Bom + c.name.toUtf8() + "\r\nok.txt\r\n");
        EngineRun engine;
        EXPECT_FALSE(decryptPackage(engine, craft(container), "pw").result.success);
        EXPECT_EQ(engine.result.failure.kind, PackageFailure::Kind::LimitReached);
        EXPECT_EQ(engine.result.failure.limit, PackageFailure::Limit::StorableName);
        EXPECT_EQ(engine.result.failure.path, c.shown);
        // The refused name fails only its own file; ok.txt is still written.
        EXPECT_EQ(filesBelow(out()), QStringList {"ok.txt"});
    }

    // Written by hand because the "files" header claims NameListLimit + 1 bytes while only three
    // follow; the refusal must rest on the declared size, before any of the list is read.
    QByteArray plain = NamedValueContainer::entryHeader("type", ValueTypeUInt8, 1) + "3"
        + NamedValueContainer::entryHeader("files", ValueTypeStream, PackageReader::NameListLimit + 1) + "a\r\n";
    QBuffer buffer(&plain);
    buffer.open(QIODevice::ReadOnly);
    PasswordCodec codec;
    codec.setPassword("pw");
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    codec.encryptStream(buffer, cipher);
    writeAll(path("huge.aes"), PasswordCodec::base64Encode(cipher).toLatin1());
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    EngineRun engine;
    EXPECT_FALSE(decryptPackage(engine, path("huge.aes"), "pw").result.success);
    EXPECT_EQ(engine.result.failure.kind, PackageFailure::Kind::LimitReached);
    EXPECT_EQ(engine.result.failure.limit, PackageFailure::Limit::NameListSize);
    EXPECT_EQ(engine.result.failure.limitValue, PackageReader::NameListLimit);
    EXPECT_EQ(filesBelow(out()), QStringList {});
}

// A package of more entries than the limit is refused with the limit in the message and leaves nothing; one of
// exactly as many opens. The entries are ones the reader skips, which keeps the packages small.
TEST_F(EngineTest, PackageOfTooManyEntriesIsRefused)
{
    // Exactly EntryLimit entries must open and one more must be refused.
    for (const qint64 entries : {PackageReader::EntryLimit, PackageReader::EntryLimit + 1}) {
        SCOPED_TRACE(entries);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        NamedValueContainer container;
        container.writeValue(QVariant::fromValue<uchar>(3), "type");
        // One "type" entry plus entries - 1 entries named "x" give the total; since only the first
        // entry of a name counts, the repeats are skipped but still counted.
        for (qint64 entry = 1; entry < entries; ++entry) {
            container.writeValue(QVariant::fromValue<uchar>(0), "x");
        }
        EngineRun engine;
        const bool opened = decryptPackage(engine, craft(container), "pw").result.success;
        if (entries <= PackageReader::EntryLimit) {
            EXPECT_TRUE(opened) << failureSummary(engine.result.failure).toStdString();
            continue;
        }
        EXPECT_FALSE(opened);
        EXPECT_EQ(engine.result.failure.kind, PackageFailure::Kind::LimitReached);
        EXPECT_EQ(engine.result.failure.limit, PackageFailure::Limit::EntryCount);
        EXPECT_EQ(engine.result.failure.limitValue, PackageReader::EntryLimit);
        EXPECT_EQ(filesBelow(out()), QStringList {});
    }
}

TEST_F(EngineTest, OddContainersStillOpenSensibly)
{
    NamedValueContainer container;
    // An upper-case "TYPE" is accepted, because names compare without case.
    container.writeValue(QVariant::fromValue<uchar>(3), "TYPE");
    addStream(container, "1", "second"); // entries in any order
    addStream(container, "0", "first");
    addStream(container, "0", "duplicate"); // only the first entry of a name counts
    addStream(container, "07", "not an index");
    // The list is split at LF, at CR and at CRLF. "07" is not taken as index 7, and c has no
    // stream 2, so it is written empty.
    addStream(container, "files", Bom + QByteArray("a\nb\rc\r\n"));
    EngineRun engine;
    ASSERT_TRUE(decryptPackage(engine, craft(container), "pw").result.success);
    EXPECT_EQ(readAll(out() + "/a"), "first");
    EXPECT_EQ(readAll(out() + "/b"), "second");
    EXPECT_EQ(readAll(out() + "/c"), ""); // listed but absent: an empty file
    EXPECT_EQ(filesBelow(out()), (QStringList {"a", "b", "c"}));
}

TEST_F(EngineTest, TypeThatDoesNotConvertFails)
{
    NamedValueContainer container;
    container.writeValue(QString("x"), "msg");
    // A type entry whose data "x" does not convert makes the whole opening fail, with no file
    // written.
    QByteArray bytes = NamedValueContainer::entryHeader("type", ValueTypeUInt8, 1) + "x";
    NamedValueContainer odd;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    odd.loadFromStream(buffer);
    EngineRun engine;
    EXPECT_FALSE(decryptPackage(engine, craft(odd), "pw").result.success);
    EXPECT_TRUE(filesBelow(out()).isEmpty());
}

TEST_F(EngineTest, ReceiverMayDestroyTheEngineInsideTheResult)
{
    const QString package = pack({source("a.txt", "x")});
    // Made with new because the result handler deletes it; the engine must not touch itself after
    // delivering the result.
    auto* engine = new PackageEngine;
    EngineInputs inputs;
    inputs.password = "pw";
    inputs.package = package;
    inputs.outputFolder = out();
    inputs.documentsRoot = docs();
    const DecryptFileRequest request = inputs.decryptFile();
    int deliveries = 0;
    QEventLoop loop;
    engine->onResult = [&](PackageEngine* sender, const PackageResult&) {
        ++deliveries;
        delete sender;
        loop.quit();
    };
    engine->decryptFile(request);
    loop.exec();
    // Joining the workers before the checks ensures that no thread still runs once the engine is
    // gone.
    WorkerThreads::joinAll();
    EXPECT_EQ(deliveries, 1);
}

TEST_F(EngineTest, ProgressReachesTheTotal)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.files = {source("big.bin", QByteArray(9 * 1024 * 1024, 'z'))};
    engine.request.packageParent = out();
    engine.request.ownUserId = "U1";
    qint64 lastDone = -1, lastTotal = 0;
    // done must never go down; the last total must exceed the 9 MiB input, since the package also
    // holds entry headers and names.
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
    // Only the last component after "/", "\\" or a drive colon is kept. ".", "..", a trailing
    // slash and a control character give "" (refused). Bidirectional controls become "_". Names
    // shaped like the engine's temporary ".part" and "-journal" files get a leading "_", while
    // other dot names are kept.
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
        {"invoice\u202egpj.exe", "invoice_gpj.exe"},
        {"a\u2066b\u2069\u200f.txt", "a_b__.txt"},
        {".quorvel-999999-abcdef.part", "_quorvel-999999-abcdef.part"},
        {".quorvel-1-abcdef.part-journal", "_quorvel-1-abcdef.part-journal"},
        {".quorvelrc", ".quorvelrc"},
        {"x/.quorvel-1-ABC123.part-journal", "_quorvel-1-ABC123.part-journal"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(safeFileName(QString::fromUtf8(input)), QString::fromUtf8(expected)) << input;
    }
    // The longest name a file system takes is 255 bytes of UTF-8.
    EXPECT_EQ(safeFileName(QString(255, 'x')), QString(255, 'x'));
    EXPECT_EQ(safeFileName(QString(256, 'x')), "");
    // 127 "ä" take 254 bytes of UTF-8 and are kept; 128 take 256 bytes and are refused.
    EXPECT_EQ(safeFileName(QString(127, QChar(0xE4))), QString(127, QChar(0xE4)));
    EXPECT_EQ(safeFileName(QString(128, QChar(0xE4))), "");
    EXPECT_EQ(shownName("a\x1b[31mb\x7f"), "a\\x1b[31mb\\x7f");
    EXPECT_EQ(shownName(QString::fromUtf8("invoice\u202egpj.exe")), "invoice\\u202egpj.exe");
    EXPECT_EQ(shownName(QString(1000, 'n')), QString(80, 'n') + "... (1000 characters)");
    // In an ID, separators become "_" and a bare ".." becomes "__", so an ID can never name a
    // parent folder.
    EXPECT_EQ(safeIdComponent("../evil"), ".._evil");
    EXPECT_EQ(safeIdComponent(".."), "__");
}

TEST_F(EngineTest, JoiningWorkersOnTheApplicationThreadLetsTheirResultsThrough)
{
    EngineRun engine;
    engine.request.password = "pw";
    engine.request.armouredText = "not really armour, but enough to start a worker";
    engine.request.documentsRoot = docs();
    int deliveries = 0;
    engine.engine.onResult = [&deliveries](PackageEngine*, const PackageResult&) { ++deliveries; };
    // The armour is not valid, but it is enough to start a worker whose failure result must still
    // be delivered.
    engine.engine.decryptText(engine.request.decryptText());
    // No event loop runs here: the worker's blocking hand-over must not deadlock the join.
    WorkerThreads::joinAll();
    // Exactly one result arrives, delivered during the join itself.
    EXPECT_EQ(deliveries, 1);
}
