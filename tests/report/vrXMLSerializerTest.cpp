// The layout serializer and the layout file format, through the report's load and save.
#include "report/vrXMLSerializer.h"
#include "ReportTextTools.h"
#include "TempDir.h"
#include "classes/MetaBuilder.h"
#include "gui/InputSimulation.h"
#include "gui/Interaction.h"
#include "gui/StdCtrls.h"
#include "report/vrClass.h"
#include "report/vrClassObjects.h"
#include "report/vrInheritError.h"
#include "report/vrRes.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "vrClassTestObjects.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

String SaveXml(TvrReport& r) {
    return SaveReportText(r);
}

void LoadXml(TvrReport& r, const String& text) {
    LoadReportText(r, text);
}

// Picks out names made of letters and dots that stand between a space and =". Quotes inside values
// are written as &#34;, so text in a value cannot pass for an attribute. Names with digits would
// be missed.
std::vector<String> AttributeNames(const String& line) {
    std::vector<String> names;
    static const std::regex attr(R"( ([A-Za-z.]+)=")");
    for (auto it = std::sregex_iterator(line.begin(), line.end(), attr); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

// Registers the test classes before each test, since a layout names its classes as text and
// loading has to find them. Tests that load damaged or incomplete layouts call Quiet first and
// then look at the report's error list.
struct Serializer : ::testing::Test {
    void SetUp() override { RegisterTestObjects(); }
    TvrReport report{nullptr};
    void Quiet() { report.EngineOptions()->NewSilentMode = simSilent; }
};

TEST_F(Serializer, DefaultReportWritesExactlyItsListedAttributes) {
    const String text = SaveXml(report);
    // Asking rfind for position 0 makes this a test of how the text begins. The declaration has to
    // match to the byte, since the missing standalone part is what marks an old layout.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n", 0), 0u);
    const size_t start = text.find("<TvrReport");
    ASSERT_NE(start, String::npos);
    // The declaration is cut off first, because its version, encoding and standalone would match
    // the attribute pattern too.
    const String root = text.substr(start);
    const std::vector<String> expected = {"Version",
                                          "DotMatrixReport",
                                          "IniFile",
                                          "PreviewOptions.Buttons",
                                          "PreviewOptions.Zoom",
                                          "PrintOptions.Printer",
                                          "PrintOptions.PrintOnSheet",
                                          "ReportOptions.CreateDate",
                                          "ReportOptions.Description.Text",
                                          "ReportOptions.LastChange",
                                          "ScriptLanguage",
                                          "ScriptText.Text",
                                          "PropData"};
    // Compares order as well as names. The list covers the rest of the file, so an attribute on a
    // child element would also make it fail.
    EXPECT_EQ(AttributeNames(root), expected);
    EXPECT_NE(root.find("Version=\"4.9.32\""), String::npos);
    EXPECT_NE(root.find("DotMatrixReport=\"False\""), String::npos);
    EXPECT_NE(root.find("PreviewOptions.Buttons=\"4095\""), String::npos);
    EXPECT_NE(root.find("PropData=\"0844617461736574730100095661726961626C65730100055374796C650100\""),
              String::npos);
    EXPECT_NE(root.find("ScriptText.Text=\"begin&#13;&#10;&#13;&#10;end.\""), String::npos);
}

// Sets one property of each kind, saves, and reads the text into a second report. The checks on
// the text fix the written form, and the checks on the copy fix the reading.
TEST_F(Serializer, EveryPropertyKindRoundTrips) {
    auto* page = new TTestReportPage(&report);
    page->SetName("Page1");
    auto* target = new TTestView(page);
    target->SetName("Target");
    auto* v = new TTestView(page);
    v->SetName("Memo1");
    v->SetBounds(1.25, 2, 30, 40);
    v->Number = -7;
    v->Flag = true;
    v->Kind = tkThree;
    v->Kinds = TTestKinds{tkOne, tkThree};
    v->Ratio = 0.125;
    v->Caption = "a \"quoted\" <text> & more";
    v->Wide = u"宽字符";
    v->Data = 3.5;
    v->Link = target;
    v->Lines()->SetText("one\r\ntwo\r\n");
    v->Memo = "line 1\r\nline 2";
    // 300 bytes are more than a length of one byte can count, so this goes through the long form
    // of a string.
    v->Blob = String(300, 'x');
    TFont f;
    f.SetName("Tahoma");
    f.SetSize(12);
    f.SetStyle(TFontStyles{fsBold});
    v->SetFont(&f);
    const String text = SaveXml(report);
    // A set is written as a number with one bit for each member: tkOne is bit 0 and tkThree is bit
    // 2, so 1 + 4 = 5. A single enumerated value is written by name instead, so reordering the
    // members would change what saved sets mean.
    EXPECT_NE(text.find("Kinds=\"5\""), String::npos);
    EXPECT_NE(text.find("Kind=\"tkThree\""), String::npos);
    EXPECT_NE(text.find("Font.Style=\"1\""), String::npos);
    // A link is stored as the name of its target, so the target needs a name that can be found
    // when the layout is read.
    EXPECT_NE(text.find("Link=\"Target\""), String::npos);

    TvrReport copy(nullptr);
    LoadXml(copy, text);
    EXPECT_EQ(copy.ErrorList()->Count(), 0) << copy.ErrorList()->Text();
    auto* r = dynamic_cast<TTestView*>(copy.FindObject("Memo1"));
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(static_cast<double>(r->Left()), 1.25);
    EXPECT_EQ(r->Number, -7);
    EXPECT_TRUE(r->Flag);
    EXPECT_EQ(r->Kind, tkThree);
    EXPECT_EQ(r->Kinds, (TTestKinds{tkOne, tkThree}));
    EXPECT_DOUBLE_EQ(static_cast<double>(r->Ratio), 0.125);
    EXPECT_EQ(r->Caption, v->Caption);
    EXPECT_EQ(r->Wide, u"宽字符");
    EXPECT_EQ(r->Data.AsString(), "3.5"); // a variant comes back as its text
    // The link must lead to the copy's own Target, not to the object in the report that was saved.
    EXPECT_EQ(r->Link, copy.FindObject("Target"));
    EXPECT_EQ(r->Lines()->Count(), 2);
    EXPECT_EQ(r->Memo, "line 1\r\nline 2");
    EXPECT_EQ(r->Blob, String(300, 'x'));
    EXPECT_EQ(r->Font()->Name(), "Tahoma");
    EXPECT_FALSE(r->ParentFont());
    // The data page was added in front on loading.
    EXPECT_NE(dynamic_cast<TvrDataPage*>(copy.GetPage(0)), nullptr);
}

TEST_F(Serializer, TolerantFloatsUnknownAttributesAndUnknownClasses) {
    Quiet();
    for (const char* zoom : {"1,5", "1.5", " 1.5 "}) {
        // A fresh serializer and report for each spelling, so a zoom left over from the round
        // before cannot make the next one pass.
        TvrXMLSerializer s;
        TvrReport r(nullptr);
        s.ReadProps(String(" PreviewOptions.Zoom=\"") + zoom + "\" Foo.Bar=\"1\" Nothing=\"2\"", &r);
        EXPECT_DOUBLE_EQ(static_cast<double>(r.PreviewOptions()->Zoom), 1.5) << zoom;
        // Attributes that match no property are skipped without an error, which lets layouts with
        // unknown properties load.
        EXPECT_EQ(s.ErrorList().Count(), 0) << zoom;
    }
    LoadXml(report, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TvrReport>"
                 "<TTestReportPage Name=\"Page1\"><TvrNoSuchView Name=\"X\"><TTestView Name=\"Inner\"/></TvrNoSuchView>"
                 "<TTestView Name=\"Memo1\" Number=\"abc\" Caption=\"ok\"/></TTestReportPage></TvrReport>");
    // One error is for the unknown class and one for the number "abc". Inner adds none, because
    // everything below an unknown class is skipped with it.
    ASSERT_EQ(report.ErrorList()->Count(), 2) << report.ErrorList()->Text();
    EXPECT_EQ(report.ErrorList()->IndexOf("不明的类别 TvrNoSuchView") >= 0, true);
    auto* memo = dynamic_cast<TTestView*>(report.FindObject("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->Caption, "ok"); // the attribute after the bad one is still read
    EXPECT_EQ(report.FindObject("X"), nullptr);
    EXPECT_EQ(report.FindObject("Inner"), nullptr);
}

TEST_F(Serializer, PasswordIsStoredShiftedByTenAsBytes) {
    Quiet();
    report.EngineOptions()->HeadlessMode = true; // no password question
    struct TCase {
        String Clear, Stored;
    };
    // Each byte is stored less 10, wrapping within a byte: 'a' is 97 and becomes 87, 'W', while 5
    // - 10 = -5 becomes 251, 0xFB. That lone byte is not valid UTF-8, so the attribute has to pass
    // through reading and writing without any conversion.
    for (const TCase& c : {TCase{"abc", "WXY"}, TCase{String(1, '\x05'), String(1, '\xFB')}}) {
        report.ReportOptions()->Password = c.Clear;
        const String text = SaveXml(report);
        EXPECT_NE(text.find("ReportOptions.Password=\"" + c.Stored + "\""), String::npos);
        EXPECT_EQ(report.ReportOptions()->Password, c.Clear); // back after writing
        TvrReport copy(nullptr);
        // Has to be set before the load, since that is when the password would be asked for.
        copy.EngineOptions()->HeadlessMode = true;
        LoadXml(copy, text);
        EXPECT_EQ(copy.ReportOptions()->Password, c.Clear);
    }
}

TEST_F(Serializer, TextsOutsideTheLocalCodePageRoundTrip) {
    auto* page = new TTestReportPage(&report);
    page->SetName("Page1");
    auto* v = new TTestView(page);
    v->SetName("Memo1");
    // The emoji has no place in GBK and takes two UTF-16 units, so a detour through the local code
    // page or through single units would lose it. It is tried in a string property and in Memo,
    // and the euro sign in a string list as well.
    v->Caption = "€ 😀 中文";
    v->Memo = "😀";
    v->Lines()->Add("€");
    TvrReport copy(nullptr);
    LoadXml(copy, SaveXml(report));
    auto* r = dynamic_cast<TTestView*>(copy.FindObject("Memo1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Caption, "€ 😀 中文");
    EXPECT_EQ(r->Memo, "😀");
    EXPECT_EQ((*r->Lines())[0], "€");
}

TEST_F(Serializer, OldLayoutsInTheLocalCodePageStillRead) {
    // Written the old way: GBK bytes under a declaration without standalone; the Text attribute
    // of text objects was UTF-8 even then.
    const String xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<TvrReport><TTestReportPage Name=\"Page1\">"
                       "<TTestView Name=\"Memo1\" Caption=\"" +
                       AnsiFromUtf8("物业管理") + "\" Lines.Text=\"" + AnsiFromUtf8("收费") +
                       "\" Text=\"中文\"/></TTestReportPage></TvrReport>";
    LoadXml(report, xml);
    auto* r = dynamic_cast<TTestView*>(report.FindObject("Memo1"));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Caption, "物业管理");
    EXPECT_EQ((*r->Lines())[0], "收费");
    EXPECT_EQ(r->Memo, "中文");
}

TEST_F(Serializer, DamagedPropDataIsReported) {
    Quiet();
    // "Blob" then a long string whose length runs past the end.
    LoadXml(report, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TvrReport>"
                 "<TTestReportPage Name=\"Page1\"><TTestView Name=\"Memo1\" PropData=\"04426C6F620CFF000000414243\"/>"
                 "<TTestView Name=\"Memo2\" PropData=\"044E6F6E650603616263\"/></TTestReportPage></TvrReport>");
    // Two views, two errors, and both views are still created: damaged PropData costs the value,
    // not the object that holds it.
    EXPECT_EQ(report.ErrorList()->Count(), 2) << report.ErrorList()->Text();
    EXPECT_NE(report.FindObject("Memo1"), nullptr);
    EXPECT_NE(report.FindObject("Memo2"), nullptr);
}

TEST_F(Serializer, ItemTextsAndObjectTexts) {
    TvrXMLSerializer s;
    s.LegacyFormat = false;
    // With a null owner nothing else frees the object, so the test takes it over below.
    TTestView* v = static_cast<TTestView*>(s.ReadObjectText(nullptr, "TTestView Number=\"5\" l=\"1,5\" u=\"&#36;x\""));
    ASSERT_NE(v, nullptr);
    std::unique_ptr<TTestView> owned(v);
    EXPECT_EQ(v->Number, 5);
    EXPECT_DOUBLE_EQ(static_cast<double>(v->Left()), 1.5);
    EXPECT_EQ(v->Memo, "$x");
    // The short attribute l was read into Left, but writing uses the full name. The comma is gone
    // too: the written fraction has a point.
    EXPECT_EQ(s.WriteObjectText(v).rfind("TTestView Left=\"1.5\"", 0), 0u);
}

// A view with another base before its own line: its TObject part does not begin the object.
struct TSideBase {
    // The virtual destructor and the array make this base take up room of its own. It is listed
    // first in TOffsetView, so the TTestView part comes to lie behind it.
    virtual ~TSideBase() = default;
    Int64 Side[3] = {1, 2, 3};
};

class TOffsetView : public TSideBase, public TTestView {
    ORV_META(TOffsetView, TTestView)
    explicit TOffsetView(TComponent* AOwner) : TTestView(AOwner) {}
};

// Declares no properties of its own, so what is written for this class must equal what is written
// for a TTestView with the same values.
ORV_META_IMPL(TOffsetView)
void TOffsetView::DeclareMeta(meta::Class<TOffsetView>&) {}

// An object's attributes are the same whatever its layout in memory, and the same the first time
// its type is written and after.
TEST_F(Serializer, AttributesDoNotDependOnTheObjectsLayoutInMemory) {
    auto* page = new TTestReportPage(&report);
    page->SetName("Page1");
    auto* target = new TTestView(page);
    target->SetName("Target");
    // Gives both views the same values, so a difference in the text can only come from class or
    // layout. The font dies with each call, so the view has to keep the font's values itself.
    auto fill = [&](TTestView* v) {
        v->SetBounds(1.25, 2, 30, 40);
        v->Number = -7;
        v->Kind = tkThree;
        v->Caption = "a <b>";
        v->Link = target;
        v->Lines()->SetText("one\r\ntwo\r\n");
        v->Memo = "x";
        v->Blob = "blob";
        TFont f;
        f.SetName("Tahoma");
        v->SetFont(&f);
    };
    auto* plain = new TTestView(page);
    plain->SetName("Plain");
    fill(plain);
    auto* offset = new TOffsetView(page);
    offset->SetName("Offset");
    fill(offset);
    TObject* offsetObject = offset;
    // dynamic_cast to void* gives the start of the whole object. If that were also the address of
    // the TObject part, the two classes would be laid out alike and the test would show nothing.
    ASSERT_NE(dynamic_cast<void*>(offsetObject), static_cast<void*>(offsetObject));

    TvrXMLSerializer s;
    s.OwnerReport = &report;
    // The two views have different names and their texts must still be equal, so the name is not
    // part of what these calls write.
    const String expected = s.WritePropsText(plain, String(), nullptr);
    // The final line break of Lines is not written: "one\r\ntwo\r\n" comes out as
    // one&#13;&#10;two.
    for (const char* part : {" Left=\"1.25\"", " Number=\"-7\"", " Kind=\"tkThree\"", " Font.Name=\"Tahoma\"",
                             " Link=\"Target\"", " Lines.Text=\"one&#13;&#10;two\"", " Text=\"x\"", " PropData=\""})
        EXPECT_NE(expected.find(part), String::npos) << part << " in " << expected;
    // The first round writes TOffsetView for the first time and the second repeats it. The plain
    // view is written in between, so anything kept from one class must not leak into the other.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.WritePropsText(offset, String(), nullptr), expected);
        EXPECT_EQ(s.WritePropsText(plain, String(), nullptr), expected);
        EXPECT_EQ(s.WriteObjectText(offset), "TOffsetView" + expected);
    }
    // Writing has to leave the object's state as it was, so the flag must be down again
    // afterwards.
    EXPECT_FALSE(offset->InWriting);
}

TEST_F(Serializer, MissingParentLayoutLeavesOnlyTheChildsOwnObjects) {
    Quiet();
    // The program folder is global. It points nowhere during the load, so the parent layout cannot
    // turn up there, and it is set back before the checks so that later tests do not inherit it.
    SetProgramFolder("/nonexistent-folder-of-the-program");
    LoadXml(report, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TvrReport ParentReport=\"nothere.di3\">"
                 "<TTestReportPage Name=\"Page1\"><inherited Name=\"FromParent\"/><TTestView Name=\"Own\"/>"
                 "</TTestReportPage></TvrReport>");
    SetProgramFolder("");
    // An inherited element carries no class, so without the parent there is nothing to create it
    // from and it is dropped. Own names its class and is built as usual.
    EXPECT_EQ(report.FindObject("FromParent"), nullptr);
    EXPECT_NE(report.FindObject("Own"), nullptr);
}

} // namespace

namespace {

// Saves a parent with Memo1 and a child with a Memo1 of its own, so that the names clash on
// inheriting. Memo2 links to the child's Memo1, which shows where links lead once the clash is
// settled.
struct Inheritance : ::testing::Test {
    void SetUp() override {
        RegisterTestObjects();
        TvrReport parent(nullptr);
        auto* page = new TTestReportPage(&parent);
        page->SetName("Page1");
        auto* memo = new TTestView(page);
        memo->SetName("Memo1");
        memo->Caption = "parent";
        parent.ScriptText()->SetText("parent script");
        parent.SaveToFile(dir.File("parent.di3"));

        child.EngineOptions()->NewSilentMode = simSilent;
        auto* childPage = new TTestReportPage(&child);
        childPage->SetName("Page1");
        auto* clash = new TTestView(childPage);
        clash->SetName("Memo1");
        clash->Caption = "child";
        auto* own = new TTestView(childPage);
        own->SetName("Memo2");
        own->Link = clash;
        child.ScriptText()->SetText("child script");
        child.SaveToFile(dir.File("child.di3"));
        // Loading replaces the objects built above, so the pointers from this function are stale
        // and the tests look objects up by name.
        child.LoadFromFile(dir.File("child.di3"));
    }
    // Declared before the report, so it is destroyed after it.
    TempDir dir;
    TvrReport child{nullptr};
};

TEST_F(Inheritance, ClashModeOneKeepsTheParentsObjects) {
    ASSERT_TRUE(child.InheritFromFile(dir.File("parent.di3"), 1));
    auto* memo1 = dynamic_cast<TTestView*>(child.FindObject("Memo1"));
    ASSERT_NE(memo1, nullptr);
    EXPECT_EQ(memo1->Caption, "parent");
    EXPECT_TRUE(memo1->FromAncestor);
    auto* memo2 = dynamic_cast<TTestView*>(child.FindObject("Memo2"));
    ASSERT_NE(memo2, nullptr);
    EXPECT_FALSE(memo2->FromAncestor);
    // The child's Memo1 is gone, so Memo2's link has to move to the parent's object of that name
    // instead of dangling.
    EXPECT_EQ(memo2->Link, memo1);
    // Just the file name is kept, without the folder.
    EXPECT_EQ(child.ParentReport(), "parent.di3");
    // The parent's script is appended between braces, which make it a comment in Pascal: it can be
    // read there but does not run.
    EXPECT_EQ(child.ScriptText()->Text(),
              "child script\r\n{\r\n**********Script from parent report**********\r\nparent script\r\n}\r\n");
    // Saved, the inherited object is written as "inherited" with only what differs.
    const String text = SaveXml(child);
    // Nothing on Memo1 was changed after inheriting, so the name is all that is written. A changed
    // property would add its attribute here.
    EXPECT_NE(text.find("<inherited Name=\"Memo1\"/>"), String::npos) << text;
}

TEST_F(Inheritance, ClashModeTwoRenamesTheFormerObjects) {
    ASSERT_TRUE(child.InheritFromFile(dir.File("parent.di3"), 2));
    EXPECT_EQ(dynamic_cast<TTestView*>(child.FindObject("Memo1"))->Caption, "parent");
    // The new name is not fixed by this test, so the object is found by its caption.
    TTestView* renamed = nullptr;
    for (TvrComponent* o : child.AllObjects())
        if (auto* v = dynamic_cast<TTestView*>(o); v && v->Caption == "child") renamed = v;
    ASSERT_NE(renamed, nullptr);
    EXPECT_NE(renamed->Name(), "Memo1");
    // The link follows the object and not the name: Memo2 still leads to the child's former Memo1.
    EXPECT_EQ(dynamic_cast<TTestView*>(child.FindObject("Memo2"))->Link, renamed);
    // A report cannot inherit from its own layout file; the call refuses and returns false.
    EXPECT_FALSE(child.InheritFromFile(child.LayoutFileName, 1));
}

// With clash mode 0 the inheritance-clash window asks: Cancel gives the former report back, OK
// drops or renames the duplicates as its choice says.
TEST_F(Inheritance, ClashModeZeroAsksTheInheritanceWindow) {
    // Views counts what is left. Dropping the duplicate leaves the parent's Memo1 and Memo2, 2 in
    // all; renaming keeps the child's former Memo1 as well, 3; Cancel leaves the child's own 2.
    struct Case {
        bool Rename, Ok;
        bool Inherited;
        String Memo1Caption;
        int Views;
    } cases[] = {
        {false, true, true, "parent", 2}, {true, true, true, "parent", 3}, {false, false, false, "child", 2}};
    for (const Case& c : cases) {
        // Each case starts from the child as saved, because the one before may have changed its
        // objects and its parent.
        child.LoadFromFile(dir.File("child.di3"));
        // Has to be declared before the scope that refers to it, so that it is destroyed after it.
        TScriptedResponder user;
        TInteractionScope scope(user);
        user.Form([&c](TCustomForm* f) {
            auto* form = dynamic_cast<TvrInheritErrorForm*>(f);
            if (!form) return mrAbort;
            // No click is needed to drop the duplicates, as that is the window's choice when it
            // opens.
            if (c.Rename) SimulateClick(form->RenameRB, 2, 2);
            (c.Ok ? form->OkB : form->CancelB)->Click();
            // The button's click has already settled the window's result. mrAbort above stands for
            // a window that is not the expected one.
            return mrNone;
        });
        EXPECT_EQ(child.InheritFromFile(dir.File("parent.di3"), 0), c.Inherited);
        // Exactly one window may appear, however the clash is settled. The assertion also guards
        // the index in the next line.
        ASSERT_EQ(user.Requests().size(), 1u);
        EXPECT_EQ(user.Requests()[0].Caption, "继承错误");
        EXPECT_EQ(child.ParentReport(), c.Inherited ? "parent.di3" : "");
        EXPECT_EQ(dynamic_cast<TTestView*>(child.FindObject("Memo1"))->Caption, c.Memo1Caption);
        int views = 0;
        for (TvrComponent* o : child.AllObjects())
            if (dynamic_cast<TTestView*>(o)) ++views;
        EXPECT_EQ(views, c.Views) << c.Rename << c.Ok;
    }
}

} // namespace

#include "gui/Bitmap.h"
#include "gui/Picture.h"

namespace {

TEST_F(Serializer, TheReportPictureTravelsAsClassNameAndData) {
    // Width and height differ, so a swap of the two would show after reading.
    TBitmap bitmap(3, 2);
    report.ReportOptions()->Picture()->SetGraphic(&bitmap);
    const String text = SaveXml(report);
    const size_t at = text.find("ReportOptions.Picture.PropData=\"0444617461"); // "Data", then the block
    ASSERT_NE(at, String::npos) << text;
    TvrReport copy(nullptr);
    LoadXml(copy, text);
    EXPECT_EQ(copy.ErrorList()->Count(), 0) << copy.ErrorList()->Text();
    EXPECT_EQ(copy.ReportOptions()->Picture()->Width(), 3);
    EXPECT_EQ(copy.ReportOptions()->Picture()->Height(), 2);
}

} // namespace

TEST_F(Serializer, MemoTextSavesAsItReads) {
    vrStartUp();
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    auto* memo = new TvrMemoView(page);
    memo->SetName("Memo1");
    struct Case {
        const char16_t* Text;
        const char* Attribute;
    };
    const Case cases[] = {
        {u"物业费清单", " Text=\"物业费清单\""},
        {u"a\r\nb", " Text=\"a&#13;&#10;b\""},
        {u"[Line#]", " Text=\"[Line#]\""},
    };
    for (const Case& c : cases) {
        // The same memo is used for each case, so its text must be replaced and not added to.
        memo->SetText(c.Text);
        const String first = SaveXml(report);
        EXPECT_NE(first.find(c.Attribute), String::npos) << first;
        TvrReport copy(nullptr);
        LoadXml(copy, first);
        auto* read = dynamic_cast<TvrMemoView*>(copy.FindObject("Memo1"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(WideToUtf8(read->Memo()->Text()), WideToUtf8(memo->Memo()->Text()));
        // Just the memo's element is compared, because a loaded report also has the data page that
        // loading adds, so whole layouts need not match. Cutting at the first /> is sound since >
        // is escaped inside values.
        auto memoElement = [](const String& layout) {
            const size_t at = layout.find("<TvrMemoView");
            return at == String::npos ? String() : layout.substr(at, layout.find("/>", at) - at);
        };
        // Saving what was read must give the same element again, so repeated loading and saving
        // does not let the text drift.
        EXPECT_EQ(memoElement(SaveXml(copy)), memoElement(first));
    }
}

TEST_F(Serializer, PropDataWithABadDigitIsALoadError) {
    Quiet();
    // "Blob" with the string "abc", followed by a damaged tail: decoding up to the damage gives a
    // whole value, so only the bad digit tells that something was lost.
    LoadXml(report, "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TvrReport>"
                 "<TTestReportPage Name=\"Page1\"><TTestView Name=\"Memo1\" PropData=\"04426C6F620603616263Z004\"/>"
                 "</TTestReportPage></TvrReport>");
    ASSERT_EQ(report.ErrorList()->Count(), 1) << report.ErrorList()->Text();
    // The message has to speak of the digits, so that an error with another cause does not pass
    // for this one.
    EXPECT_NE(report.ErrorList()->Text().find("hexadecimal"), String::npos) << report.ErrorList()->Text();
    EXPECT_NE(report.FindObject("Memo1"), nullptr);
}
