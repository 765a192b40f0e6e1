// A received contact file or company list, mutated below its encryption, read the way the database reader
// (quorvel-read-db) reads it: the input is the plaintext page image of a small database, which is encrypted page by
// page the way our databases are stored encrypted (AES-256-CBC per page with its IV and HMAC-SHA1 in the reserved end
// of the page, the key given raw so that no key derivation runs per input), then decrypted and checked page by page
// and read with the system's SQLite: the schema check and the reading of every row of a contact file and of a
// company list. The same image is also read as a plain database (a language file). Nothing may crash or hang; a
// refusal is an answer. The sandbox of the reader program is not part of this: the fuzzer runs the code it guards.
//
// With QUORVEL_FUZZ_WRITE_SEEDS=FOLDER the program instead writes seeds into FOLDER and exits: the plaintext images
// of a sound contact file and company list, and of structured mutations of their schema (a table made from a query,
// a table without row ids holding duplicate keys, a default from a subquery, an index with a missing collation, a
// partial index calling a function, sqlite_stat1 and sqlite_stat4 rows, a generated column), each checked to read
// back as expected.
#include "ImageReader.h"
#include "PageDecryption.h"
#include "ReadDbProtocol.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <sqlite3.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace rd = quorvel::readdb;

constexpr int kMaxPages = 16;
constexpr char kHexKey[] = "2b7e151628aed2a6abf7158809cf4f3c762e7160f38b4da56a784d9045190cfe";
const std::string kRawKey = std::string("x'") + kHexKey + "'";

struct Keys
{
    std::array<unsigned char, 32> cipher {};
    std::array<unsigned char, 32> hmac {};
};

Keys keysFor(const unsigned char* salt)
{
    Keys keys;
    for (std::size_t i = 0; i < keys.cipher.size(); ++i)
        keys.cipher[i] = static_cast<unsigned char>(std::stoi(std::string(kHexKey + 2 * i, 2), nullptr, 16));
    unsigned char hmacSalt[rd::kSaltSize];
    for (int i = 0; i < rd::kSaltSize; ++i)
        hmacSalt[i] = salt[i] ^ rd::kHmacSaltMask;
    PKCS5_PBKDF2_HMAC_SHA1(reinterpret_cast<const char*>(keys.cipher.data()), int(keys.cipher.size()), hmacSalt,
                           rd::kSaltSize, rd::kHmacKeyRounds, int(keys.hmac.size()), keys.hmac.data());
    return keys;
}

void pageHmac(const Keys& keys, std::uint32_t page, const unsigned char* data, int size, unsigned char* out)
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
    EVP_MAC_final(context, out, &length, rd::kHmacSize);
    EVP_MAC_CTX_free(context);
    EVP_MAC_free(mac);
}

void encryptPage(const Keys& keys, const unsigned char* iv, const unsigned char* in, int size, unsigned char* out)
{
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    int written = 0;
    int last = 0;
    EVP_EncryptInit_ex(context, EVP_aes_256_cbc(), nullptr, keys.cipher.data(), iv);
    EVP_CIPHER_CTX_set_padding(context, 0);
    EVP_EncryptUpdate(context, out, &written, in, size);
    EVP_EncryptFinal_ex(context, out + written, &last);
    EVP_CIPHER_CTX_free(context);
}

// The plaintext pages as they are stored encrypted: page 1 starts with the salt instead of the header text.
std::string encrypt(const std::string& plain)
{
    std::string file(plain.size(), '\0');
    auto* out = reinterpret_cast<unsigned char*>(file.data());
    const auto* in = reinterpret_cast<const unsigned char*>(plain.data());
    unsigned char salt[rd::kSaltSize];
    for (int i = 0; i < rd::kSaltSize; ++i)
        salt[i] = static_cast<unsigned char>(0xa0 + i);
    const Keys keys = keysFor(salt);
    for (std::size_t page = 0; page < plain.size() / rd::kPageSize; ++page) {
        const int offset = page == 0 ? rd::kSaltSize : 0;
        unsigned char* target = out + page * rd::kPageSize;
        const unsigned char* source = in + page * rd::kPageSize;
        const int size = rd::kPageSize - rd::kReservedBytes - offset;
        unsigned char* iv = target + rd::kPageSize - rd::kReservedBytes;
        for (int i = 0; i < rd::kIvSize; ++i)
            iv[i] = static_cast<unsigned char>(page * 31 + i); // any IV will do; a fixed one keeps runs repeatable
        encryptPage(keys, iv, source + offset, size, target + offset);
        pageHmac(keys, std::uint32_t(page + 1), target + offset, size + rd::kIvSize, iv + rd::kIvSize);
        if (page == 0)
            std::memcpy(target, salt, rd::kSaltSize);
    }
    return file;
}

