// The helpers' earnings while the game is closed: a level played by the autopilot, closed, and started
// again on a copy of its data folder with the wall clock moved forward, back and far past the cap.
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/autopilot/Autopilot.h"
#include "app/cli/Options.h"
#include "debug/DebugTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/progress/AwayEarnings.h"
#include "game/staff/Helper.h"
#include "tests/app/support/AutopilotGame.h"
#include "tests/app/support/Files.h"
#include "tests/app/support/Xvfb.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Project::Scripts::Player::PlayerMoney;
using Project::Scripts::Progress::AwayEarnings;

namespace {

constexpr double Written = 1.8e9; // the wall clock of the first run

// One run of the game on `folder` with the wall clock standing at `now`.
struct Session {
    // The clock, data folder, seed and screen size are set through static calls, so they hold for
    // the whole process. They come before the scene is loaded so that whatever its objects read on
    // starting already belongs to this run.
    Session(const fs::path& folder, double now) {
        Engine::WallClock::Set(now);
        Engine::Storage::SetDataDirectory(folder.string());
        // The same seed in each session keeps the autopilot's level repeatable from one test run
        // to the next.
        Engine::Random::Seed(2);
        Engine::Screen::SetSize(540, 960);
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        scene = std::make_unique<Engine::Scene>();
        scene->System<Engine::Templates>().LoadScene("scenes/main.json");
    }
    // The quit notice goes out while the scene still exists, so its objects can still react to it.
    // Input is reset and the clock override dropped last, so that no held pointer or fixed time
    // reaches the next session.
    ~Session() {
        Engine::Application::NotifyQuitting();
        scene.reset();
        Engine::Input::Reset();
        Engine::WallClock::Set(std::nullopt);
    }
    // Steps whole frames at 60 per second, with the autopilot acting before its frame. The frame
    // count is cut to an integer: 0.5 seconds gives 30 frames and 1.0 / 60.0 gives one.
    void Play(double seconds, bool autopilot) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
            if (autopilot) pilot.Step(*scene);
            scene->Step(1.f / 60.f);
        }
    }
    // The result of the search is dereferenced unchecked, so the loaded scene must hold an
    // AwayEarnings.
    AwayEarnings& Away() { return *scene->FindObjectOfType<AwayEarnings>(); }
    // Adds up booleans, so a helper that exists but is disabled or inactive counts as zero.
    int HelpersAtWork() {
        int n = 0;
        for (auto* helper : scene->FindObjectsOfType<Project::Scripts::Staff::Helper>())
            n += helper->IsActiveAndEnabled();
        return n;
    }
    std::string Level() {
        return scene->FindObjectOfType<Project::Scripts::Managers::LevelManager>()
            ->GetCurrentLevelObject()
            ->Name();
    }

    std::unique_ptr<Engine::Scene> scene;
    App::Autopilot pilot;
};

// Reads what is on disk, not what the scene holds. A missing document becomes the json value null,
// so callers test is_object() before looking inside. The call also points the whole process at
// `folder`, which must therefore be the running session's own folder while one is alive.
json Checkpoint(const fs::path& folder) {
    Engine::Storage::SetDataDirectory(folder.string());
    return json::parse(Engine::Storage::ReadDocument("checkpoint").value_or("null"));
}

// A copy of the first run's folder, for one start after it.
fs::path CopyOf(const fs::path& folder, const std::string& name) {
    // The copy is a sibling of the source: a folder "x" with the name "back" gives "x-back".
    const fs::path copy = folder.parent_path() / (folder.filename().string() + "-" + name);
    // A leftover copy from an earlier run would make fs::copy fail, since it is not told to
    // overwrite existing files.
    fs::remove_all(copy);
    fs::copy(folder, copy, fs::copy_options::recursive);
    return copy;
}

