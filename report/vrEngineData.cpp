// The band tree of a report page (headers, footers and groups attached to their data bands,
// details under their masters) and the walk of data bands over their data sets: rows, headers,
// footers, groups, band columns and drill-down.
#include "report/vrEngine.h"
#include "report/vrEnginePositions.h"

#include "report/vrPreviewPages.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "script/vs_iinterpreter.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Null and Empty count as the same value and differ from everything else, so Null against 0 is a
// change. When the two types can't be compared and the comparison throws, their texts decide.
bool SameValue(const Variant& a, const Variant& b) {
    const bool an = VarIsNull(a) || VarIsEmpty(a), bn = VarIsNull(b) || VarIsEmpty(b);
    if (an || bn) return an == bn;
    try {
        return a == b;
    } catch (const Exception&) {
        return VarToStr(a) == VarToStr(b);
    }
}

} // namespace

// Rebuilds the links of one orientation from the bands' positions: group chains first, then group
// footers, then headers and footers, then the tree of details. Each stage works on what the one
// before left over, so their order matters. Bands that find no place are reported through Errors,
// if given.
void TvrEngine::LinkBands(TStrings* Errors, bool Vertical) {
    TvrReportPage* page = FPage;
    page->AlignChildren();
    std::vector<TvrBand*>& top = Vertical ? FTopVertical[page] : FTopHorizontal[page];
    top.clear();
    std::vector<TvrBand*> bands, verticals;
    for (TvrComponent* c : page->Children())
        if (auto* b = dynamic_cast<TvrBand*>(c)) {
            if (b->Vertical) verticals.push_back(b);
            if (b->Vertical == Vertical) bands.push_back(b);
        }
    auto report = [&](const char* key, TvrBand* b) {
        if (Errors) Errors->Add(GetResources().GetString(key) + " " + b->Name());
    };
    for (TvrBand* b : bands) {
        // Everything linked by an earlier run is dropped first, since the stages below only append
        // to NestedBands and set the links they find.
        b->NestedBands.clear();
        b->Header = b->Footer = b->Group = nullptr;
        b->HasVerticalBands = false;
        // A band with only a row count gets a data set here, because the tree below and
        // ShowDataBands pass over data bands that have none.
        if (auto* d = dynamic_cast<TvrDataBand*>(b); d && !d->DataSet() && d->RowCount() > 0) {
            d->SetDataSet(d->RowCountDataSet());
            d->RowCountDataSet()->PrepareForRun();
        }
    }
    if (!Vertical) {
        // Cells moved into vertical bands by an earlier run still mark their home band.
        for (TvrBand* v : verticals)
            for (TvrComponent* c : v->Children())
                if (auto* home = dynamic_cast<TvrBand*>(c->SourceBand); home && home->Parent() == page)
                    home->HasVerticalBands = true;
        for (TvrBand* b : bands) {
            if (dynamic_cast<TvrOverlay*>(b)) continue;
            // Walks a copy of the children, since SetParent changes the band's own list during the
            // loop.
            for (TvrComponent* obj : std::vector<TvrComponent*>(b->Children()))
                for (TvrBand* v : verticals) {
                    // An object moves only if it lies within the vertical band's width on both
                    // sides, give or take the tolerance. The first vertical band that fits takes
                    // it.
                    if (obj->Left() >= v->Left() - vrTolerance &&
                        obj->Left() + obj->Width() <= v->Left() + v->Width() + vrTolerance) {
                        obj->SetParent(v);
                        obj->SourceBand = b;
                        // Left becomes relative to the new parent: an object at 120 in a vertical
                        // band at 100 ends up at 20.
                        obj->SetLeft(obj->Left() - v->Left());
                        b->HasVerticalBands = true;
                        break;
                    }
                }
        }
    }
    // Bands of kinds 4 to 13 ordered by position; a second band at the same position is left out.
    std::map<long long, TvrBand*> sorted;
    for (TvrBand* b : bands) {
        const int kind = b->BandKindIndex();
        if (kind < 4 || kind > 13 || dynamic_cast<TvrNullBand*>(b)) continue;
        sorted.emplace(PositionKey(Vertical ? b->Left() : b->Top()), b);
    }
    std::vector<TvrBand*> list;
    for (auto& [key, b] : sorted)
        list.push_back(b);
    auto kindOf = [](TvrBand* b) { return b->BandKindIndex(); };
    // Groups: a run of group headers is a chain that the next data band takes.
    for (size_t i = 0; i < list.size(); ++i) {
        if (kindOf(list[i]) != 12) continue;
        if (i > 0 && kindOf(list[i - 1]) == 12) continue;
        TvrBand* first = list[i];
        size_t j = i;
        // The chain hangs on the first header of the run and contains that header itself at index
        // 0, so walks over the groups need only NestedBands, outermost first.
        while (j < list.size() && kindOf(list[j]) == 12)
            first->NestedBands.push_back(list[j++]);
        while (j < list.size() && !dynamic_cast<TvrDataBand*>(list[j]))
            ++j;
        if (j < list.size())
            list[j]->Group = first;
        else
            report("enUnconnGroup", first);
    }
    std::vector<TvrBand*> rest;
    std::vector<TvrBand*> openHeaders;
    for (TvrBand* b : list) {
        const int kind = kindOf(b);
        if (kind == 12) {
            openHeaders.push_back(b);
        } else if (kind == 13) {
            // Footers pair with headers like brackets: after headers A and B the first footer
            // closes B and the second closes A.
            if (!openHeaders.empty()) {
                openHeaders.back()->Footer = b;
                openHeaders.pop_back();
            } else {
                report("enUnconnGFooter", b);
            }
        } else {
            rest.push_back(b);
        }
    }
    // Headers and footers: directly before and after their data band.
    list.clear();
    std::vector<bool> used(rest.size(), false);
    for (size_t i = 0; i < rest.size(); ++i) {
        // Group headers and footers are no longer in this list, so a header, a group header and a
        // data band in that order still count as header and data band side by side.
        if (!dynamic_cast<TvrDataBand*>(rest[i])) continue;
        if (i > 0 && !used[i - 1] && kindOf(rest[i - 1]) == 4) {
            rest[i]->Header = rest[i - 1];
            used[i - 1] = true;
        }
        if (i + 1 < rest.size() && kindOf(rest[i + 1]) == 5) {
            rest[i]->Footer = rest[i + 1];
            used[i + 1] = true;
        }
    }
    for (size_t i = 0; i < rest.size(); ++i) {
        if (used[i]) continue;
        const int kind = kindOf(rest[i]);
        if (kind == 4 || kind == 5)
            report("enUnconnHeader", rest[i]);
        else
            list.push_back(rest[i]);
    }
    // The tree: masters at the top, each level's details under the band of the level above.
    std::vector<bool> taken(list.size(), false);
    // Takes the bands exactly one level below the owner and stops at the first one of the owner's
    // level or higher. With kinds 6, 7, 8, 7 the 6 gets both 7s and the first 7 gets the 8. With
    // 6, 8 the 8 skips a level, stays untaken and is reported.
    std::function<void(TvrBand*, size_t)> collect = [&](TvrBand* owner, size_t from) {
        const int level = kindOf(owner);
        for (size_t k = from; k < list.size(); ++k) {
            if (taken[k]) continue;
            const int kind = kindOf(list[k]);
            if (kind <= level) break;
            if (kind != level + 1) continue;
            taken[k] = true;
            auto* d = dynamic_cast<TvrDataBand*>(list[k]);
            // A band without a data set is still marked as taken, so it raises no error, but it
            // stays out of the tree and its details don't print.
            if (d && d->DataSet()) owner->NestedBands.push_back(d);
            if (kind != 11) collect(list[k], k + 1);
        }
    };
    for (size_t k = 0; k < list.size(); ++k) {
        if (taken[k] || kindOf(list[k]) != 6) continue;
        taken[k] = true;
        auto* d = dynamic_cast<TvrDataBand*>(list[k]);
        if (d && d->DataSet()) top.push_back(d);
        collect(list[k], k + 1);
    }
    for (size_t k = 0; k < list.size(); ++k)
        if (!taken[k]) report("enBandPos", list[k]);
}

