/*
 * Checks the packed date and time records and the arithmetic, parsing and formatting built on
 * them. Several groups are tables: a row gives an input and its expected result, and one loop runs
 * the rows and adds a name or the input to a failure. Field values or results outside the
 * supported range must end in a FatalError with code 201, while unusable date text just makes
 * ParseDate return false. Dates are built day first through D, but the numeric text forms put the
 * month first. The tests share no state and can run in any order.
 */
#include "season/date_time.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/fatal.h"

namespace kt {
namespace {

TDate D(int day, int month, int year) { return MakeDate(day, month, year); }

// Takes a plain function pointer, so callers can pass just lambdas without captures. A call that
// returns normally records a non-fatal failure, so the calls after it still run. An exception of
// another type is not caught here and fails the whole test.
void ExpectRangeError(void (*fn)()) {
  try {
    fn();
    ADD_FAILURE() << "no range error";
  } catch (const FatalError& e) {
    EXPECT_EQ(e.code(), 201);
  }
}

TEST(DateRecordTest, BytesAreDayMonthYearLittleEndian) {
  TDate date = D(5, 1, 1994);
  // The year takes two bytes, low byte first: 1994 is 0x07CA and is stored as CA 07.
  EXPECT_EQ(date.ToBytes(), (TRecordBytes4{5, 1, 0xCA, 0x07}));
  EXPECT_EQ(TDate::FromBytes(TRecordBytes4{5, 1, 0xCA, 0x07}), date);
  // Zeroed records are read as they stand.
  EXPECT_EQ(TDate::FromBytes(TRecordBytes4{0, 0, 0, 0}), TDate{});
}

TEST(TimeRecordTest, BytesAreHourMinuteSecondHundredths) {
  TTime time = PackTime(21, 12, 7, 99);
  EXPECT_EQ(time.ToBytes(), (TRecordBytes4{21, 12, 7, 99}));
  std::uint8_t raw[4] = {};
  time.ToBytes(raw);
  EXPECT_EQ(TTime::FromBytes(raw), time);
}

TEST(DaysInMonthTest, LeapYears) {
  struct Case {
    int month, year, days;
  };
  // 1900 divides by 100 but not by 400, so its February has 28 days; 2000 and 2400 divide by 400
  // and have 29.
  const std::vector<Case> cases = {
      {2, 1996, 29}, {2, 2000, 29}, {2, 1900, 28}, {2, 1997, 28}, {2, 2400, 29},
      {1, 1997, 31}, {4, 1997, 30}, {12, 1900, 31},
  };
  for (const auto& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
}

TEST(DayNumberTest, ConsecutiveAcrossMonthsYearsAndLeapDays) {
  TDate date = D(1, 1, 1899);
  std::int32_t previous = DayNumber(date);
  // The 1498 steps run from 1 January 1899 into February 1903. They cross February 1900, which has
  // 28 days, but no 29 February, so the checks after the loop add the leap day of 2000.
  for (int i = 0; i < 3 * 366 + 400; ++i) {
    TDate next = AddDays(date, 1);
    ASSERT_EQ(DayNumber(next), previous + 1) << FormatDateMDY(next);
    date = next;
    previous = DayNumber(next);
  }
  // 1 January 2000 was a Saturday, so a day number that divides by 7 falls on a Saturday.
  // FormatDateTest expects that weekday name for the same date.
  EXPECT_EQ(DayNumber(D(1, 1, 2000)) % 7, 0);
  EXPECT_EQ(DayNumber(D(1, 3, 1900)) - DayNumber(D(28, 2, 1900)), 1);
  EXPECT_EQ(DayNumber(D(1, 3, 2000)) - DayNumber(D(28, 2, 2000)), 2);
}

TEST(CompareTest, EarlierIsOne) {
  // The sign is the reverse of strcmp: 1 means the first argument is earlier, -1 that it is later.
  EXPECT_EQ(CompareDates(D(31, 12, 1996), D(1, 1, 1997)), 1);
  // The month outweighs the day: 1 February is later than 31 January although its day number is
  // smaller.
  EXPECT_EQ(CompareDates(D(1, 2, 1997), D(31, 1, 1997)), -1);
  EXPECT_EQ(CompareDates(D(5, 1, 1994), D(5, 1, 1994)), 0);
  EXPECT_EQ(CompareTimes(PackTime(9, 5, 30, 24), PackTime(9, 5, 30, 25)), 1);
  EXPECT_EQ(CompareTimes(PackTime(10, 0, 0, 0), PackTime(9, 59, 59, 99)), -1);
  EXPECT_EQ(CompareTimes(PackTime(1, 2, 3, 4), PackTime(1, 2, 3, 4)), 0);
}

TEST(AddDaysTest, Table) {
  struct Case {
    const char* name;
    TDate from;
    int n;
    TDate to;
  };
  // The rows sit on the edges where a day count must borrow or carry. Going back 15 days from 15
  // June gives day 0, which has to become 31 May, while 14 days back stays in June. From 1900
  // through 1999 there are 24 leap years, so the century is 100 * 365 + 24 = 36524 days.
  const std::vector<Case> cases = {
      {"back into February", D(3, 3, 1997), -5, D(26, 2, 1997)},
      {"forward onto leap day", D(30, 1, 1996), 30, D(29, 2, 1996)},
      {"over the year end", D(31, 12, 1996), 1, D(1, 1, 1997)},
      {"back over the year start", D(1, 1, 1997), -1, D(31, 12, 1996)},
      {"zero", D(15, 6, 1995), 0, D(15, 6, 1995)},
      {"back to the first", D(15, 6, 1995), -14, D(1, 6, 1995)},
      {"back exactly a month", D(15, 6, 1995), -15, D(31, 5, 1995)},
      {"a leap year forward", D(1, 1, 1996), 366, D(1, 1, 1997)},
      {"a long way back", D(1, 1, 2000), -36524, D(1, 1, 1900)},
      {"last day of the range", D(30, 12, 2999), 1, D(31, 12, 2999)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(AddDays(c.from, c.n), c.to) << c.name << ": " << FormatDateMDY(AddDays(c.from, c.n));
  }
}

TEST(AddDaysTest, LeavingTheRangeIsError201) {
  ExpectRangeError([] { AddDays(D(31, 12, 2999), 1); });
  ExpectRangeError([] { AddDays(D(1, 1, 1800), -1); });
  // The largest 32-bit count must be refused as well; a sum that wrapped round could otherwise
  // land on a date that looks valid.
  ExpectRangeError([] { AddDays(D(1, 1, 1800), 2147483647); });
  // TDate{} equals a zeroed record, so it can be read and compared, but its fields lie outside the
  // calendar and no arithmetic may start from it.
  ExpectRangeError([] { AddDays(TDate{}, 1); });
}

TEST(DaysBetweenTest, DifferenceAndItsRange) {
  // The result is the first date minus the second, so it is positive when the first is later. It
  // is 2 here because 29 February 1996 lies between.
  EXPECT_EQ(DaysBetween(D(1, 3, 1996), D(28, 2, 1996)), 2);
  EXPECT_EQ(DaysBetween(D(28, 2, 1996), D(1, 3, 1996)), -2);
  EXPECT_EQ(DaysBetween(D(1, 1, 1997), D(1, 1, 1996)), 366);
  // Both dates are valid, but they lie about 438,000 days apart, which is more than the function
  // will return.
  ExpectRangeError([] { DaysBetween(D(1, 1, 2999), D(1, 1, 1800)); });
}

TEST(FieldRangeTest, StoringAFieldOutOfRangeIsError201) {
  // These values lie one step outside the limits: years run from 1800 to 2999, hours to 23,
  // minutes and seconds to 59, and hundredths to 99.
  ExpectRangeError([] { MakeDate(0, 1, 1994); });
  ExpectRangeError([] { MakeDate(32, 1, 1994); });
  ExpectRangeError([] { MakeDate(1, 13, 1994); });
  ExpectRangeError([] { MakeDate(1, 1, 1799); });
  ExpectRangeError([] { MakeDate(1, 1, 3000); });
  ExpectRangeError([] { PackTime(24, 0, 0, 0); });
  ExpectRangeError([] { PackTime(0, 60, 0, 0); });
  ExpectRangeError([] { PackTime(0, 0, 60, 0); });
  ExpectRangeError([] { PackTime(0, 0, 0, 100); });
  ExpectRangeError([] { DaysInMonth(13, 1994); });
  ExpectRangeError([] {
    std::string text;
    AppendMonthName(text, TDate{}, false);
  });
}

TEST(ParseDateTest, Table) {
  struct Case {
    const char* text;
    bool ok;
    TDate date;
  };
  // Rows that must fail expect this date back, which shows that ParseDate leaves its output alone
  // when it returns false. No successful row may expect the same date.
  const TDate untouched{9, 9, 1999};
  // Blanks, slashes, dashes and backslashes all separate the numbers. A year below 100 counts from
  // 1900, so 96 is 1996 and 0 is 1900; a missing year is taken as 0 too. In the last row the first
  // seven digits make month 0, so the text is refused.
  const std::vector<Case> cases = {
      {"2/29/96", true, D(29, 2, 1996)},
      {"2/29/97", false, untouched},
      {"12-5-1994", true, D(5, 12, 1994)},
      {"12 5 94", true, D(5, 12, 1994)},
      {"13/1/94", false, untouched},
      {"  1\\5\\2000", true, D(5, 1, 2000)},
      {"1/5/0", true, D(5, 1, 1900)},
      {"1/5/1799", false, untouched},
      {"1/5/3000", false, untouched},
      {"0/5/1994", false, untouched},
      {"1/0/1994", false, untouched},
      {"4/31/1994", false, untouched},
      {"1/5", true, D(5, 1, 1900)},
      {"", false, untouched},
      {"Jan 5 1994", false, untouched},
      {"1/5/99999", true, D(5, 1, 1900)},  // an unreadable year is 0
      {"00000001/5/1994", false, untouched},  // eighth digit starts the next number
  };
  for (const auto& c : cases) {
    TDate date = untouched;
    EXPECT_EQ(ParseDate(c.text, date), c.ok) << c.text;
    EXPECT_EQ(date, c.date) << c.text;
  }
}

TEST(FormatDateTest, Table) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const TDate jan5 = D(5, 1, 1994);
  // The limit is passed explicitly because a function pointer carries no default arguments. The
  // leading "x" shows that the functions append and do not replace the text.
  auto appended = [](void (*fn)(std::string&, const TDate&, std::size_t), TDate d) {
    std::string text = "x";
    fn(text, d, kNoLimit);
    return text;
  };
  auto monthDayYear = [](TDate d, bool shortName) {
    std::string text;
    AppendMonthDayYear(text, d, shortName);
    return text;
  };
  // No blank follows the comma before the year. FormatDateShort pads its parts to two digits and
  // drops the century; FormatDateMDY does neither. Cut to 12 characters, the long form keeps
  // "Wednesday, " (11) and the J.
  const std::vector<Case> cases = {
      {"weekday", appended(AppendWeekday, jan5), "xWednesday"},
      {"weekday of 2000-01-01", appended(AppendWeekday, D(1, 1, 2000)), "xSaturday"},
      {"weekday of a Friday", appended(AppendWeekday, D(7, 1, 2000)), "xFriday"},
      {"day", appended(AppendDay, jan5), "x5"},
      {"year", appended(AppendYear, jan5), "x1994"},
      {"long month day year", monthDayYear(jan5, false), "January 5,1994"},
      {"short month day year", monthDayYear(D(31, 12, 1994), true), "Dec. 31,1994"},
      {"mdy", FormatDateMDY(jan5), "1/5/1994"},
      {"mdy two-digit parts", FormatDateMDY(D(25, 12, 2001)), "12/25/2001"},
      {"short", FormatDateShort(D(5, 1, 2005)), "01/05/05"},
      {"short 1900", FormatDateShort(D(31, 10, 1900)), "10/31/00"},
      {"long", FormatDateLong(jan5, false), "Wednesday, January 5,1994"},
      {"long short month", FormatDateLong(jan5, true), "Wednesday, Jan. 5,1994"},
      {"long cut", FormatDateLong(jan5, false, 12), "Wednesday, J"},
      {"mdy cut", FormatDateMDY(jan5, 4), "1/5/"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(AppendTest, RespectsTheWholeTextLimit) {
  std::string text = "Day: ";
  // The limit counts the text already there: "Day: " takes 5 of the 8 characters, which leaves
  // room for "Wed". The next append finds the text full and adds nothing.
  AppendWeekday(text, D(5, 1, 1994), 8);
  EXPECT_EQ(text, "Day: Wed");
  AppendYear(text, D(5, 1, 1994), 8);
  EXPECT_EQ(text, "Day: Wed");
}

TEST(FormatTimeTest, Table) {
  struct Case {
    const char* name;
    std::string text;
    const char* expected;
  };
  const TTime t = PackTime(9, 5, 30, 25);
  // The 24-hour form pads the hour with a zero, the am/pm form with a blank, and the latter ends
  // in a blank. Hour 0 shows as 12 am, 12 as 12 pm and 13 as 1 pm. Seconds are dropped, not
  // rounded: 9:05:59 stays 9:05.
  const std::vector<Case> cases = {
      {"hours and minutes", FormatTime(t, false, false), "09:05"},
      {"hundredths need seconds", FormatTime(t, false, true), "09:05"},
      {"with seconds", FormatTime(t, true, false), "09:05:30"},
      {"with hundredths", FormatTime(t, true, true), "09:05:30.25"},
      {"midnight am", FormatTimeAmPm(PackTime(0, 7, 0, 0)), "12:07 am "},
      {"morning", FormatTimeAmPm(PackTime(9, 5, 59, 0)), " 9:05 am "},
      {"noon pm", FormatTimeAmPm(PackTime(12, 0, 0, 0)), "12:00 pm "},
      {"afternoon", FormatTimeAmPm(PackTime(13, 30, 0, 0)), " 1:30 pm "},
      {"late evening", FormatTimeAmPm(PackTime(23, 59, 0, 0)), "11:59 pm "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(ElapsedTextTest, Table) {
  struct Case {
    const char* name;
    TDate startDate;
    TTime start;
    TDate endDate;
    TTime end;
    const char* expected;
  };
  const TDate day1 = D(31, 12, 1996), day2 = D(1, 1, 1997), day3 = D(2, 1, 1997);
  // From a minute up, the text is total minutes and seconds, never hours: 19:05:00 to 21:12:07 is
  // 2 * 60 + 7 = 127 minutes and 7 seconds. When the end seconds are smaller, a minute is
  // borrowed: 19:05:50 to 19:07:10 gives 10 + 60 - 50 = 20 seconds and 7 - 1 - 5 = 1 minute. An
  // earlier end date gives "Date Err" even if its time of day is later.
  const std::vector<Case> cases = {
      {"over midnight under a minute", day1, PackTime(23, 59, 50, 0), day2, PackTime(0, 0, 10, 0),
       "20 sec"},
      {"same day", day1, PackTime(19, 5, 0, 0), day1, PackTime(21, 12, 7, 0), "127:07m"},
      {"borrows a minute", day1, PackTime(19, 5, 50, 0), day1, PackTime(19, 7, 10, 0), "1:20m"},
      {"borrows an hour", day1, PackTime(19, 50, 0, 0), day1, PackTime(20, 10, 0, 0), "20:00m"},
      {"single-digit seconds", day1, PackTime(19, 5, 0, 0), day1, PackTime(19, 5, 7, 0), " 7 sec"},
      {"hundredths ignored", day1, PackTime(19, 5, 0, 99), day1, PackTime(19, 5, 0, 0), " 0 sec"},
      {"over a whole day", day1, PackTime(20, 0, 0, 0), day3, PackTime(20, 0, 5, 0), "2880:05m"},
      {"over midnight", day1, PackTime(23, 0, 30, 0), day2, PackTime(1, 0, 0, 0), "119:30m"},
      {"earlier hour", day1, PackTime(20, 0, 0, 0), day1, PackTime(19, 0, 0, 0), "Time Err"},
      {"earlier minute same hour", day1, PackTime(20, 30, 0, 0), day1, PackTime(20, 10, 0, 0),
       "Time Err"},
      {"earlier second same minute", day1, PackTime(20, 30, 9, 0), day1, PackTime(20, 30, 8, 0),
       "Time Err"},
      {"earlier date", day2, PackTime(1, 0, 0, 0), day1, PackTime(2, 0, 0, 0), "Date Err"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ElapsedText(c.startDate, c.start, c.endDate, c.end), c.expected) << c.name;
  }
  EXPECT_EQ(ElapsedText(day1, PackTime(19, 5, 0, 0), day1, PackTime(21, 12, 7, 0), 4), "127:");
}

TEST(ZeroFillTest, ReplacesOnlyLeadingBlanks) {
  std::string text = "  5 1";
  ZeroFill(text);
  EXPECT_EQ(text, "005 1");
  // With no other character to stop at, the fill must end at the end of the text.
  text = "   ";
  ZeroFill(text);
  EXPECT_EQ(text, "000");
}

}  // namespace
}  // namespace kt
