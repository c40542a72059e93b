// The RTF export's cells and rows: the colour and font tables' entries, a text cell with its
// head, markup and shortcuts, a picture cell, the borders, a row's definition and a row of the
// matrix as a table row.
#include "report/export/vrExportRTFDocument.h"

#include "gui/Bitmap.h"
#include "gui/Metafile.h"
#include "report/vrHTMLTags.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"
#include "rtl/Format.h"

namespace vrRTF {

// The result counts from 1, because Write opens the table with "{\colortbl;" and that empty first
// entry takes the number 0: the first colour gathered is 1. A new colour is appended on the spot,
// so each colour has to be asked for once before Write puts the table out. GatherTables does that,
// and a colour that first came up later would get a number the written table lacks.
Integer TRTFDocument::ColorIndex(TColor color) {
    const TColorRef rgb = ColorToRGB(color) & 0xFFFFFF; // the table names red, green and blue only
    const auto known = std::find(FColors.begin(), FColors.end(), rgb);
    if (known != FColors.end()) return static_cast<Integer>(known - FColors.begin()) + 1;
    FColors.push_back(rgb);
    return static_cast<Integer>(FColors.size());
}

// Counts from 0, unlike the colours, since the font table has no empty first entry. The name alone
// is the key, and the charset stored is that of the first style to bring the name. FFonts and
// FCharsets grow together, as Write reads both at the same index.
Integer TRTFDocument::FontIndex(const String& name, Integer charset) {
    auto it = std::find(FFonts.begin(), FFonts.end(), name);
    if (it != FFonts.end()) return static_cast<Integer>(it - FFonts.begin());
    FFonts.push_back(name);
    FCharsets.push_back(charset);
    return static_cast<Integer>(FFonts.size()) - 1;
}

void TRTFDocument::PutBorders(TvrExportBytes& out, const TvrIEMStyle& style) {
    const TvrTextLook& f = style.Look;
    // Twenty twips to the point: a frame width of 0.5 gives 10, a width of 1 gives 20. The colour
    // is looked up even for a style without a framed side, which changes no number, as
    // GatherTables has asked for it already.
    const Integer width = vrNearestInteger(style.FrameWidth() * 20), color = ColorIndex(f.FrameColor);
    const char* const kind =
        f.FrameStyle == fsDouble ? "\\brdrdb" : f.FrameStyle == fsSolid ? "" : "\\brdrdashsm";
    const std::pair<TvrFrameType, const char*> sides[] = {
        {ftTop, "\\clbrdrt"}, {ftLeft, "\\clbrdrl"}, {ftBottom, "\\clbrdrb"}, {ftRight, "\\clbrdrr"}};
    for (const auto& [side, word] : sides) {
        if (!f.FrameSides.Contains(side)) continue;
        out.Put(word);
        out.Put("\\brdrs\\brdrw");
        out.Put(width);
        out.Put("\\brdrcf");
        out.Put(color);
        out.Put(kind);
    }
}

// Opens the cell's group with "{", which the "\cell}" after the text closes. The size is in half
// points, the unit of "\fs", so callers with a font size in points pass it doubled.
String TRTFDocument::CellHead(const TvrIEMStyle& style, Integer size, bool paragraph) {
    const TvrTextLook& look = style.Look;
    TvrExportBytes head;
    head.Put(look.HAlign == TvrHAlign::haRight    ? "\\qr{\\f"
                  : look.HAlign == TvrHAlign::haCenter ? "\\qc{\\f"
                  : look.HAlign == TvrHAlign::haBlock  ? "\\qj{\\f"
                                            : "\\ql{\\f");
    head.Put(FontIndex(look.FontName, look.FontCharset));
    head.Put("\\fs");
    head.Put(size);
    if (look.FontStyle.Contains(fsItalic)) head.Put("\\i");
    if (look.FontStyle.Contains(fsBold)) head.Put("\\b");
    if (look.FontStyle.Contains(fsUnderline)) head.Put("\\ul");
    head.Put("\\cf");
    head.Put(ColorIndex(look.FontColor));
    if (paragraph) {
        // The character spacing in twips, written in two units: "\expnd" counts quarter points,
        // which are 5 twips each, and "\expndtw" twips. A CharSpacing of 2 gives e = 30, so
        // "\expnd6\expndtw30". In the list below, the minus sign is part of the word "\sl-", since
        // RTF takes a negative line spacing as an exact height; the value after it must therefore
        // not be negative itself.
        const Integer e = vrNearestInteger(look.CharSpacing * 15);
        const std::pair<const char*, Integer> words[] = {
            {"\\sb", std::max<Integer>(vrNearestInteger((look.GapY + look.LineSpacing - 1) * TwipsPerUnit), 0)},
            {"\\li", vrNearestInteger(look.GapX / 2 * 15.05)},
            {"\\fi", vrNearestInteger(look.ParagraphGap * 15.05)}, {"\\expnd", e / 5}, {"\\expndtw", e},
            {"\\sl-", vrNearestInteger((look.LineSpacing - style.FontHeight) * TwipsPerUnit * 0.98)}};
        for (const auto& [word, value] : words) {
            head.Put(word);
            head.Put(value);
        }
        head.Put(look.WordBreak ? "\\slmult0\\hyphauto1\\hyphcaps1" : "\\slmult0");
    }
    // This space ends the last control word and is not part of the text. Without it, a text that
    // begins with a digit or a letter would be read as part of that word.
    head.Put(' ');
    return String(head.View());
}

// Keeps one head for each style and paragraph flag. The key holds the style's address, so the
// styles have to stay in place and unchanged while FHeads is in use. Only heads at the style's own
// font size belong here: the head of an empty text depends on the row's height and is made each
// time.
const String& TRTFDocument::KeptHead(const TvrIEMStyle& style, bool paragraph) {
    const std::pair<const TvrIEMStyle*, bool> key(&style, paragraph);
    auto known = FHeads.find(key);
    if (known == FHeads.end())
        known = FHeads.emplace(key, CellHead(style, style.FontSize() * 2, paragraph)).first;
    if constexpr (vrChecking)
        vrCheck(known->second == CellHead(style, style.FontSize() * 2, paragraph),
                "an RTF cell head kept by style");
    return known->second;
}

void TRTFDocument::PutTextCell(TvrExportBytes& out, const TvrIEMStyle& style, bool markup, const TvrRTFText& text,
                 Extended rowHeight) {
    const TvrTextLook& look = style.Look;
    // The buffer may already hold the row's earlier cells, so the search for a paragraph end at
    // the bottom starts here and leaves them alone.
    const size_t cellAt = out.Size();
    // The paragraph part goes with a text part that holds a non-blank: markup always ends in a
    // control word; plain text encodes a non-blank as one.
    bool paragraph = markup;
    for (size_t i = 0; i < text.Length && !paragraph; ++i)
        paragraph = (text.Narrow ? UnitOf<true>(text.Bytes, i) : UnitOf<false>(text.Bytes, i)) != u' ';
    // An empty cell still has a paragraph, whose font could stretch a low row. Its size therefore
    // follows the row: 150 twips give "\fs10" (5 points), and from 300 twips on it stays at 20 (10
    // points).
    if (text.Length == 0)
        out.Put(CellHead(style, std::min<Integer>(vrNearestInteger(rowHeight) / 15, 20), paragraph));
    else if (vrShortcutsOn())
        out.Put(KeptHead(style, paragraph));
    else
        out.Put(CellHead(style, style.FontSize() * 2, paragraph));
    const size_t textAt = out.Size();
    if (markup) {
        // The text escaped, the units from 128 left as they are (the tags count in these units).
        WideString escaped(6 * text.Length, u'\0');
        // Six units for each source unit are enough: the longest escape here is a CR that becomes
        // "\line" and the CR itself. The string is then cut back to what was written.
        escaped.resize(static_cast<size_t>(EscapedInto(escaped.data(), text) - escaped.data()));
        // ExpandTags works on a copy, because the loop below takes its characters out of the
        // escaped text by the tags' source positions and needs that text whole.
        WideString stripped = escaped;
        TvrHTMLTagsList tags;
        tags.SetDefaults(look.FontColor, style.FontSize(), look.FontStyle);
        tags.ExpandTags(stripped);
        bool bold = false, italic = false, underline = false;
        TColor current = look.Fill;
        for (Integer l = 0; l < tags.ItemCount(); ++l) {
            TvrHTMLTags* line = tags.GetItem(l);
            for (Integer i = 0; i < line->ItemCount(); ++i) {
                const TvrHTMLTag& tag = *line->GetItem(i);
                const bool b = tag.StyleSet.Contains(fsBold), it = tag.StyleSet.Contains(fsItalic),
                           u = tag.StyleSet.Contains(fsUnderline);
                // A switch is written only where a flag differs from the character before, also
                // across the tags' lines. Bold off, on, on, off for x, y, z, w comes out as "x\b
                // yz\b0 w". The space ends the control word and does not print.
                if (b != bold) out.Put(b ? "\\b " : "\\b0 ");
                if (it != italic) out.Put(it ? "\\i " : "\\i0 ");
                if (u != underline) out.Put(u ? "\\ul " : "\\ul0 ");
                bold = b;
                italic = it;
                underline = u;
                if (tag.TagColor != current) {
                    out.Put("\\cf");
                    out.Put(ColorIndex(tag.TagColor));
                    out.Put(' ');
                    current = tag.TagColor;
                }
                // The tag's character, escaped already: a unit from 128 still to be encoded.
                const auto at = static_cast<size_t>(tag.SourcePos - 1);
                // SourcePos counts from 1. A position of 0 wraps round to a huge unsigned number,
                // so this one test skips it together with positions past the end.
                if (at >= escaped.size()) continue;
                if (escaped[at] < 128)
                    out.Put(static_cast<char>(escaped[at]));
                else
                    out.Advance(WideUnitInto(out.Room(12), escaped[at]));
            }
        }
        out.Put("\\plain");
    } else {
        out.Advance(EscapedInto(out.Room(12 * text.Length), text));
    }
    const bool lineBreak = std::memchr(out.Data() + textAt, '\r', out.Size() - textAt) != nullptr;
    out.Put("\\cell}");
    // Only the text can hold a line break (the head is control words).
    if (lineBreak)
        for (size_t p; (p = out.Find("\\par\r\n\\cell", cellAt)) != String::npos;) out.Erase(p, 6);
}

// The plain way to a text cell, straight from the matrix's object. PutObjectCell falls back on it
// and checks its shortcuts against it. GatherTables also calls it with a buffer it throws away,
// just for the colours and fonts that the cell asks for.
void TRTFDocument::PutRecordCell(TvrExportBytes& out, Integer index, Extended rowHeight) {
    const TvrIEMObject& obj = *FMatrix.ObjectByIndex(index);
    const WideString text = Utf8ToWide(obj.Text());
    PutTextCell(out, *obj.CellStyle, obj.HtmlMarkup, TextOf(text), rowHeight);
}

void TRTFDocument::PutObjectCell(TvrExportBytes& out, Integer column, Integer index, const TvrIEMCell& cell,
                   const TvrIEMStyle& style, Extended rowHeight) {
    // The shortcut reads the characters in the matrix's store and needs a text without markup
    // there; otherwise the cell is made from its object.
    if (!vrShortcutsOn() || !cell.Chars || cell.HtmlMarkup) {
        PutRecordCell(out, index, rowHeight);
        return;
    }
    const size_t at = out.Size();
    // One finished cell is kept for each column, which pays where a column repeats a value down
    // the rows. The match is by style, address and length of the stored characters, not by their
    // content.
    TKeptCell& kept = FKeptCells[static_cast<size_t>(column)];
    // The kept line passed the tests below when it was kept.
    if (kept.Style == &style && kept.Line.Chars == cell.Chars && kept.Line.Length == cell.Length) {
        out.Put(kept.Line.Bytes);
    } else {
        // A wide line is not ASCII, and may hold a surrogate.
        bool surrogate = false;
        // The mask catches both halves of a surrogate pair, D800 to DFFF: DE00 & F800 is D800,
        // while E000 & F800 stays E000. A line with one is encoded from the object's text instead,
        // and is not kept.
        for (size_t i = 0; !cell.Narrow && i < cell.Length; ++i)
            surrogate |= (UnitOf<false>(cell.Chars, i) & 0xF800) == 0xD800;
        if (surrogate) {
            PutRecordCell(out, index, rowHeight);
            return;
        }
        PutTextCell(out, style, false, {cell.Chars, cell.Length, cell.Narrow}, rowHeight);
        // An ASCII line is made afresh each time and leaves the column's kept line in place for a
        // later row. What is kept is the whole cell, from its head to "\cell}".
        if (!cell.Narrow || !vrAsciiBytes(reinterpret_cast<const char*>(cell.Chars), cell.Length))
            kept = {&style, {cell.Chars, cell.Length, String(out.Data() + at, out.Size() - at)}};
    }
    if constexpr (vrChecking) {
        TvrExportBytes plain;
        PutRecordCell(plain, index, rowHeight);
        vrCheck(plain.View() == std::string_view(out.Data() + at, out.Size() - at),
                "an RTF cell read from the store or kept by its column");
    }
}

String TRTFDocument::PictureCell(TvrIEMObject& obj) {
    String pict;
    if (FFilter.ExportEMF) {
        if (!obj.MetaPicture) return String();
        pict = "\\picw" + IntToStr(vrNearestInteger(obj.MetaPicture->Width() * 25.3)) + "\\pich" +
               IntToStr(vrNearestInteger(obj.MetaPicture->Height() * 25.3)) +
               "\\picscalex98\\picscaley98\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\emfblip\r\n" +
               Hex(EnhancedMetafileBytes(*obj.MetaPicture), 64);
    } else {
        if (!obj.Bitmap || obj.Bitmap->Empty()) return String();
        TStringStream bmp;
        obj.Bitmap->SaveToStream(bmp);
        const std::string& file = bmp.DataString();
        const auto w = static_cast<Cardinal>(obj.Bitmap->Width());
        const auto h = static_cast<Cardinal>(obj.Bitmap->Height());
        // The length of the bitmap's record in 16-bit words. The file without its first 14 bytes
        // has size / 2 - 7 words, and the 28 bytes put before it in the record add 14. A file of
        // 1014 bytes gives 507 + 7 = 514, which is 500 + 14.
        const auto s = static_cast<Cardinal>(file.size() / 2 + 7);
        // Height comes before width, as the metafile records below take them.
        const String size = HexLE(h, 2) + HexLE(w, 2);
        pict = "\\wmetafile8\\picw" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Width) * 25.3)) +
               "\\pich" + IntToStr(vrNearestInteger(vrNearestInteger(obj.Height) * 25.3)) +
               "\\picbmp\\picbpp4\r\n";
        // The whole metafile in words is s + 36: 9 for this header, 5 + 5 + 5 + 5 + 4 for the
        // fixed records that follow, s for the bitmap's record and 3 for the closing one. Whoever
        // adds or drops a record has to change the 36 with it.
        pict += "010009000003" + HexLE(s + 36, 4) + "0000" + HexLE(s, 4) + "0000";
        pict += "050000000b0200000000";
        pict += "050000000c02" + size;
        pict += "05000000090200000000";
        pict += "050000000102ffffff00";
        pict += "0400000007010300";
        pict += HexLE(s, 4) + "430f2000cc000000" + size + "00000000" + size + "00000000\r\n";
        // The first 14 bytes of a BMP file are its file header, which the bitmap inside a metafile
        // record does not have.
        pict += Hex(std::string_view(file).substr(14), 64) + "030000000000";
    }
    return "{\\sb0\\li0\\sl0\\slmult0 {\\pict" + pict + "}\\cell}\r\n";
}

