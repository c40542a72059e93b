// Undo and redo by snapshots, and the designer clipboard.
#include "DesignerHostFixture.h"

#include "classes/ClassRegistry.h"
#include "gui/Bitmap.h"
#include "gui/Clipbrd.h"
#include "gui/Picture.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrDMPClass.h"
#include "report/designer/vrDesgnComponent.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"

#include <functional>

namespace {

// Saves the component directly, without the undo buffer, so it serves as the independent reference
// for the buffer's texts.
String SnapshotText(TvrComponent* o) {
    TMemoryStream s;
    o->SaveToStream(s);
    return String(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

// A report whose load fails after it has seen whether it reloads.
class TFailingReport : public TvrReport {
public:
    using TvrReport::TvrReport;
    bool SawReload = false;
    // Notes the flag before throwing, so the test can check both its value during the load and its
    // value after the exception has passed through Undo.
    void LoadFromStream(TStream&) override {
        SawReload = InternalReload;
        throw Exception("damaged");
    }
};

} // namespace

using Undo = HostDesignerTest;

// Walks through the calls a user of the buffer must make. After a change: AddUndo, then ClearRedo.
// To undo: AddRedo with the current state, then Undo. To redo: Redo, then AddUndo. The top undo
// entry stands for the current state, so undoing needs at least two entries.
TEST_F(Undo, SnapshotsOfChangesUndoAndRedo) {
    TvrUndoBuffer buffer(Designer->PictureCache());
    auto* memo = Add<TvrMemoView>(Page, 10, 10, 100, 20);
    memo->SetName("Memo1");
    const String opened = SnapshotText(Report.get());
    buffer.AddUndo(Report.get());
    EXPECT_EQ(buffer.UndoCount(), 1) << "opening leaves one snapshot: undo is off";
    memo->SetLeft(50);
    const String changed = SnapshotText(Report.get());
    buffer.AddUndo(Report.get());
    buffer.ClearRedo();
    EXPECT_EQ(buffer.UndoCount(), 2);
    // Undo: the current state to the redo list, the one before loaded.
    buffer.AddRedo(Report.get());
    buffer.Undo(Report.get());
    EXPECT_EQ(SnapshotText(Report.get()), opened);
    // Undo removes the top entry and loads the one below, which stays in the list as the new
    // current state: two entries become one.
    EXPECT_EQ(buffer.UndoCount(), 1);
    EXPECT_EQ(buffer.RedoCount(), 1);
    buffer.Redo(Report.get());
    // Redo takes its entry off the redo list but does not put the state on the undo list; this
    // call does. AddUndo leaves the redo list alone, which is why a real change needs ClearRedo as
    // well.
    buffer.AddUndo(Report.get());
    EXPECT_EQ(SnapshotText(Report.get()), changed);
    EXPECT_EQ(buffer.RedoCount(), 0) << "the redo is used";
    // A change after an undo empties the redo list.
    buffer.AddRedo(Report.get());
    buffer.Undo(Report.get());
    ASSERT_EQ(buffer.RedoCount(), 1);
    buffer.AddUndo(Report.get());
    buffer.ClearRedo();
    EXPECT_EQ(buffer.RedoCount(), 0);
}

TEST_F(Undo, APictureSnapshotHoldsItsNumber) {
    TvrUndoBuffer buffer(Designer->PictureCache());
    auto* view = Add<TvrPictureView>(Page, 10, 10, 100, 100);
    view->SetName("Picture1");
    // 512 by 512 is 262144 pixels, so even at one byte a pixel the uncompressed bitmap is far
    // beyond the 4096 characters allowed below. The snapshot has to refer to the picture by its
    // number in the cache.
    TBitmap big(512, 512);
    big.Canvas()->Brush()->SetColor(clRed);
    big.Canvas()->FillRect(Rect(0, 0, 512, 512));
    TPicture picture;
    picture.Assign(&big);
    view->SetPicture(&picture);
    buffer.AddUndo(Report.get());
    EXPECT_LT(buffer.UndoText(0).size(), 4096u);
    EXPECT_NE(buffer.UndoText(0).find("ImageIndex=\"1\""), String::npos);
    EXPECT_TRUE(view->IsPictureStored) << "the switch is put back";
    view->SetLeft(40);
    buffer.AddUndo(Report.get());
    buffer.Undo(Report.get());
    // The view is looked up by name because undo may have made it again; the old pointer is not
    // used after this point. Its picture has to come back through the number in the snapshot.
    auto* back = dynamic_cast<TvrPictureView*>(Report->FindObject("Picture1"));
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->Left(), 10, Eps);
    ASSERT_NE(back->Picture()->Graphic(), nullptr);
    EXPECT_EQ(back->Picture()->Width(), 512);
}

TEST_F(Undo, LoadingDoesNotAskForThePasswordAndAlwaysClearsTheReloadFlag) {
    TvrUndoBuffer buffer(nullptr);
    TFailingReport report(nullptr);
    // Two snapshots of the same state are still two entries. Undo needs the second one, as it
    // loads the entry below the top.
    buffer.AddUndo(&report);
    buffer.AddUndo(&report);
    EXPECT_THROW(buffer.Undo(&report), Exception);
    EXPECT_TRUE(report.SawReload);
    EXPECT_FALSE(report.InternalReload);
    EXPECT_EQ(buffer.UndoCount(), 2) << "a failed load leaves the lists";
    // A password-protected report loads its snapshot without a question (none is answered here).
    Report->ReportOptions()->Password = "\x5b\x6c\x7d";
    // The failed undo left two entries of the other report in this buffer. These two go on top,
    // making four, so Undo loads the third, which is this report's own.
    buffer.AddUndo(Report.get());
    buffer.AddUndo(Report.get());
    buffer.Undo(Report.get());
    EXPECT_FALSE(Report->InternalReload);
}

// One opening snapshot and thirty edits make 31 entries, so thirty undos end on the opening one.
// Only the two ends are compared, so an error that builds up over the steps shows there.
TEST_F(Undo, ThirtyEditsUndoneAndRedoneGiveBackBothTexts) {
    TvrUndoBuffer buffer(Designer->PictureCache());
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    for (int i = 0; i < 5; ++i) Add<TvrMemoView>(band, 10 + 100 * i, 5, 80, 20);
    const String opened = SnapshotText(Report.get());
    buffer.AddUndo(Report.get());
    for (int i = 0; i < 30; ++i) {
        // The edits go round the five memos: i = 7 gives 7 % 5 = 2 and so Memo3. Each memo is
        // changed six times, which moves it from 10 to 16. The lookup is by name, and the running
        // number in the text makes each snapshot differ from the one before.
        auto* memo = dynamic_cast<TvrMemoView*>(Report->FindObject("Memo" + std::to_string(1 + i % 5)));
        ASSERT_NE(memo, nullptr);
        memo->SetLeft(memo->Left() + 1);
        memo->SetText(Utf8ToWide("合计 " + std::to_string(i)));
        buffer.AddUndo(Report.get());
        buffer.ClearRedo();
    }
    const String edited = SnapshotText(Report.get());
    for (int i = 0; i < 30; ++i) {
        buffer.AddRedo(Report.get());
        buffer.Undo(Report.get());
    }
    EXPECT_EQ(SnapshotText(Report.get()), opened);
    // AddUndo must follow each Redo, or the undo list would not hold the state just loaded.
    for (int i = 0; i < 30; ++i) {
        buffer.Redo(Report.get());
        buffer.AddUndo(Report.get());
    }
    EXPECT_EQ(SnapshotText(Report.get()), edited);
}

namespace {

// Returns a value, so it cannot use a fatal assertion. A missing name is reported and null is
// still returned; the cases use the result at once, so a name must exist at the moment its case
// runs.
TvrComponent* Named(TvrReport& r, const String& name) {
    TvrComponent* o = r.FindObject(name);
    EXPECT_NE(o, nullptr) << name;
    return o;
}

TvrMemoView* MemoNamed(TvrReport& r, const String& name) { return dynamic_cast<TvrMemoView*>(Named(r, name)); }

// A data set the report reads back (the data components register their classes likewise).
TvrUserDataSet* AddDataSet(TvrReport& r, const String& name);

// Takes the first data page among the report's direct children, or null when there is none.
TvrDataPage* DataPageOf(TvrReport& r) {
    for (TvrComponent* o : r.Children())
        if (auto* p = dynamic_cast<TvrDataPage*>(o)) return p;
    return nullptr;
}

TvrUserDataSet* AddDataSet(TvrReport& r, const String& name) {
    // Loading a snapshot makes objects from the class names in the text, so the class has to be
    // registered before an undo that makes the data set again.
    RegisterClass(TvrUserDataSet::StaticClassInfo());
    auto* data = new TvrUserDataSet(DataPageOf(r));
    data->SetName(name);
    return data;
}

// Change also receives the buffer, so that a case can call Changed for an edit that has to be
// announced. Such cases carry "announced" in their names.
struct TChangeCase {
    const char* Name;
    std::function<void(TvrReport&, TvrUndoBuffer&)> Change;
};

} // namespace

// Snapshots share the text of the objects that did not change; each must still be the report's
// whole text, whatever the change, and undo and redo must give back the texts before and after.
TEST_F(Undo, EverySnapshotIsTheWholeTextAndUndoAndRedoGiveItBack) {
    TvrUndoBuffer buffer(Designer->PictureCache());
    // Band1 holds Memo1 to Memo4 and Band2 holds Memo5. The cases find the objects by these names,
    // since undo and redo may replace the objects themselves.
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    band->SetName("Band1");
    auto* band2 = Add<TvrMasterData>(Page, 0, 200, 700, 40);
    band2->SetName("Band2");
    for (int i = 0; i < 4; ++i) Add<TvrMemoView>(band, 10 + 100 * i, 5, 80, 20)->SetName("Memo" + std::to_string(i + 1));
    Add<TvrMemoView>(band2, 10, 5, 80, 20)->SetName("Memo5");
    AddDataSet(*Report, "Orders");
    // The cases share one report and each starts from what the last one left. Memo4 becomes Total
    // and then moves to Band2; Orders becomes Customers, gets a user name and is deleted. A new
    // case must use the names that hold at its place in the table.
    const TChangeCase cases[] = {
        {"move", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo1")->SetLeft(15); }},
        {"bounds", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo2")->SetBounds(120, 8, 90, 24); }},
        {"text", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo3")->SetText(u"合计 [Total]"); }},
        {"lines, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             // The line goes straight into the memo's string list and not through SetText as in
             // the case before, so the buffer is told which object changed.
             TvrMemoView* m = MemoNamed(r, "Memo3");
             m->Memo()->Add(u"第二行");
             b.Changed({m}, false);
         }},
        {"font", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo1")->Font()->SetSize(14); }},
        {"band font taken by its texts", [](TvrReport& r, TvrUndoBuffer&) { Named(r, "Band1")->Font()->SetName("Courier New"); }},
        {"visible", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo2")->SetVisible(false); }},
        {"public fields, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             TvrMemoView* m = MemoNamed(r, "Memo1");
             m->SetColor(clRed);
             m->Frame()->SetWidth(2);
             // A plain field assignment runs no setter that could report the change; the Changed
             // call below covers it.
             m->GroupIndex = 4;
             b.Changed({m}, false);
         }},
        {"anything, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             dynamic_cast<TvrBand*>(Named(r, "Band2"))->OutlineText = "second";
             MemoNamed(r, "Memo5")->TagStr = "five";
             // No object is listed although two were changed; true takes the place of the list
             // when the caller does not say which objects are concerned.
             b.Changed({}, true);
         }},
        {"rename", [](TvrReport& r, TvrUndoBuffer&) { MemoNamed(r, "Memo4")->SetName("Total"); }},
        {"to the other band", [](TvrReport& r, TvrUndoBuffer&) { Named(r, "Total")->SetParent(Named(r, "Band2")); }},
        {"order", [](TvrReport& r, TvrUndoBuffer&) { Named(r, "Band1")->MoveChild(Named(r, "Memo3"), 0); }},
        {"insert",
         [](TvrReport& r, TvrUndoBuffer&) {
             auto* m = new TvrMemoView(Named(r, "Band2"));
             m->SetBounds(300, 5, 60, 18);
             m->CreateUniqueName();
         }},
        {"script", [](TvrReport& r, TvrUndoBuffer&) { r.ScriptText()->Add("begin end."); }},
        {"band bound to a data set, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             // From here on Band1 names the data set. The next case renames the set without
             // announcing the band, so a shared text of Band1 must not go stale when another
             // object is renamed.
             auto* d = dynamic_cast<TvrDataBand*>(Named(r, "Band1"));
             d->SetDataSet(dynamic_cast<TvrDataSet*>(Named(r, "Orders")));
             b.Changed({d}, false);
         }},
        {"data set named anew", [](TvrReport& r, TvrUndoBuffer&) { Named(r, "Orders")->SetName("Customers"); }},
        {"data set's user name, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             auto* d = dynamic_cast<TvrDataSet*>(Named(r, "Customers"));
             d->SetUserName("Buyers");
             b.Changed({d}, false);
         }},
        {"delete", [](TvrReport& r, TvrUndoBuffer&) { delete Named(r, "Memo2"); }},
        {"data set deleted", [](TvrReport& r, TvrUndoBuffer&) { delete Named(r, "Customers"); }},
        {"page, announced",
         [](TvrReport& r, TvrUndoBuffer& b) {
             // Index 1 has to be the report page, since the cast gives null for a page of another
             // kind.
             auto* p = dynamic_cast<TvrReportPage*>(r.GetPage(1));
             p->LeftMargin = 25;
             b.Changed({p}, false);
         }},
    };
    Report->EngineOptions()->SetSilentMode(true);
    // Named before the first snapshot, so that each entry in the list holds the same page name.
    Page->SetName("Page1");
    buffer.AddUndo(Report.get());
    for (const TChangeCase& c : cases) {
        const String before = SnapshotText(Report.get());
        c.Change(*Report, buffer);
        buffer.AddUndo(Report.get());
        buffer.ClearRedo();
        const String after = SnapshotText(Report.get());
        // The buffer's text, put together from shared pieces, must equal a direct save of the
        // report.
        ASSERT_EQ(buffer.UndoText(buffer.UndoCount() - 1), after) << c.Name;
        // A case that altered nothing in the saved text would pass the undo checks without testing
        // them, so it fails here.
        ASSERT_NE(after, before) << c.Name << ": the change shows";
        buffer.AddRedo(Report.get());
        buffer.Undo(Report.get());
        // A load may record errors and still give the right text, so the error list is checked
        // separately.
        EXPECT_EQ(Report->ErrorList()->Text(), "") << c.Name << " undone";
        ASSERT_EQ(SnapshotText(Report.get()), before) << c.Name << " undone";
        buffer.Redo(Report.get());
        buffer.AddUndo(Report.get());
        ASSERT_EQ(SnapshotText(Report.get()), after) << c.Name << " redone";
        // The snapshot taken after a redo is checked too, because it is built from objects that
        // have just been read back.
        ASSERT_EQ(buffer.UndoText(buffer.UndoCount() - 1), after) << c.Name << " redone";
    }
    // All the way back, and forward again.
    const String last = SnapshotText(Report.get());
    // Each case adds one entry on balance: AddUndo adds one, Undo removes one, and AddUndo after
    // Redo adds it again. With the opening snapshot, twenty cases leave 21 texts.
    std::vector<String> texts;
    for (int i = 0; i < buffer.UndoCount(); ++i) texts.push_back(buffer.UndoText(i));
    while (buffer.UndoCount() > 1) {
        buffer.AddRedo(Report.get());
        buffer.Undo(Report.get());
        // After an undo the loaded state is the top entry. The first round goes from 21 entries to
        // 20 and compares with texts[19].
        ASSERT_EQ(SnapshotText(Report.get()), texts[static_cast<size_t>(buffer.UndoCount() - 1)]);
    }
    while (buffer.RedoCount() > 0) {
        buffer.Redo(Report.get());
        buffer.AddUndo(Report.get());
    }
    EXPECT_EQ(SnapshotText(Report.get()), last);
}

// Undoing a change of one object makes only that object again; a band keeps its data set.
TEST_F(Undo, UndoMakesOnlyTheChangedObjectsAgain) {
    TvrUndoBuffer buffer(Designer->PictureCache());
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    auto* moved = Add<TvrMemoView>(band, 10, 5, 80, 20);
    auto* kept = Add<TvrMemoView>(band, 110, 5, 80, 20);
    TvrUserDataSet* data = AddDataSet(*Report, "Orders");
    band->SetDataSet(data);
    // The names are copied now because undo may make both objects again, after which their
    // pointers must not be used.
    const String movedName = moved->Name(), bandName = band->Name();
    buffer.AddUndo(Report.get());
    const String before = SnapshotText(Report.get());
    moved->SetLeft(50);
    // The parent of both memos changes as well, so the unchanged memo has to survive while its
    // band is made again.
    band->SetHeight(60);
    buffer.AddUndo(Report.get());
    buffer.AddRedo(Report.get());
    buffer.Undo(Report.get());
    EXPECT_EQ(SnapshotText(Report.get()), before);
    // Compares pointers, not contents: the same object must still be there, and further down its
    // parent must be the new band.
    EXPECT_EQ(Report->FindObject(kept->Name()), kept) << "an object that did not change stays";
    auto* back = dynamic_cast<TvrMasterData*>(Report->FindObject(bandName));
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->Height(), 40, Eps);
    EXPECT_EQ(back->DataSet(), data);
    EXPECT_EQ(kept->Parent(), back);
    EXPECT_NEAR(dynamic_cast<TvrMemoView*>(Report->FindObject(movedName))->Left(), 10, Eps);
    // The data set changed and undone: the band that names it is bound to the data set read back.
    buffer.ClearRedo();
    const String bound = SnapshotText(Report.get());
    // Now the band stays as it is and the object it refers to changes. If the data set is made
    // again, the band's old pointer to it has to be replaced.
    data->SetUserName("Buyers");
    buffer.Changed({data}, false);
    buffer.AddUndo(Report.get());
    buffer.AddRedo(Report.get());
    buffer.Undo(Report.get());
    EXPECT_EQ(SnapshotText(Report.get()), bound);
    auto* again = dynamic_cast<TvrMasterData*>(Report->FindObject(bandName));
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->DataSet(), nullptr);
    // Compared with a fresh lookup and not with data, which may no longer exist after the undo.
    EXPECT_EQ(again->DataSet(), Report->FindObject("Orders"));
}