// Tells whether a row is worth printing by searching down the tree for one complete branch of
// rows. A band without details counts as having rows, a page without data bands does not. The
// search moves the detail data sets and leaves them where it stopped, so whoever prints them must
// start again with First.
bool TvrEngine::DetailHasRows(TvrComponent* BandOrPage, bool PrintIfEmpty) {
    if (PrintIfEmpty) return true;
    auto* page = dynamic_cast<TvrReportPage*>(BandOrPage);
    const std::vector<TvrBand*> list =
        page ? TopLevelBands(page, false) : static_cast<TvrBand*>(BandOrPage)->NestedBands;
    if (list.empty()) return page == nullptr;
    for (TvrBand* b : list) {
        auto* d = dynamic_cast<TvrDataBand*>(b);
        if (!d || !d->DataSet()) continue;
        // The event runs before First, so a handler can still set the detail up for the current
        // master row.
        Report()->DoNotifyEvent(d, d->OnMasterDetail);
        TvrDataSet* ds = d->DataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            if (DetailHasRows(d, d->PrintIfDetailEmpty)) return true;
    }
    return false;
}

void TvrEngine::NotifyListeners(TvrBand* D) {
    TList* list = NotifyList();
    for (Integer i = 0; i < list->Count(); ++i)
        if (auto* obj = static_cast<TvrComponent*>(list->Items(i))) obj->BandNotify(vsObjectToVariant(D));
}

