#pragma once
// The main window's preferences in section DRAFT of KT_BB.INI: fonts, how
// report windows are arranged, backdrop, start maximized, save on exit.

#include "draft/model/draft_settings.h"
#include "framework/print_font_setting.h"
#include "framework/window_preferences.h"

namespace kt {

// The preferences of the frame, the screen font measured; the print font's
// setting is read into `printFont`, to be measured when it is needed.
TWindowPreferences ReadDraftPreferences(TPrintFontSetting& printFont);
// With save-on-exit: the preferences and the placement; always SaveOnExit.
void SaveDraftPreferences(const TWindowPreferences& prefs, const TFramePlacement& placement);

}  // namespace kt
