// Sound events raised by the shipped main scene as it is played, and the mixer's limits on what of a burst
// is heard (the mixer reads the shipped bank, assets/audio/sounds.json).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "engine/audio/Sound.h"
#include "engine/audio/SoundMixer.h"
#include "engine/input/Haptics.h"
#include "engine/storage/Storage.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/core/GameSoundNames.h"
#include "game/feel/GameSounds.h"
#include "game/feel/LevelMusic.h"
#include "game/feel/Preferences.h"
#include "game/managers/MainSceneFixture.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/zones/LevelZone.h"

using namespace Engine;
using namespace Project::Scripts;
namespace Names = Core::SoundNames;

namespace {

struct GameSoundsTest : ::testing::Test {
    void SetUp() override {
        // The first frames may raise sounds of their own; clearing afterwards lets each test count
        // from zero.
        s.Run(0.1);
        Sound::ClearRaised();
    }
    void TearDown() override { Player::PlayerMoney::AddMoney(-Player::PlayerMoney::CurrentMoney()); }
    void StandOn(const SceneObject& target) {
        s.Player().GetTransform().SetPosition(target.GetTransform().Position());
    }
    SceneObject& Find(const std::string& path) {
        SceneObject* o = s.scene.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    MainSceneTest::MainScene s;
};

// Level2, which has two unlock zones.
struct GameSoundsOnLevel2Test : GameSoundsTest {
    void SetUp() override {
        // Stored before the base SetUp runs the scene's first frames.
        Storage::SetInt("Level", 1);
        GameSoundsTest::SetUp();
    }
};

TEST_F(GameSoundsTest, TakingItemsFromAMachineRaisesOnePickUpPerItem) {
    s.Run(8.0); // the machine fills its slots
    EXPECT_GT(Sound::RaisedCount(Names::MachineFinished), 0u);
    auto* stack = s.Player().GetComponent<Player::PlayerStackOrderer>();
    // Starting empty is what allows the final stack count to stand for the number of items picked
    // up.
    ASSERT_EQ(stack->GetStackCount(), 0);
    StandOn(s.scene.FindObjectOfType<Areas::PopcornCollectArea>()->GetSceneObject());
    s.Run(2.0);
    ASSERT_GT(stack->GetStackCount(), 0);
    EXPECT_EQ(Sound::RaisedCount(Names::ItemPickedUp), static_cast<size_t>(stack->GetStackCount()));
}

// Counts the pieces paid (each is one debit of the wallet) while it lives.
struct PaidPieces {
    // The event fires on credits as well as debits, so create this after the test has added its
    // money, or that deposit counts as a piece. The callback holds this, so the object must stay
    // in place until its destructor removes it.
    PaidPieces() {
        Player::PlayerMoney::OnMoneyUpdate.Add(CallbackId::Key(this), [this](int32_t) { ++count; });
    }
    ~PaidPieces() { Player::PlayerMoney::OnMoneyUpdate.Remove(CallbackId::Key(this)); }
    int count = 0;
};

TEST_F(GameSoundsOnLevel2Test, AnUnlockZoneTicksOncePerPieceAndSoundsAndBuzzesItsOpening) {
    int buzzes = 0;
    // Adds 1 for a vibration with strength above zero and 0 for one without, so a call that stops
    // the motor would not count.
    Haptics::OnVibrate.Add(CallbackId::Key(this), [&](float strength, float) { buzzes += strength > 0.f; });
    Player::PlayerMoney::AddMoney(500);
    PaidPieces pieces;
    SceneObject& zone = Find("Level2/Hall/ZoneRow1");
    StandOn(zone);
    s.Run(6.0);
    // Nothing left to pay means the zone has been paid in full.
    EXPECT_EQ(zone.GetComponent<Zones::Zone>()->UnlockMoney(), 0);
    // With a single piece, one tick per piece could not be told from one tick per zone.
    ASSERT_GT(pieces.count, 1);
    EXPECT_EQ(Sound::RaisedCount(Names::MoneyPaid), static_cast<size_t>(pieces.count));
    EXPECT_EQ(Sound::RaisedCount(Names::ZoneOpened), 1u);
    EXPECT_EQ(Sound::RaisedCount(Names::LevelWon), 0u);
    EXPECT_EQ(buzzes, 1);
    // With vibration switched off the next opening stays still.
    Feel::Preferences::Set(Feel::Preference::Vibration, false);
    StandOn(Find("Level2/Hall/ZoneRow2"));
    s.Run(8.0);
    // The raised sounds were not cleared in between, so the second opening brings the total to 2,
    // while the buzz count stays at 1.
    EXPECT_EQ(Sound::RaisedCount(Names::ZoneOpened), 2u);
    EXPECT_EQ(buzzes, 1);
    // The callback refers to the local counter, so it has to go before the test returns.
    Haptics::OnVibrate.Remove(CallbackId::Key(this));
    // Switches the preference back on for the tests that follow.
    Feel::Preferences::Set(Feel::Preference::Vibration, true);
}

TEST_F(GameSoundsTest, TheLevelZonesPaymentBurstIsHeldToTheVoicesAndTheWinSoundsOnce) {
    SoundMixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.Load(CINEMA_ASSETS_DIR "/audio/sounds.json", error)) << error;
    const SoundEventSettings* paid = mixer.Event(Names::MoneyPaid);
    ASSERT_NE(paid, nullptr);
    // The level zone shows once the row zones have opened the level's other rows.
    ASSERT_TRUE(s.OpenEveryRow("Level1/Hall"));
    s.Run(2.0);
    // Opening the rows raised sounds too; only those of the level zone should count from here.
    Sound::ClearRaised();
    // Every raised event goes to the mixer at the moment it is raised, as the app's output does.
    int admitted = 0, mostVoices = 0, mostOwnVoices = 0;
    // End times of the payment clips still playing, kept apart from the mixer's own count so that
    // the per-event voice limit is checked independently.
    std::vector<double> ownEnds;
    Sound::OnRaised.Add(CallbackId::Key(this), [&](const SoundEvent& e) {
        const SoundClip* clip = mixer.Admit(e, e.time);
        // Measured before the filter below, so the overall limit is checked at every raised event,
        // whether it was admitted or not.
        mostVoices = std::max(mostVoices, mixer.ActiveVoices(e.time));
        if (!clip || e.name != Names::MoneyPaid) return;
        ++admitted;
        // A clip that ends exactly now has freed its voice: one admitted at 1.0 s with a length of
        // 0.2 s no longer counts for an event at 1.2 s.
        std::erase_if(ownEnds, [&](double end) { return end <= e.time; });
        ownEnds.push_back(e.time + clip->length);
        mostOwnVoices = std::max(mostOwnVoices, static_cast<int>(ownEnds.size()));
    });
    Player::PlayerMoney::AddMoney(500);
    PaidPieces pieces;
    StandOn(Find("Level1/LevelZone"));
    s.Run(10.0);
    // Removed ahead of the assertion below, which can leave the test early, while the callback
    // still refers to local variables.
    Sound::OnRaised.Remove(CallbackId::Key(this));

