/*
 * Keeps preferences in memory and saves them as one checksummed text record in a StoreSlot. The
 * constructor reads and decodes the record into values_, then claims the slot; getters and setters
 * work on values_ alone, and commit() encodes the whole store and writes it when pending_ is set.
 * status_.durability steers all writing: once it drops to MemoryOnly, through a failed read, a
 * lost claim or a refused write, nothing here raises it again and later commits write nothing.
 */
#include "backend/web/RecordSlotStore.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>

namespace pel {

namespace {

constexpr std::string_view kHeader = "pelmora-store 1\n";
constexpr std::string_view kEnd = "end ";
// Far above what this game stores; a count beyond it is no record of ours.
constexpr std::size_t kMaxEntries = 100000;

// 64-bit FNV-1a. The cast keeps bytes from 0x80 up from being sign-extended where char is signed,
// so the sum is the same on every platform. A change here would make existing records fail their
// check in decode().
std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Printable ASCII only, no spaces: a record survives any string storage, UTF-16 included, byte for
// byte, and splits at spaces and newlines.
void appendEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        // The percent sign is escaped as well, so that unescape() can take each one as the start
        // of an escape. A space becomes %20, and the UTF-8 bytes C3 A9 become %C3%A9.
        if (b <= 0x20 || b >= 0x7f || b == '%') {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += c;
        }
    }
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Lower case is refused too: appendEscaped() writes capitals only.
    return -1;
}

bool unescape(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        // Two digits must follow the percent sign. "%41" has size 3, so 0 + 2 is still inside and
        // gives 'A'; "%4" has size 2 and is refused.
        if (i + 2 >= text.size()) return false;
        const int hi = hexDigit(text[i + 1]), lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return true;
}

template <class T>
bool wholeNumber(std::string_view text, T& out) {
    // from_chars stops quietly at the first character that does not fit, so the end is compared as
    // well: "12x" is refused, as are an empty text and a number too large for T.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
}

// Splits off the text up to `sep`; false when there is none.
bool takeUntil(std::string_view& rest, char sep, std::string_view& part) {
    const auto at = rest.find(sep);
    if (at == std::string_view::npos) return false;
    part = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

}  // namespace

// One entry, the number 3 under the key "level", gives the header line, then "1", then "i level
// 3", then "end " with the check sum. Entries must come sorted by key without duplicates, or
// decode() will refuse the record.
std::string RecordSlotStore::encode(const std::vector<PrefsStore::Entry>& entries) {
    std::string out(kHeader);
    out += std::to_string(entries.size());
    out += '\n';
    for (const Entry& e : entries) {
        out += e.isInt ? "i " : "t ";
        appendEscaped(out, e.key);
        out += ' ';
        if (e.isInt)
            out += std::to_string(e.intValue);
        else
            appendEscaped(out, e.textValue);
        out += '\n';
    }
    char sum[32];
    // Covers all that is written so far, header and count included. The zero padding matters, as
    // decode() insists on 16 digits.
    std::snprintf(sum, sizeof sum, "%016llx\n", static_cast<unsigned long long>(fnv1a(out)));
    out += kEnd;
    out += sum;
    return out;
}

std::optional<std::vector<PrefsStore::Entry>> RecordSlotStore::decode(std::string_view text, std::string* error) {
    const auto bad = [error](const char* reason) -> std::optional<std::vector<Entry>> {
        if (error) *error = reason;
        return std::nullopt;
    };
    if (!text.starts_with(kHeader)) return bad("it is not a store record of this game");
    // Searched from the back because an entry can contain the same four characters: "i weekend 3"
    // does.
    const auto endAt = text.rfind(kEnd);
    if (endAt == std::string_view::npos || text.back() != '\n') return bad("it is cut short");
    std::uint64_t sum = 0;
    // The last 1 drops the final newline. The subtraction cannot wrap: kEnd ends in a space and
    // the text in a newline, so at least one character follows kEnd.
    const std::string_view sumText = text.substr(endAt + kEnd.size(), text.size() - endAt - kEnd.size() - 1);
    const auto [stop, ec] = std::from_chars(sumText.data(), sumText.data() + sumText.size(), sum, 16);
    if (sumText.size() != 16 || ec != std::errc() || stop != sumText.data() + sumText.size())
        return bad("its check sum is unreadable");
    const std::string_view body = text.substr(0, endAt);
    if (fnv1a(body) != sum) return bad("its check sum does not match (a damaged record)");

    // In range, since the header does not contain kEnd and so lies wholly before endAt.
    std::string_view rest = body.substr(kHeader.size());
    std::string_view line;
    std::size_t count = 0;
    // The count is bounded before reserve() is asked for that much memory.
    if (!takeUntil(rest, '\n', line) || !wholeNumber(line, count) || count > kMaxEntries)
        return bad("its entry count is unreadable");
    std::vector<Entry> entries;
    entries.reserve(count);
    std::string previous;
    for (std::size_t i = 0; i < count; ++i) {
        if (!takeUntil(rest, '\n', line)) return bad("it has fewer entries than it says");
        std::string_view kind, key;
        // After both splits, line holds just the value. It may be empty for a text, but
        // wholeNumber() refuses an empty number.
        if (!takeUntil(line, ' ', kind) || !takeUntil(line, ' ', key) || (kind != "i" && kind != "t"))
            return bad("an entry is malformed");
        Entry e;
        e.isInt = kind == "i";
        // Keys are compared unescaped and must strictly rise, which also rules out duplicates.
        if (!unescape(key, e.key) || (i > 0 && e.key <= previous)) return bad("its keys are malformed or out of order");
        if (e.isInt ? !wholeNumber(line, e.intValue) : !unescape(line, e.textValue))
            return bad("a value is malformed");
        previous = e.key;
        entries.push_back(std::move(e));
    }
    if (!rest.empty()) return bad("it has more entries than it says");
    return entries;
}

