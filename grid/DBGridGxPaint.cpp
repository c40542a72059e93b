// Painting of the data grid's cells: the indicator with its images, the title cells with the title
// tree, sort markers and indexes, the data cells with their colours, text, check boxes and marks,
// the footer cells, the 3D frames and the focus rectangle.
#include "grid/DBGridGxPaint.h"

#include "grid/DBGridGx.h"
#include "grid/DBGridGxFilter.h"
#include "grid/DBGridGxNumberCells.h"
#include "grid/DBGridGxStyle.h"
#include "grid/DBGridGxText.h"
#include "grid/GxLibConsts.h"
#include "gui/ClassicEdges.h"
#include "gui/ReadingOrder.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>
#include <memory>

// ---- shared resources ---------------------------------------------------------------------------

void LoadGridGxBitmap(TBitmap& Bitmap, const String& Name) {
    // Names are compared without regard to case, and the bytes are copied into a vector before
    // decoding, so the static table stays untouched. A name not in the table ends in the exception
    // below instead of leaving the caller with an empty bitmap.
    for (int i = 0; i < GridGxResourceCount; ++i)
        if (SameText(Name, GridGxResources[i].Name)) {
            Bitmap.LoadFromBytes(
                std::vector<Byte>(GridGxResources[i].Data, GridGxResources[i].Data + GridGxResources[i].Size));
            return;
        }
    throw Exception("Resource " + Name + " not found");
}

namespace {

// The images and the font the cell painters share. The order of the AddMasked calls is a contract,
// since the painters draw by number. Indicators holds the arrow at 0, the edit sign at 1, the
// insert sign at 2, the second arrow at 5 and the search arrow at 6. Titles holds the down marker
// at 0, the up marker at 1 and the drop-down sign at 2. A new image therefore goes to the end of
// its list.
struct PaintResources {
    std::unique_ptr<TImageList> Indicators, Titles;
    std::unique_ptr<TFont> IndexFont;
    PaintResources() {
        TBitmap b;
        LoadGridGxBitmap(b, "DBGARROWGX");
        Indicators = std::make_unique<TImageList>(b.Width(), b.Height());
        const char* names[] = {"DBGARROWGX", "DBEDITGX", "DBINSERTGX", "DBMULTIDOTGX", "DBMULTIARROWGX"};
        for (const char* n : names) {
            LoadGridGxBitmap(b, n);
            Indicators->AddMasked(&b, clWhite);
        }
        LoadGridGxBitmap(b, "DBGARROWGXW");
        Indicators->AddMasked(&b, TColor(RGB(0, 128, 128)));
        // The current record during an incremental search: the same arrow on the search colour.
        // Drawn into a true-colour bitmap first: the stored one's palette has no room for the
        // search colour.
        TBitmap search(b.Width(), b.Height());
        search.Canvas()->Draw(0, 0, &b);
        // AddMasked below makes every pixel of RGB(0, 128, 128) transparent. A search colour of
        // exactly that value would vanish with it, so it is moved one step in two channels, to
        // RGB(0, 127, 127), which looks the same and stays opaque.
        const TColor back = IncSearchBackground == TColor(RGB(0, 128, 128)) ? TColor(RGB(0, 127, 127))
                                                                              : IncSearchBackground;
        for (int y = 0; y < search.Height(); ++y)
            for (int x = 0; x < search.Width(); ++x)
                if (search.Canvas()->Pixels(x, y) == TColor(RGB(0, 128, 128))) search.Canvas()->SetPixels(x, y, back);
        Indicators->AddMasked(&search, TColor(RGB(0, 128, 128)));

        LoadGridGxBitmap(b, "DBSMDOWNGX");
        Titles = std::make_unique<TImageList>(b.Width(), b.Height());
        Titles->AddMasked(&b, TColor(RGB(255, 0, 255)));
        LoadGridGxBitmap(b, "DBSMUPGX");
        Titles->AddMasked(&b, TColor(RGB(255, 0, 255)));
        LoadGridGxBitmap(b, "DROPDOWNGX");
        // The images of one list share one size, the one taken from the down marker. The drop-down
        // sign is therefore centred on a white bitmap of that size, and white is then masked out,
        // which leaves just the sign.
        TBitmap wide(Titles->Width(), Titles->Height());
        wide.Canvas()->Brush()->SetColor(clWhite);
        wide.Canvas()->FillRect(TRect(0, 0, wide.Width(), wide.Height()));
        wide.Canvas()->Draw((wide.Width() - b.Width()) / 2, (wide.Height() - b.Height()) / 2, &b);
        Titles->AddMasked(&wide, clWhite);

        IndexFont = std::make_unique<TFont>();
        IndexFont->SetName("Arial");
        // A negative height asks for the character height without the internal leading. With title
        // images 10 pixels high the index font gets -9, one pixel less than the marker it stands
        // beside.
        IndexFont->SetHeight(-(Titles->Height() - 1));
    }
};

PaintResources& Resources() {
    // The static is built on the first call, so no bitmap work happens during program start. If
    // the constructor throws, for instance over an unknown resource name, the object counts as not
    // built and the next call tries again.
    static PaintResources r;
    return r;
}

} // namespace

// The three accessors hand out plain pointers into the shared object, which keeps ownership;
// callers must not free them.
TImageList* GridIndicatorImages() { return Resources().Indicators.get(); }
TImageList* GridTitleImages() { return Resources().Titles.get(); }
TFont* SortIndexFont() { return Resources().IndexFont.get(); }

