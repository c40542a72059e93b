// The grid's keys, incremental search, title and cell clicks with sort marking, and fitting
// column widths.
#include "DBGridGxFixture.h"
#include "grid/ToolCtrlsGxButtons.h"
#include "gui/Dialogs.h"
#include "gui/Forms.h"
#include "gui/ImgList.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"

#include <functional>

namespace {

// Drives the grid with keys, typed characters and mouse input, and checks the record, column,
// marks, sort markers and widths that result. Each test calls OpenColumns first, because the other
// helpers need its data set and its column order. Filled rows number F_int from 1 and hold "t"
// plus that number in F_text, so a record can be recognised by either field. Key and Type call the
// grid's handlers directly, while tests that depend on focus or mouse positions use the Simulate
// functions. Tables of cases share one grid, so such a test puts back whatever state the case
// before it may have changed.
class DBGridInputTest : public DBGridTest {
protected:
    // The order of the names fixes the data column indexes used throughout: 0 is F_int, 1 is
    // F_text and 2 is F_float. Adding or reordering a column here shifts the expected columns in
    // the tests.
    void OpenColumns(int Rows) {
        Fill(Rows);
        OpenGrid();
        for (const char* name : {"F_int", "F_text", "F_float"})
            Grid->Columns()->AddColumn()->SetFieldName(name);
    }
    // Stands for the record number only while F_int keeps its filled value. The tests that step
    // F_int itself read the stepped value through it instead.
    int Current() { return Q->FieldByName("F_int")->AsInteger(); }
    // Sends only the key going down. A test that needs the release as well, as the Ctrl+click
    // sorting does, calls KeyUp itself.
    void Key(Word K, TShiftState Shift = TShiftState()) { Grid->KeyDown(K, Shift); }
    void Type(char16_t C) { Grid->KeyPress(C); }
    // Takes a number counted from 1 and always starts from the first record, so the result does
    // not depend on where the previous case ended.
    void GoTo(int RecNo) {
        Q->First();
        Q->MoveBy(RecNo - 1);
    }
    // RawCol counts the indicator column too: with the indicator shown, raw column 1 is data
    // column 0. Dx moves the point sideways from the middle of the title, which lets the drag test
    // pick an exact distance.
    TPoint TitlePoint(int RawCol, int Dx = 0) {
        TRect r = Grid->CellScreenRect(RawCol, 0);
        return TPoint((r.Left + r.Right) / 2 + Dx, (r.Top + r.Bottom) / 2);
    }
    TColumnGx* Col(int I) { return Grid->Columns()->ColumnAt(I); }
};

} // namespace

// Each case sets its own starting record and column, so the cases do not depend on their order.
// Tab from record 5, column 2, for example, must end on record 6, column 0.
TEST_F(DBGridInputTest, KeyTable) {
    struct Case {
        const char* Name;
        Word Key;
        TShiftState Shift;
        int StartRec, StartCol; // data column
        int WantRec, WantCol;
    };
    const TShiftState none, shift{ssShift}, ctrl{ssCtrl};
    const Case cases[] = {
        {"down", VK_DOWN, none, 3, 1, 4, 1},
        {"up", VK_UP, none, 3, 1, 2, 1},
        {"ctrl+home", VK_HOME, ctrl, 5, 0, 1, 0},
        {"ctrl+end", VK_END, ctrl, 5, 0, 40, 0},
        {"home goes to the first column", VK_HOME, none, 5, 2, 5, 0},
        {"end goes to the last column", VK_END, none, 5, 0, 5, 2},
        {"right", VK_RIGHT, none, 5, 0, 5, 1},
        {"ctrl+left", VK_LEFT, ctrl, 5, 2, 5, 0},
        {"tab", VK_TAB, none, 5, 1, 5, 2},
        {"tab past the last column wraps to the next record", VK_TAB, none, 5, 2, 6, 0},
        {"shift+tab on the first column wraps to the prior record", VK_TAB, shift, 5, 0, 4, 2},
    };
    OpenColumns(40);
    // With the indicator hidden the offset changes, which is why the loop asks the grid for it
    // instead of adding a fixed 1. The columns in the table are data columns either way.
    Grid->SetOptions(Grid->Options() & ~dgIndicator);
    for (const Case& c : cases) {
        GoTo(c.StartRec);
        Grid->SetFocusCol(c.StartCol + Grid->IndicatorOffset());
        Key(c.Key, c.Shift);
        EXPECT_EQ(Current(), c.WantRec) << c.Name;
        EXPECT_EQ(Grid->FocusedColumnIndex(), c.WantCol) << c.Name;
    }
}

