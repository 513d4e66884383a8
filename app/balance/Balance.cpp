/*
 * Runs the autopilot through the campaign in forked child processes, one per seed, and turns what
 * they measured into a table, CSV rows and an SVG curve. RunBalance calls PlayCampaigns, whose
 * children each run PlayCampaign and hand their results back as a CSV file, since a child shares
 * no memory with its parent. The parent parses and sorts these rows. BalanceTable and BalancePlot
 * both draw on Summarise, so they show the same medians. PlayCampaign changes state global to the
 * process (store, random source, screen size, event lists), which is why campaigns side by side
 * need separate processes.
 */
#include "app/balance/Balance.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "app/autopilot/Autopilot.h"
#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/core/EventBus.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/staff/Helper.h"

namespace App {

namespace {

namespace fs = std::filesystem;
using Project::Scripts::Managers::LevelManager;
using Project::Scripts::Player::PlayerMoney;

// Game seconds per frame. Times are summed in these steps and not read from a clock, so the
// results don't depend on the speed of the machine.
constexpr float Step = 1.f / 60.f;
// Written by BalanceCsv and demanded word for word by ParseBalanceCsv. The column order is
// repeated in the format strings of both, so a new column has to change all three places.
constexpr const char* CsvHeader =
    "level,seed,won,minutes_to_win,money_earned,idle_minutes,upgrades,helpers,longest_gap_s";

// Listens to the level's news while one level is played.
struct LevelWatch {
    bool won = false;
    int32_t earned = 0;
    int32_t balance = 0;
    int purchases = 0; // zones opened (hires among them) and the level zone
    void OnWin() {
        won = true;
        ++purchases;
    }
    void OnZoneOpen() { ++purchases; }
    // Counts only rises of the balance. From 100, news of 150 adds 50 to `earned`, 30 adds
    // nothing, and 40 then adds 10, for 60 in all. `balance` has to start at the wallet's present
    // amount, or the first news would count all of it.
    void OnMoney(int32_t now) {
        if (now > balance) earned += now - balance;
        balance = now;
    }
};

// Takes a copy, as sorting would reorder the caller's values. Three values give the middle one,
// four the mean of the second and third, and none gives 0.
double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// The process id keeps the folders of runs side by side apart. Whatever an earlier process with
// the same id left there is deleted first, so the folder starts out empty.
fs::path FreshFolder(const std::string& name) {
    const fs::path path = fs::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(path);
    fs::create_directories(path);
    return path;
}

} // namespace

std::vector<LevelResult> PlayCampaign(uint64_t seed, const BalanceSettings& settings) {
    const fs::path store = FreshFolder("cinema-balance-" + std::to_string(seed));
    // Has to come before DeleteAll, which would otherwise clear the store that was in use until
    // now.
    Engine::Storage::SetDataDirectory(store.string());
    Engine::Storage::DeleteAll();
    Engine::Random::Seed(seed);
    Engine::Screen::SetSize(540, 960);
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Engine::Resources::SetRoot(settings.assetsDir);

    std::vector<LevelResult> results;
    {
        // The scene lives in a block of its own, so it is destroyed before the store's folder is
        // removed below.
        Engine::Scene scene;
        scene.System<Engine::Templates>().LoadScene("scenes/main.json");
        Autopilot pilot;
        auto* levels = scene.FindObjectOfType<LevelManager>();
        const int count = levels ? static_cast<int>(levels->levels.size()) : 0;
        LevelWatch watch;
        // The events keep the address of `watch`. It is reset between levels by assigning to it in
        // place, so these subscriptions hold for the whole campaign.
        Project::Scripts::Core::EventBus::OnLevelWin.Add(&watch, &LevelWatch::OnWin);
        Project::Scripts::Core::EventBus::OnZoneOpen.Add(&watch, &LevelWatch::OnZoneOpen);
        PlayerMoney::OnMoneyUpdate.Add(&watch, &LevelWatch::OnMoney);
        bool failed = false;
        for (int level = 1; level <= count; ++level) {
            LevelResult r;
            r.level = level;
            r.seed = seed;
            // The row goes in before the level is played, so levels after a lost one still get
            // theirs, with `won` false and zeros. The reference taken below stays good because
            // nothing more is pushed until the next level.
            results.push_back(r);
            if (failed) continue; // a level never won ends the campaign: the rest count as not won
            LevelResult& result = results.back();
            const int storedBefore = Engine::Storage::GetInt(LevelManager::PrefsLevelKey, 0);
            const int upgradesBefore = pilot.UpgradesBought();
            // The wallet's start money is no earning.
            watch = LevelWatch{};
            // Set right after the reset, so that OnMoney compares the level's first change with
            // the amount carried into it.
            watch.balance = PlayerMoney::CurrentMoney();
            double played = 0.0;
            Engine::Vec3 last{0.f};
            auto* player = scene.FindWithTag("Player");
            if (player) last = player->GetTransform().Position();
            const double limit = settings.levelLimitMinutes * 60.0;
            double lastPurchase = 0.0;
            // The pilot's upgrade count runs on through the campaign. With 5 upgrades bought
            // before, the level starts at 5, and only a change from there counts as a purchase.
            int purchases = watch.purchases + pilot.UpgradesBought(); // the upgrades of the levels before
            // The limit is in game seconds: 20 minutes are 1200 s, or about 72000 steps. A level
            // without a win therefore still comes to an end.
            while (!watch.won && played < limit) {
                // The pilot acts before the scene steps, here and in the wait below, so each frame
                // runs on its latest decision.
                pilot.Step(scene);
                scene.Step(Step);
                played += Step;
                // Several purchases in one frame make one change. With purchases at 30 s and 100 s
                // and the win at 130 s, the gaps are 30, 70 and 30, so 70 is kept. OnWin counts as
                // a purchase too, which closes the last gap of a level that was won.
                if (const int now = watch.purchases + pilot.UpgradesBought(); now != purchases) {
                    purchases = now;
                    result.longestGapSeconds = std::max(result.longestGapSeconds, played - lastPurchase);
                    lastPurchase = played;
                }
                // Looked up anew each frame, so no pointer from an earlier frame is used after the
                // player was replaced or removed. Without a player the frame adds no idle time and
                // `last` stays as it was.
                if (!(player = scene.FindWithTag("Player"))) continue;
                const Engine::Vec3 now = player->GetTransform().Position();
                // Less than 0.001 in one step of 1/60 s, or 0.06 per second, counts as standing
                // still. Height is left out, so moving straight up or down is idle too.
                if (glm::distance(Engine::Vec2(now.x, now.z), Engine::Vec2(last.x, last.z)) < 1e-3f)
                    result.idleMinutes += Step / 60.0;
                last = now;
            }
            // A level not won ends in a stretch without a purchase.
            if (!watch.won)
                result.longestGapSeconds = std::max(result.longestGapSeconds, played - lastPurchase);
            result.won = watch.won;
            // For a lost level this is the time played up to the limit. Summarise leaves lost runs
            // out of its medians.
            result.minutesToWin = played / 60.0;
            result.moneyEarned = watch.earned;
            result.upgrades = pilot.UpgradesBought() - upgradesBefore;
            // Counted before the steps below take the game past the win panel.
            for (auto* helper : scene.FindObjectsOfType<Project::Scripts::Staff::Helper>())
                if (helper->GetSceneObject().ActiveInHierarchy()) ++result.helpers;
            if (!result.won) {
                failed = true;
                continue;
            }
            // On through the win panel, as the autopilot presses Next.
            double waited = 0.0;
            // The stored level key changes when the game moves on, which ends the wait. The bound
            // of 30 game seconds keeps a key that stays the same from holding up the campaign for
            // ever.
            while (Engine::Storage::GetInt(LevelManager::PrefsLevelKey, 0) == storedBefore && waited < 30.0) {
                pilot.Step(scene);
                scene.Step(Step);
                waited += Step;
            }
            scene.Step(Step);
        }
        // The events outlive this function while `watch` does not, so each subscription is taken
        // back before its address goes stale.
        Project::Scripts::Core::EventBus::OnLevelWin.Remove(&watch, &LevelWatch::OnWin);
        Project::Scripts::Core::EventBus::OnZoneOpen.Remove(&watch, &LevelWatch::OnZoneOpen);
        PlayerMoney::OnMoneyUpdate.Remove(&watch, &LevelWatch::OnMoney);
    }
    Engine::Input::Reset();
    fs::remove_all(store);
    return results;
}

bool PlayCampaigns(int seeds, const BalanceSettings& settings, std::vector<LevelResult>& results,
                   std::string& error) {
    // Made before the first fork, so its name carries the parent's process id and all children
    // write into the same folder, each to a file named after its seed.
    const fs::path folder = FreshFolder("cinema-balance-runs");
    struct Child {
        pid_t pid = -1;
        fs::path out;
        int status = 0;
        bool reaped = false;
    };
    std::vector<Child> children;
    // Waits for a child at most once. The start loop and the collecting loop may both ask for the
    // same child, and its process id means nothing more once it was waited for.
    auto reap = [](Child& c) {
        if (!c.reaped) ::waitpid(c.pid, &c.status, 0);
        c.reaped = true;
    };
    // A fork copies unwritten stdio buffers, and a child that flushes its copy would print the
    // parent's text a second time.
    std::fflush(nullptr);
    // A few campaigns at a time: the machine is shared.
    constexpr int MaxRunning = 6;
    for (int seed = 1; seed <= seeds; ++seed) {
        // Seed 7 first waits for seed 1, seed 8 for seed 2, and so on, so at most six run at once.
        // It waits for the oldest child, even when a later one is done sooner.
        if (seed > MaxRunning) reap(children[static_cast<size_t>(seed - 1 - MaxRunning)]);
        const fs::path out = folder / ("seed" + std::to_string(seed) + ".csv");
        const pid_t pid = ::fork();
        if (pid < 0) {
            error = "cannot start a campaign process";
            for (Child& c : children)
                reap(c);
            return false;
        }
        if (pid == 0) {
            const auto r = PlayCampaign(static_cast<uint64_t>(seed), settings);
            // The temporary stream is closed at the end of this statement. That matters because
            // _exit runs no destructors, so a stream still open then would lose its buffered text.
            std::ofstream(out) << BalanceCsv(r);
            std::fflush(nullptr);
            ::_exit(0);
        }
        children.push_back({pid, out});
    }
    bool ok = true;
    for (Child& c : children) {
        reap(c);
        const int status = c.status;
        const fs::path& out = c.out;
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        // Rows are parsed into a list of their own, so a file that fails halfway adds none of its
        // rows to the results.
        std::vector<LevelResult> part;
        std::string why;
        // The file is parsed only when the child exited with 0, so `why` stays empty for a child
        // that crashed.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ParseBalanceCsv(text.str(), part, why)) {
            // The first failure gives the message. The loop goes on after it, so every child is
            // still waited for and good campaigns still add their rows.
            if (ok)
                error = "the campaign in " + out.filename().string() + " failed" +
                        (why.empty() ? "" : ": " + why);
            ok = false;
            continue;
        }
        results.insert(results.end(), part.begin(), part.end());
    }
    fs::remove_all(folder);
    // The children's rows arrive seed by seed. Sorting puts all seeds of level 1 first, then those
    // of level 2, with an order that is the same on each run.
    std::sort(results.begin(), results.end(), [](const LevelResult& a, const LevelResult& b) {
        return std::tie(a.level, a.seed) < std::tie(b.level, b.seed);
    });
    return ok;
}

