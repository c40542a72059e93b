// The output of one band: showing a band with its children, stretching it to its contents,
// shifting the objects below a grown one, splitting a band over pages, keeping blocks together
// and running its subreports.
#include "report/vrClassMemo.h"
#include "report/vrEngine.h"
#include "report/vrEnginePositions.h"

#include "report/vrPreviewPages.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

bool Overlap(Extended a, Extended a2, Extended b, Extended b2) {
    return a < b2 - vrTolerance && a2 > b + vrTolerance;
}

struct TRectF {
    Extended Left, Top, Right, Bottom;
};

TRectF RectOf(const TvrComponent* c) {
    return {c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

// A band with no object to print in parts (a subreport prints beside it): printed in parts or cut
// to its room, it has no part to write, and takes the room it had all the same (written with that
// height, WriteRoomTaken), as it does printed again at the top of the pages after (where a band
// every page repeats is cut, it takes the room whole): what follows it finds the same room under
// it on every page.
bool HoldsNoObject(const TvrBand* Band) {
    const std::vector<TvrComponent*>& objects = Band->Children();
    return std::all_of(objects.begin(), objects.end(), [](TvrComponent* c) { return dynamic_cast<TvrSubreport*>(c); });
}

bool IsDMPMemoWithBottomLine(TvrComponent* c) {
    auto* v = dynamic_cast<TvrView*>(c);
    return v && v->ClassName() == "TvrDMPMemoView" && v->Frame()->Typ().Contains(ftBottom);
}

} // namespace

void TvrEngine::SetLineNumbers(TvrBand* Band) {
    CurLine = Band->RowNumber;
    CurLineThrough = Band->OverallRowNumber;
}

void TvrEngine::ShowBand(TvrComponent* Obj) {
    auto* band = dynamic_cast<TvrBand*>(Obj);
    // A band whose parts are being printed goes on with them where its parts opened the page
    // (a header's child band that breaks the page, reached again with the header printed there).
    if (!band || BeingSplit(band)) return;
    if (band->KeepChild) BeginKeep(band);
    PlaceBand(band);
    if (band->Child() && (band->Visible() || band->PrintChildIfInvisible)) ShowBand(band->Child());
    if (band->KeepChild) StopKeep(band);
    // A row counts after the row and its child bands are printed.
    if (dynamic_cast<TvrDataBand*>(band)) FAggregates->AccumulateValue(band, 0);
}

void TvrEngine::PlaceBand(TvrBand* Band) {
    TvrReport* r = Report();
    const bool isPageHeader = dynamic_cast<TvrPageHeader*>(Band) != nullptr;
    bool withVertical = false;
    if (Band->HasVerticalBands && !isPageHeader) {
        Band->BeforePrint();
        r->DoBeforePrint(Band);
        ShowVerticalBands(Band);
        CurX = 0;
        SetLineNumbers(Band);
        Store()->AddPageAction = TvrPreviewPages::apAdd;
        withVertical = true;
    } else if (Band->Vertical) {
        PlaceVerticalBand(Band);
        return;
    }
    auto* data = dynamic_cast<TvrDataBand*>(Band);
    const bool columns = data && data->Columns >= 2;
    const bool isNull = dynamic_cast<TvrNullBand*>(Band) != nullptr;
    const bool isOverlay = dynamic_cast<TvrOverlay*>(Band) != nullptr;
    // A band of a cell in a row of cells (the row's band, its child bands): at the cell's place,
    // its room judged for the row.
    const bool cell = FCellRow && !FOutputBand && !withVertical && !isNull && !isOverlay;
    auto* group = dynamic_cast<TvrGroupHeader*>(Band);
    // A page (a column) that holds nothing but what every page repeats is the new page already: it
    // is not left holding only its headers. Nor is one whose own bands are a block kept together
    // with the band (ContentBeforeKeep): the block would go on with it and leave the page empty.
    if (!FFromPageStart && Band->Visible() && Band->StartNewPage && !FOutputBand && ContentBeforeKeep(Band) &&
        !((data || group) && Band->RowNumber == 1)) {
        FForcingBand = Band;
        // The band breaking the page is the page's last band (not the band stretched last, a
        // header printed again above the rows): the headers print again on the page it opens.
        FCurBand = Band;
        if (group && group->ResetPageNumbers) Store()->RestartLogicalPages();
        // In a row of cells the page ends under the row's lowest cell, and the row goes on at the
        // top of the next.
        if (cell) CurY = std::max(CurY, FCellRow->Band->LowestBottom);
        FKeepRoomAfter = TRoomAfter{Band->Height(), !cell && Band->AllowSplit && !HasSubreportsBeside(Band)};
        NewPage();
        if (cell) {
            FCellRow->Mark = Store()->CurrentPosition();
            FCellRow->Top = CurY;
            FCellRow->Fresh = !FContentOnPage;
            FCellRow->Band->LowestBottom = CurY;
        }
        FForcingBand = nullptr;
    }
    StretchBand(Band);
    Band->GrownHeight = Band->Height();
    bool split = false;
    if (cell) {
        if (Band->Visible() && FreeSpace() < Band->Height()) {
            MoveCellRow(Band);
            if (FreeSpace() < Band->Height() && FCellRow->Fresh) {
                CutToRoom(Band, CurX + FCellRow->Band->Left());
                split = true;
            }
        }
    } else if (Band->Visible() && !columns && !isOverlay && !isNull && !FOutputBand &&
               FreeSpace() < Band->Height()) {
        if (FRepeating && !Band->HasVerticalBands) {
            // A band that repeats at the top of every page breaking the page would print again
            // on the page it opened, for ever: it is cut to the room this page leaves it (once:
            // a page written over holds it already).
            // Either way it takes that room whole, as it does where none of its objects finds room
            // in it: on every page alike, and the rows under it fit where they fit on the others.
            // A header or group header printed again takes what of it printed (none, where none of
            // its objects found room), as it does printed first, in parts: the empty rest of a band
            // taller than the room takes no room. Taking the room whole, it left its rows none on
            // every page it printed again on, though they printed under it where it began.
            const Extended room = std::min(Band->Height(), std::max<Extended>(FreeSpace(), 0));
            if (FFromPageStart && Store()->HasBandOnPage(Band)) {
                CurY += room;
            } else {
                const Extended top = CurY;
                CutBand(Band, FreeSpace());
                const bool printedAgain = dynamic_cast<TvrGroupHeader*>(Band) || dynamic_cast<TvrHeader*>(Band);
                if (!printedAgain || HoldsNoObject(Band)) CurY = std::max(CurY, top + room);
            }
            split = true;
        } else if ((!Band->AllowSplit || FKeeping) && Band->HasVerticalBands) {
            if (!FKeeping) RecalcRepeatedValues(Band);
            NewColumn();
        } else if ((!Band->AllowSplit || FKeeping) && Band->Height() <= RoomEnd()) {
            split = PlaceWhereItFits(Band);
        } else {
            if (!Band->AllowSplit && Band->OverallRowNumber > 1 && !Band->StartNewPage && ContentBeforeKeep(Band)) {
                FCurBand = Band;
                NewColumn();
            }
            // (A block kept together ends at the band's first part: PlaceParts.)
            split = SplitBand(Band);
        }
    }
    if (!split) {
        if (!isNull) {
            Band->SetLeft(cell ? CurX + FCellRow->Band->Left() : columns ? CurX + Band->Left() : CurX);
            Band->SetTop(CurY);
        }
        if (FOutputBand) {
            CopyIntoOutputBand(Band);
        } else if (!withVertical || isPageHeader) {
            if (!FFromPageStart || !Store()->HasBandOnPage(Band)) Store()->AddBandToPage(Band);
        } else {
            PlaceVerticalCells(Band);
        }
        // A hidden band (a closed drill-down group, a script's choice) takes no room.
        if (!isNull && Band->Visible()) CurY += Band->Height();
        if (Band->Visible() && !FRepeating) NoteContent(Band);
    }
    RestoreBand(Band);
    FAggregates->ResetBand(Band);
    // A band printed in parts runs its subreports from its last part's top.
    if (Band->Visible()) RunSubreports(Band, split ? FPartTop : CurY - Band->GrownHeight);
}

void TvrEngine::CopyIntoOutputBand(TvrBand* Band) {
    auto* copy = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*Band).CreateComponent(FOutputBand));
    if (!copy) return;
    copy->Assign(Band);
    if (copy->Parent() != FOutputBand) copy->SetParent(FOutputBand);
    for (TvrComponent* c : Band->Children()) {
        if (!c->Visible()) continue;
        auto* cc = dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*c).CreateComponent(copy));
        if (!cc) continue;
        cc->Assign(c);
        if (cc->Parent() != copy) cc->SetParent(copy);
    }
}

