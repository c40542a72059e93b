// Columns, titles and the grid-wide column defaults: own values over defaults, widths, field
// binding and sort markers.
#include "grid/DBGridGxColumns.h"
#include "grid/DBGridGxFooters.h"

#include "classes/MetaBuilder.h"
#include "grid/DBGridGx.h"
#include "grid/DBGridGxFilter.h"
#include "grid/DBGridGxInplaceEdit.h"
#include "grid/GridsGxExtents.h"
#include "gui/Geometry.h"
#include "gui/Menus.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "rtl/SysLocale.h"

#include <algorithm>

// ---- title defaults -----------------------------------------------------------------------------

ORV_META_IMPL(TColumnTitleDefValuesGx)
void TColumnTitleDefValuesGx::DeclareMeta(meta::Class<TColumnTitleDefValuesGx>& c) {
    // Alignment and Color have two states here, assigned or following the grid. The Stored
    // callbacks cover that state, which a fixed Default value could not express because the
    // inherited value can change with the grid.
    c.Property("Alignment", &TColumnTitleDefValuesGx::Alignment, &TColumnTitleDefValuesGx::SetAlignment)
        .Stored(&TColumnTitleDefValuesGx::IsAlignmentStored);
    c.Property("Color", &TColumnTitleDefValuesGx::Color, &TColumnTitleDefValuesGx::SetColor)
        .TypeName("TColor")
        .Stored(&TColumnTitleDefValuesGx::IsColorStored);
    c.Property("EndEllipsis", &TColumnTitleDefValuesGx::EndEllipsis, &TColumnTitleDefValuesGx::SetEndEllipsis)
        .Default(false);
    c.Property("Orientation", &TColumnTitleDefValuesGx::Orientation, &TColumnTitleDefValuesGx::SetOrientation)
        .Default(tohHorizontal);
    // TitleButton and ToolTips are plain members with no setter, so writing them neither repaints
    // nor lays out the grid. Code that needs an immediate visible effect must ask the grid for it.
    c.Property("TitleButton", &TColumnTitleDefValuesGx::TitleButton, &TColumnTitleDefValuesGx::TitleButton)
        .Default(false);
    c.Property("ToolTips", &TColumnTitleDefValuesGx::ToolTips, &TColumnTitleDefValuesGx::ToolTips).Default(false);
}

// The fallback depends on the grid's current mode: centred when it uses multi-titles, left
// otherwise or without a grid. It is worked out on each read, so switching the mode changes every
// unassigned title alignment with nothing copied.
TAlignment TColumnTitleDefValuesGx::DefaultAlignment() const {
    return FGrid && FGrid->UseMultiTitle() ? taCenter : taLeftJustify;
}
TAlignment TColumnTitleDefValuesGx::Alignment() const {
    return FAlignmentAssigned ? FAlignment : DefaultAlignment();
}
void TColumnTitleDefValuesGx::SetAlignment(TAlignment Value) {
    // The early exit needs both the flag and an equal value. Setting a value that happens to equal
    // the default must still get through, because it pins the alignment and stops it following the
    // grid.
    if (FAlignmentAssigned && FAlignment == Value) return;
    FAlignment = Value;
    FAlignmentAssigned = true;
    // Alignment and orientation ask for a new layout, while colour and ellipsis only repaint.
    if (FGrid) FGrid->RequestLayout();
}
TColor TColumnTitleDefValuesGx::DefaultColor() const { return FGrid ? FGrid->FixedColor() : clBtnFace; }
TColor TColumnTitleDefValuesGx::Color() const { return FColorAssigned ? FColor : DefaultColor(); }
void TColumnTitleDefValuesGx::SetColor(TColor Value) {
    if (FColorAssigned && FColor == Value) return;
    FColor = Value;
    FColorAssigned = true;
    if (FGrid) FGrid->Invalidate();
}
void TColumnTitleDefValuesGx::SetEndEllipsis(bool Value) {
    if (FEndEllipsis == Value) return;
    FEndEllipsis = Value;
    if (FGrid) FGrid->Invalidate();
}
void TColumnTitleDefValuesGx::SetOrientation(TTextOrientationGx Value) {
    if (FOrientation == Value) return;
    FOrientation = Value;
    if (FGrid) FGrid->RequestLayout();
}
void TColumnTitleDefValuesGx::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TColumnTitleDefValuesGx*>(Source);
    if (!s) return TPersistent::Assign(Source);
    // Alignment and colour are copied only if the source has its own. Otherwise the target keeps
    // what it had, whether that is an assigned value or the one inherited from the grid; an
    // existing assignment is not cleared.
    if (s->FAlignmentAssigned) SetAlignment(s->FAlignment);
    if (s->FColorAssigned) SetColor(s->FColor);
    SetEndEllipsis(s->FEndEllipsis);
    TitleButton = s->TitleButton;
    ToolTips = s->ToolTips;
    SetOrientation(s->FOrientation);
}

ORV_META_IMPL(TColumnFooterDefValuesGx)
void TColumnFooterDefValuesGx::DeclareMeta(meta::Class<TColumnFooterDefValuesGx>& c) {
    c.Property("ToolTips", &TColumnFooterDefValuesGx::ToolTips, &TColumnFooterDefValuesGx::ToolTips)
        .Default(false);
}
void TColumnFooterDefValuesGx::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TColumnFooterDefValuesGx*>(Source);
    if (!s) return TPersistent::Assign(Source);
    ToolTips = s->ToolTips;
}

// ---- column defaults ----------------------------------------------------------------------------

ORV_META_IMPL(TColumnDefValuesGx)
void TColumnDefValuesGx::DeclareMeta(meta::Class<TColumnDefValuesGx>&) {}

