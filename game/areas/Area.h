#pragma once
// Base of every trigger area on the floor. When the character's collider (tagged "Player") enters, the
// area fetches the character's PlayerStackOrderer (once) and starts HandleTriggerEnter() as its own
// routine; when it leaves, that routine is stopped (routines it started itself go on).
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/player/PlayerStackOrderer.h"

namespace Project::Scripts::Areas {

class Area : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    bool IsPlayerIn() const { return _isPlayerIn; }
    // The character's stack, fetched at the first entry; null before it.
    Player::PlayerStackOrderer* PlayerStackOrdererInstance() const { return _playerStackOrderer.Get(); }

protected:
    // What the area does while the character is inside. Its first step runs within the enter handler.
    virtual Engine::Routine HandleTriggerEnter() = 0;

private:
    Engine::RoutineHandle _triggerRoutine;
    Engine::Ref<Player::PlayerStackOrderer> _playerStackOrderer;
    bool _isPlayerIn = false;
};

} // namespace Project::Scripts::Areas
