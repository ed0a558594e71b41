/*
 * Takes an exclusive flock() on a file beside a store and remembers which file that was. acquire()
 * keeps the descriptor open in fd_, whose value also says whether the lock is held, and
 * stillNamed() compares the file now at the path with the one recorded in held_.
 */
#include "backend/store/StoreFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pel {

std::optional<FileIdentity> identityOf(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino};
}

StoreFileLock::Result StoreFileLock::acquire() {
    if (fd_ >= 0) return Result::Held;
    error_.clear();
    // O_CLOEXEC matters to the lock: a program started from this process would otherwise inherit
    // the descriptor and could keep the lock alive after release().
    const int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0644);
    if (fd < 0) {
        error_ = std::strerror(errno);
        return Result::Unavailable;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "not a regular file";
        ::close(fd);
        return Result::Unavailable;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved before close(), which may overwrite errno.
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return Result::Taken;
        error_ = std::strerror(err);
        return Result::Unavailable;
    }
    fd_ = fd;
    held_ = FileIdentity{st.st_dev, st.st_ino};
    return Result::Held;
}

void StoreFileLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock with the last descriptor of this open file description
    fd_ = -1;
}

bool StoreFileLock::stillNamed() const {
    const std::optional<FileIdentity> now = identityOf(path_);
    // held_ keeps its old value after release(), hence the test of fd_.
    return fd_ >= 0 && now && *now == held_;
}

}  // namespace pel