// Prints the data bands of a page or the details of a band's current row, calling itself for each
// printed row. Rows whose details are empty are skipped unless PrintIfDetailEmpty is set, and they
// don't raise the row numbers.
void TvrEngine::ShowDataBands(TvrComponent* Owner) {
    ProcessMessages();
    if (Terminated()) return;
    // The bands of this list (a subreport's, a detail's) are no cells of a row printed around them.
    TvrCellRow* const outerRow = FCellRow;
    FCellRow = nullptr;
    // Puts the surrounding row back on every way out, exceptions included.
    TScopeExit restoreRow([this, outerRow] { FCellRow = outerRow; });
    TvrCellRow row;
    row.Top = CurY;
    Integer footerMark = 0;
    auto* page = dynamic_cast<TvrReportPage*>(Owner);
    const std::vector<TvrBand*> list =
        page ? TopLevelBands(page, false) : static_cast<TvrBand*>(Owner)->NestedBands;
    for (TvrBand* b : list) {
        auto* D = dynamic_cast<TvrDataBand*>(b);
        if (!D || !D->DataSet()) continue;
        TvrDataSet* ds = D->DataSet();
        TvrBand* header = D->Header;
        TvrBand* group = D->Group;
        ds->First();
        D->RowNumber = 1;
        D->OverallRowNumber = 1;
        D->SetCurColumn(1);
        ClearRepeatMemory(D);
        bool first = true, shown = false;
        while (!ds->Eof()) {
            if (DetailHasRows(D, D->PrintIfDetailEmpty)) {
                if (first) {
                    if (D->KeepHeader && header && !FFirstBand) {
                        FKeepHeader = true;
                        BeginKeep(D);
                    }
                    RememberHeader(header);
                    ShowBand(header);
                    if (D->KeepTogether) BeginKeep(D);
                } else if (!group && D->KeepTogether) {
                    // Without groups a keep covers one row with its details and is closed at the
                    // end of this pass. With groups it opens once at the first row and closes
                    // after the last group.
                    BeginKeep(D);
                }
                if (group) {
                    if (first)
                        OpenGroups(D, group, true, 0);
                    else
                        TestGroupBreak(D, group, row);
                }
                // Taken anew for each row, so after the loop it marks the start of the last
                // printed row and the footer can be kept together with it.
                if (D->KeepFooter) footerMark = Store()->CurrentPosition();
                // The mark is set before the first cell of a row, so AdvanceBandColumn can cut all
                // its cells at once when they don't fit.
                if (D->Columns > 1 && D->CurColumn() == 1) {
                    row.Mark = Store()->CurrentPosition();
                    row.Fresh = !FContentOnPage;
                }
                row.Band = D;
                row.Top = CurY;
                SetLineNumbers(D);
                if (D->Columns > 1) {
                    // The cell (the row's band and its child bands) moves with its row.
                    FCellRow = &row;
                    ShowBand(D);
                    FCellRow = nullptr;
                    if (D->Visible()) TellCellsAcross(D);
                } else {
                    ShowBand(D);
                }
                NotifyListeners(D);
                if (first && D->KeepHeader && header) StopKeep(D);
                // The trail holds the number of the row just printed, so it is extended before the
                // counters go up. Drill-down names in the detail bands are built from it.
                FBandTrail.emplace_back(D->Name(), D->OverallRowNumber);
                ++D->RowNumber;
                ++D->OverallRowNumber;
                AdvanceBandColumn(D, row);
                AddBandToOutline(D);
                if (PrintsUnderItsRow(D)) {
                    // Its detail rows (or its footer) go under the whole row of cells, not at the
                    // row's top over the cells: the row ends here.
                    D->SetCurColumn(D->Columns);
                    AdvanceBandColumn(D, row);
                }
                ShowDataBands(D);
                FBandTrail.pop_back();
                LeaveBandOutline(D);
                FFirstBand = false;
                if (D->FooterAfterEach) ShowBand(D->Footer);
                first = false;
                shown = true;
            }
            if (!group && D->KeepTogether) StopKeep(D);
            ds->Next();
            // A RowCount of 0 sets no limit. RowNumber is already one ahead: with RowCount 3 it is
            // 4 after the third row, and the loop ends. A group break sets it back to 1, so the
            // limit then counts from there.
            if (!(D->RowCount() == 0 || D->RowCount() >= D->RowNumber) || Terminated()) break;
        }
        // Ends a row of cells that is still open, so that the group footers and the band's footer
        // start below its tallest cell.
        D->SetCurColumn(D->Columns);
        AdvanceBandColumn(D, row);
        if (shown) {
            // Group footers come before the band's own footer, as the groups lie inside it.
            if (group) CloseGroups(group, 0, D);
            if (!D->FooterAfterEach) {
                if (D->KeepFooter) BeginKeep(D, footerMark);
                FKeepFooter = true;
                ShowBand(D->Footer);
                if (D->KeepFooter) StopKeep(D);
                FKeepFooter = false;
            }
            ForgetHeader(header);
            if (group && D->KeepTogether) StopKeep(D);
        }
        if (Terminated()) break;
        FFirstBand = false;
    }
}

