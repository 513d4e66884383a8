// The shipped main scene played, closed and started again on the same data folder: the level in play comes
// back as it was left.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "debug/DebugManager.h"
#include "debug/DebugTypes.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/nav/NavGraph.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/areas/FoodDropArea.h"
#include "game/core/CheckpointPart.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/PlayerZoneHolder.h"
#include "game/player/SupplyTestScene.h"
#include "game/staff/Helper.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/Zone.h"

using namespace Engine;
using namespace Project::Scripts;
using Managers::LevelCheckpoint;
using nlohmann::json;
using Player::PlayerMoney;

namespace {

// A piece of progress of its own, to follow a part through a checkpoint. A state without "count" is
// refused.
class CounterPart : public Component, public Core::CheckpointPart {
public:
    // Changing it directly tells nobody; a test that wants the change noticed at once invokes
    // OnCheckpointChanged itself.
    int count = 0;
    std::string CheckpointKey() const override { return "counter"; }
    json SaveCheckpoint() const override { return {{"count", count}}; }
    // Only judges the state and changes nothing, so a checkpoint can be refused before a part has
    // taken its state. {"count":5} passes; {} and a value that is no object fail with "no count".
    bool CheckCheckpoint(const json& state, std::string& error) const override {
        if (state.contains("count") && state["count"].is_number_integer()) return true;
        error = "no count";
        return false;
    }
    // Checks again before it assigns, so a refused state leaves the count as it was.
    bool LoadCheckpoint(const json& state, std::string& error) override {
        if (!CheckCheckpoint(state, error)) return false;
        count = state["count"].get<int>();
        return true;
    }
    // Becomes a piece of the resume report, such as "3 counted". With a count of 0 it is empty,
    // and the report then leaves the part out.
    std::string CheckpointSummary() const override { return count ? std::to_string(count) + " counted" : ""; }
};

// One run of the game on the test's data folder.
class Game {
public:
    // The order matters: types are registered and the asset root set before the scene is loaded,
    // and the counter is added before the first frames run, so that it is there to receive its
    // state when the level resumes.
    Game() {
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Resources::SetRoot(CINEMA_ASSETS_DIR);
        scene = std::make_unique<Scene>();
        scene->System<Templates>().LoadScene("scenes/main.json");
        part = &Levels().GetSceneObject().AddComponent<CounterPart>();
        Run(0.1);
    }
    void Run(double seconds) { scene->Run(static_cast<float>(seconds), 1.f / 60.f); }

    Managers::LevelManager& Levels() const { return *scene->FindObjectOfType<Managers::LevelManager>(); }
    LevelCheckpoint& Checkpoint() const { return *scene->FindObjectOfType<LevelCheckpoint>(); }
    // Looked up on each call, because a replay or the next level changes the current level object.
    SceneObject& Level() const { return *Levels().GetCurrentLevelObject(); }
    // The path starts below the level object, as the zone keys of the checkpoint do. Hidden zones
    // are found as well, which the restart tests need, since an opened zone hides itself.
    Zones::Zone& ZoneAt(const char* path) const {
        return *Level().GetTransform().Find(path)->Object().GetComponent<Zones::Zone>();
    }
    Upgrades::UpgradeStation& Station() const {
        return *Level().GetComponentInChildren<Upgrades::UpgradeStation>(true);
    }
    int StackLimit() const {
        return scene->FindWithTag("Player")->GetComponent<Player::PlayerStackOrderer>()->stackLimit;
    }

    // The character stands on the zone with `money` in the wallet until the wallet is empty or the
    // zone has opened.
    void Pay(Zones::Zone& zone, int money) {
        // Adds the difference, so the wallet holds exactly `money` whatever was in it: with 40 in
        // it and 100 asked for, 60 is added; with 250 in it, 150 is taken away.
        PlayerMoney::AddMoney(money - PlayerMoney::CurrentMoney());
        scene->FindWithTag("Player")->GetTransform().SetPosition(zone.GetTransform().Position());
        // At most 1800 frames, which is 30 seconds of play, so a zone that takes nothing cannot
        // hang the test. The caller checks whether it opened.
        for (int frame = 0; frame < 60 * 30; ++frame) {
            Run(1.0 / 60.0);
            // An empty wallet alone does not end the wait: pieces still flying have left the
            // wallet but have not yet reached the zone's count.
            if (zone.UnlockMoney() == 0 || (PlayerMoney::CurrentMoney() == 0 && zone.PiecesInFlight() == 0))
                break;
        }
        Run(1.0); // the last write waits out the shortest pause between writes
    }

