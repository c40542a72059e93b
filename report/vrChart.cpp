// The chart object: collecting values for its series while the report prints, filling the
// series (sorted, or the top N with the rest summed) and drawing the chart.
#include "report/vrChart.h"

#include "chart/Chart.h"
#include "classes/Filer.h"
#include "classes/MetaBuilder.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassReport.h"
#include "report/vrDsgnIntf.h"
#include "report/vrUtils.h"
#include "report/vrXMLSerializer.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/Variant.h"
#include "script/vs_iinterpreter.h"

#include <cmath>

ORV_META_IMPL(TvrChartView)
void TvrChartView::DeclareMeta(meta::Class<TvrChartView>& c) {
    using T = TvrChartView;
    // The chart itself and the series bindings are not listed here: DefineProperties streams them
    // as separate blocks.
    c.Property("IgnoreNulls", &T::IgnoreNulls, &T::IgnoreNulls).Default(false);
    c.Property("BrushStyle", &T::BrushStyle, &T::SetBrushStyle).Default(bsSolid);
    c.Property("Color", &T::Color, &T::SetColor).TypeName("TColor").Default(clTransparent);
    c.Property("Cursor", &T::Cursor, &T::Cursor).TypeName("TCursor").Default(0);
    c.Property("Frame", &T::Frame, &T::SetFrame);
    c.Property("TagStr", &T::TagStr, &T::TagStr);
    c.Property("URL", &T::URL, &T::SetURL);
}

ORV_META_IMPL(TvrChartObject)
void TvrChartObject::DeclareMeta(meta::Class<TvrChartObject>&) {}

// The view passes itself to the bindings as their listener, so a data set or band bound to a
// series reports its removal to Notification below.
TvrChartView::TvrChartView(TComponent* AOwner) : TvrView(AOwner) {
    CreateChart();
    FSeriesData = std::make_unique<TvrSeriesData>(GetReport(), this);
}

TvrChartView::~TvrChartView() = default;

// Replaces any chart the view already holds, so a pointer taken earlier from Chart() is dead after
// this call. Both the constructor and the loading of the "Chart" block come through here.
void TvrChartView::CreateChart() {
    FChart = std::make_unique<TChart>();
    FChart->Color = clWhite;
    FChart->BevelInner = FChart->BevelOuter = false;
    FChart->Name = "Chart";
    FChart->FrameVisible = false;
    FChart->Rotation = 0;
    FChart->Title.clear();
}

void TvrChartView::AddSeries(TvrChartSeries Kind) {
    // The test comes before any change, so a refused kind leaves chart and bindings as they were.
    // The cast below relies on both enumerations numbering the accepted kinds alike.
    if (Kind > csChartShape) throw EInvalidOperation("Unsupported series kind");
    const auto kind = static_cast<TChartSeriesKind>(Kind);
    FChart->AddSeries(kind);
    // Series and binding are paired by position alone: series 2 of the chart is filled from item
    // 2. Adding one without the other would shift the pairs that follow.
    FSeriesData->Add();
    // A pie has no axes: the chart turns flat without axes and walls; others bring them back.
    const bool pie = kind == ckPie;
    // These settings belong to the whole chart, so the series added last decides: a bar added
    // after a pie switches the axes on again.
    FChart->Orthogonal = !pie;
    FChart->AxesVisible = !pie;
    FChart->Walls3D = !pie;
}

void TvrChartView::Notification(TComponent* AComponent, TOperation Operation) {
    TvrView::Notification(AComponent, Operation);
    // FSeriesData is null until the last statement of the constructor, hence the second test.
    if (Operation != opRemove || !FSeriesData) return;
    for (int i = 0; i < FSeriesData->Count(); ++i) {
        TvrSeriesItem* item = FSeriesData->Items(i);
        // SetDataSet(nullptr) also empties the stored data set name, so the binding forgets a
        // freed data set completely.
        if (item->DataSet() == AComponent) item->SetDataSet(nullptr);
        if (item->DataBand() == AComponent) item->SetDataBand(nullptr);
    }
}

void TvrChartView::BeforeStartReport() {
    TvrView::BeforeStartReport();
    // Empties the lists of every binding, whatever its data type; fixed lists are copied in again
    // by GetData.
    for (int i = 0; i < FSeriesData->Count(); ++i)
        FSeriesData->Items(i)->ClearValues();
    if (TvrReport* report = GetReport())
        if (TvrCustomEngine* engine = report->Engine())
            if (engine->NotifyList()->IndexOf(this) < 0) engine->NotifyList()->Add(this);
}

// Puts a separator before each value, even an empty one, so that entry n of every filled column
// comes from the same record. The values 10, Null, 30 give ";10;;30", or ";10;0;30" with
// NullAsZero. Column 0 holds labels, so a Null there is not turned into a zero.
void TvrChartView::AppendValue(TvrSeriesItem& Item, int K, const Variant& Value, bool NullAsZero) {
    String text;
    if (K > 0 && VarIsNull(Value))
        text = NullAsZero ? "0" : String();
    else
        text = VarToStr(Value);
    Item.Values[K] += ";" + text;
}

