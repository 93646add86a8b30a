// Insert, find, update and delete of 100,000 keyed records: the keyed record
// files against SQLite doing the same work at the same durability (each
// batch of changes one transaction flushed to the disk: our journaled Close,
// SQLite with synchronous=FULL, with its rollback journal and in WAL mode),
// and commits of 20, 1,000 and 100,000 changed records. Wall time, and for
// the commits the flushes to the disk of both (SQLite's counted by a VFS
// over its default one).
//
// Records of 128 bytes keyed by (player word, team word), like the season
// statistics files. Each benchmark's iteration does the whole batch.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/keyed_file.h"
#include "platform/binary.h"
#include "platform/raw_file.h"

#ifdef KT_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
using kt::TKeyedFile;

// Must stay a multiple of 1000: Keys() makes 1000 players with kRecords / 1000 teams each, here
// 100.
constexpr int kRecords = 100000;
constexpr std::uint16_t kRecSize = 128;

struct Key {
  std::uint16_t player;
  std::uint16_t team;
};

// All keys in a shuffled order.
const std::vector<Key>& Keys() {
  // Built on the first call and shared from then on. The fixed seed gives the engines the same
  // order of keys, so their times can be compared.
  static const std::vector<Key> keys = [] {
    std::vector<Key> k;
    // Players run from 1 to 1000 and teams from 0 to 99, so each pair occurs once, as the SQL
    // table's primary key demands.
    for (int p = 0; p < 1000; ++p)
      for (int t = 0; t < kRecords / 1000; ++t) k.push_back({static_cast<std::uint16_t>(p + 1),
                                                             static_cast<std::uint16_t>(t)});
    std::shuffle(k.begin(), k.end(), std::mt19937(42));
    return k;
  }();
  return keys;
}

// Bytes 0 to 3 hold the key and the other 124 a pattern cut to eight bits: player 300 with salt 1
// gives byte 4 the value 305 - 256 = 49. The team shows only in the key.
void FillRecord(std::uint8_t* r, const Key& k, std::uint8_t salt) {
  kt::StoreU16(r, k.player);
  kt::StoreU16(r + 2, k.team);
  for (int i = 4; i < kRecSize; ++i) r[i] = static_cast<std::uint8_t>(k.player + i + salt);
}

