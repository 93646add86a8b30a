// The ORG.DAT record of an organization node (208 bytes, little-endian):
//   +0   i16  id (the key of ORG.DAT)
//   +2   i16  parent id (0 for the organization itself)
//   +4   i16  ordinal, 1 and up, unique per node type
//   +6   36   name, zero-terminated, at most 35 characters (a team's nickname)
//   +42  26   second name, at most 25 characters (a team's city)
//   +68  5    abbreviation, at most 4 characters
//   +73  u8   node type: 1 organization, 2 league, 3 division, 4 team
//   +74  134  by type, zero where unused:
//             organization: +74 u16 flags, +76 u8 rules present, +77 31 rule block
//             league, division: +74 u8 rules present, +75 31 rule block
//             team: +74 u16 wins, +76 u16 losses, +78 u16 third, +80 u16 fourth counter

#include "data/org_node.h"

#include <algorithm>
#include <cstring>

#include "data/division.h"
#include "data/league.h"
#include "data/org_dat_file.h"
#include "data/organization.h"
#include "data/str_utils.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "season/rules.h"

namespace kt {

// TOrgNodeRec -----------------------------------------------------------------

TOrgNodeRec TOrgNodeRec::FromBytes(const std::uint8_t* bytes) {
  TOrgNodeRec rec;
  std::memcpy(rec.bytes_.data(), bytes, kSize);
  return rec;
}

// The block starts one byte after the rules-present byte: at +77 for an organization, at +75 for a
// league or division. The node type must therefore be set first.
void TOrgNodeRec::SetRuleBlock(const std::uint8_t* block) {
  std::memcpy(bytes_.data() + RulesOffset() + 1, block, kRuleBlockBytes);
}

std::string TOrgNodeRec::GetText(std::size_t at, std::size_t max) const {
  const auto* begin = reinterpret_cast<const char*>(bytes_.data() + at);
  std::size_t len = 0;
  while (len < max && begin[len] != 0) ++len;
  return std::string(begin, len);
}

void TOrgNodeRec::SetText(std::size_t at, std::size_t max, std::string_view text) {
  // Clearing max + 1 bytes removes the old tail and leaves a closing zero even for a cut text:
  // with max 4, ABCDE is stored as ABCD and a zero. The text must not be a view of this same
  // field.
  std::memset(bytes_.data() + at, 0, max + 1);
  const std::size_t len = std::min(max, text.size());
  std::memcpy(bytes_.data() + at, text.data(), len);
}

std::string NodeAbbreviation(std::string_view name) {
  std::string abbrev = MakeAbbreviation(name, TOrgNodeRec::kAbbrevMax);
  for (char& c : abbrev)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return abbrev;
}

// TOrgNode --------------------------------------------------------------------

TOrgNode::TOrgNode(const TOrgNodeRec& record) : record_(record) {}

TOrgNode::TOrgNode(std::int16_t id) { record_.SetId(id); }

TOrgNode::~TOrgNode() = default;

// Finding the record also replaces this node's own record with the stored one, so unsaved changes
// to it are lost; when nothing is found it stays untouched.
bool TOrgNode::ExistsInFile() {
  TOrganization* org = Organization();
  if (org == nullptr) return false;
  const std::string dir = org->DirPath();
  if (dir.empty()) return false;
  TOrgDatFile file;
  file.OpenRead(dir + "ORG.DAT");
  bool found = false;
  if (file.Status() == 0) {
    // The key is the record's first word as stored.
    const auto id = static_cast<std::uint16_t>(Id());
    // Low byte first, as in the file: id 258 gives 2, 1 and id -1 gives 255, 255.
    std::uint8_t key[2] = {static_cast<std::uint8_t>(id & 0xFF), static_cast<std::uint8_t>(id >> 8)};
    std::int32_t recNo = 0;
    std::uint8_t bytes[TOrgNodeRec::kSize];
    if (file.Find(0, key, recNo, bytes, TOrgNodeRec::kSize) == TKeyedFile::kfFound) {
      record_ = TOrgNodeRec::FromBytes(bytes);
      found = true;
    }
  }
  file.Done();
  return found;
}

namespace {

int CompareUnsigned(std::uint16_t a, std::uint16_t b) {
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

void DiskAndNumber(const TOrgNode& node, std::uint16_t& disk, std::uint16_t& number) {
  disk = 0;
  number = 0;
  if (TOrganization* org = node.Organization()) {
    number = org->Number();
    if (org->DataDisk() != nullptr) disk = org->DataDisk()->Number();
  }
}

}  // namespace

// Orders by disk number, then organization number, then id, so equal ids in different
// organizations are different nodes. The id is compared unsigned, like the ORG.DAT key, which puts
// -1 after 32767. A missing organization or disk counts as 0.
int TOrgNode::Compare(const TOrgNode& other) const {
  std::uint16_t diskA = 0, orgA = 0, diskB = 0, orgB = 0;
  DiskAndNumber(*this, diskA, orgA);
  DiskAndNumber(other, diskB, orgB);
  if (int c = CompareUnsigned(diskA, diskB)) return c;
  if (int c = CompareUnsigned(orgA, orgB)) return c;
  return CompareUnsigned(static_cast<std::uint16_t>(Id()), static_cast<std::uint16_t>(other.Id()));
}

TOrgNode* TOrgNode::Parent() const {
  TOrganization* org = Organization();
  return org ? org->FindNode(nmParent, record_.ParentId()) : nullptr;
}

void TOrgNode::NameText(std::string& dest, std::size_t max, int) const {
  dest = record_.Name().substr(0, max);
}

void TOrgNode::AbbrevText(std::string& dest, std::size_t max, int) const {
  dest = record_.Abbreviation().substr(0, max);
}

void TOrgNode::SetNames(std::optional<std::string_view> name,
                        std::optional<std::string_view> secondName,
                        std::optional<std::string_view> abbreviation) {
  if (name) record_.SetName(*name);
  if (secondName) record_.SetSecondName(*secondName);
  // An empty abbreviation is ignored, so the old one stays; only when there is none is one made
  // from the name. A later change of name keeps it.
  if (abbreviation && !abbreviation->empty()) record_.SetAbbreviation(*abbreviation);
  if (record_.Abbreviation().empty() && !record_.Name().empty())
    record_.SetAbbreviation(NodeAbbreviation(record_.Name()));
  MarkModified();
}

void TOrgNode::CopyContentsTo(TOrganization&) const {}

bool TOrgNode::IsWithin(const TOrgNode* node, const TOrgNode* ancestor) {
  if (node == nullptr || ancestor == nullptr) return false;
  const TOrganization* a = node->Organization();
  const TOrganization* b = ancestor->Organization();
  // Ids are unique only inside one organization (a copied one reuses its source's ids), so this
  // check is what lets the loop compare bare ids.
  if (a == nullptr || b == nullptr || a->Compare(*b) != 0) return false;
  const TOrgNode* current = node;
  // The chain is at most team, division, league, organization; the bound
  // only guards against records whose parents run in a circle.
  for (int steps = 0; current != nullptr && steps < 8; ++steps) {
    if (ancestor->Id() == current->Record().ParentId()) return true;
    current = current->Parent();
  }
  return false;
}

// Leaves the organization's lists before freeing the object. The node must have been made with
// new, and nobody may touch it afterwards.
void TOrgNode::DisposeDetached() {
  if (TOrganization* org = Organization()) org->RemoveNode(this);
  delete this;
}

// Frees the cached rules but leaves the record's block, so pointers from RulesFromRecord end here
// and its next call builds them anew.
void TOrgNode::DropRules() { rules_.reset(); }

namespace {

// The league or the division (by `level`) that `node` lies in.
const TOrgNode* GroupAt(const TOrgNode* node, int level) {
  if (level == ntLeague) return node->League();
  return node->Division();
}

}  // namespace

// The count is -1 for a type above this node's own, 1 for its own type (the node itself) and
// otherwise the number of nodes lying in it. A division (3) gives -1 for leagues (2) and its team
// count for teams (4). With a null list it only counts.
void TOrgNode::CollectChildren(int& count, TNodeList* list, int nodeType) const {
  CheckNodeType(nodeType);
  count = 0;
  const int level = NodeType();
  if (nodeType == 0) return;
  if (nodeType < level) {
    count = -1;
  } else if (nodeType == level) {
    count = 1;
    if (list) list->Insert(const_cast<TOrgNode*>(this));
  } else if (TNodeList* nodes = Organization()->ChildrenOf(nodeType)) {
    for (TOrgNode* node : *nodes)
      if (SameNode(GroupAt(node, level), this)) {
        ++count;
        if (list) list->Insert(node);
      }
  }
}

int TOrgNode::CountOfChildren(int nodeType) const {
  int count = 0;
  CollectChildren(count, nullptr, nodeType);
  return count;
}

std::unique_ptr<TNodeList> TOrgNode::ListOfChildren(int nodeType) const {
  CheckNodeType(nodeType);
  auto list = std::make_unique<TNodeList>(NodeListLimit(nodeType), false, NodeListKey(nodeType));
  int count = 0;
  CollectChildren(count, list.get(), nodeType);
  // Finding none and asking for a type above the node both give nullptr. The list does not own its
  // nodes.
  if (count <= 0 || list->Count() == 0) return nullptr;
  return list;
}

bool TOrgNode::ContainsTeamAsChild(std::int16_t teamId) const {
  TOrgNode* team = Organization()->FindNode(nmTeam, teamId);
  return team != nullptr && SameNode(GroupAt(team, NodeType()), this);
}

void TOrgNode::DeleteWithChildren() {
  // Works from the bottom up: a league deletes its teams (4), then its divisions (3). Teams are
  // found through the groups they lie in, so the groups must still exist at that point.
  for (int type = ntTeam; type > NodeType(); --type)
    if (auto nodes = ListOf(type))
      for (TOrgNode* node : *nodes) node->Delete();
  DisposeDetached();
}

bool SameNode(const TOrgNode* a, const TOrgNode* b) {
  return a != nullptr && b != nullptr && a->Compare(*b) == 0;
}

void CheckNodeType(int nodeType) {
  if (nodeType < 0 || nodeType > ntTeam) RunError(201, "node type out of range");
}

TRules* TOrgNode::RulesFromRecord(std::optional<std::string_view> name,
                                  std::optional<std::string_view> title,
                                  std::optional<std::string_view> dateText) {
  // The rules are built once and then kept by this node, so on later calls the three texts have no
  // effect until DropRules.
  if (rules_) return rules_.get();
  if (!record_.RulesPresent()) return nullptr;
  rules_ = TRules::InitDefault();
  rules_->Block() = TRuleBlock::FromBytes(record_.RuleBlock());
  auto text = [](std::optional<std::string_view> t) {
    return t ? std::optional<std::string>(std::string(*t)) : std::nullopt;
  };
  rules_->SetNames(text(name), text(title), text(dateText));
  return rules_.get();
}

void TOrgNode::StoreRulesInRecord(const TRules* rules) {
  // The cached object goes first, or RulesFromRecord would keep answering with the old rules. The
  // argument must be a separate object, as it is read after this.
  DropRules();
  if (rules != nullptr) {
    record_.SetRulesPresent(true);
    std::uint8_t block[kRuleBlockBytes];
    rules->Block().ToBytes(block);
    record_.SetRuleBlock(block);
  } else {
    record_.SetRulesPresent(false);
  }
}

TRules* EffectiveRules(TOrgNode* node) {
  // The chain is at most four nodes; the bound guards against parent ids
  // that run in a circle.
  for (int steps = 0; node != nullptr && steps < 8; ++steps) {
    // The nearest node with rules of its own wins: a division's rules hide those of its league,
    // and the league's hide the organization's. The pointer stays the property of that node.
    if (TRules* rules = node->Rules()) return rules;
    TOrganization* org = node->Organization();
    if (org == nullptr) return nullptr;
    node = org->FindNode(nmParent, node->Record().ParentId());
  }
  return nullptr;
}

// TNodeList -------------------------------------------------------------------

TNodeList::TNodeList(int limit, bool owns, TNodeKey keyKind)
    : TSortedCollection(limit, std::max(10, limit / 10), owns), keyKind_(keyKind) {}

TNodeList::~TNodeList() {
  // A list that only refers to its nodes is emptied here, so that destroying it leaves them alive.
  if (!OwnsItems()) DeleteAll();
}

int TNodeList::Compare(const TNodeListKey& a, const TNodeListKey& b) const {
  if (keyKind_ == nkName) {
    if (NameLessNoCase(a.name, b.name)) return -1;
    return NameLessNoCase(b.name, a.name) ? 1 : 0;
  }
  if (a.number < b.number) return -1;
  return a.number > b.number ? 1 : 0;
}

// The key is read from the node on each call, so a node whose id, ordinal or name changes while
// listed must be inserted again for searches to find it.
TNodeListKey TNodeList::KeyOf(const TOrgNode* node) const {
  TNodeListKey key;
  if (node == nullptr) return key;
  switch (keyKind_) {
    case nkId:
      key.number = node->Id();
      break;
    case nkOrdinal:
      key.number = node->Ordinal();
      break;
    case nkName:
      key.name = node->Record().Name();
      break;
  }
  return key;
}

// The number is an id or an ordinal, whichever the list is sorted by; a list sorted by name
// answers nullptr.
TOrgNode* TNodeList::Find(std::int16_t number) const {
  TNodeListKey key;
  key.number = number;
  int index = 0;
  return keyKind_ != nkName && Search(key, index) ? At(index) : nullptr;
}

int NodeListLimit(int nodeType) {
  switch (nodeType) {
    case ntOrganization:
      return 1;
    case ntLeague:
      return 3;
    case ntDivision:
      return 7;
    default:
      return 30;
  }
}

// Leagues and divisions are sorted by ordinal, teams by id, so Find on such a list needs the
// matching number.
TNodeKey NodeListKey(int nodeType) {
  switch (nodeType) {
    case ntOrganization:
      return nkName;
    case ntLeague:
    case ntDivision:
      return nkOrdinal;
    default:
      return nkId;
  }
}

}  // namespace kt
