#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace quorvel {

// A source of independent, uniformly distributed 32-bit words.
class IRandomSource
{
public:
    virtual ~IRandomSource() = default;
    virtual std::uint32_t next32() = 0;
};

// Words from the operating system's cryptographic generator through OpenSSL; raises std::runtime_error when the
// generator cannot deliver.
class CryptoRandomSource final : public IRandomSource
{
public:
    CryptoRandomSource();
    ~CryptoRandomSource() override;
    std::uint32_t next32() override;

private:
    void refill();

    std::array<std::uint32_t, 64> m_buffer {};
    std::size_t m_next;
};

// A uniform integer in [0, bound) by rejection sampling: words from the top partial block of 2^32 are drawn again,
// so no value is favoured (a plain modulo would be). bound must be at least 1.
std::uint32_t uniformBelow(IRandomSource& source, std::uint32_t bound);

// The four character classes a generated password draws from: lower case, upper case, digits, signs. Look-alike
// characters are left out; "-" stands twice among the signs and is drawn twice as often.
inline constexpr std::array<QStringView, 4> kPasswordAlphabets {
    u"abcdefghijkmnpqrstuvwxyz",
    u"ABCDEFGHJKLMNPQRSTUVWXYZ",
    u"123456789",
    u"?=+-@#%_:;,-*<>&",
};

// A new password whose length is lower plus a uniform number in [0, upper - lower) (lower when upper <= lower).
// Each character picks a class uniformly, then a uniform entry of that class. No class is enforced.
QString generatePassword(int lower, int upper, IRandomSource& source);
// The same from the cryptographic generator.
QString generatePassword(int lower, int upper);

// The bounds every caller passes: 18 to 24 characters.
inline constexpr int kGeneratedPasswordLower = 18;
inline constexpr int kGeneratedPasswordUpper = 25;

} // namespace quorvel
