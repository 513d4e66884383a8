/*
 * Sells three tracks of upgrades to the player standing at the station and lays the bought steps
 * on the level. Capture reads the unupgraded values once, and Apply works out each upgraded value
 * from those and the step counts, so it can run again after a purchase or a restored checkpoint
 * without adding up. Entering the trigger shows the panel, which is refreshed each frame while it
 * is open. The step counts are what a checkpoint stores; the rest is worked out from them again.
 */
#include "game/upgrades/UpgradeStation.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/core/Helpers.h"
#include "game/elements/FilmRollTruck.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/settings/SFilmRollCollectSettings.h"
#include "toolkit/extensions/TransformExtensions.h"

namespace Project::Scripts::Upgrades {

using Toolkit::TransformExtensions;

void UpgradeStation::Reflect(Engine::Fields<UpgradeStation>& f) {
    f.Field("capacity", &UpgradeStation::capacity);
    f.Field("walkSpeed", &UpgradeStation::walkSpeed);
    f.Field("supplySpeed", &UpgradeStation::supplySpeed);
    f.Field("panel", &UpgradeStation::panel);
    f.Field("affordableColor", &UpgradeStation::affordableColor);
    f.Field("greyedColor", &UpgradeStation::greyedColor);
    f.Operation("BuyStep", &UpgradeStation::BuyStep);
}

const UpgradeTrack& UpgradeStation::Track(UpgradeKind kind) const {
    switch (kind) {
    case UpgradeKind::Capacity:
        return capacity;
    case UpgradeKind::WalkSpeed:
        return walkSpeed;
    default:
        return supplySpeed;
    }
}

// Reuses the const lookup. The const it casts away was added by as_const alone, since this method
// runs on a station that is not const.
UpgradeTrack& UpgradeStation::MutableTrack(UpgradeKind kind) {
    return const_cast<UpgradeTrack&>(std::as_const(*this).Track(kind));
}

int32_t UpgradeStation::MaxSteps(UpgradeKind kind) const {
    return static_cast<int32_t>(Track(kind).prices.size());
}

// The number of steps bought is also the index of the next price: with prices 50 and 100, one step
// bought gives 100 and two give -1.
int32_t UpgradeStation::NextPrice(UpgradeKind kind) const {
    const int32_t step = Steps(kind);
    return step < MaxSteps(kind) ? Track(kind).prices[static_cast<size_t>(step)] : -1;
}

bool UpgradeStation::CanBuy(UpgradeKind kind) const {
    const int32_t price = NextPrice(kind);
    // The first test is needed because the -1 of a finished track would otherwise pass as a price
    // that any wallet covers.
    return price >= 0 && Player::PlayerMoney::CurrentMoney() >= price;
}

bool UpgradeStation::Buy(UpgradeKind kind) {
    // The price must be read and paid before the step is counted, since afterwards NextPrice
    // answers for the following step. A refused payment leaves the steps as they were.
    if (!CanBuy(kind) || !Player::PlayerMoney::Buy(NextPrice(kind))) return false;
    ++_steps[static_cast<size_t>(kind)];
    Apply();
    RefreshPanel();
    // Comes last, so that listeners find the step already counted and laid on the level.
    OnCheckpointChanged.Invoke();
    return true;
}

void UpgradeStation::BuyStep(int32_t kind) {
    // Checked before the cast because the value indexes the step counts. Buy's result is dropped:
    // a press the wallet cannot cover changes nothing.
    if (kind < 0 || kind > 2) {
        Engine::Log::Warning("UpgradeStation '" + GetSceneObject().Name() + "': no upgrade " +
                             std::to_string(kind));
        return;
    }
    Buy(static_cast<UpgradeKind>(kind));
}

void UpgradeStation::Start() {
    if (panel) TransformExtensions::Hide(*panel);
    // Apply works from the captured values, so this order matters. If a checkpoint was loaded
    // before, Capture returns at once and Apply repeats the same result with the restored steps.
    Capture();
    Apply();
}

void UpgradeStation::Update() {
    // The wallet changes while the panel is open (pieces land, zones take money): keep the greying true.
    if (IsPanelShown()) RefreshPanel();
}

void UpgradeStation::OnDestroy() {
    // The areas go with the level as well; point any survivor back at the shared asset.
    for (Delivery& d : _deliveries) {
        if (auto* area = dynamic_cast<Areas::FilmRollCollectArea*>(d.area.Get()))
            area->filmRollCollectSettings = d.base;
        if (auto* truck = dynamic_cast<Elements::FilmRollTruck*>(d.truck.Get()))
            truck->filmRollCollectSettings = d.base;
    }
}

void UpgradeStation::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    if (panel) TransformExtensions::Show(*panel);
    // The panel is not refreshed while hidden, so its prices and colours may be out of date when
    // it opens.
    RefreshPanel();
}

