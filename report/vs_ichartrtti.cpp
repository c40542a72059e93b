/*
 * Makes charts known to the script engine: the constructor registers the enumerations, chart
 * classes and series kinds, and the dispatch methods carry out what a script does with a series.
 * Only TChart and TChartSeries are bound to real object classes; the other names get placeholder
 * types or a test on the series' own class name. The registered members are passed as closures to
 * CallMethod, GetProp and SetProp, which pick the action by the member's upper-case name and work
 * directly on the TChartSeries object.
 */
#include "chart/Chart.h"
#include "report/vrClassRTTI.h"
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter_items.h"

#include <map>

namespace chartrtti {

// The chart parts that have no object of their own here (axes, legend, walls, marks, gradients,
// pointers): scripts know their names, no object is of their class.
template <int N> struct TChartPart final : TPersistent {};

// Each N makes a separate C++ type, and with it a separate class reference. A number must
// therefore stay with a single name.
template <int N> const TvsClassRef& Part(const char* Name) {
    return vsClassOf<TChartPart<N>>(Name);
}

// The series kinds' classes. A series is one object class whatever its kind and names its kind's
// class as its own, so an object belongs to a kind's class when its own class name is that class
// or one of its descendants: a bar series reaches the members of TCustomBarSeries.
const std::map<String, String>& SeriesKindParents() {
    // Maps each kind to its parent. TChartSeries is not a key, which is what ends the upward walk
    // in SeriesIsOfKind, so a new entry must not form a loop.
    static const std::map<String, String> parents{
        {"TCustomSeries", "TChartSeries"},     {"TLineSeries", "TCustomSeries"},
        {"TPointSeries", "TCustomSeries"},     {"TAreaSeries", "TCustomSeries"},
        {"TCustomBarSeries", "TChartSeries"},  {"TBarSeries", "TCustomBarSeries"},
        {"THorizBarSeries", "TCustomBarSeries"}, {"TCircledSeries", "TChartSeries"},
        {"TPieSeries", "TCircledSeries"},      {"TFastLineSeries", "TChartSeries"}};
    return parents;
}

// Starts at the series' own class name and climbs through the parents until the wanted kind is
// met. Asked whether a TLineSeries is a TCustomBarSeries, it tries TLineSeries, TCustomSeries and
// TChartSeries, finds no further parent and returns false. Objects that are not series, and a null
// result of the cast, end it at once.
bool SeriesIsOfKind(const TObject& Obj, const TvsClassRef& Kind) {
    const auto* series = dynamic_cast<const TChartSeries*>(&Obj);
    if (!series) return false;
    const auto& parents = SeriesKindParents();
    for (String name = series->ClassName();;) {
        if (SameText(name, Kind.Name())) return true;
        const auto parent = parents.find(name);
        if (parent == parents.end()) return false;
        name = parent->second;
    }
}

template <int N> const TvsClassRef& SeriesKind(const char* Name) {
    // The reference is built on the first call for a given N and keeps that first name. Calling
    // again with the same N and another name would still return the first, so the numbers must not
    // be reused.
    static const TvsClassRef ref(Name, nullptr, &SeriesIsOfKind, nullptr);
    return ref;
}

template <class T> T& Self(TObject* Instance) {
    // The cast also yields null for a null Instance, so a call without an object raises the same
    // exception as one with the wrong class.
    T* t = dynamic_cast<T*>(Instance);
    if (!t) throw EInvalidCast("Invalid class typecast");
    return *t;
}

} // namespace chartrtti

