/*
 * Tests the password codec and its parts: key derivation, the OFB stream, Base64 armour and the
 * nonce source. The encrypt and decrypt helpers run a fresh PasswordCodec between in-memory
 * QBuffers. Every ciphertext is an 8-byte nonce followed by exactly as many bytes as the
 * plaintext; the length table below pins this down. The Base64 tests fix the group-of-four
 * decoding rules, so that streamed, chunked and one-shot decoding stay identical. NonceSource is
 * checked as a seedable generator that advances by x = x * a + 1 and hands out its state least
 * significant byte first.
 */
#include "Base64Stream.h"
#include "NonceSource.h"
#include "PasswordCodec.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace quorvel;

namespace {

// Returns the whole ciphertext, nonce included, because the output buffer starts empty and
// receives everything encryptStream writes.
QByteArray encrypt(const QString& password, const QByteArray& plain)
{
    PasswordCodec codec;
    codec.setPassword(password);
    // QBuffer needs a pointer to a non-const QByteArray, so the const argument is copied first.
    QByteArray input = plain;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    codec.encryptStream(in, out);
    return out.data();
}

// Mirror of encrypt; a fresh codec with the same password must re-derive the same key from it.
QByteArray decrypt(const QString& password, const QByteArray& cipher)
{
    PasswordCodec codec;
    codec.setPassword(password);
    QByteArray input = cipher;
    QBuffer in(&input);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // decryptStream takes the output device first, the reverse of encryptStream's argument order.
    codec.decryptStream(out, in);
    return out.data();
}

// Latin-1 turns each byte into one character, so bytes 0x80–0xFF reach the decoder as single
// non-ASCII characters.
QByteArray decode(const QByteArray& text)
{
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    PasswordCodec::base64Decode(QString::fromLatin1(text), out);
    return out.data();
}

// bounded(256) yields 0..255, which covers every byte value.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(QRandomGenerator::global()->bounded(256));
    }
    return bytes;
}

} // namespace

// A password of exactly 16 UTF-16 code units becomes the 32-byte key as is, each unit stored low
// byte first, so "a" gives 'a' followed by a zero byte.
TEST(KeyDerivation, SixteenCodeUnitsKeyTheCipherDirectly)
{
    const auto key = PasswordCodec::deriveKey(QStringLiteral("abcdefghijklmnop"));
    const QByteArray expected = QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0", 32);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key.data()), 32), expected);
}

// At 15 and 17 units the key comes from SHA-1. Its 20 digest bytes fill bytes 0..19, and bytes
// 20..31 repeat bytes 0..11. Checking key[0] != 'a' shows the raw text was not used.
TEST(KeyDerivation, OtherLengthsGoThroughSha1PaddedWithItsFirstTwelveBytes)
{
    for (const QString& password : {QStringLiteral("abcdefghijklmno"), QStringLiteral("abcdefghijklmnopq")}) {
        const auto key = PasswordCodec::deriveKey(password);
        EXPECT_EQ(0, memcmp(key.data(), key.data() + 20, 12)) << password.toStdString();
        EXPECT_NE(key[0], 'a');
    }
}

// The key emoji is a surrogate pair, so 1 character plus 15 letters gives 16 code units, which
// selects direct keying. Key bytes 0 and 1 therefore hold the high surrogate.
TEST(KeyDerivation, CharacterOutsideBmpCountsAsTwoCodeUnits)
{
    const QString password = QString::fromUtf8("🔑abcdefghijklmn");
    ASSERT_EQ(password.size(), 16);
    const auto key = PasswordCodec::deriveKey(password);
    EXPECT_EQ(key[0], 0x3D); // U+D83D, little-endian
    EXPECT_EQ(key[1], 0xD8);
}

// An empty password is rejected at setPassword with std::invalid_argument rather than producing a
// key.
TEST(PasswordCodec, EmptyPasswordIsRefused)
{
    PasswordCodec codec;
    EXPECT_THROW(codec.setPassword(QString()), std::invalid_argument);
}

// cipherSize is plainSize plus the 8-byte nonce. armourSize is the Base64 length of the
// ciphertext, and armourEnding is the padding it must end with.
struct LengthCase
{
    int plainSize;
    int cipherSize;
    int armourSize;
    const char* armourEnding;
};

