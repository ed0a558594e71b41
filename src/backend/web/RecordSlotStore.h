#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/MemoryPrefsStore.h"
#include "platform/store/PrefsStore.h"

namespace pel {

// One place that holds one text and replaces it whole in a single step: a localStorage key in
// the browser, a string in the tests.
class StoreSlot {
public:
    virtual ~StoreSlot() = default;
    // The text held, or nothing. Nothing with `error` set: the storage refused to be read.
    virtual std::optional<std::string> read(std::string* error) = 0;
    // Replaces the text; false, with the reason, when the storage refused (quota, private mode).
    virtual bool write(const std::string& text, std::string* error) = 0;
    // Keeps a text this game could not read beside the slot, never over it.
    virtual bool keepAside(const std::string& text, std::string* error) = 0;
    // Where the slot is, for the log ("localStorage pelmora.main.v1").
    virtual std::string where() const = 0;
    virtual std::string asideWhere() const = 0;
    // Marks this store as the one that writes the slot. Another page of the game opening the same
    // slot later takes it over: the newest page wins, since a page that crashed can release nothing.
    virtual void claim() {}
    // False once another page has claimed the slot since this one did.
    virtual bool stillClaimed() { return true; }
};

// The preference store as one record in one slot. Writes go to memory at once; commit() writes
// the whole store as one record, so the slot always holds exactly one committed frame: a tab
// closed or crashed between two writes can lose the frame in progress, never mix two frames.
// A record that does not read back (damaged, or not this game's) is kept aside and progress
// starts over; a slot that cannot be read or written, or that a newer page of the game has
// claimed, leaves the game playing from memory.
class RecordSlotStore final : public PrefsStore {
public:
    using LogFn = std::function<void(std::string_view)>;
    RecordSlotStore(std::unique_ptr<StoreSlot> slot, LogFn log = {});

    int getInt(std::string_view key, int defaultValue = 0) const override;
    void setInt(std::string_view key, int value) override;
    std::string getText(std::string_view key, std::string_view defaultValue = "") const override;
    void setText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void commit() override;
    bool hasPendingWrites() const override { return pending_; }
    std::vector<Entry> entries() const override { return values_.entries(); }
    Status status() const override { return status_; }

    // The record text of these entries, and back; nothing from a text this game did not write.
    static std::string encode(const std::vector<Entry>& entries);
    static std::optional<std::vector<Entry>> decode(std::string_view text, std::string* error);

private:
    void open();
    void changed(bool did) { pending_ = pending_ || did; }
    void warn(const std::string& line);

    std::unique_ptr<StoreSlot> slot_;
    LogFn log_;
    MemoryPrefsStore values_;
    bool pending_ = false;
    Status status_;
};

}  // namespace pel
