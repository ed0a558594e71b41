#pragma once
#include <memory>
#include <string>

#include "backend/web/RecordSlotStore.h"

namespace pel {

// A localStorage key of this page's origin. Chromium keeps localStorage in the browser process, so
// a record written there survives a reload, a closed tab and a crashed renderer alike.
std::unique_ptr<StoreSlot> openBrowserStorageSlot(const std::string& key);

}  // namespace pel