// The grid variant only publishes properties here. The setters named below live in
// TColumnDefValuesGx and repaint on a real change; members bound directly, such as AutoDropDown,
// change silently.
ORV_META_IMPL(TDBGridGxColumnDefValuesGx)
void TDBGridGxColumnDefValuesGx::DeclareMeta(meta::Class<TDBGridGxColumnDefValuesGx>& c) {
    using T = TDBGridGxColumnDefValuesGx;
    c.Property("AlwaysShowEditButton", &T::AlwaysShowEditButton, &T::SetAlwaysShowEditButton).Default(false);
    c.Property("AutoDropDown", &T::AutoDropDown, &T::AutoDropDown).Default(false);
    c.Property("DblClickNextVal", &T::DblClickNextVal, &T::DblClickNextVal).Default(false);
    c.Property("DropDownShowTitles", &T::DropDownShowTitles, &T::DropDownShowTitles).Default(false);
    c.Property("DropDownSizing", &T::DropDownSizing, &T::DropDownSizing).Default(false);
    c.Property("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis).Default(false);
    c.Property("HighlightRequired", &T::HighlightRequired, &T::SetHighlightRequired).Default(false);
    c.Property("Layout", &T::Layout, &T::SetLayout).Default(tlTop);
    c.Property("ToolTips", &T::ToolTips, &T::ToolTips).Default(false);
}

TColumnDefValuesGx::TColumnDefValuesGx(TCustomDBGridGx* Grid)
    : FGrid(Grid), FTitle(std::make_unique<TColumnTitleDefValuesGx>(Grid)),
      FFooter(std::make_unique<TColumnFooterDefValuesGx>()) {}

// Shared by the setters below. Columns without a value of their own read these defaults while they
// are used, so repainting the grid is enough and no column has to be updated one by one.
void TColumnDefValuesGx::Repaint() {
    if (FGrid) FGrid->Invalidate();
}
void TColumnDefValuesGx::SetAlwaysShowEditButton(bool Value) {
    if (FAlwaysShowEditButton == Value) return;
    FAlwaysShowEditButton = Value;
    Repaint();
}
void TColumnDefValuesGx::SetEndEllipsis(bool Value) {
    if (FEndEllipsis == Value) return;
    FEndEllipsis = Value;
    Repaint();
}
void TColumnDefValuesGx::SetHighlightRequired(bool Value) {
    if (FHighlightRequired == Value) return;
    FHighlightRequired = Value;
    Repaint();
}
void TColumnDefValuesGx::SetLayout(TTextLayout Value) {
    if (FLayout == Value) return;
    FLayout = Value;
    Repaint();
}
void TColumnDefValuesGx::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TColumnDefValuesGx*>(Source);
    if (!s) return TPersistent::Assign(Source);
    // The title defaults are copied into the existing object rather than replaced, so the target's
    // title part keeps pointing at its own grid and not at the source's.
    FTitle->Assign(s->FTitle.get());
    SetAlwaysShowEditButton(s->FAlwaysShowEditButton);
    SetEndEllipsis(s->FEndEllipsis);
    AutoDropDown = s->AutoDropDown;
    DblClickNextVal = s->DblClickNextVal;
    ToolTips = s->ToolTips;
    DropDownSizing = s->DropDownSizing;
    DropDownShowTitles = s->DropDownShowTitles;
}

// ---- title --------------------------------------------------------------------------------------

ORV_META_IMPL(TColumnTitleGx)
void TColumnTitleGx::DeclareMeta(meta::Class<TColumnTitleGx>& c) {
    using T = TColumnTitleGx;
    // Two conditions decide whether alignment is stored: the title must own it, and it must differ
    // from the inherited one. An own taCenter under a taCenter default is therefore not stored,
    // and follows the default after a reload. Color works the same way.
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Stored([](T& t) {
        return t.Flagged(cvTitleAlignment) && t.FAlignment != t.DefaultAlignment();
    });
    c.Property("Caption", &T::Caption, &T::SetCaption).Stored(&T::IsCaptionStored);
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Stored([](T& t) {
        return t.Flagged(cvTitleColor) && t.FColor != t.DefaultColor();
    });
    // Ownership alone decides here, unlike Alignment and Color: an own value is stored even when
    // it equals the current default, so it stays pinned after a reload. Font, Orientation,
    // TitleButton and ToolTips follow the same rule.
    c.Property("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis).Stored([](T& t) {
        return t.Flagged(cvTitleEndEllipsis);
    });
    c.Property("Font", &T::Font, &T::SetFont).Stored([](T& t) { return t.Flagged(cvTitleFont); });
    c.Property("Hint", &T::Hint, &T::Hint);
    c.Property("ImageIndex", &T::ImageIndex, &T::SetImageIndex).Default(-1);
    c.Property("Orientation", &T::Orientation, &T::SetOrientation).Stored([](T& t) {
        return t.Flagged(cvTitleOrientation);
    });
    c.Property("SortIndex", &T::SortIndex, &T::SetSortIndex).Default(0);
    c.Property("SortMarker", &T::SortMarker, &T::SetSortMarker).Default(smNoneGx);
    c.Property("TitleButton", &T::TitleButton, &T::SetTitleButton).Stored([](T& t) {
        return t.Flagged(cvTitleButton);
    });
    c.Property("ToolTips", &T::ToolTips, &T::SetToolTips).Stored([](T& t) { return t.Flagged(cvTitleToolTips); });
}

// The first font sync runs before the OnChange handler is attached, so copying the default font at
// construction does not mark it as the title's own.
TColumnTitleGx::TColumnTitleGx(TColumnGx* Column) : FFont(std::make_unique<TFont>()), FColumn(Column) {
    SyncDefaultFont();
    // A change made to the font object itself makes the font the title's own.
    FFont->OnChange = [this](TObject*) {
        Flag(cvTitleFont);
        Notify(true);
    };
}

// The title keeps its values itself, but the flags saying which of them are its own sit in the
// column's FAssigned set. A title without a column can therefore own nothing and reads as defaults
// throughout.
bool TColumnTitleGx::Flagged(TColumnGxValue V) const { return FColumn && FColumn->Flagged(V); }
void TColumnTitleGx::Flag(TColumnGxValue V) {
    if (FColumn) FColumn->Flag(V);
}
void TColumnTitleGx::Notify(bool AllItems) {
    if (FColumn) FColumn->Changed(AllItems);
}

// Finds the grid-wide defaults for a column. The result is null for a null column or one outside a
// grid, so each caller needs its own last fallback, such as taLeftJustify or false.
static TColumnDefValuesGx* DefsOf(const TColumnGx* Column) {
    TCustomDBGridGx* g = Column ? Column->Grid() : nullptr;
    return g ? g->ColumnDefValues() : nullptr;
}

