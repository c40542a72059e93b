// The component editors: which editor each object gets after start-up, the check items of their
// context menus, what the items change, and what a double click opens.
#include "EditDialogsFixture.h"
#include "TestDialogControl.h"
#include "gui/Bitmap.h"
#include "gui/ExtCtrls.h"
#include "gui/Menus.h"
#include "gui/Picture.h"
#include "report/designer/vrCustomEditors.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/designer/vrEditDataBand.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditGroup.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrEditSysMemo.h"
#include "report/designer/vrPropEditors.h"
#include "report/designer/vrScriptTemplates.h"
#include "report/designer/vrUnicodeMemo.h"
#include "report/vrClassBand.h"
#include "report/vrClassLine.h"
#include "report/vrClassPicture.h"
#include "report/vrClassSubreport.h"
#include "report/vrDMPClass.h"
#include "report/vrRes.h"
#include "report/vrUnicodeUtils.h"
#include "script/vs_iinterpreter.h"

#include <gtest/gtest.h>

namespace {

// The stand-in designer with the report's script as its code page; it records where the code
// page was shown.
class CodeDesigner : public EditorDesigner {
public:
    using EditorDesigner::EditorDesigner;
    // Hands out a copy, so a caller that edits the returned list does not change the report's
    // script by doing so.
    std::unique_ptr<TStringList> GetCode() override {
        auto lines = std::make_unique<TStringList>();
        lines->Assign(Report()->ReportScript()->Lines());
        return lines;
    }
    // Runs the host's own ShowCode first and then keeps the arguments, so tests can check both the
    // page left behind and the position asked for.
    void ShowCode(const TStrings* lines, Integer line, Integer column, bool focus) override {
        TvrDesignerHost::ShowCode(lines, line, column, focus);
        CodeLine = line;
        CodeColumn = column;
        CodeFocus = focus;
        ++CodeShown;
    }
    // CodeLine counts from 1, while TStrings indexes count from 0. CodeShown counts the calls, so
    // 0 proves that the code page was not brought up.
    Integer CodeLine = 0, CodeColumn = 0, CodeShown = 0;
    bool CodeFocus = false;
};

// Every test starts with the editors registered and a CodeDesigner that knows the page, the band
// and the memo. The helpers set the designer's selection first and then build an editor for its
// first object, because the editor acts on the selection and not just on the object it was made
// for.
class ComponentEditorsTest : public EditDialogsTest {
protected:
    void SetUp() override {
        EditDialogsTest::SetUp();
        // Registration runs again for each test in the process. That is harmless as long as a
        // repeated start adds no entries, which StartingTwiceAddsNothing checks.
        RegisterScriptTemplates();
        vrRegisterCustomEditors();
        auto designer = std::make_unique<CodeDesigner>(Report.get());
        // The raw pointer is taken before the move, since the local unique_ptr is empty
        // afterwards. Designer owns the object and Code gives access to the recorded fields.
        Code = designer.get();
        Designer = std::move(designer);
        Designer->DesignerObjects = {Page, Band, Memo};
        Designer->SelectPage(Page);
    }

    std::unique_ptr<TvrComponentEditor> Make(TvrComponent* c, TPopupMenu* menu = nullptr) {
        std::unique_ptr<TObject> e = ComponentEditorRegistry()->MakeComponentEditor(c, Designer.get(), menu);
        // The registry returns a plain TObject. Ownership passes to the typed pointer once the
        // cast has succeeded; when it fails, e still owns the object and frees it.
        auto* editor = dynamic_cast<TvrComponentEditor*>(e.get());
        if (!editor) return nullptr;
        e.release();
        return std::unique_ptr<TvrComponentEditor>(editor);
    }
    String EditorOf(TvrComponent* c) {
        auto e = Make(c);
        return e ? e->ClassName() : String("(none)");
    }
    // The menu of the first selected object as "caption:tag" entries.
    std::vector<String> MenuOf(std::vector<TvrComponent*> selection) {
        // The selection is set before the editor is made, because the items offered and their
        // check marks depend on it. It must not be empty, as front() is taken from it.
        Designer->DesignerSelection = selection;
        TPopupMenu menu(nullptr);
        auto e = Make(selection.front(), &menu);
        e->GetMenuItems();
        std::vector<String> items;
        for (int i = 0; i < menu.Items()->Count(); ++i) {
            TMenuItem* item = menu.Items()->Items(i);
            // A separator is listed without its tag, matching the bare "-" entries that Texts lets
            // through.
            items.push_back(item->Caption() == "-" ? String("-") : item->Caption() + ":" + std::to_string(item->Tag()));
        }
        return items;
    }
    // "key:tag" entries with the key's designer string.
    static std::vector<String> Texts(std::initializer_list<const char*> entries) {
        // Turns "mvFormat:1" into the resource string of mvFormat followed by ":1". Expected menus
        // therefore hold in whatever language the resources are loaded, while the tags stay
        // literal.
        std::vector<String> texts;
        for (String e : entries) {
            if (e == "-") {
                texts.push_back(e);
                continue;
            }
            const size_t colon = e.find(':');
            texts.push_back(GetResources().GetString(e.substr(0, colon)) + e.substr(colon));
        }
        return texts;
    }
    // The first object picks the editor, but the command runs over the whole selection. The result
    // tells whether something was changed.
    bool Execute(std::vector<TvrComponent*> selection, Integer tag, bool checked) {
        Designer->DesignerSelection = selection;
        return Make(selection.front())->Execute(tag, checked);
    }
    bool Edit(TvrComponent* c) {
        Designer->DesignerSelection = {c};
        auto e = Make(c);
        // A missing double-click editor is reported with the class name. ASSERT_TRUE cannot be
        // used here because the function returns a value.
        EXPECT_TRUE(e->HasEditor()) << c->ClassName();
        return e->Edit();
    }
    // The responder closes the next dialog with the result after the play.
    template <class F> void Next(std::function<void(F*)> play, int result = mrOk) {
        // The lambda holds copies of play and result because it runs later, when the dialog opens,
        // after Next has returned. A null play just closes the dialog, and a form of another class
        // fails the test but still gets its result, so the modal call ends.
        User.Form([play, result](TCustomForm* f) {
            auto* form = dynamic_cast<F*>(f);
            EXPECT_NE(form, nullptr);
            if (form && play) play(form);
            return result;
        });
    }