    ASSERT_GT(pieces.count, 1);
    // Raised events are counted whether or not the mixer admits them, so this matches the pieces
    // even though fewer are heard.
    EXPECT_EQ(Sound::RaisedCount(Names::MoneyPaid), static_cast<size_t>(pieces.count));
    EXPECT_GT(admitted, 0);
    EXPECT_LT(admitted, pieces.count); // the cool-down thins the burst
    EXPECT_LE(mostOwnVoices, paid->voices);
    EXPECT_LE(mostVoices, mixer.VoiceLimit());
    EXPECT_EQ(Sound::RaisedCount(Names::LevelWon), 1u);
    // Winning the level has its own sound and must not also play the one for an opened row.
    EXPECT_EQ(Sound::RaisedCount(Names::ZoneOpened), 0u);
    EXPECT_EQ(Sound::Music(), "MusicLoop");
}

TEST(LevelMusicTest, EachTierOfLevelsPlaysItsOwnScoreFromTheBank) {
    SoundMixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.Load(std::string(CINEMA_ASSETS_DIR) + "/audio/sounds.json", error)) << error;
    struct Case {
        int completed;
        const char* music;
    };
    std::set<std::string> files;
    // The cases sit on both sides of each change: 2 completed levels still play the first score
    // and 3 the second, 6 the second and 7 the third.
    for (const Case c : {Case{0, "MusicLoop"}, Case{2, "MusicLoop"}, Case{3, "MusicTier2"}, Case{6, "MusicTier2"},
                         Case{7, "MusicTier3"}, Case{11, "MusicTier3"}}) {
        SCOPED_TRACE(c.completed);
        // Clears what the previous case stored, so that only the number passed to the scene
        // decides the level.
        Storage::DeleteAll();
        MainSceneTest::MainScene s(c.completed);
        s.Run(0.1);
        EXPECT_EQ(Sound::Music(), c.music);
        const MusicSettings* track = mixer.Music(Sound::Music());
        ASSERT_NE(track, nullptr);
        EXPECT_GE(track->clip.length, 60.f);
        // A set keeps equal paths once, so six cases must leave three files; two tiers that share
        // a file would leave fewer.
        files.insert(track->clip.path);
    }
    EXPECT_EQ(files.size(), 3u); // a score per tier
    Storage::DeleteAll();
}