// The field's display name comes first, then the bare field name. With FieldName "QTY" and a field
// displayed as "Quantity" the title reads "Quantity"; while no field can be found it reads "QTY".
String TColumnTitleGx::DefaultCaption() const {
    if (!FColumn) return String();
    TField* f = FColumn->Field();
    return f ? f->DisplayName() : FColumn->FieldName();
}
String TColumnTitleGx::Caption() const { return Flagged(cvTitleCaption) ? FCaption : DefaultCaption(); }
bool TColumnTitleGx::IsCaptionStored() const { return Flagged(cvTitleCaption) && FCaption != DefaultCaption(); }
void TColumnTitleGx::SetCaption(const String& Value) {
    TColumnGx* c = FColumn;
    // The return below is taken even when the link is inactive or there is no field. In that case
    // the caption is dropped, and the column does not gain a caption of its own.
    if (c && c->IsAutoColumn()) {
        // A column the grid made itself passes the caption on to its field.
        TCustomDBGridGx* g = c->Grid();
        if (g && g->DataLink()->Active() && c->Field()) c->Field()->SetDisplayLabel(Value);
        return;
    }
    // An own caption may be an empty string: the flag, not the text, tells an untitled column from
    // one that uses the default caption.
    if (Flagged(cvTitleCaption) && FCaption == Value) return;
    FCaption = Value;
    Flag(cvTitleCaption);
    Notify(false);
}
// The lookup has three steps: the title's own value, then the grid's column defaults, then
// whatever those derive from the grid. The fixed constant applies only when there is no grid to
// ask.
TAlignment TColumnTitleGx::DefaultAlignment() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return d ? d->Title()->Alignment() : taLeftJustify;
}
TAlignment TColumnTitleGx::Alignment() const { return Flagged(cvTitleAlignment) ? FAlignment : DefaultAlignment(); }
void TColumnTitleGx::SetAlignment(TAlignment Value) {
    if (Flagged(cvTitleAlignment) && FAlignment == Value) return;
    FAlignment = Value;
    Flag(cvTitleAlignment);
    Notify(false);
}
TColor TColumnTitleGx::DefaultColor() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return d ? d->Title()->Color() : clBtnFace;
}
TColor TColumnTitleGx::Color() const { return Flagged(cvTitleColor) ? FColor : DefaultColor(); }
void TColumnTitleGx::SetColor(TColor Value) {
    if (Flagged(cvTitleColor) && FColor == Value) return;
    FColor = Value;
    Flag(cvTitleColor);
    Notify(false);
}
bool TColumnTitleGx::TitleButton() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return Flagged(cvTitleButton) ? FTitleButton : d && d->Title()->TitleButton;
}
void TColumnTitleGx::SetTitleButton(bool Value) {
    if (Flagged(cvTitleButton) && FTitleButton == Value) return;
    FTitleButton = Value;
    Flag(cvTitleButton);
    Notify(false);
}
bool TColumnTitleGx::EndEllipsis() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return Flagged(cvTitleEndEllipsis) ? FEndEllipsis : d && d->Title()->EndEllipsis();
}
void TColumnTitleGx::SetEndEllipsis(bool Value) {
    if (Flagged(cvTitleEndEllipsis) && FEndEllipsis == Value) return;
    FEndEllipsis = Value;
    Flag(cvTitleEndEllipsis);
    Notify(false);
}
bool TColumnTitleGx::ToolTips() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return Flagged(cvTitleToolTips) ? FToolTips : d && d->Title()->ToolTips;
}
// This setter flags the value but sends no Notify, unlike its neighbours, so changing it does not
// repaint the titles.
void TColumnTitleGx::SetToolTips(bool Value) {
    if (Flagged(cvTitleToolTips) && FToolTips == Value) return;
    FToolTips = Value;
    Flag(cvTitleToolTips);
}
TTextOrientationGx TColumnTitleGx::Orientation() const {
    TColumnDefValuesGx* d = DefsOf(FColumn);
    return Flagged(cvTitleOrientation) ? FOrientation : d ? d->Title()->Orientation() : tohHorizontal;
}
void TColumnTitleGx::SetOrientation(TTextOrientationGx Value) {
    if (Flagged(cvTitleOrientation) && FOrientation == Value) return;
    FOrientation = Value;
    Flag(cvTitleOrientation);
    Notify(false);
}
// Inside a grid the titles share the grid's title font. Without one the column's own font serves,
// which means the column must have created its font before its title is constructed.
TFont* TColumnTitleGx::DefaultFont() const {
    if (!FColumn) return nullptr;
    TCustomDBGridGx* g = FColumn->Grid();
    return g ? g->TitleFont() : FColumn->Font();
}
// Brings FFont in line with the default unless the title owns its font. The method is const
// because it only refreshes a cached copy; the TFont object itself stays the same, so pointers
// handed out by Font() remain valid.
void TColumnTitleGx::SyncDefaultFont() const {
    if (Flagged(cvTitleFont)) return;
    TFont* d = DefaultFont();
    if (!d || FFont->SameAs(*d)) return;
    // The handler has to be off during the copy. Otherwise the Assign would fire OnChange, flag
    // the font as the title's own and cut it off from later changes of the grid's title font. The
    // scope guard puts it back even if Assign throws.
    TNotifyEvent handler = std::move(FFont->OnChange);
    FFont->OnChange = nullptr;
    const TScopeExit reattach([&] { FFont->OnChange = std::move(handler); });
    FFont->Assign(*d);
}
TFont* TColumnTitleGx::Font() const {
    // Syncing on every read means a changed title font in the grid is picked up at the next use,
    // with no need to tell the titles about it.
    SyncDefaultFont();
    return FFont.get();
}
void TColumnTitleGx::SetFont(const TFont* Value) {
    if (!Value) return;
    // The copy goes through the font object: a font that changes lays the grid out again.
    FFont->Assign(*Value);
    // Flagged explicitly as well as through OnChange, so that a font equal to the current one
    // still becomes the title's own.
    Flag(cvTitleFont);
    Notify(false);
}

void TColumnTitleGx::SetImageIndex(int Value) {
    FImageIndex = Value;
    if (TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr) g->RequestLayout();
}

// Keeps three things in step: this title's marker, the 1-based sort positions in FSortIndex and
// the grid's list of marked columns. Change the marker through this method, since writing the
// member directly leaves the other two behind.
void TColumnTitleGx::SetSortMarker(TSortMarkerGx Value) {
    if (Value == FSortMarker) return;
    FSortMarker = Value;
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    // Without a grid, or while the collection is in an update, only the marker is stored.
    // Positions and the grid's list stay as they are, so a batch copy can set marker and index
    // independently of other columns.
    if (!g || g->Columns()->UpdateCount() > 0) return;
    TColumnsGxList& marked = g->SortMarkedColumns();
    if (g->OptionsGx() & dghMultiSortMarking) {
        // A newly marked column goes to the end of the sort order. With two columns already
        // holding positions, n becomes 2 and this one gets 3. Its own index is still 0 here, so it
        // is not counted.
        if (Value != smNoneGx && FSortIndex == 0) {
            int n = 0;
            for (int i = 0; i < g->Columns()->Count(); ++i)
                if (g->Columns()->ColumnAt(i)->Title()->FSortIndex != 0) ++n;
            FSortIndex = n + 1;
            // A switch between smDownGx and smUpGx enters neither branch, because the index is
            // already nonzero: the column changes direction and keeps its place in the sort order.
            marked.Add(FColumn);
        } else if (Value == smNoneGx && FSortIndex != 0) {
            // Close the gap that the column leaves. Unmarking position 1 of 1, 2, 3 moves the
            // others to 1 and 2. This must run before FSortIndex is zeroed, because the comparison
            // still needs the old position.
            for (int i = 0; i < g->Columns()->Count(); ++i) {
                TColumnTitleGx* t = g->Columns()->ColumnAt(i)->Title();
                if (t->FSortIndex > FSortIndex) --t->FSortIndex;
            }
            marked.Remove(FColumn);
            FSortIndex = 0;
        }
    } else if (Value != smNoneGx) {
        // Single marking: every other marked title is cleared through a nested call. That call
        // passes smNoneGx and so ends in the last branch, without coming back into this loop.
        for (int i = 0; i < g->Columns()->Count(); ++i) {
            TColumnGx* other = g->Columns()->ColumnAt(i);
            if (other != FColumn && other->Title()->FSortMarker != smNoneGx) other->Title()->SetSortMarker(smNoneGx);
        }
        // These steps must follow the loop, since each nested call empties the grid's list. Added
        // earlier, this column would be lost from it again.
        FSortIndex = 1;
        marked.Clear();
        marked.Add(FColumn);
    } else {
        FSortIndex = 0;
        marked.Clear();
    }
    Notify(false);
}