// Gives each parameterised case a readable name in gtest's output.
void PrintTo(const LengthCase& length, std::ostream* out)
{
    *out << length.plainSize << " plain bytes";
}

class CipherLengths : public ::testing::TestWithParam<LengthCase>
{
};

// Worked example: 2 plain bytes give 10 cipher bytes, which need 4 groups, or 16 characters. 10 =
// 3·3 + 1 leaves one byte in the last group, hence "==". With 3 plain bytes, the 11 cipher bytes
// end in "=". Zero plain bytes produce no nonce either.
TEST_P(CipherLengths, CiphertextIsNoncePlusPlaintextAndArmourFillsGroups)
{
    const LengthCase c = GetParam();
    QByteArray cipher = encrypt("pw", QByteArray(c.plainSize, 'x'));
    EXPECT_EQ(cipher.size(), c.cipherSize);
    QBuffer buffer(&cipher);
    buffer.open(QIODevice::ReadOnly);
    const QString armour = PasswordCodec::base64Encode(buffer);
    EXPECT_EQ(armour.size(), c.armourSize);
    EXPECT_TRUE(armour.endsWith(QLatin1String(c.armourEnding)));
    EXPECT_EQ(armour.count(QLatin1Char('=')), QString::fromLatin1(c.armourEnding).size());
}

INSTANTIATE_TEST_SUITE_P(Table, CipherLengths,
                         ::testing::Values(LengthCase {0, 0, 0, ""}, LengthCase {1, 9, 12, ""},
                                           LengthCase {2, 10, 16, "=="}, LengthCase {3, 11, 16, "="},
                                           LengthCase {100, 108, 144, ""}));

// The first ciphertext byte belongs to the nonce, so it differs between runs even though the
// password and plaintext are the same.
TEST(PasswordCodec, SamePlaintextTwiceGivesDifferentCiphertextsFromTheFirstByte)
{
    const QByteArray a = encrypt("pw", "hello world");
    const QByteArray b = encrypt("pw", "hello world");
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a.at(0), b.at(0));
    EXPECT_NE(a, b);
}

// Input no longer than the 8-byte nonce (0, 5 or 8 bytes) has no payload, so decryption writes
// nothing.
TEST(PasswordCodec, ShortCiphertextsDecryptToNothing)
{
    EXPECT_TRUE(decrypt("pw", QByteArray()).isEmpty());
    EXPECT_TRUE(decrypt("pw", QByteArray(8, 'n')).isEmpty());
    EXPECT_TRUE(decrypt("pw", QByteArray(5, 'n')).isEmpty());
}

// The codec has no integrity check: a wrong password yields bytes of the correct length and no
// error.
TEST(PasswordCodec, WrongPasswordGivesGarbageOfTheRightLength)
{
    const QByteArray plain = "attack at dawn, bring the files";
    const QByteArray wrong = decrypt("other", encrypt("pw", plain));
    EXPECT_EQ(wrong.size(), plain.size());
    EXPECT_NE(wrong, plain);
}

// Sizes on either side of 16 and 1024, and one well past them, with a non-ASCII password so that
// key derivation takes the SHA-1 path.
TEST(PasswordCodec, RoundTripOverChunkBoundaries)
{
    for (int size : {1, 15, 16, 17, 1023, 1024, 1025, 5000}) {
        const QByteArray plain = randomBytes(size);
        EXPECT_EQ(decrypt(QString::fromUtf8("pässwörd"), encrypt(QString::fromUtf8("pässwörd"), plain)), plain) << size;
    }
}

// After burn the codec still encrypts, and the result decrypts under "pw", so the key is rebuilt
// from the kept password.
TEST(PasswordCodec, BurnForgetsTheKeyButKeepsThePassword)
{
    PasswordCodec codec;
    codec.setPassword("pw");
    codec.burn();
    QByteArray plain = "still works after burn";
    QBuffer in(&plain);
    in.open(QIODevice::ReadOnly);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    codec.encryptStream(in, out);
    EXPECT_EQ(decrypt("pw", out.data()), plain);
}

