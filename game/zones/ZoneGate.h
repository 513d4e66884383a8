#pragma once
// Keeps an object of the level (a zone) hidden until every object it waits for is active, then shows it
// once: the next row zone once the row before it has opened, the level zone once every row of the level
// is open. With a single zone showing at a time, no order of stepping on zones can lock the level.
// Checked when the gate starts and whenever a zone opens (zones are what open rows); it never hides.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Zones {

class ZoneGate : public Engine::Component {
public:
    // What the gate shows.
    Engine::Ref<Engine::SceneObject> target;
    // What must all be active (in the hierarchy) first; a destroyed entry never counts as active.
    std::vector<Engine::Ref<Engine::SceneObject>> waitFor;

    // Whether everything waited for is active.
    bool IsOpen() const;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<ZoneGate>& f) {
        f.Field("target", &ZoneGate::target);
        f.Field("waitFor", &ZoneGate::waitFor);
    }

private:
    void Check();

    bool _shown = false;
};

} // namespace Project::Scripts::Zones
