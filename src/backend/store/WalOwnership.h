#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace pel {

// The fields of a database header that tell whose file it is.
struct DatabaseMarks {
    std::uint32_t pageSize = 0;
    std::uint32_t applicationId = 0;
    std::uint32_t identity = 0;  // user_version: a random number given to each store when it is made
};
// The marks of the file at `path`, or none when it does not start with a database header.
std::optional<DatabaseMarks> readDatabaseMarks(const std::filesystem::path& path);

// Whether a write-ahead log would bring another database's pages into the file beside it. SQLite
// replays any well-formed log: the log names no database, so a log copied or left beside the wrong
// file is taken for its own. Read here without SQLite, as SQLite reads it: the header, then the
// frames whose salts and running checksum hold, up to the last commit; every copy of page 1 among
// them carries the header of the database that wrote it. The store writes page 1 in the first
// commit of every fresh log, so a log of its own that holds a commit holds its marks.
struct WalVerdict {
    bool foreign = false;
    std::string why;  // when foreign
};
WalVerdict judgeWal(const std::filesystem::path& walPath, const DatabaseMarks& database);

}  // namespace pel