// Values are rounded as they are written: 3.14159 minutes become 3.142. PlayCampaigns passes its
// results through this text, so the table and the plot rest on the rounded values as well.
std::string BalanceCsv(const std::vector<LevelResult>& results) {
    std::string out = std::string(CsvHeader) + "\n";
    char line[256];
    for (const auto& r : results) {
        std::snprintf(line, sizeof line, "%d,%llu,%d,%.3f,%d,%.3f,%d,%d,%.1f\n", r.level,
                      static_cast<unsigned long long>(r.seed), r.won ? 1 : 0, r.minutesToWin, r.moneyEarned,
                      r.idleMinutes, r.upgrades, r.helpers, r.longestGapSeconds);
        out += line;
    }
    return out;
}

bool ParseBalanceCsv(const std::string& text, std::vector<LevelResult>& results, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts empty lines too, so the number in a message matches the line seen in an editor.
        ++number;
        if (number == 1) {
            if (line != CsvHeader) {
                error = "line 1: not the balance header";
                return false;
            }
            continue;
        }
        if (line.empty()) continue;
        LevelResult r;
        unsigned long long seed = 0;
        int won = 0;
        // Anything but nine converted values refuses the text. Rows read before the bad line stay
        // in `results`, so a caller that wants all or nothing passes a fresh list.
        if (std::sscanf(line.c_str(), "%d,%llu,%d,%lf,%d,%lf,%d,%d,%lf", &r.level, &seed, &won,
                        &r.minutesToWin, &r.moneyEarned, &r.idleMinutes, &r.upgrades, &r.helpers,
                        &r.longestGapSeconds) != 9) {
            error = "line " + std::to_string(number) + ": expected nine comma-separated values";
            return false;
        }
        r.seed = seed;
        r.won = won == 1;
        results.push_back(r);
    }
    return true;
}