void UpgradeStation::OnTriggerExit(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    if (panel) TransformExtensions::Hide(*panel);
}

Engine::SceneObject& UpgradeStation::LevelRoot() const {
    // The top of the station's own parent chain is taken as the level, so machines and deliveries
    // outside that tree are not upgraded.
    Engine::SceneObject* at = &GetSceneObject();
    while (at->Parent())
        at = at->Parent();
    return *at;
}

void UpgradeStation::Capture() {
    // A second reading after Apply would take upgraded values for the base. With a stack limit of
    // 5 and one step of 2, the limit 7 would be captured and then raised to 9.
    if (_captured) return;
    _captured = true;
    Engine::SceneObject* player = GetSceneObject().GetScene().FindWithTag("Player");
    if (auto* stack = player ? player->GetComponent<Player::PlayerStackOrderer>() : nullptr)
        _baseStackLimit = stack->stackLimit;
    if (auto* mover = player ? player->GetComponent<Player::PlayerMover>() : nullptr)
        _baseMoveSpeed = mover->moveSpeed;
    Engine::SceneObject& level = LevelRoot();
    for (auto* a : level.GetComponentsInChildren<Areas::PopcornCollectArea>(true))
        _machines.push_back({Engine::Ref<Engine::Component>(*a), a->popcornGenerateInterval});
    for (auto* a : level.GetComponentsInChildren<Areas::ColaCollectArea>(true))
        _machines.push_back({Engine::Ref<Engine::Component>(*a), a->colaGenerateInterval});
    for (auto* a : level.GetComponentsInChildren<Areas::FilmRollCollectArea>(true)) {
        Delivery d;
        d.area = Engine::Ref<Engine::Component>(*a);
        if (a->filmRollTruck) d.truck = Engine::Ref<Engine::Component>(*a->filmRollTruck);
        d.base = a->filmRollCollectSettings;
        // Areas without settings are left out, so each kept delivery has both a base to read and a
        // clone to write.
        if (!d.base) continue;
        // The faster times go into a copy, because the asset is shared and writing to it would
        // change every other user of it.
        d.fast = Utils::Helpers::CloneSettingsAsset(d.base.Get());
        _deliveries.push_back(std::move(d));
    }
}

void UpgradeStation::Apply() {
    Engine::SceneObject* player = GetSceneObject().GetScene().FindWithTag("Player");
    // The effect is cut to a whole number before it is multiplied, so 1.5 over two steps adds 2
    // places, not 3.
    if (auto* stack = player ? player->GetComponent<Player::PlayerStackOrderer>() : nullptr)
        stack->stackLimit =
            _baseStackLimit + static_cast<int32_t>(capacity.effect) * Steps(UpgradeKind::Capacity);
    // The steps add up on the base speed and do not compound: an effect of 0.1 with three steps
    // gives 1.3 times the base.
    if (auto* mover = player ? player->GetComponent<Player::PlayerMover>() : nullptr)
        mover->moveSpeed =
            _baseMoveSpeed * (1.f + walkSpeed.effect * static_cast<float>(Steps(UpgradeKind::WalkSpeed)));

    // The supply rate divides times instead of multiplying them: an effect of 0.25 with two steps
    // gives 1.5, which turns an interval of 3 into 2.
    const float rate = 1.f + supplySpeed.effect * static_cast<float>(Steps(UpgradeKind::SupplySpeed));
    for (const Machine& m : _machines) {
        if (auto* popcorn = dynamic_cast<Areas::PopcornCollectArea*>(m.area.Get()))
            popcorn->popcornGenerateInterval = m.baseInterval / rate;
        else if (auto* cola = dynamic_cast<Areas::ColaCollectArea*>(m.area.Get()))
            cola->colaGenerateInterval = m.baseInterval / rate;
    }
    for (Delivery& d : _deliveries) {
        if (!d.base) continue;
        auto& fast = *d.fast;
        const auto& base = *d.base;
        // Just the four times are scaled, each from the base and not from the clone's last value.
        // The jump power and the eases are not touched.
        fast.SetFilmRollTruckWaitDuration(base.FilmRollTruckWaitDuration() / rate);
        fast.SetFilmRollTruckGenerateInterval(base.FilmRollTruckGenerateInterval() / rate);
        fast.SetFilmRollTruckMoveDuration(base.FilmRollTruckMoveDuration() / rate);
        fast.SetFilmRollMoveDuration(base.FilmRollMoveDuration() / rate);
        // Without a step the delivery keeps the shared asset.
        const Engine::Ref<GameSettings::SFilmRollCollectSettings> settings =
            Steps(UpgradeKind::SupplySpeed) > 0 ? Engine::Ref<GameSettings::SFilmRollCollectSettings>(&fast)
                                                : d.base;
        if (auto* area = dynamic_cast<Areas::FilmRollCollectArea*>(d.area.Get()))
            area->filmRollCollectSettings = settings;
        if (auto* truck = dynamic_cast<Elements::FilmRollTruck*>(d.truck.Get()))
            truck->filmRollCollectSettings = settings;
    }
}

