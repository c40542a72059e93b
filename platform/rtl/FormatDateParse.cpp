// StrToDate, StrToTime, StrToDateTime: reading dates and times as the platform does.
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <strings.h>

namespace {

// A cursor over one string. The small helpers skip blanks and move Pos past an item just when it
// matches, so a missing optional item leaves the next helper at the same place. Date and Time can
// stop midway when they fail. S and Fs are references and must outlive the scanner.
class TDateScanner {
public:
    TDateScanner(const String& s, const TFormatSettings& fs) : S(s), Fs(fs) {}

    bool AtEnd() {
        Blanks();
        return Pos >= S.size();
    }

    // Day, month and year in the order of ShortDateFormat; the year may be left out.
    bool Date(TDateTime& value) {
        Word n1, n2, n3;
        int l1, l2, l3;
        if (!(Number(n1, l1) && DateSeparator() && Number(n2, l2))) return false;
        Word y, m, d;
        const TDateOrder order = DateOrder();
        if (DateSeparator()) {
            if (!Number(n3, l3)) return false;
            int yearLength;
            switch (order) {
            case TDateOrder::MDY:
                y = n3, yearLength = l3, m = n1, d = n2;
                break;
            case TDateOrder::DMY:
                y = n3, yearLength = l3, m = n2, d = n1;
                break;
            default:
                y = n1, yearLength = l1, m = n2, d = n3;
                break;
            }
            // The number of typed digits decides, not the value: "25" goes through the century
            // window, while "0025" stays year 25.
            if (yearLength <= 2) y = WindowYear(y);
        } else {
            // With two numbers, year-first and month-first orders both read month then day, so
            // "3-4" is 4 March under "yyyy-MM-dd".
            y = YearOf(Now());
            if (order == TDateOrder::DMY)
                d = n1, m = n2;
            else
                m = n1, d = n2;
        }
        DateSeparator(); // a trailing separator is allowed
        Blanks();
        return TryEncodeDate(y, m, d, value);
    }

    // h[:n[:s[.z]]] with AM or PM (the settings' texts or the English ones) before or after.
    bool Time(TDateTime& value) {
        // A marker found here rules out the second try below, so "AM 9 PM" leaves "PM" unread and
        // fails the caller's AtEnd check.
        int baseHour = AmPm();
        if (baseHour >= 0) Blanks();
        Word hour, min = 0, sec = 0, msec = 0;
        int len;
        if (!Number(hour, len)) return false;
        if (Char(Fs.TimeSeparator)) {
            if (!Number(min, len)) return false;
            if (Char(Fs.TimeSeparator)) {
                if (!Number(sec, len)) return false;
                // These digits are a count of milliseconds: ".5" is 5 ms and ".500" is 500.
                if (Char(Fs.DecimalSeparator) && !Number(msec, len)) return false;
            }
        }
        if (baseHour < 0) baseHour = AmPm();
        if (baseHour >= 0) {
            // Twelve becomes 0 before the base is added, so 12 AM is 0, 12 PM is 12 and 3 PM is
            // 15.
            if (hour == 0 || hour > 12) return false;
            if (hour == 12) hour = 0;
            hour = static_cast<Word>(hour + baseHour);
        }
        Blanks();
        return TryEncodeTime(hour, min, sec, msec, value);
    }

private:
    enum class TDateOrder { MDY, DMY, YMD };
    const String& S;
    const TFormatSettings& Fs;
    size_t Pos = 0;

    void Blanks() {
        while (Pos < S.size() && S[Pos] == ' ')
            ++Pos;
    }

    // Up to the digits that make 1000 or more, as the platform reads date numbers.
    bool Number(Word& value, int& length) {
        Blanks();
        // n ends at 9999 at most and so fits a Word; "20250314" gives 2025 and leaves "0314"
        // unread. Leading zeros count in length.
        size_t i = Pos;
        unsigned n = 0;
        while (i < S.size() && S[i] >= '0' && S[i] <= '9' && n < 1000)
            n = n * 10 + static_cast<unsigned>(S[i++] - '0');
        if (i == Pos) return false;
        length = static_cast<int>(i - Pos);
        Pos = i;
        value = static_cast<Word>(n);
        return true;
    }

    bool Char(char c) {
        Blanks();
        if (Pos < S.size() && S[Pos] == c) {
            ++Pos;
            return true;
        }
        return false;
    }

