// Vertical bands: for a horizontal band whose objects lie in vertical bands, the vertical data
// bands are walked across the page, each printing a copy of the cells of that horizontal band,
// breaking to further pages when the width is used up.
#include "report/vrEngine.h"

#include "report/vrPreviewPages.h"

// Fills Master with copies of the cells, one vertical band after another, and records in
// FVPageMarks where each page's cells begin. With 3 objects of its own, 4 cells before a width
// break and 2 after it, the marks end as 0, 7, 9, which PlaceVerticalCells reads as the ranges 0
// to 6 and 7 to 8.
void TvrEngine::ShowVerticalBands(TvrBand* Master) {
    FVMaster = Master;
    // Taken before any copy is added: a child index below this count is one of the band's own
    // objects, any other is a cell.
    Master->BaseObjectCount = static_cast<Integer>(Master->Children().size());
    Master->AllowSplit = false;
    const Integer page0 = Store()->CurPage;
    FVHeaders.clear();
    FVPageMarks.clear();
    FVPageMarks.push_back(0);
    CurVColumn = 0;
    ShowVerticalDataBands(TopLevelBands(FPage, true));
    FVPageMarks.push_back(static_cast<Integer>(Master->Children().size()));
    // Each width break moves CurPage forward, so the starting page is put back for the caller.
    Store()->CurPage = page0;
}

// Calls itself for the nested bands after every record, so their columns stand directly after that
// record's column.
void TvrEngine::ShowVerticalDataBands(const std::vector<TvrBand*>& Bands) {
    for (TvrBand* b : Bands) {
        auto* V = dynamic_cast<TvrDataBand*>(b);
        if (!V || !V->DataSet() || Terminated()) continue;
        TvrDataSet* ds = V->DataSet();
        TvrBand* group = V->Group;
        ds->First();
        V->RowNumber = 1;
        V->OverallRowNumber = 1;
        V->SetCurColumn(1);
        ClearRepeatMemory(V);
        bool first = true, shown = false;
        TvrCellRow noRow;
        while (!ds->Eof() && !Terminated()) {
            // The header waits for a first record, so an empty data set prints neither header nor
            // footer. It joins FVHeaders only once shown, so a break it causes itself does not
            // repeat it.
            if (first && V->Header) {
                ShowBand(V->Header);
                FVHeaders.push_back(V->Header);
            }
            if (group) {
                if (first)
                    OpenGroups(V, group, true, 0);
                else
                    TestGroupBreak(V, group, noRow);
            }
            SetLineNumbers(V);
            ShowBand(V);
            NotifyListeners(V);
            ++V->RowNumber;
            ++V->OverallRowNumber;
            ShowVerticalDataBands(V->NestedBands);
            if (V->FooterAfterEach) ShowBand(V->Footer);
            first = false;
            shown = true;
            ds->Next();
            // RowNumber is already one ahead here: with a RowCount of 3 it reaches 4 after the
            // third record and ends the loop. Zero means no limit.
            if (V->RowCount() > 0 && V->RowNumber > V->RowCount()) break;
        }
        if (group && shown) CloseGroups(group, 0, V);
        if (shown) {
            // Taken off before the closing footer, so a footer that breaks to a new page does not
            // repeat this header there.
            std::erase(FVHeaders, V->Header);
            if (!V->FooterAfterEach) ShowBand(V->Footer);
        }
    }
}