using Clip = HostDesignerTest;

TEST_F(Clip, TheTextBeginsWithTheHeaderAndOnlySuchTextIsPasteable) {
    auto* memo = Add<TvrMemoView>(Page, 10, 10, 100, 20);
    Select({memo});
    TvrClipboard clipboard(Designer.get());
    clipboard.Copy();
    const String text = Clipboard()->AsText();
    // The header is 17 characters long, and its line end is \n\r, in that order. The rejected text
    // further down differs from it in a single letter, though an element follows it.
    EXPECT_EQ(text.substr(0, 17), String("#DI3 clipboard#\n\r"));
    EXPECT_TRUE(clipboard.PasteAvailable());
    Clipboard()->SetAsText("#DI3 clipboarX#\n\r<TvrMemoView/>");
    EXPECT_FALSE(clipboard.PasteAvailable());
    Clipboard()->SetAsText("");
    EXPECT_FALSE(clipboard.PasteAvailable());
}

TEST_F(Clip, BandsAndChildrenCopiedTogetherOrAlone) {
    auto* band = Add<TvrMasterData>(Page, 0, 100, 700, 40);
    auto* a = Add<TvrMemoView>(band, 30, 5, 80, 20);
    auto* b = Add<TvrMemoView>(band, 200, 10, 80, 20);
    Ws->AdjustBands(true);
    TvrClipboard clipboard(Designer.get());
    // Sets the selection and returns the names of the copied elements in the order of the text.
    // The search string is 7 characters long, hence the steps of 7, and its leading space keeps
    // out attributes that merely end in Name.
    auto elements = [&](std::initializer_list<TvrComponent*> selection) {
        Selected() = selection;
        const String text = clipboard.CopyText();
        std::vector<String> names;
        for (size_t at = 0; (at = text.find(" Name=\"", at)) != String::npos; at += 7)
            names.push_back(text.substr(at + 7, text.find('"', at + 7) - at - 7));
        return names;
    };
    // A band selected alone brings its children along. Once a child is selected with it, just the
    // selected ones are copied, so a is missing from the second list.
    EXPECT_EQ(elements({band}), (std::vector<String>{band->Name(), a->Name(), b->Name()}));
    EXPECT_EQ(elements({band, b}), (std::vector<String>{band->Name(), b->Name()}));
    // A child alone lands at its offset from the selection's corner.
    Selected() = {a, b};
    clipboard.PasteText(clipboard.CopyText());
    ASSERT_EQ(Selected().size(), 2u);
    EXPECT_EQ(Selected()[0]->Parent(), Page);
    // The corner is the smallest left and top of the selection, here 30 and 5. So a lands at 0, 0
    // and b at 200 - 30 = 170 and 10 - 5 = 5.
    EXPECT_NEAR(Selected()[0]->Left(), 0, Eps);
    EXPECT_NEAR(Selected()[0]->Top(), 0, Eps);
    EXPECT_NEAR(Selected()[1]->Left(), 170, Eps);
    EXPECT_NEAR(Selected()[1]->Top(), 5, Eps);
    // A band with its children: only the band is selected, the children are in it.
    Selected() = {band};
    clipboard.PasteText(clipboard.CopyText());
    ASSERT_EQ(Selected().size(), 1u);
    ASSERT_EQ(Selected()[0]->Children().size(), 2u);
    // The child keeps its place within the band; the shift to the corner applies to the band
    // alone.
    EXPECT_NEAR(Selected()[0]->Children()[1]->Top(), 10, Eps);
}