// One played session supplies the saved state, and each later start works on its own copy of it. A
// payment or a new checkpoint in one case therefore cannot change what the next case starts from.
TEST(WelcomeBack, HelpersEarningsArePaidForTheTimeAwayUpToTheCapAndNotForAClockSetBack) {
    AppTest::TempFolder played("cinema-away");
    Engine::Storage::SetDataDirectory(played.path.string());
    Engine::Storage::DeleteAll();
    // The stored number counts from zero: 3 starts the level whose object is named "Level4", as
    // asserted below.
    Engine::Storage::SetInt("Level", 3);
    Engine::Storage::SetInt("TutorialDone", 1);
    {
        Session first(played.path, Written);
        // Until the checkpoint keeps what a hired helper's hall earned (before the level is won).
        auto kept = [&] {
            // The saved file is asked, not the live scene, because the later sessions start from
            // that file. A missing rate reads as 0.0 and lets the loop go on.
            const json saved = Checkpoint(played.path);
            return saved.is_object() && saved["parts"]["progress/away"].value("perMinute", 0.0) > 0.0;
        };
        // Plays in slices of one second, at most 300, and looks at the file between them. Stopping
        // at the first kept rate leaves the level unfinished, which the next assertion relies on.
        for (int second = 0; second < 300 && !kept(); ++second)
            first.Play(1.0, true);
        ASSERT_EQ(first.Level(), "Level4") << "the level is still being played";
        ASSERT_GT(first.HelpersAtWork(), 0) << "the autopilot has hired a helper";
        EXPECT_GT(first.Away().PerMinute(), 0.0);
    }
    // Read after the block has ended, so the session's destructor has run and this is the last
    // state the first run left behind.
    const json saved = Checkpoint(played.path);
    ASSERT_TRUE(saved.is_object());
    const json away = saved["parts"]["progress/away"];
    // Exact equality works here because the clock stands still for the whole session and 1.8e9 has
    // an exact double value.
    EXPECT_EQ(away["writtenAt"], Written) << "the wall clock of the write";
    const double perMinute = away["perMinute"].get<double>();
    ASSERT_GT(perMinute, 0.0);
    // Each later start should hold this much money plus the payment, and nothing else.
    const int wallet = saved["wallet"].get<int>();

    // minutesLater shifts the clock against the first run and may be negative; minutesPaid is what
    // remains of it after the floor at zero and the cap.
    struct Case {
        const char* name;
        double minutesLater;
        double minutesPaid;
    };
    // With a rate of 2.5 per minute, "forward" would expect 2.5 * 60 = 150 and "far" 2.5 * 120 =
    // 300, because 600 minutes are cut to the cap of 120. A clock set back and a gap of zero both
    // pay nothing.
    for (const Case c : {Case{"forward", 60.0, 60.0}, Case{"back", -60.0, 0.0}, Case{"far", 600.0, 120.0},
                         Case{"same second", 0.0, 0.0}}) {
        const fs::path folder = CopyOf(played.path, c.name);
        Session next(folder, Written + c.minutesLater * 60.0);
        // Half a second without the autopilot lets the scene start up while nobody plays, so the
        // wallet can be compared exactly.
        next.Play(0.5, false);
        AwayEarnings& earnings = next.Away();
        // Fractions of a coin are dropped, not rounded: 37.9 pays 37.
        const int expected = static_cast<int>(std::floor(perMinute * c.minutesPaid));
        EXPECT_EQ(earnings.Credited(), expected) << c.name;
        EXPECT_EQ(PlayerMoney::CurrentMoney(), wallet + expected) << c.name;
        // The panel must stay away when there is nothing to collect.
        EXPECT_EQ(earnings.IsPanelShown(), expected > 0) << c.name;
        if (expected > 0) {
            EXPECT_EQ(earnings.Report(), "welcome back: " + std::to_string(expected) + " after " +
                                             std::to_string(static_cast<int>(c.minutesPaid)) +
                                             " minutes away")
                << c.name;
            EXPECT_EQ(earnings.amountText->text, "$" + std::to_string(expected)) << c.name;
            // Dismissed the way a finger does it.
            const Engine::Button* button = nullptr;
            for (auto* b : next.scene->FindObjectsOfType<Engine::Button>())
                if (b->GetSceneObject().Name() == "CollectButton") button = b;
            ASSERT_TRUE(button);
            const Engine::Vec2 at = button->GetComponent<Engine::RectTransform>()->GetScreenRect().Center();
            // Press and release are each followed by one frame, so the button sees them as two
            // separate changes of the pointer.
            Engine::Input::PointerDown(at);
            next.Play(1.0 / 60.0, false);
            Engine::Input::PointerUp(at);
            next.Play(1.0 / 60.0, false);
            EXPECT_FALSE(earnings.IsPanelShown()) << c.name;
        } else {
            EXPECT_EQ(earnings.Report(), "") << c.name;
        }
        fs::remove_all(folder);
    }

    // A damaged rate in the file costs only the payment: the level comes back, and the warning names the
    // file and the part.
    const fs::path damaged = CopyOf(played.path, "damaged");
    // Starting from the good checkpoint leaves the rate as the single difference, so the rest of
    // the level must still load.
    json edited = saved;
    edited["parts"]["progress/away"]["perMinute"] = "lots";
    // WriteDocument takes no folder, so the data directory has to name the copy before the write.
    Engine::Storage::SetDataDirectory(damaged.string());
    ASSERT_TRUE(Engine::Storage::WriteDocument("checkpoint", edited.dump()));
    // The capture begins before the session does, because the warning is expected while the level
    // is being restored.
    Engine::Log::Capture log;
    // An hour later, so an intact rate would have paid for 60 minutes.
    Session next(damaged, Written + 3600.0);
    next.Play(0.5, false);
    // rfind with position 0 can match only at the very start, so a result of 0 means "begins
    // with".
    EXPECT_EQ(
        next.scene->FindObjectOfType<Project::Scripts::Managers::LevelCheckpoint>()->ResumeReport().rfind(
            "resumed Level4", 0),
        0u);
    EXPECT_EQ(next.Away().Credited(), 0);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), wallet);
    EXPECT_TRUE(
        log.Contains(Engine::LogLevel::Warning,
                     "Level checkpoint " + Engine::Storage::DocumentPath("checkpoint") +
                         ": \"progress/away\" holds no usable earnings rate and time of writing; nothing "
                         "is paid for the time away"));
}

