// The prepared-pages store: aliases, pages as differences, page editing, logical page numbers and
// the page cache.
#include "vrPreviewPagesFixture.h"

#include "report/vrClassObjects.h"
#include "report/vrClassOptions.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

// Each TEST_F gets a new object of this type, so no report, store or page survives from one test
// to the next. TPreparedFixture is a separate base because some tests below also create it on its
// own, as a second report beside this one.
struct PreviewPages : ::testing::Test, TPreparedFixture {};

// The dictionary takes the prefix and returns it with a number that is not taken. The number need
// not be the lowest free one: with only "m2" taken the answer is "m3", although "m1" is free.
TEST(Dictionary, AliasesAreTheFirstFreeNumberAfterHalving) {
    struct TCase {
        std::vector<String> taken;
        String expected;
    };
    const std::vector<TCase> cases = {
        {{}, "m1"},
        {{"m1"}, "m2"},
        {{"m1", "m2"}, "m3"},
        {{"m1", "m2", "m3", "m4", "m5"}, "m6"},
        // Sparse: the halving stops at the first taken number and walks up from it.
        {{"m1", "m39"}, "m40"},
        {{"m2"}, "m3"},
        {{"M1"}, "m2"}, // aliases are compared without regard to case
    };
    for (const TCase& c : cases) {
        // A new dictionary per case, so that aliases taken by one case cannot shift the numbers of
        // the next.
        TvrDictionary d;
        for (const String& a : c.taken) d.Add(a, "Page0." + a, nullptr);
        EXPECT_EQ(d.CreateUniqueName("m"), c.expected);
    }
    // A run without gaps: 700 calls take m1 to m700, so the next free name is m701. Reading M700
    // back as Memo700 shows that the numbers were handed out in call order and that lookup ignores
    // case as well.
    TvrDictionary dense;
    for (int i = 1; i <= 700; ++i) dense.AddUnique("m", "Page0.Memo" + IntToStr(i), nullptr);
    EXPECT_EQ(dense.CreateUniqueName("m"), "m701");
    EXPECT_EQ(dense.GetSourceName("M700"), "Page0.Memo700");
    // An unknown alias is an ordinary result, an empty name or a null object, so callers have to
    // test for it.
    EXPECT_EQ(dense.GetSourceName("x1"), "");
    EXPECT_EQ(dense.GetObject("x1"), nullptr);
}

// Registration links both ways: the original receives its alias, and the dictionary holds a copy
// whose SourceObject is the original while the original's SourceObject is that copy. The copy's
// DataField is blank.
TEST_F(PreviewPages, SourcePageRegistrationGivesAliasesAndDropsTheDataBinding) {
    Pages->RegisterSourcePage(Page);
    EXPECT_EQ(Band->PreparedAlias, "b1");
    EXPECT_EQ(Memo1->PreparedAlias, "m1");
    EXPECT_EQ(Memo2->PreparedAlias, "m2");
    auto* copy = dynamic_cast<TvrMemoTestView*>(Pages->Dictionary()->GetObject("m1"));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SourceObject, Memo1);
    EXPECT_EQ(Memo1->SourceObject, copy);
    EXPECT_EQ(copy->DataField, "");
    EXPECT_EQ(Pages->Dictionary()->GetSourceName("m2"), "Page0.Memo2");
    // Generic-diff objects are rebuilt from the class name alone; others from their full text.
    EXPECT_EQ(Pages->BaseText(copy), "TvrMemoTestView");
    // rfind with position 0 can match only at the start, so this is a "begins with" test. The
    // trailing space shows that attributes follow the class name.
    EXPECT_EQ(Pages->BaseText(Pages->Dictionary()->GetObject("b1")).rfind("TBandTestView ", 0), 0u);
    // An object created after its page was registered can still join the dictionary. It continues
    // the numbering of its prefix, so after m1 and m2 it becomes m3.
    auto* m3 = new TvrMemoTestView(Band);
    Pages->RegisterRuntimeObject(m3);
    EXPECT_EQ(m3->PreparedAlias, "m3");
}