TEST_F(Clip, PastedObjectsThatDoNotFitThePageAreDropped) {
    auto* header = Add<TvrPageHeader>(Page, 0, 20, 700, 30);
    auto* memo = Add<TvrMemoView>(header, 10, 5, 80, 20);
    TvrClipboard clipboard(Designer.get());
    Selected() = {header};
    const String headerText = clipboard.CopyText();
    Selected() = {memo};
    const String memoText = clipboard.CopyText();
    const size_t before = Page->AllObjects().size();
    // The page already has a page header, so the pasted one is dropped while the memo inside it is
    // kept. That is why the page gains exactly one object.
    clipboard.PasteText(headerText);
    ASSERT_EQ(Selected().size(), 1u) << "a second page header is dropped";
    EXPECT_NE(dynamic_cast<TvrMemoView*>(Selected()[0]), nullptr);
    EXPECT_EQ(Selected()[0]->Parent(), Page) << "its text object lands on the page";
    EXPECT_EQ(Page->AllObjects().size(), before + 1);
    auto* dialog = new TvrDialogPage(Report.get());
    UsePage(dialog);
    // A report memo does not fit a dialog page and is dropped without an error. The dot-matrix
    // memo pasted into an ordinary report page below is treated the same way.
    clipboard.PasteText(memoText);
    EXPECT_TRUE(dialog->AllObjects().empty());
    auto* reportPage = new TvrReportPage(Report.get());
    UsePage(new TvrDMPPage(Report.get()));
    auto* dmp = Add<TvrDMPMemoView>(Page, 0, 0, 80, 17);
    Selected() = {dmp};
    const String dmpText = clipboard.CopyText();
    UsePage(reportPage);
    clipboard.PasteText(dmpText);
    EXPECT_TRUE(reportPage->AllObjects().empty());
}