    // Owns everything the accessors above return; references taken from them end with the Game.
    std::unique_ptr<Scene> scene;
    // Not owned here: the counter belongs to the level manager's object in the scene.
    CounterPart* part = nullptr;
};

// A document that does not exist reads as empty text, so comparing with "" asks whether there is
// no checkpoint.
std::string Document() {
    return Storage::ReadDocument(LevelCheckpoint::DocumentName).value_or("");
}

class LevelCheckpointTest : public ::testing::Test {
protected:
    // Lives as long as the test, longer than the Game objects inside it, so a second Game starts
    // on the data the first one left.
    SupplyTest::StorageFolder storage;
};

TEST_F(LevelCheckpointTest, OpenZonesTheWalletUpgradesAndThePartsComeBackAfterARestart) {
    Storage::SetInt("Level", 1); // Level2: two unlock zones and an upgrade station
    int wallet = 0;
    int stackLimit = 0;
    {
        Game game;
        // The first start on an empty folder also tells that there was nothing to resume.
        EXPECT_EQ(game.Checkpoint().ResumeReport(), "not resumed: no checkpoint");
        game.part->count = 3;
        game.Pay(game.ZoneAt("Hall/ZoneRow1"), 100);
        Zones::Zone& second = game.ZoneAt("Hall/ZoneRow2");
        // Read before paying, since UnlockMoney is what is still owed and drops to 0 when the zone
        // opens.
        const int price = second.UnlockMoney();
        game.Pay(second, 200);
        ASSERT_EQ(second.UnlockMoney(), 0);
        EXPECT_EQ(PlayerMoney::CurrentMoney(), 200 - price);
        Upgrades::UpgradeStation& station = game.Station();
        const int stepPrice = station.NextPrice(Upgrades::UpgradeKind::Capacity);
        const int before = game.StackLimit();
        ASSERT_TRUE(station.Buy(Upgrades::UpgradeKind::Capacity));
        // The payments come off one wallet: with a row at 50 and a step at 30, 200 becomes 150 and
        // then 120.
        EXPECT_EQ(PlayerMoney::CurrentMoney(), 200 - price - stepPrice);
        stackLimit = game.StackLimit();
        ASSERT_GT(stackLimit, before) << "a capacity step raises the stack limit";
        game.Run(1.5); // the step is news of a part, written once the pause between writes is over
        // Kept outside the scope, because the first game and its wallet are gone when the second
        // one is checked.
        wallet = PlayerMoney::CurrentMoney();
        EXPECT_NE(Document(), "") << "an opened zone is written at once";
        EXPECT_EQ(json::parse(Document())["wallet"], wallet) << "the bought step is written without a quit";
    }
    // The first game ended without a quit notice, so what comes back is what was written during
    // play.
    Game game;
    EXPECT_EQ(game.Checkpoint().ResumeReport(), "resumed Level2: 2 zones open, 3 counted, 1 upgrade");
    // Also shows that restoring does not charge again: the opened zones and the bought step leave
    // the saved wallet as it was.
    EXPECT_EQ(PlayerMoney::CurrentMoney(), wallet);
    EXPECT_EQ(game.part->count, 3);
    EXPECT_EQ(game.Station().Steps(Upgrades::UpgradeKind::Capacity), 1);
    // The kind that was not bought stays at 0, so the steps are not mixed up between the kinds.
    EXPECT_EQ(game.Station().Steps(Upgrades::UpgradeKind::WalkSpeed), 0);
    EXPECT_EQ(game.StackLimit(), stackLimit) << "the restored step applies to the character";
    for (const char* path : {"Hall/ZoneRow1", "Hall/ZoneRow2"}) {
        Zones::Zone& zone = game.ZoneAt(path);
        EXPECT_EQ(zone.UnlockMoney(), 0) << path;
        EXPECT_FALSE(zone.GetSceneObject().ActiveInHierarchy()) << "an opened zone hides itself: " << path;
        ASSERT_TRUE(zone.enabledZone) << path;
        EXPECT_TRUE(zone.enabledZone->ActiveInHierarchy()) << "what it opens is there: " << path;
    }
    // Reopened zones must count for the level manager too, not just look open.
    EXPECT_TRUE(game.Levels().IsZoneOpen());
    // The reopened rows are served like rows opened in play: their customers are called.
    game.Run(20.0);
    EXPECT_GT(
        game.ZoneAt("Hall/ZoneRow2").enabledZone->GetComponent<Areas::FoodDropArea>()->SitCustomerCount(), 0);
}

// A hired helper is a zone's opening like any other: it comes back with its zone.
TEST_F(LevelCheckpointTest, AHiredHelperComesBackAfterARestart) {
    Storage::SetInt("Level", 2); // Level3: the first level with a hire zone
    {
        Game game;
        Zones::Zone& hire = game.ZoneAt("Hall/HireFood");
        // The object a hire zone opens exists from the start but is inactive; hiring switches it
        // on.
        ASSERT_TRUE(hire.enabledZone);
        EXPECT_FALSE(hire.enabledZone->ActiveInHierarchy()) << "no helper before it is hired";
        game.Pay(game.ZoneAt("Hall/ZoneRow1"), 100); // the hire zone shows with the first row
        game.Pay(hire, 100);
        ASSERT_EQ(hire.UnlockMoney(), 0);
        EXPECT_TRUE(hire.enabledZone->ActiveInHierarchy());
    }
    Game game;
    // The two zones are the row and the hire zone, so a hired helper needs no entry of its own in
    // the report.
    EXPECT_EQ(game.Checkpoint().ResumeReport(), "resumed Level3: 2 zones open");
    Zones::Zone& hire = game.ZoneAt("Hall/HireFood");
    EXPECT_EQ(hire.UnlockMoney(), 0);
    ASSERT_TRUE(hire.enabledZone);
    EXPECT_TRUE(hire.enabledZone->ActiveInHierarchy());
    // Being active is not enough: the opened object must hold a Helper for the hiring to have come
    // back.
    EXPECT_NE(hire.enabledZone->GetComponentInChildren<Staff::Helper>(), nullptr);
}

TEST_F(LevelCheckpointTest, APartPaymentIsKeptAtQuitAndTheZoneTakesTheRestLater) {
    Storage::SetInt("Level", 1); // Level2: two unlock zones
    int price = 0;
    {
        Game game;
        price = game.ZoneAt("Hall/ZoneRow1").UnlockMoney();
        // With a price of 5 or less the payment would open the zone, and it would be no part
        // payment.
        ASSERT_GT(price, 5);
        game.Pay(game.ZoneAt("Hall/ZoneRow1"), 5); // one piece of 5
        EXPECT_EQ(game.ZoneAt("Hall/ZoneRow1").UnlockMoney(), price - 5);
        EXPECT_EQ(Document(), "") << "a payment alone waits for the periodic write";
        // The quit notice writes the pending change; without it the 5 would be missing from the
        // store at the next start.
        Application::NotifyQuitting();
    }
    Game game;
    // Only zones paid in full count as open; the part payment shows in the zone's remaining price
    // instead.
    EXPECT_EQ(game.Checkpoint().ResumeReport(), "resumed Level2: 0 zones open");
    Zones::Zone& first = game.ZoneAt("Hall/ZoneRow1");
    EXPECT_EQ(first.UnlockMoney(), price - 5);
    // The 5 were all the money there was, so the wallet comes back empty and not with the start
    // money.
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 0);
    EXPECT_TRUE(game.scene->FindObjectOfType<Player::PlayerZoneHolder>()->IsFirstZone(&first))
        << "the zone first paid still comes first";
    Zones::Zone& second = game.ZoneAt("Hall/ZoneRow2");
    EXPECT_FALSE(second.GetSceneObject().ActiveInHierarchy()) << "the next row's zone waits for the first";
    // Only the rest is paid: with a price of 50 that is 45, so the zone opens only if the first 5
    // were kept.
    game.Pay(first, price - 5);
    EXPECT_EQ(first.UnlockMoney(), 0);
    EXPECT_TRUE(second.GetSceneObject().ActiveInHierarchy());
}

