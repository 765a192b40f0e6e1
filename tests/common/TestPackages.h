#pragma once

// Packages the tests make by hand: a container packed under a password (without a seal), a package with one
// character changed, and one with more entries than a received package may hold.
#include "NamedValueContainer.h"
#include "PackageStreams.h"
#include "PasswordCodec.h"

#include <QBuffer>
#include <QByteArray>

namespace quorvel::test {

inline QByteArray packageOf(const NamedValueContainer& container, const QString& password)
{
    QBuffer plain;
    plain.open(QIODevice::ReadWrite);
    container.saveToStream(plain);
    plain.seek(0);
    QBuffer cipher;
    cipher.open(QIODevice::ReadWrite);
    PasswordCodec codec;
    codec.setPassword(password);
    codec.encryptStream(plain, cipher);
    cipher.seek(0);
    return PasswordCodec::base64Encode(cipher).toLatin1();
}

// The character at `at` of the armour replaced by another of the alphabet: a valid package text, changed.
inline QByteArray withFlippedCharacter(QByteArray package, qsizetype at = 32)
{
    const QByteArray alphabet("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
    package[at] = alphabet.at(alphabet.indexOf(package.at(at)) ^ 0x10);
    return package;
}

inline QByteArray packageBeyondEntryLimit(const QString& password)
{
    NamedValueContainer many;
    many.writeValue(QVariant::fromValue<uchar>(3), "type");
    for (qint64 entry = 0; entry < PackageReader::EntryLimit; ++entry)
        many.writeValue(QVariant::fromValue<uchar>(0), "x");
    return packageOf(many, password);
}

} // namespace quorvel::test
