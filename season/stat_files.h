#pragma once
// An organization's five statistics files (PlyrOff.DAT, PlyrDef.DAT,
// PlyrPit.DAT, TeamOfP.DAT, TeamDef.DAT), each a keyed file with one index
// (.I00) keyed as its record's key fields. A finished game's boxscore is
// added to them (AddGame); the season totals are read back (TPlayerTotals).
//
// Changes stay in the files' write-back caches until they are flushed:
// on their own (Flush, when the organization is saved) or together with the
// other files of an applied game (FlushInto). A file holding unflushed
// changes stays open through CloseAll, so that nothing is lost before the
// next flush.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/keyed_file.h"
#include "season/stat_files_records.h"

namespace kt {

class TBoxscore;
class TFileTransaction;
class TOrganization;
class TTeam;

class TPlyrOffFile : public TKeyedFile {
 public:
  static TKeyDescriptor KeyDescriptor();  // player (word), team (word)
  static void MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t* key);
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

class TPlyrDefFile : public TKeyedFile {
 public:
  static TKeyDescriptor KeyDescriptor();  // player, team (words), position (byte)
  static void MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t position,
                      std::uint8_t* key);
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

class TPlyrPitFile : public TKeyedFile {
 public:
  static TKeyDescriptor KeyDescriptor();  // player, team (words), role (byte)
  static void MakeKey(std::uint16_t player, std::uint16_t team, std::uint8_t role,
                      std::uint8_t* key);
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

class TTeamOfPFile : public TKeyedFile {
 public:
  static TKeyDescriptor KeyDescriptor();  // team (word)
  static void MakeKey(std::uint16_t team, std::uint8_t* key);
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

class TTeamDefFile : public TKeyedFile {
 public:
  static TKeyDescriptor KeyDescriptor();  // team (word), position (byte)
  static void MakeKey(std::uint16_t team, std::uint8_t position, std::uint8_t* key);
 protected:
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t size) override;
};

class TStatFiles {
 public:
  // The five files by number.
  enum FileNo { sfPlyrOff = 0, sfPlyrDef, sfPlyrPit, sfTeamOfP, sfTeamDef, kFileCount };
  // Open states.
  static constexpr std::uint8_t osNotTried = 0;
  static constexpr std::uint8_t osOpen = 1;
  static constexpr std::uint8_t osFailed = 2;

  static constexpr int kEntriesPerPage = 100;

  // File names as created and the removal patterns, by file number.
  static const char* FileName(int fileNo);
  static const char* FilePattern(int fileNo);

  explicit TStatFiles(TOrganization* org);
  // Closes every file; changes not flushed are dropped.
  ~TStatFiles();
  TStatFiles(const TStatFiles&) = delete;
  TStatFiles& operator=(const TStatFiles&) = delete;

  TOrganization* Organization() const { return org_; }

  // Open the file when its state is 0 (creating it when it does not exist
  // yet) and answer whether it is open. A failed open is not tried again
  // until CloseAll. A file holding statistics whose index is damaged ends
  // the program through ReportFileError with the index's path.
  bool OpenPlyrOff() { return Open(sfPlyrOff); }
  bool OpenPlyrDef() { return Open(sfPlyrDef); }
  bool OpenPlyrPit() { return Open(sfPlyrPit); }
  bool OpenTeamOfP() { return Open(sfTeamOfP); }
  bool OpenTeamDef() { return Open(sfTeamDef); }
  bool Open(int fileNo);
  bool OpenAll();
  // Read only: files are opened for reading and never created (a program
  // that only reports on the season). Takes effect at the next open.
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool ReadOnly() const { return readOnly_; }
  std::uint8_t State(int fileNo) const { return state_[static_cast<std::size_t>(fileNo)]; }

  // Only while open.
  TPlyrOffFile* PlyrOff() const;
  TPlyrDefFile* PlyrDef() const;
  TPlyrPitFile* PlyrPit() const;
  TTeamOfPFile* TeamOfP() const;
  TTeamDefFile* TeamDef() const;
  TKeyedFile* File(int fileNo) const;

  // Lets every file go that holds no unflushed change; all states of
  // closed files return to 0. A writer keeps the files it lets go open
  // (a reader closes them, so that its next open reads what was committed
  // since): the next open takes such a file back while nothing but this
  // program has changed it, and opens it anew otherwise.
  void CloseAll();
  // As CloseAll, and the files it lets go are closed.
  void ReleaseAll();

  // Adds the whole game, or nothing: every record is built first, then
  // merged into the files; a failure while merging drops every change not
  // yet flushed. True when the game was added.
  bool AddGame(const TBoxscore* boxscore, TTeam* visitor, TTeam* home);

  // When modified: writes every unflushed change of the five files in one
  // commit, then CloseAll. False when they could not be written.
  bool Flush();
  // Adds the unflushed changes to `txn`; once it commits they count as
  // written and the modified flag is cleared. False (nothing added) when a
  // file holds an error.
  // REQUIRES: no change to the files until txn.Commit() returns.
  bool FlushInto(TFileTransaction& txn);
  // Drops every unflushed change; the next use reads the files again.
  void DiscardChanges();

  void MarkAdded() { modified_ = true; }
  bool Modified() const { return modified_; }
  bool HasPendingChanges() const;

 private:
  void Release(int fileNo);
  // Lets file `fileNo` go, kept open when CloseAll may keep it.
  void Park(int fileNo);

  TOrganization* org_;
  bool modified_ = false;
  bool readOnly_ = false;
  std::array<std::uint8_t, kFileCount> state_{};
  std::array<bool, kFileCount> dirty_{};
  std::array<std::unique_ptr<TKeyedFile>, kFileCount> files_;
  // Let go by CloseAll and still open, with the read-only setting they were
  // opened with.
  std::array<std::unique_ptr<TKeyedFile>, kFileCount> kept_;
  std::array<bool, kFileCount> keptReadOnly_{};
};

// Merge a record into its file: added into the stored record of the same
// key and rewritten, or added. False when the find, rewrite or add fails.
bool MergePlyrOffRec(TPlyrOffFile& file, const TPlyrOffRec& rec);
bool MergePlyrDefRec(TPlyrDefFile& file, const TPlyrDefRec& rec);
bool MergePlyrPitRec(TPlyrPitFile& file, const TPlyrPitRec& rec);
bool MergeTeamOfPRec(TTeamOfPFile& file, const TTeamOfPRec& rec);
bool MergeTeamDefRec(TTeamDefFile& file, const TTeamDefRec& rec);

// Queues "PLYROFF.*", "PLYRDEF.*", "PLYRPIT.*", "TEAMOFP.*" and "TEAMDEF.*"
// of the organization directory for removal at the organization's next
// save, and drops every unflushed change.
void DeleteStatFiles(TStatFiles& files);

// Installs the organization's statistics-file hooks (open, flush, delete,
// free), keeping its other season hooks as they are.
void StatFilesUnitInit();

}  // namespace kt
