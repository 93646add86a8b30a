/*
 * Puts the player list of an organization into a window of its own. List, sorting, searching and
 * saving come from TPlayerListWindow; added here are the layout and the reaction to changes of the
 * organization.
 */
#include "draft/player_list_edit.h"

#include <algorithm>

#include "data/organization.h"
#include "draft/draft_messages.h"
#include "draft/model/draft_texts.h"
#include "framework/column_header.h"

namespace kt {

TPlayerListEdit::TPlayerListEdit(TDraftMainWindow* frame, TOrganization* org,
                                 std::string_view title)
    : TPlayerListWindow(frame, title, "MENUPLAYEREDIT", 5, 49319), org_(org) {
  OnMessage(wm_DataChanged, &TPlayerListEdit::WMDataChanged);
}

TPlayerListEdit::~TPlayerListEdit() = default;

const TObject* TPlayerListEdit::GetSubject() { return org_; }
TDataDisk* TPlayerListEdit::GetDataDisk() { return org_ ? org_->DataDisk() : nullptr; }

void TPlayerListEdit::ArrangeControls() {
  // A size message can arrive before the font is measured or ShowPlayers has set nameWidth_; a
  // layout would have no widths to work with.
  if (CharHeight() <= 0 || CharWidth() <= 0 || nameWidth_ <= 0) return;
  pageRows_ = LayoutHeaderAndList(header_, list_, CharHeight() + 2, 0);
  SetColumns();
  Invalidate();
}

bool TPlayerListEdit::UpdateMenuState(int command, std::string& text, int maxLength,
                                      int& checkState, bool& checkWanted) {
  // This window is already the player view the command leads to.
  if (command == cm_JumpViewPlayers) return false;
  return TPlayerListWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

void TPlayerListEdit::WMDataChanged(TMessage& msg) {
  auto* node = msg.LParamAs<TOrgNode>();
  // Only news of the organization itself counts, not of its leagues, divisions or teams.
  if (!node || !org_ || node->NodeType() != ntOrganization || !SameNode(node, org_)) return;
  if (msg.wParam == dcRenamed) SetCaption(PlayerListEditTitle(*org_));
  else if (msg.wParam == dcAboutToDelete) ShutDownWindow();
}

}  // namespace kt