void TvrEngine::StretchBand(TvrBand* Band) {
    TvrReport* r = Report();
    FCurBand = Band;
    BuildShiftLinks(Band);
    const bool master = Band == FVMaster;
    if (!master) {
        r->CurrentObjectName = Band->Name();
        Band->BeforePrint();
        r->DoBeforePrint(Band);
    }
    const std::vector<TvrComponent*> objects = Band->Children();
    const size_t limit =
        master && Band->BaseObjectCount >= 0 ? static_cast<size_t>(Band->BaseObjectCount) : objects.size();
    bool grew = false, inline_ = false;
    for (size_t i = 0; i < objects.size() && i < limit; ++i) {
        auto* obj = dynamic_cast<TvrReportComponent*>(objects[i]);
        if (!obj) continue;
        if (auto* s = dynamic_cast<TvrSubreport*>(obj); s && s->PrintOnParent) inline_ = true;
        r->CurrentObjectName = obj->Name();
        obj->BeforePrint();
        KeepInColumn(obj);
        if (Band->Visible()) r->DoBeforePrint(obj);
        if (obj->Visible()) {
            r->SetSelfVariable(obj);
            obj->GetData();
            r->DoNotifyEvent(obj, obj->OnAfterData);
        }
        auto* s = dynamic_cast<TvrStretcheable*>(obj);
        if (Band->Visible() && obj->Visible() && s && s->StretchMode != smDontStretch) {
            const Extended h = s->CalcHeight();
            if (h <= s->Height()) {
                s->GrowthAmount = 0;
            } else {
                s->GrowthAmount = h - s->Height();
                s->SetHeight(h);
                grew = true;
            }
        }
    }
    if (!Band->Visible()) return;
    if (grew) ShiftBelow(Band, 0);
    if (inline_) InlineSubreports(Band);
    Extended bottom = 0;
    TvrComponent* lowest = nullptr;
    for (TvrComponent* c : Band->Children()) {
        if (c->Top() + c->Height() > bottom || !lowest) {
            bottom = std::max(bottom, c->Top() + c->Height());
            lowest = c;
        }
    }
    if (lowest && IsDMPMemoWithBottomLine(lowest)) bottom += 17;
    if (Band->Stretched) Band->SetHeight(bottom);
    r->DoNotifyEvent(Band, Band->OnAfterCalcHeight);
    for (TvrComponent* c : Band->Children())
        if (auto* s = dynamic_cast<TvrStretcheable*>(c); s && s->StretchMode == smMaxHeight)
            s->SetHeight(bottom - s->Top() - (IsDMPMemoWithBottomLine(s) ? 17 : 0));
}

