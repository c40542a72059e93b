// Scrolling by records through the grid's bar and external bars, thumb tracking, the horizontal
// external bar's scale, the focus exit and the multi-sort switch.
#include "DBGridGxFixture.h"
#include "gui/HintWindow.h"
#include "gui/InputSimulation.h"
#include "gui/StdCtrls.h"

#include <functional>

namespace {

// A query that denies having record numbers, which makes the grid fall back to a thumb with five
// fixed positions.
class TUnsequencedQuery : public TADOQuery {
public:
    bool IsSequenced() const override { return false; }
};

class DBGridMessagesTest : public DBGridTest {
protected:
    // Fill numbers F_int from 1 in record order, so this value doubles as the position of the
    // current record.
    int Current() { return Grid->DataLink()->DataSet()->FieldByName("F_int")->AsInteger(); }
    void VScroll(TScrollCode Code, int Pos = 0) { Grid->Scroll(sbVertical, Code, Pos); }
    // Three records, the first with a text longer than a narrow column.
    void OpenWithALongText() {
        Fill(3);
        OpenGrid();
        Q->Edit();
        Q->FieldByName("F_text")->SetAsString("quite a long text!!");
        Q->Post();
    }
};

} // namespace

TEST_F(DBGridMessagesTest, UnsequencedThumbPositions) {
    Fill(60);
    TUnsequencedQuery q;
    q.SetConnection(Cnn.get());
    q.SQL()->SetText("select F_int from T_grid order by F_ID");
    q.Open();
    Source.SetDataSet(&q);
    Grid->SetDataSource(&Source);
    int page = Grid->VisibleRowsCount();
    // With a page of one row, a page move could not be told from a line move.
    ASSERT_GT(page, 1);
    struct Case {
        int Pos;
        int Want;
    };
    // Thumb 0 goes to the first record, 1 a page back, 2 stays, 3 a page on and 4 to the last. The
    // expected values count from record 30, where every case starts.
    const Case cases[] = {{0, 1}, {1, 30 - page}, {2, 30}, {3, 30 + page}, {4, 60}};
    for (const Case& c : cases) {
        q.First();
        q.MoveBy(29);
        VScroll(scPosition, c.Pos);
        EXPECT_EQ(q.FieldByName("F_int")->AsInteger(), c.Want) << "thumb " << c.Pos;
    }
    // The query is local to this test, so the grid lets go of the source before the query is
    // destroyed.
    Grid->SetDataSource(nullptr);
}

TEST_F(DBGridMessagesTest, LinesPagesAndEnds) {
    Fill(60);
    OpenGrid();
    int shown = Grid->DataLink()->RecordCount();
    VScroll(scLineDown); // just below the last shown row
    EXPECT_EQ(Current(), shown + 1);
    VScroll(scBottom);
    EXPECT_EQ(Current(), 60);
    VScroll(scTop);
    EXPECT_EQ(Current(), 1);
    // This query is sequenced, so the thumb position is a record number. 99 lies past the end and
    // is held at the last record, 60.
    VScroll(scPosition, 20);
    EXPECT_EQ(Current(), 20);
    VScroll(scPosition, 99);
    EXPECT_EQ(Current(), 60);
    VScroll(scPosition, 1);
    EXPECT_EQ(Current(), 1);
}

TEST_F(DBGridMessagesTest, TrackingMovesWhileDraggingAndNotAgainOnRelease) {
    Fill(60);
    OpenGrid();
    VScroll(scTrack, 10); // without tracking the drag does nothing
    EXPECT_EQ(Current(), 1);
    Grid->VertScrollBar()->Tracking = true;
    VScroll(scTrack, 10);
    EXPECT_EQ(Current(), 10);
    VScroll(scTrack, 15);
    EXPECT_EQ(Current(), 15);
    // The release repeats the position as scPosition. The drag has already moved the record, so it
    // is ignored until scEndScroll closes the drag; after that the same code moves again.
    VScroll(scPosition, 40);
    EXPECT_EQ(Current(), 15);
    VScroll(scEndScroll);
    VScroll(scPosition, 40);
    EXPECT_EQ(Current(), 40);
}

