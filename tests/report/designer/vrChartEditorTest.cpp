// The chart editor over the designer fixture with a chart object on the page: its window played
// through the responder, its context menu over several charts, and the inspector's hidden names.
#include "EditDialogsFixture.h"

#include "chart/Chart.h"
#include "chart/ChartGallery.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Input.h"
#include "gui/InputSimulation.h"
#include "gui/Menus.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrChartEditor.h"
#include "report/designer/vrInsp.h"
#include "report/vrChart.h"
#include "report/vrRes.h"
#include "rtl/StrUtils.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TPlay = std::function<int(TvrChartEditorForm& f)>;

// Adds the chart object Chart1 to the page and makes it the only selected object. Tests queue the
// user's turns first and then call Run, because the turns are taken while the editor window is
// open. Edit does both for tests with a single turn.
class ChartEditorTest : public EditDialogsTest {
protected:
    void SetUp() override {
        EditDialogsTest::SetUp();
        // This runs before every test in the process, so it relies on a repeated registration
        // adding nothing; RegisteredOnceWithEveryHiddenName checks that.
        vrRegisterChartEditor();
        Chart = new TvrChartView(Page);
        Chart->SetName("Chart1");
        Chart->SetBounds(10, 100, 300, 200);
        Designer->DesignerObjects = {Page, Band, Memo, Chart};
        Designer->DesignerSelection = {Chart};
    }

    // The user's turn in the editor window; the play's result closes the window (mrNone lets the
    // window's own result stand). Answers the play needs (gallery, messages) are queued after it.
    void Play(TPlay play) {
        // The play is captured by value because it runs later, inside Run. The cast is unchecked,
        // so the next form to open must be the chart editor; a gallery turn queued in the wrong
        // place would be read as the wrong class.
        User.Form([play](TCustomForm* f) { return play(*static_cast<TvrChartEditorForm*>(f)); });
    }
    // Opens the editor on the chart object.
    bool Run() {
        // No menu is passed, as only the window is wanted. The result tells whether the edit was
        // accepted: true after OK, false after Cancel.
        TvrChartEditor editor(Chart, Designer.get(), nullptr);
        return editor.Edit();
    }
    bool Edit(TPlay play) {
        Play(play);
        return Run();
    }
    // The gallery answers with the kind (Cancel with cancel).
    void Gallery(TChartSeriesKind kind, bool cancel = false) {
        // Queue this after the play that clicks AddB, since the gallery opens during that play.
        // The kind's number is used directly as the list index, so the gallery's list has to keep
        // the order of TChartSeriesKind. The kind is selected even when cancelling, so a cancelled
        // choice is a real one that must be dropped.
        User.Form([kind, cancel](TCustomForm* f) {
            auto* g = static_cast<TChartGalleryForm*>(f);
            g->KindsLB->SetItemIndex(kind);
            return cancel ? mrCancel : mrOk;
        });
    }
    // Node 0 is the chart itself and the series follow in order, so series i sits at node i + 1.
    static TTreeNode* Node(TvrChartEditorForm& f, int absolute) { return f.ChartTree->Items()->Item(absolute); }
    static void Select(TvrChartEditorForm& f, int absolute) { f.ChartTree->SetSelected(Node(f, absolute)); }
    // The user types the text into the box, replacing what it held.
    static void Type(TComboBox* box, const String& text) {
        // The box is emptied first so that the typed characters do not join the old text. The
        // typing then goes through the control's input, as a user's would.
        box->SetText(String());
        SimulateTyping(box, text);
    }
    static int VisibleBoxes(TvrChartEditorForm& f) {
        int n = 0;
        for (TComboBox* b : f.ValueBoxes())
            n += b->Visible();
        return n;
    }
    // Copies the drop-down entries only; the text typed in the box is separate and may remain when
    // this list is empty.
    static std::vector<String> Entries(TComboBox* box) {
        std::vector<String> out;
        for (int i = 0; i < box->Items()->Count(); ++i)
            out.push_back(box->Items()->Strings(i));
        return out;
    }
    // Names the inspector shows.
    static std::vector<String> Rows(TvrObjectInspector* insp) {
        std::vector<String> out;
        for (int r = 0; r < insp->RowCount(); ++r)
            out.push_back(insp->RowName(r));
        return out;
    }
    // Binds a bar series with values a test can recognise afterwards: two fields as sources, a
    // TopN of 5 and the caption "Rest". The refusal test changes the controls and expects to find
    // exactly these values again.
    void AddBarBoundToVrDM() {
        Chart->AddSeries(csBar);
        TvrSeriesItem* item = Chart->SeriesData()->Items(0);
        item->SetDataSet(vrDM);
        item->Source[0] = "vrDM.\"F_code\"";
        item->Source[1] = "vrDM.\"F_buildArea\"";
        item->TopN = 5;
        item->TopNCaption = "Rest";
    }

    // Made with Page as its owner, so the fixture does not delete it.
    TvrChartView* Chart = nullptr;
};

// Keep the order as well as the names: RegisteredOnceWithEveryHiddenName compares this list with
// the registry's entries position by position.
const char* const HiddenChart[] = {
    "Align", "AllowPanning", "AllowZoom", "Anchors", "AnimatedZoom", "AnimatedZoomSteps", "AutoSize", "BackImage",
    "BackImageInside", "BackImageMode", "BevelInner", "BevelOuter", "BevelWidth", "BorderStyle", "BorderWidth",
    "ClipPoints", "Color", "Constraints", "Cursor", "DragCursor", "DragKind", "DragMode", "DockSite", "Enabled", "Foot",
    "Frame", "Height", "HelpContext", "HelpType", "HelpKeyword", "Hint", "Left", "Locked", "MarginBottom",
    "MarginLeft", "MarginRight", "MarginTop", "MaxPointsPerPage", "Name", "Page", "ParentColor", "ParentShowHint",
    "PopupMenu", "PrintProportional", "ScaleLastPage", "ScrollMouseButton", "SeriesList", "ShowHint", "TabOrder",
    "TabStop", "Tag", "Top", "UseDockManager", "Visible", "Width"};
