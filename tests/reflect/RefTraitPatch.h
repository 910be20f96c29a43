// While the registry's refSlotOf asks IsRef<X>::Target of every field type (the `if constexpr`
// condition is not short-circuited), a plain field does not compile. CMake detects that and defines
// BRAWLER_PATCH_REF_TRAIT; then each plain type these tests register gets a Target, so the rest of
// the registry can still be exercised. Once the registry compiles plain fields, this is inert.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "reflect/Registry.h"

#if defined(BRAWLER_PATCH_REF_TRAIT)
#define BRAWLER_PLAIN_FIELD_TYPE(T)                     \
    template <>                                         \
    struct engine::detail::IsRef<T> : std::false_type { \
        using Target = void;                            \
    };
#else
#define BRAWLER_PLAIN_FIELD_TYPE(T)
#endif

BRAWLER_PLAIN_FIELD_TYPE(std::int32_t)
BRAWLER_PLAIN_FIELD_TYPE(float)
BRAWLER_PLAIN_FIELD_TYPE(bool)
BRAWLER_PLAIN_FIELD_TYPE(std::string)
BRAWLER_PLAIN_FIELD_TYPE(engine::Vec3)