// Pieces of 1, 3, 7, 15… bytes start at 0, 1, 4, 11…, with the last one clipped by qMin. Matching
// the one-call output shows the keystream position carries over between process calls.
TEST(OfbStream, ChunkingHasNoEffectOnTheOutput)
{
    const auto key = PasswordCodec::deriveKey("pw");
    const QByteArray nonce("12345678");
    const QByteArray plain = randomBytes(4099);
    QByteArray whole(plain.size(), '\0');
    OfbStream(key, nonce).process(plain.constData(), whole.data(), plain.size());
    QByteArray pieces(plain.size(), '\0');
    OfbStream stream(key, nonce);
    for (int at = 0, step = 1; at < plain.size(); at += step, step = step * 2 + 1) {
        const int n = qMin(step, static_cast<int>(plain.size()) - at);
        stream.process(plain.constData() + at, pieces.data() + at, n);
    }
    EXPECT_EQ(whole, pieces);
}

// Chunk sizes of 1, 2, 4 and 7 are not multiples of 3, so the encoder must keep leftover bytes
// between calls. finish must write the final padded group.
TEST(Base64, StreamEncoderMatchesStandardBase64WhateverTheChunks)
{
    const QByteArray bytes = randomBytes(1000);
    for (int chunk : {1, 2, 3, 4, 7, 999}) {
        Base64StreamEncoder encoder;
        QByteArray text;
        for (int at = 0; at < bytes.size(); at += chunk) {
            encoder.encode(bytes.constData() + at, qMin<int>(chunk, bytes.size() - at), text);
        }
        encoder.finish(text);
        EXPECT_EQ(text, bytes.toBase64()) << chunk;
    }
}

// text is the armour to decode; expected is the exact byte output.
struct DecodeCase
{
    const char* text;
    QByteArray expected;
};

void PrintTo(const DecodeCase& decode, std::ostream* out)
{
    *out << '"' << decode.text << '"';
}

class Base64Decoding : public ::testing::TestWithParam<DecodeCase>
{
};

// Decoding uses the Latin-1 helper, so each test string character is one character of armour.
TEST_P(Base64Decoding, FollowsTheGroupOfFourRules)
{
    EXPECT_EQ(decode(GetParam().text), GetParam().expected) << GetParam().text;
}

// Cases: fewer than four characters give nothing; a trailing incomplete group is dropped; a group
// whose first "=" follows only one character yields no byte; after "=" the rest of that group is
// skipped and the next group is read normally.
INSTANTIATE_TEST_SUITE_P(
    Table, Base64Decoding,
    ::testing::Values(DecodeCase {"", {}}, DecodeCase {"QUJ", {}}, // fewer than four characters
                      DecodeCase {"QUJD", "ABC"}, DecodeCase {"QUI=", "AB"}, DecodeCase {"QQ==", "A"},
                      DecodeCase {"QUJDRA==", "ABCD"}, DecodeCase {"QUJDRA", "ABC"}, // incomplete last group ignored
                      DecodeCase {"QUJDRA==\r\n", "ABCD"}, // trailing line break harmless
                      DecodeCase {"Q===QUJD", QByteArray("ABC")}, // one taken char gives nothing
                      DecodeCase {"QQ=xQUJD", QByteArray("AABC")}, // after "=" ignored, next group read
                      DecodeCase {"====", {}}));

// Every character counts toward a group of four, so a line break or a leading space moves all
// later characters into different groups.
TEST(Base64, LineBreakOrLeadingSpaceShiftsTheGrouping)
{
    EXPECT_NE(decode("QUJD\r\nREVG"), QByteArray("ABCDEF"));
    EXPECT_NE(decode(" QUJDREVG"), QByteArray("ABCDEF"));
}

// 256 characters make 64 groups. All but the group holding "=" give three bytes, including groups
// of characters outside the alphabet.
TEST(Base64, CharactersOutsideTheAlphabetNeverCrash)
{
    QByteArray all;
    for (int c = 0; c < 256; ++c) {
        all.append(static_cast<char>(c));
    }
    EXPECT_EQ(decode(all).size(), 3 * 63); // the group holding "=" has one taken character: no bytes
    // Each UTF-16 unit beyond ASCII stands in the text as one character outside the alphabet, so the
    // emoji (two units) counts twice.
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // Ä, Ö, Ü and € are one unit each and the emoji two, so there are 6 units, then 7 letters: 13
    // characters, 3 whole groups and 1 left over. Each such unit decodes the same as Latin-1 byte
    // 0x80.
    PasswordCodec::base64Decode(QString::fromUtf8("ÄÖÜ€😀abcdefg"), out);
    EXPECT_EQ(out.data(), decode(QByteArray(6, '\x80') + "abcdefg"));
    EXPECT_EQ(out.data().size(), 9); // three whole groups of four; the lone last character gives nothing
}

