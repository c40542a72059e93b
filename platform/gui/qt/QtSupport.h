// Internal to platform/gui: the Qt side of the graphics types. Included only by .cpp files of
// this library; never by a public header.
#pragma once

#include "gui/Graphics.h"

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

// Makes sure a Qt application object exists (a widgets application; the offscreen platform
// when no display is there), so fonts, images, the clipboard and printing work from tests and
// tools as from the program.
void EnsureQtApp();

inline QColor ToQColor(TColor color) {
    TColorRef c = ColorToRGB(color);
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline TColor FromQColor(const QColor& c) {
    return static_cast<TColor>(RGB(c.red(), c.green(), c.blue()));
}
// 0xAARRGGBB (QImage pixel) <-> 0x00BBGGRR.
inline TColor FromQRgb(QRgb p) {
    return static_cast<TColor>(RGB(qRed(p), qGreen(p), qBlue(p)));
}
inline QRgb ToQRgb(TColor color) {
    TColorRef c = ColorToRGB(color);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Days since 1899-12-30 and the fraction of the day, to and from Qt's local date and time.
QDateTime QtDateTime(TDateTime v);
TDateTime FromQtDateTime(const QDateTime& dt);

inline QString ToQString(const String& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
inline QString ToQString(const WideString& s) {
    return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}
inline String FromQString(const QString& s) {
    return s.toUtf8().toStdString();
}
inline WideString WideFromQString(const QString& s) {
    return WideString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<size_t>(s.size()));
}

// A font realised at a device pixel height, with its metrics. Shared by every canvas that asks
// for the same font, so measuring on a bitmap, a metafile and a printer agrees.
struct TRealFont {
    QFont Font;
    QFontMetrics Metrics{QFont()};
    TTextMetric TM;
    bool Symbol = false; // 8-bit symbol codes are translated (Wingdings)
    int Escapement = 0;  // tenths of a degree
    int Ascii[128] = {}; // advances of the ASCII characters
    // The pixels each ASCII character's outline may cover drawn with its origin at (0, 0) on the
    // baseline, as a document draws it (unhinted, from the first face that has it; empty for
    // blanks); AsciiInkKnown false where no face has the character.
    QRect AsciiInk[128];
    bool AsciiInkKnown[128] = {};
    // The advance and outline ink of a character beyond ASCII (not a surrogate), measured once.
    int OtherAdvance(QChar c) const { return Other(c).Advance; }
    bool OtherInk(QChar c, QRect& ink) const {
        const TCharMetrics m = Other(c);
        ink = m.Ink;
        return m.InkKnown;
    }
    // The faces the font draws from, in the order it falls back to them (the face named, then the
    // Chinese face), for drawing characters at given advances as one run of glyphs.
    std::vector<QRawFont> Faces;
    std::vector<QRawFont> OutlineFaces; // the same faces unhinted, for the outlines' bounds
    // The outline ink of the character from the first face that has it; false when none has it.
    bool OutlineInk(QChar c, QRect& ink) const;

private:
    struct TCharMetrics {
        int Advance;
        QRect Ink;
        bool InkKnown;
    };
    TCharMetrics Other(QChar c) const;
    mutable std::mutex OtherLock;
    mutable std::unordered_map<char16_t, TCharMetrics> OtherMetrics;
};

// The advance of every UTF-16 unit of the drawn text (a surrogate pair's advance goes to its
// first unit); returns their sum, the width the text takes.
int TextAdvances(const TRealFont& font, const QString& drawn, std::vector<int>* advances);

// The realised font for f at device height h (negative: em height, positive: cell height).
std::shared_ptr<const TRealFont> RealizeFont(const TFont& f, int deviceHeight);

// The pixels the text may cover drawn from (x, baseline), its characters at the given advances
// (the font's own when dx is null): each character's ink at its pen position. Empty for a blank
// text; false when some character's ink is not known (a surrogate pair, a symbol face).
bool TextInkBounds(const TRealFont& font, const QString& drawn, const int* dx, int x, int baseline, QRect& ink);

// The text as drawn with the font: symbol faces get their 8-bit codes mapped to Unicode.
QString DrawnText(const TRealFont& font, const QString& text);
