#include "platform/store/KeepAside.h"

#include "platform/store/PrefsStore.h"

namespace pel {

std::string keepAside(PrefsStore& store, std::string_view key, std::string_view kind) {
    if (!store.hasKey(key)) return {};
    const std::string prefix = std::string(key) + "." + std::string(kind) + "-";
    std::string kept;
    // Ends: each taken number is a row of the store.
    for (long n = 1;; ++n) {
        kept = prefix + std::to_string(n);
        if (!store.hasKey(kept)) break;
    }
    // A key read as the kind it does not hold gives the default: only an int row gives both.
    const bool isInt = store.getText(key, "a") == "a" && store.getText(key, "b") == "b";
    if (isInt)
        store.setInt(kept, store.getInt(key));
    else
        store.setText(kept, store.getText(key));
    return kept;
}

}  // namespace pel
