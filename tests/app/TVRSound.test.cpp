/*
 * Checks which calls the sound object makes on the audio engine, using a recording backend instead
 * of real playback. A cue name goes through the resource manager to a file name and then to either
 * the music channel or an effect. The fixture maps each cue to a predictable file, so the recorded
 * calls can be compared directly. Effects are followed by the id they were given when started,
 * music by the state of its one channel.
 */
#include "app/TVRSound.h"

#include <gtest/gtest.h>

#include <map>

#include "TestSupport.h"
#include "app/TVRResourceManager.h"
#include "engine/AudioEngine.h"
#include "engine/AudioRecordingBackend.h"
#include "engine/FileUtils.h"

namespace {

using Kind = eng::AudioCall::Kind;
using testing_support::TempDir;

// The first two cues belong to the music channel, the other eleven are effects. A cue left out
// here has no mapping, so its preload and play checks would fail.
const char* const kCues[] = {"gameBackground", "light1",     "background", "button_click", "freespin_sound",
                             "jackpot",        "light2",     "light3",     "winning",      "spin",
                             "note",           "spin_click", "stop"};

class TVRSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = eng::FileUtils::instance().searchPaths();
        // The list is written out by hand; no sound files are created, since the recorder needs
        // only their names.
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
        for (const char* cue : kCues)
            xml += std::string("<key>") + cue + "</key><string>snd/" + cue + ".ogg</string>\n";
        xml += "</dict>\n</plist>\n";
        ASSERT_TRUE(eng::FileUtils::writeFile(dir_.file("ImageFileMapping.plist"), xml));
        // Order matters from here on: the path before the name table, which loads its list when
        // built, and the engine reset before the sound object, whose constructor already sets
        // volumes and preloads files. Resetting later would wipe the calls that the first test
        // reads.
        eng::FileUtils::instance().setSearchPaths({dir_.path()});
        names_ = eng::adopt(new TVRResourceManager());
        eng::AudioEngine::instance().reset();
        sound_ = eng::adopt(new TVRSound(names_.get()));
    }
    void TearDown() override {
        sound_.reset();
        eng::AudioEngine::instance().reset();
        eng::FileUtils::instance().setSearchPaths(saved_);
    }
    eng::AudioRecordingBackend& rec() { return *eng::AudioEngine::instance().recorder(); }
    // Must match the file names written in SetUp(): "spin" gives snd/spin.ogg.
    static std::string file(const char* cue) { return std::string("snd/") + cue + ".ogg"; }

    TempDir dir_;
    std::vector<std::string> saved_;
    eng::RefPtr<TVRResourceManager> names_;
    eng::RefPtr<TVRSound> sound_;
};

TEST_F(TVRSoundTest, ConstructionSetsVolumesAndPreloadsEveryCueInOrder) {
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(rec().effectsVolume(), 0.3f);
    std::vector<std::string> music, effects;
    // Music and effects are collected separately, so this checks the order within each kind but
    // not between the two.
    for (const auto& c : rec().callsOf(Kind::PreloadMusic)) music.push_back(c.file);
    for (const auto& c : rec().callsOf(Kind::PreloadEffect)) effects.push_back(c.file);
    EXPECT_EQ(music, (std::vector<std::string>{file("gameBackground"), file("light1")}));
    std::vector<std::string> expected;
    for (const char* cue : {"background", "button_click", "freespin_sound", "jackpot", "light2", "light3",
                            "winning", "spin", "note", "spin_click", "stop"}) {
        expected.push_back(file(cue));
    }
    EXPECT_EQ(effects, expected);
    // Preloading must not count as playing.
    EXPECT_FALSE(sound_->isPlaySound());
}

TEST_F(TVRSoundTest, EveryEffectCueWithItsLoopFlag) {
    // Pointers to members let one loop run every effect method. The looping cues are light2,
    // light3 and spin, which go on until they are stopped; the others end by themselves.
    struct Cue {
        void (TVRSound::*play)();
        const char* cue;
        bool loop;
    } cues[] = {
        {&TVRSound::playSoundBackground, "background", false},
        {&TVRSound::playButtonClickSound, "button_click", false},
        {&TVRSound::playFreeSpinSound, "freespin_sound", false},
        {&TVRSound::playJackPotSound, "jackpot", false},
        {&TVRSound::playLight2Sound, "light2", true},
        {&TVRSound::playLight3Sound, "light3", true},
        {&TVRSound::playWinSound, "winning", false},
        {&TVRSound::playSoundNote, "note", false},
        {&TVRSound::playSoundSpin, "spin", true},
        {&TVRSound::playSoundSpinClick, "spin_click", false},
        {&TVRSound::playSoundStop, "stop", false},
    };
    for (const Cue& c : cues) {
        // Without this the count of one play per cue would include the rows before it.
        rec().clearCalls();
        (sound_.get()->*c.play)();
        auto plays = rec().callsOf(Kind::PlayEffect);
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(plays.size(), 1u) << c.cue;
        EXPECT_EQ(plays[0].file, file(c.cue));
        EXPECT_EQ(plays[0].loop, c.loop) << c.cue;
        EXPECT_FLOAT_EQ(plays[0].pitch, 1.0f);
        EXPECT_FLOAT_EQ(plays[0].pan, 0.0f);
        EXPECT_FLOAT_EQ(plays[0].gain, 1.0f);
        // An effect must leave the music channel alone, or it would replace the game music.
        EXPECT_TRUE(rec().callsOf(Kind::PlayMusic).empty()) << c.cue;
    }
}

