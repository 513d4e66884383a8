/*
 * Checks the key each frame and loads scene 0 when pressed.
 */
#include "debug/BuildManager.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

void BuildManager::Update() {
    if (Engine::Input::GetKeyDown(RestartKey)) GetScene().LoadScene(0);
}
