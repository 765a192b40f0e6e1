#pragma once

#include <QByteArray>
#include <QString>

#include "OfbStream.h"

#include <array>
#include <cstdint>
#include <memory>

class QIODevice;

namespace quorvel {

class SealMac;

// The password's key and the package cipher: key derivation, AES-256-OFB over whole streams, and the armour's
// Base64 for whole texts.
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