// Keys whose effect depends on the options and on the selection. Record 0 stands for the last
// record the window shows.
TEST_F(DBGridInputTest, KeysWithOptionsAndSelections) {
    struct Case {
        const char* Name;
        Word Key;
        TShiftState Shift;
        TDBGridOptions Options;     // added to the grid's
        TDBGridGxOptions OptionsGx; // added to the grid's
        bool Marked;                // the start record is marked first
        int StartRec, StartCol;
        int WantRec, WantCol;
        TDBGridGxSelectionType WantKind;
        // A negative number -n means the marks run from record n to the last shown record, since
        // the window's height is not known here.
        int WantMarked;
    };
    const TShiftState none, shift{ssShift}, ctrl{ssCtrl}, ctrlShift{ssCtrl, ssShift};
    const Case cases[] = {
        {"ctrl+up goes to the first shown record", VK_UP, ctrl, 0, 0, true, 5, 1, 1, 1, gstNon, 0},
        {"ctrl+pgdn goes to the last shown record", VK_NEXT, ctrl, 0, 0, false, 5, 1, 0, 1, gstNon, 0},
        {"ctrl+shift+down marks down to the last shown record", VK_DOWN, ctrlShift, dgMultiSelect, 0, false,
         5, 1, 0, 1, gstRecordBookmarks, -5},
        {"ctrl+shift+home marks up to the first record", VK_HOME, ctrlShift, dgMultiSelect, 0, false, 3, 0, 1,
         0, gstRecordBookmarks, 3},
        {"home with whole rows goes to the first record", VK_HOME, none, dgRowSelect, 0, false, 5, 0, 1, 0,
         gstNon, 0},
        {"shift+end with whole rows marks down to the last record", VK_END, shift,
         dgRowSelect | dgMultiSelect, 0, false, 38, 0, 40, 0, gstRecordBookmarks, 3},
        {"enter as tab", VK_RETURN, none, 0, dghEnterAsTab, false, 5, 0, 5, 1, gstNon, 0},
        {"shift+enter as shift+tab", VK_RETURN, shift, 0, dghEnterAsTab, false, 5, 0, 4, 2, gstNon, 0},
        {"escape clears the marks", VK_ESCAPE, none, dgMultiSelect, 0, true, 5, 1, 5, 1, gstNon, 0},
        {"shift+right spans a rectangle", VK_RIGHT, shift, dgMultiSelect, 0, false, 5, 0, 5, 1, gstRectangle,
         0},
        {"right clears the marks", VK_RIGHT, none, dgMultiSelect, 0, true, 5, 0, 5, 1, gstNon, 0},
        {"shift+down marks both records", VK_DOWN, shift, dgMultiSelect, 0, false, 5, 1, 6, 1,
         gstRecordBookmarks, 2},
        {"shift+down without multi-select marks nothing", VK_DOWN, shift, 0, 0, false, 5, 1, 6, 1, gstNon, 0},
    };
    OpenColumns(40);
    // The options are saved before the loop and each case adds to these saved sets, so that one
    // case's options do not carry over into the next.
    const TDBGridOptions options = Grid->Options();
    const TDBGridGxOptions optionsGx = Grid->OptionsGx();
    for (const Case& c : cases) {
        Grid->SetOptions(options | c.Options);
        Grid->SetOptionsGx(optionsGx | c.OptionsGx);
        Grid->Selection()->ClearSelection();
        GoTo(c.StartRec);
        // This marks whichever record is current, so it has to come after GoTo and after the old
        // selection is cleared.
        if (c.Marked) Grid->SelectedRows()->SetCurrentRowSelected(true);
        // In a grid of whole rows the column plays no part in the case, so it is neither set here
        // nor checked below.
        if (!(c.Options & dgRowSelect)) Grid->SetFocusCol(c.StartCol + Grid->IndicatorOffset());
        // Current minus ActiveRecord is the number of the record in the window's top row, and
        // RecordCount - 1 rows further down is the bottom one. With record 5 on row 4 of a 12-row
        // window this gives 5 - 4 + 12 - 1 = 12. It must be worked out before the key is sent,
        // because the key may scroll the window.
        const int lastShown =
            Current() - Grid->DataLink()->ActiveRecord() + Grid->DataLink()->RecordCount() - 1;
        Key(c.Key, c.Shift);
        EXPECT_EQ(Current(), c.WantRec ? c.WantRec : lastShown) << c.Name;
        if (!(c.Options & dgRowSelect)) {
            EXPECT_EQ(Grid->FocusedColumnIndex(), c.WantCol) << c.Name;
        }
        EXPECT_EQ(Grid->Selection()->SelectionType(), c.WantKind) << c.Name;
        // Turns a negative count into a real one: with -5 and a last shown record of 12 it gives
        // 12 - 5 + 1 = 8, the records 5 to 12 with both ends counted.
        const int marked = c.WantMarked >= 0 ? c.WantMarked : lastShown + c.WantMarked + 1;
        EXPECT_EQ(Grid->SelectedRows()->BookmarkCount(), marked) << c.Name;
    }
}

