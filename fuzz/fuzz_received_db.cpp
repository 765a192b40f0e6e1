// A received contact file or company list, mutated below its encryption: the input is the plaintext page image of a
// small database, which is encrypted page by page the way the database engine stores an encrypted file (AES-256-CBC
// per page with its IV and HMAC-SHA1 in the reserved end of the page, the key given raw so that no key derivation
// runs per input) and then opened with its key through the reading path of imports and company-list installs:
// the guarded read-only connection, the schema check and the reading of every row. Nothing may crash or hang; a
// refusal is an answer.
//
// With QUORVEL_FUZZ_WRITE_SEEDS=FOLDER the program instead writes the plaintext images of a sound contact file and
// company list into FOLDER (after checking that they encrypt back into files that read) and exits.
#include "ContactSchema.h"
#include "Database.h"
#include "ReceivedDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using quorvel::data::DbConnection;
using quorvel::data::DbError;
using quorvel::data::ReceivedDatabase;
namespace ContactSchema = quorvel::data::ContactSchema;

constexpr int kPageSize = 1024;
constexpr int kSaltSize = 16;
constexpr int kIvSize = 16;
constexpr int kHmacSize = 20;
constexpr int kReserve = 48; // IV and HMAC, rounded up to the cipher's block size
constexpr int kMaxPages = 16;
constexpr char kHexKey[] = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
const QString kRawKey = QStringLiteral("x'%1'").arg(QString::fromLatin1(kHexKey));
const QByteArray kPlainHeader("SQLite format 3\0", 16);

QTemporaryDir* work = nullptr;

struct Keys
{
    std::array<unsigned char, 32> cipher {};
    std::array<unsigned char, 32> hmac {};
};

Keys keysFor(const unsigned char* salt)
{
    Keys keys;
    const QByteArray raw = QByteArray::fromHex(kHexKey);
    std::memcpy(keys.cipher.data(), raw.constData(), keys.cipher.size());
    unsigned char hmacSalt[kSaltSize];
    for (int i = 0; i < kSaltSize; ++i)
        hmacSalt[i] = salt[i] ^ 0x3a;
    PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(keys.cipher.data()), int(keys.cipher.size()), hmacSalt,
                           kSaltSize, 2, int(keys.hmac.size()), keys.hmac.data());
    return keys;
}

void pageHmac(const Keys& keys, quint32 page, const unsigned char* data, int size, unsigned char* out)
{
    // The page number follows the page in little-endian byte order.
    const unsigned char number[4] = {static_cast<unsigned char>(page), static_cast<unsigned char>(page >> 8),
                                     static_cast<unsigned char>(page >> 16), static_cast<unsigned char>(page >> 24)};
    EVP_MAC* mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    EVP_MAC_CTX* context = EVP_MAC_CTX_new(mac);
    char digest[] = "SHA1";
    const OSSL_PARAM parameters[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
    std::size_t length = 0;
    EVP_MAC_init(context, keys.hmac.data(), keys.hmac.size(), parameters);
    EVP_MAC_update(context, data, std::size_t(size));
    EVP_MAC_update(context, number, sizeof(number));
    EVP_MAC_final(context, out, &length, kHmacSize);
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
}

bool aes(bool encrypt, const Keys& keys, const unsigned char* iv, const unsigned char* in, int size, unsigned char* out)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    const bool ok = EVP_CipherInit_ex(context, EVP_aes_256_cbc(), nullptr, keys.cipher.data(), iv, encrypt ? 1 : 0)
        && EVP_CIPHER_CTX_set_padding(context, 0) && EVP_CipherUpdate(context, out, &written, in, size)
        && EVP_CipherFinal_ex(context, out + written, &last);
    EVP_CIPHER_CTX_free(context);
    return ok && written + last == size;
}

