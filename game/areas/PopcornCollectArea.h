#pragma once
// A food machine growing popcorn items, one at a time, into its free slots.
#include "game/areas/CollectArea.h"
#include "game/elements/Popcorn.h"

namespace Project::Scripts::Areas {

class PopcornCollectArea : public CollectArea {
public:
    float popcornGenerateInterval = 1.f;  // pause before each new item starts to grow
    float popcornGenerateDuration = 0.4f; // growth from nothing to full size
    Engine::Ease popcornGenerateEase = Engine::Ease::OutBack;
    Engine::Ref<Elements::Popcorn> popcornTemplate;

    bool IsGenerating() const { return _isGenerating; }

    static void Reflect(Engine::Fields<PopcornCollectArea>& f) {
        CollectArea::Reflect(f);
        f.Field("popcornGenerateInterval", &PopcornCollectArea::popcornGenerateInterval);
        f.Field("popcornGenerateDuration", &PopcornCollectArea::popcornGenerateDuration);
        f.Field("popcornGenerateEase", &PopcornCollectArea::popcornGenerateEase);
        f.Field("popcornTemplate", &PopcornCollectArea::popcornTemplate);
    }

protected:
    void AddCollectObjectWithEase(Engine::SceneObject&) override {}
    Engine::Routine OnCollectAreaUpdate() override {
        return GrowItemRoutine(popcornTemplate.Get(), popcornGenerateInterval, popcornGenerateDuration,
                               popcornGenerateEase, _isGenerating);
    }

private:
    bool _isGenerating = false;
};

} // namespace Project::Scripts::Areas