TEST_F(LevelCheckpointTest, MoneyInTheAirWhenTheGameQuitsIsNotLost) {
    int price = 0;
    {
        Game game;
        Zones::Zone& zone = game.ZoneAt("Hall/ZoneRow1");
        price = zone.UnlockMoney();
        PlayerMoney::AddMoney(10 - PlayerMoney::CurrentMoney());
        game.scene->FindWithTag("Player")->GetTransform().SetPosition(zone.GetTransform().Position());
        // Stops at the first frame with a piece on its way, for at most 600 frames or 10 seconds,
        // so the quit falls in the middle of a payment.
        for (int frame = 0; frame < 600 && zone.PiecesInFlight() == 0; ++frame)
            game.Run(1.0 / 60.0);
        ASSERT_GT(zone.PiecesInFlight(), 0);
        Application::NotifyQuitting();
    }
    Game game;
    // The second run tells what was paid from what is still owed: with a price of 50 and 45 left
    // it is 5, and the wallet must then hold the other 5 of the 10.
    const int paid = price - game.ZoneAt("Hall/ZoneRow1").UnlockMoney();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(PlayerMoney::CurrentMoney() + paid, 10) << "what left the wallet went into the zone";
}

// Writes follow changes: every saveInterval of play while something changed, at once for an opened zone
// or a part's news, but never two within minWriteInterval.
TEST_F(LevelCheckpointTest, WritesFollowChangesAndAreSpacedOut) {
    Game game;
    LevelCheckpoint& checkpoint = game.Checkpoint();
    // Long enough for a periodic write to fall due, as the next step shows one within 10 seconds;
    // with nothing changed none may happen.
    game.Run(25.0);
    EXPECT_EQ(checkpoint.WriteCount(), 0) << "nothing changed";

    // No event is sent for this change, so only the periodic look at the parts can find it.
    game.part->count = 1;
    game.Run(10.0);
    EXPECT_EQ(checkpoint.WriteCount(), 1) << "the periodic write picks a change up";
    EXPECT_EQ(json::parse(Document())["parts"]["counter"]["count"], 1);

    game.part->count = 2;
    Core::CheckpointPart::OnCheckpointChanged.Invoke();
    game.Run(0.05);
    EXPECT_EQ(checkpoint.WriteCount(), 2) << "news of a part is written at once";
    game.part->count = 3;
    Core::CheckpointPart::OnCheckpointChanged.Invoke();
    // At most 0.55 s have passed since the last write, so the news has to wait; the 0.6 s that
    // follow bring it past one second, and it is written then without another event.
    game.Run(0.5);
    EXPECT_EQ(checkpoint.WriteCount(), 2) << "but not twice within a second";
    game.Run(0.6);
    EXPECT_EQ(checkpoint.WriteCount(), 3);
    EXPECT_EQ(json::parse(Document())["parts"]["counter"]["count"], 3);

    // The last write already holds a count of 3, so there is nothing new to keep.
    Application::NotifyQuitting();
    EXPECT_EQ(checkpoint.WriteCount(), 3) << "quitting writes only what changed";
}

