/*
 * Supplies nonce bytes from a 64-bit linear congruential generator seeded from OpenSSL's random
 * bytes, with a cycle counter or clock as fallback. step advances the state and unpacks it
 * little-endian into an 8-byte buffer that read drains. seedForNonce inverts one step, so a test
 * can seed the generator to reproduce a known nonce.
 */
#include "NonceSource.h"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <chrono>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

namespace quorvel {
namespace {

constexpr std::uint64_t LcgMultiplier = 6364136223846793005ULL;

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
        // When OpenSSL gives no random bytes, the seed falls back to the counter.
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
        // Each pass doubles the number of correct low bits. x = a starts with 3 for an odd a, so
        // six passes go beyond 64.
        x *= 2 - a * x;
    }
    return x;
}

} // namespace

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
    // Undoes step's state * M + 1, so seeding with this value and then stepping makes the nonce's
    // first 8 bytes the state.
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
    // Refills once the buffer is spent, so an 8-byte read uses exactly one state and the next read
    // starts on a fresh one.
    if (m_available == 0) {
        step();
    }
    return out;
}

} // namespace quorvel
