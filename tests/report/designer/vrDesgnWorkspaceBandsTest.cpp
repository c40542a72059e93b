// Band layout in the workspace: stacking order and positions, child chains, views attached to
// the band that holds them, bands grown for their children and dragged alone.
#include "WorkspaceFixture.h"

#include "report/vrClassDialogPage.h"
#include "rtl/Format.h"

#include <cstdio>
#include <vector>

namespace {

// The bands' names from the top of the page down.
std::vector<String> NamesOfBands(const TvrObjectList& objects) {
    std::vector<TvrComponent*> bands;
    for (TvrComponent* o : objects)
        if (dynamic_cast<TvrBand*>(o)) bands.push_back(o);
    std::stable_sort(bands.begin(), bands.end(), [](TvrComponent* a, TvrComponent* b) { return a->Top() < b->Top(); });
    std::vector<String> names;
    for (TvrComponent* o : bands) names.push_back(o->Name());
    return names;
}

// A control of a dialog page that holds other controls.
class TBoxControl : public TvrDialogControl {
public:
    using TvrDialogControl::TvrDialogControl;
    String ClassName() const override { return "TBoxControl"; }
    bool AcceptChild(TvrComponent* Obj) override { return dynamic_cast<TvrDialogControl*>(Obj) != nullptr; }
};

} // namespace

TEST_F(WorkspaceTest, BandsStackInTheOrderOfTheirKinds) {
    struct Case {
        bool TitleBeforeHeader;
        std::vector<String> Order;
    } cases[] = {{false, {"PageHeader1", "ReportTitle1", "MasterData1", "PageFooter1"}},
                 {true, {"ReportTitle1", "PageHeader1", "MasterData1", "PageFooter1"}}};
    for (const Case& c : cases) {
        delete Page;
        UsePage(new TvrReportPage(Report.get()));
        static_cast<TvrReportPage*>(Page)->TitleBeforeHeader = c.TitleBeforeHeader;
        // Created in a jumbled order at jumbled places.
        Add<TvrPageFooter>(Page, 0, 10, 700, 30)->SetName("PageFooter1");
        Add<TvrMasterData>(Page, 0, 5, 700, 30)->SetName("MasterData1");
        Add<TvrReportTitle>(Page, 0, 500, 700, 30)->SetName("ReportTitle1");
        Add<TvrPageHeader>(Page, 0, 900, 700, 30)->SetName("PageHeader1");
        Ws->AdjustBands(true);
        EXPECT_EQ(NamesOfBands(Objects), c.Order) << c.TitleBeforeHeader;
    }
}

TEST_F(WorkspaceTest, StackedBandsSitOnTheGridWithAGapBetweenGroups) {
    auto* header = Add<TvrPageHeader>(Page, 0, 0, 700, 40);
    auto* data = Add<TvrMasterData>(Page, 0, 100, 700, 30);
    auto* detail = Add<TvrDetailData>(Page, 0, 200, 700, 30);
    Ws->AdjustBands(true);
    EXPECT_NEAR(header->Top(), 18.89765, Eps);
    EXPECT_NEAR(data->Top(), 120.94496, Eps) << "22 grid steps, then a centimetre between the groups";
    // A second band of the middle group follows without that gap.
    const Extended want = std::nearbyint((data->Top() + 30 + 18.89765 + 4) / fr01cm) * fr01cm;
    EXPECT_NEAR(detail->Top(), vrRound8(want), Eps);
}

TEST_F(WorkspaceTest, ChildBandsFollowTheirMaster) {
    auto* grandChild = Add<TvrChild>(Page, 0, 10, 700, 20);
    auto* master = Add<TvrMasterData>(Page, 0, 300, 700, 20);
    auto* other = Add<TvrDetailData>(Page, 0, 400, 700, 20);
    auto* child = Add<TvrChild>(Page, 0, 900, 700, 20);
    master->SetChild(child);
    child->SetChild(grandChild);
    master->SetName("Master");
    child->SetName("Child");
    grandChild->SetName("GrandChild");
    other->SetName("Other");
    Ws->AdjustBands(true);
    EXPECT_EQ(NamesOfBands(Objects), (std::vector<String>{"Master", "Child", "GrandChild", "Other"}));
}

// Keys are numbers rounded to hundredths, so bands far down the page keep their order.
TEST_F(WorkspaceTest, BandsFarDownThePageKeepTheirOrder) {
    Ws->FreeBands = true;
    auto* a = Add<TvrMasterData>(Page, 0, 1500000, 700, 20);
    auto* b = Add<TvrDetailData>(Page, 0, 999999.5, 700, 20);
    auto* c = Add<TvrDetailData>(Page, 0, 20000000, 700, 20);
    a->SetName("A");
    b->SetName("B");
    c->SetName("C");
    Ws->FreeBands = false;
    Ws->AdjustBands(true);
    EXPECT_EQ(NamesOfBands(Objects), (std::vector<String>{"B", "A", "C"}));
    EXPECT_NEAR(b->Top(), 18.89765, Eps);
}

