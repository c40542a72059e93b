// The text-grid export: placing text objects on the character grid, frames and their joints,
// writing the lines, and printing after the export.
//
// What it writes, in bytes of the file's code page (GBK, or the OEM code page with OEMCodepage):
//   file  := InitString page* [FF]      the last FF when PageBreaks is off (not in the preview)
//   page  := line* [FF]                 FF (0x0C) after each page with PageBreaks
//   line  := grid row CR LF             the row without its trailing blanks and control
//                                       characters and without the lead columns blank in every
//                                       row (unless LeadSpaces); a row left empty is CR LF with
//                                       EmptyLines and nothing without
// The grid is the page's text objects (its cells) drawn on blanks, a character 7 × 8 report units
// (scaled), sorted by top, left and text length, a later cell over an earlier one:
//   cell  := frame? text-line*
//   frame := (Borders) the sides the object has, the frame set's characters: a left or right side
//            TL|TR, then V down to BL|BR; a top or bottom side TL|BL, then H across to TR|BR; a box
//            beside a frame's start moves one column onto it
//   text-line := (TvrCharGrid::PutLine, every write to the grid) a line of the text wrapped to the
//            box's inner columns (WrapTextToWidth) in its inner rows (as VAlign places them),
//            lead blanks as HAlign asks, the bytes, blanks to the box's inner width; clipped to
//            the grid
// With Borders each joint (corner or tee) is then set again from the lines met around it
// (JoinFrames). The grid's row extents and the objects' kept texts are shortcuts, each beside its
// plain road (docs/EXPORT.md, "Text grid").
#include "report/export/vrExportTXT.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassCast.h"
#include "report/vrClassReport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrSameBytes.h"
#include "report/vrShortcuts.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <exception>
#include <string_view>

namespace {

const char TxtAsciiFrames[] = "|-+++++++++";
const char TxtOemFrames[] = "\xB3\xC4\xDA\xBF\xC0\xD9\xC1\xC3\xC2\xB4\xC5";

// Positions (0-based) in a frame set.
enum { fV, fH, fTL, fTR, fBL, fBR, fBottomTee, fLeftTee, fTopTee, fRightTee, fCross };
// The joint set where two lines or more meet, by the lines that reach it: a horizontal one from
// the right (8) and from the left (4), a vertical one from above (2) and from below (1); -1: none.
constexpr int TxtJoints[16] = {-1, -1, -1, -1, -1, fTR, fBR, fRightTee,
                               -1, fTL, fBL, fLeftTee, -1, fTopTee, fBottomTee, fCross};

// The length of the character at text[i] in the program's 8-bit code page: a lead byte, a digit,
// a lead byte and a digit are one of the four-byte characters GB18030 adds (as the page writes a
// character GBK lacks); a lead byte with any other byte after it is two; any other byte is one.
size_t CharBytes(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<Byte>(text[i + k]); };
    const auto digit = [](Byte b) { return b >= '0' && b <= '9'; };
    if (!IsLeadByte(at(0)) || i + 1 >= text.size()) return 1;
    if (digit(at(1)) && i + 3 < text.size() && IsLeadByte(at(2)) && digit(at(3))) return 4;
    return 2;
}

// The number of bytes of text[0, n) that end on a character boundary of the 8-bit code page.
size_t WholeChars(std::string_view text, size_t n) {
    size_t i = 0;
    while (i < n) {
        const size_t step = CharBytes(text, i);
        if (i + step > n) break;
        i += step;
    }
    return i;
}

// The bytes of n UTF-16 units.
std::string_view UnitBytes(const char16_t* units, size_t n) {
    return {reinterpret_cast<const char*>(units), n * sizeof(char16_t)};
}

// Whether text is lines.Text() (each line followed by CR LF), compared line by line (the bytes a
// word at a time, the last first: a text of the page before mostly differs in its last character).
bool SameLines(const WideString& text, const TWideStrings& lines) {
    size_t at = 0;
    for (Integer i = 0; i < lines.Count(); ++i) {
        const WideString& line = lines.StringRef(i);
        if (text.size() - at < line.size() + 2 ||
            !vrSameBytes(UnitBytes(text.data() + at, line.size()), UnitBytes(line.data(), line.size())) ||
            text[at + line.size()] != u'\r' || text[at + line.size() + 1] != u'\n')
            return false;
        at += line.size() + 2;
    }
    return at == text.size();
}

} // namespace

