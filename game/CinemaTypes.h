#pragma once

namespace Project {
// Registers the halls, their drop areas, chairs, customers and order badges with the field registry
// (after the engine's own types; later calls do nothing).
void RegisterCinemaTypes();
} // namespace Project