TEST_F(Clip, TakenNamesGetTheSmallestFreeNumberAndGroupsAreDropped) {
    auto* m1 = Add<TvrMemoView>(Page, 10, 10, 80, 20);
    auto* m2 = Add<TvrMemoView>(Page, 10, 40, 80, 20);
    m1->GroupIndex = m2->GroupIndex = 3;
    // Fatal, because the numbers expected below count on the memos having been named from Memo1
    // up.
    ASSERT_EQ(m1->Name(), "Memo1");
    TvrClipboard clipboard(Designer.get());
    Selected() = {m1, m2};
    const String text = clipboard.CopyText();
    delete m2;
    // The memo was deleted directly and not by a designer command, so the designer is reloaded
    // before it is used again.
    Reload();
    clipboard.PasteText(text);
    ASSERT_EQ(Selected().size(), 2u);
    // The text holds Memo1 and Memo2. Memo1 still exists, so the first object takes the free
    // Memo2; the second then finds its own name taken and becomes Memo3.
    EXPECT_EQ(Selected()[0]->Name(), "Memo2") << "Memo1 is taken";
    EXPECT_EQ(Selected()[1]->Name(), "Memo3") << "Memo2 is free no more";
    EXPECT_EQ(Selected()[0]->GroupIndex, 0);
}