AnsiString WrapTextToWidth(const AnsiString& text, Integer width, Integer mostLines) {
    AnsiString result;
    if (width <= 0) return result;
    const auto w = static_cast<size_t>(width);
    size_t pos = 0;
    for (Integer made = 0; made < mostLines && pos < text.size(); ++made) {
        const size_t left = text.size() - pos;
        if (left <= w) {
            result.append(text, pos, AnsiString::npos);
            break;
        }
        const char c = text[pos + w];
        const size_t pieceLength = std::min(left, w + (c == '\n' ? 1 : c == '\r' ? 2 : 0));
        const std::string_view rest(text.data() + pos, left);
        const size_t crlf = rest.substr(0, pieceLength).find("\r\n");
        if (crlf != std::string_view::npos) {
            result.append(text, pos, crlf + 2);
            pos += crlf + 2;
            continue;
        }
        if (c == '\t' || c == ' ' || c == '-') {
            result.append(text, pos, w);
            result += "\r\n";
            pos += w + 1;
            continue;
        }
        const size_t brk = rest.substr(0, w).find_last_of("\t -");
        size_t length = brk != std::string_view::npos ? brk + 1 : WholeChars(rest, w);
        // A character wider than the line stands whole on a line of its own (a line of the grid
        // stands as long as it is).
        if (length == 0) length = CharBytes(rest, 0);
        result.append(text, pos, length);
        pos += length;
        if (pos == text.size()) break; // (that character ended the text)
        result += "\r\n";
    }
    return result;
}

ORV_META_IMPL(TvrTXTExport)
void TvrTXTExport::DeclareMeta(meta::Class<TvrTXTExport>& c) {
    using T = TvrTXTExport;
    c.Property("ScaleWidth", &T::ScaleWidth, &T::ScaleWidth);
    c.Property("ScaleHeight", &T::ScaleHeight, &T::ScaleHeight);
    c.Property("Borders", &T::Borders, &T::Borders).Default(false);
    c.Property("Pseudogrpahic", &T::Pseudogrpahic, &T::Pseudogrpahic).Default(false);
    c.Property("PageBreaks", &T::PageBreaks, &T::PageBreaks).Default(true);
    c.Property("OEMCodepage", &T::OEMCodepage, &T::OEMCodepage).Default(false);
    c.Property("EmptyLines", &T::EmptyLines, &T::EmptyLines).Default(false);
    c.Property("LeadSpaces", &T::LeadSpaces, &T::LeadSpaces).Default(false);
    c.Property("PrintAfter", &T::PrintAfter, &T::PrintAfter).Default(false);
    c.Property("PrinterDialog", &T::PrinterDialog, &T::PrinterDialog).Default(true);
    c.Property("UseSavedProps", &T::UseSavedProps, &T::UseSavedProps).Default(true);
    c.Property("InitString", &T::InitString, &T::InitString);
    c.Property("CustomFrameSet", &T::CustomFrameSet, &T::CustomFrameSet);
}

TvrTXTExport::TvrTXTExport(TComponent* AOwner) : TvrCustomExportFilter(AOwner) {
    Init();
}

TvrTXTExport::TvrTXTExport(TUnlisted tag) : TvrCustomExportFilter(tag) {
    Init();
}

TvrTXTExport::~TvrTXTExport() = default;

void TvrTXTExport::Init() {
    ShowDialog = true;
    vrNameFilter(*this, 8801, 8802, "TextExport");
    PrinterTypes = vrDefaultTXTPrinterTypes();
}

AnsiString TvrTXTExport::FrameSet() const {
    const AnsiString custom = AnsiFromUtf8(CustomFrameSet);
    // A set too short to hold every piece is not read past its end: the built-in sets serve.
    if (custom.size() >= 11) return custom.substr(0, 11);
    return Pseudogrpahic ? AnsiString(TxtOemFrames, 11) : AnsiString(TxtAsciiFrames, 11);
}

