#pragma once
// The formulas of the derived statistics, read once from
// resources/fields/derived_fields.txt. A formula knows its result kind,
// decimals, negative check and operand fields; TStatSource asks the operands
// and evaluates it.

#include <cstdint>
#include <string_view>
#include <vector>

namespace kt {

class TFieldFormula {
 public:
  // Formulas whose steps the table does not hold; TStatSource computes them.
  enum TSpecial : std::uint8_t {
    fsNone,
    fsRange,                // 83
    fsDefensiveEfficiency,  // 85
    fsEarnedRunsPrevented,  // 125, 189, 237
    fsRowNumber,            // 451
  };

  int id = 0;
  bool isReal = false;
  int decimals = 0;
  bool checkNegative = false;
  // Operands are asked with parameter 0 (real statistics other than the
  // innings); otherwise the request is passed on unchanged.
  bool zeroParameter = false;
  TSpecial special = fsNone;
  // Offset of the operands of a role variant (64 starting, 112 relieving).
  int roleOffset = 0;

  // Distinct operand field ids, in the order they are asked.
  const std::vector<int>& Operands() const { return operands_; }

  // Evaluates with `values[i]` the number of Operands()[i]; integer
  // arithmetic when `asInteger`. A top-level division comes back as its two
  // parts; otherwise `denominator` is 1, or 0 when a division inside met a
  // zero divisor.
  void Evaluate(const std::vector<double>& values, bool asInteger, double& numerator,
                double& denominator) const;

 private:
  friend class TFormulaParser;
  struct TNode {
    enum Op : std::uint8_t { kNumber, kField, kAdd, kSub, kMul, kDiv, kIntDiv, kMod, kSqrt };
    Op op = kNumber;
    double number = 0;  // kNumber
    int operand = 0;    // kField: index into operands_
    int a = -1, b = -1; // children
  };
  double Eval(int node, const std::vector<double>& values, bool asInteger,
              bool& zeroDivisor) const;

  std::vector<TNode> nodes_;  // the root is last
  std::vector<int> operands_;
};

// The formula of derived field `id`, or nullptr when it has none.
const TFieldFormula* FindFieldFormula(int id);

// Every derived field id, ascending.
std::vector<int> DerivedFieldIds();

// Parses a derived-fields table in the resource's format; `name` names it in
// errors. Broken text ends the program.
std::vector<TFieldFormula> ParseFieldFormulas(std::string_view text, std::string_view name);

}  // namespace kt
