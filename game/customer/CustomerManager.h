#pragma once
// Makes the customers: a copy of a random customer template at the spawn point, as a child of the
// manager's object. Also holds the point where leaving customers disappear.
#include <vector>

#include "engine/data/FieldRegistry.h"
#include "game/core/ComponentSingleton.h"
#include "game/customer/CustomerMover.h"

namespace Project::Scripts::Customer {

class CustomerManager : public Utils::ComponentSingleton<CustomerManager> {
public:
    std::vector<Engine::Ref<CustomerMover>> customerTemplates;
    Engine::Ref<Engine::SceneObject> customerSpawnPoint;
    Engine::Ref<Engine::SceneObject> customerLeavePoint;

    Engine::SceneObject* GetCustomerSpawnPoint() const { return customerSpawnPoint.Get(); }
    Engine::SceneObject* GetCustomerLeavePoint() const { return customerLeavePoint.Get(); }

    // A new customer at the spawn point with no rotation; null (with an error) when the manager is not
    // set up to make one.
    CustomerMover* GenerateCustomer();

    static void Reflect(Engine::Fields<CustomerManager>& f) {
        f.Field("customerTemplates", &CustomerManager::customerTemplates);
        f.Field("customerSpawnPoint", &CustomerManager::customerSpawnPoint);
        f.Field("customerLeavePoint", &CustomerManager::customerLeavePoint);
    }
};

} // namespace Project::Scripts::Customer
