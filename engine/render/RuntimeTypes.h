#pragma once

namespace Engine {
// Registers the motor, animation, video and render components with the field registry; called from
// RegisterEngineTypes().
void RegisterRuntimeTypes();
} // namespace Engine
