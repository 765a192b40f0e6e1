#include "Base64Stream.h"

#include <openssl/evp.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define QUORVEL_SSSE3_ARMOUR 1
#endif

namespace quorvel {
namespace {

// Decoding table of the armour: alphabet characters map to their value,
// "=" to PadMark, anything else to zero (the content check above us fails).
constexpr signed char PadMark = -1;
struct DecodeTable
{
    signed char value[256];
    bool isAlphabet[256];
    constexpr DecodeTable()
        : value()
        , isAlphabet()
    {
        constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int i = 0; i < 64; ++i) {
            value[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
            isAlphabet[static_cast<unsigned char>(alphabet[i])] = true;
        }
        value[static_cast<unsigned char>('=')] = PadMark;
    }
};
constexpr DecodeTable Decoding;

// The same values shifted into place for each position of a group, so that a
// group of four decodes with four lookups and one OR. "=" sets the top bit.
struct ShiftedDecodeTables
{
    std::uint32_t position[4][256];
    constexpr ShiftedDecodeTables()
        : position()
    {
        for (int p = 0; p < 4; ++p) {
            for (int c = 0; c < 256; ++c) {
                const signed char value = Decoding.value[c];
                position[p][c] = value == PadMark ? 0x80000000u : static_cast<std::uint32_t>(value) << (18 - 6 * p);
            }
        }
    }
};
constexpr ShiftedDecodeTables Shifted;

// Encoding table of the armour: the two characters of each 12-bit value, so
// that three bytes take two lookups.
struct PairEncodeTable
{
    char pair[4096][2] {};
    constexpr PairEncodeTable()
    {
        constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        for (int v = 0; v < 4096; ++v) {
            pair[v][0] = alphabet[v >> 6];
            pair[v][1] = alphabet[v & 63];
        }
    }
};

constexpr PairEncodeTable Pairs;

// Encodes whole groups of three bytes; `dest` takes four characters a group.
void encodeGroupsScalar(const unsigned char* bytes, qint64 groups, char* dest)
{
    for (qint64 g = 0; g < groups; ++g, bytes += 3, dest += 4) {
        const std::uint32_t bits = (std::uint32_t(bytes[0]) << 16) | (std::uint32_t(bytes[1]) << 8) | bytes[2];
        std::memcpy(dest, Pairs.pair[bits >> 12], 2);
        std::memcpy(dest + 2, Pairs.pair[bits & 0xfff], 2);
    }
}

// Decodes whole groups of four characters with the format's rules; returns the bytes written to dest (at most
// three a group).
qsizetype decodeGroupsScalar(const unsigned char* chars, qint64 groups, unsigned char* dest)
{
    qsizetype produced = 0;
    for (qint64 g = 0; g < groups; ++g, chars += 4) {
        const std::uint32_t bits = Shifted.position[0][chars[0]] | Shifted.position[1][chars[1]]
            | Shifted.position[2][chars[2]] | Shifted.position[3][chars[3]];
        if (!(bits & 0x80000000u)) {
            dest[produced] = static_cast<unsigned char>(bits >> 16);
            dest[produced + 1] = static_cast<unsigned char>(bits >> 8);
            dest[produced + 2] = static_cast<unsigned char>(bits);
            produced += 3;
            continue;
        }
        // A "=" somewhere in the group: it ends the group; of the characters before it, k give k - 1 bytes.
        unsigned int value = 0;
        int taken = 0;
        while (taken < 4 && Decoding.value[chars[taken]] != PadMark) {
            value |= static_cast<unsigned int>(Decoding.value[chars[taken]]) << (18 - 6 * taken);
            ++taken;
        }
        for (int i = 0; i + 1 < taken; ++i) {
            dest[produced++] = static_cast<unsigned char>(value >> (16 - 8 * i));
        }
    }
    return produced;
}

#ifdef QUORVEL_SSSE3_ARMOUR
// The armour sixteen characters at a time where the processor can (nearly all can): twelve bytes become sixteen
// characters, and sixteen characters that are all of the alphabet become twelve bytes. Anything else (a "=", a
// character outside the alphabet) takes the group-by-group rules.

bool hasSsse3()
{
    static const bool supported = __builtin_cpu_supports("ssse3");
    return supported;
}

__attribute__((target("ssse3"))) qint64 encodeBlocksSsse3(const unsigned char* bytes, qint64 groups, char* dest)
{
    const __m128i spread = _mm_set_epi8(10, 11, 9, 10, 7, 8, 6, 7, 4, 5, 3, 4, 1, 2, 0, 1);
    const __m128i offsets = _mm_setr_epi8(65, 71, -4, -4, -4, -4, -4, -4, -4, -4, -4, -4, -19, -16, 0, 0);
    qint64 done = 0;
    // Each step reads sixteen bytes and uses twelve: it stops while four groups remain.
    for (; groups - done >= 6; done += 4, bytes += 12, dest += 16) {
        __m128i in = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), spread);
        const __m128i high = _mm_mulhi_epu16(_mm_and_si128(in, _mm_set1_epi32(0x0fc0fc00)), _mm_set1_epi32(0x04000040));
        const __m128i low = _mm_mullo_epi16(_mm_and_si128(in, _mm_set1_epi32(0x003f03f0)), _mm_set1_epi32(0x01000010));
        const __m128i values = _mm_or_si128(high, low);
        __m128i index = _mm_subs_epu8(values, _mm_set1_epi8(51));
        index = _mm_sub_epi8(index, _mm_cmpgt_epi8(values, _mm_set1_epi8(25)));
        const __m128i text = _mm_add_epi8(values, _mm_shuffle_epi8(offsets, index));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest), text);
    }
    return done;
}

