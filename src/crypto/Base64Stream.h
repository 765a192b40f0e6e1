#pragma once

#include <QByteArray>

namespace quorvel {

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

} // namespace quorvel
