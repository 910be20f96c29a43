/*
 * Parses JSON text into a JsonValue tree by recursive descent, and reads and writes single numbers
 * and strings. parseJson clears the output and runs a Parser; value() picks a handler from the
 * next character, and the array and object handlers call value() again for what they hold. The
 * handlers share one cursor, pos_, and each leaves it just past what it consumed. A failure
 * records its place once and returns false up the whole chain, leaving the output partly filled.
 */
#include "core/Json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

constexpr int kMaxDepth = 64;  // deeper nesting is refused rather than risking the stack

class Parser {
  public:
    explicit Parser(std::string_view t) : text_(t) {}

    // One value makes a document, with space allowed on both sides; anything else after it is an
    // error.
    bool run(JsonValue& out, JsonError& error) {
        skipSpace();
        if (!value(out, 0)) {
            error = error_;
            return false;
        }
        skipSpace();
        if (pos_ != text_.size()) {
            fail("unexpected text after the end of the document");
            error = error_;
            return false;
        }
        return true;
    }

  private:
    bool fail(const std::string& what) {
        if (error_.message.empty()) {
            int line = 1, col = 1;
            for (std::size_t k = 0; k < pos_ && k < text_.size(); ++k) {
                if (text_[k] == '\n') {
                    ++line;
                    col = 1;
                } else {
                    ++col;
                }
            }
            error_ = JsonError{line, col, what};
        }
        return false;
    }

    // The one place that advances line_ and lineStart_. That is enough because a raw line break is
    // refused inside strings and no other token can hold one.
    void skipSpace() {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
                ++pos_;
                lineStart_ = pos_;
            } else if (c == ' ' || c == '\t' || c == '\r') {
                ++pos_;
            } else {
                break;
            }
        }
    }

    bool literal(std::string_view word) {
        // substr stops at the end of the text, so a word cut short compares unequal. What follows
        // the word is left to the caller: "truex" passes here and fails on the "x".
        if (text_.substr(pos_, word.size()) != word) return fail("unknown word");
        pos_ += word.size();
        return true;
    }

    bool value(JsonValue& out, int depth) {
        // The root has depth 0, so 65 nested arrays are accepted and the value inside a 66th level
        // is never reached.
        if (depth > kMaxDepth) return fail("nesting too deep");
        if (pos_ >= text_.size()) return fail("unexpected end of file");
        // Taken before the handlers move pos_, so the place is where the value starts.
        out.line = line_;
        out.column = static_cast<int>(pos_ - lineStart_) + 1;
        char c = text_[pos_];
        switch (c) {
            case '{':
                return object(out, depth);
            case '[':
                return array(out, depth);
            case '"':
                out.type = JsonValue::Type::String;
                return string(out.string);
            case 't':
                out.type = JsonValue::Type::Bool;
                out.boolean = true;
                return literal("true");
            case 'f':
                out.type = JsonValue::Type::Bool;
                out.boolean = false;
                return literal("false");
            case 'n':
                out.type = JsonValue::Type::Null;
                return literal("null");
            default:
                if (c == '-' || (c >= '0' && c <= '9')) return number(out);
                return fail(std::string("unexpected character '") + c + "'");
        }
    }

    // Gathers every character that could belong to a number and lets from_chars judge the result.
    // It has to consume the whole run: "1-2" is gathered entire, but conversion stops after the 1,
    // so it is refused. "1e999" is refused as out of range.
    bool number(JsonValue& out) {
        std::size_t start = pos_;
        if (text_[pos_] == '-') ++pos_;
        // Records the spelling, not the value: 3.0 is whole yet not integral.
        bool integral = true;
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c >= '0' && c <= '9') {
                ++pos_;
            } else if (c == '.' || c == 'e' || c == 'E' || c == '+' || (c == '-' && pos_ > start)) {
                integral = false;
                ++pos_;
            } else {
                break;
            }
        }
        std::string_view digits = text_.substr(start, pos_ - start);
        double v = 0;
        auto res = std::from_chars(digits.data(), digits.data() + digits.size(), v);
        if (res.ec != std::errc() || res.ptr != digits.data() + digits.size() || !std::isfinite(v)) {
            // Back to the first character, so that the error names the start of the number.
            pos_ = start;
            return fail("bad number");
        }
        out.type = JsonValue::Type::Number;
        out.number = v;
        out.integral = integral;
        return true;
    }

    // Expects pos_ on the opening quote and appends the decoded text to out. Bytes above ASCII are
    // copied unchanged.
    bool string(std::string& out) {
        ++pos_;  // opening quote
        while (true) {
            if (pos_ >= text_.size()) return fail("unterminated string");
            char c = text_[pos_++];
            if (c == '"') return true;
            if (c == '\n') return fail("line break inside a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) return fail("unterminated string");
            char e = text_[pos_++];
            switch (e) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    // Must come before from_chars, which gets raw pointers and would otherwise
                    // read past the end of the text.
                    if (pos_ + 4 > text_.size()) return fail("bad \\u escape");
                    unsigned code = 0;
                    auto res = std::from_chars(text_.data() + pos_, text_.data() + pos_ + 4, code, 16);
                    // All four digits must be used: for "12G4" the conversion succeeds but stops
                    // at the G.
                    if (res.ec != std::errc() || res.ptr != text_.data() + pos_ + 4)
                        return fail("bad \\u escape");
                    pos_ += 4;
                    // Encode as UTF-8 (surrogate pairs are kept as two code points: scenes hold names, not
                    // emoji).
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        // Five bits, then six: 00E9 becomes the bytes C3 A9.
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        // Four bits, then six and six: 20AC becomes E2 82 AC.
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    return fail("bad escape in string");
            }
        }
    }

    bool array(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Array;
        ++pos_;
        skipSpace();
        // The empty array is settled here, so the loop can demand a value after each comma; "[1,]"
        // therefore fails on the bracket.
        if (pos_ < text_.size() && text_[pos_] == ']') {
            ++pos_;
            return true;
        }
        while (true) {
            skipSpace();
            // The element is built in place. The reference stays valid during the recursion, which
            // adds only to the element's own lists.
            out.items.emplace_back();
            if (!value(out.items.back(), depth + 1)) return false;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unterminated array");
            char c = text_[pos_++];
            if (c == ']') return true;
            if (c != ',') {
                // Steps back onto the wrong character so that the error points at it.
                --pos_;
                return fail("expected ',' or ']' in array");
            }
        }
    }

    bool object(JsonValue& out, int depth) {
        out.type = JsonValue::Type::Object;
        ++pos_;
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == '}') {
            ++pos_;
            return true;
        }
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != '"') return fail("expected a quoted key");
            const std::size_t keyStart = pos_;
            std::string key;
            if (!string(key)) return false;
            // Checked before the member is added, so find() has one possible match per key. The
            // scan is linear, which makes the cost of an object grow with the square of its member
            // count.
            for (const auto& m : out.members)
                if (m.first == key) {
                    pos_ = keyStart;  // named where the second one starts
                    return fail("duplicate key '" + key + "'");
                }
            skipSpace();
            if (pos_ >= text_.size() || text_[pos_] != ':') return fail("expected ':' after key");
            ++pos_;
            skipSpace();
            out.members.emplace_back(std::move(key), JsonValue{});
            if (!value(out.members.back().second, depth + 1)) return false;
            skipSpace();
            if (pos_ >= text_.size()) return fail("unterminated object");
            char c = text_[pos_++];
            if (c == '}') return true;
            if (c != ',') {
                --pos_;
                return fail("expected ',' or '}' in object");
            }
        }
    }

    // A view only: the text must outlive the parser.
    std::string_view text_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::size_t lineStart_ = 0;  // where line_ begins, for columns
    // An empty message means nothing has failed yet, which is what fail() tests.
    JsonError error_;
};

}  // namespace

