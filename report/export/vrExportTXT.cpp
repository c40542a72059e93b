// The text-grid export: placing text objects on the character grid, frames and their joints,
// writing the lines, and printing after the export.
#include "report/export/vrExportTXT.h"

#include "classes/MetaBuilder.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrrcExports.h"
#include "report/vrClassReport.h"
#include "report/vrPrinter.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/ScopeGuards.h"
#include "rtl/Streams.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string_view>

namespace {

const char TxtAsciiFrames[] = "|-+++++++++";
const char TxtOemFrames[] = "\xB3\xC4\xDA\xBF\xC0\xD9\xC1\xC3\xC2\xB4\xC5";

// Positions (0-based) in a frame set.
enum { fV, fH, fTL, fTR, fBL, fBR, fBottomTee, fLeftTee, fTopTee, fRightTee, fCross };

// The number of bytes of text[0, n) that end on a character boundary of the 8-bit code page.
size_t WholeChars(std::string_view text, size_t n) {
    size_t i = 0;
    while (i < n) {
        const size_t step = IsLeadByte(static_cast<Byte>(text[i])) && i + 1 < text.size() ? 2 : 1;
        if (i + step > n) break;
        i += step;
    }
    return i;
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
        if (length == 0) length = w; // a double-byte character wider than the line
        result.append(text, pos, length);
        result += "\r\n";
        pos += length;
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
    vrLoadExportStrings();
    ShowDialog = true;
    FilterDescription = GetResourceStringById(8801);
    DefaultExtension = GetResourceStringById(8802);
    PrinterTypes = vrDefaultTXTPrinterTypes();
}

String TvrTXTExport::GetDescription() {
    return GetResources().GetString("TextExport");
}

AnsiString TvrTXTExport::FrameSet() const {
    const AnsiString custom = AnsiFromUtf8(CustomFrameSet);
    // A set too short to hold every piece is not read past its end: the built-in sets serve.
    if (custom.size() >= 11) return custom.substr(0, 11);
    return Pseudogrpahic ? AnsiString(TxtOemFrames, 11) : AnsiString(TxtAsciiFrames, 11);
}

void TvrTXTExport::Write(const AnsiString& bytes) {
    if (FFile && !bytes.empty()) FFile->Put(bytes.data(), bytes.size());
}

bool TvrTXTExport::Start() {
    FTarget = vrExportTarget(*this);
    if (FTarget.empty()) return false;
    FFile = std::make_unique<TvrExportFile>(FTarget);
    FWrittenInit = IsPreview ? AnsiString() : AnsiString(InitString);
    Write(FWrittenInit);
    return true;
}

void TvrTXTExport::StartPage(TvrComponent*, Integer) {
    FRight = FBottom = 0;
    MaxWidth = LinesCount = 0;
    FCount = 0;
}

void TvrTXTExport::ExportObject(TvrComponent* Obj) {
    Extended left, top;
    Obj->AbsPosition(left, top);
    FRight = std::max(FRight, left + Obj->Width());
    FBottom = std::max(FBottom, top + Obj->Height());
    auto* memo = vrClassCast<TvrCustomMemoView>(Obj);
    if (!memo) return;
    const TvrFrameTypes sides = memo->Frame()->Typ();
    const TWideStrings& lines = *memo->Memo();
    if (lines.Count() == 0 && sides.Empty()) return;
    if (FCount == FObjects.size()) FObjects.emplace_back();
    TPlaced& placed = FObjects[FCount++];
    placed.Left = left;
    placed.Top = top;
    placed.Width = Obj->Width();
    placed.Height = Obj->Height();
    placed.HAlign = memo->HAlign();
    placed.VAlign = memo->VAlign();
    placed.Sides = sides;
    // The text as the memo gives it (each line ended by CR LF); the bytes made of the same text
    // for the record before stay.
    // (Compared line by line with the kept text, made only when it differs.)
    WideString& source = placed.Source;
    if (placed.Oem == OEMCodepage) {
        size_t at = 0;
        Integer i = 0;
        for (; i < lines.Count(); ++i) {
            const WideString& line = lines.StringRef(i);
            if (source.size() - at < line.size() + 2 || source.compare(at, line.size(), line) != 0 ||
                source[at + line.size()] != u'\r' || source[at + line.size() + 1] != u'\n')
                break;
            at += line.size() + 2;
        }
        if (i == lines.Count() && at == source.size()) return;
    }
    source.clear();
    for (Integer i = 0; i < lines.Count(); ++i) {
        source += lines.StringRef(i);
        source += u"\r\n";
    }
    placed.Oem = OEMCodepage;
    // A text of ASCII characters is its own UTF-8 and its own bytes in both code pages: only the
    // 0x01 characters and the last line end go.
    char16_t high = 0;
    for (const char16_t c : source) high |= c;
    if (high < 0x80) {
        AnsiString& bytes = placed.Text;
        bytes.resize(source.size());
        size_t n = 0;
        for (const char16_t c : source)
            if (c != 1) bytes[n++] = static_cast<char>(c);
        if (n >= 2 && bytes[n - 2] == '\r' && bytes[n - 1] == '\n')
            n -= 2;
        else if (n > 0 && (bytes[n - 1] == '\n' || bytes[n - 1] == '\r'))
            --n;
        bytes.resize(n);
        return;
    }
    String text = WideToUtf8(source);
    text.erase(std::remove(text.begin(), text.end(), '\x01'), text.end());
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0)
        text.resize(text.size() - 2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!OEMCodepage)
        for (size_t p; (p = text.find("\xC2\xA0")) != String::npos;) text.replace(p, 2, " ");
    // Both code pages keep ASCII as it is: only other texts go through the converter.
    const bool ascii = vrAsciiText(text);
    placed.Text = ascii ? std::move(text) : OEMCodepage ? CharToOem(text) : AnsiFromUtf8(text);
}

