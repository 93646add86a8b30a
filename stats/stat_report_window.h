#pragma once
// TStatReportWindow: the MDI child that shows one statistics report. It
// builds the report of its type for its subject, carries the program's full
// menu (whose commands the frame carries out), names the Reports menu's
// levels after its subject and has a window class per report type.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/report_window.h"
#include "stats/model/report_params.h"

namespace kt {

class TOrgNode;
class TStatReport;

class TStatReportWindow : public TReportWindow {
 public:
  // nullptr when no report of the type can be made for the subject.
  static std::unique_ptr<TStatReportWindow> Make(TMDIFrame* parent, const TFontSpec* font,
                                                 std::uint8_t sizeMode, int type, int subType,
                                                 TOrgNode* subject,
                                                 const TLeaderBoardParams& params);

  std::string GetClassName() const override { return className_; }
  const TObject* GetSubject() override;
  bool UpdateMenuState(int command, std::string& text, int maxLength, int& checkState,
                       bool& checkWanted) override;
  bool UpdatePopupState(TMenu* menu, int position, std::string& text, int maxLength) override;

  int ReportType() const { return type_; }
  int SubType() const { return subType_; }
  TOrgNode* Subject() const { return subject_; }
  const TLeaderBoardParams& Params() const { return params_; }

 private:
  TStatReportWindow(TMDIFrame* parent, std::unique_ptr<TMenu> menu,
                    std::unique_ptr<TStatReport> report, const TFontSpec* font,
                    std::uint8_t sizeMode, int type, int subType, TOrgNode* subject,
                    const TLeaderBoardParams& params);

  int type_;
  int subType_;
  TOrgNode* subject_;
  std::string className_;
  TLeaderBoardParams params_;
  TMenu* reportsPopup_ = nullptr;
};

}  // namespace kt