// Returns an empty directory under one parent named by the process id, so that runs side by side
// do not meet and Cleanup can remove everything at once. An existing directory of that name is
// wiped, so two users of one name would destroy each other's files.
fs::path BenchDir(const char* name) {
  fs::path p = fs::temp_directory_path() / ("kt-bench-" + std::to_string(getpid())) / name;
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Replaces the target with the files directly inside the source. It does not descend: copy_file
// would throw on a subdirectory.
void CopyDir(const fs::path& from, const fs::path& to) {
  fs::remove_all(to);
  fs::create_directories(to);
  for (const auto& e : fs::directory_iterator(from)) fs::copy_file(e.path(), to / e.path().filename());
}

class TStatFile : public TKeyedFile {
 protected:
  // The key of index 0 is the record's first four bytes as FillRecord stored them. Locate builds
  // its search key with the same StoreU16 calls, so both have the same byte layout; change one and
  // the other must follow.
  bool GetKey(int indexNo, void* key, const void* rec, std::uint16_t) override {
    if (indexNo != 0) return false;
    std::memcpy(key, rec, 4);
    return true;
  }
};

struct KeyedEngine {
  static constexpr const char* kName = "KeyedFile";
  fs::path dir;
  TStatFile f;

  static fs::path File(const fs::path& d) { return d / "PLYROFF.DAT"; }
  void Create(const fs::path& d) {
    dir = d;
    f.Open(File(d).string(), kRecSize, kt::TRawFile::kCreate | kt::TRawFile::kReadWrite, true,
           false, 1);
    // Two word fields, player then team, describe the four bytes that GetKey copies.
    kt::TKeyDescriptor desc;
    desc.fields.push_back({kt::ktWord, 0, 2});
    desc.fields.push_back({kt::ktWord, 0, 2});
    // The new index has to be number 0, the only one GetKey answers for and the one Locate
    // searches.
    if (f.AddIndex(desc, 100, false) != 0) throw std::runtime_error("no index");
  }
  void Open(const fs::path& d) {
    dir = d;
    // Without kCreate, and without AddIndex: the index made by Create is expected in the copied
    // files.
    f.Open(File(d).string(), kRecSize, kt::TRawFile::kReadWrite, true, false, 1);
    if (f.Status() != 0) throw std::runtime_error("open failed");
  }
  void Commit() {
    // Close is the durable commit here, and its outcome is read from Status afterwards. BM_Commit
    // goes on updating the same object after this, without another Open.
    f.Close();
    if (f.Status() != 0) throw std::runtime_error("flush failed");
  }
  void Finish() { f.Done(); }
  // Nothing has to be restarted between batches; the SQLite engine begins its next transaction at
  // this point.
  void Next() {}
  // Finds the record by key, reads it into rec and returns its number, which Update and Delete
  // need to address it. A missing key throws, so a benchmark cannot quietly time failed lookups.
  std::int32_t Locate(const Key& k, std::uint8_t* rec) {
    std::uint8_t key[4];
    kt::StoreU16(key, k.player);
    kt::StoreU16(key + 2, k.team);
    std::int32_t recNo = 0;
    if (f.Find(0, key, recNo, rec, kRecSize) != TKeyedFile::kfFound)
      throw std::runtime_error("not found");
    return recNo;
  }
  // The key is already inside rec, so rec must have been filled for k beforehand; k is there only
  // to match the SQLite engine's signature.
  void Insert(const Key& k, std::uint8_t* rec) {
    if (!f.Add(rec, kRecSize)) throw std::runtime_error("add failed");
    (void)k;
  }
  void Find(const Key& k, std::uint8_t* rec) { Locate(k, rec); }
  void Update(const Key& k, std::uint8_t* rec) {
    std::int32_t recNo = Locate(k, rec);
    // Byte 10 lies behind the four key bytes, so the index entry stays valid, and flipping all its
    // bits guarantees that the record really changes, also when it is updated again.
    rec[10] ^= 0xFF;
    if (!f.Update(recNo, rec, kRecSize)) throw std::runtime_error("update failed");
  }
  void Delete(const Key& k, std::uint8_t* rec) {
    std::int32_t recNo = Locate(k, rec);
    if (!f.Delete(recNo, rec, kRecSize)) throw std::runtime_error("delete failed");
  }
};

#ifdef KT_HAVE_SQLITE
// Flushes SQLite makes: a VFS over the default one counts xSync of every
// file (each one flush of the file), and directory flushes are counted where
// the default VFS opens a directory to flush it.
std::int64_t g_sqliteFileSyncs = 0;
std::int64_t g_sqliteDirSyncs = 0;

// SQLite allocates the memory and sees only base, which must stay the first member for the casts
// between the two types to hold.
struct CountingFile {
  sqlite3_file base;
  sqlite3_file* real;  // the default VFS's file, right after this one
};

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CountingFile*>(f)->real; }
const sqlite3_io_methods* RealMethods(sqlite3_file* f) { return Real(f)->pMethods; }

int FileClose(sqlite3_file* f) { return RealMethods(f)->xClose(Real(f)); }
int FileRead(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
  return RealMethods(f)->xRead(Real(f), b, n, o);
}
int FileWrite(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
  return RealMethods(f)->xWrite(Real(f), b, n, o);
}
int FileTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return RealMethods(f)->xTruncate(Real(f), size);
}
int FileSync(sqlite3_file* f, int flags) {
  // Counted before the call is passed on, so a flush that fails counts too.
  ++g_sqliteFileSyncs;
  return RealMethods(f)->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return RealMethods(f)->xFileSize(Real(f), size); }