    CodeDesigner* Code = nullptr;
};

// --- registries -----------------------------------------------------------------------------------

TEST_F(ComponentEditorsTest, StartingTwiceAddsNothing) {
    // The counts are taken after SetUp has registered once, so a second registration that added
    // even one entry would show.
    const int components = ComponentEditorRegistry()->Count(), properties = PropertyEditorRegistry()->Count();
    vrRegisterCustomEditors();
    EXPECT_EQ(ComponentEditorRegistry()->Count(), components);
    EXPECT_EQ(PropertyEditorRegistry()->Count(), properties);
}

TEST_F(ComponentEditorsTest, EachObjectGetsTheEditorOfItsClassOrOfItsNearestRegisteredAncestor) {
    auto* dmpPage = new TvrDMPPage(Report.get());
    // Classes without an editor of their own show the search up the ancestors: TvrChild and
    // TvrReportSummary end at TvrBandEditor, and TvrShapeView ends at TvrViewEditor. TvrPageFooter
    // and TvrColumnFooter are bands too, but get closer matches.
    const struct {
        TvrComponent* object;
        const char* editor;
    } cases[] = {
        {new TvrMasterData(Page), "TvrDataBandEditor"},
        {new TvrDataBand6(Page), "TvrDataBandEditor"},
        {new TvrChild(Page), "TvrBandEditor"},
        {new TvrReportSummary(Page), "TvrBandEditor"},
        {new TvrGroupFooter(Page), "TvrBandEditor"},
        {new TvrPageFooter(Page), "TvrPageFooterEditor"},
        {new TvrColumnFooter(Page), "TvrColumnFooterEditor"},
        {dmpPage, "TvrPageEditor"},
        {Page, "TvrPageEditor"},
        {new TvrShapeView(Band), "TvrViewEditor"},
        {new TvrDMPMemoView(dmpPage), "TvrMemoEditor"},
        {new TvrDMPLineView(dmpPage), "TvrLineEditor"},
        {new TvrSysMemoView(Band), "TvrSysMemoEditor"},
        {new TvrSubreport(Band), "TvrSubreportEditor"},
        {new TvrTestButtonControl(Page), "TvrDialogControlEditor"},
    };
    for (const auto& c : cases) EXPECT_EQ(EditorOf(c.object), c.editor) << c.object->ClassName();
}

TEST_F(ComponentEditorsTest, PropertyRowsFindTheirEditorsAndHiddenNamesNone) {
    auto* picture = new TvrPictureView(Band);
    auto* dmpPage = new TvrDMPPage(Report.get());
    auto* dmpMemo = new TvrDMPMemoView(dmpPage);
    auto* group = new TvrGroupHeader(Page);
    auto* subreport = new TvrSubreport(Band);
    // The data page has to exist before it can be looked for among the report's children. The
    // assertion below guards the hidden-name table, which calls ClassName on it.
    Report->CheckDataPage();
    TvrDataPage* dataPage = nullptr;
    for (TvrComponent* c : Report->Children())
        if (auto* d = dynamic_cast<TvrDataPage*>(c)) dataPage = d;
    ASSERT_NE(dataPage, nullptr);
    TvrPrintOptions* print = Report->PrintOptions();
    const TvrPropertyEditorCollection* r = PropertyEditorRegistry();
    // Gives three distinct outcomes: "(none)" when no entry matches, "(hidden)" when the matching
    // entry has no editor class, and the class name otherwise. A hidden name is thus a registered
    // entry, not a missing one.
    auto editor = [r](const char* type, const TObject* obj, const char* name) -> String {
        const Integer i = r->GetEditorIndex(type, obj, name);
        if (i < 0) return "(none)";
        return r->Items(i)->EditorClass ? r->Items(i)->EditorClass->Name : String("(hidden)");
    };
    // The type alone does not settle the editor. "Extended" leads to a location, size or paper
    // editor for X or Y depending on the object and the name, and "String" gives three different
    // editors for DataField, Style and Printer.
    const struct {
        const char* type;
        const TObject* object;
        const char* name;
        const char* editor;
    } rows[] = {
        {"Extended", Memo, "Left", "TvrLocSizeXProperty"},
        {"Extended", Memo, "Top", "TvrLocSizeYProperty"},
        {"Extended", Band, "Width", "TvrLocSizeXProperty"},
        {"Extended", Band, "Height", "TvrLocSizeYProperty"},
        {"Extended", Page, "PaperWidth", "TvrPaperXProperty"},
        {"Extended", dmpPage, "PaperHeight", "TvrPaperYProperty"},
        {"Extended", Page, "LeftMargin", "TvrPaperXProperty"},
        {"Extended", Page, "RightMargin", "TvrPaperXProperty"},
        {"Extended", Page, "TopMargin", "TvrPaperYProperty"},
        {"Extended", Page, "BottomMargin", "TvrPaperYProperty"},
        {"Integer", Page, "PaperSize", "TvrPaperProperty"},
        {"TvrNotifyEvent", Memo, "OnBeforePrint", "TvrEventProperty"},
        {"Boolean", Memo, "WordWrap", "TvrBooleanProperty"},
        {"TvrFrame", Memo, "Frame", "TvrFrameProperty"},
        {"TPicture", picture, "Picture", "TvrPictureProperty"},
        {"TBitmap", Memo, "Glyph", "TvrBitmapProperty"},
        {"TvrDataSet", Band, "DataSet", "TvrDataSetProperty"},
        {"String", Memo, "DataField", "TvrDataFieldProperty"},
        {"TStrings", Band, "Lines", "TvrStringsProperty"},
        {"TWideStrings", Memo, "Memo", "TvrMemoProperty"},
        {"TWideStrings", dmpMemo, "Memo", "TvrMemoProperty"},
        {"TBrushStyle", Memo, "BrushStyle", "TvrBrushProperty"},
        {"TvrFrameStyle", Memo->Frame(), "Style", "TvrFrameStyleProperty"},
        {"TvrFormat", Memo, "DisplayFormat", "TvrDisplayFormatProperty"},
        {"TvrFormat", dmpMemo, "DisplayFormat", "TvrDisplayFormatProperty"},
        {"String", Memo, "Style", "TvrStyleProperty"},
        {"Extended", Band, "ColumnWidth", "TvrLocSizeXProperty"},
        {"Extended", Band, "ColumnGap", "TvrLocSizeXProperty"},
        {"String", print, "Printer", "TvrPrinterProperty"},
        {"Integer", print, "PrintOnSheet", "TvrPaperProperty"},
        {"Extended", Memo, "NextCrossGap", "TvrLocSizeXProperty"},
        {"Extended", print, "NextCrossGap", "TvrLocSizeXProperty"},
        {"Extended", Band, "AddWidth", "TvrLocSizeXProperty"},
        {"Extended", Page, "AddHeight", "TvrLocSizeYProperty"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(editor(row.type, row.object, row.name), row.editor) << row.name << " of " << row.object->ClassName();

    // Each string lists names for one object, separated by semicolons. The check is for "(hidden)"
    // and not "(none)", so a misspelt name here fails instead of passing unnoticed.
    const std::pair<const TObject*, const char*> hidden[] = {
        {Report.get(), "DefaultLanguage;IniFile;Name;Preview;ScriptLanguage;ScriptText;Tag;Variables;DataSetName;"
                       "DotMatrixReport;OldStyleProgress;ShowProgress;StoreInDFM;ParentReport"},
        {Report->EngineOptions(), "NewSilentMode;MaxMemSize;PrintIfEmpty;SilentMode;TempDir;UseFileCache"},
        {Report->PreviewOptions(), "AllowEdit;Buttons;DoubleBuffered;Maximized;MDIChild;Modal;ShowCaptions;Zoom;ZoomMode"},
        {Report->ReportOptions(), "CreateDate;LastChange;Compressed;Password"},
        {Page, "Bin;BinOtherPages;ColumnWidth;ColumnPositions;DataSetName;HGuides;VGuides"},
        {dmpPage, "BackPicture;Color;Font;Frame"},
        {Memo, "GroupIndex;DataSetName;FirstParaBreak;LastParaBreak"},
        {Band, "GroupIndex;Vertical;DataSetName"},
        {group, "DrillName"},
        {Memo->Font(), "Height;Pitch"},
        {Memo->Highlight(), "Active"},
        {picture, "ImageIndex"},
        {subreport, "Page"},
        {dataPage, "Left;Tag;Top;Visible"},
    };
    for (const auto& [object, names] : hidden) {
        String rest = names;
        while (!rest.empty()) {
            // For "Left;Tag" this takes "Left" and leaves "Tag". On the last name find returns
            // npos, substr then yields the whole remainder, and rest becomes empty, which ends the
            // loop.
            const size_t semi = rest.find(';');
            const String name = rest.substr(0, semi);
            rest = semi == String::npos ? String() : rest.substr(semi + 1);
            // Whatever the type, the class entry hides the name.
            EXPECT_EQ(editor("Extended", object, name.c_str()), "(hidden)") << name << " of " << object->ClassName();
        }
    }
}

// --- menus ----------------------------------------------------------------------------------------

TEST_F(ComponentEditorsTest, MenusListTheItemsOfTheirObjects) {
    auto* dmpPage = new TvrDMPPage(Report.get());
    auto* dmpMemo = new TvrDMPMemoView(dmpPage);
    auto* line = new TvrLineView(Band);
    auto* dmpLine = new TvrDMPLineView(dmpPage);
    auto* picture = new TvrPictureView(Band);
    auto* subreport = new TvrSubreport(Band);
    auto* shape = new TvrShapeView(Band);
    const auto view = {"mvShift:50", "mvShiftOver:51", "mvVisible:52", "mvPrintable:53"};
    // Appends the common view items to an object's own list. The order matters, because the menus
    // are compared entry by entry.
    auto with = [](std::initializer_list<const char*> a, std::initializer_list<const char*> b) {
        std::vector<String> all = Texts(a);
        for (const String& t : Texts(b)) all.push_back(t);
        return all;
    };
    // Tags have a meaning within one editor only: mvStretch is 40 on a memo and 1 on a line or
    // picture. The dmp variants differ by what they leave out, mvHTML for the memo and lvDiagonal
    // for the line. An empty list means that the page's menu gets no items.
    const struct {
        TvrComponent* object;
        std::vector<String> items;
    } cases[] = {
        {Memo, with({"mvFormat:1", "mvClear:2", "-", "mvAutoWidth:3", "mvWWrap:4", "mvSuppress:5", "mvHideZ:6", "mvExpr:7",
                     "mvHTML:8", "-", "mvStretch:40", "mvStretchToMax:41"},
                    view)},
        {dmpMemo, with({"mvFormat:1", "mvClear:2", "-", "mvAutoWidth:3", "mvWWrap:4", "mvSuppress:5", "mvHideZ:6",
                        "mvExpr:7", "-", "mvStretch:40", "mvStretchToMax:41"},
                       view)},
        {line, with({"lvDiagonal:0", "mvStretch:1"}, view)},
        {dmpLine, with({"mvStretch:1"}, view)},
        {picture, with({"pvAutoSize:0", "mvStretch:1", "pvCenter:2", "pvAspect:3", "-"}, view)},
        {shape, Texts(view)},
        {subreport, Texts({"srParent:0"})},
        {Page, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuOf({c.object}), c.items) << c.object->ClassName();
}

TEST_F(ComponentEditorsTest, BandMenusFollowTheBandKind) {
    using Make = TvrBand* (*)(TComponent*);
    // Commands shared by bands use tags 10 to 14, and those of a particular kind start again at 0.
    // The two ranges must not overlap, since a single Execute receives both.
    const auto all = {"mvStretch:10", "bvSplit:11", "bvKeepChild:12", "bvPrintChild:13", "bvStartPage:14"};
    const auto noStart = {"mvStretch:10", "bvSplit:11", "bvKeepChild:12", "bvPrintChild:13"};
    const auto data = {"mvStretch:10",      "bvSplit:11",          "bvKeepChild:12",   "bvPrintChild:13",
                       "bvStartPage:14",    "bvPrintIfEmpty:0",    "bvFooterAfterEach:1", "bvKeepDetail:2",
                       "bvKeepFooter:3",    "bvKeepHeader:4"};
    // The position in this table is the band kind: entry k must create a band whose BandKindIndex
    // is k. A new kind needs its row at the matching place, and the array size and the loop limit
    // changed with it.
    const struct {
        Make make;
        std::vector<String> items;
    } kinds[18] = {
        {[](TComponent* o) -> TvrBand* { return new TvrReportTitle(o); }, Texts(all)},
        {[](TComponent* o) -> TvrBand* { return new TvrReportSummary(o); }, Texts(all)},
        {[](TComponent* o) -> TvrBand* { return new TvrPageHeader(o); },
         Texts({"mvStretch:10", "bvPrintChild:13", "bvOnFirst:0"})},
        {[](TComponent* o) -> TvrBand* { return new TvrPageFooter(o); }, Texts({"bvOnFirst:0", "bvOnLast:1"})},
        {[](TComponent* o) -> TvrBand* { return new TvrHeader(o); },
         Texts({"mvStretch:10", "bvSplit:11", "bvKeepChild:12", "bvPrintChild:13", "bvStartPage:14", "bvReprint:0"})},
        {[](TComponent* o) -> TvrBand* { return new TvrFooter(o); }, Texts(noStart)},
        {[](TComponent* o) -> TvrBand* { return new TvrMasterData(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrDetailData(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrSubdetailData(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrDataBand4(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrDataBand5(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrDataBand6(o); }, Texts(data)},
        {[](TComponent* o) -> TvrBand* { return new TvrGroupHeader(o); },
         Texts({"mvStretch:10", "bvSplit:11", "bvKeepChild:12", "bvPrintChild:13", "bvStartPage:14", "bvKeepGroup:0",
                "bvReprint:1", "bvDrillDown:2", "bvResetPageNo:3"})},
        {[](TComponent* o) -> TvrBand* { return new TvrGroupFooter(o); }, Texts(noStart)},
        {[](TComponent* o) -> TvrBand* { return new TvrChild(o); }, Texts(all)},
        {[](TComponent* o) -> TvrBand* { return new TvrColumnHeader(o); }, Texts({"mvStretch:10"})},
        {[](TComponent* o) -> TvrBand* { return new TvrColumnFooter(o); }, {}},
        {[](TComponent* o) -> TvrBand* { return new TvrOverlay(o); }, {}},
    };
    for (int k = 0; k < 18; ++k) {
        TvrBand* band = kinds[k].make(Page);
        // Stops at once when table and kinds are out of step, because each later menu comparison
        // would otherwise be made against the wrong row.
        ASSERT_EQ(band->BandKindIndex(), k);
        EXPECT_EQ(MenuOf({band}), kinds[k].items) << "kind " << k;
        // Two bands selected: no band items.
        EXPECT_EQ(MenuOf({band, Band}), std::vector<String>{}) << "kind " << k;
    }

    // Vertical bands: the print-child item and, where the kind allows it, the start-page item.
    const struct {
        TvrBand* band;
        std::vector<String> items;
    } vertical[] = {
        {new TvrReportTitle(Page), Texts({"bvPrintChild:13", "bvStartPage:14"})},
        {new TvrGroupFooter(Page), Texts({"bvPrintChild:13"})},
        {new TvrMasterData(Page), Texts({"bvPrintChild:13", "bvStartPage:14", "bvPrintIfEmpty:0", "bvFooterAfterEach:1"})},
    };
    for (const auto& v : vertical) {
        // Vertical is set before MenuOf, because the items are chosen when the menu is built.
        v.band->Vertical = true;
        EXPECT_EQ(MenuOf({v.band}), v.items) << v.band->ClassName();
    }
}

TEST_F(ComponentEditorsTest, CheckMarksShowTheFirstSelectedObject) {
    auto* other = new TvrMemoView(Band);
    Memo->SetWordWrap(false);
    Memo->StretchMode = smMaxHeight;
    Memo->ShiftMode = smWhenOverlapped;
    Memo->Printable = false;
    // The second memo has word wrap and HTML tags switched on, and the first has word wrap off. If
    // the marks came from the whole selection or from its last object, those two captions would
    // appear in the list below.
    other->SetWordWrap(true);
    other->SetAllowHTMLTags(true);
    Designer->DesignerSelection = {Memo, other};
    TPopupMenu menu(nullptr);
    auto e = Make(Memo, &menu);
    e->GetMenuItems();
    std::vector<String> checked;
    for (int i = 0; i < menu.Items()->Count(); ++i)
        if (menu.Items()->Items(i)->Checked()) checked.push_back(menu.Items()->Items(i)->Caption());
    // AllowExpressions and Visible are on by default.
    EXPECT_EQ(checked, (std::vector<String>{GetResources().GetString("mvExpr"), GetResources().GetString("mvStretchToMax"),
                                            GetResources().GetString("mvShiftOver"), GetResources().GetString("mvVisible")}));

    auto* band = new TvrGroupHeader(Page);
    band->KeepChild = true;
    band->ResetPageNumbers = true;
    TPopupMenu bandMenu(nullptr);
    Designer->DesignerSelection = {band};
    auto b = Make(band, &bandMenu);
    b->GetMenuItems();
    std::vector<Integer> tags;
    for (int i = 0; i < bandMenu.Items()->Count(); ++i)
        if (bandMenu.Items()->Items(i)->Checked()) tags.push_back(bandMenu.Items()->Items(i)->Tag());
    // The tags come in menu order, not sorted: 12 is the shared keep-child command and precedes 3,
    // the group header's own command for resetting page numbers.
    EXPECT_EQ(tags, (std::vector<Integer>{12, 3}));
}

// --- commands -------------------------------------------------------------------------------------

TEST_F(ComponentEditorsTest, TextCommandsSkipObjectsThatMayNotBeModified) {
    auto* other = new TvrMemoView(Band);
    Memo->Restrictions = TvrRestrictions{rfDontModify};
    // Tag 4 is word wrap. The restricted memo is passed over and keeps its wrap, yet the command
    // returns true because the other memo did change.
    EXPECT_TRUE(Execute({Memo, other}, 4, false));
    EXPECT_TRUE(Memo->WordWrap());
    EXPECT_FALSE(other->WordWrap());

    other->Memo()->SetText(u"abc");
    Memo->Memo()->SetText(u"keep");
    EXPECT_TRUE(Execute({Memo, other}, 2, false));
    EXPECT_EQ(other->Memo()->Count(), 0);
    // Text() ends each line with CR LF, so the untouched "keep" reads back as "keep\r\n". Tag 2,
    // the clear command, emptied the unrestricted memo alone.
    EXPECT_EQ(Memo->Memo()->Text(), u"keep\r\n");
}

TEST_F(ComponentEditorsTest, ViewCommandsChangeEverySelectedView) {
    auto* shape = new TvrShapeView(Band);
    // The rows run in order on the same two objects, so each starts from the state the one before
    // left. Tags 50 and 51 share ShiftMode: switching one on replaces the other, and switching
    // either off gives smDontShift. Tag 51 is switched on a second time so that its off row has
    // something to undo.
    const struct {
        Integer tag;
        bool checked;
        std::function<bool(TvrView*)> holds;
    } cases[] = {
        {50, true, [](TvrView* v) { return v->ShiftMode == smAlways; }},
        {51, true, [](TvrView* v) { return v->ShiftMode == smWhenOverlapped; }},
        {50, false, [](TvrView* v) { return v->ShiftMode == smDontShift; }},
        {51, true, [](TvrView* v) { return v->ShiftMode == smWhenOverlapped; }},
        {51, false, [](TvrView* v) { return v->ShiftMode == smDontShift; }},
        {52, false, [](TvrView* v) { return !v->Visible(); }},
        {52, true, [](TvrView* v) { return v->Visible(); }},
        {53, false, [](TvrView* v) { return !v->Printable; }},
        {53, true, [](TvrView* v) { return v->Printable; }},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Execute({shape, Memo}, c.tag, c.checked)) << c.tag;
        EXPECT_TRUE(c.holds(shape)) << c.tag << " " << c.checked;
        EXPECT_TRUE(c.holds(Memo)) << c.tag << " " << c.checked;
    }
    // Tag 4 belongs to the memo editor. The shape's editor does not know it and reports that
    // nothing changed.
    EXPECT_FALSE(Execute({shape}, 4, true));
}

TEST_F(ComponentEditorsTest, TheDisplayFormatGoesToTheSelectionOnlyOnOk) {
    auto* other = new TvrMemoView(Band);
    Memo->DisplayFormat()->SetKind(fkNumeric);
    Memo->DisplayFormat()->SetFormatStr("%2.2f");
    // The dialog opens with the format of the first selected object. The change to "%9.9f" must
    // not reach the memo, because the dialog is cancelled.
    Next<TvrFormatEditorForm>([](TvrFormatEditorForm* d) {
        EXPECT_EQ(d->Format()->FormatStr(), "%2.2f");
        d->Format()->SetFormatStr("%9.9f");
    },
                              mrCancel);
    EXPECT_FALSE(Execute({Memo, other}, 1, true));
    EXPECT_EQ(Memo->DisplayFormat()->FormatStr(), "%2.2f");
    EXPECT_EQ(other->DisplayFormat()->Kind(), fkText);

    // The category is picked before the format, since the first entry of the format list is
    // expected to be one of that category: index 2 and then index 0 give fkDateTime with
    // "mm.dd.yyyy".
    Next<TvrFormatEditorForm>([](TvrFormatEditorForm* d) {
        d->CategoryLB->SetItemIndex(2);
        d->CategoryLB->Click();
        d->FormatLB->SetItemIndex(0);
        d->FormatLB->Click();
    });
    EXPECT_TRUE(Execute({Memo, other}, 1, true));
    // One request per command: the dialog is asked once and its format goes to both memos, not
    // once for each object.
    EXPECT_EQ(User.Requests().size(), 2u);
    for (TvrCustomMemoView* m : {static_cast<TvrCustomMemoView*>(Memo), static_cast<TvrCustomMemoView*>(other)}) {
        EXPECT_EQ(m->DisplayFormat()->Kind(), fkDateTime);
        EXPECT_EQ(m->DisplayFormat()->FormatStr(), "mm.dd.yyyy");
    }
}

TEST_F(ComponentEditorsTest, ResetPageNumbersOnStartsANewPageOffLeavesIt) {
    auto* group = new TvrGroupHeader(Page);
    // Switching the reset on also sets StartNewPage. Switching it off clears ResetPageNumbers
    // alone, so the new-page setting stays on here and, in the second round below, stays off.
    EXPECT_TRUE(Execute({group}, 3, true));
    EXPECT_TRUE(group->ResetPageNumbers);
    EXPECT_TRUE(group->StartNewPage);
    EXPECT_TRUE(Execute({group}, 3, false));
    EXPECT_FALSE(group->ResetPageNumbers);
    EXPECT_TRUE(group->StartNewPage);
    group->StartNewPage = false;
    group->ResetPageNumbers = true;
    EXPECT_TRUE(Execute({group}, 3, false));
    EXPECT_FALSE(group->StartNewPage);
}

TEST_F(ComponentEditorsTest, BandAndObjectCommandsSetTheirProperty) {
    auto* line = new TvrLineView(Band);
    auto* picture = new TvrPictureView(Band);
    auto* subreport = new TvrSubreport(Band);
    auto* footer = new TvrPageFooter(Page);
    auto* header = new TvrPageHeader(Page);
    // The same tag does different work by class: 0 is Diagonal on a line, PrintIfDetailEmpty on a
    // data band and PrintOnFirstPage on a page header. The footer's row for tag 0 also requires
    // PrintOnLastPage to be still set, so it must stay ahead of the row for tag 1, which clears
    // it.
    const struct {
        TvrComponent* object;
        Integer tag;
        bool checked;
        std::function<bool()> holds;
    } cases[] = {
        {line, 0, true, [&] { return line->Diagonal; }},
        {line, 1, true, [&] { return line->StretchMode == smMaxHeight; }},
        {line, 1, false, [&] { return line->StretchMode == smDontStretch; }},
        {picture, 1, false, [&] { return !picture->Stretched; }},
        {picture, 2, true, [&] { return picture->Center; }},
        {picture, 3, false, [&] { return !picture->KeepAspectRatio; }},
        {Band, 10, true, [&] { return Band->Stretched; }},
        {Band, 11, true, [&] { return Band->AllowSplit; }},
        {Band, 12, true, [&] { return Band->KeepChild; }},
        {Band, 13, true, [&] { return Band->PrintChildIfInvisible; }},
        {Band, 14, true, [&] { return Band->StartNewPage; }},
        {Band, 0, true, [&] { return Band->PrintIfDetailEmpty; }},
        {Band, 1, true, [&] { return Band->FooterAfterEach; }},
        {Band, 2, true, [&] { return Band->KeepTogether; }},
        {Band, 3, true, [&] { return Band->KeepFooter; }},
        {Band, 4, true, [&] { return Band->KeepHeader; }},
        {footer, 0, false, [&] { return !footer->PrintOnFirstPage && footer->PrintOnLastPage; }},
        {footer, 1, false, [&] { return !footer->PrintOnLastPage; }},
        {header, 0, false, [&] { return !header->PrintOnFirstPage; }},
        {subreport, 0, true, [&] { return subreport->PrintOnParent; }},
    };
    // Each row must both report a change and show it in the object's property, so a command that
    // returns true without doing its work fails as well.
    for (const auto& c : cases) {
        EXPECT_TRUE(Execute({c.object}, c.tag, c.checked)) << c.object->ClassName() << " " << c.tag;
        EXPECT_TRUE(c.holds()) << c.object->ClassName() << " " << c.tag;
    }
}

TEST_F(ComponentEditorsTest, NothingChangesWhenEveryObjectIsRestricted) {
    auto* line = new TvrLineView(Band);
    auto* picture = new TvrPictureView(Band);
    auto* subreport = new TvrSubreport(Band);
    auto* group = new TvrGroupHeader(Page);
    auto* footer = new TvrPageFooter(Page);
    auto* other = new TvrMemoView(Band);
    // Covers commands of several editors, among them the memo, view, line, picture, band, group
    // header, page footer and subreport ones. With all selected objects restricted, each has to
    // return false.
    const struct {
        std::vector<TvrComponent*> selection;
        Integer tag;
    } cases[] = {{{Memo, other}, 4},  {{Memo, other}, 52}, {{Memo}, 1},    {{line}, 0},      {{picture}, 1},
                 {{Band}, 10},        {{Band}, 0},         {{group}, 3},   {{footer}, 0},    {{subreport}, 0}};
    // The format dialog still asks; its OK changes nothing.
    Next<TvrFormatEditorForm>([](TvrFormatEditorForm* d) { d->FormatE->SetText("%9.9f"); });
    for (const auto& c : cases) {
        // Restrictions are set row by row and stay on, so an object that comes up in a later row
        // is already restricted.
        for (TvrComponent* o : c.selection) o->Restrictions = TvrRestrictions{rfDontModify};
        const bool wrap = Memo->WordWrap(), stretched = Band->Stretched, reset = group->ResetPageNumbers;
        // Passing the opposite of the present word wrap means that tag 4 would visibly flip the
        // memo if the restriction were ignored.
        EXPECT_FALSE(Execute(c.selection, c.tag, !wrap)) << c.selection.front()->ClassName() << " " << c.tag;
        EXPECT_EQ(Memo->WordWrap(), wrap);
        EXPECT_EQ(Band->Stretched, stretched);
        EXPECT_EQ(group->ResetPageNumbers, reset);
    }
    EXPECT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(Memo->DisplayFormat()->FormatStr(), "");
}

// --- double click ---------------------------------------------------------------------------------

TEST_F(ComponentEditorsTest, TheTextEditorTakesTheTextAndUnbindsTheField) {
    // The memo starts bound to a field, so that clearing the binding can be seen. Once free text
    // has been accepted, DataField must be empty, and the field survives as an expression inside
    // the text.
    Memo->SetDataSet(vrDM);
    Memo->DataField = "F_code";
    Memo->Memo()->SetText(u"[vrDM.\"F_code\"]");
    Next<TvrMemoEditorForm>([](TvrMemoEditorForm* d) { SetWideText(d->M, u"房号 [vrDM.\"F_code\"]"); });
    EXPECT_TRUE(Edit(Memo));
    EXPECT_EQ(Memo->Memo()->Text(), u"房号 [vrDM.\"F_code\"]\r\n");
    EXPECT_EQ(Memo->DataField, "");

    // On cancel the typed text is dropped, Edit returns false and the memo keeps the text accepted
    // before.
    Next<TvrMemoEditorForm>([](TvrMemoEditorForm* d) { SetWideText(d->M, u"other"); }, mrCancel);
    EXPECT_FALSE(Edit(Memo));
    EXPECT_EQ(Memo->Memo()->Text(), u"房号 [vrDM.\"F_code\"]\r\n");
}

TEST_F(ComponentEditorsTest, TheSystemTextEditorKeepsTheFieldAndTheUnicodeText) {
    auto* sys = new TvrSysMemoView(Band);
    sys->SetDataSet(vrDM);
    sys->DataField = "F_code";
    sys->Memo()->SetText(u"[PAGE#]");
    Next<TvrSysMemoEditorForm>([](TvrSysMemoEditorForm* d) {
        // The dialog receives the object's text with its closing line end, hence "[PAGE#]\r\n" for
        // a text set without one.
        EXPECT_EQ(d->ResultText, u"[PAGE#]\r\n");
        d->TextRB->SetChecked(true);
        // The emoji lies outside the basic plane and takes two UTF-16 units. It has to come
        // through the change from the edit box's String to the memo's wide text unharmed.
        d->TextE->SetText("第 😀 页");
    });
    EXPECT_TRUE(Edit(sys));
    EXPECT_EQ(sys->Memo()->Text(), u"第 😀 页\r\n");
    // Unlike the ordinary text editor, this one leaves DataField as it was.
    EXPECT_EQ(sys->DataField, "F_code");
}

TEST_F(ComponentEditorsTest, ThePictureEditorGivesTheObjectANewCacheIndex) {
    auto* picture = new TvrPictureView(Band);
    // The index is kept for comparison, as an accepted picture must get a new one; otherwise the
    // object would still refer to its earlier cache entry.
    const Integer before = picture->ImageIndex;
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) {
        TBitmap bmp;
        bmp.SetSize(12, 8);
        d->Image1->Picture()->SetGraphic(&bmp);
    });
    EXPECT_TRUE(Edit(picture));
    EXPECT_EQ(picture->Picture()->Width(), 12);
    EXPECT_NE(picture->ImageIndex, before);
    EXPECT_GT(picture->ImageIndex, 0);

    const Integer index = picture->ImageIndex;
    // Clearing the image in the dialog and cancelling must leave both the cache index and the
    // 12-pixel-wide picture as they were.
    Next<TvrPictureEditorForm>([](TvrPictureEditorForm* d) { d->ClearImage(); }, mrCancel);
    EXPECT_FALSE(Edit(picture));
    EXPECT_EQ(picture->ImageIndex, index);
    EXPECT_EQ(picture->Picture()->Width(), 12);
}

TEST_F(ComponentEditorsTest, ASubreportShowsItsPageAndItsPageOpensNoDialog) {
    auto* subreport = new TvrSubreport(Band);
    auto* subPage = new TvrReportPage(Report.get());
    subreport->SetPage(subPage);
    // False means that the report was not changed, not that nothing happened: the designer has
    // moved to the subreport's page. Editing that page returns false too and opens no dialog,
    // which the empty request list shows.
    EXPECT_FALSE(Edit(subreport));
    EXPECT_EQ(Designer->Page(), subPage);
    EXPECT_FALSE(Edit(subPage));
    EXPECT_TRUE(User.Requests().empty());
}

TEST_F(ComponentEditorsTest, DataBandsAndGroupHeadersOpenTheirDialogs) {
    auto* group = new TvrGroupHeader(Page);
    // Each dialog must receive the very object that was double-clicked. Edit then follows the
    // dialog's result: true on OK and false on cancel, four dialogs in all.
    Next<TvrDataBandEditorForm>([this](TvrDataBandEditorForm* d) { EXPECT_EQ(d->Band, Band); });
    EXPECT_TRUE(Edit(Band));
    Next<TvrDataBandEditorForm>(nullptr, mrCancel);
    EXPECT_FALSE(Edit(Band));
    Next<TvrGroupEditorForm>([group](TvrGroupEditorForm* d) { EXPECT_EQ(d->Band, group); });
    EXPECT_TRUE(Edit(group));
    Next<TvrGroupEditorForm>(nullptr, mrCancel);
    EXPECT_FALSE(Edit(group));
    EXPECT_EQ(User.Requests().size(), 4u);
}

TEST_F(ComponentEditorsTest, AButtonGetsItsClickHandlerOnceAndThenGoesToIt) {
    auto* dialogPage = new TvrDialogPage(Report.get());
    auto* button = new TvrTestButtonControl(dialogPage);
    // The name matters, because the handler's name is the object's name followed by the event's,
    // giving "Button1OnClick".
    button->SetName("Button1");
    Report->ScriptLanguage = "PascalScript";
    Report->ReportScript()->Lines().SetText("begin\r\n\r\nend.");

    EXPECT_TRUE(Edit(button));
    EXPECT_EQ(button->OnClick, "Button1OnClick");
    const TStrings& lines = Report->ReportScript()->Lines();
    const Integer heading = FindEventHandler(lines, "PascalScript", "Button1OnClick");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(lines.Strings(heading), "procedure Button1OnClick(Sender: TvrComponent);");
    EXPECT_EQ(Code->CodeLine, heading + 3);
    EXPECT_EQ(lines.Strings(Code->CodeLine - 1), "");
    EXPECT_EQ(Code->CodeColumn, 3);
    EXPECT_TRUE(Code->CodeFocus);
    // Going to the code leaves the designer without a selected page.
    EXPECT_EQ(Designer->Page(), nullptr);

    const String script = lines.Text();
    // The page is selected again so that the second double click has to leave it once more. The
    // handler exists by now, so Edit returns false, the script stays the same and the cursor goes
    // to column 1.
    Designer->SelectPage(dialogPage);
    EXPECT_FALSE(Edit(button));
    EXPECT_EQ(Code->CodeLine, heading + 3);
    EXPECT_EQ(Code->CodeColumn, 1);
    EXPECT_EQ(Designer->Page(), nullptr);
    EXPECT_EQ(Report->ReportScript()->Lines().Text(), script);
}

TEST_F(ComponentEditorsTest, AButtonTakesAnExistingProcedureOrGoesToLineTwoForAMissingOne) {
    auto* dialogPage = new TvrDialogPage(Report.get());
    auto* button = new TvrTestButtonControl(dialogPage);
    button->SetName("Button1");
    Report->ReportScript()->Lines().SetText(
        "procedure Button1OnClick(Sender: TvrComponent);\r\nbegin\r\n  x := 1;\r\nend;\r\n\r\nbegin\r\n\r\nend.");
    const String script = Report->ReportScript()->Lines().Text();
    // True although the script is unchanged, because the button's OnClick was filled in.
    EXPECT_TRUE(Edit(button));
    EXPECT_EQ(button->OnClick, "Button1OnClick");
    EXPECT_EQ(Code->CodeLine, 3);
    EXPECT_EQ(Code->CodeColumn, 3);
    EXPECT_EQ(Report->ReportScript()->Lines().Text(), script);

    button->OnClick = "Gone";
    EXPECT_FALSE(Edit(button));
    EXPECT_EQ(Code->CodeLine, 2);
    EXPECT_EQ(Code->CodeColumn, 1);
    EXPECT_EQ(button->OnClick, "Gone");
}

TEST_F(ComponentEditorsTest, AButtonWithoutAPlaceForItsHandlerKeepsNoName) {
    auto* dialogPage = new TvrDialogPage(Report.get());
    auto* button = new TvrTestButtonControl(dialogPage);
    button->SetName("Button1");
    Report->ScriptLanguage = "PascalScript";
    // The script has a begin but no closing "end.", so no place for the handler is found. The
    // answer queued next closes the message that reports this.
    Report->ReportScript()->Lines().SetText("begin\r\n");
    User.Answer(mrOk);
    EXPECT_FALSE(Edit(button));
    EXPECT_EQ(button->OnClick, "");
    ASSERT_EQ(User.Requests().size(), 1u);
    EXPECT_EQ(User.Requests()[0].Text, "找不到主过程");
    // After the message everything is as before: no handler name on the button, no code page shown
    // and no line added to the script.
    EXPECT_EQ(Code->CodeShown, 0);
    EXPECT_EQ(Report->ReportScript()->Lines().Text(), "begin\r\n");
}

TEST_F(ComponentEditorsTest, AButtonGetsNoHandlerWhileTheScriptIsRefused) {
    auto* dialogPage = new TvrDialogPage(Report.get());
    auto* button = new TvrTestButtonControl(dialogPage);
    button->SetName("Button1");
    Report->ReportScript()->Lines().SetText("begin\r\n\r\nend.");
    const String script = Report->ReportScript()->Lines().Text();
    // The component is not handed to the editor; it has to be alive while Edit runs for its
    // restriction to count. The refusal comes before OnClick is set, so the button does not end up
    // naming a procedure that was not written.
    TvrDesigner component(nullptr);
    component.Restrictions.Include(drDontEditReportScript);
    EXPECT_FALSE(Edit(button));
    EXPECT_EQ(button->OnClick, "");
    EXPECT_EQ(Code->CodeShown, 0);
    EXPECT_EQ(Report->ReportScript()->Lines().Text(), script);
}

} // namespace
