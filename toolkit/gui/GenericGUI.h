#pragma once
// A row of the debug overlay that shows a label and a live value: the getter is called at every draw and
// its result shown in the value's text form (GetValue).
#include <functional>
#include <string>
#include <utility>

#include "toolkit/gui/GUIRowGroup.h"
#include "toolkit/gui/GUIRowStyleSettings.h"
#include "toolkit/gui/GUIText.h"
#include "toolkit/gui/IGUI.h"

namespace Toolkit {

template <class T> class GenericGUI : public IGUI {
public:
    using GetUpdatedValue = std::function<T()>;

    GenericGUI(std::string label, GetUpdatedValue getValue, GUILayoutOptions layoutOptions,
               GUIRowStyleSettings skinSettings)
        : label(std::move(label)), layoutOptions(layoutOptions), skinSettings(skinSettings),
          GETValueEvent(std::move(getValue)) {}

    void Draw() override {
        GUIRowGroup row;
        row.Label(label, layoutOptions, skinSettings);
        row.Label(GetValue(), layoutOptions, skinSettings);
    }
    // Calls the getter now. An empty getter throws std::bad_function_call.
    virtual std::string GetValue() { return GUIText::ToText(GETValueEvent()); }

protected:
    std::string label;
    GUILayoutOptions layoutOptions;
    GUIRowStyleSettings skinSettings;
    GetUpdatedValue GETValueEvent;
};

} // namespace Toolkit