// The same band is written twice, once with FinalPass off and once with it on, and the two page
// items are compared. Children are read by position: 0 is Memo1 and 2 is Own1, the object added
// here.
TEST_F(PreviewPages, PassesRecordTheBaseDifferenceOrTheObjectsOwnDifference) {
    // Created before RegisterSourcePage so that it is registered along with the page and gets its
    // alias there.
    auto* own = new TvrOwnDiffTestView(Band);
    own->SetName("Own1");
    Pages->RegisterSourcePage(Page);
    EXPECT_EQ(own->PreparedAlias, "o1"); // "OwnDiffTest" less "Tvr" and "View"
    Engine->FinalPass = false;
    AddPage(50, "First pass");
    TvrXMLItem* band = Pages->PageItem(0)->GetItem(0);
    EXPECT_EQ(band->Name, "b1");
    EXPECT_EQ(band->AttrText, "t=\"50\"");
    EXPECT_EQ(band->GetItem(0)->AttrText, ""); // the text is not part of the base difference
    Engine->FinalPass = true;
    // With apAdd the second pass goes to a page of its own, so page 0 keeps the first-pass output
    // and both can be checked side by side.
    Pages->AddPageAction = TvrPreviewPages::apAdd;
    AddPage(50, "Final");
    EXPECT_NE(Pages->PageItem(1)->GetItem(0)->GetItem(0)->AttrText.find("Final"), String::npos);
    EXPECT_EQ(band->GetItem(2)->AttrText, ""); // not final: the base difference only
    EXPECT_EQ(Pages->PageItem(1)->GetItem(0)->GetItem(2)->AttrText, "own=\"0\""); // final: its own Diff
    // The item name is the alias of the source page, not the index of the prepared page: prepared
    // page 1 is also named page0.
    EXPECT_EQ(Pages->PageItem(1)->Name, "page0");
}

// Rebuilding joins two sources: Left values and names come from the registered objects, while the
// memo text comes from what was recorded for that page, here "Row 2" for index 2.
TEST_F(PreviewPages, RebuiltPagesCarryTheRecordedDifferences) {
    Build(3);
    TvrComponent* page = Pages->GetPreparedPage(2);
    ASSERT_NE(page, nullptr);
    EXPECT_STREQ(page->ClassName().c_str(), "TPPTestPage");
    ASSERT_EQ(page->Children().size(), 1u);
    TvrComponent* band = page->Children()[0];
    ASSERT_EQ(band->Children().size(), 2u);
    auto* memo = dynamic_cast<TvrMemoTestView*>(band->Children()[0]);
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Name(), "Memo1");
    EXPECT_EQ(memo->Memo, "Row 2");
    EXPECT_EQ(memo->Left(), 10);
    EXPECT_EQ(band->Children()[1]->Left(), 200);
    EXPECT_EQ(Pages->GetPreparedPageSize(0).X, 794);
    // An index past the end is tolerated: the size comes back as zero and the page as null, and an
    // empty store answers the same way for page 0.
    EXPECT_EQ(Pages->GetPreparedPageSize(5).X, 0);
    EXPECT_EQ(Pages->GetPreparedPage(9), nullptr);
    TvrPreviewPages empty(&Report);
    EXPECT_EQ(empty.GetPreparedPage(0), nullptr);
}

TEST_F(PreviewPages, InvisibleAndUncopiedObjectsAreNotWritten) {
    Pages->RegisterSourcePage(Page);
    // Hidden after registration, so visibility counts at the moment the band is written. Memo2 has
    // its alias but leaves no item, and the band has one child instead of two.
    Memo2->SetVisible(false);
    AddPage(20, "x");
    EXPECT_EQ(Pages->PageItem(0)->GetItem(0)->ItemCount(), 1);
}

// The answer concerns the current page only: it turns true once the band is added and false again
// as soon as another page is started.
TEST_F(PreviewPages, HasBandOnPageKeepsASecondCopyOff) {
    Pages->RegisterSourcePage(Page);
    Pages->StartPreparedPage(Page);
    EXPECT_FALSE(Pages->HasBandOnPage(Band));
    Pages->AddBandToPage(Band);
    EXPECT_TRUE(Pages->HasBandOnPage(Band));
    Pages->StartPreparedPage(Page);
    EXPECT_FALSE(Pages->HasBandOnPage(Band));
}

