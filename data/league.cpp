// A league's record is an ORG.DAT node record (org_node.cpp) of type 2:
//   +74 u8 rules present, +75 31-byte rule block.

#include "data/league.h"

#include "data/organization.h"
#include "platform/fatal.h"
#include "season/rules.h"

namespace kt {

// Builds a league over one stored record and ties it to its organization through org_. Counting,
// listing, team lookup and deletion go to the base class's handling of children. Rule changes are
// put into the record first and then reported to the organization, which keeps the change mark.
std::unique_ptr<TLeague> TLeague::Init(TOrganization* org, const TOrgNodeRec& record) {
  if (org == nullptr) return nullptr;
  if (record.NodeType() != ntLeague || record.ParentId() != org->Id())
    RunError(253, "league record of another type or parent");
  return std::unique_ptr<TLeague>(new TLeague(org, record));
}

TLeague::~TLeague() = default;

int TLeague::CountOf(int nodeType) const { return CountOfChildren(nodeType); }

std::unique_ptr<TNodeList> TLeague::ListOf(int nodeType) const { return ListOfChildren(nodeType); }

bool TLeague::ContainsTeam(std::int16_t teamId) const { return ContainsTeamAsChild(teamId); }

void TLeague::Delete() { DeleteWithChildren(); }

TRules* TLeague::Rules() {
  return RulesFromRecord(org_->Record().Name(), record_.Name(), std::nullopt);
}

void TLeague::SetRules(const TRules* rules) {
  StoreRulesInRecord(rules);
  MarkModified();
}

void TLeague::MarkModified() { org_->MarkModified(); }

std::unique_ptr<TOrgNode> TLeague::Clone() const {
  std::unique_ptr<TOrganization> copy = org_->CloneDeep();
  if (!copy) return nullptr;
  // The raw pointer is taken before ownership moves on the next line; the move leaves the
  // organization at its address, so org_ stays valid.
  std::unique_ptr<TLeague> clone(new TLeague(copy.get(), record_));
  clone->ownedOrg_ = std::move(copy);
  return clone;
}

}  // namespace kt
