// A data grid stand-in for the export, import and clipboard tests: one column per field of a
// query, a selection the test sets, cell texts as the fields display them, footers the test
// describes, and the row position kept as a bookmark.
#pragma once

#include "grid/DBGridGxImpExp.h"
#include "platform/db/DbFixture.h"

#include <map>

class TTestMarks : public TBMListGx {
public:
    explicit TTestMarks(TDataSet* DataSet) : FDataSet(DataSet) {}
    // Released here, while ListDataSet still reaches this class; in the base destructor the
    // virtual call no longer would.
    ~TTestMarks() override { ReleaseMarks(); }

protected:
    TDataSet* ListDataSet() const override { return FDataSet; }

private:
    TDataSet* FDataSet;
};

class TTestImpExpGrid : public TDBGridGxImpExpSource {
public:
    // The data set must have its fields by now: Visible and Widths get one entry per field here,
    // while ColumnCount asks the data set each time, so the index of a field added later would run
    // past their end.
    explicit TTestImpExpGrid(TDataSet* DataSet) : FDataSet(DataSet), Marks(DataSet) {
        Marks.SetLinked(true);
        for (int i = 0; i < DataSet->FieldCount(); ++i) {
            Visible.push_back(true);
            Widths.push_back(64);
        }
    }

    TDataSet* DataSet() const override { return FDataSet; }
    TDBGridGxSelectionType SelectionKind() const override { return Kind; }
    // The const_cast hands out the live list, so changes the caller makes to the marks show in
    // this grid.
    TBMListGx* MarkedRows() const override { return const_cast<TTestMarks*>(&Marks); }
    int RectLeftCol() const override { return Left; }
    int RectRightCol() const override { return Right; }
    TBookmark RectTopRow() const override { return Top; }
    TBookmark RectBottomRow() const override { return Bottom; }
    std::vector<int> SelectedColumns() const override { return Selected; }
    // Left, Right, Top, Bottom and Selected keep their values, so a test that sets Kind again gets
    // the old range back.
    void ClearSelection() override {
        Kind = gstNon;
        Marks.RemoveAllMarks();
    }
    int ColumnCount() const override { return FDataSet->FieldCount(); }
    bool ColumnVisible(int Col) const override { return Visible[static_cast<size_t>(Col)]; }
    TField* ColumnField(int Col) const override { return FDataSet->Fields()[Col]; }
    int ColumnWidth(int Col) const override { return Widths[static_cast<size_t>(Col)]; }
    void TitleParams(int Col, TCellParamsGx& P) const override {
        P.Text = ColumnField(Col)->DisplayLabel();
        P.Font.SetName("Tahoma");
        P.Background = clBtnFace;
        P.Alignment = taLeftJustify;
    }
    void DataCellParams(int Col, TCellParamsGx& P) override {
        TField* f = ColumnField(Col);
        P.Text = f->DisplayText();
        P.Font.SetName("宋体");
        P.Background = clWindow;
        P.Alignment = f->Alignment();
        // Runs last, so a test can override the values set above; the check is needed because
        // calling an empty std::function throws.
        if (OnCell) OnCell(Col, P);
    }
    bool CanModifyCell(int Col) const override { return ColumnField(Col)->CanModify(); }
    // PickCol starts at -1 and matches no column, so 0 is reported until a test picks one. Picks
    // and Keys are the same lists whatever column is asked.
    int CellKind(int Col) const override { return PickCol == Col ? 3 : 0; }
    const TStrings* PickList(int) const override { return &Picks; }
    const TStrings* KeyList(int) const override { return &Keys; }
    int FocusedColumnIndex() const override { return Focused; }
    void FocusColumnAt(int Col) override { Focused = Col; }
    int FooterRowCount() const override { return FooterRows; }
    TFooterValueTypeGx FooterValueType(int Col, int Row) const override {
        // A cell without an entry is fvtNon. Entries do not raise FooterRows, which the test sets
        // on its own.
        auto it = Footers.find({Col, Row});
        return it == Footers.end() ? fvtNon : it->second;
    }
    String FooterFieldName(int, int) const override { return String(); }
    String FooterUnitFieldName(int Col, int Row) const override {
        auto it = Units.find({Col, Row});
        return it == Units.end() ? String() : it->second;
    }
    void FooterCellParams(int Col, int Row, TCellParamsGx& P) override {
        if (FooterValueType(Col, Row) == fvtStaticText) P.Text = "Total";
        P.Font.SetName("Tahoma");
        P.Background = clBtnFace;
        P.Alignment = taRightJustify;
    }
    bool ShowTitles() const override { return Titles; }
    bool ConfirmDelete() const override { return Confirm; }
    bool AllowAppend() const override { return Append; }
    bool Flat() const override { return false; }
    // A fixed value keeps the reported resolution independent of the screen the tests run on.
    int PixelsPerInch() const override { return 96; }
    void SaveRowPosition() override { Saved = FDataSet->GetBookmark(); }
    void RestoreRowPosition() override {
        // Without a saved bookmark, or when it is no longer valid, the data set stays on the row
        // it is on.
        if (!Saved.empty() && FDataSet->BookmarkValid(Saved)) FDataSet->GotoBookmark(Saved);
    }

    // Not owned: the data set must outlive the grid. ImpExpTest declares Q before Grid, so the
    // grid, with its marks, is destroyed first.
    TDataSet* FDataSet;
    TTestMarks Marks;
    TDBGridGxSelectionType Kind = gstNon;
    int Left = 0, Right = 0, Focused = 0, PickCol = -1, FooterRows = 0;
    TBookmark Top, Bottom, Saved;
    std::vector<int> Selected;
    std::vector<bool> Visible;
    std::vector<int> Widths;
    std::map<std::pair<int, int>, TFooterValueTypeGx> Footers;
    std::map<std::pair<int, int>, String> Units; // the unit field of a footer
    TStringList Picks, Keys;
    bool Titles = true, Confirm = false, Append = false;
    std::function<void(int, TCellParamsGx&)> OnCell;
};
