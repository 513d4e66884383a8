#pragma once
// A UI label drawn inside its rectangle. fontSize is the line height in reference units of the canvas
// (pixels = fontSize * the element's unit scale). With richText the <b> and <color> tags of RichText.h
// are read; the renderer draws Runs() in order, breaking lines at '\n'.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAlignment.h"

namespace Engine {

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 36.f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool richText = true;

    // The text split into styled runs with this label's colour and weight as the base.
    std::vector<TextRun> Runs() const { return TextRuns(text, color, bold, richText); }

    static void Reflect(Fields<Text>& f) {
        f.Field("text", &Text::text).Multiline();
        GraphicFields(f);
        f.Field("fontSize", &Text::fontSize);
        f.Field("alignment", &Text::alignment);
        f.Field("bold", &Text::bold);
        f.Field("richText", &Text::richText);
    }
};

} // namespace Engine
