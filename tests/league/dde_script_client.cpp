/*
 * Lets a test talk DDE from a second process, by starting the test program again with a filter
 * that selects only LeagueDdeClient.Run. The script travels in an environment variable; the second
 * process carries it out line by line and prints answers on stdout, which TScriptClient collects
 * and counts. Start comes first, then WaitForAnswers as often as needed, and at the end Finish for
 * a script that ends by itself or Kill for one that holds.
 */
#include "tests/league/dde_script_client.h"

#include <QProcessEnvironment>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/dde/dde_instance.h"
#include "tests/support/dde_dir_test.h"

namespace kt::test {

namespace {

// Tells the answers apart from the test framework's own lines on the same stdout.
constexpr char kLinePrefix[] = "dde: ";

// Conversations are numbered from 1 in the order they were made; a refused connect takes no
// number. Returns 2 when DDE cannot be initialized, otherwise 0 at the end of the script.
int RunClient(const std::string& script) {
  std::set<dde::Hconv> ended;
  auto inst = dde::Instance::Initialize(
      [&](std::uint16_t type, std::uint16_t, dde::Hconv conv, dde::Hsz, dde::Hsz, dde::Hdata,
          std::uint32_t, std::uint32_t) -> std::uint32_t {
        // The handles stay in the set, so "waitend" also succeeds when the disconnect came before
        // it.
        if (type == dde::xtypDisconnect) ended.insert(conv);
        return 0;
      },
      dde::appcmdClientOnly);
  if (!inst) return 2;
  auto h = [&](const std::string& s) { return inst->CreateStringHandle(s); };
  auto say = [](const std::string& line) {
    // The leading newline puts the prefix at the start of a line even after unfinished output; the
    // flush is needed because stdout to a pipe is buffered.
    std::printf("\n%s%s\n", kLinePrefix, line.c_str());
    std::fflush(stdout);
  };
  std::vector<dde::Hconv> convs;
  dde::Hconv current = 0;
  std::istringstream lines(script);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string op, a, b;
    words >> op >> a >> b;
    if (op == "connect") {
      current = inst->Connect(h(a), h(b));
      if (!current) {
        say("connect refused");
        continue;
      }
      convs.push_back(current);
      say("connect " + std::to_string(convs.size()));
    } else if (op == "use") {
      current = convs.at(std::stoul(a) - 1);
      say("use " + a);
    } else if (op == "request") {
      const dde::Hdata data = inst->Request(current, h(a), dde::cfOwnerDisplay, 5000);
      if (!data) {
        say("request none");
        continue;
      }
      // The first call, without a buffer, only asks for the size; the second copies the bytes.
      std::string bytes(inst->GetData(data, nullptr, 0, 0), '\0');
      inst->GetData(data, bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0);
      inst->FreeDataHandle(data);
      say("request " + ToHex(bytes));
    } else if (op == "poke") {
      std::uint32_t flags = 0;
      const bool ack = inst->Poke(current, h(a), dde::cfOwnerDisplay, FromHex(b), 5000, &flags);
      say(ack ? "poke ack" : (flags & dde::ddeFBusy) ? "poke busy" : "poke refused");
    } else if (op == "disconnect") {
      inst->Disconnect(convs.at(std::stoul(a) - 1));
      say("disconnect " + a);
    } else if (op == "waitend") {
      const dde::Hconv conv = convs.at(std::stoul(a) - 1);
      say((WaitFor([&] { return ended.count(conv) != 0; }, 10000) ? "ended " : "not ended ") + a);
    } else if (op == "sleep") {
      // The condition is never true, so the wait runs its full time and serves as a pause.
      WaitFor([] { return false; }, std::stoi(a));
      say("slept");
    } else if (op == "hold") {
      // Keeps the conversations open without giving an answer: a script of four commands and a
      // "hold" yields four answers, not five.
      WaitFor([] { return false; }, 30000);
    }
  }
  return 0;
}

}  // namespace

std::string ToHex(const std::string& bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a negative char would give a negative index into the digits.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  std::string out;
  // Takes whole pairs only: "4B0" gives the single byte 0x4B. A pair that does not start with a
  // hex digit makes stoi throw.
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

TScriptClient::~TScriptClient() { Kill(); }

// True means that the process has started, not that any command has run.
bool TScriptClient::Start(const std::vector<std::string>& script, const std::string& ddeDir) {
  std::string text;
  for (const std::string& line : script) text += line + "\n";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("KT_LEAGUE_DDE_CLIENT", QString::fromStdString(text));
  env.insert("KT_DDE_DIR", QString::fromStdString(ddeDir));
  process_.setProcessEnvironment(env);
  process_.setProcessChannelMode(QProcess::SeparateChannels);
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  process_.start(QString::fromStdString(self.string()), {"--gtest_filter=LeagueDdeClient.Run"});
  return process_.waitForStarted(5000);
}

std::vector<std::string> TScriptClient::Answers() {
  // Each read empties the pipe, so the text is kept in output_ and parsed anew; the first answer
  // stays at index 0 in every call.
  output_ += process_.readAllStandardOutput().toStdString();
  std::vector<std::string> out;
  std::istringstream lines(output_);
  std::string line;
  while (std::getline(lines, line))
    if (line.rfind(kLinePrefix, 0) == 0) out.push_back(line.substr(sizeof kLinePrefix - 1));
  return out;
}

// `count` is the total since Start, not the number of further answers: wait for 2, then for 4.
bool TScriptClient::WaitForAnswers(std::size_t count, int ms) {
  return WaitFor([&] { return Answers().size() >= count; }, ms);
}

std::vector<std::string> TScriptClient::Finish() {
  // A script that reaches "hold" outlasts these 20 seconds and needs Kill instead.
  EXPECT_TRUE(WaitFor([&] { return process_.state() == QProcess::NotRunning; }, 20000));
  EXPECT_EQ(process_.exitCode(), 0);
  return Answers();
}

void TScriptClient::Kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(5000);
}

TEST(LeagueDdeClient, Run) {
  const char* script = std::getenv("KT_LEAGUE_DDE_CLIENT");
  if (!script) GTEST_SKIP() << "runs only as the second process of another test";
  // _exit writes out no stdio buffers, so pending output goes first. It also skips the framework's
  // summary and makes RunClient's result the exit code that Finish checks.
  std::fflush(nullptr);
  ::_exit(RunClient(script));
}

}  // namespace kt::test
