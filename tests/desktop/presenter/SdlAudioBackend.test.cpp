// The SDL2_mixer backend on SDL's dummy audio driver (no sound card needed):
// music and effects play, pause and stop, each with its own volume; a file
// that cannot be opened is logged once and stays silent; no device at all is
// one log line and nothing else on stderr.
#include "desktop/presenter/SdlAudioBackend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "desktop/presenter/AudioDrivers.h"
#include "engine/FileUtils.h"

namespace {

// A short mono 16-bit WAV of a quiet tone.
std::string wav(int samples) {
    // Writes the low byte first, as WAV fields need, whatever the machine's own byte order. 22050
    // is 0x5622, so it becomes the bytes 22 56 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    std::string data;
    // A square wave with a period of 50 samples, which is 441 Hz at 22050 samples a second. The
    // cast to uint16_t turns -2000 into 63536, its two's complement form, which is how 16-bit WAV
    // stores signed samples.
    for (int i = 0; i < samples; ++i) data += u16(uint16_t((i % 50 < 25) ? 2000 : -2000));
    // The RIFF size counts what follows its own field: 36 header bytes plus the data. With 22050
    // samples the data is 44100 bytes, one second of sound, and the field holds 44136. The byte
    // rate 44100 is 22050 samples of 2 bytes, so it must change together with the sample rate or
    // width.
    return "RIFF" + u32(uint32_t(36 + data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) +
           u32(44100) + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

// The mixer volumes of the channels playing now, smallest first.
std::vector<int> playingVolumes() {
    std::vector<int> v;
    for (int ch = 0; ch < desktop::SdlAudioBackend::kChannels; ++ch) {
        // Passing -1 reads the volume without changing it. Mix_Playing also counts a paused
        // channel as playing.
        if (Mix_Playing(ch)) v.push_back(Mix_Volume(ch, -1));
    }
    // Sorted so that the expectations do not depend on which channel the mixer gave to which
    // effect.
    std::sort(v.begin(), v.end());
    return v;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this when audio starts, so it must be set before a test calls open().
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("click.wav"), wav(22050)));
        eng::FileUtils::instance().setSearchPaths({dir.path() + "/"});
    }
    void TearDown() override {
        eng::FileUtils::instance().reset();
        // The environment belongs to the whole process, so the choice of driver would otherwise
        // carry over into later tests.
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
    // Paused music has to count as not playing here, although Mix_PlayingMusic() itself still
    // reports paused music as active.
    EXPECT_FALSE(audio->isMusicPlaying());
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());

    // The first argument is the id that stopEffect() takes later; the last one is the effect's own
    // gain.
    EXPECT_TRUE(audio->playEffect(1, "click.wav", true, 1.0f, -0.5f, 1.0f));
    EXPECT_TRUE(audio->playEffect(2, "click.wav", false, 1.0f, 0.5f, 0.5f));
    audio->pauseAllEffects();
    audio->resumeAllEffects();
    audio->stopEffect(1);
    audio->stopEffect(99);  // never played: nothing happens
    audio->stopAllEffects();
    // Comes after stopAllEffects(), so no effect is still using the sound when it is dropped.
    audio->unloadEffect("click.wav");
    EXPECT_TRUE(audio->playEffect(3, "click.wav", false, 1.0f, 0.0f, 1.0f));  // loads again
}

TEST_F(SdlAudioTest, MusicAndEffectsKeepTheirOwnVolumesAndPauses) {
    auto audio = desktop::SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    audio->setMusicVolume(0.5f);
    audio->setEffectsVolume(0.25f);
    audio->playMusic("click.wav", true);
    // Each effect plays at the effects volume times its own gain.
    ASSERT_TRUE(audio->playEffect(1, "click.wav", true, 1.0f, 0.0f, 1.0f));
    // Both effects loop, so neither can run out while the test is still looking at its channel.
    ASSERT_TRUE(audio->playEffect(2, "click.wav", true, 1.0f, 0.0f, 0.5f));
    // The mixer's full volume is 128. Effects at 0.25 give 32 for gain 1 and 16 for gain 0.5;
    // music at 0.5 gives 64.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{16, 32}));
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);

    audio->pauseAllEffects();
    // With -1 the mixer returns the number of paused channels, here the two effects. Music is not
    // a channel and is left out of that count.
    EXPECT_EQ(Mix_Paused(-1), 2);
    EXPECT_TRUE(audio->isMusicPlaying());
    // Music is paused between the pause and the resume of the effects, to show that resuming the
    // effects does not wake it.
    audio->pauseMusic();
    audio->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_FALSE(audio->isMusicPlaying());

    // A new effects volume reaches the effects already playing, not the music.
    audio->setEffectsVolume(1.0f);
    // The gains are still applied to the new volume: 128 * 1.0 * 0.5 is 64 and 128 * 1.0 * 1.0 is
    // 128.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{64, 128}));
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    audio->stopEffect(2);
    // The effect with gain 0.5 had id 2, so the full-volume one is left.
    EXPECT_EQ(playingVolumes(), (std::vector<int>{128}));
    audio->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // The music has stayed paused through the stopping of the effects and can still be resumed.
    audio->resumeMusic();
    EXPECT_TRUE(audio->isMusicPlaying());
}

