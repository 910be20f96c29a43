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

    static Value ofInt(std::int32_t x) {
        Value r;
        r.kind = ValueKind::Int;
        r.i = x;
        return r;
    }
    static Value ofFloat(float x) {
        Value r;
        r.kind = ValueKind::Float;
        r.f = x;
        return r;
    }
    static Value ofBool(bool x) {
        Value r;
        r.kind = ValueKind::Bool;
        r.b = x;
        return r;
    }
    static Value ofString(std::string x) {
        Value r;
        r.kind = ValueKind::String;
        r.s = std::move(x);
        return r;
    }
    static Value ofVec3(Vec3 x) {
        Value r;
        r.kind = ValueKind::Vec3;
        r.v = x;
        return r;
    }
    static Value ofEnum(std::int32_t x, const EnumInfo* e) {
        Value r;
        r.kind = ValueKind::Enum;
        r.i = x;
        r.enumInfo = e;
        return r;
    }
    static Value ofObject(Handle h) {
        Value r;
        r.kind = ValueKind::ObjectRef;
        r.ref = h;
        return r;
    }
    static Value ofComponent(Handle h) {
        Value r;
        r.kind = ValueKind::ComponentRef;
        r.ref = h;
        return r;
    }
};

}  // namespace engine
