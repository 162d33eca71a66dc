#pragma once
#include <functional>

// The way out of a battle popup (a result, or the pause's restart and quit): through an
// interstitial when one is ready, behind the short loading panel, whose answer, whatever it is,
// leads on; at once otherwise. `location` names the popup in the ad reports.
void ExitThroughInterstitial(const char* location, std::function<void()> wayOut);
