/*
 * Builds passwords from a cryptographic random source. CryptoRandomSource fetches 64 words at a
 * time from OpenSSL and zeroes each word as it hands it out. uniformBelow turns those words into
 * unbiased indices by rejection. generatePassword uses it once for the length, then twice per
 * character: once for a class and once for an entry of that class.
 */
#include "PasswordGenerator.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <limits>
#include <stdexcept>

namespace quorvel {

CryptoRandomSource::CryptoRandomSource()
    : m_next(m_buffer.size())
{
}

// Unused words are part of what was drawn; they do not outlive the source.
CryptoRandomSource::~CryptoRandomSource()
{
    OPENSSL_cleanse(m_buffer.data(), sizeof(m_buffer));
}

void CryptoRandomSource::refill()
{
    if (RAND_bytes(reinterpret_cast<unsigned char*>(m_buffer.data()), int(sizeof(m_buffer))) != 1)
        throw std::runtime_error("the system's random generator did not deliver");
    m_next = 0;
}

std::uint32_t CryptoRandomSource::next32()
{
    // When refill throws, m_next stays at the end, so the next call tries again.
    if (m_next == m_buffer.size())
        refill();
    const std::uint32_t word = m_buffer[m_next];
    m_buffer[m_next++] = 0;
    return word;
}

std::uint32_t uniformBelow(IRandomSource& source, std::uint32_t bound)
{
    if (bound <= 1)
        return 0;
    // 2^32 mod bound, computed without 64-bit arithmetic: the words below 2^32 - excess split into equal blocks.
    const std::uint32_t excess = (std::numeric_limits<std::uint32_t>::max() % bound + 1) % bound;
    const std::uint32_t limit = std::numeric_limits<std::uint32_t>::max() - excess; // last accepted word
    std::uint32_t word;
    do {
        word = source.next32();
    } while (word > limit);
    return word % bound;
}

QString generatePassword(int lower, int upper, IRandomSource& source)
{
    const int spread = upper - lower;
    // With the default bounds 18 and 25, spread is 7, so the length is 18 plus 0 to 6, which is 18
    // to 24.
    const int length = lower + (spread > 0 ? int(uniformBelow(source, std::uint32_t(spread))) : 0);
    QString password;
    password.reserve(length);
    while (password.size() < length) {
        const QStringView alphabet = kPasswordAlphabets[uniformBelow(source, kPasswordAlphabets.size())];
        password.append(alphabet[uniformBelow(source, std::uint32_t(alphabet.size()))]);
    }
    return password;
}

QString generatePassword(int lower, int upper)
{
    CryptoRandomSource source;
    return generatePassword(lower, upper, source);
}

} // namespace quorvel
