/*
 * Builds the dialog request for a lineup's name by filling the first input field; running the
 * dialog is left to the caller.
 */
#include "draft/lineup_window_support.h"

#include "data/lineup_list.h"

namespace kt {

TInputRequest LineupNameRequest(std::string caption, std::string text, bool mayOverwrite,
                                int ownIndex, const TLineupList* list) {
  TInputRequest request;
  request.caption = std::move(caption);
  request.noun = "lineup";
  TInputField& f = request.fields[0];
  f.text = std::move(text);
  f.maxLength = 20;
  f.label = "&Name";
  f.fieldNoun = "name";
  f.required = true;
  f.mayOverwrite = mayOverwrite;
  // Narrowed to 16 bits; the -1 that stands for no lineup survives the cast.
  f.ownIndex = static_cast<std::int16_t>(ownIndex);
  f.namedList = list;
  return request;
}

}  // namespace kt
