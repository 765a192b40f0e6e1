#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

class QIODevice;
typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace quorvel {

class SealMac;

// Process-wide nonce generator: seeded once from the OS random generator,
// then stepped as a 64-bit linear congruential generator. Every nonce is one
// full step, so the format's nonces stay reproducible from a known seed.
class NonceSource
{
public:
    static NonceSource& instance();

    QByteArray read(int count);

    // Test seam: restarts the generator as if the OS had returned this seed.
    void seedForTesting(std::uint64_t seed);
    // The seed whose first step yields the given 8-byte nonce.
    static std::uint64_t seedForNonce(const QByteArray& nonce);

private:
    NonceSource();
    void step();

    std::uint64_t m_state = 0;
    std::array<unsigned char, 8> m_buffer {};
    int m_available = 0;
};

// AES-256 in OFB mode with the key stream kept across calls, so that data can
// be processed in chunks of any size with the same result.
class OfbStream
{
public:
    OfbStream(const std::array<unsigned char, 32>& key, const QByteArray& nonce);
    ~OfbStream();
    OfbStream(const OfbStream&) = delete;
    OfbStream& operator=(const OfbStream&) = delete;

    void process(const char* in, char* out, qint64 length);

private:
    EVP_CIPHER_CTX* m_ctx;
};

// Incremental encoder of the armour: standard alphabet, "=" fill, one line.
class Base64StreamEncoder
{
public:
    // Appends the characters for the given bytes; up to two bytes are held
    // back until the next call or finish().
    void encode(const char* data, qint64 length, QByteArray& out);
    void finish(QByteArray& out);

    static qint64 encodedLength(qint64 byteCount) { return 4 * ((byteCount + 2) / 3); }

private:
    unsigned char m_carry[3] = {};
    int m_carryLength = 0;
};

// Incremental decoder of the armour with the format's own rules: the text is
// cut into groups of four characters, nothing is skipped, a "=" ends the
// group it stands in, and characters after the last whole group are ignored.
class Base64StreamDecoder
{
public:
    void decode(const char* text, qint64 length, QByteArray& out);
    // Characters left over after the last whole group are ignored.
    void finish() { m_pendingLength = 0; }

private:
    void decodeGroup(const unsigned char* group, QByteArray& out);

    unsigned char m_pending[4] = {};
    int m_pendingLength = 0;
};

class PasswordCodec
{
public:
    static constexpr int NonceSize = 8;
    static constexpr int KeySize = 32;

    PasswordCodec() = default;
    ~PasswordCodec();
    PasswordCodec(const PasswordCodec&) = delete;
    PasswordCodec& operator=(const PasswordCodec&) = delete;

    // Stores the password and derives the key; throws on an empty password.
    void setPassword(const QString& password);
    void encryptStream(QIODevice& plain, QIODevice& cipher);
    void decryptStream(QIODevice& plain, QIODevice& cipher);
    // Zeroes the derived key; the stored password stays.
    void burn();

    // A cipher positioned after the given nonce, for streaming callers.
    std::unique_ptr<OfbStream> createStream(const QByteArray& nonce);
    // The seal's MAC for the ciphertext that starts with this nonce.
    std::unique_ptr<SealMac> createSealMac(const QByteArray& nonce);

    static QString base64Encode(QIODevice& bytes);
    static void base64Decode(const QString& text, QIODevice& bytes);

    static std::array<unsigned char, KeySize> deriveKey(const QString& password);

private:
    void ensureKey();

    QString m_password;
    std::array<unsigned char, KeySize> m_key {};
    bool m_hasKey = false;
};

// Overwrites the characters of a string in place before it is released.
void wipeString(QString& text);
void wipeBytes(QByteArray& bytes);

} // namespace quorvel
