/*
 * Converts dates between TDateTime, a plain day number and the stored text "yyyy-mm-dd[
 * hh:nn:ss]". Day numbers and TDateTime both count days from 1899-12-30 and differ only before it:
 * a day number adds the time of day to the day, TDateTime takes it away. Writing goes through the
 * day number, whose floor is the calendar day; reading yields day and time apart, and each reader
 * joins them in its own way. The calendar arithmetic counts from 1970 and is shifted by
 * kDaysTo1970.
 */
#include "db/DateStorage.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace {
constexpr long kDaysTo1970 = 25569; // 1899-12-30 .. 1970-01-01
constexpr long long kMSecsDay = 86400000;

// Counts years from March, so the leap day falls at a year's end, in eras of 400 years or 146097
// days. For 1970-01-01 the year becomes 1969: era 4, year 369 of it, day 306 of that year, hence
// 584388 + 135080 - 719468 = 0.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4 and day 135080 in it, then
// year 369, day 306 and March-based month 10: January 1st, so the year goes up by one to 1970.
void CivilFromDays(long z, long& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y += m <= 2;
}

// Reads 1 to maxDigits digits at p.
bool ReadNumber(const char*& p, const char* end, int maxDigits, int& value) {
    // Callers ask for two or four digits, so value cannot overflow; further digits stay unread at
    // p.
    int n = 0;
    value = 0;
    while (p < end && n < maxDigits && *p >= '0' && *p <= '9') {
        value = value * 10 + (*p - '0');
        ++p;
        ++n;
    }
    return n > 0;
}

// Needs hours and minutes; seconds are optional. Moves p past what it read, and callers check that
// nothing is left over.
bool ReadTime(const char*& p, const char* end, double& fraction) {
    int hh = 0, nn = 0, ss = 0;
    if (!ReadNumber(p, end, 2, hh) || p >= end || *p != ':') return false;
    ++p;
    if (!ReadNumber(p, end, 2, nn)) return false;
    if (p < end && *p == ':') {
        ++p;
        if (!ReadNumber(p, end, 2, ss)) return false;
        if (p < end && *p == '.') {
            ++p;
            // Parts of a second are read over and dropped: 12:00:00.9 counts as 12:00:00.
            while (p < end && *p >= '0' && *p <= '9')
                ++p;
        }
    }
    if (hh > 23 || nn > 59 || ss > 59) return false;
    fraction = (hh * 3600 + nn * 60 + ss) / 86400.0;
    return true;
}
} // namespace

bool StorageIsValidDate(int year, int month, int day) {
    // The month is tested before its length is asked for; StorageDaysInMonth gives 0 for a month
    // outside 1 to 12.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= StorageDaysInMonth(year, month);
}

int StorageDaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return days[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Does not check the date; StorageIsValidDate has to come first for input from outside.
TDateTime StorageEncodeDate(int year, int month, int day) {
    return static_cast<TDateTime>(
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970);
}

void StorageDecodeDate(double dayNumber, int& year, int& month, int& day) {
    long y;
    unsigned m, d;
    // Rounds down, so day number -1.25 belongs to day -2, 1899-12-28.
    CivilFromDays(static_cast<long>(std::floor(dayNumber)) - kDaysTo1970, y, m, d);
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

// Both count milliseconds as the runtime does (rtl/DateUtils.cpp): a value is first rounded to the
// millisecond, and its day is the whole-day part (towards zero), its time the absolute rest.
TDateTime DateTimeOfDayNumber(double dayNumber) {
    // Both forms agree from 0 upwards. NaN and values at or below -700000 also come back
    // unchanged, which keeps the milliseconds below within range.
    if (!(dayNumber < 0) || !(dayNumber > -700000.0)) return dayNumber;
    const long long ms = static_cast<long long>(std::nearbyint(dayNumber * static_cast<double>(kMSecsDay)));
    long long day = ms / kMSecsDay;
    // Division cuts towards zero, so -1.25 first gives day -1. It is lowered to -2, leaving 0.75
    // of a day, and the result is -2.75.
    if (day * kMSecsDay > ms) --day; // the day it falls in
    const long long time = ms - day * kMSecsDay;
    const double fraction = static_cast<double>(time) / static_cast<double>(kMSecsDay);
    return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

double DayNumberOfDateTime(TDateTime value) {
    if (!(value < 0) || !(value > -700000.0)) return value;
    const long long ms = static_cast<long long>(std::nearbyint(value * static_cast<double>(kMSecsDay)));
    const long long day = ms / kMSecsDay; // towards zero: the whole-day part
    // Day and value are both at or below zero here, so this difference is the positive time: -2.75
    // gives day -2 and 0.75, hence -1.25.
    const long long time = day * kMSecsDay - ms;
    return static_cast<double>(day) + static_cast<double>(time) / static_cast<double>(kMSecsDay);
}

String DateTimeToStorage(TDateTime value) {
    return DayNumberToStorage(DayNumberOfDateTime(value));
}

String DayNumberToStorage(double dayNumber) {
    double day = std::floor(dayNumber);
    long secs = std::lround((dayNumber - day) * 86400.0);
    // Rounding to whole seconds can fill the day: 0.999999 gives 86400 seconds, which becomes the
    // next day at midnight, not 24:00:00.
    if (secs >= 86400) {
        day += 1;
        secs -= 86400;
    }
    int y, m, d;
    StorageDecodeDate(day, y, m, d);
    // The digit writer below has room for exactly four year digits. Other years are printed with
    // the date alone.
    if (y < 0 || y > 9999) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return buf;
    }
    // Written digit by digit: every stored date passes through here.
    char buf[20];
    auto two = [&](int at, long v) {
        buf[at] = static_cast<char>('0' + v / 10 % 10);
        buf[at + 1] = static_cast<char>('0' + v % 10);
    };
    two(0, y / 100);
    two(2, y % 100);
    buf[4] = '-';
    two(5, m);
    buf[7] = '-';
    two(8, d);
    // Midnight is written as a bare date, so a stored date without a time reads back as the same
    // value.
    if (secs == 0) return String(buf, 10);
    buf[10] = ' ';
    two(11, secs / 3600);
    buf[13] = ':';
    two(14, secs / 60 % 60);
    buf[16] = ':';
    two(17, secs % 60);
    return String(buf, 19);
}

namespace {
// The stored text's day (days since 1899-12-30; 0 for a time alone) and its time of day.
bool ReadStorage(const char* text, size_t length, double& day, double& fraction) {
    const char* p = text;
    const char* end = text + length;
    while (p < end && *p == ' ')
        ++p;
    while (end > p && end[-1] == ' ')
        --end;
    if (p == end) return false;
    // A time alone: "hh:nn[:ss]".
    const char* q = p;
    int first = 0;
    ReadNumber(q, end, 4, first);
    day = 0;
    fraction = 0;
    // One or two digits before a colon mean a time alone: "9:30" gives day 0 and 34200 / 86400 of
    // a day. The look ahead uses q, so p still stands at the start for either reading.
    if (q < end && *q == ':' && q - p <= 2) return ReadTime(p, end, fraction) && p == end;
    int y = 0, m = 0, d = 0;
    if (!ReadNumber(p, end, 4, y) || p >= end || (*p != '-' && *p != '/')) return false;
    const char sep = *p++;
    // The second separator must equal the first, so "2024-01/05" is refused.
    if (!ReadNumber(p, end, 2, m) || p >= end || *p != sep) return false;
    ++p;
    if (!ReadNumber(p, end, 2, d)) return false;
    if (!StorageIsValidDate(y, m, d)) return false;
    if (p < end) {
        if (*p != ' ' && *p != 'T') return false;
        while (p < end && (*p == ' ' || *p == 'T'))
            ++p;
        // A separator must be followed by a time that reaches the end of the text; "2024-01-05T"
        // fails.
        if (!ReadTime(p, end, fraction) || p != end) return false;
    }
    day = StorageEncodeDate(y, m, d);
    return true;
}
} // namespace

bool StorageToDateTime(const char* text, size_t length, TDateTime& value) {
    double day = 0, fraction = 0;
    // On failure value keeps what the caller had in it.
    if (!ReadStorage(text, length, day, fraction)) return false;
    // The runtime takes the time of a day before 1899-12-30 away from the day.
    value = day >= 0 ? day + fraction : day - fraction;
    return true;
}

bool StorageToDayNumber(const char* text, size_t length, double& dayNumber) {
    double day = 0, fraction = 0;
    if (!ReadStorage(text, length, day, fraction)) return false;
    // The time is added on either side of day 0, so day numbers sort in order of time: "1899-12-28
    // 18:00" gives -1.25 here and -2.75 in StorageToDateTime.
    dayNumber = day + fraction;
    return true;
}

TDateTime StorageNow() {
    // The clock is read once, so date and time of day belong to the same moment, in local time and
    // whole seconds.
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return StorageEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) / 86400.0;
}
