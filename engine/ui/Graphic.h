#pragma once
// Base of the UI elements that draw something (Image, Text). A graphic under an active canvas is drawn in
// the canvas's draw list and, when `raycastTarget` is set, catches pointer events (whatever its alpha:
// a fully transparent image still blocks what lies behind it).
#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Only the colour's alpha, for fades.
    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }

    // The canvas draw list holds the graphics that are enabled.
    void OnEnable() override { QueueLayout(); }
    void OnDisable() override { QueueLayout(); }

protected:
    void QueueLayout() const;
    template <class G> static void GraphicFields(Fields<G>& f) {
        f.Field("color", &Graphic::color);
        f.Field("raycastTarget", &Graphic::raycastTarget);
    }
};

} // namespace Engine
