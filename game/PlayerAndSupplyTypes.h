#pragma once

namespace Project {

// Registers the character, camera, item, supply-area, level and path-graph types (and the engine's own
// types first) with the field registry. Safe to call more than once.
void RegisterPlayerAndSupplyTypes();

} // namespace Project
