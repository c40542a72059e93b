/*
 * Keeps the footers' settings and their aggregates in the grid's sum list, and turns both into the
 * text of the footer cells. Alignment, color, font and tool tips follow the column, the grid or
 * its column defaults until a bit in FAssigned marks them as the footer's own. Changing the value
 * type, field or unit field first has the column update its sums and then reports the change. The
 * sum list reports back through its events, which invalidate the footer rows, and FooterValueText
 * supplies the text from the matching aggregate, the current record or the fixed value. Replacing
 * the sum list has a strict order: footers forget their aggregates, the list is copied, then they
 * register again.
 */
#include "grid/DBGridGxFooters.h"

#include "classes/MetaBuilder.h"
#include "grid/DBGridGx.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <optional>

// ---- footer -------------------------------------------------------------------------------------

ORV_META_IMPL(TColumnFooterGx)
void TColumnFooterGx::DeclareMeta(meta::Class<TColumnFooterGx>& c) {
    using T = TColumnFooterGx;
    // An assigned value is written only while it differs from the current default, so a right
    // alignment set on a footer whose field is already right-aligned is not stored.
    c.Property("Alignment", &T::Alignment, &T::SetAlignment).Stored([](T& t) {
        return (t.FAssigned & favAlignmentGx) && t.FAlignment != t.DefaultAlignment();
    });
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Stored([](T& t) {
        return (t.FAssigned & favColorGx) && t.FColor != t.DefaultColor();
    });
    c.Property("DisplayFormat", &T::DisplayFormat, &T::SetDisplayFormat);
    c.Property("EndEllipsis", &T::EndEllipsis, &T::SetEndEllipsis).Default(false);
    c.Property("FieldName", &T::FieldName, &T::SetFieldName);
    // The font goes by its assigned bit alone and is stored even when it equals the default.
    c.Property("Font", &T::Font, &T::SetFont).Stored([](T& t) { return (t.FAssigned & favFontGx) != 0; });
    c.Property("ToolTips", &T::ToolTips, &T::SetToolTips).Stored([](T& t) {
        return (t.FAssigned & favToolTipsGx) && t.FToolTips;
    });
    c.Property("Value", &T::Value, &T::SetValue);
    c.Property("ValueType", &T::ValueType, &T::SetValueType).Default(fvtNon);
    c.Property("WordWrap", &T::WordWrap, &T::SetWordWrap).Default(false);
}

TColumnFooterGx::TColumnFooterGx(TCollection* Collection) : TCollectionItem(Collection) {
    // FColumn has to be known before Init, which reads the default font through it. In a
    // collection of another type the footer stays without a column, which is why the methods test
    // FColumn.
    if (auto* footers = dynamic_cast<TColumnFootersGx*>(Collection)) FColumn = footers->Column();
    Init();
    if (FColumn && FColumn->Grid()) FColumn->Grid()->RepaintFooterRows();
}

TColumnFooterGx::TColumnFooterGx(TCollection* Collection, TColumnGx* Column) : TCollectionItem(Collection) {
    FColumn = Column;
    Init();
}

std::unique_ptr<TColumnFooterGx> TColumnFooterGx::CreateForColumn(TColumnGx* Column) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<TColumnFooterGx>(new TColumnFooterGx(nullptr, Column));
}

void TColumnFooterGx::Init() {
    FFont = std::make_unique<TFont>();
    CopyDefaultFont();
    // Hooked up only after the default font is in place, so that filling FFont does not count as
    // assigning a font.
    FFont->OnChange = [this](TObject*) { FontChanged(); };
}

TColumnFooterGx::~TColumnFooterGx() {
    // A grid that is itself being destroyed is not asked to repaint its rows.
    if (FColumn && FColumn->Grid() && !FColumn->Grid()->ComponentState().Contains(csDestroying))
        FColumn->Grid()->RepaintFooterRows();
    FreeAggregate();
}

void TColumnFooterGx::FreeAggregate() {
    TDBSum* s = FAggregate;
    // Cleared before the delete, so that code reached while the sum leaves its collection finds no
    // aggregate instead of a dying one.
    FAggregate = nullptr;
    delete s; // leaves the sum collection
}

void TColumnFooterGx::ColumnChanged(bool AllItems) {
    if (FColumn) FColumn->Changed(AllItems);
}

