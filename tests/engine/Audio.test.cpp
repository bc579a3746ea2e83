/*
 * Checks the audio engine by driving it through its public calls and reading back what its
 * built-in recording backend noted. The engine is one instance shared by the tests, so the fixture
 * resets it before and after each of them and a test starts with an empty call log. Checks read
 * the engine's state, the recorder's state, or the ordered call list that trace() flattens into
 * strings. Bad values, effect id 0 and empty file names are dealt with before the backend sees
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "engine/AudioEngine.h"
#include "engine/AudioRecordingBackend.h"

using namespace eng;
using Kind = AudioCall::Kind;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { audio.reset(); }
    void TearDown() override { audio.reset(); }
    // Dereferences without a check, so it may be used only while the built-in recorder is
    // installed; once setBackend has put in another backend, recorder() is null.
    AudioRecordingBackend& rec() { return *audio.recorder(); }

    // Turns each recorded call into one line: the kind, then the file if there is one, then the
    // flag that matters for that kind. A looping playMusic of a.ogg becomes "playMusic a.ogg
    // loop", a stopMusic(true) becomes "stopMusic release".
    std::vector<std::string> trace() {
        std::vector<std::string> out;
        for (const auto& c : rec().calls()) {
            std::string s = AudioCall::kindName(c.kind);
            if (!c.file.empty()) s += " " + c.file;
            if (c.kind == Kind::PlayMusic || c.kind == Kind::PlayEffect) s += c.loop ? " loop" : " once";
            if (c.kind == Kind::StopMusic) s += c.releaseData ? " release" : " keep";
            out.push_back(s);
        }
        return out;
    }

    AudioEngine& audio = AudioEngine::instance();
};

}  // namespace

TEST_F(AudioTest, HeadlessByDefaultWithEveryCallRecorded) {
    ASSERT_NE(audio.recorder(), nullptr);
    EXPECT_TRUE(rec().calls().empty());
}

TEST_F(AudioTest, MusicChannelPlaysOneTrackAtATime) {
    audio.preloadMusic("sounds/game_bg.ogg");
    EXPECT_TRUE(rec().isMusicLoaded("sounds/game_bg.ogg"));
    EXPECT_FALSE(audio.isMusicPlaying());

    audio.playMusic("sounds/game_bg.ogg", true);
    EXPECT_TRUE(audio.isMusicPlaying());
    audio.playMusic("sounds/light1.ogg", true);  // replaces the track
    EXPECT_EQ(rec().musicFile(), "sounds/light1.ogg");

    audio.pauseMusic();
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(rec().isMusicPaused());
    audio.resumeMusic();
    EXPECT_TRUE(audio.isMusicPlaying());

    audio.stopMusic();  // keeps the data
    EXPECT_FALSE(audio.isMusicPlaying());
    EXPECT_TRUE(rec().isMusicLoaded("sounds/light1.ogg"));
    audio.playMusic("sounds/light1.ogg", false);
    audio.stopMusic(true);
    // Releasing drops the data of the current track alone; game_bg.ogg was preloaded earlier and
    // stays loaded.
    EXPECT_FALSE(rec().isMusicLoaded("sounds/light1.ogg"));
    EXPECT_TRUE(rec().isMusicLoaded("sounds/game_bg.ogg"));

    // A track that ended by itself is not playing; resume does not restart it.
    audio.playMusic("sounds/game_bg.ogg", false);
    rec().finishMusic();
    audio.resumeMusic();
    EXPECT_FALSE(audio.isMusicPlaying());

    // finishMusic leaves no entry here, as it stands for the track's end and not for an engine
    // call. The last resumeMusic is logged although it starts nothing.
    const std::vector<std::string> expected = {"preloadMusic sounds/game_bg.ogg",
                                               "playMusic sounds/game_bg.ogg loop",
                                               "playMusic sounds/light1.ogg loop",
                                               "pauseMusic",
                                               "resumeMusic",
                                               "stopMusic keep",
                                               "playMusic sounds/light1.ogg once",
                                               "stopMusic release",
                                               "playMusic sounds/game_bg.ogg once",
                                               "resumeMusic"};
    EXPECT_EQ(trace(), expected);
}

TEST_F(AudioTest, VolumesAreClampedAndHandedToANewBackend) {
    struct Case {
        // The order matters: NaN expects 0 because the -0.2 case just before it was clamped to 0
        // and that value is kept.
        float in, music;
    } cases[] = {{0.3f, 0.3f}, {1.5f, 1.0f}, {-0.2f, 0.0f}, {NAN, 0.0f} /* NaN keeps the last value */};
    for (const auto& c : cases) {
        audio.setMusicVolume(c.in);
        audio.setEffectsVolume(c.in);
        EXPECT_EQ(audio.getMusicVolume(), c.music) << c.in;
        EXPECT_EQ(rec().musicVolume(), c.music) << c.in;
        EXPECT_EQ(rec().effectsVolume(), c.music) << c.in;
    }

    audio.setMusicVolume(0.3f);
    audio.setEffectsVolume(0.6f);
    auto fresh = std::make_unique<AudioRecordingBackend>();
    AudioRecordingBackend* raw = fresh.get();
    // Installed as a plain backend: recorder() reports only the built-in stand-in.
    audio.setBackend(std::unique_ptr<AudioBackend>(std::move(fresh)));
    EXPECT_EQ(audio.recorder(), nullptr);
    EXPECT_EQ(raw->musicVolume(), 0.3f);
    EXPECT_EQ(raw->effectsVolume(), 0.6f);
    audio.playMusic("a.ogg", true);
    EXPECT_EQ(raw->musicFile(), "a.ogg");
}

