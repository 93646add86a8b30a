/*
 * Builds a report window and answers the menu questions asked of it. Make creates the report and
 * the menu first and hands both to the constructor, which passes them on to the base window and
 * remembers the Reports popup. UpdatePopupState later compares menus with that popup and writes
 * the subject's organization, league, division and team names into its entries.
 */
#include "stats/stat_report_window.h"

#include "data/division.h"
#include "data/league.h"
#include "data/org_node.h"
#include "data/organization.h"
#include "platform/qt/menu.h"
#include "stats/model/stat_report.h"

namespace kt {

namespace {

constexpr int kWindowMenuPos = 3;
constexpr int kReportsMenuPos = 1;

// Joins word, tab, name and a closing space, then cuts the result: "&Team" with the name "Reds"
// gives 11 characters, and a maxLength of 8 would leave "&Team", the tab and "Re". The node must
// not be null.
std::string LevelText(const char* word, const TOrgNode* node, int maxLength) {
  std::string name;
  node->NameText(name, 63, 1);
  return (std::string(word) + "\t" + name + " ").substr(0, static_cast<std::size_t>(maxLength));
}

}  // namespace

std::unique_ptr<TStatReportWindow> TStatReportWindow::Make(TMDIFrame* parent,
                                                           const TFontSpec* font,
                                                           std::uint8_t sizeMode, int type,
                                                           int subType, TOrgNode* subject,
                                                           const TLeaderBoardParams& params) {
  std::unique_ptr<TStatReport> report = MakeStatReport(type, subType, subject, true, &params);
  // Both failures return before a window exists, so the caller gets either a complete window or
  // nullptr.
  if (!report) return nullptr;
  std::unique_ptr<TMenu> menu = TMenu::Load("JQMenuFull");
  if (!menu) return nullptr;
  return std::unique_ptr<TStatReportWindow>(new TStatReportWindow(
      parent, std::move(menu), std::move(report), font, sizeMode, type, subType, subject, params));
}

TStatReportWindow::TStatReportWindow(TMDIFrame* parent, std::unique_ptr<TMenu> menu,
                                     std::unique_ptr<TStatReport> report, const TFontSpec* font,
                                     std::uint8_t sizeMode, int type, int subType,
                                     TOrgNode* subject, const TLeaderBoardParams& params)
    : TReportWindow(parent, std::move(menu), kWindowMenuPos, std::move(report), font, sizeMode,
                    "REPORTICON01",
                    "TALLIVEN", ReportHelpContext(type), ReportTypeInfo(type)->name),
      type_(type),
      subType_(subType),
      subject_(subject),
      className_(ReportClassName(type)),
      params_(params) {
  // Stays null without a child menu.
  if (ChildMenu()) reportsPopup_ = ChildMenu()->GetSubMenu(kReportsMenuPos);
}

const TObject* TStatReportWindow::GetSubject() { return subject_; }

bool TStatReportWindow::UpdateMenuState(int command, std::string& text, int maxLength,
                                        int& checkState, bool& checkWanted) {
  // These commands belong to the frame, so they are answered here with text and check state
  // untouched. Command 195, between the ranges, goes to the base window.
  if ((command >= 110 && command <= 190) || (command >= 200 && command <= 235) ||
      (command >= 710 && command <= 990))
    return true;
  return TReportWindow::UpdateMenuState(command, text, maxLength, checkState, checkWanted);
}

bool TStatReportWindow::UpdatePopupState(TMenu* menu, int position, std::string& text,
                                         int maxLength) {
  // Other menus, and a window without a subject, keep their texts.
  if (menu != reportsPopup_ || subject_ == nullptr) return true;
  const int level = subject_->NodeType();
  switch (position) {
    case 0:
      text = LevelText("&Organization", subject_->Organization(), maxLength);
      return true;
    case 1:
      // An organization has no single league to name, so the entry keeps its text. False is
      // returned only when a lower subject yields no league.
      if (level == ntOrganization) return true;
      if (TOrgNode* league = level == ntLeague ? subject_ : subject_->League()) {
        text = LevelText("&League", league, maxLength);
        return true;
      }
      return false;
    case 2:
      // Relies on the order of the node type codes: organization and league must not lie above
      // ntLeague.
      if (level <= ntLeague) return true;
      if (TOrgNode* division = level == ntDivision ? subject_ : subject_->Division()) {
        text = LevelText("&Division", division, maxLength);
        return true;
      }
      return false;
    case 3:
      // Only a team subject names this entry; for other levels the text stays as it is.
      if (level == ntTeam) text = LevelText("&Team", subject_, maxLength);
      return true;
    default:
      return true;
  }
}

}  // namespace kt