// A report page with the bands whose kind decides what HasBandOnPage and LastBandBottom see.
struct BandKinds : PreviewPages {
    TvrReportPage* KindsPage = nullptr;
    // Lets the case tables below name bands by text instead of by pointer.
    std::map<String, TvrBand*> Bands;
    void SetUp() override {
        KindsPage = new TvrReportPage(&Report);
        KindsPage->SetName("Kinds");
        // Every band is 300 wide, and its bottom is top plus height: 150 for MasterData1, 250 for
        // MasterData2, 30 for the page header, 940 for PageFooter1 and 1000 for the overlay.
        const auto add = [&](TvrBand* band, const String& name, Extended left, Extended top,
                             Extended height) {
            band->SetName(name);
            band->SetBounds(left, top, 300, height);
            Bands[name] = band;
        };
        add(new TvrPageFooter(KindsPage), "PageFooter1", 0, 900, 40);
        add(new TvrPageFooter(KindsPage), "PageFooter2", 0, 950, 40);
        add(new TvrColumnFooter(KindsPage), "ColumnFooter1", 0, 800, 20);
        add(new TvrColumnFooter(KindsPage), "ColumnFooter2", 0, 820, 20);
        add(new TvrMasterData(KindsPage), "MasterData1", 0, 100, 50);
        add(new TvrMasterData(KindsPage), "MasterData2", 300, 200, 50);
        add(new TvrPageHeader(KindsPage), "PageHeader1", 0, 0, 30);
        add(new TvrOverlay(KindsPage), "Overlay1", 0, 0, 1000);
        // Registered last, after all the bands exist, so that each of them is in the dictionary
        // before a test writes it.
        Pages->RegisterSourcePage(KindsPage);
    }
    // Opens a new page at every call, so a test can call it repeatedly and bands placed earlier no
    // longer count.
    void Start() {
        Pages->AddPageAction = TvrPreviewPages::apAdd;
        Pages->StartPreparedPage(KindsPage);
    }
};

// Page footers and column footers are matched by kind: with PageFooter1 placed, PageFooter2 counts
// as present too. Other bands are matched one by one, so MasterData1 does not stand for
// MasterData2. The two footer kinds do not stand for each other.
TEST_F(BandKinds, ASecondPageOrColumnFooterIsKeptOffThePage) {
    struct TCase {
        const char* placed;
        const char* asked;
        bool onPage;
    };
    const TCase cases[] = {
        {"PageFooter1", "PageFooter2", true},    {"ColumnFooter1", "ColumnFooter2", true},
        {"PageFooter1", "ColumnFooter1", false}, {"MasterData1", "MasterData2", false},
        {"MasterData1", "MasterData1", true},    {"PageHeader1", "PageFooter1", false},
    };
    for (const TCase& c : cases) {
        Start();
        Pages->AddBandToPage(Bands[c.placed]);
        EXPECT_EQ(Pages->HasBandOnPage(Bands[c.asked]), c.onPage) << c.placed << " / " << c.asked;
    }
}

// The footer at 940 and the overlay at 1000 reach lower than any other band, so either of them
// would change the result if it were counted.
TEST_F(BandKinds, TheLastBandBottomLeavesOutFootersAndOverlays) {
    Start();
    for (const char* name : {"PageHeader1", "MasterData1", "MasterData2", "PageFooter1", "Overlay1"})
        Pages->AddBandToPage(Bands[name]);
    struct TCase {
        Extended x, bottom;
    };
    // Any left: all bands but the footer and overlay; a left of 300: that column's bands and the
    // page header; a left where nothing starts: the page header alone.
    for (const TCase& c : {TCase{0, 250}, TCase{300, 250}, TCase{500, 30}})
        EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(c.x)), static_cast<double>(c.bottom))
            << static_cast<double>(c.x);
    // The same query without a page header. Nothing starts at 300, so the result falls to 0, while
    // an x of 0 applies no column filter and finds 100 + 50 = 150.
    Start();
    Pages->AddBandToPage(Bands["MasterData1"]);
    EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(300)), 0.0);
    EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(0)), 150.0);
}

