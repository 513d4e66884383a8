#pragma once
// Turns its object to face the UI camera (labels and badges in the world), after every per-frame update.
#include "engine/scene/Component.h"

namespace Project::Scripts::Cameras {

class CameraTurner : public Engine::Component {
public:
    void LateUpdate() override;
};

} // namespace Project::Scripts::Cameras