const char* const HiddenSeries[] = {"ColorSource", "Cursor", "DataSource", "Name", "ParentChart", "Tag", "XLabelsSource"};
// A name dropped from or added to either list stops the build here, so the expected lists cannot
// shrink unnoticed.
static_assert(std::size(HiddenChart) == 55);
static_assert(std::size(HiddenSeries) == 7);

// The names the registry hides for exactly this class.
std::vector<String> HiddenFor(const meta::TClassInfo* cls) {
    // An entry without an editor class is what marks a property as hidden. The class is compared
    // by address, so entries registered for a base or derived class are left out, and the names
    // come back in the order of registration.
    std::vector<String> names;
    TvrPropertyEditorCollection* registry = PropertyEditorRegistry();
    for (int i = 0; i < registry->Count(); ++i) {
        const TvrPropertyEditorItem* item = registry->Items(i);
        if (item->ComponentClass == cls && !item->EditorClass) names.push_back(item->PropertyName);
    }
    return names;
}

} // namespace

// The selection mixes two charts that may be changed, a memo that is no chart, and a chart locked
// by rfDontModify. The commands must reach the first two and pass over the others.
TEST_F(ChartEditorTest, MenuShowsTheFirstChartAndSwitchesEveryModifiableChart) {
    auto* second = new TvrChartView(Page);
    second->SetName("Chart2");
    auto* locked = new TvrChartView(Page);
    locked->SetName("Chart3");
    locked->Restrictions = TvrRestrictions{rfDontModify};
    // The two flags are given opposite values so that each check mark can be told apart: 3D view
    // starts unchecked and the axes start checked.
    Chart->Chart()->View3D = false;
    Chart->Chart()->AxesVisible = true;
    Designer->DesignerSelection = {Chart, Memo, second, locked};
    TPopupMenu menu(nullptr);
    TvrChartEditor editor(Chart, Designer.get(), &menu);
    EXPECT_TRUE(editor.HasEditor());
    editor.GetMenuItems();
    // Two items of the chart editor and four view items make six. The view items at positions 2 to
    // 5 carry the tags 50 to 53.
    ASSERT_EQ(menu.Items()->Count(), 6);
    EXPECT_EQ(menu.Items()->Items(0)->Caption(), "3D 查看");
    EXPECT_EQ(menu.Items()->Items(0)->Tag(), 1);
    EXPECT_FALSE(menu.Items()->Items(0)->Checked());
    EXPECT_EQ(menu.Items()->Items(1)->Caption(), "显示轴");
    EXPECT_EQ(menu.Items()->Items(1)->Tag(), 2);
    EXPECT_TRUE(menu.Items()->Items(1)->Checked());
    // Then the view items.
    for (int i = 2; i < 6; ++i)
        EXPECT_EQ(menu.Items()->Items(i)->Tag(), 48 + i);

    // Each command is repeated to show that Execute reports a change only when there is one.
    // Turning 3D on gives true the first time and false the second, as the charts already show it.
    // The last step turns 3D off again, so both flags end as false.
    struct {
        int Tag;
        bool Checked;
        bool Changed;
    } const steps[] = {{1, true, true}, {1, true, false}, {2, false, true}, {2, false, false}, {1, false, true}};
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.Tag << " " << s.Checked);
        EXPECT_EQ(editor.Execute(s.Tag, s.Checked), s.Changed);
        for (TvrChartView* v : {Chart, second}) {
            const TChart* c = v->Chart();
            // Tag 1 stands for the 3D view and tag 2 for the axes, so the tag picks the flag to
            // compare.
            EXPECT_EQ(s.Tag == 1 ? c->View3D : c->AxesVisible, s.Checked);
        }
        // The locked chart was never given values of its own, so it must still hold the true it
        // was created with for both flags.
        EXPECT_TRUE(locked->Chart()->View3D);
        EXPECT_TRUE(locked->Chart()->AxesVisible);
    }
    // A view command reaches the charts through the view editor.
    EXPECT_TRUE(editor.Execute(53, false));
    // Command 53 with false clears Printable on the second chart too. The flags left by the steps
    // above must not move.
    EXPECT_FALSE(second->Printable);
    EXPECT_TRUE(second->Chart()->View3D == false && second->Chart()->AxesVisible == false);
}

TEST_F(ChartEditorTest, TheInspectorShowsNoHiddenName) {
    Chart->AddSeries(csBar);
    std::vector<String> chartRows, seriesRows;
    Edit([&](TvrChartEditorForm& f) {
        // The window opens with the chart's node selected, so the first reading gives the chart's
        // rows; the series' rows appear only after node 1 is selected.
        chartRows = Rows(f.Inspector());
        Select(f, 1);
        seriesRows = Rows(f.Inspector());
        return mrCancel;
    });
    // The rows were copied out as strings, so they can be searched after the window and its
    // inspector are gone.
    auto has = [](const std::vector<String>& rows, const String& name) {
        return std::find(rows.begin(), rows.end(), name) != rows.end();
    };
    // These names must be present. Without the two checks an empty inspector would pass every test
    // for a hidden name below.
    EXPECT_TRUE(has(chartRows, "View3D"));
    EXPECT_TRUE(has(seriesRows, "Title"));
    for (const char* name : HiddenChart)
        EXPECT_FALSE(has(chartRows, name)) << name;
    for (const char* name : HiddenSeries)
        EXPECT_FALSE(has(seriesRows, name)) << name;

    // A separate inspector looks at the report object instead of the chart inside it, because
    // SeriesData and BrushStyle are hidden for that class and not for TChart.
    TvrObjectInspector insp(Designer.get());
    insp.SetInspectedObjects({Chart});
    const std::vector<String> objectRows = Rows(&insp);
    EXPECT_TRUE(has(objectRows, "IgnoreNulls"));
    EXPECT_FALSE(has(objectRows, "SeriesData"));
    EXPECT_FALSE(has(objectRows, "BrushStyle"));
}

