#include "game/player/PlayerZoneHolder.h"

#include "game/core/EventBus.h"
#include "game/zones/Zone.h"

namespace Project::Scripts::Player {

using Core::EventBus;

void PlayerZoneHolder::SetFirstZone(Zones::Zone* zone) {
    _firstZone = zone;
}

bool PlayerZoneHolder::IsFirstZone(const Zones::Zone* zone) const {
    return _firstZone.Get() == zone;
}

void PlayerZoneHolder::OnEnable() {
    EventBus::OnLevelWin.Add(this, &PlayerZoneHolder::OnLevelWin);
    EventBus::OnZoneOpen.Add(this, &PlayerZoneHolder::OnZoneOpen);
}

void PlayerZoneHolder::OnDisable() {
    EventBus::OnLevelWin.Remove(this, &PlayerZoneHolder::OnLevelWin);
    EventBus::OnZoneOpen.Remove(this, &PlayerZoneHolder::OnZoneOpen);
}

void PlayerZoneHolder::OnLevelWin() {
    _firstZone.Reset();
}

// Once a zone has opened, the level manager lets every zone accept the player; nothing to do here.
void PlayerZoneHolder::OnZoneOpen() {}

} // namespace Project::Scripts::Player
