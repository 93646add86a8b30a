#include "platform/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/files.h"

namespace kt {
namespace {

namespace fs = std::filesystem;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsBareName(std::string_view fileName) {
  return fileName.find('/') == std::string_view::npos;
}

// One line of an INI file with what it says.
struct Line {
  enum Kind { other, header, entry };
  std::string text;
  Kind kind = other;
  std::string name;   // section of a header, key of an entry (trimmed)
  std::string value;  // entry only, trimmed
};

Line ParseLine(std::string text) {
  Line line;
  std::string_view t = Trim(text);
  if (!t.empty() && t.front() == '[') {
    t.remove_prefix(1);
    std::size_t close = t.find(']');
    line.kind = Line::header;
    line.name = Trim(t.substr(0, close));
  } else if (!t.empty() && t.front() != ';') {
    std::size_t eq = t.find('=');
    if (eq != std::string_view::npos) {
      line.kind = Line::entry;
      line.name = Trim(t.substr(0, eq));
      line.value = Trim(t.substr(eq + 1));
    }
  }
  line.text = std::move(text);
  return line;
}

struct IniText {
  std::vector<Line> lines;
  std::string eol = "\n";
};

IniText ParseIni(const std::string& data) {
  IniText ini;
  std::size_t pos = 0;
  bool eolSeen = false;
  while (pos < data.size()) {
    std::size_t nl = data.find('\n', pos);
    std::size_t end = nl == std::string::npos ? data.size() : nl;
    std::size_t textEnd = end;
    if (textEnd > pos && data[textEnd - 1] == '\r') --textEnd;
    if (!eolSeen && nl != std::string::npos) {
      eolSeen = true;
      if (textEnd != end) ini.eol = "\r\n";
    }
    ini.lines.push_back(ParseLine(data.substr(pos, textEnd - pos)));
    pos = nl == std::string::npos ? data.size() : nl + 1;
  }
  return ini;
}

std::string SerializeIni(const IniText& ini) {
  std::string out;
  for (const Line& line : ini.lines) {
    out += line.text;
    out += ini.eol;
  }
  return out;
}

// What a stat says of a file's identity and last change.
struct FileStamp {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
};

FileStamp StampOf(const struct stat& st) {
  return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool SameStamp(const FileStamp& a, const FileStamp& b) {
  return a.dev == b.dev && a.ino == b.ino && a.size == b.size && SameTime(a.mtime, b.mtime) &&
         SameTime(a.ctime, b.ctime);
}

timespec Now() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

// File times advance in coarse ticks: a change made in the tick of a read
// leaves the same stamp. What was read within two seconds of the file's last
// change is read again next time.
bool SettledBefore(const FileStamp& stamp, const timespec& readAt) {
  const timespec& last =
      stamp.ctime.tv_sec > stamp.mtime.tv_sec ||
              (stamp.ctime.tv_sec == stamp.mtime.tv_sec && stamp.ctime.tv_nsec > stamp.mtime.tv_nsec)
          ? stamp.ctime
          : stamp.mtime;
  return readAt.tv_sec - last.tv_sec > 2 ||
         (readAt.tv_sec - last.tv_sec == 2 && readAt.tv_nsec >= last.tv_nsec);
}

// The whole file; nullopt when it exists but cannot be read as a file. A
// missing file reads as empty. `stamp` is that of the file read, left alone
// for a missing one.
std::optional<std::string> ReadWholeFile(const fs::path& path, FileStamp* stamp = nullptr) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::string();
    return std::nullopt;
  }
  std::string data;
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (ok && stamp != nullptr) *stamp = StampOf(st);
  if (ok && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
  char buffer[8192];
  while (ok) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    data.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return data;
}

// Index ranges [header, end) of every section named `section`.
std::vector<std::pair<std::size_t, std::size_t>> SectionRanges(const IniText& ini,
                                                               std::string_view section) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  for (std::size_t i = 0; i < ini.lines.size(); ++i) {
    if (ini.lines[i].kind != Line::header || !SameNameNoCase(ini.lines[i].name, section)) {
      continue;
    }
    std::size_t end = i + 1;
    while (end < ini.lines.size() && ini.lines[end].kind != Line::header) ++end;
    ranges.emplace_back(i, end);
    i = end - 1;
  }
  return ranges;
}

std::string StoredValue(std::string_view value, std::size_t maxChars) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  std::size_t limit = std::min(maxChars, kMaxProfileValue);
  return std::string(value.substr(0, limit));
}


std::string LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// One write as asked: a missing key deletes the section, a missing value
// the key.
struct PendingWrite {
  std::string section;
  std::optional<std::string> key, value;
};

