/*
 * Forwards to one function-local static list, built on first use, so drawers can register even
 * while other globals are initialised.
 */
#include "engine/gui/GuiPass.h"

namespace Engine {

CallbackList<>& GuiPass::Drawers() {
    static CallbackList<> drawers;
    return drawers;
}

void GuiPass::Add(CallbackId id, std::function<void()> draw) {
    Drawers().Add(id, std::move(draw));
}
void GuiPass::Remove(CallbackId id) {
    Drawers().Remove(id);
}
void GuiPass::Draw() {
    Drawers().Invoke();
}
size_t GuiPass::Count() {
    return Drawers().Count();
}

} // namespace Engine