int FileLock(sqlite3_file* f, int l) { return RealMethods(f)->xLock(Real(f), l); }
int FileUnlock(sqlite3_file* f, int l) { return RealMethods(f)->xUnlock(Real(f), l); }
int FileCheckLock(sqlite3_file* f, int* out) {
  return RealMethods(f)->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return RealMethods(f)->xFileControl(Real(f), op, arg);
}
int FileSectorSize(sqlite3_file* f) { return RealMethods(f)->xSectorSize(Real(f)); }
int FileCharacteristics(sqlite3_file* f) {
  return RealMethods(f)->xDeviceCharacteristics(Real(f));
}
int FileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  // kCountingMethods announces version 3 whatever the real file supports, so the shared-memory
  // calls, which came with version 2, are checked here before a method that may not exist is
  // called.
  if (RealMethods(f)->iVersion < 2) return SQLITE_IOERR;
  return RealMethods(f)->xShmMap(Real(f), page, size, extend, out);
}
int FileShmLock(sqlite3_file* f, int offset, int n, int flags) {
  if (RealMethods(f)->iVersion < 2) return SQLITE_IOERR;
  return RealMethods(f)->xShmLock(Real(f), offset, n, flags);
}
void FileShmBarrier(sqlite3_file* f) {
  if (RealMethods(f)->iVersion >= 2) RealMethods(f)->xShmBarrier(Real(f));
}
int FileShmUnmap(sqlite3_file* f, int remove) {
  if (RealMethods(f)->iVersion < 2) return SQLITE_OK;
  return RealMethods(f)->xShmUnmap(Real(f), remove);
}
int FileFetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
  *out = nullptr;
  // Success with a null pointer tells SQLite that no mapping is available, and it reads through
  // xRead instead.
  if (RealMethods(f)->iVersion < 3) return SQLITE_OK;
  return RealMethods(f)->xFetch(Real(f), o, n, out);
}
int FileUnfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
  if (RealMethods(f)->iVersion < 3) return SQLITE_OK;
  return RealMethods(f)->xUnfetch(Real(f), o, p);
}

// The entries are positional and must keep the member order of sqlite3_io_methods.
const sqlite3_io_methods kCountingMethods = {
    3,           FileClose,     FileRead,        FileWrite,          FileTruncate,
    FileSync,    FileSize,      FileLock,        FileUnlock,         FileCheckLock,
    FileControl, FileSectorSize, FileCharacteristics, FileShmMap,    FileShmLock,
    FileShmBarrier, FileShmUnmap, FileFetch,     FileUnfetch};

// The wrapper keeps the default VFS in pAppData. Each forwarding function passes that VFS as the
// first argument too, because its methods expect their own object and not this one.
sqlite3_vfs* DefaultVfs(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int VfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  auto* f = reinterpret_cast<CountingFile*>(file);
  // The real file lives in the same allocation, directly behind the CountingFile; szOsFile in
  // CountingVfsName reserves the room.
  f->real = reinterpret_cast<sqlite3_file*>(f + 1);
  f->real->pMethods = nullptr;
  const int rc = DefaultVfs(vfs)->xOpen(DefaultVfs(vfs), name, f->real, flags, outFlags);
  // SQLite calls xClose after a failed open as well if pMethods is set. The wrapper therefore sets
  // its own exactly when the default VFS set one, and the close reaches the real file just when it
  // is due.
  f->base.pMethods = f->real->pMethods != nullptr ? &kCountingMethods : nullptr;
  return rc;
}
int VfsDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
  return DefaultVfs(vfs)->xDelete(DefaultVfs(vfs), name, syncDir);
}
int VfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return DefaultVfs(vfs)->xAccess(DefaultVfs(vfs), name, flags, out);
}
int VfsFullPathname(sqlite3_vfs* vfs, const char* name, int n, char* out) {
  return DefaultVfs(vfs)->xFullPathname(DefaultVfs(vfs), name, n, out);
}
int VfsRandomness(sqlite3_vfs* vfs, int n, char* out) {
  return DefaultVfs(vfs)->xRandomness(DefaultVfs(vfs), n, out);
}
int VfsSleep(sqlite3_vfs* vfs, int us) { return DefaultVfs(vfs)->xSleep(DefaultVfs(vfs), us); }
int VfsCurrentTime(sqlite3_vfs* vfs, double* out) {
  return DefaultVfs(vfs)->xCurrentTime(DefaultVfs(vfs), out);
}
int VfsLastError(sqlite3_vfs* vfs, int n, char* out) {
  return DefaultVfs(vfs)->xGetLastError(DefaultVfs(vfs), n, out);
}
// This member exists from VFS version 2 on, which is why registration refuses an older default
// VFS.
int VfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return DefaultVfs(vfs)->xCurrentTimeInt64(DefaultVfs(vfs), out);
}

