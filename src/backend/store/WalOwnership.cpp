#include "backend/store/WalOwnership.h"

#include <array>
#include <fstream>
#include <vector>

namespace pel {

namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682;  // checksum words little-endian
constexpr std::uint32_t kMagicBig = 0x377f0683;     // checksum words big-endian
constexpr std::uint32_t kFormatVersion = 3007000;
constexpr std::size_t kWalHeaderBytes = 32;
constexpr std::size_t kFrameHeaderBytes = 24;
constexpr std::size_t kDbHeaderBytes = 100;
constexpr std::size_t kIdentityOffset = 60;
constexpr std::size_t kApplicationIdOffset = 68;

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t le32(const unsigned char* p) {
    return (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

bool validPageSize(std::uint32_t size) { return size >= 512 && size <= 65536 && (size & (size - 1)) == 0; }

// SQLite's running checksum over 32-bit word pairs; `bytes` is a multiple of 8.
struct Checksum {
    bool bigEndian = false;
    std::uint32_t s0 = 0, s1 = 0;
    void add(const unsigned char* p, std::size_t bytes) {
        for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
            s0 += (bigEndian ? be32(p + i) : le32(p + i)) + s1;
            s1 += (bigEndian ? be32(p + i + 4) : le32(p + i + 4)) + s0;
        }
    }
};

std::string hex(std::uint32_t v) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s = "0x";
    for (int shift = 28; shift >= 0; shift -= 4) s += kHex[(v >> shift) & 0xF];
    return s;
}

}  // namespace

std::optional<DatabaseMarks> readDatabaseMarks(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, kDbHeaderBytes> h{};
    if (!in.read(reinterpret_cast<char*>(h.data()), h.size())) return std::nullopt;
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero
    for (std::size_t i = 0; i < sizeof kMagic; ++i)
        if (h[i] != static_cast<unsigned char>(kMagic[i])) return std::nullopt;
    DatabaseMarks marks;
    const std::uint32_t size = (std::uint32_t(h[16]) << 8) | h[17];
    marks.pageSize = size == 1 ? 65536 : size;
    marks.identity = be32(h.data() + kIdentityOffset);
    marks.applicationId = be32(h.data() + kApplicationIdOffset);
    return marks;
}

WalVerdict judgeWal(const std::filesystem::path& walPath, const DatabaseMarks& database) {
    std::ifstream in(walPath, std::ios::binary);
    std::array<unsigned char, kWalHeaderBytes> header{};
    // No log, a short one or one SQLite would not read: nothing of it is replayed.
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
    const std::uint32_t magic = be32(header.data());
    const std::uint32_t pageSize = be32(header.data() + 8);
    if ((magic != kMagicLittle && magic != kMagicBig) || !validPageSize(pageSize)) return {};
    Checksum sum{magic == kMagicBig};
    sum.add(header.data(), 24);
    if (sum.s0 != be32(header.data() + 24) || sum.s1 != be32(header.data() + 28)) return {};
    // SQLite refuses to open beside a log of another format version: it can only go.
    if (be32(header.data() + 4) != kFormatVersion) return {true, "it is of an unknown log format"};
    const std::uint32_t salt1 = be32(header.data() + 16);
    const std::uint32_t salt2 = be32(header.data() + 20);

    struct PageOne {
        std::uint32_t applicationId, identity;
    };
    std::vector<PageOne> pending;    // page-1 copies since the last commit
    std::vector<PageOne> committed;  // page-1 copies the log would replay
    bool anyCommit = false;
    std::array<unsigned char, kFrameHeaderBytes> frame{};
    std::vector<unsigned char> page(pageSize);
    while (in.read(reinterpret_cast<char*>(frame.data()), frame.size()) &&
           in.read(reinterpret_cast<char*>(page.data()), static_cast<std::streamsize>(page.size()))) {
        if (be32(frame.data()) == 0 || be32(frame.data() + 8) != salt1 || be32(frame.data() + 12) != salt2) break;
        Checksum next = sum;
        next.add(frame.data(), 8);
        next.add(page.data(), page.size());
        if (next.s0 != be32(frame.data() + 16) || next.s1 != be32(frame.data() + 20)) break;
        sum = next;
        if (be32(frame.data()) == 1)
            pending.push_back({be32(page.data() + kApplicationIdOffset), be32(page.data() + kIdentityOffset)});
        if (be32(frame.data() + 4) != 0) {  // a commit: the database's size in pages after it
            anyCommit = true;
            committed.insert(committed.end(), pending.begin(), pending.end());
            pending.clear();
        }
    }
    if (!anyCommit) return {};
    if (pageSize != database.pageSize)
        return {true, "its pages are " + std::to_string(pageSize) + " bytes, the store's " +
                          std::to_string(database.pageSize)};
    // A store with an identity writes page 1 into the first commit of every log it starts.
    if (database.identity != 0 && committed.empty())
        return {true, "it holds no copy of the store's header page, which every log of the store's own has"};
    for (const PageOne& p : committed) {
        if (p.applicationId != database.applicationId)
            return {true, "it was written for another kind of database (application id " + hex(p.applicationId) + ")"};
        // A store made by an older build has no identity yet, and gets one in its log.
        if (database.identity != 0 && p.identity != database.identity)
            return {true, "it was written by another store (identity " + hex(p.identity) + ", this one's " +
                              hex(database.identity) + ")"};
    }
    return {};
}

}  // namespace pel
