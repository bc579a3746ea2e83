#pragma once
// When the home screen asks the player to rate the game: on the builds whose
// run count is 15, 30, 60, 105, 165, … (15 × (c·(c − 1)/2 + 1)), the gaps
// growing by 15 each time.
namespace rules {

// True when the home screen built with this run count shows the rate prompt.
bool ratePromptDue(int runCount);

}  // namespace rules
