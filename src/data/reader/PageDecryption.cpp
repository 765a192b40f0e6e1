/*
 * Turns an encrypted database file into its plaintext image in place. decryptPages takes page 1's
 * first 16 bytes as the salt, and deriveKeys turns the password, or a raw hex key, into an AES-256
 * key and then an HMAC key. PageCipher checks each 1024-byte page's HMAC-SHA1 before decrypting it
 * with AES-256-CBC. Once every page passes, the salt is overwritten with the plain header text and
 * checkHeader compares the declared page layout with the encryption's. PageCipher only references
 * its Keys, which wipe themselves on destruction, so the Keys must outlive the cipher.
 */
#include "PageDecryption.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <memory>

namespace quorvel::readdb {
namespace {

// decryptPages writes this over the salt, and only after every page has passed its check.
const char kPlainHeader[kSaltSize] = "SQLite format 3"; // with its closing NUL: 16 bytes

struct CipherContextFree
{
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
struct MacFree
{
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
};
struct MacContextFree
{
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

using Key = std::array<unsigned char, 32>;

// Keys are wiped when they go.
struct Keys
{
    Key cipher {};
    Key hmac {};
    ~Keys()
    {
        OPENSSL_cleanse(cipher.data(), cipher.size());
        OPENSSL_cleanse(hmac.data(), hmac.size());
    }
};

[[noreturn]] void refuse(RefusalKind kind, const std::string& reason)
{
    throw Refusal {kind, reason};
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// x'<64 hex digits>': the key itself, no derivation.
bool rawKey(const std::string& password, Key& key)
{
    // 67 characters are the two of x', 64 hex digits and the closing quote.
    if (password.size() != 67 || password.compare(0, 2, "x'") != 0 || password.back() != '\'')
        return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const int high = hexDigit(password[2 + 2 * i]);
        const int low = hexDigit(password[3 + 2 * i]);
        if (high < 0 || low < 0)
            return false;
        // For example, the digits a3 give 10 * 16 + 3 = 163.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

void deriveKeys(const std::string& password, const unsigned char* salt, Keys& keys)
{
    // A raw key skips PBKDF2 entirely. Either way, the HMAC key is then derived from the cipher
    // key, not from the password.
    if (!rawKey(password, keys.cipher)
        && !PKCS5_PBKDF2_HMAC_SHA1(password.data(), int(password.size()), salt, kSaltSize, kKeyDerivationRounds,
                                   int(keys.cipher.size()), keys.cipher.data()))
        refuse(RefusalKind::DoesNotOpen, "its key cannot be derived");
    unsigned char hmacSalt[kSaltSize];
    // XORing each salt byte with the mask makes the HMAC key's salt differ from the cipher key's
    // salt.
    for (int i = 0; i < kSaltSize; ++i)
        hmacSalt[i] = salt[i] ^ kHmacSaltMask;
    if (!PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(keys.cipher.data()), int(keys.cipher.size()), hmacSalt,
                                kSaltSize, kHmacKeyRounds, int(keys.hmac.size()), keys.hmac.data()))
        refuse(RefusalKind::DoesNotOpen, "its key cannot be derived");
}

class PageCipher
{
public:
    explicit PageCipher(const Keys& keys)
        : m_keys(keys)
        , m_cipher(EVP_CIPHER_CTX_new())
        , m_mac(EVP_MAC_fetch(nullptr, OSSL_MAC_NAME_HMAC, nullptr))
        , m_macContext(m_mac ? EVP_MAC_CTX_new(m_mac.get()) : nullptr)
    {
        char digest[] = "SHA1";
        const OSSL_PARAM parameters[]
            = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0), OSSL_PARAM_construct_end()};
        // The IV is left unset here because decrypt supplies each page's own IV. Padding is off
        // because every page's content is whole AES blocks: 976 bytes is 61 blocks, and page 1's
        // 960 bytes is 60.
        if (!m_cipher || !m_macContext
            || !EVP_DecryptInit_ex(m_cipher.get(), EVP_aes_256_cbc(), nullptr, keys.cipher.data(), nullptr)
            || !EVP_CIPHER_CTX_set_padding(m_cipher.get(), 0)
            || !EVP_MAC_CTX_set_params(m_macContext.get(), parameters))
            refuse(RefusalKind::DoesNotOpen, "its decryption cannot be set up");
    }

