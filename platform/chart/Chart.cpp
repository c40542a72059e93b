// The chart component's model: series and their points, and the chart's own stream.
#include "chart/Chart.h"

#include "classes/Component.h"
#include "classes/MetaBuilder.h"

#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/Streams.h"

#include <cstring>

namespace {
// Builds charts in memory and turns them into a byte stream and back. Points enter a series
// through the Add methods; all but AddNull go through Add and then fill in further fields of the
// point just appended. TChart owns its series, so a pointer it hands out lasts until that series
// is removed or the chart is loaded anew. SaveToStream and LoadFromStream walk the same fields in
// the same order through TOut and TIn, so a change to one needs its match in the other. The name
// tables are indexed by series kind and must follow the enum's order.
const char* const SeriesClassNames[] = {"TLineSeries",     "TAreaSeries",   "TPointSeries", "TBarSeries",
                                        "THorizBarSeries", "TPieSeries",    "TGanttSeries", "TFastLineSeries",
                                        "TArrowSeries",    "TBubbleSeries", "TChartShape"};
const char* const GalleryDescriptions[] = {"Line",      "Area",  "Point", "Bar",   "Horizontal Bar", "Pie",
                                           "Gantt",     "Fast Line", "Arrow", "Bubble", "Shape"};
// The first stream kept neither the 3D view nor the series' names; both versions are read.
const char Magic[8] = {'O', 'R', 'V', 'C', 'H', 'R', 'T', '2'};
const char MagicFirst[8] = {'O', 'R', 'V', 'C', 'H', 'R', 'T', '1'};

class TOut {
public:
    explicit TOut(TStream& s) : S(s) {}
    TStream& S;
    // Writes the low 32 bits, lowest byte first, whatever the machine's byte order: 345 (0x159)
    // goes out as 59 01 00 00, and -1 as four FF bytes. Taking Int64 lets sizes and colours pass
    // through the same method.
    void I32(Int64 v) {
        Byte b[4];
        for (int i = 0; i < 4; ++i)
            b[i] = static_cast<Byte>(static_cast<UInt64>(v) >> (8 * i));
        S.WriteBuffer(b, 4);
    }
    // The eight bytes go out as they lie in memory, without the byte ordering I32 does; TIn::F64
    // takes them back the same way.
    void F64(double v) { S.WriteBuffer(&v, 8); }
    void Str(const String& v) {
        I32(static_cast<Int64>(v.size()));
        if (!v.empty()) S.WriteBuffer(v.data(), static_cast<Int64>(v.size()));
    }
};

class TIn {
public:
    explicit TIn(TStream& s) : S(s) {}
    TStream& S;
    int I32() {
        Byte b[4];
        S.ReadBuffer(b, 4);
        // The top byte is widened before its shift, since shifting it as an int could run into the
        // sign bit. The cast then brings negative values back: four FF bytes read as -1.
        return static_cast<int>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<UInt64>(b[3]) << 24);
    }
    double F64() {
        double v;
        S.ReadBuffer(&v, 8);
        return v;
    }
    String Str() {
        const int n = I32();
        // The length is held against the bytes left in the stream before the string is allocated,
        // so a damaged length raises EReadError instead of asking for a huge buffer.
        if (n < 0 || n > S.Size() - S.Position()) throw EReadError("Chart data is not valid");
        String v(static_cast<size_t>(n), '\0');
        if (n) S.ReadBuffer(v.data(), n);
        return v;
    }
};
} // namespace

ORV_META_IMPL(TChartSeries)
void TChartSeries::DeclareMeta(meta::Class<TChartSeries>& c) {
    using T = TChartSeries;
    // The defaults here repeat the initial values of the members in the header; change the two
    // together.
    c.Property("Active", &T::Active, &T::Active).Default(true);
    // Writing goes through SetName, so a name set by property meets the same identifier check as
    // one set in code.
    c.Property("Name", &T::Name, &T::SetName);
    c.Property("SeriesColor", &T::SeriesColor, &T::SeriesColor).TypeName("TColor");
    c.Property("Title", &T::Title, &T::Title);
    c.Property("XDateTime", &T::XDateTime, &T::XDateTime).Default(false);
    c.Property("YDateTime", &T::YDateTime, &T::YDateTime).Default(false);
}

ORV_META_IMPL(TChart)
void TChart::DeclareMeta(meta::Class<TChart>& c) {
    using T = TChart;
    c.Property("AxesVisible", &T::AxesVisible, &T::AxesVisible).Default(true);
    c.Property("BevelInner", &T::BevelInner, &T::BevelInner).Default(false);
    c.Property("BevelOuter", &T::BevelOuter, &T::BevelOuter).Default(false);
    c.Property("Color", &T::Color, &T::Color).TypeName("TColor");
    c.Property("Elevation", &T::Elevation, &T::Elevation).Default(345);
    c.Property("FrameVisible", &T::FrameVisible, &T::FrameVisible).Default(true);
    c.Property("LegendVisible", &T::LegendVisible, &T::LegendVisible).Default(true);
    c.Property("Name", &T::Name, &T::Name);
    c.Property("Orthogonal", &T::Orthogonal, &T::Orthogonal).Default(true);
    c.Property("Rotation", &T::Rotation, &T::Rotation).Default(0);
    c.Property("Title", &T::Title, &T::Title);
    c.Property("View3D", &T::View3D, &T::View3D).Default(true);
    c.Property("Walls3D", &T::Walls3D, &T::Walls3D).Default(true);
}

