#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One JSON value: null, a boolean, a number, a text, an array or an object. Objects keep their
// members in the order they were added or read, so records are written back in a fixed key
// order. Numbers remember how they were made: whole numbers stay exact 64-bit integers, and a
// value made with Float() is written with the shortest text of its 32-bit float, so a stored 0.1f
// reads back as 0.1 and not as 0.100000001490116.
class JsonValue {
public:
    enum class Type { Null, Bool, Int, Double, String, Array, Object };
    struct Member;
    using Array = std::vector<JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    JsonValue(std::nullptr_t) {}
    JsonValue(bool value) : type_(Type::Bool), bool_(value) {}
    JsonValue(int value) : type_(Type::Int), int_(value) {}
    JsonValue(int64_t value) : type_(Type::Int), int_(value) {}
    JsonValue(double value) : type_(Type::Double), double_(value) {}
    JsonValue(std::string value) : type_(Type::String), string_(std::move(value)) {}
    JsonValue(std::string_view value) : JsonValue(std::string(value)) {}
    JsonValue(const char* value) : JsonValue(std::string(value)) {}

    // A number written with 32-bit float precision.
    static JsonValue Float(float value);
    static JsonValue MakeArray() { return JsonValue(Type::Array); }
    static JsonValue MakeObject() { return JsonValue(Type::Object); }

    Type type() const { return type_; }
    bool IsNull() const { return type_ == Type::Null; }
    bool IsBool() const { return type_ == Type::Bool; }
    bool IsInt() const { return type_ == Type::Int; }
    bool IsNumber() const { return type_ == Type::Int || type_ == Type::Double; }
    bool IsString() const { return type_ == Type::String; }
    bool IsArray() const { return type_ == Type::Array; }
    bool IsObject() const { return type_ == Type::Object; }
    // True for numbers made with Float().
    bool IsSinglePrecision() const { return type_ == Type::Double && single_; }

    // Each answers its type's value, and a neutral one (false, 0, empty) for any other type.
    bool AsBool() const { return type_ == Type::Bool && bool_; }
    int64_t AsInt() const;
    double AsDouble() const;
    const std::string& AsString() const;
    const Array& items() const;
    const Object& members() const;

    // Arrays and objects: the number of items or members; 0 for the rest.
    size_t size() const;

    // Objects: the value of the last member named `key` (later members win, as they would when
    // read one after the other), or nullptr.
    const JsonValue* Find(std::string_view key) const;
    // Objects: replaces the value of `key`, or appends the member. A null value becomes an
    // empty object first.
    void Set(std::string key, JsonValue value);
    // Objects: appends the member even when the key is already there (as read).
    void Append(std::string key, JsonValue value);
    // Arrays: appends. A null value becomes an empty array first.
    void Push(JsonValue value);

    bool operator==(const JsonValue& other) const;

private:
    explicit JsonValue(Type type) : type_(type) {}

    Type type_ = Type::Null;
    bool bool_ = false;
    bool single_ = false;
    int64_t int_ = 0;
    double double_ = 0;
    std::string string_;
    Array array_;
    Object object_;
};

struct JsonValue::Member {
    std::string key;
    JsonValue value;
    bool operator==(const Member&) const = default;
};
