#pragma once

namespace Project {

// Registers the types of the progress that lasts beyond a level (stars, perks, the campaign screen, the
// earnings while away).
void RegisterProgressTypes();

} // namespace Project