// Only the form of the name is checked here. A name another series already has is accepted;
// AddSeries is what looks for a free one.
void TChartSeries::SetName(const String& Value) {
    if (!Value.empty() && !IsValidIdent(Value)) throw EComponentError("'" + Value + "' is not a valid component name");
    FName = Value;
}

void TChartSeries::Delete(int Index) {
    // ListIndexError has to leave by its exception, because erase on an index outside the points
    // is undefined.
    if (Index < 0 || Index >= Count()) ListIndexError(Index);
    FPoints.erase(FPoints.begin() + Index);
}

String TChartSeries::ClassName() const {
    return SeriesClassNames[FKind];
}

// HasX stays false, so a line or point series is painted with the point's index as its x value:
// the third point added stands at 2.
void TChartSeries::Add(double Y, const String& Label, TColor Color) {
    TChartPoint p;
    p.Y = Y;
    p.Label = Label;
    p.Color = Color;
    FPoints.push_back(p);
}

void TChartSeries::AddXY(double X, double Y, const String& Label, TColor Color) {
    Add(Y, Label, Color);
    FPoints.back().HasX = true;
    FPoints.back().X = X;
}

void TChartSeries::AddNull(const String& Label) {
    TChartPoint p;
    p.Null = true;
    p.Label = Label;
    FPoints.push_back(p);
}

// A bar keeps its start in X, its end in X1 and its row in Y. NextTask stays -1 until SetNextTask
// is called, which must happen before another point is added.
void TChartSeries::AddGanttBar(double Start, double End, double Y, const String& Label) {
    AddXY(Start, Y, Label);
    FPoints.back().X1 = End;
}

void TChartSeries::SetNextTask(int Value) {
    if (!FPoints.empty()) FPoints.back().NextTask = Value;
}

void TChartSeries::AddArrow(double X0, double Y0, double X1, double Y1, const String& Label, TColor Color) {
    AddXY(X0, Y0, Label, Color);
    FPoints.back().X1 = X1;
    FPoints.back().Y1 = Y1;
}

void TChartSeries::AddBubble(double X, double Y, double Radius, const String& Label, TColor Color) {
    AddXY(X, Y, Label, Color);
    FPoints.back().Radius = Radius;
}

TChart::TChart() = default;
TChart::~TChart() = default;

TChartSeries* TChart::Series(int Index) const {
    if (Index < 0 || Index >= SeriesCount()) return nullptr;
    return FSeries[static_cast<size_t>(Index)].get();
}

TChartSeries* TChart::AddSeries(TChartSeriesKind Kind) {
    auto series = std::make_unique<TChartSeries>(Kind);
    // Tries Series1, Series2 and so on until no series has the name, ignoring case. Gaps are
    // filled: beside Series1 and Series3 the new one becomes Series2.
    for (int n = 1;; ++n) {
        const String name = "Series" + IntToStr(n);
        bool taken = false;
        for (const auto& s : FSeries)
            taken = taken || SameText(s->Name(), name);
        if (taken) continue;
        series->SetName(name);
        break;
    }
    FSeries.push_back(std::move(series));
    return FSeries.back().get();
}

void TChart::DeleteSeries(int Index) {
    if (Index < 0 || Index >= SeriesCount()) return;
    FSeries.erase(FSeries.begin() + Index);
}

bool TChart::MoveSeriesUp(int Index) {
    if (Index <= 0 || Index >= SeriesCount()) return false;
    // Only the owning pointers change places, so series pointers held elsewhere stay valid while
    // their indexes change.
    std::swap(FSeries[static_cast<size_t>(Index)], FSeries[static_cast<size_t>(Index - 1)]);
    return true;
}

bool TChart::MoveSeriesDown(int Index) {
    if (Index < 0 || Index >= SeriesCount() - 1) return false;
    std::swap(FSeries[static_cast<size_t>(Index)], FSeries[static_cast<size_t>(Index + 1)]);
    return true;
}

String TChart::GalleryDescription(TChartSeriesKind Kind) {
    return Kind >= ckLine && Kind <= ckShape ? String(GalleryDescriptions[Kind]) : String();
}

