// How the database keeps dates: ISO text "yyyy-mm-dd", with " hh:nn:ss" when there is a time
// part, so stored dates compare correctly both as text and as dates. These are the storage codec
// only; dates shown to the user go through the formatting module (rtl/Format.h).
//
// The stored text is the truth, and two ways of counting days meet it. The runtime's TDateTime
// (rtl/DateUtils.h) takes the time of a day before 1899-12-30 away from the day: 1899-12-29 18:00
// is -1.75. A day number inside a statement (the Jet functions of either engine, the server's
// timestamps) goes on through the day: 1899-12-29 18:00 is -0.25. From 1899-12-30 on the two are
// the same number. What fields read and parameters bind is the runtime's TDateTime.
#pragma once

#include "rtl/Types.h"

// "2026-03-01" or "2026-03-01 10:30:00" for a TDateTime, decoded as the runtime decodes it; the
// time is rounded to the second.
String DateTimeToStorage(TDateTime value);
// Reads "yyyy-mm-dd", "yyyy-m-d", "yyyy/mm/dd", each optionally followed by " " or "T" and
// "hh:nn" or "hh:nn:ss" (fractions of a second ignored), or a time alone "hh:nn[:ss]", as the
// runtime's TDateTime of that date and time. Surrounding blanks are allowed. False for anything
// else or an impossible date.
bool StorageToDateTime(const char* text, size_t length, TDateTime& value);
inline bool StorageToDateTime(const String& text, TDateTime& value) {
    return StorageToDateTime(text.data(), text.size(), value);
}

// The same for day numbers counted on through the day, as statements count them.
String DayNumberToStorage(double dayNumber);
bool StorageToDayNumber(const char* text, size_t length, double& dayNumber);
inline bool StorageToDayNumber(const String& text, double& dayNumber) {
    return StorageToDayNumber(text.data(), text.size(), dayNumber);
}

// A statement's day number as the runtime's TDateTime of the same moment, and back. Both leave a
// number from 1899-12-30 on (and one that is no number) as it is.
TDateTime DateTimeOfDayNumber(double dayNumber);
double DayNumberOfDateTime(TDateTime value);

// Calendar arithmetic on day numbers (days since 1899-12-30, time as the fraction counted on
// through the day); a whole day is the same number in the runtime's TDateTime.
TDateTime StorageEncodeDate(int year, int month, int day);
void StorageDecodeDate(double dayNumber, int& year, int& month, int& day);
bool StorageIsValidDate(int year, int month, int day);
int StorageDaysInMonth(int year, int month);
// The current local date and time.
TDateTime StorageNow();
