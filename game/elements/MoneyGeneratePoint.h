#pragma once
// A hall's payment point: spawns money pieces at its points in turn, over every piece it ever makes.
#include <cstdint>
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "game/elements/Money.h"

namespace Project::Scripts::Elements {

class MoneyGeneratePoint : public Engine::Component {
public:
    Engine::Ref<Money> moneyTemplate;
    std::vector<Engine::Ref<Engine::SceneObject>> moneyGeneratePoints;
    // What a leaving customer pays, in pieces: bigger cinemas charge more per seat.
    int32_t piecesPerCustomer = 1;

    // One piece at the next point, as a child of this object. Returns it, or null (with a warning) when the
    // generator has no template or no points.
    Money* GenerateMoney();
    // A leaving customer's payment: piecesPerCustomer pieces (at least one).
    void PayForCustomer();
    // Raised after a customer's payment with its point and the pieces it made.
    static inline Engine::CallbackList<MoneyGeneratePoint&, int32_t> OnCustomerPaid;
    int CurrentPositionIndex() const { return _currentPositionIndex; }

    static void Reflect(Engine::Fields<MoneyGeneratePoint>& f) {
        f.Field("moneyTemplate", &MoneyGeneratePoint::moneyTemplate);
        f.Field("moneyGeneratePoints", &MoneyGeneratePoint::moneyGeneratePoints);
        f.Field("piecesPerCustomer", &MoneyGeneratePoint::piecesPerCustomer);
    }

private:
    int _currentPositionIndex = 0;
};

} // namespace Project::Scripts::Elements