// Asked after AdvanceBandColumn, when column 1 means that the row has just been completed.
// PrintIfDetailEmpty is left out of the question on purpose: without real detail rows the next
// cell can go on beside this one.
bool TvrEngine::PrintsUnderItsRow(TvrDataBand* D) {
    if (D->Columns < 2 || D->CurColumn() == 1) return false; // no row of cells open
    if (D->FooterAfterEach && D->Footer) return true;
    return !D->NestedBands.empty() && DetailHasRows(D, false);
}

// Finds the right edge of the objects in the band and its chain of child bands, none counted
// beyond the column. In a column of 200, an object at 20 with width 150 gives 170, and one at 100
// with width 150 gives 200.
Extended TvrEngine::CellReach(TvrDataBand* D) {
    const Extended column = D->CellWidth();
    Extended reach = 0;
    for (TvrBand* b = D; b; b = b->Child())
        for (TvrComponent* o : b->Children())
            reach = std::max(reach, std::min(std::max<Extended>(o->Left(), 0) + o->Width(), column));
    return reach;
}

Integer TvrEngine::CellsAcross(TvrDataBand* D) {
    if (D->Columns < 2 || FPage->EndlessWidth) return D->Columns;
    // The cells go side by side as drawn while their objects lie within the page's width, though
    // the last one's column may reach past it.
    const Extended step = D->CellWidth() + D->ColumnGap, reach = CellReach(D);
    Integer across = 1;
    // With a page width of 700, CurX 0, a step of 210, a reach of 180 and 4 columns, the third
    // cell ends at 600 and a fourth would end at 810, so the result is 3. At least one cell is
    // always allowed.
    while (across < D->Columns && CurX + across * step + reach <= PageWidth + vrTolerance)
        ++across;
    return across;
}