TEST_F(ChartEditorTest, RegisteredOnceWithEveryHiddenName) {
    vrRegisterChartEditor(); // a second start-up registers nothing more
    struct {
        const meta::TClassInfo* Class;
        std::vector<String> Names;
    } const cases[] = {{&TChart::StaticClassInfo(), {std::begin(HiddenChart), std::end(HiddenChart)}},
                       {&TChartSeries::StaticClassInfo(), {std::begin(HiddenSeries), std::end(HiddenSeries)}},
                       {&TvrChartView::StaticClassInfo(), {"SeriesData", "BrushStyle"}}};
    // The whole list is compared, so a missing name, an extra one, a duplicate or a changed order
    // fails for the class named in the trace.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Class->Name());
        EXPECT_EQ(HiddenFor(c.Class), c.Names);
    }
    int editors = 0;
    TvrComponentEditorCollection* registry = ComponentEditorRegistry();
    // Each match adds one. An entry without an editor class stops at the first operand, so its
    // name is not read.
    for (int i = 0; i < registry->Count(); ++i)
        editors += registry->Items(i)->EditorClass && registry->Items(i)->EditorClass->Name == "TvrChartEditor";
    EXPECT_EQ(editors, 1);
    TPopupMenu menu(nullptr);
    // Goes through the registry as well, since a correct name in the list does not show that the
    // entry can make the editor for a chart object.
    std::unique_ptr<TObject> editor = registry->MakeComponentEditor(Chart, Designer.get(), &menu);
    EXPECT_NE(dynamic_cast<TvrChartEditor*>(editor.get()), nullptr);
}

TEST_F(ChartEditorTest, F1OpensTheHelpTopic) {
    std::vector<String> topics;
    // The viewer keeps a reference to topics, so the previous one has to be put back before this
    // test returns.
    TvrHelpViewer previous = SetHelpViewer([&](const String&, const String& topic) { topics.push_back(topic); });
    Edit([&](TvrChartEditorForm& f) {
        Word key = VK_F1;
        f.KeyDown(key, {});
        // A key set to zero counts as handled and goes no further.
        EXPECT_EQ(key, 0);
        return mrCancel;
    });
    SetHelpViewer(previous);
    EXPECT_EQ(topics.size(), 1u);
}

// The gallery's 3D box starts as the chart shows and sets the chart's 3D view.
TEST_F(ChartEditorTest, TheGalleryChoosesThe3DView) {
    // The chart starts in 3D and startedChecked starts as false, so the flag can become true only
    // if the gallery took over the chart's setting.
    Chart->Chart()->View3D = true;
    bool startedChecked = false;
    Play([&](TvrChartEditorForm& f) {
        f.AddB->Click();
        return mrOk;
    });
    // Queued second because the click on AddB in the first turn opens the gallery while the editor
    // window is still open.
    User.Form([&](TCustomForm* g) {
        auto* gallery = static_cast<TChartGalleryForm*>(g);
        startedChecked = gallery->View3DCB->Checked();
        gallery->KindsLB->SetItemIndex(ckArea);
        gallery->View3DCB->SetChecked(false);
        return mrOk;
    });
    EXPECT_TRUE(Run());
    EXPECT_TRUE(startedChecked);
    // Unchecking the box must reach the chart itself, by way of the working copy and the accepted
    // editor window.
    EXPECT_FALSE(Chart->Chart()->View3D);
    ASSERT_EQ(Chart->Chart()->SeriesCount(), 1);
    EXPECT_EQ(Chart->Chart()->Series(0)->Kind(), ckArea);
}

TEST_F(ChartEditorTest, OkCopiesTheWorkingCopyBackAndCancelLeavesTheObject) {
    Chart->AddSeries(csBar);
    // Cancel: the copy's changes stay in the copy.
    TvrChartView* copy = nullptr;
    EXPECT_FALSE(Edit([&](TvrChartEditorForm& f) {
        copy = f.WorkingCopy();
        // The copy belongs to the same report as the object, so it has to be removed from there
        // when the window closes; the loop over the report's children checks that.
        EXPECT_EQ(copy->GetReport(), Report.get());
        EXPECT_EQ(copy->Chart()->SeriesCount(), 1);
        copy->Chart()->Title = "Changed";
        Select(f, 1);
        f.TopNCaptionE->SetText("Other");
        f.CancelB->Click();
        // The button has already set the window's result. Returning mrNone keeps it, so the
        // button's own handling is tested and not a result forced by the play.
        return mrNone;
    }));
    EXPECT_EQ(Chart->Chart()->Title, "");
    // The caption was typed into a control and never stored, while the title was changed directly
    // in the copy. Cancel has to drop both kinds of change.
    EXPECT_EQ(Chart->SeriesData()->Items(0)->TopNCaption, "");
    // The working copy left the report with the window.
    for (TvrComponent* c : Report->Children())
        EXPECT_EQ(dynamic_cast<TvrChartView*>(c), nullptr);

    EXPECT_TRUE(Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        f.TopNCaptionE->SetText("Other");
        // A series title typed into the inspector and not yet entered is taken by OK.
        TvrObjectInspector* insp = f.Inspector();
        insp->SelectRow(insp->RowOf("Title"));
        SimulateTyping(insp->Edit1, "Fees");
        f.OkB->Click();
        return mrNone;
    }));
    EXPECT_EQ(Chart->Chart()->Series(0)->Title, "Fees");
    EXPECT_EQ(Chart->SeriesData()->Items(0)->TopNCaption, "Other");
    // Copying back must leave the object its own name.
    EXPECT_EQ(Chart->Name(), "Chart1");
}

