#pragma once
// The draft program's application: refuses to start while an excluded
// program runs, otherwise makes the main window "Selvane".

#include <optional>

#include "framework/guarded_application.h"

namespace kt {

inline constexpr char kDraftProductTitle[] = "Selvane";
inline constexpr char kDraftWindowClass[] = "KTDraft";

// Start-up of the units the draft program is made of (once), the data-disk
// installer included. The program and its tests start through it.
void DraftUnitInit();

class TDraftApp : public TGuardedApplication {
 public:
  TDraftApp(int& argc, char** argv) : TGuardedApplication(" Draft ", argc, argv) {}
  // On the toolkit's application object that already exists (tests).
  TDraftApp() : TGuardedApplication(" Draft ") {}

  void InitMainWindow() override;
  // ExcludeList of section DRAFT; written with KTPennwick and KTDraft when missing.
  std::optional<TExcludeList> GetExcludeList() override;
};

}  // namespace kt
