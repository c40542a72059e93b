// Band layout of the page workspace: bands stacked in the order of their kinds, each followed by
// its child bands, views attached to the band that holds them, dialog controls placed into the
// container control under their corner; bands first in the object list.
#include "report/designer/vrDesgnWorkspace.h"

#include "report/vrClassCast.h"
#include "report/vrDMPClass.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace {

struct TStackEntry {
    TvrBand* Band;
    Extended Key;
    String Label;
};

// The sort key of a horizontal band, rounded to hundredths as the engine orders bands.
Extended SortKey(TvrBand* band, bool titleBeforeHeader) {
    Extended key;
    if (dynamic_cast<TvrPageHeader*>(band))
        key = titleBeforeHeader ? 0.01 : 0;
    else if (dynamic_cast<TvrReportTitle*>(band))
        key = titleBeforeHeader ? 0 : 0.01;
    else if (dynamic_cast<TvrColumnHeader*>(band))
        key = 0.02;
    else if (dynamic_cast<TvrColumnFooter*>(band))
        key = 99999;
    else if (dynamic_cast<TvrReportSummary*>(band))
        key = 100000;
    else if (dynamic_cast<TvrPageFooter*>(band))
        key = 100001;
    else
        key = std::fabs(band->Top());
    return std::nearbyint(key * 100) / 100;
}

String GroupLabel(TvrBand* band) {
    if (dynamic_cast<TvrPageHeader*>(band) || dynamic_cast<TvrReportTitle*>(band) ||
        dynamic_cast<TvrColumnHeader*>(band))
        return "top";
    if (dynamic_cast<TvrPageFooter*>(band) || dynamic_cast<TvrReportSummary*>(band) ||
        dynamic_cast<TvrColumnFooter*>(band))
        return "bottom";
    return "middle";
}

// Sets Top with the object's restrictions lifted for this one assignment.
void SetTopUnrestricted(TvrComponent* o, Extended top) {
    const TvrRestrictions saved = o->Restrictions;
    o->Restrictions = TvrRestrictions();
    o->SetTop(top);
    o->Restrictions = saved;
}