namespace {

// A figure too wide for its cell written smaller (FitNumberText), on the line the cell's own font
// writes on: a top-aligned text moves down by what its font's ascent lost. Answers the text.
String FitFigureOnBaseline(TCanvas* c, const String& text, int room, TTextLayout layout, int& dy) {
    // The canvas font may still have the smaller height on return, because the caller draws the
    // text with it. A caller has to note the height before the call and set it back after drawing,
    // as PaintDataCell, PaintFooterCell and DrawColumnCellStandard do.
    const int own = c->Font()->Height();
    const String shown = FitNumberText(c, text, room);
    const int smaller = c->Font()->Height();
    if (smaller == own || layout != tlTop) return shown;
    // Both ascents are measured on the same canvas, so the font goes back to its own height for a
    // moment and then to the smaller one. With an ascent of 13 for the cell's font and 10 for the
    // smaller one, dy grows by 3 and both texts share a baseline.
    const int ascent = c->TextMetrics().tmAscent;
    c->Font()->SetHeight(own);
    dy += c->TextMetrics().tmAscent - ascent;
    c->Font()->SetHeight(smaller);
    return shown;
}

// A check box of the standard size centred in a cell; a dimension of the cell smaller than the box
// takes the whole cell.
TRect CheckBoxRectIn(const TRect& Cell) {
    // Each direction is handled by itself. With a box 13 wide in a cell 40 wide, the left edge
    // moves in by (40 - 13) / 2 = 13 and the right edge ends 26 from the cell's left. A cell only
    // 10 wide keeps its own left and right edges.
    const TSize box = StandardCheckBoxSize();
    TRect b = Cell;
    if (Cell.Width() > box.cx) b.Left = Cell.Left + (Cell.Width() - box.cx) / 2, b.Right = b.Left + box.cx;
    if (Cell.Height() > box.cy) b.Top = Cell.Top + (Cell.Height() - box.cy) / 2, b.Bottom = b.Top + box.cy;
    return b;
}

} // namespace

// ---- selection and colours ----------------------------------------------------------------------

bool TCustomDBGridGx::CellIs3D(int ACol, int ARow, TGridDrawState State) const {
    // d is negative in the indicator columns and r in the title rows, so the tests below tell the
    // zones apart by sign. A column's visible filter cell is flat whatever the options say.
    const int d = ACol - FIndicatorOffset, r = ARow - FTitleOffset;
    const bool fixed = State.Contains(gdFixed);
    if (FilterRowShown() && ARow == TitleRowCount() && ColumnHasVisibleFilter(d)) return false;
    // This amounts to ARow >= RowsCount(): footer rows are numbered after the rows that
    // RowsCount() counts. With one title row and RowsCount() of 10, row 10 gives r = 9, which is
    // above 10 - 1 - 1 = 8, so it is a footer row.
    const bool footer = FFooterRowCount > 0 && r > RowsCount() - FTitleOffset - 1;
    return (fixed && (FOptionsGx & dghFixed3D) && (d < 0 || r < 0)) || ((FOptionsGx & dghFooter3D) && footer) ||
           ((FOptionsGx & dghData3D) && !fixed && !footer) || ((FOptionsGx & dghFrozen3D) && fixed && d >= 0 && r >= 0);
}

// The bookmark matters for data rows alone, so callers painting titles and footers pass an empty
// one. A selection of everything answers first. After that an indicator cell follows a selection
// of records, a title or footer cell follows a selection of whole columns, and a data cell leaves
// the decision to the selection object, which gets both column and bookmark.
bool TCustomDBGridGx::CellSelected(int ACol, int ARow, const TBookmark& Bookmark, int DataCol) const {
    const TDBGridGxSelection* sel = FSelection.get();
    if (!sel) return false;
    if (sel->SelectionType() == gstAll) return true;
    const int r = ARow - FTitleOffset;
    const bool dataRow = r >= 0 && ARow < RowsCount();
    if (ACol < FIndicatorOffset)
        return dataRow && sel->SelectionType() == gstRecordBookmarks && sel->CellSelected(-1, Bookmark);
    if (!dataRow) {
        if (sel->SelectionType() != gstColumns || DataCol < 0 || DataCol >= FColumns->Count()) return false;
        return sel->Columns()->Contains(FColumns->ColumnAt(DataCol));
    }
    return sel->CellSelected(DataCol, Bookmark);
}

// The result tells whether the cell counts as highlighted, and callers go on to use it for the
// frame and the themed background. An attached style decides everything by itself. Without one, an
// unselected cell keeps the colour and font it came with, so Background must be set before the
// call.
bool TCustomDBGridGx::GetFixedCellColors(int ACol, int ARow, TFont* AFont, TColor& Background, bool Selected,
                                         TGridDrawState State, int CellType, int DataRow, int DataCol) {
    (void)DataRow;
    if (FStyle) return FStyle->GetFixedCellColors(this, ACol, ARow, State, Selected, CellType, DataCol, Background, AFont);
    if (!Selected) return false;
    // Indicator and title cells turn dark grey with white text whether or not the grid has the
    // focus. Data and footer cells take the system highlight while the grid is focused, and
    // otherwise the button face with their font colour left as it was.
    if (DataCol < 0 || !(CellType & (ctDataRowGx | ctFooterRowGx))) {
        Background = TColor(RGB(64, 64, 64));
        AFont->SetColor(clWhite);
    } else if (Focused()) {
        Background = clHighlight;
        AFont->SetColor(clHighlightText);
    } else {
        Background = clBtnFace;
    }
    return true;
}

// Decides whether a data cell is highlighted, and may change State on the way. FocusHighlight
// tells the caller that the highlight comes from the focus or from row highlighting; it stays
// false for a cell inside the selection, where the answer is settled at once.
bool TCustomDBGridGx::DataCellHighlighted(int ACol, int ARow, TGridDrawState& State, bool InSelection,
                                          bool& FocusHighlight) const {
    FocusHighlight = false;
    if (InSelection) return true;
    const TGridCoord cur = CurrentCell();
    const bool rowSelect = FOptions & dgRowSelect;
    FocusHighlight = Focused() && (FOptionsGx & dghHighlightFocus);
    const TDBGridGxSelectionType kind = FSelection ? FSelection->SelectionType() : gstNon;
    // With row highlighting on and nothing selected, the other cells of the current row are
    // treated as selected too. FocusHighlight is set by force here, so the row stays marked
    // without the focus even when dgAlwaysShowSelection is off.
    if ((FOptionsGx & dghRowHighlight) && ARow == cur.Y && kind == gstNon && ACol != cur.X) {
        FocusHighlight = true;
        State.Include(gdSelected);
    }
    // While updates are locked, the highlight is held back unless whole rows are selected.
    return (State.Contains(gdSelected) || (ARow == cur.Y && rowSelect)) &&
           ((FOptions & dgAlwaysShowSelection) || FocusHighlight) && (FUpdateLock == 0 || rowSelect);
}