// Without a series there is no binding to edit, so the source panel and the delete button are
// hidden and the hint takes their place.
TEST_F(ChartEditorTest, AChartWithoutSeriesShowsOnlyTheChartAndTheHint) {
    Edit([&](TvrChartEditorForm& f) {
        EXPECT_EQ(f.Caption(), "统计图编辑器");
        EXPECT_EQ(f.ChartTree->Items()->Count(), 1);
        EXPECT_EQ(Node(f, 0)->Text(), "Chart");
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 0));
        EXPECT_EQ(f.CurrentBinding(), nullptr);
        EXPECT_FALSE(f.SourcePanel->Visible());
        EXPECT_FALSE(f.DeleteB->Visible());
        EXPECT_TRUE(f.HintL->Visible());
        EXPECT_EQ(f.HintL->Caption(), "选择图表系列或新增一个系列.");
        EXPECT_EQ(f.ChartImages->Width(), 24);
        EXPECT_EQ(f.ChartImages->Count(), 1);
        // Only wider: the height is fixed.
        EXPECT_EQ(f.Constraints()->MinWidth(), f.Width());
        EXPECT_EQ(f.Constraints()->MinHeight(), f.Height());
        EXPECT_EQ(f.Constraints()->MaxHeight(), f.Height());
        EXPECT_EQ(f.Inspector()->NameColumnWidth(), f.InspSite->Width() / 2);
        // Each pair sets a shown text against the expected one. For the lists, Text ends every
        // entry with a carriage return and line feed, the last one included.
        struct {
            String Shown, Expected;
        } const texts[] = {{f.DataSourceGB->Caption(), "Data 数据源"}, {f.DBSourceRB->Caption(), "数据库"},
                           {f.BandSourceRB->Caption(), "Band 数据源"},  {f.FixedDataRB->Caption(), "固定数据"},
                           {f.ValuesGB->Caption(), "值"},               {f.OptionsGB->Caption(), "其他选项"},
                           {f.ShowTopLbl->Caption(), "前N名的值"},      {f.CaptionLbl->Caption(), "前N名的标题"},
                           {f.SortLbl->Caption(), "排列顺序"},          {f.XLbl->Caption(), "X 轴"},
                           {f.AddB->Hint(), "新增系列"},                {f.DeleteB->Hint(), "删除系列"},
                           {f.UPB->Hint(), "Move Series Up"},           {f.DownB->Hint(), "Move Series Down"},
                           {f.SortCB->Items()->Text(), "无\r\n递增\r\n递减\r\n"},
                           {f.XTypeCB->Items()->Text(), "文本\r\n数值\r\n日期\r\n"}};
        for (const auto& t : texts)
            EXPECT_EQ(t.Shown, t.Expected);
        return mrCancel;
    });
}

// Each kind needs its own number of values, from three for a pie to six for an arrow. The boxes
// that are not needed disappear, and the group shrinks around the rest.
TEST_F(ChartEditorTest, ValueBoxesFollowTheSeriesKind) {
    struct {
        TvrChartSeries Kind;
        int Boxes;
        const char* Names;
    } const cases[] = {{csLine, 4, "Label;Y;X (optional);Color (optional)"},
                       {csBar, 4, "Label;Y;X (optional);Color (optional)"},
                       {csPie, 3, "Label;Pie;Color (optional)"},
                       {csGantt, 5, "Label;Start;End;Y;Next task"},
                       {csArrow, 6, "Label;X0;Y0;X1;Y1;Color (optional)"},
                       {csBubble, 5, "Label;X;Y;Radius;Color (optional)"}};
    for (const auto& k : cases)
        Chart->AddSeries(k.Kind);
    Edit([&](TvrChartEditorForm& f) {
        // Read before any series is selected, so that it can serve as the full height for each
        // case.
        const int designed = f.ValuesGBDesignedHeight();
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].Names);
            // The series were added in the order of the table, so case i is at node i + 1.
            Select(f, static_cast<int>(i) + 1);
            EXPECT_EQ(VisibleBoxes(f), cases[i].Boxes);
            const auto boxes = f.ValueBoxes();
            const auto labels = f.ValueLabels();
            String shown;
            for (int b = 0; b < cases[i].Boxes; ++b) {
                EXPECT_TRUE(labels[b]->Visible());
                // The captions are joined with semicolons and compared as one string, which checks
                // their order too. A separator goes before each caption except the first.
                shown += (b ? ";" : "") + labels[b]->Caption();
            }
            EXPECT_EQ(shown, cases[i].Names);
            // Each hidden box takes its own height and a gap of 4 out of the group. A bar shows
            // four of the six boxes, so two are hidden; if each were 20 high, the group would be
            // 48 lower than designed.
            int hidden = 0;
            for (int b = cases[i].Boxes; b < 6; ++b)
                hidden += boxes[b]->Height() + 4;
            EXPECT_EQ(f.ValuesGB->Height(), designed - hidden);
            // The options group moves up with the values group and keeps a gap of 8 below it.
            EXPECT_EQ(f.OptionsGB->Top(), f.ValuesGB->Top() + f.ValuesGB->Height() + 8);
        }
        return mrCancel;
    });
}

