#pragma once
// The balance report: the autopilot plays the whole campaign headless from a fresh store, level by level
// in campaign order, once per seed, and the results are summed up per level as a table, a CSV file and an
// SVG curve of the time to win.
#include <cstdint>
#include <string>
#include <vector>

namespace App {

struct LevelResult {
    int level = 0; // 1-based, in campaign order
    uint64_t seed = 0;
    bool won = false;
    double minutesToWin = 0.0; // game minutes from the level's start to its win
    int32_t moneyEarned = 0;   // money credited to the wallet while the level ran
    double idleMinutes = 0.0;  // game minutes the character stood still
    int upgrades = 0;          // upgrade steps bought
    int helpers = 0;           // helpers at work when the level was won
    // The longest stretch of game seconds without a purchase: from the level's start or a purchase (a zone,
    // a hire, an upgrade step) to the next one, the level zone's payment included.
    double longestGapSeconds = 0.0;
};

struct BalanceSettings {
    std::string assetsDir;
    // A level not won within this many game minutes ends the seed's campaign.
    double levelLimitMinutes = 20.0;
};

// One campaign with one seed, in this process (it uses the engine's global clock, random source and store,
// which it points at a throw-away folder). Returns one result per level of the campaign.
std::vector<LevelResult> PlayCampaign(uint64_t seed, const BalanceSettings& settings);
// Seeds 1..seeds, each campaign in a child process of its own, side by side; false with a message when a
// child fails.
bool PlayCampaigns(int seeds, const BalanceSettings& settings, std::vector<LevelResult>& results,
                   std::string& error);

std::string BalanceTable(const std::vector<LevelResult>& results);
// Header level,seed,won,minutes_to_win,money_earned,idle_minutes,upgrades,helpers,longest_gap_s and a row
// per result.
std::string BalanceCsv(const std::vector<LevelResult>& results);
// Reads what BalanceCsv wrote; false with a message naming the line when it does not fit.
bool ParseBalanceCsv(const std::string& text, std::vector<LevelResult>& results, std::string& error);
std::string BalancePlot(const std::vector<LevelResult>& results);

// --balance N [--csv FILE] [--plot FILE]: the exit code of the executable.
int RunBalance(int seeds, const std::string& csvPath, const std::string& plotPath,
               const std::string& assetsDir);

} // namespace App
