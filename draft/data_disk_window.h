#pragma once
// The data-disk window: the organizations of one data disk with their
// numbers of leagues, divisions and teams and their state; organizations
// are added, copied, deleted and renamed here, and opened with Enter.

#include <vector>

#include "draft/header_list_window.h"

namespace kt {

class TDataDiskEditWindow : public THeaderListWindow {
 public:
  TDataDiskEditWindow(TDraftMainWindow* frame, TDataDisk* disk, std::string_view title);
  ~TDataDiskEditWindow() override;

  std::string GetClassName() const override { return "QJDataDiskEdit"; }
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  void FontChanged() override;
  const TObject* GetSubject() override;
  TDataDisk* GetDataDisk() override { return disk_; }
  TOrganization* GetOrganization() override;

  void Fill();
  const std::vector<TOrganization*>& Shown() const { return shown_; }

  void AddOrganization();
  void DeleteOrganization();

 private:
  int RowCount() const override { return static_cast<int>(shown_.size()); }
  void DrawRow(TDC& dc, const TDrawItemStruct& dis, int row, bool focus) override;
  void Enter() override;
  void DataChanged(TMessage& msg) override;

  TDataDisk* disk_;
  std::vector<TOrganization*> shown_;
};

}  // namespace kt