// One play clicks AddB three times: a pie is accepted, a bar is cancelled and a bar is accepted.
// After each click the number of series and the number of bindings must agree, because the two
// lists are matched by position.
TEST_F(ChartEditorTest, APieTurnsAxesAndWallsOffABarOnAndACancelledGalleryAddsNothing) {
    Play([&](TvrChartEditorForm& f) {
        TChart* c = f.WorkingCopy()->Chart();
        f.AddB->Click();
        EXPECT_EQ(c->SeriesCount(), 1);
        EXPECT_EQ(f.WorkingCopy()->SeriesData()->Count(), 1);
        EXPECT_FALSE(c->AxesVisible);
        EXPECT_FALSE(c->Orthogonal);
        EXPECT_FALSE(c->Walls3D);
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 1));
        EXPECT_EQ(Node(f, 1)->Text(), "Pie - Series1");
        EXPECT_TRUE(f.SourcePanel->Visible());
        EXPECT_EQ(VisibleBoxes(f), 3);
        f.AddB->Click(); // cancelled
        // The cancelled choice was a bar. Had it been applied before the result was looked at, the
        // axes would be on again here.
        EXPECT_EQ(c->SeriesCount(), 1);
        EXPECT_EQ(f.WorkingCopy()->SeriesData()->Count(), 1);
        EXPECT_EQ(f.ChartTree->Items()->Count(), 2);
        EXPECT_FALSE(c->AxesVisible);
        f.AddB->Click();
        EXPECT_EQ(c->SeriesCount(), 2);
        EXPECT_EQ(f.WorkingCopy()->SeriesData()->Count(), 2);
        EXPECT_TRUE(c->AxesVisible);
        EXPECT_TRUE(c->Orthogonal);
        EXPECT_TRUE(c->Walls3D);
        // The name is Series2 and not Series3, so the cancelled gallery used up no number.
        EXPECT_EQ(Node(f, 2)->Text(), "Bar - Series2");
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 2));
        return mrOk;
    });
    // These three answers match the three clicks on AddB in order. They are queued after the play,
    // whose window opens first.
    Gallery(ckPie);
    Gallery(ckBar, true);
    Gallery(ckBar);
    EXPECT_TRUE(Run());
    ASSERT_EQ(Chart->Chart()->SeriesCount(), 2);
    EXPECT_EQ(Chart->SeriesData()->Count(), 2);
    EXPECT_EQ(Chart->Chart()->Series(1)->Kind(), ckBar);
}

TEST_F(ChartEditorTest, ADataSetOrABandFillsTheValueListsAndFixedDataClearsThem) {
    Chart->AddSeries(csBar);
    Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        EXPECT_TRUE(f.DBSourceRB->Checked());
        EXPECT_EQ(f.DatasetsCB->ItemIndex(), -1);
        EXPECT_TRUE(Entries(f.Values1CB).empty());
        EXPECT_EQ(Entries(f.DatabandsCB), std::vector<String>{"MasterData1"});
        const int at = f.DatasetsCB->Items()->IndexOf("vrDM");
        // The lambda returns a value, so a fatal assertion is not possible; the failure is
        // recorded and the window cancelled instead of choosing entry -1.
        if (at < 0) {
            ADD_FAILURE() << "vrDM is not listed";
            return mrCancel;
        }
        f.DatasetsCB->ChooseListEntry(at);
        EXPECT_TRUE(f.BindingModified());
        // All six boxes are checked, including those hidden for a bar, as the lists are filled
        // whether or not a box is visible.
        for (TComboBox* box : f.ValueBoxes()) {
            const std::vector<String> e = Entries(box);
            EXPECT_FALSE(e.empty());
            if (e.empty()) continue;
            EXPECT_EQ(e[0], "vrDM.\"F_ID\"");
            EXPECT_NE(std::find(e.begin(), e.end(), "vrDM.\"F_code\""), e.end());
            EXPECT_NE(std::find(e.begin(), e.end(), "vrDM.\"F_buildArea\""), e.end());
        }
        Type(f.Values1CB, "vrDM.\"F_code\"");
        Type(f.Values2CB, "12;13");
        // Changing the kind of source drops the chosen data set and empties the lists until a band
        // is chosen.
        f.BandSourceRB->SetChecked(true);
        EXPECT_EQ(f.DatasetsCB->ItemIndex(), -1);
        EXPECT_TRUE(Entries(f.Values3CB).empty());
        f.DatabandsCB->ChooseListEntry(0);
        // The band runs over vrDM, so choosing it must offer the same fields as choosing the data
        // set did. The third box was never typed into and the first one was, and their lists still
        // have to be equal.
        EXPECT_EQ(Entries(f.Values3CB), Entries(f.Values1CB));
        EXPECT_FALSE(Entries(f.Values1CB).empty());
        EXPECT_EQ(f.Values1CB->Text(), "vrDM.\"F_code\"");
        // Fixed data has no fields to offer, so the lists are emptied. The texts stay, because
        // what was typed is still the series' data.
        f.FixedDataRB->SetChecked(true);
        EXPECT_EQ(f.DatasetsCB->ItemIndex(), -1);
        EXPECT_EQ(f.DatabandsCB->ItemIndex(), -1);
        for (TComboBox* box : f.ValueBoxes())
            EXPECT_TRUE(Entries(box).empty());
        EXPECT_EQ(f.Values1CB->Text(), "vrDM.\"F_code\"");
        EXPECT_EQ(f.Values2CB->Text(), "12;13");
        f.OkB->Click();
        return mrNone;
    });
    TvrSeriesItem* item = Chart->SeriesData()->Items(0);
    EXPECT_EQ(item->DataType, dtFixedData);
    // Storing fixed data must clear both links, though a data set and a band were each chosen on
    // the way.
    EXPECT_EQ(item->DataSet(), nullptr);
    EXPECT_EQ(item->DataBand(), nullptr);
    EXPECT_EQ(item->Source[0], "vrDM.\"F_code\"");
    EXPECT_EQ(item->Source[1], "12;13");
}

