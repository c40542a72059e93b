// The chart component: its own stream keeps the look, the series and every kind of point; it
// paints alike onto a bitmap and onto a recording canvas.
#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "classes/Component.h"
#include "classes/MetaProps.h"
#include "gui/Bitmap.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "gui/Metafile.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Chart, StreamKeepsLookSeriesAndPoints) {
    TChart c;
    c.Title = "物业费";
    c.Elevation = 300;
    c.AxesVisible = false;
    c.LegendVisible = false;
    TChartSeries* line = c.AddSeries(ckLine);
    line->Add(2.5, "Jan", clRed);
    line->AddNull("Feb");
    line->AddXY(3, 4, "Mar");
    TChartSeries* gantt = c.AddSeries(ckGantt);
    gantt->AddGanttBar(1, 5, 2, "Paint");
    gantt->SetNextTask(0);
    c.AddSeries(ckBubble)->AddBubble(1, 2, 3, "B", clBlue);
    TMemoryStream ms;
    c.SaveToStream(ms);
    ms.SetPosition(0);
    TChart d;
    d.LoadFromStream(ms);
    EXPECT_EQ(d.Title, "物业费");
    EXPECT_EQ(d.Elevation, 300);
    EXPECT_FALSE(d.AxesVisible);
    EXPECT_FALSE(d.LegendVisible);
    ASSERT_EQ(d.SeriesCount(), 3);
    const auto& p = d.Series(0)->Points();
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0].Y, 2.5);
    EXPECT_EQ(p[0].Color, clRed);
    EXPECT_TRUE(p[1].Null);
    EXPECT_TRUE(p[2].HasX);
    EXPECT_EQ(d.Series(1)->Points()[0].X1, 5);
    EXPECT_EQ(d.Series(1)->Points()[0].NextTask, 0);
    EXPECT_EQ(d.Series(2)->Points()[0].Radius, 3);
    EXPECT_EQ(d.Series(2)->ClassName(), "TBubbleSeries");

    TStringStream bad("ORVCHRT1\x05");
    EXPECT_THROW(d.LoadFromStream(bad), EReadError);
    EXPECT_EQ(d.SeriesCount(), 3); // a failed read leaves the chart as it was
}

TEST(Chart, PaintsOnBitmapsAndRecordingCanvasesAlike) {
    TChart c;
    c.FrameVisible = false;
    TChartSeries* pie = c.AddSeries(ckPie);
    pie->Add(3, "A", clRed);
    pie->Add(1, "B", clBlue);
    TBitmap direct(120, 100);
    c.Paint(*direct.Canvas(), TRect{0, 0, 120, 100});
    int red = 0, blue = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x) {
            red += direct.Canvas()->Pixels(x, y) == clRed;
            blue += direct.Canvas()->Pixels(x, y) == clBlue;
        }
    EXPECT_GT(red, 2 * blue);
    EXPECT_GT(blue, 20);
    TMetafile mf;
    mf.SetWidth(120);
    mf.SetHeight(100);
    {
        TMetafileCanvas mc(&mf);
        c.Paint(mc, TRect{0, 0, 120, 100});
    }
    TBitmap replay(120, 100);
    replay.Canvas()->StretchDraw(TRect{0, 0, 120, 100}, &mf);
    int differ = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 120; ++x)
            differ += direct.Canvas()->Pixels(x, y) != replay.Canvas()->Pixels(x, y);
    EXPECT_EQ(differ, 0);
}

namespace {
String Names(const TChart& c) {
    String out;
    for (int i = 0; i < c.SeriesCount(); ++i)
        out += (i ? "," : "") + c.Series(i)->Name();
    return out;
}
} // namespace

TEST(Chart, SeriesNamesAreComponentNames) {
    TChart c;
    TChartSeries* s = c.AddSeries(ckBar);
    c.AddSeries(ckPie);
    EXPECT_EQ(Names(c), "Series1,Series2");
    struct {
        const char* Text;
        bool Taken;
    } const cases[] = {{"Sales", true}, {"_x9", true}, {"1 x", false}, {"a b", false}, {"a.b", false},
                       {"物业", false}, {"", true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.Text);
        s->SetName("Before");
        if (k.Taken) {
            s->SetName(k.Text);
            EXPECT_EQ(s->Name(), k.Text);
        } else {
            EXPECT_THROW(s->SetName(k.Text), EComponentError);
            EXPECT_EQ(s->Name(), "Before");
            // Through the published property as the inspector writes it.
            EXPECT_THROW(SetStrProp(s, "Name", k.Text), EComponentError);
            EXPECT_EQ(GetStrProp(s, "Name"), "Before");
        }
    }
    // A new series takes the first free number.
    s->SetName("Series3");
    EXPECT_EQ(c.AddSeries(ckLine)->Name(), "Series1");
    EXPECT_EQ(c.AddSeries(ckLine)->Name(), "Series4");
}

