#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
#include "PasswordCodec.h"
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
#include <QBuffer>
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
#include <QRandomGenerator>
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
#include <gtest/gtest.h>
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
using namespace quorvel;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
namespace {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
QByteArray encrypt(const QString& password, const QByteArray& plain)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec codec;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.setPassword(password);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray input = plain;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer in(&input);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    in.open(QIODevice::ReadOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.encryptStream(in, out);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    return out.data();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
QByteArray decrypt(const QString& password, const QByteArray& cipher)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec codec;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.setPassword(password);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray input = cipher;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer in(&input);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    in.open(QIODevice::ReadOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.decryptStream(out, in);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    return out.data();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
QByteArray decode(const QByteArray& text)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec::base64Decode(QString::fromLatin1(text), out);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    return out.data();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
QByteArray randomBytes(int size)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray bytes(size, '\0');
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (char& b : bytes) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        b = static_cast<char>(QRandomGenerator::global()->bounded(256));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    return bytes;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
} // namespace
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(KeyDerivation, SixteenCodeUnitsKeyTheCipherDirectly)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const auto key = PasswordCodec::deriveKey(QStringLiteral("abcdefghijklmnop"));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray expected = QByteArray("a\0b\0c\0d\0e\0f\0g\0h\0i\0j\0k\0l\0m\0n\0o\0p\0", 32);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(key.data()), 32), expected);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(KeyDerivation, OtherLengthsGoThroughSha1PaddedWithItsFirstTwelveBytes)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (const QString& password : {QStringLiteral("abcdefghijklmno"), QStringLiteral("abcdefghijklmnopq")}) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        const auto key = PasswordCodec::deriveKey(password);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        EXPECT_EQ(0, memcmp(key.data(), key.data() + 20, 12)) << password.toStdString();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        EXPECT_NE(key[0], 'a');
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(KeyDerivation, CharacterOutsideBmpCountsAsTwoCodeUnits)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QString password = QString::fromUtf8("🔑abcdefghijklmn");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    ASSERT_EQ(password.size(), 16);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const auto key = PasswordCodec::deriveKey(password);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(key[0], 0x3D); // U+D83D, little-endian
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(key[1], 0xD8);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, EmptyPasswordIsRefused)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec codec;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_THROW(codec.setPassword(QString()), std::invalid_argument);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
struct LengthCase
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    int plainSize;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    int cipherSize;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    int armourSize;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const char* armourEnding;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
};
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
void PrintTo(const LengthCase& length, std::ostream* out)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    *out << length.plainSize << " plain bytes";
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
class CipherLengths : public ::testing::TestWithParam<LengthCase>
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
};
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST_P(CipherLengths, CiphertextIsNoncePlusPlaintextAndArmourFillsGroups)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const LengthCase c = GetParam();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray cipher = encrypt("pw", QByteArray(c.plainSize, 'x'));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(cipher.size(), c.cipherSize);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer buffer(&cipher);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    buffer.open(QIODevice::ReadOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QString armour = PasswordCodec::base64Encode(buffer);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(armour.size(), c.armourSize);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_TRUE(armour.endsWith(QLatin1String(c.armourEnding)));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(armour.count(QLatin1Char('=')), QString::fromLatin1(c.armourEnding).size());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
INSTANTIATE_TEST_SUITE_P(Table, CipherLengths,
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                         ::testing::Values(LengthCase {0, 0, 0, ""}, LengthCase {1, 9, 12, ""},
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                                           LengthCase {2, 10, 16, "=="}, LengthCase {3, 11, 16, "="},
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                                           LengthCase {100, 108, 144, ""}));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, SamePlaintextTwiceGivesDifferentCiphertextsFromTheFirstByte)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray a = encrypt("pw", "hello world");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray b = encrypt("pw", "hello world");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    ASSERT_EQ(a.size(), b.size());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_NE(a.at(0), b.at(0));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_NE(a, b);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, ShortCiphertextsDecryptToNothing)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_TRUE(decrypt("pw", QByteArray()).isEmpty());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_TRUE(decrypt("pw", QByteArray(8, 'n')).isEmpty());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_TRUE(decrypt("pw", QByteArray(5, 'n')).isEmpty());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, WrongPasswordGivesGarbageOfTheRightLength)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray plain = "attack at dawn, bring the files";
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray wrong = decrypt("other", encrypt("pw", plain));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(wrong.size(), plain.size());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_NE(wrong, plain);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, RoundTripOverChunkBoundaries)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int size : {1, 15, 16, 17, 1023, 1024, 1025, 5000}) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        const QByteArray plain = randomBytes(size);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        EXPECT_EQ(decrypt(QString::fromUtf8("pässwörd"), encrypt(QString::fromUtf8("pässwörd"), plain)), plain) << size;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(PasswordCodec, BurnForgetsTheKeyButKeepsThePassword)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec codec;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.setPassword("pw");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.burn();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray plain = "still works after burn";
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer in(&plain);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    in.open(QIODevice::ReadOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    codec.encryptStream(in, out);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(decrypt("pw", out.data()), plain);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(OfbStream, ChunkingHasNoEffectOnTheOutput)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const auto key = PasswordCodec::deriveKey("pw");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray nonce("12345678");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray plain = randomBytes(4099);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray whole(plain.size(), '\0');
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    OfbStream(key, nonce).process(plain.constData(), whole.data(), plain.size());
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray pieces(plain.size(), '\0');
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    OfbStream stream(key, nonce);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int at = 0, step = 1; at < plain.size(); at += step, step = step * 2 + 1) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        const int n = qMin(step, static_cast<int>(plain.size()) - at);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        stream.process(plain.constData() + at, pieces.data() + at, n);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(whole, pieces);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(Base64, StreamEncoderMatchesStandardBase64WhateverTheChunks)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray bytes = randomBytes(1000);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int chunk : {1, 2, 3, 4, 7, 999}) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        Base64StreamEncoder encoder;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        QByteArray text;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        for (int at = 0; at < bytes.size(); at += chunk) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
            encoder.encode(bytes.constData() + at, qMin<int>(chunk, bytes.size() - at), text);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        encoder.finish(text);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        EXPECT_EQ(text, bytes.toBase64()) << chunk;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