// Moves a title to another sort position by trading places with the column that holds it, so
// positions stay unique. If no other column holds Value, nothing changes.
void TColumnTitleGx::SetSortIndex(int Value) {
    if (Value < 0) Value = 0;
    if (Value == FSortIndex) return;
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    // During an update or without a grid the number is taken as given, with no swap. The caller is
    // then responsible for a consistent set of positions.
    if (!g || g->Columns()->UpdateCount() > 0) {
        FSortIndex = Value;
        return;
    }
    if (FSortMarker == smNoneGx) return;
    for (int i = 0; i < g->Columns()->Count(); ++i) {
        TColumnGx* other = g->Columns()->ColumnAt(i);
        if (other == FColumn || other->Title()->FSortIndex != Value) continue;
        // Worked example: A is 1, B is 2 and C is 3. Setting C to 1 makes C 1 and A 3, while B
        // stays 2. It is an exchange, not an insertion that shifts the columns in between.
        other->Title()->FSortIndex = FSortIndex;
        FSortIndex = Value;
        TColumnsGxList& marked = g->SortMarkedColumns();
        int a = marked.IndexOf(FColumn), b = marked.IndexOf(other);
        // The grid's list is ordered by sort position, so the two entries swap as well. Both must
        // be present, as Exchange needs two real indexes and IndexOf gives -1 for a missing
        // column.
        if (a >= 0 && b >= 0) marked.Exchange(a, b);
        Notify(false);
        return;
    }
}

// Advances the marker by one step. With KeepOthers the cycle is none, down, up, none, so a column
// can leave a multi-column sort. Without it the cycle goes down, up, down, and the column stays
// marked.
void TColumnTitleGx::StepSortMarker(bool KeepOthers) {
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    // The others are cleared first, so under multi-marking their positions are already released
    // when this title is marked below, and an unmarked title then receives position 1.
    if (!KeepOthers && g)
        for (int i = 0; i < g->Columns()->Count(); ++i) {
            TColumnGx* other = g->Columns()->ColumnAt(i);
            if (other != FColumn) other->Title()->SetSortMarker(smNoneGx);
        }
    switch (FSortMarker) {
    case smNoneGx: SetSortMarker(smDownGx); break;
    case smDownGx: SetSortMarker(smUpGx); break;
    case smUpGx: SetSortMarker(KeepOthers ? smNoneGx : smDownGx); break;
    }
}

void TColumnTitleGx::ResetToDefaults() {
    if (!FColumn) return;
    // Read before the flags are cleared, because it decides whether the final Notify covers all
    // items: losing an own font can affect more than this column.
    bool fontOwn = FColumn->Flagged(cvTitleFont);
    for (TColumnGxValue v : {cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont, cvTitleButton,
                             cvTitleEndEllipsis, cvTitleToolTips, cvTitleOrientation})
        FColumn->FAssigned &= ~(1u << v);
    FCaption.clear();
    // Works only after the font flag is cleared, since SyncDefaultFont leaves an own font alone.
    SyncDefaultFont();
    Notify(fontOwn);
}

void TColumnTitleGx::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TColumnTitleGx*>(Source);
    if (!s) return TPersistent::Assign(Source);
    // These four are copied only if the source owns them, so inherited values stay inherited. They
    // are added to what the target already owns; a caller wanting an exact copy resets the target
    // first, as TColumnGx::Assign does.
    if (s->Flagged(cvTitleAlignment)) SetAlignment(s->FAlignment);
    if (s->Flagged(cvTitleColor)) SetColor(s->FColor);
    if (s->Flagged(cvTitleCaption)) SetCaption(s->FCaption);
    if (s->Flagged(cvTitleFont)) SetFont(s->FFont.get());
    Hint = s->Hint;
    SetImageIndex(s->FImageIndex);
    // Copied through the getter, so it is the source's effective value, and the setter makes it
    // the target's own. The same goes for TitleButton, EndEllipsis and ToolTips: after this they
    // no longer follow the grid's defaults.
    SetOrientation(s->Orientation());
    SetSortIndex(s->FSortIndex);
    SetSortMarker(s->FSortMarker);
    SetTitleButton(s->TitleButton());
    SetEndEllipsis(s->EndEllipsis());
    SetToolTips(s->ToolTips());
}

// ---- column -------------------------------------------------------------------------------------

ORV_META_IMPL(TColumnGx)
void TColumnGx::DeclareMeta(meta::Class<TColumnGx>&) {}

// The properties of the title and column defaults are mirrored here per column. Values with an
// inherited fallback are stored by ownership flag, while plain ones have a fixed Default.
ORV_META_IMPL(TDBGridColumnGx)
void TDBGridColumnGx::DeclareMeta(meta::Class<TDBGridColumnGx>& c) {
    using T = TDBGridColumnGx;
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Stored(&T::IsAlignmentStored);
    c.Property("AlwaysShowEditButton", &T::AlwaysShowEditButton, &T::SetAlwaysShowEditButton).Stored([](T& t) {
        return t.Flagged(cvAlwaysShowEditButton);
    });
    c.Property("AutoFitColWidth", &T::AutoFitColWidth, &T::SetAutoFitColWidth).Default(true);
    c.Property("ButtonStyle", &T::ButtonStyle, &T::SetButtonStyle).Default(cbsAuto);
    c.Property("Checkboxes", &T::Checkboxes, &T::SetCheckboxes).Stored([](T& t) { return t.Flagged(cvCheckboxes); });
    c.Property("BiDiMode", &T::BiDiMode, &T::SetBiDiMode).Stored([](T& t) { return t.Flagged(cvBiDiMode); });
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Stored(&T::IsColorStored);
    c.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    c.Property("DropDownRows", &T::DropDownRows, &T::DropDownRows).Default(7);
    c.Property("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis).Stored([](T& t) {
        return t.Flagged(cvEndEllipsis);
    });
    c.Property("FieldName", &T::FieldName, &T::SetFieldName);
    c.Property("HideDuplicates", &T::HideDuplicates, &T::SetHideDuplicates).Default(false);
    c.Property("ImageList", &T::ImageList, &T::SetImageList);
    c.Property("Increment", &T::Increment, &T::Increment).Stored(&T::IsIncrementStored);
    c.Property("Layout", &T::Layout, &T::SetLayout).Stored([](T& t) { return t.Flagged(cvLayout); });
    c.Property("LookupDisplayFields", &T::LookupDisplayFields, &T::SetLookupDisplayFields)
        .Stored(&T::IsLookupDisplayFieldsStored);
    c.Property("MaxWidth", &T::MaxWidth, &T::SetMaxWidth).Default(0);
    c.Property("MinWidth", &T::MinWidth, &T::SetMinWidth).Default(0);
    c.Property("NotInKeyListIndex", &T::NotInKeyListIndex, &T::SetNotInKeyListIndex).Default(-1);
    c.Property("PopupMenu", &T::PopupMenu, &T::SetPopupMenu);
    c.Property("ReadOnly", &T::ReadOnly, &T::SetReadOnly).Stored(&T::IsReadOnlyStored);
    c.Property("ShowImageAndText", &T::ShowImageAndText, &T::SetShowImageAndText).Default(false);
    c.Property("STFilter", &T::STFilter, &T::SetSTFilter);
    c.Property("Tag", &T::Tag, &T::Tag).Default(0);
    c.Property("ToolTips", &T::ToolTips, &T::SetToolTips).Stored([](T& t) { return t.Flagged(cvToolTips); });
    c.Property("Visible", &T::Visible, &T::SetVisible).Default(true);
    c.Property("Width", &T::Width, &T::SetWidth).Stored(&T::IsWidthStored);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Stored(&T::IsWordWrapStored);
    // in-place editor
    c.Property("AutoDropDown", &T::AutoDropDown, &T::SetAutoDropDown).Stored([](T& t) {
        return t.Flagged(cvAutoDropDown);
    });
    c.Property("DblClickNextVal", &T::DblClickNextVal, &T::SetDblClickNextVal).Stored([](T& t) {
        return t.Flagged(cvDblClickNextVal);
    });
    c.Property("DropDownShowTitles", &T::DropDownShowTitles, &T::SetDropDownShowTitles).Stored([](T& t) {
        return t.Flagged(cvDropDownShowTitles);
    });
    c.Property("DropDownSizing", &T::DropDownSizing, &T::SetDropDownSizing).Stored([](T& t) {
        return t.Flagged(cvDropDownSizing);
    });
    c.Property("DropDownWidth", &T::DropDownWidth, &T::SetDropDownWidth).Default(0);
    // footers, after the field they may sum
    c.Property("Footer", &T::Footer, &T::SetFooter);
    // The list is stored only when it has entries. The single Footer stands apart from it and is
    // used for footer rows the list does not reach, see FooterForRow.
    c.Property("Footers", &T::Footers, &T::SetFooters).Stored([](T& t) { return t.Footers()->Count() > 0; });
}

