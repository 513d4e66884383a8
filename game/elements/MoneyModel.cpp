#include "game/elements/MoneyModel.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/EventBus.h"

namespace Project::Scripts::Elements {

using Core::EventBus;

void MoneyModel::OnEnable() {
    EventBus::OnLevelWin.Add(this, &MoneyModel::OnLevelWin);
}

void MoneyModel::OnDisable() {
    EventBus::OnLevelWin.Remove(this, &MoneyModel::OnLevelWin);
}

void MoneyModel::OnLevelWin() {
    Engine::Tweens::Kill(GetSceneObject());
    if (auto* renderer = GetComponent<Engine::MeshRenderer>()) renderer->SetEnabled(false);
}

} // namespace Project::Scripts::Elements