// The first series is bound to a data set and the second to a band, so both branches of storing
// and loading are covered. The third value box is left alone on purpose and must be stored as an
// empty source.
TEST_F(ChartEditorTest, EveryFieldOfTheBindingIsStoredAndLoaded) {
    Chart->AddSeries(csBar);
    Chart->AddSeries(csLine);
    EXPECT_TRUE(Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        f.DatasetsCB->ChooseListEntry(f.DatasetsCB->Items()->IndexOf("vrDM"));
        Type(f.Values1CB, "vrDM.\"F_code\"");
        Type(f.Values2CB, "vrDM.\"F_buildArea\"");
        Type(f.Values4CB, "clRed");
        f.SortCB->ChooseListEntry(2);
        f.TopNE->SetText("10");
        f.TopNCaptionE->SetText("Other");
        f.XTypeCB->ChooseListEntry(1);
        // Selecting another series stores the first one's controls; OK stores the second's.
        Select(f, 2);
        f.BandSourceRB->SetChecked(true);
        f.DatabandsCB->ChooseListEntry(0);
        Type(f.Values2CB, "[Total]");
        // One step up from the initial 0 gives the TopN of 1 expected below.
        f.UpDown1->Click(btNext);
        f.OkB->Click();
        return mrNone;
    }));
    TvrSeriesItem* a = Chart->SeriesData()->Items(0);
    EXPECT_EQ(a->DataType, dtDBData);
    EXPECT_EQ(a->DataSet(), vrDM);
    EXPECT_EQ(a->DataBand(), nullptr);
    EXPECT_EQ(a->Source[0], "vrDM.\"F_code\"");
    EXPECT_EQ(a->Source[1], "vrDM.\"F_buildArea\"");
    EXPECT_EQ(a->Source[2], "");
    EXPECT_EQ(a->Source[3], "clRed");
    EXPECT_EQ(a->SortOrder, soDescending);
    EXPECT_EQ(a->TopN, 10);
    EXPECT_EQ(a->TopNCaption, "Other");
    EXPECT_EQ(a->XType, xtNumber);
    TvrSeriesItem* b = Chart->SeriesData()->Items(1);
    EXPECT_EQ(b->DataType, dtBandData);
    EXPECT_EQ(b->DataBand(), Band);
    // Only the link that fits the data type is set: the first series has a data set and no band,
    // the second a band and no data set.
    EXPECT_EQ(b->DataSet(), nullptr);
    EXPECT_EQ(b->Source[1], "[Total]");
    EXPECT_EQ(b->TopN, 1);

    // Opened again, the controls show what was stored.
    Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        EXPECT_EQ(f.DatasetsCB->Text(), "vrDM");
        EXPECT_FALSE(Entries(f.Values2CB).empty());
        EXPECT_EQ(f.Values2CB->Text(), "vrDM.\"F_buildArea\"");
        EXPECT_EQ(f.SortCB->ItemIndex(), 2);
        EXPECT_EQ(f.TopNE->Text(), "10");
        EXPECT_EQ(f.TopNCaptionE->Text(), "Other");
        EXPECT_EQ(f.XTypeCB->ItemIndex(), 1);
        // Filling the controls from a stored binding must not count as an edit by the user.
        EXPECT_FALSE(f.BindingModified());
        Select(f, 2);
        EXPECT_TRUE(f.BandSourceRB->Checked());
        EXPECT_EQ(f.DatabandsCB->Text(), "MasterData1");
        EXPECT_FALSE(Entries(f.Values1CB).empty());
        return mrCancel;
    });
}

// Switching series stores what was typed, while deleting a series throws it away. The deleted one
// is in the middle, so a binding stored too late would land on the series that moved into its
// place.
TEST_F(ChartEditorTest, EditsSurviveASwitchButNotADeletion) {
    Chart->AddSeries(csBar);
    Chart->AddSeries(csLine);
    Chart->AddSeries(csPie);
    EXPECT_TRUE(Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        Type(f.Values1CB, "kept");
        Select(f, 2);
        EXPECT_EQ(f.Values1CB->Text(), "");
        Type(f.Values1CB, "lost");
        f.DeleteB->Click();
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 0));
        EXPECT_EQ(f.CurrentBinding(), nullptr);
        // The chart's node and the two series that remain.
        EXPECT_EQ(f.ChartTree->Items()->Count(), 3);
        // The pie moves from node 3 to node 2 but keeps its name; series are not renumbered.
        EXPECT_EQ(Node(f, 2)->Text(), "Pie - Series3");
        Select(f, 1);
        EXPECT_EQ(f.Values1CB->Text(), "kept");
        return mrOk;
    }));
    ASSERT_EQ(Chart->Chart()->SeriesCount(), 2);
    ASSERT_EQ(Chart->SeriesData()->Count(), 2);
    EXPECT_EQ(Chart->SeriesData()->Items(0)->Source[0], "kept");
    // The second binding is now the pie's. Finding "lost" here would mean the deleted series'
    // pending text had been stored at its old position.
    EXPECT_EQ(Chart->SeriesData()->Items(1)->Source[0], "");
    EXPECT_EQ(Chart->Chart()->Series(1)->Kind(), ckPie);
}

