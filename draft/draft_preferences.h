#pragma once
// The main window's preferences in section DRAFT of KT_BB.INI: fonts, how
// report windows are arranged, backdrop, start maximized, save on exit.

#include "draft/model/draft_settings.h"
#include "framework/window_preferences.h"

namespace kt {

// The preferences of the frame (fonts measured on the screen and printer).
TWindowPreferences ReadDraftPreferences();
// With save-on-exit: the preferences and the placement; always SaveOnExit.
void SaveDraftPreferences(const TWindowPreferences& prefs, const TFramePlacement& placement);

}  // namespace kt