// Down past the end opens a new record, and Up drops it again as long as nothing was entered. The
// record count of 3 after Up shows that no empty record was posted.
TEST_F(DBGridInputTest, DownOnTheLastRecordAppendsAndUpCancelsIt) {
    OpenColumns(3);
    Q->Last();
    Key(VK_DOWN);
    EXPECT_EQ(Q->State(), dsInsert);
    Key(VK_DOWN); // an untouched new record at the end: nothing moves
    EXPECT_EQ(Q->State(), dsInsert);
    Key(VK_UP);
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 3);
    EXPECT_EQ(Current(), 3);
    // Without the append right the grid stays on the last record.
    Grid->AllowedOperations = alopInsertGx | alopUpdateGx | alopDeleteGx;
    // The Up above left the grid on record 3, the last one, so this Down tries to go past the end
    // again. Browse state afterwards shows that no record was started.
    Key(VK_DOWN);
    EXPECT_EQ(Q->State(), dsBrowse);
}

// Covers both questions, for the current record and for the marked ones. Each is answered first
// with Cancel, which must change nothing, and then with OK.
TEST_F(DBGridInputTest, CtrlDeleteAsksAndCancelKeeps) {
    OpenColumns(4);
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    {
        TScriptedResponder user;
        TInteractionScope scope(user);
        // The answers are used in the order given, one for each question, so the first Ctrl+Delete
        // is cancelled and the second confirmed.
        user.Answer(mrCancel).Answer(mrOk);
        Key(VK_DELETE, TShiftState{ssCtrl});
        EXPECT_EQ(Q->RecordCount(), 4);
        Key(VK_DELETE, TShiftState{ssCtrl});
        EXPECT_EQ(Q->RecordCount(), 3);
        // Two requests for two presses: the cancelled one did ask, rather than being ignored. The
        // check is an ASSERT because the next line indexes the list.
        ASSERT_EQ(user.Requests().size(), 2u);
        EXPECT_EQ(user.Requests()[0].Text, "Delete record?");
    }
    GoTo(1);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    GoTo(2);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
    {
        // A new responder starts with an empty request list, so index 0 below is the first
        // question about the marked records.
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.Answer(mrCancel).Answer(mrOk);
        Key(VK_DELETE, TShiftState{ssCtrl});
        // Cancel must keep the marks as well as the records, otherwise the next press would ask
        // about the current record only.
        EXPECT_EQ(Grid->SelectedRows()->BookmarkCount(), 2);
        Key(VK_DELETE, TShiftState{ssCtrl});
        EXPECT_EQ(user.Requests()[0].Text, "Delete all selected records?");
    }
    // Of four records one went in the first block and the two marked ones here, which leaves one.
    EXPECT_EQ(Q->RecordCount(), 1);
    EXPECT_EQ(Grid->Selection()->SelectionType(), gstNon);
}

// The value comes from the record above: on record 2 the cell takes "t1", and the record is left
// in edit state, not posted.
TEST_F(DBGridInputTest, CtrlQuoteCopiesThePriorRecordsValue) {
    OpenColumns(3);
    GoTo(2);
    Grid->SetFocusCol(1 + Grid->IndicatorOffset()); // F_text
    Key(VK_OEM_7, TShiftState{ssCtrl});
    EXPECT_EQ(Q->State(), dsEdit);
    EXPECT_EQ(Q->FieldByName("F_text")->AsString(), "t1");
    // Drops the copied text before moving on, so that GoTo does not leave a changed record behind.
    Q->Cancel();
    GoTo(1); // nothing above the first shown row
    Key(VK_OEM_7, TShiftState{ssCtrl});
    EXPECT_EQ(Q->State(), dsBrowse);
}

// The marks include both the starting record and the one reached. With 10 visible rows the key
// goes from record 1 to 11 and marks 11 records, one more than the distance moved.
TEST_F(DBGridInputTest, ShiftPageDownExtendsTheMarkedRows) {
    OpenColumns(40);
    Grid->SetOptions(Grid->Options() | dgMultiSelect);
    // Read before the key is sent, since both expected numbers are derived from it.
    int page = Grid->VisibleRowsCount();
    Key(VK_NEXT, TShiftState{ssShift});
    EXPECT_EQ(Current(), 1 + page);
    EXPECT_EQ(Grid->SelectedRows()->BookmarkCount(), page + 1);
    EXPECT_EQ(Grid->Selection()->SelectionType(), gstRecordBookmarks);
    Key(VK_DOWN); // a plain move clears the marks
    EXPECT_EQ(Grid->SelectedRows()->BookmarkCount(), 0);
}