TAlignment TColumnFooterGx::DefaultAlignment() const {
    TField* f = FColumn ? FColumn->Field() : nullptr;
    return f ? f->Alignment() : taLeftJustify;
}
TAlignment TColumnFooterGx::Alignment() const { return (FAssigned & favAlignmentGx) ? FAlignment : DefaultAlignment(); }
void TColumnFooterGx::SetAlignment(TAlignment Value) {
    // An equal value is skipped only once it is assigned. Setting left while left is merely the
    // default still sets the bit, and the footer then stays left even if its field becomes
    // right-aligned.
    if ((FAssigned & favAlignmentGx) && FAlignment == Value) return;
    FAlignment = Value;
    FAssigned |= favAlignmentGx;
    ColumnChanged(false);
}

TColor TColumnFooterGx::DefaultColor() const {
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    return g ? g->FooterColor() : clWindow;
}
TColor TColumnFooterGx::Color() const { return (FAssigned & favColorGx) ? FColor : DefaultColor(); }
void TColumnFooterGx::SetColor(TColor Value) {
    if ((FAssigned & favColorGx) && FColor == Value) return;
    FColor = Value;
    FAssigned |= favColorGx;
    ColumnChanged(false);
}

bool TColumnFooterGx::DefaultToolTips() const {
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    return g ? g->ColumnDefValues()->Footer()->ToolTips : false;
}
bool TColumnFooterGx::ToolTips() const { return (FAssigned & favToolTipsGx) ? FToolTips : DefaultToolTips(); }
void TColumnFooterGx::SetToolTips(bool Value) {
    if ((FAssigned & favToolTipsGx) && FToolTips == Value) return;
    FToolTips = Value;
    // Nothing is reported to the column here: the grid's hint code reads ToolTips when it needs
    // it.
    FAssigned |= favToolTipsGx;
}

TFont* TColumnFooterGx::DefaultFont() const {
    if (!FColumn) return nullptr;
    TCustomDBGridGx* g = FColumn->Grid();
    return g ? g->FooterFont() : FColumn->Font();
}

TFont* TColumnFooterGx::Font() {
    if (FAssigned & favFontGx) return FFont.get();
    TFont* d = DefaultFont();
    // The default may have changed since it was copied, so each call compares and copies again
    // when needed. The caller gets the same FFont object either way, and changing it makes the
    // font the footer's own through OnChange.
    if (!d || FFont->SameAs(*d)) return FFont.get();
    CopyDefaultFont();
    return FFont.get();
}

void TColumnFooterGx::SetFont(const TFont* Value) {
    // The assigned bit is not set here but by FontChanged, which FFont's OnChange calls. A null
    // font is ignored.
    if (Value) FFont->Assign(*Value);
}

void TColumnFooterGx::CopyDefaultFont() {
    if (FAssigned & favFontGx) return;
    TFont* d = DefaultFont();
    if (!d) return;
    // The handler is taken off during the copy, since FontChanged would otherwise set favFontGx
    // and the footer would stop following the default font. It is put back on a failed copy too,
    // or later font changes would go unnoticed.
    TNotifyEvent handler = std::move(FFont->OnChange);
    FFont->OnChange = nullptr;
    try {
        FFont->Assign(*d);
    } catch (...) {
        FFont->OnChange = std::move(handler);
        throw;
    }
    FFont->OnChange = std::move(handler);
}

void TColumnFooterGx::FontChanged() {
    FAssigned |= favFontGx;
    ColumnChanged(true);
}

void TColumnFooterGx::SetDisplayFormat(const String& Value) {
    if (Value == FDisplayFormat) return;
    FDisplayFormat = Value;
    ColumnChanged(false);
}
void TColumnFooterGx::SetEndEllipsis(bool Value) {
    FEndEllipsis = Value;
    ColumnChanged(false);
}
void TColumnFooterGx::SetWordWrap(bool Value) {
    FWordWrap = Value;
    ColumnChanged(false);
}
void TColumnFooterGx::SetValue(const String& Value) {
    FValue = Value;
    ColumnChanged(false);
}
void TColumnFooterGx::SetFieldName(const String& Value) {
    FFieldName = Value;
    // The sums are updated before the change is reported, so a repaint it causes finds them set up
    // for the new field.
    if (FColumn) FColumn->UpdateFooterSums();
    ColumnChanged(false);
}
void TColumnFooterGx::SetValueType(TFooterValueType Value) {
    if (Value == FValueType) return;
    FValueType = Value;
    if (FColumn) FColumn->UpdateFooterSums();
    ColumnChanged(false);
}

