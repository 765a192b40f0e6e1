#pragma once

#include <QByteArray>

#include <array>
#include <memory>

typedef struct evp_mac_ctx_st EVP_MAC_CTX;

namespace quorvel {

// The seal: one more stream entry, "seal", appended last to a container. It holds an HMAC-SHA-256 over every
// byte of the serialised container before it, under a key drawn from the AES key and the package's nonce with
// HKDF-SHA-256, so that no key serves two purposes and no two packages share a MAC key. Readers that know
// nothing of seals look entries up by name and skip it.
enum class SealStatus {
    NotChecked, // nothing was opened, or it failed before its content could be judged (a wrong password)
    Verified, // sealed, and unchanged since it was packed
    NotVerified, // no seal (an older program, or the seal turned off)
    Refused, // no seal, and only sealed input is accepted
    Broken, // changed or damaged after it was packed
};

inline const QByteArray SealEntryName = QByteArrayLiteral("seal");
constexpr int SealTagSize = 32;
// Name length, name, type, data length and the tag.
constexpr qint64 SealEntrySize = 4 + 4 + 4 + 4 + SealTagSize;

using SealTag = std::array<unsigned char, SealTagSize>;

// HMAC-SHA-256 of a container's bytes under the seal key of one package.
class SealMac
{
public:
    SealMac(const std::array<unsigned char, 32>& aesKey, const QByteArray& nonce);
    ~SealMac();
    SealMac(const SealMac&) = delete;
    SealMac& operator=(const SealMac&) = delete;

    void update(const char* data, qint64 length);
    SealTag finalTag();

private:
    EVP_MAC_CTX* m_ctx = nullptr;
};

// The serialised seal entry for a tag.
QByteArray sealEntry(const SealTag& tag);

// Judges a container's seal while its plaintext streams past. The two halves may run on two threads, one each:
// plaintext() sees every byte in order (it hashes all but the last SealEntrySize bytes seen, the only place a
// valid seal can be), Entry() sees the start of every entry. finish() runs once both are done.
class SealCheck
{
public:
    explicit SealCheck(std::unique_ptr<SealMac> mac);
    ~SealCheck();
    SealCheck(const SealCheck&) = delete;
    SealCheck& operator=(const SealCheck&) = delete;

    void plaintext(const char* data, qint64 length);
    void addEntry(const QByteArray& name, qint32 valueType, qint64 dataLength, qint64 entryStart);
    // complete: the container ended on an entry boundary.
    SealStatus finish(bool complete);

private:
    // Hashing half.
    std::unique_ptr<SealMac> m_mac;
    QByteArray m_tail; // the last bytes seen, not hashed yet
    qint64 m_total = 0;
    // Entry half: the first entry named "seal".
    bool m_sealSeen = false;
    qint32 m_sealType = 0;
    qint64 m_sealLength = 0;
    qint64 m_sealStart = 0;
};

} // namespace quorvel
