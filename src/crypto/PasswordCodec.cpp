#include "PasswordCodec.h"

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

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define QUORVEL_SSSE3_ARMOUR 1
#endif

namespace quorvel {

namespace {

constexpr std::uint64_t LcgMultiplier = 6364136223846793005ULL;
constexpr qint64 StreamChunk = 1024;

std::uint64_t timeStampCounter()
{
#if defined(__x86_64__) || defined(__i386__)
    return __rdtsc();
#else
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
#endif
}

std::uint64_t osRandomSeed()
{
    unsigned char bytes[8];
    if (RAND_bytes(bytes, sizeof bytes) != 1) {
        return timeStampCounter();
    }
    std::uint64_t seed = 0;
    for (int i = 7; i >= 0; --i) {
        seed = (seed << 8) | bytes[i];
    }
    OPENSSL_cleanse(bytes, sizeof bytes);
    return seed;
}

// Multiplicative inverse modulo 2^64 of an odd number (Newton iteration).
std::uint64_t inverseMod64(std::uint64_t a)
{
    std::uint64_t x = a;
    for (int i = 0; i < 6; ++i) {
        x *= 2 - a * x;
    }
    return x;
}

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

// --- NonceSource ---------------------------------------------------------

NonceSource& NonceSource::instance()
{
    static NonceSource source;
    return source;
}

NonceSource::NonceSource()
{
    m_state = osRandomSeed();
    step();
}

void NonceSource::seedForTesting(std::uint64_t seed)
{
    m_state = seed;
    step();
}

std::uint64_t NonceSource::seedForNonce(const QByteArray& nonce)
{
    std::uint64_t next = 0;
    for (int i = qMin<int>(nonce.size(), 8) - 1; i >= 0; --i) {
        next = (next << 8) | static_cast<unsigned char>(nonce[i]);
    }
    return (next - 1) * inverseMod64(LcgMultiplier);
}

void NonceSource::step()
{
    m_state = m_state * LcgMultiplier + 1;
    for (int i = 0; i < 8; ++i) {
        m_buffer[i] = static_cast<unsigned char>(m_state >> (8 * i));
    }
    m_available = 8;
}

QByteArray NonceSource::read(int count)
{
    QByteArray out;
    out.reserve(count);
    while (out.size() < count) {
        if (m_available == 0) {
            step();
        }
        out.append(static_cast<char>(m_buffer[8 - m_available]));
        --m_available;
    }
    if (m_available == 0) {
        step();
    }
    return out;
}

// --- OfbStream ------------------------------------------------------------

OfbStream::OfbStream(const std::array<unsigned char, 32>& key, const QByteArray& nonce)
    : m_ctx(EVP_CIPHER_CTX_new())
{
    unsigned char iv[16] = {};
    std::memcpy(iv, nonce.constData(), qMin<qsizetype>(nonce.size(), 8));
    if (!m_ctx || EVP_EncryptInit_ex(m_ctx, EVP_aes_256_ofb(), nullptr, key.data(), iv) != 1) {
        EVP_CIPHER_CTX_free(m_ctx);
        throw std::runtime_error("Cannot initialise the cipher");
    }
}

OfbStream::~OfbStream()
{
    EVP_CIPHER_CTX_free(m_ctx); // also cleanses the key schedule
}

void OfbStream::process(const char* in, char* out, qint64 length)
{
    while (length > 0) {
        const int part = static_cast<int>(qMin<qint64>(length, INT_MAX / 2));
        int written = 0;
        if (EVP_EncryptUpdate(m_ctx, reinterpret_cast<unsigned char*>(out), &written,
                              reinterpret_cast<const unsigned char*>(in), part)
                != 1
            || written != part) {
            throw std::runtime_error("Cipher failure");
        }
        in += part;
        out += part;
        length -= part;
    }
}

// --- Base64 ---------------------------------------------------------------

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

// --- PasswordCodec -------------------------------------------------------

PasswordCodec::~PasswordCodec()
{
    burn();
    wipeString(m_password);
}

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
    OPENSSL_cleanse(in, sizeof in);
    if (got < 0) {
        throw std::runtime_error("Cannot read the plaintext");
    }
}

void PasswordCodec::decryptStream(QIODevice& plain, QIODevice& cipher)
{
    cipher.seek(0);
    const QByteArray nonce = cipher.read(NonceSize);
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
