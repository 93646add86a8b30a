/*
 * Keeps a B-tree in a record file that maps keys to data record numbers, with calls to create,
 * open, search, walk, change and store it. Insert, delete and find each make a short-lived Tree
 * that recurses from the root page, while the settings, header and cursor live in TIndexFileState.
 * BTreeFind leaves the cursor in path and pathDepth, and BTreeNext moves on from there; an insert
 * or delete resets it, so the next step starts at the first key. An error stays in file.error and
 * makes later calls return early.
 */
#include "data/btree_index.h"

// Index file layout (little-endian; a record file as in record_file.cpp;
// R = record size, S = key size, E = entries per page, f = key fields):
//   record 0: the record-file header, the rest of the record zero
//   record 1, the index header:
//     +0 E (u16; even, >= 4)   +2 duplicates (u8: 0 no, 1 yes)   +3 S (u16)
//     +5 root page (i32; 0 = empty tree)
//     +9 key descriptor: f (u16), then per field type (u8), descending (u8),
//        length (u16)
//     +11 + 4f zero
//   record >= 2, a page:
//     +0 count (u16)   +2 leftmost child (i32; 0 in a leaf)
//     +6 + (i - 1)(S + 8), entry i of count: data record number (i32), child
//        page holding the keys above entry i (i32; 0 in a leaf), key (S bytes)
//     the rest unused (zero in a new page, stale after removals)
//   R = max(10, 4f + 11, E(S + 8) + 6).
// The tree is an order-n B-tree, E = 2n: a page other than the root holds n to
// 2n entries; a full page splits around its middle entry, a page left with
// n - 1 entries borrows from a neighbour or merges with it.

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/binary.h"
#include "platform/fatal.h"