void TvrEngine::KeepInColumn(TvrComponent* Obj) {
    // Only a cell's bands (the row's band and its child bands) stand in a column; what a subreport
    // prints on its band is placed by the subreport.
    if (!FCellRow || FOutputBand) return;
    const Extended column = FCellRow->Band->CellWidth();
    // A column wider than the room the page leaves right of the cell ends at the page's edge.
    const Extended pageRoom = FPage->EndlessWidth
                                  ? column
                                  : std::max<Extended>(PageWidth - CurX - FCellRow->Band->Left(), 0);
    const Extended room = std::min(column, pageRoom);
    const Extended left = Obj->Left(), width = Obj->Width();
    if (left >= -vrTolerance && left + width <= room + vrTolerance) return;
    if (left < 0)
        Obj->SetLeft(0);
    else if (left >= room)
        Obj->SetLeft(std::max<Extended>(room - width, 0));
    Obj->SetWidth(std::max<Extended>(std::min(width, room - Obj->Left()), 0));
    Report()->ErrorList()->Add(Format(room < column ? "%s 超出页面的宽度，已收在页面内" : "%s 超出所在栏的宽度，已收在栏内",
                                      {Obj->Name()}));
}

void TvrEngine::ShiftBelow(TvrComponent* Obj, Extended Amount) {
    auto it = FShiftChildren.find(Obj);
    if (it == FShiftChildren.end()) return;
    const bool isBand = Obj->IsBand();
    const Extended objBottom = Obj->Top() + Obj->Height();
    for (TvrComponent* c : it->second) {
        auto* rc = dynamic_cast<TvrReportComponent*>(c);
        const Extended growth = rc ? rc->GrowthAmount : 0;
        auto* v = dynamic_cast<TvrView*>(c);
        const TvrShiftMode mode = v ? v->ShiftMode : smAlways;
        Extended passed = 0;
        switch (mode) {
        case smAlways:
            c->SetTop(c->Top() + Amount);
            passed = Amount + growth;
            break;
        case smDontShift:
            passed = Amount + growth;
            break;
        case smWhenOverlapped:
            if (isBand || c->Top() >= objBottom) {
                passed = growth;
            } else {
                const Extended old = c->Top();
                c->SetTop(objBottom);
                passed = objBottom - old + growth;
            }
            break;
        }
        ShiftBelow(c, passed);
        if (rc) rc->GrowthAmount = 0;
    }
}

void TvrEngine::BuildShiftLinks(TvrBand* Band) {
    if (!FShiftLinksBuilt.insert(Band).second) return;
    std::vector<TvrComponent*> order(Band->Children().begin(), Band->Children().end());
    std::stable_sort(order.begin(), order.end(), [](TvrComponent* a, TvrComponent* b) {
        return PositionKey(a->Top()) < PositionKey(b->Top());
    });
    std::vector<TRectF> rects;
    rects.push_back({0, -2, Band->Width(), -1}); // the sentinel above everything
    for (TvrComponent* c : order) {
        rects.push_back(RectOf(c));
        FShiftChildren[c].clear();
    }
    order.insert(order.begin(), Band);
    auto& bandChildren = FShiftChildren[Band];
    bandChildren.clear();
    for (size_t i = 0; i < rects.size(); ++i) {
        const TRectF& a = rects[i];
        for (size_t j = i + 1; j < rects.size(); ++j) {
            const TRectF& b = rects[j];
            if (Overlap(a.Top, a.Bottom, b.Top, b.Bottom) || !(a.Top < b.Top) ||
                !Overlap(a.Left, a.Right, b.Left, b.Right))
                continue;
            const Extended il = std::max(a.Left, b.Left), ir = std::min(a.Right, b.Right);
            bool between = false;
            for (size_t k = i + 1; k < j && !between; ++k) {
                const TRectF& c = rects[k];
                between = !Overlap(c.Top, c.Bottom, a.Top, a.Bottom) &&
                          !Overlap(c.Top, c.Bottom, b.Top, b.Bottom) && Overlap(c.Left, c.Right, il, ir);
            }
            if (!between) FShiftChildren[order[i]].push_back(order[j]);
        }
    }
}

void TvrEngine::RestoreBand(TvrBand* Band) {
    TvrReport* r = Report();
    const bool master = Band == FVMaster;
    const std::vector<TvrComponent*> objects = Band->Children();
    const size_t limit =
        master && Band->BaseObjectCount >= 0 ? static_cast<size_t>(Band->BaseObjectCount) : objects.size();
    if (Band->Visible())
        for (TvrComponent* c : objects)
            if (auto* rc = dynamic_cast<TvrReportComponent*>(c)) {
                r->CurrentObjectName = rc->Name();
                r->DoAfterPrint(rc);
            }
    for (size_t i = 0; i < objects.size() && i < limit; ++i)
        if (auto* rc = dynamic_cast<TvrReportComponent*>(objects[i])) rc->AfterPrint();
    r->DoAfterPrint(Band);
    Band->AfterPrint();
    if (Band->BaseObjectCount != -1) {
        while (static_cast<int>(Band->Children().size()) > Band->BaseObjectCount)
            delete Band->Children().back();
        Band->BaseObjectCount = -1;
    }
}

void TvrEngine::ClearRepeatMemory(TvrBand* Band) {
    for (TvrComponent* c : Band->Children())
        if (auto* m = dynamic_cast<TvrCustomMemoView*>(c); m && m->SuppressRepeated) m->ClearLastValue();
}

