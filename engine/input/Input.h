// Named axes as the game reads them ("Horizontal", "Vertical", "LookX", "LookY").
//
// A real device wins: the hardware value of an axis (keyboard, gamepad stick, fed by the front end)
// is used whenever it is non-zero. Otherwise the first on-screen control registered under that name,
// in registration order, that reads non-zero gives the value; otherwise the axis reads 0.
// Reading never allocates: names live in fixed-size tables.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "input/AxisSource.h"

namespace engine::input {

// The axes the engine's own controls drive (the movement stick and the look area) and the desktop
// feeds from keys and pad sticks; the game reads them under these names.
inline constexpr const char* kMoveXAxis = "Horizontal";
inline constexpr const char* kMoveYAxis = "Vertical";
inline constexpr const char* kLookXAxis = "LookX";
inline constexpr const char* kLookYAxis = "LookY";

class Input {
  public:
    static constexpr int kMaxAxes = 16;
    static constexpr int kMaxControls = 32;
    static constexpr std::size_t kMaxNameLength = 31;

    static Input& get();

    float axis(std::string_view name) const;
    float hardwareAxis(std::string_view name) const;  // 0 for a name never set
    void setHardwareAxis(std::string_view name, float value);

    // Adds `source` as the next control for `name`; false (and a log line) when the table is full,
    // the name is too long or that source already feeds that name.
    bool registerControl(std::string_view name, const AxisSource* source, int which = 0);
    void unregisterControl(std::string_view name, const AxisSource* source);
    void unregisterControl(const AxisSource* source);  // from every name it feeds
    bool hasControl(std::string_view name) const;
    int controlCount() const { return controlCount_; }

    // Forgets every hardware value and every control (tests).
    void reset();

  private:
    struct Name {
        std::array<char, kMaxNameLength + 1> chars{};
        std::uint8_t length = 0;
        std::string_view view() const { return {chars.data(), length}; }
        bool assign(std::string_view n);
    };
    struct HardwareAxis {
        Name name;
        float value = 0.f;
    };
    struct Control {
        Name name;
        const AxisSource* source = nullptr;
        int which = 0;
    };

    // Every name when `name` is null.
    void removeControls(const AxisSource* source, const std::string_view* name);

    std::array<HardwareAxis, kMaxAxes> hardware_{};
    int hardwareCount_ = 0;
    std::array<Control, kMaxControls> controls_{};  // registration order
    int controlCount_ = 0;
};

}  // namespace engine::input
