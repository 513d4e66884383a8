/*
 * Gives each supported value type its own row class on top of GenericGUI, whose Draw shows the
 * label and the result of GetValue. The scalar and string rows use the inherited text form, while
 * the two vector rows override GetValue to name their components.
 */
#pragma once
// The typed rows of the debug overlay.
#include <string>

#include "engine/core/Math.h"
#include "toolkit/gui/GenericGUI.h"

namespace Toolkit {

// "True" / "False".
class BoolGUI : public GenericGUI<bool> {
public:
    using GenericGUI::GenericGUI;
};

class IntGUI : public GenericGUI<int> {
public:
    using GenericGUI::GenericGUI;
};

class FloatGUI : public GenericGUI<float> {
public:
    using GenericGUI::GenericGUI;
};

class StringGUI : public GenericGUI<std::string> {
public:
    using GenericGUI::GenericGUI;
};

// "X:1.5 Y:-2".
class Vector2GUI : public GenericGUI<Engine::Vec2> {
public:
    using GenericGUI::GenericGUI;
    std::string GetValue() override {
        // The getter is called once and its result kept, so both components come from the same
        // reading.
        const Engine::Vec2 v = GETValueEvent();
        return "X:" + GUIText::FormatFloat(v.x) + " Y:" + GUIText::FormatFloat(v.y);
    }
};

// "X:1 Y:2 Z:3.25".
class Vector3GUI : public GenericGUI<Engine::Vec3> {
public:
    using GenericGUI::GenericGUI;
    std::string GetValue() override {
        const Engine::Vec3 v = GETValueEvent();
        return "X:" + GUIText::FormatFloat(v.x) + " Y:" + GUIText::FormatFloat(v.y) +
               " Z:" + GUIText::FormatFloat(v.z);
    }
};

} // namespace Toolkit
