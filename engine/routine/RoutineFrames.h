#pragma once
// Storage for routine frames: free lists per size class, carved from slabs that are kept for reuse. Starting
// and stopping routines then allocates nothing in steady play, and routines started together have their
// frames side by side, so a frame pass walks memory in order. Routines run on the main thread only.
#include <cstddef>

namespace Engine::RoutineFrames {

void* Allocate(std::size_t size);
// `size` is the one the frame was allocated with.
void Free(void* frame, std::size_t size) noexcept;
// Frames handed out and not yet returned.
std::size_t LiveCount();

} // namespace Engine::RoutineFrames