void TvrEngine::RecalcRepeatedValues(TvrBand* Band) {
    bool any = false;
    for (TvrComponent* c : Band->Children())
        if (auto* m = dynamic_cast<TvrCustomMemoView*>(c); m && m->SuppressRepeated) {
            m->ClearLastValue();
            any = true;
        }
    if (!any || Band->HasVerticalBands) return;
    RestoreBand(Band);
    SetLineNumbers(Band);
    SecondScriptCall = true;
    StretchBand(Band);
    SecondScriptCall = false;
}

bool TvrEngine::PlaceWhereItFits(TvrBand* Band) {
    // A column that holds nothing but what every page repeats (and a block kept together with the
    // band) is what the next one would give the band: it is not left empty for it.
    if (ContentBeforeKeep(Band)) {
        // A subreport's row beside a band whose block begins the column's own bands (under a kept
        // header that begins them, at most) goes on alone: the block moving along would leave the
        // header alone at the page's foot, or the column empty. A block kept within it (a kept
        // group's header after the block's first rows) moves along.
        if (FKeeping && Band->Parent() != FPage && !FKeepContentBefore && !NarrowKeep()) ResetKeeping();
        if (!FKeeping) RecalcRepeatedValues(Band);
        FKeepRoomAfter = TRoomAfter{Band->Height(), Band->AllowSplit && Band->Parent() == FPage && !HasSubreportsBeside(Band)};
        NewColumn();
        // A block kept together came along and leaves the band no room: the block stays there,
        // and the band goes on to the next column; a band of the page that may split begins under
        // the block instead (a kept header is not left alone), unless subreports print beside it
        // (they run from its last part, which the next column holds whole). A subreport's row
        // prints beside a band already placed, and goes on.
        const bool splitsUnder = Band->AllowSplit && Band->Parent() == FPage && !HasSubreportsBeside(Band);
        if (FreeSpace() < Band->Height() && FContentOnPage && !FLoneKeptHeader && !splitsUnder) {
            RecalcRepeatedValues(Band);
            NewColumn();
        }
    }
    if (FreeSpace() >= Band->Height()) return false;
    // Under a kept header that begins the column, or under the bands of a block kept together that
    // begins it, a band that may not split splits all the same: a next column gives block and band
    // no more room, and cut to the room here the band would lose what does not fit (all of it,
    // where none does).
    const bool underKeptBlock = FKeeping && !FKeepContentBefore && FContentOnPage;
    if (Band->AllowSplit || FLoneKeptHeader || underKeptBlock) {
        // (A block kept together ends at the band's first part: PlaceParts.)
        return SplitBand(Band);
    } else {
        CutToRoom(Band, CurX);
    }
    return true;
}

bool TvrEngine::MoveCellRow(TvrBand* Band) {
    TvrCellRow& row = *FCellRow;
    if (row.Fresh || FPage->EndlessHeight) return false;
    TvrDataBand* D = row.Band;
    const Extended within = CurY - row.Top, x = CurX;
    // A block kept together that began before the row (a group's header) moves along with it
    // where the column holds more than the block and the next column holds block and band (the
    // next column's bands begin where this page's columns do, a next page's under its page header
    // and column header); else it stays where it is and the row goes on on its own (a band taller
    // than that is cut, and more of it prints in a column of its own).
    const Extended nextTop = CurColumn < FPage->Columns() ? FFirstColumnY : RepeatedTop();
    // (A block of no height, a kept header that printed nothing, takes no room there: it goes along
    // with a row that is cut there as here, else it stands alone at the page's foot. A block of rows
    // kept together that begins with a kept group's header, nothing above it, is that header's.)
    const bool headerBlock = dynamic_cast<TvrGroupHeader*>(FKeepBand) ||
                             (FInnerKeep.Band && FInnerKeep.Position == FKeepPosition);
    const auto fits = [&] {
        const Extended block = row.Top - FKeepStartY;
        return block + within + Band->Height() <= RoomEnd() - nextTop + vrTolerance ||
               (block < vrTolerance && headerBlock &&
                Store()->LowestBottomFrom(FKeepPosition) <= row.Top + vrTolerance);
    };
    // (Where the block kept fits with no row, a group's header kept within it may: it goes alone.)
    if (FKeeping && FKeepPosition <= row.Mark && !fits() && FInnerKeep.Band && FInnerKeep.Position <= row.Mark)
        NarrowKeep();
    if (FKeeping && FKeepPosition <= row.Mark && ContentBeforeKeep(D) && fits()) {
        // The next column takes the block, the row's cells in it, as it takes any kept block (the
        // headers entered in the block print with it, not again above it); where its headers (a
        // header printed again too) leave the block and the row's band no room, the block goes
        // back and the row goes on there on its own.
        CurY = row.Top;
        // (Room under the block: the row reaching lower than the block's lowest cell.)
        const Extended blockBottom = std::max(row.Top, Store()->LowestBottomFrom(FKeepPosition));
        FKeepRoomAfter = TRoomAfter{std::max<Extended>(row.Top + within + Band->Height() - blockBottom, 0), false};
        FKeepTail = {row.Mark, row.Top};
        // (What the break pastes, if anything: a paste before it, of this run or the one before,
        // is no part of this row.)
        Store()->LastPaste = {};
        NewColumn();
        if (Store()->LastPaste.Count == 0) {
            row.Mark = Store()->CurrentPosition();
            row.Top = CurY;
            row.Fresh = true;
            D->LowestBottom = CurY;
            return true;
        }
        const Extended shift = Store()->LastPaste.DY;
        row.Mark = Store()->LastPaste.Position;
        D->LowestBottom = (D->LowestBottom >= row.Top ? D->LowestBottom : row.Top) + shift;
        // (The row lies in the block, not above where its first band landed: the page holds
        // places rounded, and the shift taken from them may leave the row a hair above.)
        row.Top = std::max(row.Top + shift, Store()->LastPaste.Top);
        row.Fresh = true;
        CurY = row.Top + within;
        return true;
    }
    // Under a kept header that begins the column, a row taller than the room the next column
    // leaves it (without the header) is cut there as here: it is cut here, and the header is not
    // left alone at the page's foot. Where the next column leaves it more room (the header is not
    // printed again there), it goes on: cut under the header, a row lost what prints there (its
    // text, all of it where the header left it too little), and header and row fit on no page.
    if (FLoneKeptHeader && !ContentBeforeKeep(D) && within + Band->Height() > RoomEnd() - nextTop + vrTolerance &&
        nextTop >= row.Top - vrTolerance) {
        row.Fresh = true;
        return false;
    }
    if (FKeeping) ResetKeeping();
    const Integer page = Store()->CurPage;
    Store()->CutFromPosition(row.Mark);
    // The column's footer goes under what stays in the column.
    CurY = row.Top;
    NewColumn();
    if (CurY + within > RoomEnd() + vrTolerance) {
        // The next column's headers leave the row less room than it takes: it stays where it
        // was, and what follows of it goes on in the next column.
        PasteBack(page);
        row.Mark = Store()->CurrentPosition();
        row.Top = CurY;
        row.Fresh = true;
        D->LowestBottom = CurY;
        return true;
    }
    row.Mark = Store()->CurrentPosition();
    const Extended shift = CurY - row.Top;
    Store()->PasteCutObjectsBy(CurX - x, shift);
    if (Store()->CurrentPosition() > row.Mark) FContentOnPage = true;
    D->LowestBottom = D->LowestBottom >= row.Top ? D->LowestBottom + shift : CurY;
    row.Top = CurY;
    row.Fresh = true;
    CurY += within;
    return true;
}

