// SCHEDULE.ORG, the stored TSchedule (1230), little-endian:
//   31 bytes  settings: +0 start date (day, month, year u16) +4 season length
//             (u16) +6 segment +7 games per team (u16) +9 injury rules
//             +10 pause bits +11 inter-league +12 role base games (u16)
//             +14 17 reserved
//   i16       current day
//   object    team schedules (1231: count, limit, delta (i16 each), items
//             1232, duplicates byte); each 1232: team id (i16), manager
//             (1500 or 0), rotation, lineups against right-handed starters,
//             lineups against left-handed starters (collections or 0)
//   u16       game count n
//   n times   day (i16), the visitor's TGameRef (1235) carrying its TGame
//             (1234); by team schedule in ascending team id, days ascending
// The file is written through the journal (platform/journal.h): whole, as the
// pages that differ from the file, the first time a schedule writes it or
// after changes beyond games and the current day; after that as the stored
// bytes of the games that changed (from the first whose length changed to
// the end of the file) and the current day.

#include "season/schedule.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "data/named_list.h"
#include "data/open_files.h"
#include "platform/binary.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "platform/raw_file.h"
#include "season/boxscore.h"
#include "season/manager_file.h"
#include "season/rules.h"
#include "season/schedule_game_list.h"
#include "season/schedule_owner.h"

namespace kt {

namespace {

// Keeps a season as one list of days per team, and loads, queries, edits and saves it. The home
// team's list owns the game and the visitor's list holds a TGameRef to it on the same day, so
// loading, adding and deleting always handle both lists. Edits pass through Changed or MarkGame,
// which note how much of the stored file is out of date. StageInto then patches single games or
// builds the whole form, and renews the kept image and the marks only after the commit. Results
// and the status file are left to hooks shared by all schedules.
TScheduleHooks& Hooks() {
  static TScheduleHooks hooks;
  return hooks;
}

// The month is tested first, so DaysInMonth is not asked about month 0 or 13. The day comes last
// because its upper limit depends on the other two: 31 April fails here.
bool IsDate(const TDate& d) {
  return d.month >= 1 && d.month <= 12 && d.year >= 1800 && d.year <= 2999 && d.day >= 1 &&
         d.day <= DaysInMonth(d.month, d.year);
}

// The memory stream SCHEDULE.ORG is read through: it knows the owner and
// reports errors other than a missing file or path, as the organization's
// file streams do.
class TScheduleStream : public TMemoryStream, public TScheduleOwnerBinding {
 public:
  TScheduleStream(std::string_view data, TScheduleOwner* owner, std::string fileName)
      : TMemoryStream(data), owner_(owner), fileName_(std::move(fileName)) {}
  TScheduleOwner* BoundScheduleOwner() const override { return owner_; }
  // An empty file name silences the report. IsStoredForm relies on this to test bytes without a
  // message, while Attach passes the real path.
  void Error(int code, int info) override {
    TMemoryStream::Error(code, info);
    if (!fileName_.empty() && info != dosFileNotFound && info != dosPathNotFound)
      ReportFileError(fileName_, static_cast<std::uint16_t>(info));
  }