TEST_F(Clip, MalformedTextStopsKeepingWhatCameBefore) {
    auto* memo = Add<TvrMemoView>(Page, 10, 10, 80, 20);
    memo->SetName("First");
    TvrClipboard clipboard(Designer.get());
    Selected() = {memo};
    // The second element has a bare < inside an attribute value, which XML forbids. The first one
    // is complete, so it is already in the report when the error is raised.
    const String text = clipboard.CopyText() + "<TvrMemoView Name=\"Second\" l=\"1<\"/>";
    delete memo;
    Reload();
    try {
        clipboard.PasteText(text);
        // Reached only when nothing was thrown; without it a paste that accepted the text would go
        // unnoticed here.
        FAIL() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Invalid file format");
    }
    EXPECT_NE(Report->FindObject("First"), nullptr);
    EXPECT_EQ(Report->FindObject("Second"), nullptr);
}

TEST_F(Clip, UnicodeTextSurvivesCopyAndPaste) {
    auto* memo = Add<TvrMemoView>(Page, 10, 10, 80, 20);
    // The emoji lies outside the basic plane and takes two UTF-16 units, so a conversion that
    // works unit by unit would break it.
    memo->SetText(Utf8ToWide("😀 한 合计"));
    TvrClipboard clipboard(Designer.get());
    Selected() = {memo};
    // Uses Copy and Paste instead of the text functions, so the text really passes through the
    // clipboard.
    clipboard.Copy();
    clipboard.Paste();
    ASSERT_EQ(Selected().size(), 1u);
    auto* pasted = dynamic_cast<TvrMemoView*>(Selected()[0]);
    ASSERT_NE(pasted, nullptr);
    // The text is held as lines, so it reads back with a line end that was not in the string set
    // above.
    EXPECT_EQ(WideToUtf8(pasted->Text()), "😀 한 合计\r\n");
}