TColumnGx::TColumnGx(TCollection* Collection) : TCollectionItem(Collection) {
    TCustomDBGridGx* g = nullptr;
    if (auto* cols = dynamic_cast<TDBGridColumnsGx*>(Collection)) g = cols->Grid();
    // Building the parts can cause change notices, so the layout is held until the column is
    // complete. Every path out, including an exception, must call EndLayout once or the grid stays
    // held.
    if (g) g->BeginLayout();
    try {
        // The font comes first because the title's constructor may ask for it through Font() when
        // there is no grid.
        FFont = std::make_unique<TFont>();
        FTitle = std::make_unique<TColumnTitleGx>(this);
        FFooter = TColumnFooterGx::CreateForColumn(this);
        FFooters = std::make_unique<TColumnFootersGx>(this);
        FSTFilter = std::make_unique<TSTColumnFilterGx>(this);
        AutoFitBaseWidth = DefaultWidth();
    } catch (...) {
        if (g) g->EndLayout();
        throw;
    }
    if (g) g->EndLayout();
}

TColumnGx::~TColumnGx() {
    // The sort list holds plain pointers, so the column must leave it before it dies.
    if (TCustomDBGridGx* g = Grid()) g->SortMarkedColumns().Remove(this);
    FFooters.reset();
    FFooter.reset();
}

bool TColumnGx::HighlightRequired() const {
    if (Flagged(cvHighlightRequired)) return FHighlightRequired;
    TColumnDefValuesGx* d = DefsOf(this);
    return d ? d->HighlightRequired() : false;
}
void TColumnGx::SetHighlightRequired(bool Value) {
    if (Flagged(cvHighlightRequired) && FHighlightRequired == Value) return;
    FHighlightRequired = Value;
    Flag(cvHighlightRequired);
    Changed(false);
}

void TColumnGx::SetFooter(const TColumnFooterGx* Value) {
    if (Value) FFooter->Assign(Value);
}

void TColumnGx::SetFooters(const TColumnFootersGx* Value) {
    if (Value) FFooters->Assign(Value);
}

// Maps a footer row to its footer. With two entries in Footers, rows 0 and 1 use them and row 2
// falls back to the single footer. With an empty list, or a negative row, the result is also the
// single footer, so it is not null once construction is complete.
TColumnFooterGx* TColumnGx::FooterForRow(int Row) const {
    return Row >= 0 && Row < FFooters->Count() ? FFooters->Items(Row) : FFooter.get();
}

void TColumnGx::UpdateFooterSums() {
    FFooter->SyncAggregate();
    for (int i = 0; i < FFooters->Count(); ++i)
        FFooters->Items(i)->SyncAggregate();
}

// Null when the column is in no collection or in one that is not a TDBGridColumnsGx. Nearly
// everything below relies on this lookup and therefore checks the result.
TCustomDBGridGx* TColumnGx::Grid() const {
    auto* cols = dynamic_cast<TDBGridColumnsGx*>(Collection());
    return cols ? cols->Grid() : nullptr;
}

String TColumnGx::DisplayName() const { return FFieldName.empty() ? TCollectionItem::DisplayName() : FFieldName; }

void TColumnGx::SetIndex(int Value) {
    // A column the grid made stands where its field stands among the data set's fields: its
    // field first goes to the place of the field shown at the new index.
    TCustomDBGridGx* g = Grid();
    // The range check protects Fields(Value). An index past the last field skips the field move,
    // and the column alone is moved.
    if (IsAutoColumn() && g && Value != Index() && g->DataLink()->Active() && Value >= 0 &&
        Value < g->DataLink()->FieldCount()) {
        TField* own = Field();
        TField* there = g->DataLink()->Fields(Value);
        // Fields of another data set are left alone, because their indexes count within a
        // different list.
        if (own && there && own != there && own->DataSet() == there->DataSet()) own->SetIndex(there->Index());
    }
    TCollectionItem::SetIndex(Value);
}

void TColumnGx::SetFieldName(const String& Value) {
    TField* f = nullptr;
    TCustomDBGridGx* g = Grid();
    // While the grid loads, or with an empty name, no lookup is made. The name is simply kept, and
    // Field() finds the field later when the data set is active.
    if (g && g->DataLink()->DataSet() && !g->ComponentState().Contains(csLoading) && !Value.empty())
        f = g->DataLink()->DataSet()->FindField(Value);
    // Set before BindField, which may replace it with the field's own spelling of the name.
    FFieldName = Value;
    BindField(f);
    // Repeated here because BindField returns early when the field is unchanged, for example when
    // one unknown name replaces another and both give null.
    UpdateFooterSums();
    AutoFitBaseWidth = Width();
    Changed(false);
}

