// A division's record is an ORG.DAT node record (org_node.cpp) of type 3:
//   +74 u8 rules present, +75 31-byte rule block.

#include "data/division.h"

#include "data/league.h"
#include "data/organization.h"
#include "platform/fatal.h"
#include "season/rules.h"

namespace kt {

std::unique_ptr<TDivision> TDivision::Init(TOrganization* org, const TOrgNodeRec& record) {
  // This test comes before the type check, so a null organization gives nullptr even for a record
  // of another type.
  if (org == nullptr) return nullptr;
  if (record.NodeType() != ntDivision) RunError(254, "division record of another type");
  // The constructor is private, which std::make_unique cannot reach, hence the plain new.
  return std::unique_ptr<TDivision>(new TDivision(org, record));
}

// Destroying ownedOrg_ needs the complete TOrganization, which organization.h supplies here.
TDivision::~TDivision() = default;

TLeague* TDivision::League() const {
  TOrgNode* parent = Parent();
  return parent ? parent->League() : nullptr;
}

namespace {

// `first`, a space when it is not empty, then `second`; cut at max.
std::string Joined(const std::string& first, const std::string& second, std::size_t max) {
  std::string text = first;
  if (!text.empty()) text += ' ';
  text += second;
  // The cut applies to the joined text: "East" and "North" with max 7 give "East No".
  return text.substr(0, max);
}

}  // namespace

void TDivision::NameText(std::string& dest, std::size_t max, int style) const {
  switch (style) {
    case 0:
      dest = record_.Name().substr(0, max);
      break;
    case 1:
      if (TLeague* league = League())
        dest = Joined(league->NameString(1, max), record_.Name(), max);
      else
        dest = record_.Name().substr(0, max);
      break;
    default:
      break;
  }
}

void TDivision::AbbrevText(std::string& dest, std::size_t max, int style) const {
  switch (style) {
    case 0:
      dest = record_.Abbreviation().substr(0, max);
      break;
    case 1:
      // The league is asked for style 0 here, while NameText asks it for style 1.
      if (TLeague* league = League())
        dest = Joined(league->AbbrevString(0, max), record_.Abbreviation(), max);
      else
        dest = record_.Abbreviation().substr(0, max);
      break;
    default:
      break;
  }
}

int TDivision::CountOf(int nodeType) const { return CountOfChildren(nodeType); }

std::unique_ptr<TNodeList> TDivision::ListOf(int nodeType) const { return ListOfChildren(nodeType); }

bool TDivision::ContainsTeam(std::int16_t teamId) const { return ContainsTeamAsChild(teamId); }

void TDivision::Delete() { DeleteWithChildren(); }

TRules* TDivision::Rules() {
  if (TLeague* league = League())
    return RulesFromRecord(org_->Record().Name(), league->Record().Name(), record_.Name());
  // Without a league the division's own name moves up to second place and the third name stays
  // unset.
  return RulesFromRecord(org_->Record().Name(), record_.Name(), std::nullopt);
}

void TDivision::SetRules(const TRules* rules) {
  StoreRulesInRecord(rules);
  MarkModified();
}

void TDivision::MarkModified() { org_->MarkModified(); }

std::unique_ptr<TOrgNode> TDivision::Clone() const {
  std::unique_ptr<TOrganization> copy = org_->CloneDeep();
  if (!copy) return nullptr;
  // org_ is set from copy.get() before the move below empties copy. Moving the pointer leaves the
  // organization at its address, so org_ stays valid, and the clone's MarkModified reaches the
  // copied organization instead of this one.
  std::unique_ptr<TDivision> clone(new TDivision(copy.get(), record_));
  clone->ownedOrg_ = std::move(copy);
  return clone;
}

}  // namespace kt