TEST_F(Clip, APagePastedWholePreparesTheSamePage) {
    auto* title = Add<TvrReportTitle>(Page, 0, 20, 700, 40);
    Add<TvrMemoView>(title, 10, 5, 200, 20)->SetText(Utf8ToWide("标题"));
    auto* data = Add<TvrMasterData>(Page, 0, 80, 700, 30);
    // Prints the row number, so the three rows give different texts and a lost or repeated row
    // shows in the comparison.
    Add<TvrMemoView>(data, 20, 5, 100, 20)->SetText(Utf8ToWide("[Line#]"));
    Add<TvrShapeView>(data, 200, 2, 40, 20);
    data->SetRowCount(3);
    Ws->AdjustBands(true);
    TvrClipboard clipboard(Designer.get());
    Selected() = {title, data};
    const String text = clipboard.CopyText();

    // A second report with its own page and designer. It shares nothing with the first but the
    // copied text, so whatever the preparation needs must be in that text.
    TvrReport other(nullptr);
    auto* page = new TvrReportPage(&other);
    page->LeftMargin = page->TopMargin = page->RightMargin = page->BottomMargin = 10;
    TStandInDesigner target(&other);
    target.SelectPage(page);
    TvrClipboard into(&target);
    into.PasteText(text);
    ASSERT_EQ(target.DesignerSelection.size(), 2u);
    // The pasted bands sit at the corner; in place they stack like the original.
    for (TvrComponent* band : page->Children()) band->SetTop(band->Top() + 20);
    ASSERT_TRUE(Report->PrepareReport());
    ASSERT_TRUE(other.PrepareReport());
    // Every prepared object, page by page, names aside.
    auto describe = [](TvrReport& r) {
        auto* pages = static_cast<TvrPreviewPages*>(r.PreparedPages());
        std::vector<String> lines;
        for (int i = 0; i < pages->GetPageCount(); ++i)
            for (TvrComponent* o : pages->GetPreparedPage(i)->AllObjects()) {
                // Absolute positions are used, so an object is compared by its place on the page,
                // whatever band holds it. Names are left out because pasted objects may be
                // renamed.
                String line = o->ClassName() + " " + FloatToStr(o->AbsLeft()) + " " + FloatToStr(o->AbsTop()) + " " +
                              FloatToStr(o->Width()) + " " + FloatToStr(o->Height());
                if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) line += " " + WideToUtf8(m->Text());
                lines.push_back(line);
            }
        return lines;
    };
    const std::vector<String> original = describe(*Report);
    // Guards against comparing two nearly empty results. Three rows with a memo and a shape each
    // make six objects, and the title's text makes seven.
    EXPECT_GT(original.size(), 6u);
    EXPECT_EQ(describe(other), original);
}

