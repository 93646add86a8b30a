/*
 * Carries out one run of the talk with the league program, from the choice of mode to the exit
 * code. RunScheduled asks for the game list in a loop and hands one game at a time to
 * PlayScheduled, while RunUnscheduled plays a single game first and connects afterwards. Connect
 * has to succeed before Request or Poke, because both use the conversation it stores in conv_. A
 * game that cannot be played goes through HandBack and automatic play goes on, whereas a broken
 * conversation ends the run.
 */
#include "tools/moxal/moxal_client.h"

#include <QDateTime>
#include <QEventLoop>
#include <QTimer>

#include <random>
#include <set>
#include <tuple>

#include "tools/moxal/boxscore_check.h"
#include "tools/moxal/game_exchange.h"
#include "tools/moxal/game_sim.h"
#include "tools/moxal/sim_random.h"

namespace kt::moxal {

namespace {

std::string ErrorText(std::uint16_t code) {
  switch (code) {
    case dde::errDataAckTimeout:
    case dde::errPokeAckTimeout:
      return "no answer in time";
    case dde::errNotProcessed:
      return "not processed";
    case dde::errNoConvEstablished:
      return "no conversation";
    case dde::errBusy:
      return "busy";
    default:
      return "DDE error " + std::to_string(code);
  }
}

// Reads the data in two calls: the first passes no buffer and answers the size, the second copies
// that many bytes. The handle stays the caller's to free.
std::string Bytes(dde::Instance& dde, dde::Hdata h) {
  std::string out(dde.GetData(h, nullptr, 0, 0), '\0');
  dde.GetData(h, out.data(), static_cast<std::uint32_t>(out.size()), 0);
  return out;
}

// The served statuses, parallel to the roster, and the served lineup.
void AttachServed(TSimTeam& team, const TServedSide& side, std::ostream& err) {
  if (side.statuses && side.statuses->Count() > 0) {
    if (side.statuses->Count() == static_cast<int>(team.players.size())) {
      for (int i = 0; i < side.statuses->Count(); ++i)
        if (const TPlayerGameStatus* st = side.statuses->At(i)) team.players[static_cast<std::size_t>(i)].status = *st;
    } else {
      // Statuses are matched to players by index alone, so 24 statuses for 25 players could put a
      // status on the wrong man. Such a set is dropped whole.
      err << "moxal: " << team.name << ": " << side.statuses->Count() << " statuses for "
          << team.players.size() << " players; the statuses are not used\n";
    }
  }
  if (side.lineup) {
    std::array<TLineupSlot, kLineupSlots> served{};
    // Slot counts from 1 and the array from 0, so slot 10 of the served lineup lands in served[9].
    for (int s = 1; s <= kLineupSlots; ++s) served[s - 1] = side.lineup->Slot(s);
    team.lineup = served;
  }
}

// Day games start at 13:05, the second game of a doubleheader at 17:05 and its first at 13:05; any
// other kind starts at 19:05.
TTime StartTimeOf(std::uint8_t kind, std::int16_t gameOfDay) {
  if (kind == gkDay) return TTime{13, 5, 0, 0};
  if (kind == gkDoubleheader) return TTime{static_cast<std::uint8_t>(gameOfDay == 2 ? 17 : 13), 5, 0, 0};
  return TTime{19, 5, 0, 0};
}

}  // namespace

TMoxalClient::TMoxalClient(dde::Instance& instance, TTeamSource& teams, const TMoxalOptions& options,
                           std::ostream& log, std::ostream& err)
    : dde_(instance), teams_(teams), options_(options), log_(log), err_(err) {
  // Drawn once for the whole run. Without a seed option the random device supplies it, so two runs
  // differ.
  runSeed_ = options.seed ? *options.seed : std::random_device{}();
}

TMoxalClient::~TMoxalClient() {
  // A conversation of 0 means that none was opened, or that Connect failed, and there is nothing
  // to end.
  if (conv_ != 0) dde_.Disconnect(conv_);
}

int TMoxalClient::Run() {
  switch (options_.mode) {
    case TPlayMode::automatic:
      return RunScheduled(true);
    case TPlayMode::manual:
      return RunScheduled(false);
    case TPlayMode::unscheduled:
      return RunUnscheduled();
  }
  return kExitUsage;
}

bool TMoxalClient::Connect(const char* topic) {
  conv_ = dde_.Connect(dde_.CreateStringHandle(kServiceName), dde_.CreateStringHandle(topic),
                       options_.connectTimeout);
  if (conv_ == 0) {
    err_ << "moxal: cannot reach the league program (service " << kServiceName << ", topic \"" << topic
         << "\"): " << ErrorText(dde_.GetLastError()) << "\n";
    return false;
  }
  return true;
}

// On failure `data` is left as it was and the error code is kept in lastError_, even when the
// message is held back. PlayScheduled needs that code to tell a refusal from a broken
// conversation.
bool TMoxalClient::Request(const char* item, std::string& data, bool quietNotProcessed) {
  const dde::Hdata h =
      dde_.Request(conv_, dde_.CreateStringHandle(item), dde::cfOwnerDisplay, options_.transactionTimeout);
  if (h == 0) {
    const std::uint16_t code = dde_.GetLastError();
    lastError_ = code;
    if (!(quietNotProcessed && code == dde::errNotProcessed))
      err_ << "moxal: request \"" << item << "\" failed: " << ErrorText(code) << "\n";
    return false;
  }
  // The bytes are copied out before the handle is freed, so `data` does not depend on the handle's
  // life.
  data = Bytes(dde_, h);
  dde_.FreeDataHandle(h);
  return true;
}

bool TMoxalClient::Poke(const char* item, const std::string& data) {
  // A busy server (a dialog edits what the poke changes) is asked again, within the wait limit.
  std::uint16_t code = 0;
  // `waited` adds up the pauses, not the time spent inside the pokes. With the default step of
  // 1000 ms and limit of 120000 ms, a server that stays busy is asked 121 times with 120 pauses
  // between.
  for (std::uint32_t waited = 0;; waited += options_.waitStep) {
    if (dde_.Poke(conv_, dde_.CreateStringHandle(item), dde::cfOwnerDisplay, data, options_.transactionTimeout))
      return true;
    code = dde_.GetLastError();
    // Only a busy answer is worth another try; any other error ends the loop at once.
    if (code != dde::errBusy || waited >= options_.waitLimit) break;
    Pause(options_.waitStep);
  }
  err_ << "moxal: poke \"" << item << "\" failed: " << ErrorText(code) << "\n";
  return false;
}

// Waits in a local event loop instead of a plain sleep, so Qt events are still handled during the
// pause.
void TMoxalClient::Pause(std::uint32_t ms) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(ms), &loop, &QEventLoop::quit);
  loop.exec();
}

