#include "framework/stats/field_request.h"

#include <map>
#include <optional>
#include <vector>

#include "data/str_utils.h"
#include "framework/stats/table_text.h"
#include "platform/resources.h"

namespace kt {
namespace {

constexpr std::string_view kParameterCaptions = "fields/parameter_captions.txt";

// One line of the parametrised captions: which parameters it matches.
struct TParameterCaption {
  enum Match { kRange, kNotZero, kOther } match;
  int low = 0, high = 0;
  std::string text;  // "{P}" stands for the parameter
};

// resources/fields/parameter_captions.txt, one caption per line:
//   <field ids> TAB <parameter> TAB <caption>
// <field ids>: numbers separated by commas. <parameter>: a number, a range
// "a-b", "not 0", or "other" (any parameter). For each id the first line
// that matches wins. The caption is taken as it stands (blanks kept); "{P}"
// in it is replaced by the parameter as an unsigned number. '#' starts a
// comment line.
std::map<int, std::vector<TParameterCaption>> ParseParameterCaptions() {
  using namespace table_text;
  std::map<int, std::vector<TParameterCaption>> out;
  for (const TLine& line : DataLines(LoadTable(kParameterCaptions))) {
    auto cols = Columns(line.text, '\t', false);
    if (cols.size() != 3) TableError(kParameterCaptions, line.number, "expected 3 columns");
    std::vector<int> ids;
    if (!ParseIdList(cols[0], ids)) TableError(kParameterCaptions, line.number, "bad ids");
    TParameterCaption c;
    c.text = std::string(cols[2]);
    std::string_view p = Trim(cols[1]);
    std::vector<int> range;
    if (p == "other") {
      c.match = TParameterCaption::kOther;
    } else if (p == "not 0") {
      c.match = TParameterCaption::kNotZero;
    } else if (ParseIdList(p, range) && !range.empty()) {
      c.match = TParameterCaption::kRange;
      c.low = range.front();
      c.high = range.back();
    } else {
      TableError(kParameterCaptions, line.number, "bad parameter");
    }
    for (int id : ids) out[id].push_back(c);
  }
  return out;
}

const std::map<int, std::vector<TParameterCaption>>& ParameterCaptions() {
  static const auto table = ParseParameterCaptions();
  return table;
}

}  // namespace

TValueStatus TFieldSource::GetBlank(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
  return value.status;
}

void TFieldSource::FormatPair(TFieldValue& value, int a, int b) {
  value.StoreTextValue(vsValid, IntToText(a, 2) + "-" + IntToText(b, 2));
}

void TBlankFieldSource::GetField(TFieldValue& value, const TFieldRequest&) {
  value.InitEmptyText();
}

std::string FieldCaption(int id, bool longCaption) {
  if (id < 0 || id > kMaxFieldId) return {};
  return LoadString((longCaption ? LongCaptionBase : ShortCaptionBase) + id);
}

std::string ParameterCaption(int id, std::uint16_t parameter) {
  const auto& table = ParameterCaptions();
  auto it = table.find(id);
  if (it == table.end()) return {};
  for (const TParameterCaption& c : it->second) {
    bool hit = c.match == TParameterCaption::kOther ||
               (c.match == TParameterCaption::kNotZero && parameter != 0) ||
               (c.match == TParameterCaption::kRange && parameter >= c.low &&
                parameter <= c.high);
    if (!hit) continue;
    std::string text = c.text;
    std::size_t at = text.find("{P}");
    if (at != std::string::npos) text.replace(at, 3, IntToText(parameter, 1));
    return text;
  }
  return {};
}

void TCaptionSource::GetField(TFieldValue& value, const TFieldRequest& request) {
  value.InitEmptyText();
  value.status = vsCaption;
  std::string text = FieldCaption(request.fieldId, longCaptions_);
  if (ParameterCaptions().count(request.fieldId))
    text = ParameterCaption(request.fieldId, static_cast<std::uint16_t>(request.parameter));
  value.StoreTextValue(vsCaption, text);
}

}  // namespace kt
