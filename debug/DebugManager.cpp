/*
 * Drives a debug panel whose widgets are all optional: a missing one is skipped and the rest still
 * works. Opening shows the panel, applies the stored gizmo state and starts listening to the time
 * scale slider; closing hides the panel and takes one listener off again. The slider, the listener
 * count and the remembered slider belong together, so that destruction or a change of slider can
 * remove what was added. Most actions end by writing a line to the last-action text.
 */
#include "debug/DebugManager.h"


#include "engine/core/NumberFormat.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"

namespace {
// "{0:0.0}": one decimal, halves rounded away from zero.
std::string OneDecimal(float v) { return Engine::FormatFixed(v, 1); }
} // namespace

void DebugManager::OpenDebugMenu() {
    if (debugPanel) debugPanel->SetActive(true);
    // Brings the objects in line with the stored state, which may have been set in data or differ
    // after a direct call of ChangeGizmoVisibility.
    ChangeGizmoVisibility(gizmosVisibility == DebugState::On);
    ChangeTimeScaleInteractivity(true);
    UpdateLastActionText("Debug Panel Opened");
}

// Leaves the gizmo objects and the time scale as they are.
void DebugManager::CloseDebugMenu() {
    if (debugPanel) debugPanel->SetActive(false);
    ChangeTimeScaleInteractivity(false);
    UpdateLastActionText("Debug Panel Closed");
}

void DebugManager::ToggleGizmosVisibility() {
    gizmosVisibility = gizmosVisibility == DebugState::On ? DebugState::Off : DebugState::On;
    const bool on = gizmosVisibility == DebugState::On;
    if (gizmosText) gizmosText->text = on ? "Gizmos\nON" : "Gizmos\nOFF";
    // Listeners receive the new state before the gizmo objects themselves are switched.
    onGizmosVisibilityChange.Invoke(gizmosVisibility);
    ChangeGizmoVisibility(on);
    UpdateLastActionText(std::string("Toggle Gizmos Visibility to <b>") + (on ? "On" : "Off") + "</b>");
}

// Switches the objects only; gizmosVisibility keeps its value, so the next opening of the panel
// applies the stored state again.
void DebugManager::ChangeGizmoVisibility(bool visibility) {
    for (const auto& gizmo : gizmoObjects)
        if (gizmo) gizmo->SetActive(visibility);
}

void DebugManager::ResetSavedData() {
    // Deletes before invoking, so listeners run after the stored data has been deleted.
    Engine::Storage::DeleteAll();
    onDataReset.Invoke();
    UpdateLastActionText("Reset saved data");
}

void DebugManager::OnTimeScaleValueChanged(float value) {
    // Negative values become 0, and so does NaN, because its comparison is false.
    const float v = value > 0.f ? value : 0.f;
    Engine::Time::SetTimeScale(v);
    if (timeScaleText) timeScaleText->text = "Current Time Scale : " + OneDecimal(v);
    UpdateLastActionText("Time Scale set to : " + OneDecimal(v));
}

void DebugManager::ChangeTimeScaleInteractivity(bool interactable) {
    if (!timeScaleSlider) return;
    timeScaleSlider->interactable = interactable;
    if (interactable) {
        // A different slider set meanwhile: the old one keeps no listener of ours.
        if (_listenedSlider != timeScaleSlider) {
            // Has to run before the new slider is remembered, since it removes listeners from the
            // old one and sets the count to 0.
            DetachSlider();
            _listenedSlider = timeScaleSlider;
        }
        // Each call with true adds and counts one more, so the count can exceed 1 when the panel
        // is opened twice without closing.
        timeScaleSlider->onValueChanged.Add(this, &DebugManager::OnTimeScaleValueChanged);
        ++_sliderListeners;
    } else if (_listenedSlider == timeScaleSlider && _sliderListeners > 0) {
        timeScaleSlider->onValueChanged.Remove(this, &DebugManager::OnTimeScaleValueChanged);
        --_sliderListeners;
    }
}

// Sets the scale and the label directly, so the reset works without a slider or a listener on it.
void DebugManager::ResetTimeScale() {
    Engine::Time::SetTimeScale(1.f);
    if (timeScaleSlider) timeScaleSlider->SetValue(1.f);
    if (timeScaleText) timeScaleText->text = "Current Time Scale : 1.0";
    UpdateLastActionText("Time Scale reset to : 1.0");
}

void DebugManager::SetCurrentLevelName(const std::string& levelName) {
    if (levelNameText) levelNameText->text = levelName;
}

void DebugManager::OnDestroy() {
    DetachSlider();
}

// Removes as many listeners as were counted. If the slider no longer exists, only the count and
// the reference are cleared, so it can be called again without effect.
void DebugManager::DetachSlider() {
    if (_listenedSlider)
        for (; _sliderListeners > 0; --_sliderListeners)
            _listenedSlider->onValueChanged.Remove(this, &DebugManager::OnTimeScaleValueChanged);
    _sliderListeners = 0;
    _listenedSlider.Reset();
}

void DebugManager::UpdateLastActionText(const std::string& lastAction) {
    if (lastActionText) lastActionText->text = "Last Action\n" + lastAction;
}

// The names are separate strings, so renaming a member in the code does not change the name it is
// registered under.
void DebugManager::Reflect(Engine::Fields<DebugManager>& f) {
    f.Field("debugPanel", &DebugManager::debugPanel);
    f.Field("lastActionText", &DebugManager::lastActionText);
    f.Field("gizmosText", &DebugManager::gizmosText);
    f.Field("gizmosVisibility", &DebugManager::gizmosVisibility);
    f.Field("onGizmosVisibilityChange", &DebugManager::onGizmosVisibilityChange);
    f.Field("gizmoObjects", &DebugManager::gizmoObjects);
    f.Field("onDataReset", &DebugManager::onDataReset);
    f.Field("timeScaleText", &DebugManager::timeScaleText);
    f.Field("timeScaleSlider", &DebugManager::timeScaleSlider);
    f.Field("levelNameText", &DebugManager::levelNameText);
    f.Operation("OpenDebugMenu", &DebugManager::OpenDebugMenu);
    f.Operation("CloseDebugMenu", &DebugManager::CloseDebugMenu);
    f.Operation("ToggleGizmosVisibility", &DebugManager::ToggleGizmosVisibility);
    f.Operation("ChangeGizmoVisibility", &DebugManager::ChangeGizmoVisibility);
    f.Operation("ResetSavedData", &DebugManager::ResetSavedData);
    f.Operation("OnTimeScaleValueChanged", &DebugManager::OnTimeScaleValueChanged);
    f.Operation("ChangeTimeScaleInteractivity", &DebugManager::ChangeTimeScaleInteractivity);
    f.Operation("ResetTimeScale", &DebugManager::ResetTimeScale);
    f.Operation("SetCurrentLevelName", &DebugManager::SetCurrentLevelName);
}