namespace {

// `runs` counts all seeds of a level, `won` those that won it. The other values cover the won runs
// only and stay 0 when there are none.
struct LevelSummary {
    int runs = 0, won = 0;
    double minMinutes = 0, medianMinutes = 0, maxMinutes = 0, money = 0, idle = 0, upgrades = 0, helpers = 0,
           longestGap = 0;
};

// With runs of 3, 5 and 4 minutes and one lost, a level gets 4 runs, 3 won, minimum 3, median 4
// and maximum 5. The map keeps the levels in rising order, which the table's rows and the plot's
// line rely on.
std::map<int, LevelSummary> Summarise(const std::vector<LevelResult>& results) {
    std::map<int, std::vector<const LevelResult*>> byLevel;
    for (const auto& r : results)
        byLevel[r.level].push_back(&r);
    std::map<int, LevelSummary> out;
    for (const auto& [level, list] : byLevel) {
        LevelSummary s;
        std::vector<double> minutes, money, idle, upgrades, helpers, gaps;
        for (const LevelResult* r : list) {
            ++s.runs;
            if (!r->won) continue;
            ++s.won;
            minutes.push_back(r->minutesToWin);
            money.push_back(r->moneyEarned);
            idle.push_back(r->idleMinutes);
            upgrades.push_back(r->upgrades);
            helpers.push_back(r->helpers);
            gaps.push_back(r->longestGapSeconds);
        }
        // With no won run, min_element would return the end of the list, which must not be read.
        if (!minutes.empty()) {
            s.minMinutes = *std::min_element(minutes.begin(), minutes.end());
            s.maxMinutes = *std::max_element(minutes.begin(), minutes.end());
        }
        s.medianMinutes = Median(minutes);
        s.money = Median(money);
        s.idle = Median(idle);
        s.upgrades = Median(upgrades);
        s.helpers = Median(helpers);
        s.longestGap = Median(gaps);
        out[level] = s;
    }
    return out;
}

} // namespace