// The zones a checkpoint holds are those of the level as it is at each write: one made in play is kept,
// one destroyed is dropped.
TEST_F(LevelCheckpointTest, ZonesMadeOrDestroyedInPlayAreSeenByTheNextWrite) {
    Storage::SetInt("Level", 1); // Level2: two unlock zones
    Game game;
    Zones::Zone& first = game.ZoneAt("Hall/ZoneRow1");
    // Sets the paid amount directly, without the wallet or a walk to the zone, so the one thing
    // that changes is the zone itself.
    first.RestorePaid(5);
    game.Run(11.0); // a periodic write
    ASSERT_EQ(game.Checkpoint().WriteCount(), 1);
    // Zones are keyed by their path below the level, with the amount paid so far and not the
    // amount still owed.
    EXPECT_EQ(json::parse(Document())["zones"], json({{"Hall/ZoneRow1", 5}}));

    SceneObject& copy = Instantiate(first.GetSceneObject(), first.GetSceneObject().Parent());
    // The name is part of the key, so the copy needs one of its own to be told from the original.
    copy.SetName("ZoneCopy");
    // Lets the copy start in the scene before a payment is set on it.
    game.Run(0.1);
    Zones::Zone& made = *copy.GetComponent<Zones::Zone>();
    made.RestorePaid(3);
    ASSERT_GT(made.PaidMoney(), 0);
    // From here on only the copy is left; a list of zones collected once at the level's start
    // would miss it and still hold the original.
    game.scene->Destroy(first.GetSceneObject());
    game.Run(11.0);
    // The amount is taken from the zone itself, so the check asks whether the document agrees with
    // the level and does not depend on how a copy starts out.
    EXPECT_EQ(json::parse(Document())["zones"], json({{"Hall/ZoneCopy", made.PaidMoney()}}));
}