void TvrTXTExport::Write(const AnsiString& bytes) {
    if (!FFile) return;
    FFile->Out().Put(bytes);
    FFile->Out().FlushWhenFull();
}

bool TvrTXTExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FWrittenInit = IsPreview ? AnsiString() : AnsiString(InitString);
    Write(FWrittenInit);
    // The scales may differ from the last export's; nothing kept is trusted across exports.
    for (TPlaced& placed : FObjects) placed.KeyKnown = placed.BoxKnown = false;
    FSeenValid = 0;
    return true;
}

void TvrTXTExport::StartPage(TvrComponent*, Integer) {
    FRight = FBottom = FPlainRight = FPlainBottom = 0;
    MaxWidth = LinesCount = 0;
    FCount = 0;
    FSeenCount = 0;
    FSeenSame = true;
    FOrigins = {};
}

TvrTXTExport::TPlaceKey TvrTXTExport::PlaceKey(const TvrComponent* Obj) {
    const TvrComponent* parent = Obj->Parent();
    TOrigin& origin = FOrigins[0];
    if (parent != origin.Of || !parent) {
        std::swap(FOrigins[0], FOrigins[1]);
        if (parent != origin.Of || !parent) {
            origin.Of = parent;
            origin.Adds = parent && parent->ChildOrigin(origin.Left, origin.Top);
            origin.LeftBits = origin.Adds ? TvrExtendedBits(origin.Left) : TvrExtendedBits();
            origin.TopBits = origin.Adds ? TvrExtendedBits(origin.Top) : TvrExtendedBits();
        }
    }
    return {TvrExtendedBits(Obj->LeftRef()), TvrExtendedBits(Obj->TopRef()),   TvrExtendedBits(Obj->WidthRef()),
            TvrExtendedBits(Obj->HeightRef()), origin.LeftBits,                origin.TopBits};
}

void TvrTXTExport::OwnPlace(const TvrComponent* Obj, Extended& left, Extended& top) const {
    // As AbsPosition sums them, with the parent's part PlaceKey took.
    const TOrigin& origin = FOrigins[0];
    left = origin.Adds ? Obj->Left() + origin.Left : Obj->Left();
    top = origin.Adds ? Obj->Top() + origin.Top : Obj->Top();
    if constexpr (vrChecking) {
        Extended plainLeft, plainTop;
        Obj->AbsPosition(plainLeft, plainTop);
        vrCheck(!vrBytesDiffer(left, plainLeft) && !vrBytesDiffer(top, plainTop), "a text grid object's place");
    }
}

void TvrTXTExport::ExportObject(TvrComponent* Obj) {
    auto* memo = vrClassCast<TvrCustomMemoView>(Obj);
    if (!vrShortcutsOn()) {
        Extended left, top;
        Obj->AbsPosition(left, top);
        FRight = std::max(FRight, left + Obj->Width());
        FBottom = std::max(FBottom, top + Obj->Height());
        if (memo) AddText(memo, nullptr);
        return;
    }
    // Shortcut: while every object so far has the key of the object met at its index on the page
    // before, the right and bottom edges so far are those of the page before (FinishPage takes
    // them); the first object that differs takes the edges up to it and goes on the plain way.
    const TPlaceKey key = PlaceKey(Obj);
    if (FSeenCount == FSeen.size()) FSeen.emplace_back();
    TSeen& seen = FSeen[FSeenCount];
    const bool same = FSeenSame && FSeenCount < FSeenValid && seen.Key == key;
    ++FSeenCount;
    if (!same) {
        if (FSeenSame && FSeenCount > 1) {
            FRight = FSeen[FSeenCount - 2].Right;
            FBottom = FSeen[FSeenCount - 2].Bottom;
        }
        FSeenSame = false;
        Extended left, top;
        OwnPlace(Obj, left, top);
        FRight = std::max(FRight, left + Obj->Width());
        FBottom = std::max(FBottom, top + Obj->Height());
        seen.Key = key;
        seen.Right = FRight;
        seen.Bottom = FBottom;
    }
    if constexpr (vrChecking) {
        Extended left, top;
        Obj->AbsPosition(left, top);
        FPlainRight = std::max(FPlainRight, left + Obj->Width());
        FPlainBottom = std::max(FPlainBottom, top + Obj->Height());
    }
    if (memo) AddText(memo, &key);
}