void TColumnFooterGx::SetUnitFieldName(const String& Value) {
    if (Value == FUnitFieldName) return;
    FUnitFieldName = Value;
    if (FColumn) FColumn->UpdateFooterSums();
    ColumnChanged(false);
}

Variant TColumnFooterGx::AggregateValue() const {
    if (!FAggregate) return Null();
    // As the footer shows it: a record being changed counts with what it holds. Null beyond what
    // a total holds.
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    // Without a grid there is no sum list to ask, so the aggregate's own result is used.
    const std::optional<Currency> shown = g ? g->SumList()->ShownAmount(FAggregate) : FAggregate->Result();
    return shown ? Variant(*shown) : Null();
}

void TColumnFooterGx::SyncAggregate() {
    TCustomDBGridGx* g = FColumn ? FColumn->Grid() : nullptr;
    if (!g) return;
    // Used both for a new aggregate and for one already registered. A sum with no field name of
    // its own, on a column showing Amount, is registered for Amount.
    auto configure = [&] {
        switch (FValueType) {
        case fvtSum:
        case fvtAvg:
            FAggregate->SetGroupOperation(FValueType == fvtSum ? goSum : goAvg);
            FAggregate->SetFieldName(FFieldName.empty() ? FColumn->FieldName() : FFieldName);
            FAggregate->SetUnitFieldName(FUnitFieldName);
            // Money counts as the rows show it, when they show the field summed.
            FAggregate->SetShownFormat(FFieldName.empty() || SameText(FFieldName, FColumn->FieldName())
                                           ? FColumn->DisplayFormat()
                                           : String());
            break;
        // Only fvtCount gets here, as configure runs just for the three aggregating types. The
        // field name is cleared because FooterValueText looks the count up without one; the rest
        // clears what an earlier sum or average left behind.
        default:
            FAggregate->SetGroupOperation(goCount);
            FAggregate->SetFieldName(String());
            FAggregate->SetUnitFieldName(String());
            FAggregate->SetShownFormat(String());
            break;
        }
    };
    const bool aggregating = FValueType == fvtSum || FValueType == fvtAvg || FValueType == fvtCount;
    if (FAggregate) {
        // A registered aggregate is changed in place, so switching from sum to average keeps the
        // same object. Any other value type frees it.
        if (aggregating)
            configure();
        else
            FreeAggregate();
        return;
    }
    if (!aggregating) return;
    TDBSumCollection* sums = g->SumList()->SumCollection();
    // The guard lasts until the function returns, so the new item is fully configured before the
    // collection's update ends.
    TUpdateGuard<TDBSumCollection> update(*sums);
    FAggregate = sums->Add();
    configure();
}

void TColumnFooterGx::ResetToDefaults() {
    // Noted before the bits are cleared, because ColumnChanged is told to cover all items only if
    // the font was the footer's own. Clearing must also come before CopyDefaultFont, which does
    // nothing while favFontGx is set.
    const bool fontAssigned = FAssigned & favFontGx;
    FAssigned = 0;
    CopyDefaultFont();
    ColumnChanged(fontAssigned);
}

void TColumnFooterGx::Assign(const TPersistent* Source) {
    auto* f = dynamic_cast<const TColumnFooterGx*>(Source);
    if (!f) {
        TCollectionItem::Assign(Source);
        return;
    }
    // Alignment, color and font are copied only when the source has its own; otherwise this footer
    // keeps what it has. The aggregate is not copied, since each footer owns the one it
    // registered.
    if (f->FAssigned & favAlignmentGx) SetAlignment(f->FAlignment);
    if (f->FAssigned & favColorGx) SetColor(f->FColor);
    if (f->FAssigned & favFontGx) SetFont(f->FFont.get());
    SetEndEllipsis(f->FEndEllipsis);
    SetValueType(f->FValueType);
    SetFieldName(f->FFieldName);
    SetUnitFieldName(f->FUnitFieldName);
    SetValue(f->FValue);
    SetWordWrap(f->FWordWrap);
    SetDisplayFormat(f->FDisplayFormat);
    // Taken as the source shows it, default included, so tool tips are always assigned in the
    // copy.
    SetToolTips(f->ToolTips());
}

