// The draft and league programs started as processes beside each other:
// of programs started at the same moment exactly one runs, a refused one
// names the program that runs and, with nobody to close its box, ends by
// itself.

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/qt/window_registry.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

// The status of a program that made no main window, as an exit code.
constexpr int kRefused = 251;

struct Program {
  const char* exe;
  const char* title;  // what a refused program calls it
  QStringList args;
};

const Program kCorva{KT_CORVA_EXE, "Pennwick", {}};
const Program kBravelto{KT_BRAVELTO_EXE, "Selvane", {}};

class ProgramsTogetherTest : public test::TempDirTest {
 protected:
  void TearDown() override {
    for (auto& p : processes_) {
      if (p->state() != QProcess::NotRunning) {
        p->kill();
        p->waitForFinished(5000);
      }
    }
    processes_.clear();
    test::TempDirTest::TearDown();
  }

  // Starts `program` offscreen on the shared settings, to quit after
  // `quitAfterMs`; it waits (at most ten seconds) for the file `go` before
  // it starts, when one is given.
  QProcess* Start(const Program& program, const QStringList& extra, const fs::path& go, int quitAfterMs) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KT_WINDIR", QString::fromStdString(winDir().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KT_QUIT_AFTER_MS", QString::number(quitAfterMs));
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(env);
    QStringList args = program.args + extra;
    if (go.empty()) {
      process->start(program.exe, args);
    } else {
      const QString wait = QStringLiteral(
          "i=0; while [ ! -e \"%1\" ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done; "
          "exec \"$0\" \"$@\"").arg(QString::fromStdString(go.string()));
      process->start("/bin/sh", QStringList{"-c", wait, program.exe} + args);
    }
    EXPECT_TRUE(process->waitForStarted(5000));
    processes_.push_back(std::move(process));
    return processes_.back().get();
  }

  std::vector<std::unique_ptr<QProcess>> processes_;
};

TEST_F(ProgramsTogetherTest, OfProgramsStartedTogetherExactlyOneRuns) {
  fs::create_directories(winDir());
  const fs::path go = dir() / "go";
  const std::vector<const Program*> programs = {&kCorva, &kBravelto, &kCorva, &kBravelto, &kCorva};
  for (const Program* p : programs) Start(*p, {}, go, 60000);
  std::ofstream(go) << "go";

  // All but one end by themselves, refused.
  auto ended = [&] {
    int n = 0;
    for (auto& p : processes_) n += p->state() == QProcess::NotRunning;
    return n;
  };
  QDeadlineTimer deadline(50000);
  while (ended() < static_cast<int>(programs.size()) - 1 && !deadline.hasExpired())
    for (auto& p : processes_) p->waitForFinished(20);
  ASSERT_EQ(ended(), static_cast<int>(programs.size()) - 1) << "not one program runs";
  int running = -1;
  for (std::size_t i = 0; i < programs.size(); ++i) {
    QProcess& p = *processes_[i];
    if (p.state() != QProcess::NotRunning) {
      running = static_cast<int>(i);
      continue;
    }
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), kRefused) << programs[i]->exe;
  }
  ASSERT_NE(running, -1);
  // Each refused one names the program that runs, or says it is itself.
  const Program* winner = programs[static_cast<std::size_t>(running)];
  for (std::size_t i = 0; i < programs.size(); ++i) {
    if (static_cast<int>(i) == running) continue;
    const std::string err = processes_[i]->readAllStandardError().toStdString();
    const std::string expected = programs[i] == winner
                                     ? std::string("This application is already running!")
                                     : "This application cannot be run while " + std::string(winner->title) +
                                           " is running!";
    EXPECT_NE(err.find(expected), std::string::npos) << programs[i]->exe << ": " << err;
  }
  // The one that runs is ended with the fixture.
}

TEST_F(ProgramsTogetherTest, ARefusedProgramWithoutAUserEndsByItself) {
  fs::create_directories(winDir());
  // The draft program has claimed its class (it is starting, or runs).
  TInstanceCheck draft = ClaimUnlessRunning("KTDraft", "Selvane", {"KTDraft"});
  ASSERT_TRUE(draft.claim);
  struct Case {
    const char* name;
    QStringList args;
  };
  const std::vector<Case> cases = {
      {"a box offscreen", {}},
      {"playing days", {"--play-days", "1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Long enough that a program that was let run would not end before the wait.
    QProcess* corva = Start(kCorva, c.args, {}, 60000);
    ASSERT_TRUE(corva->waitForFinished(30000));
    EXPECT_EQ(corva->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(corva->exitCode(), kRefused);
    const std::string err = corva->readAllStandardError().toStdString();
    EXPECT_NE(err.find("Pennwick ERROR: This application cannot be run while Selvane is running!"),
              std::string::npos)
        << err;
  }
}

}  // namespace
}  // namespace kt
