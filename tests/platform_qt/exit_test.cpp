// A program's way out: the data disks are freed before the check for files
// left open, whose box is shown while the toolkit still exists; the program
// keeps its exit code.

#include <QProcess>
#include <QProcessEnvironment>

#include <string>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace kt {
namespace {

class ExitTest : public test::TempDirTest {};

TEST_F(ExitTest, FilesLeftOpenAreReportedOnceAndTheCodeIsKept) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KT_WINDIR", QString::fromStdString(winDir().string()));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  child.setProcessEnvironment(env);
  child.start(KT_EXIT_CHILD, {});
  ASSERT_TRUE(child.waitForFinished(30000));
  const std::string out = child.readAllStandardOutput().toStdString();
  const std::string err = child.readAllStandardError().toStdString();
  ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << out << err;
  EXPECT_EQ(child.exitCode(), 3) << out << err;
  EXPECT_EQ(out, "BOX[File Error : Files are left Open.| LEFT.DAT(1)]\n") << err;
}

}  // namespace
}  // namespace kt
