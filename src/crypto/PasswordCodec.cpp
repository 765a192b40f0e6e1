/*
 * Derives a 32-byte key from a password and uses it with an 8-byte nonce to encrypt or decrypt
 * whole devices; it also converts whole devices to and from Base64 text. The key is kept until
 * burn cleanses it. createStream and createSealMac derive it again from the stored password when
 * it is missing, so burning between operations does not stop later ones. wipeString and wipeBytes
 * cleanse storage that this copy owns alone before clearing it.
 */
#include "PasswordCodec.h"

#include "Base64Stream.h"
#include "NonceSource.h"
#include "OfbStream.h"
#include "Seal.h"

#include <QBuffer>
#include <QIODevice>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <stdexcept>

namespace quorvel {

namespace {

constexpr qint64 StreamChunk = 1024;

} // namespace

// --- PasswordCodec -------------------------------------------------------

PasswordCodec::~PasswordCodec()
{
    burn();
    wipeString(m_password);
}

// The password becomes its UTF-16LE bytes. Exactly 32 bytes, i.e. sixteen UTF-16 units, are used
// as the key unchanged. Any other length is hashed with SHA-1: the 20-byte digest fills key bytes
// 0 to 19, and its first 12 bytes fill bytes 20 to 31 again.
std::array<unsigned char, PasswordCodec::KeySize> PasswordCodec::deriveKey(const QString& password)
{
    QByteArray utf16le;
    utf16le.reserve(password.size() * 2);
    for (const QChar unit : password) {
        utf16le.append(static_cast<char>(unit.unicode() & 0xFF));
        utf16le.append(static_cast<char>(unit.unicode() >> 8));
    }
    std::array<unsigned char, KeySize> key {};
    if (utf16le.size() == KeySize) {
        std::memcpy(key.data(), utf16le.constData(), KeySize);
    } else {
        unsigned char digest[20];
        unsigned int digestLength = 0;
        // On failure the byte copy of the password is wiped before throwing.
        if (EVP_Digest(utf16le.constData(), utf16le.size(), digest, &digestLength, EVP_sha1(), nullptr) != 1) {
            wipeBytes(utf16le);
            throw std::runtime_error("Cannot hash the password");
        }
        std::memcpy(key.data(), digest, 20);
        std::memcpy(key.data() + 20, digest, 12);
        OPENSSL_cleanse(digest, sizeof digest);
    }
    wipeBytes(utf16le);
    return key;
}

void PasswordCodec::setPassword(const QString& password)
{
    if (password.isEmpty()) {
        throw std::invalid_argument("Empty password");
    }
    // The stored password is wiped first, then replaced by a detached copy that owns its storage,
    // so that wipeString can cleanse it later. The old key is burnt before the new one is derived.
    wipeString(m_password);
    m_password = password;
    m_password.detach();
    burn();
    m_key = deriveKey(m_password);
    m_hasKey = true;
}

void PasswordCodec::ensureKey()
{
    if (!m_hasKey) {
        // A copy is passed because setPassword wipes m_password before assigning it. If no
        // password was ever set, the copy is empty and setPassword throws std::invalid_argument.
        setPassword(QString(m_password));
    }
}

void PasswordCodec::burn()
{
    OPENSSL_cleanse(m_key.data(), m_key.size());
    m_hasKey = false;
}

std::unique_ptr<OfbStream> PasswordCodec::createStream(const QByteArray& nonce)
{
    ensureKey();
    return std::make_unique<OfbStream>(m_key, nonce);
}

std::unique_ptr<SealMac> PasswordCodec::createSealMac(const QByteArray& nonce)
{
    ensureKey();
    return std::make_unique<SealMac>(m_key, nonce);
}

void PasswordCodec::encryptStream(QIODevice& plain, QIODevice& cipher)
{
    plain.seek(0);
    // An empty plaintext writes nothing, not even the nonce; decryptStream reads such empty output
    // back as nothing.
    if (plain.atEnd()) {
        return;
    }
    const QByteArray nonce = NonceSource::instance().read(NonceSize);
    const auto stream = createStream(nonce);
    if (cipher.write(nonce) != NonceSize) {
        throw std::runtime_error("Cannot write the ciphertext");
    }
    char in[StreamChunk];
    char out[StreamChunk];
    qint64 got;
    while ((got = plain.read(in, StreamChunk)) > 0) {
        stream->process(in, out, got);
        if (cipher.write(out, got) != got) {
            throw std::runtime_error("Cannot write the ciphertext");
        }
    }
    // Only the input buffer, which holds plaintext here, is cleansed; out holds ciphertext.
    OPENSSL_cleanse(in, sizeof in);
    if (got < 0) {
        throw std::runtime_error("Cannot read the plaintext");
    }
}

void PasswordCodec::decryptStream(QIODevice& plain, QIODevice& cipher)
{
    cipher.seek(0);
    const QByteArray nonce = cipher.read(NonceSize);
    // A device shorter than the nonce, or holding only the nonce, yields no plaintext.
    if (nonce.size() < NonceSize || cipher.atEnd()) {
        return;
    }
    const auto stream = createStream(nonce);
    char in[StreamChunk];
    char out[StreamChunk];
    qint64 got;
    while ((got = cipher.read(in, StreamChunk)) > 0) {
        stream->process(in, out, got);
        if (plain.write(out, got) != got) {
            throw std::runtime_error("Cannot write the plaintext");
        }
    }
    // Here out holds the plaintext, so it is the buffer that is cleansed.
    OPENSSL_cleanse(out, sizeof out);
    if (got < 0) {
        throw std::runtime_error("Cannot read the ciphertext");
    }
}

QString PasswordCodec::base64Encode(QIODevice& bytes)
{
    bytes.seek(0);
    Base64StreamEncoder encoder;
    QByteArray text;
    text.reserve(Base64StreamEncoder::encodedLength(bytes.size()));
    // The size 3 * 1024 is a multiple of three, so each full read is a whole number of three-byte
    // groups.
    char chunk[3 * 1024];
    qint64 got;
    while ((got = bytes.read(chunk, sizeof chunk)) > 0) {
        encoder.encode(chunk, got, text);
    }
    if (got < 0) {
        throw std::runtime_error("Cannot read the bytes to encode");
    }
    encoder.finish(text);
    return QString::fromLatin1(text);
}

void PasswordCodec::base64Decode(const QString& text, QIODevice& bytes)
{
    // Characters beyond Latin-1 are outside the alphabet; any non-alphabet
    // byte serves as their stand-in.
    QByteArray chars(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        // Each UTF-16 unit maps to exactly one byte, so the decoder sees one byte per character,
        // and the whole text is decoded in memory.
        chars[i] = unit < 0x80 ? static_cast<char>(unit) : '\x80';
    }
    Base64StreamDecoder decoder;
    QByteArray decoded;
    decoder.decode(chars.constData(), chars.size(), decoded);
    decoder.finish();
    if (bytes.write(decoded) != decoded.size()) {
        throw std::runtime_error("Cannot write the decoded bytes");
    }
}

void wipeString(QString& text)
{
    if (!text.isEmpty()) {
        // Only wipe storage we own alone; a shared copy belongs to others too.
        if (text.isDetached()) {
            // A shared string is still cleared, which only drops this copy's reference; the other
            // holders keep their characters.
            OPENSSL_cleanse(text.data(), text.size() * sizeof(QChar));
        }
        text.clear();
    }
}

void wipeBytes(QByteArray& bytes)
{
    if (!bytes.isEmpty()) {
        if (bytes.isDetached()) {
            OPENSSL_cleanse(bytes.data(), bytes.size());
        }
        bytes.clear();
    }
}

} // namespace quorvel