TEST_F(Clip, PagesAndReportsInForeignTextAreNotPasted) {
    TvrClipboard clipboard(Designer.get());
    for (const char* element : {"<TvrReportPage Name=\"Page9\"/>", "<TvrDialogPage Name=\"Dialog9\"/>"}) {
        SCOPED_TRACE(element);
        const size_t pages = Report->Children().size();
        // The header is right, so the text is accepted as clipboard text; the element itself has
        // to be refused.
        clipboard.PasteText(String("#DI3 clipboard#\n\r") + element);
        // With nothing pasted, the selection falls back to the page itself.
        EXPECT_EQ(Selected(), TvrObjectList{Page});
        EXPECT_TRUE(Page->AllObjects().empty());
        EXPECT_EQ(Report->Children().size(), pages);
    }
}

TEST(DesignerComponent, RestrictionsOfTheLastComponentMade) {
    EXPECT_TRUE(IsAllowed(drDontInsertObject)) << "no component allows everything";
    {
        TvrDesigner first(nullptr);
        TvrDesigner second(nullptr);
        // The global pointer goes to the designer component made last, so the restriction set on
        // second counts and first plays no part.
        EXPECT_EQ(DesignerComponent, &second);
        second.Restrictions.Include(drDontDeletePage);
        EXPECT_FALSE(IsAllowed(drDontDeletePage));
        EXPECT_TRUE(IsAllowed(drDontInsertObject));
    }
    // Locals are destroyed in reverse order, second before first. With both gone the pointer is
    // null, and what second forbade is allowed again.
    EXPECT_EQ(DesignerComponent, nullptr);
    EXPECT_TRUE(IsAllowed(drDontDeletePage));
}