// The writes a batch collected for one file.
struct PendingFile {
  fs::path dir;
  std::string name;
  std::vector<PendingWrite> writes;
};

// The open batch's files in the order first written; null without a batch.
std::vector<PendingFile>* g_batch = nullptr;

// The directory and the name under which `fileName` is written; false when
// it has no name.
bool WriteTarget(std::string_view fileName, fs::path& dir, std::string& name) {
  if (IsBareName(fileName)) {
    dir = SettingsDir();
    name = std::string(fileName);
  } else {
    fs::path given = ResolvePathNoCase(fs::path(std::string(fileName)));
    dir = given.parent_path();
    name = given.filename().string();
  }
  return !name.empty();
}

PendingFile* BatchedFile(const fs::path& dir, std::string_view name) {
  if (g_batch == nullptr) return nullptr;
  for (PendingFile& file : *g_batch)
    if (file.dir == dir && SameNameNoCase(file.name, name)) return &file;
  return nullptr;
}

// Holds an exclusive flock on the companion lock file while alive.
class ProfileLock {
 public:
  explicit ProfileLock(const fs::path& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    }
  }
  ~ProfileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Applies one write to the parsed file; false when nothing changed.
bool ApplyWrite(IniText& ini, std::string_view section, const char* key, const char* value) {
  auto ranges = SectionRanges(ini, section);
  std::vector<Line>& lines = ini.lines;

  if (!key) {
    if (ranges.empty()) return false;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
      auto [begin, end] = *it;
      std::size_t last = end;
      while (last > begin + 1 && Trim(lines[last - 1].text).empty()) --last;
      // Keep one blank separator: drop the section's trailing blanks only
      // when a blank line already stands before it.
      bool blankBefore = begin == 0 || Trim(lines[begin - 1].text).empty();
      std::size_t eraseEnd = blankBefore ? end : last;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(begin),
                  lines.begin() + static_cast<std::ptrdiff_t>(eraseEnd));
    }
    return true;
  }

  std::string_view keyName = Trim(key);
  if (!value) {
    bool changed = false;
    for (auto it = ranges.rbegin(); it != ranges.rend(); ++it) {
      for (std::size_t i = it->second; i-- > it->first + 1;) {
        if (lines[i].kind == Line::entry && SameNameNoCase(lines[i].name, keyName)) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
          changed = true;
        }
      }
    }
    return changed;
  }

  std::string_view text = value;
  text = text.substr(0, text.find_first_of("\r\n"));
  for (auto [begin, end] : ranges) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (lines[i].kind == Line::entry && SameNameNoCase(lines[i].name, keyName)) {
        std::string newText = lines[i].name + "=" + std::string(text);
        if (newText == lines[i].text) return false;
        lines[i] = ParseLine(std::move(newText));
        return true;
      }
    }
  }

  Line entry = ParseLine(std::string(keyName) + "=" + std::string(text));
  if (ranges.empty()) {
    if (!lines.empty() && !Trim(lines.back().text).empty()) lines.push_back(ParseLine(""));
    lines.push_back(ParseLine("[" + std::string(section) + "]"));
    lines.push_back(std::move(entry));
    return true;
  }
  auto [begin, end] = ranges.front();
  std::size_t at = end;
  while (at > begin + 1 && Trim(lines[at - 1].text).empty()) --at;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  return true;
}

bool ApplyPending(IniText& ini, const PendingWrite& w) {
  return ApplyWrite(ini, w.section, w.key ? w.key->c_str() : nullptr,
                    w.value ? w.value->c_str() : nullptr);
}

// Parsed files kept for reads, each with the stamp of what was parsed, and
// the names found by listing a folder, with the folder's stamp. A read uses
// what is kept while the stamp still holds and was settled when it was taken;
// every write of ours drops all of it.
struct ParsedFile {
  std::string path;
  FileStamp stamp;
  timespec readAt{};
  std::shared_ptr<const IniText> ini;
};

struct FoundName {
  std::string dir, name;
  FileStamp dirStamp;
  timespec listedAt{};
  fs::path path;
};

struct ReadCache {
  std::mutex mutex;
  std::vector<ParsedFile> files;
  std::vector<FoundName> names;
};

ReadCache& Cache() {
  static ReadCache cache;
  return cache;
}

void DropCachedReads() {
  ReadCache& cache = Cache();
  std::lock_guard lock(cache.mutex);
  cache.files.clear();
  cache.names.clear();
}

