/*
 * Computes and checks the seal of a container. sealKey derives a per-package HMAC key from the AES
 * key and nonce with HKDF, and SealMac wraps an HMAC-SHA-256 context keyed with it. sealEntry
 * serialises a finished tag. SealCheck feeds a SealMac all plaintext except a held-back tail of
 * SealEntrySize bytes, while addEntry notes where the first entry named seal starts. finish then
 * requires that entry to be exactly the tail and compares its tag in constant time.
 */
#include "Seal.h"

#include "NamedValueContainer.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <cstring>
#include <stdexcept>

namespace quorvel {

namespace {

// Names the purpose and the version of the seal key: a later kind of seal gets keys of its own.
constexpr char SealKeyInfo[] = "quorvel seal v1";

[[noreturn]] void fail(const char* what)
{
    throw std::runtime_error(std::string("cannot compute the seal: ") + what);
}

std::array<unsigned char, 32> sealKey(const std::array<unsigned char, 32>& aesKey, const QByteArray& nonce)
{
    EVP_KDF* kdf = EVP_KDF_fetch(nullptr, "HKDF", nullptr);
    if (!kdf) {
        fail("HKDF is not available");
    }
    EVP_KDF_CTX* ctx = EVP_KDF_CTX_new(kdf);
    // The context holds its own reference to the algorithm, so the fetched handle can be released
    // at once.
    EVP_KDF_free(kdf);
    if (!ctx) {
        fail("out of memory");
    }
    char digest[] = "SHA256";
    // The AES key is the input key material, the nonce the salt, and SealKeyInfo the info, without
    // its terminating zero.
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_KEY, const_cast<unsigned char*>(aesKey.data()), aesKey.size()),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<char*>(nonce.constData()),
                                          static_cast<size_t>(nonce.size())),
        OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_INFO, const_cast<char*>(SealKeyInfo), sizeof SealKeyInfo - 1),
        OSSL_PARAM_construct_end(),
    };
    std::array<unsigned char, 32> key {};
    const int derived = EVP_KDF_derive(ctx, key.data(), key.size(), params);
    EVP_KDF_CTX_free(ctx);
    if (derived != 1) {
        fail("HKDF failed");
    }
    return key;
}

bool isSealName(const QByteArray& name)
{
    // Only the four ASCII letters in any case lower to "seal".
    return name.size() == SealEntryName.size() && name.toLower() == SealEntryName;
}

} // namespace

SealMac::SealMac(const std::array<unsigned char, 32>& aesKey, const QByteArray& nonce)
{
    std::array<unsigned char, 32> key = sealKey(aesKey, nonce);
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    if (!mac) {
        OPENSSL_cleanse(key.data(), key.size());
        fail("HMAC is not available");
    }
    m_ctx = EVP_MAC_CTX_new(mac);
    EVP_MAC_free(mac);
    char digest[] = "SHA256";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
        OSSL_PARAM_construct_end(),
    };
    const bool ready = m_ctx && EVP_MAC_init(m_ctx, key.data(), key.size(), params) == 1;
    // The local key is cleansed on the success and the failure path alike; the MAC context keeps
    // what it needs.
    OPENSSL_cleanse(key.data(), key.size());
    if (!ready) {
        // A throwing constructor runs no destructor, so the context is freed here.
        EVP_MAC_CTX_free(m_ctx);
        fail("HMAC-SHA-256 cannot be set up");
    }
}

SealMac::~SealMac()
{
    EVP_MAC_CTX_free(m_ctx); // also cleanses the key
}

void SealMac::update(const char* data, qint64 length)
{
    if (length > 0 && EVP_MAC_update(m_ctx, reinterpret_cast<const unsigned char*>(data), length) != 1) {
        fail("HMAC update failed");
    }
}

SealTag SealMac::finalTag()
{
    SealTag tag {};
    size_t written = 0;
    if (EVP_MAC_final(m_ctx, tag.data(), &written, tag.size()) != 1 || written != tag.size()) {
        fail("HMAC final failed");
    }
    return tag;
}

QByteArray sealEntry(const SealTag& tag)
{
    return NamedValueContainer::entryHeader(SealEntryName, ValueTypeStream, SealTagSize)
        + QByteArray(reinterpret_cast<const char*>(tag.data()), SealTagSize);
}

SealCheck::SealCheck(std::unique_ptr<SealMac> mac)
    : m_mac(std::move(mac))
{
    // Between calls the tail holds at most 48 + 47 = 95 bytes, so this reservation of 96 avoids
    // reallocating.
    m_tail.reserve(2 * SealEntrySize);
}

SealCheck::~SealCheck()
{
    if (!m_tail.isEmpty()) {
        OPENSSL_cleanse(m_tail.data(), m_tail.size());
    }
}

void SealCheck::plaintext(const char* data, qint64 length)
{
    m_total += length;
    // Here the chunk supplies the whole new tail: the old tail and all but the chunk's last 48
    // bytes are hashed. For example, a 48-byte tail and a 100-byte chunk hash 48 + 52 bytes and
    // keep the last 48.
    if (length >= SealEntrySize) {
        m_mac->update(m_tail.constData(), m_tail.size());
        m_mac->update(data, length - SealEntrySize);
        m_tail.resize(SealEntrySize);
        std::memcpy(m_tail.data(), data + length - SealEntrySize, SealEntrySize);
        return;
    }
    // For a shorter chunk, whatever pushes the tail past 48 bytes is hashed from its front. For
    // example, a 48-byte tail plus 10 bytes gives 58 bytes; the first 10 are hashed and 48 are
    // kept. Before 48 bytes have been seen, nothing is hashed.
    m_tail.append(data, length);
    const qint64 surplus = m_tail.size() - SealEntrySize;
    if (surplus > 0) {
        m_mac->update(m_tail.constData(), surplus);
        m_tail.remove(0, surplus);
    }
}

void SealCheck::addEntry(const QByteArray& name, qint32 valueType, qint64 dataLength, qint64 entryStart)
{
    // A later entry with the same name leaves the first one recorded, and the first one's position
    // then fails the check in finish.
    if (!m_sealSeen && isSealName(name)) {
        m_sealSeen = true;
        m_sealType = valueType;
        m_sealLength = dataLength;
        m_sealStart = entryStart;
    }
}

SealStatus SealCheck::finish(bool complete)
{
    const auto wipeTail = [this] {
        OPENSSL_cleanse(m_tail.data(), m_tail.size());
        m_tail.clear();
    };
    if (!complete) {
        wipeTail();
        return SealStatus::Broken;
    }
    if (!m_sealSeen) {
        wipeTail();
        return SealStatus::NotVerified;
    }
    // The seal must be a stream of exactly one tag, and nothing may follow it.
    if (m_sealType != ValueTypeStream || m_sealLength != SealTagSize || m_sealStart != m_total - SealEntrySize
        || m_tail.size() != SealEntrySize) {
        wipeTail();
        return SealStatus::Broken;
    }
    // The tail is exactly the seal entry, so everything before it has been hashed. The stored tag
    // is the tail's last 32 bytes, after the 16-byte header.
    const SealTag expected = m_mac->finalTag();
    const bool same
        = CRYPTO_memcmp(expected.data(), m_tail.constData() + SealEntrySize - SealTagSize, SealTagSize) == 0;
    wipeTail();
    return same ? SealStatus::Verified : SealStatus::Broken;
}

} // namespace quorvel
