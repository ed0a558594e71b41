#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/store/JsonObjectView.h"
#include "platform/store/JsonWriter.h"

// Records stored as one-line JSON objects, one key per field, spelled as the field and written in
// declaration order. A record lists its fields once:
//
//     struct GameJson {
//         int version = 0;
//         std::string userLocalID;
//         static constexpr auto jsonFields() {
//             return pel::jsonFields(PEL_FIELD(GameJson, version), PEL_FIELD(GameJson, userLocalID));
//         }
//     };
//
// (Inside the record, spell it pel::jsonFields: the member function of the same name hides it.)
// Field types: int/int32_t, int64_t, float, double, bool, std::string, std::vector<int>,
// std::vector<float>, std::vector<std::string>, and enums (written as their integer value).
//
// Reading is forgiving per field so that an old or hand-edited record still loads:
// - keys the record does not declare are ignored;
// - a missing key, null, a value of the wrong type, or a number that does not fit the field reads
//   as the field's zero value (0, false, empty) - not its default member initializer - but for a
//   switch added as on (PEL_SWITCH_ADDED_ON), which a missing key reads as on;
// - a whole-valued float fits an integer field (3.0 -> 3); a fraction (3.5) does not and reads as 0;
// - a float field takes the nearest float; a number beyond the float range reads as 0;
// - an enum takes any integer that fits its underlying type, named enumerator or not;
// - in a list, an element that does not convert reads as the zero value in its place.
// Text that is not a JSON object fails as a whole: fromJson() returns ok == false with the reason,
// and leaves the record untouched so the caller keeps whatever it had.

#define PEL_FIELD(Record, member) \
    ::pel::JsonField<Record, decltype(Record::member)> { #member, &Record::member }
// A field added to a record after builds that do not know it: written only when it holds
// something (not its zero value), so a record that uses nothing new keeps the very bytes the older
// builds wrote, and reads as before.
#define PEL_FIELD_ADDED(Record, member) \
    ::pel::JsonField<Record, decltype(Record::member)> { #member, &Record::member, true }
// A switch added after builds that do not know it and on unless the player turns it off: written
// only when off, and a missing key reads as on, so older records read as on and keep their bytes.
#define PEL_SWITCH_ADDED_ON(Record, member) \
    ::pel::JsonField<Record, bool> { #member, &Record::member, true, true }

namespace pel {

template <class Record, class Member>
struct JsonField {
    std::string_view name;
    Member Record::*member;
    bool onlyWhenSet = false;
    bool onWhenMissing = false;  // bool fields only: the switch's resting value is on
};

template <class... Fields>
constexpr auto jsonFields(Fields... fields) {
    return std::tuple<Fields...>{fields...};
}

struct JsonReadResult {
    bool ok = false;
    std::string error;
};

namespace detail {

static_assert(sizeof(int) == 4, "int fields are read and written as 32-bit");

int64_t readJsonInt(const JsonObjectView& view, std::string_view key, int64_t min, int64_t max);
float readJsonFloat(const JsonObjectView& view, std::string_view key);
double readJsonDouble(const JsonObjectView& view, std::string_view key);
bool readJsonBool(const JsonObjectView& view, std::string_view key);
void readJsonText(const JsonObjectView& view, std::string_view key, std::string& out);
void readJsonIntList(const JsonObjectView& view, std::string_view key, std::vector<int>& out);
void readJsonFloatList(const JsonObjectView& view, std::string_view key, std::vector<float>& out);
void readJsonTextList(const JsonObjectView& view, std::string_view key, std::vector<std::string>& out);

template <class T>
inline constexpr bool kUnsupportedJsonField = false;

template <class T>
void writeJsonField(JsonWriter& w, std::string_view key, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        w.addBool(key, value);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        static_assert(std::is_signed_v<U> || sizeof(U) < sizeof(int64_t), "enum values must fit int64");
        w.addInt(key, static_cast<int64_t>(static_cast<U>(value)));
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        w.addInt(key, value);
    } else if constexpr (std::is_same_v<T, float>) {
        w.addFloat(key, value);
    } else if constexpr (std::is_same_v<T, double>) {
        w.addDouble(key, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        w.addText(key, value);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        w.addIntList(key, value);
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        w.addFloatList(key, value);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        w.addTextList(key, value);
    } else {
        static_assert(kUnsupportedJsonField<T>, "this field type has no JSON form");
    }
}

template <class T>
void readJsonField(const JsonObjectView& view, std::string_view key, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        value = readJsonBool(view, key);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        constexpr auto kMax = std::numeric_limits<U>::max();
        constexpr int64_t kMaxInt =
            std::in_range<int64_t>(kMax) ? static_cast<int64_t>(kMax) : std::numeric_limits<int64_t>::max();
        value = static_cast<T>(static_cast<U>(readJsonInt(view, key, std::numeric_limits<U>::min(), kMaxInt)));
    } else if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        value = static_cast<T>(readJsonInt(view, key, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else if constexpr (std::is_same_v<T, float>) {
        value = readJsonFloat(view, key);
    } else if constexpr (std::is_same_v<T, double>) {
        value = readJsonDouble(view, key);
    } else if constexpr (std::is_same_v<T, std::string>) {
        readJsonText(view, key, value);
    } else if constexpr (std::is_same_v<T, std::vector<int>>) {
        readJsonIntList(view, key, value);
    } else if constexpr (std::is_same_v<T, std::vector<float>>) {
        readJsonFloatList(view, key, value);
    } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
        readJsonTextList(view, key, value);
    } else {
        static_assert(kUnsupportedJsonField<T>, "this field type has no JSON form");
    }
}

// What an added field holds when nothing was stored: the zero value, or on for a switch that rests on.
template <class T>
T restingValue(bool onWhenMissing) {
    if constexpr (std::is_same_v<T, bool>)
        return onWhenMissing;
    else
        return T{};
}

}  // namespace detail

template <class Record>
std::string toJson(const Record& record) {
    JsonWriter w;
    const auto write = [&](const auto& field) {
        const auto& value = record.*(field.member);
        using T = std::remove_cvref_t<decltype(value)>;
        const T resting = detail::restingValue<T>(field.onWhenMissing);
        if (!field.onlyWhenSet || !(value == resting)) detail::writeJsonField(w, field.name, value);
    };
    std::apply([&](const auto&... field) { (write(field), ...); }, Record::jsonFields());
    return w.finish();
}

template <class Record>
JsonReadResult fromJson(std::string_view text, Record& record) {
    const JsonObjectView view = JsonObjectView::parse(text);
    if (!view.ok()) return JsonReadResult{false, view.error()};
    const auto read = [&](const auto& field) {
        auto& value = record.*(field.member);
        using T = std::remove_cvref_t<decltype(value)>;
        if (field.onWhenMissing && !view.has(field.name))
            value = detail::restingValue<T>(true);
        else
            detail::readJsonField(view, field.name, value);
    };
    std::apply([&](const auto&... field) { (read(field), ...); }, Record::jsonFields());
    return JsonReadResult{true, {}};
}

}  // namespace pel
