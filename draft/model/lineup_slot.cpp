/*
 * Maps position codes to fixed texts: code 1 reads index 0, code 10 index 9.
 */
#include "draft/model/lineup_slot.h"

namespace kt::draft {

const char* PositionAbbreviation(int position) {
  static const char* const kNames[] = {"P", "C", "1B", "2B", "3B", "SS", "LF", "CF", "RF", "DH"};
  return position >= 1 && position <= 10 ? kNames[position - 1] : "";
}

}  // namespace kt::draft
