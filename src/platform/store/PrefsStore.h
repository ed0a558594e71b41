#pragma once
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
        int intValue = 0;        // set when isInt
        std::string textValue;   // set when !isInt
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
    // True while changes wait for a commit (also after a failed commit, which keeps them).
    virtual bool hasPendingWrites() const = 0;

    // Every key with its value, sorted by key; meant for debugging dumps.
    virtual std::vector<Entry> entries() const = 0;
};

} // namespace pel