namespace kt {
namespace {

// The field count stands here and the four-byte field descriptions start two bytes later.
constexpr std::size_t kDescriptorAt = 9;

// Page access.
inline std::uint16_t Count(const std::uint8_t* p) { return LoadU16(p); }
inline void SetCount(std::uint8_t* p, int c) { StoreU16(p, static_cast<std::uint16_t>(c)); }
inline std::int32_t Leftmost(const std::uint8_t* p) { return LoadI32(p + 2); }
inline void SetLeftmost(std::uint8_t* p, std::int32_t n) { StoreI32(p + 2, n); }
// RecOf, ChildOf and SetChild take a pointer to an entry, not to its page; the key follows at
// offset 8.
inline std::int32_t RecOf(const std::uint8_t* e) { return LoadI32(e); }
inline std::int32_t ChildOf(const std::uint8_t* e) { return LoadI32(e + 4); }
inline void SetChild(std::uint8_t* e, std::int32_t n) { StoreI32(e + 4, n); }

// The root is kept in the in-memory copy of record 1, so a SetRoot reaches the file only with the
// next WriteIndexHeader.
std::int32_t Root(const TIndexFileState& x) { return LoadI32(x.header.data() + 5); }
void SetRoot(TIndexFileState& x, std::int32_t n) { StoreI32(x.header.data() + 5, n); }

// Numeric types have a fixed size whatever length was asked for; other types keep theirs.
// BTreeCreate corrects descriptors with this and ParseHeader rejects those that disagree.
std::uint16_t ForcedLength(const TKeyField& f) {
  switch (f.type) {
    case ktByte:
      return 1;
    case ktWord:
    case ktInteger:
      return 2;
    case ktLongint:
      return 4;
    default:
      return f.length;
  }
}

// Compares up to len bytes and stops at a shared zero byte, so what follows the terminator does
// not count. Bytes compare as unsigned, and noCase folds only a to z.
int CompareText(const std::uint8_t* a, const std::uint8_t* b, std::uint16_t len, bool noCase) {
  for (std::uint16_t i = 0; i < len; ++i) {
    int ca = a[i], cb = b[i];
    if (noCase) {
      if (ca >= 'a' && ca <= 'z') ca -= 'a' - 'A';
      if (cb >= 'a' && cb <= 'z') cb -= 'a' - 'A';
    }
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

// Keys are their fields laid end to end, and the first field that differs decides. The page order
// rests on this function, so a change to it would make existing index files unsearchable.
int Compare(const TIndexFileState& x, const std::uint8_t* a, std::int32_t ar,
            const std::uint8_t* b, std::int32_t br) {
  int d = 0;
  for (const TKeyField& f : x.descriptor.fields) {
    switch (f.type) {
      case ktByte:
        d = int{a[0]} - int{b[0]};
        break;
      case ktWord:
        d = int{LoadU16(a)} - int{LoadU16(b)};
        break;
      case ktInteger:
        d = int{LoadI16(a)} - int{LoadI16(b)};
        break;
      case ktLongint: {
        // Compared and not subtracted, since 2,000,000,000 minus -2,000,000,000 does not fit in 32
        // bits.
        std::int32_t va = LoadI32(a), vb = LoadI32(b);
        d = va < vb ? -1 : (va > vb ? 1 : 0);
        break;
      }
      case ktText:
      case ktTextNoCase:
        d = CompareText(a, b, f.length, f.type == ktTextNoCase);
        break;
      default:
        d = 0;
        break;
    }
    if (f.descending) d = -d;
    if (d != 0) break;
    a += f.length;
    b += f.length;
  }
  // With duplicates allowed the record number settles equal keys, always ascending, so each pair
  // of key and record has one place. Without them, equal keys match whatever their records.
  if (d == 0 && x.duplicates) d = ar < br ? -1 : (ar > br ? 1 : 0);
  return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Sizes path to a bound on the tree's depth taken from the record count. With E = 10 and 1,000
// records, log 10,000 / log 5 is 5.72, giving 6 levels. E is at least 4, so the divisor is above
// zero; path never shrinks here.
void ComputeCapacity(TIndexFileState& x) {
  double e = x.entriesPerPage;
  double n = std::max<std::int32_t>(x.file.recordCount, 2);
  std::size_t d = static_cast<std::size_t>(std::trunc(std::log(e * n) / std::log(e * 0.5))) + 1;
  if (d > x.path.size()) x.path.resize(d);
}

void Fail(TIndexFileState& x) {
  // The first error is kept, so a later failure does not hide its cause.
  if (x.file.error == 0) x.file.error = btIndexError;
}

// A page, checked: a record of the file past the headers, whole, with no more
// entries than a page holds. nullptr with error 1500 otherwise.
std::uint8_t* Page(TIndexFileState& x, std::int32_t n) {
  if (x.file.error) return nullptr;
  // Records 0 and 1 are headers. Callers deal with child number 0, the empty subtree, before they
  // come here.
  if (n < 2 || n >= x.file.recordCount) {
    Fail(x);
    return nullptr;
  }
  std::uint16_t size = 0;
  std::uint8_t* p = RecordFileGetPage(x.file, n, size);
  if (!p) {
    x.file.error = btIndexError;
    return nullptr;
  }
  // The count is checked because Search and the entry moves compute addresses from it; a larger
  // one would lead past the end of the page.
  if (size < x.file.header.recordSize || Count(p) > x.entriesPerPage) {
    Fail(x);
    return nullptr;
  }
  return p;
}

// Entries count from 1. For an absent key hi is the number of entries below it, and so picks the
// child to descend into; for a present key mid is its entry and hi is mid - 1.
struct Pos {
  int hi = 0;
  int mid = 0;
  bool present = false;
};

// Binary search of a page for the key.
Pos Search(const TIndexFileState& x, std::uint8_t* p, const std::uint8_t* key, std::int32_t rec,
           std::size_t es) {
  Pos r;
  int lo = 1, hi = Count(p), mid = 0;
  if (hi == 0) return r;
  do {
    mid = (lo + hi) / 2;
    // Among 10 20 30 40, key 30 tries entry 2, then 3, where both bounds move: lo = 4, hi = 2, a
    // gap of 2 that means present. Key 25 ends with lo = 3, hi = 2, a gap of 1, and belongs below
    // entry 2.
    int c = Compare(x, key, rec, p + 6 + (mid - 1) * es + 8, RecOf(p + 6 + (mid - 1) * es));
    if (c <= 0) hi = mid - 1;
    if (c >= 0) lo = mid + 1;
  } while (hi >= lo);
  r.hi = hi;
  r.mid = mid;
  r.present = lo - hi > 1;
  return r;
}

// The state of one operation on one key. It refers to the index state and to the caller's key
// without copying them, so both must outlast it.
class Tree {
 public:
  Tree(TIndexFileState& x, const void* key, std::int32_t rec)
      : x_(x),
        key_(static_cast<const std::uint8_t*>(key)),
        rec_(rec),
        es_(std::size_t{x.keySize} + 8),
        half_(x.entriesPerPage / 2),
        r_(x.file.header.recordSize),
        promoted_(x.promoted) {}

  // Address of entry i, counted from 1: with 4-byte keys an entry takes 12 bytes and entry 3
  // starts at byte 30.
  std::uint8_t* E(std::uint8_t* p, int i) const { return p + 6 + (i - 1) * es_; }

  // The descent of find (insert = false) and insert. Result 0 (error), 3
  // (present), 4 (reached an empty subtree) or 2.
  int Descend(std::int32_t page, std::size_t level, bool insert) {
    if (page == 0) {
      // An insert has arrived below a leaf. The new entry is not stored here but handed up as
      // promoted, the same way as the middle entry of a split.
      if (insert) {
        promoted_.resize(es_);
        StoreI32(promoted_.data(), rec_);
        StoreI32(promoted_.data() + 4, 0);
        std::memcpy(promoted_.data() + 8, key_, x_.keySize);
        hasPromoted_ = true;
      }
      return 4;
    }
    // Stops a descent that is deeper than path, which would otherwise be written past its end
    // below, or never finish if child links formed a loop.
    if (level > x_.path.size()) {
      if (!insert) RunError(254, "BTreeFind");
      Fail(x_);
      return 0;
    }
    std::uint8_t* p = Page(x_, page);
    if (!p) return 0;
    Pos s = Search(x_, p, key_, rec_, es_);
    if (s.present) {
      if (!insert) {
        x_.path[level - 1] = {page, static_cast<std::uint16_t>(s.mid)};
        x_.pathDepth = static_cast<std::int32_t>(level);
      }
      return 3;
    }
    std::int32_t child = s.hi == 0 ? Leftmost(p) : ChildOf(E(p, s.hi));
    int r = Descend(child, level + 1, insert);
    if (r == 0 || x_.file.error) return 0;
    if (insert) {
      if (hasPromoted_) InsertPromoted(page, p, s.hi);
      return r;
    }
    // Nothing lower down was below the key, so entry hi of this page is the nearest smaller one
    // and the cursor ends here. With root 20 40 and leaf 25 30 between them, key 35 stops at the
    // leaf on 30, while key 22 falls back to the root on 20.
    if (r == 4 && s.hi > 0) {
      x_.pathDepth = static_cast<std::int32_t>(level);
      r = 2;
    }
    // The levels above the stopping point are filled in as the recursion returns, so that
    // BTreeNext can climb back through them.
    if (r == 2 || r == 3) x_.path[level - 1] = {page, static_cast<std::uint16_t>(s.hi)};
    return r;
  }

  // Puts the promoted entry into page P after entry `pos`, splitting a full page.
  void InsertPromoted(std::int32_t pageNo, std::uint8_t* p, int pos) {
    const int e = x_.entriesPerPage;
    const int count = Count(p);
    if (count < e) {
      std::memmove(E(p, pos + 2), E(p, pos + 1), (count - pos) * es_);
      std::memcpy(E(p, pos + 1), promoted_.data(), es_);
      SetCount(p, count + 1);
      hasPromoted_ = false;
    } else {
      // The page's 2n entries and the new one make 2n + 1: n stay, n go to a new page and the
      // middle one goes up. With 10 20 30 40, adding 5 sends up 20, adding 25 sends up 25 itself,
      // and adding 35 sends up 30.
      const int h = e / 2;
      std::vector<std::uint8_t> np(r_, 0);
      std::vector<std::uint8_t> mid(es_);
      if (pos < h) {
        // The middle entry is copied out first, because the shift two lines down overwrites its
        // slot.
        std::memcpy(mid.data(), E(p, h), es_);
        std::memcpy(E(np.data(), 1), E(p, h + 1), h * es_);
        std::memmove(E(p, pos + 2), E(p, pos + 1), (h - 1 - pos) * es_);
        std::memcpy(E(p, pos + 1), promoted_.data(), es_);
      } else if (pos == h) {
        mid = promoted_;
        std::memcpy(E(np.data(), 1), E(p, h + 1), h * es_);
      } else {
        const int q = pos - h;
        std::memcpy(mid.data(), E(p, h + 1), es_);
        std::memcpy(E(np.data(), 1), E(p, h + 2), (q - 1) * es_);
        std::memcpy(E(np.data(), q), promoted_.data(), es_);
        std::memcpy(E(np.data(), q + 1), E(p, pos + 1), (e - pos) * es_);
      }
      SetCount(p, h);
      SetCount(np.data(), h);
      // The keys just above the middle entry become the new page's leftmost subtree. This must be
      // read before SetChild below makes the new page the middle entry's child.
      SetLeftmost(np.data(), ChildOf(mid.data()));
      std::int32_t n = -1;
      RecordFileAdd(x_.file, n, np.data(), r_);
      if (x_.file.error) return;
      SetChild(mid.data(), n);
      // hasPromoted_ stays true, so the parent page takes this entry next, or BTreeInsert does
      // when the root itself was split.
      promoted_ = mid;
    }
    RecordFileReleasePage(x_.file, pageNo);
  }

  // Removes the entry from the subtree of page P; true when P underflows.
  bool Remove(std::int32_t pageNo, std::size_t level) {
    // The key is not in the tree; nothing changes.
    if (pageNo == 0) return false;
    if (level > x_.path.size()) {
      Fail(x_);
      return false;
    }
    std::uint8_t* p = Page(x_, pageNo);
    if (!p) return false;
    Pos s = Search(x_, p, key_, rec_, es_);
    std::int32_t q = s.hi == 0 ? Leftmost(p) : ChildOf(E(p, s.hi));
    if (s.present) {
      if (q == 0) {
        const int count = Count(p);
        std::memmove(E(p, s.mid), E(p, s.mid + 1), (count - s.mid) * es_);
        SetCount(p, count - 1);
        RecordFileReleasePage(x_.file, pageNo);
        return count - 1 < half_;
      }
      // An entry in an inner page separates two subtrees and cannot just be dropped. The greatest
      // entry of the subtree to its left takes its place; on a hit hi is mid - 1, so q is that
      // subtree.
      bool under = RemoveGreatest(q, pageNo, s.mid, level + 1);
      if (x_.file.error) return false;
      return under && Rebalance(pageNo, q, s.hi);
    }
    bool under = Remove(q, level + 1);
    if (x_.file.error) return false;
    return under && Rebalance(pageNo, q, s.hi);
  }

  // Replaces entry k of page C (keeping its child) by the greatest entry of
  // subtree X; true when X underflows.
  bool RemoveGreatest(std::int32_t xNo, std::int32_t cNo, int k, std::size_t level) {
    if (level > x_.path.size()) {
      Fail(x_);
      return false;
    }
    std::uint8_t* xp = Page(x_, xNo);
    if (!xp) return false;
    const int count = Count(xp);
    if (count == 0) {
      Fail(x_);
      return false;
    }
    std::int32_t y = ChildOf(E(xp, count));
    if (y == 0) {
      std::uint8_t* cp = Page(x_, cNo);
      if (!cp) return false;
      // The leaf entry brings a child number of 0 with it, so the right subtree of the replaced
      // entry is saved and put back.
      std::int32_t keep = ChildOf(E(cp, k));
      std::memmove(E(cp, k), E(xp, count), es_);
      SetChild(E(cp, k), keep);
      SetCount(xp, count - 1);
      RecordFileReleasePage(x_.file, xNo);
      RecordFileReleasePage(x_.file, cNo);
      return count - 1 < half_;
    }
    bool under = RemoveGreatest(y, cNo, k, level + 1);
    if (x_.file.error) return false;
    // The descent went through the last entry, so the thin page is the child numbered by the
    // count.
    return under && Rebalance(xNo, y, Count(xp));
  }

  // Page A, child s of page C (0: the leftmost), has n - 1 entries: borrow
  // from a neighbour or merge with it. True when C underflows.
  bool Rebalance(std::int32_t cNo, std::int32_t aNo, int s) {
    const int n = half_;
    std::uint8_t* cp = Page(x_, cNo);
    std::uint8_t* ap = cp ? Page(x_, aNo) : nullptr;
    if (!ap) return false;
    const int cCount = Count(cp);
    bool under = false;
    if (s < cCount) {
      std::int32_t bNo = ChildOf(E(cp, s + 1));
      std::uint8_t* bp = Page(x_, bNo);
      if (!bp) return false;
      const int bCount = Count(bp);
      // k entries leave B, the last of them by way of the parent. With n = 10 and 20 entries in B,
      // k is 5: A grows from 9 to 14 and B keeps 15. If B has just n, k is 0 and the pages merge.
      const int k = (bCount - n + 1) / 2;
      // The separator comes down as entry n of A, since its key lies between A and B, and B's
      // leftmost subtree goes with it.
      std::memmove(E(ap, n), E(cp, s + 1), es_);
      SetChild(E(ap, n), Leftmost(bp));
      if (k > 0) {
        std::memmove(E(ap, n + 1), E(bp, 1), (k - 1) * es_);
        SetCount(ap, n - 1 + k);
        std::memmove(E(cp, s + 1), E(bp, k), es_);
        SetChild(E(cp, s + 1), bNo);
        // Entry k has gone up to the parent, so its subtree becomes B's leftmost. It must be read
        // before the shift below overwrites the entry.
        SetLeftmost(bp, ChildOf(E(bp, k)));
        std::memmove(E(bp, 1), E(bp, k + 1), std::max(bCount - k, 0) * es_);
        SetCount(bp, bCount - k);
        RecordFileReleasePage(x_.file, bNo);
      } else {
        std::memmove(E(ap, n + 1), E(bp, 1), n * es_);
        // A's n - 1 entries, the separator and B's n fill the page exactly.
        SetCount(ap, 2 * n);
        std::memmove(E(cp, s + 1), E(cp, s + 2), std::max(cCount - s - 1, 0) * es_);
        SetCount(cp, cCount - 1);
        // The parent lost its separator and may now be short itself, which the caller handles one
        // level up.
        under = cCount - 1 < n;
        RecordFileFree(x_.file, bNo);
      }
      RecordFileReleasePage(x_.file, aNo);
      RecordFileReleasePage(x_.file, cNo);
    } else {
      // A is the last child, so the neighbour is the one on its left.
      std::int32_t bNo = s == 1 ? Leftmost(cp) : ChildOf(E(cp, s - 1));
      std::uint8_t* bp = Page(x_, bNo);
      if (!bp) return false;
      int m = Count(bp) + 1;
      const int k = (m - n) / 2;
      if (k > 0) {
        std::memmove(E(ap, k + 1), E(ap, 1), (n - 1) * es_);
        std::memmove(E(ap, k), E(cp, s), es_);
        // A's old leftmost subtree now sits behind the separator; it is read here before A gets a
        // new leftmost one below.
        SetChild(E(ap, k), Leftmost(ap));
        // From here m is the entry of B that goes up to the parent. With n = 10 and 20 entries in
        // B, m goes from 21 to 16: entries 17 to 20 move to A, 16 goes up and 15 stay.
        m -= k;
        std::memmove(E(ap, 1), E(bp, m + 1), (k - 1) * es_);
        SetLeftmost(ap, ChildOf(E(bp, m)));
        std::memmove(E(cp, s), E(bp, m), es_);
        SetChild(E(cp, s), aNo);
        SetCount(bp, m - 1);
        SetCount(ap, n - 1 + k);
        RecordFileReleasePage(x_.file, aNo);
      } else {
        // Here m is n + 1, the first free slot of B. B, the left page, takes in the separator and
        // all of A, and A is freed.
        std::memmove(E(bp, m), E(cp, s), es_);
        SetChild(E(bp, m), Leftmost(ap));
        std::memmove(E(bp, m + 1), E(ap, 1), (n - 1) * es_);
        SetCount(bp, 2 * n);
        // The separator is the parent's last entry in this branch, so a lower count is enough to
        // drop it.
        SetCount(cp, cCount - 1);
        under = cCount - 1 < n;
        RecordFileFree(x_.file, aNo);
      }
      RecordFileReleasePage(x_.file, bNo);
      RecordFileReleasePage(x_.file, cNo);
    }
    return x_.file.error ? false : under;
  }

  bool HasPromoted() const { return hasPromoted_; }
  const std::vector<std::uint8_t>& Promoted() const { return promoted_; }

 private:
  TIndexFileState& x_;
  const std::uint8_t* key_;
  std::int32_t rec_;
  std::size_t es_;
  int half_;
  std::uint16_t r_;
  // The buffer belongs to the index state and is reused from one insert to the next.
  std::vector<std::uint8_t>& promoted_;
  bool hasPromoted_ = false;
};

void ClearIndex(TIndexFileState& x) {
  // An empty header marks an index that is not open; the calls below test for it.
  x.header.clear();
  x.pathDepth = 0;
  x.path.clear();
  x.entriesPerPage = 0;
  x.duplicates = false;
  x.keySize = 0;
  x.descriptor.fields.clear();
}

void WriteIndexHeader(TIndexFileState& x) {
  RecordFileWrite(x.file, 1, x.header.data(), static_cast<std::uint16_t>(x.header.size()));
}

// Reads the index header from record 1; false (error 1500) when it does not
// describe an index of this file.
bool ParseHeader(TIndexFileState& x) {
  const std::size_t r = x.header.size();
  // Record 1 must hold at least the descriptor's field count.
  if (r < kDescriptorAt + 2) return false;
  const std::uint8_t* h = x.header.data();
  std::uint16_t e = LoadU16(h);
  std::uint16_t s = LoadU16(h + 3);
  std::int32_t root = LoadI32(h + 5);
  std::uint16_t f = LoadU16(h + kDescriptorAt);
  // These limits make E entries and the whole descriptor fit in one record. The state is filled in
  // only after the last check, so a rejected header leaves it as ClearIndex did.
  if (e < 4 || e % 2 != 0 || 11 + 4 * std::size_t{f} > r ||
      std::size_t{e} * (std::size_t{s} + 8) + 6 > r)
    return false;
  if (root != 0 && (root < 2 || root >= x.file.recordCount)) return false;
  TKeyDescriptor d;
  std::size_t sum = 0;
  for (std::uint16_t i = 0; i < f; ++i) {
    const std::uint8_t* p = h + kDescriptorAt + 2 + 4 * i;
    TKeyField field{p[0], p[1], LoadU16(p + 2)};
    if (ForcedLength(field) != field.length) return false;
    sum += field.length;
    d.fields.push_back(field);
  }
  // Compare steps through a key by the field lengths, so their sum must match the stored key size
  // or it would run out of the key.
  if (sum != s) return false;
  x.entriesPerPage = e;
  x.duplicates = h[2] != 0;
  x.keySize = s;
  x.descriptor = std::move(d);
  return true;
}

}  // namespace

int BTreeCompare(const TIndexFileState& x, const void* a, std::int32_t aRec, const void* b,
                 std::int32_t bRec) {
  return Compare(x, static_cast<const std::uint8_t*>(a), aRec, static_cast<const std::uint8_t*>(b),
                 bRec);
}

// Makes a new, empty index. The caller's descriptor is changed: the lengths of its numeric fields
// are set to the fixed sizes.
void BTreeCreate(TIndexFileState& x, const std::string& fileName, std::uint16_t mode,
                 bool writeThrough, std::uint16_t entriesPerPage, TKeyDescriptor& descriptor,
                 bool duplicates) {
  ClearIndex(x);
  // E is raised to at least 4 and to an even number, since splits and merges rely on E = 2n: 0
  // becomes 4 and 5 becomes 6.
  int e = std::max<int>(4, entriesPerPage);
  if (e % 2) ++e;
  std::size_t s = 0;
  for (TKeyField& f : descriptor.fields) {
    f.length = ForcedLength(f);
    s += f.length;
  }
  const std::size_t f = descriptor.fields.size();
  std::size_t r = std::max<std::size_t>(std::max<std::size_t>(10, 4 * f + 11), e * (s + 8) + 6);
  if (r > 65534 || f > 0xFFFF) {
    RecordFileCreate(x.file, fileName, mode, true, writeThrough, 0xFFFF);
    return;
  }
  // When the descriptor and not the entries set the record size, the spare room is used for more
  // entries, rounded down to an even number: room for 9 gives 8.
  std::size_t e2 = std::max<std::size_t>(4, (r - 6) / (s + 8));
  if (e2 > static_cast<std::size_t>(e)) e = static_cast<int>((e2 / 2) * 2);
  RecordFileCreate(x.file, fileName, mode, true, writeThrough, static_cast<std::uint16_t>(r));
  if (x.file.error) return;
  try {
    x.header.assign(r, 0);
  } catch (const std::bad_alloc&) {
    x.file.error = rfOutOfMemory;
    return;
  }
  std::uint8_t* h = x.header.data();
  StoreU16(h, static_cast<std::uint16_t>(e));
  h[2] = duplicates ? 1 : 0;
  StoreU16(h + 3, static_cast<std::uint16_t>(s));
  StoreI32(h + 5, 0);
  StoreU16(h + kDescriptorAt, static_cast<std::uint16_t>(f));
  for (std::size_t i = 0; i < f; ++i) {
    std::uint8_t* p = h + kDescriptorAt + 2 + 4 * i;
    p[0] = descriptor.fields[i].type;
    p[1] = descriptor.fields[i].descending;
    StoreU16(p + 2, descriptor.fields[i].length);
  }
  x.entriesPerPage = static_cast<std::uint16_t>(e);
  x.duplicates = duplicates;
  x.keySize = static_cast<std::uint16_t>(s);
  x.descriptor = descriptor;
  std::int32_t n = -1;
  RecordFileAdd(x.file, n, h, static_cast<std::uint16_t>(r));
  // The index header has to land in record 1, where BTreeOpen looks for it.
  if (n != 1) {
    Fail(x);
    return;
  }
  RecordFileFlush(x.file);
  ComputeCapacity(x);
}

void BTreeOpen(TIndexFileState& x, const std::string& fileName, std::uint16_t mode,
               bool writeThrough) {
  ClearIndex(x);
  RecordFileOpen(x.file, fileName, mode, true, writeThrough);
  if (x.file.error) return;
  const std::uint16_t r = x.file.header.recordSize;
  try {
    x.header.assign(r, 0);
  } catch (const std::bad_alloc&) {
    x.file.error = rfOutOfMemory;
    return;
  }
  // A short read, a file error or a bad header all leave x.header empty, so that later calls treat
  // the index as not open.
  if (RecordFileRead(x.file, 1, x.header.data(), r) < r || x.file.error || !ParseHeader(x)) {
    Fail(x);
    x.header.clear();
    return;
  }
  ComputeCapacity(x);
}

std::uint16_t BTreeKeySize(const TIndexFileState& x) { return x.header.empty() ? 0 : x.keySize; }

// Returns false on an error and also when the entry is already there. With duplicates allowed that
// means the same key with the same record number.
bool BTreeInsert(TIndexFileState& x, const void* key, std::int32_t recNo) {
  if (x.file.error || x.header.empty()) return false;
  Tree t(x, key, recNo);
  int r = t.Descend(Root(x), 1, true);
  bool added = r != 0 && r != 3 && !x.file.error;
  // An entry still promoted at the top means that the root was split or the tree was empty. It
  // becomes the one entry of a new root with the old root, or 0, as its leftmost child.
  if (added && t.HasPromoted()) {
    const std::uint16_t size = x.file.header.recordSize;
    std::vector<std::uint8_t> np(size, 0);
    SetCount(np.data(), 1);
    SetLeftmost(np.data(), Root(x));
    std::memcpy(np.data() + 6, t.Promoted().data(), t.Promoted().size());
    std::int32_t n = -1;
    RecordFileAdd(x.file, n, np.data(), size);
    if (!x.file.error) {
      SetRoot(x, n);
      WriteIndexHeader(x);
    }
  }
  ComputeCapacity(x);
  // The insert may have moved entries between pages, so a saved cursor could point at the wrong
  // one.
  x.pathDepth = 0;
  return added && !x.file.error;
}

void BTreeDelete(TIndexFileState& x, const void* key, std::int32_t recNo) {
  if (x.file.error || x.header.empty()) return;
  Tree t(x, key, recNo);
  std::int32_t root = Root(x);
  bool under = t.Remove(root, 1);
  if (under && !x.file.error) {
    std::uint8_t* rp = Page(x, root);
    // A root may hold fewer than n entries and is replaced only when empty. Its leftmost child
    // takes over: the merged page, or 0 when the last entry has gone.
    if (rp && Count(rp) == 0) {
      std::int32_t newRoot = Leftmost(rp);
      RecordFileFree(x.file, root);
      if (!x.file.error) {
        SetRoot(x, newRoot);
        WriteIndexHeader(x);
      }
    }
  }
  x.pathDepth = 0;
}

// Looks for the key, or failing that the greatest entry below it, and sets the cursor there.
// foundKey needs room for a whole key; it and foundRecNo stay untouched when there is no such
// entry.
std::uint8_t BTreeFind(TIndexFileState& x, const void* key, std::int32_t recNo, void* foundKey,
                       std::int32_t& foundRecNo) {
  if (x.file.error || x.header.empty() || x.path.empty()) return btError;
  Tree t(x, key, recNo);
  int r = t.Descend(Root(x), 1, false);
  if (r == 0 || x.file.error) return btError;
  if (r == 4) {
    // Depth 0 makes a following BTreeNext start at the first key, which is the next one above the
    // key sought.
    x.pathDepth = 0;
    return btBelowAll;
  }
  if (x.pathDepth > 0) {
    const TPathLevel& lv = x.path[x.pathDepth - 1];
    if (lv.index != 0) {
      std::uint8_t* p = Page(x, lv.page);
      if (!p) return btError;
      const std::uint8_t* e = p + 6 + (lv.index - 1) * (std::size_t{x.keySize} + 8);
      foundRecNo = RecOf(e);
      std::memmove(foundKey, e + 8, x.keySize);
    }
  }
  return static_cast<std::uint8_t>(r);
}

// Steps to the next entry in key order: down the left edge of the subtree above the current entry,
// or, if that is empty, up to the nearest page with entries left.
std::uint8_t BTreeNext(TIndexFileState& x, void* key, std::int32_t& recNo) {
  if (x.file.error || x.header.empty() || x.path.empty()) return btError;
  const std::size_t es = std::size_t{x.keySize} + 8;
  std::int32_t start;
  if (x.pathDepth == 0) {
    start = Root(x);
  } else {
    const TPathLevel& lv = x.path[x.pathDepth - 1];
    std::uint8_t* p = Page(x, lv.page);
    if (!p) return btError;
    start = lv.index == 0 ? Leftmost(p) : ChildOf(p + 6 + (lv.index - 1) * es);
  }
  while (start != 0) {
    if (static_cast<std::size_t>(x.pathDepth) >= x.path.size()) RunError(254, "BTreeNext");
    std::uint8_t* p = Page(x, start);
    if (!p) return btError;
    // Index 0 means that no entry of the page has been given out yet.
    x.path[x.pathDepth++] = {start, 0};
    start = Leftmost(p);
  }
  if (x.pathDepth == 0) return btPastEnd;
  for (;;) {
    TPathLevel& lv = x.path[x.pathDepth - 1];
    std::uint8_t* p = Page(x, lv.page);
    if (!p) return btError;
    // This page is used up. The parent's index counts the entries already passed there, so its
    // next entry is the one that follows.
    if (x.pathDepth > 1 && lv.index == Count(p)) {
      --x.pathDepth;
      continue;
    }
    if (lv.index < Count(p)) {
      ++lv.index;
      const std::uint8_t* e = p + 6 + (lv.index - 1) * es;
      recNo = RecOf(e);
      std::memmove(key, e + 8, x.keySize);
      return btFollowing;
    }
    // The cursor is reset at the end, so another call starts over from the first key.
    x.pathDepth = 0;
    return btPastEnd;
  }
}

// Writes the header and flushes, but keeps the state; BTreeFree clears it and closes the file.
void BTreeClose(TIndexFileState& x) {
  if (x.file.error || x.header.empty()) return;
  WriteIndexHeader(x);
  RecordFileFlush(x.file);
}

bool BTreeStage(TIndexFileState& x, TFileTransaction& txn) {
  if (x.file.error) return false;
  // The header goes in before staging, so that the transaction takes the current root along with
  // the pages.
  if (!x.header.empty()) WriteIndexHeader(x);
  return RecordFileStage(x.file, txn);
}

void BTreeFree(TIndexFileState& x) {
  ClearIndex(x);
  RecordFileClose(x.file);
}

}  // namespace kt
