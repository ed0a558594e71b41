#pragma once
// A slot in memory standing in for the browser's localStorage: what a commit wrote is `text`,
// and a test can make the next reads or writes fail as a full or refused storage does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/web/RecordSlotStore.h"

namespace pel::test {

struct SlotShared {
    std::optional<std::string> text;
    std::vector<std::string> aside;
    std::string readError;   // set: reads fail with it
    std::string writeError;  // set: writes fail with it
    std::string asideError;  // set: keeping aside fails with it
    int writes = 0;
    int owner = 0;  // the claim of the newest store
    int claims = 0;
};

class FakeStoreSlot : public StoreSlot {
public:
    explicit FakeStoreSlot(std::shared_ptr<SlotShared> shared) : s_(std::move(shared)) {}
    std::optional<std::string> read(std::string* error) override {
        if (!s_->readError.empty()) {
            *error = s_->readError;
            return std::nullopt;
        }
        return s_->text;
    }
    bool write(const std::string& text, std::string* error) override {
        if (!s_->writeError.empty()) {
            *error = s_->writeError;
            return false;
        }
        ++s_->writes;
        s_->text = text;
        return true;
    }
    bool keepAside(const std::string& text, std::string* error) override {
        if (!s_->asideError.empty()) {
            *error = s_->asideError;
            return false;
        }
        s_->aside.push_back(text);
        return true;
    }
    void claim() override { s_->owner = mine_ = ++s_->claims; }
    bool stillClaimed() override { return s_->owner == mine_; }
    std::string where() const override { return "slot"; }
    std::string asideWhere() const override { return "slot.damaged"; }

private:
    std::shared_ptr<SlotShared> s_;
    int mine_ = 0;
};

}  // namespace pel::test
