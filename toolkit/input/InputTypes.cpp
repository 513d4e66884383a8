/*
 * Registers InputPanel and CanvasReferenceScaler with the engine's registry under the same strings
 * as their class names.
 */
#include "toolkit/input/InputTypes.h"

#include "engine/data/FieldRegistry.h"
#include "toolkit/input/CanvasReferenceScaler.h"
#include "toolkit/input/InputPanel.h"

namespace Toolkit {

void RegisterInputTypes() {
    Engine::Registry::Register<InputPanel>("InputPanel");
    Engine::Registry::Register<CanvasReferenceScaler>("CanvasReferenceScaler");
}

} // namespace Toolkit