struct DecodeCase
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const char* text;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray expected;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
};
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
void PrintTo(const DecodeCase& decode, std::ostream* out)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    *out << '"' << decode.text << '"';
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
class Base64Decoding : public ::testing::TestWithParam<DecodeCase>
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
};
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST_P(Base64Decoding, FollowsTheGroupOfFourRules)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(decode(GetParam().text), GetParam().expected) << GetParam().text;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
INSTANTIATE_TEST_SUITE_P(
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    Table, Base64Decoding,
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    ::testing::Values(DecodeCase {"", {}}, DecodeCase {"QUJ", {}}, // fewer than four characters
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"QUJD", "ABC"}, DecodeCase {"QUI=", "AB"}, DecodeCase {"QQ==", "A"},
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"QUJDRA==", "ABCD"}, DecodeCase {"QUJDRA", "ABC"}, // incomplete last group ignored
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"QUJDRA==\r\n", "ABCD"}, // trailing line break harmless
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"Q===QUJD", QByteArray("ABC")}, // one taken char gives nothing
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"QQ=xQUJD", QByteArray("AABC")}, // after "=" ignored, next group read
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
                      DecodeCase {"====", {}}));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(Base64, LineBreakOrLeadingSpaceShiftsTheGrouping)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_NE(decode("QUJD\r\nREVG"), QByteArray("ABCDEF"));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_NE(decode(" QUJDREVG"), QByteArray("ABCDEF"));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(Base64, CharactersOutsideTheAlphabetNeverCrash)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray all;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int c = 0; c < 256; ++c) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        all.append(static_cast<char>(c));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(decode(all).size(), 3 * 63); // the group holding "=" has one taken character: no bytes
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    // Each UTF-16 unit beyond ASCII stands in the text as one character outside the alphabet, so the
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    // emoji (two units) counts twice.
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QBuffer out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    out.open(QIODevice::WriteOnly);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    PasswordCodec::base64Decode(QString::fromUtf8("ÄÖÜ€😀abcdefg"), out);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(out.data(), decode(QByteArray(6, '\x80') + "abcdefg"));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(out.data().size(), 9); // three whole groups of four; the lone last character gives nothing
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(Base64, StreamDecoderCarriesGroupsAcrossChunks)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray bytes = randomBytes(777);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray text = bytes.toBase64();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int chunk : {1, 3, 5, 64}) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        Base64StreamDecoder decoder;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        QByteArray out;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        for (int at = 0; at < text.size(); at += chunk) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
            decoder.decode(text.constData() + at, qMin<int>(chunk, text.size() - at), out);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        decoder.finish();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        EXPECT_EQ(out, bytes) << chunk;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
// Long runs of armour are decoded (and encoded) many characters at a time; a "=" or a character outside the
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
// alphabet anywhere in them must still follow the group-of-four rules exactly, as it does one group at a time.
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(Base64, LongTextsFollowTheRulesOfSingleGroups)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray text = randomBytes(3000).toBase64();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray odd = QByteArray("=\x80 \r\n\0-_.~\xff", 11);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int i = 0; i < odd.size(); ++i) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        text[37 + 211 * i] = odd[i]; // one oddity every few blocks, at every position of a group
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    text[2001] = '=';
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    text[2002] = '=';
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    Base64StreamDecoder whole;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray atOnce;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    whole.decode(text.constData(), text.size(), atOnce);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    Base64StreamDecoder single;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray groupByGroup;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int at = 0; at < text.size(); ++at) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        single.decode(text.constData() + at, 1, groupByGroup);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(atOnce, groupByGroup);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_LT(atOnce.size(), 3000);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int size = 0; size <= 100; ++size) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        const QByteArray bytes = randomBytes(size);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        Base64StreamEncoder encoder;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        QByteArray encoded;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        encoder.encode(bytes.constData(), bytes.size(), encoded);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        encoder.finish(encoded);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        ASSERT_EQ(encoded, bytes.toBase64()) << size;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        Base64StreamDecoder decoder;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        QByteArray decoded;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        decoder.decode(encoded.constData(), encoded.size(), decoded);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        ASSERT_EQ(decoded, bytes) << size;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(NonceSource, EveryNonceIsOneStepOfTheGenerator)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    NonceSource& source = NonceSource::instance();
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    source.seedForTesting(0);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    // x1 = 0 * a + 1 = 1; x2 = a + 1
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(source.read(8), QByteArray("\x01\0\0\0\0\0\0\0", 8));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const quint64 x2 = 6364136223846793005ULL + 1;
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    QByteArray expected(8, '\0');
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    for (int i = 0; i < 8; ++i) {
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
        expected[i] = static_cast<char>(x2 >> (8 * i));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    }
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(source.read(8), expected);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
TEST(NonceSource, SeedForNonceReproducesAGivenNonce)
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
{
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    const QByteArray nonce = QByteArray::fromHex("0102030405060708");
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    NonceSource::instance().seedForTesting(NonceSource::seedForNonce(nonce));
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
    EXPECT_EQ(NonceSource::instance().read(8), nonce);
#include "Base64Stream.h"
#include "NonceSource.h"
#include "Base64Stream.h"
}
