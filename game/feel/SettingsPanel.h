#pragma once
// The settings screen behind the gear button: one switch per preference, showing the stored value when
// opened and storing a change at once. Sits on an object that stays active (it applies the stored
// preferences when the scene starts); the panel itself is shown and hidden by Open and Close.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/feel/Preferences.h"

template <> struct Engine::EnumNames<Project::Scripts::Feel::Preference> {
    using P = Project::Scripts::Feel::Preference;
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, P> names[] = {{"Sound", P::Sound},
                                                          {"Music", P::Music},
                                                          {"Vibration", P::Vibration},
                                                          {"ReducedMotion", P::ReducedMotion},
                                                          {"Shadows", P::Shadows}};
};

namespace Project::Scripts::Feel {

// One switch of the screen: the preference it sets and the label that reads "ON" or "OFF".
struct SettingRow {
    Preference preference = Preference::Sound;
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::Text> stateText;

    static void Reflect(Engine::Fields<SettingRow>& f) {
        f.Field("preference", &SettingRow::preference);
        f.Field("toggle", &SettingRow::toggle);
        f.Field("stateText", &SettingRow::stateText);
    }
};

class SettingsPanel : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> panel;
    std::vector<SettingRow> rows;

    void Open();
    void Close();
    bool IsOpen() const { return panel && panel->ActiveSelf(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<SettingsPanel>& f);

private:
    void ShowStored();
};

} // namespace Project::Scripts::Feel
