// Prepared report files: saving and loading, the outline and anchors, and damaged files.
#include "TempDir.h"
#include "report/vrClassOptions.h"
#include "vrPreviewPagesFixture.h"

#include <gtest/gtest.h>

namespace {

// Gives each test its own report, engine and page store from TPreparedFixture, plus a folder for
// real files. Save and Load use string streams, so a prepared report can be compared and damaged
// as plain text.
struct PreparedFile : ::testing::Test, TPreparedFixture {
    String Save() {
        TStringStream s;
        Pages->WriteToStream(s);
        return s.DataString();
    }
    // The stream is a local and is gone on return, so after a partial load the store has to reach
    // its unread pages without it.
    void Load(const String& data, bool partial = false) {
        TStringStream s(data);
        Pages->ReadFromStream(s, partial);
    }
    // Changes the first match only and fails the test when there is none, so a damaged-file case
    // cannot quietly run on an undamaged file.
    static String Replace(String text, const String& from, const String& to) {
        const size_t p = text.find(from);
        EXPECT_NE(p, String::npos) << from;
        if (p != String::npos) text.replace(p, from.size(), to);
        return text;
    }
    TempDir Dir;
};

TEST_F(PreparedFile, SaveLoadAndSaveAgainGiveTheSameBytes) {
    Report.PreviewOptions()->OutlineVisible = true;
    Report.ReportOptions()->Name = "Rent <roll> & fees";
    Build(4);
    Pages->CurPage = 1;
    Pages->AddAnchor("Totals");
    Pages->PagesOutline()->AddItem("Chapter \"1\"", 12);
    const String first = Save();
    // The less-than sign, greater-than sign and ampersand must be written as the numeric
    // references 60, 62 and 38 inside attributes.
    EXPECT_NE(first.find("<TvrReport DotMatrixReport=\"0\" PreviewOptions.OutlineVisible=\"1\" "
                         "PreviewOptions.OutlineWidth=\"120\" ReportOptions.Name=\"Rent &#60;roll&#62; &#38; fees\""),
              String::npos)
        << first;
    EXPECT_NE(first.find("<b1 name=\"Page0.Band1\"/>"), String::npos);
    EXPECT_NE(first.find("<m1 name=\"Page0.Memo1\"/>"), String::npos);
    // The first page0 element after the previewpages tag must also be the first one without
    // attributes, so the opening page carries no mark.
    EXPECT_EQ(first.find("<page0", first.find("<previewpages>")), first.find("<page0>"));

    // Both options get other values first, so the checks after Load pass only if the file restored
    // them.
    Report.PreviewOptions()->OutlineVisible = false;
    Report.ReportOptions()->Name = "";
    Load(first);
    EXPECT_TRUE(Report.PreviewOptions()->OutlineVisible);
    EXPECT_EQ(Report.ReportOptions()->Name, "Rent <roll> & fees");
    EXPECT_EQ(Pages->GetPageCount(), 4);
    // CurPage was 1, counted from zero, when the anchor was added; GetAnchorPage counts from one,
    // hence 2. The lookup ignores case, and an unknown text yields page 1.
    EXPECT_EQ(Pages->GetAnchorPage("TOTALS"), 2);
    EXPECT_EQ(Pages->GetAnchorPage("unknown"), 1);
    EXPECT_EQ(Save(), first);
    TvrComponent* page = Pages->GetPreparedPage(3);
    ASSERT_NE(page, nullptr);
    // Band1 is the page's first child and Memo1 the band's first. The cast is unchecked, so it
    // holds only while a memo stays in that place.
    EXPECT_EQ(static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo, "Row 3");
}

TEST_F(PreparedFile, PagesFromTheThirdOnAreUnloadableAndAFullLoadReadsThemAll) {
    Build(4);
    const String data = Save();
    TvrXMLItem* pages = Pages->XMLDoc()->Root()->FindItem("previewpages");
    EXPECT_FALSE(pages->GetItem(1)->IsUnloadable);
    EXPECT_TRUE(pages->GetItem(2)->IsUnloadable);
    // Pages three and four, and nothing else, carry the mark.
    const size_t third = data.find("<page0 ld=\"0\">");
    ASSERT_NE(third, String::npos);
    // The tag text before the mark is six characters long, so the first mark in the whole file
    // must sit at third + 6. A mark on page one or two would give a smaller position.
    EXPECT_EQ(data.find(" ld="), third + 6);
    EXPECT_NE(data.find("<page0 ld=\"0\">", third + 1), String::npos);
    EXPECT_EQ(data.find("<page0 ld=\"0\">", data.find("<page0 ld=\"0\">", third + 1) + 1), String::npos);

    Load(data, false);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Pages->PageItem(i)->IsLoaded) << i;
    EXPECT_EQ(Pages->PageItem(3)->ItemCount(), 1);
    // After a partial load page 3 stays unread until GetPreparedPage asks for it, and that call
    // must bring back its content.
    Load(data, true);
    EXPECT_FALSE(Pages->PageItem(3)->IsLoaded);
    TvrComponent* page = Pages->GetPreparedPage(3);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo, "Row 3");
}