// Binds the column to a field or, with null, unbinds it. This is the full path, with resets and
// notices; the lazy lookup in Field() sets the pointer alone.
void TColumnGx::BindField(TField* F) {
    if (F == FField) return;
    FField = F;
    // The cached filter values came from the former field and must not be offered for the new one.
    FFilterValueList.reset();
    if (F) FFieldName = F->FieldName();
    if (IsAutoColumn()) {
        // An automatic column is tied to its field. Were the name kept, Field() could find the
        // field again by name and undo the unbinding. A user-defined column keeps its name for
        // exactly that purpose.
        if (!F) FFieldName.clear();
        ResetToDefaults();
        AutoFitBaseWidth = Width();
    }
    UpdateFooterSums();
    Changed(false);
}

// Finds the field by name on first use and remembers it. It is called from getters, even during
// measuring, so it sends no notice and does not reset anything. While the data set is closed the
// result stays null and the next call tries again.
TField* TColumnGx::Field() {
    TCustomDBGridGx* g = Grid();
    if (!FField && !FFieldName.empty() && g) {
        TDataSet* ds = g->DataLink()->DataSet();
        if (ds && ds->Active()) {
            TField* f = ds->FindField(FFieldName);
            if (f && f != FField) {
                FField = f;
                // Takes over the field's own spelling, since FindField may match a name that is
                // written differently.
                FFieldName = f->FieldName();
            }
        }
    }
    return FField;
}

// ---- own values ---------------------------------------------------------------------------------

TColor TColumnGx::DefaultColor() const {
    TCustomDBGridGx* g = Grid();
    return g ? g->Color() : clWindow;
}
TColor TColumnGx::Color() const { return Flagged(cvColor) ? FColor : DefaultColor(); }
void TColumnGx::SetColor(TColor Value) {
    if (Flagged(cvColor) && FColor == Value) return;
    FColor = Value;
    Flag(cvColor);
    Changed(false);
}

// With a field, the width is room for DisplayWidth zeros plus 4 pixels. With a zero 7 wide, no
// overhang and a DisplayWidth of 10, that is 7 * 10 + 0 + 4 = 74. Without a field the grid's
// default column width applies, and without a grid 64.
int TColumnGx::DefaultWidth() const {
    TCustomDBGridGx* g = Grid();
    if (!g) return 64;
    TField* f = const_cast<TColumnGx*>(this)->Field();
    if (!f) return g->DefColWidth();
    TFont* font = Font();
    int w0 = g->MeasureTextWidth(font, "0");
    int o = g->MeasureMetrics(font).tmOverhang;
    // The product is formed in 64 bits and limited before the cast, so a huge DisplayWidth cannot
    // overflow int.
    return ClampGridExtent(static_cast<int>(
        std::clamp<Int64>(Int64(w0 - o) * f->DisplayWidth() + o + 4, 0, MaxGridExtent)));
}
int TColumnGx::Width() const { return Flagged(cvWidth) ? FWidth : DefaultWidth(); }
void TColumnGx::SetWidth(int Value) {
    // A stored width of any size is taken within the grid's bounds (-1 still means "unchanged").
    Value = ClampGridExtent(Value);
    TCustomDBGridGx* g = Grid();
    if (IsAutoColumn() && g) {
        // For an automatic column the width is turned back into characters and given to the field.
        // With an average width of 6, a zero 7 wide and no overhang, 74 gives (3 + 74 - 0 - 3) / 7
        // = 10, the inverse of DefaultWidth. Half an average character is added so the division
        // rounds less harshly.
        if (TField* f = Field()) {
            TFont* font = Font();
            TTextMetric tm = g->MeasureMetrics(font);
            // At least 1, so that a font measuring zero cannot cause a division by zero.
            int w0 = std::max(1, g->MeasureTextWidth(font, "0"));
            f->SetDisplayWidth((tm.tmAveCharWidth / 2 + Value - tm.tmOverhang - 3) / w0);
        }
        // Widths set while the grid lays itself out from the data link do not become the column's
        // own, so the column goes on following its field.
        if (g->InLinkLayout() && !Flagged(cvWidth)) return;
    }
    // A width equal to the default is not pinned unless the column already has its own. The
    // default is read after the field update above, so for an automatic column it already reflects
    // the new DisplayWidth.
    if ((Flagged(cvWidth) || Value != DefaultWidth()) && Value != -1) {
        FWidth = Value;
        Flag(cvWidth);
        if (FMaxWidth > 0 && FWidth > FMaxWidth) FWidth = FMaxWidth;
        // The minimum is applied last and so wins if the limits cross: with a minimum of 100 and a
        // maximum of 80, a width of 120 becomes 80 and then 100.
        if (FMinWidth > FWidth) FWidth = FMinWidth;
    }
    Changed(false);
}

TFont* TColumnGx::Font() const {
    if (!Flagged(cvFont)) {
        TCustomDBGridGx* g = Grid();
        // Copies the grid's font only when name, height, colour or style differ, so repeated reads
        // while painting cost little. OnChange is taken off for the copy, so following the grid
        // does not count as a change to this column's font.
        if (g && !(g->Font()->Name() == FFont->Name() && g->Font()->Height() == FFont->Height() &&
                   g->Font()->Color() == FFont->Color() && g->Font()->Style() == FFont->Style())) {
            TNotifyEvent saved = FFont->OnChange;
            FFont->OnChange = nullptr;
            FFont->Assign(*g->Font());
            FFont->OnChange = saved;
        }
    }
    return FFont.get();
}
void TColumnGx::SetFont(const TFont* Value) {
    FFont->Assign(*Value);
    Flag(cvFont);
    Changed(false);
}

TAlignment TColumnGx::DefaultAlignment() const {
    TField* f = const_cast<TColumnGx*>(this)->Field();
    return f ? f->Alignment() : taLeftJustify;
}
TAlignment TColumnGx::Alignment() const { return Flagged(cvAlignment) ? FAlignment : DefaultAlignment(); }
void TColumnGx::SetAlignment(TAlignment Value) {
    // The field owns the alignment of an automatic column. With an inactive link or no field the
    // value is dropped, as the return does not depend on it having been passed on.
    if (IsAutoColumn()) {
        TCustomDBGridGx* g = Grid();
        if (g && g->DataLink()->Active() && Field()) Field()->SetAlignment(Value);
        return;
    }
    if (Flagged(cvAlignment) && FAlignment == Value) return;
    FAlignment = Value;
    Flag(cvAlignment);
    Changed(false);
}

bool TColumnGx::DefaultReadOnly() const {
    TCustomDBGridGx* g = Grid();
    TField* f = const_cast<TColumnGx*>(this)->Field();
    // Either side is enough: a read-only grid makes the column read-only, and so does a read-only
    // field. An own value replaces both, so a column set to false reports false even in a
    // read-only grid.
    return (g && g->ReadOnly()) || (f && f->ReadOnly());
}
bool TColumnGx::ReadOnly() const { return Flagged(cvReadOnly) ? FReadOnly : DefaultReadOnly(); }
void TColumnGx::SetReadOnly(bool Value) {
    TCustomDBGridGx* g = Grid();
    // Unlike SetAlignment, an automatic column whose field cannot be reached falls through and
    // keeps the value as its own.
    if (IsAutoColumn() && g && g->DataLink()->Active() && Field()) {
        Field()->SetReadOnly(Value);
        return;
    }
    if (Flagged(cvReadOnly) && FReadOnly == Value) return;
    FReadOnly = Value;
    Flag(cvReadOnly);
    Changed(false);
}

