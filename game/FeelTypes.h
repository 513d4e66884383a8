#pragma once
// Registers the game-feel component types (sound, tutorial, settings, juice) with the data loader.
namespace Project {
void RegisterFeelTypes();
}
