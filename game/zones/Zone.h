#pragma once
// An unlock zone: a priced spot on the floor. While the character stands on it, money leaves the wallet one
// piece at a time (faster and faster) and jumps into the zone; each landed piece lowers the price on its
// label. At exactly 0 the zone opens what it guards (a further food counter of its hall), has the walkable
// graph rescanned, announces OnZoneOpen and hides itself. LevelZone wins the level instead.
#include <cstdint>

#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextLabel.h"

namespace Engine {
class ParticleSystem;
}
namespace Project::Scripts::Areas {
class Cinema;
}
namespace Project::Scripts::GameSettings {
class SMoneySettings;
}

namespace Project::Scripts::Zones {

class Zone : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> moneyTargetPosition;
    Engine::Ref<Engine::ParticleSystem> confetti;
    float waitBeforeInteraction = 0.f;
    // Seconds the character has to stand still on the zone (after the pause above) before it takes money,
    // so walking across a pad on the way elsewhere spends nothing. 0: it pays once the pause is over.
    float standStillTime = 0.f;
    // Below this ground speed (units per second) the character counts as standing.
    static constexpr float StandingSpeed = 0.25f;
    Engine::Ref<Engine::SceneObject> moneyModel;
    Engine::Ref<Engine::TextLabel> unlockMoneyText;
    Engine::Ref<Engine::SceneObject> enabledZone;

    // The hall that contains the zone (none for a level zone); found when the zone starts.
    Engine::Ref<Areas::Cinema> _cinema;

    // The price still to pay.
    int32_t UnlockMoney() const { return unlockMoney; }
    // Pieces bought from the wallet that have not landed yet.
    int32_t PiecesInFlight() const { return _piecesInFlight; }
    bool WillInteract() const { return _willInteract; }
    // The zone that wins the level (a LevelZone) rather than opening something.
    virtual bool IsLevelZone() const { return false; }
    // A hall's zone ignores the character stepping on it while the hall's movie plays.
    bool IgnoresEntries() const;
    // What has gone towards the authored price: landed pieces and pieces still in the air, whose money
    // has left the wallet already.
    int32_t PaidMoney() const;
    // Brings back a payment kept from an earlier run: the price drops by `paid`, and a zone paid in full
    // opens through its normal opened path. The zone must be awake (active in the hierarchy).
    void RestorePaid(int32_t paid);

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    static void Reflect(Engine::Fields<Zone>& f);

protected:
    // Editor price; it must be positive and a whole multiple of the money value.
    int32_t unlockMoney = 10;

    // What paying the price in full does.
    virtual void MoneyIsFulfilled();
    // The editor-set fields, shared by the subclasses' registrations.
    template <class C> static void ZoneFields(Engine::Fields<C>& f);

private:
    Engine::Routine EntryRoutine(Engine::Ref<Engine::Collider> player, uint32_t ticket);
    Engine::Routine MoneyTransferRoutine(Engine::Ref<Engine::Collider> player);
    Engine::Routine SendMoneyToZone(Engine::Vec3 initPos);
    void OnMoneyTransferComplete();
    void DestroyMoneyRoutine(Engine::SceneObject& piece);
    void UpdateUnlockMoney();

    const GameSettings::SMoneySettings* _moneySettings = nullptr;
    Engine::RoutineHandle _moneyTransferRoutine;
    bool _willInteract = false;
    // Each entry draws a ticket; only the latest entry may start a payment after its pause.
    uint32_t _entryTicket = 0;
    int32_t _piecesInFlight = 0;
    int32_t _price = 0;
};

} // namespace Project::Scripts::Zones