// State is a copy, so the gdSelected that DataCellHighlighted may add does not reach the caller.
// PaintDataCell adds the flag itself when this function answers true.
bool TCustomDBGridGx::GetDataCellColors(int ACol, int ARow, int DataCol, int DataRow, TFont* AFont,
                                        TColor& Background, TGridDrawState State, bool InSelection) {
    if (FStyle)
        return FStyle->GetDataCellColors(this, ACol, ARow, DataCol, DataRow, State, InSelection, Background, AFont);
    bool focusHighlight = false;
    if (!DataCellHighlighted(ACol, ARow, State, InSelection, focusHighlight)) return false;
    const TGridCoord cur = CurrentCell();
    const bool rowSelect = FOptions & dgRowSelect;
    if (Focused()) {
        Background = clHighlight;
        AFont->SetColor(clHighlightText);
    } else if (ARow == cur.Y && (ACol == cur.X || rowSelect) &&
               (focusHighlight || (FOptions & dgAlwaysShowSelection))) {
        Background = clBtnShadow;
        AFont->SetColor(clHighlightText);
    } else {
        Background = clBtnFace;
    }
    return true;
}

// ---- cells --------------------------------------------------------------------------------------

void TCustomDBGridGx::PaintCell(int Col, int Row, const TRect& Rect, TGridDrawState State) {
    // Paints one cell: works out its zone and frame, hands it to the painter of that zone, then
    // lays the frame, the focus rectangle and the title headers over the result. Highlighted
    // travels back from the zone painter because the frame and the headers depend on it.
    if (Rect.Width() <= 0) return;
    TCanvas* c = Canvas();
    // While the form is loading, columns and data may be half set up, so the cell gets a plain
    // background and none of them is asked.
    if (ComponentState().Contains(csLoading)) {
        c->Brush()->SetColor(Color());
        c->FillRect(Rect);
        return;
    }
    FPaintedCell = Rect;
    int dc = 0, dr = 0;
    const int type = GetCellType(Col, Row, dc, dr);
    const bool is3D = CellIs3D(Col, Row, State);
    TRect r = Rect;
    if (is3D) InflateRect(r, -1, -1);
    // The inset of the text from r. A 3D cell has already lost one pixel on each side, so 1 + 1
    // and 0 + 2 both put the text two pixels from the cell's edge. A flat grid writes one pixel
    // higher.
    const int f = is3D ? 1 : 2;
    const int t = Flat() ? f - 1 : f;
    bool highlighted = false;
    // The zone painters set the canvas font as they need. It is put back at the end and also when
    // a painter or an event handler throws, so one cell's font does not leak into the next.
    TFont savedFont;
    savedFont.Assign(*c->Font());
    try {
        // The order of the tests matters: a negative data column goes to the indicator painter
        // whatever its row, and the title test has to exclude filter rows, which are neither data
        // nor footer rows either.
        if (dc < 0)
            PaintIndicatorCell(Col, Row, r, State, type, dr, f, highlighted);
        else if (!(type & (ctDataRowGx | ctFooterRowGx)) && !(type & ctFilterRowGx))
            PaintTitleCell(Col, Row, r, State, type, dc, f, t, highlighted);
        else if (type & ctFilterRowGx)
            DrawFixedCell(Col, Row, highlighted, State, r, type, dr, dc);
        else if (type & ctFooterRowGx)
            PaintFooterCell(Col, Row, r, State, type, dc, dr, f, t, highlighted);
        else
            PaintDataCell(Col, Row, r, State, dc, dr, f, t, highlighted);
        // A pressed title button under the pointer is sunken like a highlighted cell.
        const bool pressed = (FTitleHot && Col == FPressedTitleCol && Row < TitleRowCount()) ||
                             IndicatorTitlePressed(Col, Row);
        if (is3D && !FixedCellsThemed()) DrawCellEdge(Rect, highlighted || pressed, true, true);
        if (dc >= 0 && (type & (ctDataRowGx | ctFooterRowGx)) && DefaultDrawing && State.Contains(gdFocused) &&
            Focused() && !(FOptions & dgRowSelect) && FUpdateLock == 0 && FStyle && FStyle->DrawFocusRectangle)
            c->DrawFocusRect(Rect);
        // Headers above a leaf title go on last, because they cover the upper part of the cell
        // where the frame has just been drawn. A leaf directly under the root has no header and
        // skips this.
        if (dc >= 0 && !(type & (ctDataRowGx | ctFooterRowGx | ctFilterRowGx)) && FUseMultiTitle &&
            TitleLeaf(dc) && TitleLeaf(dc)->Host != FTitleRoot.get()) {
            c->Font()->Assign(*FTitleFont);
            // The brush colour is also a message: PaintTitleAncestors takes any colour other than
            // FixedColor() as a sign that the cell is highlighted.
            c->Brush()->SetColor(highlighted ? TColor(RGB(64, 64, 64)) : FixedColor());
            PaintTitleAncestors(Col, Rect, LeafCaptionRect(r, TitleLeaf(dc)), FColumns->ColumnAt(dc), State);
        }
    } catch (...) {
        c->Font()->Assign(savedFont);
        throw;
    }
    c->Font()->Assign(savedFont);
}

bool TCustomDBGridGx::IndicatorTitlePressed(int ACol, int ARow) const {
    return ACol < FIndicatorOffset && ARow == 0 && (FOptions & dgTitles) && FIndicatorTitle->Pressed();
}