TEST_F(PreparedFile, LoadedPagesAreKeptPackedAndSavedAsTheyWereRead) {
    Build(4);
    for (int i = 0; i < 4; ++i) Pages->PageItem(i)->ItemCount(); // every page unpacked
    // These reference bytes come from unpacked items; the loads below must reproduce them from
    // packed or unread ones.
    const String data = Save();
    for (const bool partial : {false, true}) {
        SCOPED_TRACE(partial);
        Load(data, partial);
        for (int i = 0; i < 4; ++i) {
            // Pages left in the file are neither loaded nor packed.
            const bool inFile = partial && i >= 2;
            EXPECT_EQ(Pages->PageItem(i)->IsLoaded, !inFile) << i;
            EXPECT_EQ(Pages->PageItem(i)->IsPacked(), !inFile) << i;
        }
        // Done before the loop below rebuilds the pages, so the writer meets them still packed or
        // still in the file.
        EXPECT_EQ(Save(), data);
        for (int i = 0; i < 4; ++i) {
            TvrComponent* page = Pages->GetPreparedPage(i);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(static_cast<TvrMemoTestView*>(page->Children()[0]->Children()[0])->Memo, "Row " + IntToStr(i));
        }
    }
}

TEST_F(PreparedFile, WriteToFileKeepsTheOldFileWhenTheSaveFails) {
    Build(2);
    const String name = Dir.File("report.dp3");
    Pages->WriteToFile(name);
    const String saved = TempDir::ReadAll(name);
    EXPECT_EQ(saved, Save());
    // A second store reads the file, so the page count cannot come from pages that Pages already
    // holds.
    TPreparedFixture other;
    EXPECT_TRUE(other.Pages->ReadFromFile(name, false));
    EXPECT_EQ(other.Pages->GetPageCount(), 2);
    // The second argument picks how a missing file is reported: false gives a false result, true
    // throws.
    EXPECT_FALSE(other.Pages->ReadFromFile(Dir.File("none.dp3"), false));
    EXPECT_THROW(other.Pages->ReadFromFile(Dir.File("none.dp3"), true), Exception);
    // A save into a folder that is gone fails and leaves nothing behind.
    EXPECT_THROW(Pages->WriteToFile(Dir.File("gone/report.dp3")), Exception);
    EXPECT_EQ(TempDir::ReadAll(name), saved);
}

