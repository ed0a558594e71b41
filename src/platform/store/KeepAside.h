#pragma once
#include <string>
#include <string_view>

namespace pel {

class PrefsStore;

// Copies the value of `key` to the first free key "<key>.<kind>-<n>" (n from 1), int or text as it
// is, before the caller replaces or deletes it: a record the game could not use stays in the store
// for the player or a developer to recover, and nothing an older build reads changes meaning.
// Returns the key it was kept under; empty when `key` holds nothing.
std::string keepAside(PrefsStore& store, std::string_view key, std::string_view kind);

}  // namespace pel
