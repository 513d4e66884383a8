#pragma once

namespace Engine {
// Registers the engine's own components with the field registry (once; later calls do nothing). Whatever
// loads data calls it first: each layer's own registration does, and so do the engine's tests.
void RegisterEngineTypes();
} // namespace Engine