// The default VFS opens a directory only to flush it.
using OpenDirectoryCall = int (*)(const char*, int*);
OpenDirectoryCall g_openDirectory = nullptr;
// Stands in for the default VFS's own call: it counts, then hands over to the saved original,
// which still does the opening.
int CountedOpenDirectory(const char* name, int* fd) {
  ++g_sqliteDirSyncs;
  return g_openDirectory(name, fd);
}

// The name of the counting VFS, registered on first use.
const char* CountingVfsName() {
  // The initializer runs once. If it throws, the static stays unset and the next call tries again.
  static const char* const name = [] {
    // Static because SQLite keeps the pointer after registration and does not copy the structure.
    static sqlite3_vfs vfs{};
    sqlite3_vfs* def = sqlite3_vfs_find(nullptr);
    if (def == nullptr || def->iVersion < 2) throw std::runtime_error("no default VFS");
    vfs.iVersion = 2;
    // Room for the wrapper plus whatever the default VFS needs for its own file; VfsOpen splits
    // the block at that border.
    vfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + def->szOsFile;
    vfs.mxPathname = def->mxPathname;
    vfs.zName = "kt-counting";
    vfs.pAppData = def;
    vfs.xOpen = VfsOpen;
    vfs.xDelete = VfsDelete;
    vfs.xAccess = VfsAccess;
    vfs.xFullPathname = VfsFullPathname;
    vfs.xRandomness = VfsRandomness;
    vfs.xSleep = VfsSleep;
    vfs.xCurrentTime = VfsCurrentTime;
    vfs.xGetLastError = VfsLastError;
    vfs.xCurrentTimeInt64 = VfsCurrentTimeInt64;
    // The 0 leaves the default VFS as default, so only connections that ask for kt-counting by
    // name have their file flushes counted.
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) throw std::runtime_error("VFS not registered");
    // System calls can be replaced from VFS version 3 on. Where that or the call itself is absent,
    // the directory count simply stays 0. The replacement acts on the default VFS itself, hence on
    // all connections that use it.
    if (def->iVersion >= 3 && def->xGetSystemCall != nullptr) {
      // The original has to be saved before it is replaced, or CountedOpenDirectory would have
      // nothing to call.
      g_openDirectory = reinterpret_cast<OpenDirectoryCall>(def->xGetSystemCall(def, "openDirectory"));
      if (g_openDirectory != nullptr)
        def->xSetSystemCall(def, "openDirectory",
                            reinterpret_cast<sqlite3_syscall_ptr>(CountedOpenDirectory));
    }
    return vfs.zName;
  }();
  return name;
}

// SQLite at full sync, with its rollback journal or in WAL mode.
template <bool kWal>
struct SqliteEngineT {
  static constexpr const char* kName = kWal ? "SQLiteWAL" : "SQLite";
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* find = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_stmt* remove = nullptr;

