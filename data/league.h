#pragma once
// A league: a node directly under its organization, with optional rules
// in its record. Which divisions and teams belong to it is computed from the
// parent chains of the organization's nodes, never stored.

#include <cstdint>
#include <memory>

#include "data/org_node.h"

namespace kt {

class TLeague : public TOrgNode {
 public:
  // nullptr without organization. Run-time error 253 unless the record is a
  // league's whose parent is the organization.
  static std::unique_ptr<TLeague> Init(TOrganization* org, const TOrgNodeRec& record);
  ~TLeague() override;

  TOrganization* Organization() const override { return org_; }
  TLeague* League() const override { return const_cast<TLeague*>(this); }
  TDivision* Division() const override { return nullptr; }
  bool ContainsTeam(std::int16_t teamId) const override;
  int CountOf(int nodeType) const override;
  std::unique_ptr<TNodeList> ListOf(int nodeType) const override;
  // Deletes its teams, then its divisions, then itself.
  void Delete() override;
  TRules* Rules() override;
  void SetRules(const TRules* rules) override;
  void MarkModified() override;
  // A league of a private read-only deep clone of the organization, which
  // the clone owns; nullptr when the deep clone fails.
  std::unique_ptr<TOrgNode> Clone() const override;

  using TOrgNode::CollectChildren;

 private:
  TLeague(TOrganization* org, const TOrgNodeRec& record) : TOrgNode(record), org_(org) {}

  std::unique_ptr<TOrganization> ownedOrg_;
  TOrganization* org_;
};

}  // namespace kt
