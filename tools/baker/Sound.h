#pragma once
// Synthesised sound cues and music loops: 16-bit PCM mono WAV at 22050 Hz.
#include <string>

namespace baker {

// Writes dir/<cue>.wav for a known cue name (an unknown one gets a short
// neutral blip and a warning). False on a write failure.
bool bakeSound(const std::string& dir, const std::string& cue);

}  // namespace baker
