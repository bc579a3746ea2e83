/*
 * Synthesises sound cues in code and writes them as WAV files. bakeSound picks a recipe by cue
 * name, makes a silent Track of the cue's length, lets the tone and noise helpers mix into it, and
 * hands it to writeWav, which scales, converts and saves it. The helpers take start times in
 * seconds and add to what is already there, so layers can overlap. Noise comes from fixed seeds,
 * so it does not change from run to run.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "Fonts.h"

namespace baker {
namespace {

constexpr int kRate = 22050;

// Mono mix buffer whose length is fixed at construction; a fraction of a sample is cut off, so
// 0.05 s gives 1102. Values may go beyond 1 while mixing, since writeWav scales them at the end.
struct Track {
    std::vector<float> s;
    bool loop = false;
    explicit Track(double seconds, bool looping = false) : s(size_t(seconds * kRate), 0.f), loop(looping) {}
    // Adds v at sample i; a looping track wraps tails around to its start.
    void add(long i, float v) {
        long n = long(s.size());
        if (i < 0) return;
        // A one-shot drops what runs past its end. In a 1 s loop, sample 22060 lands on 10, so a
        // note's tail sounds under the start when the loop repeats.
        if (i >= n) {
            if (!loop) return;
            i %= n;
        }
        s[size_t(i)] += v;
    }
};

// Repeatable noise from a linear congruential generator that relies on 32-bit unsigned wraparound.
// The 16 bits above the lowest 8 map to -1 up to just under 1: 0 gives -1 and 32768 gives 0.
struct Noise {
    uint32_t state;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float((state >> 8) & 0xffff) / 32768.f - 1.f;
    }
};

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880 Hz.
double midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// A bell-like tone: a few inharmonic partials with exponential decay.
void bell(Track& t, double start, double freq, double dur, double gain) {
    long a = long(start * kRate), n = long(dur * kRate);
    for (long i = 0; i < n; ++i) {
        // The rise over the first 2.5 ms avoids a click at the start. The decay reaches exp(-5),
        // under 1% of the peak, by the end of the note, so cutting it there is barely heard.
        double x = double(i) / kRate, env = std::exp(-x * 5.0 / dur) * std::min(1.0, x * 400);
        double v = std::sin(2 * M_PI * freq * x) +
                   0.45 * std::sin(2 * M_PI * freq * 2.76 * x) * std::exp(-x * 8) +
                   0.25 * std::sin(2 * M_PI * freq * 5.4 * x) * std::exp(-x * 14);
        t.add(a + i, float(v * env * gain));
    }
}

// A soft plucked tone (saw-ish partials, fast decay).
void pluck(Track& t, double start, double freq, double dur, double gain) {
    long a = long(start * kRate), n = long(dur * kRate);
    for (long i = 0; i < n; ++i) {
        double x = double(i) / kRate, env = std::exp(-x * 4.0 / dur) * std::min(1.0, x * 300);
        double v = 0;
        // Harmonic h is weighted by 1 / (0.7 * h * h + 0.3): 1 for the first, about 0.32 for the
        // second, 0.06 for the fifth.
        for (int h = 1; h <= 5; ++h) v += std::sin(2 * M_PI * freq * h * x) / (h * h * 0.7 + 0.3);
        t.add(a + i, float(v * env * gain * 0.6));
    }
}

// A sustained pad with slow attack and release.
void pad(Track& t, double start, double freq, double dur, double gain) {
    long a = long(start * kRate), n = long(dur * kRate);
    for (long i = 0; i < n; ++i) {
        double x = double(i) / kRate;
        // Fades in over 80 ms and out over the last 150 ms, so a note shorter than 0.23 s does not
        // reach full level.
        double env = std::min(1.0, x / 0.08) * std::min(1.0, (dur - x) / 0.15);
        double v = std::sin(2 * M_PI * freq * x) + 0.3 * std::sin(2 * M_PI * freq * 2 * x) +
                   0.15 * std::sin(2 * M_PI * freq * 3.003 * x);
        t.add(a + i, float(v * std::max(0.0, env) * gain));
    }
}

void noiseBurst(Track& t, double start, double dur, double gain, double brightness, uint32_t seed) {
    Noise nz{seed};
    long a = long(start * kRate), n = long(dur * kRate);
    float lp = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / kRate, env = std::exp(-x * 6.0 / dur);
        // One-pole low-pass: lp moves towards fresh noise by the brightness fraction. At 1 the
        // noise would pass unchanged; 0.35 sounds much duller.
        lp += float(brightness) * (nz.next() - lp);
        t.add(a + i, float(lp * env * gain));
    }
}

void kick(Track& t, double start, double gain) {
    long a = long(start * kRate), n = long(0.25 * kRate);
    double phase = 0;
    for (long i = 0; i < n; ++i) {
        double x = double(i) / kRate, f = 50 + 90 * std::exp(-x * 30);
        // Phase is summed step by step because the pitch falls from 140 Hz towards 50 Hz; sin(2 pi
        // f x) with a changing f would give the wrong pitch.
        phase += 2 * M_PI * f / kRate;
        t.add(a + i, float(std::sin(phase) * std::exp(-x * 12) * gain));
    }
}

bool writeWav(const std::string& path, const Track& t) {
    float peak = 0;
    for (float v : t.s) peak = std::max(peak, std::fabs(v));
    // Brings the loudest sample to 85% of full range, so the gains in a cue set the balance
    // between its layers, not the final volume. A silent track gets scale 0, which avoids dividing
    // by zero.
    float scale = peak > 0 ? 0.85f / peak : 0;
    std::vector<int16_t> pcm(t.s.size());
    for (size_t i = 0; i < t.s.size(); ++i) pcm[i] = int16_t(std::lround(t.s[i] * scale * 32767));
    uint32_t dataBytes = uint32_t(pcm.size() * 2);
    std::string h = "RIFF";
    // Shifts emit the low byte first, as WAV needs, whatever the host's byte order.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) h += char((v >> (8 * i)) & 0xff);
    };
    auto u16 = [&](uint16_t v) {
        h += char(v & 0xff);
        h += char(v >> 8);
    };
    // The RIFF size counts what follows this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for
    // the data chunk's header, then the samples.
    u32(36 + dataBytes);
    h += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    h += "data";
    u32(dataBytes);
    std::ofstream out(path, std::ios::binary);
    out.write(h.data(), std::streamsize(h.size()));
    for (int16_t v : pcm) {
        char b[2] = {char(v & 0xff), char((uint16_t(v) >> 8) & 0xff)};
        out.write(b, 2);
    }
    return bool(out);
}

// Chord roots and qualities of an eight-bar loop: I vi IV V, twice.
void musicLoop(Track& t, double bpm, int bars, double key, int style) {
    double beat = 60.0 / bpm;
    // Semitones from key, root first: with key 60 the second row is 57, 60, 64, an A minor chord.
    const int prog[4][3] = {{0, 4, 7}, {-3, 0, 4}, {-7, -3, 0}, {-5, -1, 2}};
    const int melody[2][8] = {{12, 16, 19, 16, 14, 12, 16, 19}, {19, 16, 12, 14, 16, 19, 21, 19}};
    for (int bar = 0; bar < bars; ++bar) {
        const int* ch = prog[bar % 4];
        double t0 = bar * 4 * beat;
        for (int k = 0; k < 3; ++k) pad(t, t0, midi(key + ch[k]), 4 * beat, 0.10);
        for (int b = 0; b < 4; ++b) {
            pluck(t, t0 + b * beat, midi(key - 12 + ch[0]), beat * 0.9, 0.35);
            kick(t, t0 + b * beat, b % 2 == 0 ? 0.5 : 0.3);
            noiseBurst(t, t0 + (b + 0.5) * beat, 0.06, 0.12, 0.9, 77u + bar * 4 + b);
        }
        int steps = style == 0 ? 8 : 16;
        for (int s = 0; s < steps; ++s) {
            double at = t0 + s * 4 * beat / steps;
            // The chord nudges the melody by -2 to 2 semitones, as % keeps the sign (-5 % 3 is
            // -2). The arpeggio plays the chord one octave up for three steps, then two octaves up
            // for three.
            int note =
                style == 0 ? melody[(bar / 4) % 2][s] + ch[s % 3] % 3 : ch[s % 3] + 12 * (1 + (s / 3) % 2);
            bell(t, at, midi(key + note), style == 0 ? beat * 1.2 : beat * 0.6, style == 0 ? 0.22 : 0.14);
        }
    }
}

}  // namespace

bool bakeSound(const std::string& dir, const std::string& cue) {
    std::string path = dir + "/" + cue + ".wav";
    if (cue == "gameBackground") {
        Track t(12.0, true);  // 8 bars at 160 bpm
        musicLoop(t, 160, 8, 60, 0);
        return writeWav(path, t);
    }
    if (cue == "light1") {
        Track t(8.0, true);  // 4 bars at 120 bpm
        musicLoop(t, 120, 4, 65, 1);
        return writeWav(path, t);
    }
    if (cue == "button_click") {
        Track t(0.08);
        bell(t, 0, 1760, 0.06, 0.6);
        noiseBurst(t, 0, 0.015, 0.5, 0.8, 3);
        return writeWav(path, t);
    }
    if (cue == "spin_click") {
        Track t(0.05);
        noiseBurst(t, 0, 0.03, 0.8, 0.6, 5);
        bell(t, 0, 2400, 0.03, 0.3);
        return writeWav(path, t);
    }
    if (cue == "stop") {
        Track t(0.3);
        kick(t, 0, 0.9);
        noiseBurst(t, 0, 0.08, 0.6, 0.35, 9);
        bell(t, 0.005, 880, 0.12, 0.25);
        return writeWav(path, t);
    }
    if (cue == "spin") {
        Track t(1.0, true);  // 24 ratchet clicks a second over a hum: loops cleanly
        for (int i = 0; i < 24; ++i) noiseBurst(t, i / 24.0, 0.03, 0.5, 0.45, 11u + i);
        // Both hum tones run whole cycles in the one-second track, so the wave joins itself at the
        // seam; 96.5 Hz would click there.
        for (long i = 0; i < long(t.s.size()); ++i) {
            double x = double(i) / kRate;
            t.s[size_t(i)] += float(0.12 * std::sin(2 * M_PI * 96 * x) + 0.06 * std::sin(2 * M_PI * 193 * x));
        }
        return writeWav(path, t);
    }
    if (cue == "winning") {
        Track t(1.4);
        const int notes[] = {72, 76, 79, 84, 88};
        for (int i = 0; i < 5; ++i) bell(t, i * 0.1, midi(notes[i]), 0.7, 0.5);
        for (int i = 0; i < 10; ++i) bell(t, 0.5 + i * 0.07, midi(96 + (i % 3) * 4), 0.2, 0.15);
        return writeWav(path, t);
    }
    if (cue == "freespin_sound") {
        Track t(1.8);
        for (int i = 0; i < 12; ++i) bell(t, i * 0.07, midi(67 + i * 2), 0.5, 0.35);
        pad(t, 0.85, midi(79), 0.9, 0.25);
        pad(t, 0.85, midi(83), 0.9, 0.2);
        pad(t, 0.85, midi(86), 0.9, 0.2);
        return writeWav(path, t);
    }
    if (cue == "jackpot") {
        Track t(3.0);
        const int fanfare[] = {60, 64, 67, 72, 67, 72, 76, 79};
        for (int i = 0; i < 8; ++i) {
            pluck(t, i * 0.14, midi(fanfare[i]), 0.35, 0.5);
            bell(t, i * 0.14, midi(fanfare[i] + 12), 0.4, 0.25);
        }
        for (int k : {72, 76, 79, 84}) pad(t, 1.12, midi(k), 1.6, 0.18);
        Noise nz{1234};
        for (int i = 0; i < 40; ++i) {
            // Sparkles start between 1.0 and 2.8 s and last 0.15 s, so they end inside the track.
            // Time is drawn before pitch; swapping the two draws changes the sound.
            double at = 1.0 + (nz.next() + 1) * 0.9;
            bell(t, at, 2000 + (nz.next() + 1) * 1500, 0.15, 0.12);
        }
        return writeWav(path, t);
    }
    if (cue == "note") {
        Track t(0.4);
        bell(t, 0, midi(84), 0.35, 0.6);
        return writeWav(path, t);
    }
    if (cue == "background") {
        Track t(2.0);
        for (int k : {48, 55, 64}) pad(t, 0, midi(k), 2.0, 0.2);
        return writeWav(path, t);
    }
    if (cue == "light2" || cue == "light3") {
        Track t(1.0, true);
        // light2 steps through notes 84, 88, 92, 96 and light3 through 79, 82, 85, 88, twice per
        // loop. The last note runs past 1 s and wraps.
        int base = cue == "light2" ? 84 : 79;
        for (int i = 0; i < 8; ++i)
            bell(t, i / 8.0, midi(base + (i % 4) * (cue == "light2" ? 4 : 3)), 0.2, 0.3);
        return writeWav(path, t);
    }
    warnOnce(("baker: warning: unknown sound cue \"" + cue + "\"; writing a blip").c_str());
    Track t(0.1);
    bell(t, 0, 1000, 0.1, 0.5);
    return writeWav(path, t);
}

}  // namespace baker