bool TColumnGx::DefaultCheckboxes() const {
    TField* f = const_cast<TColumnGx*>(this)->Field();
    return f && f->DataType() == ftBoolean;
}
bool TColumnGx::Checkboxes() const { return Flagged(cvCheckboxes) ? FCheckboxes : DefaultCheckboxes(); }
void TColumnGx::SetCheckboxes(bool Value) {
    if (Flagged(cvCheckboxes) && FCheckboxes == Value) return;
    FCheckboxes = Value;
    Flag(cvCheckboxes);
    Changed(false);
}

TBiDiMode TColumnGx::BiDiMode() const {
    if (Flagged(cvBiDiMode)) return FBiDiMode;
    const TCustomDBGridGx* g = Grid();
    return g ? ControlBiDiMode(g) : bdLeftToRight;
}
void TColumnGx::SetBiDiMode(TBiDiMode Value) {
    if (Flagged(cvBiDiMode) && FBiDiMode == Value) return;
    FBiDiMode = Value;
    Flag(cvBiDiMode);
    Changed(false);
}
// Reading order and alignment are separate questions. Any mode except bdLeftToRight reads from
// right to left, but only bdRightToLeft also mirrors the alignment. Both are false on a system
// without Middle East support.
bool TColumnGx::ReadsRightToLeft() const { return SysLocale().MiddleEast && BiDiMode() != bdLeftToRight; }
bool TColumnGx::AlignsRightToLeft() const { return SysLocale().MiddleEast && BiDiMode() == bdRightToLeft; }

bool TColumnGx::DefaultWordWrap() const {
    // Only text fields wrap by default, and only inside a grid.
    TField* f = Grid() ? const_cast<TColumnGx*>(this)->Field() : nullptr;
    if (!f) return false;
    TFieldType t = f->DataType();
    return t == ftString || t == ftMemo || t == ftFmtMemo || t == ftWideString;
}
bool TColumnGx::WordWrap() const { return Flagged(cvWordWrap) ? FWordWrap : DefaultWordWrap(); }
void TColumnGx::SetWordWrap(bool Value) {
    TCustomDBGridGx* g = Grid();
    bool loading = g && g->ComponentState().Contains(csLoading);
    // A value equal to the default is left unpinned, so the column can follow a later change of
    // field type. While loading it is pinned regardless, since the field may not be bound yet and
    // the default cannot be relied on.
    if (Flagged(cvWordWrap) || Value != DefaultWordWrap() || loading) {
        FWordWrap = Value;
        Flag(cvWordWrap);
    }
    Changed(false);
}

bool TColumnGx::EndEllipsis() const {
    TColumnDefValuesGx* d = DefsOf(this);
    return Flagged(cvEndEllipsis) ? FEndEllipsis : d && d->EndEllipsis();
}
void TColumnGx::SetEndEllipsis(bool Value) {
    if (Flagged(cvEndEllipsis) && FEndEllipsis == Value) return;
    FEndEllipsis = Value;
    Flag(cvEndEllipsis);
    Changed(false);
}
bool TColumnGx::ToolTips() const {
    TColumnDefValuesGx* d = DefsOf(this);
    return Flagged(cvToolTips) ? FToolTips : d && d->ToolTips;
}
void TColumnGx::SetToolTips(bool Value) {
    if (Flagged(cvToolTips) && FToolTips == Value) return;
    FToolTips = Value;
    Flag(cvToolTips);
}
bool TColumnGx::AlwaysShowEditButton() const {
    TColumnDefValuesGx* d = DefsOf(this);
    return Flagged(cvAlwaysShowEditButton) ? FAlwaysShowEditButton : d && d->AlwaysShowEditButton();
}
void TColumnGx::SetAlwaysShowEditButton(bool Value) {
    if (Flagged(cvAlwaysShowEditButton) && FAlwaysShowEditButton == Value) return;
    FAlwaysShowEditButton = Value;
    Flag(cvAlwaysShowEditButton);
    Changed(false);
}
TTextLayout TColumnGx::Layout() const {
    TColumnDefValuesGx* d = DefsOf(this);
    return Flagged(cvLayout) ? FLayout : d ? d->Layout() : tlTop;
}
void TColumnGx::SetLayout(TTextLayout Value) {
    if (Flagged(cvLayout) && FLayout == Value) return;
    FLayout = Value;
    Flag(cvLayout);
    Changed(false);
}

// ---- plain values -------------------------------------------------------------------------------

void TColumnGx::SetVisible(bool Value) {
    if (FVisible == Value) return;
    FVisible = Value;
    Changed(true);
}
// A limit of 0 or less means no limit. A narrower column is widened at once through SetWidth,
// which may make the width its own; removing the limit later does not bring the old width back.
void TColumnGx::SetMinWidth(int Value) {
    FMinWidth = Value;
    if (Value > 0 && Width() < Value) SetWidth(Value);
}
void TColumnGx::SetMaxWidth(int Value) {
    FMaxWidth = Value;
    if (Value > 0 && Width() > Value) SetWidth(Value);
}
// Computes a limited width without storing it. With limits 50 and 200, 30 gives 50, 250 gives 200
// and 120 stays 120.
int TColumnGx::ClampWidth(int W) const {
    int r = FMaxWidth > 0 && W > FMaxWidth ? FMaxWidth : W;
    if (FMinWidth > 0 && W < FMinWidth) r = FMinWidth;
    return r;
}
void TColumnGx::SetAutoFitColWidth(bool Value) {
    if (FAutoFitColWidth == Value) return;
    FAutoFitColWidth = Value;
    TCustomDBGridGx* g = Grid();
    // While the grid fits its columns, the current width may be a stretched one, so the column
    // returns to its base width when it joins or leaves the fitting. During loading the stored
    // width is left alone.
    if (g && g->AutoFitColWidths() && !g->ComponentState().Contains(csLoading)) SetWidth(AutoFitBaseWidth);
    Changed(false);
}
void TColumnGx::SetButtonStyle(TColumnButtonStyleGx Value) {
    if (FButtonStyle == Value) return;
    FButtonStyle = Value;
    Changed(false);
}
void TColumnGx::SetHideDuplicates(bool Value) {
    if (FHideDuplicates == Value) return;
    FHideDuplicates = Value;
    Changed(false);
}
void TColumnGx::SetDisplayFormat(const String& Value) {
    if (FDisplayFormat == Value) return;
    FDisplayFormat = Value;
    // A money sum counts the amounts as the cells show them.
    UpdateFooterSums();
    Changed(false);
}
// The lists are created on first request, and a mere read through here is a request too. Code that
// only wants to know whether a list exists tests the member, as Assign does.
TStrings* TColumnGx::KeyList() {
    if (!FKeyList) FKeyList = std::make_unique<TStringList>();
    return FKeyList.get();
}
TStrings* TColumnGx::PickList() {
    if (!FPickList) FPickList = std::make_unique<TStringList>();
    return FPickList.get();
}
void TColumnGx::SetNotInKeyListIndex(int Value) {
    if (FNotInKeyListIndex == Value) return;
    FNotInKeyListIndex = Value;
    if (TCustomDBGridGx* g = Grid()) g->Invalidate();
}