namespace {
String CutMessage(const TvrBand* Band) {
    return Format("%s 高于页面的空间，超出的部分未打印", {Band->Name()});
}
} // namespace

void TvrEngine::TellCut(TvrBand* Band) {
    Report()->ErrorList()->Add(CutMessage(Band));
}

void TvrEngine::NoteRowLeftOut(TvrBand* Band) {
    for (auto& [band, rows] : FRowsLeftOut)
        if (band == Band) {
            ++rows;
            return;
        }
    FRowsLeftOut.emplace_back(Band, 1);
}

void TvrEngine::TellRowsLeftOut() {
    TStringList* errors = Report()->ErrorList();
    for (const auto& [band, rows] : FRowsLeftOut) {
        // The band's line says how many of its rows printed nothing at all.
        const Integer at = errors->IndexOf(CutMessage(band));
        if (at >= 0) errors->Delete(at);
        errors->Add(Format("%s 高于页面的空间，超出的部分未打印，%d 行未能打印", {band->Name(), rows}));
    }
    FRowsLeftOut.clear();
}

void TvrEngine::CutToRoom(TvrBand* Band, Extended Left) {
    const Extended x = CurX, top = CurY, room = std::max<Extended>(FreeSpace(), 0);
    CurX = Left;
    CutBand(Band, room);
    CurX = x;
    // A band with no object prints no part: it takes the room all the same, the page's own room
    // (a band printed again aside), and the page holds it with that height (else a page showed
    // the bands above it, a kept header, as its last): what follows goes on to the next page
    // where it finds none, instead of being cut to nothing at this one's foot as on a page of
    // what every page repeats.
    if (HoldsNoObject(Band)) {
        WriteRoomTaken(Band, Left, top, room);
        CurY = std::max(CurY, top + room);
    }
    // Told even when all its texts fit: its box is cut.
    TellCut(Band);
}

bool TvrEngine::SplitBand(TvrBand* Band) {
    const Extended top = CurY, room = std::max<Extended>(FreeSpace(), 0);
    if (PlaceParts(Band, nullptr)) {
        // A band with no object prints no part: it takes the room it had all the same, as the
        // page's own room (CutToRoom).
        if (HoldsNoObject(Band)) {
            const Extended taken = std::min(Band->Height(), room);
            WriteRoomTaken(Band, CurX, top, taken);
            CurY = std::max(CurY, top + taken);
        }
        return true;
    }
    RestoreBand(Band);
    SetLineNumbers(Band);
    SecondScriptCall = true;
    StretchBand(Band);
    SecondScriptCall = false;
    return false;
}

void TvrEngine::CutBand(TvrBand* Band, Extended Room) {
    PlaceParts(Band, &Room);
}

bool TvrEngine::BeingSplit(TvrBand* Band) const {
    return std::find(FSplitBands.begin(), FSplitBands.end(), Band) != FSplitBands.end();
}

// The objects of a band printed in parts, and what is kept of each from part to part: whether it
// shows, the height left of a stretching one's and where it stood before its first part.
struct TvrBandParts {
    explicit TvrBandParts(TvrBand* band) : All(band->Children()) {
        for (TvrComponent* c : All) {
            Visible[c] = c->Visible();
            if (dynamic_cast<TvrSubreport*>(c)) continue;
            Pending.push_back(c);
            if (auto* s = dynamic_cast<TvrStretcheable*>(c)) {
                s->InitPart();
                Remaining[c] = s->Height();
            }
        }
        FirstCount = Pending.size();
    }
    // The objects of the next part (what the room Space leaves them of their heights), and those
    // that go on below it (Pending afterwards). TooTall: an object that cannot split, taller than
    // any page's room (PageRoom), was cut at the room's edge.
    void LayOut(Extended space, Extended pageRoom, bool cutting);
    // Whether any object still to print shows.
    bool PendingShows() {
        return std::any_of(Pending.begin(), Pending.end(), [this](TvrComponent* o) { return Visible[o]; });
    }
    // The part's height; where it is the band's last, its objects aligned to its bottom move there
    // and those stretched to the band's height reach it.
    Extended Close();
    // The objects going on stand from the next part's top (Space: the room the part had), those of
    // a band none of which printed yet where they stood before.
    void GoOn(Extended space, bool nonePrinted);

