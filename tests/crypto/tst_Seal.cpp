// The seal: packages and texts changed after packing are refused and leave nothing behind, an unsealed one opens as
// "not verified" (refused when seals are required), and the seal's own pieces (key, tag, place) are as designed.
#include "EngineTestSupport.h"
#include "NamedValueContainer.h"
#include "PackageEngine.h"
#include "Seal.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Must match the password openArmour and closeArmour use, because they derive the same key to
// decrypt and re-encrypt packages made by packSample.
const QString Password = QStringLiteral("seal test password");

// One entry of a serialised container and where its fields are.
struct EntryPlace
{
    QByteArray name;
    // An entry is laid out as a 4-byte little-endian name length, the name, a 4-byte type, a
    // 4-byte data length, then the data.
    qint64 start = 0; // the name length field
    // Example: for "type" at offset 0, nameAt = 4, typeAt = 8, lengthAt = 12, dataAt = 16.
    qint64 nameAt = 0;
    qint64 typeAt = 0;
    qint64 lengthAt = 0;
    qint64 dataAt = 0;
    // Read from the length field; it determines where the next entry starts.
    qint64 dataLength = 0;
};

// Walks a well-formed container (the tests' own packages).
QList<EntryPlace> entriesOf(const QByteArray& plain)
{
    QList<EntryPlace> entries;
    qint64 at = 0;
    // Twelve bytes are the three fixed fields, so fewer remaining bytes cannot start another
    // entry.
    while (at + 12 <= plain.size()) {
        EntryPlace entry;
        entry.start = at;
        const qint32 nameLength = qFromLittleEndian<qint32>(plain.constData() + at);
        entry.nameAt = at + 4;
        entry.name = plain.mid(entry.nameAt, nameLength);
        entry.typeAt = entry.nameAt + nameLength;
        entry.lengthAt = entry.typeAt + 4;
        // A negative name length, or a data length field past the end, ends the walk without
        // adding the entry.
        if (nameLength < 0 || entry.lengthAt + 4 > plain.size()) {
            break;
        }
        entry.dataLength = qFromLittleEndian<qint32>(plain.constData() + entry.lengthAt);
        entry.dataAt = entry.lengthAt + 4;
        // The next entry begins right after this entry's data.
        at = entry.dataAt + entry.dataLength;
        entries.append(entry);
    }
    return entries;
}

// Returns the first entry with that name. If none exists it records a non-fatal test failure and
// returns all-zero offsets.
EntryPlace entryNamed(const QByteArray& plain, const QByteArray& name)
{
    for (const EntryPlace& entry : entriesOf(plain)) {
        if (entry.name == name) {
            return entry;
        }
    }
    ADD_FAILURE() << "no entry " << name.toStdString();
    return {};
}

// A package or text opened down to its nonce and plaintext, and put back together: flipping a plaintext bit is
// flipping the same ciphertext bit (OFB), so no re-encryption is needed for that.
struct Opened
{
    QByteArray nonce;
    QByteArray plain;
};

Opened openArmour(const QByteArray& armour)
{
    QBuffer cipher;
    // ReadWrite lets the decoder write into the buffer and lets data() return what it wrote.
    cipher.open(QIODevice::ReadWrite);
    PasswordCodec::base64Decode(QString::fromLatin1(armour), cipher);
    const QByteArray bytes = cipher.data();
    // The first NonceSize bytes are the nonce and the rest is ciphertext, later decrypted in
    // place.
    Opened opened {bytes.left(PasswordCodec::NonceSize), bytes.mid(PasswordCodec::NonceSize)};
    PasswordCodec codec;
    codec.setPassword(Password);
    // Source and destination are the same memory, so the ciphertext is replaced by plaintext.
    codec.createStream(opened.nonce)->process(opened.plain.constData(), opened.plain.data(), opened.plain.size());
    return opened;
}

QByteArray closeArmour(const Opened& opened)
{
    // Re-encrypts under the stored nonce. A changed plaintext bit comes out as the same changed
    // ciphertext bit, and a replaced nonce re-encrypts everything under another keystream.
    QByteArray bytes = opened.plain;
    PasswordCodec codec;
    codec.setPassword(Password);
    codec.createStream(opened.nonce)->process(bytes.constData(), bytes.data(), bytes.size());
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    // The nonce goes first, the same layout openArmour splits apart.
    cipher.write(opened.nonce + bytes);
    return PasswordCodec::base64Encode(cipher).toLatin1();
}

