/*
 * Puts a layer between SQLite and its default VFS and allocator, so that a test can make a chosen
 * write, sync or allocation fail, or cut the power after a chosen change. The constructor installs
 * the layer as SQLite's default and the destructor takes it out again; SQLite is shut down for
 * both, so no connection may be open at either time. In between, arm() picks the fault, the file
 * callbacks ask beforeChange() before they change anything and report what succeeded through the
 * on... methods. After a power cut, crash() uses those reports to rewrite the files as a disk
 * might have kept them.
 */
#include "FaultVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace pel::test {

namespace {

// SQLite's C callbacks reach the FaultVfs through this pointer, which is why only one can exist at
// a time.
FaultVfs* active = nullptr;
sqlite3_vfs wrapper;
sqlite3_mem_methods realMalloc;
sqlite3_mem_methods faultyMalloc;

// SQLite allocates this as raw bytes and runs no constructor or destructor, so the path is a
// pointer made in vfsOpen and deleted in fileClose. `base` has to come first: SQLite hands back a
// sqlite3_file pointer that is cast to File.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // right behind this struct, in the same allocation
    std::string* path;   // empty for SQLite's nameless temporary files
};

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }
const std::string& pathOf(sqlite3_file* f) { return *reinterpret_cast<File*>(f)->path; }