// ---- footers ------------------------------------------------------------------------------------

ORV_META_IMPL(TColumnFootersGx)
void TColumnFootersGx::DeclareMeta(meta::Class<TColumnFootersGx>&) {}

TColumnFootersGx::TColumnFootersGx(TColumnGx* Column)
    : TCollection(TColumnFooterGx::StaticClassInfo(), reinterpret_cast<TPersistent*>(Column)), FColumn(Column) {}

// ---- sum list -----------------------------------------------------------------------------------

ORV_META_IMPL(TDBGridGxSumList)
void TDBGridGxSumList::DeclareMeta(meta::Class<TDBGridGxSumList>&) {}

TDBGridGxSumList::TDBGridGxSumList(TComponent* Owner) : TDBSumListProducer(Owner) { SetActive(false); }

// ---- the grid's footers -------------------------------------------------------------------------

#include "db/DataSet.h"
#include "rtl/Format.h"

#include <cmath>

void TCustomDBGridGx::RepaintFooterRows() {
    // While the data set's controls are disabled (rows appended or changed in a loop) the sums
    // still follow every row; the grid is repainted whole when the controls are enabled again.
    const TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (dataSet && dataSet->ControlsDisabled()) return;
    // Footer rows are the last ones of the grid: with 12 rows in total and 2 footer rows, rows 11
    // and 10 are invalidated. The test against 0 covers a total smaller than the footer count.
    const int total = TotalRowsCount();
    for (int r = total - 1; r >= total - FFooterRowCount && r >= 0; --r)
        InvalidateOneRow(r);
}

void TCustomDBGridGx::InstallSumListEvents() {
    // The handlers look up the grid's own events at each call, so the program can set or change
    // those at any time without installing these again.
    FSumList->SumListChanged = [this](TObject*) { RepaintFooterRows(); };
    FSumList->OnRecalcAll = [this](TObject*) {
        if (OnSumListRecalcAll) OnSumListRecalcAll(FSumList.get());
    };
    FSumList->OnAfterRecalcAll = [this](TObject*) {
        if (OnSumListAfterRecalcAll) OnSumListAfterRecalcAll(FSumList.get());
    };
}

void TCustomDBGridGx::SetSumList(const TDBSumListProducer* Value) {
    // The copy replaces the items the footers registered: they forget them and register anew.
    for (int i = 0; i < FColumns->Count(); ++i) {
        TColumnGx* col = FColumns->ColumnAt(i);
        // Forgetting, not freeing: the footer must not delete an item the copy has already
        // removed, nor configure it again through a stale pointer.
        col->Footer()->ForgetAggregate();
        for (int k = 0; k < col->Footers()->Count(); ++k)
            col->Footers()->Items(k)->ForgetAggregate();
    }
    FSumList->Assign(Value);
    // The copy brings the other list's data set and handlers; this grid's list keeps its own.
    FSumList->SetDataSet(DataSource() ? DataSource()->DataSet() : nullptr);
    // The data set and handlers are the grid's own again before the footers register, so the new
    // aggregates start on the right list.
    InstallSumListEvents();
    for (int i = 0; i < FColumns->Count(); ++i)
        FColumns->ColumnAt(i)->UpdateFooterSums();
}

