/*
 * Turns the level being played into a JSON document and, once per run, turns such a document back
 * into progress in a level. A level reset starts a routine that waits a frame, restores the
 * document if this is the run's first level, and takes a baseline capture; only from then on is
 * anything written. Zone openings, part changes and a timer merely mark a write as due, and Update
 * writes when a fresh capture differs from the last one. Restoring runs in two stages, Check and
 * then Apply, so a document that does not fit is refused before any of it is applied.
 */
#include "game/managers/LevelCheckpoint.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataFile.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "game/core/CheckpointPart.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"

namespace Project::Scripts::Managers {

using Core::CheckpointPart;
using Core::EventBus;
using nlohmann::json;

namespace {

// The unlock zones of a level by their path below it ("Hall/ZoneRow1"); the level zone is never kept,
// since a won level has no checkpoint.
std::map<std::string, Zones::Zone*> ZonesOf(Engine::SceneObject& level) {
    std::map<std::string, Zones::Zone*> zones;
    for (Zones::Zone* zone : level.GetComponentsInChildren<Zones::Zone>(true)) {
        if (dynamic_cast<Zones::LevelZone*>(zone)) continue;
        std::string path;
        for (auto* o = &zone->GetSceneObject(); o && o != &level; o = o->Parent())
            path = path.empty() ? o->Name() : o->Name() + "/" + path;
        // emplace leaves an existing entry alone, so a second zone at the same path is neither
        // saved nor restored.
        if (!zones.emplace(path, zone).second)
            Engine::Log::Warning("Level checkpoint: two zones of " + level.Name() + " are both at '" + path +
                                 "'; only the first is kept");
    }
    return zones;
}

// The whole amount of 0 to the largest 32-bit value that `value` holds, or nothing.
std::optional<int32_t> Amount(const json& value) {
    // is_number_integer is true for unsigned values as well, so the unsigned case comes first and
    // is compared in 64 unsigned bits: a number above the signed range can't wrap round to a
    // negative one. 2147483647 passes; 2147483648, -1 and a value held as floating point give
    // nothing.
    if (value.is_number_unsigned()) {
        const uint64_t v = value.get<uint64_t>();
        if (v <= uint64_t(INT32_MAX)) return static_cast<int32_t>(v);
    } else if (value.is_number_integer()) {
        const int64_t v = value.get<int64_t>();
        if (v >= 0 && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

std::string Count(size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

} // namespace

// Checks neither the format nor the other members, so a name returned here does not mean that the
// checkpoint will be restored. A missing document, a read or parse error and a member of another
// type all end as an empty string, and the document stays where it is for the later resume.
std::string LevelCheckpoint::KeptLevelName() {
    try {
        const std::optional<std::string> text = Engine::Storage::ReadDocument(DocumentName);
        if (!text) return "";
        const json checkpoint = Engine::ParseData(DocumentName, *text);
        const auto level = checkpoint.is_object() ? checkpoint.find("level") : checkpoint.end();
        return checkpoint.is_object() && level != checkpoint.end() && level->is_string()
                   ? level->get<std::string>()
                   : "";
    } catch (const std::exception&) {
        return "";
    }
}

void LevelCheckpoint::OnEnable() {
    EventBus::OnLevelReset.Add(this, &LevelCheckpoint::OnLevelReset);
    EventBus::OnLevelWin.Add(this, &LevelCheckpoint::OnLevelWin);
    EventBus::OnZoneOpen.Add(this, &LevelCheckpoint::OnChanged);
    CheckpointPart::OnCheckpointChanged.Add(this, &LevelCheckpoint::OnChanged);
    Engine::Application::OnQuitting.Add(this, &LevelCheckpoint::OnQuitting);
}

void LevelCheckpoint::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &LevelCheckpoint::OnLevelReset);
    EventBus::OnLevelWin.Remove(this, &LevelCheckpoint::OnLevelWin);
    EventBus::OnZoneOpen.Remove(this, &LevelCheckpoint::OnChanged);
    CheckpointPart::OnCheckpointChanged.Remove(this, &LevelCheckpoint::OnChanged);
    Engine::Application::OnQuitting.Remove(this, &LevelCheckpoint::OnQuitting);
    _keeping = false;
}

void LevelCheckpoint::OnLevelReset() {
    // True once in the component's life: only the first reset may resume, and every later one
    // deletes the document instead.
    const bool first = std::exchange(_firstLevel, false);
    _keeping = false;
    // Until the level's second frame, when the checkpoint is read, a run that ends says so.
    if (first) _report = "not resumed: the run ended before the checkpoint was read (it is kept)";
    // A replay or the next level starts from nothing, so what was kept of the last one is gone.
    if (!first) Engine::Storage::DeleteDocument(DocumentName);
    StartRoutine(KeepLevelRoutine(first));
}

Engine::Routine LevelCheckpoint::KeepLevelRoutine(bool resume) {
    // By the next frame the new level's components have started: the wallet holds its start money and
    // the zones know their hall, so zones can open the normal way.
    co_await Engine::NextFrame{};
    if (!LevelManager::Instance().GetCurrentLevelObject()) co_return;
    if (resume) ResumeOrStartFresh();
    // The baseline is taken after the restore, so a level that was just resumed, or one in which
    // nothing has happened yet, counts as unchanged and causes no write.
    _lastWritten = Capture();
    _writeDue = false;
    _sinceLastCheck = 0.f;
    _keeping = true;
}

// The period runs on DeltaTime, the gap between writes on real time. A due write that comes too
// early stays due: with the default minWriteInterval of 1, a zone opened 0.4 s after a write is
// saved by the first Update at least 1 s after that write.
void LevelCheckpoint::Update() {
    if (!_keeping) return;
    _sinceLastCheck += Engine::Time::DeltaTime();
    if (_sinceLastCheck >= saveInterval) {
        _sinceLastCheck = 0.f;
        _writeDue = true;
    }
    if (_writeDue && Engine::Time::RealTimeSinceStart() - _lastWriteTime >= minWriteInterval)
        WriteIfChanged();
}

// Keeping stops before the document goes, so neither a later Update nor the quit handler writes
// the won level back.
void LevelCheckpoint::OnLevelWin() {
    _keeping = false;
    Engine::Storage::DeleteDocument(DocumentName);
}

void LevelCheckpoint::ForgetLevel() {
    _keeping = false;
    Engine::Storage::DeleteDocument(DocumentName);
}

void LevelCheckpoint::OnQuitting() {
    // The last chance: written even within minWriteInterval of the previous write.
    if (_keeping) WriteIfChanged();
}

json LevelCheckpoint::Capture() {
    Engine::SceneObject* level = LevelManager::Instance().GetCurrentLevelObject();
    if (!level) return {};
    // A level's zones stay while it is played, so they are looked for again only when zones come or go:
    // a periodic capture would otherwise walk the whole level for them.
    const uint64_t version = GetScene().StructureVersion<Zones::Zone>();
    if (_zonesLevel.Get() != level || _zonesVersion != version) {
        _zones.clear();
        for (const auto& [path, zone] : ZonesOf(*level))
            _zones.emplace_back(path, Engine::Ref<Zones::Zone>(zone));
        _zonesLevel = Engine::Ref<Engine::SceneObject>(level);
        _zonesVersion = version;
    }
    // Zones are kept as amounts paid, with no separate mark for open ones. One with nothing paid
    // is left out: with 0, 30 and 100 paid into three zones, two entries are written. A reference
    // whose zone is gone gives null and is skipped.
    json zones = json::object();
    for (const auto& [path, ref] : _zones)
        if (const Zones::Zone* zone = ref.Get(); zone && zone->PaidMoney() > 0)
            zones[path] = zone->PaidMoney();
    json parts = json::object();
    _ridingKeys.clear();
    for (CheckpointPart* part : GetScene().FindObjectsOfType<CheckpointPart>(true)) {
        const std::string key = part->CheckpointKey();
        if (parts.contains(key)) {
            Engine::Log::Warning("Level checkpoint: two parts share the key '" + key +
                                 "'; only the first is kept");
            continue;
        }
        parts[key] = part->SaveCheckpoint();
        if (part->RidesAlong()) _ridingKeys.push_back(key);
    }
    return {{"format", Format},
            {"level", level->Name()},
            {"wallet", Player::PlayerMoney::CurrentMoney()},
            {"zones", std::move(zones)},
            {"parts", std::move(parts)}};
}

// The flag is cleared even when nothing is written; the next event or period sets it again. Parts
// that ride along are saved with a write but never cause one: if only their states differ, the two
// stripped copies are equal and this returns early, at quit too.
void LevelCheckpoint::WriteIfChanged() {
    _writeDue = false;
    json now = Capture();
    if (now.is_null() || WithoutRiders(now) == WithoutRiders(_lastWritten)) return;
    _lastWriteTime = Engine::Time::RealTimeSinceStart();
    // A failed write is logged by the store; the next change or period tries again.
    if (!Engine::Storage::WriteDocument(DocumentName, now.dump())) return;
    // Replaced only after a successful write; after a failed one the next comparison still runs
    // against the older state, so the change still counts as unsaved.
    _lastWritten = std::move(now);
    ++_writeCount;
}

json LevelCheckpoint::WithoutRiders(json checkpoint) const {
    if (auto parts = checkpoint.find("parts"); parts != checkpoint.end() && parts->is_object())
        for (const std::string& key : _ridingKeys)
            parts->erase(key);
    return checkpoint;
}

// Ends in one of three ways: restored; no document, which is only reported; or a document that
// can't be read, parsed or fitted to the level, which goes to SetAside.
void LevelCheckpoint::ResumeOrStartFresh() {
    std::optional<std::string> text;
    try {
        text = Engine::Storage::ReadDocument(DocumentName);
    } catch (const std::exception& e) {
        SetAside(e.what());
        return;
    }
    if (!text) {
        _report = "not resumed: no checkpoint";
        return;
    }
    json checkpoint;
    try {
        // Read like any data file: bounded depth, no key twice, numbers a double can hold.
        checkpoint = Engine::ParseData(DocumentName, *text);
    } catch (const std::exception& e) {
        SetAside(std::string("it is not valid (") + e.what() + ")");
        return;
    }
    std::string why;
    if (!Restore(checkpoint, why)) SetAside(why);
}

// The state pointers lead into the JSON document given to Check, so this must not outlive that
// document. Restore fills and uses it within one call, while its caller still holds the document.
struct LevelCheckpoint::Checked {
    int32_t wallet = 0;
    std::vector<std::pair<Zones::Zone*, int32_t>> paid;         // what each kept zone has been paid
    std::vector<std::pair<CheckpointPart*, const json*>> parts; // each part with a state, and the state
};

bool LevelCheckpoint::Restore(const json& checkpoint, std::string& why) {
    Engine::SceneObject& level = *LevelManager::Instance().GetCurrentLevelObject();
    Checked checked;
    if (!Check(checkpoint, level, checked, why)) return false;
    Apply(checked, level);
    return true;
}

bool LevelCheckpoint::Check(const json& checkpoint, Engine::SceneObject& level, Checked& out,
                            std::string& why) {
    if (!checkpoint.is_object()) {
        why = std::string("expected a JSON object, found ") + checkpoint.type_name();
        return false;
    }
    const auto format = checkpoint.find("format");
    if (format == checkpoint.end() || !format->is_number_integer() || *format != Format) {
        why = "it is of format " +
              (format == checkpoint.end() ? std::string("none") : Engine::Excerpt(*format)) +
              ", this version reads " + std::to_string(Format);
        return false;
    }
    const auto member = [&](const char* key, bool isText) -> const json* {
        const auto it = checkpoint.find(key);
        if (it != checkpoint.end() && (isText ? it->is_string() : it->is_object())) return &*it;
        why = std::string("\"") + key + "\" is missing or not " + (isText ? "a text" : "an object");
        return nullptr;
    };
    const json* levelName = member("level", true);
    if (!levelName) return false;
    if (*levelName != level.Name()) {
        why = "it is for " + levelName->get<std::string>().substr(0, 80) + ", not " + level.Name();
        return false;
    }
    const auto walletValue = checkpoint.find("wallet");
    const std::optional<int32_t> wallet =
        walletValue == checkpoint.end() ? std::nullopt : Amount(*walletValue);
    if (!wallet) {
        why = "\"wallet\" is " +
              (walletValue == checkpoint.end() ? std::string("missing") : Engine::Excerpt(*walletValue)) +
              ", expected a whole amount from 0 to " + std::to_string(INT32_MAX);
        return false;
    }
    out.wallet = *wallet;
    const json* savedZones = member("zones", false);
    const json* savedParts = member("parts", false);
    if (!savedZones || !savedParts) return false;

    // A stored zone that the level lacks refuses the whole document, since the money paid into it
    // would have nowhere to go. A zone of the level without an entry is no error: it simply gets
    // no restored amount.
    const auto zones = ZonesOf(level);
    for (const auto& [path, value] : savedZones->items()) {
        const auto it = zones.find(path);
        if (it == zones.end()) {
            why = "the zone '" + path.substr(0, 80) + "' is not in " + level.Name();
            return false;
        }
        const std::optional<int32_t> amount = Amount(value);
        if (!amount) {
            why = "the zone '" + path.substr(0, 80) + "' has " + Engine::Excerpt(value) +
                  " paid, expected a whole amount of 0 or more";
            return false;
        }
        out.paid.emplace_back(it->second, *amount);
    }
    // This loop goes over the scene's parts rather than the stored ones, so a stored state whose
    // part no longer exists is passed over silently, unlike a missing zone. A state that its part
    // refuses rejects the document.
    for (CheckpointPart* part : GetScene().FindObjectsOfType<CheckpointPart>(true)) {
        const std::string key = part->CheckpointKey();
        const auto state = savedParts->find(key);
        if (state == savedParts->end()) continue; // a part new since the file was written starts fresh
        std::string error;
        if (!part->CheckCheckpoint(*state, error)) {
            why = "the part '" + key + "' refused its state: " + error;
            return false;
        }
        out.parts.emplace_back(part, &*state);
    }
    return true;
}

// Runs only after Check has accepted everything, and has no way back: a part that now refuses its
// state is logged and the rest is still applied.
void LevelCheckpoint::Apply(const Checked& checked, Engine::SceneObject& level) {
    std::vector<std::string> summaries;
    for (const auto& [part, state] : checked.parts) {
        std::string error;
        if (!part->LoadCheckpoint(*state, error))
            Engine::Log::Error("Level checkpoint: the part '" + part->CheckpointKey() +
                               "' accepted its state, then refused it: " + error);
        if (std::string summary = part->CheckpointSummary(); !summary.empty()) summaries.push_back(summary);
    }

    // A zone that appears only when another opens is restored in a later round, once it is there.
    auto paid = checked.paid;
    size_t open = 0;
    Zones::Zone* partlyPaid = nullptr;
    // Each round restores the zones that are active now and drops them from the list. The loop
    // ends when the list is empty or a whole round restored none, so it can't run forever. If B
    // appears only once A is open, and B comes first in the list, round one skips B and restores
    // A, and round two restores B.
    for (bool progress = true; progress && !paid.empty();) {
        progress = false;
        for (auto it = paid.begin(); it != paid.end();) {
            if (!it->first->GetSceneObject().ActiveInHierarchy()) {
                ++it;
                continue;
            }
            it->first->RestorePaid(it->second);
            if (it->first->UnlockMoney() == 0)
                ++open;
            else if (it->second > 0)
                partlyPaid = it->first;
            it = paid.erase(it);
            progress = true;
        }
    }
    for (const auto& [zone, amount] : paid)
        Engine::Log::Warning("Level checkpoint: the zone '" + zone->GetSceneObject().Name() +
                             "' is hidden in " + level.Name() + "; the " + std::to_string(amount) +
                             " paid into it are not restored");
    // Before the first opening only the zone first stepped on may be paid: the one partly paid.
    if (open == 0 && partlyPaid)
        if (auto* holder = GetScene().FindObjectOfType<Player::PlayerZoneHolder>(true))
            holder->SetFirstZone(partlyPaid);
    // The wallet already holds money, so only the difference is added: with 250 saved and 100 in
    // hand that is 150, with 20 saved it is -80. CurrentMoney is read after the steps above, so
    // whatever they did to the wallet is evened out. The subtraction is done in 64 bits and
    // clamped, as it would leave the 32-bit range for a large saved amount and a negative current
    // one.
    const int64_t change = int64_t{checked.wallet} - Player::PlayerMoney::CurrentMoney();
    Player::PlayerMoney::AddMoney(static_cast<int32_t>(std::clamp<int64_t>(change, INT32_MIN, INT32_MAX)));
    _report = "resumed " + level.Name() + ": " + Count(open, "zone open", "zones open");
    for (const std::string& summary : summaries)
        _report += ", " + summary;
}

// An empty name from SetDocumentAside leaves the last part of the warning out. The reason goes
// into both the log and the report.
void LevelCheckpoint::SetAside(const std::string& why) {
    Engine::SceneObject* level = LevelManager::Instance().GetCurrentLevelObject();
    const std::string path = Engine::Storage::DocumentPath(DocumentName);
    const std::string aside = Engine::Storage::SetDocumentAside(DocumentName);
    Engine::Log::Warning("Level checkpoint " + path + " is not used: " + why + "; " +
                         (level ? level->Name() : std::string("the level")) + " starts fresh" +
                         (aside.empty() ? "" : ", the file is kept as " + aside));
    _report = "not resumed: " + why;
}

} // namespace Project::Scripts::Managers