TEST_F(LevelCheckpointTest, WinningReplayingOrDeletingSavedDataRemovesTheCheckpoint) {
    Storage::SetInt("Level", 1); // Level2: two unlock zones
    Game game;
    const int price = game.ZoneAt("Hall/ZoneRow1").UnlockMoney();
    game.Pay(game.ZoneAt("Hall/ZoneRow1"), 100);
    ASSERT_NE(Document(), "");
    game.Levels().ReplayLevel();
    game.Run(0.1);
    EXPECT_EQ(Document(), "") << "a replay starts from nothing";
    // The full price is owed again, so the replay dropped the payment from the level as well as
    // from the store.
    EXPECT_EQ(game.ZoneAt("Hall/ZoneRow1").UnlockMoney(), price);

    game.Pay(game.ZoneAt("Hall/ZoneRow1"), 100);
    ASSERT_NE(Document(), "");
    game.scene->FindObjectOfType<DebugManager>()->ResetSavedData();
    // Checked without running a frame: the document is gone as soon as the reset returns.
    EXPECT_EQ(Document(), "");
    // An opened zone is normally written at once, and a quit writes what is pending, so both ways
    // of writing are tried on the level whose data was deleted.
    game.Pay(game.ZoneAt("Hall/ZoneRow2"), 100);
    ASSERT_EQ(game.ZoneAt("Hall/ZoneRow2").UnlockMoney(), 0);
    Application::NotifyQuitting();
    EXPECT_EQ(Document(), "") << "the level played when the data was deleted is not kept again";

    // Starting another level is what lets checkpoints be written again.
    game.Levels().NextLevel();
    game.Run(0.1);
    game.Pay(game.ZoneAt("Hall/ZoneRow1"), 100);
    ASSERT_NE(Document(), "") << "the next level is kept";
    game.Pay(game.ZoneAt("Hall/ZoneRow2"), 100); // the level zone shows once every row is open
    Zones::Zone& levelZone = game.ZoneAt("LevelZone");
    // More than the zone asks for, so it is paid in full, which wins the level.
    game.Pay(levelZone, 1000);
    EXPECT_EQ(levelZone.UnlockMoney(), 0);
    EXPECT_EQ(Document(), "") << "a won level has nothing to resume";
    // The paid level zone is a change too, and quitting must not bring the removed document back
    // for it.
    Application::NotifyQuitting();
    EXPECT_EQ(Document(), "");
    EXPECT_EQ(Storage::GetInt("Level"), 1) << "the count of completed levels is the level manager's alone";
}

// One case of a document that must be refused. The name becomes the end of the test's name, so it
// is made of letters and digits only.
struct Unfit {
    const char* name;
    // Written to the store as it stands, and compared with the file set aside byte for byte.
    std::string content;
    const char* reason; // a piece of the "not resumed" report
};

