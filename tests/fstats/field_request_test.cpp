/*
 * Checks the captions of the field catalogue, both looked up directly by id and fetched through a
 * field source as a request would fetch them. The source tests hand over a value that already
 * holds a number and then look at status, kind and text, which shows that the answer replaces the
 * old contents. A few captions depend on the request's parameter, and these are tried at the edges
 * of their ranges. The blank source and the pair formatting are covered the same way.
 */
#include "framework/stats/field_request.h"

#include <gtest/gtest.h>

#include <vector>

namespace kt {
namespace {

struct CaptionCase {
  int id;
  const char* shortCaption;
  const char* longCaption;
};

// A single space and an empty string are different answers: 323 and 449 do have a caption, which
// is a blank, while 416, 40 and the ids from 464 have none.
TEST(Captions, SampleOfTheCatalogue) {
  const std::vector<CaptionCase> cases = {
      {0, "SNO", "LNO"},
      {1, "G", "Games Played"},
      {26, "AVG", "Batting Average"},
      {99, "W - L", "Wins - Losses"},
      {163, "W - L", "Wins - Losses, Starting"},
      {193, "BR/9-s", "Baserunners Per 9 Innings, Starting"},
      {261, "A(of)", "Outfield Assists, Team"},
      {275, "Grade", "Grade"},
      {299, "H&R", "Hits & Runs"},
      {323, " ", " "},
      {372, "Cur Tm", "Current League & Team"},
      {416, "", ""},  // no caption
      {418, "Outs", "Outs"},
      {449, " ", " "},
      {463, "Identity", "Identity of Entity"},
      {40, "", ""},   // no statistic
      {464, "", ""},  // outside the catalogue
      {1200, "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FieldCaption(c.id, false), c.shortCaption) << c.id;
    EXPECT_EQ(FieldCaption(c.id, true), c.longCaption) << c.id;
  }
}

// Exactly the catalogue's ids have both captions: a lost or misnumbered
// line of either string table shows here.
TEST(Captions, EveryCatalogueIdAndNoOtherHasBothCaptions) {
  struct Run {
    int first, last;
  };
  // The lengths add up to 372: 1 + 36 + 4 + 21 + 61 + 42 + 42 + 72 + 13 + 20 + 14 + 15 + 26 + 4 +
  // 1. A new caption needs a change here and in the total below.
  const std::vector<Run> runs = {{0, 0},     {1, 36},    {49, 52},   {65, 85},   {97, 157},
                                 {161, 202}, {209, 250}, {257, 328}, {337, 349}, {353, 372},
                                 {385, 398}, {401, 415}, {417, 442}, {448, 451}, {463, 463}};
  int captioned = 0;
  for (int id = 0; id <= kMaxFieldId; ++id) {
    bool listed = false;
    for (const Run& r : runs) listed = listed || (id >= r.first && id <= r.last);
    EXPECT_EQ(!FieldCaption(id, false).empty(), listed) << id;
    EXPECT_EQ(!FieldCaption(id, true).empty(), listed) << id;
    captioned += listed ? 1 : 0;
  }
  // Guards the sweep itself: if kMaxFieldId dropped below 463, the loop would end early without a
  // mismatch, but the count would fall short.
  EXPECT_EQ(captioned, 372);
}

// Sends one request through a caption source. The value starts as a valid integer 99, so a source
// that left status or kind untouched would be noticed by the callers.
TFieldValue Caption(bool longCaptions, int id, int parameter = 0) {
  TCaptionSource source(longCaptions);
  TFieldValue v;
  v.SetIntValue(vsValid, 99);
  source.GetField(v, TFieldRequest(sdSeason, id, parameter));
  return v;
}

TEST(CaptionSource, AnswersCaptionTexts) {
  TFieldValue v = Caption(true, 26);
  EXPECT_EQ(v.status, vsCaption);
  EXPECT_EQ(v.kind, vkText);
  EXPECT_EQ(v.TextValue(), "Batting Average");
  EXPECT_EQ(v.DisplayText(), "Batting Average");
  EXPECT_EQ(Caption(false, 26).TextValue(), "AVG");
  // A missing caption is still answered with caption status and an empty text, not with vsEmpty.
  EXPECT_EQ(Caption(false, 416).TextValue(), "");
  EXPECT_EQ(Caption(false, 416).status, vsCaption);
  EXPECT_EQ(Caption(false, 26, 5).TextValue(), "AVG");  // a parameter changes nothing
}

// FormatPairPadsEachNumberToTwo uses this type too, with id and parameter as the two numbers of
// the pair.
struct ParameterCase {
  int id;
  int parameter;
  const char* text;
};

// Parameters outside a caption's range give a text starting with ERR. For 265, 1 to 9 print as
// digits, 10 gives "Ext", and 0 is out of range; 264 rejects 11. The 65535 for -1 shows that the
// parameter is read as 16 bits.
TEST(CaptionSource, ParametrisedCaptions) {
  const std::vector<ParameterCase> cases = {
      {306, 1, "Pitcher"},        {306, 2, "Catcher"},
      {306, 3, "Firstbase"},      {306, 4, "Secondbase"},
      {306, 5, "Thirdbase"},      {306, 6, "Shortstop"},
      {306, 7, "Outfield"},       {306, 10, "Designated Hitter"},
      {306, 17, "Left Field"},    {306, 18, "Center Field"},
      {306, 19, "Right Field"},   {306, 8, "ERR Pos Rating"},
      {306, 0, "ERR Pos Rating"}, {312, 1, " "},
      {312, 7, " "},              {312, 8, "ERR Pos Flag"},
      {337, 12, "12"},            {337, 0, "ERR Inn"},
      {337, -1, "65535"},  // the parameter reads as unsigned
      {394, 3, "Div 3"},          {396, 3, "Div 3"},
      {394, 0, "ERR Div #"},      {395, 14, "Tm 14"},
      {397, 0, "ERR Tm #"},       {264, 1, "1"},
      {265, 9, "9"},              {265, 10, "Ext"},
      {264, 11, "ERR TsrRec"},    {265, 0, "ERR TsrRec"},
  };
  for (const auto& c : cases) {
    // These texts are the same for short and long captions.
    for (bool longCaptions : {false, true}) {
      TFieldValue v = Caption(longCaptions, c.id, c.parameter);
      EXPECT_EQ(v.TextValue(), c.text) << c.id << "/" << c.parameter;
      EXPECT_EQ(v.status, vsCaption);
    }
  }
}

TEST(BlankFieldSource, AnswersEmptyTextForAnyId) {
  TBlankFieldSource blank;
  for (int id : {0, 26, 449, 463, 999}) {
    TFieldValue v;
    // Starts as a real with 3 decimals, so the checks below show that status, kind and decimals
    // are all reset.
    v.SetRealValue(vsValid, 3, 1.0);
    blank.GetField(v, TFieldRequest(sdGame, id));
    EXPECT_EQ(v.status, vsEmpty);
    EXPECT_EQ(v.kind, vkText);
    EXPECT_EQ(v.decimals, 0);
    EXPECT_EQ(v.TextValue(), "");
  }
}

// Padding sets a minimum width and does not cut: 5 becomes " 5", while 123 keeps its three digits.
TEST(FieldSource, FormatPairPadsEachNumberToTwo) {
  const std::vector<ParameterCase> cases = {
      {5, 12, " 5-12"}, {10, 2, "10- 2"}, {123, 4, "123- 4"}, {0, 0, " 0- 0"}};
  for (const auto& c : cases) {
    TFieldValue v;
    v.InitEmptyText();
    TFieldSource::FormatPair(v, c.id, c.parameter);
    EXPECT_EQ(v.status, vsValid);
    EXPECT_EQ(v.kind, vkText);
    EXPECT_EQ(v.TextValue(), c.text);
  }
}

TEST(FieldSource, DefaultSourceIsKept) {
  TCaptionSource captions(false);
  EXPECT_EQ(captions.DefaultSource(), sdNone);
}

}  // namespace
}  // namespace kt