void TvrTXTExport::AddText(TvrCustomMemoView* memo, const TPlaceKey* key) {
    const TvrFrameTypes sides = memo->Frame()->Typ();
    const TWideStrings& lines = *memo->Memo();
    if (lines.Count() == 0 && sides.Empty()) return;
    if (FCount == FObjects.size()) FObjects.emplace_back();
    TPlaced& placed = FObjects[FCount++];
    // Shortcut (key given): the record's place stays where it was worked out from the same key
    // (the record at this index of the page before is mostly the same object's).
    if (!key || !placed.KeyKnown || !(placed.Key == *key)) {
        if (key) {
            OwnPlace(memo, placed.Left, placed.Top);
            vrCopyExtended(placed.Width, memo->WidthRef());
            vrCopyExtended(placed.Height, memo->HeightRef());
            placed.Key = *key;
        } else {
            memo->AbsPosition(placed.Left, placed.Top);
            placed.Width = memo->Width();
            placed.Height = memo->Height();
        }
        placed.KeyKnown = key != nullptr;
        placed.BoxKnown = false;
    } else if constexpr (vrChecking) {
        Extended left, top;
        memo->AbsPosition(left, top);
        vrCheck(!(vrBytesDiffer(left, placed.Left) | vrBytesDiffer(top, placed.Top) |
                  vrBytesDiffer(memo->WidthRef(), placed.Width) | vrBytesDiffer(memo->HeightRef(), placed.Height)),
                "a text grid object's kept place");
    }
    placed.HAlign = memo->HAlign();
    placed.VAlign = memo->VAlign();
    placed.Sides = sides;
    // Shortcut: the record at this place of the page before keeps the text it was made of (pages
    // of one layout repeat many texts at the same place); an equal text keeps its bytes.
    if (vrShortcutsOn() && placed.Oem == OEMCodepage && SameLines(placed.Source, lines)) {
        if constexpr (vrChecking) vrCheck(placed.Text == GridText(lines), "a text grid object's kept bytes");
        return;
    }
    placed.Oem = OEMCodepage;
    // Shortcut: a text of ASCII characters is its own UTF-8 and its own bytes in both code pages:
    // only the 0x01 characters and the last line end go. The bytes are made while the source is
    // kept, in the same pass.
    WideString& source = placed.Source;
    AnsiString& bytes = placed.Text;
    source.clear();
    bytes.clear();
    bool ascii = vrShortcutsOn(), crInLine = false;
    for (Integer i = 0; i < lines.Count(); ++i) {
        const WideString& line = lines.StringRef(i);
        source.append(line).append(u"\r\n");
        if (!ascii) continue;
        // The line's bytes written in room taken at once (a byte appended at a time was a third
        // of the export's instructions in this routine), a 0x01 written over by the next.
        const size_t at = bytes.size();
        bytes.resize(at + line.size() + 2);
        char* out = bytes.data() + at;
        unsigned units = 0;
        bool cr = false;
        for (const char16_t c : line) {
            units |= c;
            cr |= c == u'\r';
            *out = static_cast<char>(c);
            out += c != 1;
        }
        *out++ = '\r';
        *out++ = '\n';
        bytes.resize(static_cast<size_t>(out - bytes.data()));
        ascii = units < 0x80;
        crInLine = crInLine || cr;
    }
    if (ascii) {
        bytes.resize(bytes.size() >= 2 ? bytes.size() - 2 : 0);
        placed.OneLine = lines.Count() <= 1 && !crInLine;
        if constexpr (vrChecking) vrCheck(bytes == GridText(lines), "a text grid object's ASCII bytes");
        return;
    }
    placed.Text = GridText(lines);
    placed.OneLine = placed.Text.find('\r') == AnsiString::npos;
}

