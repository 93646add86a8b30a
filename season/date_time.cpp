// Date record, 4 bytes: day (u8, 1-31), month (u8, 1-12), year (u16 LE, 1800-2999).
// Time record, 4 bytes: hour (0-23), minute (0-59), second (0-59), hundredths (0-99).

#include "season/date_time.h"

#include <cstdio>

#include "platform/fatal.h"

namespace kt {
namespace {

// February's 28 is never read through DaysInMonth, which works that month out from the year.
constexpr int kDaysOfMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The order follows DayNumber modulo 7, where remainder 0 is a Saturday: 1 January 2000 has day
// number 730485, which is 7 * 104355.
constexpr const char* kWeekdays[7] = {"Saturday",  "Sunday",   "Monday", "Tuesday",
                                      "Wednesday", "Thursday", "Friday"};

constexpr const char* kMonthNames[12] = {"January", "February", "March",     "April",
                                         "May",     "June",     "July",      "August",
                                         "September", "October", "November", "December"};

constexpr const char* kShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Both bounds are inclusive. Callers check before narrowing a value to a byte or word, since a
// cast done first would hide an overflow.
void CheckRange(long long value, long long low, long long high) {
  if (value < low || value > high) RunError(201, "date/time range");
}

int MonthIndex(int month) {
  CheckRange(month, 1, 12);
  return month - 1;
}

// `limit` caps the whole text, not the part added. The early return also keeps the unsigned
// subtraction below from wrapping when the text is already longer than the limit.
void AppendLimited(std::string& text, std::string_view part, std::size_t limit) {
  if (text.size() >= limit) return;
  text.append(part.substr(0, limit - text.size()));
}

// `format` must hold exactly one conversion for a long, such as "%02ld" for zero padding.
std::string Number(long value, const char* format = "%ld") {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string Cut(std::string text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
  return text;
}

}  // namespace

// Takes the bytes as they are, without range checks, so a record with month 0 is only caught later
// by functions that go through MonthIndex.
TDate TDate::FromBytes(const std::uint8_t* bytes) {
  TDate date;
  date.day = bytes[0];
  date.month = bytes[1];
  date.year = static_cast<std::uint16_t>(bytes[2] | (bytes[3] << 8));
  return date;
}

void TDate::ToBytes(std::uint8_t* bytes) const {
  bytes[0] = day;
  bytes[1] = month;
  // Low byte first: 1987 is 0x07C3 and is stored as C3 07.
  bytes[2] = static_cast<std::uint8_t>(year & 0xFF);
  bytes[3] = static_cast<std::uint8_t>(year >> 8);
}

TRecordBytes4 TDate::ToBytes() const {
  TRecordBytes4 bytes;
  ToBytes(bytes.data());
  return bytes;
}

TTime TTime::FromBytes(const std::uint8_t* bytes) {
  return TTime{bytes[0], bytes[1], bytes[2], bytes[3]};
}

void TTime::ToBytes(std::uint8_t* bytes) const {
  bytes[0] = hour;
  bytes[1] = minute;
  bytes[2] = second;
  bytes[3] = hundredths;
}

TRecordBytes4 TTime::ToBytes() const {
  TRecordBytes4 bytes;
  ToBytes(bytes.data());
  return bytes;
}

// Each field is checked on its own, so 31 is accepted for every month; ParseDate compares the day
// with the month's length before it calls this.
TDate MakeDate(int day, int month, int year) {
  CheckRange(day, 1, 31);
  CheckRange(month, 1, 12);
  CheckRange(year, 1800, 2999);
  return TDate{static_cast<std::uint8_t>(day), static_cast<std::uint8_t>(month),
               static_cast<std::uint16_t>(year)};
}

TTime PackTime(int hour, int minute, int second, int hundredths) {
  CheckRange(hour, 0, 23);
  CheckRange(minute, 0, 59);
  CheckRange(second, 0, 59);
  CheckRange(hundredths, 0, 99);
  return TTime{static_cast<std::uint8_t>(hour), static_cast<std::uint8_t>(minute),
               static_cast<std::uint8_t>(second), static_cast<std::uint8_t>(hundredths)};
}

int DaysInMonth(int month, int year) {
  int index = MonthIndex(month);
  if (month != 2) return kDaysOfMonth[index];
  // The three tests add up to the Gregorian leap rule: 2024 gives 27+0+1+1 = 29, 1900 gives
  // 27+0+0+1 = 28 and 2000 gives 27+1+0+1 = 29.
  return 27 + (year % 400 == 0) + (year % 100 != 0) + (year % 4 == 0);
}

std::int32_t DayNumber(const TDate& date) {
  std::int32_t d = date.day, m = date.month, y = date.year;
  // Counts every month as 31 days; from March on, the (4 * m + 23) / 10 term takes back the
  // surplus, 3 days for March. January and February use the leap days up to the year before,
  // because their own year's leap day is still to come. So 29 February 2000 gives 730544 and 1
  // March 730545.
  std::int32_t n = 365 * y + 31 * (m - 1) + d;
  if (m <= 2)
    n += (y - 1) / 4 - ((((y - 1) / 100) + 1) * 3) / 4;
  else
    n += -(4 * m + 23) / 10 + y / 4 - (((y / 100) + 1) * 3) / 4;
  return n;
}

// The sign is the reverse of the usual comparison: 1 means a is earlier than b, -1 that it is
// later. ElapsedText relies on this.
int CompareDates(const TDate& a, const TDate& b) {
  if (a.year != b.year) return a.year < b.year ? 1 : -1;
  if (a.month != b.month) return a.month < b.month ? 1 : -1;
  if (a.day != b.day) return a.day < b.day ? 1 : -1;
  return 0;
}

int CompareTimes(const TTime& a, const TTime& b) {
  if (a.hour != b.hour) return a.hour < b.hour ? 1 : -1;
  if (a.minute != b.minute) return a.minute < b.minute ? 1 : -1;
  if (a.second != b.second) return a.second < b.second ? 1 : -1;
  if (a.hundredths != b.hundredths) return a.hundredths < b.hundredths ? 1 : -1;
  return 0;
}

// Walks month by month, and the year check at each turn of the year also bounds the loops.
TDate AddDays(const TDate& date, std::int32_t n) {
  std::int64_t day = date.day;
  int month = date.month, year = date.year;
  MonthIndex(month);
  if (n <= 0) {
    // Widened before negating, because the lowest 32-bit value has no positive counterpart.
    std::int64_t k = -static_cast<std::int64_t>(n);
    while (day - k <= 0) {
      // Using up all of `day` lands on the last day of the month before. 3 March 2024 minus 5: k
      // becomes 2, day becomes 29 February, and the result is 27 February.
      k -= day;
      if (--month < 1) {
        month = 12;
        CheckRange(--year, 1800, 2999);
      }
      day = DaysInMonth(month, year);
    }
    day -= k;
  } else {
    std::int64_t k = n;
    while (day + k > DaysInMonth(month, year)) {
      // The extra 1 is the step onto the first of the next month. 30 January plus 3: k drops by 2
      // to 1, day becomes 1 February, and the result is 2 February.
      k -= DaysInMonth(month, year) - day + 1;
      day = 1;
      if (++month > 12) {
        month = 1;
        CheckRange(++year, 1800, 2999);
      }
    }
    day += k;
  }
  return MakeDate(static_cast<int>(day), month, year);
}

// Positive when a is the later date. The result must fit 16 bits, which is roughly 89 years either
// way.
std::int16_t DaysBetween(const TDate& a, const TDate& b) {
  std::int32_t days = DayNumber(a) - DayNumber(b);
  CheckRange(days, -32768, 32767);
  return static_cast<std::int16_t>(days);
}

// Reads month, day, year in that order; text after the third number is ignored, and `date` is left
// untouched on failure.
bool ParseDate(std::string_view text, TDate& date) {
  std::size_t pos = 0;
  auto readNumber = [&]() {
    while (pos < text.size() &&
           (text[pos] == ' ' || text[pos] == '-' || text[pos] == '/' || text[pos] == '\\'))
      ++pos;
    long value = 0;
    int digits = 0;
    // Seven digits at most keep the value within a long. No digits, or a value above 32767, gives
    // 0, which fails as a month or a day.
    while (pos < text.size() && digits < 7 && text[pos] >= '0' && text[pos] <= '9') {
      value = value * 10 + (text[pos] - '0');
      ++pos;
      ++digits;
    }
    return value <= 32767 ? static_cast<int>(value) : 0;
  };
  int month = readNumber();
  int day = readNumber();
  int year = readNumber();
  // A missing year reads as 0 and so becomes 1900.
  if (year <= 99) year += 1900;
  // The month and year tests must come before DaysInMonth, which raises a run-time error for a
  // month outside 1-12.
  if (month < 1 || month > 12 || year < 1800 || year > 2999 || day < 1 ||
      day > DaysInMonth(month, year))
    return false;
  date = MakeDate(day, month, year);
  return true;
}

void AppendWeekday(std::string& text, const TDate& date, std::size_t limit) {
  std::int32_t index = DayNumber(date) % 7;
  // A record of all zeros has day number -31 and remainder -3, so the index does need checking.
  CheckRange(index, 0, 6);
  AppendLimited(text, kWeekdays[index], limit);
}

void AppendDay(std::string& text, const TDate& date, std::size_t limit) {
  AppendLimited(text, Number(date.day), limit);
}

void AppendYear(std::string& text, const TDate& date, std::size_t limit) {
  AppendLimited(text, Number(date.year), limit);
}

void AppendMonthName(std::string& text, const TDate& date, bool shortName, std::size_t limit) {
  int index = MonthIndex(date.month);
  AppendLimited(text, shortName ? kShortMonthNames[index] : kMonthNames[index], limit);
}

// Gives "July 4,1987", or "Jul. 4,1987" with the short name.
void AppendMonthDayYear(std::string& text, const TDate& date, bool shortName,
                        std::size_t limit) {
  AppendMonthName(text, date, shortName, limit);
  AppendLimited(text, shortName ? ". " : " ", limit);
  AppendDay(text, date, limit);
  AppendLimited(text, ",", limit);
  AppendYear(text, date, limit);
}

std::string FormatDateMDY(const TDate& date, std::size_t limit) {
  return Cut(Number(date.month) + "/" + Number(date.day) + "/" + Number(date.year), limit);
}

// The century is lost: 2005 is written as 05, which ParseDate would read as 1905.
std::string FormatDateShort(const TDate& date, std::size_t limit) {
  return Cut(Number(date.month, "%02ld") + "/" + Number(date.day, "%02ld") + "/" +
                 Number(date.year % 100, "%02ld"),
             limit);
}

std::string FormatDateLong(const TDate& date, bool shortName, std::size_t limit) {
  std::string text;
  AppendWeekday(text, date, limit);
  AppendLimited(text, ", ", limit);
  AppendMonthDayYear(text, date, shortName, limit);
  return text;
}

// Hundredths appear only together with seconds.
std::string FormatTime(const TTime& time, bool withSeconds, bool withHundredths,
                       std::size_t limit) {
  std::string text = Number(time.hour, "%02ld") + ":" + Number(time.minute, "%02ld");
  if (withSeconds) {
    text += ":" + Number(time.second, "%02ld");
    if (withHundredths) text += "." + Number(time.hundredths, "%02ld");
  }
  return Cut(std::move(text), limit);
}

std::string FormatTimeAmPm(const TTime& time, std::size_t limit) {
  // Hours 0 and 12 both show as 12; the suffix tells midnight (am) from noon (pm).
  unsigned hour = time.hour % 12 == 0 ? 12 : time.hour % 12;
  const char* suffix = time.hour < 12 ? " am " : " pm ";
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%2u:%02u%s", hour, unsigned{time.minute}, suffix);
  return Cut(buffer, limit);
}

// Hundredths are ignored. Under a minute the result is in seconds, otherwise minutes and seconds,
// with hours left as minutes.
std::string ElapsedText(const TDate& startDate, const TTime& startTime, const TDate& endDate,
                        const TTime& endTime, std::size_t limit) {
  long minutes = 0, seconds = 0;
  switch (CompareDates(startDate, endDate)) {
    case 1:
      // Whole days between, then the rest of the start day up to 23:59, then the end day's
      // minutes. The minute left out is the 60 in the seconds: 23:50:30 to 00:10:15 next day gives
      // 9 + 10 = 19 minutes and 45 seconds.
      minutes = (DaysBetween(endDate, startDate) - 1L) * 1440 + (23L - startTime.hour) * 60 +
                (59L - startTime.minute) + endTime.hour * 60L + endTime.minute;
      seconds = endTime.second + 60L - startTime.second;
      while (seconds >= 60) {
        ++minutes;
        seconds -= 60;
      }
      break;
    case 0:
      minutes = (endTime.hour - startTime.hour) * 60L + endTime.minute - startTime.minute;
      seconds = static_cast<long>(endTime.second) - startTime.second;
      // Borrows a minute: 10:05:50 to 10:07:20 starts as 2 minutes and -30 seconds and ends as
      // 1:30.
      if (seconds < 0) {
        seconds += 60;
        --minutes;
      }
      // An end before the start within the same hour is as wrong as an
      // earlier hour.
      if (endTime.hour < startTime.hour || minutes < 0) return Cut("Time Err", limit);
      break;
    default:
      return Cut("Date Err", limit);
  }
  if (minutes > 0) return Cut(Number(minutes) + ":" + Number(seconds, "%02ld") + "m", limit);
  return Cut(Number(seconds, "%2ld") + " sec", limit);
}

// Only leading blanks change, so " 1:05" becomes "01:05" and later spaces stay.
void ZeroFill(std::string& text) {
  for (char& c : text) {
    if (c != ' ') break;
    c = '0';
  }
}

}  // namespace kt
