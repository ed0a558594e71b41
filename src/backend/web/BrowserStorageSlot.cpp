#include "backend/web/BrowserStorageSlot.h"

#include <emscripten.h>

#include <cstdlib>

namespace pel {

namespace {

// Each returns a text made with malloc (freed by the caller) or null; `failed` says whether the
// storage refused, and the text is then the browser's reason.
EM_JS(char*, pel_storage_get, (const char* key, int* failed), {
    var text = null;
    HEAP32[failed >> 2] = 0;
    try {
        if (typeof localStorage === 'undefined' || localStorage === null) throw new Error('no localStorage here');
        text = localStorage.getItem(UTF8ToString(key));
        if (text === null) return 0;
    } catch (e) {
        HEAP32[failed >> 2] = 1;
        text = String(e && e.name ? e.name + ': ' + e.message : e);
    }
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

EM_JS(char*, pel_storage_set, (const char* key, const char* text), {
    try {
        if (typeof localStorage === 'undefined' || localStorage === null) throw new Error('no localStorage here');
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 0;
    } catch (e) {
        var why = String(e && e.name ? e.name + ': ' + e.message : e);
        var size = lengthBytesUTF8(why) + 1;
        var out = _malloc(size);
        stringToUTF8(why, out, size);
        return out;
    }
});

EM_JS(double, pel_now_ms, (), { return Date.now(); });

// A token no other page will draw: the time and a random part.
EM_JS(char*, pel_page_token, (), {
    var token = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
    var size = lengthBytesUTF8(token) + 1;
    var out = _malloc(size);
    stringToUTF8(token, out, size);
    return out;
});

std::string takeText(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

class BrowserStorageSlot final : public StoreSlot {
public:
    explicit BrowserStorageSlot(std::string key) : key_(std::move(key)) {}

    std::optional<std::string> read(std::string* error) override {
        int failed = 0;
        char* text = pel_storage_get(key_.c_str(), &failed);
        if (!text) return std::nullopt;
        std::string value = takeText(text);
        if (failed) {
            if (error) *error = value;
            return std::nullopt;
        }
        return value;
    }

    bool write(const std::string& text, std::string* error) override { return set(key_, text, error); }

    bool keepAside(const std::string& text, std::string* error) override {
        // A key of its own each time, so an earlier record kept aside is never written over.
        aside_ = key_ + ".damaged." + std::to_string(static_cast<long long>(pel_now_ms()));
        return set(aside_, text, error);
    }

    void claim() override {
        token_ = takeText(pel_page_token());
        std::string ignored;
        set(key_ + ".owner", token_, &ignored);  // without it the page still plays; it just cannot be told apart
    }

    bool stillClaimed() override {
        int failed = 0;
        char* text = pel_storage_get((key_ + ".owner").c_str(), &failed);
        if (!text) return true;  // cleared: nobody else claims it
        const std::string owner = takeText(text);
        return failed || owner == token_;
    }

    std::string where() const override { return "localStorage " + key_; }
    std::string asideWhere() const override { return "localStorage " + aside_; }

private:
    static bool set(const std::string& key, const std::string& text, std::string* error) {
        char* why = pel_storage_set(key.c_str(), text.c_str());
        if (!why) return true;
        const std::string reason = takeText(why);
        if (error) *error = reason;
        return false;
    }

    std::string key_;
    std::string aside_;
    std::string token_;
};

}  // namespace

std::unique_ptr<StoreSlot> openBrowserStorageSlot(const std::string& key) {
    return std::make_unique<BrowserStorageSlot>(key);
}

}  // namespace pel
