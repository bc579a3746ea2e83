// The SDL2_mixer backend on SDL's dummy audio driver (no sound card needed):
// music and effects play, pause and stop; a file that cannot be opened is
// logged once and stays silent; no device at all is one log line.
#include "desktop/SdlAudioBackend.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TestSupport.h"
#include "engine/FileUtils.h"

namespace {

// A short mono 16-bit WAV of a quiet tone.
std::string wav(int samples) {
    // WAV fields are little-endian, so the low byte goes first: u32(16) gives the bytes 16, 0, 0,
    // 0.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // A square wave: 25 samples at 2000, then 25 at -2000, which at 22050 samples a second makes
    // 441 Hz. The cast to uint16_t keeps the two's complement bits of the negative half.
    for (int i = 0; i < samples; ++i) data += u16(uint16_t((i % 50 < 25) ? 2000 : -2000));
    // The RIFF size leaves out its own first eight bytes: 4 for "WAVE", 24 for the fmt chunk and 8
    // for the data header make the 36. The byte rate of 44100 is 22050 samples of 2 bytes each.
    return "RIFF" + u32(uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when audio is initialised, so it has to be set before a test
        // calls open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("click.wav"), wav(22050)));
        eng::FileUtils::instance().setSearchPaths({dir.path() + "/"});
    }
    void TearDown() override {
        // The file utilities and the environment outlive the fixture, so both are put back for
        // whatever test runs next.
        eng::FileUtils::instance().reset();
        unsetenv("SDL_AUDIODRIVER");
    }
    testing_support::TempDir dir;
};

TEST_F(SdlAudioTest, MusicAndEffectsPlayPauseAndStop) {
    auto audio = desktop::SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    audio->setMusicVolume(0.5f);
    audio->setEffectsVolume(0.25f);
    audio->playMusic("click.wav", true);
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->pauseMusic();
    // Paused has to count as not playing, although SDL_mixer's own Mix_PlayingMusic still reports
    // a paused track as active.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());

    EXPECT_TRUE(audio->playEffect(1, "click.wav", true, 1.0f, -0.5f, 1.0f));
    EXPECT_TRUE(audio->playEffect(2, "click.wav", false, 1.0f, 0.5f, 0.5f));
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopEffect(1);
    audio->stopEffect(99);  // never played: nothing happens
    audio->stopAllEffects();
    audio->unloadEffect("click.wav");
    EXPECT_TRUE(audio->playEffect(3, "click.wav", false, 1.0f, 0.0f, 1.0f));  // loads again
}

TEST_F(SdlAudioTest, UnreadableFilesAreLoggedOnceAndStaySilent) {
    ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("broken.wav"), "RIFF nonsense"));
    auto audio = desktop::SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    testing_support::LogCapture log;
    // Each round uses a new effect id, so the single log line expected below has to be kept per
    // file, not per id.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio->playEffect(unsigned(i + 1), "broken.wav", false, 1.0f, 0.0f, 1.0f));
        audio->playMusic("missing.ogg", false);
    }
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(log.count("DESKTOP: AUDIO: cannot open effect \"broken.wav\""), 1u);
    EXPECT_EQ(log.count("DESKTOP: AUDIO: cannot open music \"missing.ogg\""), 1u);
}

TEST_F(SdlAudioTest, NoDeviceIsOneLogLine) {
    // Replaces the dummy driver chosen in SetUp; TearDown clears the variable either way.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing_support::LogCapture log;
    EXPECT_FALSE(desktop::SdlAudioBackend::open());
    EXPECT_EQ(log.count("DESKTOP: AUDIO: no audio device"), 1u);
    // The count above looks for one text; this one rules out further lines of any other kind.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
