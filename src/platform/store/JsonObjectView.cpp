/*
 * Parses JSON text into one shared, read-only tree and hands out views that read typed members of
 * an object by key. parse() makes the view of the top object and object() makes views of nested
 * ones, which hold the same tree. A view either has an impl_ or carries the reason in error_;
 * without an impl_ its readers report failure rather than throw, so a caller may read first and
 * look at the error later.
 */
#include "platform/store/JsonObjectView.h"

#include <nlohmann/json.hpp>

#include "platform/store/JsonDepth.h"
#include "platform/store/JsonWholeNumber.h"

namespace pel {

using Json = nlohmann::json;

// The document stays alive while any view into it does.
struct JsonObjectView::Impl {
    std::shared_ptr<const Json> root;
    // Points into root's tree and is only ever set to a JSON object, by parse() and object().
    const Json* node = nullptr;
};

namespace {

bool toInt(const Json& v, int64_t& out) { return readWholeNumber(v, out) == WholeNumber::Fits; }

// Integers are accepted too, so 5 reads as 5.0; whole numbers beyond 2^53 may be rounded.
bool toDouble(const Json& v, double& out) {
    if (!v.is_number()) return false;
    out = v.get<double>();
    return true;
}

bool toText(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get_ref<const std::string&>();
    return true;
}

const char* typeName(const Json& v) {
    switch (v.type()) {
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a string";
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::null: return "null";
    // Objects end up here as well, but both callers have ruled them out before asking for a name.
    default: return "a number";
    }
}

// False means there is no object, no such member or no array, and `out` then keeps its old
// contents. Elements of the wrong type do not fail the read.
template <class T, class Convert>
bool readList(const Json* node, std::string_view key, std::vector<T>& out, Convert convert) {
    if (!node) return false;
    const auto it = node->find(key);
    if (it == node->end() || !it->is_array()) return false;
    std::vector<T> list;
    list.reserve(it->size());
    for (const Json& element : *it) {
        T value{};
        // A bad element becomes a default value instead of being dropped, so indexes still match
        // the JSON: [1, "x", 3] read as integers gives 1, 0, 3.
        if (!convert(element, value)) value = T{};
        list.push_back(std::move(value));
    }
    out = std::move(list);
    return true;
}

}  // namespace

JsonObjectView::JsonObjectView() : error_("no JSON object") {}
// Copies share the parsed tree; the JSON itself is not duplicated.
JsonObjectView::JsonObjectView(const JsonObjectView&) = default;
JsonObjectView::JsonObjectView(JsonObjectView&&) noexcept = default;
JsonObjectView& JsonObjectView::operator=(const JsonObjectView&) = default;
JsonObjectView& JsonObjectView::operator=(JsonObjectView&&) noexcept = default;
JsonObjectView::~JsonObjectView() = default;

JsonObjectView JsonObjectView::parse(std::string_view text) {
    JsonObjectView view;
    // Blank text gets its own message, apart from malformed JSON.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        view.error_ = "empty text";
        return view;
    }
    try {
        bool tooDeep = false;
        // Parser exceptions are off here, so malformed text comes back as a discarded value; the
        // handlers below catch what else may be thrown, such as a failed allocation.
        auto root = std::make_shared<Json>(parseJsonWithinDepth<Json>(text, tooDeep));
        // Has to be tested first: once the depth limit cuts something out, the result no longer
        // represents the text, whatever its type.
        if (tooDeep) {
            view.error_ = jsonTooDeepError();
        } else if (root->is_discarded()) {
            view.error_ = "invalid JSON (" + std::to_string(text.size()) + " bytes)";
        } else if (!root->is_object()) {
            view.error_ = std::string("JSON is ") + typeName(*root) + ", not an object";
        } else {
            auto impl = std::make_shared<Impl>();
            // The raw pointer is taken before root is moved from. The move hands over ownership
            // only, so the tree keeps its address.
            impl->node = root.get();
            impl->root = std::move(root);
            view.impl_ = std::move(impl);
            view.error_.clear();
        }
    } catch (const std::exception& e) {
        view.error_ = std::string("JSON parse failed: ") + e.what();
    } catch (...) {
        view.error_ = "JSON parse failed";
    }
    return view;
}