void TRTFDocument::MakeRowDefinition(const std::vector<TCellDef>& defs, Integer height, TvrExportBytes& open,
                       TvrExportBytes& close) {
    // The definition opens the row (ended by "pard intbl") and, in a group, closes it again (ended
    // by "row"): it is made in open, and copied into close before open gets its ending.
    TvrExportBytes& d = open;
    d.Clear();
    // RTF reads a negative row height as exact and a positive one as the least height, so with
    // AutoSize a row can grow with its text.
    d.Put(FFilter.AutoSize ? "\\trowd\\trrh" : "\\trowd\\trrh-");
    d.Put(height);
    d.Put("\\trgaph15");
    for (const TCellDef& cell : defs) {
        const TvrIEMStyle& style = *cell.Style;
        // A continued cell takes neither fill nor vertical alignment, but still needs its borders
        // and its right edge.
        if (cell.Kind == cdContinues) {
            d.Put("\\clvmrg");
        } else {
            if (cell.Kind == cdOpensSpan) d.Put("\\clvmgf");
            // A white fill is left out. Only the low three bytes count, so a value such as
            // 1FFFFFFF passes for white as well.
            if ((static_cast<Cardinal>(style.Look.Fill) % 0x1000000) != 0xFFFFFF) {
                d.Put("\\clcbpat");
                d.Put(ColorIndex(style.Look.Fill));
            }
            const TvrVAlign v = style.Look.VAlign;
            d.Put(v == TvrVAlign::vaBottom ? "\\clvertalb" : v == TvrVAlign::vaCenter ? "\\clvertalc" : "\\clvertalt");
        }
        PutBorders(d, style);
        // "\cellx" ends the definition of one cell, so everything about that cell has to stand
        // before it.
        d.Put("\\cltxlrtb\\cellx");
        d.Put(cell.Right);
    }
    close.Clear();
    close.Put("\\pard\\intbl{");
    close.Put(d);
    close.Put("\\row}\r\n");
    open.Put("\\pard\\intbl\r\n");
}

