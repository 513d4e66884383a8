#include "game/cameras/CameraFraming.h"

#include "engine/scene/Scene.h"
#include "game/cameras/CameraMover.h"

namespace Project::Scripts::Cameras {

void CameraFraming::Start() {
    for (CameraMover* mover : GetScene().FindObjectsOfType<CameraMover>()) {
        mover->SetCameraOffset(cameraOffset);
        if (followBounds)
            mover->SetFollowBounds(followMin, followMax, *this);
        else
            mover->ClearFollowBounds(); // those of the level before belong to its floor
    }
}

} // namespace Project::Scripts::Cameras
