/*
 * Keeps ints and texts in one sorted map, each value flagged with its kind. Reads go through
 * find() and fall back to the default when the key is missing or the flag is of the other kind.
 * putInt(), putText() and erase() change the map but not pending_; the set and delete calls wrap
 * them and record the change there.
 */
#include "platform/store/MemoryPrefsStore.h"

namespace pel {

const MemoryPrefsStore::Value* MemoryPrefsStore::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

int MemoryPrefsStore::getInt(std::string_view key, int defaultValue) const {
    const Value* v = find(key);
    return v && v->isInt ? v->intValue : defaultValue;
}

std::string MemoryPrefsStore::getText(std::string_view key, std::string_view defaultValue) const {
    const Value* v = find(key);
    return v && !v->isInt ? v->textValue : std::string(defaultValue);
}

bool MemoryPrefsStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

bool MemoryPrefsStore::putInt(std::string_view key, int value) {
    auto it = values_.find(key);
    // A new entry skips the equality test: it starts as int 0, so putInt(key, 0) on a missing key
    // would otherwise report no change.
    if (it == values_.end())
        it = values_.emplace(std::string(key), Value{}).first;
    else if (it->second.isInt && it->second.intValue == value)
        return false;
    Value& v = it->second;
    v.isInt = true;
    v.intValue = value;
    v.textValue.clear();
    v.textValue.shrink_to_fit();
    return true;
}

bool MemoryPrefsStore::putText(std::string_view key, std::string_view value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), Value{}).first;
    else if (!it->second.isInt && it->second.textValue == value)
        return false;
    Value& v = it->second;
    v.isInt = false;
    // Zeroed because entries() copies both fields and would show a stale int beside the text.
    v.intValue = 0;
    v.textValue.assign(value);  // reuses the capacity: the settings record is rewritten many times a frame
    return true;
}

bool MemoryPrefsStore::erase(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return false;
    values_.erase(it);
    return true;
}

// Uses |= because writing 5 twice yields true, then false, and the first change must still await
// commit().
void MemoryPrefsStore::setInt(std::string_view key, int value) { pending_ |= putInt(key, value); }

void MemoryPrefsStore::setText(std::string_view key, std::string_view value) { pending_ |= putText(key, value); }

void MemoryPrefsStore::deleteKey(std::string_view key) { pending_ |= erase(key); }

void MemoryPrefsStore::deleteAll() {
    // Tested before clear(), after which the map is always empty.
    pending_ |= !values_.empty();
    values_.clear();
}

std::vector<PrefsStore::Entry> MemoryPrefsStore::entries() const {
    std::vector<Entry> out;
    out.reserve(values_.size());
    // Map order gives the sorted keys that entries() promises.
    for (const auto& [key, v] : values_) out.push_back(Entry{key, v.isInt, v.intValue, v.textValue});
    return out;
}

PrefsStore::Status MemoryPrefsStore::status() const {
    return Status{Durability::Volatile, volatileReason_, {}, {}, 0};
}

}  // namespace pel