TEST_F(TVRSoundTest, StopsHitTheEffectTheyStarted) {
    // Pairs each play method with its own stop. A stop has to remember the id its play was given,
    // because the engine stops effects by id and not by file name.
    struct Pair {
        void (TVRSound::*play)();
        void (TVRSound::*stop)();
    } pairs[] = {
        {&TVRSound::playSoundBackground, &TVRSound::stopSoundBackground},
        {&TVRSound::playFreeSpinSound, &TVRSound::stopFreeSpinSound},
        {&TVRSound::playJackPotSound, &TVRSound::stopJackPotSound},
        {&TVRSound::playLight2Sound, &TVRSound::stopLight2Sound},
        {&TVRSound::playLight3Sound, &TVRSound::stopLight3Sound},
        {&TVRSound::playWinSound, &TVRSound::stopWinSound},
        {&TVRSound::playSoundSpin, &TVRSound::stopSoundSpin},
    };
    for (const Pair& p : pairs) {
        (sound_.get()->*p.play)();
        // Taken straight after the play, while the newest recorded effect is still the one under
        // test. The button click that follows gets a newer id, so a stop that simply ended the
        // latest effect would fail here.
        unsigned id = rec().callsOf(Kind::PlayEffect).back().id;
        sound_->playButtonClickSound();  // another effect in between
        (sound_.get()->*p.stop)();
        auto stops = rec().callsOf(Kind::StopEffect);
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops.back().id, id);
        EXPECT_EQ(rec().liveEffects().count(id), 0u);
    }
    // Stopping what already ended, or never started, does nothing harmful.
    eng::RefPtr<TVRSound> fresh = eng::adopt(new TVRSound(names_.get()));
    fresh->stopWinSound();
    fresh->stopSoundSpin();
    sound_->stopWinSound();

    // Two looping effects and the game music run together, so the next call has something to end
    // on the effect side and something it must spare on the music side.
    sound_->playSoundSpin();
    sound_->playLight2Sound();
    sound_->playSoundGameBackground();
    sound_->stopAllSound();
    EXPECT_TRUE(rec().liveEffects().empty());
    EXPECT_TRUE(eng::AudioEngine::instance().isMusicPlaying());  // the music keeps playing
}

TEST_F(TVRSoundTest, MusicChannel) {
    sound_->playSoundGameBackground();
    EXPECT_EQ(rec().musicFile(), file("gameBackground"));
    EXPECT_TRUE(rec().musicLoops());
    EXPECT_FLOAT_EQ(rec().musicVolume(), 0.3f);
    EXPECT_TRUE(sound_->isPlaySound());

    // "light1" replaces the game music; stopping it leaves no music.
    sound_->playLight1Sound();
    // There is one music channel, so starting light1 needs no stop of the game music first.
    EXPECT_EQ(rec().musicFile(), file("light1"));
    EXPECT_TRUE(rec().musicLoops());
    sound_->stopLight1Sound();
    EXPECT_FALSE(eng::AudioEngine::instance().isMusicPlaying());
    // Stopping light1 keeps its loaded data, whereas stopping the game music further down releases
    // it; the flag is the only difference between the two recorded stops.
    EXPECT_FALSE(rec().callsOf(Kind::StopMusic).back().releaseData);

    sound_->playSoundGameBackground();
    sound_->pauseSoundGameBackground();
    // The flag follows the sound object's own pause, while the engine keeps the track loaded and
    // merely paused, so it can be continued.
    EXPECT_FALSE(sound_->isPlaySound());
    EXPECT_TRUE(rec().isMusicPaused());
    // This goes to the engine directly, without passing through the sound object.
    eng::AudioEngine::instance().resumeMusic();  // the platform's resume continues it
    EXPECT_TRUE(eng::AudioEngine::instance().isMusicPlaying());

    sound_->stopSoundGameBackground();
    EXPECT_FALSE(sound_->isPlaySound());
    EXPECT_TRUE(rec().callsOf(Kind::StopMusic).back().releaseData);
    EXPECT_FALSE(eng::AudioEngine::instance().isMusicPlaying());
}

// Written without the fixture, which would map every cue. The empty directory gives a manager with
// no names, so this test has to save and restore the search paths itself.
TEST(TVRSoundUnmapped, AMissingCueIsLoggedAndSilent) {
    TempDir dir;
    auto saved = eng::FileUtils::instance().searchPaths();
    eng::FileUtils::instance().setSearchPaths({dir.path()});
    eng::AudioEngine::instance().reset();
    {
        testing_support::LogCapture log;
        eng::RefPtr<TVRResourceManager> empty = eng::adopt(new TVRResourceManager());
        eng::RefPtr<TVRSound> sound = eng::adopt(new TVRSound(empty.get()));
        sound->playSoundSpin();
        // A stop after a play that found no file must be harmless too, as callers do not know
        // whether the cue was mapped.
        sound->stopSoundSpin();
        sound->playSoundGameBackground();
        EXPECT_TRUE(log.contains("SOUND: no file mapped for the cue \"spin\""));
        EXPECT_TRUE(eng::AudioEngine::instance().recorder()->callsOf(Kind::PlayEffect).empty());
    }
    eng::AudioEngine::instance().reset();
    eng::FileUtils::instance().setSearchPaths(saved);
}

}  // namespace