// Views into the bands that hold them for a page of horizontal bands and plain views lying straight
// on the page or in a band: the parents, positions (to the last bit), child order, font and touched
// objects come out as when every band in turn takes its views out onto the page and then gathers
// every view it holds, but without the moves. False, with nothing changed, for any other page.
bool ArrangeViewsDirectly(TvrComponent* page, const TvrObjectList& objects, bool stick) {
    struct TBandInfo {
        TvrBand* Band;
        Extended Top, Bottom, Abs;
        bool Adds;
        std::vector<TvrComponent*> Children;
    };
    struct TViewState {
        TvrView* View;
        std::ptrdiff_t Parent; // a band's index, -1 for the page
        Extended Top;
        bool Touched;
    };
    std::vector<TBandInfo> bands;
    std::unordered_map<TvrComponent*, std::ptrdiff_t> bandIndex;
    bandIndex.reserve(64);
    for (TvrComponent* o : objects) {
        if (vrClassCast<TvrDialogControl>(o)) return false;
        auto* band = vrClassCast<TvrBand>(o);
        if (!band) continue;
        if (band->Vertical || band->Parent() != page || bandIndex.count(band)) return false;
        bandIndex.emplace(band, static_cast<std::ptrdiff_t>(bands.size()));
        const bool adds = band->AddsPositionToChildren();
        bands.push_back({band, band->Top(), band->Top() + band->Height(), adds ? band->AbsTop() : 0, adds,
                         band->Children()});
    }
    std::vector<TViewState> views;
    views.reserve(objects.size());
    std::unordered_map<TvrComponent*, size_t> viewIndex;
    viewIndex.reserve(objects.size());
    for (TvrComponent* o : objects) {
        auto* v = vrClassCast<TvrView>(o);
        if (!v) continue;
        if (vrClassCast<TvrDMPMemoView>(v) || vrClassCast<TvrDMPLineView>(v) || vrClassCast<TvrDMPCommand>(v) ||
            !v->Children().empty() || viewIndex.count(v))
            return false;
        std::ptrdiff_t parent = -1;
        if (v->Parent() != page) {
            auto it = bandIndex.find(v->Parent());
            if (it == bandIndex.end()) return false;
            parent = it->second;
        }
        viewIndex.emplace(v, views.size());
        views.push_back({v, parent, v->Top(), false});
    }
    for (const TBandInfo& b : bands)
        for (TvrComponent* c : b.Children)
            if (!viewIndex.count(c)) return false;
    const bool pageAdds = page->AddsPositionToChildren();
    const Extended pageAbs = pageAdds ? page->AbsTop() : 0;
    auto absOf = [&](const TViewState& s) -> Extended {
        if (s.Parent < 0) return pageAdds ? s.Top + pageAbs : s.Top;
        const TBandInfo& b = bands[static_cast<size_t>(s.Parent)];
        return b.Adds ? s.Top + b.Abs : s.Top;
    };
    // Each band in turn: its views out onto the page, then every view it holds in.
    std::vector<size_t> leftOnPage; // views a band put out, in the order they went onto the page
    for (size_t k = 0; k < bands.size(); ++k) {
        const TBandInfo& b = bands[k];
        const auto self = static_cast<std::ptrdiff_t>(k);
        for (TvrComponent* c : b.Children) {
            TViewState& s = views[viewIndex[c]];
            if (s.Parent != self) continue;
            s.Top = absOf(s);
            s.Parent = -1;
            s.Touched = true;
            leftOnPage.push_back(viewIndex[c]);
        }
        if (!stick) continue;
        for (TViewState& s : views) {
            const Extended abs = absOf(s);
            if (abs >= b.Top - 0.0001 && abs < b.Bottom + 0.0001) {
                s.Top = abs - b.Top;
                s.Parent = self;
                s.Touched = true;
            }
        }
    }
    // The outcome: positions, then the views into their bands, then the ones put out onto the page
    // in the order they went there.
    for (TViewState& s : views) {
        if (!s.Touched) continue;
        SetTopUnrestricted(s.View, s.Top);
        if (s.Parent < 0) continue;
        TvrBand* band = bands[static_cast<size_t>(s.Parent)].Band;
        if (s.View->Parent() != band)
            s.View->SetParent(band);
        else if (s.View->ParentFont() && !s.View->Font()->SameAs(*band->Font()))
            s.View->SetParentFont(true);
    }
    for (size_t i : leftOnPage)
        if (views[i].Parent < 0) views[i].View->SetParent(page);
    // A band lists its views in the order of the object list.
    std::vector<std::vector<TvrComponent*>> wanted(bands.size());
    for (const TViewState& s : views)
        if (s.Parent >= 0) wanted[static_cast<size_t>(s.Parent)].push_back(s.View);
    for (size_t k = 0; k < bands.size(); ++k) {
        TvrBand* band = bands[k].Band;
        if (band->Children() == wanted[k]) continue;
        for (size_t j = 0; j < wanted[k].size(); ++j) band->MoveChild(wanted[k][j], static_cast<int>(j));
    }
    return true;
}

} // namespace