// A band is cut from one page and pasted on the next. LastBandBottom is checked after each step
// because it has to follow the items that are really on the page.
TEST_F(PreviewPages, CutAndPasteShiftTheObjects) {
    Pages->RegisterSourcePage(Page);
    Pages->StartPreparedPage(Page);
    Band->SetTop(100);
    Pages->AddBandToPage(Band);
    // The position is the number of items on the page, here 1. Taken before the second band is
    // added, it marks that band as the first one to cut.
    const Integer pos = Pages->CurrentPosition();
    Band->SetLeft(5);
    Band->SetTop(140);
    Pages->AddBandToPage(Band);
    EXPECT_EQ(Pages->CurrentPosition(), 2);
    Pages->CutFromPosition(pos);
    EXPECT_EQ(Pages->CurrentPosition(), 1);
    // The bottom is worked out again after the cut: the remaining band starts at 100 and is 40
    // high, giving 140 rather than the 180 of the band that was removed.
    EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(0)), 140.0);
    Pages->StartPreparedPage(Page);
    Pages->PasteCutObjects(0, 30);
    TvrXMLItem* moved = Pages->PageItem(1)->GetItem(0);
    // The cut band was recorded at left 5 and top 140. Pasting at (0, 30) moves it there, and its
    // bottom becomes 30 + 40 = 70.
    EXPECT_EQ(moved->GetProp("l"), "0");
    EXPECT_EQ(moved->GetProp("t"), "30");
    EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(0)), 70.0);
    // With x only bands at that left count.
    EXPECT_DOUBLE_EQ(static_cast<double>(Pages->LastBandBottom(300)), 0.0);
    // The temporary item that holds the cut objects must be gone after the paste, or it would
    // remain in the document.
    EXPECT_LT(Pages->XMLDoc()->Root()->IndexOfName("cutted"), 0);
    Pages->StartPreparedPage(Page);
    EXPECT_EQ(Pages->LastBandBottom(0), 0);
}

// Each page gets a number n within its run and a total t. The total is known only when the run is
// closed, so RestartLogicalPages fills in "3" for the first three pages, while the two pages of
// the open run keep an empty t.
TEST_F(PreviewPages, LogicalPageNumbersAndTotals) {
    Build(0);
    for (int i = 0; i < 3; ++i) AddPage(20, "a");
    Pages->RestartLogicalPages(); // a new numbering run starts
    for (int i = 0; i < 2; ++i) AddPage(20, "b");
    TvrXMLItem* numbers = Pages->XMLDoc()->Root()->FindItem("logicalpagenumbers");
    ASSERT_EQ(numbers->ItemCount(), 5);
    const char* expected[][2] = {{"1", "3"}, {"2", "3"}, {"3", "3"}, {"1", ""}, {"2", ""}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(numbers->GetItem(i)->GetProp("n"), expected[i][0]) << i;
        EXPECT_EQ(numbers->GetItem(i)->GetProp("t"), expected[i][1]) << i;
    }
    // CurPage counts from zero and logical numbers from one, so index 1 is logical page 2.
    Pages->CurPage = 1;
    EXPECT_EQ(Pages->LogicalPageNumber(), 2);
    EXPECT_EQ(Pages->LogicalPageTotal(), 3);
    Pages->CurPage = 4;
    EXPECT_EQ(Pages->LogicalPageTotal(), 0); // a single pass never closes the last run
}

// Dropping a pass removes its pages and outline items but keeps the anchors and logical page
// numbers it collected, so they can still be read afterwards. On a store that was empty at the
// mark, CurPage returns to -1.
TEST_F(PreviewPages, DroppingAPassKeepsAnchorsAndPageNumbers) {
    Build(0);
    Pages->MarkPassStart();
    AddPage(20, "a");
    Pages->AddAnchor("Chapter");
    Pages->PagesOutline()->AddItem("Item", 5);
    AddPage(20, "b");
    Pages->DropPassOutput();
    TvrXMLItem* root = Pages->XMLDoc()->Root();
    EXPECT_EQ(Pages->GetPageCount(), 0);
    EXPECT_EQ(root->FindItem("outline")->ItemCount(), 0);
    EXPECT_EQ(root->FindItem("anchors")->ItemCount(), 1);
    EXPECT_EQ(root->FindItem("logicalpagenumbers")->ItemCount(), 2);
    EXPECT_EQ(Pages->CurPage, -1);

    // A mark on a filled store keeps what came before it.
    Build(1);
    Pages->PagesOutline()->AddItem("Kept", 0);
    // AddItem makes the new item the current level, so without this step "Dropped" would be nested
    // under "Kept" and the count at the root could not show whether it had been removed.
    Pages->PagesOutline()->LevelRoot();
    Pages->MarkPassStart();
    // Output after the mark also goes to a page that existed before it. The drop must therefore
    // shorten page 0 back to one item as well as remove the page added later.
    Band->SetTop(300);
    Pages->AddBandToPage(Band);
    Pages->PagesOutline()->AddItem("Dropped", 0);
    Pages->AddPageAction = TvrPreviewPages::apAdd;
    AddPage(20, "c");
    Pages->DropPassOutput();
    EXPECT_EQ(Pages->GetPageCount(), 1);
    EXPECT_EQ(Pages->PageItem(0)->ItemCount(), 1);
    EXPECT_EQ(Pages->XMLDoc()->Root()->FindItem("outline")->ItemCount(), 1);
    EXPECT_EQ(Pages->CurPage, 0);
}

