#pragma once
// Draws one overlay row: a horizontal group of fixed-size label cells with a row style. The group ends
// when the object goes out of scope, also when a value getter throws half-way through the row.
#include <string_view>

#include "toolkit/gui/GUIRowStyleSettings.h"

namespace Toolkit {

class GUIRowGroup {
public:
    GUIRowGroup();
    ~GUIRowGroup();
    GUIRowGroup(const GUIRowGroup&) = delete;
    GUIRowGroup& operator=(const GUIRowGroup&) = delete;

    // A cell of the options' size (plus the style's margin) with `text` at the style's font size, placed
    // after the previous cell of the row.
    void Label(std::string_view text, const GUILayoutOptions& options, const GUIRowStyleSettings& style);

private:
    bool _first = true;
};

} // namespace Toolkit