// The plaintext pages as the engine writes them encrypted: page 1 starts with the salt instead of the header text.
QByteArray encrypt(const QByteArray& plain)
{
    QByteArray file(plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(file.data());
    const auto* in = reinterpret_cast<const unsigned char*>(plain.constData());
    unsigned char salt[kSaltSize];
    for (int i = 0; i < kSaltSize; ++i)
        salt[i] = static_cast<unsigned char>(0xa0 + i);
    const Keys keys = keysFor(salt);
    for (int page = 0; page < plain.size() / kPageSize; ++page) {
        const int offset = page == 0 ? kSaltSize : 0;
        unsigned char* target = out + page * kPageSize;
        const unsigned char* source = in + page * kPageSize;
        const int size = kPageSize - kReserve - offset;
        unsigned char* iv = target + kPageSize - kReserve;
        for (int i = 0; i < kIvSize; ++i)
            iv[i] = static_cast<unsigned char>(page * 31 + i); // any IV will do; a fixed one keeps runs repeatable
        aes(true, keys, iv, source + offset, size, target + offset);
        pageHmac(keys, quint32(page + 1), target + offset, size + kIvSize, iv + kIvSize);
        if (page == 0)
            std::memcpy(target, salt, kSaltSize);
    }
    return file;
}

// The reverse, for the seeds: checks every page's HMAC, so a wrong idea of the layout shows at once.
QByteArray decrypt(const QByteArray& file)
{
    QByteArray plain(file.size(), '\0');
    const auto* in = reinterpret_cast<const unsigned char*>(file.constData());
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    const Keys keys = keysFor(in);
    for (int page = 0; page < file.size() / kPageSize; ++page) {
        const int offset = page == 0 ? kSaltSize : 0;
        const unsigned char* source = in + page * kPageSize;
        unsigned char* target = out + page * kPageSize;
        const int size = kPageSize - kReserve - offset;
        const unsigned char* iv = source + kPageSize - kReserve;
        unsigned char mac[kHmacSize];
        pageHmac(keys, quint32(page + 1), source + offset, size + kIvSize, mac);
        if (std::memcmp(mac, iv + kIvSize, kHmacSize) != 0
            || !aes(false, keys, iv, source + offset, size, target + offset))
            return {};
        std::memcpy(target + kPageSize - kReserve, iv, kReserve);
        if (page == 0)
            std::memcpy(target, kPlainHeader.constData(), kSaltSize);
    }
    return plain;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        std::abort();
}

// Everything the import of a contact file and the install of a company list read.
void readAsReceived(const QString& file)
{
    const auto ignore = [](qint64, const QVariantList&) {};
    try {
        ReceivedDatabase contacts(file, kRawKey, ContactSchema::contactFileTables());
        contacts.readRows(QStringLiteral("pw"), ignore, QStringLiteral("firstname"));
    } catch (const DbError&) {
    }
    try {
        ReceivedDatabase list(file, kRawKey, ContactSchema::companyListTables());
        list.readRows(QStringLiteral("pw"), ignore);
        list.readRows(QStringLiteral("users"), ignore);
    } catch (const DbError&) {
    }
}

int writeSeeds(const QString& folder)
{
    QDir().mkpath(folder);
    const QString rows = QStringLiteral(
        "insert into pw (firstname, lastname, company, pw, uid, t) values ('Anna', 'Muster', 'ACME', 'secret', 'anna', "
        "0), ('Sales', '', 'Example Ltd', 'sales-pw', 'sales', 2);");
    const QString members = QStringLiteral(
        "insert into users (firstname, lastname, division, function, email, phone1, phone2, FK_G) values ('Zoe', "
        "'Zeller', 'North', 'Lead', 'zoe@example.org', '+1 555', '', 2);");
    const struct
    {
        const char* name;
        QString sql;
    } seeds[] = {
        {"contacts", ContactSchema::kContactsTable + rows},
        {"companylist", ContactSchema::kContactsTable + ContactSchema::kCompanyMembersTable + rows + members},
    };
    for (const auto& seed : seeds) {
        const QString file = work->filePath(QString::fromLatin1(seed.name) + QStringLiteral(".db"));
        {
            DbConnection connection(ContactSchema::kFileSettings);
            connection.setDatabase(file);
            connection.setPassword(kRawKey);
            connection.execute(seed.sql);
        }
        QFile encrypted(file);
        if (!encrypted.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray plain = decrypt(encrypted.readAll());
        if (plain.isEmpty()) {
            std::fprintf(stderr, "%s: the pages do not decrypt as expected\n", seed.name);
            return 1;
        }
        // The plaintext must encrypt back into a file that reads with its rows.
        const QString again = work->filePath(QStringLiteral("again.db"));
        writeFile(again, encrypt(plain));
        ReceivedDatabase check(again, kRawKey, ContactSchema::anyContactFileTables());
        int count = 0;
        check.readRows(QStringLiteral("pw"), [&count](qint64, const QVariantList&) { ++count; });
        if (count != 2) {
            std::fprintf(stderr, "%s: %d rows read back\n", seed.name, count);
            return 1;
        }
        writeFile(folder + '/' + QString::fromLatin1(seed.name), plain);
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    work = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/quorvel-fuzz-XXXXXX"));
    std::atexit([] { delete work; });
    if (const char* seeds = std::getenv("QUORVEL_FUZZ_WRITE_SEEDS")) {
        int status = 1;
        try {
            status = writeSeeds(QString::fromLocal8Bit(seeds));
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
        }
        std::exit(status);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int pages = int(std::min<std::size_t>(size / kPageSize, kMaxPages));
    if (pages == 0)
        return 0;
    const QByteArray plain(reinterpret_cast<const char*>(data), pages * kPageSize);
    const QString file = work->filePath(QStringLiteral("received.pwl"));
    writeFile(file, encrypt(plain));
    readAsReceived(file);
    return 0;
}