void flipBit(QByteArray& bytes, qint64 at, unsigned char mask = 0x04)
{
    // XOR with the mask: 0x04 by default, or another single bit.
    bytes[at] = static_cast<char>(bytes[at] ^ mask);
}

class SealTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Later paths are built under m_root, so every test needs it valid.
        ASSERT_TRUE(m_root.isValid());
        // out, docs and src must exist, because openPackage writes into out and expectNothingKept
        // lists out and docs.
        for (const char* folder : {"out", "docs", "src"}) {
            QDir(m_root.path()).mkpath(folder);
        }
    }

    QString path(const QString& relative) const { return m_root.path() + "/" + relative; }
    QString out() const { return path("out"); }
    QString docs() const { return path("docs"); }

    QString source(const QString& name, const QByteArray& content)
    {
        writeAll(path("src/" + name), content);
        return path("src/" + name);
    }

    // A sealed (or unsealed) package of a message and two files: a small one and one beyond the spool's limit.
    QByteArray packSample(bool seal = true)
    {
        // 300,000 bytes filled by a formula, so positions differ in value and a flipped bit
        // anywhere changes the content.
        QByteArray big(300 * 1000, '\0');
        for (int i = 0; i < big.size(); ++i) {
            big[i] = static_cast<char>(i * 13 + (i >> 8));
        }
        EngineRun engine;
        engine.request.password = Password;
        engine.request.message = QStringLiteral("the message");
        engine.request.files = {source("small.txt", "small content"), source("big.bin", big)};
        engine.request.packageParent = path("packages");
        engine.request.ownUserId = "U1";
        engine.request.sealNewOutput = seal;
        // EXPECT rather than ASSERT, because gtest's fatal assertions need a function that returns
        // void.
        EXPECT_TRUE(engine.run(&PackageEngine::encryptFiles).result.success)
            << failureSummary(engine.result.failure).toStdString();
        // Each call packs again, so two samples carry different nonces even though their content
        // is the same.
        return readAll(engine.result.packagePath);
    }

    // One shape for package and text results; for texts, outputFiles holds the decrypted message
    // as its single item.
    struct Opening
    {
        bool success = false;
        SealStatus seal = SealStatus::NotChecked;
        PackageFailure failure;
        QStringList outputFiles;
    };

    Opening openPackage(const QByteArray& armour, bool requireSeal = false)
    {
        const QString package = path("incoming.aes");
        // Removes the previous test step's file before this armour is written.
        QFile::remove(package);
        writeAll(package, armour);
        EngineRun engine;
        engine.request.password = Password;
        engine.request.package = package;
        engine.request.outputFolder = out();
        engine.request.documentsRoot = docs();
        engine.request.requireSeal = requireSeal;
        const PackageResult result = engine.run(&PackageEngine::decryptFile).result;
        return {result.success, result.seal, result.failure, result.outputFiles};
    }

    Opening openText(const QByteArray& armour, bool requireSeal = false)
    {
        EngineRun engine;
        engine.request.password = Password;
        engine.request.armouredText = QString::fromLatin1(armour);
        engine.request.documentsRoot = docs();
        engine.request.requireSeal = requireSeal;
        const PackageResult result = engine.run(&PackageEngine::decryptText).result;
        // Texts have no output folder; only documentsRoot is given, so anything kept would appear
        // under docs.
        return {result.success, result.seal, result.failure, {result.message}};
    }

    // Checks that a refused opening left no file in out or docs, and no Incoming folder under
    // docs.
    void expectNothingKept()
    {
        EXPECT_EQ(filesBelow(out()), QStringList {});
        EXPECT_EQ(filesBelow(docs()), QStringList {});
        EXPECT_FALSE(QFileInfo::exists(docs() + "/Incoming"));
    }

    QTemporaryDir m_root;
};

// --- Sealed output opens as verified, and the seal is where and what it should be -------------------------------

