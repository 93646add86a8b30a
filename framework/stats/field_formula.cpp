/*
 * Turns the derived-fields table into formula objects and computes their values. A parser turns
 * the text of each formula into a list of nodes in which children come before their parent, and
 * collects the distinct fields the formula asks for. ParseFieldFormulas first gathers the lines of
 * the table, then builds the formulas, adds the role variants as shifted copies, and last applies
 * decimals and the parameter rule. Evaluate walks the nodes from the last one, taking operand
 * numbers in the order of Operands(). The parsed table is built on first use and kept for the
 * whole run, and lookups hand out pointers into it.
 */
#include "framework/stats/field_formula.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "framework/stats/table_text.h"

// resources/fields/derived_fields.txt: one item per line, columns separated
// by '|' with blanks around them ignored; '#' starts a comment line.
//
//   <id> | "<caption>" | <result> | <formula> | <negative check>
//       A derived field. <result> is "integer" or "real, <decimals>";
//       <negative check> "yes" or "no"; the caption is only for the reader.
//       <formula>: operand names, numbers, + - x / div mod, sqrt(...) and
//       parentheses; x, /, div and mod bind tighter than + and -, all left
//       to right. A name is resolved in the names of the field's family;
//       NAME(id) asks field id itself. "special": computed in code (range,
//       DER, earned runs prevented, the row's number).
//   names | <family> | <formula ids> | NAME id, NAME id, ...
//       The operand names of the formulas whose ids are listed.
//   roles | <ids> | <offset> | <offset> | <operand ids>
//       Each field n listed has variants n + offset (same result, decimals
//       and check) whose operands in <operand ids> move by the offset.
//   decimals | <ids> | <decimals>
//       Decimals of the listed fields (variants included) instead.
//   request unchanged | <ids>
//       Real statistics ask their operands with parameter 0, except these;
//       integer statistics always pass the request on unchanged.
// Id lists are numbers and ranges "a-b" separated by commas.

namespace kt {

namespace {
using namespace table_text;

// One "names" line: the operand names it defines and the formulas that may use them.
struct TNames {
  std::vector<int> formulaIds;
  std::map<std::string, int, std::less<>> fields;
};
}  // namespace

// Recursive descent over one formula: Expr handles + and -, Term the tighter operators, Factor
// single operands and parentheses. Nodes and operands go straight into the formula passed in. An
// object serves for one Parse call, since the position is not reset, and it keeps only references
// and views, so text, names and formula must outlive it.
class TFormulaParser {
 public:
  TFormulaParser(std::string_view text, const std::map<std::string, int, std::less<>>& names,
                 TFieldFormula& formula, std::string_view table, int line)
      : s_(text), names_(names), f_(formula), table_(table), line_(line) {}

  void Parse() {
    int root = Expr();
    Skip();
    if (pos_ != s_.size()) Fail("unexpected text");
    (void)root;  // the root is the last node built
  }

 private:
  using TNode = TFieldFormula::TNode;

  // Quotes the text from the current position on, which must therefore never pass the end of the
  // formula: substr would throw there.
  [[noreturn]] void Fail(std::string_view what) {
    TableError(table_, line_, std::string(what) + " at \"" + std::string(s_.substr(pos_)) + "\"");
  }
  void Skip() {
    while (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
  }
  static bool IsAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
  }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // The next word (letters and digits) without taking it.
  std::string_view PeekWord() {
    // Skipping blanks here leaves the position at the start of the word, so a caller takes the
    // word by adding just its length.
    Skip();
    std::size_t end = pos_;
    while (end < s_.size() && IsAlnum(s_[end])) ++end;
    return s_.substr(pos_, end - pos_);
  }

  // Nodes refer to each other by index, which stays good when the vector grows. A parent is added
  // after both its children, and this is what makes the last node the root.
  int Add(TNode n) {
    f_.nodes_.push_back(n);
    return static_cast<int>(f_.nodes_.size()) - 1;
  }