// Drops own values, including the title's, and both value lists. Field name, width limits,
// visibility, footers and display format are kept, which is why BindField can call this in the
// middle of binding.
void TColumnGx::ResetToDefaults() {
    bool fontOwn = Flagged(cvFont);
    FTitle->ResetToDefaults();
    FAssigned = 0;
    FPickList.reset();
    FButtonStyle = cbsAuto;
    Changed(fontOwn);
    FKeyList.reset();
}

void TColumnGx::Assign(const TPersistent* Source) {
    auto* s = dynamic_cast<const TColumnGx*>(Source);
    if (!s) return TCollectionItem::Assign(Source);
    TCollection* cols = Collection();
    // The update bracket merges the many notices into one and also puts the title's sort setters
    // in their store-only mode, so copying markers does not renumber other columns. It must be
    // closed on the exception path too.
    if (cols) cols->BeginUpdate();
    try {
        ResetToDefaults();
        // Must come before the own values: binding a field resets an automatic column, which would
        // wipe anything copied earlier.
        SetFieldName(s->FFieldName);
        if (s->Flagged(cvColor)) SetColor(s->FColor);
        if (s->Flagged(cvWidth)) SetWidth(s->FWidth);
        if (s->Flagged(cvFont)) SetFont(s->FFont.get());
        if (s->Flagged(cvAlignment)) SetAlignment(s->FAlignment);
        if (s->Flagged(cvReadOnly)) SetReadOnly(s->FReadOnly);
        FTitle->Assign(s->FTitle.get());
        DropDownRows = s->DropDownRows;
        SetButtonStyle(s->FButtonStyle);
        if (s->FPickList) PickList()->Assign(*s->FPickList);
        SetPopupMenu(s->FPopupMenu);
        // Overwrites the base width that SetFieldName computed, and has to precede
        // SetAutoFitColWidth, which may apply it as the current width.
        AutoFitBaseWidth = s->AutoFitBaseWidth;
        SetAutoFitColWidth(s->FAutoFitColWidth);
        if (s->Flagged(cvWordWrap)) SetWordWrap(s->FWordWrap);
        FFooter->Assign(s->FFooter.get());
        if (s->FKeyList) KeyList()->Assign(*s->FKeyList);
        if (s->Flagged(cvCheckboxes)) SetCheckboxes(s->FCheckboxes);
        Increment = s->Increment;
        FFooters->Assign(s->FFooters.get());
        Tag = s->Tag;
        SetVisible(s->FVisible);
        SetImageList(s->FImageList);
        SetNotInKeyListIndex(s->FNotInKeyListIndex);
        SetMinWidth(s->FMinWidth);
        SetMaxWidth(s->FMaxWidth);
        OnGetCellParams = s->OnGetCellParams;
        OnUpdateData = s->OnUpdateData;
        SetDisplayFormat(s->FDisplayFormat);
        SetShowImageAndText(s->FShowImageAndText);
        SetHideDuplicates(s->FHideDuplicates);
        if (s->Flagged(cvLayout)) SetLayout(s->FLayout);
        AssignEditorSettings(s);
    } catch (...) {
        if (cols) cols->EndUpdate();
        throw;
    }
    if (cols) cols->EndUpdate();
}

// ---- lists and collection -----------------------------------------------------------------------

void TColumnsGxList::Remove(TColumnGx* Column) {
    FItems.erase(std::remove(FItems.begin(), FItems.end(), Column), FItems.end());
}
int TColumnsGxList::IndexOf(const TColumnGx* Column) const {
    auto it = std::find(FItems.begin(), FItems.end(), Column);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

ORV_META_IMPL(TDBGridColumnsGx)
void TDBGridColumnsGx::DeclareMeta(meta::Class<TDBGridColumnsGx>&) {}

TDBGridColumnsGx::TDBGridColumnsGx(TCustomDBGridGx* Grid)
    : TCollection(TDBGridColumnGx::StaticClassInfo(), Grid), FGrid(Grid) {}
TDBGridColumnsGx::TDBGridColumnsGx(TCustomDBGridGx* Grid, const meta::TClassInfo& ItemClass)
    : TCollection(ItemClass, Grid), FGrid(Grid) {}

// The cast is unchecked. A collection built with its own ItemClass must therefore use a class
// derived from TColumnGx.
TColumnGx* TDBGridColumnsGx::AddColumn() { return static_cast<TColumnGx*>(Add()); }
TColumnGx* TDBGridColumnsGx::AddAutoColumn() {
    TColumnGx* c = AddColumn();
    // Cleared after creation, which is what makes setters such as SetCaption and SetAlignment pass
    // their values on to the field.
    c->SetUserDefined(false);
    return c;
}
void TDBGridColumnsGx::ResetFieldBindings() {
    for (int i = 0; i < Count(); ++i) ColumnAt(i)->ForgetField();
}

// Gives the current column order as quoted field names, for example "ID","NAME". SetColumnsIndex
// reads the same form, so an order can be saved and restored.
String TDBGridColumnsGx::ColumnsIndex() const {
    String out;
    for (int i = 0; i < Count(); ++i) {
        if (i) out += ",";
        out += "\"" + ColumnAt(i)->FieldName() + "\"";
    }
    return out;
}
void TDBGridColumnsGx::SetColumnsIndex(const String& Value) {
    TStringList names;
    names.SetCommaText(Value);
    BeginUpdate();
    try {
        // Each name in turn pulls its column to the position it has in the list. With columns A,
        // B, C and the value "C","A", C moves to 0, giving C, A, B, and A is then already at 1.
        // Unknown names are skipped, and columns not named end up wherever the moves leave them.
        for (int i = 0; i < names.Count() && i < Count(); ++i)
            for (int j = 0; j < Count(); ++j)
                if (ColumnAt(j)->FieldName() == names.Strings(i)) {
                    ColumnAt(j)->SetIndex(i);
                    // The move has shifted the other columns, so the search must stop here; the
                    // next name starts again from the first column.
                    break;
                }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

void TDBGridColumnsGx::Update(TCollectionItem* Item) {
    // No forwarding while the grid loads, since its columns are still incomplete then. A null Item
    // stays null through the cast, so ColumnsUpdated has to accept it.
    if (!FGrid || FGrid->ComponentState().Contains(csLoading)) return;
    FGrid->ColumnsUpdated(static_cast<TColumnGx*>(Item));
}
