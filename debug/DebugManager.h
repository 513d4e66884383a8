#pragma once
// The testers' debug panel: opens and closes, switches the gizmo objects, drives the time scale through a
// slider while open, deletes the saved key-value data, and echoes every action in a last-action label.
// Its public operations are bound to the panel's controls in the scene.
#include <string>
#include <vector>

#include "debug/DebugState.h"
#include "debug/DebugStateEvent.h"
#include "engine/data/FieldRegistry.h"
#include "engine/data/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

class DebugManager : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> debugPanel;
    Engine::Ref<Engine::Text> lastActionText;
    Engine::Ref<Engine::Text> gizmosText;
    DebugState gizmosVisibility = DebugState::Off;
    DebugStateEvent onGizmosVisibilityChange;
    std::vector<Engine::Ref<Engine::SceneObject>> gizmoObjects;
    Engine::SceneEvent onDataReset;
    Engine::Ref<Engine::Text> timeScaleText;
    Engine::Ref<Engine::Slider> timeScaleSlider;
    Engine::Ref<Engine::Text> levelNameText;

    void OpenDebugMenu();
    void CloseDebugMenu();
    void ToggleGizmosVisibility();
    void ChangeGizmoVisibility(bool visibility);
    void ResetSavedData();
    // Negative values set 0.
    void OnTimeScaleValueChanged(float value);
    // Each call with true adds one more slider listener; each call with false removes one.
    void ChangeTimeScaleInteractivity(bool interactable);
    void ResetTimeScale();
    void SetCurrentLevelName(const std::string& levelName);

    void OnDestroy() override;

    static void Reflect(Engine::Fields<DebugManager>& f);

private:
    void UpdateLastActionText(const std::string& lastAction);
    void DetachSlider();

    // Listeners this manager has on the slider, taken off when it goes so the slider never calls a gone one.
    int _sliderListeners = 0;
    Engine::Ref<Engine::Slider> _listenedSlider;
};