  int Expr() {
    int left = Term();
    while (true) {
      Skip();
      if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) {
        TNode n;
        n.op = s_[pos_] == '+' ? TNode::kAdd : TNode::kSub;
        ++pos_;
        // Taking the finished left part as the first child groups from the left: "A - B - C" gives
        // nodes A, B, (0 - 1), C, (2 - 3), that is (A - B) - C.
        n.a = left;
        n.b = Term();
        left = Add(n);
      } else {
        return left;
      }
    }
  }

  int Term() {
    int left = Factor();
    while (true) {
      Skip();
      TNode n;
      if (pos_ < s_.size() && s_[pos_] == '/') {
        n.op = TNode::kDiv;
        ++pos_;
      } else {
        // Operators made of letters are compared as whole words, so they need a blank or a
        // parenthesis next to them: "A x 2" multiplies, while "Ax2" is read as a single name.
        std::string_view w = PeekWord();
        if (w == "x") n.op = TNode::kMul;
        else if (w == "div") n.op = TNode::kIntDiv;
        else if (w == "mod") n.op = TNode::kMod;
        else return left;
        pos_ += w.size();
      }
      n.a = left;
      n.b = Factor();
      left = Add(n);
    }
  }

  int Factor() {
    Skip();
    if (pos_ >= s_.size()) Fail("operand expected");
    if (s_[pos_] == '(') {
      ++pos_;
      int inner = Expr();
      Skip();
      if (pos_ >= s_.size() || s_[pos_] != ')') Fail("')' expected");
      ++pos_;
      return inner;
    }
    std::string_view word = PeekWord();
    // A sign ends up here too, because it is no word: there is no unary minus, and a formula has
    // to write "0 - A".
    if (word.empty()) Fail("operand expected");
    bool number = true;
    // Only a word made wholly of digits is a number; "2B" has a letter and stays a name.
    for (char c : word) number = number && IsDigit(c);
    if (number) {
      // A number may have a fraction: digits, '.', digits.
      std::size_t end = pos_ + word.size();
      if (end < s_.size() && s_[end] == '.') {
        ++end;
        while (end < s_.size() && IsDigit(s_[end])) ++end;
      }
      TNode n;
      n.op = TNode::kNumber;
      n.number = std::stod(std::string(s_.substr(pos_, end - pos_)));
      pos_ = end;
      return Add(n);
    }
    pos_ += word.size();
    if (word == "sqrt") {
      Skip();
      if (pos_ >= s_.size() || s_[pos_] != '(') Fail("'(' expected");
      TNode n;
      n.op = TNode::kSqrt;
      // Factor sees the parenthesis and stops after its match, so in "sqrt(A) x B" the root covers
      // A alone.
      n.a = Factor();
      return Add(n);
    }
    std::string name(word);
    int id = -1;
    // Tested before the general parenthesis, since "(of)" belongs to the name and holds no field
    // id.
    if (s_.substr(pos_, 4) == "(of)") {
      name += "(of)";
      pos_ += 4;
    } else if (pos_ < s_.size() && s_[pos_] == '(') {
      std::size_t close = s_.find(')', pos_);
      if (close == std::string_view::npos) Fail("')' expected");
      // With an explicit id the name is not looked up and serves only the reader. The parenthesis
      // must follow the name directly: after a blank the name is looked up, and the parenthesis is
      // left over as unexpected text.
      id = ParseNumber(s_.substr(pos_ + 1, close - pos_ - 1));
      if (id <= 0) Fail("field id expected");
      pos_ = close + 1;
    }
    if (id < 0) {
      auto it = names_.find(name);
      if (it == names_.end()) Fail("unknown operand " + name);
      id = it->second;
    }
    TNode n;
    n.op = TNode::kField;
    n.operand = OperandIndex(id);
    return Add(n);
  }

