#pragma once
// A data disk: one installed season of players in "<install dir><name>.WDD/",
// holding PLAYERS.DAT, NSTAT.DAT, PSTAT.DAT, PLYRSORT.DAT and one directory
// "ORGnnnnn" per organization; and the global list of installed disks.
//
// A disk owns its organizations (scanned on first use), its players (read
// once), its open statistics files, its saved player lists and the removals
// that wait for the next save.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

namespace kt {

template <class T>
class TCollection;  // platform/collection.h
class TDataDisk;
class TNamedList;
class TOrgNode;       // data/org_node.h
class TOrganization;  // data/organization.h
class TPlayer;
class TPlayerCollection;
class TPlayerStats;
class TPlayerFile;

// A removal that waits for the next save.
class TTempFile : public TObject {
 public:
  enum Kind : std::uint8_t {
    kFile = 0,      // one file
    kWildcard = 1,  // every normal file matching the name part of the path
    kDirectory = 2  // an empty directory
  };

  TTempFile(std::uint8_t kind, std::string path) : kind_(kind), path_(std::move(path)) {}

  std::uint8_t Kind() const { return kind_; }
  const std::string& Path() const { return path_; }

  // Carries out the removal; errors are ignored, unknown kinds do nothing.
  void Perform() const;

 private:
  std::uint8_t kind_;
  std::string path_;
};

// What a data disk asks of the organization unit, which installs these at
// its start-up (until then a disk lists no organizations). A disk owns its
// organizations and frees them through `destroy`.
struct TOrganizationHooks {
  // The organization `number` of the disk when <disk>ORGnnnnn/ORG.DAT holds
  // its own record (TOrganization::InitNew, then ExistsInFile); else nullptr.
  TOrganization* (*openExisting)(TDataDisk& disk, std::uint16_t number) = nullptr;
  // A new organization with a fresh record of that name and abbreviation
  // (an empty abbreviation is made from the name), already marked modified;
  // nullptr on failure.
  TOrganization* (*createNew)(TDataDisk& disk, std::uint16_t number, std::string_view name,
                              std::string_view abbreviation) = nullptr;
  std::uint16_t (*numberOf)(const TOrganization& org) = nullptr;
  // TOrganization::Save: writes only when the organization is modified.
  void (*save)(TOrganization& org) = nullptr;
  void (*destroy)(TOrganization* org) = nullptr;
};

void SetOrganizationHooks(const TOrganizationHooks& hooks);
const TOrganizationHooks& OrganizationHooks();

// A disk's organizations, owned, sorted by number compared as signed 16-bit
// values (so numbers above 32767 sort before 1); one organization per number.
class TOrganizationList {
 public:
  explicit TOrganizationList(int limit);
  ~TOrganizationList();
  TOrganizationList(const TOrganizationList&) = delete;
  TOrganizationList& operator=(const TOrganizationList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  TOrganization* At(int index) const { return items_[index]; }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  int Limit() const { return limit_; }
  int Delta() const { return delta_; }

  // Takes ownership; an organization whose number is listed already is
  // destroyed and false is answered.
  bool Insert(TOrganization* org);
  TOrganization* Search(std::uint16_t number) const;
  // Takes the organization out without freeing it; false when not listed.
  bool Remove(TOrganization* org);

 private:
  std::vector<TOrganization*> items_;
  int limit_;
  int delta_;
};

class TDataDisk : public TObject {
 public:
  // Statistics-file states.
  enum StatFileState : std::uint8_t { kStatClosed = 0, kStatOpen = 1, kStatFailed = 2 };

  // nullptr for an empty name and for one that is not a plain name.
  static std::unique_ptr<TDataDisk> Init(std::string_view dirName);
  // Number, season year, title and directory name of `other`; nothing loaded.
  static std::unique_ptr<TDataDisk> InitCopy(const TDataDisk& other);
  // The stream form (the directory name as a text), then the registry
  // lookup; nullptr when either fails. A stored name that is not a plain
  // name is a stream error (stReadError, 100) and gives nullptr.
  static std::unique_ptr<TDataDisk> Load(TStream& s);
  void Store(TStream& s) const override;
  static void SkipStored(TStream& s);

  ~TDataDisk() override;
  TDataDisk(const TDataDisk&) = delete;
  TDataDisk& operator=(const TDataDisk&) = delete;

  virtual std::unique_ptr<TDataDisk> Clone() const;
  // Run-time error 255 on a disk whose changes are not allowed.
  virtual void MarkChanged();
  virtual void ClearChanged();

  // Copies number, season year and title from the registry entry of the
  // disk's directory; false when there is none or PLAYERS.DAT is missing.
  bool LookupRegistryEntry();

  // "<install dir><name>.WDD/"; empty when the disk has no name.
  std::string DirPath() const;
  // DirPath + name + ".DAT"; empty when the disk has no name.
  std::string FilePath(std::string_view name) const;

  std::uint16_t Number() const { return number_; }
  std::uint16_t SeasonYear() const { return seasonYear_; }
  // The directory name, "(None)" when there is none.
  std::string DirName() const;
  // The title, "Unknown" when there is none.
  std::string Title() const;
  bool IsChanged() const { return changed_; }
  bool ChangesAllowed() const { return changesAllowed_; }
  // Cleared on the private copy a stream-loaded or deep-cloned organization owns.
  void SetChangesAllowed(bool allowed) { changesAllowed_ = allowed; }

  void AddTempFile(std::unique_ptr<TTempFile> entry);
  void AddTempFile(std::uint8_t kind, std::string path);
  const std::vector<std::unique_ptr<TTempFile>>& TempFiles() const { return tempFiles_; }
  // Performs every pending removal in order and drops the list.
  void RunTempFiles();
  // When changed and the organizations were scanned: the removals, then
  // every organization's save in list order, then ClearChanged.
  void SaveChanges();

