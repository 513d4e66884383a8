#pragma once
// The level's progress bar in the HUD: one segment per zone of the level (its rows and the level zone,
// not the hires), the opened ones full and the next one filling with the wallet's money towards its
// price; the label counts the opened zones.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::Zones {
class Zone;
}

namespace Project::Scripts::UI {

struct LevelProgress {
    int opened = 0, total = 0;
    int price = 0;      // what the next zone still asks (0 when none shows)
    float toward = 0.f; // the wallet's share of that price, 0..1
    // The bar's fill, 0..1.
    float Fill() const {
        return total > 0 ? (static_cast<float>(opened) + toward) / static_cast<float>(total) : 0.f;
    }
};

class LevelProgressPresenter : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> fill; // stretched from the bar's left edge to the progress
    Engine::Ref<Engine::Text> label;

    void Update() override;
    const LevelProgress& Progress() const { return _progress; }
    // The progress of the zones of `level` with the wallet at `money`.
    static LevelProgress Measure(const Engine::SceneObject& level, int money);

    static void Reflect(Engine::Fields<LevelProgressPresenter>& f) {
        f.Field("fill", &LevelProgressPresenter::fill);
        f.Field("label", &LevelProgressPresenter::label);
    }

private:
    LevelProgress _progress;
    bool _shown = false;
};

} // namespace Project::Scripts::UI
