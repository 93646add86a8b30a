/*
 * Walks a B-tree index from its root and reports the first thing found wrong as text. The
 * recursive walk collects every page it visits and checks each one against the bounds handed down
 * by its parent. Check() then follows the chain of freed records and compares both sets with the
 * record count of the file. The walk has to come first, because the free chain is tested against
 * the pages it found.
 */
#pragma once
// Structural check of an open B-tree index, for tests: page fill, key order
// within and across pages, equal leaf depth, and every record of the file
// accounted for as a header, a page or a freed record.

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/btree_index.h"
#include "platform/binary.h"

namespace kt::test {

// Visited pages and the first problem are not reset, so use a fresh checker for each Check(): a
// second one on a non-empty tree would find the root already visited. The index state is held by
// reference and must outlive the checker.
class BTreeChecker {
 public:
  explicit BTreeChecker(TIndexFileState& x) : x_(x), es_(x.keySize + 8u) {}

  // Empty when the tree is sound, else what is wrong.
  std::string Check() {
    // The root's record number sits at byte 5 of the index header; 0 means an empty tree, which
    // has no page to walk.
    std::int32_t root = LoadI32(x_.header.data() + 5);
    leafDepth_ = -1;
    entries_ = 0;
    if (root != 0) Walk(root, 1, nullptr, 0, nullptr, 0, true);
    if (!problem_.empty()) return problem_;
    // Every record: 0 and 1 are headers, the rest pages or free.
    std::set<std::int32_t> freed;
    std::int32_t n = x_.file.header.freeHead;
    // Each freed record begins with the number of the next one, and -1 ends the chain. Refusing a
    // number already seen keeps a circular chain from looping forever.
    while (n != -1) {
      if (n < 2 || n >= x_.file.recordCount || freed.count(n) || pages_.count(n))
        return Fail("bad free chain at " + std::to_string(n));
      freed.insert(n);
      std::uint8_t link[4];
      if (RecordFileRead(x_.file, n, link, 4) != 4) return Fail("short free link");
      n = LoadI32(link);
    }
    if (static_cast<std::int32_t>(freed.size()) != x_.file.header.freeCount)
      return Fail("free count " + std::to_string(x_.file.header.freeCount) + " but chain " +
                  std::to_string(freed.size()));
    // After the only key of a tree is deleted the file has 3 records: 2 headers, 0 pages and 1
    // freed, so 2 + 0 + 1 matches.
    std::size_t accounted = 2 + pages_.size() + freed.size();
    if (accounted != static_cast<std::size_t>(x_.file.recordCount))
      return Fail("records " + std::to_string(x_.file.recordCount) + " but accounted " +
                  std::to_string(accounted));
    return problem_;
  }

  // Meaningful after Check(). Inner pages count too, since their entries are keys of their own and
  // not copies of leaf keys.
  std::size_t Entries() const { return entries_; }

 private:
  // Keeps the first message, so later failures that follow from it do not hide it.
  std::string Fail(const std::string& what) {
    if (problem_.empty()) problem_ = what;
    return problem_;
  }

  // An entry is a 4-byte record number, a 4-byte child page and then the key.
  const std::uint8_t* Key(const std::uint8_t* e) const { return e + 8; }
  std::int32_t Rec(const std::uint8_t* e) const { return LoadI32(e); }

  // Keys of page `n` must lie strictly between lower and upper (when given).
  void Walk(std::int32_t n, int depth, const std::uint8_t* lower, std::int32_t lowerRec,
            const std::uint8_t* upper, std::int32_t upperRec, bool isRoot) {
    if (!problem_.empty()) return;
    // The failed insert catches a page reached by two parents or by a cycle.
    if (n < 2 || n >= x_.file.recordCount || !pages_.insert(n).second) {
      Fail("bad or shared page " + std::to_string(n));
      return;
    }
    std::uint16_t size = 0;
    std::uint8_t* p = RecordFileGetPage(x_.file, n, size);
    if (!p || size < x_.file.header.recordSize) {
      Fail("page unreadable " + std::to_string(n));
      return;
    }
    const int count = LoadU16(p);
    const int half = x_.entriesPerPage / 2;
    // With 4 entries per page a page holds 2 to 4, while the root may go down to 1.
    if (count > x_.entriesPerPage || count < (isRoot ? 1 : half)) {
      Fail("page " + std::to_string(n) + " holds " + std::to_string(count));
      return;
    }
    std::vector<std::uint8_t> copy(p, p + size);  // the walk may fetch other pages
    p = copy.data();
    auto entry = [&](int i) { return p + 6 + (i - 1) * es_; };
    for (int i = 1; i <= count; ++i) {
      const std::uint8_t* e = entry(i);
      // Bounds point into the parent's copy of its page, which stays alive while its children are
      // walked. Equality fails too: the record number is part of the comparison.
      if (lower && BTreeCompare(x_, lower, lowerRec, Key(e), Rec(e)) >= 0)
        Fail("key below its lower bound in page " + std::to_string(n));
      if (upper && BTreeCompare(x_, Key(e), Rec(e), upper, upperRec) >= 0)
        Fail("key above its upper bound in page " + std::to_string(n));
      if (i > 1 && BTreeCompare(x_, Key(entry(i - 1)), Rec(entry(i - 1)), Key(e), Rec(e)) >= 0)
        Fail("keys out of order in page " + std::to_string(n));
    }
    entries_ += count;
    std::int32_t left = LoadI32(p + 2);
    // A leaf has no children at all, so the leftmost child and the child of every entry must agree
    // on being 0.
    bool leaf = left == 0;
    for (int i = 1; i <= count; ++i) {
      if ((LoadI32(entry(i) + 4) == 0) != leaf) Fail("mixed leaf page " + std::to_string(n));
    }
    if (leaf) {
      // The first leaf reached sets the depth that all later leaves must match.
      if (leafDepth_ < 0) leafDepth_ = depth;
      if (leafDepth_ != depth) Fail("leaves at depths " + std::to_string(leafDepth_) + " and " +
                                    std::to_string(depth));
      return;
    }
    Walk(left, depth + 1, lower, lowerRec, Key(entry(1)), Rec(entry(1)), false);
    // The child of entry i holds the keys between entry i and entry i + 1; the last child inherits
    // the upper bound of this page. Under a root holding only 3, the left child ends below 3 and
    // the right one starts above it.
    for (int i = 1; i <= count; ++i) {
      const std::uint8_t* hi = i < count ? Key(entry(i + 1)) : upper;
      std::int32_t hiRec = i < count ? Rec(entry(i + 1)) : upperRec;
      Walk(LoadI32(entry(i) + 4), depth + 1, Key(entry(i)), Rec(entry(i)), hi, hiRec, false);
    }
  }

  TIndexFileState& x_;
  std::size_t es_;
  int leafDepth_ = -1;
  std::size_t entries_ = 0;
  std::set<std::int32_t> pages_;
  std::string problem_;
};

}  // namespace kt::test
