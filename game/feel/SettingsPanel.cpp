/*
 * Connects the switches to Preferences: a switch change is stored and relabelled by its callback,
 * while ShowStored carries stored values back to the switches. Callbacks are attached while the
 * component is enabled.
 */
#include "game/feel/SettingsPanel.h"

namespace Project::Scripts::Feel {

void SettingsPanel::Awake() {
    Preferences::Apply();
}

void SettingsPanel::OnEnable() {
    for (SettingRow& row : rows) {
        if (!row.toggle) continue;
        // The callback holds its own copies, so it does not depend on the row staying at the same
        // place in the vector.
        const Preference preference = row.preference;
        Engine::Ref<Engine::Text> state = row.stateText;
        row.toggle->onValueChanged.Add(Engine::CallbackId::Key(this), [preference, state](bool on) {
            Preferences::Set(preference, on);
            if (state) state->text = on ? "ON" : "OFF";
        });
    }
    ShowStored();
}

void SettingsPanel::OnDisable() {
    // Removal uses the same key as the registration, so callbacks of other listeners stay.
    for (SettingRow& row : rows)
        if (row.toggle) row.toggle->onValueChanged.Remove(Engine::CallbackId::Key(this));
}

void SettingsPanel::ShowStored() {
    for (SettingRow& row : rows) {
        const bool on = Preferences::Get(row.preference);
        // Setting the switch silently keeps a mere refresh from storing the value again.
        if (row.toggle) row.toggle->SetIsOnWithoutNotify(on);
        if (row.stateText) row.stateText->text = on ? "ON" : "OFF";
    }
}

void SettingsPanel::Open() {
    ShowStored(); // saved data may have been deleted meanwhile
    if (panel) panel->SetActive(true);
}

void SettingsPanel::Close() {
    if (panel) panel->SetActive(false);
}

void SettingsPanel::Reflect(Engine::Fields<SettingsPanel>& f) {
    f.Field("panel", &SettingsPanel::panel);
    f.Field("rows", &SettingsPanel::rows);
    f.Operation("Open", &SettingsPanel::Open);
    f.Operation("Close", &SettingsPanel::Close);
}

} // namespace Project::Scripts::Feel