TEST(LevelMusicTest, ALevelsLoopReplacesTheScenesWhileItStaysAndStartsNoneWhereNoneWasPlaying) {
    Scene scene;
    Sound::SetMusic("MusicLoop");
    SceneObject& level = scene.CreateObject("Level");
    // Kept inactive while the component is added and its music set, so that activation finds the
    // name in place.
    level.SetActive(false);
    level.AddComponent<Feel::LevelMusic>().music = "MusicTier2";
    level.SetActive(true);
    EXPECT_EQ(Sound::Music(), "MusicTier2");
    // Deactivating the level must bring back the loop that played before it.
    level.SetActive(false);
    EXPECT_EQ(Sound::Music(), "MusicLoop");
    Sound::SetMusic(""); // no GameSounds: the music is off
    level.SetActive(true);
    EXPECT_EQ(Sound::Music(), "");
}

TEST_F(GameSoundsTest, MoneyCollectedInARowClimbsInPitchAndStartsLowAgainAfterAPause) {
    std::vector<int> steps;
    auto collect = [&](int frames) {
        for (int i = 0; i < frames; ++i)
            s.scene.Step(1.f / 60.f);
        Core::MoneyStreak::RaiseMoneyCollected();
        // Read straight after raising, so the last entry is the event just raised.
        steps.push_back(Sound::Raised().back().step);
    };
    for (int i = 0; i < 4; ++i)
        collect(6); // 0.1 s apart
    // 60 frames make one second, long enough to end the streak: the step falls from 3 to 0, and
    // the next one 0.1 s later is 1.
    collect(60);    // after a second
    collect(6);
    EXPECT_EQ(steps, (std::vector<int>{0, 1, 2, 3, 0, 1}));
}

