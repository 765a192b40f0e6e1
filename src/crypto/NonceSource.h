#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

namespace quorvel {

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

} // namespace quorvel