TEST_F(SdlAudioTest, UnreadableFilesAreLoggedOnceAndStaySilent) {
    // This file exists but holds no valid WAV, while missing.ogg below does not exist, so two
    // kinds of failure are covered.
    ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("broken.wav"), "RIFF nonsense"));
    auto audio = desktop::SdlAudioBackend::open();
    ASSERT_TRUE(audio);
    testing_support::LogCapture log;
    // The ids differ from round to round while the file stays the same, so the single log line is
    // tied to the file and not to the effect id.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(audio->playEffect(unsigned(i + 1), "broken.wav", false, 1.0f, 0.0f, 1.0f));
        audio->playMusic("missing.ogg", false);
    }
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_EQ(log.count("DESKTOP: AUDIO: cannot open effect \"broken.wav\""), 1u);
    EXPECT_EQ(log.count("DESKTOP: AUDIO: cannot open music \"missing.ogg\""), 1u);
}

TEST_F(SdlAudioTest, NoDeviceIsOneLogLine) {
    // Replaces the dummy driver from SetUp(). SDL then tries just the named driver and finds none.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing_support::LogCapture log;
    EXPECT_FALSE(desktop::SdlAudioBackend::open());
    EXPECT_EQ(log.count("DESKTOP: AUDIO: no audio device"), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(SdlAudioTest, ChosenDriversNeedACardForAlsaAndLeaveOutTheSilentOnes) {
    // The second argument of audioDriversToTry() says whether there is a sound card. Without one,
    // alsa and sndio drop out; disk and dummy are left out either way, and the rest keep their
    // order.
    const std::vector<std::string> sdl = {"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};
    EXPECT_EQ(desktop::audioDriversToTry(sdl, false),
              (std::vector<std::string>{"pulseaudio", "pipewire", "dsp"}));
    EXPECT_EQ(desktop::audioDriversToTry(sdl, true),
              (std::vector<std::string>{"pulseaudio", "alsa", "sndio", "pipewire", "dsp"}));

    EXPECT_FALSE(desktop::hasSoundCard(dir.file("no-such-dir")));
    ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("controlC0"), ""));
    EXPECT_FALSE(desktop::hasSoundCard(dir.path()));  // a card's control but no device
    // ALSA names playback devices pcmC<card>D<device>p. An empty file is enough here, so it is the
    // name that counts.
    ASSERT_TRUE(eng::FileUtils::writeFile(dir.file("pcmC0D0p"), ""));
    EXPECT_TRUE(desktop::hasSoundCard(dir.path()));
}

TEST_F(SdlAudioTest, NoDeviceOnThisMachineLeavesStderrQuiet) {
    // Undoes the choice made in SetUp(), so the backend has to look for a driver by itself.
    unsetenv("SDL_AUDIODRIVER");
    // Whatever the drivers print goes to stderr, which is caught in a file here.
    const std::string caught = dir.file("stderr.txt");
    int file = ::open(caught.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    // Flushed before the switch, so that text buffered earlier does not end up in the caught file.
    fflush(stderr);
    int saved = dup(2);
    // Swapping descriptor 2 itself also catches output from libraries that write past C++ streams.
    // The copy in saved is what brings the real stderr back.
    dup2(file, 2);
    close(file);
    std::unique_ptr<desktop::SdlAudioBackend> audio;
    testing_support::LogCapture log;
    audio = desktop::SdlAudioBackend::open();
    // Flushed again before the real stderr returns, or buffered noise would miss the file and the
    // check below.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    // Stands after stderr is restored, so leaving the test early cannot keep it redirected.
    if (audio) GTEST_SKIP() << "this machine has an audio device";
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.count("DESKTOP: AUDIO: no audio device"), 1u);
    std::string noise;
    eng::FileUtils::readFile(caught, noise);
    EXPECT_EQ(noise, "");
}

}  // namespace