// Takes the store of the base fixture, so each case runs as a test of its own on its own storage
// folder.
class UnfitCheckpointTest : public LevelCheckpointTest, public ::testing::WithParamInterface<Unfit> {};

// A checkpoint that does not fit is set aside, kept as a file, and the level starts fresh; the count of
// completed levels (here 1, so Level2 is played) stays.
TEST_P(UnfitCheckpointTest, IsSetAsideAndTheLevelStartsFresh) {
    Storage::SetInt("Level", 1);
    // Written before the Game is built, because its constructor already runs the frames in which
    // the level would resume.
    Storage::WriteDocument(LevelCheckpoint::DocumentName, GetParam().content);
    // Has to be listening before the Game starts, or it would miss the warning of the refusal.
    Log::Capture log;
    Game game;
    EXPECT_EQ(game.Level().Name(), "Level2");
    const std::string& report = game.Checkpoint().ResumeReport();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // report begins with the words.
    EXPECT_EQ(report.rfind("not resumed: ", 0), 0u) << report;
    EXPECT_NE(report.find(GetParam().reason), std::string::npos) << report;
    const std::string path = Storage::DocumentPath(LevelCheckpoint::DocumentName);
    // One refusal gives one warning; a second one would point to another fault in loading the
    // level.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    std::string warning;
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Warning) warning = line.text;
    EXPECT_NE(warning.find(path + " is not used"), std::string::npos)
        << "the warning names the file: " << warning;
    EXPECT_NE(warning.find("kept as " + path + ".aside"), std::string::npos) << warning;
    // Read in binary, so that the bytes are compared without any line end conversion.
    std::ifstream aside(path + ".aside", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), GetParam().content);
    EXPECT_EQ(Document(), "");

    EXPECT_EQ(PlayerMoney::CurrentMoney(), game.scene->FindObjectOfType<PlayerMoney>()->startMoney)
        << "the start money of a fresh level";
    // Several cases offer the counter a valid 5, so 0 here shows that a refusal found elsewhere
    // kept it from being applied.
    EXPECT_EQ(game.part->count, 0);
    EXPECT_EQ(game.ZoneAt("Hall/ZoneRow1").PaidMoney(), 0);
    EXPECT_EQ(game.Station().Steps(Upgrades::UpgradeKind::Capacity), 0);
    EXPECT_EQ(Storage::GetInt("Level"), 1);
}

// A checkpoint that Level2 accepts: a wallet of 77 and a count of 5, values a fresh level does not
// show. Tests use it whole, cut in half, or with another level's name put in.
const std::string Fitting =
    R"({"format":1,"level":"Level2","wallet":77,"zones":{},"parts":{"counter":{"count":5}}})";

