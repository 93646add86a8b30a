#pragma once
// A division: a node under a league or, in an organization without
// leagues, directly under the organization; optional rules in its record.

#include <cstdint>
#include <memory>

#include "data/org_node.h"

namespace kt {

class TDivision : public TOrgNode {
 public:
  // nullptr without organization. Run-time error 254 unless the record is a
  // division's (any parent is accepted).
  static std::unique_ptr<TDivision> Init(TOrganization* org, const TOrgNodeRec& record);
  ~TDivision() override;

  TOrganization* Organization() const override { return org_; }
  // The parent's league; nullptr under the organization or without parent.
  TLeague* League() const override;
  TDivision* Division() const override { return const_cast<TDivision*>(this); }
  // Style 1 puts the league's name (abbreviation) and a space in front;
  // styles 2 and up leave dest as it was.
  void NameText(std::string& dest, std::size_t max, int style) const override;
  void AbbrevText(std::string& dest, std::size_t max, int style) const override;
  bool ContainsTeam(std::int16_t teamId) const override;
  int CountOf(int nodeType) const override;
  std::unique_ptr<TNodeList> ListOf(int nodeType) const override;
  // Deletes its teams, then itself.
  void Delete() override;
  TRules* Rules() override;
  void SetRules(const TRules* rules) override;
  void MarkModified() override;
  std::unique_ptr<TOrgNode> Clone() const override;

  using TOrgNode::CollectChildren;

 private:
  TDivision(TOrganization* org, const TOrgNodeRec& record) : TOrgNode(record), org_(org) {}

  std::unique_ptr<TOrganization> ownedOrg_;
  TOrganization* org_;
};

}  // namespace kt