TEST_F(SealTest, SealedPackageIsTheOldContainerWithTheSealAppendedLast)
{
    const Opened sealed = openArmour(packSample(true));
    const QList<EntryPlace> entries = entriesOf(sealed.plain);
    QByteArrayList names;
    for (const EntryPlace& entry : entries) {
        names << entry.name;
    }
    // The seal is the last entry, after the entries an unsealed package has.
    EXPECT_EQ(names, (QByteArrayList {"type", "version", "msg", "0", "1", "files", "seal"}));
    const EntryPlace seal = entries.last();
    // The seal entry fills exactly the last SealEntrySize bytes of the plaintext.
    EXPECT_EQ(seal.start, sealed.plain.size() - SealEntrySize);
    EXPECT_EQ(qFromLittleEndian<qint32>(sealed.plain.constData() + seal.typeAt), ValueTypeStream);
    // The data is only the tag, so the entry size is the header plus SealTagSize.
    EXPECT_EQ(seal.dataLength, SealTagSize);

    // The tag, computed here with other means: HKDF-SHA-256 written out from its definition (one block of
    // output) over Qt's HMAC, then HMAC-SHA-256 of every byte before the seal.
    const QByteArray key
        = QByteArray::fromRawData(reinterpret_cast<const char*>(PasswordCodec::deriveKey(Password).data()), 32);
    // HKDF extract with the nonce as salt: QMessageAuthenticationCode::hash takes the message
    // first, so the derived key is hashed under the nonce.
    const QByteArray prk = QMessageAuthenticationCode::hash(key, sealed.nonce, QCryptographicHash::Sha256);
    const QByteArray macKey
        = QMessageAuthenticationCode::hash(QByteArray("quorvel seal v1") + '\x01', prk, QCryptographicHash::Sha256);
    const QByteArray tag
        = QMessageAuthenticationCode::hash(sealed.plain.left(seal.start), macKey, QCryptographicHash::Sha256);
    // Hex makes a mismatch readable in the failure output.
    EXPECT_EQ(sealed.plain.mid(seal.dataAt).toHex(), tag.toHex());

    // Without the seal the same content gives exactly the container older programs write.
    QByteArray unsealed = sealed.plain.left(seal.start);
    const Opened plain = openArmour(packSample(false));
    EXPECT_EQ(plain.plain, unsealed);
}

// A reader that knows nothing of seals (the whole-container path of the codec and the container) still finds every
// entry it looks for: the seal is one more name nobody asks for.
TEST_F(SealTest, SealedPackageOpensInAReaderThatKnowsNothingOfSeals)
{
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    // Decodes the armour straight into the cipher buffer, without the engine.
    PasswordCodec::base64Decode(QString::fromLatin1(packSample()), cipher);
    PasswordCodec codec;
    codec.setPassword(Password);
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    codec.decryptStream(plain, cipher);
    // Rewinds, since decryptStream left the position at the end of what it wrote.
    plain.seek(0);
    NamedValueContainer container;
    container.loadFromStream(plain);
    // Values are found by name, so the extra "seal" entry is never requested.
    EXPECT_EQ(container.readValue("type").toInt(), 3);
    EXPECT_EQ(container.readValue("version").toInt(), 1);
    EXPECT_EQ(container.readValue("msg").toString(), "the message");
    QBuffer small;
    small.open(QIODevice::ReadWrite);
    container.readStream(small, "0");
    EXPECT_EQ(small.data(), "small content");
    QBuffer names;
    names.open(QIODevice::ReadWrite);
    container.readStream(names, "files");
    // The name list as stored: a UTF-8 byte-order mark, then each name followed by CR LF.
    EXPECT_EQ(names.data(), "\xEF\xBB\xBFsmall.txt\r\nbig.bin\r\n");
}

