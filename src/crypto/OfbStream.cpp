/*
 * Wraps an OpenSSL AES-256-OFB context that holds the key stream position between calls to
 * process, which both encrypts and decrypts.
 */
#include "OfbStream.h"

#include <openssl/evp.h>

#include <climits>
#include <stdexcept>

namespace quorvel {

OfbStream::OfbStream(const std::array<unsigned char, 32>& key, const QByteArray& nonce)
    : m_ctx(EVP_CIPHER_CTX_new())
{
    unsigned char iv[16] = {};
    // Only the first 8 nonce bytes are used; the rest of the 16-byte IV stays zero.
    std::memcpy(iv, nonce.constData(), qMin<qsizetype>(nonce.size(), 8));
    if (!m_ctx || EVP_EncryptInit_ex(m_ctx, EVP_aes_256_ofb(), nullptr, key.data(), iv) != 1) {
        // The destructor does not run when a constructor throws, so the context is freed here.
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
        // EVP_EncryptUpdate takes an int length, so long inputs are split into parts.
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

} // namespace quorvel