    bool DateSeparator() {
        Blanks();
        if (Pos < S.size() && (S[Pos] == Fs.DateSeparator || S[Pos] == '/' || S[Pos] == '.')) {
            ++Pos;
            return true;
        }
        return false;
    }

    bool Text(const String& t) {
        Blanks();
        // An empty text must not match, or an empty AM setting would mark every time as morning.
        // Pos is at most S.size(), so the subtraction cannot wrap.
        if (t.empty() || S.size() - Pos < t.size() || strncasecmp(S.c_str() + Pos, t.c_str(), t.size()) != 0)
            return false;
        Pos += t.size();
        return true;
    }

    int AmPm() {
        if (Text(Fs.TimeAMString) || Text("AM")) return 0;
        if (Text(Fs.TimePMString) || Text("PM")) return 12;
        return -1;
    }

    TDateOrder DateOrder() const {
        // The first of these letters decides, so "yyyy-MM-dd" is year first.
        for (char c : Fs.ShortDateFormat) {
            switch (c) {
            case 'E':
            case 'e':
            case 'Y':
            case 'y':
                return TDateOrder::YMD;
            case 'M':
            case 'm':
                return TDateOrder::MDY;
            case 'D':
            case 'd':
                return TDateOrder::DMY;
            default:
                break;
            }
        }
        return TDateOrder::MDY;
    }

    // A two-digit year lies in the century window that ends TwoDigitYearCenturyWindow years
    // before the current year (with 50 in 2025: 76 -> 1976, 75 -> 2075).
    Word WindowYear(Word y) const {
        // In 2025 with a window of 50, base is 1975 and its century 1900: 75 gives 1975, which is
        // not below base and stays, while 74 gives 1974 and moves up to 2074. A window of 0 keeps
        // the current century.
        int base = YearOf(Now()) - Fs.TwoDigitYearCenturyWindow;
        int year = y + base / 100 * 100;
        if (Fs.TwoDigitYearCenturyWindow > 0 && year < base) year += 100;
        return static_cast<Word>(year);
    }
};

// Before day zero the time counts away from zero: day -1 with 0.25 gives -1.25, which is 06:00 on
// 1899-12-29.
TDateTime Combine(TDateTime date, TDateTime time) {
    return date >= 0 ? date + time : date - time;
}

} // namespace

bool TryStrToDate(const String& s, TDateTime& value, const TFormatSettings& fs) {
    TDateScanner scan(s, fs);
    TDateTime d;
    if (!scan.Date(d) || !scan.AtEnd()) return false;
    value = d;
    return true;
}

bool TryStrToTime(const String& s, TDateTime& value, const TFormatSettings& fs) {
    TDateScanner scan(s, fs);
    TDateTime t;
    if (!scan.Time(t) || !scan.AtEnd()) return false;
    value = t;
    return true;
}

bool TryStrToDateTime(const String& s, TDateTime& value, const TFormatSettings& fs) {
    TDateScanner scan(s, fs);
    TDateTime d, t = 0;
    // A date alone keeps t at 0, which is midnight.
    if (scan.Date(d) && (scan.AtEnd() || (scan.Time(t) && scan.AtEnd()))) {
        value = Combine(d, t);
        return true;
    }
    // The text is read again from its start as a bare time, so "12:30" works here; a text that
    // reads as a date, such as "12/30", has already returned.
    return TryStrToTime(s, value, fs);
}

bool TryStrToDate(const String& s, TDateTime& value) {
    return TryStrToDate(s, value, FormatSettings());
}
bool TryStrToTime(const String& s, TDateTime& value) {
    return TryStrToTime(s, value, FormatSettings());
}
bool TryStrToDateTime(const String& s, TDateTime& value) {
    return TryStrToDateTime(s, value, FormatSettings());
}

TDateTime StrToDate(const String& s) {
    TDateTime v;
    // The return below relies on this call raising, since a failed parse does not set v.
    if (!TryStrToDate(s, v)) NotValidConvertError(s, "date");
    return v;
}

TDateTime StrToTime(const String& s) {
    TDateTime v;
    if (!TryStrToTime(s, v)) NotValidConvertError(s, "time");
    return v;
}

TDateTime StrToDateTime(const String& s) {
    TDateTime v;
    if (!TryStrToDateTime(s, v)) NotValidConvertError(s, "date and time");
    return v;
}

TDateTime StrToDateDef(const String& s, TDateTime def) {
    TDateTime v;
    return TryStrToDate(s, v) ? v : def;
}
