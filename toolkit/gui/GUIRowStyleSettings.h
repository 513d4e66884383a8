#pragma once
// The look of the overlay's rows, edited inside the GUIDebugSettings asset.
#include "engine/data/FieldRegistry.h"

namespace Toolkit {

// Offsets of a rectangle's edges in pixels.
struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    static void Reflect(Engine::Fields<RectOffset>& f) {
        f.Field("left", &RectOffset::left);
        f.Field("right", &RectOffset::right);
        f.Field("top", &RectOffset::top);
        f.Field("bottom", &RectOffset::bottom);
    }
};

// Text size and the offsets of a row's cells: margin outside the cell, padding between the cell's edge and
// its text, overflow by which the text may spill past the cell before it is clipped. Cells draw no
// background, so the border (the frame of a background image) has no visible effect.
struct GUIRowStyleSettings {
    int fontSize = 24; // pixels; 0 or less uses the GUI's current font size
    RectOffset border;
    RectOffset padding;
    RectOffset margin;
    RectOffset overflow;

    static void Reflect(Engine::Fields<GUIRowStyleSettings>& f) {
        f.Field("fontSize", &GUIRowStyleSettings::fontSize);
        f.Field("border", &GUIRowStyleSettings::border);
        f.Field("padding", &GUIRowStyleSettings::padding);
        f.Field("margin", &GUIRowStyleSettings::margin);
        f.Field("overflow", &GUIRowStyleSettings::overflow);
    }
};

// The fixed size of every cell of a row.
struct GUILayoutOptions {
    float height = 72.f;
    float width = 144.f;
};

} // namespace Toolkit
