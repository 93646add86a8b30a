// ktreport: prints a report of the statistics program as text.
//
//   ktreport [--type N] [--rows K]
//
// for the organization remembered in section COMMON of KT_BB.INI (the one
// the league program plays): report type N (1 standings, the default; 9
// batting leaders), with at most K rows in each table. It writes no file:
// it reads the committed state of the organization's folder, under a lock
// that keeps the league program's commits out until the report is printed.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "data/ini_settings.h"
#include "data/organization.h"
#include "framework/selection.h"
#include "platform/fatal.h"
#include "platform/journal.h"
#include "season/season_units.h"
#include "season/stat_files.h"
#include "stats/model/stat_report.h"
#include "tools/ktreport/report_text.h"

namespace {

int Usage() {
  std::fputs("usage: ktreport [--type N] [--rows K]\n", stderr);
  return 2;
}

bool ParseCount(const char* text, int low, int high, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < low || v > high) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int type = 1, rows = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (i + 1 >= argc) return Usage();
    if (arg == "--type") {
      if (!ParseCount(argv[++i], 1, kt::kReportTypes, type)) return Usage();
    } else if (arg == "--rows") {
      if (!ParseCount(argv[++i], 1, 1000, rows)) return Usage();
    } else {
      return Usage();
    }
  }
  kt::SetJournalReader(true);
  try {
    kt::ModelUnitsInit();
    kt::TJournalReadSession session;
    kt::TSelection selection;
    selection.LoadFromIni(kt::kIniFileName, kt::ini::kCommon);
    kt::TOrganization* org = selection.Organization();
    if (!session.Failure().empty()) {
      std::fprintf(stderr, "ktreport: %s\n", session.Failure().c_str());
      return 1;
    }
    if (org == nullptr) {
      std::fputs("ktreport: no organization is remembered in section COMMON\n", stderr);
      return 1;
    }
    if (org->IsProtected() || !org->HasStatistics()) {
      std::fprintf(stderr, "ktreport: %s has no statistics\n", org->NameString(0).c_str());
      return 1;
    }
    if (kt::TStatFiles* files = org->StatFiles()) files->SetReadOnly(true);
    std::unique_ptr<kt::TStatReport> report = kt::MakeStatReport(type, 1, org, true, nullptr);
    if (!report) {
      std::fprintf(stderr, "ktreport: report %d is not made without its dialog\n", type);
      return 1;
    }
    std::fputs((report->GetTitle(255) + "\n\n").c_str(), stdout);
    const std::string text = kt::ReportAsText(*report, rows);
    if (!session.Failure().empty()) {
      std::fprintf(stderr, "ktreport: %s\n", session.Failure().c_str());
      return 1;
    }
    std::fputs(text.c_str(), stdout);
  } catch (const kt::FatalError& e) {
    std::fprintf(stderr, "ktreport: %s\n", e.what());
    return e.code() ? e.code() : 1;
  }
  return 0;
}
