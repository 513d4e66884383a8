/*
 * Asks for the UI camera at every late update and leaves the rotation alone when there is none.
 */
#include "game/cameras/CameraTurner.h"

#include "game/core/Helpers.h"

namespace Project::Scripts::Cameras {

void CameraTurner::LateUpdate() {
    Engine::Camera* camera = Utils::Helpers::UICamera();
    if (!camera) return;
    GetTransform().LookAt(camera->GetTransform().Position(), Engine::Math::Up());
}

} // namespace Project::Scripts::Cameras