// The sizes are passed height first, in pixels at 96 per inch, and stored in millimetres with two
// decimals: 1000 * 25.4 / 96 = 264.58 for the height and 800 * 25.4 / 96 = 211.67 for the width.
TEST_F(PreviewPages, SourcePageSizeOfAnEndlessPage) {
    Pages->RegisterSourcePage(Page);
    Pages->SetSourcePageSize(Page, 1000, 800);
    const String text = Pages->BaseText(Pages->SourcePages()[0]);
    EXPECT_NE(text.find("PaperSize=\"256\""), String::npos) << text;
    EXPECT_NE(text.find("PaperWidth=\"211.67\""), String::npos) << text;
    EXPECT_NE(text.find("PaperHeight=\"264.58\""), String::npos) << text;
    // The live copy has to change together with its stored text, since both describe the same
    // source page.
    auto* copy = static_cast<TPPTestPage*>(Pages->SourcePages()[0]);
    EXPECT_EQ(copy->PaperSize, 256);
    // A second call replaces the earlier size, and the text is written anew: 755.906 pixels are
    // 200 mm, without trailing zeros.
    Pages->SetSourcePageSize(Page, 377.953, 755.906);
    EXPECT_NE(Pages->BaseText(copy).find("PaperWidth=\"200\""), String::npos);
}

TEST_F(PreviewPages, InsertRemoveReplaceAndAppend) {
    Build(3);
    Pages->InsertBlankPage(1);
    EXPECT_EQ(Pages->GetPageCount(), 4);
    EXPECT_EQ(Pages->PageItem(1)->ItemCount(), 0);
    Pages->RemovePage(1);
    EXPECT_EQ(Pages->GetPageCount(), 3);
    TvrComponent* page = Pages->GetPreparedPage(0);
    static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo = "Changed";
    // The edited page is written back under its class name instead of the alias page0, and the
    // cache is emptied. Later reads must fetch the page again, as the next lines do, rather than
    // go on using the old pointer.
    Pages->ReplacePage(0, page);
    EXPECT_EQ(Pages->PagesInCacheCount(), 0);
    EXPECT_EQ(Pages->PageItem(0)->Name, "TPPTestPage");
    TvrComponent* again = Pages->GetPreparedPage(0);
    EXPECT_EQ(static_cast<TvrMemoTestView*>(again->Children()[0]->Children()[0])->Memo, "Changed");

    // Built by the same fixture, so both reports use the same aliases, such as b1 and m1. The
    // appended pages must still rebuild with their own contents.
    TPreparedFixture other;
    other.Build(2);
    other.Pages->AddAnchor("Other");
    other.Pages->PagesOutline()->AddItem("Chapter", 7);
    // Added without LevelRoot in between, so "Section" becomes a child of "Chapter". That is why
    // it is read below after EnterChild(0).
    other.Pages->PagesOutline()->AddItem("Section", 8);
    Pages->AppendReport(&other.Report);
    EXPECT_EQ(Pages->GetPageCount(), 5);
    EXPECT_EQ(Pages->GetAnchorPage("Other"), 5); // page 1 of the other report, after three pages
    TvrOutline* outline = Pages->PagesOutline();
    outline->LevelRoot();
    String text;
    // Starting at -1, a value none of the checks expect, shows whether ReadChild really filled
    // them in.
    Integer pg = -1, top = -1;
    outline->EnterChild(0);
    outline->ReadChild(0, text, pg, top);
    EXPECT_EQ(text, "Section");
    // Outline pages count from zero: index 1 in the other report plus the three pages already here
    // gives 4. The anchor for the same page gives 5 because anchor pages count from one. The top
    // position is carried over unchanged.
    EXPECT_EQ(pg, 4);
    EXPECT_EQ(top, 8);
    TvrComponent* appended = Pages->GetPreparedPage(4);
    EXPECT_EQ(static_cast<TvrMemoTestView*>(appended->Children()[0]->Children()[0])->Memo, "Row 1");

    TPreparedFixture single;
    single.Build(1);
    single.Pages->RemovePage(0); // the last page stays
    EXPECT_EQ(single.Pages->GetPageCount(), 1);
}