// Paints the cell left of a row. Rows that hold no data get the background, with a drop-down sign
// in the title corner; rows past the last record get the background alone; rows with a record may
// also show a state image.
void TCustomDBGridGx::PaintIndicatorCell(int ACol, int ARow, TRect R, TGridDrawState State, int Type, int DataRow,
                                         int F, bool& Highlighted) {
    TCanvas* c = Canvas();
    TColor back = FixedColor();
    const TDBGridGxSelectionType kind = FSelection ? FSelection->SelectionType() : gstNon;
    if (!(Type & ctDataRowGx)) {
        const bool indicatorTitle = ARow == 0 && (FOptions & dgTitles);
        if (indicatorTitle && kind == gstAll)
            Highlighted = GetFixedCellColors(ACol, ARow, c->Font(), back, true, State, Type, DataRow, -1);
        c->Brush()->SetColor(back);
        FillFixedCellBackground(R, Highlighted);
        // The drop-down sign of the indicator title moves down and right while the button is pressed.
        if (indicatorTitle && FIndicatorTitle->ShowDropDownSign()) {
            const int offset = IndicatorTitlePressed(ACol, ARow) ? 1 : 0;
            TRect sign = R;
            OffsetRect(sign, 0, offset);
            DrawImageClipped(GridTitleImages(), nullptr, c, taCenter, offset, 2, sign);
        }
        return;
    }
    // DataRow counts within the record buffer of the data link. Past its end there is no record to
    // ask for a bookmark, so this return has to come before ActivateRow.
    if (!FDataLink->Active() || DataRow >= FDataLink->RecordCount()) {
        c->Brush()->SetColor(back);
        FillFixedCellBackground(R, false);
        return;
    }
    const int current = FDataLink->ActiveRecord();
    bool selected = kind == gstAll;
    // Reading the bookmark of the drawn row means making that row the active record for a moment.
    // It must be put back on both ways out, since the data set's state and the other cells are
    // read against the real current record.
    if (!selected && (FOptions & dgMultiSelect)) {
        ActivateRow(DataRow);
        try {
            selected = CellSelected(ACol, ARow, FDataLink->DataSet()->GetBookmark(), -1);
        } catch (...) {
            RestoreActiveRecord();
            throw;
        }
        RestoreActiveRecord();
    }
    if (selected) Highlighted = GetFixedCellColors(ACol, ARow, c->Font(), back, true, State, Type, DataRow, -1);
    c->Brush()->SetColor(back);
    FillFixedCellBackground(R, Highlighted);
    const bool isCurrent = DataRow == current;
    if (!isCurrent && !selected) return;
    TDataSet* ds = FDataLink->DataSet();
    // In browse state the current row shows 5 when selected, 6 during an incremental search and 0
    // otherwise, while a selected row that is not current shows nothing. Edit and insert images
    // belong to the current row, which the test below the switch ensures.
    int image = -1;
    if (ds) switch (ds->State()) {
        case dsBrowse: image = isCurrent ? (selected ? 5 : FIncSearchActive ? 6 : 0) : -1; break;
        case dsEdit: image = 1; break;
        case dsInsert: image = 2; break;
        default: image = 0; break;
        }
    if (image >= 0 && (isCurrent || ds->State() == dsBrowse)) {
        TImageList* list = GridIndicatorImages();
        // The image stands F pixels in from the right edge, centred in height. With Top 20, Bottom
        // 38 and an image 16 high, (20 + 38 - 16) / 2 puts it at 21.
        list->Draw(c, R.Right - list->Width() - F,
                   static_cast<int>(static_cast<unsigned>(R.Top + R.Bottom - list->Height()) / 2), image, true);
    }
    if (isCurrent) FSelectedIndicatorRow = ARow;
}

// The width a title needs beside its caption for the sort signs. One sorted column needs 16 pixels
// for the marker. From two on, the order number is shown as well, so an index 6 pixels wide makes
// it 22. The 16 has to agree with the strip PaintTitleCell takes off.
int TCustomDBGridGx::SortMarkerRoom(TColumnGx* Column) {
    TColumnTitleGx* title = Column->Title();
    if (title->SortMarker() == smNoneGx) return 0;
    if (FSortMarkedColumns.Count() < 2) return 16;
    return 16 + MeasureTextWidth(SortIndexFont(), IntToStr(title->SortIndex()));
}

