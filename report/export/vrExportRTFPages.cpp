// The RTF export's print mode with page breaks: each page a section of its own, its header's,
// body's and footer's rows standing where the prepared page has them.
#include "report/export/vrExportRTFDocument.h"

#include "report/vrProgress.h"

namespace vrRTF {

TRTFDocument::TSectionRows TRTFDocument::PageRows(Integer page, const std::vector<Integer>& pageRows) const {
    const TvrIEMatrix& m = FMatrix;
    TSectionRows s;
    s.From = pageRows[static_cast<size_t>(page)];
    s.To = pageRows[static_cast<size_t>(page) + 1];
    // (Rows that no cell covers write nothing: the one above the first page's highest object.)
    const auto empty = [&m](Integer r) {
        for (Integer c = 0; c < m.ColumnCount - 1; ++c)
            if (m.CellAt(c, r) >= 0) return false;
        return true;
    };
    while (s.From < s.To && empty(s.From))
        ++s.From;
    while (s.To > s.From && empty(s.To - 1))
        --s.To;
    s.BodyFrom = s.From;
    s.FooterFrom = s.To;
    if (s.From >= s.To) return s;
    const TvrRTFPagePlaces places = static_cast<size_t>(page) < FPagePlaces.size()
                                        ? FPagePlaces[static_cast<size_t>(page)]
                                        : TvrRTFPagePlaces();
    // A row edge's place on the paper: the page's highest object lies at its top in the matrix,
    // and the rows lie on the paper as they lie in the matrix (the rows removed are those between
    // pages).
    const Extended top = m.PageByIndex(page)->TopY;
    const auto paperY = [&](Integer r) { return m.RowPos(r) - top + places.ObjectsTop; };
    s.Edges.reserve(static_cast<size_t>(s.To - s.From) + 1);
    for (Integer r = s.From; r <= s.To; ++r)
        s.Edges.push_back(vrNearestInteger(paperY(r) * TwipsPerUnit));
    // (The matrix merges edges closer than its tolerance.)
    const Extended near = m.MergeTolerance + 0.01L;
    const auto holdsBefore = [&](Integer from, Integer to, TPass pass) {
        for (Integer r = from; r < to; ++r)
            if (HoldsBandObject(r, pass)) return true;
        return false;
    };
    // The page's own header: its band holds the page's first rows (no band above it), the rows
    // that begin within it and those of its objects; a header below another band is body.
    if (places.Header && paperY(s.From) >= places.HeaderTop - near) {
        Integer h = s.From;
        while (h < s.To && (paperY(h) < places.HeaderBottom - near || HoldsBandObject(h, passHeader)))
            ++h;
        if (!holdsBefore(h, s.To, passHeader)) s.BodyFrom = h;
    }
    if (places.Header && s.BodyFrom == s.From) {
        Integer h = s.From;
        while (h < s.To && paperY(h) < places.HeaderTop - near && !HoldsBandObject(h, passHeader))
            ++h;
        s.BodyHeaderFrom = s.BodyHeaderTo = h;
        while (s.BodyHeaderTo < s.To && (paperY(s.BodyHeaderTo) < places.HeaderBottom - near ||
                                         HoldsBandObject(s.BodyHeaderTo, passHeader)))
            ++s.BodyHeaderTo;
    }
    // The page's own footer likewise: its band holds the page's last rows.
    if (places.Footer && paperY(s.To) <= places.FooterBottom + near) {
        Integer f = s.To;
        while (f > s.BodyFrom && (paperY(f) > places.FooterTop + near || HoldsBandObject(f - 1, passFooter)))
            --f;
        if (!holdsBefore(s.From, f, passFooter)) s.FooterFrom = f;
    }
    return s;
}

void TRTFDocument::WritePageSections(TvrExportOut& out, const std::vector<Integer>& pageRows,
                                     TvrProgress* progress) {
    const TvrIEMatrix& m = FMatrix;
    const TvrRTFExport& f = FFilter;
    // What the section before shows of a header and of a footer (a section without a group of its
    // own shows the one before), and the twips it holds (0: an empty group).
    bool headerShown = false, footerShown = false;
    Integer headerHolds = 0, footerHolds = 0;
    // The page whose body holds its page header (below its title), while no header is shown since.
    TSectionRows headerInBody;
    Integer headerInBodyPage = -1;
    for (Integer q = 0; q < m.PageCount(); ++q) {
        if (progress && progress->CancelRequested()) break;
        const TSectionRows rows = PageRows(q, pageRows);
        const Integer x0 = LeftEdge(q);
        TSectionSetup setup = PageSetup(q);
        const bool opens = q > 0; // a section after the first opens with a paragraph
        TvrExportBytes header, footer;
        const bool ownFooter = rows.FooterFrom < rows.To;
        bool ownHeader = rows.BodyFrom > rows.From;
        Integer headerHeld = ownHeader ? 0 : -1; // (what the header group holds below)
        if (rows.From < rows.To) {
            // The body begins where its first row does on the page and ends where the footer
            // begins (without a footer of its own, where its last row ends, unless the page's
            // margin leaves it more room); a body without rows still has its paragraphs' room.
            const Integer bodyEnd = rows.Edge(rows.FooterFrom);
            const Integer paragraphs =
                rows.BodyFrom == rows.FooterFrom ? (opens ? OpenerTwips : 0) + CloserTwips : 0;
            setup.Top = std::max<Integer>(rows.Edge(rows.BodyFrom) - paragraphs, 0);
            setup.Bottom = std::max<Integer>(
                ownFooter ? setup.Height - bodyEnd : std::min(setup.Bottom, setup.Height - bodyEnd), 0);
            if (ownHeader) {
                header.Put("{\\header \r\n");
                PutTable(header, rows, rows.From, rows.BodyFrom, x0, 0, GroupEndTwips + paragraphs, progress);
                header.Put(TinyParagraph);
                header.Put("\\par}\r\n");
                headerHeld = setup.Top - rows.Edge(rows.From);
            } else if (f.SuppressPageHeadersFooters && !headerShown && headerInBodyPage >= 0) {
                // Where the export leaves the pages' headers out but the first's, and the first
                // page's body holds its header below its title, the pages after it show that
                // header as theirs.
                const TSectionRows& first = headerInBody;
                header.Put("{\\header \r\n");
                PutTable(header, first, first.BodyHeaderFrom, first.BodyHeaderTo, LeftEdge(headerInBodyPage),
                         0, GroupEndTwips, nullptr);
                header.Put(TinyParagraph);
                header.Put("\\par}\r\n");
                ownHeader = true;
                headerHeld = first.Edge(first.BodyHeaderTo) - first.Edge(first.BodyHeaderFrom);
            }
            if (ownFooter) {
                footer.Put("{\\footer \r\n");
                PutTable(footer, rows, rows.FooterFrom, rows.To, x0, 0, GroupEndTwips, progress);
                footer.Put(TinyParagraph);
                footer.Put("\\par}\r\n");
            }
        }
        // A page without a header of its own has none: its section has an empty group where the
        // one before shows a header (a section that none had before needs none: a word processor
        // gives an empty header room of its own, which a first page filled by a title has not).
        // Where the export leaves the pages' headers and footers out but the first's header and
        // the last's footer, a section goes on with those before it.
        const auto keep = [&f](TvrExportBytes& group, const char* opening, bool own, Integer holds,
                               Integer& held, bool& shown) {
            if (!own && !(shown && !f.SuppressPageHeadersFooters)) return;
            if (!own) {
                group.Put(opening);
                group.Put(TinyParagraph);
                group.Put("\\par}\r\n");
            }
            held = own ? holds : 0;
            shown = own;
        };
        keep(header, "{\\header \r\n", ownHeader, std::max<Integer>(headerHeld, 0), headerHolds, headerShown);
        if (headerShown) {
            headerInBodyPage = -1;
        } else if (rows.BodyHeaderFrom < rows.BodyHeaderTo) {
            headerInBody = rows;
            headerInBodyPage = q;
        }
        keep(footer, "{\\footer \r\n", ownFooter,
             ownFooter ? rows.Edge(rows.To) - (setup.Height - setup.Bottom) : 0, footerHolds, footerShown);
        // The header stands where the page has it, the footer likewise; a word processor gives
        // each the room of what it holds at least, and of the least room of a group.
        setup.HeaderY = std::max<Integer>(setup.Top - std::max(headerHolds, LeastGroupTwips), 0);
        setup.FooterY = std::max<Integer>(setup.Bottom - std::max(footerHolds, LeastGroupTwips), 0);
        if (opens) {
            out.Put(TinyParagraph);
            out.Put("\\sect\r\n");
        }
        OpenSection(out, setup);
        out.Put(header);
        out.Put(footer);
        if (opens) {
            out.Put(TinyParagraph);
            out.Put("\\par\r\n");
        }
        PutTable(out, rows, rows.BodyFrom, rows.FooterFrom, x0, opens ? OpenerTwips : 0, CloserTwips,
                 progress);
        out.FlushWhenFull();
    }
}

void TRTFDocument::PutTable(TvrExportBytes& out, const TSectionRows& rows, Integer from, Integer to,
                            Integer x0, Integer opening, Integer closing, TvrProgress* progress) {
    TRun run(FMatrix.ColumnCount);
    for (Integer r = from; r < to; ++r) {
        if (progress) {
            progress->StepProgress();
            if (progress->CancelRequested()) break;
        }
        const Integer height = rows.Height(r) - (r == from ? opening : 0);
        PutRow(out, run, passWhole, r, x0, std::max<Integer>(height, 1), r + 1 == to ? closing : -1);
    }
}

Integer TRTFDocument::PutPageBand(TvrExportBytes& to, TPass pass, Integer page,
                                  const std::vector<Integer>& pageRows) {
    to.Put(pass == passHeader ? "{\\header \r\n" : "{\\footer \r\n");
    Integer twips = 0;
    TRun run(FMatrix.ColumnCount);
    const Integer x0 = LeftEdge(page);
    for (Integer r = pageRows[static_cast<size_t>(page)]; r < pageRows[static_cast<size_t>(page) + 1]; ++r)
        twips += PutRow(to, run, pass, r, x0, PreparedTwips(r));
    // The group ends in paragraphs of the least height (GroupEndTwips): a word processor ends
    // a header's table with a paragraph of the default font's height, which would take the
    // body's room.
    to.Put(TinyParagraph);
    to.Put("\\par}\r\n");
    return twips;
}

} // namespace vrRTF