// The names carry their article to fit messages such as "expected a number, got a string".
const char* JsonValue::typeName() const {
    switch (type) {
        case Type::Null:
            return "null";
        case Type::Bool:
            return "a boolean";
        case Type::Number:
            return "a number";
        case Type::String:
            return "a string";
        case Type::Array:
            return "an array";
        case Type::Object:
            return "an object";
    }
    return "?";
}

std::string JsonError::describe(std::string_view source) const {
    return std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) +
           ": (syntax): " + message;
}

bool readJsonWhole(const JsonValue& v, double& out) {
    // Tests the value and ignores the integral flag: 3.0 passes, 3.5 floors to 3 and is refused.
    // out is untouched on refusal.
    if (!v.isNumber() || std::floor(v.number) != v.number) return false;
    out = v.number;
    return true;
}

bool readJsonFloat(const JsonValue& v, float& out, std::string& error) {
    if (!v.isNumber()) {
        error = std::string("expected a number, got ") + v.typeName();
        return false;
    }
    // Written as a negated <= so that NaN is refused too. It must precede the cast, since
    // converting a double beyond the float range is undefined.
    if (!(std::fabs(v.number) <= std::numeric_limits<float>::max())) {
        error = "number too large for a float";
        return false;
    }
    out = static_cast<float>(v.number);
    return true;
}

std::string quoteJson(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char code[8];
                    std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(c));
                    out += code;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

std::string formatJsonNumber(double v) {
    char buf[32];
    // The shortest form of a double takes at most 24 characters, so the buffer always suffices.
    // to_chars writes no terminator, hence the end taken from res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

bool parseJson(std::string_view text, JsonValue& out, JsonError& error) {
    // The handlers append to strings and lists, so a reused output has to start empty.
    out = JsonValue{};
    Parser p(text);
    return p.run(out, error);
}

bool parseJson(std::string_view text, JsonValue& out, std::string& error) {
    JsonError e;
    if (parseJson(text, out, e)) return true;
    error = "line " + std::to_string(e.line) + ", column " + std::to_string(e.column) + ": " + e.message;
    return false;
}

}  // namespace engine