    const std::vector<TvrComponent*> All;
    std::vector<TvrComponent*> Pending, Part;
    std::unordered_map<TvrComponent*, Extended> Remaining, RememberedTop;
    std::unordered_map<TvrComponent*, bool> Visible;
    size_t FirstCount = 0;
    bool TooTall = false;
};

void TvrBandParts::LayOut(Extended space, Extended pageRoom, bool cutting) {
    std::vector<TvrComponent*> next;
    std::unordered_set<TvrComponent*> moved;
    Part.clear();
    TooTall = false;
    // Pending objects below o that overlap it horizontally move down with it.
    auto pushDown = [&](TvrComponent* o, Extended amount) {
        const Extended bottom = o->Top() + o->Height();
        for (TvrComponent* p : Pending) {
            if (p == o || moved.count(p) || p->Top() < bottom) continue;
            if (!Overlap(p->Left(), p->Left() + p->Width(), o->Left(), o->Left() + o->Width())) continue;
            p->SetTop(p->Top() + amount);
            moved.insert(p);
        }
    };
    for (TvrComponent* o : Pending) {
        auto* s = dynamic_cast<TvrStretcheable*>(o);
        Extended h = o->Height(), u = 0;
        bool more = false, textEnds = false;
        if (s) {
            RememberedTop[o] = o->Top();
            o->SetHeight(space - o->Top());
            if (o->Top() < space) {
                u = s->DrawPart();
                more = s->HasMoreParts();
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(o); m && !more) {
                    // The last part of a text takes the height of its lines: the height left
                    // from the parts before is reckoned from the whole text.
                    Remaining[o] = std::max(Remaining[o], std::min(m->CalcHeight(), space - o->Top()));
                    textEnds = true;
                }
            }
            h = Remaining[o];
        }
        if (o->Top() + h <= space && !more) {
            o->SetHeight(h);
            Part.push_back(o);
        } else if (textEnds) {
            // The rest of the text is all in this part: the text is done, though its box
            // (stretched to the band's height, or of a fixed height) reaches below the room.
            // Kept waiting, it would print an empty box on a page of its own.
            o->SetHeight(space - o->Top());
            Part.push_back(o);
        } else if (!s) {
            if (o->Height() > pageRoom && !cutting && o->Top() < space) {
                // Taller than any page's room: cut at the room's edge, the rest left out.
                o->SetHeight(space - o->Top());
                Part.push_back(o);
                TooTall = TooTall || Visible[o];
            } else {
                pushDown(o, space - o->Top());
                o->SetTop(space);
                next.push_back(o);
            }
        } else if (o->Top() < space) {
            pushDown(o, u);
            if (std::fabs(u - o->Height()) >= vrTolerance) {
                Remaining[o] = std::max<Extended>(u + Remaining[o] - o->Height(), 0);
                Part.push_back(o);
            } else {
                o->SetTop(space);
                o->SetHeight(Remaining[o]);
            }
            next.push_back(o);
        } else {
            o->SetHeight(Remaining[o]);
            next.push_back(o);
        }
    }
    Pending = next;
}

Extended TvrBandParts::Close() {
    Extended height = 0;
    for (TvrComponent* o : Part)
        height = std::max(height, o->Top() + o->Height());
    if (Pending.empty())
        for (TvrComponent* o : Part) {
            if (auto* v = dynamic_cast<TvrView*>(o); v && v->Align == baBottom) o->SetTop(height - o->Height());
            if (auto* s = dynamic_cast<TvrStretcheable*>(o); s && s->StretchMode == smMaxHeight)
                o->SetHeight(height - o->Top());
        }
    return height;
}

void TvrBandParts::GoOn(Extended space, bool nonePrinted) {
    for (TvrComponent* o : Pending) {
        o->SetTop(o->Top() - space);
        if (dynamic_cast<TvrStretcheable*>(o)) {
            if (nonePrinted) o->SetTop(RememberedTop[o]);
            if (o->Top() < 0) o->SetTop(0);
            o->SetHeight(Remaining[o]);
        }
    }
}

void TvrEngine::WritePart(TvrBand* Band, TvrBandParts& Parts, Extended Height) {
    // Only the objects of this part are written with the band.
    for (TvrComponent* c : Parts.All)
        c->SetVisible(Parts.Visible[c] && std::find(Parts.Part.begin(), Parts.Part.end(), c) != Parts.Part.end());
    Band->SetLeft(CurX);
    Band->SetTop(CurY);
    Band->SetHeight(Height);
    Store()->AddBandToPage(Band);
    for (TvrComponent* c : Parts.All)
        c->SetVisible(Parts.Visible[c]);
    // (A footer cut to its room is no band of the column's own: it ends every page.)
    if (!FRepeating && RoomKindOf(Band) == rkBand) NoteContent(Band);
}

void TvrEngine::WriteRoomTaken(TvrBand* Band, Extended Left, Extended Top, Extended Height) {
    if (Height < vrTolerance) return;
    TvrBandParts none(Band);
    const Extended x = CurX, y = CurY;
    CurX = Left;
    CurY = Top;
    WritePart(Band, none, Height);
    CurX = x;
    CurY = y;
}