// Returns the groups decoded; dest receives three bytes a group (and may be written four bytes further).
__attribute__((target("ssse3"))) qint64 decodeBlocksSsse3(const unsigned char* chars, qint64 groups,
                                                          unsigned char* dest, qsizetype& produced)
{
    const __m128i lowTable
        = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i highTable
        = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m128i rollTable = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i mask2F = _mm_set1_epi8(0x2f);
    const __m128i pack = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    qint64 done = 0;
    // The last store writes four bytes past its twelve: it stops while two groups remain.
    while (groups - done >= 6) {
        const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars));
        const __m128i highNibbles = _mm_and_si128(_mm_srli_epi32(text, 4), mask2F);
        const __m128i lowNibbles = _mm_and_si128(text, mask2F);
        const __m128i invalid
            = _mm_and_si128(_mm_shuffle_epi8(lowTable, lowNibbles), _mm_shuffle_epi8(highTable, highNibbles));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(invalid, _mm_setzero_si128())) != 0xffff) {
            const qsizetype got = decodeGroupsScalar(chars, 4, dest + produced);
            produced += got;
        } else {
            const __m128i roll = _mm_shuffle_epi8(rollTable, _mm_add_epi8(_mm_cmpeq_epi8(text, mask2F), highNibbles));
            const __m128i values = _mm_add_epi8(text, roll);
            const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
            const __m128i words = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + produced), _mm_shuffle_epi8(words, pack));
            produced += 12;
        }
        chars += 16;
        done += 4;
    }
    return done;
}
#endif

void encodeGroups(const unsigned char* bytes, qint64 groups, char* dest)
{
#ifdef QUORVEL_SSSE3_ARMOUR
    if (hasSsse3()) {
        const qint64 done = encodeBlocksSsse3(bytes, groups, dest);
        bytes += 3 * done;
        dest += 4 * done;
        groups -= done;
    }
#endif
    encodeGroupsScalar(bytes, groups, dest);
}

} // namespace

void Base64StreamEncoder::encode(const char* data, qint64 length, QByteArray& out)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (m_carryLength > 0) {
        while (m_carryLength < 3 && length > 0) {
            m_carry[m_carryLength++] = *bytes++;
            --length;
        }
        if (m_carryLength < 3) {
            return;
        }
        unsigned char encoded[5];
        EVP_EncodeBlock(encoded, m_carry, 3);
        out.append(reinterpret_cast<const char*>(encoded), 4);
        m_carryLength = 0;
    }
    const qint64 whole = length - length % 3;
    const qsizetype at = out.size();
    out.resize(at + 4 * (whole / 3));
    encodeGroups(bytes, whole / 3, out.data() + at);
    for (qint64 i = whole; i < length; ++i) {
        m_carry[m_carryLength++] = bytes[i];
    }
}

void Base64StreamEncoder::finish(QByteArray& out)
{
    if (m_carryLength == 0) {
        return;
    }
    unsigned char encoded[5];
    EVP_EncodeBlock(encoded, m_carry, m_carryLength);
    out.append(reinterpret_cast<const char*>(encoded), 4);
    m_carryLength = 0;
}

void Base64StreamDecoder::decodeGroup(const unsigned char* group, QByteArray& out)
{
    unsigned char bytes[3];
    out.append(reinterpret_cast<const char*>(bytes), decodeGroupsScalar(group, 1, bytes));
}

void Base64StreamDecoder::decode(const char* text, qint64 length, QByteArray& out)
{
    const auto* chars = reinterpret_cast<const unsigned char*>(text);
    qint64 at = 0;
    while (m_pendingLength > 0 && m_pendingLength < 4 && at < length) {
        m_pending[m_pendingLength++] = chars[at++];
        if (m_pendingLength == 4) {
            decodeGroup(m_pending, out);
            m_pendingLength = 0;
            break;
        }
    }
    const qint64 groups = (length - at) / 4;
    const qsizetype base = out.size();
    out.resize(base + groups * 3);
    auto* dest = reinterpret_cast<unsigned char*>(out.data()) + base;
    qsizetype produced = 0;
    qint64 done = 0;
#ifdef QUORVEL_SSSE3_ARMOUR
    if (hasSsse3()) {
        done = decodeBlocksSsse3(chars + at, groups, dest, produced);
        at += 4 * done;
    }
#endif
    produced += decodeGroupsScalar(chars + at, groups - done, dest + produced);
    at += 4 * (groups - done);
    out.resize(base + produced);
    for (; at < length; ++at) {
        m_pending[m_pendingLength++] = chars[at];
    }
}

} // namespace quorvel