// Most cases break one thing in a document that would otherwise fit, and name the words the report
// must hold. An empty file is not the same as none: it is refused, while a missing one just
// reports no checkpoint. The wallet of 18446744073709551615 is 2^64 - 1, which a signed 64-bit
// number would turn into -1, so the report must show the number as written. The 100000 brackets
// must end in a refusal and not exhaust the stack.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnfitCheckpointTest,
    ::testing::Values(
        Unfit{"Empty", "", "not valid JSON"},
        Unfit{"Truncated", Fitting.substr(0, Fitting.size() / 2), "not valid JSON"},
        Unfit{"NotAnObject", "[1, 2]", "expected a JSON object, found array"},
        Unfit{"AnotherLevel", R"({"format":1,"level":"Level1","wallet":7,"zones":{},"parts":{}})",
              "it is for Level1, not Level2"},
        Unfit{"OlderFormat", R"({"format":0,"level":"Level2","wallet":7})", "format 0"},
        Unfit{"NoWallet", R"({"format":1,"level":"Level2","zones":{},"parts":{}})", "\"wallet\""},
        Unfit{"UnknownZone",
              R"({"format":1,"level":"Level2","wallet":7,"zones":{"Hall/Nowhere":5},"parts":{}})",
              "'Hall/Nowhere' is not in Level2"},
        Unfit{"NegativePayment",
              R"({"format":1,"level":"Level2","wallet":7,"zones":{"Hall/ZoneRow1":-5},"parts":{}})",
              "expected a whole amount"},
        Unfit{"RefusedByAPart",
              R"({"format":1,"level":"Level2","wallet":7,"zones":{},"parts":{"counter":{}}})",
              "the part 'counter' refused its state: no count"},
        // The counter and the zone would fit; the upgrades, found after them, do not: none is applied.
        Unfit{"RefusedByALaterPart",
              R"({"format":1,"level":"Level2","wallet":77,"zones":{"Hall/ZoneRow1":5},"parts":{"counter":)"
              R"({"count":5},"upgrades/UpgradeStation":{"capacity":-1,"walkSpeed":0,"supplySpeed":0}}})",
              "the part 'upgrades/UpgradeStation' refused its state"},
        Unfit{"NestedVeryDeep", R"({"format":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
              "nested deeper than 128 levels"},
        Unfit{"AWalletBeyond64Bits",
              R"({"format":1,"level":"Level2","wallet":18446744073709551615,"zones":{},"parts":{}})",
              "\"wallet\" is 18446744073709551615, expected a whole amount from 0 to 2147483647"},
        Unfit{"ANegativeWallet", R"({"format":1,"level":"Level2","wallet":-5,"zones":{},"parts":{}})",
              "\"wallet\" is -5, expected a whole amount"},
        Unfit{"AKeyTwice", R"({"format":1,"level":"Level2","wallet":7,"wallet":8,"zones":{},"parts":{}})",
              "the key \"wallet\" appears twice"}),
    [](const auto& info) { return std::string(info.param.name); });

// Something in the checkpoint's place that is no file to read: it is refused without reading it (a device
// never ends, a pipe never answers) and set aside; the level starts fresh.
TEST_F(LevelCheckpointTest, AFileThatIsNoRegularFileOrTooLargeIsSetAsideUnread) {
    const std::string path = Storage::DocumentPath(LevelCheckpoint::DocumentName);
    // Each case makes its own obstacle at the document's path, directly on the file system, since
    // Storage writes ordinary documents.
    const struct {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"a link to a device", [&] { std::filesystem::create_symlink("/dev/zero", path); }, "found a device"},
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0); }, "found a pipe"},
        {"a huge file",
         [&] {
             // The file is stretched to 17 * 1048576 = 17825792 bytes without writing them out,
             // which keeps the test quick.
             std::ofstream(path) << "{";
             std::filesystem::resize_file(path, 17u << 20);
         },
         "more than the limit"},
    };
    for (const auto& c : cases) {
#ifdef __EMSCRIPTEN__
        // Under node the browser build's mkfifo makes a regular file.
        if (std::string_view(c.name) == "a pipe") continue;
#endif
        Storage::SetInt("Level", 1);
        // Nothing has been written through Storage::WriteDocument here, so the folder for the
        // document may not exist yet.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The cases share one folder; a file set aside by the case before would make the check
        // below pass for this one.
        std::filesystem::remove(path + ".aside");
        c.make();
        Game game;
        EXPECT_EQ(game.Level().Name(), "Level2") << c.name;
        const std::string& report = game.Checkpoint().ResumeReport();
        EXPECT_EQ(report.rfind("not resumed: ", 0), 0u) << c.name << ": " << report;
        EXPECT_NE(report.find(c.reason), std::string::npos) << c.name << ": " << report;
        // symlink_status looks at the link itself. A plain exists() would follow it and answer for
        // the device behind it.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".aside"))) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(path))) << c.name;
    }
}