// Paints a title cell, or the leaf part of it under a title tree. The order is fixed by what
// depends on what: the event handler names the marker, the marker decides the room left for the
// text, and the selection colours come after the handler so that they win.
void TCustomDBGridGx::PaintTitleCell(int ACol, int ARow, TRect R, TGridDrawState State, int Type, int DataCol,
                                     int F, int T, bool& Highlighted) {
    TCanvas* c = Canvas();
    if (DataCol >= FColumns->Count()) {
        c->Brush()->SetColor(FixedColor());
        FillFixedCellBackground(R, false);
        return;
    }
    TColumnGx* col = FColumns->ColumnAt(DataCol);
    TColumnTitleGx* title = col->Title();
    c->Font()->Assign(*title->Font());
    TColor back = title->Color();
    TRect cell = R;
    const bool hot = FTitleHot && ACol == FPressedTitleCol;
    const bool themed = FixedCellsThemed();
    String caption = title->Caption();
    THeadTreeNode* leaf = FUseMultiTitle ? TitleLeaf(DataCol) : nullptr;
    if (leaf) {
        caption = leaf->Text;
        // In a title tree the leaf has just the lower part of the cell; what lies above is left to
        // PaintTitleAncestors. With Bottom 60 and a leaf height of 20, the leaf's part starts at
        // 43.
        R.Top = R.Bottom - leaf->Height + 3;
    }
    // A title image stands in place of the caption.
    const bool image = FTitleImages && title->ImageIndex() != -1;
    const int w = image ? FTitleImages->Width() : 0;
    if (image) caption.clear();
    // The title's paint parameters: first the sort marker and the background, then the font.
    TSortMarkerGx marker = title->SortMarker();
    const bool askParams = OnGetBtnParams && col->Field();
    // This first answer settles whether there is a marker at all. Font changes made here are
    // dropped again below, where the title's font is assigned anew.
    if (askParams) OnGetBtnParams(this, col, hot, marker, back, c->Font());
    // A pressed title under the pointer moves its caption down and right.
    const bool tall = FUseMultiTitle || FTitleHeight != 0 || FTitleLines != 0;
    const int offset = hot ? (tall ? 2 : 1) : 0;
    // Room for the sort marker and the sort index; a title too narrow for its image drops the
    // marker, then the index.
    TRect text = R;
    int s = 0;
    bool drawMarker = marker != smNoneGx;
    bool drawIndex = false;
    if (drawMarker) {
        text.Right -= 16;
        if (FSortMarkedColumns.Count() > 1) {
            TFont saved;
            saved.Assign(*c->Font());
            c->Font()->Assign(*SortIndexFont());
            s = c->TextWidth(IntToStr(title->SortIndex()));
            c->Font()->Assign(saved);
            drawIndex = true;
        }
        // The 16 pixels are given back in two steps. With an index 6 wide, dropping the marker
        // returns 14 - 6 = 8 and leaves 8, which is the index plus a gap of 2; dropping the index
        // returns 6 + 2 = 8 and the text has the full width again. Without a title image w is 0,
        // so this happens only in a cell narrower than 16 pixels.
        if (text.Width() < w) {
            drawMarker = false;
            text.Right += 14 - s;
            if (text.Width() < w) {
                text.Right += s + 2;
                drawIndex = false;
            }
        }
    }
    c->Font()->Assign(*title->Font());
    // The handler runs a second time in the same paint, now on a fresh title font, and gets the
    // marker and colour it left the first time. A handler must therefore stand being called twice.
    // The room for the marker is not worked out again.
    if (askParams) OnGetBtnParams(this, col, hot, marker, back, c->Font());
    Highlighted = GetFixedCellColors(ACol, ARow, c->Font(), back, CellSelected(ACol, ARow, TBookmark(), DataCol),
                                     State, Type, 0, DataCol);
    c->Brush()->SetColor(back);
    // The theme paints the whole cell at once. Without a theme only the strip reserved for the
    // sort signs is filled here, because the caption calls below are told to cover their own
    // rectangle.
    if (themed)
        FillFixedCellBackground(R, hot || Highlighted);
    else if (text.Right < R.Right)
        c->FillRect(TRect(text.Right, R.Top, R.Right, R.Bottom));
    const bool vertical = title->Orientation() == tohVertical;
    // Tall titles centre the caption in height and may wrap it, so a pressed one moves by a lower
    // top and shifted side margins. The one-line title below simply moves its whole rectangle.
    if (tall) {
        const TAlignment align = FUseMultiTitle ? taCenter : title->Alignment();
        TRect t = text;
        t.Top += offset;
        if (vertical)
            DrawRotatedCellText(c, t, !themed, F + offset, T + 2, caption, align, tlBottom, false, false);
        else
            PaintCellText(col, c, t, !themed, 0, 0, caption, align, tlCenter, true, title->EndEllipsis(), offset,
                          -offset);
    } else {
        TRect t = text;
        OffsetRect(t, offset, offset);
        if (vertical)
            DrawRotatedCellText(c, t, !themed, F, T, caption, title->Alignment(), tlBottom, false, false);
        else
            PaintCellText(col, c, t, !themed, F, T, caption, title->Alignment(), tlTop, false, title->EndEllipsis(), 0,
                          0);
    }
    if (image) {
        TRect place = text;
        OffsetRect(place, 0, offset);
        DrawImageClipped(FTitleImages, nullptr, c, FUseMultiTitle ? taCenter : title->Alignment(), offset,
                         title->ImageIndex(), place);
    }
    TImageList* images = GridTitleImages();
    const int y = (R.Top + R.Bottom - images->Height()) / 2 + offset;
    if (drawMarker)
        images->Draw(c, cell.Right + offset - images->Width() - s - 2, y, marker == smDownGx ? 0 : 1, true);
    if (drawIndex && s > 0) {
        TFont saved;
        saved.Assign(*c->Font());
        c->Font()->Assign(*SortIndexFont());
        if (Highlighted) c->Font()->SetColor(clWhite);
        // A clear brush keeps the text from painting a box over the themed background. It has to
        // be solid again afterwards, because PaintCell restores the font but not the brush.
        if (themed) c->Brush()->SetStyle(bsClear);
        c->TextOut(cell.Right + offset - s - 2, y - 1, IntToStr(title->SortIndex()));
        c->Brush()->SetStyle(bsSolid);
        c->Font()->Assign(saved);
    }
}

// Paints this column's slice of every header above its leaf title. Each column of a header draws
// its own slice with the caption laid out over the full header, so the slices join into one text.
// The caller must have set the title font and the brush colour, which this method reads.
void TCustomDBGridGx::PaintTitleAncestors(int ACol, const TRect& Cell, const TRect& Caption,
                                          TColumnGx* Column, TGridDrawState State) {
    TCanvas* c = Canvas();
    const bool themed = FixedCellsThemed();
    const bool framed = State.Contains(gdFixed) && (FOptionsGx & dghFixed3D);
    const bool highlighted = c->Brush()->Color() != FixedColor();
    THeadTreeNode* leaf = TitleLeaf(Column->Index());
    // The pieces cover the whole cell across, its frame included, and reach one pixel beyond it,
    // over the line to the next column, so that a header reads as one cell over its columns;
    // not so for the last frozen column's cell while the grid is not scrolled.
    const bool lastFrozen =
        FrozenColCount() > 0 && ACol == FixedColsCount() - 1 && TopLeftCell().X == FixedColsCount();
    const int beyond = lastFrozen ? 0 : 1;
    const int left = Cell.Left, right = Cell.Right + beyond;
    const int savedClip = c->SaveDC();
    const TScopeExit restoreClip([c, savedClip] { c->RestoreDC(savedClip); });
    // The headers reach outside the clip of the cell being painted, so that clip is removed and
    // replaced by the headers' own area. The scope guard brings the old one back on every way out,
    // an exception included.
    c->SelectClipRgn(nullptr);
    // Everything above the leaf's own caption, below the leaf's top frame, belongs to the
    // ancestors; the rows between their framed pieces take the brush too.
    const TRect area(left, framed ? Cell.Top + 1 : Cell.Top, right, Caption.Top);
    c->IntersectClipRect(area);
    c->FillRect(area);
    // The walk goes from the leaf's direct parent up to the root. The root holds the tree together
    // and is not painted.
    for (THeadTreeNode* a = leaf->Host; a && a != FTitleRoot.get(); a = a->Host) {
        const TRect acell = AncestorCellRect(Caption, leaf, a);
        TRect piece(left, acell.Top, right, acell.Bottom);
        if (framed) InflateRect(piece, 0, -1);
        // The caption is laid out over the ancestor's whole cell, two pixels in from its sides.
        const int leftMargin = acell.Left + 2 - piece.Left;
        const int rightMargin = piece.Right - (acell.Right + beyond - 2);
        // Only the slices at the two ends of a header get its side edges; those between stay open,
        // otherwise the header would look split into columns.
        const bool starts = acell.Left == Caption.Left, ends = acell.Right <= Caption.Right + 1;
        if (themed) FillFixedCellBackground(piece, highlighted, &piece);
        DrawCellText(c, piece, !themed, 0, 0, a->Text, taCenter, tlCenter, true, Column->Title()->EndEllipsis(),
                     leftMargin, rightMargin, false);
        a->Painted = true;
        if (framed && !themed) DrawCellEdge(piece, false, starts, ends);
        if ((FOptions & dgRowLines) && !themed) {
            TColor pen = c->Pen()->Color();
            c->Pen()->SetColor(Flat() ? TColor(RGB(128, 128, 128)) : clBlack);
            c->MoveTo(piece.Left, acell.Bottom);
            c->LineTo(piece.Right, acell.Bottom);
            c->Pen()->SetColor(pen);
        }
    }
}