void TvrEngine::TellCellsAcross(TvrDataBand* D) {
    const Integer across = CellsAcross(D);
    // The message names the band, the columns it asks for and the number printed in each row.
    if (across < D->Columns)
        Report()->ErrorList()->Add(
            Format("%s 的 %d 栏排不下页面的宽度，每行印 %d 栏", {D->Name(), D->Columns, across}));
}

// Moves on to the next cell after one is printed. Within a row CurY returns to the row's top;
// after the last cell it goes below the tallest one. With a top at 100 and cells ending at 130,
// 150 and 120, CurY is 100, 100 and then 150.
void TvrEngine::AdvanceBandColumn(TvrDataBand* D, TvrCellRow& Row) {
    if (D->Columns < 2) return;
    const Extended Y0 = Row.Top;
    D->LowestBottom = std::max(D->LowestBottom, CurY);
    const Integer across = CellsAcross(D);
    if (D->CurColumn() < across) {
        CurY = Y0;
    } else if (D->LowestBottom <= RoomEnd() || FPage->EndlessHeight) {
        CurY = D->LowestBottom;
    } else if (FKeeping) {
        NewColumn();
    } else {
        // The whole row moves to the new column, and CurY then advances by its height: a row from
        // 700 to 820 pasted at 50 ends at 170.
        Store()->CutFromPosition(Row.Mark);
        // The column's footer goes under what stays in the column, not under the row moved off.
        CurY = Y0;
        NewColumn();
        Store()->PasteCutObjects(CurX, CurY);
        CurY += D->LowestBottom - Y0;
    }
    // (A row ended before its last column opens the next row at the first.)
    if (D->Visible()) D->SetCurColumn(D->CurColumn() >= across ? 1 : D->CurColumn() + 1);
}

// Starts the groups from FromIndex inwards. The counters of all of them are set before
// ApplyDrillDown, which builds names from OverallRowNumber, and that in turn must set the
// visibility before any header is shown.
void TvrEngine::OpenGroups(TvrDataBand* D, TvrBand* FirstHeader, bool Resetting, int FromIndex) {
    const std::vector<TvrBand*> chain = FirstHeader->NestedBands;
    for (size_t i = FromIndex; i < chain.size(); ++i) {
        TvrBand* h = chain[i];
        if (Resetting) {
            h->RowNumber = 1;
            h->OverallRowNumber = 1;
            ClearRepeatMemory(h);
        } else {
            ++h->RowNumber;
            // The zero becomes 1 in the next pass, so inner groups count from 1 again within a new
            // outer group. If the outer header goes from 1 to 2, the inner one goes to 0 and then
            // to 1, while its overall number keeps rising.
            if (i + 1 < chain.size()) chain[i + 1]->RowNumber = 0;
            ++h->OverallRowNumber;
        }
    }
    ApplyDrillDown(D, FirstHeader);
    for (size_t i = FromIndex; i < chain.size(); ++i) {
        auto* h = static_cast<TvrGroupHeader*>(chain[i]);
        SetLineNumbers(h);
        Report()->CurrentObjectName = h->Name();
        // Stored as the value that TestGroupBreak compares with on the following rows.
        h->LastValue = Report()->Calc(h->Condition);
        if (h->KeepTogether) BeginKeep(h);
        ShowBand(h);
        AddBandToOutline(h);
        RememberHeader(h);
    }
}