AnsiString TvrTXTExport::GridText(const TWideStrings& lines) const {
    // The lines each ended by CR LF, without the 0x01 characters and the last line end.
    String text = WideToUtf8(lines.Text());
    text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    if (!OEMCodepage)
        for (size_t p; (p = text.find("\xC2\xA0")) != String::npos;) text.replace(p, 2, " ");
    return vrExportBytes(text, OEMCodepage);
}

void TvrTXTExport::CharBox(const TPlaced& obj, Integer& x, Integer& y, Integer& w, Integer& h) const {
    x = vrNearestInteger(ScaleWidth * obj.Left / 7);
    y = vrNearestInteger(ScaleHeight * obj.Top / 8);
    w = vrNearestInteger(ScaleWidth * obj.Width / 7);
    h = vrNearestInteger(ScaleHeight * obj.Height / 8);
}

void TvrTXTExport::DrawObject(TPlaced& obj, const AnsiString& f) {
    // Shortcut: the box worked out for the record while its place and size stay (the scales stay
    // for the export): four divisions saved.
    if (!vrShortcutsOn() || !obj.BoxKnown) {
        CharBox(obj, obj.X, obj.Y, obj.W, obj.H);
        obj.BoxKnown = vrShortcutsOn();
    } else if constexpr (vrChecking) {
        Integer x, y, w, h;
        CharBox(obj, x, y, w, h);
        vrCheck(x == obj.X && y == obj.Y && w == obj.W && h == obj.H, "a text grid object's box");
    }
    Integer x = obj.X, y = obj.Y, w = obj.W, h = obj.H;
    if (Borders && !obj.Sides.Empty()) {
        auto startsFrame = [&](char c) { return c == f[fV] || c == f[fTL] || c == f[fTR]; };
        if (startsFrame(FGrid.At(x + 1, y))) {
            ++x;
            --w;
        } else if (startsFrame(FGrid.At(x - 1, y))) {
            --x;
            ++w;
        }
        auto vertical = [&](Integer col, char top, char bottom) {
            FGrid.Put(col, y, top);
            for (Integer r = y + 1; r < y + h; ++r) FGrid.Put(col, r, f[fV]);
            FGrid.Put(col, y + h, bottom);
        };
        auto horizontal = [&](Integer row, char left, char right) {
            FGrid.Put(x, row, left);
            for (Integer c = x + 1; c < x + w; ++c) FGrid.Put(c, row, f[fH]);
            FGrid.Put(x + w, row, right);
        };
        if (obj.Sides.Contains(ftLeft)) vertical(x, f[fTL], f[fBL]);
        if (obj.Sides.Contains(ftRight)) vertical(x + w, f[fTR], f[fBR]);
        if (obj.Sides.Contains(ftTop)) horizontal(y, f[fTL], f[fTR]);
        if (obj.Sides.Contains(ftBottom)) horizontal(y + h, f[fBL], f[fBR]);
    }
    // The text wrapped to the box's inner columns and rows, its lines ended by CR (the line feeds
    // right after a CR go). Shortcut: a text of one line that fits is its own wrapping.
    if constexpr (vrChecking)
        vrCheck(obj.OneLine == (obj.Text.find('\r') == AnsiString::npos), "a text grid object's one line");
    const bool fits = vrShortcutsOn() && w - 1 > 0 && h - 1 > 0 && obj.Text.size() <= static_cast<size_t>(w - 1) &&
                      obj.OneLine;
    const auto wrap = [&] {
        AnsiString text = WrapTextToWidth(obj.Text, w - 1, h - 1);
        text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == '\r' && b == '\n'; }),
                   text.end());
        return text;
    };
    if constexpr (vrChecking)
        if (fits) vrCheck(wrap() == obj.Text, "a text grid line that fits");
    const AnsiString wrappedText = fits ? AnsiString() : wrap();
    const AnsiString& wrapped = fits ? obj.Text : wrappedText;
    const auto lines = fits ? 1 : static_cast<Integer>(1 + std::count(wrapped.begin(), wrapped.end(), '\r'));
    Integer row = y + 1;
    if (obj.VAlign == TvrVAlign::vaBottom)
        row = y + h - lines;
    else if (obj.VAlign == TvrVAlign::vaCenter)
        row = y + 1 + (h - lines - 1) / 2;
    // Lines beyond the box are clipped to its inner rows.
    size_t start = 0;
    for (Integer i = 0; i < lines; ++i, ++row) {
        const size_t end = fits ? wrapped.size() : std::min(wrapped.find('\r', start), wrapped.size());
        if (row > y && row < y + h)
            FGrid.PutLine(x + 1, row, std::string_view(wrapped).substr(start, end - start), obj.HAlign, w - 1);
        start = end + 1;
    }
}