RecordSlotStore::RecordSlotStore(std::unique_ptr<StoreSlot> slot, LogFn log) : slot_(std::move(slot)), log_(std::move(log)) {
    status_.durability = Durability::Saved;
    open();
    // open() may have lowered the durability. A page that cannot save leaves the claim alone, so
    // it does not stop another page from saving.
    if (status_.durability == Durability::Saved) slot_->claim();
}

void RecordSlotStore::open() {
    std::string error;
    const std::optional<std::string> text = slot_->read(&error);
    if (!text) {
        // No text and no error means an empty slot: the store starts empty and stays Saved, with
        // nothing to write yet.
        if (!error.empty()) {
            status_.durability = Durability::MemoryOnly;
            status_.reason = "the browser's storage cannot be read (" + error + ")";
            warn("prefs: " + status_.reason + "; progress is kept in memory only");
        }
        return;
    }
    std::string why;
    const std::optional<std::vector<Entry>> entries = decode(*text, &why);
    if (!entries) {
        std::string asideError;
        if (!slot_->keepAside(*text, &asideError)) {
            // Nothing is written over a record that could be kept nowhere else.
            status_.durability = Durability::MemoryOnly;
            status_.reason = "the saved progress at " + slot_->where() + " is unreadable (" + why +
                             ") and could not be kept aside (" + asideError + ")";
            warn("prefs: " + status_.reason + "; progress is kept in memory only");
            return;
        }
        status_.movedAsidePath = slot_->asideWhere();
        warn("prefs: the saved progress at " + slot_->where() + " is unreadable (" + why + "); it was kept at " +
             slot_->asideWhere() + " and progress starts over");
        pending_ = true;  // the fresh store replaces it at the first commit
        return;
    }
    // Filled directly and not through setInt() and setText(), so loading does not report a change.
    for (const Entry& e : *entries) {
        if (e.isInt)
            values_.putInt(e.key, e.intValue);
        else
            values_.putText(e.key, e.textValue);
    }
}

void RecordSlotStore::warn(const std::string& line) {
    if (log_) log_(line);
}

int RecordSlotStore::getInt(std::string_view key, int defaultValue) const { return values_.getInt(key, defaultValue); }
void RecordSlotStore::setInt(std::string_view key, int value) { changed(values_.putInt(key, value)); }
std::string RecordSlotStore::getText(std::string_view key, std::string_view defaultValue) const {
    return values_.getText(key, defaultValue);
}
void RecordSlotStore::setText(std::string_view key, std::string_view value) { changed(values_.putText(key, value)); }
bool RecordSlotStore::hasKey(std::string_view key) const { return values_.hasKey(key); }
void RecordSlotStore::deleteKey(std::string_view key) { changed(values_.erase(key)); }
void RecordSlotStore::deleteAll() {
    // Must come before the clearing, after which the size would tell nothing.
    changed(values_.size() > 0);
    values_.deleteAll();
}

void RecordSlotStore::commit() {
    if (!pending_) return;
    if (status_.durability != Durability::Saved) {
        pending_ = false;  // nowhere to write: memory is all there is
        return;
    }
    // Asked before each write, so a page that has lost its claim does not overwrite the new
    // owner's record.
    if (!slot_->stillClaimed()) {
        // Two pages writing one slot would each undo the other's progress a frame at a time.
        status_.durability = Durability::MemoryOnly;
        status_.reason = "the game was opened in another tab, which keeps the progress now";
        warn("prefs: " + status_.reason + "; this tab plays on without saving");
        pending_ = false;
        return;
    }
    std::string error;
    if (slot_->write(encode(values_.entries()), &error)) {
        pending_ = false;
        status_.commitError.clear();
        return;
    }
    // Quota or a storage that refuses writes: the game plays on from memory, and says so once.
    status_.durability = Durability::MemoryOnly;
    // pending_ stays set here, but the next commit() finds MemoryOnly and clears it without
    // another attempt or warning.
    status_.commitError = error;
    status_.reason = "the browser refused to save progress (" + error + ")";
    warn("prefs: " + status_.reason + "; the game goes on from memory and nothing more is saved");
}

}  // namespace pel