// The seed is built from the run's seed and what identifies the game, not from how many games came
// before it in this run.
std::uint64_t TMoxalClient::SeedFor(const TGameListItem& item) const {
  return GameSeed(runSeed_, item.homeId, item.visitorId, item.day, item.gameOfDay);
}

std::string TMoxalClient::Describe(const TGameListItem& item) const {
  return "team " + std::to_string(item.visitorId) + " at team " + std::to_string(item.homeId) + ", day " +
         std::to_string(item.day) + " game " + std::to_string(item.gameOfDay);
}

int TMoxalClient::RunScheduled(bool automatic) {
  if (!Connect("Games")) return kExitNoServer;
  const char* listItem = automatic ? "RqListAuto" : "RqListManual";
  // Games refused or handed back stay in this set until the run ends. The server may list them
  // again, and without the set the loop could pick the same game over and over.
  std::set<std::tuple<std::int16_t, std::int16_t, std::int16_t>> skipped;  // home, day, game
  std::uint32_t waited = 0;
  for (;;) {
    std::string data, error;
    if (!Request(listItem, data)) return kExitFailed;
    TGameListReply reply;
    if (!DecodeGameListReply(data, reply, error)) {
      err_ << "moxal: " << listItem << ": " << error << "\n";
      return kExitFailed;
    }
    // A reply without a list is the server's word to stop, which is a normal end. It differs from
    // an empty list, which leads to waiting below.
    if (!reply.list) {
      log_ << "moxal: " << reply.text << "; played " << played_ << " games\n";
      return kExitDone;
    }
    const TGameListItem* next = nullptr;
    for (const TGameListItem* item : *reply.list)
      if (item && !skipped.count({item->homeId, item->day, item->gameOfDay})) {
        next = item;
        break;
      }
    // Reached when the list is empty and also when every game in it has been skipped. Automatic
    // play waits for new games in both cases; manual play ends.
    if (next == nullptr) {
      if (!automatic) {
        log_ << "moxal: no manual game left to play\n";
        return kExitDone;
      }
      if (waited >= options_.waitLimit) {
        err_ << "moxal: gave up after waiting " << waited / 1000.0 << " s for a game to play\n";
        return kExitFailed;
      }
      Pause(options_.waitStep);
      waited += options_.waitStep;
      continue;
    }
    // The limit covers one unbroken wait, so finding a game starts the count afresh.
    waited = 0;
    const TGameListItem item = *next;
    switch (PlayScheduled(item)) {
      case TOutcome::played:
        break;
      case TOutcome::refused:
      case TOutcome::handedBack:
        skipped.insert({item.homeId, item.day, item.gameOfDay});
        break;
      case TOutcome::failed:
        return kExitFailed;
    }
    // Manual play ends after one game with the normal exit code, even if that game was refused or
    // handed back.
    if (!automatic) return kExitDone;
  }
}