// Once every level has been completed each start draws a new order; the level in progress still comes back.
TEST_F(LevelCheckpointTest, AfterTheCampaignTheLevelInProgressIsResumed) {
    // The order is drawn anew, so a start that ignored the checkpoint could still hit one level by
    // chance; three different levels make that unlikely.
    for (const char* level : {"Level4", "Level9", "Level12"}) {
        Storage::SetInt("Level", 24);
        std::string kept = Fitting;
        // Replaces the six characters of "Level2"; the new name may be longer, as "Level12" is.
        kept.replace(kept.find("Level2"), 6, level);
        Storage::WriteDocument(LevelCheckpoint::DocumentName, kept);
        Game game;
        EXPECT_EQ(game.Level().Name(), level);
        EXPECT_EQ(game.Checkpoint().ResumeReport(),
                  "resumed " + std::string(level) + ": 0 zones open, 5 counted");
        EXPECT_EQ(PlayerMoney::CurrentMoney(), 77);
        // Resuming a level must not count as completing one.
        EXPECT_EQ(Storage::GetInt("Level"), 24);
    }
}

// The counterpart of the refused cases: the document they are built from is accepted, so their
// refusals come from what each of them changes.
TEST_F(LevelCheckpointTest, AFittingCheckpointOfTheSameShapeIsRestored) {
    Storage::SetInt("Level", 1);
    Storage::WriteDocument(LevelCheckpoint::DocumentName, Fitting);
    Game game;
    EXPECT_EQ(game.Checkpoint().ResumeReport(), "resumed Level2: 0 zones open, 5 counted");
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 77);
    EXPECT_EQ(game.part->count, 5);
}

} // namespace

namespace {

// A zone that lies inside the row another zone opens (tests/data/economy/levels/chained.json) comes back
// too: it is restored once the zone before it has opened and brought it into the scene.
struct ChainedZonesTest : EconomyTest::Fixture {
    // Set by Start() and owned by the scene; ZoneAt must not be called before it.
    Managers::LevelManager* levels = nullptr;

    // Kept out of the constructor, because the test has to write its document before the level
    // manager and the checkpoint come to life.
    void Start() {
        SceneObject& nav = scene.CreateObject("Pathfinding");
        nav.AddComponent<NavGraph>().scanOnStart = false;
        nav.AddComponent<Customer::PathfinderManager>();
        scene.CreateObject("Customers").AddComponent<Customer::CustomerManager>();
        SceneObject& managers = scene.CreateObject("Managers");
        levels = &managers.AddComponent<Managers::LevelManager>();
        // The only level in the list, so it is the one played and the one the checkpoint must
        // name.
        levels->levels = {scene.System<Templates>().File("levels/chained.json")};
        managers.AddComponent<LevelCheckpoint>();
        Step(2);
    }
    // The inner zone can be found this way only once the row that holds it is in the scene.
    Zones::Zone& ZoneAt(const char* path) const {
        return *levels->GetCurrentLevelObject()
                    ->GetTransform()
                    .Find(path)
                    ->Object()
                    .GetComponent<Zones::Zone>();
    }
};

TEST_F(ChainedZonesTest, AZoneInsideAnOpenedRowIsRestoredAfterTheZoneThatOpensIt) {
    Project::RegisterGameTypes();
    // Paths sort the inner zone first, so the order of the file is not the order of restoring.
    Storage::WriteDocument(LevelCheckpoint::DocumentName,
                           R"({"format":1,"level":"ChainedLevel","wallet":3,)"
                           R"("zones":{"Hall/Row2/ZoneC":4,"Hall/ZoneA":10},"parts":{}})");
    // Listens from before the start, so a warning given while the zones are being restored is
    // caught.
    Log::Capture log;
    Start();
    EXPECT_EQ(scene.FindObjectOfType<LevelCheckpoint>()->ResumeReport(),
              "resumed ChainedLevel: 2 zones open");
    EXPECT_EQ(ZoneAt("Hall/ZoneA").UnlockMoney(), 0);
    // Its 4 is the full price, so the inner zone is open too and counts as the second one in the
    // report.
    EXPECT_EQ(ZoneAt("Hall/Row2/ZoneC").UnlockMoney(), 0);
    EXPECT_TRUE(scene.Find("ChainedLevel/Hall/Row3")->ActiveInHierarchy());
    // The wallet keeps the saved 3: the 10 and 4 paid earlier are put back into the zones and not
    // taken from it again.
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 3);
    // The inner zone is missing when restoring begins; waiting for it must not be reported as a
    // checkpoint that does not fit.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

} // namespace
