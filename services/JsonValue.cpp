/*
 * Reads, edits and compares a value whose type tag decides which field counts. The accessors test
 * the tag first and answer a mismatch neutrally, while the editing methods turn a null into the
 * container they need and ignore other mismatches. What Find(), items() and members() hand out
 * points into the value, so a later edit can invalidate it.
 */
#include "services/JsonValue.h"

#include <utility>

namespace {

// Shared empties, so that an accessor returning a reference has something lasting to refer to on a
// type mismatch.
const std::string kNoString;
const JsonValue::Array kNoItems;
const JsonValue::Object kNoMembers;

}  // namespace

JsonValue JsonValue::Float(float value) {
    JsonValue number(static_cast<double>(value));
    number.single_ = true;
    return number;
}

int64_t JsonValue::AsInt() const {
    if (type_ == Type::Int) return int_;
    // Drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    if (type_ == Type::Double) return static_cast<int64_t>(double_);
    return 0;
}

double JsonValue::AsDouble() const {
    if (type_ == Type::Double) return double_;
    if (type_ == Type::Int) return static_cast<double>(int_);
    return 0;
}

const std::string& JsonValue::AsString() const {
    return type_ == Type::String ? string_ : kNoString;
}

const JsonValue::Array& JsonValue::items() const {
    return type_ == Type::Array ? array_ : kNoItems;
}

const JsonValue::Object& JsonValue::members() const {
    return type_ == Type::Object ? object_ : kNoMembers;
}

size_t JsonValue::size() const {
    if (type_ == Type::Array) return array_.size();
    if (type_ == Type::Object) return object_.size();
    return 0;
}

const JsonValue* JsonValue::Find(std::string_view key) const {
    if (type_ != Type::Object) return nullptr;
    // Searches from the back: after Append("a", 1) and Append("a", 2) it finds 2.
    for (auto it = object_.rbegin(); it != object_.rend(); ++it)
        if (it->key == key) return &it->value;
    return nullptr;
}

void JsonValue::Set(std::string key, JsonValue value) {
    if (type_ == Type::Null) type_ = Type::Object;
    if (type_ != Type::Object) return;
    for (auto it = object_.rbegin(); it != object_.rend(); ++it) {
        if (it->key == key) {
            it->value = std::move(value);
            return;
        }
    }
    object_.push_back({std::move(key), std::move(value)});
}

void JsonValue::Append(std::string key, JsonValue value) {
    if (type_ == Type::Null) type_ = Type::Object;
    if (type_ == Type::Object) object_.push_back({std::move(key), std::move(value)});
}

void JsonValue::Push(JsonValue value) {
    if (type_ == Type::Null) type_ = Type::Array;
    if (type_ == Type::Array) array_.push_back(std::move(value));
}

bool JsonValue::operator==(const JsonValue& other) const {
    if (IsNumber() && other.IsNumber()) {
        // Compared as integers, because doubles cannot tell neighbours above 2^53 apart.
        if (type_ == Type::Int && other.type_ == Type::Int) return int_ == other.int_;
        // Int 1 equals Double 1.0, and the single precision mark plays no part.
        return AsDouble() == other.AsDouble();
    }
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null:
            return true;
        case Type::Bool:
            return bool_ == other.bool_;
        case Type::String:
            return string_ == other.string_;
        case Type::Array:
            return array_ == other.array_;
        case Type::Object:
            // Member order counts: {a, b} differs from {b, a}.
            return object_ == other.object_;
        default:
            return false;
    }
}