char TvrTXTExport::Cell(Integer col, Integer row) const {
    if (col < 0 || row < 0 || col >= FWidth || row >= FHeight) return ' ';
    return FGrid[static_cast<size_t>(row) * static_cast<size_t>(FWidth) + static_cast<size_t>(col)];
}

void TvrTXTExport::SetCell(Integer col, Integer row, char c) {
    if (col < 0 || row < 0 || col >= FWidth || row >= FHeight) return;
    FGrid[static_cast<size_t>(row) * static_cast<size_t>(FWidth) + static_cast<size_t>(col)] = c;
    Touch(static_cast<size_t>(row), col, col + 1);
}

void TvrTXTExport::PutChars(Integer col, Integer row, const char* line, size_t length) {
    if (row < 0 || row >= FHeight) return;
    // Offsets in 64 bits: col + length cannot overflow.
    const long long from = std::max<long long>(0, -static_cast<long long>(col)),
                    to = std::min<long long>(static_cast<long long>(length), static_cast<long long>(FWidth) - col);
    if (from >= to) return;
    std::memcpy(FGrid.data() + static_cast<size_t>(row) * static_cast<size_t>(FWidth) + static_cast<size_t>(col + from),
                line + from, static_cast<size_t>(to - from));
    Touch(static_cast<size_t>(row), static_cast<Integer>(col + from), static_cast<Integer>(col + to));
}