TEST_F(SealTest, SealedOutputOfEveryKindOpensVerified)
{
    const Opening package = openPackage(packSample());
    EXPECT_TRUE(package.success) << failureSummary(package.failure).toStdString();
    EXPECT_EQ(package.seal, SealStatus::Verified);
    EXPECT_EQ(readAll(out() + "/small.txt"), "small content");

    EngineRun text;
    text.request.password = Password;
    text.request.message = QStringLiteral("a sealed text");
    text.request.documentsRoot = docs();
    text.run(&PackageEngine::encryptText);
    const int n = text.request.message.toUtf8().size();
    // The armour is the Base64 length of n + 40 + SealEntrySize bytes: (x + 2) / 3 rounds up to
    // whole groups of four characters, with no line breaks.
    EXPECT_EQ(text.result.armouredText.size(), 4 * ((n + 40 + SealEntrySize + 2) / 3));
    // Opened with seals required, so only a verified seal can succeed.
    const Opening opened = openText(text.result.armouredText.toLatin1(), true);
    EXPECT_TRUE(opened.success) << failureSummary(opened.failure).toStdString();
    EXPECT_EQ(opened.seal, SealStatus::Verified);
    EXPECT_EQ(opened.outputFiles, QStringList {"a sealed text"});

    EngineRun message;
    message.request.password = Password;
    message.request.message = QStringLiteral("a sealed message package");
    message.request.packageParent = path("packages");
    message.run(&PackageEngine::encryptMessageFile);
    QByteArrayList names;
    for (const EntryPlace& entry : entriesOf(openArmour(readAll(message.result.packagePath)).plain)) {
        names << entry.name;
    }
    // A message package has no version, files or file entries; the seal still comes last.
    EXPECT_EQ(names, (QByteArrayList {"type", "msg", "seal"}));
    // Clears out so that small.txt from the first opening does not remain in the folder.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    const Opening file = openPackage(readAll(message.result.packagePath), true);
    EXPECT_TRUE(file.success) << failureSummary(file.failure).toStdString();
    EXPECT_EQ(file.seal, SealStatus::Verified);
}

// --- Changed after packing: refused, with its own message, and nothing kept ---------------------------------------

struct Tampering
{
    const char* what;
    // Changes the opened package; other is a second sealed package of the same password.
    std::function<void(Opened& package, const Opened& other)> change;
};

void PrintTo(const Tampering& tampering, std::ostream* out)
{
    *out << tampering.what;
}

// Combines the fixture's helpers with one Tampering parameter per instance.
class SealTampering : public SealTest, public ::testing::WithParamInterface<Tampering>
{
};

TEST_P(SealTampering, IsRefusedAsChangedAndLeavesNothing)
{
    Opened package = openArmour(packSample());
    const Opened other = openArmour(packSample());
    // The splice and nonce-swap cases depend on the two seal keys differing, which holds only when
    // the nonces differ.
    ASSERT_NE(package.nonce, other.nonce);
    GetParam().change(package, other);
    // Re-encrypted under package.nonce, which the nonce-swap case has already replaced.
    const QByteArray armour = closeArmour(package);

    const Opening opened = openPackage(armour);
    EXPECT_FALSE(opened.success);
    EXPECT_EQ(opened.seal, SealStatus::Broken);
    EXPECT_EQ(opened.failure.kind, PackageFailure::Kind::SealBroken);
    EXPECT_TRUE(opened.outputFiles.isEmpty());
    // A broken seal must leave nothing, not even the files extracted before the seal was reached.
    expectNothingKept();

    // The same armour pasted as text.
    const Opening text = openText(armour);
    EXPECT_FALSE(text.success);
    EXPECT_EQ(text.seal, SealStatus::Broken);
    EXPECT_EQ(text.failure.kind, PackageFailure::Kind::SealBroken);
    EXPECT_EQ(filesBelow(docs()), QStringList {});
}