// The text is empty unless the data set is closed after a failed read, so an empty result tells
// PaintDataCell to leave the cell blank.
String TCustomDBGridGx::ReadFailureNote() const {
    const TDataSet* ds = FDataLink->DataSet();
    return ds && !ds->Active() && ds->ReadFailed() ? GxLibText(SDataNotReadGx) : String();
}

// PaintDataCell calls this for each column it paints in the first data row. The text starts at the
// same place every time, just right of the fixed columns, so the clipped parts line up as one
// sentence across the cells.
void TCustomDBGridGx::PaintReadFailureNote(const String& Note, const TRect& R) {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    c->Brush()->SetStyle(bsClear);
    // The cell's clip keeps each cell to its own part of the note.
    c->TextOut(CalcGridLayout().Cols.FixedEnd + 4, R.Top + 2, Note);
    c->Brush()->SetStyle(bsSolid);
}

// Writes the record number into the indicator cell of the row. A data set that is empty and not
// inserting has no number to show, and the method then returns before it touches the canvas.
void TCustomDBGridGx::PaintSerialNo(int ARow, int RecNo, const TRect& R) {
    TDataSet* ds = FDataLink->DataSet();
    String no;
    if (ds->State() == dsInsert) {
        // The inserted record has no number yet: the rows count by their place in the grid, from
        // the records before the shown ones. The data set already counts the inserted record,
        // which is not one of those.
        const int k = ds->RecordCount() - 1 - (RowsCount() - FTitleOffset);
        no = IntToStr((k >= 0 ? k + 1 : 0) + ARow);
    } else if (!ds->IsEmpty()) {
        no = IntToStr(RecNo);
    }
    if (no.empty()) return;
    TCanvas* c = Canvas();
    const TRect ind = CellScreenRect(0, ARow);
    // The data cell's clip does not reach the indicator.
    const int savedClip = c->SaveDC();
    const TScopeExit restoreClip([c, savedClip] { c->RestoreDC(savedClip); });
    c->SelectClipRgn(nullptr);
    c->IntersectClipRect(ind);
    // The number is written in the grid's font, not in whatever the highlighted data cell left on
    // the canvas (white text on the light indicator when the first column was highlighted).
    TFont cellFont;
    cellFont.Assign(*c->Font());
    const TScopeExit restoreFont([c, &cellFont] { c->Font()->Assign(cellFont); });
    c->Font()->Assign(*Font());
    c->Brush()->SetStyle(bsClear);
    c->TextOut(ind.Left + SerialNoX(ind.Width(), c->TextWidth(no)), R.Bottom - c->TextHeight("0") - 2, no);
    c->Brush()->SetStyle(bsSolid);
}

