#pragma once

namespace Engine {
// Registers the engine's own components with the field registry (once; later calls do nothing).
void RegisterEngineTypes();
} // namespace Engine