 private:
  TScheduleOwner* owner_;
  std::string fileName_;
};

// The whole file; false with a DOS-style code when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& data, int& code) {
  // Through a raw file: a reader reads the committed state (journal.h).
  TRawFile f;
  if (const std::uint16_t e = f.Open(path, TRawFile::kRead)) {
    code = e;
    return false;
  }
  NoteFileOpened(path);
  const std::int64_t size = f.Size();
  bool failed = size < 0;
  if (!failed) {
    data.resize(static_cast<std::size_t>(size));
    const std::int64_t got = f.ReadAt(0, data.data(), data.size());
    failed = got < 0;
    // A short read still counts as success, with the buffer cut to what arrived. Attach notices
    // the difference when it compares this length with the size from FileIdentity.
    data.resize(failed ? 0 : static_cast<std::size_t>(got));
  }
  f.Close();
  NoteFileClosed(path);
  if (failed) code = dosReadFault;
  return !failed;
}

// What tells a file's version apart: device, inode, size and change time;
// all zero when there is no file.
std::array<std::int64_t, 4> FileIdentity(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  // Seconds and nanoseconds are joined into one number, so two changes within the same second can
  // still be told apart.
  return {static_cast<std::int64_t>(st.st_dev), static_cast<std::int64_t>(st.st_ino),
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Unit of comparison and writing in StageInto: one differing byte costs a write of its whole page.
constexpr std::size_t kComparePage = 4096;
// Where the current day lies in the stored form: after the registration
// number and the settings.
constexpr std::size_t kCurrentDayOffset = 2 + TScheduleSettings::kSize;

}  // namespace

// The hooks apply to the whole process, not to one schedule. Each is tested before it is called,
// so a hook left unset simply means that step is skipped.
void SetScheduleHooks(const TScheduleHooks& hooks) { Hooks() = hooks; }
const TScheduleHooks& ScheduleHooks() { return Hooks(); }

// ---- TSchedule ----

TSchedule::TSchedule(TScheduleOwner* owner)
    : owner_(owner),
      settings_(TScheduleSettings::Defaults()),
      teams_(std::make_unique<TTeamScheduleList>()),
      unscheduled_(owner) {}

// References never touch their game when they go, so the order of freeing
// the day lists does not matter.
TSchedule::~TSchedule() = default;

// Works only on a stream that also carries an owner, because teams are checked against it while
// loading. Returns null without an owner or on a stream error; single games that do not fit are
// skipped and the rest is kept.
std::unique_ptr<TSchedule> TSchedule::Load(TStream& s) {
  auto* binding = dynamic_cast<TScheduleOwnerBinding*>(&s);
  if (binding == nullptr || binding->BoundScheduleOwner() == nullptr) return nullptr;
  TScheduleOwner* owner = binding->BoundScheduleOwner();
  auto schedule = std::make_unique<TSchedule>(owner);
  s.Read(schedule->settings_.bytes.data(), TScheduleSettings::kSize);
  schedule->currentDay_ = s.ReadI16();
  std::unique_ptr<TTeamScheduleList> teams = s.Get<TTeamScheduleList>();
  if (!s.Ok()) return nullptr;
  if (teams) {
    // Runs backwards so that freeing an item cannot move one that is still to be visited. Games of
    // a team dropped here are skipped below, since Find no longer knows the team.
    for (int i = teams->Count() - 1; i >= 0; --i)
      if (!owner->HasTeam(teams->At(i)->TeamId())) teams->AtFree(i);
    schedule->teams_ = std::move(teams);
  }
  TTeamScheduleList& list = *schedule->teams_;
  const std::uint16_t count = s.ReadU16();
  for (int i = 0; i < count && s.Ok(); ++i) {
    const std::int16_t day = s.ReadI16();
    std::unique_ptr<TGameRef> ref = s.Get<TGameRef>();
    if (!s.Ok()) break;
    // Skipping is possible at this point because the day and the reference have been read
    // completely, so the stream stands at the next pair.
    if (!ref) continue;
    std::unique_ptr<TGame> game = ref->TakeLoadedGame();
    if (!game) continue;
    TTeamSchedule* home = list.Find(game->HomeId());
    TTeamSchedule* visitor = list.Find(game->VisitorId());
    // Both days must be free, or the reference would outlive its game.
    if (home == nullptr || visitor == nullptr || home == visitor || day < 0 ||
        home->EntryAt(day) != nullptr || visitor->EntryAt(day) != nullptr)
      continue;
    // Binding must precede the next line, since game is empty once the home list has taken it. The
    // reference does not own the game; it only points to the one in the home list.
    ref->Bind(game.get());
    home->PutGame(day, std::move(game));
    visitor->PutGame(day, std::move(ref));
  }
  if (!s.Ok()) return nullptr;
  schedule->modified_ = false;
  for (TTeamSchedule* ts : list) ts->ResolveLists(*owner);
  return schedule;
}

void TSchedule::Store(TStream& s) const { StoreParts(s, nullptr); }

// Writes everything after the registration number. When games is given, it also records where each
// reference lies in the stream, which is what Patch later needs to replace one game in place.
// Positions count from the start of the stream, so the caller must have written the registration
// number first.
void TSchedule::StoreParts(TStream& s, std::vector<TStoredGame>* games) const {
  s.Write(settings_.bytes.data(), TScheduleSettings::kSize);
  s.WriteI16(currentDay_);
  s.Put(teams_.get());
  const std::int64_t countPos = s.GetPos();
  // Placeholder: the number of games is known only after the walk, which then seeks back to fill
  // it in and returns to the end.
  s.WriteU16(0);
  std::uint16_t count = 0;
  for (const TTeamSchedule* ts : *teams_) {
    for (int d = 0; d < ts->DayCount() && s.Ok(); ++d) {
      // Only references are written, so each game appears once. If team 3 hosts team 7 on day 4,
      // the game is skipped in the list of team 3 and stored while walking the list of team 7.
      const auto* ref = dynamic_cast<const TGameRef*>(ts->EntryAt(d));
      if (ref == nullptr || ref->Game() == nullptr) continue;
      s.WriteI16(static_cast<std::int16_t>(d));
      // Taken after the day number, so the recorded range covers the reference alone and the two
      // day bytes stay outside it.
      const std::int64_t at = s.GetPos();
      s.Put(ref);
      if (games != nullptr && s.Ok())
        games->push_back(
            {ref, static_cast<std::size_t>(at), static_cast<std::size_t>(s.GetPos() - at)});
      ++count;
    }
  }
  if (!s.Ok()) return;
  const std::int64_t end = s.GetPos();
  s.Seek(countPos);
  s.WriteU16(count);
  s.Seek(end);
}

// An empty string means the stream failed; a schedule without games still gives its settings, day,
// teams and a zero count.
std::string TSchedule::StoredForm() const {
  TMemoryStream s;
  s.Put(this);
  return s.Ok() ? s.TakeData() : std::string();
}

// Always returns a schedule: the stored one if it can be read, otherwise a new one for this owner.
// A missing file is normal and is not reported.
std::unique_ptr<TSchedule> TSchedule::Attach(TScheduleOwner& owner) {
  const std::string dir = owner.DirPath();
  if (!dir.empty()) {
    // Must come before the read, so that a write cut short earlier is settled before the bytes are
    // taken.
    RecoverJournal(dir);
    const std::string path = ResolvePathNoCase(dir + kFileName).string();
    std::string data;
    int code = 0;
    // Taken before the read. If the file is replaced in between, the old identity is kept, and
    // StageInto later finds a mismatch and writes the whole file instead of patching.
    const std::array<std::int64_t, 4> file = FileIdentity(path);
    if (ReadWholeFile(path, data, code)) {
      TScheduleStream s(data, &owner, path);
      std::unique_ptr<TSchedule> schedule = s.Get<TSchedule>();
      if (s.Ok() && schedule) {
        // What a later write compares with, when the file is still this one.
        TStoredImage& image = schedule->image_;
        // The size is compared before the bytes are moved away. The games and index of the image
        // stay empty here, so Patch refuses the first save after loading and StageInto compares
        // pages instead.
        image.valid = !JournalReader() && file[2] == static_cast<std::int64_t>(data.size());
        image.bytes = std::move(data);
        image.file = file;
        return schedule;
      }
    } else if (code != dosFileNotFound && code != dosPathNotFound) {
      ReportFileError(path, static_cast<std::uint16_t>(code));
    }
  }
  return std::make_unique<TSchedule>(&owner);
}

bool TSchedule::IsStoredForm(std::string_view data, TScheduleOwner& owner) {
  // The loaders end the program on values they refuse; here that is an answer.
  const FatalHandler previous = SetFatalHandler(nullptr);
  bool ok = false;
  try {
    TScheduleStream s(data, &owner, std::string());
    std::unique_ptr<TSchedule> schedule = s.Get<TSchedule>();
    ok = s.Ok() && schedule != nullptr;
  } catch (const FatalError&) {
    ok = false;
  }
  // Reached after a normal load and after a FatalError alike, so the previous handler is back
  // before the answer is given.
  SetFatalHandler(previous);
  return ok;
}

void TSchedule::Save() {
  // Comes before the test of modified_, so the status file is flushed even when the schedule
  // itself has nothing to write.
  FlushStatusFile();
  if (!modified_ || owner_ == nullptr) return;
  const std::string dir = owner_->DirPath();
  if (dir.empty()) return;
  const std::string path = ResolvePathNoCase(dir + kFileName).string();
  TFileTransaction txn(ResolvePathNoCase(dir).string());
  if (!StageInto(txn)) ReportFileError(path, dosWriteFault);
  const std::uint16_t code = txn.Commit();
  // Past the durable point the recovery of the next open completes it.
  if (code != 0) ReportFileError(path, code);
  modified_ = false;
}

void TSchedule::FlushStatusFile() {
  if (Hooks().flushStatusFile) Hooks().flushStatusFile(*this);
}

// Builds the new file contents from the image and stages only the ranges that changed. False means
// the caller must write the full form. Every refusal happens before the first AddWrite, so the
// transaction is then still untouched, though out may be half filled.
bool TSchedule::Patch(TFileTransaction& txn, const std::string& path, TStoredImage& out) const {
  // A structural change can move or resize anything, the team schedules included, so only game and
  // day changes qualify. Without recorded game positions there is nothing to patch.
  if (restructured_ || !image_.valid || image_.games.empty()) return false;
  // Every game changed, in file order.
  std::vector<std::size_t> changed;
  for (const TGame* game : changedGames_) {
    auto it = image_.index.find(game);
    // The game must be known to the index and its recorded reference must still point to it;
    // otherwise the positions cannot be relied on.
    if (it == image_.index.end() || image_.games[it->second].ref->Game() != game) return false;
    changed.push_back(it->second);
  }
  // The loop below carries one running shift through the file, which works only in ascending
  // order.
  std::sort(changed.begin(), changed.end());
  out.bytes = image_.bytes;
  out.games = image_.games;
  std::size_t tailFrom = out.bytes.size();  // written from here to the end
  std::vector<std::pair<std::size_t, std::size_t>> writes;
  std::ptrdiff_t shift = 0;
  std::size_t next = 0;  // games before it have their offsets shifted
  // Example: games at 100 (length 50), 152 (40) and 194 (40, up to the end at 234), with the first
  // and third changed. The first grows to 60, so shift becomes 10 and tailFrom 100. The second
  // moves to 162 and the third to 204, where its new bytes go in. Since 204 is past tailFrom, it
  // gets no write of its own: bytes 100 to 244 go out as one piece.
  for (std::size_t i : changed) {
    for (; next <= i; ++next) out.games[next].offset += shift;
    TStoredGame& g = out.games[i];
    TMemoryStream m;
    m.Put(g.ref);
    if (!m.Ok()) return false;
    const std::string& bytes = m.Data();
    if (bytes.size() == g.length) {
      // A game marked as changed may store the same bytes as before, and then costs no write.
      if (out.bytes.compare(g.offset, g.length, bytes) != 0) {
        out.bytes.replace(g.offset, g.length, bytes);
        if (g.offset < tailFrom) writes.emplace_back(g.offset, g.length);
      }
      continue;
    }
    out.bytes.replace(g.offset, g.length, bytes);
    // Everything behind a game of a new length moves, so from its offset on the file must be
    // rewritten.
    tailFrom = std::min(tailFrom, g.offset);
    shift += static_cast<std::ptrdiff_t>(bytes.size()) - static_cast<std::ptrdiff_t>(g.length);
    g.length = bytes.size();
  }
  // Games after the last changed one still need the final shift, or the next patch would write
  // them at their old places.
  for (; next < out.games.size(); ++next) out.games[next].offset += shift;
  if (dayChanged_) {
    std::uint8_t day[2];
    StoreI16(day, currentDay_);
    // The day lies before all games at a fixed offset, so no shift applies to it.
    out.bytes.replace(kCurrentDayOffset, 2, reinterpret_cast<const char*>(day), 2);
    writes.emplace_back(kCurrentDayOffset, 2);
  }
  for (const auto& [at, length] : writes)
    if (at < tailFrom)
      txn.AddWrite(path, static_cast<std::int64_t>(at), out.bytes.data() + at, length);
  if (tailFrom < out.bytes.size())
    txn.AddWrite(path, static_cast<std::int64_t>(tailFrom), out.bytes.data() + tailFrom,
                 out.bytes.size() - tailFrom);
  // When the form shrinks, the writes alone would leave old bytes at the end of the file.
  if (out.bytes.size() != image_.bytes.size())
    txn.SetFileSize(path, static_cast<std::int64_t>(out.bytes.size()));
  return true;  // the games keep their places in the list: the index stays
}

// Adds the schedule and the held box scores to a transaction without committing it. The caller
// commits, and the callback below then updates this object, so the schedule must outlive the
// transaction. Returns true with nothing staged when there is no owner or directory, and false
// only if the form could not be built.
bool TSchedule::StageInto(TFileTransaction& txn) {
  if (owner_ == nullptr) return true;
  const std::string dir = owner_->DirPath();
  if (dir.empty()) return true;
  const std::string path = ResolvePathNoCase(dir + kFileName).string();
  // The image is a usable base only while the file on disk is the one it was taken from. A write
  // by another program changes the identity and leads to a whole write.
  const bool sameFile = image_.valid && FileIdentity(path) == image_.file;
  auto next = std::make_shared<TStoredImage>();
  const bool patched = sameFile && Patch(txn, path, *next);
  if (!patched) {
    // Starts afresh because a refused Patch may have left partial contents in next.
    next = std::make_shared<TStoredImage>();
    TMemoryStream s;
    // Written by hand so that StoreParts can be called with the games list; the offsets then match
    // those in the file.
    s.WriteU16(kRegSchedule);
    StoreParts(s, &next->games);
    if (!s.Ok()) return false;
    next->bytes = s.TakeData();
    for (std::size_t i = 0; i < next->games.size(); ++i)
      next->index[next->games[i].ref->Game()] = i;
    if (sameFile) {
      // The file is the image: only the pages that differ from it.
      const std::string& old = image_.bytes;
      const std::string& now = next->bytes;
      for (std::size_t at = 0; at < now.size(); at += kComparePage) {
        const std::size_t n = std::min(kComparePage, now.size() - at);
        // A page reaching past the old end is written without comparing. With 5000 old and 6000
        // new bytes, the page at 4096 has 1904 bytes and ends at 6000, so it is always staged.
        if (at + n <= old.size() && old.compare(at, n, now, at, n) == 0) continue;
        txn.AddWrite(path, static_cast<std::int64_t>(at), now.data() + at, n);
      }
      if (old.size() != now.size() || now.empty())
        txn.SetFileSize(path, static_cast<std::int64_t>(now.size()));
    } else {
      txn.WriteWhole(path, next->bytes);
    }
  }
  std::vector<std::string> held;
  // Box scores share the schedule's transaction, so they are committed together with the results.
  // Setting the size cuts off the rest of a longer file of the same name.
  for (const auto& [name, data] : heldBoxscores_) {
    txn.AddWrite(name, 0, data.data(), data.size());
    txn.SetFileSize(name, static_cast<std::int64_t>(data.size()));
    held.push_back(name);
  }
  // After a failed commit nothing here changes, so all marks and held box scores remain for the
  // next attempt. Only the names staged above are erased, not box scores held since then.
  txn.OnCommitted([this, next, path, patched, held = std::move(held)](bool ok) {
    if (!ok) return;
    for (const std::string& name : held) heldBoxscores_.erase(name);
    // Must happen before image_ is replaced, since a patched image takes over the old index.
    if (patched) next->index = std::move(image_.index);
    image_ = std::move(*next);
    image_.file = FileIdentity(path);
    // The identity is read again after the write. If the size does not match the bytes, the image
    // is not used and the next save writes the whole file.
    image_.valid = image_.file[2] == static_cast<std::int64_t>(image_.bytes.size());
    changedGames_.clear();
    dayChanged_ = false;
    restructured_ = false;
    modified_ = false;
  });
  return true;
}

// For edits that reach beyond the bytes of a single game or the current day. It rules out
// patching, so the next save builds the full form and compares it.
void TSchedule::Changed() {
  if (owner_ != nullptr) owner_->MarkModified();
  modified_ = true;
  restructured_ = true;
}

// Records a change to one game so that the save can stay a patch. An entry from either team leads
// to the same TGame, so marking both sides adds it once. Without a game to name, it falls back to
// the full form.
void TSchedule::MarkGame(const TGameSlot* entry) {
  if (owner_ != nullptr) owner_->MarkModified();
  modified_ = true;
  bool isRef = false;
  std::int16_t number = 0;
  if (TGame* game = entry ? const_cast<TGameSlot*>(entry)->GetGame(isRef, number) : nullptr)
    changedGames_.insert(game);
  else
    restructured_ = true;
}

void TSchedule::GameChanged(std::int16_t teamId, int day) { MarkGame(EntryFor(teamId, day)); }

TDate TSchedule::DateOfDay(int day) const {
  const TDate start = settings_.StartDate();
  // Gives an empty date when the start is not usable. The year limit leaves room for the largest
  // day: 32767 days are about 89 years, so a start in 2900 ends around 2990, within the range
  // IsDate accepts.
  if (!IsDate(start) || start.year > 2900 || day < -32768 || day > 32767) return TDate{};
  return AddDays(start, day);
}

// Creates the team's schedule if there is none, so it is meant for edits. Queries use
// FindTeamSchedule, which adds nothing to the list. Id 0 stands for no team in both.
TTeamSchedule* TSchedule::TeamSchedule(std::int16_t teamId) {
  if (teamId == 0) return nullptr;
  if (TTeamSchedule* ts = teams_->Find(teamId)) return ts;
  auto ts = std::make_unique<TTeamSchedule>(teamId);
  TTeamSchedule* raw = ts.get();
  teams_->Insert(std::move(ts));
  return raw;
}

TTeamSchedule* TSchedule::FindTeamSchedule(std::int16_t teamId) const {
  return teamId == 0 ? nullptr : teams_->Find(teamId);
}

TGameSlot* TSchedule::EntryFor(std::int16_t teamId, int day) const {
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->EntryAt(day) : nullptr;
}

// The outputs are preset, so without a team schedule the caller still finds false and -1.
TGame* TSchedule::GameFor(bool& isReference, std::int16_t& gameNumber, std::int16_t teamId,
                          int day) const {
  isReference = false;
  gameNumber = -1;
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->GameAt(isReference, gameNumber, day) : nullptr;
}

// Either team's id leads to the same pair, because the sides are looked up from the game itself. A
// game can be returned while home or visitor is null, so callers must test these separately.
TGame* TSchedule::GameSides(TTeamSchedule*& home, TTeamSchedule*& visitor, std::int16_t teamId,
                            int day) const {
  home = nullptr;
  visitor = nullptr;
  bool isRef = false;
  std::int16_t number = 0;
  TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return nullptr;
  home = FindTeamSchedule(game->HomeId());
  visitor = FindTeamSchedule(game->VisitorId());
  return game;
}

// False does not mean that the outputs are empty: if the game exists but the opponent is unknown
// or has no entry, kind and opponentId are already set.
bool TSchedule::OpponentOn(bool& isAway, std::int16_t& gameNumber, std::int16_t& opponentId,
                           std::int16_t& opponentGameNumber, std::uint8_t& kind,
                           std::int16_t teamId, int day) const {
  opponentId = 0;
  opponentGameNumber = -1;
  kind = 0;
  TGame* game = GameFor(isAway, gameNumber, teamId, day);
  if (game == nullptr) return false;
  kind = game->KindField();
  // An entry that is a reference belongs to the visitor, so the opponent is the home team. For
  // team 7 visiting team 3, asking about 7 gives 3.
  opponentId = isAway ? game->HomeId() : game->VisitorId();
  if (owner_ != nullptr && !owner_->HasTeam(opponentId)) return false;
  const TGameSlot* entry = EntryFor(opponentId, day);
  if (entry == nullptr) return false;
  opponentGameNumber = entry->GameNumber();
  return true;
}

std::uint8_t TSchedule::GameStatus(std::int16_t teamId, int day, int g) const {
  const TGameSlot* entry = EntryFor(teamId, day);
  return entry ? entry->GetStatus(g) : gsNone;
}

void TSchedule::SetGameStatus(std::int16_t teamId, int day, int g, std::uint8_t status) {
  TGameSlot* entry = EntryFor(teamId, day);
  if (entry == nullptr) return;
  entry->SetStatus(g, status);
  // MarkGame instead of Changed, so a new status costs only the bytes of this game.
  MarkGame(entry);
}

TGameResult* TSchedule::GameResult(std::int16_t teamId, int day, int g) const {
  const TGameSlot* entry = EntryFor(teamId, day);
  return entry ? entry->GetResult(g) : nullptr;
}

void TSchedule::SetGameRules(std::int16_t teamId, int day, int g, const TRules* rules) {
  bool isRef = false;
  std::int16_t number = 0;
  TGame* game = GameFor(isRef, number, teamId, day);
  if (game == nullptr) return;
  game->SetRules(g, rules);
  // Goes through Changed, so the next save builds the full form even though one game was edited.
  Changed();
}

void TSchedule::SetSideOverride(std::int16_t teamId, int day, int g,
                                std::unique_ptr<TManagerFile> manager,
                                std::unique_ptr<TObject> lineup) {
  TGameSlot* entry = EntryFor(teamId, day);
  if (entry == nullptr) return;
  // Overrides are set on this team's own entry, not on the shared game, so the other side keeps
  // its own.
  entry->SetOverrides(g, std::move(manager), std::move(lineup));
  Changed();
}

void TSchedule::SetTeamLists(std::int16_t teamId, std::unique_ptr<TManagerFile> manager,
                             std::unique_ptr<TLineupCollection> rotation,
                             std::unique_ptr<TLineupCollection> vsRight,
                             std::unique_ptr<TLineupCollection> vsLeft) {
  // A team without a schedule gets one here. With id 0 nothing is stored, and the lists passed in
  // are freed on return.
  TTeamSchedule* ts = TeamSchedule(teamId);
  if (ts == nullptr) return;
  ts->SetLists(std::move(manager), std::move(rotation), std::move(vsRight), std::move(vsLeft));
  Changed();
}

const TManagerFile* TSchedule::ManagerFor(std::int16_t teamId, int day, int g) const {
  const TTeamSchedule* ts = FindTeamSchedule(teamId);
  return ts ? ts->ManagerFor(day, g) : nullptr;
}

// Gives 0 when the game or one of its sides is missing, 1 for a manual game and 2 for an automatic
// one. A side without a manager file counts as manual. GamesOfDay uses the result as a bit number,
// so a mask of 4 selects automatic games.
int TSchedule::PlayMode(std::int16_t teamId, int day, int g) const {
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  if (GameSides(home, visitor, teamId, day) == nullptr || home == nullptr || visitor == nullptr)
    return 0;
  auto useOf = [&](const TTeamSchedule* ts) {
    const TManagerFile* m = ts->ManagerFor(day, g);
    return m ? m->Use() : kManagerUseManual;
  };
  // Only two computer managers make an automatic game; codes beyond the
  // table's 0..3 play manually.
  return useOf(home) == kManagerUseComputer && useOf(visitor) == kManagerUseComputer ? 2 : 1;
}

std::vector<std::int16_t> TSchedule::TeamsWithoutGame(int day, std::int16_t nodeId) const {
  std::vector<std::int16_t> ids;
  if (owner_ == nullptr) return ids;
  for (std::int16_t id : owner_->TeamIds()) {
    // The node limits the choice only while inter-league play is off; node 0 means no limit.
    if (!settings_.InterLeague() && nodeId != 0 && !owner_->TeamWithin(id, nodeId)) continue;
    if (EntryFor(id, day) == nullptr) ids.push_back(id);
  }
  return ids;
}

// Only unplayed, waiting and running games hold up the day, so any other status, gsNone included,
// counts as finished. A day without games is complete. Games are seen from both teams' lists,
// which does not alter the answer.
bool TSchedule::DayComplete() const {
  for (const TTeamSchedule* ts : *teams_) {
    const TGameSlot* entry = ts->EntryAt(currentDay_);
    if (entry == nullptr) continue;
    for (int g = 1; g <= 2; ++g) {
      const std::uint8_t s = entry->GetStatus(g);
      if (s == gsUnplayed || s == gsWaiting || s == gsInProgress) return false;
    }
  }
  return true;
}

int TSchedule::OpenGameCount() const {
  int count = 0;
  for (const TTeamSchedule* ts : *teams_) count += ts->CountOpenFrom(currentDay_);
  return count;
}

int TSchedule::LastDay() const {
  int last = 0;
  for (const TTeamSchedule* ts : *teams_) last = std::max(last, ts->DaysInUse());
  return last;
}

void TSchedule::NextDay() {
  // Days count from 0: with a season length of 10 the last day is 9, and 10 - 1 <= 9 stops here.
  // The signed arithmetic makes length 0 give -1, so an empty season does not advance either.
  if (static_cast<int>(settings_.SeasonLength()) - 1 <= currentDay_) return;
  auto applyDay = [this] {
    std::vector<std::int16_t> homes;
    // Only home entries are TGame objects, so each game is taken once. The ids are gathered first,
    // so the walk over the list is finished before ApplyResult runs hook code.
    for (const TTeamSchedule* ts : *teams_)
      if (dynamic_cast<const TGame*>(ts->EntryAt(currentDay_))) homes.push_back(ts->TeamId());
    for (std::int16_t id : homes) {
      for (int g = 1; g <= 2; ++g) {
        const TGameResult* result = GameResult(id, currentDay_, g);
        // A result already marked as applied is not handed over again.
        if (result == nullptr || result->Applied()) continue;
        ApplyResult(id, currentDay_, g);
        MarkGame(EntryFor(id, currentDay_));
      }
    }
  };
  // Runs for the day being left and, after the step, for the new day, so results already present
  // on either are applied.
  applyDay();
  ++currentDay_;
  applyDay();
  if (owner_ != nullptr) owner_->MarkModified();
  modified_ = true;
  // Only the day is marked here, which lets Patch write its two bytes; games with newly applied
  // results were marked separately.
  dayChanged_ = true;
}

std::unique_ptr<TGameList> TSchedule::GamesOfDay(int day, std::uint16_t statusMask,
                                                 std::uint8_t modeMask) const {
  auto list = std::make_unique<TGameList>(owner_);
  const TDate date = DateOfDay(day);
  for (const TTeamSchedule* ts : *teams_) {
    bool isRef = false;
    std::int16_t homeNumber = 0;
    TGame* game = ts->GameAt(isRef, homeNumber, day);
    // The visitor's entry is a reference to a game the home list also yields, so skipping it lists
    // every game once.
    if (game == nullptr || isRef) continue;
    const TGameSlot* visitorEntry = EntryFor(game->VisitorId(), day);
    const std::int16_t visitorNumber = visitorEntry ? visitorEntry->GameNumber() : -1;
    for (int g = 1; g <= 2; ++g) {
      const std::uint8_t status = game->GetStatus(g);
      // The mask has 16 bits, so higher codes are left out before the shift. Status 2, for
      // instance, needs bit value 4 in the mask.
      if (status >= 16 || !(statusMask & (1u << status))) continue;
      const int mode = PlayMode(ts->TeamId(), day, g);
      if (mode >= 8 || !(modeMask & (1u << mode))) continue;
      // An entry carries the number of its first game. If that is 41, the second game of the day
      // is listed as 42.
      const int extra = g == 2 ? 1 : 0;
      list->Insert(std::make_unique<TGameListItem>(
          game->HomeId(), game->VisitorId(), static_cast<std::int16_t>(day), date,
          game->KindField(), static_cast<std::int16_t>(g),
          static_cast<std::int16_t>(visitorNumber + extra),
          static_cast<std::int16_t>(homeNumber + extra), status));
    }
  }
  return list;
}

int TSchedule::CountGamesOfDay(int day, std::uint16_t statusMask, std::uint8_t modeMask) const {
  return GamesOfDay(day, statusMask, modeMask)->Count();
}

// Every test comes before the first change, so a refused game leaves the schedule as it was. Both
// teams must be free on that day and known to the owner, if there is one.
bool TSchedule::AddGame(int day, std::int16_t homeId, std::int16_t visitorId, std::uint8_t kind) {
  if (day < 0 || day > kLastScheduleDay || kind < gkDay || kind > gkDoubleheader) return false;
  if (homeId == 0 || visitorId == 0 || homeId == visitorId) return false;
  if (owner_ != nullptr && (!owner_->HasTeam(homeId) || !owner_->HasTeam(visitorId))) return false;
  // A refused game leaves no empty team schedule behind either.
  if (EntryFor(homeId, day) != nullptr || EntryFor(visitorId, day) != nullptr) return false;
  TTeamSchedule* home = TeamSchedule(homeId);
  TTeamSchedule* visitor = TeamSchedule(visitorId);
  if (home->EntryAt(day) != nullptr || visitor->EntryAt(day) != nullptr) return false;
  auto game = std::make_unique<TGame>(homeId, visitorId, kind);
  // The reference takes the address while game still holds it; the home list becomes the owner on
  // the next line.
  auto ref = std::make_unique<TGameRef>(game.get());
  home->PutGame(day, std::move(game));
  visitor->PutGame(day, std::move(ref));
  // The season length follows the last day in use, which in turn sets how far NextDay can go.
  settings_.SetSeasonLength(static_cast<std::uint16_t>(LastDay()));
  Changed();
  return true;
}

void TSchedule::DeleteGame(std::int16_t teamId, int day) {
  TTeamSchedule* home = nullptr;
  TTeamSchedule* visitor = nullptr;
  if (GameSides(home, visitor, teamId, day) == nullptr) return;
  // The reference goes before the game it points to, so the visitor's list never holds a pointer
  // to a freed game.
  if (visitor != nullptr) visitor->RemoveGame(day);
  if (home != nullptr) home->RemoveGame(day);
  settings_.SetSeasonLength(static_cast<std::uint16_t>(LastDay()));
  Changed();
}

// Switching injury rules off resets the status file, and any change to a nonzero value opens it,
// so going from 1 to 2 counts as well as 0 to 1. If the value stays the same, no status file hook
// is called.
void TSchedule::ApplySettings(const TScheduleSettings& settings) {
  const std::uint8_t oldRules = settings_.InjuryRules();
  const std::uint8_t newRules = settings.InjuryRules();
  if (oldRules != newRules && newRules == 0) {
    // Runs while settings_ still holds the old rules, so the hook sees them as active. The open
    // hook below runs after the change and sees the new ones.
    if (Hooks().resetStatusFile) Hooks().resetStatusFile(*this);
    statusFile_.reset();
  }
  settings_ = settings;
  if (owner_ != nullptr) {
    if (newRules != 0)
      owner_->SetFlags(kOrgFlagInjuryManagement);
    else
      owner_->ClearFlags(kOrgFlagInjuryManagement);
  }
  if (oldRules == newRules || newRules == 0) {
    Changed();
    return;
  }
  if (Hooks().openStatusFile) Hooks().openStatusFile(*this);
  Changed();
  if (owner_ != nullptr) owner_->SaveDataDisk();
}

// Clears the results and returns to day 0, but keeps the games and settings. The status file is
// reset only when injury rules are on.
void TSchedule::ResetToUnplayed() {
  if (settings_.InjuryRules() != 0 && Hooks().resetStatusFile) Hooks().resetStatusFile(*this);
  for (TTeamSchedule* ts : *teams_) ts->ClearAllResults();
  currentDay_ = 0;
  if (owner_ != nullptr) {
    const std::string dir = owner_->DirPath();
    if (!dir.empty()) {
      owner_->AddTempFile(1, dir + "T?????G?.???");
      owner_->AddTempFile(1, dir + "GM*.BXS");
    }
    owner_->ClearFlags(kOrgFlagStatistics | kOrgFlagILStatistics);
  }
  unscheduled_.ForgetCount();
  boxscoreDir_.clear();
  Changed();
}

// Passes the file names to the owner and clears its flags. The games in memory stay, and the
// schedule is not marked as modified. Unlike ResetToUnplayed, it also takes in the schedule file
// and the injury flag.
void TSchedule::DeleteFiles() {
  if (settings_.InjuryRules() != 0 && Hooks().deleteStatusFiles) Hooks().deleteStatusFiles(*this);
  if (owner_ == nullptr) return;
  const std::string dir = owner_->DirPath();
  if (!dir.empty()) {
    owner_->AddTempFile(0, dir + kFileName);
    boxscoreDir_.clear();
    owner_->AddTempFile(1, dir + "T?????G?.???");
    owner_->AddTempFile(1, dir + "GM*.BXS");
  }
  owner_->ClearFlags(kOrgFlagStatistics | kOrgFlagILStatistics | kOrgFlagInjuryManagement);
}

// Without a hook the result simply stays unapplied, and NextDay will offer it again.
void TSchedule::ApplyResult(std::int16_t homeTeamId, int day, int g) {
  if (Hooks().applyResult) Hooks().applyResult(*this, homeTeamId, static_cast<std::int16_t>(day), g);
}

// Must run before a stream holding these types is read, since stored objects are recognised by
// their registration numbers.
void ScheduleUnitInit() {
  RegisterType<TSchedule>(kRegSchedule);
  RegisterType<TTeamScheduleList>(kRegTeamScheduleList);
  RegisterType<TTeamSchedule>(kRegTeamSchedule);
  GameUnitInit();
  RegisterType<TGameList>(kRegGameList);
  RegisterType<TGameListItem>(kRegGameListItem);
}

}  // namespace kt
