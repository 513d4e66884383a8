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
    // The whole model vanishes: a renderer on a child would stay visible behind the win panel.
    for (auto* renderer : GetSceneObject().GetComponentsInChildren<Engine::MeshRenderer>(true)) renderer->SetEnabled(false);
}

} // namespace Project::Scripts::Elements