// Paints a data cell. Between ActivateRow and RestoreActiveRecord the drawn row is the link's
// active record, so the column, the field and the event handlers all read that row's values. Every
// way out of this stretch, exceptions included, has to restore the real one.
void TCustomDBGridGx::PaintDataCell(int ACol, int ARow, TRect R, TGridDrawState State, int DataCol, int DataRow,
                                    int F, int T, bool& Highlighted) {
    TCanvas* c = Canvas();
    TColumnGx* col = DataCol < FColumns->Count() ? FColumns->ColumnAt(DataCol) : nullptr;
    if (!col || !FDataLink->Active() || DataRow >= FDataLink->RecordCount()) {
        TColor back = col ? col->Color() : Color();
        // No record stands behind this cell, so the selection is asked with an empty bookmark. A
        // 3D cell takes the fixed background, as its frame suggests; others are filled plainly.
        if (col && FDataLink->Active())
            Highlighted = GetFixedCellColors(ACol, ARow, c->Font(), back, CellSelected(ACol, ARow, TBookmark(), DataCol),
                                             State, ctDataRowGx | 1, DataRow, DataCol);
        c->Brush()->SetColor(back);
        if (col && FDataLink->Active() && F == 1)
            FillFixedCellBackground(R, Highlighted);
        else
            c->FillRect(R);
        if (DataRow == 0 && col)
            if (const String note = ReadFailureNote(); !note.empty()) PaintReadFailureNote(note, R);
        return;
    }
    const int current = FDataLink->ActiveRecord();
    // The record number of the drawn row: the data set numbers its current record only.
    const int recNo = FDataLink->DataSet()->RecNo() + (DataRow - current);
    ActivateRow(DataRow);
    try {
        TDataSet* ds = FDataLink->DataSet();
        c->Font()->Assign(*col->Font());
        // Striping applies just to columns that have the grid's own colour, so a column with a
        // colour of its own keeps it. It also needs dependable record numbers, from a sequenced
        // data set or from a sum list with virtual records; otherwise the stripes would follow
        // numbers that mean nothing.
        TColor back = col->Color();
        if (back == Color() && (ds->IsSequenced() || (FSumList->Active() && FSumList->VirtualRecords())))
            back = (recNo % 2) ? OddRowColor() : EvenRowColor();
        // The edit buttons shown in every row keep their width at the cell's end.
        const TRect cellRect = R;
        // R shrinks to the part left for the content while cellRect keeps the whole cell for
        // painting the buttons. The min and max stop R from turning inside out when the buttons
        // are wider than the cell.
        const int buttonsWidth = col->AlwaysShowEditButton() ? col->EditButtonsWidth() : 0;
        if (buttonsWidth > 0) {
            if (UseRightToLeftAlignment())
                R.Left = std::min(R.Right, R.Left + buttonsWidth);
            else
                R.Right = std::max(R.Left, R.Right - buttonsWidth);
        }
        TColCellParamsGx params;
        params.Row = ARow;
        params.Col = ACol;
        params.State = State;
        // This is the canvas font itself, not a copy, so whatever the column or a handler changes
        // through it takes effect in the drawing below.
        params.Font = c->Font();
        params.Alignment = col->Alignment();
        params.Background = back;
        params.Text = col->CurrentCellText();
        params.ImageIndex = col->CurrentImageIndex();
        params.CheckState = col->CurrentCheckboxState();
        // The grid's event comes first, then the column's own hook, which sees the background the
        // event chose. The selection colours follow after both, so a highlighted cell looks
        // highlighted whatever a handler set.
        if (OnGetCellParams) OnGetCellParams(this, col, c->Font(), params.Background, State);
        col->GetColCellParams(false, &params);
        back = params.Background;
        const bool inSelection = CellSelected(ACol, ARow, ds->GetBookmark(), DataCol);
        Highlighted = GetDataCellColors(ACol, ARow, DataCol, DataRow, c->Font(), back, State, inSelection);
        // From here on State carries the highlight, which the draw events receive and the
        // incremental search mark requires.
        if (Highlighted) State.Include(gdSelected);
        c->Brush()->SetColor(back);
        // In a tree view the first visible column begins with the row's tree part.
        if (const int indent = TreeIndentWidth(); indent > 0 && col == FVisibleColumns.ColumnAt(0)) {
            DrawTreeCell(TRect(R.Left, R.Top, std::min(R.Right, R.Left + indent), R.Bottom), back, ARow);
            // In a 3D cell R already starts one pixel further in, so the indent is shortened by
            // that pixel. An indent of 20 moves the text by 19 there and by 20 in a plain cell.
            R.Left += indent - (F == 1 ? 1 : 0);
            c->Brush()->SetColor(back);
        }
        // A run of equal values shows its first cell only; only records in the buffer are compared.
        bool hideLineAbove = false, hideLineBelow = false;
        if (col->HideDuplicates()) {
            // The row below must be compared first, because the next step may clear params.Text.
            // For the values A, A, B the first row hides the line below it, the second loses its
            // text and hides the line above, and the third is drawn in full.
            hideLineBelow = DataRow + 1 < FDataLink->RecordCount() &&
                            ComparedCellText(col, DataRow + 1, ACol, ARow + 1) == params.Text;
            if (DataRow > 0 && ComparedCellText(col, DataRow - 1, ACol, ARow - 1) == params.Text) {
                params.Text.clear();
                params.ImageIndex = -1;
                hideLineAbove = true;
            }
        }
        if (DefaultDrawing && !IsRectEmpty(R)) {
            // Images beside the text keep their own area at the cell's left.
            TRect textArea = R;
            // The image takes its area first and the rest comes back as textArea; the check box
            // and the text below keep to that.
            if (col->ImageList() && col->ShowImageAndText())
                textArea = PaintImageBesideText(col, R, params.ImageIndex);
            const int kind = col->GetCellKind();
            if (kind == 5) {
                c->FillRect(textArea);
                PaintCheckBox(c, CheckBoxRectIn(textArea), params.CheckState, true, false, Flat(), false,
                              back);
            } else if (kind == 4) {
                c->FillRect(R);
                DrawImageClipped(col->ImageList(), nullptr, c, taCenter, 0, params.ImageIndex, R);
            } else {
                // A figure too wide for its cell is written smaller; the font is the cell's again after.
                const int fontHeight = c->Font()->Height();
                int top = T;
                const String text =
                    ColumnShowsNumbers(col)
                        ? FitFigureOnBaseline(c, params.Text, CellTextRoom(textArea, F, params.Alignment),
                                              col->Layout(), top)
                        : params.Text;
                PaintCellText(col, c, textArea, true, F, top, text, params.Alignment, col->Layout(),
                              col->WordWrap() && FMultiLineRows, col->EndEllipsis(), 0, 0);
                c->Font()->SetHeight(fontHeight);
            }
        }
        if (buttonsWidth > 0) PaintCellEditButtons(col, R, cellRect, back);
        TField* field = col->Field();
        // A required field that is still null gets a red dotted line along its bottom while its
        // record is edited or inserted. The mark goes away once the field has a value or the edit
        // ends.
        if (col->HighlightRequired() && DataRow == current && (ds->State() == dsEdit || ds->State() == dsInsert) &&
            field && field->Required() && field->IsNull()) {
            TPen saved;
            saved.Assign(*c->Pen());
            c->Pen()->SetColor(TColor(RGB(255, 0, 0)));
            c->Pen()->SetStyle(psDot);
            c->Pen()->SetWidth(1);
            c->MoveTo(R.Left + 2, R.Bottom - 1);
            c->LineTo(R.Right - 3, R.Bottom - 1);
            c->Pen()->Assign(saved);
        }
        // The number stands in the indicator but is painted along with data column 0, where the
        // record number of the row is at hand. The brush is set again for the handlers that
        // follow.
        if (ShowSerialNo && (FOptions & dgIndicator) && DataCol == 0) {
            PaintSerialNo(ARow, recNo, R);
            c->Brush()->SetColor(back);
        }
        // Handlers draw over the finished cell, and they run while the drawn row is still active,
        // so reading the field in them gives this row's value. They get R without the edit buttons
        // and the tree part.
        if (OnDrawDataCell && FColumns->State() == csDefaultGx) OnDrawDataCell(this, R, field, State);
        if (OnDrawColumnCell) OnDrawColumnCell(this, R, DataCol, col, State);
        // The found part is marked in the current cell alone, and only where the selection itself
        // would show: with the focus or dgAlwaysShowSelection, outside the designer and with no
        // update lock.
        if (FIncSearchActive && State.Contains(gdSelected) && DataRow == current && ACol == CurrentCell().X &&
            ((FOptions & dgAlwaysShowSelection) || Focused()) && !ComponentState().Contains(csDesigning) &&
            FUpdateLock == 0 && IsActiveControl())
            PaintIncSearchMark(col, R, F, T, params.Text, col->Alignment(), col->WordWrap() && FMultiLineRows);
        if ((FOptions & dgRowLines) && (hideLineAbove || hideLineBelow)) {
            // The row lines inside a run of duplicates take the column's colour.
            TRect full = R;
            // A 3D cell was shrunk by one pixel for its frame, so it is widened again to find the
            // lines beyond the real cell edge. With Top at 40 afterwards and a line width of 1,
            // the strip from 39 to 40 is covered.
            if (F == 1) InflateRect(full, 1, 1);
            const int w = std::max(1, LineWidth());
            c->Brush()->SetColor(col->Color());
            // The lines lie outside the cell the painting is clipped to.
            const int savedClip = c->SaveDC();
            c->SelectClipRgn(nullptr);
            if (hideLineAbove) c->FillRect(TRect(full.Left, full.Top - w, full.Right, full.Top));
            if (hideLineBelow) c->FillRect(TRect(full.Left, full.Bottom, full.Right, full.Bottom + w));
            c->RestoreDC(savedClip);
            c->Brush()->SetColor(back);
        }
    } catch (...) {
        RestoreActiveRecord();
        throw;
    }
    RestoreActiveRecord();
}