// The search text grows only while some record matches it, and the current record follows the
// match. The pause timer, Backspace and Escape are each tried on a running search.
TEST_F(DBGridInputTest, IncrementalSearchKeepsWhatMatches) {
    OpenColumns(12);
    Run("insert into T_grid (F_int, F_text) values (13, '中文')");
    // The row was inserted with a statement of its own, past the open data set, so the data set
    // must read the table again before the search can find record 13.
    Q->Requery();
    Grid->SetOptionsGx(Grid->OptionsGx() | dghPreferIncSearch);
    Grid->SetFocusCol(1 + Grid->IndicatorOffset());
    Type(u'T');
    EXPECT_TRUE(Grid->IncSearchActive());
    EXPECT_EQ(Grid->IncSearchText(), "t"); // the found text's spelling
    Type(u'q');                            // nothing begins "tq": the character is dropped
    EXPECT_EQ(Grid->IncSearchText(), "t");
    Type(u'1');
    Type(u'1');
    // The dropped "q" leaves no trace: "t" followed by two ones makes "t11", which only record 11
    // matches.
    EXPECT_EQ(Grid->IncSearchText(), "t11");
    EXPECT_EQ(Current(), 11);
    EXPECT_TRUE(Grid->IncSearchTimer()->Enabled());
    EXPECT_EQ(Grid->IncSearchTimer()->Interval(), 1500u);
    Key(VK_BACK);
    EXPECT_EQ(Grid->IncSearchText(), "t1");
    // Fires the timer by hand, so the test does not have to wait for the 1500 ms interval.
    Grid->IncSearchTimer()->Timer(); // the pause ends the search
    EXPECT_FALSE(Grid->IncSearchActive());
    EXPECT_EQ(Grid->IncSearchText(), "");
    // A typed Chinese character arrives whole; Backspace drops it whole.
    Type(u'中');
    Type(u'文');
    EXPECT_EQ(Grid->IncSearchText(), "中文");
    EXPECT_EQ(Current(), 13);
    Key(VK_BACK);
    EXPECT_EQ(Grid->IncSearchText(), "中");
    Key(VK_ESCAPE);
    EXPECT_FALSE(Grid->IncSearchActive());
}

// Both title events must fire for one click and agree on the column. The button event gives the
// data column's index, so a click on raw column 1 reports 0.
TEST_F(DBGridInputTest, TitleButtonIndexAndTitleClicks) {
    OpenColumns(3);
    for (int i = 0; i < 3; ++i)
        Col(i)->Title()->SetTitleButton(true);
    std::vector<int> indexes;
    std::vector<TColumnGx*> clicked;
    Grid->OnTitleBtnClick = [&](TObject*, int ACol, TColumnGx*) { indexes.push_back(ACol); };
    Grid->OnTitleClick = [&](TColumnGx* C) { clicked.push_back(C); };
    TPoint p = TitlePoint(1);
    SimulateClick(Grid, p.X, p.Y);
    EXPECT_EQ(indexes, std::vector<int>{0});
    EXPECT_EQ(clicked, std::vector<TColumnGx*>{Col(0)});
    // A right click on a title with column resizing counts as a left one.
    p = TitlePoint(2);
    SimulateClick(Grid, p.X, p.Y, mbRight);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(clicked.back(), Col(1));
    // Without column resizing a right click stays a right click: no title click at all.
    Grid->SetOptions(Grid->Options() & ~dgColumnResize);
    // The point still lies on the second title, where the right click above did count, so the
    // option is the only difference between the two clicks.
    SimulateClick(Grid, p.X, p.Y, mbRight);
    EXPECT_EQ(indexes, (std::vector<int>{0, 1}));
    EXPECT_EQ(clicked.size(), 2u);
}