INSTANTIATE_TEST_SUITE_P(
    Regions, SealTampering,
    ::testing::Values(
        Tampering {"a bit of an entry name",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "0").nameAt, 0x40); }},
        Tampering {"the case of an entry name",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "files").nameAt, 0x20); }},
        Tampering {"a length",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "msg").lengthAt, 0x01); }},
        Tampering {"a type code",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "1").typeAt + 1, 0x01); }},
        Tampering {"a file's bytes",
                   [](Opened& p, const Opened&) {
                       const EntryPlace big = entryNamed(p.plain, "1");
                       // The middle of the big file, beyond the spool limit.
                       flipBit(p.plain, big.dataAt + big.dataLength / 2);
                   }},
        Tampering {"the message",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "msg").dataAt); }},
        Tampering {"the name list",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "files").dataAt + 4); }},
        Tampering {"the seal's tag", [](Opened& p, const Opened&) { flipBit(p.plain, p.plain.size() - 1, 0x80); }},
        Tampering {"the seal's type",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "seal").typeAt, 0x01); }},
        Tampering {"the seal's length",
                   [](Opened& p, const Opened&) { flipBit(p.plain, entryNamed(p.plain, "seal").lengthAt, 0x01); }},
        Tampering {"cut inside the seal", [](Opened& p, const Opened&) { p.plain.chop(SealTagSize / 2); }},
        Tampering {"cut inside a file",
                   [](Opened& p, const Opened&) { p.plain.truncate(entryNamed(p.plain, "1").dataAt + 10); }},
        Tampering {"an entry appended after the seal",
                   [](Opened& p, const Opened&) {
                       // A well-formed stream entry of 5 bytes after the seal; the seal must be
                       // the last entry.
                       p.plain += NamedValueContainer::entryHeader("2", ValueTypeStream, 5) + "extra";
                   }},
        Tampering {"a second seal after the seal",
                   [](Opened& p, const Opened&) { p.plain += p.plain.right(SealEntrySize); }},
        Tampering {"the seal of another package spliced in",
                   [](Opened& p, const Opened& other) {
                       // Keeps this package's seal header but uses the other package's tag,
                       // computed under a different key.
                       p.plain.chop(SealTagSize);
                       p.plain += other.plain.right(SealTagSize);
                   }},
        // The two packages hold the same content: only their nonces, and so their seal keys, differ.
        Tampering {"the whole plaintext under another nonce",
                   [](Opened& p, const Opened& other) { p.nonce = other.nonce; }}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in parameter names, so every other
        // character becomes '_'.
        std::string name = info.param.what;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    });

// --- Without a seal: opens as not verified, refused when seals are required ---------------------------------------

TEST_F(SealTest, CutJustBeforeTheSealOpensNotVerifiedAndIsRefusedWhenSealsAreRequired)
{
    Opened package = openArmour(packSample());
    package.plain.chop(SealEntrySize);
    const QByteArray armour = closeArmour(package);

    const Opening refused = openPackage(armour, true);
    EXPECT_FALSE(refused.success);
    // Refused marks a missing seal turned away because seals are required, unlike Broken.
    EXPECT_EQ(refused.seal, SealStatus::Refused);
    EXPECT_EQ(refused.failure.kind, PackageFailure::Kind::SealMissing);
    expectNothingKept();
    const Opening refusedText = openText(armour, true);
    EXPECT_FALSE(refusedText.success);
    EXPECT_EQ(refusedText.seal, SealStatus::Refused);
    EXPECT_EQ(filesBelow(docs()), QStringList {});

    // Without requireSeal the same armour opens fully, including the big file.
    const Opening opened = openPackage(armour);
    EXPECT_TRUE(opened.success) << failureSummary(opened.failure).toStdString();
    EXPECT_EQ(opened.seal, SealStatus::NotVerified);
    EXPECT_EQ(readAll(out() + "/small.txt"), "small content");
    EXPECT_EQ(QFileInfo(out() + "/big.bin").size(), 300 * 1000);
}

TEST_F(SealTest, UnsealedGoldenVectorsOpenNotVerifiedAndAreRefusedWhenSealsAreRequired)
{
    // Each manifest case is opened twice, without and with requireSeal, from a cleared out and
    // docs.
    for (const QJsonObject& entry : vectorManifestCases()) {
        const QString file = entry.value("file").toString();
        SCOPED_TRACE(file.toStdString());
        const bool isText = entry.value("kind").toString() == "text";
        for (const bool require : {false, true}) {
            // Clearing before each run keeps the first run's output from hiding files kept by the
            // second run.
            QDir(out()).removeRecursively();
            QDir(docs()).removeRecursively();
            QDir().mkpath(out());
            EngineRun engine;
            engine.request.password = entry.value("password").toString();
            engine.request.documentsRoot = docs();
            engine.request.requireSeal = require;
            EngineOutcome outcome;
            if (isText) {
                engine.request.armouredText = QString::fromLatin1(readAll(vectorPath(file)));
                outcome = engine.run(&PackageEngine::decryptText);
            } else {
                engine.request.package = vectorPath(file);
                engine.request.outputFolder = out();
                outcome = engine.run(&PackageEngine::decryptFile);
            }
            // Golden vectors carry no seal, so they succeed only when seals are not required.
            EXPECT_EQ(outcome.result.success, !require);
            EXPECT_EQ(outcome.result.seal, require ? SealStatus::Refused : SealStatus::NotVerified);
            if (require) {
                EXPECT_EQ(filesBelow(out()), QStringList {});
                EXPECT_EQ(filesBelow(docs()), QStringList {});
            }
        }
    }
}