void TvrEngine::PlaceVerticalBand(TvrBand* Band) {
    TvrReport* r = Report();
    const bool isData = dynamic_cast<TvrDataBand*>(Band) != nullptr;
    const int kind = Band->BandKindIndex();
    const bool isFooter = kind == 5 || kind == 13;
    if (isData) ++CurVColumn;
    FCurBand = isFooter ? Band : FVMaster;
    Band->BeforePrint();
    r->DoBeforePrint(Band);
    if (Band->Visible() && FVMaster) {
        // A band that ends exactly at PageWidth still fits: with a width of 700, a band of 150 at
        // 600 breaks, one of 100 does not.
        if (CurX + Band->Width() > PageWidth) {
            if (FPage->EndlessWidth) {
                PageWidth += Band->Width();
            } else {
                // A following page that already exists is used again; one is added only past the
                // last.
                if (Store()->CurPage + 1 >= Store()->GetPageCount()) {
                    Store()->AddPageAction = TvrPreviewPages::apAdd;
                    Store()->StartPreparedPage(FPage);
                } else {
                    ++Store()->CurPage;
                }
                CurX = 0;
                // Marked before the headers are repeated, so their copies count as cells of the
                // new page.
                FVPageMarks.push_back(static_cast<Integer>(FVMaster->Children().size()));
                for (TvrBand* h : std::vector<TvrBand*>(FVHeaders)) {
                    const Integer line = CurLine;
                    PlaceVerticalBand(h);
                    CurLine = line;
                }
            }
        }
        for (TvrComponent* c : std::vector<TvrComponent*>(Band->Children())) {
            auto* obj = dynamic_cast<TvrReportComponent*>(c);
            if (!obj || obj->SourceBand != FVMaster) continue;
            r->CurrentObjectName = obj->Name();
            obj->BeforePrint();
            r->DoBeforePrint(obj);
            if (obj->Visible()) {
                obj->GetData();
                r->DoNotifyEvent(obj, obj->OnAfterData);
            }
            // An invisible object is copied too, only without fetching data. The copy is made
            // before AfterPrint, while the object still holds what the events and GetData gave it.
            auto* copy = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*obj).CreateComponent(FVMaster));
            if (copy) {
                copy->Assign(obj);
                if (copy->Parent() != FVMaster) copy->SetParent(FVMaster);
                copy->SetLeft(copy->Left() + CurX);
                copy->PreparedAlias = obj->PreparedAlias;
                copy->SourceObject = obj->SourceObject;
            }
            obj->AfterPrint();
        }
        CurX += Band->Width();
    }
    r->DoAfterPrint(Band);
    Band->AfterPrint();
    if (isData && FVMaster) FAggregates->AccumulateValue(FVMaster, CurVColumn);
    if (isFooter) FAggregates->ResetBand(Band);
}

// Prints Master once per page range, showing only that range's children each time.
void TvrEngine::PlaceVerticalCells(TvrBand* Master) {
    const Integer page0 = Store()->CurPage;
    const Extended y0 = CurY, x0 = CurX;
    Store()->AddPageAction = TvrPreviewPages::apWriteOver;
    std::vector<TvrComponent*> full = Master->Children();
    std::vector<bool> visible;
    for (TvrComponent* c : full)
        visible.push_back(c->Visible());
    const bool suppress = FSuppressHeaders;
    for (size_t piece = 0; piece + 1 < FVPageMarks.size(); ++piece) {
        const size_t from = static_cast<size_t>(FVPageMarks[piece]),
                     to = static_cast<size_t>(FVPageMarks[piece + 1]);
        // The master's own objects (before its initial count) and the cells of this page.
        for (size_t i = 0; i < full.size(); ++i) {
            // The band's own objects appear on the first page only; a cell hidden when copied
            // stays hidden on its page.
            const bool own = static_cast<Integer>(i) < Master->BaseObjectCount;
            full[i]->SetVisible(visible[i] && (own ? piece == 0 : (i >= from && i < to)));
        }
        Master->SetTop(CurY);
        Store()->AddBandToPage(Master);
        // A new page comes between pieces, not after the last: three marks make two pieces and one
        // NewPage.
        if (piece + 2 < FVPageMarks.size()) {
            FSuppressHeaders = true;
            NewPage();
            FSuppressHeaders = suppress;
        }
    }
    for (size_t i = 0; i < full.size(); ++i)
        full[i]->SetVisible(visible[i]);
    // Back to the first page and the old position, whatever NewPage changed, so the caller goes on
    // from where the band started.
    Store()->CurPage = page0;
    CurY = y0;
    CurX = x0;
    Store()->AddPageAction = TvrPreviewPages::apAdd;
}
