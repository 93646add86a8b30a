#pragma once
// What the lineup, optimizer and report windows share: the request for a
// lineup's name (and draft/model/edit_rules.h, whether a change notice takes
// a team away).

#include <cstdint>
#include <string>

#include "draft/model/edit_rules.h"
#include "framework/input_dialog.h"

namespace kt {

class TLineupList;

// One field "&Name" of at most 20 characters, required, tested against
// `list` (`ownIndex` the lineup it names now, -1 none).
TInputRequest LineupNameRequest(std::string caption, std::string text, bool mayOverwrite,
                                int ownIndex, const TLineupList* list);

}  // namespace kt
