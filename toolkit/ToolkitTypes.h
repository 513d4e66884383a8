#pragma once

namespace Toolkit {
// Registers the Toolkit's components and settings assets with the field registry, after the engine's own
// types (once; later calls do nothing).
void RegisterToolkitTypes();
} // namespace Toolkit