// --- A wrong password is still only a wrong password ----------------------------------------------------------------

TEST_F(SealTest, WrongPasswordStaysTheOldFailure)
{
    const QString package = path("sealed.aes");
    writeAll(package, packSample());
    EngineRun engine;
    engine.request.password = Password + "x";
    engine.request.package = package;
    engine.request.outputFolder = out();
    engine.request.documentsRoot = docs();
    engine.request.requireSeal = true;
    EXPECT_FALSE(engine.run(&PackageEngine::decryptFile).result.success);
    // A wrong password fails before the seal is reached, so its status stays NotChecked.
    EXPECT_EQ(engine.result.seal, SealStatus::NotChecked);
    // The failure must not be reported as a seal problem.
    EXPECT_NE(engine.result.failure.kind, PackageFailure::Kind::SealBroken);
    EXPECT_NE(engine.result.failure.kind, PackageFailure::Kind::SealMissing);
    expectNothingKept();
}

// --- The check itself, fed in pieces of any size ---------------------------------------------------------------------

TEST(SealCheck, TheVerdictDoesNotDependOnHowThePlaintextArrives)
{
    const auto key = PasswordCodec::deriveKey(QStringLiteral("pw"));
    const QByteArray nonce = QByteArray::fromHex("0102030405060708");
    NamedValueContainer container;
    container.writeValue(QVariant::fromValue<uchar>(1), "type");
    container.writeValue(QString("hello"), "msg");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // An unsealed container of two entries becomes the body that the tag covers.
    container.saveToStream(buffer);
    const QByteArray body = buffer.data();
    SealMac mac(key, nonce);
    mac.update(body.constData(), body.size());
    // Appends the seal entry built from the tag over the whole body.
    const QByteArray sealed = body + sealEntry(mac.finalTag());

    // judge feeds the plaintext in pieces, then describes every entry, seal included, by name,
    // type, data length and start offset.
    const auto judge = [&](const QByteArray& plain, qint64 piece) {
        SealCheck check(std::make_unique<SealMac>(key, nonce));
        for (qint64 at = 0; at < plain.size(); at += piece) {
            check.plaintext(plain.constData() + at, qMin(piece, plain.size() - at));
        }
        for (const EntryPlace& entry : entriesOf(plain)) {
            check.addEntry(entry.name, qFromLittleEndian<qint32>(plain.constData() + entry.typeAt), entry.dataLength,
                           entry.start);
        }
        // finish(true) lets a body without a seal count as NotVerified.
        return check.finish(true);
    };
    // Piece sizes include single bytes, sizes on either side of 48, and one covering the whole
    // plaintext at once.
    for (const qint64 piece : {1, 3, 47, 48, 49, 1000}) {
        SCOPED_TRACE(piece);
        EXPECT_EQ(judge(sealed, piece), SealStatus::Verified);
        EXPECT_EQ(judge(body, piece), SealStatus::NotVerified);
        QByteArray changed = sealed;
        flipBit(changed, 33); // in "hello"
        EXPECT_EQ(judge(changed, piece), SealStatus::Broken);
    }
    // The same unsealed body, but finish(false) returns Broken instead of NotVerified.
    SealCheck cut(std::make_unique<SealMac>(key, nonce));
    cut.plaintext(body.constData(), body.size());
    EXPECT_EQ(cut.finish(false), SealStatus::Broken);
}

} // namespace
