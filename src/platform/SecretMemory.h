#pragma once

// Keeping secrets (passwords, keys, decrypted messages) out of core dumps, swap and released memory, as far as the
// system allows.

#include <QString>

#include <cstddef>

namespace quorvel::platform {

// No core dump of this process from now on (also none on SIGQUIT or a crash), and no other process of the user
// may attach to it. Call first thing in main. False when the system refused.
bool disableCoreDumps();

// Keeps the memory pages holding these bytes out of swap: best effort, false when the system does not allow it
// (the limit of locked memory is small for unprivileged users).
bool lockInMemory(const void* data, std::size_t size);
void unlockFromMemory(const void* data, std::size_t size);

// Overwrites the characters of the string's buffer in place, whoever else shares the buffer, and then releases the
// string's hold on it. Only for the end of a secret's life, when nobody reads it any more: every copy that shares the
// buffer reads zeros from now on.
void zeroSharedString(QString& text);

} // namespace quorvel::platform
