// The fee-item pivots of the statistics: one money column per fee item (F_SZ1 ... F_SZ15 of
// tempFYrec), titled with the fee-item names read when the window opens, the columns beyond the
// list hidden. The rows per house (and deadline) are summed into tempFYrec straight from the fee
// rows, in one grouped statement: each item's column is the sum of the amounts of the house's fee
// rows of that item as they show them (ShownMoneySql: at the office's places), 费用合计 the sum of
// the columns. That gives the figures a row per fee row and
// item (its amount in the item's column, 0 in the others) summed per house would give, with one
// pass over the fee rows instead of one per item. The receivable and paid pivots differ in the
// tables the fee rows come from and their conditions (PivotFrom, AddPivotConditions).
//
// tempFYrec has fifteen pivot columns: a sixteenth fee item and those after it are left out of
// the statistics, and the window says which when it opens.
#pragma once

#include "app/fees/StatisticsWindow.h"

class TPageControl;
class TTabSheet;

inline constexpr int PivotColumnCount = 15;
inline const String MsgPivotItemsLeftOut = "费用项目超过15项，以下费项未列入统计：";

class TStatisticsPivot : public TStatisticsWindow {
public:
    TStatisticsPivot(TComponent* AOwner, const String& memberClass);

    // The fee-item names read at opening, at most fifteen, position i + 1 in column F_SZ(i + 1).
    const std::vector<String>& FeeItems() const { return FFeeItems; }
    // The grids whose pivot columns follow the list (DBGridGx1 and those a member adds).
    std::vector<TDBGridGx*> PivotGrids;

    // The first format, without its amount columns beyond the fee-item list, on the paper that
    // holds the rest (DropUnlisted).
    void PrintClick() override;
    // Leaves the amount columns beyond the list out of the report: the text objects that show
    // only such columns (their titles "[Csz<n>]", cells and sums) are hidden and 费用合计 follows
    // the last fee item. A landscape page of A4 or A3 paper (the layouts' A3) then takes the
    // smallest of the two that holds the columns kept at their layout's width, and the listed
    // amount columns and 费用合计 share what room that page leaves (so they are never narrower than
    // in the layout); the objects from margin to margin (titles, the period, the page footer,
    // lines) span the page chosen, and objects right of the columns keep their place at its right
    // margin. The layout file itself is not changed.
    void DropUnlisted(TvrReport* report) const;

protected:
    // The filter panel of the receivable pivots, and its conditions on the fee rows (every fee
    // row, paid or not); `extra` is appended before the deadline bounds (the detail's
    // "交费期限超过").
    struct TReceivableFilters {
        TComboBox* Estate;
        TEdit* Building;
        TEdit* Room;
        TEdit* Owner;
        TComboBox* Handler;
        TEdit* Memo;
        TDateTimePicker* From;
        TDateTimePicker* To;
    };
    TReceivableFilters AddReceivableFilters();
    static void AddReceivableConditions(TSqlStatement& statement, const TReceivableFilters& filters,
                                        const String& extra = String());
    void Opened() override;
    // The amount columns beyond the fee-item list are hidden, and left out of the workbook.
    bool ExportsShownColumnsOnly() const override { return true; }
    // The key columns, then F_SZ1 ... F_SZ15 and 费用合计.
    static std::vector<TGridColumnSpec> PivotColumns(std::vector<TGridColumnSpec> keys);
    // The fee rows the pivot sums: the tables after "from" and the qualifier of the fee rows'
    // columns in them ("" or "FY.").
    virtual String PivotFrom() const { return "T_wyFYrec"; }
    virtual String PivotQualifier() const { return String(); }
    // Appends the member's conditions (after the fee-item condition) with their parameters.
    virtual void AddPivotConditions(TSqlStatement& statement) = 0;
    // "delete from tempFYrec", then the rows per house (and deadline, F_SFdate of the fee row)
    // with F_flag 1, in one statement; none when the list has no fee item.
    std::vector<TSqlStatement> HouseStatements(bool byDeadline);
    // The pivot's sums of the fifteen columns, and their total, as select items.
    static String PivotSums();
    // ",F_SZ1,...,F_SZ15".
    static String PivotFields();

private:
    void ReadFeeItems();
    void TitleColumns(TDBGridGx* grid) const;
    std::vector<String> FFeeItems;
};