TEST(SoundMixerTest, CoolDownVoicesAndLimitEachHoldAPlay) {
    SoundMixer mixer;
    std::string error;
    ASSERT_TRUE(mixer.Load(CINEMA_ASSETS_DIR "/audio/sounds.json", error)) << error;
    const auto& coin = *mixer.Event(Names::MoneyCollected);
    // Within the cool-down: refused; after it: admitted, and a higher step picks a higher clip.
    ASSERT_NE(mixer.Admit({Names::MoneyCollected, 0, 0.0}, 0.0), nullptr);
    // The event's own time stays 0.0 in these calls; the second argument is what moves the
    // cool-down on.
    EXPECT_EQ(mixer.Admit({Names::MoneyCollected, 0, 0.0}, coin.cooldown * 0.5), nullptr);
    const SoundClip* up = mixer.Admit({Names::MoneyCollected, 3, 0.0}, coin.cooldown * 1.01);
    ASSERT_NE(up, nullptr);
    // Compares addresses: the mixer hands out the clip held in its bank, and step 3 is the fourth
    // clip.
    EXPECT_EQ(up, &coin.steps[3]);
    // A step past the end takes the last clip. The time is again 1.01 cool-downs after the
    // previous play, so the cool-down does not refuse it.
    EXPECT_EQ(mixer.Admit({Names::MoneyCollected, 99, 0.0}, coin.cooldown * 2.02), &coin.steps.back());
    EXPECT_EQ(mixer.Admit({"NoSuchSound", 0, 0.0}, 1.0), nullptr);
    Sound::SetEffectsOn(false);
    EXPECT_EQ(mixer.Admit({Names::ItemPickedUp, 0, 0.0}, 5.0), nullptr);
    // The switch is static, so it must be on again for the plays below and for later tests.
    Sound::SetEffectsOn(true);
    // Many different events at once: never more voices than the limit.
    double t = 10.0;
    // All plays share one moment, so no voice can end between them. Single results are ignored,
    // since many are expected to be refused.
    for (int round = 0; round < 3; ++round)
        for (const auto& [name, settings] : mixer.Events())
            mixer.Admit({name, 0, t}, t);
    EXPECT_LE(mixer.ActiveVoices(t), mixer.VoiceLimit());
}

TEST(SoundMixerTest, ABrokenBankNamesTheFileAndTheFault) {
    const std::string dir = ::testing::TempDir();
    const std::string path = dir + "/bank.json";
    // Ogg files broken in two ways: only the capture pattern, and the shipped music cut inside its headers.
    auto write = [&](const std::string& name, const std::string& bytes) {
        // Binary mode and an explicit size keep the bytes as they are, including zeros and line
        // breaks.
        std::FILE* f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    };
    write("bare.ogg", "OggS");
    std::ifstream music(CINEMA_ASSETS_DIR "/audio/music_tier1.ogg", std::ios::binary);
    std::string head(600, '\0');
    // Fails the test if the music file has fewer than 600 bytes, as the cut file would then not be
    // the intended one.
    ASSERT_TRUE(music.read(head.data(), static_cast<std::streamsize>(head.size())));
    write("cut.ogg", head);
    // Each pair is a bank's text and a part of the message it must give. The fourth bank names
    // itself as a sound, a file that exists but holds no audio.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"{ not json", "bank.json"},
             {R"({"events": {"A": {"files": []}}})", "/events/A/files"},
             {R"({"events": {"A": {"files": ["missing.wav"]}}})", "missing.wav"},
             {R"({"events": {"A": {"files": ["bank.json"]}}})", "neither a WAV nor an Ogg Vorbis file"},
             {R"({"music": {"M": {"file": "bare.ogg"}}})", "bare.ogg: the Ogg file is cut short"},
             {R"({"music": {"M": {"file": "cut.ogg"}}})",
              "cut.ogg: the Ogg Vorbis file has no sample rate or length"},
             {R"({"voiceLimit": "many"})", "voiceLimit: expected a number"}}) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fputs(text.c_str(), f);
        std::fclose(f);
        SoundMixer mixer;
        std::string error;
        EXPECT_FALSE(mixer.Load(path, error)) << text;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // A failed load must leave no events behind, even where the fault lies in the music or the
        // voice limit.
        EXPECT_TRUE(mixer.Events().empty());
    }
}

} // namespace