// AddItem makes the new item the current level, and LevelUp returns to its parent. That puts A and
// B at the root and B.1 under B.
TEST_F(PreparedFile, OutlineNestsAndAKeptBlockShiftsTheItemAfterTheMark) {
    Build(2);
    TvrOutline* outline = Pages->PagesOutline();
    Pages->CurPage = 0;
    outline->AddItem("A", 10);
    outline->LevelUp();
    TvrXMLItem* mark = outline->LastChildItem();
    outline->AddItem("B", 500);
    outline->AddItem("B.1", 520);
    outline->LevelUp();
    outline->LevelUp();
    // B follows the mark and goes from 500 to 30, a move of -470. Its child B.1 gets the same
    // move, 520 - 470 = 50, and both then read page 1.
    outline->ShiftFollowing(mark, 30);
    outline->LevelRoot();
    EXPECT_EQ(outline->ChildCount(), 2);
    String text;
    Integer page = -1, top = -1;
    outline->ReadChild(1, text, page, top);
    EXPECT_EQ(text, "B");
    EXPECT_EQ(page, 1);
    EXPECT_EQ(top, 30);
    // ReadChild counts within the current item, so B must be entered before B.1 can be read as
    // child 0.
    outline->EnterChild(1);
    outline->ReadChild(0, text, page, top);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(top, 50);
    // Nothing follows the last item: nothing moves.
    outline->LevelRoot();
    // B is the last root item and must stay at 30 instead of going to 0. A null mark is accepted
    // and moves nothing either.
    outline->ShiftFollowing(outline->LastChildItem(), 0);
    outline->ShiftFollowing(nullptr, 0);
    outline->ReadChild(1, text, page, top);
    EXPECT_EQ(top, 30);
}

TEST_F(PreparedFile, AnchorsShiftWithAKeptBlock) {
    Build(1);
    Engine->CurY = 99.6;
    Pages->AddAnchor("a");
    // Taken after "a" and before "b", so the shift touches only later anchors: "b" goes from 700
    // to 40 while "a" stays at 100.
    const Integer mark = Pages->AnchorPosition();
    Engine->CurY = 700;
    Pages->AddAnchor("b");
    Pages->AddAnchor("B");
    Pages->ShiftAnchorTops(mark, 40);
    EXPECT_EQ(Pages->FindAnchor("a")->GetProp("top"), "100");
    EXPECT_EQ(Pages->FindAnchor("b")->GetProp("top"), "40");
    EXPECT_EQ(Pages->FindAnchor("b")->GetProp("text"), "B"); // the last of equal texts
    // Build(1) made a single page, so the answer 2 shows that the shift also moved the anchor on
    // to the next page.
    EXPECT_EQ(Pages->GetAnchorPage("b"), 2);
}

// Ties go to the even neighbour, so 10.5 gives 10 but 11.5 gives 12; 12.4999 is no tie. Each pass
// adds another anchor with the same text, and FindAnchor returns the last, so each case reads its
// own top.
TEST_F(PreparedFile, AnchorTopsRoundHalvesToEven) {
    Build(1);
    const std::pair<Extended, const char*> cases[] = {{10.5, "10"}, {11.5, "12"}, {12.4999, "12"}, {0.5, "0"}};
    for (const auto& [y, top] : cases) {
        Engine->CurY = y;
        Pages->AddAnchor("a");
        EXPECT_EQ(Pages->FindAnchor("a")->GetProp("top"), top) << static_cast<double>(y);
    }
}

TEST_F(PreparedFile, PicturesAreKeptOnceAndComeBackWithTheFile) {
    // Created before RegisterSourcePage so that the registered page includes it. It is the band's
    // third child, after both memos, hence index 2 below.
    auto* view = new TvrPicTestView(Band);
    view->SetName("Picture1");
    Pages->RegisterSourcePage(Page);
    auto bmp = std::make_unique<TBitmap>(4, 3);
    view->Picture()->SetGraphic(std::move(bmp));
    // Sets ImageIndex, 1 for the first picture and 0 for none. It has to run before AddPage so
    // that the page records the right index.
    Pages->StorePicture(view);
    EXPECT_EQ(view->ImageIndex, 1);
    AddPage(20, "with picture");
    view->Picture()->SetGraphic(nullptr);
    Pages->StorePicture(view);
    EXPECT_EQ(view->ImageIndex, 0);
    Pages->AddPageAction = TvrPreviewPages::apAdd;
    AddPage(20, "without");
    const String data = Save();
    EXPECT_EQ(data.find("PropData"), String::npos); // the page holds no picture data
    Load(data);
    auto* rebuilt = dynamic_cast<TvrPicTestView*>(Pages->GetPreparedPage(0)->Children()[0]->Children()[2]);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Picture()->Width(), 4);
    rebuilt = dynamic_cast<TvrPicTestView*>(Pages->GetPreparedPage(1)->Children()[0]->Children()[2]);
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->Picture()->Graphic(), nullptr);
}