void TvrTXTExport::PutAligned(Integer col, Integer row, const char* line, size_t length, TvrHAlign align,
                              Integer width) {
    if (row < 0 || row >= FHeight) return;
    const auto r = static_cast<size_t>(row);
    // Mostly a line on the left of a box wholly within the row: the bytes, then blanks to the
    // width (not written where the row is still blank, outside the columns written to it).
    if (align == haLeft && col >= 0 && static_cast<long long>(length) < width &&
        static_cast<long long>(col) + width <= FWidth) {
        char* at = FGrid.data() + r * static_cast<size_t>(FWidth) + static_cast<size_t>(col);
        const bool blank = col + width <= FRowFrom[r] || col >= FRowTo[r];
        std::memcpy(at, line, length);
        if (!blank) std::memset(at + length, ' ', static_cast<size_t>(width) - length);
        Touch(r, col, col + width);
        return;
    }
    // The line padded as the alignment asks: lead blanks (right: to the width; centred: half the
    // width less half the length), the bytes, then blanks to the width.
    const auto n = static_cast<long long>(length);
    long long lead = 0, total = width;
    if (align == haRight)
        lead = width - n;
    else if (align == haCenter) {
        lead = std::max<long long>(0, width / 2 - n / 2);
        total = std::max<long long>(lead + n, width);
    }
    // Offsets in 64 bits: col + total cannot overflow.
    const long long from = std::max<long long>(0, -static_cast<long long>(col)),
                    to = std::min<long long>(total, static_cast<long long>(FWidth) - col);
    if (from >= to) return;
    char* begin = FGrid.data() + static_cast<size_t>(row) * static_cast<size_t>(FWidth);
    // Blanks are not written where the row is still blank (outside the columns written to it).
    const bool blank = col + to <= FRowFrom[r] || col + from >= FRowTo[r];
    const auto fill = [&](long long a, long long b) {
        if (a < b && !blank) std::memset(begin + (col + a), ' ', static_cast<size_t>(b - a));
    };
    const long long textFrom = std::max(from, lead), textTo = std::min(to, lead + n);
    fill(from, std::min(to, lead));
    if (textFrom < textTo)
        std::memcpy(begin + (col + textFrom), line + (textFrom - lead), static_cast<size_t>(textTo - textFrom));
    fill(std::max(from, lead + n), to);
    Touch(r, static_cast<Integer>(col + from), static_cast<Integer>(col + to));
}

void TvrTXTExport::DrawObject(const TPlaced& obj, const AnsiString& f) {
    Integer x = vrNearestInteger(ScaleWidth * obj.Left / 7), y = vrNearestInteger(ScaleHeight * obj.Top / 8);
    Integer w = vrNearestInteger(ScaleWidth * obj.Width / 7), h = vrNearestInteger(ScaleHeight * obj.Height / 8);
    if (Borders && !obj.Sides.Empty()) {
        auto startsFrame = [&](char c) { return c == f[fV] || c == f[fTL] || c == f[fTR]; };
        if (startsFrame(Cell(x + 1, y))) {
            ++x;
            --w;
        } else if (startsFrame(Cell(x - 1, y))) {
            --x;
            ++w;
        }
        auto vertical = [&](Integer col, char top, char bottom) {
            SetCell(col, y, top);
            for (Integer r = y + 1; r < y + h; ++r) SetCell(col, r, f[fV]);
            SetCell(col, y + h, bottom);
        };
        auto horizontal = [&](Integer row, char left, char right) {
            SetCell(x, row, left);
            for (Integer c = x + 1; c < x + w; ++c) SetCell(c, row, f[fH]);
            SetCell(x + w, row, right);
        };
        if (obj.Sides.Contains(ftLeft)) vertical(x, f[fTL], f[fBL]);
        if (obj.Sides.Contains(ftRight)) vertical(x + w, f[fTR], f[fBR]);
        if (obj.Sides.Contains(ftTop)) horizontal(y, f[fTL], f[fTR]);
        if (obj.Sides.Contains(ftBottom)) horizontal(y + h, f[fBL], f[fBR]);
    }
    // A text of one line that fits is its own wrapping.
    const bool fits = w - 1 > 0 && h - 1 > 0 && obj.Text.size() <= static_cast<size_t>(w - 1) &&
                      obj.Text.find('\r') == AnsiString::npos;
    AnsiString wrappedText;
    if (!fits) {
        wrappedText = WrapTextToWidth(obj.Text, w - 1, h - 1);
        // The line feeds right after a CR go (the line ends read below are CRs), in one pass.
        size_t to = 0;
        for (size_t from = 0; from < wrappedText.size(); ++from) {
            wrappedText[to++] = wrappedText[from];
            if (wrappedText[from] == '\r')
                while (from + 1 < wrappedText.size() && wrappedText[from + 1] == '\n') ++from;
        }
        wrappedText.resize(to);
    }
    const AnsiString& wrapped = fits ? obj.Text : wrappedText;
    // A text that fits is one line (it holds no CR).
    const auto lines =
        fits ? Integer{1} : static_cast<Integer>(1 + std::count(wrapped.begin(), wrapped.end(), '\r'));
    Integer r0 = y;
    if (obj.VAlign == vaBottom)
        r0 = y + h - lines - 1;
    else if (obj.VAlign == vaCenter)
        r0 = y + (h - lines - 1) / 2;
    size_t start = 0;
    for (Integer i = 0; i < lines; ++i) {
        const size_t end = fits ? wrapped.size() : std::min(wrapped.find('\r', start), wrapped.size());
        const Integer row = r0 + 1 + i;
        // Lines beyond the box are clipped to its inner rows.
        if (row > y && row < y + h) {
            const Integer width = w - 1;
            const size_t length = end - start;
            if (static_cast<Integer>(length) >= width)
                PutChars(x + 1, row, wrapped.data() + start, length);
            else
                PutAligned(x + 1, row, wrapped.data() + start, length, obj.HAlign, width);
        }
        start = end + 1;
    }
}

