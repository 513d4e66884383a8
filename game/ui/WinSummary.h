#pragma once
// What the win panel tells about the level just won: the money it earned, the time it took and a preview
// of the next level (a box per hall with a bar per row). While the panel shows, the HUD's elements are
// hidden; the next level's start shows them again. It sits on an object that stays active (the canvas),
// since it keeps count while the level is played.
#include <cstdint>
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::UI {

class WinSummary : public Engine::Component {
public:
    Engine::Ref<Engine::Text> earnedText;       // "Earned $125"
    Engine::Ref<Engine::Text> timeText;         // "Time 2:35"
    Engine::Ref<Engine::Text> nextText;         // "Next: Level 3"
    Engine::Ref<Engine::RectTransform> preview; // the next level's halls are drawn in it
    std::vector<Engine::Ref<Engine::SceneObject>> hud;
    Engine::Color hallColor{0.48f, 0.18f, 0.23f, 1.f};
    Engine::Color rowColor{1.f, 0.82f, 0.25f, 1.f};

    void OnEnable() override;
    void OnDisable() override;

    int32_t Earned() const { return _earned; }
    double Seconds() const { return _seconds; }
    // "m:ss" of whole seconds.
    static std::string Clock(double seconds);

    static void Reflect(Engine::Fields<WinSummary>& f);

private:
    void OnLevelReset();
    void OnLevelWin();
    void OnMoney(int32_t balance);
    Engine::Routine CountFromStartMoney();
    void ShowHud(bool show);
    void DrawPreview(const Engine::SceneObject* next);

    double _start = 0.0, _seconds = 0.0;
    int32_t _earned = 0, _balance = 0;
    bool _counting = false;
};

} // namespace Project::Scripts::UI