void TChart::SaveToStream(TStream& Stream) const {
    Stream.WriteBuffer(Magic, 8);
    TOut o(Stream);
    o.Str(Name);
    o.I32(Color);
    // A default chart writes 4 + 8 + 16 + 32 + 64 = 124. The legend's bit is the inverted one, set
    // when the legend is hidden, so a stream with the bit clear shows it.
    o.I32((BevelInner ? 1 : 0) | (BevelOuter ? 2 : 0) | (FrameVisible ? 4 : 0) | (Orthogonal ? 8 : 0) |
          (AxesVisible ? 16 : 0) | (Walls3D ? 32 : 0) | (View3D ? 64 : 0) | (LegendVisible ? 0 : 128));
    o.I32(Rotation);
    o.I32(Elevation);
    o.Str(Title);
    o.I32(SeriesCount());
    for (const auto& s : FSeries) {
        o.I32(s->Kind());
        o.Str(s->Name());
        o.Str(s->Title);
        o.I32(s->SeriesColor);
        o.I32((s->XDateTime ? 1 : 0) | (s->YDateTime ? 2 : 0));
        o.I32(static_cast<Int64>(s->Points().size()));
        for (const TChartPoint& p : s->Points()) {
            o.I32((p.Null ? 1 : 0) | (p.HasX ? 2 : 0));
            o.Str(p.Label);
            o.I32(p.Color);
            // The loader reads these five back by position, v[0] to v[4], so their order is part
            // of the format.
            for (double v : {p.X, p.Y, p.X1, p.Y1, p.Radius})
                o.F64(v);
            o.I32(p.NextTask);
        }
    }
}

void TChart::LoadFromStream(TStream& Stream) {
    char head[8];
    if (Stream.Read(head, 8) != 8 || (std::memcmp(head, Magic, 8) != 0 && std::memcmp(head, MagicFirst, 8) != 0))
        throw EReadError("Chart data is not valid");
    const bool first = std::memcmp(head, MagicFirst, 8) == 0;
    TIn in(Stream);
    // Everything is read into a temporary chart and moved over only at the end, so an EReadError
    // halfway leaves this chart as it was.
    TChart c;
    c.Name = in.Str();
    c.Color = in.I32();
    const int flags = in.I32();
    c.BevelInner = flags & 1;
    c.BevelOuter = flags & 2;
    c.FrameVisible = flags & 4;
    c.Orthogonal = flags & 8;
    c.AxesVisible = flags & 16;
    c.Walls3D = flags & 32;
    // The first stream has no bit for the 3D view, so its charts take the default, shown in 3D.
    c.View3D = first || (flags & 64);
    // Charts written before the legend could be hidden show it.
    c.LegendVisible = !(flags & 128);
    c.Rotation = in.I32();
    c.Elevation = in.I32();
    c.Title = in.Str();
    const int count = in.I32();
    for (int i = 0; i < count; ++i) {
        const int kind = in.I32();
        if (kind < ckLine || kind > ckShape) throw EReadError("Chart data is not valid");
        TChartSeries* s = c.AddSeries(static_cast<TChartSeriesKind>(kind));
        // In a first-version stream the series keep the names AddSeries gave them, Series1
        // onwards. Later streams replace that name, even with an empty one.
        if (!first) {
            const String name = in.Str();
            // Checked before SetName so that a bad name is reported as EReadError, as other damage
            // is, and not as SetName's EComponentError.
            if (!name.empty() && !IsValidIdent(name)) throw EReadError("Chart data is not valid");
            s->SetName(name);
        }
        s->Title = in.Str();
        s->SeriesColor = in.I32();
        const int sf = in.I32();
        s->XDateTime = sf & 1;
        s->YDateTime = sf & 2;
        const int points = in.I32();
        if (points < 0) throw EReadError("Chart data is not valid");
        for (int k = 0; k < points; ++k) {
            const int pf = in.I32();
            const String label = in.Str();
            const TColor color = in.I32();
            double v[5];
            for (double& x : v)
                x = in.F64();
            const int next = in.I32();
            // All fields of a null point have been read by now, which keeps the stream in step;
            // only its label is kept.
            if (pf & 1) {
                s->AddNull(label);
                continue;
            }
            s->AddXY(v[0], v[1], label, color);
            TChartPoint& p = *s->LastPoint();
            // AddXY has just set HasX to true, so the stored flag must be put back or points
            // without an x of their own would all be painted at the stored X.
            p.HasX = pf & 2;
            p.X1 = v[2];
            p.Y1 = v[3];
            p.Radius = v[4];
            p.NextTask = next;
        }
    }
    Name = c.Name;
    Color = c.Color;
    BevelInner = c.BevelInner;
    BevelOuter = c.BevelOuter;
    FrameVisible = c.FrameVisible;
    Orthogonal = c.Orthogonal;
    AxesVisible = c.AxesVisible;
    Walls3D = c.Walls3D;
    View3D = c.View3D;
    LegendVisible = c.LegendVisible;
    Rotation = c.Rotation;
    Elevation = c.Elevation;
    Title = c.Title;
    FSeries = std::move(c.FSeries);
}