std::string BalanceTable(const std::vector<LevelResult>& results) {
    std::string out = "level  won   minutes to win (min / median / max)  money  idle min  upgrades  helpers  "
                      "longest gap s\n";
    char line[256];
    for (const auto& [level, s] : Summarise(results)) {
        std::snprintf(line, sizeof line,
                      "%5d  %d/%d  %8.2f / %6.2f / %6.2f            %5.0f  %8.2f  %8.1f  %7.1f  %13.1f\n",
                      level, s.won, s.runs, s.minMinutes, s.medianMinutes, s.maxMinutes, s.money, s.idle,
                      s.upgrades, s.helpers, s.longestGap);
        out += line;
    }
    out += "(medians over the seeds that won the level; money, idle time, upgrades, helpers and the longest "
           "stretch without a purchase likewise)\n";
    return out;
}

std::string BalancePlot(const std::vector<LevelResult>& results) {
    const auto summary = Summarise(results);
    const double width = 720, height = 420, left = 60, right = 20, top = 40, bottom = 50;
    // The scale reaches at least 10 minutes and leaves a minute or more above the slowest win:
    // 11.3 gives 13.
    double top_minutes = 10.0;
    for (const auto& [level, s] : summary)
        top_minutes = std::max(top_minutes, std::ceil(s.maxMinutes + 1.0));
    const int levels = summary.empty() ? 1 : summary.rbegin()->first;
    // Spreads the levels over 640 pixels. With five levels they lie 160 apart, from 60 to 700. The
    // lower bound of 1 avoids a division by zero when there is one level.
    auto x = [&](double level) {
        return left + (level - 1) * (width - left - right) / std::max(1, levels - 1);
    };
    // SVG's y grows downwards, so minutes are taken off the bottom edge at 370. On a scale of 10
    // minutes each takes 33 pixels, which puts 8 minutes at 106 and 2 minutes at 304.
    auto y = [&](double minutes) {
        return height - bottom - minutes * (height - top - bottom) / top_minutes;
    };
    std::ostringstream svg;
    svg.setf(std::ios::fixed);
    svg.precision(1);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n"
        << "<text x=\"" << left
        << "\" y=\"24\" font-size=\"15\">Time to win per level (game minutes): median, "
           "min to max</text>\n";
    // The target band.
    svg << "<rect x=\"" << left << "\" y=\"" << y(8) << "\" width=\"" << width - left - right
        << "\" height=\"" << y(2) - y(8) << "\" fill=\"#3BB27322\"/>\n";
    for (int m = 0; m <= static_cast<int>(top_minutes); m += 2)
        svg << "<line x1=\"" << left << "\" x2=\"" << width - right << "\" y1=\"" << y(m) << "\" y2=\""
            << y(m) << "\" stroke=\"#DDDDDD\"/><text x=\"" << left - 8 << "\" y=\"" << y(m) + 4
            << "\" text-anchor=\"end\">" << m << "</text>\n";
    std::string points;
    // A level that no seed won has zeros here, so its bar has no length and its median point lies
    // on the zero line. Its label then gives the number of lost runs.
    for (const auto& [level, s] : summary) {
        svg << "<line x1=\"" << x(level) << "\" x2=\"" << x(level) << "\" y1=\"" << y(s.minMinutes)
            << "\" y2=\"" << y(s.maxMinutes) << "\" stroke=\"#4D9DE0\" stroke-width=\"3\"/>\n"
            << "<text x=\"" << x(level) << "\" y=\"" << height - bottom + 18 << "\" text-anchor=\"middle\">"
            << level << "</text>\n";
        if (s.won < s.runs)
            svg << "<text x=\"" << x(level) << "\" y=\"" << y(s.maxMinutes) - 6
                << "\" text-anchor=\"middle\" fill=\"#D62828\">" << s.runs - s.won << " lost</text>\n";
        points += std::to_string(x(level)) + "," + std::to_string(y(s.medianMinutes)) + " ";
    }
    svg << "<polyline points=\"" << points << "\" fill=\"none\" stroke=\"#E15554\" stroke-width=\"2.5\"/>\n";
    // A second pass, because SVG paints in document order and the dots should lie on top of the
    // line.
    for (const auto& [level, s] : summary)
        svg << "<circle cx=\"" << x(level) << "\" cy=\"" << y(s.medianMinutes)
            << "\" r=\"4\" fill=\"#E15554\"/>\n";
    svg << "<text x=\"" << (left + width - right) / 2 << "\" y=\"" << height - 12
        << "\" text-anchor=\"middle\">level</text>\n</svg>\n";
    return svg.str();
}

// Returns 1 when a campaign or a file fails, else 0. The table is printed before the files are
// written, so a bad path does not cost the results of a long run.
int RunBalance(int seeds, const std::string& csvPath, const std::string& plotPath,
               const std::string& assetsDir) {
    BalanceSettings settings;
    settings.assetsDir = assetsDir;
    std::vector<LevelResult> results;
    std::string error;
    if (!PlayCampaigns(seeds, settings, results, error)) {
        std::fprintf(stderr, "cinema: --balance: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s", BalanceTable(results).c_str());
    auto write = [](const std::string& path, const std::string& text, const char* what) {
        // No path means the file was not asked for, which counts as success.
        if (path.empty()) return true;
        std::ofstream out(path);
        out << text;
        // Closed before the check, since a full disk may show only when the buffered text is
        // flushed.
        out.close();
        if (!out) {
            std::fprintf(stderr, "cinema: %s '%s': cannot write the file\n", what, path.c_str());
            return false;
        }
        return true;
    };
    if (!write(csvPath, BalanceCsv(results), "--csv") || !write(plotPath, BalancePlot(results), "--plot"))
        return 1;
    return 0;
}

} // namespace App