// Fills the bindings that need no printing band: fixed lists and data sets. Band bindings are
// passed over, because BandNotify has been collecting their values, and clearing them here would
// lose them.
void TvrChartView::GetData() {
    TvrView::GetData();
    TvrReport* report = GetReport();
    for (int i = 0; i < FSeriesData->Count(); ++i) {
        TvrSeriesItem& item = *FSeriesData->Items(i);
        // For fixed data the source texts are themselves the value lists, such as "10;20;30", and
        // are copied without being evaluated.
        if (item.DataType == dtFixedData) {
            for (int k = 0; k < 6; ++k)
                item.Values[k] = item.Source[k];
        } else if (item.DataType == dtDBData && item.DataSet() && report) {
            // GetData can run more than once in a report; without this the records would be
            // appended again to the previous ones.
            item.ClearValues();
            TvrDataSet* ds = item.DataSet();
            // Reads the data set from its first record to the end and leaves it there, so it
            // should not be a set whose position a running band depends on.
            ds->First();
            while (!ds->Eof()) {
                // A column without an expression gets no entries at all and its list stays empty,
                // which FillSeries allows for.
                for (int k = 0; k < 6; ++k)
                    if (!item.Source[k].empty())
                        AppendValue(item, k, report->Calc(item.Source[k]), !IgnoreNulls);
                ds->Next();
            }
        }
    }
}

// Adds one entry per filled column for the band record now printing. Several series may be bound
// to the same band, so the loop does not stop at the first match.
void TvrChartView::BandNotify(const Variant& Value) {
    TvrReport* report = GetReport();
    if (!report) return;
    TObject* band = nullptr;
    try {
        // A notice whose value cannot be turned into an object names no band, and is ignored
        // instead of stopping the report.
        band = vsVariantToObject(Value);
    } catch (const Exception&) {
        return;
    }
    for (int i = 0; i < FSeriesData->Count(); ++i) {
        TvrSeriesItem& item = *FSeriesData->Items(i);
        if (item.DataType != dtBandData || !band || item.DataBand() != band) continue;
        report->CurrentObjectName = Name();
        // The band's values keep Null as empty text unless nulls are to be ignored.
        for (int k = 0; k < 6; ++k)
            if (!item.Source[k].empty()) AppendValue(item, k, report->Calc(item.Source[k]), IgnoreNulls);
    }
}

// Emptying the lists after each print lets a chart that prints repeatedly, say once per group,
// start the next time with new records only.
void TvrChartView::AfterPrint() {
    TvrView::AfterPrint();
    for (int i = 0; i < FSeriesData->Count(); ++i)
        FSeriesData->Items(i)->ClearValues();
}

namespace {

// A Y text that is not a number ranks as 0, so one bad value does not stop the sorting.
double SortValue(const String& s) {
    try {
        return static_cast<double>(StrToFloatLoose(s));
    } catch (const Exception&) {
        return 0;
    }
}

// Selection sort over the Y values; each move is made in all six lists.
void SortLists(std::vector<String> (&lists)[6], bool ascending) {
    const size_t n = lists[1].size();
    for (size_t pos = 0; pos < n; ++pos) {
        size_t best = pos;
        // The comparison is strict, so among equal values the earliest wins and their order is
        // kept. Descending, 10, 30, 20 becomes 30, 10, 20 after the first pass and 30, 20, 10
        // after the second.
        for (size_t j = pos + 1; j < n; ++j) {
            const double v = SortValue(lists[1][j]), b = SortValue(lists[1][best]);
            if (ascending ? v < b : v > b) best = j;
        }
        if (best == pos) continue;
        // An unused optional column has no entry at this position and is left alone. Moving the
        // entry in the other lists keeps label, colour and X with their Y value.
        for (auto& list : lists)
            if (best < list.size()) {
                String moved = list[best];
                list.erase(list.begin() + static_cast<long>(best));
                list.insert(list.begin() + static_cast<long>(std::min(pos, list.size())), moved);
            }
    }
}

// Undoes AppendValue: one leading separator is dropped, then each separator ends a value. So
// ";10;;30" gives "10", "" and "30", while ";" gives one empty value and an empty text gives none.
std::vector<String> SplitValues(const String& text) {
    std::vector<String> out;
    if (text.empty()) return out;
    String s = text[0] == ';' ? text.substr(1) : text;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(';', start);
        out.push_back(s.substr(start, at == String::npos ? String::npos : at - start));
        if (at == String::npos) break;
        start = at + 1;
    }
    return out;
}

} // namespace

