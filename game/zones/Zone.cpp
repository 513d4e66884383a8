/*
 * Takes money from a player standing on a zone, piece by piece, and opens what the zone guards
 * once the price reaches 0. A trigger entry starts a routine that sits out the pauses, then hands
 * over to a transfer routine, which pays from the wallet and launches one flight per piece; each
 * landing lowers the price. unlockMoney, _price and _piecesInFlight together record how far
 * payment has come, so they have to change in step. Awake must run before any payment or restore,
 * as it fixes the full price and the settings.
 */
#include "game/zones/Zone.h"

#include "game/zones/LevelZone.h"

#include <algorithm>
#include <string>

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/core/EventBus.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"
#include "game/customer/PathfinderManager.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/settings/SMoneySettings.h"
#include "game/staff/HireZone.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Zones {

using Core::EventBus;
using Engine::Ref;
using Managers::LevelManager;
using Player::PlayerMoney;
using Toolkit::TransformExtensions;
using Utils::Helpers;

// Keeps the full price apart, because unlockMoney counts down as pieces land while PaidMoney and
// RestorePaid measure from the full sum.
void Zone::Awake() {
    _moneySettings = &GameSettings::SMoneySettings::Instance();
    _price = unlockMoney;
}

int32_t Zone::PaidMoney() const {
    if (!_moneySettings) return 0; // never woken, so never stood on
    // A price of 20 with 10 still due and one piece of 5 in the air gives 20 - 10 + 5 = 15.
    return _price - unlockMoney + _piecesInFlight * _moneySettings->MoneyValue();
}

bool Zone::IgnoresEntries() const {
    return !IsLevelZone() && _cinema && _cinema->IsVideoPlaying();
}

void Zone::RestorePaid(int32_t paid) {
    // A zone that has just appeared (opened by another zone in the same restore) has not started yet.
    if (!_cinema && !IsLevelZone()) _cinema = GetComponentInParent<Areas::Cinema>();
    // Counts from the full price, so restoring the same sum twice does not deduct it twice: 20
    // with 15 paid leaves 5. A sum above the price stops at 0.
    unlockMoney = std::max(0, _price - paid);
    UpdateUnlockMoney();
    if (unlockMoney == 0) MoneyIsFulfilled();
}

void Zone::Start() {
    UpdateUnlockMoney();
    if (!IsLevelZone()) {
        _cinema = GetComponentInParent<Areas::Cinema>();
        if (!_cinema) Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "' lies under no Cinema");
    }
}

void Zone::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    StartRoutine(EntryRoutine(Ref<Engine::Collider>(other), ++_entryTicket));
}

void Zone::OnTriggerExit(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    // Ends further withdrawals; pieces already launched run in routines of their own and still
    // land.
    if (_moneyTransferRoutine.Valid()) StopRoutine(_moneyTransferRoutine);
    _moneyTransferRoutine = {};
    _willInteract = false;
}

Engine::Routine Zone::EntryRoutine(Ref<Engine::Collider> player, uint32_t ticket) {
    // The movie is checked at entry only: the player has to step off and on again once it has ended.
    if (IgnoresEntries()) co_return;
    // While no zone is open yet, the first zone to get this far is remembered in the player's
    // holder, and entries to other zones end here without payment.
    if (!LevelManager::Instance().IsZoneOpen()) {
        auto* holder = player->GetSceneObject().GetComponent<Player::PlayerZoneHolder>();
        if (!holder) {
            Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "': the player object '" +
                                 player->GetSceneObject().Name() + "' has no PlayerZoneHolder");
            co_return;
        }
        if (holder->IsFirstZoneNull())
            holder->SetFirstZone(this);
        else if (!holder->IsFirstZone(this))
            co_return;
    }
    // Leaving clears this flag but a quick return sets it again, so the flag alone cannot tell
    // entries apart: after entry 1, exit and entry 2, the routine with ticket 1 finds it true and
    // ends because the latest ticket is 2.
    _willInteract = true;
    co_await Helpers::GetWait(waitBeforeInteraction);
    // A later entry (after stepping off and on during the pause) takes over from this one.
    if (!_willInteract || ticket != _entryTicket || !player) co_return;
    if (standStillTime > 0.f) {
        Engine::Vec3 last = player->GetTransform().Position();
        for (float still = 0.f; still < standStillTime;) {
            co_await Engine::NextFrame{};
            if (!_willInteract || ticket != _entryTicket || !player) co_return;
            const Engine::Vec3 now = player->GetTransform().Position();
            const float dt = Engine::Time::DeltaTime();
            const Engine::Vec3 step = now - last;
            // Compares squared ground distances, leaving height out. At a frame time of 0.02 s the
            // limit is 0.25 * 0.02 = 0.005 units per frame.
            const bool standing =
                step.x * step.x + step.z * step.z <= StandingSpeed * StandingSpeed * dt * dt;
            // One moving frame starts the count again, so the time has to be unbroken.
            still = standing ? still + dt : 0.f;
            last = now;
        }
    }
    // Two transfers at once would each hold a budget of their own and could together take more
    // than the price.
    if (_moneyTransferRoutine.Valid()) StopRoutine(_moneyTransferRoutine);
    _moneyTransferRoutine = StartRoutine(MoneyTransferRoutine(player));
}