// Sends a score update with the reset status and no boxscore. The result tells whether the update
// went through; callers turn true into handedBack, and false into failed, which ends the run.
bool TMoxalClient::HandBack(const TGameListItem& item, const std::string& why) {
  err_ << "moxal: " << Describe(item) << " is handed back unplayed: " << why << "\n";
  ++handedBack_;
  TScoreHeader header;
  header.visitorId = item.visitorId;
  header.homeId = item.homeId;
  header.result.SetStatus(gsReset);
  header.result.SetKind(item.kind);
  header.result.SetGameOfDay(static_cast<std::uint8_t>(item.gameOfDay));
  return Poke("PkUpdateScore", ScoreUpdateBytes(header, nullptr));
}

// Claims the game, asks for its data, plays it and sends the result. Once the authorization has
// arrived, a problem with the game itself leads to HandBack, so the claim does not stay open; a
// failed poke answers failed instead.
TMoxalClient::TOutcome TMoxalClient::PlayScheduled(const TGameListItem& item) {
  if (!Poke("PkRequestGame", GameRequestBytes(item))) return TOutcome::failed;
  std::string data, error;
  // The request is quiet about "not processed" because that answer means a refusal here, which
  // gets its own message below. Any other code is a failure of the conversation and has already
  // been reported.
  if (!Request("RqAuthorizeGame", data, true)) {
    if (lastError_ != dde::errNotProcessed) return TOutcome::failed;
    err_ << "moxal: the league program refused " << Describe(item)
         << " (it is no longer unplayed, or another game program has it); it is left alone\n";
    ++refused_;
    return TOutcome::refused;
  }
  TAuthorization auth;
  if (!DecodeAuthorization(data, auth, error))
    return HandBack(item, error) ? TOutcome::handedBack : TOutcome::failed;
  // The ids are compared before any team is loaded, so a reply about another game cannot be played
  // and sent under this item's ids.
  if (auth.home.team.teamId != item.homeId || auth.visitor.team.teamId != item.visitorId)
    return HandBack(item, "the authorization names teams " + std::to_string(auth.visitor.team.teamId) + " and " +
                              std::to_string(auth.home.team.teamId))
               ? TOutcome::handedBack
               : TOutcome::failed;

  TGameSetup setup;
  if (!teams_.LoadTeam(auth.visitor.team, setup.visitor, error) ||
      !teams_.LoadTeam(auth.home.team, setup.home, error))
    return HandBack(item, error) ? TOutcome::handedBack : TOutcome::failed;
  AttachServed(setup.visitor, auth.visitor, err_);
  AttachServed(setup.home, auth.home, err_);
  setup.rules = auth.rules->Block();
  setup.kind = item.kind;
  setup.gameOfDay = static_cast<std::uint8_t>(item.gameOfDay);
  setup.date = item.date;
  setup.startTime = StartTimeOf(item.kind, item.gameOfDay);
  setup.seed = SeedFor(item);

  TScoreHeader header;
  header.visitorId = item.visitorId;
  header.homeId = item.homeId;
  bool pokesOk = true;
  TPlayedGame played;
  // PlayGame calls back with the running result, and the callback has no way to stop it. After a
  // failed poke the flag mutes the later ones, the game plays to its end, and the failure is
  // answered afterwards.
  const bool ok = PlayGame(setup, played, error, [&](const TGameResultRec& running) {
    if (!pokesOk) return;
    header.result = running;
    pokesOk = Poke("PkUpdateScore", ScoreUpdateBytes(header, nullptr));
  });
  if (!ok) return HandBack(item, error) ? TOutcome::handedBack : TOutcome::failed;
  if (!pokesOk) return TOutcome::failed;

  TBoxscoreExpectation expect;
  expect.visitorId = item.visitorId;
  expect.homeId = item.homeId;
  // The check gets the player numbers of both rosters, the visitors at index 0 and the home side
  // at index 1. The result's Side counts from 1 instead, so Side(1) is the visitors.
  for (const TSimPlayer& p : setup.visitor.players) expect.served[0].push_back(p.number);
  for (const TSimPlayer& p : setup.home.players) expect.served[1].push_back(p.number);
  const std::vector<std::string> problems = CheckBoxscore(*played.boxscore, played.result, expect);
  if (!problems.empty())
    return HandBack(item, "its boxscore would be broken: " + problems.front()) ? TOutcome::handedBack
                                                                                : TOutcome::failed;

  header.result = played.result;
  // Set for the final score that carries the boxscore; the running updates above leave the flag at
  // its initial value.
  header.flag = 1;
  if (!Poke("PkUpdateScore", ScoreUpdateBytes(header, played.boxscore.get()))) return TOutcome::failed;
  ++played_;
  log_ << "moxal: " << setup.visitor.name << " " << played.result.Side(1).runs << ", " << setup.home.name << " "
       << played.result.Side(2).runs << " (day " << item.day << ", game " << item.gameOfDay << ")\n";
  return TOutcome::played;
}