// ProfilePath for a name with no file of that exact spelling: the listing
// is kept while the folder is unchanged.
fs::path FindBareName(const fs::path& dir, std::string_view fileName) {
  struct stat st {};
  if (::stat(dir.c_str(), &st) != 0) return dir / std::string(fileName);
  const FileStamp dirStamp = StampOf(st);
  ReadCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    for (const FoundName& found : cache.names)
      if (found.dir == dir.native() && found.name == fileName)
        if (SameStamp(found.dirStamp, dirStamp) && SettledBefore(found.dirStamp, found.listedAt))
          return found.path;
  }
  const timespec listedAt = Now();
  fs::path path = dir / std::string(fileName);
  if (std::optional<fs::path> found = FindFileNoCase(dir, fileName)) path = *found;
  std::lock_guard lock(cache.mutex);
  std::erase_if(cache.names, [&](const FoundName& f) {
    return f.dir == dir.native() && f.name == fileName;
  });
  cache.names.push_back(FoundName{dir.native(), std::string(fileName), dirStamp, listedAt, path});
  return path;
}

// The parsed file `fileName` stands for, read again only when it changed.
std::shared_ptr<const IniText> ParsedForReading(std::string_view fileName) {
  static const auto kEmpty = std::make_shared<const IniText>();
  // A file of the exact spelling is the one meant (as ProfilePath finds it).
  fs::path path = IsBareName(fileName) ? SettingsDir() / std::string(fileName)
                                       : fs::path(std::string(fileName));
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    path = IsBareName(fileName) ? FindBareName(path.parent_path(), fileName)
                                : ResolvePathNoCase(path);
    if (::stat(path.c_str(), &st) != 0) return kEmpty;
  }
  const FileStamp stamp = StampOf(st);
  ReadCache& cache = Cache();
  {
    std::lock_guard lock(cache.mutex);
    for (const ParsedFile& file : cache.files)
      if (file.path == path.native() && SameStamp(file.stamp, stamp) &&
          SettledBefore(file.stamp, file.readAt))
        return file.ini;
  }
  const timespec readAt = Now();
  FileStamp readStamp;
  std::optional<std::string> data = ReadWholeFile(path, &readStamp);
  if (!data) return kEmpty;
  auto ini = std::make_shared<const IniText>(ParseIni(*data));
  if (readStamp.ino == 0) return ini;  // gone meanwhile
  std::lock_guard lock(cache.mutex);
  std::erase_if(cache.files, [&](const ParsedFile& f) { return f.path == path.native(); });
  cache.files.push_back(ParsedFile{path.native(), readStamp, readAt, ini});
  return ini;
}

// The file as a read finds it: with the writes of the open batch.
std::shared_ptr<const IniText> LoadForReading(std::string_view fileName) {
  std::shared_ptr<const IniText> ini = ParsedForReading(fileName);
  fs::path dir;
  std::string name;
  if (g_batch != nullptr && WriteTarget(fileName, dir, name))
    if (const PendingFile* pending = BatchedFile(dir, name)) {
      auto changed = std::make_shared<IniText>(*ini);
      for (const PendingWrite& w : pending->writes) ApplyPending(*changed, w);
      return changed;
    }
  return ini;
}

}  // namespace

fs::path SettingsDir() {
  if (const char* winDir = std::getenv("KT_WINDIR"); winDir && *winDir) {
    return fs::path(winDir);
  }
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    return fs::path(xdg) / "ktbb";
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
  }
  return fs::path(home && *home ? home : ".") / ".config" / "ktbb";
}

fs::path ProfilePath(std::string_view fileName) {
  if (!IsBareName(fileName)) return ResolvePathNoCase(fs::path(std::string(fileName)));
  fs::path dir = SettingsDir();
  if (std::optional<fs::path> found = FindFileNoCase(dir, fileName)) return *found;
  return dir / std::string(fileName);
}

std::string GetPrivateProfileString(const char* section, const char* key,
                                    const char* defaultText, std::size_t maxChars,
                                    std::string_view fileName) {
  if (!section) return {};
  if (!key) {
    std::string list;
    for (const std::string& name : ProfileKeyNames(section, fileName)) {
      if (list.size() + name.size() + 1 > maxChars) break;
      list += name;
      list += '\0';
    }
    return list;
  }
  std::shared_ptr<const IniText> parsed = LoadForReading(fileName);
  const IniText& ini = *parsed;
  std::string_view keyName = Trim(key);
  for (auto [begin, end] : SectionRanges(ini, Trim(section))) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      const Line& line = ini.lines[i];
      if (line.kind == Line::entry && SameNameNoCase(line.name, keyName)) {
        return StoredValue(line.value, maxChars);
      }
    }
  }
  std::string_view fallback = defaultText ? defaultText : "";
  while (!fallback.empty() && IsBlank(fallback.back())) fallback.remove_suffix(1);
  return std::string(fallback.substr(0, maxChars));
}

