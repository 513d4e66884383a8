/*
 * Places money pieces at the configured points in rotation, each one a child of the generator. A
 * customer's payment repeats that single spawn and then reports how many pieces really appeared.
 */
#include "game/elements/MoneyGeneratePoint.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/data/Templates.h"

namespace Project::Scripts::Elements {

Money* MoneyGeneratePoint::GenerateMoney() {
    if (!moneyTemplate || moneyGeneratePoints.empty()) {
        Engine::Log::Warning("MoneyGeneratePoint '" + GetSceneObject().Name() +
                             "' cannot spawn money: it needs a moneyTemplate and at least one point");
        return nullptr;
    }
    const auto count = static_cast<int>(moneyGeneratePoints.size());
    // The index only counts up and the remainder picks the point: with 3 points, successive spawns
    // use 0, 1, 2, 0.
    const auto& point = moneyGeneratePoints[static_cast<size_t>(_currentPositionIndex % count)];
    // A point removed from the scene falls back to the generator's own place rather than losing the piece.
    const Engine::Vec3 at = point ? point->GetTransform().Position() : GetTransform().Position();
    Money& piece = Engine::Instantiate(*moneyTemplate, at, Engine::Math::Identity(), &GetSceneObject());
    ++_currentPositionIndex;
    return &piece;
}

void MoneyGeneratePoint::PayForCustomer() {
    int32_t made = 0;
    // A null piece ends the loop, so a misconfigured generator warns once and raises no event.
    for (int32_t i = 0; i < std::max<int32_t>(1, piecesPerCustomer) && GenerateMoney(); ++i)
        ++made;
    if (made > 0) OnCustomerPaid.Invoke(*this, made);
}

} // namespace Project::Scripts::Elements
