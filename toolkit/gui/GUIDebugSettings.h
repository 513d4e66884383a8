#pragma once
// Settings of the debug overlay, loaded by the resource name "GUIDebugSettings"
// (assets/settings/GUIDebugSettings.json).
#include "engine/data/FieldRegistry.h"
#include "engine/data/SettingsAsset.h"
#include "toolkit/gui/GUIRowStyleSettings.h"

namespace Toolkit {

class GUIDebugSettings : public Engine::SettingsAsset {
public:
    static constexpr const char* ResourceName = "GUIDebugSettings";

    float guiItemHeight = 72.f; // height of a row cell, pixels
    float guiItemWidth = 144.f; // width of a row cell, pixels
    GUIRowStyleSettings itemStyle;

    static void Reflect(Engine::Fields<GUIDebugSettings>& f) {
        f.Field("guiItemHeight", &GUIDebugSettings::guiItemHeight);
        f.Field("guiItemWidth", &GUIDebugSettings::guiItemWidth);
        f.Field("itemStyle", &GUIDebugSettings::itemStyle);
    }
};

} // namespace Toolkit