    // Checks and decrypts one page in place; false when its HMAC does not match.
    bool decrypt(unsigned char* page, std::uint32_t number)
    {
        // Page 1's salt is neither authenticated nor decrypted, so its content is 1024 - 48 - 16 =
        // 960 bytes.
        const int offset = number == 1 ? kSaltSize : 0;
        const int size = kPageSize - kReservedBytes - offset;
        unsigned char* content = page + offset;
        const unsigned char* iv = page + kPageSize - kReservedBytes;
        const unsigned char* storedHmac = iv + kIvSize;
        const unsigned char numberBytes[4]
            = {static_cast<unsigned char>(number), static_cast<unsigned char>(number >> 8),
               static_cast<unsigned char>(number >> 16), static_cast<unsigned char>(number >> 24)};
        unsigned char hmac[EVP_MAX_MD_SIZE];
        std::size_t hmacSize = 0;
        // EVP_MAC_init with the key resets the context for each page. The MAC covers the encrypted
        // content together with the IV that directly follows it, then the page number in
        // little-endian order, so a page moved to another position fails. CRYPTO_memcmp compares
        // in constant time.
        if (!EVP_MAC_init(m_macContext.get(), m_keys.hmac.data(), m_keys.hmac.size(), nullptr)
            || !EVP_MAC_update(m_macContext.get(), content, std::size_t(size + kIvSize))
            || !EVP_MAC_update(m_macContext.get(), numberBytes, sizeof numberBytes)
            || !EVP_MAC_final(m_macContext.get(), hmac, &hmacSize, sizeof hmac) || hmacSize != std::size_t(kHmacSize)
            || CRYPTO_memcmp(hmac, storedHmac, kHmacSize) != 0)
            return false;
        // The plaintext goes to a separate buffer first, so a failed decryption leaves the page
        // untouched. The buffer is wiped after it is copied back.
        std::array<unsigned char, kPageSize> plain {};
        int written = 0;
        // Passing only the IV keeps the cipher and key that the constructor set.
        if (!EVP_DecryptInit_ex(m_cipher.get(), nullptr, nullptr, nullptr, iv)
            || !EVP_DecryptUpdate(m_cipher.get(), plain.data(), &written, content, size) || written != size)
            return false;
        std::memcpy(content, plain.data(), std::size_t(size));
        OPENSSL_cleanse(plain.data(), plain.size());
        return true;
    }

private:
    const Keys& m_keys;
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> m_cipher;
    std::unique_ptr<EVP_MAC, MacFree> m_mac;
    std::unique_ptr<EVP_MAC_CTX, MacContextFree> m_macContext;
};

// The decrypted header from its 16th byte on: page size (2 bytes, big-endian) and, at 20, the reserved bytes.
void checkHeader(std::string& image)
{
    const auto* header = reinterpret_cast<const unsigned char*>(image.data());
    // For example, bytes 0x04 0x00 give 1024.
    const int pageSize = (header[16] << 8) | header[17];
    if (pageSize != kPageSize || header[20] != kReservedBytes)
        refuse(RefusalKind::NotExpected, "declares pages of another size than its encryption uses");
}

} // namespace

void decryptPages(std::string& image, const std::string& password)
{
    if (password.empty() || image.empty())
        return; // a plain database; an empty file is an empty database, which the schema check refuses
    // The file must consist of whole pages, because the page loop ignores any trailing bytes.
    if (image.size() % kPageSize != 0)
        refuse(RefusalKind::DoesNotOpen,
               "is no encrypted database (its size is no multiple of " + std::to_string(kPageSize) + " bytes)");
    auto* bytes = reinterpret_cast<unsigned char*>(image.data());
    Keys keys;
    deriveKeys(password, bytes, keys);
    PageCipher cipher(keys);
    const std::size_t pages = image.size() / kPageSize;
    for (std::size_t index = 0; index < pages; ++index) {
        // Page numbers start at 1, matching the number inside each page's HMAC.
        if (cipher.decrypt(bytes + index * kPageSize, std::uint32_t(index + 1)))
            continue;
        // A failure on the first page means a wrong key or no database at all. A failure on a
        // later page, after the key has been proven, means the file was altered.
        if (index == 0)
            refuse(RefusalKind::DoesNotOpen, "does not open with this password, or is no database");
        refuse(RefusalKind::NotExpected,
               "page " + std::to_string(index + 1) + " was damaged or changed (its check value does not match)");
    }
    std::memcpy(bytes, kPlainHeader, kSaltSize);
    checkHeader(image);
}

void prepareDecryption()
{
    // One page under a key of zeros: loads the providers, the cipher and the MAC.
    Keys keys;
    std::array<unsigned char, kPageSize> page {};
    PageCipher cipher(keys);
    // The result is ignored, since only loading matters. Page 2 avoids the salt offset.
    cipher.decrypt(page.data(), 2);
    Key derived {};
    // This call makes PBKDF2 load its digest as well.
    PKCS5_PBKDF2_HMAC_SHA1("", 0, page.data(), kSaltSize, 1, int(derived.size()), derived.data());
}

} // namespace quorvel::readdb
