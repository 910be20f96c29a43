/*
 * Checks the UI types as reached by name through the reflection registry. One test writes a fill
 * amount through the reflected field and through the direct setter and expects the same limits
 * from both; the other pins type, field and op names that lookups by string depend on. Both rely
 * on UiStage's set-up having registered the UI types first.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiStage.h"
#include "reflect/Registry.h"
#include "ui/Image.h"

namespace uitest {
namespace {

using engine::Value;

class ImageTest : public UiStage {};

TEST_F(ImageTest, FillAmountStaysWithinZeroAndOneWhoeverWritesIt) {
    const engine::TypeInfo* type = engine::Registry::get().find("Image");
    ASSERT_NE(type, nullptr);
    const engine::FieldInfo* fill = type->findField("fillAmount");
    ASSERT_NE(fill, nullptr);
    GameObject* o = world.createObject("Bar");
    auto* image = static_cast<engine::ui::Image*>(engine::Registry::get().create(*type, *o));

    struct Case {
        Value in;
        float stored;
    };
    // An integer is accepted for this float field and limited like the rest, so 3 is stored as 1.
    // NaN needs its own row because it compares false with both bounds; it has to end as 0.
    const Case cases[] = {
        {Value::ofFloat(0.3f), 0.3f},
        {Value::ofFloat(-0.5f), 0.f},
        {Value::ofFloat(1.7f), 1.f},
        {Value::ofInt(3), 1.f},
        {Value::ofFloat(std::numeric_limits<float>::quiet_NaN()), 0.f},
        {Value::ofFloat(std::numeric_limits<float>::infinity()), 1.f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(fill->set(*image, c.in));
        EXPECT_EQ(image->fillAmount(), c.stored);
        EXPECT_EQ(fill->get(*image).f, c.stored);
    }
    // A value of the wrong kind is refused through the return value.
    EXPECT_FALSE(fill->set(*image, Value::ofString("full")));
    image->setFillAmount(-2.f);
    EXPECT_EQ(image->fillAmount(), 0.f);
}

TEST_F(ImageTest, RegisteredNames) {
    const auto& r = engine::Registry::get();
    struct Expect {
        const char* type;
        const char* field;
    };
    for (Expect e :
         {Expect{"Button", "interactable"}, Expect{"Button", "onClick"}, Expect{"Button", "anchorMin"},
          Expect{"Image", "fillHorizontal"}, Expect{"Image", "shape"}, Expect{"Text", "text"},
          Expect{"Text", "align"}, Expect{"Canvas", "sortOrder"}, Expect{"Joystick", "horizontalAxis"},
          Expect{"LookArea", "sensitivity"}}) {
        const engine::TypeInfo* t = r.find(e.type);
        // Stops here on a missing type, since the next line dereferences it.
        ASSERT_NE(t, nullptr) << e.type;
        EXPECT_NE(t->findField(e.field), nullptr) << e.type << "." << e.field;
    }
    for (const char* op : {"Click", "PointerDown", "PointerUp"})
        EXPECT_NE(r.find("Button")->findOp(op), nullptr) << op;
    EXPECT_TRUE(r.find("Joystick")->isA("UiElement"));
    EXPECT_FALSE(r.find("UiElement")->create) << "abstract: scenes cannot place a bare element";
}

}  // namespace
}  // namespace uitest
