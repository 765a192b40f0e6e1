#pragma once

#include <QByteArray>

#include <array>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

namespace quorvel {

// AES-256 in OFB mode with the key stream kept across calls, so that data can
// be processed in chunks of any size with the same result.
class OfbStream
{
public:
    OfbStream(const std::array<unsigned char, 32>& key, const QByteArray& nonce);
    ~OfbStream();
    OfbStream(const OfbStream&) = delete;
    OfbStream& operator=(const OfbStream&) = delete;

    void process(const char* in, char* out, qint64 length);

private:
    EVP_CIPHER_CTX* m_ctx;
};

} // namespace quorvel
