#pragma once
// A label in the 3D world, drawn at its object's world position and always turned to face the camera.
// Its size is the line height either in world units (it shrinks with distance like any object) or in
// screen pixels (it keeps its size on screen).
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace Engine {

enum class TextLabelSizeMode { WorldUnits = 0, Pixels = 1 };

template <> struct EnumNames<TextLabelSizeMode> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, TextLabelSizeMode> names[] = {
        {"WorldUnits", TextLabelSizeMode::WorldUnits}, {"Pixels", TextLabelSizeMode::Pixels}};
};

class TextLabel : public Component {
public:
    std::string text;
    Color color = Color::White();
    float size = 0.5f;
    TextLabelSizeMode sizeMode = TextLabelSizeMode::WorldUnits;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool richText = true;

    std::vector<TextRun> Runs() const { return TextRuns(text, color, bold, richText); }

    static void Reflect(Fields<TextLabel>& f) {
        f.Field("text", &TextLabel::text).Multiline();
        f.Field("color", &TextLabel::color);
        f.Field("size", &TextLabel::size);
        f.Field("sizeMode", &TextLabel::sizeMode);
        f.Field("alignment", &TextLabel::alignment);
        f.Field("bold", &TextLabel::bold);
        f.Field("richText", &TextLabel::richText);
    }
};

} // namespace Engine
