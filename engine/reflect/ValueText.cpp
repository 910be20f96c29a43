/*
 * Turns reflected values into console text and back. formatValue picks a form by the value's own
 * kind and calls itself for array items, while parsing goes by the field: parseValue peels the
 * brackets off an array and hands each piece to parseElement, which reads one element. References
 * pass through text as object paths, looked up in the given World. Use out only after a true
 * result, since a failed parse can leave it partly written.
 */
#include "reflect/ValueText.h"

#include <cmath>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/ParseNumber.h"
#include "core/World.h"

namespace engine {
namespace {

// Strips spaces and tabs only. The result is a view into the caller's text, which must outlive it.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string formatFloat(float f) {
    if (f == 0.f) return "0";  // also -0
    char buf[32];
    // Without a format argument to_chars writes the shortest digits that read back as the same
    // float, about 15 characters at most, so 32 are enough. It adds no terminator, hence the end
    // at res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

std::string formatValue(const Value& v) {
    switch (v.kind) {
        case ValueKind::None:
            return "null";
        case ValueKind::Int:
            return std::to_string(v.i);
        case ValueKind::Float:
            return formatFloat(v.f);
        case ValueKind::Bool:
            return v.b ? "true" : "false";
        case ValueKind::String:
            return v.s;
        case ValueKind::Vec3:
            return formatFloat(v.v.x) + " " + formatFloat(v.v.y) + " " + formatFloat(v.v.z);
        case ValueKind::Enum: {
            // A number the enumeration has no name for, or a value without enumInfo, prints as the
            // plain number.
            const std::string* n = v.enumInfo ? v.enumInfo->nameOf(v.i) : nullptr;
            return n ? *n : std::to_string(v.i);
        }
        case ValueKind::ObjectRef: {
            auto* o = static_cast<GameObject*>(HandleTable::resolve(v.ref));
            return o ? o->path() : "null";
        }
        case ValueKind::ComponentRef: {
            // Only the owning object's path is printed; parseElement finds the component again
            // through the field's refType.
            auto* c = static_cast<Component*>(HandleTable::resolve(v.ref));
            return c ? c->gameObject().path() : "null";
        }
        case ValueKind::Array: {
            std::string out = "[";
            for (std::size_t k = 0; k < v.items.size(); ++k) {
                if (k) out += ", ";
                out += formatValue(v.items[k]);
            }
            return out + "]";
        }
    }
    return "?";
}

bool parseElement(std::string_view text, const FieldInfo& field, const World& world, Value& out,
                  std::string& error) {
    text = trim(text);
    switch (field.kind) {
        case FieldKind::Int:
            // The kind is set first because parseNumber writes straight into the member, so out is
            // replaced even when the number is bad.
            out = Value::ofInt(0);
            if (parseNumber(text, out.i)) return true;
            error = "bad integer '" + std::string(text) + "'";
            return false;
        case FieldKind::Float:
            out = Value::ofFloat(0);
            if (parseNumber(text, out.f)) return true;
            error = "bad number '" + std::string(text) + "'";
            return false;
        case FieldKind::Bool:
            if (text == "true" || text == "false") {
                out = Value::ofBool(text == "true");
                return true;
            }
            error = "bad boolean '" + std::string(text) + "' (true or false)";
            return false;
        case FieldKind::String:
        case FieldKind::Template:
            out = Value::ofString(std::string(text));
            return true;
        case FieldKind::Vec3: {
            Vec3 v{0.f};
            std::size_t start = 0;
            int n = 0;
            // Goes on to a fourth word, counted but not parsed, so that extra input fails the n !=
            // 3 check: "1 2 3 4" ends with n = 4 and "1 2" with n = 2, and both are refused.
            while (n < 4) {
                while (start < text.size() && text[start] == ' ') ++start;
                if (start >= text.size()) break;
                std::size_t end = text.find(' ', start);
                std::string_view word =
                    text.substr(start, end == std::string_view::npos ? text.npos : end - start);
                if (n < 3 && !parseNumber(word, v[n])) {
                    error = "bad number '" + std::string(word) + "' in vector";
                    return false;
                }
                ++n;
                if (end == std::string_view::npos) break;
                start = end;
            }
            if (n != 3) {
                error = "a vector needs three numbers: x y z";
                return false;
            }
            out = Value::ofVec3(v);
            return true;
        }
        case FieldKind::Enum: {
            std::int32_t x = 0;
            if (field.enumInfo && field.enumInfo->valueOf(text, x)) {
                out = Value::ofEnum(x, field.enumInfo);
                return true;
            }
            error = "unknown value '" + std::string(text) + "'";
            if (field.enumInfo) {
                error += " (one of";
                for (const auto& n : field.enumInfo->names) error += " " + n;
                error += ")";
            }
            return false;
        }
        case FieldKind::ObjectRef: {
            // The word null clears the reference before any lookup, so an object whose path is
            // "null" cannot be named here.
            if (text == "null") {
                out = Value::ofObject({});
                return true;
            }
            GameObject* o = world.findByPath(text);
            if (!o) {
                error = "no object '" + std::string(text) + "'";
                return false;
            }
            out = Value::ofObject(o->handle());
            return true;
        }
        case FieldKind::ComponentRef: {
            if (text == "null") {
                out = Value::ofComponent({});
                return true;
            }
            GameObject* o = world.findByPath(text);
            if (!o) {
                error = "no object '" + std::string(text) + "'";
                return false;
            }
            // A component of the type or of one derived from it, as a scene file takes it.
            for (const auto& c : o->components())
                if (c->type() && c->type()->isA(field.refType)) {
                    // The first match in component order wins; a second suitable component on the
                    // same object cannot be reached by text.
                    out = Value::ofComponent(c->handle());
                    return true;
                }
            error = "object '" + std::string(text) + "' has no " + field.refType;
            return false;
        }
        case FieldKind::Event:
            error = "an event cannot be set from text";
            return false;
    }
    return false;
}

bool parseValue(std::string_view text, const FieldInfo& field, const World& world, Value& out,
                std::string& error) {
    if (!field.array) return parseElement(text, field, world, out, error);
    text = trim(text);
    // The size check comes first because front and back need a non-empty view and size - 2 below
    // must not wrap around.
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') {
        error = "an array is written [a, b, c]";
        return false;
    }
    text = trim(text.substr(1, text.size() - 2));
    out = Value{};
    out.kind = ValueKind::Array;
    // "[]" is empty by now and gives an array with no items. The text is cut at each comma, so an
    // element cannot contain one itself.
    while (!text.empty()) {
        std::size_t comma = text.find(',');
        Value item;
        // With no comma left, comma is npos and substr takes the rest; the loop then stops after
        // storing that item.
        if (!parseElement(text.substr(0, comma), field, world, item, error)) return false;
        out.items.push_back(std::move(item));
        if (comma == std::string_view::npos) break;
        text = text.substr(comma + 1);
    }
    return true;
}

}  // namespace engine
