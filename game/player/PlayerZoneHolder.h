#pragma once
// Until the first zone of a level has opened, only the first zone the player stepped on may be paid;
// this remembers which one that was. Cleared when the level is won.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Zones {
class Zone;
}

namespace Project::Scripts::Player {

class PlayerZoneHolder : public Engine::Component {
public:
    // True when no first zone is set or its object is gone.
    bool IsFirstZoneNull() const { return !_firstZone; }
    void SetFirstZone(Zones::Zone* zone);
    bool IsFirstZone(const Zones::Zone* zone) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<PlayerZoneHolder>&) {}

private:
    void OnLevelWin();
    void OnZoneOpen();

    Engine::Ref<Zones::Zone> _firstZone;
};

} // namespace Project::Scripts::Player
