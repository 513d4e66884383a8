#pragma once

namespace Toolkit {
// Registers the input panel and the canvas reference scaler with the field registry (called from
// RegisterToolkitTypes).
void RegisterInputTypes();
} // namespace Toolkit
