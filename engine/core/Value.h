// A dynamically typed field value: what scene files, the console and named bindings exchange with
// components through the type registry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Handle.h"
#include "core/Math.h"

namespace engine {

struct EnumInfo;

enum class ValueKind { None, Int, Float, Bool, String, Vec3, Enum, ObjectRef, ComponentRef, Array };

struct Value {
    ValueKind kind = ValueKind::None;
    std::int32_t i = 0;  // Int, Enum
    float f = 0.f;
    bool b = false;
    std::string s;  // String (also template names)
    Vec3 v{0.f};
    Handle ref;  // ObjectRef, ComponentRef; a null handle is an empty reference
    const EnumInfo* enumInfo = nullptr;
    std::vector<Value> items;  // Array

    static Value ofInt(std::int32_t x) { return with(ValueKind::Int, &Value::i, x); }
    static Value ofFloat(float x) { return with(ValueKind::Float, &Value::f, x); }
    static Value ofBool(bool x) { return with(ValueKind::Bool, &Value::b, x); }
    static Value ofString(std::string x) { return with(ValueKind::String, &Value::s, std::move(x)); }
    static Value ofVec3(Vec3 x) { return with(ValueKind::Vec3, &Value::v, x); }
    static Value ofEnum(std::int32_t x, const EnumInfo* e) {
        Value r = with(ValueKind::Enum, &Value::i, x);
        r.enumInfo = e;
        return r;
    }
    static Value ofObject(Handle h) { return with(ValueKind::ObjectRef, &Value::ref, h); }
    static Value ofComponent(Handle h) { return with(ValueKind::ComponentRef, &Value::ref, h); }

  private:
    // A value of `kind` with `x` in the member that kind keeps it in.
    template <class T>
    static Value with(ValueKind kind, T Value::*member, T x) {
        Value r;
        r.kind = kind;
        r.*member = std::move(x);
        return r;
    }
};

}  // namespace engine
