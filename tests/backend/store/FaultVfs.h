#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

struct sqlite3_vfs;

namespace pel::test {

// SQLite's default file system and allocator, wrapped so that a test can make the N-th write, fsync
// or allocation fail, once (transient) or from then on (persistent), or cut the power after the
// N-th write or sync: every later change fails, and crash() then leaves each file as a disk could
// after a power cut: what its last sync made durable, plus a random subset of the writes since.
// While one lives it is the default VFS of every connection the process opens. One at a time.
class FaultVfs {
public:
    enum class Kind { Write, Sync, Malloc, PowerCut };

    FaultVfs();
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

    // Counting starts again; the `n`-th operation of `kind` from now (1 is the first) fails.
    void arm(Kind kind, std::int64_t n, bool persistent);
    // Passes everything through again (files tracked for a power cut are forgotten).
    void disarm();
    // Operations of the armed kind seen since arm(); fewer than n means the fault never came.
    std::int64_t seen() const { return seen_; }
    std::int64_t injected() const { return injected_; }
    // Syncs that reached the disk since arm(): every commit before one of them survives a power cut.
    std::int64_t syncs() const { return syncs_; }
    bool powerCut() const { return dead_; }
    // After a power cut, with every connection closed: rewrites the tracked files as the disk holds
    // them and removes the shared-memory index (it does not survive a reboot).
    void crash(std::mt19937& random);

    // Hooks for the wrapped file and allocator; not for tests.
    struct Tracked {
        std::vector<char> durable;
        struct Op {
            bool truncate = false;
            std::int64_t offset = 0;  // the new size for a truncate
            std::vector<char> bytes;
        };
        std::vector<Op> since;
    };
    int beforeChange(Kind kind);  // 0 to go on, else the SQLite error code to return
    void onOpen(const std::string& path);
    void onWrite(const std::string& path, const void* data, int amount, std::int64_t offset);
    void onTruncate(const std::string& path, std::int64_t size);
    void onSync(const std::string& path);
    void onDelete(const std::string& path);
    bool mallocFails();
    sqlite3_vfs* base() const { return base_; }

private:
    sqlite3_vfs* base_ = nullptr;
    Kind kind_ = Kind::Write;
    bool armed_ = false;
    bool persistent_ = false;
    bool dead_ = false;
    std::int64_t n_ = 0;
    std::int64_t seen_ = 0;
    std::int64_t injected_ = 0;
    std::int64_t syncs_ = 0;
    std::map<std::string, Tracked> files_;
};

}  // namespace pel::test
