#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PrefsStore.h"

namespace pel {

// A PrefsStore that lives in memory only: for tests of code that needs a store but no file, and
// as the cache behind the SQLite store. commit() persists nothing; it only clears the pending flag,
// so code under test can still be checked for committing.
class MemoryPrefsStore final : public PrefsStore {
public:
    struct Value {
        bool isInt = false;
        int intValue = 0;
        std::string textValue;
    };

    int getInt(std::string_view key, int defaultValue = 0) const override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key, std::string_view defaultValue = "") const override;
    void setText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void commit() override { pending_ = false; }
    bool hasPendingWrites() const override { return pending_; }
    std::vector<Entry> entries() const override;

    // The stored value, or nullptr; valid until the key is next written or deleted.
    const Value* find(std::string_view key) const;
    // Each setter and deleter reports whether it changed anything, so a caller can skip no-op writes.
    bool putInt(std::string_view key, int value);
    bool putText(std::string_view key, std::string_view value);
    bool erase(std::string_view key);
    std::size_t size() const { return values_.size(); }
    // What the player is told of a store kept in memory on purpose (default: in memory only).
    void setVolatileReason(std::string reason) { volatileReason_ = std::move(reason); }
    Status status() const override;

private:
    std::map<std::string, Value, std::less<>> values_;
    bool pending_ = false;
    std::string volatileReason_ = "progress is kept in memory only";
};

}  // namespace pel
