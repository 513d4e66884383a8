#pragma once
// The immediate-mode GUI pass. Components register a draw callback; the app calls Draw() once per frame
// inside its Dear ImGui frame (between NewFrame and Render), and headless tests do the same. The list is
// process-wide and independent of any scene: register in OnEnable, remove in OnDisable.
// Draw() runs the callbacks in the order added over the list as it stood when the pass began; a callback
// that throws ends the pass and the exception reaches the caller.
#include <cstddef>
#include <functional>

#include "engine/core/CallbackList.h"

namespace Engine {

class GuiPass {
public:
    static void Add(CallbackId id, std::function<void()> draw);
    // Takes out the most recently added callback with that identity; nothing when there is none.
    static void Remove(CallbackId id);
    static void Draw();
    static size_t Count();

private:
    static CallbackList<>& Drawers();
};

} // namespace Engine
