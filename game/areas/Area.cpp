/*
 * Turns trigger events of the character's collider into the start and stop of one routine that
 * derived areas define, ignoring colliders without the "Player" tag.
 */
#include "game/areas/Area.h"

#include "engine/core/Log.h"

namespace Project::Scripts::Areas {

void Area::OnTriggerEnter(Engine::Collider& other) {
    Engine::SceneObject& entering = other.GetSceneObject();
    if (!entering.CompareTag("Player")) return;
    if (!_playerStackOrderer) _playerStackOrderer = entering.GetComponent<Player::PlayerStackOrderer>();
    if (!_playerStackOrderer) {
        Engine::Log::Warning("Area '" + GetSceneObject().Name() + "': the object '" + entering.Name() +
                             "' tagged \"Player\" has no PlayerStackOrderer; the entry is ignored");
        return;
    }
    // The routine's first step runs inside this call, before the flag below is set, so
    // IsPlayerIn() still returns the old value during that step.
    _triggerRoutine = StartRoutine(HandleTriggerEnter());
    _isPlayerIn = true;
}

void Area::OnTriggerExit(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    if (_triggerRoutine.Valid()) StopRoutine(_triggerRoutine);
    _isPlayerIn = false;
}

} // namespace Project::Scripts::Areas
