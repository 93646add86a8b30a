/*
 * Checks that a guarded application refuses to start while a window or a claim of an excluded
 * class exists, and that it starts otherwise. Run reaches InitMainWindow, which asks
 * CheckNotRunning and makes no main window when the answer is false; Run then returns
 * emInvalidMainWindow and one message box names the program in the way. The tests stand in for the
 * other program with a registered window, a claim on its class, or both. Shown messages are
 * recorded globally, so each round clears them before it starts.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/guarded_application.h"
#include "platform/message_box.h"
#include "platform/qt/window.h"
#include "platform/qt/window_registry.h"
#include "tests/framework/framework_test_util.h"

namespace kt {
namespace {

// A main window of another program, registered under its class.
class TClassWindow : public TWindow {
 public:
  TClassWindow(std::string className, std::string title)
      : TWindow(nullptr, title), className_(std::move(className)) {}
  std::string GetClassName() const override { return className_; }

 private:
  std::string className_;
};

class TDraftApp : public TGuardedApplication {
 public:
  explicit TDraftApp(std::optional<TExcludeList> list)
      : TGuardedApplication(" Draft "), list_(std::move(list)) {}
  std::optional<TExcludeList> GetExcludeList() override { return list_; }
  void InitMainWindow() override {
    // Returning without SetMainWindow is what makes Run end with emInvalidMainWindow.
    // madeMainWindow therefore stays false exactly when the check refused.
    if (!CheckNotRunning("KTDraft", "")) return;
    SetMainWindow(std::make_unique<TClassWindow>("KTDraft", "Draft"));
    madeMainWindow = true;
  }
  bool madeMainWindow = false;

 private:
  std::optional<TExcludeList> list_;
};

TEST(GuardedApplication, RefusesWhileAnExcludedWindowExists) {
  struct Case {
    const char* name;
    const char* runningClass;  // nullptr: none
    std::optional<TExcludeList> list;
    const char* message;       // nullptr: starts
  };
  // The program's own class is KTDraft, so a running KTDraft gives the "already running" text,
  // while another listed class gives the text with that window's title. Class names are compared
  // without regard to letter case: "ktdraft" matches "KTDRAFT". An empty optional turns the check
  // off, even with the league's window present.
  const std::vector<Case> cases = {
      {"league program running", "KTPennwick", TExcludeList{"KTPennwick", "KTDraft"},
       "This application cannot be run while Pennwick League is running!"},
      {"itself running", "KTDraft", TExcludeList{"KTPennwick", "KTDraft"},
       "This application is already running!"},
      {"class names in other letter case", "ktdraft", TExcludeList{"KTPennwick", "KTDRAFT"},
       "This application is already running!"},
      {"a window not on the list", "KTTallowin", TExcludeList{"KTPennwick", "KTDraft"}, nullptr},
      {"no list: no check", "KTPennwick", std::nullopt, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxes();
    std::unique_ptr<TClassWindow> running;
    std::unique_ptr<TWindowRegistration> registration;
    if (c.runningClass) {
      running = std::make_unique<TClassWindow>(c.runningClass, "Pennwick League");
      ASSERT_TRUE(running->Create());
      // The registration holds a plain pointer to the window, so it is made after the window and
      // given up before it.
      registration = std::make_unique<TWindowRegistration>(running.get(), c.runningClass);
    }
    TDraftApp app(c.list);
    if (c.message) {
      EXPECT_EQ(app.Run(), emInvalidMainWindow);
      EXPECT_FALSE(app.madeMainWindow);
      ASSERT_EQ(ShownMessages().size(), 1u);
      EXPECT_EQ(ShownMessages()[0].text, c.message);
      // The application's name " Draft " is followed by " ERROR", hence the leading space and the
      // two spaces in the middle.
      EXPECT_EQ(ShownMessages()[0].caption, " Draft  ERROR");
      ASSERT_TRUE(app.FoundWindow().has_value());
      // The window found belongs to this process, so it can be compared by its local pointer.
      EXPECT_EQ(app.FoundWindow()->local, running.get());
    } else {
      // Calls the check directly, since Run would go on to make the main window and enter the
      // event loop.
      EXPECT_TRUE(app.CheckNotRunning("KTDraft", ""));
      EXPECT_TRUE(ShownMessages().empty());
    }
    registration.reset();
    running.reset();
    test::ProcessEvents();
  }
}

// Another program that has claimed its class: it is starting (no window
// yet) or runs with a window without a caption; the message takes the
// claim's title.
TEST(GuardedApplication, RefusesBesideAClaimAndNamesItsProgram) {
  struct Case {
    const char* name;
    bool window;
  };
  for (const Case c : {Case{"still starting", false}, Case{"a window without a caption", true}}) {
    SCOPED_TRACE(c.name);
    ClearMessageBoxes();
    // The first argument is the class to claim, the second the title to show for it, the last the
    // classes whose presence prevents the claim.
    TInstanceCheck league = ClaimUnlessRunning("KTPennwick", "Pennwick", {"KTPennwick"});
    ASSERT_TRUE(league.claim);
    std::unique_ptr<TClassWindow> running;
    std::unique_ptr<TWindowRegistration> registration;
    if (c.window) {
      running = std::make_unique<TClassWindow>("KTPennwick", "");
      ASSERT_TRUE(running->Create());
      registration = std::make_unique<TWindowRegistration>(running.get(), "KTPennwick");
    }
    {
      // The block ends the refused application before the second one is made below.
      TDraftApp app(TExcludeList{"KTPennwick", "KTDraft"});
      EXPECT_EQ(app.Run(), emInvalidMainWindow);
      ASSERT_EQ(ShownMessages().size(), 1u);
      EXPECT_EQ(ShownMessages()[0].text, "This application cannot be run while Pennwick is running!");
    }
    registration.reset();
    running.reset();
    // Window and registration are already gone, so the claim is the last thing that still keeps
    // the program from starting.
    league.claim.reset();
    // Once the claim is given up the program starts, and claims its own class.
    TDraftApp app(TExcludeList{"KTPennwick", "KTDraft"});
    EXPECT_TRUE(app.CheckNotRunning("KTDraft", "Selvane"));
    // The application is still alive and holds KTDraft through the check above, so a claim that
    // excludes KTDraft is refused although no KTDraft window was ever created.
    EXPECT_FALSE(ClaimUnlessRunning("KTPennwick", "Pennwick", {"KTDraft"}).claim);
    test::ProcessEvents();
  }
}

TEST(GuardedApplication, OtherErrorsGoToTheBaseHandling) {
  ClearMessageBoxes();
  TDraftApp app(TExcludeList{"KTPennwick"});
  app.Error(-3);
  ASSERT_EQ(ShownMessages().size(), 1u);
  // The plain caption, not " Draft  ERROR", shows that this error code was passed on to the base
  // class.
  EXPECT_EQ(ShownMessages()[0].caption, "Application Error");
}

}  // namespace
}  // namespace kt