// Tells an absent key (Missing) from one present with the value null (Null).
JsonObjectView::Type JsonObjectView::typeOf(std::string_view key) const {
    if (!impl_) return Type::Missing;
    const auto it = impl_->node->find(key);
    if (it == impl_->node->end()) return Type::Missing;
    switch (it->type()) {
    case Json::value_t::null: return Type::Null;
    case Json::value_t::boolean: return Type::Bool;
    case Json::value_t::number_integer:
    // Classified by how the number is stored: 3.0 is a Float, and an unsigned value too large for
    // int64_t still counts as Integer.
    case Json::value_t::number_unsigned: return Type::Integer;
    case Json::value_t::number_float: return Type::Float;
    case Json::value_t::string: return Type::Text;
    case Json::value_t::array: return Type::Array;
    case Json::value_t::object: return Type::Object;
    default: return Type::Missing;
    }
}

std::vector<std::string> JsonObjectView::keys() const {
    std::vector<std::string> out;
    if (!impl_) return out;
    out.reserve(impl_->node->size());
    // Keys come out in sorted order, not in the order of the text, because nlohmann::json keeps
    // object members in an ordered map.
    for (const auto& item : impl_->node->items()) out.push_back(item.key());
    return out;
}

bool JsonObjectView::readInt(std::string_view key, int64_t& out) const {
    if (!impl_) return false;
    const auto it = impl_->node->find(key);
    return it != impl_->node->end() && toInt(*it, out);
}

bool JsonObjectView::readDouble(std::string_view key, double& out) const {
    if (!impl_) return false;
    const auto it = impl_->node->find(key);
    return it != impl_->node->end() && toDouble(*it, out);
}

bool JsonObjectView::readBool(std::string_view key, bool& out) const {
    if (!impl_) return false;
    const auto it = impl_->node->find(key);
    // Only true and false count; 0, 1 and "true" are refused.
    if (it == impl_->node->end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

bool JsonObjectView::readText(std::string_view key, std::string& out) const {
    if (!impl_) return false;
    const auto it = impl_->node->find(key);
    return it != impl_->node->end() && toText(*it, out);
}

bool JsonObjectView::readIntList(std::string_view key, std::vector<int64_t>& out) const {
    // A view without an object passes a null node, which readList() turns into false.
    return readList(impl_ ? impl_->node : nullptr, key, out, toInt);
}

bool JsonObjectView::readDoubleList(std::string_view key, std::vector<double>& out) const {
    return readList(impl_ ? impl_->node : nullptr, key, out, toDouble);
}

bool JsonObjectView::readTextList(std::string_view key, std::vector<std::string>& out) const {
    return readList(impl_ ? impl_->node : nullptr, key, out, toText);
}

JsonObjectView JsonObjectView::object(std::string_view key) const {
    JsonObjectView view;
    if (!impl_) {
        // Passes the first failure on, so in object("a").object("b") with "a" absent the error
        // still names "a".
        view.error_ = error_;
        return view;
    }
    const auto it = impl_->node->find(key);
    if (it == impl_->node->end()) {
        view.error_ = "no member \"" + std::string(key) + "\"";
    } else if (!it->is_object()) {
        view.error_ = "member \"" + std::string(key) + "\" is " + typeName(*it) + ", not an object";
    } else {
        auto impl = std::make_shared<Impl>();
        // Sharing the root lets the nested view outlive the view it came from.
        impl->root = impl_->root;
        impl->node = &*it;
        view.impl_ = std::move(impl);
        view.error_.clear();
    }
    return view;
}

}  // namespace pel