std::vector<std::string> ProfileKeyNames(const char* section, std::string_view fileName) {
  std::vector<std::string> names;
  if (!section) return names;
  std::shared_ptr<const IniText> parsed = LoadForReading(fileName);
  const IniText& ini = *parsed;
  for (auto [begin, end] : SectionRanges(ini, Trim(section))) {
    for (std::size_t i = begin + 1; i < end; ++i) {
      const Line& line = ini.lines[i];
      if (line.kind != Line::entry) continue;
      bool seen = false;
      for (const std::string& name : names) seen = seen || SameNameNoCase(name, line.name);
      if (!seen) names.push_back(line.name);
    }
  }
  return names;
}

std::uint16_t GetPrivateProfileInt(const char* section, const char* key, int defaultValue,
                                   std::string_view fileName) {
  std::string text = GetPrivateProfileString(section, key, "", kMaxProfileValue, fileName);
  if (text.empty()) return static_cast<std::uint16_t>(defaultValue);
  std::size_t pos = 0;
  bool negative = false;
  if (text[pos] == '-' || text[pos] == '+') negative = text[pos++] == '-';
  std::uint16_t number = 0;
  for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
    number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(text[pos] - '0'));
  }
  return negative ? static_cast<std::uint16_t>(0u - number) : number;
}

namespace {

// Every writer of the file holds its lock, so a temporary file of it that
// is there under the lock was left by a writer that stopped before its
// rename (ReplaceFileAtomically names them ".<name>.tmp...").
void RemoveLeftTempFiles(const fs::path& path) {
  const std::string prefix = "." + path.filename().string() + ".tmp";
  std::error_code ec;
  std::vector<fs::path> left;
  for (auto it = fs::directory_iterator(path.parent_path(), ec);
       !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string entry = it->path().filename().string();
    if (entry.size() > prefix.size() && entry.compare(0, prefix.size(), prefix) == 0)
      left.push_back(it->path());
  }
  for (const fs::path& file : left) fs::remove(file, ec);
}

// Applies `writes` to the file under its lock and replaces it once when
// they changed it.
bool WriteFile(const fs::path& dir, const std::string& name,
               const std::vector<PendingWrite>& writes) {
  ProfileLock lock(dir / ("." + LowerName(name) + ".lock"));
  if (!lock.held()) return false;

  // Found again under the lock: another program may have made it meanwhile.
  fs::path path = dir / name;
  if (std::optional<fs::path> found = FindFileNoCase(dir, name)) path = *found;
  RemoveLeftTempFiles(path);
  std::optional<std::string> data = ReadWholeFile(path);
  if (!data) return false;  // never replace a file that could not be read
  IniText ini = ParseIni(*data);
  bool changed = false;
  for (const PendingWrite& w : writes) changed = ApplyPending(ini, w) || changed;
  if (!changed) return true;
  const bool written = !ReplaceFileAtWritePoints(path, SerializeIni(ini));
  DropCachedReads();
  return written;
}

}  // namespace

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               std::string_view fileName) {
  if (!section) return false;
  std::string_view sectionName = Trim(section);
  if (sectionName.find_first_of("]\r\n") != std::string_view::npos) return false;
  if (key) {
    std::string_view keyName = Trim(key);
    if (keyName.find_first_of("=\r\n") != std::string_view::npos) return false;
    if (!keyName.empty() && (keyName.front() == ';' || keyName.front() == '[')) return false;
  }

  fs::path dir;
  std::string name;
  if (!WriteTarget(fileName, dir, name)) return false;
  if (IsBareName(fileName)) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) return false;
  }
  PendingWrite write{std::string(sectionName), std::nullopt, std::nullopt};
  if (key) write.key = key;
  if (value) write.value = value;
  if (g_batch != nullptr) {
    PendingFile* file = BatchedFile(dir, name);
    if (file == nullptr) file = &g_batch->emplace_back(PendingFile{dir, name, {}});
    file->writes.push_back(std::move(write));
    return true;
  }
  return WriteFile(dir, name, {write});
}

TProfileWriteBatch::TProfileWriteBatch() {
  if (g_batch != nullptr) return;
  g_batch = new std::vector<PendingFile>;
  outer_ = true;
}

TProfileWriteBatch::~TProfileWriteBatch() {
  if (!outer_) return;
  Commit();
  delete g_batch;
  g_batch = nullptr;
}

bool TProfileWriteBatch::Commit() {
  if (!outer_ || g_batch == nullptr) return true;
  std::vector<PendingFile> files = std::move(*g_batch);
  g_batch->clear();
  bool ok = true;
  for (const PendingFile& file : files) ok = WriteFile(file.dir, file.name, file.writes) && ok;
  return ok;
}

}  // namespace kt
