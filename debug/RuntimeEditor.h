#pragma once
// Debug-panel helper that adds money to the wallet on request.
#include <cstdint>

#include "engine/data/FieldRegistry.h"
#include "game/core/ComponentSingleton.h"

namespace Project::Scripts::EditorUtils {

class RuntimeEditor : public Utils::ComponentSingleton<RuntimeEditor> {
public:
    // A negative amount lowers the balance.
    void AddMoney(int32_t amount);

    static void Reflect(Engine::Fields<RuntimeEditor>& f) {
        f.Operation("AddMoney", &RuntimeEditor::AddMoney);
    }
};

} // namespace Project::Scripts::EditorUtils
