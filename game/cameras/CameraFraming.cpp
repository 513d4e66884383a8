#include "game/cameras/CameraFraming.h"

#include "engine/scene/Scene.h"
#include "game/cameras/CameraMover.h"

namespace Project::Scripts::Cameras {

void CameraFraming::Start() {
    for (CameraMover* mover : GetScene().FindObjectsOfType<CameraMover>())
        mover->SetCameraOffset(cameraOffset);
}

} // namespace Project::Scripts::Cameras
