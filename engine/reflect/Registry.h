// The component registry: the one place where names in scene files, bindings, named messages and
// the console meet C++ types.
//
//   void DoorScript::reflect(TypeBuilder<DoorScript>& t) {
//       t.field("OpenAngle", &DoorScript::OpenAngle);
//       t.field("hinge", &DoorScript::hinge, Access::Private);
//       t.op("Open", &DoorScript::Open);
//   }
//   Registry::get().add<DoorScript>("DoorScript");
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Ref.h"
#include "core/TypeInfo.h"
#include "reflect/TemplateRef.h"

namespace engine {

enum class Access { Public, Private };

// One slot per enum type, null until addEnum fills it through the returned reference. Fields keep
// the slot's address, so one reflected before its enum is registered can still be linked
// afterwards.
template <class E>
const EnumInfo*& enumInfoSlot() {
    static const EnumInfo* info = nullptr;
    return info;
}

// A named value outside any component, read by calling get each time; adding the same name again
// replaces the getter.
struct StaticInfo {
    std::string name;  // "Type.field"
    std::function<Value()> get;
};

namespace detail {

template <class X>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {
    using Element = X;
};

template <class X>
struct IsRef : std::false_type {};
template <class X>
struct IsRef<Ref<X>> : std::true_type {
    using Target = X;
};

// How one C++ value type maps onto a Value.
template <class X>
struct Codec;

// Only an Int is accepted: a Float such as 2.0 is refused, not truncated. As in the other codecs,
// a refused value returns false and leaves x as it was.
template <>
struct Codec<std::int32_t> {
    static constexpr FieldKind kind = FieldKind::Int;
    static Value get(const std::int32_t& x) { return Value::ofInt(x); }
    static bool set(std::int32_t& x, const Value& v) {
        if (v.kind != ValueKind::Int) return false;
        x = v.i;
        return true;
    }
};
// Takes an Int too, so a number written as 3 fills a float field with 3.0. Integers beyond 2^24
// may be rounded by the conversion.
template <>
struct Codec<float> {
    static constexpr FieldKind kind = FieldKind::Float;
    static Value get(const float& x) { return Value::ofFloat(x); }
    static bool set(float& x, const Value& v) {
        if (v.kind == ValueKind::Float)
            x = v.f;
        else if (v.kind == ValueKind::Int)
            x = static_cast<float>(v.i);
        else
            return false;
        return true;
    }
};
template <>
struct Codec<bool> {
    static constexpr FieldKind kind = FieldKind::Bool;
    static Value get(const bool& x) { return Value::ofBool(x); }
    static bool set(bool& x, const Value& v) {
        if (v.kind != ValueKind::Bool) return false;
        x = v.b;
        return true;
    }
};
template <>
struct Codec<std::string> {
    static constexpr FieldKind kind = FieldKind::String;
    static Value get(const std::string& x) { return Value::ofString(x); }
    static bool set(std::string& x, const Value& v) {
        if (v.kind != ValueKind::String) return false;
        x = v.s;
        return true;
    }
};
template <>
struct Codec<Vec3> {
    static constexpr FieldKind kind = FieldKind::Vec3;
    static Value get(const Vec3& x) { return Value::ofVec3(x); }
    static bool set(Vec3& x, const Value& v) {
        if (v.kind != ValueKind::Vec3) return false;
        x = v.v;
        return true;
    }
};
// The field's kind is Template, but its value travels as a String holding the name, so get and set
// must both use ValueKind::String.
template <>
struct Codec<TemplateRef> {
    static constexpr FieldKind kind = FieldKind::Template;
    static Value get(const TemplateRef& x) { return Value::ofString(x.name); }
    static bool set(TemplateRef& x, const Value& v) {
        if (v.kind != ValueKind::String) return false;
        x.name = v.s;
        return true;
    }
};
template <>
struct Codec<Ref<GameObject>> {
    static constexpr FieldKind kind = FieldKind::ObjectRef;
    // A reference that no longer yields an object is given out as an empty handle, not as its old
    // one.
    static Value get(const Ref<GameObject>& x) { return Value::ofObject(x.get() ? x.handle() : Handle{}); }
    static bool set(Ref<GameObject>& x, const Value& v) {
        // None is how a reference is cleared; it counts as a successful write.
        if (v.kind == ValueKind::None) {
            x.reset();
            return true;
        }
        if (v.kind != ValueKind::ObjectRef) return false;
        x = Ref<GameObject>(v.ref);
        return true;
    }
};

// Chosen for any enum type. Reading attaches the enum's info, which is null until addEnum has run;
// writing takes either an Enum value or a bare Int, since both carry the number in v.i.
template <class X>
requires std::is_enum_v<X>
struct Codec<X> {
    static constexpr FieldKind kind = FieldKind::Enum;
    static Value get(const X& x) { return Value::ofEnum(static_cast<std::int32_t>(x), enumInfoSlot<X>()); }
    static bool set(X& x, const Value& v) {
        if (v.kind != ValueKind::Enum && v.kind != ValueKind::Int) return false;
        x = static_cast<X>(v.i);
        return true;
    }
};

template <class C>
requires std::is_base_of_v<Component, C>
struct Codec<Ref<C>> {
    static constexpr FieldKind kind = FieldKind::ComponentRef;
    static Value get(const Ref<C>& x) { return Value::ofComponent(x.get() ? x.handle() : Handle{}); }
    static bool set(Ref<C>& x, const Value& v) {
        if (v.kind == ValueKind::None) {
            x.reset();
            return true;
        }
        if (v.kind != ValueKind::ComponentRef) return false;
        // The cast itself checks nothing, so the kind test above must come first: only a component
        // handle may be read as a Component.
        auto* c = static_cast<Component*>(HandleTable::resolve(v.ref));
        // An empty handle, or one whose component is gone, clears the reference and succeeds. Only
        // a live component of the wrong type, caught by the dynamic_cast below, is an error.
        if (v.ref.isNull() || !c) {
            x.reset();
            return true;
        }
        auto* t = dynamic_cast<C*>(c);
        if (!t) return false;
        x = Ref<C>(t);
        return true;
    }
};

template <class X>
struct Codec<std::vector<X>> {
    // An array reports the kind of its elements; FieldInfo::array is what tells a list of ints
    // from a single int.
    static constexpr FieldKind kind = Codec<X>::kind;
    static Value get(const std::vector<X>& xs) {
        Value r;
        r.kind = ValueKind::Array;
        for (const X& x : xs) r.items.push_back(Codec<X>::get(x));
        return r;
    }
    static bool set(std::vector<X>& xs, const Value& v) {
        if (v.kind != ValueKind::Array) return false;
        // Elements are decoded into a separate vector so that a failure changes nothing: writing
        // 1, 2, "x" to a list of ints stops at the third and the field keeps its old contents. The
        // list is replaced, not appended to, and an empty array empties it. Elements must be
        // default-constructible and bind to X&, which rules out std::vector<bool>.
        std::vector<X> out(v.items.size());
        for (std::size_t k = 0; k < v.items.size(); ++k)
            if (!Codec<X>::set(out[k], v.items[k])) return false;
        xs = std::move(out);
        return true;
    }
};

// Gives the address of the target type's slot rather than its content, because the target may not
// be registered yet. A vector is looked through to its element type. Ref<GameObject> gives null,
// as its ObjectRef kind already says what it points at.
template <class X>
const TypeInfo* const* refSlotOf() {
    if constexpr (IsVector<X>::value) {
        return refSlotOf<typename IsVector<X>::Element>();
    } else if constexpr (IsRef<X>::value) {
        if constexpr (std::is_same_v<typename IsRef<X>::Target, GameObject>)
            return nullptr;
        else
            return &typeInfoSlot<typename IsRef<X>::Target>();
    } else {
        return nullptr;
    }
}

// The same scheme for enums: the slot's address for an enum or a vector of them, null for other
// types.
template <class X>
const EnumInfo* const* enumSlotOf() {
    if constexpr (IsVector<X>::value) {
        return enumSlotOf<typename IsVector<X>::Element>();
    } else if constexpr (std::is_enum_v<X>) {
        return &enumInfoSlot<X>();
    } else {
        return nullptr;
    }
}

}  // namespace detail

// Fills in the TypeInfo that Registry::add is building. The functions it stores cast Component to
// T without a check, so they may only be called on a component that is a T or derives from it.
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member, Access access = Access::Public) {
        FieldInfo f;
        f.name = std::move(name);
        f.isPublic = access == Access::Public;
        // An Event member is reached by pointer instead of as a Value: it gets only the event
        // accessor, and its get and set stay unset. Callers must look at the kind before using
        // them.
        if constexpr (std::is_base_of_v<Event, M>) {
            f.kind = FieldKind::Event;
            f.event = [member](Component& c) -> Event* { return &(static_cast<T&>(c).*member); };
        } else {
            using C = detail::Codec<M>;
            f.kind = C::kind;
            f.array = detail::IsVector<M>::value;
            f.refSlot = detail::refSlotOf<M>();
            f.enumSlot = detail::enumSlotOf<M>();
            // Covers an enum registered before this type; for one registered later,
            // resolveRefTypes sets enumInfo.
            if (f.enumSlot) f.enumInfo = *f.enumSlot;
            f.get = [member](const Component& c) { return C::get(static_cast<const T&>(c).*member); };
            f.set = [member](Component& c, const Value& v) { return C::set(static_cast<T&>(c).*member, v); };
        }
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through accessors, for values the component keeps in range itself
    // (an image's fill amount stays within 0 to 1 whoever writes it).
    template <class V>
    TypeBuilder& property(std::string name, V (T::*getter)() const, void (T::*setter)(V),
                          Access access = Access::Public) {
        using C = detail::Codec<std::remove_cvref_t<V>>;
        FieldInfo f;
        f.name = std::move(name);
        f.isPublic = access == Access::Public;
        f.kind = C::kind;
        f.array = detail::IsVector<std::remove_cvref_t<V>>::value;
        f.refSlot = detail::refSlotOf<std::remove_cvref_t<V>>();
        f.enumSlot = detail::enumSlotOf<std::remove_cvref_t<V>>();
        if (f.enumSlot) f.enumInfo = *f.enumSlot;
        f.get = [getter](const Component& c) { return C::get((static_cast<const T&>(c).*getter)()); };
        f.set = [setter](Component& c, const Value& v) {
            // The value is decoded into a local first, so one of the wrong kind never reaches the
            // setter. True means the kind fitted, not that the value was kept as given: a fill
            // amount of 1.5 decodes, and the setter may then store 1.
            std::remove_cvref_t<V> x{};
            if (!C::set(x, v)) return false;
            (static_cast<T&>(c).*setter)(x);
            return true;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field the console and scenes can read but not write (a state or a counter the component
    // keeps itself): a write is refused and logged.
    template <class V>
    TypeBuilder& readOnly(std::string name, V (T::*getter)() const, Access access = Access::Public) {
        using C = detail::Codec<std::remove_cvref_t<V>>;
        FieldInfo f;
        f.name = std::move(name);
        f.isPublic = access == Access::Public;
        f.kind = C::kind;
        f.readOnly = true;
        f.get = [getter](const Component& c) { return C::get((static_cast<const T&>(c).*getter)()); };
        // The full name, such as "Door.State", is put together once here and copied into the
        // function. This needs info_.name to be set before reflect runs, and f.name to be read
        // before f is moved into the list below.
        f.set = [where = info_.name + "." + f.name](Component&, const Value&) {
            logf(LogLevel::Warning, "reflect", "%s is read-only", where.c_str());
            return false;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The overload is picked by the method's parameter, and the ArgKind stored with it tells
    // callers which part of OpArg to fill. This one ignores its argument.
    TypeBuilder& op(std::string name, void (T::*fn)()) {
        info_.ops.push_back(OpInfo{std::move(name), ArgKind::None,
                                   [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::int32_t)) {
        info_.ops.push_back(OpInfo{std::move(name), ArgKind::Int,
                                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); }});
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        info_.ops.push_back(OpInfo{std::move(name), ArgKind::Float,
                                   [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.f); }});
        return *this;
    }
    template <class C>
    requires std::is_base_of_v<Component, C> TypeBuilder& op(std::string name, void (T::*fn)(C*)) {
        // The argument is cast to the type the method asks for, so a component of another type, or
        // none, arrives as null. The method is still called and has to cope with that.
        info_.ops.push_back(OpInfo{std::move(name), ArgKind::Component, [fn](Component& c, const OpArg& a) {
                                       (static_cast<T&>(c).*fn)(dynamic_cast<C*>(a.component));
                                   }});
        return *this;
    }

  private:
    TypeInfo& info_;
};

class Registry {
  public:
    static Registry& get();

    // T must be default-constructible and may declare `static void reflect(TypeBuilder<T>&)`.
    // Base must already be registered when given (its fields and operations are inherited).
    template <class T, class Base = void>
    const TypeInfo* add(std::string name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->callbacks = callbackMaskOf<T>();
        // Read once, here, and not revisited by resolveRefTypes, which is why Base has to be
        // registered first.
        if constexpr (!std::is_void_v<Base>) info->base = typeInfoSlot<Base>();
        // An abstract type can be registered to serve as a base, but gets no create function.
        if constexpr (!std::is_abstract_v<T>)
            info->create = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> b(*info);
        // Skipped when the call would not compile. A reflect inherited from Base takes a
        // TypeBuilder<Base>, so it does not match and Base's fields are not listed twice. One that
        // is private does not match either, so it must be public.
        if constexpr (requires { T::reflect(b); }) T::reflect(b);
        const TypeInfo* raw = info.get();
        // The slot is filled and the type stored before resolveRefTypes runs, so that the pass
        // covers this type's own fields, including a Ref to T itself, as well as earlier types
        // waiting for T.
        typeInfoSlot<T>() = raw;
        types_.push_back(std::move(info));
        resolveRefTypes();
        return raw;
    }

    template <class E>
    const EnumInfo* addEnum(std::string name, std::vector<std::string> names,
                            std::vector<std::int32_t> values) {
        enums_.push_back(EnumInfo{std::move(name), std::move(names), std::move(values)});
        // Adding an enum again points the slot at the newer entry, and the pass below relinks the
        // fields that use it. The older entry stays in the deque, so pointers to it remain valid.
        enumInfoSlot<E>() = &enums_.back();
        resolveRefTypes();
        return &enums_.back();
    }

    void addStatic(std::string qualifiedName, std::function<Value()> get);

    const TypeInfo* find(std::string_view name) const;
    const StaticInfo* findStatic(std::string_view name) const;
    std::vector<const TypeInfo*> types() const;
    // Creates a component of a registered type, attached to `object` (callbacks as for attach).
    Component* create(const TypeInfo& type, GameObject& object) const;

  private:
    void resolveRefTypes();
    // Held by pointer so that a TypeInfo stays where it is as the list grows; the slots, base
    // links and callers of find keep raw pointers to it.
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::deque<EnumInfo> enums_;  // stable addresses
    // Entries move when this vector grows, so a pointer from findStatic should not be kept across
    // a call to addStatic.
    std::vector<StaticInfo> statics_;
};

}  // namespace engine