TEST_F(DBGridMessagesTest, ExternalVerticalBar) {
    Fill(60);
    TScrollBar bar(&form);
    bar.SetName("Bar1");
    bar.SetParent(&form);
    bar.SetKind(sbVertical);
    Grid->VertScrollBar()->SetExtScrollBar(&bar);
    OpenGrid();
    int page = Grid->RowsCount() - Grid->TitleOffset();
    EXPECT_EQ(bar.Min(), 1);
    // A bar's thumb stops at Max - PageSize + 1. With a page of 10, Max is 69 and the last
    // reachable position is 69 - 10 + 1 = 60, the last record.
    EXPECT_EQ(bar.Max(), 60 + page - 1);
    EXPECT_EQ(bar.PageSize(), page);
    Q->MoveBy(9);
    EXPECT_EQ(bar.Position(), 10);
    int pos = 0;
    ASSERT_TRUE(bar.OnScroll);
    // Attaching the bar installed this handler. Calling it directly stands for a user scrolling
    // the bar, and the grid's record must follow.
    bar.OnScroll(&bar, scBottom, pos);
    EXPECT_EQ(Current(), 60);
    // A bar serves one grid only.
    TTestDBGrid other(&form);
    try {
        other.VertScrollBar()->SetExtScrollBar(&bar);
        FAIL() << "attached twice";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Possible Bar1 already attached to the other control.");
    }
    // The first grid has to release the bar before another can take it. The refused attempt above
    // must have left no trace in either grid.
    Grid->VertScrollBar()->SetExtScrollBar(nullptr);
    other.VertScrollBar()->SetExtScrollBar(&bar);
    EXPECT_EQ(other.VertScrollBar()->ExtScrollBar(), &bar);
    other.VertScrollBar()->SetExtScrollBar(nullptr);
}

TEST_F(DBGridMessagesTest, FreedExternalBarIsForgotten) {
    Fill(3);
    OpenGrid();
    auto* bar = new TScrollBar(&form);
    Grid->HorzScrollBar()->SetExtScrollBar(bar);
    // The bar dies while still attached. The property must read null afterwards, or a later scroll
    // update would go through a dangling pointer.
    delete bar;
    EXPECT_EQ(Grid->HorzScrollBar()->ExtScrollBar(), nullptr);
}

