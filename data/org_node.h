#pragma once
// The nodes of an organization tree (the organization, its leagues, its
// divisions and its teams), each held as its 208-byte ORG.DAT record, and
// the sorted node lists that the organization and the node queries hand out.
//
// Node ids: the organization's own record is -1 (parent 0). A league's
// parent is the organization; a division's is a league or the
// organization; a team's is a division, a league or the organization.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/collection.h"
#include "platform/stream.h"

namespace kt {

class TDivision;
class TLeague;
class TNodeList;
class TOrganization;
class TRules;

// Node types (the record's type byte).
enum TNodeType : std::uint8_t {
  ntOrganization = 1,
  ntLeague = 2,
  ntDivision = 3,
  ntTeam = 4,
};

// Node masks: bit t stands for node type t.
inline constexpr std::uint8_t nmOrganization = 1 << ntOrganization;  // 2
inline constexpr std::uint8_t nmLeague = 1 << ntLeague;              // 4
inline constexpr std::uint8_t nmDivision = 1 << ntDivision;          // 8
inline constexpr std::uint8_t nmTeam = 1 << ntTeam;                  // 16
inline constexpr std::uint8_t nmParent = nmOrganization | nmLeague | nmDivision;  // 14

// The organization's own id.
inline constexpr std::int16_t kOrganizationNodeId = -1;

// Organization flags (the word at +74 of the organization's record).
inline constexpr std::uint16_t ofProtected = 2;
inline constexpr std::uint16_t ofStatistics = 4;
inline constexpr std::uint16_t ofILStatistics = 8;
inline constexpr std::uint16_t ofInjuryManagement = 16;

// Size of the rule block kept in organization, league and division records.
inline constexpr std::size_t kRuleBlockBytes = 31;

// The ORG.DAT record, kept as its bytes (layout in org_node.cpp).
class TOrgNodeRec {
 public:
  static constexpr std::size_t kSize = 208;
  static constexpr std::size_t kNameMax = 35;
  static constexpr std::size_t kSecondNameMax = 25;
  static constexpr std::size_t kAbbrevMax = 4;

  TOrgNodeRec() { bytes_.fill(0); }
  static TOrgNodeRec FromBytes(const std::uint8_t* bytes);
  const std::uint8_t* Bytes() const { return bytes_.data(); }
  std::uint8_t* Bytes() { return bytes_.data(); }

  std::int16_t Id() const { return GetI16(0); }
  void SetId(std::int16_t id) { SetI16(0, id); }
  std::int16_t ParentId() const { return GetI16(2); }
  void SetParentId(std::int16_t id) { SetI16(2, id); }
  std::int16_t Ordinal() const { return GetI16(4); }
  void SetOrdinal(std::int16_t ordinal) { SetI16(4, ordinal); }
  std::uint8_t NodeType() const { return bytes_[73]; }
  void SetNodeType(std::uint8_t type) { bytes_[73] = type; }

  // Texts up to their terminator; setters cut to the field's maximum.
  std::string Name() const { return GetText(6, kNameMax); }
  void SetName(std::string_view name) { SetText(6, kNameMax, name); }
  std::string SecondName() const { return GetText(42, kSecondNameMax); }
  void SetSecondName(std::string_view name) { SetText(42, kSecondNameMax, name); }
  std::string Abbreviation() const { return GetText(68, kAbbrevMax); }
  void SetAbbreviation(std::string_view abbrev) { SetText(68, kAbbrevMax, abbrev); }

  // Organization records.
  std::uint16_t Flags() const { return static_cast<std::uint16_t>(GetI16(74)); }
  void SetFlagsWord(std::uint16_t flags) { SetI16(74, static_cast<std::int16_t>(flags)); }

  // Organization, league and division records: the rules-present byte and
  // the rule block sit at +76/+77 (organization) or +74/+75.
  bool RulesPresent() const { return bytes_[RulesOffset()] != 0; }
  void SetRulesPresent(bool present) { bytes_[RulesOffset()] = present ? 1 : 0; }
  const std::uint8_t* RuleBlock() const { return bytes_.data() + RulesOffset() + 1; }
  void SetRuleBlock(const std::uint8_t* block);

  // Team records: wins, losses and the third and fourth game counters.
  std::uint16_t Counter(int index) const {
    return static_cast<std::uint16_t>(GetI16(74 + 2 * index));
  }
  void SetCounter(int index, std::uint16_t value) {
    SetI16(74 + 2 * index, static_cast<std::int16_t>(value));
  }

  bool operator==(const TOrgNodeRec&) const = default;

 private:
  std::size_t RulesOffset() const { return NodeType() == ntOrganization ? 76 : 74; }
  std::int16_t GetI16(std::size_t at) const {
    return static_cast<std::int16_t>(bytes_[at] | (bytes_[at + 1] << 8));
  }
  void SetI16(std::size_t at, std::int16_t v) {
    bytes_[at] = static_cast<std::uint8_t>(v & 0xFF);
    bytes_[at + 1] = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
  }
  std::string GetText(std::size_t at, std::size_t max) const;
  void SetText(std::size_t at, std::size_t max, std::string_view text);

  std::array<std::uint8_t, kSize> bytes_;
};

// The base of the four node types; never made itself.
class TOrgNode : public TObject {
 public:
  ~TOrgNode() override;
  TOrgNode(const TOrgNode&) = delete;
  TOrgNode& operator=(const TOrgNode&) = delete;

  const TOrgNodeRec& Record() const { return record_; }
  TOrgNodeRec& Record() { return record_; }

