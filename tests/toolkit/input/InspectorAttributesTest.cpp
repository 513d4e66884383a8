/*
 * Checks that attribute objects keep their constructor arguments and that WithAttributes carries
 * them into the metadata of a registered field. The Annotated component supplies the fields: its
 * Reflect attaches attributes in several combinations, and AttributesOf looks the result up by
 * field name.
 */
#include "toolkit/input/InspectorAttributes.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

using namespace Toolkit;

namespace {

TEST(InspectorAttributesTest, KeepTheirConstructorData) {
    const ClampAttribute clamp(-2.5f, 7.f);
    EXPECT_EQ(clamp.ClampLimits, Engine::Vec2(-2.5f, 7.f));

    const CustomHeaderAttribute plain("Timing");
    EXPECT_EQ(plain.Name, "Timing");
    EXPECT_FALSE(plain.IsTitle);
    EXPECT_TRUE(CustomHeaderAttribute("Timing", true).IsTitle);

    const GroupAttribute bare;
    EXPECT_EQ(bare.PrefixText, "");
    EXPECT_FALSE(bare.OnlyShowPrefixIfNotExpanded);
    const GroupAttribute prefixed("Spawn ", true);
    EXPECT_EQ(prefixed.PrefixText, "Spawn ");
    EXPECT_TRUE(prefixed.OnlyShowPrefixIfNotExpanded);

    EXPECT_EQ(MultilineCustom(4).Lines, 4);
}

struct Annotated : Engine::Component {
    float speed = 1;
    std::string title;
    std::string targetTag;
    int count = 0;
    Engine::Vec2 offset{0.f};
    float plain = 0;
    static void Reflect(Engine::Fields<Annotated>& f) {
        // One call can attach several attributes, each filling its own part of the metadata: here
        // the header, and 0.5 and 8 as the range.
        WithAttributes(f.Field("speed", &Annotated::speed), CustomHeaderAttribute("Motion", true),
                       ClampAttribute(0.5f, 8.f));
        WithAttributes(f.Field("title", &Annotated::title), MultilineCustom(3), ReadOnlyAttribute());
        WithAttributes(f.Field("targetTag", &Annotated::targetTag), TagAttribute());
        // Engine attributes may follow, and a later range wins.
        WithAttributes(f.Field("count", &Annotated::count), ClampAttribute(0, 10)).Range(1, 3);
        WithAttributes(f.Field("offset", &Annotated::offset), GroupAttribute("Spawn ", false));
        // Has no attributes, so the test below can check that none leak in from the fields
        // registered before it.
        f.Field("plain", &Annotated::plain);
    }
};

const Engine::FieldAttributes& AttributesOf(const char* field) {
    // A name that isn't registered throws, which fails the calling test instead of handing back
    // some other field's attributes.
    for (const auto& f : Engine::Registry::RecordFields<Annotated>())
        if (f.name == field) return f.attributes;
    throw std::runtime_error(std::string("no field ") + field);
}

TEST(InspectorAttributesTest, ARegisteredFieldCarriesThem) {
    const Engine::FieldAttributes& speed = AttributesOf("speed");
    EXPECT_EQ(speed.header, "Motion");
    EXPECT_EQ(speed.rangeMin, 0.5f);
    EXPECT_EQ(speed.rangeMax, 8.f);
    EXPECT_FALSE(speed.readOnly);

    const Engine::FieldAttributes& title = AttributesOf("title");
    EXPECT_TRUE(title.multiline);
    EXPECT_TRUE(title.readOnly);
    EXPECT_TRUE(title.header.empty());
    // The range is optional, so a field without a clamp has no limit at all rather than a limit of
    // 0.
    EXPECT_FALSE(title.rangeMin.has_value());

    EXPECT_TRUE(AttributesOf("targetTag").tag);
    EXPECT_FALSE(AttributesOf("title").tag);

    // Range(1, 3) came after ClampAttribute(0, 10) on this field and replaced both limits.
    EXPECT_EQ(AttributesOf("count").rangeMin, 1.f);
    EXPECT_EQ(AttributesOf("count").rangeMax, 3.f);

    EXPECT_EQ(AttributesOf("offset").group, "Spawn ");

    const Engine::FieldAttributes& plain = AttributesOf("plain");
    EXPECT_FALSE(plain.rangeMin || plain.multiline || plain.readOnly || plain.tag);
    EXPECT_TRUE(plain.header.empty() && plain.group.empty());
}

} // namespace
