#pragma once
// A DDE client in a second process, for the league tests: this test program
// started again (KT_LEAGUE_DDE_CLIENT holds its script), since a program's
// own instance may not connect to its own service.
//
// The script: one command a line, each answered by one output line.
//   connect <service> <topic>  -> "connect <n>" (the n-th conversation, now current) or "connect refused"
//   use <n>                    -> "use <n>" (the n-th conversation becomes current)
//   request <item>             -> "request <hex>" or "request none"
//   poke <item> <hex>          -> "poke ack", "poke busy" or "poke refused"
//   disconnect <n>             -> "disconnect <n>"
//   waitend <n>                -> "ended <n>" once the server ended it, or "not ended <n>"
//   sleep <ms>                 -> "slept"
//   hold                       -> waits until the process is killed

#include <cstddef>
#include <string>
#include <vector>

#include <QProcess>

namespace kt::test {

std::string ToHex(const std::string& bytes);
std::string FromHex(const std::string& hex);

class TScriptClient {
 public:
  ~TScriptClient();
  // Starts the client with KT_DDE_DIR = ddeDir.
  bool Start(const std::vector<std::string>& script, const std::string& ddeDir);
  // The answers so far.
  std::vector<std::string> Answers();
  bool WaitForAnswers(std::size_t count, int ms = 15000);
  // Runs the client to its end; its answers. Expects exit code 0.
  std::vector<std::string> Finish();
  void Kill();
  QProcess& Process() { return process_; }

 private:
  QProcess process_;
  std::string output_;
};

}  // namespace kt::test