// Looks for the outermost header whose condition has changed, then closes and reopens it with all
// groups inside it. If the country changes but the city's value does not, both groups still break.
void TvrEngine::TestGroupBreak(TvrDataBand* D, TvrBand* FirstHeader, TvrCellRow& Row) {
    ApplyDrillDown(D, FirstHeader);
    const std::vector<TvrBand*> chain = FirstHeader->NestedBands;
    for (size_t i = 0; i < chain.size(); ++i) {
        auto* h = static_cast<TvrGroupHeader*>(chain[i]);
        Report()->CurrentObjectName = h->Name();
        const Variant v = Report()->Calc(h->Condition);
        if (SameValue(v, h->LastValue)) continue;
        // The open row of cells must end first, or the footers would print beside its cells.
        D->SetCurColumn(D->Columns);
        AdvanceBandColumn(D, Row);
        // The footers show the previous group's data: step back a record while they print.
        bool back = false;
        try {
            D->DataSet()->Prior();
            back = true;
        } catch (const Exception&) {
            back = false;
        }
        CloseGroups(FirstHeader, static_cast<int>(i), D);
        // Returns to the new group's first record before the headers are calculated, but only if
        // the step back worked; otherwise a record would be lost.
        if (back) D->DataSet()->Next();
        OpenGroups(D, FirstHeader, false, static_cast<int>(i));
        // Only the number within the group restarts; OverallRowNumber goes on through all groups.
        D->RowNumber = 1;
        ClearRepeatMemory(D);
        return;
    }
}

// Goes from the innermost group outwards, so footers print in the reverse order of their headers,
// and each header's outline level, remembered header and keep are ended as well.
void TvrEngine::CloseGroups(TvrBand* FirstHeader, int FromIndex, TvrDataBand* D) {
    const std::vector<TvrBand*> chain = FirstHeader->NestedBands;
    for (int i = static_cast<int>(chain.size()) - 1; i >= FromIndex; --i) {
        auto* h = static_cast<TvrGroupHeader*>(chain[i]);
        if (h->Footer) {
            auto* gf = dynamic_cast<TvrGroupFooter*>(h->Footer);
            // RowNumber is raised after each printed row, so a group with one record stands at 2
            // here and one with two records at 3. The skipped footer has its aggregates reset in
            // place of being shown.
            if (gf && gf->HideIfSingleDataRecord && D->RowNumber < 3)
                FAggregates->ResetBand(gf);
            else
                ShowBand(h->Footer);
        }
        LeaveBandOutline(h);
        ForgetHeader(h);
        if (h->KeepTogether) StopKeep(h);
    }
}

// Sets the visibility of inner headers, footers and the data band from the groups the reader has
// opened. It runs before headers are shown and again at each later row.
void TvrEngine::ApplyDrillDown(TvrDataBand* D, TvrBand* FirstHeader) {
    const std::vector<TvrBand*> chain = FirstHeader->NestedBands;
    auto* first = static_cast<TvrGroupHeader*>(FirstHeader);
    for (size_t i = 0; i < chain.size(); ++i) {
        auto* h = static_cast<TvrGroupHeader*>(chain[i]);
        if (!h->DrillDown) continue;
        String name;
        // The name includes the rows above, because header numbers start again under each master
        // row. Under row 2 of Master1, the third Group1 is called Master1.2.Group1.3.
        for (const auto& [band, number] : FBandTrail)
            name += band + "." + IntToStr(number) + ".";
        name += h->Name() + "." + IntToStr(h->OverallRowNumber);
        h->DrillName = name;
        bool open = Report()->DrillDownNames()->IndexOf(name) >= 0;
        // With ExpandDrillDown the list holds the closed groups instead of the open ones.
        if (h->ExpandDrillDown) open = !open;
        if (h->Child() && !first->ShowChildIfDrillDown) h->Child()->SetVisible(open);
        for (size_t j = i + 1; j < chain.size(); ++j) {
            chain[j]->SetVisible(open);
            if (chain[j]->Footer) chain[j]->Footer->SetVisible(open);
        }
        D->SetVisible(open);
        if (!h->ShowFooterIfDrillDown && h->Footer) h->Footer->SetVisible(open);
        // A closed group hides everything inside it. Going on would let an open inner group make
        // the data band visible again.
        if (!open) break;
    }
}