// Plain clicks switch between down and up and report each change at once. With Ctrl held a third
// state, no marker, joins the cycle, and the report waits until Ctrl is released.
TEST_F(DBGridInputTest, AutoSortMarkingClicks) {
    OpenColumns(3);
    Col(0)->Title()->SetTitleButton(true);
    Grid->SetOptionsGx(Grid->OptionsGx() | dghAutoSortMarking);
    int changed = 0;
    Grid->OnSortMarkingChanged = [&](TObject*) { ++changed; };
    TPoint p = TitlePoint(1);
    std::vector<TSortMarkerGx> plain;
    for (int i = 0; i < 3; ++i) {
        SimulateClick(Grid, p.X, p.Y);
        plain.push_back(Col(0)->Title()->SortMarker());
    }
    EXPECT_EQ(plain, (std::vector<TSortMarkerGx>{smDownGx, smUpGx, smDownGx}));
    EXPECT_EQ(changed, 3);
    // Starts the Ctrl cycle from no marker, as the plain one did. The counter is cleared after
    // this, so that nothing the reset might raise is counted.
    Col(0)->Title()->SetSortMarker(smNoneGx);
    changed = 0;
    std::vector<TSortMarkerGx> withCtrl;
    for (int i = 0; i < 3; ++i) {
        SimulateClick(Grid, p.X, p.Y, mbLeft, TShiftState{ssCtrl});
        withCtrl.push_back(Col(0)->Title()->SortMarker());
    }
    EXPECT_EQ(withCtrl, (std::vector<TSortMarkerGx>{smDownGx, smUpGx, smNoneGx}));
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(Grid->CtrlSortPending());
    // The key is passed to KeyUp from a variable, and the shift state is empty because Ctrl is
    // already up by then. Three clicks end in a single change event.
    Word ctrlKey = VK_CONTROL;
    Grid->KeyUp(ctrlKey, TShiftState());
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(Grid->CtrlSortPending());
}

// Moving the pressed mouse by 3 pixels still counts as a click on the title. At 4 pixels a column
// move begins, and the release must then not raise the click event too.
TEST_F(DBGridInputTest, TitleDragBeyondThreeStartsAColumnMove) {
    OpenColumns(3);
    Col(0)->Title()->SetTitleButton(true);
    int clicks = 0;
    Grid->OnTitleBtnClick = [&](TObject*, int, TColumnGx*) { ++clicks; };
    struct Case {
        int Dx;
        int WantClicks;
        TGridActivity WantWhileDragging;
    };
    for (const Case& c : {Case{3, 1, gaNormal}, Case{4, 0, gaColMoving}}) {
        clicks = 0;
        TPoint p = TitlePoint(1);
        SimulateMouseDown(Grid, mbLeft, p.X, p.Y);
        // The left button has to be in the shift state, as this is what marks the move as a drag.
        SimulateMouseMove(Grid, p.X + c.Dx, p.Y, TShiftState{ssLeft});
        EXPECT_EQ(Grid->GridActivity(), c.WantWhileDragging) << "moved " << c.Dx;
        SimulateMouseUp(Grid, mbLeft, p.X + c.Dx, p.Y);
        EXPECT_EQ(clicks, c.WantClicks) << "moved " << c.Dx;
        EXPECT_EQ(Grid->GridActivity(), gaNormal);
    }
}

TEST_F(DBGridInputTest, ClickingARecordMovesTheDataSet) {
    OpenColumns(10);
    int cellClicks = 0;
    Grid->OnCellClick = [&](TColumnGx*) { ++cellClicks; };
    // The column works out as data column 1, and the row is the fifth data row. The window still
    // starts at record 1, so the click has to land on record 5.
    TRect r = Grid->CellScreenRect(2 + Grid->IndicatorOffset() - 1, Grid->TitleOffset() + 4);
    SimulateClick(Grid, r.Left + 3, r.Top + 3);
    EXPECT_EQ(Current(), 5);
    EXPECT_EQ(Grid->FocusedColumnIndex(), 1);
    EXPECT_EQ(cellClicks, 1);
}

// Record 2 holds by far the longest text of the column, so it alone decides the width. The fit
// must look at all records and still end on record 2.
TEST_F(DBGridInputTest, OptimizedWidthFitsTheLongestText) {
    OpenColumns(3);
    GoTo(2);
    Q->Edit();
    Q->FieldByName("F_text")->SetAsString("a longer cell text");
    Q->Post();
    Grid->OptimizeColumnWidth(Col(1));
    int want = 4 + Grid->MeasureTextWidth(Col(1)->Font(), "a longer cell text");
    EXPECT_EQ(Col(1)->Width(), want);
    EXPECT_EQ(Current(), 2);
}