void TvrDesignerWorkspace::AdjustBands(bool stick) {
    if (!Objects || !Page) return;
    auto* reportPage = dynamic_cast<TvrReportPage*>(Page);
    // 1. The horizontal bands with their keys, in key order (equal keys in list order).
    std::vector<TStackEntry> list;
    for (TvrComponent* o : *Objects)
        if (auto* band = vrClassCast<TvrBand>(o); band && !band->Vertical)
            list.push_back({band, SortKey(band, reportPage && reportPage->TitleBeforeHeader), String()});
    std::stable_sort(list.begin(), list.end(),
                     [](const TStackEntry& a, const TStackEntry& b) { return a.Key < b.Key; });
    auto indexOf = [&](TvrBand* band) -> std::ptrdiff_t {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].Band == band) return static_cast<std::ptrdiff_t>(i);
        return -1;
    };
    // 2. Child bands follow their master band in chain order.
    for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(list.size()); ++i) {
        TvrBand* child = list[i].Band->Child();
        const std::ptrdiff_t j = child ? indexOf(child) : -1;
        if (j < 0 || j == i + 1) continue;
        const TStackEntry entry = list[j];
        list.erase(list.begin() + j);
        if (j < i) --i;
        list.insert(list.begin() + i + 1, entry);
    }
    // 3. Group labels; a chain takes its master's.
    for (TStackEntry& e : list) {
        if (!e.Label.empty()) continue;
        e.Label = GroupLabel(e.Band);
        for (TvrBand* c = e.Band->Child(); c; c = c->Child()) {
            const std::ptrdiff_t j = indexOf(c);
            if (j >= 0) list[j].Label = e.Label;
        }
    }
    // 4. Stacking.
    if (!FreeBands && !list.empty()) {
        Extended groupGap = 0;
        switch (GridType) {
        case 0:
            groupGap = 40;
            break;
        case 1:
            groupGap = fr1cm;
            break;
        case 2:
            groupGap = 38.4;
            break;
        case 4:
            groupGap = fr1CharY;
            break;
        default:
            break;
        }
        list[0].Band->SetTop(vrRound8(BandHeader));
        for (size_t i = 1; i < list.size(); ++i) {
            TvrBand* prev = list[i - 1].Band;
            const String& pl = list[i - 1].Label;
            const String& tl = list[i].Label;
            const bool gap = (pl == "top" && tl != "top") || (tl == "bottom" && pl != "bottom");
            const Extended step = GridY != 0 ? GridY : 1;
            const Extended top =
                std::nearbyint((prev->Top() + prev->Height() + BandHeader + BandsGap) / step) * step + (gap ? groupGap : 0);
            list[i].Band->SetTop(vrRound8(top));
        }
    }
    // 5. Views into the bands that hold them; dialog controls into their containers.
    const TvrObjectList objects = *Objects;
    if (!ArrangeByMoving && ArrangeViewsDirectly(Page, objects, stick)) {
        std::stable_partition(Objects->begin(), Objects->end(),
                              [](TvrComponent* o) { return vrClassCast<TvrBand>(o) != nullptr; });
        return;
    }
    std::vector<TvrView*> views;
    views.reserve(objects.size());
    for (TvrComponent* o : objects)
        if (auto* v = vrClassCast<TvrView>(o)) views.push_back(v);
    for (size_t i = 0; i < objects.size(); ++i) {
        TvrComponent* o = objects[i];
        if (auto* band = vrClassCast<TvrBand>(o)) {
            if (band->Vertical) continue;
            const std::vector<TvrComponent*> children = band->Children();
            for (TvrComponent* child : children) {
                SetTopUnrestricted(child, child->AbsTop());
                child->SetParent(band->Parent());
            }
            if (!stick) continue;
            const Extended top = band->Top(), bottom = band->Top() + band->Height();
            for (TvrView* v : views) {
                const Extended abs = v->AbsTop();
                if (abs >= top - 0.0001 && abs < bottom + 0.0001) {
                    SetTopUnrestricted(v, abs - top);
                    v->SetParent(band);
                }
            }
        } else if (auto* control = vrClassCast<TvrDialogControl>(o)) {
            const Extended x = control->AbsLeft(), y = control->AbsTop();
            TvrComponent* container = nullptr;
            for (size_t j = i; j-- > 0;) {
                auto* c = vrClassCast<TvrDialogControl>(objects[j]);
                if (!c || c == control || !c->AcceptChild(control)) continue;
                const Extended l = c->AbsLeft(), t = c->AbsTop();
                if (x >= l && x < l + c->Width() && y >= t && y < t + c->Height()) {
                    container = c;
                    break;
                }
            }
            if (container) {
                if (control->Parent() != container) {
                    control->SetTop(y - container->AbsTop());
                    control->SetLeft(x - container->AbsLeft());
                    control->SetParent(container);
                }
            } else if (control->Parent() != Page) {
                control->SetTop(y);
                control->SetLeft(x);
                control->SetParent(Page);
                BringToFront();
            }
        }
    }
    // 6. Bands first.
    std::stable_partition(Objects->begin(), Objects->end(),
                          [](TvrComponent* o) { return vrClassCast<TvrBand>(o) != nullptr; });
}

void TvrDesignerWorkspace::FitBandToChildren(TvrBand* band) {
    if (!band) return;
    Extended maxBottom = 0, minTop = 0;
    for (TvrComponent* child : band->Children()) {
        const TvrBandAlign align = child->AlignKind();
        if (align == baBottom || align == baClient) continue;
        maxBottom = std::max(maxBottom, child->Top() + child->Height());
        minTop = std::min(minTop, child->Top());
    }
    if (band->Height() < maxBottom - minTop) band->SetHeight(maxBottom - minTop);
    if (minTop < 0)
        for (TvrComponent* child : band->Children()) child->SetTop(child->Top() - minTop);
}