Engine::Routine Zone::MoneyTransferRoutine(Ref<Engine::Collider> player) {
    const auto& s = *_moneySettings;
    const int32_t value = s.MoneyValue();
    // A value of 0 would never shrink the budget, and a negative one would raise it.
    if (value <= 0) {
        Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "': MoneyValue must be positive");
        co_return;
    }
    Ref<PlayerMoney> wallet = player->GetSceneObject().GetComponent<PlayerMoney>();
    // Pieces still in the air count as paid, so stepping off and on again never buys more than the price.
    int32_t budget = unlockMoney - _piecesInFlight * value;
    for (int n = 1; budget > 0; ++n) {
        if (!PlayerMoney::Buy(value)) co_return;
        const Engine::Vec3 from =
            wallet ? wallet->GetTransform().Position() : player->GetTransform().Position();
        StartRoutine(SendMoneyToZone(from + s.MoneySpawnOffset()));
        budget -= value;
        if (budget <= 0) co_return;
        // The wait is divided by the piece number: the second wait is half the first, the fourth a
        // quarter.
        co_await Helpers::GetWait(s.MoneyTransferInterval() /
                                  (s.MoneyTransferSpeedFactor() * static_cast<float>(n)));
        if (!player) co_return;
    }
}

Engine::Routine Zone::SendMoneyToZone(Engine::Vec3 initPos) {
    const auto& s = *_moneySettings;
    if (!moneyModel) {
        Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "' has no moneyModel");
        co_return;
    }
    ++_piecesInFlight;
    // Under the level object, so the piece outlives the zone being hidden.
    Engine::SceneObject* level = LevelManager::Instance().GetCurrentLevelObject();
    Engine::SceneObject& piece = Engine::Instantiate(*moneyModel, initPos, Engine::Math::Identity(), level);
    const Engine::Vec3 target =
        moneyTargetPosition ? moneyTargetPosition->GetTransform().Position() : GetTransform().Position();
    Ref<Engine::SceneObject> pieceRef(piece);
    Engine::Tween jump = Engine::Tweens::Jump(piece.GetTransform(), target, s.MoneyTransferJumpPower(), 1,
                                              s.MoneyTransferDuration());
    jump.SetEase(s.MoneyTransferEase());
    co_await jump;
    // The count and the price drop with no wait in between, so PaidMoney stays the same across a
    // landing.
    --_piecesInFlight;
    OnMoneyTransferComplete();
    if (pieceRef) DestroyMoneyRoutine(*pieceRef);
}

void Zone::OnMoneyTransferComplete() {
    unlockMoney -= _moneySettings->MoneyValue();
    Engine::Sound::Raise(Core::SoundNames::MoneyPaid);
    UpdateUnlockMoney();
    // Tests for exactly 0, hence the whole multiple: a price of 10 in pieces of 5 goes 5, 0, but
    // pieces of 4 would go 6, 2, -2 and pass it.
    if (unlockMoney != 0) return;
    if (confetti) {
        confetti->Play();
        // Moved out before the zone hides itself, since a burst still under the zone would vanish
        // with it.
        if (Engine::SceneObject* level = LevelManager::Instance().GetCurrentLevelObject())
            confetti->GetTransform().SetParent(&level->GetTransform(), true);
    }
    MoneyIsFulfilled();
}

void Zone::DestroyMoneyRoutine(Engine::SceneObject& piece) {
    const auto& s = *_moneySettings;
    Ref<Engine::SceneObject> ref(piece);
    Engine::Tween shrink =
        Engine::Tweens::Scale(piece.GetTransform(), Engine::Vec3(0.f), s.MoneyDestroyDuration());
    // Holds a reference that can be tested, because the piece may be gone before the shrinking
    // ends.
    shrink.SetEase(s.MoneyDestroyEase()).OnComplete([ref] {
        if (ref) ref->GetScene().Destroy(*ref);
    });
}

void Zone::UpdateUnlockMoney() {
    if (unlockMoneyText) unlockMoneyText->text = std::to_string(unlockMoney);
}

// The order matters: the guarded object is shown before the rescan so the graph can take it in,
// listeners hear of the opening after both, and the zone hides last.
void Zone::MoneyIsFulfilled() {
    if (!enabledZone) {
        Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "' has no enabledZone to open");
    } else {
        TransformExtensions::Show(*enabledZone);
        // During a movie the counter is shown but no customers are called from here.
        if (_cinema && !_cinema->IsVideoPlaying()) {
            if (auto* counter = enabledZone->GetComponent<Areas::FoodDropArea>())
                counter->StartRoutine(counter->CallCustomersToChairsRoutine());
            else
                Engine::Log::Warning("Zone '" + GetSceneObject().Name() + "': enabledZone '" +
                                     enabledZone->Name() + "' carries no FoodDropArea");
        }
    }
    Customer::PathfinderManager::Instance().RescanArea();
    EventBus::OnZoneOpen.Invoke();
    TransformExtensions::Hide(GetSceneObject());
}

// This template's body is visible in this source alone, so the Reflect of each subclass that uses
// it is defined below as well.
template <class C> void Zone::ZoneFields(Engine::Fields<C>& f) {
    f.Field("moneyTargetPosition", &Zone::moneyTargetPosition);
    f.Field("confetti", &Zone::confetti);
    f.Field("waitBeforeInteraction", &Zone::waitBeforeInteraction);
    f.Field("standStillTime", &Zone::standStillTime).Min(0);
    f.Field("unlockMoney", &Zone::unlockMoney);
    f.Field("moneyModel", &Zone::moneyModel);
    f.Field("unlockMoneyText", &Zone::unlockMoneyText);
    f.Field("enabledZone", &Zone::enabledZone);
}

void Zone::Reflect(Engine::Fields<Zone>& f) {
    ZoneFields(f);
}
void LevelZone::Reflect(Engine::Fields<LevelZone>& f) {
    ZoneFields(f);
}

} // namespace Project::Scripts::Zones

namespace Project::Scripts::Staff {

void HireZone::Reflect(Engine::Fields<HireZone>& f) {
    ZoneFields(f);
}

} // namespace Project::Scripts::Zones