void TvrTXTExport::JoinFrames(const AnsiString& f) {
    const char V = f[fV], H = f[fH];
    auto isLine = [&](char c) { return c == V || c == H; };
    auto isFrame = [&](char c) { return f.find(c) != AnsiString::npos; };
    auto isJoint = [&](char c) {
        const size_t p = f.find(c, fTL);
        return p != AnsiString::npos && p >= static_cast<size_t>(fTL);
    };
    for (Integer row = 0; row < FHeight; ++row)
        for (Integer col = 0; col < FWidth; ++col) {
            if (!isJoint(Cell(col, row))) continue;
            const char L = Cell(col - 1, row), R = Cell(col + 1, row), U = Cell(col, row - 1), D = Cell(col, row + 1);
            char c = 0;
            if (!isLine(L) && !isLine(R) && !isLine(U) && isLine(D)) c = V;
            else if (!isLine(L) && !isLine(R) && !isLine(D) && isLine(U)) c = V;
            else if (!isLine(L) && !isLine(U) && !isLine(D) && isLine(R)) c = H;
            else if (!isLine(R) && !isLine(U) && !isLine(D) && isLine(L)) c = H;
            else if (!isFrame(R) && !isFrame(L) && U == V && D == V) c = V;
            else if (R == H && L == H && !isFrame(U) && !isFrame(D)) c = H;
            else if (R == H && L == H && U == V && D == V) c = f[fCross];
            else if (R == H && L == H && D == V && U != V) c = f[fTopTee];
            else if (R == H && L == H && U == V && D != V) c = f[fBottomTee];
            else if (U == V && D == V && R == H && L != H) c = f[fLeftTee];
            else if (U == V && D == V && L == H && R != H) c = f[fRightTee];
            else if (R == H && L != H && D == V && U != V) c = f[fTL];
            else if (R == H && L != H && U == V && D != V) c = f[fBL];
            else if (R != H && L == H && U == V && D != V) c = f[fBR];
            else if (R != H && L == H && D == V && U != V) c = f[fTR];
            if (c) SetCell(col, row, c);
        }
}