// PlaceParts takes a stretched band and prints it part after part, each in the room its column
// leaves (one part in Room where given, the rest left out), breaking columns and pages between
// them. It guarantees that no part lies below its room, that what finds no room on a page holding
// nothing else is left out and told (TellCut, NoteRowLeftOut), and that a block kept together
// ends where the first part lands (a kept group's header begins its group's again at its last
// part). It returns false, the band untouched, where none of it printed
// and it fits whole where the next column begins. It raises what the band's objects raise.
bool TvrEngine::PlaceParts(TvrBand* Band, const Extended* Room) {
    FSplitBands.push_back(Band);
    TScopeExit done([this] { FSplitBands.pop_back(); });
    const bool cutting = Room != nullptr;
    TvrBandParts parts(Band);
    // A band printed in parts ends the block kept together with it (a group's header and its rows)
    // where its first part lands: with that part, or, where none of the band finds room under the
    // block and the page holds more than the block, on the next page with the block moved there,
    // so that a header kept with its rows is not left alone at a page's foot.
    // (Only a band of the page itself: a subreport's rows print beside a band already placed,
    // whose block does not move from under them.)
    const bool keptAlong = FKeeping && !cutting && Band->Parent() == FPage;
    if (FKeeping && !cutting && !keptAlong) ResetKeeping();
    bool keptOn = false;
    TScopeExit endKeep([this, keptAlong, &keptOn] {
        if (keptAlong && FKeeping && !keptOn) ResetKeeping();
    });
    Extended space = cutting ? *Room : FreeSpace();
    const Extended wholeHeight = Band->Height();
    bool printedAny = false, freshPage = false, blockAlong = false;
    Extended lastTop = CurY;
    Integer lastMark = 0;
    bool contentBeforeLast = false;
    Integer lastPage = Store()->CurPage, lastColumn = CurColumn;
    const Extended pageRoom = RoomEnd();
    while (!parts.Pending.empty() && !Terminated()) {
        ProcessMessages();
        parts.LayOut(space, pageRoom, cutting);
        if (parts.TooTall) TellCut(Band);
        // Nothing fits even on a page that holds nothing but what every page repeats (the headers
        // leave no room): the rest is left out and told, instead of breaking pages for ever or
        // running below the page.
        // (A page that holds a kept block moved on with the band may leave it more room without
        // the block: the band goes on to the next.)
        const bool noRoom = parts.Part.empty() && ((freshPage && !blockAlong) || !FContentOnPage);
        if (cutting || noRoom) {
            if (parts.PendingShows()) {
                TellCut(Band);
                // A row of data none of whose objects found room is told by count at the run's end.
                if (!printedAny && parts.Part.empty() && dynamic_cast<TvrDataBand*>(Band)) NoteRowLeftOut(Band);
            }
            parts.Pending.clear();
        }
        const Extended partHeight = parts.Close();
        // A part that holds no object writes nothing.
        if (!parts.Part.empty()) {
            lastMark = Store()->CurrentPosition();
            contentBeforeLast = FContentOnPage && !FLoneKeptHeader;
            WritePart(Band, parts, partHeight);
            lastTop = CurY;
            lastPage = Store()->CurPage;
            lastColumn = CurColumn;
            printedAny = true;
        }
        CurY += partHeight;
        FCurBand = Band;
        freshPage = blockAlong = false;
        if (!parts.Pending.empty()) {
            if (FKeeping && (printedAny || !ContentBeforeKeep(Band))) ResetKeeping();
            // The block kept moves on with the band only where the band finds more room under it
            // there than here: else the band, none of which fitted here, would find none there
            // either.
            const bool blockMoves = FKeeping && parts.Part.empty();
            if (blockMoves) {
                FKeepRoomAfter = TRoomAfter{space + 2 * vrTolerance, false};
                Store()->LastPaste = {};
            }
            NewColumn();
            blockAlong = blockMoves && Store()->LastPaste.Count > 0;
            if (keptAlong && FKeeping) ResetKeeping();
            freshPage = true;
            // None of it printed, and it fits whole here: it prints whole (SplitBand).
            if (!printedAny && parts.Pending.size() == parts.FirstCount && wholeHeight <= FreeSpace() + vrTolerance) {
                for (TvrComponent* c : parts.All) c->SetVisible(parts.Visible[c]);
                return false;
            }
        }
        parts.GoOn(space, !printedAny && parts.Pending.size() == parts.FirstCount);
        space = FreeSpace();
    }
    // Where the last part lies in a column before (the rest found no room in this one and was
    // left out), what goes beside the band goes on here, below what the column holds.
    FPartTop = printedAny && lastPage == Store()->CurPage && lastColumn == CurColumn ? lastTop : CurY;
    // A kept group's header printed in parts (taller than any page's room) goes on with its first
    // row from its last part: the group is kept together from there, as from a header that fits.
    auto* group = dynamic_cast<TvrGroupHeader*>(Band);
    if (keptAlong && group && group->KeepTogether && FPartTop == lastTop && printedAny) {
        if (FKeeping) ResetKeeping();
        BeginKeep(Band, lastMark);
        if (FKeeping) {
            FKeepStartY = lastTop;
            FKeepContentBefore = contentBeforeLast;
            keptOn = true;
        }
    }
    return true;
}

// --- keeping ---

