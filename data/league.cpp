// A league's record is an ORG.DAT node record (org_node.cpp) of type 2:
//   +74 u8 rules present, +75 31-byte rule block.

#include "data/league.h"

#include "data/division.h"
#include "data/organization.h"
#include "data/team.h"
#include "platform/fatal.h"
#include "season/rules.h"

namespace kt {

bool SameNode(const TOrgNode* a, const TOrgNode* b) {
  return a != nullptr && b != nullptr && a->Compare(*b) == 0;
}

void CheckNodeType(int nodeType) {
  if (nodeType < 0 || nodeType > ntTeam) RunError(201, "node type out of range");
}

std::unique_ptr<TLeague> TLeague::Init(TOrganization* org, const TOrgNodeRec& record) {
  if (org == nullptr) return nullptr;
  if (record.NodeType() != ntLeague || record.ParentId() != org->Id())
    RunError(253, "league record of another type or parent");
  return std::unique_ptr<TLeague>(new TLeague(org, record));
}

TLeague::~TLeague() = default;

void TLeague::CollectChildren(int& count, TNodeList* list, int nodeType) const {
  CheckNodeType(nodeType);
  count = 0;
  switch (nodeType) {
    case ntOrganization:
      count = -1;
      break;
    case ntLeague:
      count = 1;
      if (list) list->Insert(const_cast<TLeague*>(this));
      break;
    case ntDivision:
    case ntTeam:
      if (TNodeList* nodes = org_->ChildrenOf(nodeType))
        for (TOrgNode* node : *nodes)
          if (SameNode(node->League(), this)) {
            ++count;
            if (list) list->Insert(node);
          }
      break;
    default:
      break;
  }
}

int TLeague::CountOf(int nodeType) const {
  int count = 0;
  CollectChildren(count, nullptr, nodeType);
  return count;
}

std::unique_ptr<TNodeList> TLeague::ListOf(int nodeType) const {
  CheckNodeType(nodeType);
  auto list = std::make_unique<TNodeList>(NodeListLimit(nodeType), false, NodeListKey(nodeType));
  int count = 0;
  CollectChildren(count, list.get(), nodeType);
  if (count <= 0 || list->Count() == 0) return nullptr;
  return list;
}

bool TLeague::ContainsTeam(std::int16_t teamId) const {
  TOrgNode* team = org_->FindNode(nmTeam, teamId);
  return team != nullptr && SameNode(team->League(), this);
}

void TLeague::Delete() {
  if (auto teams = ListOf(ntTeam))
    for (TOrgNode* team : *teams) team->Delete();
  if (auto divisions = ListOf(ntDivision))
    for (TOrgNode* division : *divisions) division->Delete();
  DisposeDetached();
}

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
  std::unique_ptr<TLeague> clone(new TLeague(copy.get(), record_));
  clone->ownedOrg_ = std::move(copy);
  return clone;
}

}  // namespace kt
