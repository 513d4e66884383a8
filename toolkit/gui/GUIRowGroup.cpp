/*
 * Draws one row of text cells side by side through ImGui. The constructor opens a group and the
 * destructor closes it; each Label call in between paints its text straight into the window's draw
 * list and then reserves the cell's space, which places the next cell.
 */
#include "toolkit/gui/GUIRowGroup.h"

#include <algorithm>

#include <imgui.h>

namespace Toolkit {

GUIRowGroup::GUIRowGroup() {
    ImGui::BeginGroup();
}
GUIRowGroup::~GUIRowGroup() {
    ImGui::EndGroup();
}

void GUIRowGroup::Label(std::string_view text, const GUILayoutOptions& options,
                        const GUIRowStyleSettings& style) {
    // Skipped for the first cell, which would otherwise join the line of the item before the row.
    if (!_first) ImGui::SameLine(0.f, 0.f);
    _first = false;
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 cellMin(at.x + static_cast<float>(style.margin.left),
                         at.y + static_cast<float>(style.margin.top));
    const ImVec2 cellMax(cellMin.x + options.width, cellMin.y + options.height);
    const float fontSize = style.fontSize > 0 ? static_cast<float>(style.fontSize) : ImGui::GetFontSize();

    ImDrawList* draw = ImGui::GetWindowDrawList();
    draw->PushClipRect(ImVec2(cellMin.x - static_cast<float>(style.overflow.left),
                              cellMin.y - static_cast<float>(style.overflow.top)),
                       ImVec2(cellMax.x + static_cast<float>(style.overflow.right),
                              cellMax.y + static_cast<float>(style.overflow.bottom)),
                       true);
    draw->AddText(ImGui::GetFont(), fontSize,
                  ImVec2(cellMin.x + static_cast<float>(style.padding.left),
                         cellMin.y + static_cast<float>(style.padding.top)),
                  ImGui::GetColorU32(ImGuiCol_Text), text.data(), text.data() + text.size());
    draw->PopClipRect();

    const float w = static_cast<float>(style.margin.left + style.margin.right) + options.width;
    const float h = static_cast<float>(style.margin.top + style.margin.bottom) + options.height;
    // Text painted through the draw list takes no layout space, so this item does: width 144 with
    // side margins of 4 reserves 152. Negative margins could push the sum below zero, hence the
    // clamp.
    ImGui::Dummy(ImVec2(std::max(w, 0.f), std::max(h, 0.f)));
}

} // namespace Toolkit