const std::vector<rd::ExpectedTable>& contactFileTables()
{
    static const std::vector<rd::ExpectedTable> tables {
        {"pw", {"id", "firstname", "lastname", "company", "pw", "uid", "t"}, false}};
    return tables;
}

const std::vector<rd::ExpectedTable>& companyListTables()
{
    static const std::vector<rd::ExpectedTable> tables {
        contactFileTables().front(),
        {"users", {"firstname", "lastname", "division", "function", "email", "phone1", "phone2", "FK_G"}, false}};
    return tables;
}

rd::Limits fuzzLimits()
{
    rd::Limits limits;
    limits.maxValueBytes = 1 << 20;
    limits.maxRowsPerTable = 100000;
    limits.maxEntries = 100000;
    limits.baseWork = 5'000'000;
    limits.workPerFileByte = 64;
    return limits;
}

// Walks the answer record by record as the caller does and returns the tag of its last record: 'D' when every row
// was read, 'E' for a refusal. An answer out of its own format is a finding.
char lastRecord(const std::string& answer, const std::vector<rd::ExpectedTable>& tables)
{
    rd::Reader in(answer.data(), answer.size());
    while (in.ok() && !in.atEnd()) {
        const auto tag = rd::Tag(in.u8());
        switch (tag) {
        case rd::Tag::Table:
            if (in.u32() >= tables.size())
                std::abort();
            break;
        case rd::Tag::Version:
            in.i64();
            break;
        case rd::Tag::Row: {
            const std::uint32_t table = in.u32();
            in.i64();
            if (table >= tables.size())
                std::abort();
            for (std::size_t column = 0; column < tables[table].columns.size(); ++column) {
                std::size_t size = 0;
                switch (rd::ValueType(in.u8())) {
                case rd::ValueType::Null:
                    break;
                case rd::ValueType::Integer:
                case rd::ValueType::Real:
                    in.u64();
                    break;
                case rd::ValueType::Text:
                case rd::ValueType::Blob:
                    in.bytes(size);
                    break;
                default:
                    std::abort();
                }
            }
            break;
        }
        case rd::Tag::Refused:
            in.u8();
            in.string();
            if (!in.ok() || !in.atEnd())
                std::abort();
            return 'E';
        case rd::Tag::Done:
            in.u64();
            if (!in.ok() || !in.atEnd())
                std::abort();
            return 'D';
        default:
            std::abort();
        }
    }
    std::abort(); // no last record
}

char readAs(std::string bytes, const std::string& password, const std::vector<rd::ExpectedTable>& tables)
{
    std::string answer;
    rd::readFile(bytes, password, tables, fuzzLimits(), [&answer](const std::string& piece) { answer += piece; });
    return lastRecord(answer, tables);
}

// ---------------------------------------------------------------------------------------------------------------
// Seeds

const char kContactsTable[]
    = "CREATE TABLE pw (id\tINTEGER PRIMARY KEY, firstname, lastname, company, pw, uid, t INTEGER DEFAULT 0);";
const char kMembersTable[]
    = "CREATE TABLE users (firstname, lastname, division, function, email, phone1, phone2, FK_G INTEGER);";
const char kRows[] = "INSERT INTO pw (firstname, lastname, company, pw, uid, t) VALUES ('Anna', 'Muster', 'ACME', "
                     "'secret', 'anna', 0), ('Sales', '', 'Example Ltd', 'sales-pw', 'sales', 2);";
const char kMembers[]
    = "INSERT INTO users VALUES ('Zoe', 'Zeller', 'North', 'Lead', 'zoe@example.org', '+1 555', '', 2);";

// A database in the layout of our encrypted files (pages of 1024 bytes with 48 reserved), built by the script.
std::string imageOf(const std::string& script)
{
    sqlite3* db = nullptr;
    std::string image;
    int reserve = rd::kReservedBytes;
    if (sqlite3_open(":memory:", &db) == SQLITE_OK
        && sqlite3_exec(db, "PRAGMA page_size = 1024", nullptr, nullptr, nullptr) == SQLITE_OK
        && sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve) == SQLITE_OK) {
        char* error = nullptr;
        if (sqlite3_exec(db, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "seed script failed: %s\n", error ? error : "?");
        } else {
            sqlite3_int64 size = 0;
            unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
            if (bytes)
                image.assign(reinterpret_cast<const char*>(bytes), std::size_t(size));
            sqlite3_free(bytes);
        }
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return image;
}