void UpgradeStation::RefreshPanel() {
    for (UpgradeKind kind : {UpgradeKind::Capacity, UpgradeKind::WalkSpeed, UpgradeKind::SupplySpeed}) {
        UpgradeTrack& t = MutableTrack(kind);
        const bool canBuy = CanBuy(kind);
        if (t.button) t.button->interactable = canBuy;
        if (t.buttonImage) t.buttonImage->color = canBuy ? affordableColor : greyedColor;
        if (t.priceText) {
            const int32_t price = NextPrice(kind);
            t.priceText->text = price < 0 ? "MAX" : "$" + std::to_string(price);
        }
        if (t.stepsText)
            t.stepsText->text = "STEP " + std::to_string(Steps(kind)) + "/" + std::to_string(MaxSteps(kind));
    }
}

std::string UpgradeStation::CheckpointKey() const {
    // The object's name is part of the key, so renaming the station changes where its checkpoint
    // is looked up.
    return "upgrades/" + GetSceneObject().Name();
}

std::string UpgradeStation::CheckpointSummary() const {
    const int32_t bought = _steps[0] + _steps[1] + _steps[2];
    if (bought == 0) return {};
    return std::to_string(bought) + (bought == 1 ? " upgrade" : " upgrades");
}

nlohmann::json UpgradeStation::SaveCheckpoint() const {
    // The slots follow the values of UpgradeKind, and the names must match the keys StoredSteps
    // reads, in the same order.
    return {{"capacity", _steps[0]}, {"walkSpeed", _steps[1]}, {"supplySpeed", _steps[2]}};
}

std::optional<std::array<int32_t, 3>> UpgradeStation::StoredSteps(const nlohmann::json& state,
                                                                  std::string& error) const {
    std::array<int32_t, 3> steps{};
    const char* keys[] = {"capacity", "walkSpeed", "supplySpeed"};
    for (size_t i = 0; i < 3; ++i) {
        const auto it = state.is_object() ? state.find(keys[i]) : state.end();
        // A number written with a fraction, even 2.0, is refused here, as are text and a missing
        // key.
        if (!state.is_object() || it == state.end() || !it->is_number_integer()) {
            error = std::string("expected a whole number of steps under \"") + keys[i] + "\"";
            return std::nullopt;
        }
        const int64_t n = it->get<int64_t>();
        // Compared in 64 bits, so a huge number is refused instead of wrapping into range when
        // narrowed. The upper bound is the current price list, so a list made shorter refuses
        // checkpoints with more steps.
        if (n < 0 || n > MaxSteps(static_cast<UpgradeKind>(i))) {
            error = std::string("\"") + keys[i] + "\" is " + std::to_string(n) + ", expected 0 to " +
                    std::to_string(MaxSteps(static_cast<UpgradeKind>(i)));
            return std::nullopt;
        }
        steps[i] = static_cast<int32_t>(n);
    }
    return steps;
}

bool UpgradeStation::CheckCheckpoint(const nlohmann::json& state, std::string& error) const {
    return StoredSteps(state, error).has_value();
}

bool UpgradeStation::LoadCheckpoint(const nlohmann::json& state, std::string& error) {
    const auto steps = StoredSteps(state, error);
    if (!steps) return false;
    // Reached only when all three counts passed, so a refused state leaves the station unchanged.
    // Capture must follow before Apply, as loading may come ahead of Start.
    _steps = *steps;
    Capture();
    Apply();
    RefreshPanel();
    return true;
}

} // namespace Project::Scripts::Upgrades