  // Gives a field used twice a single entry, so "A / (A + B)" has two operands and both uses of A
  // read the same value. Evaluate relies on these positions matching its `values`.
  int OperandIndex(int id) {
    auto& ops = f_.operands_;
    for (std::size_t i = 0; i < ops.size(); ++i)
      if (ops[i] == id) return static_cast<int>(i);
    ops.push_back(id);
    return static_cast<int>(ops.size()) - 1;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  const std::map<std::string, int, std::less<>>& names_;
  TFieldFormula& f_;
  std::string_view table_;
  int line_;

 public:
  // A role variant: operands in [low, high] move by `offset`.
  static TFieldFormula Variant(const TFieldFormula& base, int offset, int low, int high,
                               std::string_view table, int line) {
    // The nodes can be copied as they are, because they hold positions in the operand list and not
    // field ids. A special formula hands its `special` on to the variant as well.
    TFieldFormula v = base;
    v.id = base.id + offset;
    v.roleOffset = offset;
    std::set<int> seen;
    for (int& op : v.operands_) {
      if (op >= low && op <= high) op += offset;
      // Two operands may meet after the move: with offset 64 and only 10 in the range, operands 10
      // and 74 both become 74. That would break the rule that operands are distinct.
      if (!seen.insert(op).second) TableError(table, line, "variant repeats an operand");
    }
    return v;
  }
};

double TFieldFormula::Eval(int node, const std::vector<double>& values, bool asInteger,
                           bool& zeroDivisor) const {
  const TNode& n = nodes_[node];
  // Children are evaluated only on demand, since numbers and fields have child index -1, which
  // must not be used as an index.
  auto left = [&] { return Eval(n.a, values, asInteger, zeroDivisor); };
  auto right = [&] { return Eval(n.b, values, asInteger, zeroDivisor); };
  switch (n.op) {
    case TNode::kNumber: return n.number;
    case TNode::kField: return values[n.operand];
    case TNode::kAdd: return left() + right();
    case TNode::kSub: return left() - right();
    case TNode::kMul: return left() * right();
    case TNode::kDiv: {
      double a = left(), b = right();
      if (b == 0.0) {
        // The 0.0 returned is only a filler; the flag carries the failure up through whatever
        // operators stand above.
        zeroDivisor = true;
        return 0.0;
      }
      return a / b;
    }
    case TNode::kIntDiv:
    case TNode::kMod: {
      // Both sides lose their fraction before the test, so a divisor of 0.5 counts as zero. The
      // quotient is cut towards zero and the remainder takes the sign of the left side: -7 div 2
      // is -3, -7 mod 2 is -1.
      double a = std::trunc(left()), b = std::trunc(right());
      if (b == 0.0) {
        zeroDivisor = true;
        return 0.0;
      }
      return n.op == TNode::kIntDiv ? std::trunc(a / b) : std::fmod(a, b);
    }
    case TNode::kSqrt: return std::sqrt(left());
  }
  return 0.0;
}

void TFieldFormula::Evaluate(const std::vector<double>& values, bool asInteger,
                             double& numerator, double& denominator) const {
  bool zeroDivisor = false;
  int root = static_cast<int>(nodes_.size()) - 1;
  // Special formulas have no nodes and give 0 over 1.
  if (root < 0) {
    numerator = 0.0;
    denominator = 1.0;
    return;
  }
  const TNode& top = nodes_[root];
  // For "(A + B) / C" with 3, 5 and 4 this gives 8 and 4, not 2 and 1, the pair of arguments that
  // TFieldValue::MakeRatioValue takes.
  if (top.op == TNode::kDiv && !asInteger) {
    numerator = Eval(top.a, values, false, zeroDivisor);
    denominator = Eval(top.b, values, false, zeroDivisor);
  } else {
    numerator = Eval(root, values, asInteger, zeroDivisor);
    denominator = 1.0;
  }
  // Needed when the zero lies deeper: "(A / B) / C" with B = 0 and C = 4 would otherwise come back
  // as a plausible 0 over 4.
  if (zeroDivisor) denominator = 0.0;
}

// The stages work on views into `text`, but the formulas returned hold none, so the text may be
// released after the call.
std::vector<TFieldFormula> ParseFieldFormulas(std::string_view text, std::string_view table) {
  std::vector<TNames> families;
  struct TRow {
    int line;
    std::vector<std::string_view> cols;
  };
  std::vector<TRow> rows;
  struct TRoles {
    int line;
    std::vector<int> ids, offsets, moved;
  };
  std::vector<TRoles> roles;
  std::map<int, int> decimals;
  std::set<int> unchanged;

  auto ids = [&](std::string_view s, int line) {
    std::vector<int> out;
    if (!ParseIdList(s, out) || out.empty()) TableError(table, line, "bad id list");
    return out;
  };

  for (const TLine& line : DataLines(text)) {
    auto cols = Columns(line.text, '|', true);
    std::string_view key = cols[0];
    if (key == "names") {
      if (cols.size() != 4) TableError(table, line.number, "names: 4 columns expected");
      TNames names;
      names.formulaIds = ids(cols[2], line.number);
      for (std::string_view item : Columns(cols[3], ',', true)) {
        // The id is what follows the last blank; an item without a blank is refused.
        std::size_t blank = item.rfind(' ');
        int id = blank == std::string_view::npos ? -1 : ParseNumber(item.substr(blank + 1));
        if (id <= 0) TableError(table, line.number, "bad name");
        // When a name is repeated within a line, its first id stays.
        names.fields.emplace(std::string(Trim(item.substr(0, blank))), id);
      }
      families.push_back(std::move(names));
    } else if (key == "roles") {
      if (cols.size() < 4) TableError(table, line.number, "roles: ids, offsets, operands");
      TRoles r{line.number, ids(cols[1], line.number), {}, ids(cols.back(), line.number)};
      // Everything between the ids and the last column is an offset, so a line may have one or
      // more of them.
      for (std::size_t i = 2; i + 1 < cols.size(); ++i) {
        int off = ParseNumber(cols[i]);
        if (off <= 0) TableError(table, line.number, "bad offset");
        r.offsets.push_back(off);
      }
      roles.push_back(std::move(r));
    } else if (key == "decimals") {
      if (cols.size() != 3) TableError(table, line.number, "decimals: 3 columns expected");
      int d = ParseNumber(cols[2]);
      if (d < 0 || d > 9) TableError(table, line.number, "bad decimals");
      for (int id : ids(cols[1], line.number)) decimals[id] = d;
    } else if (key == "request unchanged") {
      if (cols.size() != 2) TableError(table, line.number, "2 columns expected");
      for (int id : ids(cols[1], line.number)) unchanged.insert(id);
    } else if (ParseNumber(key) > 0) {
      if (cols.size() != 5) TableError(table, line.number, "5 columns expected");
      // Rows are only stored for now, so that a "names" line may stand below the formulas that use
      // it.
      rows.push_back({line.number, cols});
    } else {
      TableError(table, line.number, "unknown line");
    }
  }

  std::map<int, TFieldFormula> formulas;
  std::map<int, int> lineOf;
  // Holds only base ids: the role variants of 125, which are 125 + 64 = 189 and 125 + 112 = 237,
  // get their kind by copying.
  static const std::map<int, TFieldFormula::TSpecial> kSpecials = {
      {83, TFieldFormula::fsRange},
      {85, TFieldFormula::fsDefensiveEfficiency},
      {125, TFieldFormula::fsEarnedRunsPrevented},
      {451, TFieldFormula::fsRowNumber}};
  static const std::map<std::string, int, std::less<>> kNoNames;

  for (const TRow& row : rows) {
    TFieldFormula f;
    f.id = ParseNumber(row.cols[0]);
    std::string_view result = row.cols[2];
    if (result == "integer") {
      f.isReal = false;
    } else if (result.substr(0, 6) == "real, ") {
      f.isReal = true;
      f.decimals = ParseNumber(result.substr(6));
      if (f.decimals < 0 || f.decimals > 9) TableError(table, row.line, "bad decimals");
    } else {
      TableError(table, row.line, "result must be integer or real, <decimals>");
    }
    if (row.cols[4] == "yes") f.checkNegative = true;
    else if (row.cols[4] != "no") TableError(table, row.line, "check must be yes or no");
    if (row.cols[3] == "special") {
      auto it = kSpecials.find(f.id);
      if (it == kSpecials.end()) TableError(table, row.line, "no special formula for this id");
      f.special = it->second;
    } else {
      // A field in no family can still use numbers and NAME(id). If several families list the id,
      // the last one in the table applies.
      const auto* names = &kNoNames;
      for (const TNames& fam : families)
        for (int id : fam.formulaIds)
          if (id == f.id) names = &fam.fields;
      TFormulaParser(row.cols[3], *names, f, table, row.line).Parse();
    }
    if (!formulas.emplace(f.id, f).second) TableError(table, row.line, "field listed twice");
    lineOf[f.id] = row.line;
  }

  for (const TRoles& r : roles) {
    for (int id : r.ids) {
      auto it = formulas.find(id);
      if (it == formulas.end()) TableError(table, r.line, "role of a field with no formula");
      // Adding variants to the map leaves `it` valid, so the base can be copied once for each
      // offset.
      for (int off : r.offsets) {
        // Only the first and last id of the operand column are passed on, as the ends of one
        // inclusive range.
        TFieldFormula v = TFormulaParser::Variant(it->second, off, r.moved.front(),
                                                  r.moved.back(), table, r.line);
        if (!formulas.emplace(v.id, v).second) TableError(table, r.line, "variant listed twice");
      }
    }
  }

  std::vector<TFieldFormula> out;
  for (auto& [id, f] : formulas) {
    // Runs after the variants exist and goes by exact id: a variant keeps the decimals of its base
    // row unless its own id is listed.
    if (auto d = decimals.find(id); d != decimals.end()) f.decimals = d->second;
    f.zeroParameter = f.isReal && !unchanged.count(id);
    out.push_back(f);
  }
  return out;
}

namespace {
constexpr std::string_view kDerivedFields = "fields/derived_fields.txt";

const std::map<int, TFieldFormula>& Formulas() {
  static const std::map<int, TFieldFormula> table = [] {
    std::map<int, TFieldFormula> m;
    for (TFieldFormula& f : ParseFieldFormulas(LoadTable(kDerivedFields), kDerivedFields))
      m.emplace(f.id, std::move(f));
    return m;
  }();
  return table;
}
}  // namespace

const TFieldFormula* FindFieldFormula(int id) {
  // Looked up by id on every derived answer: a direct table.
  static const std::vector<const TFieldFormula*> byId = [] {
    const auto& all = Formulas();
    // One slot for each id from 0 to the highest, so a highest id of 451 needs 452 slots; ids
    // without a formula stay nullptr.
    std::vector<const TFieldFormula*> v(all.empty() ? 0 : all.rbegin()->first + 1, nullptr);
    // The pointers stay good because the map is static and is not changed once built; callers must
    // not delete them.
    for (const auto& [fieldId, f] : all) v[fieldId] = &f;
    return v;
  }();
  // The negative test has to come first, as the cast would turn -1 into a huge index.
  if (id < 0 || static_cast<std::size_t>(id) >= byId.size()) return nullptr;
  return byId[id];
}

std::vector<int> DerivedFieldIds() {
  std::vector<int> out;
  // Role variants are included, and the order is that of the map's keys.
  for (const auto& [id, f] : Formulas()) out.push_back(id);
  return out;
}

}  // namespace kt
