#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace pel {

// The game's key-value store of ints and texts (progress, settings record, flags).
//
// A key holds either an int or a text. Writing one kind replaces a value of the other kind;
// reading a key as the kind it does not hold returns the default, exactly as a missing key does.
// Writes are visible to reads at once; commit() makes them durable (the main loop calls it at the
// end of every frame and at pause and quit). Not thread-safe: the main loop owns the store.
class PrefsStore {
public:
    struct Entry {
        std::string key;
        bool isInt = false;
        int intValue = 0;       // set when isInt
        std::string textValue;  // set when !isInt
    };

    // How far the store's writes reach; what the player is told when the game closes.
    enum class Durability {
        Saved,       // commits reach the file
        ReadOnly,    // the saved values were read, but nothing new can be written
        MemoryOnly,  // the file could not be used at all: nothing was read, nothing is written
        Volatile,    // kept in memory on purpose (tests, the driver without a file)
    };
    struct Status {
        Durability durability = Durability::Volatile;
        std::string reason;                    // why the durability is not Saved
        std::string commitError;               // why the latest commit failed; empty after a good one
        std::filesystem::path movedAsidePath;  // where a damaged file was moved at open, or empty
        int recoveredValues = 0;               // values read back from that damaged file
    };

    virtual ~PrefsStore() = default;

    virtual int getInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual std::string getText(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void setText(std::string_view key, std::string_view value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;

    // Flushes everything changed since the last commit; cheap when nothing changed.
    virtual void commit() = 0;
    // The last commit before the game closes: may wait a little for a lock that a commit in play
    // would not wait for.
    virtual void finalCommit() { commit(); }
    // True while changes wait for a commit (also after a failed commit, which keeps them).
    virtual bool hasPendingWrites() const = 0;

    // Every key with its value, sorted by key; meant for debugging dumps.
    virtual std::vector<Entry> entries() const = 0;

    virtual Status status() const { return Status{Durability::Volatile, "progress is kept in memory only", {}, {}, 0}; }
};

}  // namespace pel
