#pragma once
#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>

namespace pel {

// Which file a path names right now (device and inode), to notice a file deleted or replaced under
// an open handle. Empty when nothing is there.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> identityOf(const std::filesystem::path& path);

// An advisory lock on a file beside a store, held for as long as one game uses the store.
// flock() locks belong to the open file description, so two stores in one process exclude each
// other exactly as two processes do, and the lock goes with the process however it ends. The lock
// file is left in place after release: removing it would let two games lock two different files.
class StoreFileLock {
public:
    enum class Result {
        Held,         // this object holds the lock
        Taken,        // another holder has it
        Unavailable,  // no lock file can be made here (a read-only folder): nothing to exclude with
    };

    explicit StoreFileLock(std::filesystem::path lockPath) : path_(std::move(lockPath)) {}
    ~StoreFileLock() { release(); }
    StoreFileLock(const StoreFileLock&) = delete;
    StoreFileLock& operator=(const StoreFileLock&) = delete;

    // Never waits. Held again when already held.
    Result acquire();
    void release();
    bool held() const { return fd_ >= 0; }
    // False when the held lock's file was deleted or replaced: a newcomer would lock another file.
    bool stillNamed() const;
    const std::filesystem::path& path() const { return path_; }
    // Why the latest acquire() gave Unavailable.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    FileIdentity held_;
    std::string error_;
};

}  // namespace pel
