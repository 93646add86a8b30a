#pragma once
// Calendar dates and times of day as the 4-byte records kept in files and
// wire records, with the arithmetic and text forms the windows show.
//
// Results outside day 1-31, month 1-12, year 1800-2999, hour 0-23, minute
// and second 0-59, hundredths 0-99 are run-time error 201. Records read from
// bytes are taken as they stand (zeroed records are common); the arithmetic
// checks them when it needs a table entry.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/str_utils.h"

namespace kt {

using TRecordBytes4 = std::array<std::uint8_t, 4>;

struct TDate {
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint16_t year = 0;

  // Layout: day (u8), month (u8), year (u16 little-endian).
  static TDate FromBytes(const std::uint8_t* bytes);
  static TDate FromBytes(const TRecordBytes4& bytes) { return FromBytes(bytes.data()); }
  void ToBytes(std::uint8_t* bytes) const;
  TRecordBytes4 ToBytes() const;

  friend bool operator==(const TDate&, const TDate&) = default;
};

struct TTime {
  std::uint8_t hour = 0;
  std::uint8_t minute = 0;
  std::uint8_t second = 0;
  std::uint8_t hundredths = 0;

  // Layout: hour, minute, second, hundredths (u8 each).
  static TTime FromBytes(const std::uint8_t* bytes);
  static TTime FromBytes(const TRecordBytes4& bytes) { return FromBytes(bytes.data()); }
  void ToBytes(std::uint8_t* bytes) const;
  TRecordBytes4 ToBytes() const;

  friend bool operator==(const TTime&, const TTime&) = default;
};

// Error 201 when a field is out of range (the day is not checked against
// the month).
TDate MakeDate(int day, int month, int year);
TTime PackTime(int hour, int minute, int second, int hundredths);

// February by the Gregorian rule. Error 201 for a month outside 1..12.
int DaysInMonth(int month, int year);

// Serial day number: consecutive dates get consecutive numbers and
// 1 January 2000 (a Saturday) is a multiple of 7.
std::int32_t DayNumber(const TDate& date);

// 1 when a is earlier than b, -1 when later, 0 when equal.
int CompareDates(const TDate& a, const TDate& b);
int CompareTimes(const TTime& a, const TTime& b);

// `date` moved by n days (n may be negative). Error 201 when the result
// leaves 1800..2999.
TDate AddDays(const TDate& date, std::int32_t n);

// DayNumber(a) - DayNumber(b). Error 201 outside -32768..32767.
std::int16_t DaysBetween(const TDate& a, const TDate& b);

// Reads month, day and year ("2/29/96", "12-5-1994", "12 5 94"; a year of
// 0..99 is 1900..1999). Stores the date and answers true when it is a real
// date in 1800..2999; otherwise leaves `date` alone and answers false.
bool ParseDate(std::string_view text, TDate& date);

// Text forms. Append* add to `text`, Format* make a new text; in both the
// whole text holds at most `limit` characters.
void AppendWeekday(std::string& text, const TDate& date, std::size_t limit = kNoLimit);
void AppendDay(std::string& text, const TDate& date, std::size_t limit = kNoLimit);
void AppendYear(std::string& text, const TDate& date, std::size_t limit = kNoLimit);
void AppendMonthName(std::string& text, const TDate& date, bool shortName,
                     std::size_t limit = kNoLimit);
// "January 5,1994" or "Jan. 5,1994".
void AppendMonthDayYear(std::string& text, const TDate& date, bool shortName,
                        std::size_t limit = kNoLimit);
// "1/5/1994".
std::string FormatDateMDY(const TDate& date, std::size_t limit = kNoLimit);
// "01/05/94".
std::string FormatDateShort(const TDate& date, std::size_t limit = kNoLimit);
// "Wednesday, January 5,1994" or "Wednesday, Jan. 5,1994".
std::string FormatDateLong(const TDate& date, bool shortName, std::size_t limit = kNoLimit);
// "09:05", "09:05:30", "09:05:30.25" (hundredths only with seconds).
std::string FormatTime(const TTime& time, bool withSeconds, bool withHundredths,
                       std::size_t limit = kNoLimit);
// "12:07 am ", " 1:30 pm ".
std::string FormatTimeAmPm(const TTime& time, std::size_t limit = kNoLimit);

// The length of a game: "127:07m", or "20 sec" under a minute; "Date Err"
// when it ends on an earlier date, "Time Err" when it ends earlier the same day.
std::string ElapsedText(const TDate& startDate, const TTime& startTime,
                        const TDate& endDate, const TTime& endTime,
                        std::size_t limit = kNoLimit);

// Replaces the leading blanks of a number text by '0'.
void ZeroFill(std::string& text);

}  // namespace kt