String FooterAggregateText(TField* F, const String& own, Currency V) {
    // In each numeric group the footer's format wins over the field's, and the plain style of the
    // type comes last.
    switch (F->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint: {
        if (!own.empty()) return FormatFloat(own, V.ToDouble());
        auto* n = dynamic_cast<TNumericField*>(F);
        if (n && !n->DisplayFormat().empty()) return FormatFloat(n->DisplayFormat(), V.ToDouble());
        // Rounds to a whole number, which matters for averages. In the default rounding mode
        // halves go to the even neighbour: 2.5 shows as 2 and 3.5 as 4.
        return IntToStr(static_cast<Int64>(std::nearbyintl(V.ToDouble())));
    }
    case ftFloat:
    case ftCurrency: {
        if (!own.empty()) return FormatFloat(own, V.ToDouble());
        auto* fl = dynamic_cast<TFloatField*>(F);
        if (fl && !fl->DisplayFormat().empty()) return FormatFloat(fl->DisplayFormat(), V.ToDouble());
        // A field that is not a TFloatField has no precision to ask for and gets 15 digits.
        const int precision = fl ? fl->Precision() : 15;
        if (fl && fl->Currency())
            return FloatToStrF(V.ToDouble(), TFloatFormat::ffCurrency, precision, FormatSettings().CurrencyDecimals);
        return FloatToStrF(V.ToDouble(), TFloatFormat::ffGeneral, precision, 0);
    }
    case ftBCD:
    case ftFMTBcd: {
        if (!own.empty()) return FormatFloat(own, V.ToDouble());
        auto* b = dynamic_cast<TBCDField*>(F);
        // From here on the amount is formatted as Currency, without the detour through floating
        // point that the footer's own format takes.
        if (b && !b->DisplayFormat().empty()) return FormatCurr(b->DisplayFormat(), V);
        if (b && b->Currency()) return CurrToStrF(V, TFloatFormat::ffCurrency, FormatSettings().CurrencyDecimals);
        return CurrToStrF(V, TFloatFormat::ffGeneral, 0);
    }
    // A field of any other type has no figure to format and gives a plain 0.
    default:
        return "0";
    }
}

String FooterCountText(const String& FooterFormat, Currency Count) {
    const long double c = Count.ToDouble();
    return FooterFormat.empty() ? FloatToStr(c) : FormatFloat(FooterFormat, c);
}

String TCustomDBGridGx::FooterValueText(int FooterRow, TColumnGx* Column) {
    TColumnFooterGx* f = Column->FooterForRow(FooterRow);
    TDataSet* ds = FDataLink->DataSet();
    // A closed data set read no rows to total (its reading may have failed): no figure, never 0.
    if (ds && !ds->Active() &&
        (f->ValueType() == fvtSum || f->ValueType() == fvtAvg || f->ValueType() == fvtCount))
        return String();
    switch (f->ValueType()) {
    case fvtSum:
    case fvtAvg: {
        if (!ds) return "0";
        // A footer without a field name totals its column's field, the same choice SyncAggregate
        // makes when it registers the aggregate.
        TField* field = ds->FindField(f->FieldName().empty() ? Column->FieldName() : f->FieldName());
        if (!field) return "0";
        // An aggregate that is not registered (yet) shows a plain 0 rather than reading nothing.
        TDBSum* s = FSumList->SumCollection()->FindSum(f->ValueType() == fvtSum ? goSum : goAvg, field->FieldName());
        // Figures of several units add up to nothing shown.
        if (const TDBSum* units = f->Aggregate() ? f->Aggregate() : s; units && !units->OneUnit())
            return String();
        // Tested only after the units, which prefer the footer's own aggregate: figures of mixed
        // units stay blank even when the lookup finds no sum.
        if (!s) return "0";
        // A total beyond what a footer holds shows nothing, never another number.
        const std::optional<Currency> shown = FSumList->ShownAmount(s);
        return shown ? FooterAggregateText(field, f->DisplayFormat(), *shown) : String();
    }
    case fvtCount: {
        // Looked up with the operation and empty field name that SyncAggregate registers, so count
        // footers of different columns can show the same aggregate.
        TDBSum* s = FSumList->SumCollection()->FindSum(goCount, String());
        if (!s) return "0";
        // The record count, an amount like a sum.
        return FooterCountText(f->DisplayFormat(), FSumList->ShownAmount(s).value_or(Currency()));
    }
    case fvtFieldValue: {
        // Unlike the sums, a field value does not fall back to the column's field: without a field
        // name the cell stays empty.
        if (!ds || !ds->Active() || f->FieldName().empty()) return String();
        // Built while painting: a field the data set lacks shows nothing instead of failing every
        // repaint.
        TField* field = ds->FindField(f->FieldName());
        return field ? TColumnGx::FormatFieldText(field, f->DisplayFormat()) : String();
    }
    case fvtStaticText:
        return f->Value();
    default:
        return String();
    }
}
