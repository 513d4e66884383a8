#pragma once

namespace Project {
// Registers every component and settings type the game's data files use (engine, toolkit and game).
void RegisterGameTypes();
} // namespace Project