// Writes matrix row r as a table row and returns its height in twips, or 0 with nothing written if
// the pass has no cell in it. The run carries what the rows above have shown, so rows go through
// one run from top to bottom, and Write calls Forget on it where it leaves a row out or opens a
// section. A tableEnd of 0 or more marks a row that must be lower by that much.
Integer TRTFDocument::PutRow(TvrExportBytes& to, TRun& run, TPass pass, Integer r, Integer x0, Integer height,
                             Integer tableEnd) {
    TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    // The header and footer passes take their bands' objects, the body the others.
    const bool bandsApart = pass != passWhole && (pass != passBody || f.HeaderFooterMode != hfText);
    const Extended rowHeight = (m.RowPos(r + 1) - m.RowPos(r)) * TwipsPerUnit;
    TvrExportBytes& cells = run.Cells;
    cells.Clear();
    run.Defs.clear();
    Integer leftObject = -1; // the object of the cell to the left
    for (Integer c = 0; c < m.ColumnCount - 1; ++c) {
        const Integer index = m.CellAt(c, r);
        const bool sameAsLeft = index == leftObject;
        // Noted before the tests, so an object that spans columns is taken at its first column
        // only, even when that cell is skipped.
        leftObject = index;
        if (index < 0 || index >= m.ObjectCount() || sameAsLeft) continue;
        TMet& met = run.MetIn[static_cast<size_t>(c)];
        // The same object met earlier in this column means that it began in a row above. Its cell,
        // style and right edge are then still in met and are not read again.
        const bool continues = met.Index == index;
        if (!continues) {
            met.Index = index;
            m.ReadCell(index, met.Cell);
            met.Style = m.StyleByIndex(met.Cell.StyleNo);
            Extended left, top, width, objHeight;
            m.ObjectPlace(index, left, top, width, objHeight);
            met.Right = left + width;
        }
        if (!met.Style) continue;
        // In hfText mode the body takes the bands' objects like any others. In hfNone mode it
        // leaves them out and no other pass writes them.
        if (bandsApart) {
            bool inHeader = false, inFooter = false;
            m.ObjectBand(index, inHeader, inFooter);
            if (pass == passHeader ? !inHeader : pass == passFooter ? !inFooter : inHeader || inFooter) continue;
        }
        TCellDefKind kind = cdContinues;
        if (continues) {
            cells.Put("{\\fs");
            cells.Put(std::min<Integer>(height / 15, 20));
            cells.Put("\\cell}");
        } else {
            kind = met.Cell.RowSpan > 1 ? cdOpensSpan : cdOpens;
            if (met.Cell.HoldsText)
                PutObjectCell(cells, c, index, met.Cell, *met.Style, rowHeight);
            else if (f.ExportPictures)
                cells.Put(PictureCell(*m.ObjectByIndex(index)));
        }
        // The cell's right edge is the object's own (not the merged column edge).
        run.Defs.push_back({met.Style, vrNearestInteger((met.Right - x0) * 15.05), kind});
    }
    // Returning here leaves DefsBefore and the kept definition as they were, so they still match
    // each other for the next row.
    if (cells.Empty()) return 0;
    // (A height of 0 would leave the row's height to its cells.)
    const Integer written =
        tableEnd < 0 ? height : std::max<Integer>(1, height - tableEnd - BottomBorderTwips(run.Defs));
    // Equal cells and an equal height give the same definition, so the bytes in run.Open and
    // run.Close serve again.
    const bool same = vrShortcutsOn() && written == run.HeightBefore && run.Defs == run.DefsBefore;
    if constexpr (vrChecking)
        if (same) {
            TvrExportBytes plainOpen, plainClose;
            MakeRowDefinition(run.Defs, written, plainOpen, plainClose);
            vrCheck(plainOpen.View() == run.Open.View() && plainClose.View() == run.Close.View(),
                    "an RTF row definition kept from the row before");
        }
    if (!same) {
        MakeRowDefinition(run.Defs, written, run.Open, run.Close);
        // The swap hands this row's cells on for the next comparison; the old list left in Defs is
        // cleared at the next call.
        run.DefsBefore.swap(run.Defs);
        run.HeightBefore = written;
    }
    to.Put(run.Open);
    to.Put(cells);
    to.Put(run.Close);
    return written;
}

// The widest bottom border of the row, which PutRow takes off the height of a row with a tableEnd.
// A double frame counts three times its line: at width 1 it takes 60 twips, so a row of 300 with a
// tableEnd of 20 is written 220 high.
Integer TRTFDocument::BottomBorderTwips(const std::vector<TCellDef>& defs) const {
    Integer widest = 0;
    for (const TCellDef& cell : defs) {
        const TvrTextLook& look = cell.Style->Look;
        if (!look.FrameSides.Contains(ftBottom)) continue;
        const Integer width =
            vrNearestInteger(cell.Style->FrameWidth() * 20) * (look.FrameStyle == fsDouble ? 3 : 1);
        widest = std::max(widest, width);
    }
    return widest;
}

} // namespace vrRTF
