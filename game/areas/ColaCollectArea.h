#pragma once
// A food machine growing cola items, one at a time, into its free slots.
#include "game/areas/CollectArea.h"
#include "game/elements/Cola.h"

namespace Project::Scripts::Areas {

class ColaCollectArea : public CollectArea {
public:
    float colaGenerateInterval = 1.f;  // pause before each new item starts to grow
    float colaGenerateDuration = 0.4f; // growth from nothing to full size
    Engine::Ease colaGenerateEase = Engine::Ease::OutBack;
    Engine::Ref<Elements::Cola> colaTemplate;

    bool IsGenerating() const { return _isGenerating; }

    static void Reflect(Engine::Fields<ColaCollectArea>& f) {
        CollectArea::Reflect(f);
        f.Field("colaGenerateInterval", &ColaCollectArea::colaGenerateInterval);
        f.Field("colaGenerateDuration", &ColaCollectArea::colaGenerateDuration);
        f.Field("colaGenerateEase", &ColaCollectArea::colaGenerateEase);
        f.Field("colaTemplate", &ColaCollectArea::colaTemplate);
    }

protected:
    void AddCollectObjectWithEase(Engine::SceneObject&) override {}
    Engine::Routine OnCollectAreaUpdate() override {
        return GrowItemRoutine(colaTemplate.Get(), colaGenerateInterval, colaGenerateDuration,
                               colaGenerateEase, _isGenerating);
    }

private:
    bool _isGenerating = false;
};

} // namespace Project::Scripts::Areas