  // Organizations ------------------------------------------------------
  // Scanned on first use from the disk's ORGnnnnn directories (1..65534).
  TOrganizationList* Organizations();
  // 0 without organizations; else the next free number, then advanced.
  std::uint16_t NextOrganizationNumber();
  // Uses up a number even when it then fails (no name, 0, no hooks).
  TOrganization* NewOrganization(std::optional<std::string_view> name,
                                 std::string_view abbreviation = {});
  // Takes it out of the list (not freed; the caller destroys it) and marks
  // the disk changed.
  void RemoveOrganization(TOrganization* org);

  // Players --------------------------------------------------------------
  // PLAYERS.DAT, read on the first call (player n is record n - 1).
  // An open or read error, or a file that is not whole records, ends the
  // program through ReportFileError with the file's path.
  TPlayerCollection* Players();
  // nullptr for 0, for a number above the player count, or without players.
  TPlayer* PlayerByNumber(std::uint16_t number);
  // Reads every player's record again (as stored, not normalized); false
  // when a player belongs to another disk or a record cannot be read.
  bool RereadPlayerRecords(TPlayerCollection* players);
  // Inserts the disk's players whose position code has its bit in
  // `codeMask` and, when `positionMask` is not 0, whose position flags share
  // a bit with it. Answers the target.
  // A sorted target places them by its own keys.
  TCollection<TPlayer>& FilterPlayers(TCollection<TPlayer>& target, std::uint16_t codeMask,
                                      std::uint16_t positionMask);

  // Real-season statistics: NSTAT.DAT and PSTAT.DAT stay open once opened.
  // nullptr for player 0. Open and read errors end the program through
  // ReportFileError.
  std::unique_ptr<TPlayerStats> PlayerStats(std::uint16_t number);
  bool OpenStatFiles();
  void CloseStatFiles();
  StatFileState StatFiles() const { return statState_; }

  // Saved player lists (PLYRSORT.DAT): read on the first call, an empty list
  // when the file is missing. Other stream errors end the program.
  TNamedList* PlayerSorts();
  // Rewrites PLYRSORT.DAT whole through a temporary file; nothing when the
  // lists were never read.
  void SavePlayerSorts();

 private:
  explicit TDataDisk(std::string dirName);

  std::vector<std::unique_ptr<TTempFile>> tempFiles_;
  std::uint16_t number_ = 0;
  std::uint16_t seasonYear_ = 0;
  std::optional<std::string> title_;
  std::string dirName_;
  bool changed_ = false;
  bool changesAllowed_ = true;
  std::unique_ptr<TOrganizationList> organizations_;
  std::uint16_t nextOrganizationNumber_ = 65535;
  std::unique_ptr<TPlayerCollection> players_;
  StatFileState statState_ = kStatClosed;
  std::unique_ptr<TPlayerFile> nstatFile_;
  std::unique_ptr<TPlayerFile> pstatFile_;
  std::string failedStatPath_;
  int failedStatCode_ = 0;
  std::unique_ptr<TNamedList> playerSorts_;
};

// The installed disks, sorted by number (unsigned); one disk per number.
class TDataDiskList {
 public:
  TDataDiskList() { items_.reserve(10); }
  int Count() const { return static_cast<int>(items_.size()); }
  TDataDisk* At(int index) const { return items_[index].get(); }
  // False (and the disk freed) when a disk of that number is listed.
  bool Insert(std::unique_ptr<TDataDisk> disk);
  TDataDisk* Search(std::uint16_t number) const;

 private:
  std::vector<std::unique_ptr<TDataDisk>> items_;
};

// -1, 0 or 1 by the disks' numbers as unsigned values.
int CompareByNumber(const TDataDisk& a, const TDataDisk& b);

// The installed disks of the install directory, scanned on first use.
TDataDiskList* DataDisks();
// Adds every "<name>.WDD" directory of `path` that has a registry entry and
// a PLAYERS.DAT.
void ScanDataDisks(const std::string& path);
// After an installation: rereads the registry and adds the disk `dirName`
// when it is installed and not listed yet.
void AddDataDisk(std::string_view dirName);
// Frees every disk and the cached registry.
void FreeDataDisks();

// The live instance of `node`, which may come from a private copy (a stream,
// a clone): the node of that id and type in the organization of the same
// number on the listed disk of the same number. nullptr when any of them is
// not there, and for a node without organization or disk.
TOrgNode* FindLoadedNode(const TOrgNode* node);

// A stream that knows the data disk of the players stored on it: the data
// disk stream, and an organization's file stream (its organization's disk).
class TDataDiskBinding {
 public:
  virtual ~TDataDiskBinding() = default;
  virtual TDataDisk* BoundDataDisk() const = 0;
};

// The disk a stored player or roster on `s` belongs to. Run-time error
// `errorCode` when the stream is not bound to data disks at all; nullptr when
// it is bound to none.
TDataDisk* DataDiskOfStream(TStream& s, int errorCode);

// The object stream on a file of a data-disk directory. An error whose
// information is not one of the tolerated DOS codes ends the program
// through ReportFileError with the file's path.
class TDataDiskStream : public TBufStream, public TDataDiskBinding {
 public:
  // `name` without extension: the file is the disk's FilePath(name).
  // REQUIRES: disk is not null. A failed open leaves the status set.
  TDataDiskStream(TDataDisk& disk, std::string_view name, FileMode mode,
                  std::vector<int> tolerated);
  void Error(int code, int info) override;
  TDataDisk* BoundDataDisk() const override { return disk_; }
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::vector<int> tolerated_;
  TDataDisk* disk_;
};

}  // namespace kt