void TvrTXTExport::WritePage() {
    Integer cut = 0;
    if (!LeadSpaces) {
        // Each row's blanks are counted only as far as the cut found so far.
        // A row is blank before its written columns (and a row none wrote all through).
        cut = FWidth;
        for (Integer row = 0; row < FHeight && cut > 0; ++row) {
            if (FRowTo[static_cast<size_t>(row)] == 0) continue;
            const char* begin = FGrid.data() + static_cast<size_t>(row) * static_cast<size_t>(FWidth);
            Integer lead = std::min(cut, FRowFrom[static_cast<size_t>(row)]);
            while (lead < cut && begin[lead] == ' ') ++lead;
            cut = lead;
        }
    }
    AnsiString& out = FPageText;
    out.clear();
    for (Integer row = 0; row < FHeight; ++row) {
        const char* begin = FGrid.data() + static_cast<size_t>(row) * static_cast<size_t>(FWidth);
        // Past the row's written columns there are only blanks.
        auto length = static_cast<size_t>(FRowTo[static_cast<size_t>(row)]);
        // Eight trailing bytes at a time while all are control characters or blanks (no byte has
        // its high bit set, nor gets it by adding 0x5F), then byte by byte.
        for (std::uint64_t bytes; length >= 8; length -= 8) {
            std::memcpy(&bytes, begin + length - 8, 8);
            if ((bytes & 0x8080808080808080u) != 0 || ((bytes + 0x5F5F5F5F5F5F5F5Fu) & 0x8080808080808080u) != 0) break;
        }
        while (length > 0 && static_cast<unsigned char>(begin[length - 1]) <= 32) --length;
        const size_t from = std::min(length, static_cast<size_t>(cut));
        if (length > from) {
            out.append(begin + from, length - from);
            out += "\r\n";
            MaxWidth = std::max(MaxWidth, static_cast<Integer>(length - from));
            ++LinesCount;
        } else if (EmptyLines) {
            out += "\r\n";
        }
    }
    Write(out);
}

void TvrTXTExport::FinishPage(TvrComponent*, Integer) {
    // The grid is left blank after each page, even one an error ends (only the columns written
    // are blanked again): it is made afresh only when its size changes.
    bool drawing = false;
    const TScopeExit clear([this, &drawing] {
        FCount = 0;
        if (!drawing) return;
        for (size_t row = 0; row < FRowTo.size(); ++row)
            if (FRowTo[row] > FRowFrom[row])
                std::memset(FGrid.data() + row * static_cast<size_t>(FWidth) + static_cast<size_t>(FRowFrom[row]), ' ',
                            static_cast<size_t>(FRowTo[row] - FRowFrom[row]));
        FGridBlank = true;
    });
    if (!FFile || std::uncaught_exceptions() > 0) return;
    const auto before = [](const TPlaced& a, const TPlaced& b) {
        if (a.Top != b.Top) return a.Top < b.Top;
        if (a.Left != b.Left) return a.Left < b.Left;
        return a.Text.size() < b.Text.size();
    };
    // Pages usually come in reading order already; moving the records is the costly part.
    const auto first = FObjects.begin(), last = first + static_cast<std::ptrdiff_t>(FCount);
    if (!std::is_sorted(first, last, before)) std::stable_sort(first, last, before);
    FWidth = std::max<Integer>(0, vrNearestInteger(ScaleWidth * FRight / 7) + 10);
    FHeight = std::max<Integer>(0, vrNearestInteger(ScaleHeight * FBottom / 8) + 2);
    const size_t cells = static_cast<size_t>(FWidth) * static_cast<size_t>(FHeight);
    if (!FGridBlank || FGrid.size() != cells) FGrid.assign(cells, ' ');
    FGridBlank = false;
    FRowFrom.assign(static_cast<size_t>(FHeight), FWidth);
    FRowTo.assign(static_cast<size_t>(FHeight), 0);
    drawing = true;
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

void TvrTXTExport::PrintRawFile(const String& fileName) {
    vrSendRawFile(fileName, fileName);
}