// An exception thrown halfway through the fit must reach the caller, yet leave the data set's
// controls enabled, the record current and the width unchanged. Two different places that can
// raise are tried.
TEST_F(DBGridInputTest, FailingCellHandlerLeavesControlsAndPositionAsTheyWere) {
    OpenColumns(5);
    TField* text = Q->FieldByName("F_text");
    struct Case {
        const char* Name;
        std::function<void(bool)> Raise; // sets or clears a handler that raises over record 4
    };
    const Case cases[] = {
        {"cell parameters",
         [&](bool on) {
             // Clearing first means a call with false just removes the handler.
             Col(1)->OnGetCellParams = nullptr;
             if (on)
                 Col(1)->OnGetCellParams = [&](TObject*, bool, TColCellParamsGx* P) {
                     if (P->Text == "t4") throw Exception("bad cell");
                 };
         }},
        {"field text",
         [&](bool on) {
             text->OnGetText = nullptr;
             if (on)
                 text->OnGetText = [](TField* Sender, String& Text, bool) {
                     // A handler for the field's text has to supply that text itself, so it is
                     // filled from the stored value before the comparison.
                     Text = Sender->AsString();
                     if (Text == "t4") throw Exception("bad text");
                 };
         }},
    };
    for (const Case& c : cases) {
        // Record 3 is neither the first record nor the one that raises, so finding it current
        // afterwards shows the position was restored and not just left where the walk stopped.
        GoTo(3);
        c.Raise(true);
        int before = Col(1)->Width();
        EXPECT_THROW(Grid->OptimizeColumnWidth(Col(1)), Exception) << c.Name;
        // Removed before the checks, so that neither they nor the next case can run into the
        // raising handler.
        c.Raise(false);
        EXPECT_FALSE(Q->ControlsDisabled()) << c.Name;
        EXPECT_EQ(Current(), 3) << c.Name;
        EXPECT_EQ(Col(1)->Width(), before) << c.Name;
    }
}

TEST_F(DBGridInputTest, DoubleClickOnAColumnEdgeFitsIt) {
    OpenColumns(3);
    Grid->SetOptionsGx(Grid->OptionsGx() | dghDblClickOptimizeColWidth);
    // Much wider than texts like "t1" need, so a successful fit can only make the column narrower.
    // The cell rectangle is read after this, because the edge moves with the width.
    Col(1)->SetWidth(200);
    TRect r = Grid->CellScreenRect(2, 0);
    SimulateDblClick(Grid, r.Right, (r.Top + r.Bottom) / 2);
    EXPECT_LT(Col(1)->Width(), 200);
}

// A press and a release on the same check-box cell step its value; a release elsewhere, a column
// that steps on double clicks, a read-only column or a grid without editing leave it.
TEST_F(DBGridInputTest, CheckBoxClicksStepTheValue) {
    struct Case {
        const char* Name;
        int Row;        // data row pressed: record Row + 1
        int ReleaseRow; // data row released over
        std::function<void()> Set;
        // A step turns 1 into 0 and any other number into 1, so record 3 goes from 3 to 1. Where
        // nothing may happen, record 1 keeps its 1.
        int WantValue; // F_int of the pressed record afterwards
    };
    const Case cases[] = {
        {"a click on the current record", 0, 0, [] {}, 0},
        {"a click on another record", 2, 2, [] {}, 1},
        {"released over another row", 0, 1, [] {}, 1},
        {"a column stepping on double clicks", 0, 0, [&] { Col(0)->SetDblClickNextVal(true); }, 1},
        {"a read-only column", 0, 0, [&] { Col(0)->SetReadOnly(true); }, 1},
        {"a grid without editing", 0, 0, [&] { Grid->SetOptions(Grid->Options() & ~dgEditing); }, 1},
    };
    OpenColumns(4);
    Col(0)->SetCheckboxes(true);
    ASSERT_EQ(Col(0)->GetCellKind(), 5);
    for (const Case& c : cases) {
        GoTo(1);
        // This and the next two lines undo what an earlier case's Set may have changed, and must
        // run before the current one is applied.
        Grid->SetOptions(Grid->Options() | dgEditing);
        Col(0)->SetDblClickNextVal(false);
        Col(0)->SetReadOnly(false);
        c.Set();
        const TRect press = Grid->CellScreenRect(Grid->IndicatorOffset(), Grid->TitleOffset() + c.Row);
        const TRect release =
            Grid->CellScreenRect(Grid->IndicatorOffset(), Grid->TitleOffset() + c.ReleaseRow);
        SimulateMouseDown(Grid, mbLeft, press.Left + 3, press.Top + 3);
        SimulateMouseUp(Grid, mbLeft, release.Left + 3, release.Top + 3);
        // A step leaves the record in edit state, while a click without effect leaves it browsing,
        // where there is nothing to post.
        if (Q->State() != dsBrowse) Q->Post();
        // F_int is the value under test here and cannot tell which record is current, so F_text
        // does: pressing row 2 must end on "t3".
        const String text = "t" + IntToStr(c.Row + 1);
        EXPECT_EQ(Q->FieldByName("F_text")->AsString(), text) << c.Name;
        EXPECT_EQ(Current(), c.WantValue) << c.Name;
        // The next case starts from the original value.
        Q->Edit();
        Q->FieldByName("F_int")->SetAsInteger(c.Row + 1);
        Q->Post();
    }
}

