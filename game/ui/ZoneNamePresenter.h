#pragma once
// A UI label naming a zone; the name itself is authored on its text element.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::UI {

class ZoneNamePresenter : public Engine::Component {
public:
    void Awake() override { _zoneNameText = GetComponent<Engine::Text>(); }
    Engine::Text* ZoneNameText() const { return _zoneNameText.Get(); }

    static void Reflect(Engine::Fields<ZoneNamePresenter>&) {}

private:
    Engine::Ref<Engine::Text> _zoneNameText;
};

} // namespace Project::Scripts::UI
