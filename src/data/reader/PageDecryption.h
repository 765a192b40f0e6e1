#pragma once

#include "ReadDbProtocol.h"

#include <string>

namespace quorvel::readdb {

// Why a file was not read: what the caller shows after the file's name.
struct Refusal
{
    RefusalKind kind;
    std::string reason;
};

// The layout in which our databases are stored encrypted: pages of 1024 bytes, each ending in 48 reserved bytes
// (a 16-byte IV, the 20-byte HMAC-SHA1 of the encrypted page, its IV and its number, and padding); page 1 starts
// with the 16-byte salt of the key derivation (PBKDF2-HMAC-SHA1, 64000 rounds) in place of the header's text.
constexpr int kPageSize = 1024;
constexpr int kReservedBytes = 48;
constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kKeyDerivationRounds = 64000;
constexpr int kHmacKeyRounds = 2;
constexpr unsigned char kHmacSaltMask = 0x3a;

// Turns the encrypted file into the plaintext image of its database, in place, checking every page's HMAC before
// its bytes are used: the first page's HMAC fails under a wrong password, a later one when the file was changed.
// An empty password means a plain database (nothing to do). A password written x'<64 hex digits>' is the key
// itself. Throws Refusal.
void decryptPages(std::string& image, const std::string& password);

// Loads what the decryption needs from OpenSSL, so that nothing is loaded later (inside the sandbox).
void prepareDecryption();

} // namespace quorvel::readdb