  void Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
      // The message is copied before it is freed, as the exception outlives SQLite's buffer.
      std::string m = err ? err : "sqlite error";
      sqlite3_free(err);
      throw std::runtime_error(m);
    }
  }
  void Prepare(sqlite3_stmt** s, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db));
  }
  void OpenDb(const fs::path& d) {
    if (sqlite3_open_v2((d / "stats.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        CountingVfsName()) != SQLITE_OK)
      throw std::runtime_error("open");
    Exec(kWal ? "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
              : "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;");
  }
  void Create(const fs::path& d) {
    OpenDb(d);
    Exec("CREATE TABLE rec(player INTEGER NOT NULL, team INTEGER NOT NULL, data BLOB, "
         "PRIMARY KEY(player, team))");
    // Create and Open both return with a transaction open and the statements ready, so the
    // operations up to Commit form one transaction, not one each.
    Begin();
  }
  void Open(const fs::path& d) {
    OpenDb(d);
    Begin();
  }
  void Begin() {
    Exec("BEGIN");
    Prepare(&insert, "INSERT INTO rec(player, team, data) VALUES(?, ?, ?)");
    Prepare(&find, "SELECT data FROM rec WHERE player = ? AND team = ?");
    Prepare(&update, "UPDATE rec SET data = ? WHERE player = ? AND team = ?");
    Prepare(&remove, "DELETE FROM rec WHERE player = ? AND team = ?");
  }
  void Commit() {
    // The statements are dropped with the batch and prepared again by Begin, so each batch carries
    // that cost. sqlite3_close refuses to close while statements remain, so Finish relies on this
    // having run.
    for (sqlite3_stmt* s : {insert, find, update, remove}) sqlite3_finalize(s);
    insert = find = update = remove = nullptr;
    Exec("COMMIT");
  }
  void Finish() {
    sqlite3_close(db);
    db = nullptr;
  }
  static void Step(sqlite3_stmt* s, int want) {
    // Changes expect SQLITE_DONE; anything else, such as a duplicate key, throws. The reset makes
    // the statement usable for the next record.
    if (sqlite3_step(s) != want) throw std::runtime_error("step failed");
    sqlite3_reset(s);
  }
  void Insert(const Key& k, std::uint8_t* rec) {
    sqlite3_bind_int(insert, 1, k.player);
    sqlite3_bind_int(insert, 2, k.team);
    // Only the 124 bytes behind the key go into the blob, since the key has its own columns.
    // SQLITE_STATIC makes no copy, so rec must stay unchanged until Step has run.
    sqlite3_bind_blob(insert, 3, rec + 4, kRecSize - 4, SQLITE_STATIC);
    Step(insert, SQLITE_DONE);
  }
  void Find(const Key& k, std::uint8_t* rec) {
    sqlite3_bind_int(find, 1, k.player);
    sqlite3_bind_int(find, 2, k.team);
    if (sqlite3_step(find) != SQLITE_ROW) throw std::runtime_error("not found");
    // The copy comes before the reset, which ends the life of the column's memory. The first four
    // bytes of rec are left as they were.
    std::memcpy(rec + 4, sqlite3_column_blob(find, 0), kRecSize - 4);
    sqlite3_reset(find);
  }
  void Update(const Key& k, std::uint8_t* rec) {
    // Reads, flips byte 10 and writes back, the same work as KeyedEngine::Update. In this
    // statement the data is parameter 1 and the key follows as 2 and 3.
    Find(k, rec);
    rec[10] ^= 0xFF;
    sqlite3_bind_blob(update, 1, rec + 4, kRecSize - 4, SQLITE_STATIC);
    sqlite3_bind_int(update, 2, k.player);
    sqlite3_bind_int(update, 3, k.team);
    Step(update, SQLITE_DONE);
  }
  void Delete(const Key& k, std::uint8_t* rec) {
    // The lookup matches the one KeyedEngine::Delete makes, and it catches a missing key: DELETE
    // reports SQLITE_DONE even when no row matched.
    Find(k, rec);
    sqlite3_bind_int(remove, 1, k.player);
    sqlite3_bind_int(remove, 2, k.team);
    Step(remove, SQLITE_DONE);
  }
  void Next() { Begin(); }
};
using SqliteEngine = SqliteEngineT<false>;
using SqliteWalEngine = SqliteEngineT<true>;
#endif

// A directory holding all records, made once per engine and copied for each
// iteration that changes it.
template <class Engine>
const fs::path& Populated() {
  // One static per engine type, filled on first use. The engine is committed and finished before
  // the path is returned, so CopyDir finds closed, complete files.
  static const fs::path dir = [] {
    fs::path d = BenchDir((std::string(Engine::kName) + "-full").c_str());
    Engine e;
    e.Create(d);
    std::uint8_t rec[kRecSize];
    for (const Key& k : Keys()) {
      FillRecord(rec, k, 0);
      e.Insert(k, rec);
    }
    e.Commit();
    e.Finish();
    return d;
  }();
  return dir;
}

template <class Engine>
void BM_Insert(benchmark::State& state) {
  const fs::path work = BenchDir((std::string(Engine::kName) + "-insert").c_str());
  std::uint8_t rec[kRecSize];
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the directory is off the clock; creating the files, the inserts, the commit and the
    // closing are timed.
    fs::remove_all(work);
    fs::create_directories(work);
    state.ResumeTiming();
    Engine e;
    e.Create(work);
    for (const Key& k : Keys()) {
      FillRecord(rec, k, 1);
      e.Insert(k, rec);
    }
    e.Commit();
    e.Finish();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// `op` over every record of a fresh copy of the populated files, committed.
template <class Engine, class Op>
void RunOverAll(benchmark::State& state, const char* what, Op op) {
  const fs::path work = BenchDir((std::string(Engine::kName) + "-" + what).c_str());
  std::uint8_t rec[kRecSize];
  for (auto _ : state) {
    state.PauseTiming();
    // The first call of Populated may build the whole file set, so it has to stay inside the pause
    // together with the copying.
    CopyDir(Populated<Engine>(), work);
    state.ResumeTiming();
    // A new engine per iteration starts without records cached by the one before.
    Engine e;
    e.Open(work);
    for (const Key& k : Keys()) op(e, k, rec);
    e.Commit();
    e.Finish();
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

template <class Engine>
void BM_Find(benchmark::State& state) {
  // The commit in RunOverAll is timed here too, though finds leave nothing to write.
  RunOverAll<Engine>(state, "find", [](Engine& e, const Key& k, std::uint8_t* r) { e.Find(k, r); });
}

// Record cache memory of a keyed file after every record of a file of
// state.range(0) records was found, with the default limit and unbounded.
void BM_CacheMemory(benchmark::State& state) {
  const auto records = static_cast<std::size_t>(state.range(0));
  const fs::path work = BenchDir("cache");
  CopyDir(Populated<KeyedEngine>(), work);
  std::uint8_t rec[kRecSize];
  double bounded = 0, unbounded = 0;
  for (auto _ : state) {
    // Both passes read the same files, which finds do not change, so one copy is enough; each
    // takes a new engine and so starts with its own cache.
    for (const bool limit : {true, false}) {
      KeyedEngine e;
      e.Open(work);
      // 2^40 bytes is far above the 12.8 million bytes of all the records, so this limit is never
      // reached.
      if (!limit) e.f.SetCacheLimit(std::size_t{1} << 40);
      // The keys differ from one another, so this touches exactly that many records. The argument
      // must not exceed the 100,000 keys there are.
      for (std::size_t i = 0; i < records; ++i) e.Find(Keys()[i], rec);
      (limit ? bounded : unbounded) = static_cast<double>(e.f.CacheBytes()) / (1 << 20);
      e.Finish();
    }
  }
  state.counters["cache_MB"] = bounded;
  state.counters["unbounded_MB"] = unbounded;
  state.counters["file_MB"] = static_cast<double>(records) * kRecSize / (1 << 20);
}
BENCHMARK(BM_CacheMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
template <class Engine>
void BM_Update(benchmark::State& state) {
  RunOverAll<Engine>(state, "update",
                     [](Engine& e, const Key& k, std::uint8_t* r) { e.Update(k, r); });
}
template <class Engine>
void BM_Delete(benchmark::State& state) {
  RunOverAll<Engine>(state, "delete",
                     [](Engine& e, const Key& k, std::uint8_t* r) { e.Delete(k, r); });
}

// Flushes to the disk so far: the platform's (the keyed files) and SQLite's.
kt::TSyncCounts Flushes() {
  // Running totals for the whole process; a caller takes them twice and uses the difference.
  kt::TSyncCounts n = kt::SyncCounts();
#ifdef KT_HAVE_SQLITE
  n.fileSyncs += g_sqliteFileSyncs;
  n.dirSyncs += g_sqliteDirSyncs;
#endif
  return n;
}

// Commits of state.range(0) changed records each (one game's statistics are
// about 20) into the populated files: that many updates, then one durable
// commit. Flushes per commit are counted, of files and of directories.
template <class Engine>
void BM_Commit(benchmark::State& state) {
  const auto perCommit = static_cast<std::size_t>(state.range(0));
  const fs::path work = BenchDir((std::string(Engine::kName) + "-commit").c_str());
  // Copied once, not per iteration: the commits go on over the same files, and a record that comes
  // round again has its byte flipped back.
  CopyDir(Populated<Engine>(), work);
  Engine e;
  e.Open(work);
  std::uint8_t rec[kRecSize];
  // Carries on from batch to batch: with 20 per commit the second starts at key 20, and after the
  // last key it wraps to 0. With 100,000 each commit changes every record once.
  std::size_t next = 0;
  // Taken after Open, so flushes made while opening do not count.
  const kt::TSyncCounts before = Flushes();
  for (auto _ : state) {
    for (std::size_t i = 0; i < perCommit; ++i) {
      e.Update(Keys()[next], rec);
      next = (next + 1) % Keys().size();
    }
    e.Commit();
    e.Next();
  }
  // Ends the batch that the last Next began, which holds no updates. This commit and Finish lie
  // before the second count, so whatever they flush is spread over the iterations as well.
  e.Commit();
  e.Finish();
  const kt::TSyncCounts after = Flushes();
  const auto perIteration = [&state](std::int64_t n) {
    return static_cast<double>(n) / static_cast<double>(state.iterations());
  };
  state.counters["flushes/commit"] = perIteration(after.Total() - before.Total());
  state.counters["file_flushes/commit"] = perIteration(after.fileSyncs - before.fileSyncs);
  state.counters["dir_flushes/commit"] = perIteration(after.dirSyncs - before.dirSyncs);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(perCommit));
}

// Real time, because a thread waiting for a disk flush uses hardly any processor time.
#define KT_ENGINE(bm, engine) \
  BENCHMARK_TEMPLATE(bm, engine)->Unit(benchmark::kMillisecond)->UseRealTime()
#define KT_COMMITS(engine) \
  KT_ENGINE(BM_Commit, engine)->Arg(20)->Arg(1000)->Arg(100000)->MinTime(2.0)

#ifdef KT_HAVE_SQLITE
#define KT_SIDE_BY_SIDE(bm)          \
  KT_ENGINE(bm, KeyedEngine);        \
  KT_ENGINE(bm, SqliteEngine);       \
  KT_ENGINE(bm, SqliteWalEngine)
KT_COMMITS(KeyedEngine);
KT_COMMITS(SqliteEngine);
KT_COMMITS(SqliteWalEngine);
#else
#define KT_SIDE_BY_SIDE(bm) KT_ENGINE(bm, KeyedEngine)
KT_COMMITS(KeyedEngine);
#endif

KT_SIDE_BY_SIDE(BM_Insert);
KT_SIDE_BY_SIDE(BM_Find);
KT_SIDE_BY_SIDE(BM_Update);
KT_SIDE_BY_SIDE(BM_Delete);

// Removes this run's files at exit.
struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    // The error_code form keeps a failed removal from throwing out of a destructor during exit.
    fs::remove_all(fs::temp_directory_path() / ("kt-bench-" + std::to_string(getpid())), ec);
  }
} cleanup;

}  // namespace

BENCHMARK_MAIN();
