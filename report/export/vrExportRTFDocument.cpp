// The RTF export's document: its tables and information, and its body as one section or a section
// a page, with the page header and footer as texts or as the document's.
#include "report/export/vrExportRTFDocument.h"

#include "report/vrClassReport.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

#include <memory>

namespace vrRTF {

void TRTFDocument::GatherTables() {
    TvrIEMatrix& m = FMatrix;
    std::vector<bool> met(static_cast<size_t>(std::max<Integer>(m.ObjectCount(), 0)));
    std::vector<bool> styleMet(2 * static_cast<size_t>(std::max<Integer>(m.StyleCount(), 0)));
    TvrIEMCell cell;
    TvrExportBytes aside;
    for (Integer r = 0; r < m.RowCount; ++r)
        for (Integer c = 0; c < m.ColumnCount; ++c) {
            const Integer index = m.CellAt(c, r);
            if (index < 0 || met[static_cast<size_t>(index)] || !m.ReadCell(index, cell)) continue;
            met[static_cast<size_t>(index)] = true;
            const TvrIEMStyle* found = m.StyleByIndex(cell.StyleNo);
            if (!found) continue;
            const TvrIEMStyle& style = *found;
            auto styleAsked = styleMet[2 * static_cast<size_t>(cell.StyleNo) + cell.HoldsText];
            if (!styleAsked) {
                styleAsked = true;
                ColorIndex(style.Look.Fill);
                ColorIndex(style.Look.FrameColor);
                if (cell.HoldsText) {
                    ColorIndex(style.Look.FontColor);
                    FontIndex(style.Look.FontName, style.Look.FontCharset);
                }
            }
            // A text with markup also brings its tags' colours, as its cell does: the cell is made
            // aside now.
            if (cell.HoldsText && cell.HtmlMarkup) PutRecordCell(aside, index, 0);
        }
}

void TRTFDocument::Write(TStream& stream) {
    TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    TvrExportOut out(stream);
    GatherTables();
    // A table: its opening, then `count` entries, the lines cut before 255 bytes.
    const auto table = [&out](String line, size_t count, const auto& entry) {
        for (size_t i = 0; i < count; ++i) {
            const String e = entry(i);
            if (line.size() + e.size() > 254) {
                out.Line(line);
                line = e;
            } else {
                line += e;
            }
        }
        out.Line(line + "}");
    };
    out.Line("{\\rtf1\\ansi");
    table("{\\fonttbl", FFonts.size(), [this](size_t i) {
        return "{\\f" + IntToStr(static_cast<Integer>(i)) + "\\fcharset" + IntToStr(FCharsets[i]) + " " +
               vrRTFEncode(Utf8ToWide(FFonts[i])) + ";}";
    });
    table("{\\colortbl;", FColors.size(), [this](size_t i) {
        const TColorRef rgb = FColors[i];
        return "\\red" + IntToStr(rgb & 0xFF) + "\\green" + IntToStr((rgb >> 8) & 0xFF) + "\\blue" +
               IntToStr((rgb >> 16) & 0xFF) + ";";
    });
    const String title = f.Report ? f.Report->ReportOptions()->Name : String();
    out.Line("{\\info{\\title " + vrRTFEncode(Utf8ToWide(title)) + "}{\\author " + vrRTFEncode(Utf8ToWide(f.Creator)) +
             "}{\\creatim" + FormatDateTime("'\\yr'yyyy'\\mo'mm'\\dy'dd'\\hr'hh'\\min'nn", Now()) + "}}");

    std::unique_ptr<TvrProgress> progress;
    if (f.ShowProgress) {
        progress = std::make_unique<TvrProgress>(nullptr);
        progress->StartProgress(std::max<Integer>(0, m.RowCount - 1), GetResources().GetString("ProgressWait"), true,
                                true);
    }
    // The first row of each page (where the body opens its section), and past the last page the
    // rows' end.
    std::vector<Integer> pageRows(static_cast<size_t>(m.PageCount()) + 1, std::max<Integer>(m.RowCount - 1, 0));
    if (!pageRows.empty()) pageRows[0] = 0;
    for (Integer r = 0, q = 0; r < m.RowCount - 1; ++r)
        while (q < m.PageCount() && m.RowPos(r) >= m.PageBottom(q)) pageRows[static_cast<size_t>(++q)] = r;
    const bool printed = f.HeaderFooterMode == hfPrint;
    if (printed && f.ExportPageBreaks) {
        WritePageSections(out, pageRows, progress.get());
    } else {
        // Without page breaks the document is one section; with the page header and footer as
        // the document's (hfPrint), it has the first header of its pages and the last footer (the
        // export's dialog says so), and its margins hold them.
        const auto pageWithBand = [&](TPass pass) {
            const Integer count = m.PageCount();
            for (Integer k = 0; k < count; ++k) {
                const Integer q = pass == passHeader ? k : count - 1 - k;
                TvrExportBytes probe;
                TRun run(m.ColumnCount);
                for (Integer r = pageRows[static_cast<size_t>(q)]; r < pageRows[static_cast<size_t>(q) + 1];
                     ++r)
                    if (PutRow(probe, run, pass, r, LeftEdge(q), PreparedTwips(r)) > 0) return q;
            }
            return Integer(0);
        };
        const auto openSection = [&](Integer q) {
            TSectionSetup setup = PageSetup(q);
            TvrExportBytes header, footer;
            if (printed) {
                const Integer headerTwips =
                    PutPageBand(header, passHeader, pageWithBand(passHeader), pageRows);
                const Integer footerTwips =
                    PutPageBand(footer, passFooter, pageWithBand(passFooter), pageRows);
                // The header stands at the page's top margin and the footer at its bottom margin
                // (raised by the paragraphs that end their groups), and the body's margins take
                // their rows' height too.
                setup.HeaderY = std::max<Integer>(setup.Top - GroupEndTwips, 0);
                setup.FooterY = std::max<Integer>(setup.Bottom - GroupEndTwips, 0);
                setup.Top += headerTwips;
                setup.Bottom += footerTwips;
                if (headerTwips == 0) header.Clear();
                if (footerTwips == 0) footer.Clear();
            }
            OpenSection(out, setup);
            out.Put(header);
            out.Put(footer);
        };
        Integer section = 0; // the page whose section is open
        // The left edge of the open section's page (of the last page past the last section).
        Integer x0 = LeftEdge(section);
        TRun body(m.ColumnCount);
        if (m.PageCount() > 0) openSection(0);
        for (Integer r = 0; r < m.RowCount - 1; ++r) {
            if (progress) {
                progress->StepProgress();
                if (progress->CancelRequested()) break;
            }
            if (f.ExportPageBreaks && section < m.PageCount() && m.RowPos(r) >= m.PageBottom(section)) {
                out.Put(TinyParagraph);
                out.Put("\\sect\r\n");
                ++section;
                if (section < m.PageCount()) {
                    openSection(section);
                    out.Put(TinyParagraph);
                    out.Put("\\par\r\n");
                }
                x0 = LeftEdge(section);
                // A cell merged down across a section break cannot be laid out (the backdrop's
                // strips between columns run down every page): the section opens its own.
                body.Forget();
            }
            // A row of the header or the footer printed as the document's is theirs: the body
            // leaves it out, with what else lies there (the backdrop beside a short header).
            if (printed && HoldsHeaderOrFooter(r)) {
                body.Forget();
                continue;
            }
            PutRow(out, body, passBody, r, x0, PreparedTwips(r));
            out.FlushWhenFull();
        }
    }
    out.Put(TinyParagraph);
    out.Line("\\par");
    out.Line("}");
    out.Flush();
}

Integer TRTFDocument::LeftEdge(Integer section) const {
    const TvrIEMatrix& m = FMatrix;
    const Integer page = std::min<Integer>(section, std::max<Integer>(0, m.PageCount() - 1));
    return vrNearestInteger(m.ColumnPos(0)) +
           (m.PageCount() > 0 ? vrNearestInteger(m.PageByIndex(page)->LeftMargin * 56.48 / 15.05) : 0);
}

void TRTFDocument::OpenSection(TvrExportOut& out, const TSectionSetup& s) {
    const std::pair<const char*, Integer> words[] = {{"\\pgwsxn", s.Width},    {"\\pghsxn", s.Height},
                                                     {"\\marglsxn", s.Left},   {"\\margrsxn", s.Right},
                                                     {"\\margtsxn", s.Top},    {"\\margbsxn", s.Bottom},
                                                     {"\\headery", s.HeaderY}, {"\\footery", s.FooterY}};
    for (const auto& [word, value] : words) {
        if (value < 0) continue;
        out.Put(word);
        out.Put(value);
    }
    out.Put(s.Landscape ? "\r\n\\lndscpsxn\r\n" : "\r\n");
}

bool TRTFDocument::HoldsHeaderOrFooter(Integer r) const {
    return HoldsBandObject(r, passHeader) || HoldsBandObject(r, passFooter);
}

bool TRTFDocument::HoldsBandObject(Integer r, TPass pass) const {
    for (Integer c = 0; c < FMatrix.ColumnCount - 1; ++c) {
        bool inHeader = false, inFooter = false;
        FMatrix.ObjectBand(FMatrix.CellAt(c, r), inHeader, inFooter);
        if (pass == passHeader ? inHeader : inFooter) return true;
    }
    return false;
}

} // namespace vrRTF