int fileClose(sqlite3_file* f) {
    File* file = reinterpret_cast<File*>(f);
    const int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
    delete file->path;
    return rc;
}
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return realOf(f)->pMethods->xRead(realOf(f), out, amount, offset);
}
// An injected error returns before the real file is touched, and onWrite hears only of writes that
// succeeded, so the recorded changes match what the file went through.
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    if (const int rc = active->beforeChange(FaultVfs::Kind::Write)) return rc;
    const int rc = realOf(f)->pMethods->xWrite(realOf(f), data, amount, offset);
    if (rc == SQLITE_OK) active->onWrite(pathOf(f), data, amount, offset);
    return rc;
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    // Truncating counts as a Write, in the same sequence as writes and deletes; only the error
    // code is exchanged for the one SQLite expects from a truncate.
    if (const int rc = active->beforeChange(FaultVfs::Kind::Write)) return rc == SQLITE_IOERR_WRITE ? SQLITE_IOERR_TRUNCATE : rc;
    const int rc = realOf(f)->pMethods->xTruncate(realOf(f), size);
    if (rc == SQLITE_OK) active->onTruncate(pathOf(f), size);
    return rc;
}
int fileSync(sqlite3_file* f, int flags) {
    if (const int rc = active->beforeChange(FaultVfs::Kind::Sync)) return rc;
    const int rc = realOf(f)->pMethods->xSync(realOf(f), flags);
    if (rc == SQLITE_OK) active->onSync(pathOf(f));
    return rc;
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int fileLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int fileReserved(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int fileSector(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int fileDevice(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
// Shared memory goes straight to the real file: it is neither counted nor recorded, and crash()
// removes the -shm file.
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realOf(f)->pMethods->xFetch(realOf(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
    return realOf(f)->pMethods->xUnfetch(realOf(f), offset, p);
}

// The entries are positional and must keep SQLite's order. Version 3 tells SQLite that the shared
// memory and fetch entries are there to be called.
const sqlite3_io_methods fileMethods = {3,           fileClose,   fileRead,       fileWrite,    fileTruncate,
                                        fileSync,    fileSize,    fileLock,       fileUnlock,   fileReserved,
                                        fileControl, fileSector,  fileDevice,     fileShmMap,   fileShmLock,
                                        fileShmBarrier, fileShmUnmap, fileFetch, fileUnfetch};

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = reinterpret_cast<File*>(f);
    file->base.pMethods = nullptr;
    // The real file's state starts right after File; the constructor enlarges szOsFile to make
    // room for it.
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    const int rc = active->base()->xOpen(active->base(), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // SQLite calls xClose only on a file whose methods are set.
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        return rc;
    }
    file->path = new std::string(name ? name : "");
    // Set once the path exists, because from here on SQLite will call fileClose, which deletes it.
    file->base.pMethods = &fileMethods;
    if (!file->path->empty()) active->onOpen(*file->path);
    return SQLITE_OK;
}
int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    // A delete is one more Write in the count, reported with its own error code.
    if (const int rc = active->beforeChange(FaultVfs::Kind::Write)) return rc == SQLITE_IOERR_WRITE ? SQLITE_IOERR_DELETE : rc;
    const int rc = active->base()->xDelete(active->base(), name, syncDir);
    if (rc == SQLITE_OK) active->onDelete(name);
    return rc;
}
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return active->base()->xAccess(active->base(), name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return active->base()->xFullPathname(active->base(), name, n, out);
}
void* vfsDlOpen(sqlite3_vfs*, const char* name) { return active->base()->xDlOpen(active->base(), name); }
void vfsDlError(sqlite3_vfs*, int n, char* out) { active->base()->xDlError(active->base(), n, out); }
void (*vfsDlSym(sqlite3_vfs*, void* handle, const char* name))(void) {
    return active->base()->xDlSym(active->base(), handle, name);
}
void vfsDlClose(sqlite3_vfs*, void* handle) { active->base()->xDlClose(active->base(), handle); }
int vfsRandomness(sqlite3_vfs*, int n, char* out) { return active->base()->xRandomness(active->base(), n, out); }
int vfsSleep(sqlite3_vfs*, int micros) { return active->base()->xSleep(active->base(), micros); }
int vfsCurrentTime(sqlite3_vfs*, double* out) { return active->base()->xCurrentTime(active->base(), out); }
int vfsLastError(sqlite3_vfs*, int n, char* out) { return active->base()->xGetLastError(active->base(), n, out); }
int vfsCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
    return active->base()->xCurrentTimeInt64(active->base(), out);
}

// A null result is how an allocator tells SQLite that memory ran out. When a realloc is refused,
// the old block stays valid and is still the caller's.
void* faultyAlloc(int n) { return active->mallocFails() ? nullptr : realMalloc.xMalloc(n); }
void* faultyRealloc(void* p, int n) { return active->mallocFails() ? nullptr : realMalloc.xRealloc(p, n); }

// Reads the file as the system shows it now, unsynced writes included. A file that cannot be
// opened gives an empty vector.
std::vector<char> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

FaultVfs::FaultVfs() {
    if (active) throw std::logic_error("one FaultVfs at a time");
    // Must come before sqlite3_initialize(), whose allocations already go through faultyAlloc and
    // so through this pointer.
    active = this;
    // The allocator can only be swapped while SQLite is shut down.
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_GETMALLOC, &realMalloc);
    // Starts as a full copy, so freeing and size queries still go to the real allocator that made
    // the blocks.
    faultyMalloc = realMalloc;
    faultyMalloc.xMalloc = faultyAlloc;
    faultyMalloc.xRealloc = faultyRealloc;
    sqlite3_config(SQLITE_CONFIG_MALLOC, &faultyMalloc);
    sqlite3_initialize();
    base_ = sqlite3_vfs_find(nullptr);
    wrapper = *base_;
    wrapper.iVersion = 3;
    // Room for both parts: on a 64-bit build File is three pointers, 24 bytes, so a base VFS
    // asking for 120 would give 144.
    wrapper.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
    wrapper.zName = "pelmora-fault";
    wrapper.pNext = nullptr;
    wrapper.xOpen = vfsOpen;
    wrapper.xDelete = vfsDelete;
    wrapper.xAccess = vfsAccess;
    wrapper.xFullPathname = vfsFullPathname;
    wrapper.xDlOpen = vfsDlOpen;
    wrapper.xDlError = vfsDlError;
    wrapper.xDlSym = vfsDlSym;
    wrapper.xDlClose = vfsDlClose;
    wrapper.xRandomness = vfsRandomness;
    wrapper.xSleep = vfsSleep;
    wrapper.xCurrentTime = vfsCurrentTime;
    wrapper.xGetLastError = vfsLastError;
    wrapper.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    wrapper.xSetSystemCall = nullptr;
    wrapper.xGetSystemCall = nullptr;
    wrapper.xNextSystemCall = nullptr;
    // The 1 makes it the default VFS, so a database opened without naming one passes through here.
    sqlite3_vfs_register(&wrapper, 1);
}

// Undoes the constructor: the base VFS becomes the default again, then the allocator is put back
// while SQLite is shut down. `active` is cleared last, since the callbacks need it as long as they
// are installed.
FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&wrapper);
    sqlite3_vfs_register(base_, 1);
    sqlite3_shutdown();
    sqlite3_config(SQLITE_CONFIG_MALLOC, &realMalloc);
    sqlite3_initialize();
    active = nullptr;
}

// `n` counts from 1, and the count starts anew with each call. For a power cut the files have to
// be opened after this call: the list of tracked files is emptied here and filled only by onOpen,
// and crash() leaves untracked files alone.
void FaultVfs::arm(Kind kind, std::int64_t n, bool persistent) {
    kind_ = kind;
    n_ = n;
    persistent_ = persistent;
    armed_ = true;
    dead_ = false;
    seen_ = injected_ = syncs_ = 0;
    files_.clear();
}

