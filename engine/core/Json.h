// The one JSON reader for content (scenes, templates, animation controllers, layouts, body
// descriptions): it remembers the line and column of every value, so that an error can name the
// exact place of the field that is wrong. It never throws; a bad text gives the place and reason.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct JsonValue {
    // Declared here, defined where the type is whole: a member of a pair that holds the type
    // itself must not be asked for before then (clang's standard library checks eagerly).
    JsonValue();
    JsonValue(const JsonValue&);
    JsonValue(JsonValue&&) noexcept;
    JsonValue& operator=(const JsonValue&);
    JsonValue& operator=(JsonValue&&) noexcept;
    ~JsonValue();

    enum class Type { Null, Bool, Number, String, Array, Object };
    Type type = Type::Null;
    int line = 0;    // where the value starts, from 1
    int column = 0;  // in bytes, from 1
    bool boolean = false;
    double number = 0.0;
    bool integral = false;  // written without fraction or exponent
    std::string string;
    std::vector<JsonValue> items;                            // Array
    std::vector<std::pair<std::string, JsonValue>> members;  // Object, in file order

    const JsonValue* find(std::string_view key) const {
        for (const auto& m : members)
            if (m.first == key) return &m.second;
        return nullptr;
    }
    bool isNumber() const { return type == Type::Number; }
    bool isString() const { return type == Type::String; }
    bool isArray() const { return type == Type::Array; }
    bool isObject() const { return type == Type::Object; }
    const char* typeName() const;
};

inline JsonValue::JsonValue() = default;
inline JsonValue::JsonValue(const JsonValue&) = default;
inline JsonValue::JsonValue(JsonValue&&) noexcept = default;
inline JsonValue& JsonValue::operator=(const JsonValue&) = default;
inline JsonValue& JsonValue::operator=(JsonValue&&) noexcept = default;
inline JsonValue::~JsonValue() = default;

struct JsonError {
    int line = 0;
    int column = 0;
    std::string message;  // what is wrong there ("expected ',' or '}' in object")

    // "SOURCE:LINE:COLUMN: (syntax): message", as a loader that names places that way reports it.
    std::string describe(std::string_view source) const;
};

// Field readers shared by every file the engine reads.
// A number whose value is whole, however it is written (3, 3.0, 3e0): JSON makes no difference
// between them, and a hand-edited or tool-written file may use any.
bool readJsonWhole(const JsonValue& v, double& out);
// A number that fits a float.
bool readJsonFloat(const JsonValue& v, float& out, std::string& error);
// `text` as a JSON string, quotes included: quotes, backslashes and control characters escaped.
std::string quoteJson(std::string_view text);
// A number as the shortest text that reads back as the same double ("5", "0.25", "1e+30").
std::string formatJsonNumber(double v);

// Parses `text`. On failure returns false and sets `error` to where and what.
bool parseJson(std::string_view text, JsonValue& out, JsonError& error);
// As above, with the error as "line L, column C: what".
bool parseJson(std::string_view text, JsonValue& out, std::string& error);

}  // namespace engine