TEST_F(WorkspaceTest, ViewsGoToTheBandThatHoldsThem) {
    Ws->FreeBands = true;
    auto* first = Add<TvrMasterData>(Page, 0, 100, 700, 50);
    auto* second = Add<TvrDetailData>(Page, 0, 130, 700, 50);
    auto* inOverlap = Add<TvrMemoView>(Page, 10, 140, 40, 10);
    auto* justAbove = Add<TvrMemoView>(Page, 10, 100 - 0.00005, 40, 10);
    auto* outside = Add<TvrMemoView>(Page, 10, 400, 40, 10);
    Ws->AdjustBands(true);
    EXPECT_EQ(inOverlap->Parent(), second) << "the later band takes it";
    EXPECT_NEAR(inOverlap->Top(), 10, Eps);
    EXPECT_EQ(justAbove->Parent(), first);
    EXPECT_EQ(outside->Parent(), Page);
    EXPECT_NEAR(first->Top(), 100, Eps) << "free bands stay where they are";
    // Bands come first in the list, the order of drawing.
    EXPECT_TRUE(dynamic_cast<TvrBand*>(Objects[0]) && dynamic_cast<TvrBand*>(Objects[1]));
}

TEST_F(WorkspaceTest, ABandGrowsForItsChildren) {
    Ws->FreeBands = true;
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 20);
    auto* low = Add<TvrMemoView>(band, 10, 10, 40, 30);
    auto* high = Add<TvrMemoView>(band, 60, -5, 40, 10);
    Ws->FitBandToChildren(band);
    EXPECT_NEAR(band->Height(), 45, Eps);
    EXPECT_NEAR(high->Top(), 0, Eps);
    EXPECT_NEAR(low->Top(), 15, Eps);
    // Resized by its edge, it does not get smaller than its children.
    Reload();
    Drag(300, 145, 300, 115);
    EXPECT_NEAR(band->Height(), 45, Eps);
}

TEST_F(WorkspaceTest, ABandDraggedWithAltLeavesItsObjects) {
    Ws->FreeBands = true;
    Ws->GridAlign = true;
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    auto* memo = Add<TvrMemoView>(band, 10, 10, 40, 10);
    Reload();
    // Alt also turns snapping off.
    Drag(300, 90, 300, 300, TShiftState{ssAlt});
    EXPECT_NEAR(band->Top(), 310, Eps);
    EXPECT_EQ(memo->Parent(), Page);
    EXPECT_NEAR(memo->AbsTop(), 110, Eps);
    // Without Alt the band takes its objects along.
    auto* other = Add<TvrMemoView>(band, 10, 10, 40, 10);
    Reload();
    Drag(300, 300, 300, 400);
    EXPECT_EQ(other->Parent(), band);
    EXPECT_GT(band->Top(), 400);
    EXPECT_NEAR(other->AbsTop(), band->Top() + 10, Eps);
}

// On a dialog page a control goes into the container under its top-left corner (left and top
// edges inside, right and bottom outside) and back to the page when moved out, keeping its
// place on the form.
TEST_F(WorkspaceTest, DialogControlsGoIntoTheContainerUnderTheirCorner) {
    UsePage(new TvrDialogPage(Report.get()));
    auto* box = Add<TBoxControl>(Page, 100, 100, 200, 100);
    auto* button = Add<TBoxControl>(Page, 0, 0, 60, 24);
    struct Case {
        Extended X, Y;
        bool Inside;
    } cases[] = {
        {100, 100, true}, {299.9, 199.9, true}, {300, 150, false}, {150, 200, false}, {99.9, 150, false}, {150, 120, true},
    };
    for (const Case& c : cases) {
        // Placed by its absolute position, wherever it is now.
        const Extended ox = button->AbsLeft() - button->Left(), oy = button->AbsTop() - button->Top();
        button->SetLeft(c.X - ox);
        button->SetTop(c.Y - oy);
        Ws->AdjustBands(true);
        EXPECT_EQ(button->Parent(), c.Inside ? static_cast<TvrComponent*>(box) : Page) << c.X << "," << c.Y;
        EXPECT_NEAR(button->AbsLeft(), c.X, Eps) << c.X << "," << c.Y;
        EXPECT_NEAR(button->AbsTop(), c.Y, Eps) << c.X << "," << c.Y;
    }
}

