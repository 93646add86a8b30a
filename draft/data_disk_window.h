#pragma once
// The data-disk window: the organizations of one data disk with their
// numbers of leagues, divisions and teams and their state; organizations
// are added, copied, deleted and renamed here, and opened with Enter.

#include <vector>

#include "draft/data_child_window.h"

namespace kt {

class TColumnHeader;
class TOwnerDrawList;

class TDataDiskEditWindow : public TDataChildWindow {
 public:
  TDataDiskEditWindow(TDraftMainWindow* frame, TDataDisk* disk, std::string_view title);
  ~TDataDiskEditWindow() override;

  std::string GetClassName() const override { return "QJDataDiskEdit"; }
  void SetupWindow() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void SizeToParent() override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TDataDisk* GetDataDisk() override { return disk_; }
  TOrganization* GetOrganization() override;

  void Fill();
  void Layout();
  TOwnerDrawList* List() const { return list_; }
  TColumnHeader* Header() const { return header_; }
  const std::vector<TOrganization*>& Shown() const { return shown_; }
  int NameColumnWidth() const { return nameWidth_; }

  void AddOrganization();
  void DeleteOrganization();

 private:
  void WMSizeWindow(TMessage& msg);
  void WMSetFocusWindow(TMessage& msg);
  void WMDrawItem(TMessage& msg);
  void WMDataChanged(TMessage& msg);
  void WMDataDiskSaved(TMessage& msg);
  void ListNotify(TMessage& msg);
  void Enter();

  TColumnHeader* header_;
  int nameWidth_ = 0;
  TDataDisk* disk_;
  TOwnerDrawList* list_;
  std::vector<TOrganization*> shown_;
  int pageRows_ = 1;
};

}  // namespace kt