// A fitted width makes room for what the cells, titles and footers show besides the text.
TEST_F(DBGridInputTest, OptimizedWidthMakesRoomForMarkersButtonsCheckBoxesAndFooters) {
    OpenColumns(3);
    // The footer case needs a row to show its text in. In the other cases the footer's value type
    // is fvtNon.
    Grid->SetFooterRowCount(1);
    TFont big;
    big.Assign(*Col(1)->Font());
    big.SetHeight(-24);
    auto textWidth = [&](TFont* font, const String& text) { return Grid->MeasureTextWidth(font, text); };
    struct Case {
        const char* Name;
        std::function<void()> Set;
        // A function and not a number, because fonts and button widths are only known once Set has
        // run. It is called after the fit.
        std::function<int()> Want;
    };
    const Case cases[] = {
        {"the longest cell text", [] {}, [&] { return 4 + textWidth(Col(1)->Font(), "t3"); }},
        {"a sort marker beside the caption",
         [&] {
             Col(1)->Title()->SetCaption("Name");
             Col(1)->Title()->SetSortMarker(smDownGx);
         },
         [&] { return 18 + textWidth(Col(1)->Title()->Font(), "Name"); }},
        {"edit buttons shown in every row",
         [&] {
             Col(1)->SetButtonStyle(cbsEllipsis);
             Col(1)->SetAlwaysShowEditButton(true);
         },
         [&] { return 4 + Col(1)->EditButtonsWidth() + textWidth(Col(1)->Font(), "t3"); }},
        {"check boxes", [&] { Col(1)->SetCheckboxes(true); }, [&] { return 4 + CheckBoxWidth(); }},
        {"a footer text",
         [&] {
             Col(1)->Footer()->SetValueType(fvtStaticText);
             Col(1)->Footer()->SetValue("the footer's long text");
         },
         [&] { return 5 + textWidth(Col(1)->Footer()->Font(), "the footer's long text"); }},
        {"the grid's cell font",
         [&] {
             Grid->OnGetCellParams = [&](TObject*, TColumnGx*, TFont* AFont, TColor&, TGridDrawState) {
                 AFont->Assign(big);
             };
         },
         [&] { return 4 + textWidth(&big, "t3"); }},
    };
    for (const Case& c : cases) {
        // A caption of one letter keeps the title from deciding the width, except in the case that
        // sets its own. The lines below clear every other setting a previous case may have left.
        Col(1)->Title()->SetCaption("x");
        Col(1)->Title()->SetSortMarker(smNoneGx);
        Col(1)->SetButtonStyle(cbsAuto);
        Col(1)->SetAlwaysShowEditButton(false);
        Col(1)->SetCheckboxes(false);
        Col(1)->Footer()->SetValueType(fvtNon);
        Grid->OnGetCellParams = nullptr;
        c.Set();
        Grid->OptimizeColumnWidth(Col(1));
        EXPECT_EQ(Col(1)->Width(), c.Want()) << c.Name;
    }
}

// Fitting walks every record but leaves the current record on the row of the window it was on.
TEST_F(DBGridInputTest, OptimizingKeepsTheRecordAndItsRowInTheWindow) {
    OpenColumns(60);
    GoTo(30);
    // GoTo(30) comes from above and this steps back up, to record 25. The two asserts below make
    // sure its row is not at the window's edge, where simple scrolling could bring it back by
    // chance.
    Q->MoveBy(-5); // the record in the middle of the window
    const int row = Grid->DataLink()->ActiveRecord();
    ASSERT_GT(row, 0);
    ASSERT_LT(row, Grid->DataLink()->RecordCount() - 1);
    Grid->OptimizeColumnWidth(Col(1));
    EXPECT_EQ(Current(), 25);
    EXPECT_EQ(Grid->DataLink()->ActiveRecord(), row);
}

