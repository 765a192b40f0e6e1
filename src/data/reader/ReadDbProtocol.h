#pragma once

// What the caller and the database reader (quorvel-read-db) say to each other over the reader's stdin and stdout.
// Numbers are little-endian; a "string" is a u32 length followed by that many bytes. Plain C++, no Qt and no
// database library, so that both sides share it.
//
// Request (stdin):
//   u32 magic, u32 version
//   string password                          (empty: a plain database)
//   u32 max value bytes, u64 max rows of one table, u64 max entries of the file, u64 base work, u64 work per byte
//   u32 table count, then per table: string name, u8 optional, u32 column count, string column ...
//   u64 file size, then the file's bytes
//
// Answer (stdout), a sequence of records, each starting with its tag:
//   Table     u32 table index               (an expected table the file holds; after its schema was checked)
//   Version   i64 user version
//   Row       u32 table index, i64 rowid, then per expected column: u8 value type and the value
//             (Integer: i64; Real: the 8 bytes of a double; Text, Blob: string; Null: nothing)
//   Refused   u8 refusal kind, string reason  (last record)
//   Done      u64 rows                        (last record)
// Rows of a table come in rowid order, table after table in the order of the request.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace quorvel::readdb {

constexpr std::uint32_t kMagic = 0x42445251; // "QRDB"
constexpr std::uint32_t kVersion = 1;

enum class Tag : std::uint8_t { Table = 'T', Version = 'V', Row = 'R', Refused = 'E', Done = 'D' };
enum class ValueType : std::uint8_t { Null = 0, Integer = 1, Real = 2, Text = 3, Blob = 4 };
enum class RefusalKind : std::uint8_t { DoesNotOpen = 1, NotExpected = 2 };

// Exit codes of the reader besides 0 (answered, a refusal included).
enum ExitCode : int {
    kExitBadRequest = 3, // the request could not be read
    kExitSandbox = 4, // the sandbox could not be set up
    kExitOutOfMemory = 5, // the memory limit was reached
};

// The sandbox limits, given on the reader's command line since they are set before it reads its request.
inline constexpr const char* kMemoryOption = "--memory-mib";
inline constexpr const char* kCpuOption = "--cpu-seconds";

struct ExpectedTable
{
    std::string name;
    std::vector<std::string> columns;
    bool optional = false;
};

struct Limits
{
    std::uint32_t maxValueBytes = 1 << 20;
    std::uint64_t maxRowsPerTable = 0;
    std::uint64_t maxEntries = 0;
    std::uint64_t baseWork = 0;
    std::uint64_t workPerFileByte = 0;
};

// Appends numbers and strings in the order of the protocol.
class Writer
{
public:
    explicit Writer(std::string& out)
        : m_out(out)
    {
    }
    void u8(std::uint8_t value) { m_out.push_back(char(value)); }
    void u32(std::uint32_t value) { little(value, 4); }
    void u64(std::uint64_t value) { little(value, 8); }
    void i64(std::int64_t value) { little(std::uint64_t(value), 8); }
    void real(double value)
    {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        u64(bits);
    }
    void bytes(const void* data, std::size_t size)
    {
        u32(std::uint32_t(size));
        m_out.append(static_cast<const char*>(data), size);
    }
    void string(const std::string& text) { bytes(text.data(), text.size()); }

private:
    void little(std::uint64_t value, int count)
    {
        for (int i = 0; i < count; ++i)
            m_out.push_back(char((value >> (8 * i)) & 0xff));
    }
    std::string& m_out;
};

// Reads what Writer wrote; every read checks that the bytes are there and fails (ok() false) otherwise.
class Reader
{
public:
    Reader(const char* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_size; }
    std::size_t position() const { return m_pos; }
    std::uint8_t u8() { return std::uint8_t(little(1)); }
    std::uint32_t u32() { return std::uint32_t(little(4)); }
    std::uint64_t u64() { return little(8); }
    std::int64_t i64() { return std::int64_t(little(8)); }
    double real()
    {
        const std::uint64_t bits = u64();
        double value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A string's bytes in place: pointer and size (nullptr when they are not all there).
    const char* bytes(std::size_t& size)
    {
        size = u32();
        if (!m_ok || size > m_size - m_pos) {
            m_ok = false;
            size = 0;
            return nullptr;
        }
        const char* start = m_data + m_pos;
        m_pos += size;
        return start;
    }
    std::string string()
    {
        std::size_t size = 0;
        const char* start = bytes(size);
        return start ? std::string(start, size) : std::string();
    }
    bool skip(std::size_t size)
    {
        if (!m_ok || size > m_size - m_pos)
            return m_ok = false;
        m_pos += size;
        return true;
    }

private:
    std::uint64_t little(int count)
    {
        if (!m_ok || std::size_t(count) > m_size - m_pos) {
            m_ok = false;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < count; ++i)
            value |= std::uint64_t(std::uint8_t(m_data[m_pos + i])) << (8 * i);
        m_pos += count;
        return value;
    }
    const char* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace quorvel::readdb
