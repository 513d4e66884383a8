#pragma once

// Registers the debug tools (debug menu, money helper, gizmo marker, frame-rate label, restart key) with the
// field registry (once; later calls do nothing). Registers the engine's types first.
void RegisterDebugTypes();