// Views are arranged directly for plain report pages; the outcome must be that of moving every
// view out of its band and back, band by band: the same parents, child order, positions to the
// last bit, fonts and touched objects.
TEST_F(WorkspaceTest, DirectViewArrangementMatchesMovingEveryView) {
    struct BandSpec {
        Extended Top, Height;
        int FontSize; // 0: the page's
    };
    struct ViewSpec {
        int Parent; // a band's index, -1 for the page
        Extended Top;
        bool OwnFont;
    };
    struct Case {
        const char* Name;
        bool FreeBands, Stick;
        std::vector<BandSpec> Bands;
        std::vector<ViewSpec> Views;
    } cases[] = {
        {"stacked, views in their bands and on the page", false, true,
         {{300, 40, 0}, {10, 30.3, 14}, {700, 20, 0}},
         {{0, 0.1, false}, {0, 12.7, true}, {1, 0.3, false}, {-1, 5, false}, {2, 3.3, false}, {1, 29.9, false}}},
        {"free overlapping bands", true, true,
         {{100.1, 60, 0}, {130.2, 50, 12}, {400, 30, 0}},
         {{0, 40.3, false}, {1, 1.1, false}, {-1, 135.7, true}, {0, 0.2, false}, {2, 45, false}, {-1, 1000, false}}},
        {"views straddling and below the bands", true, true,
         {{50, 20, 0}, {70, 20, 16}},
         {{0, 19.99995, false}, {0, 20.00011, false}, {1, -0.00005, false}, {-1, 89.99, false}, {-1, 90.0002, true},
          {1, 60, false}}},
        {"bands let go of their views", true, false,
         {{50.3, 20, 11}, {120.7, 40, 0}},
         {{1, 3.3, false}, {0, 0.7, true}, {-1, 55, false}, {1, 10.1, false}}},
        {"stacked bands, views out of every band", false, true,
         {{0, 10, 0}, {500, 10, 0}},
         {{0, 30, false}, {1, 200, false}, {-1, 2, false}}},
    };
    struct Outcome {
        std::vector<String> Lines;
        bool operator==(const Outcome&) const = default;
    };
    auto run = [&](const Case& c, bool moving) {
        delete Page;
        UsePage(new TvrReportPage(Report.get()));
        Ws->FreeBands = c.FreeBands;
        std::vector<TvrBand*> bands;
        for (size_t i = 0; i < c.Bands.size(); ++i) {
            auto* b = Add<TvrMasterData>(Page, 0, c.Bands[i].Top, 700, c.Bands[i].Height);
            b->SetName("Band" + IntToStr(static_cast<int>(i)));
            if (c.Bands[i].FontSize) b->Font()->SetSize(c.Bands[i].FontSize);
            bands.push_back(b);
        }
        for (size_t i = 0; i < c.Views.size(); ++i) {
            TvrComponent* parent = c.Views[i].Parent < 0 ? static_cast<TvrComponent*>(Page) : bands[c.Views[i].Parent];
            auto* v = Add<TvrMemoView>(parent, 10, c.Views[i].Top, 40, 5);
            v->SetName("View" + IntToStr(static_cast<int>(i)));
            if (c.Views[i].OwnFont) v->Font()->SetSize(9);
        }
        Reload();
        std::vector<UInt64> stamps;
        for (TvrComponent* o : Objects) stamps.push_back(o->ChangeStamp());
        TvrDesignerWorkspace::ArrangeByMoving = moving;
        Ws->AdjustBands(c.Stick);
        TvrDesignerWorkspace::ArrangeByMoving = false;
        Outcome out;
        String pageChildren = "page:";
        for (TvrComponent* ch : Page->Children()) pageChildren += " " + ch->Name();
        out.Lines.push_back(pageChildren);
        for (size_t i = 0; i < Objects.size(); ++i) {
            TvrComponent* o = Objects[i];
            String line = o->Name() + " in " + (o->Parent() ? o->Parent()->Name() : String("-"));
            char top[48];
            std::snprintf(top, sizeof top, " top %La", o->Top());
            line += top;
            line += " font " + IntToStr(o->Font()->Size()) + (o->ParentFont() ? " parent" : " own");
            line += o->ChangeStamp() != stamps[i] ? " touched" : " untouched";
            line += " children:";
            for (TvrComponent* ch : o->Children()) line += " " + ch->Name();
            out.Lines.push_back(line);
        }
        return out;
    };
    for (const Case& c : cases) {
        const Outcome moved = run(c, true), direct = run(c, false);
        EXPECT_EQ(direct.Lines, moved.Lines) << c.Name;
    }
}