struct Seed
{
    const char* name;
    std::string script;
    char expected; // 'D' read, 'E' refused
};

std::vector<Seed> seeds()
{
    const std::string pw = std::string(kContactsTable) + kRows;
    const std::string writable = "PRAGMA writable_schema = ON;";
    return {
        {"contacts", pw, 'D'},
        {"companylist", pw + kMembersTable + kMembers, 'D'},
        {"ctas",
         pw + writable
             + "UPDATE sqlite_master SET sql = 'CREATE TABLE pw AS SELECT 1 AS id, 2 AS firstname' WHERE name "
               "= 'pw';",
         'E'},
        {"without-rowid-duplicate-keys",
         "CREATE TABLE pw (id INTEGER, firstname, lastname, company, pw, uid, t INTEGER DEFAULT 0, PRIMARY KEY (id)) "
         "WITHOUT ROWID; INSERT INTO pw (id, firstname, t) VALUES (1, 'a', 5), (2, 'b', 5);"
             + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 'PRIMARY KEY (id)', 'PRIMARY KEY (t)') WHERE name = 'pw';",
         'E'},
        {"subquery-default",
         pw + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 't INTEGER DEFAULT 0', 't DEFAULT (SELECT 1)') WHERE name "
               "= 'pw';",
         'E'},
        {"missing-collation",
         pw + "CREATE INDEX byname ON pw (firstname COLLATE NOCASE);" + writable
             + "UPDATE sqlite_master SET sql = replace(sql, 'NOCASE', 'nosuch') WHERE name = 'byname';",
         'E'},
        {"partial-index-function", pw + "CREATE INDEX some ON pw (firstname) WHERE abs(t) > 0;", 'E'},
        {"stat1-size-zero", pw + "ANALYZE; INSERT INTO sqlite_stat1 VALUES ('pw', NULL, '0 0 sz=0');", 'E'},
        {"stat4-rows",
         pw
             + "CREATE TABLE x (tbl, idx, neq, nlt, ndlt, sample); INSERT INTO x VALUES ('pw', 'pw', '0', '0', '0', "
               "x'00');"
             + writable
             + "UPDATE sqlite_master SET name = 'sqlite_stat4', tbl_name = 'sqlite_stat4', sql = 'CREATE TABLE "
               "sqlite_stat4 (tbl, idx, neq, nlt, ndlt, sample)' WHERE name = 'x';",
         'E'},
        {"generated-column",
         std::string(kContactsTable).replace(std::string(kContactsTable).find("uid,"), 4, "uid AS (hex(pw)),")
             + "INSERT INTO pw (firstname, pw) VALUES ('a', 'b');",
         'E'},
    };
}

int writeSeeds(const std::string& folder)
{
    for (const Seed& seed : seeds()) {
        const std::string plain = imageOf(seed.script);
        if (plain.empty() || plain.size() % rd::kPageSize != 0)
            return std::fprintf(stderr, "%s: no image\n", seed.name), 1;
        const char read = readAs(encrypt(plain), kRawKey,
                                 seed.name == std::string("contacts") ? contactFileTables() : companyListTables());
        if (read != seed.expected)
            return std::fprintf(stderr, "%s: read as '%c', expected '%c'\n", seed.name, read, seed.expected), 1;
        std::ofstream out(folder + "/received_db-" + seed.name, std::ios::binary);
        if (!(out << plain) || !out.flush())
            return std::fprintf(stderr, "%s: cannot write into %s\n", seed.name, folder.c_str()), 1;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (const char* folder = std::getenv("QUORVEL_FUZZ_WRITE_SEEDS"))
        std::exit(writeSeeds(folder));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::size_t pages = std::min<std::size_t>(size / rd::kPageSize, kMaxPages);
    if (pages == 0)
        return 0;
    const std::string plain(reinterpret_cast<const char*>(data), pages * rd::kPageSize);
    std::string encrypted = encrypt(plain);
    // A byte past the pages, when there is one, damages a page of the encrypted file: its HMAC must catch it.
    if (size > pages * rd::kPageSize && (data[pages * rd::kPageSize] & 1))
        encrypted[(data[pages * rd::kPageSize] * 131u) % encrypted.size()] ^= 0x40;
    readAs(encrypted, kRawKey, contactFileTables());
    readAs(encrypted, kRawKey, companyListTables());
    readAs(plain, std::string(), companyListTables());
    return 0;
}