TEST(SampleFormat, NewTextsStartWithTheDesignersDefaults) {
    vrStartUp();
    TvrDesigner designer(nullptr);
    TFont font;
    font.SetName("SimSun");
    font.SetHeight(-13);
    designer.SetDefaultFont(&font);
    designer.RTLLanguage = true;
    // Made after the defaults are set and never handed the designer. Until TakeFrom is called,
    // ApplyTo gives a memo the designer's defaults.
    TSampleFormat sample;
    TvrMemoView memo(nullptr);
    sample.ApplyTo(&memo);
    EXPECT_EQ(memo.Font()->Name(), "SimSun");
    EXPECT_TRUE(memo.RTLReading);
    memo.SetHAlign(TvrHAlign::haRight);
    memo.SetColor(clYellow);
    // From here on the sample passes on the alignment and colour of this memo, as the next one
    // shows.
    sample.TakeFrom(&memo);
    TvrMemoView next(nullptr);
    sample.ApplyTo(&next);
    EXPECT_EQ(next.HAlign(), TvrHAlign::haRight);
    EXPECT_EQ(next.Color(), clYellow);
    // A dot-matrix text keeps its own font.
    TvrDMPMemoView dmp(nullptr);
    // Read before ApplyTo, so the check compares with the font the memo was made with. The
    // alignment is still taken over, which shows that just the font is held back.
    const String dmpFont = dmp.Font()->Name();
    sample.ApplyTo(&dmp);
    EXPECT_EQ(dmp.Font()->Name(), dmpFont);
    EXPECT_EQ(dmp.HAlign(), TvrHAlign::haRight);
}
