#pragma once
// Field requests and field sources: a column asks a source for one numbered
// field and gets a TFieldValue back.

#include <cstdint>
#include <string>

#include "framework/stats/field_value.h"

namespace kt {

// Field ids run from 1 to 463; 0 is no field.
inline constexpr int kMaxFieldId = 463;

// Captions: short caption of field n is string 33007 + n, long 34015 + n.
inline constexpr int ShortCaptionBase = 33007;
inline constexpr int LongCaptionBase = 34015;

// Where a statistics row takes a field from.
enum TSourceOfData : std::uint8_t {
  sdNone = 0,        // the source's default applies (report tables put it in)
  sdRatings = 1,     // the player's ratings record
  sdDataDisk = 2,    // statistics that come with the data disk
  sdSeason = 3,      // the organization's season totals
  sdGame = 4,        // one game's boxscore line
  sdSeasonGame = 5,  // season totals plus the current game line
};

struct TFieldRequest {
  TSourceOfData sourceOfData = sdNone;
  std::uint16_t fieldId = 0;
  // Meaning by field: position code (306), position flag (312), inning (337),
  // inning cell 1-10 (264, 265), division or team number (394-397), -1 for a
  // group's average. Derived statistics ask their operands with 0.
  std::int16_t parameter = 0;

  TFieldRequest() = default;
  TFieldRequest(TSourceOfData source, int id, int param = 0)
      : sourceOfData(source),
        fieldId(static_cast<std::uint16_t>(id)),
        parameter(static_cast<std::int16_t>(param)) {}
};

// Base of every object that answers field requests.
class TFieldSource {
 public:
  explicit TFieldSource(TSourceOfData defaultSource = sdNone) : defaultSource_(defaultSource) {}
  virtual ~TFieldSource() = default;
  TFieldSource(const TFieldSource&) = delete;
  TFieldSource& operator=(const TFieldSource&) = delete;

  // Fills `value` to answer `request`; `value` need not be initialised.
  virtual void GetField(TFieldValue& value, const TFieldRequest& request) = 0;

  // Makes `value` an empty text and returns its status. Also the answer of
  // the blank column (field 449) of statistics rows.
  virtual TValueStatus GetBlank(TFieldValue& value, const TFieldRequest& request);

  // Used by report tables when a column's request names no source of data.
  TSourceOfData DefaultSource() const { return defaultSource_; }

  // A valid text "a-b", each number right-aligned in at least 2 characters
  // (5, 12 -> " 5-12"). The kind is not set: make `value` a text first.
  static void FormatPair(TFieldValue& value, int a, int b);

 private:
  TSourceOfData defaultSource_;
};

// Answers every field with an empty text (spacer rows).
class TBlankFieldSource : public TFieldSource {
 public:
  TBlankFieldSource() : TFieldSource(sdNone) {}
  void GetField(TFieldValue& value, const TFieldRequest& request) override;
};

// Answers every field with its caption (header rows), status vsCaption.
class TCaptionSource : public TFieldSource {
 public:
  explicit TCaptionSource(bool longCaptions) : TFieldSource(sdNone), longCaptions_(longCaptions) {}
  void GetField(TFieldValue& value, const TFieldRequest& request) override;
  bool LongCaptions() const { return longCaptions_; }

 private:
  bool longCaptions_;
};

// The caption string of field `id` (0 to kMaxFieldId); "" for an id with no
// caption or outside the catalogue. Parametrised fields read "&i".
std::string FieldCaption(int id, bool longCaption);

// The caption of a parametrised field ("&i") for `parameter`, or "" when
// `id` is not parametrised.
std::string ParameterCaption(int id, std::uint16_t parameter);

}  // namespace kt
