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

#include <atomic>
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
// for the same font, so measuring on a bitmap, a metafile and a printer agrees. What a character
// measures and the faces glyphs are drawn from are worked out when first asked: a font that only
// dresses a control (most of them) never loads its faces nor measures its characters.
struct TRealFont {
    QFont Font;
    QFontMetrics Metrics{QFont()};
    TTextMetric TM;
    bool Symbol = false; // 8-bit symbol codes are translated (Wingdings)
    int Escapement = 0;  // tenths of a degree

    TRealFont();
    // The advance of an ASCII character (c < 128).
    int AsciiAdvance(char16_t c) const {
        const int advance = FAsciiAdvance[c].load(std::memory_order_relaxed);
        return advance >= 0 ? advance : MeasureAsciiAdvance(c);
    }
    // The pixels an ASCII character's outline may cover drawn with its origin at (0, 0) on the
    // baseline, as a document draws it (unhinted, from the first face that has it; empty for
    // blanks); false where no face has the character.
    bool AsciiInk(char16_t c, QRect& ink) const;
    // The advance and outline ink of a character beyond ASCII (not a surrogate), measured once.
    int OtherAdvance(QChar c) const;
    bool OtherInk(QChar c, QRect& ink) const;
    // The faces the font draws from, in the order it falls back to them (the face named, then the
    // Chinese face), for drawing characters at given advances as one run of glyphs.
    const std::vector<QRawFont>& Faces() const;
    // The outline ink of the character from the first face that has it; false when none has it.
    bool OutlineInk(QChar c, QRect& ink) const;

private:
    // A character's ink as far as it is known.
    enum class TInk : signed char { Unknown, None, Known };
    struct TCharInk {
        TInk State = TInk::Unknown;
        QRect Rect;
    };
    struct TCharMetrics {
        int Advance = -1;
        TCharInk Ink;
    };
    int MeasureAsciiAdvance(char16_t c) const;
    bool InkOf(QChar c, TCharInk& known, QRect& ink) const;
    // The same faces unhinted, for the outlines' bounds.
    const std::vector<QRawFont>& OutlineFaces() const;
    QRawFont LoadFace(const QString& family, QFont::HintingPreference hinting) const;

    // What is known of each ASCII character, read without the lock once measured: its advance
    // (-1 until measured) and how far its ink is known (the ink itself in FAsciiInkRect).
    mutable std::atomic<int> FAsciiAdvance[128];
    mutable std::atomic<TInk> FAsciiInk[128];
    mutable std::once_flag FFacesOnce, FOutlineFacesOnce;
    mutable std::vector<QRawFont> FFaces, FOutlineFaces;
    mutable std::vector<QString> FFaceFamilies; // the family of each face
    // Guards the measuring and what it finds beyond the advances of ASCII characters.
    mutable std::mutex FMeasureLock;
    mutable TCharInk FAsciiInkRect[128];
    mutable std::unordered_map<char16_t, TCharMetrics> FOther;
};

// The advance of every UTF-16 unit of the drawn text (a surrogate pair's advance goes to its
// first unit); returns their sum, the width the text takes.
int TextAdvances(const TRealFont& font, const QString& drawn, std::vector<int>* advances);
// The same for n units of drawn text at text.
int TextAdvances(const TRealFont& font, const char16_t* text, qsizetype n, std::vector<int>* advances);

// The realised font for f at device height h (negative: em height, positive: cell height).
std::shared_ptr<const TRealFont> RealizeFont(const TFont& f, int deviceHeight);
// The toolkit's font of RealizeFont(f, h)->Font, realised only where a cell height makes it
// measure: for a control, which the toolkit draws itself.
QFont ToolkitFont(const TFont& f, int deviceHeight);

// The pixels the text may cover drawn from (x, baseline), its characters at the given advances
// (the font's own when dx is null): each character's ink at its pen position. Empty for a blank
// text; false when some character's ink is not known (a surrogate pair, a symbol face).
bool TextInkBounds(const TRealFont& font, const QString& drawn, const int* dx, int x, int baseline, QRect& ink);

// The text as drawn with the font: symbol faces get their 8-bit codes mapped to Unicode.
QString DrawnText(const TRealFont& font, const QString& text);
