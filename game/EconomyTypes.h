#pragma once

namespace Project {
// Registers the money, wallet, zone, UI-manager and analytics types with the field registry (once; later
// calls do nothing). Registers the engine's types first.
void RegisterEconomyTypes();
} // namespace Project