// With no stored level the game begins at "Level1", and a minute of play is short enough that no
// helper is hired yet.
TEST(WelcomeBack, ALevelWithoutHelpersEarnsNothingWhileClosed) {
    AppTest::TempFolder played("cinema-away-alone");
    Engine::Storage::SetDataDirectory(played.path.string());
    Engine::Storage::DeleteAll();
    {
        Session first(played.path, Written);
        first.Play(60.0, true);
        ASSERT_EQ(first.Level(), "Level1");
        ASSERT_EQ(first.HelpersAtWork(), 0);
    }
    const json saved = Checkpoint(played.path);
    ASSERT_TRUE(saved.is_object()) << "the level was kept";
    // The rate is written as zero, not left out.
    EXPECT_EQ(saved["parts"]["progress/away"]["perMinute"], 0.0);
    // No copy is needed, as this folder is started just once more.
    Session next(played.path, Written + 3600.0);
    next.Play(0.5, false);
    EXPECT_NE(
        next.scene->FindObjectOfType<Project::Scripts::Managers::LevelCheckpoint>()->ResumeReport().find(
            "resumed Level1"),
        std::string::npos);
    EXPECT_EQ(next.Away().Credited(), 0);
    EXPECT_FALSE(next.Away().IsPanelShown());
    EXPECT_EQ(next.Away().Report(), "");
}

// The sum for a gap: never negative, never for a clock set back or numbers that are not numbers.
TEST(WelcomeBack, TheCreditForAGapStaysWithinZeroAndTheCap) {
    // writtenAt and now are in seconds, while the cap and the reported minutes are in minutes.
    struct Case {
        double perMinute, writtenAt, now, cap;
        int credit;
        double minutes;
    };
    const double nan = std::nan("");
    // Traced: 10 per minute over 1800 seconds is 30 minutes and 300; 500 minutes are cut to 120
    // and give 1200; 2.5 over 90 seconds is 3.75, paid as 3. The rate of 1e300 stops at
    // 1000000000, which still fits an int. Refused input reports zero minutes as well as zero
    // credit.
    for (const Case c :
         {Case{10.0, 1000.0, 1000.0 + 30 * 60, 120.0, 300, 30.0},
          Case{10.0, 1000.0, 1000.0 + 500 * 60, 120.0, 1200, 120.0},
          Case{10.0, 5000.0, 1000.0, 120.0, 0, 0.0}, Case{-3.0, 1000.0, 9000.0, 120.0, 0, 0.0},
          Case{nan, 1000.0, 9000.0, 120.0, 0, 0.0}, Case{10.0, nan, 9000.0, 120.0, 0, 0.0},
          Case{1e300, 1000.0, 9000.0, 120.0, 1000000000, 120.0}, Case{2.5, 0.0, 90.0, 120.0, 3, 1.5}}) {
        // Starts at a value no case expects, so a call that left the minutes unset would fail.
        double minutes = -1.0;
        EXPECT_EQ(AwayEarnings::CreditFor(c.perMinute, c.writtenAt, c.now, c.cap, minutes), c.credit)
            << c.perMinute << " " << c.writtenAt << " " << c.now;
        EXPECT_DOUBLE_EQ(minutes, c.minutes);
    }
}

} // namespace