// Space and clicks step an image or check-box cell by one entry whatever its Increment; an
// OnKeyPress handler that takes the Space leaves the value.
TEST_F(DBGridInputTest, SpaceAndClicksStepListCellsByOneEntry) {
    OpenColumns(2);
    TImageList images(16, 16, &form);
    TColumnGx* column = Col(0);
    // An Increment of 2 would take the value from 1 to 3 if it were used, so the expected 2 shows
    // that the step is a single entry.
    column->Increment = 2;
    column->KeyList()->SetText("1\n2\n3");
    enum TAction { Click, Space, SpaceTaken };
    struct Case {
        const char* Name;
        bool Images; // kind 4 (images) or 5 (check boxes)
        TAction Action;
        int WantValue;
    };
    const Case cases[] = {
        {"a click on an image cell", true, Click, 2},
        {"space on an image cell", true, Space, 2},
        {"space taken by OnKeyPress", true, SpaceTaken, 1},
        {"space on a check box", false, Space, 2}, // checked (entry 0) becomes unchecked (entry 1)
    };
    for (const Case& c : cases) {
        GoTo(1);
        Q->Edit();
        Q->FieldByName("F_int")->SetAsInteger(1);
        Q->Post();
        // Just one of the two is set in each case, and the cell kind checked below follows from
        // it.
        column->SetImageList(c.Images ? &images : nullptr);
        column->SetCheckboxes(!c.Images);
        ASSERT_EQ(column->GetCellKind(), c.Images ? 4 : 5) << c.Name;
        Grid->SetFocusCol(Grid->IndicatorOffset());
        Grid->OnKeyPress = nullptr;
        // Setting the character to 0 tells the grid it has been handled, so the value must stay 1.
        if (c.Action == SpaceTaken) Grid->OnKeyPress = [](TObject*, char16_t& K) { K = 0; };
        if (c.Action == Click) {
            const TRect r = Grid->CellScreenRect(Grid->IndicatorOffset(), Grid->TitleOffset());
            SimulateClick(Grid, r.Left + 3, r.Top + 3);
        } else {
            Type(u' ');
        }
        if (Q->State() != dsBrowse) Q->Post();
        EXPECT_EQ(Current(), c.WantValue) << c.Name;
    }
    // The image list is local to this test and the column outlives it, so the column has to let go
    // of it first.
    column->SetImageList(nullptr);
}

// A user starts a record by typing into an empty editable grid and by Insert: the focus going
// into the cell editor keeps the new record, and what is typed lands in it.
TEST_F(DBGridInputTest, ARecordStartsByTypingIntoAnEmptyGridAndByInsert) {
    OpenColumns(0);
    Grid->SetFocus();
    SimulateTyping(Grid, "7");
    Application()->ProcessMessages(); // the editor takes the posted character
    // Tab writes the typed 7 into F_int and moves to the next cell, but the record itself stays
    // open in insert state.
    SimulateKey(Grid, VK_TAB);
    EXPECT_EQ(Q->State(), dsInsert);
    EXPECT_EQ(Current(), 7);
    // Unlike an untouched new record, which Up cancels, this one holds a value, so Up posts it.
    SimulateKey(Grid, VK_UP); // posted
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 1);
    // Tab left the focus on the second column. Home brings it back to F_int, so that the 8 is
    // typed there.
    SimulateKey(Grid, VK_HOME);
    SimulateKey(Grid, VK_INSERT);
    EXPECT_EQ(Q->State(), dsInsert);
    SimulateTyping(Grid, "8");
    Application()->ProcessMessages();
    SimulateKey(Grid, VK_TAB);
    EXPECT_EQ(Current(), 8);
    SimulateKey(Grid, VK_UP); // posted
    EXPECT_EQ(Q->State(), dsBrowse);
    EXPECT_EQ(Q->RecordCount(), 2);
}

// Tab in a grid of whole rows moves the focus on to the next control, as in a list; a grid of
// cells keeps it and steps to the next cell.
TEST_F(DBGridInputTest, TabLeavesAGridOfWholeRowsAndStepsThroughCells) {
    OpenColumns(3);
    // The form owns the edit and frees it. It gives Tab somewhere to go outside the grid.
    auto* next = new TEdit(&form);
    next->SetParent(&form);
    next->SetBounds(0, 320, 100, 24);
    Grid->SetOptions(Grid->Options() | dgTabs | dgRowSelect);
    Grid->SetFocus();
    SimulateKey(Grid, VK_TAB);
    EXPECT_EQ(form.ActiveControl(), next);
    // Only whole-row selection is taken away and dgTabs stays on, so the difference in where Tab
    // goes comes from that option alone.
    Grid->SetOptions((Grid->Options() | dgTabs) & ~dgRowSelect);
    Grid->SetFocus();
    Grid->SetFocusCol(Grid->IndicatorOffset());
    SimulateKey(Grid, VK_TAB);
    EXPECT_EQ(form.ActiveControl(), Grid);
    // The focus was set on F_int, so the selected field shows that Tab moved one cell and did not
    // merely stay in the grid.
    EXPECT_EQ(Grid->SelectedField()->FieldName(), "F_text");
}
