/*
 * Switches panels, level texts and the joystick when a level is reset or won, and offers a screen
 * fade and a world position for the money display. Both event handlers refresh the texts first and
 * then show one type of panel while hiding the rest. The fade image, the texts and the money
 * display are optional, and the code tests each for null before using it.
 */
#include "game/managers/UIManager.h"

#include "engine/render/Camera.h"
#include "engine/storage/Storage.h"
#include "engine/tween/Fades.h"
#include "game/core/EventBus.h"
#include "game/core/Helpers.h"
#include "game/managers/LevelManager.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Managers {

using Core::EventBus;
using Toolkit::TransformExtensions;

namespace {
std::string Numbered(const char* before, int64_t n, const char* after) {
    return before + std::to_string(n) + after;
}
} // namespace

void Panel::Show() {
    TransformExtensions::SafeShow(panelObject);
}
void Panel::Hide() {
    TransformExtensions::SafeHide(panelObject);
}

// Several panels may share a type, and all of them are then shown. With PanelType::All each panel
// matches, so hideOthers has no effect.
void UIManager::ShowPanel(PanelType panelType, bool hideOthers) {
    for (Panel& panel : panels) {
        if (panel.panelType == panelType || panelType == PanelType::All)
            panel.Show();
        else if (hideOthers)
            panel.Hide();
    }
}

void UIManager::HidePanel(PanelType panelType) {
    for (Panel& panel : panels)
        if (panel.panelType == panelType || panelType == PanelType::All) panel.Hide();
}

Engine::Tween UIManager::Fade(FadeType fadeType, float duration, Engine::Ease ease) {
    if (!fadeImage) return {};
    Engine::Ref<Engine::Image> image = fadeImage;
    TransformExtensions::Show(image->GetSceneObject());
    image->raycastTarget = true;
    const float to = fadeType == FadeType::In ? 1.f : 0.f;
    Engine::Tween tween = Engine::Tweens::Fade(*image, to, duration);
    // The image takes raycasts for the length of the fade and gives them up on completion, after a
    // fade to 1 as well as to 0. The image may be gone by then, hence the captured reference and
    // its test.
    tween.SetEase(ease).OnComplete([image] {
        if (image) image->raycastTarget = false;
    });
    return tween;
}

Engine::Vec3 UIManager::MoneyUIWorldPosition(const Engine::Vec3& fallback) const {
    if (!moneyUI) return fallback;
    Engine::Camera* camera = Utils::Helpers::Camera();
    // Without a camera or a finished layout the screen position can't be converted, so the
    // element's own transform position is returned.
    if (!camera || !moneyUI->IsLaidOut()) return moneyUI->GetTransform().Position();
    const Engine::Vec2 screen = moneyUI->ScreenPivot();
    return camera->ScreenToWorldPoint(Engine::Vec3(screen.x, screen.y, moneyUIDepth));
}

void UIManager::OnEnable() {
    EventBus::OnLevelWin.Add(this, &UIManager::OnLevelWin);
    EventBus::OnLevelReset.Add(this, &UIManager::OnLevelReset);
}

void UIManager::OnDisable() {
    EventBus::OnLevelWin.Remove(this, &UIManager::OnLevelWin);
    EventBus::OnLevelReset.Remove(this, &UIManager::OnLevelReset);
}

void UIManager::UpdateLevelTexts() {
    // NextLevel raises the count only later, so with 3 completed a win reads "Level 4 Completed".
    // 64 bits keep the + 1 from overflowing at the largest 32-bit count.
    const int64_t n = int64_t{LevelManager::CompletedLevels()} + 1;
    if (winLevelText) winLevelText->text = Numbered("Level ", n, " Completed");
    if (loseLevelText) loseLevelText->text = Numbered("Level ", n, " Failed");
    if (levelText) levelText->text = Numbered("Level ", n, "");
}

void UIManager::OnLevelReset() {
    UpdateLevelTexts();
    TransformExtensions::SafeShow(joystickObject);
    ShowPanel(PanelType::Joystick, true);
}

void UIManager::OnLevelWin() {
    UpdateLevelTexts();
    TransformExtensions::SafeHide(joystickObject);
    ShowPanel(PanelType::Win, true);
}

void UIManager::Reflect(Engine::Fields<UIManager>& f) {
    f.Field("fadeImage", &UIManager::fadeImage);
    f.Field("panels", &UIManager::panels);
    f.Field("joystickObject", &UIManager::joystickObject);
    f.Field("winLevelText", &UIManager::winLevelText);
    f.Field("loseLevelText", &UIManager::loseLevelText);
    f.Field("levelText", &UIManager::levelText);
    f.Field("moneyUI", &UIManager::moneyUI);
    f.Field("moneyUIDepth", &UIManager::moneyUIDepth);
}

} // namespace Project::Scripts::Managers