// The game is played to the end before Connect, so a team that cannot be loaded or fielded is
// reported without the league program being reached at all.
int TMoxalClient::RunUnscheduled() {
  TGameSetup setup;
  std::string error;
  if (!teams_.LoadTeam(options_.unscheduledVisitor, setup.visitor, error) ||
      !teams_.LoadTeam(options_.unscheduledHome, setup.home, error)) {
    err_ << "moxal: " << error << "\n";
    return kExitFailed;
  }
  // The default rules come first and the preferences are loaded into them; the game takes the
  // combined block.
  std::unique_ptr<TRules> rules = TRules::InitDefault();
  rules->LoadPreferences();
  setup.rules = rules->Block();
  const QDateTime now = QDateTime::currentDateTime();
  setup.date = TDate{static_cast<std::uint8_t>(now.date().day()), static_cast<std::uint8_t>(now.date().month()),
                     static_cast<std::uint16_t>(now.date().year())};
  // The last field holds hundredths of a second, so 987 ms becomes 98.
  setup.startTime = TTime{static_cast<std::uint8_t>(now.time().hour()), static_cast<std::uint8_t>(now.time().minute()),
                          static_cast<std::uint8_t>(now.time().second()),
                          static_cast<std::uint8_t>(now.time().msec() / 10)};
  // There is no schedule entry to draw on, so day 0 and game 1 stand in its place. The order of
  // the ids, home before visitor, matches SeedFor.
  setup.seed = GameSeed(runSeed_, setup.home.ref.teamId, setup.visitor.ref.teamId, 0, 1);
  TPlayedGame played;
  if (!PlayGame(setup, played, error)) {
    err_ << "moxal: " << error << "\n";
    return kExitFailed;
  }
  if (!Connect("UnscheduledGame")) return kExitNoServer;
  TScoreHeader header;
  header.visitorId = setup.visitor.ref.teamId;
  header.homeId = setup.home.ref.teamId;
  header.result = played.result;
  header.flag = 1;
  if (!Poke("PkBoxscore", ScoreUpdateBytes(header, played.boxscore.get()))) return kExitFailed;
  ++played_;
  log_ << "moxal: unscheduled game sent: " << setup.visitor.name << " " << played.result.Side(1).runs << ", "
       << setup.home.name << " " << played.result.Side(2).runs << "\n";
  return kExitDone;
}

}  // namespace kt::moxal