// Gets a neighbouring row's text in the same way as the drawn cell's, through the column's own
// hook, so that the comparison is between shown texts and not raw values. The active record goes
// back to what it was on entry, which during painting is the drawn row and not the data set's
// current record.
String TCustomDBGridGx::ComparedCellText(TColumnGx* Column, int DataRow, int ACol, int ARow) {
    const int back = FDataLink->ActiveRecord();
    FDataLink->SetActiveRecord(DataRow);
    try {
        TFont font;
        font.Assign(*Column->Font());
        TColCellParamsGx params;
        params.Row = ARow;
        params.Col = ACol;
        // The hook may change the font it is given. A local one keeps such changes off the canvas,
        // where the drawn cell's font is already set.
        params.Font = &font;
        params.Alignment = Column->Alignment();
        params.Background = Column->Color();
        params.Text = Column->CurrentCellText();
        params.ImageIndex = Column->CurrentImageIndex();
        params.CheckState = Column->CurrentCheckboxState();
        Column->GetColCellParams(false, &params);
        FDataLink->SetActiveRecord(back);
        return params.Text;
    } catch (...) {
        FDataLink->SetActiveRecord(back);
        throw;
    }
}

// Paints a footer cell. The value, colours and alignment start from the column's footer for this
// row, the event may replace them, and the selection colours are applied last. The vertical layout
// comes from the column, not the footer.
void TCustomDBGridGx::PaintFooterCell(int ACol, int ARow, TRect R, TGridDrawState State, int Type, int DataCol,
                                      int DataRow, int F, int T, bool& Highlighted) {
    TCanvas* c = Canvas();
    if (DataCol >= FColumns->Count()) {
        c->Brush()->SetColor(FooterColor());
        c->FillRect(R);
        return;
    }
    TColumnGx* col = FColumns->ColumnAt(DataCol);
    TColumnFooterGx* footer = col->FooterForRow(DataRow);
    c->Font()->Assign(*footer->Font());
    TColor back = footer->Color();
    String text;
    TAlignment align = footer->Alignment();
    // With default drawing off no value is worked out, and the cell stays without text unless the
    // handler below supplies one.
    if (DefaultDrawing) text = FooterValueText(DataRow, col);
    if (OnGetFooterParams) OnGetFooterParams(this, DataCol, DataRow, col, c->Font(), back, align, State, text);
    Highlighted = GetFixedCellColors(ACol, ARow, c->Font(), back, CellSelected(ACol, ARow, TBookmark(), DataCol),
                                     State, Type, DataRow, DataCol);
    c->Brush()->SetColor(back);
    // A 3D footer of a themed grid sits on the themed background, which shows through in clBtnFace.
    const bool themed = F == 1 && FixedCellsThemed();
    if (themed) FillFixedCellBackground(R, Highlighted);
    const int fontHeight = c->Font()->Height();
    int top = T;
    if (FooterShowsNumber(footer, col))
        text = FitFigureOnBaseline(c, text, CellTextRoom(R, F, align), col->Layout(), top);
    PaintCellText(col, c, R, !(themed && back == clBtnFace), F, top, text, align, col->Layout(),
                  footer->WordWrap() && FMultiLineRows, footer->EndEllipsis(), 0, 0);
    // The height goes back before the draw event, so a handler that writes its own text gets the
    // footer's font size and not one shrunk to fit the figure.
    c->Font()->SetHeight(fontHeight);
    if (OnDrawFooterCell) OnDrawFooterCell(this, DataCol, State, R, col, DataRow);
}

// Draws the standard content of a data cell on request, with the font and brush already on the
// canvas. It does not activate a record: the column's current values are read as they are, so the
// row to be drawn must be the active one, as it is during OnDrawColumnCell.
void TCustomDBGridGx::DrawColumnCellStandard(const TRect& Rect, int DataCol, TColumnGx* Column,
                                             TGridDrawState State) {
    (void)DataCol, (void)State;
    TCanvas* c = Canvas();
    TRect r = Rect;
    int f = 2;
    if ((FOptionsGx & dghFooter3D) && !(FOptionsGx & dghData3D)) {
        InflateRect(r, -1, -1);
        f = 1;
    }
    const int t = Flat() ? f - 1 : f;
    const int kind = Column->GetCellKind();
    if (kind == 5) {
        c->FillRect(r);
        PaintCheckBox(c, CheckBoxRectIn(r), Column->CurrentCheckboxState(), true, false, Flat(), false,
                      c->Brush()->Color());
    } else if (kind == 4) {
        c->FillRect(r);
        DrawImageClipped(Column->ImageList(), nullptr, c, taCenter, 0, Column->CurrentImageIndex(), r);
    } else {
        // The figure is shrunk as in PaintDataCell, and the font's height is put back so that a
        // caller can go on drawing with the font it had.
        const int fontHeight = c->Font()->Height();
        int top = t;
        const String text =
            ColumnShowsNumbers(Column)
                ? FitFigureOnBaseline(c, Column->CurrentCellText(), CellTextRoom(r, f, Column->Alignment()),
                                      Column->Layout(), top)
                : Column->CurrentCellText();
        DrawCellText(c, r, true, f, top, text, Column->Alignment(), Column->Layout(),
                     Column->WordWrap() && FMultiLineRows, Column->EndEllipsis(), 0, 0,
                     ::UseRightToLeftReading(this));
        c->Font()->SetHeight(fontHeight);
    }
}