void TvrChartView::FillSeries() {
    for (int i = 0; i < FChart->SeriesCount() && i < FSeriesData->Count(); ++i) {
        TChartSeries& series = *FChart->Series(i);
        TvrSeriesItem& item = *FSeriesData->Items(i);
        // Draw calls this each time, so the points of the previous drawing must go first.
        series.Clear();
        std::vector<String> lists[6];
        for (int k = 0; k < 6; ++k)
            lists[k] = SplitValues(item.Values[k]);
        std::unique_ptr<TvrSeriesHelper> helper = TvrSeriesHelper::ForSeries(series);
        if (lists[1].empty()) continue;
        const bool sameLength = lists[0].size() == lists[1].size();
        // TopN counts the summed point too. With TopN 3 and values 10, 50, 20, 40, 30 the sorted
        // list is 50, 40, 30, 20, 10; the first two stay and the rest sum to 60, giving 50, 40,
        // 60.
        if (item.TopN > 0 && item.TopN < static_cast<Integer>(lists[1].size())) {
            // Without a label for every Y value the lists are neither sorted nor shortened.
            if (sameLength) {
                // The order is stored in the binding and stays descending after this call.
                item.SortOrder = soDescending;
                SortLists(lists, false);
                const auto from = static_cast<size_t>(item.TopN - 1);
                Extended sum = 0;
                for (size_t j = from; j < lists[1].size(); ++j)
                    sum += StrToFloatLoose(lists[1][j]);
                // Every column is cut to the kept points, but only label and Y get an entry for
                // the sum. Its X and colour therefore reach the helper as empty texts.
                for (auto& list : lists)
                    if (list.size() > from) list.resize(from);
                lists[0].push_back(item.TopNCaption);
                lists[1].push_back(FloatToStr(sum));
            }
        } else if (item.SortOrder != soNone && sameLength) {
            SortLists(lists, item.SortOrder == soAscending);
        }
        // The Y list sets the number of points; a shorter column supplies empty texts for the
        // missing ones.
        for (size_t j = 0; j < lists[1].size(); ++j) {
            String texts[6];
            for (int k = 0; k < 6; ++k)
                if (j < lists[k].size()) texts[k] = lists[k][j];
            helper->CollectSeriesValues(series, texts, item.XType);
        }
    }
}

void TvrChartView::Draw(TCanvas* ACanvas, Extended AScaleX, Extended AScaleY, Extended AOffsetX,
                        Extended AOffsetY) {
    BeginDraw(ACanvas, AScaleX, AScaleY, AOffsetX, AOffsetY);
    DrawBackground();
    FillSeries();
    // The chart is given a solid background even when the object's colour is transparent.
    FChart->Color = Color() == clTransparent ? clWhite : Color();
    FChart->BufferedDisplay = true;
    // Laid out at the object's own size and stretched onto its rectangle: the preview at any zoom
    // and the printed page show the same chart.
    FChart->Paint(*Canvas, TRect{X, Y, X1, Y1},
                  TSize{static_cast<int>(std::lround(Width())), static_cast<int>(std::lround(Height()))});
    DrawFrame();
}

void TvrChartView::DefineProperties(TFiler& Filer) {
    TvrView::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "Chart",
        [this](TStream& s) {
            // Loading into a new chart keeps the series of the previous one from mixing with those
            // in the stream.
            CreateChart();
            FChart->LoadFromStream(s);
        },
        [this](TStream& s) { FChart->SaveToStream(s); }, true);
    Filer.DefineProperty(
        "ChartElevation", [this](TReader& r) { FChart->Elevation = r.ReadInteger(); },
        [this](TWriter& w) { w.WriteInteger(FChart->Elevation); }, true);
    Filer.DefineProperty(
        "SeriesData",
        [this](TReader& r) {
            TvrReport* report = GetReport();
            ReadCollectionAsXML(*FSeriesData, r.Stream(),
                                [report](TCollectionItem& item, const String& text) {
                                    // While a report is being read its own serializer handles the
                                    // items. Outside such a run a temporary one is made for each
                                    // item, with the report passed along.
                                    if (report && report->CurrentSerializer) {
                                        report->CurrentSerializer->ReadProps(text, &item);
                                    } else {
                                        TvrXMLSerializer serializer;
                                        serializer.LegacyFormat = false;
                                        serializer.ReadItemText(report, &item, text);
                                    }
                                });
        },
        [this](TWriter& w) {
            WriteCollectionAsXML(*FSeriesData, w.Stream(),
                                 [this](TCollectionItem& item) { return vrItemText(item, GetReport()); });
        },
        FSeriesData->Count() > 0);
}

void vrRegisterChartClasses() {
    ReportObjectRegistry()->RegisterObject(&TvrChartView::StaticClassInfo(), nullptr, String(), String(), 0,
                                           25);
}

void vrUnregisterChartClasses() {
    ReportObjectRegistry()->Unregister(&TvrChartView::StaticClassInfo());
}