// Packing must be invisible to readers: the saved file, the rebuilt pages and further writing have
// to behave as they do for unpacked pages.
TEST_F(PreviewPages, FinishedPagesArePackedAndReadTheSame) {
    Build(6);
    TStringStream unpackedFile;
    {
        TPreparedFixture plain; // the same pages, every one unpacked
        plain.Build(6);
        // Called for its side effect: asking for the item count unpacks the page. For the same
        // reason the checks on packed pages below use IsPacked and not ItemCount.
        for (int i = 0; i < 6; ++i) plain.Pages->PageItem(i)->ItemCount();
        plain.Pages->WriteToStream(unpackedFile);
    }
    // Pages two and more before the newest one are packed while the run goes on.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Pages->PageItem(i)->IsPacked(), i < 4) << i;
    Pages->EndRunCleanup();
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Pages->PageItem(i)->IsPacked()) << i;

    TStringStream packedFile;
    Pages->WriteToStream(packedFile);
    // The whole output is compared, so packing may not change even the order or spacing of what is
    // saved.
    EXPECT_EQ(packedFile.DataString(), unpackedFile.DataString());
    for (int i = 0; i < 6; ++i) {
        TvrComponent* page = Pages->GetPreparedPage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo, "Row " + IntToStr(i));
        EXPECT_EQ(page->Children()[0]->Top(), 20);
        EXPECT_TRUE(Pages->PageItem(i)->IsPacked()) << i; // rebuilding leaves the page packed
    }

    // The engine going back to a packed page writes on as before.
    Pages->CurPage = 1;
    EXPECT_EQ(Pages->CurrentPosition(), 1);
    Pages->AddBandToPage(Band);
    EXPECT_EQ(Pages->PageItem(1)->ItemCount(), 2);
    EXPECT_EQ(Pages->PageItem(1)->GetItem(0)->Name, "b1");
}

// The cache holds 50 pages. Reading 0 to 59 in order pushes out the ten read longest ago, 0 to 9.
TEST_F(PreviewPages, PageCacheKeepsTheMostRecentPages) {
    Build(60);
    for (int i = 0; i < 60; ++i) ASSERT_NE(Pages->GetPreparedPage(i), nullptr);
    EXPECT_EQ(Pages->PagesInCacheCount(), 50);
    for (int i = 0; i < 10; ++i) EXPECT_FALSE(Pages->PageInCache(i)) << i;
    for (int i = 10; i < 60; ++i) EXPECT_TRUE(Pages->PageInCache(i)) << i;
    // A cached page is served again without rebuilding.
    TvrComponent* p = Pages->GetPreparedPage(30);
    EXPECT_EQ(Pages->GetPreparedPage(30), p);
    // While the engine runs the cache is not looked up.
    Engine->Running = true;
    // A different pointer for the same index shows that the page was built anew although page 30
    // is in the cache.
    EXPECT_NE(Pages->GetPreparedPage(30), p);
    Engine->Running = false;
}

TEST_F(PreviewPages, FileCacheSwapsPagesOutAndBringsThemBack) {
    // Both options are set before the first page is added, because pages are swapped out while the
    // report grows.
    Report.EngineOptions()->UseFileCache = true;
    Report.EngineOptions()->MaxMemSize = 1;
    Build(0);
    // Each page carries over 3000 characters of text, about 1.2 million in all, which is enough to
    // pass the memory limit set above.
    for (int i = 0; i < 400; ++i) AddPage(20, "Row " + IntToStr(i) + String(3000, 'x'));
    EXPECT_TRUE(Pages->PageItem(0)->IsLoaded);
    EXPECT_TRUE(Pages->PageItem(1)->IsLoaded);
    int swapped = 0;
    // Counts the pages that are not in memory, leaving out pages 0 and 1, which stay loaded. The
    // check asks only that some were swapped, not which or how many.
    for (int i = 2; i < 400; ++i) swapped += !Pages->PageItem(i)->IsLoaded;
    EXPECT_GT(swapped, 0);
    // Samples a page that stays loaded, the first one that may be swapped out, one from the middle
    // and the newest. Reading must give the full text whatever state the page is in.
    for (int i : {0, 2, 150, 399}) {
        TvrComponent* page = Pages->GetPreparedPage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo,
                  "Row " + IntToStr(i) + String(3000, 'x'));
    }
}

} // namespace