namespace {

TEST(WelcomeBack, NowStandsInForTheWallClockOnTheCommandLine) {
    const auto good = App::ParseOptions({"--headless", "--now", "1800000000.5"});
    ASSERT_TRUE(good.options) << good.message;
    EXPECT_DOUBLE_EQ(*good.options->now, 1800000000.5);
    // Without the option the field is empty, which is different from a time of zero.
    EXPECT_FALSE(App::ParseOptions({}).options->now);
    // Besides text and negative numbers, the list holds values a number parser may well accept:
    // "nan", "inf" and the too large "1e12".
    for (const char* bad : {"-1", "x", "nan", "inf", "1e12", ""}) {
        const auto r = App::ParseOptions({"--now", bad});
        EXPECT_FALSE(r.options) << bad;
        EXPECT_NE(r.message.find("--now"), std::string::npos) << r.message;
    }
    EXPECT_NE(App::Usage().find("--now SECONDS"), std::string::npos);
}

} // namespace

namespace {

// Returns the text from the first match of `start` up to the end of its line, or an empty string
// without a match. On a last line with no newline the length is huge, and substr cuts it to what
// is there.
std::string LineWith(const std::string& output, const std::string& start) {
    const size_t at = output.find(start);
    return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// A recorded run that was paid for the time away replays with the same payment: the recording keeps the
// wall clock the run stood at.
TEST(WelcomeBack, ARecordedRunPaidForTheTimeAwayReplaysTheSame) {
    AppTest::TempFolder dir("cinema-away-replay");
    // Both display variables are removed, so the runs cannot lean on a desktop that happens to be
    // open.
    const std::string exe = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) + "' ";
    const std::string data = " --data-dir '" + (dir.path / "data").string() + "'";
    fs::create_directories(dir.path / "data");
    AppTest::Spit(dir.path / "data" / "storage.json", "{\"Level\": 3, \"TutorialDone\": 1}");
    // The first run exists to leave a checkpoint with a rate in the data folder.
    ASSERT_EQ(
        AppTest::RunCommand(exe + "--headless --autopilot --seconds 150 --seed 1 --now 1800000000" + data)
            .exitCode,
        0);
    const std::string recording = (dir.path / "run.jsonl").string();
    // The clock is 3600 seconds later on the same folder, hence the 60 minutes expected below.
    const auto rec =
        AppTest::RunCommand(exe + "--headless --autopilot --seconds 5 --seed 3 --now 1800003600" + data +
                            " --record '" + recording + "'");
    ASSERT_EQ(rec.exitCode, 0) << rec.output;
    const std::string paid = LineWith(rec.output, "welcome back: ");
    // Without this check, two runs that both paid nothing would compare as equal.
    ASSERT_NE(paid, "") << rec.output;
    EXPECT_NE(paid.find(" after 60 minutes away"), std::string::npos) << paid;
    // Neither a clock nor a data folder is passed: the replay has to take both from the recording.
    const auto play = AppTest::RunCommand(exe + "--replay '" + recording + "'");
    EXPECT_EQ(play.exitCode, 0) << play.output;
    EXPECT_EQ(LineWith(play.output, "welcome back: "), paid);
    EXPECT_EQ(LineWith(play.output, "state digest: "), LineWith(rec.output, "state digest: "));
}

} // namespace
