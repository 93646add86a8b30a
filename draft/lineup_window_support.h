#pragma once
// What the lineup, optimizer and report windows share: the request for a
// lineup's name and the test whether a change notice takes a team away.

#include <cstdint>
#include <string>

#include "framework/input_dialog.h"

namespace kt {

class TLineupList;
class TOrgNode;
class TTeam;

// One field "&Name" of at most 20 characters, required, tested against
// `list` (`ownIndex` the lineup it names now, -1 none).
TInputRequest LineupNameRequest(std::string caption, std::string text, bool mayOverwrite,
                                int ownIndex, const TLineupList* list);

// Whether wm_DataChanged (kind, node) says that `team` is about to go: the
// team itself, or its division, league or organization, about to be deleted.
bool TeamAboutToGo(const TTeam* team, int kind, const TOrgNode* node);

}  // namespace kt