TEST_F(PreparedFile, DamagedFilesAreRejectedAndLeaveTheStoreCleared) {
    Report.PreviewOptions()->OutlineVisible = true;
    Build(3);
    Pages->CurPage = 0;
    Pages->AddAnchor("x");
    Pages->PagesOutline()->AddItem("o", 1);
    const String good = Save();
    struct TCase {
        const char* what;
        String data;
    };
    // The anchor and outline cases match the setup above: "x" on page 0 and "o" at top 1. Picture
    // data takes two hexadecimal digits to the byte, so 424 fails on its length and 42G0 on the
    // letter G.
    const std::vector<TCase> cases = {
        {"unknown source page", Replace(good, "<page0>", "<page7>")},
        {"page name without a number", Replace(good, "<page0>", "<pagex>")},
        {"unknown page class", Replace(good, "<page0>", "<TTotallyUnknown>")},
        {"dictionary page out of range", Replace(good, "name=\"Page0.Memo1\"", "name=\"Page99.Memo1\"")},
        {"dictionary page not a number", Replace(good, "name=\"Page0.Memo1\"", "name=\"PageX.Memo1\"")},
        {"dictionary entry without a dot", Replace(good, "name=\"Page0.Memo1\"", "name=\"Page0\"")},
        {"short dictionary attribute", Replace(good, "name=\"Page0.Memo1\"", "n=\"\"")},
        {"anchor page out of range", Replace(good, "text=\"x\" page=\"0\"", "text=\"x\" page=\"9\"")},
        {"outline top not a number", Replace(good, "top=\"1\"", "top=\"1x\"")},
        {"anchor without page", Replace(good, "text=\"x\" page=\"0\"", "text=\"x\"")},
        {"odd picture data", Replace(good, "<picturecache/>", "<picturecache><item stream=\"424\"/></picturecache>")},
        {"non-hexadecimal picture data",
         Replace(good, "<picturecache/>", "<picturecache><item stream=\"42G0\"/></picturecache>")},
        {"outline width not a number", Replace(good, "OutlineWidth=\"120\"", "OutlineWidth=\"wide\"")},
        {"truncated file", good.substr(0, good.size() / 2)},
        {"not a prepared report", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<other/>"},
        {"empty", ""},
    };
    for (const TCase& c : cases) {
        // Fills the store first, so the checks after the failed load prove that the old content
        // was dropped.
        Build(2);
        try {
            Load(c.data);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "Invalid file format") << c.what;
        }
        EXPECT_EQ(Pages->GetPageCount(), 0) << c.what;
        EXPECT_TRUE(Pages->SourcePages().empty()) << c.what;
        EXPECT_EQ(Pages->Dictionary()->Count(), 0) << c.what;
        EXPECT_EQ(Pages->GetPreparedPage(0), nullptr) << c.what;
    }
    // A store that has rejected files must still load a good one.
    Load(good);
    EXPECT_EQ(Pages->GetPageCount(), 3);
    // The report element sets those four properties and nothing else.
    Report.EngineOptions()->DoublePass = false;
    Load(Replace(good, "ReportOptions.Name=", "EngineOptions.DoublePass=\"1\" ReportOptions.Name="));
    EXPECT_FALSE(Report.EngineOptions()->DoublePass);
    EXPECT_TRUE(Report.PreviewOptions()->OutlineVisible);
}

} // namespace