// A binding may point to a band or data set that the designer does not list. The window must then
// select nothing in place of a wrong entry, and still show the stored value texts.
TEST_F(ChartEditorTest, ANameTheListLacksLeavesItUnselectedAndTheListsEmpty) {
    Chart->AddSeries(csBar);
    Chart->AddSeries(csBar);
    auto* otherBand = new TvrDataBand(Page); // not among the designer's objects
    otherBand->SetName("MasterData2");
    otherBand->SetDataSet(vrDM);
    Chart->SeriesData()->Items(0)->DataType = dtBandData;
    Chart->SeriesData()->Items(0)->SetDataBand(otherBand);
    Chart->SeriesData()->Items(0)->Source[0] = "x";
    // A data set the report's list lacks: its alias names no entry.
    TvrDBDataset outside(&Module);
    outside.SetName("Outside");
    outside.SetDataSet(Houses.get());
    Chart->SeriesData()->Items(1)->SetDataSet(&outside);
    Chart->SeriesData()->Items(1)->Source[1] = "y";
    Edit([&](TvrChartEditorForm& f) {
        // Node 1 shows the series bound to the unlisted band and node 2 the one bound to the
        // unlisted data set.
        Select(f, 1);
        EXPECT_EQ(f.DatabandsCB->ItemIndex(), -1);
        for (TComboBox* box : f.ValueBoxes())
            EXPECT_TRUE(Entries(box).empty());
        EXPECT_EQ(f.Values1CB->Text(), "x");
        Select(f, 2);
        EXPECT_EQ(f.DatasetsCB->ItemIndex(), -1);
        EXPECT_EQ(f.DatabandsCB->ItemIndex(), -1);
        for (TComboBox* box : f.ValueBoxes())
            EXPECT_TRUE(Entries(box).empty());
        EXPECT_EQ(f.Values2CB->Text(), "y");
        return mrCancel;
    });
    // The data set is a local variable and is destroyed before the fixture's chart, so the link is
    // cut while both still exist.
    Chart->SeriesData()->Items(1)->SetDataSet(nullptr);
}

// A series, its binding and its tree node are held separately and must move together. The caption
// "pie" marks the binding, so it can be recognised wherever the series goes.
TEST_F(ChartEditorTest, SeriesMoveWithBindingAndNodeAndStopAtTheEnds) {
    Chart->AddSeries(csBar);
    Chart->AddSeries(csPie);
    Chart->AddSeries(csLine);
    Chart->SeriesData()->Items(1)->TopNCaption = "pie";
    EXPECT_TRUE(Edit([&](TvrChartEditorForm& f) {
        Select(f, 1);
        EXPECT_FALSE(f.UPB->Enabled());
        EXPECT_TRUE(f.DownB->Enabled());
        Select(f, 3);
        EXPECT_TRUE(f.UPB->Enabled());
        EXPECT_FALSE(f.DownB->Enabled());
        Select(f, 2);
        // The pie goes from node 2 to node 1 and the bar takes node 2. The selection follows the
        // moved series, so the next click moves the pie again and not the bar.
        f.UPB->Click();
        EXPECT_EQ(Node(f, 1)->Text(), "Pie - Series2");
        EXPECT_EQ(Node(f, 2)->Text(), "Bar - Series1");
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 1));
        EXPECT_EQ(f.TopNCaptionE->Text(), "pie");
        EXPECT_FALSE(f.UPB->Enabled());
        // Two steps take the pie from node 1 over node 2 to node 3, the last place, which gives
        // the final order of bar, line and pie.
        f.DownB->Click();
        f.DownB->Click();
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 3));
        EXPECT_EQ(Node(f, 3)->Text(), "Pie - Series2");
        EXPECT_FALSE(f.DownB->Enabled());
        f.DownB->Click(); // at the end: nothing
        EXPECT_EQ(Node(f, 3)->Text(), "Pie - Series2");
        // A pending TopN that is no number keeps the series where it is.
        f.TopNE->SetText("x");
        // The answer is queued before the click because the message opens during it.
        User.Answer(mrOk);
        f.UPB->Click();
        EXPECT_EQ(Node(f, 3)->Text(), "Pie - Series2");
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 3));
        // A valid number is needed again, as OK would otherwise refuse to store the binding and
        // keep the window open.
        f.TopNE->SetText("0");
        return mrOk;
    }));
    const TChart* c = Chart->Chart();
    EXPECT_EQ(c->Series(0)->Kind(), ckBar);
    EXPECT_EQ(c->Series(1)->Kind(), ckLine);
    EXPECT_EQ(c->Series(2)->Kind(), ckPie);
    EXPECT_EQ(Chart->SeriesData()->Items(2)->TopNCaption, "pie");
    // The bar must not have kept the caption from the time when the two series changed places.
    EXPECT_EQ(Chart->SeriesData()->Items(0)->TopNCaption, "");
}