// The counters keep their values until the next arm().
void FaultVfs::disarm() {
    armed_ = false;
    dead_ = false;
    files_.clear();
}

int FaultVfs::beforeChange(Kind kind) {
    if (!armed_) return SQLITE_OK;
    // Once the power is gone every write, truncate, delete and sync fails, whatever its number.
    if (dead_) return kind == Kind::Sync ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_WRITE;
    // Writes and syncs share one count here. With n = 3 the third change still succeeds and the
    // fourth is the first to fail.
    if (kind_ == Kind::PowerCut) {
        // The power goes after the n-th change has reached the disk's cache.
        if (++seen_ == n_) dead_ = true;
        return SQLITE_OK;
    }
    if (kind != kind_) return SQLITE_OK;
    ++seen_;
    // With n = 2, only the second matching call fails; if persistent, the second and all later
    // ones do.
    if (seen_ == n_ || (persistent_ && seen_ > n_)) {
        ++injected_;
        return kind == Kind::Sync ? SQLITE_IOERR_FSYNC : SQLITE_IOERR_WRITE;
    }
    return SQLITE_OK;
}

// New allocations and reallocations share one count, with the same rule for `n` and `persistent`
// as in beforeChange.
bool FaultVfs::mallocFails() {
    if (!armed_ || kind_ != Kind::Malloc) return false;
    ++seen_;
    if (seen_ == n_ || (persistent_ && seen_ > n_)) {
        ++injected_;
        return true;
    }
    return false;
}

void FaultVfs::onOpen(const std::string& path) {
    // A file opened again keeps its first entry: reading it anew would take writes that were never
    // synced for durable ones.
    if (!armed_ || kind_ != Kind::PowerCut || files_.count(path)) return;
    files_[path].durable = readWhole(path);
}

void FaultVfs::onWrite(const std::string& path, const void* data, int amount, std::int64_t offset) {
    const auto it = files_.find(path);
    // `files_` is filled only for a power cut, so with the other faults this returns here.
    if (it == files_.end()) return;
    Tracked::Op op;
    op.offset = offset;
    // The bytes are copied because the buffer is SQLite's and may change after the call.
    op.bytes.assign(static_cast<const char*>(data), static_cast<const char*>(data) + amount);
    it->second.since.push_back(std::move(op));
}

void FaultVfs::onTruncate(const std::string& path, std::int64_t size) {
    const auto it = files_.find(path);
    if (it == files_.end()) return;
    Tracked::Op op;
    op.truncate = true;
    // For a truncate, `offset` holds the new size.
    op.offset = size;
    it->second.since.push_back(std::move(op));
}

void FaultVfs::onSync(const std::string& path) {
    if (armed_) ++syncs_;
    const auto it = files_.find(path);
    if (it == files_.end()) return;
    // After a successful sync the whole present content is durable, so the changes recorded so far
    // can no longer be lost.
    it->second.durable = readWhole(path);
    it->second.since.clear();
}

// A deleted file is no longer tracked, so crash() does not bring it back: deletes count as lasting
// at once.
void FaultVfs::onDelete(const std::string& path) { files_.erase(path); }

// Starts from each file's last synced content and replays the later changes in order, dropping
// each with even odds. The generator is the caller's, so the same seed and history give the same
// damage. Connections should be closed before this: it disarms the faults, and a late close could
// write into the rewritten files.
void FaultVfs::crash(std::mt19937& random) {
    for (auto& [path, tracked] : files_) {
        std::vector<char> bytes = tracked.durable;
        for (const Tracked::Op& op : tracked.since) {
            if (random() % 2 == 0) continue;  // this write never left the disk's cache
            if (op.truncate) {
                bytes.resize(static_cast<std::size_t>(op.offset));
                continue;
            }
            const std::size_t end = static_cast<std::size_t>(op.offset) + op.bytes.size();
            // A lost write can leave a gap, which resize fills with zeros. With 4 durable bytes, a
            // lost write at 4 and a kept one of 2 bytes at 8, the file grows to 10 and bytes 4 to
            // 7 are zero.
            if (bytes.size() < end) bytes.resize(end);
            std::memcpy(bytes.data() + op.offset, op.bytes.data(), op.bytes.size());
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::error_code ec;
        // The -shm file is only an index that SQLite rebuilds from the write-ahead log, so it must
        // not outlive the cut and describe the old content. The error code keeps a failed removal
        // from throwing.
        std::filesystem::remove(path + "-shm", ec);
    }
    files_.clear();
    armed_ = false;
    dead_ = false;
}

}  // namespace pel::test