TEST_F(DBGridMessagesTest, ExternalHorizontalBarScale) {
    Fill(3);
    OpenGrid();
    TScrollBar bar(&form);
    bar.SetParent(&form);
    // Every column fits: no scale, and no division by an empty range.
    Grid->HorzScrollBar()->SetExtScrollBar(&bar);
    EXPECT_EQ(bar.Max(), 0);
    EXPECT_EQ(bar.Position(), 0);
    for (int i = 0; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->ColumnAt(i)->SetWidth(300);
    Grid->UpdateHorzExtScrollBar();
    // The bar runs on a fixed scale from 0 to 127, not in pixels or columns: 0 is the left end and
    // 127 the point where the grid is scrolled fully right.
    EXPECT_EQ(bar.Max(), 127);
    EXPECT_EQ(bar.Position(), 0);
    int pos = 0;
    Grid->Scroll(sbHorizontal, scBottom, pos);
    EXPECT_EQ(bar.Position(), 127);
    Grid->HorzScrollBar()->SetExtScrollBar(nullptr);
}

TEST_F(DBGridMessagesTest, LeavingCancelsAnUntouchedInsert) {
    Fill(3);
    OpenGrid();
    Q->Append();
    Grid->DoExit();
    EXPECT_EQ(Q->State(), dsBrowse);
    // Without dgCancelOnExit the untouched insert outlives the exit, so the test has to cancel it
    // itself.
    Grid->SetOptions(Grid->Options() & ~dgCancelOnExit);
    Q->Append();
    Grid->DoExit();
    EXPECT_EQ(Q->State(), dsInsert);
    Q->Cancel();
}

// A pending edit that the field refuses as the focus leaves keeps the focus in the grid and lets
// the error pass.
TEST_F(DBGridMessagesTest, ARefusedEditOnLeavingTakesTheFocusBack) {
    Fill(3);
    OpenGrid();
    TEdit other(&form);
    other.SetParent(&form);
    other.SetBounds(0, 320, 100, 20);
    Q->FieldByName("F_text")->OnValidate = [](TField* Sender) {
        if (Sender->AsString() == "bad") throw Exception("refused");
    };
    Grid->SetOptions(Grid->Options() | dgEditing);
    Grid->SetFocus();
    // F_text is the second column. Counted from 1 it is 2, and the indicator offset less 1 turns
    // that into the grid's raw column.
    Grid->SetFocusCol(2 + Grid->IndicatorOffset() - 1);
    Q->Edit();
    Grid->SetEditText("bad");
    // Marks the typed text as not yet written, so that leaving the grid pushes it into the field,
    // where OnValidate throws.
    Grid->DataLink()->Modified = true;
    EXPECT_THROW(other.SetFocus(), Exception);
    EXPECT_TRUE(Grid->Focused());
    EXPECT_FALSE(other.Focused());
    Q->Cancel();
}

TEST_F(DBGridMessagesTest, SwitchingMultiSortOffKeepsTheFirstMarker) {
    Fill(3);
    OpenGrid();
    Grid->SetOptionsGx(Grid->OptionsGx() | dghMultiSortMarking);
    // The third column is marked before the first one. The marker that survives is therefore the
    // earliest set, not the leftmost.
    Grid->Columns()->ColumnAt(2)->Title()->SetSortMarker(smDownGx);
    Grid->Columns()->ColumnAt(0)->Title()->SetSortMarker(smUpGx);
    ASSERT_EQ(Grid->SortMarkedColumns().Count(), 2);
    Grid->SetOptionsGx(Grid->OptionsGx() & ~dghMultiSortMarking);
    EXPECT_EQ(Grid->Columns()->ColumnAt(2)->Title()->SortMarker(), smDownGx);
    EXPECT_EQ(Grid->Columns()->ColumnAt(0)->Title()->SortMarker(), smNoneGx);
}

namespace {

struct TShownTip {
    String Text;
    TPoint Pos;
};

// Text and place are copied before the hint is hidden, so the result does not depend on the
// window. Where no hint appears the text stays empty, which the tests compare with "".
TShownTip TipAt(TCustomDBGridGx* Grid, const TPoint& P) {
    TShownTip tip;
    if (THintWindow* w = ShowControlHint(Grid, P)) tip = {w->HintText(), TPoint(w->Left(), w->Top())};
    HideControlHint();
    return tip;
}

// Col and Row are raw grid cells: column 0 is the indicator and row 0 the title, so the first data
// column is 1. The point lies just inside the cell's top left corner.
String HintAt(TCustomDBGridGx* Grid, int Col, int Row, int Dx = 3) {
    TRect r = Grid->CellScreenRect(Col, Row);
    return TipAt(Grid, TPoint(r.Left + Dx, r.Top + 3)).Text;
}

} // namespace

TEST_F(DBGridMessagesTest, ToolTipsOnlyWhereTextIsCut) {
    OpenWithALongText();
    TColumnGx* text = Grid->Columns()->ColumnAt(1);
    TColumnGx* num = Grid->Columns()->ColumnAt(0);
    text->SetToolTips(true);
    num->SetToolTips(true);
    text->SetWidth(30);
    int row = Grid->TitleOffset();
    EXPECT_EQ(HintAt(Grid, 2, row), "quite a long text!!");
    text->SetWidth(400);
    EXPECT_EQ(HintAt(Grid, 2, row), ""); // fits: no tip
    // A right-aligned cell cut by the grid's right edge gets a tip although its text fits.
    num->SetAlignment(taRightJustify);
    num->SetWidth(60);
    for (int i = 1; i < Grid->Columns()->Count(); ++i)
        Grid->Columns()->ColumnAt(i)->SetWidth(30);
    // Makes the cell end 40 pixels beyond the client area. Right-aligned, the short "1" falls into
    // the part that is cut off; left-aligned, it is in view and needs no tip.
    num->SetWidth(Grid->ClientWidth() - Grid->CellScreenRect(1, row).Left + 40);
    EXPECT_EQ(HintAt(Grid, 1, row), "1");
    num->SetAlignment(taLeftJustify);
    EXPECT_EQ(HintAt(Grid, 1, row), "");
}

TEST_F(DBGridMessagesTest, TitleHintWinsOverToolTips) {
    Fill(1);
    OpenGrid();
    TColumnGx* c = Grid->Columns()->ColumnAt(1);
    c->SetWidth(10);
    c->Title()->SetToolTips(true);
    EXPECT_EQ(HintAt(Grid, 2, 0), "F_text");
    // Only the part before the bar is shown as the tip; the rest is the long hint. An explicit
    // hint replaces the caption although the caption is still cut.
    c->Title()->Hint = "The tenant's name|Longer help";
    EXPECT_EQ(HintAt(Grid, 2, 0), "The tenant's name");
}

TEST_F(DBGridMessagesTest, WheelMovesOneRecordPerStep) {
    Fill(10);
    OpenGrid();
    // One wheel step is 120, so -240 is two steps down, from record 1 to 3, and the +120 below is
    // one step back up to 2.
    SimulateWheel(Grid, -240, 20, 40);
    EXPECT_EQ(Current(), 3);
    SimulateWheel(Grid, 120, 20, 40);
    EXPECT_EQ(Current(), 2);
}

// What a tool tip shows and where: a cut text's tip lies over the cell's text; a check box shows
// its pick-list entry although nothing is cut; the buttons shown in every row and a title's sort
// marker are no room for the text.
TEST_F(DBGridMessagesTest, ToolTipTextsAndPlaces) {
    OpenWithALongText();
    TColumnGx* num = Grid->Columns()->ColumnAt(0);
    TColumnGx* text = Grid->Columns()->ColumnAt(1);
    const int row = Grid->TitleOffset();
    // The tip sits one pixel left of the cell and this many above it, so that its text covers the
    // cell's own. A flat grid needs one more.
    const int d = Grid->Flat() ? 2 : 1;
    struct Case {
        const char* Name;
        std::function<void()> Set;
        int RawCol, Row;
        int Dx; // from the cell's left edge; negative: from its right edge
        const char* Want;
        bool Placed; // the tip's place checked: left-aligned over the cell's text
    };
    const Case cases[] = {
        {"a cut text", [&] { text->SetWidth(30); }, 2, row, 3, "quite a long text!!", true},
        {"a fitting text", [] {}, 2, row, 3, "", false},
        {"a check box",
         [&] {
             num->SetCheckboxes(true);
             num->PickList()->SetText("Yes\nNo");
         },
         1, row, 3, "Yes", false},
        {"a check box without its entry", [&] { num->SetCheckboxes(true); }, 1, row, 3, "", false},
        {"over the buttons of a cut text",
         [&] {
             text->SetWidth(60);
             text->SetButtonStyle(cbsEllipsis);
             text->SetAlwaysShowEditButton(true);
         },
         2, row, -3, "", false},
        {"beside the buttons of a cut text",
         [&] {
             text->SetWidth(60);
             text->SetButtonStyle(cbsEllipsis);
             text->SetAlwaysShowEditButton(true);
         },
         2, row, 3, "quite a long text!!", true},
        {"a title cut by its sort marker",
         [&] {
             text->Title()->SetCaption("Name");
             // The caption alone fits with 10 pixels to spare. The marker takes that room and
             // causes the cut, as the next case shows with the same width, no marker and no tip.
             text->SetWidth(Grid->MeasureTextWidth(text->Title()->Font(), "Name") + 10);
             text->Title()->SetSortMarker(smDownGx);
         },
         2, 0, 3, "Name", false},
        {"a title without a marker",
         [&] {
             text->Title()->SetCaption("Name");
             text->SetWidth(Grid->MeasureTextWidth(text->Title()->Font(), "Name") + 10);
         },
         2, 0, 3, "", false},
    };
    for (const Case& c : cases) {
        // Every case starts from the same plain state, with a wide text column and tips on for
        // cells and titles, so no case depends on the one before it.
        num->SetCheckboxes(false);
        num->PickList()->Clear();
        text->SetWidth(400);
        text->SetButtonStyle(cbsAuto);
        text->SetAlwaysShowEditButton(false);
        text->Title()->SetSortMarker(smNoneGx);
        for (TColumnGx* col : {num, text}) {
            col->SetToolTips(true);
            col->Title()->SetToolTips(true);
        }
        c.Set();
        const TRect r = Grid->CellScreenRect(c.RawCol, c.Row);
        const TPoint p(c.Dx >= 0 ? r.Left + c.Dx : r.Right + c.Dx, r.Top + 3);
        const TShownTip tip = TipAt(Grid, p);
        EXPECT_EQ(tip.Text, c.Want) << c.Name;
        if (c.Placed) {
            EXPECT_EQ(tip.Pos, Grid->ClientToScreen(TPoint(r.Left - 1, r.Top - d))) << c.Name;
        }
    }
}

// A figure that does not fit its cell at the column's font is written smaller (or as '#'): its tip
// shows it whole, whether or not the column asks for tips; a figure that fits has none, and a cut
// text still has one only where its column asks for tips.
TEST_F(DBGridMessagesTest, FiguresThatDoNotFitShowWholeInTheirTips) {
    Fill(3);
    Run("update T_grid set F_float = 13235252.61, F_text = 'quite a long text!!' where F_int = 1");
    Grid->SetFooterRowCount(1);
    Grid->SumList()->SetActive(true);
    OpenGrid();
    TColumnGx* text = Grid->Columns()->ColumnAt(1);
    TColumnGx* money = Grid->Columns()->ColumnAt(2);
    money->Footer()->SetValueType(fvtSum);
    // The footer became a sum only after the list was active and the grid open, so the total is
    // recalculated before it is read.
    Grid->SumList()->RecalcAll();
    const String total = Grid->FooterValueText(0, money);
    // The other two records add 2.50 to 13235252.61.
    ASSERT_EQ(total, "13235255.11");
    // The footer is addressed as the row just after the grid's last one.
    const int row = Grid->TitleOffset(), footer = Grid->RowsCount();
    // The case widths derive from the measured text, so they hold for any font: 20 pixels more
    // fits, 8 less forces smaller writing, and a plain 20 leaves room only for '#'.
    const int full = Grid->MeasureTextWidth(money->Font(), "13235252.61");
    const struct {
        const char* Name;
        int Width;
        int Row;
        const char* Want;
    } cases[] = {
        {"a figure that fits", full + 20, row, ""},
        {"a figure written smaller", full - 8, row, "13235252.61"},
        {"a figure shown as '#'", 20, row, "13235252.61"},
        {"a total that fits", Grid->MeasureTextWidth(money->Footer()->Font(), total) + 20, footer, ""},
        {"a total written smaller", Grid->MeasureTextWidth(money->Footer()->Font(), total) - 8, footer,
         "13235255.11"},
        {"a total shown as '#'", 20, footer, "13235255.11"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        money->SetWidth(c.Width);
        // The long figure is in the first record, which must be the one in the top data row when
        // the tip is read.
        Q->First();
        const TRect r = Grid->CellScreenRect(3, c.Row);
        EXPECT_EQ(TipAt(Grid, TPoint(r.Right - 6, r.Top + 3)).Text, c.Want);
    }
    text->SetWidth(30);
    EXPECT_EQ(HintAt(Grid, 2, row), ""); // a cut text of a column without tips
}