TEST_F(ChartEditorTest, RenamingTakesValidNamesOnly) {
    Chart->AddSeries(csBar);
    Play([&](TvrChartEditorForm& f) {
        EXPECT_FALSE(f.BeginRename()); // the chart's node
        Select(f, 1);
        // When no rename starts, the edit box is not ready for the steps that follow, so the play
        // records the failure and gives up.
        if (!f.BeginRename()) {
            ADD_FAILURE() << "no rename";
            return mrCancel;
        }
        EXPECT_TRUE(f.RenameE->Visible());
        EXPECT_EQ(f.RenameE->Text(), "Series1");
        f.RenameE->SetText("Sales");
        f.EndRename(true);
        EXPECT_EQ(Node(f, 1)->Text(), "Bar - Sales");
        if (!f.BeginRename()) {
            ADD_FAILURE() << "no rename";
            return mrCancel;
        }
        // Not a valid name: it begins with a digit and contains a space. The series must keep the
        // name it had.
        f.RenameE->SetText("1 x");
        f.EndRename(true);
        EXPECT_EQ(Node(f, 1)->Text(), "Bar - Sales");
        EXPECT_EQ(f.WorkingCopy()->Chart()->Series(0)->Name(), "Sales");
        if (!f.BeginRename()) {
            ADD_FAILURE() << "no rename";
            return mrCancel;
        }
        // A valid name this time, so only the false passed to EndRename can be the reason it is
        // dropped.
        f.RenameE->SetText("Dropped");
        f.EndRename(false);
        EXPECT_EQ(Node(f, 1)->Text(), "Bar - Sales");
        return mrOk;
    });
    User.Answer(mrOk); // the message refusing "1 x"
    EXPECT_TRUE(Run());
    EXPECT_EQ(Chart->Chart()->Series(0)->Name(), "Sales");
    bool refused = false;
    // Pos counts from 1 and gives 0 when the text is not found. The message has to quote the
    // refused name, so any other message box does not count.
    for (const TInteractionRequest& r : User.Requests())
        refused = refused || (r.Kind == TInteractionKind::MessageBox && Pos("1 x", r.Text) > 0);
    EXPECT_TRUE(refused);
}

// The other controls hold acceptable changes, yet none of them may reach the binding while TopN is
// invalid. The number therefore has to be checked before the first field is stored.
TEST_F(ChartEditorTest, ATopNThatIsNoNumberKeepsTheWindowOpenAndTheBindingUnchanged) {
    AddBarBoundToVrDM();
    int turns = 0;
    Play([&](TvrChartEditorForm& f) {
        ++turns;
        Select(f, 1);
        f.FixedDataRB->SetChecked(true);
        Type(f.Values1CB, "changed");
        f.TopNCaptionE->SetText("changed");
        f.TopNE->SetText("ten");
        f.OkB->Click();
        // No result is set, so the window stays open and the responder goes on to the second turn.
        EXPECT_EQ(f.ModalResult(), mrNone);
        // Switching series is refused as well: the selection stays.
        Select(f, 0);
        EXPECT_EQ(f.ChartTree->Selected(), Node(f, 1));
        TvrSeriesItem* item = f.WorkingCopy()->SeriesData()->Items(0);
        EXPECT_EQ(item->DataType, dtDBData);
        EXPECT_EQ(item->DataSet(), vrDM);
        EXPECT_EQ(item->Source[0], "vrDM.\"F_code\"");
        EXPECT_EQ(item->TopN, 5);
        EXPECT_EQ(item->TopNCaption, "Rest");
        // Leaves the window open, so that the next queued turn is played in the same window.
        return mrNone;
    });
    User.Answer(mrOk); // the message naming the field, on OK
    User.Answer(mrOk); // and on switching to the chart
    Play([&](TvrChartEditorForm& f) {
        ++turns;
        // Second turn: the window is still open; the user gives up.
        EXPECT_TRUE(f.BindingModified());
        return mrCancel;
    });
    EXPECT_FALSE(Run());
    // Two turns show that the window outlived the refused OK. If it had closed, the second play
    // would not have run.
    EXPECT_EQ(turns, 2);
    ASSERT_GE(User.Requests().size(), 2u);
    // The first request is the editor window, so the message raised by OK comes second. The size
    // check above keeps this index in range.
    const TInteractionRequest& message = User.Requests()[1];
    EXPECT_EQ(message.Kind, TInteractionKind::MessageBox);
    // The message must name the field by its caption and quote the text that was typed.
    EXPECT_GT(Pos("前N名的值", message.Text), 0);
    EXPECT_GT(Pos("ten", message.Text), 0);
    TvrSeriesItem* item = Chart->SeriesData()->Items(0);
    EXPECT_EQ(item->DataType, dtDBData);
    EXPECT_EQ(item->TopN, 5);
    EXPECT_EQ(item->TopNCaption, "Rest");
}

// The series buttons show pictures that say what they do, each its own: add, delete, up, down.
TEST_F(ChartEditorTest, TheSeriesButtonsShowPicturesOfTheirOwn) {
    std::vector<std::vector<TColor>> glyphs;
    std::vector<String> captions;
    Edit([&](TvrChartEditorForm& f) {
        for (TSpeedButton* b : {f.AddB, f.DeleteB, f.UPB, f.DownB}) {
            captions.push_back(b->Caption());
            std::vector<TColor> pixels;
            TBitmap* glyph = b->Glyph();
            // A button without a picture skips the loop and leaves an empty list, which the size
            // check below reports.
            for (int y = 0; glyph && y < glyph->Height(); ++y)
                for (int x = 0; x < glyph->Width(); ++x)
                    pixels.push_back(glyph->Pixel(x, y));
            glyphs.push_back(pixels);
        }
        return mrCancel;
    });
    // The count must be right before the loop reads by index.
    ASSERT_EQ(glyphs.size(), 4u);
    for (size_t i = 0; i < glyphs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(captions[i], ""); // no "+", "-" or arrows typed as text
        // The pictures are 16 by 16, which makes 256 pixels.
        ASSERT_EQ(glyphs[i].size(), 16u * 16u);
        // A picture on the button face, not an empty face.
        const auto face = static_cast<TColor>(ColorToPixelRGB(clBtnFace));
        EXPECT_GT(std::count_if(glyphs[i].begin(), glyphs[i].end(), [face](TColor c) { return c != face; }),
                  16);
        // Each picture is compared with those before it, so every one of the six pairs is checked
        // once.
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(glyphs[i], glyphs[j]) << j;
    }
}