TEST_F(AudioTest, EffectsHaveTheirOwnIdsAndStopIndependently) {
    audio.preloadEffect("sounds/spin.ogg");
    EXPECT_TRUE(rec().isEffectLoaded("sounds/spin.ogg"));
    audio.playMusic("sounds/game_bg.ogg", true);

    unsigned spin = audio.playEffect("sounds/spin.ogg", true);
    unsigned click = audio.playEffect("sounds/click.ogg", false, 1.5f, -0.5f, 0.25f);
    // Bad values in all three places: the pitch falls back to 1, the pan of 7 is clamped to 1 and
    // the NaN gain becomes 1.
    unsigned odd = audio.playEffect("sounds/stop.ogg", false, -3.0f, 7.0f, NAN);
    EXPECT_NE(spin, 0u);
    EXPECT_NE(click, spin);
    EXPECT_NE(odd, click);

    auto plays = rec().callsOf(Kind::PlayEffect);
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].id, spin);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_EQ(plays[0].pitch, 1.0f);
    EXPECT_EQ(plays[0].pan, 0.0f);
    EXPECT_EQ(plays[0].gain, 1.0f);
    EXPECT_FALSE(plays[1].loop);
    EXPECT_EQ(plays[1].pitch, 1.5f);
    EXPECT_EQ(plays[1].pan, -0.5f);
    EXPECT_EQ(plays[1].gain, 0.25f);
    EXPECT_EQ(plays[2].pitch, 1.0f) << "a pitch <= 0 would be silence or a backend fault";
    EXPECT_EQ(plays[2].pan, 1.0f);
    EXPECT_EQ(plays[2].gain, 1.0f);

    audio.stopEffect(click);
    audio.stopEffect(click);    // already stopped
    audio.stopEffect(987654u);  // never existed
    audio.stopEffect(0);        // "no effect" never reaches the backend
    // Three were started and click was stopped, so spin and odd remain; odd does not loop but
    // still counts, since the recorder ends nothing by itself. The three logged stops are click
    // twice and 987654.
    EXPECT_EQ(rec().liveEffects().size(), 2u);
    EXPECT_EQ(rec().callsOf(Kind::StopEffect).size(), 3u);

    audio.pauseAllEffects();
    EXPECT_TRUE(rec().liveEffects().at(spin).paused);
    audio.resumeAllEffects();
    EXPECT_FALSE(rec().liveEffects().at(spin).paused);

    audio.stopAllEffects();
    EXPECT_TRUE(rec().liveEffects().empty());
    EXPECT_TRUE(audio.isMusicPlaying()) << "stopping the effects leaves the music alone";

    audio.unloadEffect("sounds/spin.ogg");
    EXPECT_FALSE(rec().isEffectLoaded("sounds/spin.ogg"));
}

TEST_F(AudioTest, LongRunsKeepTheNewestCallsOnly) {
    const size_t total = AudioRecordingBackend::kMaxCalls + 10;
    // Ids start at 1 because stopEffect(0) is filtered out before the backend and would leave the
    // sum below one short. The last id then equals total.
    for (size_t i = 0; i < total; ++i) audio.stopEffect(static_cast<unsigned>(i + 1));
    EXPECT_LE(rec().calls().size(), AudioRecordingBackend::kMaxCalls);
    // Each call is either still held or counted as dropped, so the two add up to total whatever
    // number is dropped at a time.
    EXPECT_EQ(rec().calls().size() + rec().droppedCalls(), total);
    EXPECT_EQ(rec().calls().back().id, total);

    // Effects that are never stopped (nothing ends here) stay within the
    // mixer's channels; a looping one stays until it is stopped.
    unsigned loop = audio.playEffect("sounds/spin.ogg", true);
    unsigned last = 0;
    // More starts than channels, so old one-shots must make room. The looping effect is the oldest
    // of all and survives, and so does the newest click.
    for (size_t i = 0; i < 5000; ++i) last = audio.playEffect("sounds/click.ogg");
    EXPECT_EQ(rec().liveEffects().size(), AudioRecordingBackend::kMaxLiveEffects);
    EXPECT_EQ(rec().liveEffects().count(loop), 1u);
    EXPECT_EQ(rec().liveEffects().count(last), 1u);
}

TEST_F(AudioTest, MissingFileNamesAreRefusedWithALogLine) {
    testing_support::LogCapture logs;
    EXPECT_EQ(audio.playEffect(""), 0u);
    audio.playMusic("", true);
    audio.preloadEffect("");
    EXPECT_EQ(logs.count("AUDIO: "), 3u);
    EXPECT_TRUE(rec().calls().empty());
}