TEST(Chart, MovingSeriesStopsAtTheEnds) {
    struct {
        int Index;
        bool Up;
        bool Moved;
        const char* Order;
    } const cases[] = {{0, true, false, "Series1,Series2,Series3"}, {2, false, false, "Series1,Series2,Series3"},
                       {1, true, true, "Series2,Series1,Series3"},  {1, false, true, "Series1,Series3,Series2"},
                       {2, true, true, "Series1,Series3,Series2"},  {0, false, true, "Series2,Series1,Series3"},
                       {5, false, false, "Series1,Series2,Series3"}, {-1, true, false, "Series1,Series2,Series3"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.Index << (k.Up ? " up" : " down"));
        TChart c;
        for (int i = 0; i < 3; ++i)
            c.AddSeries(ckBar);
        EXPECT_EQ(k.Up ? c.MoveSeriesUp(k.Index) : c.MoveSeriesDown(k.Index), k.Moved);
        EXPECT_EQ(Names(c), k.Order);
    }
    TChart c;
    c.AddSeries(ckBar);
    c.AddSeries(ckPie);
    c.DeleteSeries(0);
    c.DeleteSeries(3);
    ASSERT_EQ(c.SeriesCount(), 1);
    EXPECT_EQ(c.Series(0)->Kind(), ckPie);
}

TEST(Chart, StreamKeepsThe3DViewAndSeriesNamesAndReadsTheFirstForm) {
    TChart c;
    c.View3D = false;
    c.AddSeries(ckBar)->SetName("Sales");
    TMemoryStream ms;
    c.SaveToStream(ms);
    ms.SetPosition(0);
    TChart d;
    d.LoadFromStream(ms);
    EXPECT_FALSE(d.View3D);
    ASSERT_EQ(d.SeriesCount(), 1);
    EXPECT_EQ(d.Series(0)->Name(), "Sales");

    // The first form: name, colour, flags (3D walls only), rotation, elevation, title, one pie
    // series with title "P", no points.
    String first("ORVCHRT1", 8);
    auto i32 = [&first](int v) {
        for (int k = 0; k < 4; ++k)
            first += static_cast<char>((static_cast<unsigned>(v) >> (8 * k)) & 0xFF);
    };
    auto str = [&](const String& v) {
        i32(static_cast<int>(v.size()));
        first += v;
    };
    str("Chart");
    i32(0xFFFFFF);
    i32(32);
    i32(0);
    i32(345);
    str("T");
    i32(1);
    i32(ckPie);
    str("P");
    i32(clChartAutomatic);
    i32(0);
    i32(0);
    TStringStream old(first);
    TChart e;
    e.View3D = false;
    e.LoadFromStream(old);
    EXPECT_TRUE(e.View3D);
    EXPECT_TRUE(e.Walls3D);
    EXPECT_FALSE(e.AxesVisible);
    ASSERT_EQ(e.SeriesCount(), 1);
    EXPECT_EQ(e.Series(0)->Title, "P");
    EXPECT_EQ(e.Series(0)->Name(), "Series1");
}

TEST(Chart, PublishesItsLookAndTheSeriesTheirs) {
    TChart c;
    SetPropValue(&c, "View3D", Variant(false));
    SetPropValue(&c, "Walls3D", Variant(false));
    SetPropValue(&c, "Elevation", Variant(300));
    EXPECT_FALSE(c.View3D);
    EXPECT_FALSE(c.Walls3D);
    EXPECT_EQ(c.Elevation, 300);
    TChartSeries* s = c.AddSeries(ckLine);
    SetStrProp(s, "Title", "Fees");
    SetPropValue(s, "Active", Variant(false));
    EXPECT_EQ(s->Title, "Fees");
    EXPECT_FALSE(s->Active);
}

TEST(Chart, GalleryDescribesEveryKind) {
    std::vector<String> seen;
    for (int k = ckLine; k <= ckShape; ++k) {
        const String d = TChart::GalleryDescription(static_cast<TChartSeriesKind>(k));
        EXPECT_FALSE(d.empty());
        EXPECT_EQ(std::count(seen.begin(), seen.end(), d), 0) << d;
        seen.push_back(d);
    }
    EXPECT_EQ(TChart::GalleryDescription(ckBar), "Bar");
    EXPECT_EQ(TChart::GalleryDescription(ckPie), "Pie");
}

