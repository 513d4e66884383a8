#pragma once
// Makes a money model object stop and vanish when the level is won: its tweens are killed without
// completing (so a collected piece in flight credits nothing) and its mesh renderers (its children's
// too) are switched off.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Elements {

class MoneyModel : public Engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<MoneyModel>&) {}

private:
    void OnLevelWin();
};

} // namespace Project::Scripts::Elements