  // False without organization. Else looks the id up in the organization's
  // ORG.DAT and, when found, replaces this node's record by the stored one.
  virtual bool ExistsInFile();
  // By the organizations' disk numbers, organization numbers, then the ids,
  // each as unsigned 16-bit values (so id -1 sorts after every positive id).
  virtual int Compare(const TOrgNode& other) const;
  virtual std::int16_t Id() const { return record_.Id(); }
  virtual std::int16_t Ordinal() const { return record_.Ordinal(); }
  std::uint8_t NodeType() const { return record_.NodeType(); }

  virtual TOrganization* Organization() const = 0;
  virtual TLeague* League() const = 0;
  virtual TDivision* Division() const = 0;
  // The organization's node (organization, league or division) of the
  // record's parent id.
  virtual TOrgNode* Parent() const;

  // Writes the node's name in `style` into dest, cut at max. Styles a node
  // does not know leave dest as it was.
  virtual void NameText(std::string& dest, std::size_t max, int style) const;
  virtual void AbbrevText(std::string& dest, std::size_t max, int style) const;
  std::string NameString(int style = 0, std::size_t max = kMaxText) const {
    std::string s;
    NameText(s, max, style);
    return s;
  }
  std::string AbbrevString(int style = 0, std::size_t max = kMaxText) const {
    std::string s;
    AbbrevText(s, max, style);
    return s;
  }

  virtual bool ContainsTeam(std::int16_t teamId) const = 0;
  // -1 for types the node cannot hold, else the count.
  virtual int CountOf(int nodeType) const = 0;
  // A new non-owning list; nullptr when it would be empty.
  virtual std::unique_ptr<TNodeList> ListOf(int nodeType) const = 0;

  // Each given text replaces its field (an empty abbreviation does not);
  // an empty stored abbreviation is then made from the name. Marks modified.
  virtual void SetNames(std::optional<std::string_view> name,
                        std::optional<std::string_view> secondName,
                        std::optional<std::string_view> abbreviation);

  // Queues the node's files for removal, takes it out of its organization
  // and destroys it (and what it holds). The caller's pointer dangles after.
  virtual void Delete() = 0;

  // The node's own rules (built from its record on first use and kept), or
  // nullptr.
  virtual TRules* Rules() = 0;
  virtual void SetRules(const TRules* rules) = 0;
  virtual void CopyContentsTo(TOrganization& other) const;
  virtual void MarkModified() = 0;
  virtual std::unique_ptr<TOrgNode> Clone() const = 0;

  // True when `ancestor` lies on node's parent chain (same organization);
  // a node is not within itself.
  static bool IsWithin(const TOrgNode* node, const TOrgNode* ancestor);
  // Takes the node out of its organization's lists (marking it modified)
  // and destroys it.
  void DisposeDetached();

  static constexpr std::size_t kMaxText = 255;

 protected:
  explicit TOrgNode(const TOrgNodeRec& record);
  // A zeroed record with that id.
  explicit TOrgNode(std::int16_t id);

  // Drops the cached rules object.
  void DropRules();
  // Builds the rules of the record when none is cached; nullptr without
  // stored rules. `title` and `dateText` name whose rules they are.
  TRules* RulesFromRecord(std::optional<std::string_view> name,
                          std::optional<std::string_view> title,
                          std::optional<std::string_view> dateText);
  // Stores the rules' block (or no rules) in the record.
  void StoreRulesInRecord(const TRules* rules);

  // For leagues and divisions: counts (and adds to `list` when given) the
  // nodes of `nodeType` that lie within this node: -1 for the types above
  // it, 1 for itself, 0 for type 0. Range error 201 outside 0..4.
  void CollectChildren(int& count, TNodeList* list, int nodeType) const;
  // CountOf and ListOf by CollectChildren.
  int CountOfChildren(int nodeType) const;
  std::unique_ptr<TNodeList> ListOfChildren(int nodeType) const;
  // ContainsTeam by the team's league or division.
  bool ContainsTeamAsChild(std::int16_t teamId) const;
  // Deletes the nodes within, teams first, then itself.
  void DeleteWithChildren();

  TOrgNodeRec record_;
  std::unique_ptr<TRules> rules_;
};

// Key of a node in a node list.
enum TNodeKey : std::uint8_t { nkId = 0, nkOrdinal = 1, nkName = 2 };

struct TNodeListKey {
  std::int16_t number = 0;  // id or ordinal
  std::string name;         // name keys
};

// Nodes sorted by id, ordinal (signed) or name (letter case ignored); a
// second node with a key already held is not inserted.
class TNodeList : public TSortedCollection<TOrgNode, TNodeListKey> {
 public:
  // Delta max(10, limit / 10).
  TNodeList(int limit, bool owns, TNodeKey keyKind);
  ~TNodeList() override;

  TNodeKey KeyKind() const { return keyKind_; }
  int Compare(const TNodeListKey& a, const TNodeListKey& b) const override;
  TNodeListKey KeyOf(const TOrgNode* node) const override;

  // The node with that id (id lists) or ordinal (ordinal lists); nullptr
  // when absent.
  TOrgNode* Find(std::int16_t number) const;

 private:
  TNodeKey keyKind_;
};

// The node's own rules, else those of the nearest node up its parent chain
// (division, league, organization) that has rules; nullptr when none has.
// A team has no rules of its own.
TRules* EffectiveRules(TOrgNode* node);

// Node identity: both given and TOrgNode::Compare answers 0.
bool SameNode(const TOrgNode* a, const TOrgNode* b);

// Range error (201) for a node type outside 0..4.
void CheckNodeType(int nodeType);

// MakeAbbreviation of the name (at most 4 characters) in capitals.
std::string NodeAbbreviation(std::string_view name);

// The list limits and keys that ListOf uses, by node type.
int NodeListLimit(int nodeType);
TNodeKey NodeListKey(int nodeType);

}  // namespace kt
