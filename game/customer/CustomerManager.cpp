/*
 * Turns a randomly drawn template into a customer, or logs an error and returns null when the
 * list, the spawn point or the drawn entry is missing; Chair::CallCustomer then leaves its seat
 * empty.
 */
#include "game/customer/CustomerManager.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/data/Templates.h"

namespace Project::Scripts::Customer {

CustomerMover* CustomerManager::GenerateCustomer() {
    if (customerTemplates.empty()) {
        Engine::Log::Error("CustomerManager on '" + GetSceneObject().Name() + "' has no customer templates.");
        return nullptr;
    }
    if (!customerSpawnPoint) {
        Engine::Log::Error("CustomerManager on '" + GetSceneObject().Name() +
                           "' has no customer spawn point.");
        return nullptr;
    }
    // The upper bound must be exclusive: with three templates the index may be 0, 1 or 2.
    const int index = Engine::Random::Range(0, static_cast<int>(customerTemplates.size()));
    // Only the drawn entry is checked, so a list with one missing template still yields customers
    // on other draws.
    const CustomerMover* original = customerTemplates[static_cast<size_t>(index)].Get();
    if (!original) {
        Engine::Log::Error("CustomerManager on '" + GetSceneObject().Name() + "': customer template " +
                           std::to_string(index) + " is missing.");
        return nullptr;
    }
    return &Engine::Instantiate(*original, customerSpawnPoint->GetTransform().Position(),
                                Engine::Math::Identity(), &GetSceneObject());
}

} // namespace Project::Scripts::Customer
