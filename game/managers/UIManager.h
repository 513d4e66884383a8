#pragma once
// The screen side of the level cycle: typed panels shown one type at a time, the level labels, the
// joystick, a full-screen fade, and the money display that collected pieces fly to.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSingleton.h"

namespace Project::Scripts::Managers {

enum class PanelType : int32_t { None = 0, All = 1, Gameplay = 2, Win = 3, Tutorial = 4, Joystick = 5 };
enum class FadeType : int32_t { In = 0, Out = 1 };

} // namespace Project::Scripts::Managers

template <> struct Engine::EnumNames<Project::Scripts::Managers::PanelType> {
    using P = Project::Scripts::Managers::PanelType;
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, P> names[] = {
        {"None", P::None}, {"All", P::All},           {"Gameplay", P::Gameplay},
        {"Win", P::Win},   {"Tutorial", P::Tutorial}, {"Joystick", P::Joystick}};
};

namespace Project::Scripts::Managers {

// One panel of the manager's list: its object and what kind of panel it is.
struct Panel {
    Engine::Ref<Engine::SceneObject> panelObject;
    PanelType panelType = PanelType::None;

    void Show();
    void Hide();

    static void Reflect(Engine::Fields<Panel>& f) {
        f.Field("panelObject", &Panel::panelObject);
        f.Field("panelType", &Panel::panelType);
    }
};

class UIManager : public Utils::ComponentSingleton<UIManager> {
public:
    Engine::Ref<Engine::Image> fadeImage;
    std::vector<Panel> panels;
    Engine::Ref<Engine::SceneObject> joystickObject;
    Engine::Ref<Engine::Text> winLevelText;
    Engine::Ref<Engine::Text> loseLevelText;
    Engine::Ref<Engine::Text> levelText;
    Engine::Ref<Engine::RectTransform> moneyUI;
    // How far in front of the main camera the money display stands in the world, for the pieces that fly
    // to it (the display itself is drawn over the screen).
    float moneyUIDepth = 6.f;

    // Shows the panels of `panelType` (every panel for All); with hideOthers the rest are hidden.
    void ShowPanel(PanelType panelType, bool hideOthers);
    // Hides the panels of `panelType` (every panel for All).
    void HidePanel(PanelType panelType);
    // Fades the fade image to opaque (In) or transparent (anything else), blocking pointer input behind it
    // until the fade ends. The returned tween can be awaited by a routine.
    Engine::Tween Fade(FadeType fadeType, float duration, Engine::Ease ease);

    // Where in the world the money display appears: on the main camera's ray through the display's screen
    // point, moneyUIDepth in front of the camera. Without a camera its own world position; without a
    // display `fallback`.
    Engine::Vec3 MoneyUIWorldPosition(const Engine::Vec3& fallback) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<UIManager>& f);

private:
    void UpdateLevelTexts();
    void OnLevelReset();
    void OnLevelWin();
};

} // namespace Project::Scripts::Managers