void TvrTXTExport::JoinFrames(const AnsiString& f) {
    const char V = f[fV], H = f[fH];
    auto isLine = [&](char c) { return c == V || c == H; };
    auto isFrame = [&](char c) { return f.find(c) != AnsiString::npos; };
    auto isJoint = [&](char c) { return f.find(c, fTL) != AnsiString::npos; };
    for (Integer row = 0; row < FGrid.Rows; ++row)
        for (Integer col = 0; col < FGrid.Cols; ++col) {
            if (!isJoint(FGrid.At(col, row))) continue;
            const char L = FGrid.At(col - 1, row), R = FGrid.At(col + 1, row), U = FGrid.At(col, row - 1),
                       D = FGrid.At(col, row + 1);
            const int joint = TxtJoints[(R == H) * 8 + (L == H) * 4 + (U == V) * 2 + (D == V)];
            char c = 0;
            // A line that ends at the joint, or runs through it with no other frame beside it, goes on.
            if (!isLine(L) && !isLine(R) && isLine(U) != isLine(D)) c = V;
            else if (!isLine(U) && !isLine(D) && isLine(L) != isLine(R)) c = H;
            else if (!isFrame(R) && !isFrame(L) && U == V && D == V) c = V;
            else if (R == H && L == H && !isFrame(U) && !isFrame(D)) c = H;
            else if (joint >= 0) c = f[static_cast<size_t>(joint)];
            if (c) FGrid.Put(col, row, c);
        }
}

void TvrTXTExport::WritePage() {
    // Shortcut: a row holds blanks alone before and after the columns written to it (From to To),
    // and only those are looked at; the plain road looks at the whole row.
    const bool extents = vrShortcutsOn();
    const Integer width = FGrid.Cols;
    // The row's end trimmed of blanks and control characters.
    const auto rowEnd = [&](Integer row) {
        const auto trimmed = [begin = FGrid.Row(row)](Integer end) {
            while (end > 0 && static_cast<unsigned char>(begin[end - 1]) <= ' ') --end;
            return end;
        };
        if (!extents) return trimmed(width);
        if constexpr (vrChecking)
            vrCheck(trimmed(FGrid.To[static_cast<size_t>(row)]) == trimmed(width), "a text grid row's end");
        return trimmed(FGrid.To[static_cast<size_t>(row)]);
    };
    // The lead columns blank in every row go (unless LeadSpaces): the blanks of each row are
    // counted as far as the cut found so far.
    Integer cut = LeadSpaces ? 0 : width;
    for (Integer row = 0; row < FGrid.Rows && cut > 0; ++row) {
        const auto blanks = [begin = FGrid.Row(row), cut](Integer lead) {
            while (lead < cut && begin[lead] == ' ') ++lead;
            return lead;
        };
        if (!extents) {
            cut = blanks(0);
        } else if (FGrid.To[static_cast<size_t>(row)] > 0) {
            const Integer lead = blanks(std::min(cut, FGrid.From[static_cast<size_t>(row)]));
            if constexpr (vrChecking) vrCheck(lead == blanks(0), "a text grid row's lead blanks");
            cut = lead;
        }
    }
    // The lines go straight into the file's buffer, which takes a whole page past its block.
    TvrExportOut& out = FFile->Out();
    for (Integer row = 0; row < FGrid.Rows; ++row) {
        const Integer end = rowEnd(row);
        if (end > cut) {
            out.Put(FGrid.Row(row) + cut, static_cast<size_t>(end - cut));
            out.Put("\r\n");
            MaxWidth = std::max(MaxWidth, end - cut);
            ++LinesCount;
        } else if (EmptyLines) {
            out.Put("\r\n");
        }
    }
    out.FlushWhenFull();
}