// Chunks of 1, 3 and 5 split groups of four, so the decoder must keep partial groups between
// calls.
TEST(Base64, StreamDecoderCarriesGroupsAcrossChunks)
{
    const QByteArray bytes = randomBytes(777);
    const QByteArray text = bytes.toBase64();
    for (int chunk : {1, 3, 5, 64}) {
        Base64StreamDecoder decoder;
        QByteArray out;
        for (int at = 0; at < text.size(); at += chunk) {
            decoder.decode(text.constData() + at, qMin<int>(chunk, text.size() - at), out);
        }
        decoder.finish();
        EXPECT_EQ(out, bytes) << chunk;
    }
}

// Long runs of armour are decoded (and encoded) many characters at a time; a "=" or a character outside the
// alphabet anywhere in them must still follow the group-of-four rules exactly, as it does one group at a time.
TEST(Base64, LongTextsFollowTheRulesOfSingleGroups)
{
    // 3000 bytes give 4000 characters. Position 37 + 211·i moves by 3 modulo 4 each step, so the
    // 11 oddities land on every position within a group. Positions 2001–2002 add a "==" in
    // mid-text.
    QByteArray text = randomBytes(3000).toBase64();
    const QByteArray odd = QByteArray("=\x80 \r\n\0-_.~\xff", 11);
    for (int i = 0; i < odd.size(); ++i) {
        text[37 + 211 * i] = odd[i]; // one oddity every few blocks, at every position of a group
    }
    text[2001] = '=';
    text[2002] = '=';
    Base64StreamDecoder whole;
    QByteArray atOnce;
    // One call over the whole text is compared with one character per call, the path that handles
    // one group at a time.
    whole.decode(text.constData(), text.size(), atOnce);
    Base64StreamDecoder single;
    QByteArray groupByGroup;
    for (int at = 0; at < text.size(); ++at) {
        single.decode(text.constData() + at, 1, groupByGroup);
    }
    EXPECT_EQ(atOnce, groupByGroup);
    // Oddities lose bytes, so the output is shorter than the 3000 input bytes.
    EXPECT_LT(atOnce.size(), 3000);

    // Sizes 0..100 cover every remainder modulo 3 in a single encode call, which the chunked test
    // does not exercise.
    for (int size = 0; size <= 100; ++size) {
        const QByteArray bytes = randomBytes(size);
        Base64StreamEncoder encoder;
        QByteArray encoded;
        encoder.encode(bytes.constData(), bytes.size(), encoded);
        encoder.finish(encoded);
        ASSERT_EQ(encoded, bytes.toBase64()) << size;
        Base64StreamDecoder decoder;
        QByteArray decoded;
        decoder.decode(encoded.constData(), encoded.size(), decoded);
        ASSERT_EQ(decoded, bytes) << size;
    }
}

TEST(NonceSource, EveryNonceIsOneStepOfTheGenerator)
{
    NonceSource& source = NonceSource::instance();
    // Seeding with 0 makes the following reads predictable. Each read of 8 bytes returns the next
    // state, least significant byte first.
    source.seedForTesting(0);
    // x1 = 0 * a + 1 = 1; x2 = a + 1
    EXPECT_EQ(source.read(8), QByteArray("\x01\0\0\0\0\0\0\0", 8));
    // Unsigned arithmetic wraps modulo 2^64, as the generator's own step does.
    const quint64 x2 = 6364136223846793005ULL + 1;
    QByteArray expected(8, '\0');
    // Lays out x2 the way read returns it, least significant byte first.
    for (int i = 0; i < 8; ++i) {
        expected[i] = static_cast<char>(x2 >> (8 * i));
    }
    EXPECT_EQ(source.read(8), expected);
}

TEST(NonceSource, SeedForNonceReproducesAGivenNonce)
{
    const QByteArray nonce = QByteArray::fromHex("0102030405060708");
    // seedForNonce picks the seed whose next step is the given nonce, so reading 8 bytes returns
    // that nonce exactly.
    NonceSource::instance().seedForTesting(NonceSource::seedForNonce(nonce));
    EXPECT_EQ(NonceSource::instance().read(8), nonce);
}
