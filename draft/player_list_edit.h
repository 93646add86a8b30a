#pragma once
// The View Players window of an organization: the player list on its own,
// for browsing the data disk's players, searches and saved player lists.

#include "draft/player_list_window.h"

namespace kt {

class TPlayerListEdit : public TPlayerListWindow {
 public:
  TPlayerListEdit(TDraftMainWindow* frame, TOrganization* org, std::string_view title);
  ~TPlayerListEdit() override;

  std::string GetClassName() const override { return "QJPlayerListEdit"; }
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  const TObject* GetSubject() override;
  TOrganization* GetOrganization() override { return org_; }
  TDataDisk* GetDataDisk() override;
  void ArrangeControls() override;

 private:
  void WMDataChanged(TMessage& msg);

  TOrganization* org_;
};

}  // namespace kt
