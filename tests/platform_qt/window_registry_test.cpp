/*
 * Checks how a window registers under a name and is then found, from the same program or from
 * another one. A registration serves a local socket in the registry directory, and a lookup from
 * outside asks that socket for the title or for activation. The answers come from the event loop
 * of the thread that owns the window, so outside lookups run on a second thread while this one
 * keeps processing events. The fixture points XDG_RUNTIME_DIR at a temporary directory, so running
 * programs and tests do not meet.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <optional>
#include <string>

#include <QLocalServer>

#include <gtest/gtest.h>

#include "platform/qt/window.h"
#include "platform/qt/window_registry.h"
#include "tests/support/qt_test_util.h"
#include "tests/support/temp_dir.h"

namespace kt {
namespace {

// The registry of a fresh runtime directory for each test.
class WindowRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    // An unset variable is kept apart from an empty one, so TearDown can unset it again rather
    // than leave it empty.
    oldRuntime_ = old ? std::optional<std::string>(old) : std::nullopt;
    std::filesystem::permissions(tmp_.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", tmp_.path().c_str(), 1);
  }
  void TearDown() override {
    if (oldRuntime_) setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
  }

  // Asks from another thread, as another program would: this thread keeps serving.
  template <class F>
  auto FromOutside(F f) {
    // The async policy is needed: a deferred task would not start until get, so wait_for would
    // never report ready and the loop would not end.
    auto result = std::async(std::launch::async, f);
    while (result.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
      QApplication::processEvents(QEventLoop::AllEvents, 5);
    return result.get();
  }

  test::TempDir tmp_;
  std::optional<std::string> oldRuntime_;
};

TEST_F(WindowRegistryTest, RegisteredWindowIsFoundWithItsTitle) {
  TWindow w(nullptr, "Pennwick");
  ASSERT_TRUE(w.Create());
  TWindowRegistration registration(&w, "KTPennwick");
  ASSERT_TRUE(registration.IsListening());
  auto dir = WindowRegistryDir();
  ASSERT_TRUE(dir);
  EXPECT_EQ(std::filesystem::status(*dir).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);

  // The name was registered as KTPennwick, so this also shows that case does not matter.
  auto local = FindWindow("ktpennwick");
  ASSERT_TRUE(local);
  EXPECT_EQ(local->title, "Pennwick");
  EXPECT_EQ(local->local, &w);

  auto outside = FromOutside([] { return detail::FindWindowBySocket("KTPennwick"); });
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->title, "Pennwick");
  // The local pointer is set only for a window found in this program; one reached through the
  // socket has just its title and what it can be asked to do.
  EXPECT_EQ(outside->local, nullptr);
  w.Show(SW_SHOWMINIMIZED);
  // The request travels through the socket, and this thread must restore the minimised window
  // before the answer comes back.
  EXPECT_TRUE(FromOutside([&] { return outside->Activate(); }));
  EXPECT_FALSE(w.IsIconic());
  EXPECT_FALSE(FindWindow("KTDraft"));
}

TEST_F(WindowRegistryTest, NameIsFreedWithTheRegistration) {
  TWindow w(nullptr, "Draft");
  ASSERT_TRUE(w.Create());
  {
    TWindowRegistration registration(&w, "KTDraft");
    EXPECT_TRUE(FindWindow("KTDraft"));
  }
  EXPECT_FALSE(FindWindow("KTDraft"));
  EXPECT_FALSE(FromOutside([] { return detail::FindWindowBySocket("KTDraft"); }));
}

TEST_F(WindowRegistryTest, LiveNameIsNotTakenOverButAStaleSocketIs) {
  TWindow first(nullptr, "First");
  TWindow second(nullptr, "Second");
  ASSERT_TRUE(first.Create() && second.Create());
  // The socket file bears the name in upper case, so the path built by hand must use that form to
  // collide with KTTallowin.
  auto path = QString::fromStdString((*WindowRegistryDir() / "KTTALLOWIN").string());
  {
    // The inner scope closes the server, and Qt then removes its socket file; the bind below would
    // fail if the path still existed.
    QLocalServer live;
    live.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(live.listen(path));
    TWindowRegistration taken(&second, "KTTallowin");
    EXPECT_FALSE(taken.IsListening());
  }
  // A socket file that nobody serves any more, as a program that crashed leaves it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  // Closing a bound socket does not remove its file, which leaves a path that nobody answers. The
  // address is zeroed and one byte is held back from the copy, so the path stays terminated.
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::strncpy(addr.sun_path, path.toStdString().c_str(), sizeof(addr.sun_path) - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(path.toStdString()));
  TWindowRegistration registration(&first, "KTTallowin");
  EXPECT_TRUE(registration.IsListening());
  EXPECT_EQ(FromOutside([] { return detail::FindWindowBySocket("KTTallowin"); })->title, "First");
}

TEST_F(WindowRegistryTest, NamesThatAreNoPlainNamesAreRefused) {
  TWindow w(nullptr, "Odd");
  ASSERT_TRUE(w.Create());
  // The name is used as a file name in the registry directory, so a slash could lead out of it.
  // Registering and looking up must both refuse it.
  for (const char* name : {"../KTDraft", "KT/Draft", ""}) {
    SCOPED_TRACE(name);
    TWindowRegistration registration(&w, name);
    EXPECT_FALSE(registration.IsListening());
    EXPECT_FALSE(detail::FindWindowBySocket(name));
  }
}

}  // namespace
}  // namespace kt