TvsChartFunctions::TvsChartFunctions(TvsScript* Script) : TvsRTTIModule(Script) {
    using chartrtti::Part;
    using chartrtti::SeriesKind;
    TvsScript& s = *Script;
    // The three closures capture this module, so it has to exist for as long as the script may
    // call the members registered with them.
    auto method = [this](TObject* i, const TvsClassRef* c, const String& n, TvsMethodHelper* h) {
        return CallMethod(i, c, n, h);
    };
    auto get = [this](TObject* i, const TvsClassRef* c, const String& n) { return GetProp(i, c, n); };
    auto set = [this](TObject* i, const TvsClassRef* c, const String& n, const Variant& v) { SetProp(i, c, n, v); };

    s.AddType("TChartValue", fvtFloat);
    s.AddEnum("TLegendStyle", "lsAuto, lsSeries, lsValues, lsLastValues");
    s.AddEnum("TLegendAlignment", "laLeft, laRight, laTop, laBottom");
    s.AddEnum("TLegendTextStyle", "ltsPlain, ltsLeftValue, ltsRightValue, ltsLeftPercent, ltsRightPercent, ltsXValue");
    s.AddEnum("TChartListOrder", "loNone, loAscending, loDescending");
    s.AddEnum("TGradientDirection", "gdTopBottom, gdBottomTop, gdLeftRight, gdRightLeft");
    s.AddEnum("TSeriesMarksStyle", "smsValue, smsPercent, smsLabel, smsLabelPercent, smsLabelValue, smsLegend, "
                                   "smsPercentTotal, smsLabelPercentTotal, smsXValue");
    s.AddEnum("TAxisLabelStyle", "talAuto, talNone, talValue, talMark, talText");
    s.AddEnum("THorizAxis", "aTopAxis, aBottomAxis");
    s.AddEnum("TVertAxis", "aLeftAxis, aRightAxis");
    s.AddEnum("TChartBackImageMode", "pbmStretch, pbmTile, pbmCenter");
    s.AddEnum("TPanningMode", "pmNone, pmHorizontal, pmVertical, pmBoth");
    s.AddEnum("TSeriesPointerStyle",
              "psRectangle, psCircle, psTriangle, psDownTriangle, psCross, psDiagCross, psStar, psDiamond, psSmallDot");
    s.AddEnum("TMultiArea", "maNone, maStacked, maStacked100");
    s.AddEnum("TMultiBar", "mbNone, mbSide, mbStacked, mbStacked100");
    s.AddEnum("TBarStyle", "bsRectangle, bsPyramid, bsInvPyramid, bsCilinder, bsEllipse, bsArrow, bsRectGradient");
    s.AddEnum("TPenEndStyle", "esRound, esSquare, esFlat");
    s.AddEnum("TPenMode", "pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, "
                          "pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor");
    s.AddEnum("TPenStyle", "psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame");

    // Classes with a parent from this same list come after it, as TChartLegend does after
    // TCustomChartLegend. The remaining parents, such as TPersistent or TWinControl, are not
    // registered here.
    s.AddClass(Part<1>("TChartValueList"), "TPersistent");
    s.AddClass(Part<2>("TChartAxisTitle"), "TPersistent");
    s.AddClass(Part<3>("TChartAxis"), "TPersistent");
    s.AddClass(Part<4>("TCustomChartLegend"), "TPersistent");
    s.AddClass(Part<5>("TSeriesMarks"), "TPersistent");
    s.AddClass(Part<6>("TChartGradient"), "TPersistent");
    s.AddClass(Part<7>("TChartWall"), "TPersistent");
    s.AddClass(Part<8>("TChartTitle"), "TPersistent");
    s.AddClass(Part<9>("TView3DOptions"), "TPersistent");
    s.AddClass(Part<10>("TSeriesPointer"), "TPersistent");
    s.AddClass(Part<11>("TChartLegend"), "TCustomChartLegend");
    s.AddClass(Part<12>("TChartBrush"), "TBrush");
    s.AddClass(Part<13>("TChartPen"), "TComponent");
    // Members are added only when AddClass returns a class variable. Their names have to match the
    // upper-case strings tested in CallMethod, GetProp and SetProp.
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TChartSeries>(), "TComponent")) {
        c->AddMethod("procedure Clear", method);
        c->AddMethod("procedure Delete(Index: Integer)", method);
        c->AddMethod("function Count: Integer", method);
        c->AddMethod("procedure Add(const AValue: Double; const ALabel: String; AColor: TColor)", method);
        c->AddProperty("Active", "Boolean", get, set);
    }
    // The parents given for the series kinds repeat those in SeriesKindParents. The two must
    // agree: this list shapes the classes a script sees, the map decides which objects belong to
    // them.
    s.AddClass(SeriesKind<14>("TCustomSeries"), "TChartSeries");
    s.AddClass(SeriesKind<15>("TLineSeries"), "TCustomSeries");
    s.AddClass(SeriesKind<16>("TPointSeries"), "TCustomSeries");
    s.AddClass(SeriesKind<17>("TAreaSeries"), "TCustomSeries");
    // Title is declared on the bar kind, which makes it a member for TBarSeries and
    // THorizBarSeries, the two kinds below it.
    if (TvsClassVariable* c = s.AddClass(SeriesKind<18>("TCustomBarSeries"), "TChartSeries"))
        c->AddProperty("Title", "String", get, set);
    s.AddClass(SeriesKind<19>("TBarSeries"), "TCustomBarSeries");
    s.AddClass(SeriesKind<20>("THorizBarSeries"), "TCustomBarSeries");
    s.AddClass(SeriesKind<21>("TCircledSeries"), "TChartSeries");
    s.AddClass(SeriesKind<22>("TPieSeries"), "TCircledSeries");
    s.AddClass(SeriesKind<23>("TFastLineSeries"), "TChartSeries");
    s.AddClass(Part<24>("TCustomChart"), "TWinControl");
    s.AddClass(vsClassOf<TChart>(), "TCustomChart");
}

Variant TvsChartFunctions::CallMethod(TObject* Instance, const TvsClassRef* ClassType, const String& M,
                                      TvsMethodHelper* Caller) {
    using chartrtti::Self;
    // Only the methods declared on TChartSeries are carried out, whatever the kind of the series.
    // ClassType is read without a null test, which fits this module as it registers no free
    // functions.
    if (ClassType->Name() != "TChartSeries") return Variant(0);
    auto& series = Self<TChartSeries>(Instance);
    if (M == "CLEAR") series.Clear();
    else if (M == "DELETE") series.Delete(Caller->GetParamValue(0).AsInteger());
    else if (M == "COUNT") return Variant(series.Count());
    else if (M == "ADD")
        series.Add(Caller->GetParamValue(0).AsDouble(), VarToStr(Caller->GetParamValue(1)),
                   Caller->GetParamValue(2).AsInteger());
    return Variant(0);
}

// The class reference is ignored, because Active and Title are both fields of TChartSeries. An
// object that is no series, or an unknown name, gives 0.
Variant TvsChartFunctions::GetProp(TObject* Instance, const TvsClassRef*, const String& P) {
    auto* series = dynamic_cast<TChartSeries*>(Instance);
    if (!series) return Variant(0);
    if (P == "ACTIVE") return Variant(series->Active);
    if (P == "TITLE") return Variant(series->Title);
    return Variant(0);
}

void TvsChartFunctions::SetProp(TObject* Instance, const TvsClassRef*, const String& P, const Variant& V) {
    auto* series = dynamic_cast<TChartSeries*>(Instance);
    if (!series) return;
    // Unknown names are passed over silently, as are objects that are no series.
    if (P == "ACTIVE") series->Active = V.AsBoolean();
    else if (P == "TITLE") series->Title = VarToStr(V);
}