TEST(Chart, GalleryAddsTheChosenKindAndSetsThe3DView) {
    TScriptedResponder user;
    TInteractionScope scope(user);
    TChart c;
    c.AddSeries(ckLine);
    // Cancel: nothing added, the 3D view kept even when the box was switched.
    user.Form([](TCustomForm* f) {
        auto* g = static_cast<TChartGalleryForm*>(f);
        g->View3DCB->SetChecked(false);
        g->KindsLB->SetItemIndex(ckPie);
        return mrCancel;
    });
    EXPECT_EQ(ChartSeriesGallery(c), nullptr);
    EXPECT_EQ(c.SeriesCount(), 1);
    EXPECT_TRUE(c.View3D);
    // OK with the pie and 3D off.
    bool shownChecked = false;
    user.Form([&](TCustomForm* f) {
        auto* g = static_cast<TChartGalleryForm*>(f);
        shownChecked = g->View3DCB->Checked();
        g->View3DCB->SetChecked(false);
        g->KindsLB->SetItemIndex(ckPie);
        g->OkB->Click();
        return mrNone;
    });
    TChartSeries* added = ChartSeriesGallery(c);
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(shownChecked);
    EXPECT_EQ(added->Kind(), ckPie);
    EXPECT_EQ(c.SeriesCount(), 2);
    EXPECT_EQ(c.Series(1), added);
    EXPECT_EQ(added->Name(), "Series2");
    EXPECT_FALSE(c.View3D);
    EXPECT_EQ(user.Requests().back().FormClass, "TChartGalleryForm");
}

namespace {
// Grey and black pixels, not white: axis lines, ticks and the label texts (the bars are red).
int InkPixels(TBitmap& b, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            const TColor c = b.Canvas()->Pixels(x, y) & 0xFFFFFF;
            const int red = c & 0xFF, green = (c >> 8) & 0xFF, blue = (c >> 16) & 0xFF;
            n += std::abs(red - green) < 24 && std::abs(green - blue) < 24 && red < 200;
        }
    return n;
}
} // namespace

// A bar chart shows its axes with the labels of its points and the values along the side, and a
// legend; with the axes hidden, neither axis shows.
TEST(Chart, ABarChartDrawsItsAxesLabelsAndLegend) {
    TChart c;
    c.FrameVisible = false;
    TChartSeries* bars = c.AddSeries(ckBar);
    bars->Title = "面积";
    bars->Add(60.5, "甲", clRed);
    bars->Add(90, "乙", clRed);
    bars->Add(126, "丙", clRed);
    const TRect all{0, 0, 400, 300};
    TBitmap withAxes(400, 300);
    c.Paint(*withAxes.Canvas(), all);
    c.AxesVisible = false;
    c.LegendVisible = false;
    TBitmap bare(400, 300);
    c.Paint(*bare.Canvas(), all);

    // Left of the bars (the value labels) and below them (the point labels): text and lines.
    const TRect left{0, 0, 60, 300}, bottom{0, 240, 400, 300};
    EXPECT_GT(InkPixels(withAxes, left), 40);
    EXPECT_GT(InkPixels(withAxes, bottom), 40);
    // The legend on the right names the series.
    EXPECT_GT(InkPixels(withAxes, TRect{320, 100, 400, 200}), 20);
    EXPECT_EQ(InkPixels(bare, all), 0);
}

// A chart whose series have no values yet (a report's chart in the designer) still shows its
// axes, not a blank area.
TEST(Chart, AChartWithoutValuesShowsItsAxes) {
    TChart c;
    c.FrameVisible = false;
    c.AddSeries(ckBar);
    TBitmap b(400, 300);
    c.Paint(*b.Canvas(), TRect{0, 0, 400, 300});
    EXPECT_GT(InkPixels(b, TRect{0, 0, 400, 300}), 100);
}

// Points with the same label (one house number in two estates) each keep their bar.
TEST(Chart, BarsWithTheSameLabelAreAllDrawn) {
    TChart c;
    c.FrameVisible = false;
    c.LegendVisible = false;
    TChartSeries* bars = c.AddSeries(ckBar);
    for (const char* label : {"101", "102", "101", "102"})
        bars->Add(5, label, clRed);
    TBitmap b(400, 300);
    c.Paint(*b.Canvas(), TRect{0, 0, 400, 300});
    int runs = 0;
    bool inBar = false;
    for (int x = 0; x < 400; ++x) {
        const bool red = (b.Canvas()->Pixels(x, 150) & 0xFFFFFF) == clRed;
        runs += red && !inBar;
        inBar = red;
    }
    EXPECT_EQ(runs, 4);
}