void TvrTXTExport::FinishPage(TvrComponent*, Integer) {
    FSeenValid = FSeenCount;
    if (FSeenSame && FSeenCount > 0) {
        FRight = FSeen[FSeenCount - 1].Right;
        FBottom = FSeen[FSeenCount - 1].Bottom;
    }
    if constexpr (vrChecking)
        if (vrShortcutsOn())
            vrCheck(!vrBytesDiffer(FRight, FPlainRight) && !vrBytesDiffer(FBottom, FPlainBottom),
                    "a text grid page's right and bottom edges");
    if (!FFile || std::uncaught_exceptions() > 0) return;
    const bool shortcuts = vrShortcutsOn();
    const auto before = [](const TPlaced& a, const TPlaced& b) {
        if (a.Top != b.Top) return a.Top < b.Top;
        if (a.Left != b.Left) return a.Left < b.Left;
        return a.Text.size() < b.Text.size();
    };
    // Pages usually come in reading order already; moving the records is the costly part.
    const auto first = FObjects.begin(), last = first + static_cast<std::ptrdiff_t>(FCount);
    if (!shortcuts || !std::is_sorted(first, last, before)) std::stable_sort(first, last, before);
    FGrid.Reset(std::max<Integer>(0, vrNearestInteger(ScaleWidth * FRight / 7) + 10),
                std::max<Integer>(0, vrNearestInteger(ScaleHeight * FBottom / 8) + 2), shortcuts);
    const AnsiString frames = FrameSet();
    for (auto obj = first; obj != last; ++obj) DrawObject(*obj, frames);
    if (Borders) JoinFrames(frames);
    WritePage();
    if (PageBreaks) Write("\x0C");
}

void TvrTXTExport::Finish() {
    if (FFile && std::uncaught_exceptions() == 0 && !PageBreaks && !IsPreview) Write("\x0C");
    std::unique_ptr<TvrExportFile> file = std::move(FFile);
    if (!file || std::uncaught_exceptions() > 0) return;
    file->Commit();
    if (PrintAfter && !IsPreview) PrintAfterExport(FTarget);
}

void TvrTXTExport::BuildInitString() {
    AnsiString init;
    if (SelectedType >= 0 && SelectedType < static_cast<Integer>(PrinterTypes.size()))
        for (const TvrTXTPrinterCommand& command : PrinterTypes[static_cast<size_t>(SelectedType)].Commands)
            init += command.Enabled ? command.On : command.Off;
    InitString = init;
}

void TvrTXTExport::PrintAfterExport(const String& fileName) {
    if (!PrintAfter || !GetPrinters().PhysicalPrintersFound()) return;
    if (PrinterDialog) {
        TvrPrnInit dialog(this);
        if (dialog.ShowModal() != mrOk) return;
        Copies = dialog.Copies();
    }
    BuildInitString();
    // The printed copy begins with the InitString built now, in place of the one Start wrote;
    // the user's file stays as it was written.
    const String copy = GetTempFile();
    const TScopeExit removeCopy([&copy] { DeleteFile(copy); });
    {
        TFileStream in(fileName, fmOpenRead | fmShareDenyNone);
        const Int64 skip = std::min<Int64>(static_cast<Int64>(FWrittenInit.size()), in.Size());
        String body(static_cast<size_t>(in.Size() - skip), '\0');
        in.Seek(skip, TSeekOrigin::soBeginning);
        if (!body.empty()) in.ReadBuffer(body.data(), static_cast<Int64>(body.size()));
        TFileStream out(copy, fmCreate);
        const String data = InitString + body;
        if (!data.empty()) out.WriteBuffer(data.data(), static_cast<Int64>(data.size()));
    }
    for (Integer i = 0; i < Copies; ++i) vrSendRawFile(fileName, copy);
}