void TvrEngine::BeginKeep(TvrBand* Band, Integer Position) {
    // (The report's first bands, at the top of its first page, gain nothing by moving.)
    if (FKeeping) {
        // A kept group's header within the block kept (a data band's rows kept together): where the
        // whole block fits on no page, the group goes on alone (NarrowKeep).
        if (!Position && dynamic_cast<TvrGroupHeader*>(Band) && Band != FKeepBand) {
            FInnerKeep = {Band, CurY, Store()->CurrentPosition(), Store()->AnchorPosition(),
                          Store()->PagesOutline()->CurItem()->ItemCount(), FHeaders.Count()};
            FAggregates->HoldKeptAll();
        }
        return;
    }
    if (FFirstBand && !FContentOnPage) return;
    FKeepStartY = CurY;
    FKeeping = true;
    FKeepBand = Band;
    // (A kept header that begins the column with nothing after it is no content to move away from.)
    FKeepContentBefore = FContentOnPage && !FLoneKeptHeader;
    FKeepPosition = Position ? Position : Store()->CurrentPosition();
    FKeepOutlineCount = Store()->PagesOutline()->CurItem()->ItemCount();
    FKeepAnchorPosition = Store()->AnchorPosition();
    FAggregates->StartKeepAll();
}

bool TvrEngine::ContentBeforeKeep(const TvrBand* Band) const {
    // (A subreport's row prints beside a band already placed: the column holds that band.)
    return FKeeping && Band->Parent() == FPage ? FKeepContentBefore : FContentOnPage && !FLoneKeptHeader;
}

void TvrEngine::NoteContent(const TvrBand* Band) {
    auto* group = dynamic_cast<const TvrGroupHeader*>(Band);
    const bool keptHeader = group && group->KeepTogether;
    FLoneKeptHeader = keptHeader && (!FContentOnPage || FLoneKeptHeader);
    FHeaderAwaitingRow = keptHeader;
    FContentOnPage = true;
}

void TvrEngine::StopKeep(TvrBand* Band) {
    if (Band == FInnerKeep.Band) FInnerKeep = {};
    if (Band != FKeepBand) return;
    ResetKeeping();
}

void TvrEngine::ResetKeeping() {
    FKeepStartY = 0;
    FKeeping = false;
    FKeepBand = nullptr;
    FAggregates->EndKeepAll();
    FKeepHeader = false;
    FInnerKeep = {};
    FHeaders.SettleKept();
}

// --- subreports ---

bool TvrEngine::HasSubreportsBeside(TvrBand* Band) const {
    for (TvrComponent* c : Band->Children())
        if (auto* s = dynamic_cast<TvrSubreport*>(c); s && s->Visible() && !s->PrintOnParent && s->Page()) return true;
    return false;
}

void TvrEngine::RunSubreports(TvrBand* Band, Extended Top) {
    std::vector<TvrSubreport*> subs;
    for (TvrComponent* c : Band->Children())
        if (auto* s = dynamic_cast<TvrSubreport*>(c); s && s->Visible() && !s->PrintOnParent && s->Page())
            subs.push_back(s);
    if (subs.empty()) return;
    const Integer page0 = Store()->CurPage, column0 = CurColumn;
    const Extended x0 = CurX, offset0 = FColumnOffset, top0 = Top;
    Integer bestPage = page0, bestColumn = column0;
    Extended bestY = CurY;
    for (TvrSubreport* s : subs) {
        Store()->CurPage = page0;
        CurColumn = column0;
        FColumnOffset = offset0 + s->Left();
        CurX = x0 + s->Left();
        CurY = top0 + s->Top();
        ShowDataBands(s->Page());
        const auto better =
            std::tuple(Store()->CurPage, CurColumn, CurY) > std::tuple(bestPage, bestColumn, bestY);
        if (better) {
            bestPage = Store()->CurPage;
            bestColumn = CurColumn;
            bestY = CurY;
        }
    }
    Store()->CurPage = bestPage;
    CurColumn = bestColumn;
    CurY = bestY;
    CurX = x0 + ColumnPosition(bestColumn);
    FColumnOffset = offset0;
}

void TvrEngine::InlineSubreports(TvrBand* Band) {
    // Subreports printed on their parent: the bands of the subreport page become objects of the
    // host band at their place.
    std::vector<TvrSubreport*> subs;
    for (TvrComponent* c : Band->Children())
        if (auto* s = dynamic_cast<TvrSubreport*>(c); s && s->Visible() && s->PrintOnParent && s->Page())
            subs.push_back(s);
    if (subs.empty()) return;
    const bool outermost = FOutputBand == nullptr;
    std::unique_ptr<TvrNullBand> output;
    if (outermost) {
        if (Band->BaseObjectCount == -1)
            Band->BaseObjectCount = static_cast<Integer>(Band->Children().size());
        output = std::make_unique<TvrNullBand>(nullptr);
        FOutputBand = output.get();
    }
    const Extended x0 = CurX, y0 = CurY, offset0 = FColumnOffset;
    TvrBand* cur = FCurBand;
    for (TvrSubreport* s : subs) {
        FColumnOffset = offset0 + s->Left();
        CurX = s->Left();
        CurY = s->Top();
        ShowDataBands(s->Page());
    }
    CurX = x0;
    CurY = y0;
    FColumnOffset = offset0;
    FCurBand = cur;
    if (!outermost) return;
    FOutputBand = nullptr;
    for (TvrComponent* copyBand : std::vector<TvrComponent*>(output->Children())) {
        for (TvrComponent* v : std::vector<TvrComponent*>(copyBand->Children())) {
            if (dynamic_cast<TvrSubreport*>(v)) continue;
            const Extended l = copyBand->Left() + v->Left(), t = copyBand->Top() + v->Top();
            v->SetParent(Band);
            v->SetLeft(l);
            v->SetTop(t);
            v->SetParentFont(false);
            if (auto* s = dynamic_cast<TvrStretcheable*>(v)) s->StretchMode = smDontStretch;
        }
    }
}
