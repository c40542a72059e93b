// Rebuilding prepared pages: every object read from its source copy's base text followed by its
// element's attributes. The store reads each base text once; the pages it rebuilds must be the
// ones read from the joined texts, object for object and attribute for attribute.
#include "vrEngineFixture.h"

#include "classes/ClassRegistry.h"
#include "report/vrClassCast.h"
#include "report/vrUtils.h"
#include "report/vrXMLSerializer.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>

namespace {

// A layout with objects of several kinds and attributes: fonts of their own, frames, a
// highlight, a display format, a line, a shape and a picture view, beside the grouped list.
String MixedLayout() {
    String layout = GroupedLayout;
    const String extra =
        R"(<TvrMemoView Name="BoldMemo" Left="200" Top="0" Width="150" Height="20" ParentFont="False" Font.Name="SimSun" Font.Size="12" Font.Style="1" Frame.Typ="15" Frame.Width="2" HAlign="haRight" Text="[vrDM.&#34;F_money&#34;]" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Highlight.Condition="Value &#62; 60" Highlight.Font.Color="255" Color="16777088"/>)"
        R"(<TvrLineView Name="Line1" Left="360" Top="0" Width="200" Height="0" Frame.Typ="4" Frame.Width="0.5"/>)"
        R"(<TvrShapeView Name="Shape1" Left="570" Top="2" Width="16" Height="16" Shape="skEllipse"/>)"
        R"(<TvrPictureView Name="Picture1" Left="600" Top="0" Width="20" Height="20"/>)";
    return StringReplace(layout, R"(Text="[vrDM.&#34;F_money&#34;]"/>)", R"(Text="[vrDM.&#34;F_money&#34;]"/>)" + extra,
                         TReplaceFlags{});
}

// The page element's objects read the way the store reads them from joined texts.
void ReadJoined(TvrPreviewPages& pages, TvrXMLItem& item, TvrComponent* parent) {
    TvrXMLSerializer serializer;
    serializer.LegacyFormat = false;
    for (int i = 0; i < item.ItemCount(); ++i) {
        TvrXMLItem* child = item.GetItem(i);
        TvrComponent* copy = pages.Dictionary()->GetObject(child->Name);
        TvrComponent* obj = copy ? serializer.ReadObjectText(parent, pages.BaseText(copy) + " " + child->AttrText)
                                 : serializer.ReadObjectText(parent, child->Name + " " + child->AttrText);
        ASSERT_NE(obj, nullptr);
        if (copy) obj->SetName(copy->Name());
        ReadJoined(pages, *child, obj);
    }
}

// Every object of a page tree with all its attributes, defaults included.
String TreeText(TvrComponent* page) {
    TvrXMLSerializer serializer;
    serializer.WriteDefaults = true;
    TvrXMLItem item;
    serializer.WriteComponentTree(page, true, true, &item);
    TvrXMLDocument doc;
    std::function<String(TvrXMLItem&, int)> text = [&](TvrXMLItem& i, int depth) {
        String s = String(static_cast<size_t>(depth) * 2, ' ') + i.Name + " " + i.AttrText + "\n";
        for (int c = 0; c < i.ItemCount(); ++c) s += text(*i.GetItem(c), depth + 1);
        return s;
    };
    return text(item, 0);
}

// Each of the first `count` pages built anew (the page cache emptied before each), as its tree
// text; the cache is left empty.
std::vector<String> PagesBuiltAnew(TvrPreviewPages& pages, int count) {
    std::vector<String> built;
    for (int p = 0; p < count; ++p) {
        pages.ClearPageCache();
        built.push_back(TreeText(pages.GetPreparedPage(p)));
    }
    pages.ClearPageCache();
    return built;
}

// The pages of `order` built in turn, each over the page handed back before it, must be the
// pages built anew (`expected`); `each` sees every page built before it is handed back.
void BuildInTurn(TvrPreviewPages& pages, const std::vector<int>& order, const std::vector<String>& expected,
                 const std::function<void(TvrComponent*)>& each = {}) {
    pages.RecyclingPages = true;
    for (const int p : order) {
        SCOPED_TRACE("page " + IntToStr(p));
        TvrComponent* page = pages.GetPreparedPage(p);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TreeText(page), expected[static_cast<size_t>(p)]);
        if (each) each(page);
        pages.RecyclePage(page);
    }
    pages.RecyclingPages = false;
    pages.ClearPageCache();
}

TEST_F(EngineTest, RebuiltPagesAreThePagesReadFromTheJoinedTexts) {
    MakeTable(GroupedRows());
    LoadLayout(MixedLayout());
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    ASSERT_GE(pages.GetPageCount(), 3);
    // The objects' base texts carry their attributes (read once by the store).
    int full = 0;
    pages.Dictionary()->ForEach([&](const String& alias, const String&) {
        if (pages.BaseText(pages.Dictionary()->GetObject(alias)).find(' ') != String::npos) ++full;
    });
    EXPECT_GT(full, 10);
    for (int p = 0; p < pages.GetPageCount(); ++p) {
        pages.ClearPageCache();
        TvrComponent* rebuilt = pages.GetPreparedPage(p);
        ASSERT_NE(rebuilt, nullptr);
        TvrXMLItem* item = pages.PageItem(p);
        TvrXMLItem unpacked;
        TvrXMLItem* elements = item;
        if (item->IsPacked()) {
            item->CopyPackedItemsTo(unpacked);
            elements = &unpacked;
        }
        const int source = StrToInt(item->Name.substr(4));
        std::unique_ptr<TvrComponent> joined(
            dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*pages.SourcePages()[source]).CreateComponent(nullptr)));
        joined->Assign(pages.SourcePages()[source]);
        joined->SetName(pages.SourcePages()[source]->Name());
        ReadJoined(pages, *elements, joined.get());
        joined->AlignChildren();
        const String expected = TreeText(joined.get());
        EXPECT_EQ(TreeText(rebuilt), expected) << "page " << p;
        EXPECT_NE(expected.find("SimSun"), String::npos);
        EXPECT_NE(expected.find("TvrShapeView"), String::npos);
    }
}

// A page handed back with RecyclePage lends its objects, and itself, to the next page: the pages
// built so are the pages built anew, object for object, whatever was changed on the page handed
// back, and the objects changed are not the ones taken over. A page placed on the paper with
// MovePage (as an export places it) is taken over all the same.
TEST_F(EngineTest, PagesTakingOverTheObjectsOfThePageBeforeAreThePagesBuiltAnew) {
    MakeTable(GroupedRows());
    // Objects aligned by their neighbours beside the others.
    LoadLayout(StringReplace(
        MixedLayout(), R"(<TvrMemoView Name="CodeMemo")",
        R"(<TvrMemoView Name="RightMemo" Left="0" Top="0" Width="40" Height="20" Align="baRight" Text="r"/>)"
        R"(<TvrMemoView Name="WideMemo" Left="640" Top="0" Width="10" Height="20" Align="baWidth" Text="w"/>)"
        R"(<TvrMemoView Name="CodeMemo")",
        TReplaceFlags{}));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    // The tree and the page's bounds (which its attributes do not show).
    const auto pageText = [](TvrComponent* page) {
        return TreeText(page) + FloatToStr(page->Left()) + " " + FloatToStr(page->Top()) + " " +
               FloatToStr(page->Width()) + " " + FloatToStr(page->Height());
    };
    std::vector<String> expected;
    for (int p = 0; p < count; ++p) {
        pages.ClearPageCache();
        expected.push_back(pageText(pages.GetPreparedPage(p)));
    }
    EXPECT_NE(expected[0].find("RightMemo"), String::npos);
    pages.ClearPageCache();
    // What is done to a page before it is handed back: its objects are marked (a field no reading
    // sets, so that a marked object on the next page is one taken over), and one of them changed.
    struct TChange {
        const char* Name;
        std::function<void(TvrComponent*)> Change; // on the page's first text object of a band
        bool OfPage;                                // the page itself is changed
    };
    const TChange changes[] = {
        {"nothing", [](TvrComponent*) {}, false},
        {"text", [](TvrComponent* o) { o->SetLayoutText("changed"); }, false},
        {"font", [](TvrComponent* o) { o->Font()->SetSize(20); }, false},
        {"frame",
         [](TvrComponent* o) {
             static_cast<TvrView*>(o)->Frame()->SetWidth(3);
             o->Touch();
         },
         false},
        {"place", [](TvrComponent* o) { o->SetTop(7); }, false},
        {"parent band", [](TvrComponent* o) { o->Parent()->SetHeight(1); }, false},
        {"page placed", [&pages](TvrComponent* o) { pages.MovePage(o->Page(), 37.5, 12); }, false},
        // The band's objects changed without changing any of them: one more, or another order.
        {"object added to its band",
         [](TvrComponent* o) {
             auto* added = new TvrMemoView(nullptr);
             added->SetLayoutText("added");
             added->SetParent(o->Parent());
         },
         false},
        {"order in its band", [](TvrComponent* o) { o->Parent()->MoveChild(o, -1); }, false},
        {"page size", [](TvrComponent* o) { o->Page()->SetWidth(300); }, true},
        {"page font", [](TvrComponent* o) { o->Page()->Font()->SetSize(14); }, true},
    };
    std::vector<int> order;
    for (int p = 0; p < count; ++p) order.push_back(p);
    for (int p = count - 1; p >= 0; --p) order.push_back(p);
    order.push_back(0);
    order.push_back(0);
    // Forward twice more, so that each change meets pages of both kinds after it.
    for (int round = 0; round < 2; ++round)
        for (int p = 0; p < count; ++p) order.push_back(p);
    ASSERT_GT(order.size(), std::size(changes));
    pages.RecyclingPages = true;
    int taken = 0, pagesTaken = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const int p = order[i];
        const TChange& change = changes[i % std::size(changes)];
        SCOPED_TRACE("page " + IntToStr(p) + ", the page before: " + change.Name);
        TvrComponent* page = pages.GetPreparedPage(p);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(pageText(page), expected[static_cast<size_t>(p)]);
        if (page->PreparedAlias == "taken") ++pagesTaken;
        if (page->PreparedAlias == "changed") ADD_FAILURE() << "a changed page was taken over";
        for (TvrComponent* o : page->AllObjects()) {
            if (o->PreparedAlias == "taken") ++taken;
            if (o->PreparedAlias == "changed") ADD_FAILURE() << "a changed object was taken over: " << o->Name();
        }
        TvrComponent* changed = nullptr;
        for (TvrComponent* o : page->AllObjects())
            if (!changed && dynamic_cast<TvrCustomMemoView*>(o) && o->Parent() != page) changed = o;
        ASSERT_NE(changed, nullptr);
        for (TvrComponent* o : page->AllObjects()) o->PreparedAlias = "taken";
        page->PreparedAlias = "taken";
        change.Change(changed);
        if (change.OfPage) {
            page->PreparedAlias = "changed";
        } else if (std::strcmp(change.Name, "nothing") != 0 && std::strcmp(change.Name, "page placed") != 0 &&
                   std::strcmp(change.Name, "object added to its band") != 0 &&
                   std::strcmp(change.Name, "order in its band") != 0) {
            changed->PreparedAlias = "changed";
            if (std::strcmp(change.Name, "parent band") == 0) changed->Parent()->PreparedAlias = "changed";
        }
        pages.RecyclePage(page);
    }
    pages.RecyclingPages = false;
    pages.ClearPageCache();
    // Most objects of a page are taken over from the page before, and so are most pages.
    EXPECT_GT(taken, static_cast<int>(order.size()) * 3);
    EXPECT_GT(pagesTaken, static_cast<int>(order.size()) / 2);
}

// A page with more rows than the page handed back before it: the page and the rows the page before
// had are taken over, the rest read anew after them (nothing taken off), and the page is the page
// built anew, with an object aligned to its band's right edge.
TEST_F(EngineTest, RowsBeyondThoseOfThePageBeforeAreReadAsOnThePageBuiltAnew) {
    std::vector<std::tuple<String, String, double>> rows;
    for (int i = 1; i <= 60; ++i)
        rows.emplace_back(Format("A%.3d", {i}), "G1", i);
    MakeTable(rows);
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(<TvrMemoView Name="RightMemo" Left="0" Top="0" Width="40" Height="20" Align="baRight" Text="r"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    ASSERT_EQ(pages.GetPageCount(), 2);
    const auto pageText = [](TvrComponent* page) {
        return TreeText(page) + FloatToStr(page->Width()) + " " + FloatToStr(page->Height());
    };
    pages.ClearPageCache();
    const String expected = pageText(pages.GetPreparedPage(0));
    const size_t rowsOfFirst = pages.GetPreparedPage(0)->Children().size();
    pages.ClearPageCache();
    pages.RecyclingPages = true;
    TvrComponent* shorter = pages.GetPreparedPage(1);
    ASSERT_NE(shorter, nullptr);
    ASSERT_LT(shorter->Children().size(), rowsOfFirst);
    shorter->PreparedAlias = "taken";
    for (TvrComponent* o : shorter->AllObjects())
        o->PreparedAlias = "taken";
    pages.RecyclePage(shorter);
    TvrComponent* page = pages.GetPreparedPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->PreparedAlias, "taken");
    EXPECT_EQ(page->Children().front()->PreparedAlias, "taken");
    EXPECT_EQ(pageText(page), expected);
    pages.RecyclingPages = false;
    pages.ClearPageCache();
}

// A page handed back whose objects were rearranged without changing any of them (one more object
// on a band or on the page, another order of a band's objects or of the page's bands), or whose
// text was changed: the next page, of the same rows and objects as it, is the page built anew; and
// after a page left as it was, every object of the next page is one taken over.
TEST_F(EngineTest, PagesAfterAPageWhoseObjectsWereRearrangedAreThePagesBuiltAnew) {
    std::vector<std::tuple<String, String, double>> rows;
    for (int i = 1; i <= 200; ++i)
        rows.emplace_back(Format("A%.3d", {i}), "G1", i);
    MakeTable(rows);
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(<TvrMemoView Name="SameMemo" Left="100" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_group&#34;]"/>)"
        R"(<TvrMemoView Name="MoneyMemo" Left="200" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_money&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    ASSERT_GE(pages.GetPageCount(), 3);
    std::vector<String> expected;
    for (int p = 0; p < 2; ++p) {
        pages.ClearPageCache();
        expected.push_back(TreeText(pages.GetPreparedPage(p)));
    }
    pages.ClearPageCache();
    const auto band = [](TvrComponent* page, size_t i) { return page->Children()[i]; };
    struct TChange {
        const char* Name;
        std::function<void(TvrComponent* page)> Change;
    };
    const TChange changes[] = {
        {"nothing", [](TvrComponent*) {}},
        {"text", [&](TvrComponent* page) { band(page, 1)->Children()[0]->SetLayoutText("changed"); }},
        {"object added to a band",
         [&](TvrComponent* page) {
             auto* added = new TvrMemoView(nullptr);
             added->SetLayoutText("added");
             added->SetParent(band(page, 1));
         }},
        {"object added to the page",
         [](TvrComponent* page) {
             auto* added = new TvrMemoView(nullptr);
             added->SetLayoutText("added");
             added->SetParent(page);
         }},
        {"order in a band",
         [&](TvrComponent* page) { band(page, 2)->MoveChild(band(page, 2)->Children()[0], -1); }},
        {"order of the bands", [&](TvrComponent* page) { page->MoveChild(band(page, 0), -1); }},
    };
    pages.RecyclingPages = true;
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.Name);
        TvrComponent* before = pages.GetPreparedPage(0);
        ASSERT_NE(before, nullptr);
        ASSERT_GE(before->Children().size(), 3u);
        EXPECT_EQ(TreeText(before), expected[0]);
        for (TvrComponent* o : before->AllObjects()) o->PreparedAlias = "taken";
        change.Change(before);
        pages.RecyclePage(before);
        TvrComponent* page = pages.GetPreparedPage(1);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(TreeText(page), expected[1]);
        if (std::strcmp(change.Name, "nothing") == 0) {
            for (TvrComponent* o : page->AllObjects()) EXPECT_EQ(o->PreparedAlias, "taken") << o->Name();
        }
        pages.RecyclePage(page);
    }
    pages.RecyclingPages = false;
    pages.ClearPageCache();
}

// Objects given their attributes through kept targets and values, one after another as the store
// rebuilds pages, are the objects read from the joined texts: the same properties, the same errors,
// also for names through held objects, values that do not convert, names that set nothing, numbers
// read by the locale's rules, and texts of the local code page.
TEST(KeptAttributes, SetAsTheJoinedTextsSetThem) {
    vrStartUp();
    struct TCase {
        const char* Class;
        const char* Base;
        std::vector<const char*> Elements;
    };
    const TCase cases[] = {
        {"TvrMemoView", R"(Left="0" Top="0" Width="190" Height="20" Text="[Line#]")",
         {R"(u="53")", R"(u="a&#38;b &#34;c&#34;" l="5.5")", R"(t="20" w="7,25" h="-3")", R"(u="")",
          R"(x="&#214;&#208;")", R"(Text="two&#13;&#10;lines")"}},
        {"TvrMemoView",
         R"(Left="200" Width="150" Height="20" ParentFont="False" Font.Name="SimSun" Font.Size="12" Font.Style="1" Frame.Typ="15" Frame.Width="2" HAlign="haRight" DisplayFormat.Kind="fkNumeric" DisplayFormat.FormatStr="%2.2n" Highlight.Condition="Value &#62; 60" Highlight.Font.Color="255" Color="16777088")",
         {R"(u="1")", R"(Frame.Width="2.5" Frame.LeftLine.Color="255")", R"(HAlign="haBogus" u="2")",
          R"(HAlign="2" Tag="x")", R"(Left="1e2" Top="1 5")", R"(Left="12345678901234567890.5")",
          R"(Font.Bogus="1" Bogus="2" Frame.Nothing.Width="3" u="3")", R"(Highlight.Font.Style="3")"}},
        {"TvrMemoView", R"(Left="x" Width="190" Font.Size="big" Tag="7")", {R"(u="4")", R"(u="5" Left="2")"}},
        {"TvrLineView", R"(Left="10" Top="0" Width="200" Height="0" Frame.Typ="4" Frame.Width="0.5")",
         {R"(t="3")", R"(w="0" h="100")", R"(Frame.Color="8421504")"}},
        {"TvrShapeView", R"(Left="570" Top="2" Width="16" Height="16" Shape="skEllipse")",
         {R"(l="1")", R"(Shape="skRectangle" Color="255")"}},
        {"TvrMasterData", R"(Height="20" Left="0" Top="100" Width="718.1107" ColumnWidth="0" ColumnGap="0" RowCount="52000")",
         {R"(t="0")", R"(t="20")", R"(t="40" RowCount="3")"}},
        {"TvrPictureView", R"(Left="600" Width="20" Height="20" Stretched="1")", {R"(ImageIndex="1")", R"(ImageIndex="2" Center="1")"}},
    };
    for (const bool legacy : {false, true}) {
        for (const TCase& c : cases) {
            SCOPED_TRACE(String(c.Class) + " " + c.Base + (legacy ? " (old format)" : ""));
            const meta::TClassInfo& cls = FindClass(c.Class);
            std::vector<TvrKeptAttribute> base;
            ASSERT_TRUE(vrParseAttributes(c.Base, [&](String&& n, String&& v) {
                TvrKeptAttribute& a = base.emplace_back();
                a.Name = std::move(n);
                a.Value = std::move(v);
            }));
            TvrAttributeTargets targets;
            // Each element twice: the second time every target and value is a kept one.
            for (int round = 0; round < 2; ++round)
                for (const char* element : c.Elements) {
                    SCOPED_TRACE(element);
                    TvrXMLSerializer joined, kept;
                    joined.LegacyFormat = kept.LegacyFormat = legacy;
                    std::unique_ptr<TvrComponent> a(
                        joined.ReadObjectText(nullptr, String(c.Class) + " " + c.Base + " " + element));
                    std::unique_ptr<TvrComponent> b(kept.ReadObject(nullptr, cls, base, element, targets));
                    ASSERT_NE(a, nullptr);
                    ASSERT_NE(b, nullptr);
                    EXPECT_EQ(TreeText(b.get()), TreeText(a.get()));
                    EXPECT_EQ(kept.ErrorList().Text(), joined.ErrorList().Text());
                }
        }
    }
}

// Whole texts set in turn on text objects of two classes read before, through one serializer, each
// object keeping the target found for each name on it (as the store keeps it for a text taken
// over): each object then is the object read anew from its class with that one attribute, whether
// its value holds references or not, and whether the caller knows it holds none or not.
TEST(WholeTexts, SetInTurnAreTheObjectsReadAnew) {
    vrStartUp();
    const char* const classes[] = {"TvrMemoView", "TvrSysMemoView"};
    struct TCase {
        const char* Name;
        const char* Value;
    };
    const TCase cases[] = {
        {"u", "53"},          {"u", "a&#38;b &#34;c&#34;"}, {"u", "12.00"}, {"u", ""},
        {"u", "two&#13;&#10;lines"}, {"u", "\xE7\x89\xA9\xE4\xB8\x9A"}, {"x", "&#214;&#208;"}, {"x", "ab"},
        {"Text", "t&#38;"},   {"Text", "plain"},           {"u", "line&#10;"}, {"u", "last"},
    };
    const String names[] = {"u", "x", "Text"};
    for (const bool legacy : {false, true}) {
        SCOPED_TRACE(legacy ? "old format" : "new format");
        TvrXMLSerializer serializer;
        serializer.LegacyFormat = legacy;
        TvrAttributeTargets targets;
        std::vector<std::unique_ptr<TvrComponent>> objects;
        for (int k = 0; k < 4; ++k) {
            objects.emplace_back(serializer.ReadObjectText(nullptr, String(classes[k % 2]) + R"( u="first")"));
            ASSERT_NE(objects.back(), nullptr);
        }
        // The target found for each object and name.
        std::vector<std::array<const TvrAttributeTarget*, 3>> kept(objects.size(), {nullptr, nullptr, nullptr});
        for (size_t i = 0; i < std::size(cases) * 2; ++i)
            for (size_t k = 0; k < objects.size(); ++k) {
                const TCase& c = cases[(i + k * 5) % std::size(cases)];
                SCOPED_TRACE(String(classes[k % 2]) + " " + c.Name + "=" + c.Value);
                const std::string_view value(c.Value);
                const bool plain = value.find('&') == std::string_view::npos && i % 2 == 0;
                const size_t name = static_cast<size_t>(std::find(std::begin(names), std::end(names), c.Name) - names);
                ASSERT_TRUE(serializer.SetWholeText(objects[k].get(), c.Name, value, targets, kept[k][name], plain));
                TvrXMLSerializer anew;
                anew.LegacyFormat = legacy;
                std::unique_ptr<TvrComponent> expected(anew.ReadObjectText(
                    nullptr, String(classes[k % 2]) + " " + c.Name + "=\"" + c.Value + "\""));
                ASSERT_NE(expected, nullptr);
                EXPECT_EQ(TreeText(objects[k].get()), TreeText(expected.get()));
            }
        EXPECT_EQ(serializer.ErrorList().Count(), 0);
    }
}

// Attribute texts read one after the other give what the joined text gives, and a text that
// stops at a damaged attribute says so (the store then reads the joined text as it stands).
TEST(AttributeTexts, ReadInTurnOrJoined) {
    struct TCase {
        const char* Base;
        bool Whole;
    };
    const TCase cases[] = {
        {R"()", true},
        {R"(   )", true},
        {R"(Left="1" Top="2")", true},
        {R"(Left="1"   Font.Name="Arial" )", true},
        {R"( Text="a=b &#34;c&#34;")", true},
        {R"(Left="1" junk)", false},
        {R"(Left="1" ="2")", false},
        {R"(Left="1" Top=2)", false},
        {R"(Left="1" Top="2)", false},
    };
    const String element = R"(l="5" Tag="7")";
    for (const TCase& c : cases) {
        std::vector<std::pair<String, String>> inTurn, joined;
        const bool whole = vrParseAttributes(c.Base, [&](String&& n, String&& v) { inTurn.emplace_back(n, v); });
        EXPECT_EQ(whole, c.Whole) << c.Base;
        if (!whole) continue;
        vrParseAttributes(element, [&](String&& n, String&& v) { inTurn.emplace_back(n, v); });
        vrParseAttributes(String(c.Base) + " " + element,
                          [&](String&& n, String&& v) { joined.emplace_back(n, v); });
        EXPECT_EQ(inTurn, joined) << c.Base;
    }
}

// The plain decimal texts of layouts are read to the same Extended, bit for bit, as the general
// conversion reads them; other texts still go through it.
TEST(StrToFloatLoose, PlainDecimalsReadAsTheGeneralConversion) {
    const char* texts[] = {"0",        "-0",         "1",     "20",        "0.1",     "0,1",   "-12.345",
                           "718",      "1046.92981", "3.77953", "0.0000001", "123456789012345678",
                           "9999999999999999999", "1.7976931348623157", "99999999999999999999", "2.5e3",
                           "+4",       " 5",          "12.",   ".5",        "-.5",     "1,234.5", "7 000,25"};
    for (const char* text : texts) {
        String normalized;
        for (const char* c = text; *c; ++c)
            if (*c != ' ') normalized += (*c == ',' || *c == '.') ? FormatSettings().DecimalSeparator : *c;
        Extended expected = 0;
        const bool valid = TryStrToFloat(normalized, expected);
        if (!valid) {
            EXPECT_ANY_THROW(StrToFloatLoose(text)) << text;
            continue;
        }
        const Extended got = StrToFloatLoose(text);
        EXPECT_EQ(std::memcmp(&got, &expected, 10), 0) << text;
    }
}

} // namespace

// Texts that change from page to page at the same place (as taken over from the page handed
// back): plain ASCII, texts holding characters written as references, quotes and angle brackets,
// other scripts, long ones, empty ones and several lines (which make their object and band grow,
// so that the element holds more attributes than its text). Each page built over the one before,
// in both directions, is the page built anew.
TEST_F(EngineTest, ChangingTextsTakenOverAreTheTextsReadAnew) {
    // At most ten characters each (the table's field).
    const char* const kinds[] = {"plain", "a&b", "\"quoted\"", "<tag>", "物业Ü", "", "two\r\nlines", "&#38;typed", "x"};
    const int kindCount = static_cast<int>(std::size(kinds));
    std::vector<std::tuple<String, String, double>> rows;
    for (int i = 1; i <= 130; ++i) {
        const String kind = kinds[(i * 7 + i / 11) % kindCount];
        rows.emplace_back(kind + (i % 3 || kind.size() > 8 ? String() : IntToStr(i % 10)), "G1", i);
    }
    MakeTable(rows);
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="600" Height="20" DataSetName="vrDM" Stretched="True">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" StretchMode="smActualHeight" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(<TvrMemoView Name="SameMemo" Left="100" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_group&#34;]"/>)"
        R"(<TvrMemoView Name="MoneyMemo" Left="200" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_money&#34;]"/>)"
        R"(<TvrMemoView Name="LongMemo" Left="300" Top="0" Width="300" Height="20" Text="a text longer than fifteen bytes: [vrDM.&#34;F_code&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    const std::vector<String> expected = PagesBuiltAnew(pages, count);
    // The texts do reach the pages, with their references read.
    String all;
    for (const String& e : expected) all += e;
    for (const char* text : {"a&b", "物业Ü", "<tag>", "&#38;typed", "fifteen bytes: x", "lines"})
        EXPECT_NE(all.find(EscapeXMLText(text)), String::npos) << text;
    std::vector<int> order;
    for (int p = 0; p < count; ++p) order.push_back(p);
    for (int p = count - 1; p >= 0; --p) order.push_back(p);
    for (int p = 0; p < count; p += 2) order.push_back(p);
    int taken = 0;
    BuildInTurn(pages, order, expected, [&taken](TvrComponent* page) {
        for (TvrComponent* o : page->AllObjects()) {
            if (o->PreparedAlias == "taken") ++taken;
            o->PreparedAlias = "taken";
        }
    });
    EXPECT_GT(taken, static_cast<int>(order.size()) * 20);
}

// The attribute text of one object differing from page to page at the same place, in every shape
// the store may hold: another value of its one attribute (plain, with references, several lines,
// empty), blanks around it, a second attribute after it (with or without a blank), another name
// of one attribute (a text in the local code page, the Text property, one that is not a text, a
// name in other case) and a damaged text. Pages built over the page before, in both directions
// and skipping pages, are the pages built anew.
TEST_F(EngineTest, ObjectsTakenOverWithAnyOtherAttributeTextAreTheObjectsReadAnew) {
    MakeTable(GroupedRows());
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    const char* const texts[] = {
        R"(u="plain")",          R"(u="other")",          R"(u="a&#38;b &#34;c&#34;")", R"(u="two&#13;&#10;lines")",
        R"(u="x" Tag="5")",      R"(u="y"  )",            R"( u="z")",                  R"(x="&#214;x")",
        R"(Text="t")",           R"(Tag="3")",            R"(u="")",                    R"(u="q" l="5")",
        R"(U="caps")",           R"(u="v"w="30")",        R"(u="unclosed)",             R"(u="w")",
        // Values of up to eight bytes with a reference or a quote at either end or within.
        R"(u="&#38;")",          R"(u="12345678")",       R"(u="123456"7")",            R"(u="ab&#38;")",
        R"(u=""1234567")",       R"(u="1234567"")",       R"(u="x&amp;")",              R"(u="")",
    };
    const int textCount = static_cast<int>(std::size(texts));
    // Each row's text object gets the text of its row and page, so that the same place of two pages
    // holds two texts of the table, every pair of neighbours once.
    for (int p = 0; p < count; ++p) {
        TvrXMLItem* item = pages.PageItem(p);
        for (int b = 0; b < item->ItemCount(); ++b) {
            TvrXMLItem* band = item->GetItem(b);
            if (band->ItemCount() > 0) band->GetItem(0)->AttrText = texts[(p + b) % textCount];
        }
    }
    const std::vector<String> expected = PagesBuiltAnew(pages, count);
    EXPECT_NE(expected[0].find("two&#13;&#10;lines"), String::npos);
    std::vector<int> order;
    for (int p = 0; p < count; ++p) order.push_back(p);
    for (int p = count - 1; p >= 0; --p) order.push_back(p);
    for (int p = 0; p < count; p += 2) order.push_back(p);
    BuildInTurn(pages, order, expected);
}

namespace {

// An object's attributes with their defaults, but for its text: all that makes its look and place.
String LookText(TvrComponent* obj) {
    TvrXMLSerializer serializer;
    serializer.WriteDefaults = true;
    String name, attributes;
    serializer.WriteElement(obj, true, false, name, attributes);
    const String text = " Text=\"";
    if (const size_t at = attributes.find(text); at != String::npos) {
        const size_t end = attributes.find('"', at + text.size());
        attributes.erase(at, end == String::npos ? String::npos : end + 1 - at);
    }
    return name + " " + attributes;
}

} // namespace

// The exports take an object met again at its place with the look stamp it had there as having the
// same look: an object of a page built over the page before (each prepared for export as an export
// prepares it) that has the look stamp it had on that page has every attribute it had there but its
// text, whichever attributes the pages' elements give their objects (some rows' objects get
// another fill or font on some pages). Many objects keep their look stamps, some with another
// text.
TEST_F(EngineTest, ObjectsKeepingTheirLookStampOnThePageBuiltOverThePageBeforeKeepTheirLook) {
    MakeTable(GroupedRows());
    LoadLayout(MixedLayout());
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    for (int p = 0; p < count; ++p) {
        TvrXMLItem* item = pages.PageItem(p);
        for (int b = 0; b < item->ItemCount(); ++b) {
            TvrXMLItem* band = item->GetItem(b);
            if (band->ItemCount() > 0 && (p + b) % 3 == 1) band->GetItem(0)->AttrText += R"( Color="255")";
            if (band->ItemCount() > 1 && (p + b) % 4 == 2) band->GetItem(1)->AttrText += R"( Font.Style="2")";
        }
    }
    std::vector<int> order;
    for (int p = 0; p < count; ++p) order.push_back(p);
    for (int p = count - 1; p >= 0; --p) order.push_back(p);
    for (int p = 0; p < count; p += 2) order.push_back(p);
    struct TSeen {
        UInt64 Look = 0, Change = 0;
        String Text;
    };
    std::map<const TvrComponent*, TSeen> before, now;
    int kept = 0, retexted = 0, objects = 0;
    pages.RecyclingPages = true;
    for (const int p : order) {
        SCOPED_TRACE("page " + IntToStr(p));
        TvrComponent* page = pages.GetPreparedPage(p);
        ASSERT_NE(page, nullptr);
        now.clear();
        for (TvrComponent* obj : page->AllObjects()) {
            if (auto* memo = vrClassCast<TvrCustomMemoView>(obj)) memo->PrepareForExport(count);
            const String look = LookText(obj);
            ++objects;
            if (const auto it = before.find(obj); it != before.end() && it->second.Look == obj->LookStamp()) {
                ++kept;
                if (it->second.Change != obj->ChangeStamp()) ++retexted;
                EXPECT_EQ(look, it->second.Text);
            }
            now[obj] = {obj->LookStamp(), obj->ChangeStamp(), look};
        }
        before.swap(now);
        pages.RecyclePage(page);
    }
    pages.RecyclingPages = false;
    pages.ClearPageCache();
    EXPECT_GT(kept, objects / 10);
    EXPECT_GT(retexted, 0);
}

// Pages whose elements differ from those of the page before in their texts and then in their shape
// further on (one more object in a band, one object fewer, one more band, a damaged attribute text,
// an element naming a class instead of an object of the layout), or in nothing: each page built over the page before, in both directions
// and skipping pages, is the page built anew.
TEST_F(EngineTest, PagesOfAnotherShapeAfterOtherTextsAreThePagesBuiltAnew) {
    std::vector<std::tuple<String, String, double>> rows;
    for (int i = 1; i <= 500; ++i)
        rows.emplace_back(Format("A%.3d", {i}), "G1", i);
    MakeTable(rows);
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(<TvrMemoView Name="MoneyMemo" Left="100" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_money&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    // The bands of a page holding objects.
    const auto rowBands = [](TvrXMLItem* page) {
        std::vector<TvrXMLItem*> bands;
        for (int b = 0; b < page->ItemCount(); ++b)
            if (page->GetItem(b)->ItemCount() > 0) bands.push_back(page->GetItem(b));
        return bands;
    };
    const std::vector<std::function<void(TvrXMLItem*)>> shapes = {
        [](TvrXMLItem*) {},
        [&](TvrXMLItem* page) {
            TvrXMLItem* band = rowBands(page).back();
            TvrXMLItem* added = band->Add();
            added->Name = band->GetItem(0)->Name;
            added->AttrText = R"(u="added")";
        },
        [&](TvrXMLItem* page) { delete rowBands(page).back()->GetItem(1); },
        [&](TvrXMLItem* page) {
            TvrXMLItem* source = rowBands(page).back();
            TvrXMLItem* band = page->Add();
            band->Name = source->Name;
            band->AttrText = source->AttrText;
            TvrXMLItem* memo = band->Add();
            memo->Name = source->GetItem(0)->Name;
            memo->AttrText = R"(u="in a band added")";
        },
        [&](TvrXMLItem* page) { rowBands(page).back()->GetItem(1)->AttrText = R"(u="unclosed)"; },
        [&](TvrXMLItem* page) {
            TvrXMLItem* memo = rowBands(page).back()->GetItem(1);
            memo->Name = "TvrMemoView";
            memo->AttrText = R"(Width="30" u="by class")";
        },
    };
    const int shapeCount = static_cast<int>(shapes.size());
    ASSERT_GT(count, shapeCount);
    for (int p = 0; p < count; ++p) {
        TvrXMLItem* item = pages.PageItem(p);
        const std::vector<TvrXMLItem*> bands = rowBands(item);
        ASSERT_GE(bands.size(), 2u);
        for (size_t b = 0; b < bands.size(); ++b)
            bands[b]->GetItem(0)->AttrText = "u=\"p" + IntToStr(p) + "b" + IntToStr(static_cast<int>(b)) + "\"";
        shapes[static_cast<size_t>(p % shapeCount)](item);
    }
    const std::vector<String> expected = PagesBuiltAnew(pages, count);
    EXPECT_NE(expected[1].find("added"), String::npos);
    EXPECT_NE(expected[5].find("by class"), String::npos);
    std::vector<int> order;
    for (int p = 0; p < count; ++p) order.push_back(p);
    for (int p = count - 1; p >= 0; --p) order.push_back(p);
    for (int p = 0; p < count; p += 2) order.push_back(p);
    for (int p = 0; p < count; ++p) order.push_back(p / shapeCount * shapeCount);
    BuildInTurn(pages, order, expected);
}

// A page of the same shape as the page handed back before it is taken over as a whole, each text
// that differs set on its object as it stands. The texts of one attribute on every text object of
// a page, another value on each page (the same length and other bytes, of the text, of the Text
// property and of a text in the local code page; with references, beyond ASCII, with raw line
// breaks, empty): each page built over the page before, in both directions, is the page built
// anew, and nearly every object of it is one taken over.
TEST_F(EngineTest, TextsSetOnAPageTakenOverAsAWholeAreTheTextsReadAnew) {
    MakeTable(GroupedRows());
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    struct TCase {
        const char* Name;
        std::vector<String> Texts; // the attribute text of page p: Texts[p % size]
    };
    const TCase cases[] = {
        {"text", {R"(u="t1")", R"(u="t2")", R"(u="x3")"}},
        {"Text property", {R"(Text="a1")", R"(Text="b2")", R"(Text="c3")"}},
        {"local code page", {"x=\"\xD6\xD0\"", "x=\"\xCE\xC4\"", "x=\"\xB0\xA1\""}},
        {"references", {R"(u="a&#38;")", R"(u="b&#38;")", R"(u="&#99;&#38;")"}},
        {"beyond ASCII", {R"(u="物业")", R"(u="管理")", R"(u="费Ü")"}},
        {"raw line breaks", {"u=\"a\rb\"", "u=\"c\nd\"", "u=\"ef\""}},
        {"empty", {R"(u="")", R"(u="a")", R"(u="")"}},
        {"long", {R"(u="a text of more than eight bytes 1")", R"(u="a text of more than eight bytes 2")",
                  R"(u="another text of more than eight")"}},
        // Another attribute with a name as long after a text set on its own.
        {"another attribute", {R"(l="33")", R"(u="22")", R"(u="1")"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        for (int p = 0; p < count; ++p) {
            TvrXMLItem* item = pages.PageItem(p);
            for (int b = 0; b < item->ItemCount(); ++b) {
                TvrXMLItem* band = item->GetItem(b);
                if (band->ItemCount() > 0) band->GetItem(0)->AttrText = c.Texts[static_cast<size_t>(p) % c.Texts.size()];
            }
        }
        const std::vector<String> expected = PagesBuiltAnew(pages, count);
        std::vector<int> order;
        for (int round = 0; round < 2; ++round) {
            for (int p = 0; p < count; ++p) order.push_back(p);
            for (int p = count - 1; p >= 0; --p) order.push_back(p);
        }
        int taken = 0, all = 0;
        BuildInTurn(pages, order, expected, [&taken, &all](TvrComponent* page) {
            for (TvrComponent* o : page->AllObjects()) {
                if (o->PreparedAlias == "taken") ++taken;
                o->PreparedAlias = "taken";
                ++all;
            }
        });
        EXPECT_GT(taken, all / 2);
    }
}

// Pages whose elements name another object of the layout at the same place than the page before
// (names of the same length: the two text objects of each row swapped), with the same attribute
// texts or others: each page built over the page before is the page built anew.
TEST_F(EngineTest, ElementsNamingAnotherObjectOfTheSameNameLengthAreReadAnew) {
    MakeTable(GroupedRows());
    LoadLayout(LayoutText(
        R"(<TvrMasterData Name="MasterData1" Left="0" Top="0" Width="300" Height="20" DataSetName="vrDM">)"
        R"(<TvrMemoView Name="CodeMemo" Left="0" Top="0" Width="100" Height="20" Text="[vrDM.&#34;F_code&#34;]"/>)"
        R"(<TvrMemoView Name="MoneyMemo" Left="100" Top="0" Width="90" Height="20" Text="[vrDM.&#34;F_money&#34;]"/>)"
        R"(</TvrMasterData>)"));
    ASSERT_TRUE(Prepare());
    TvrPreviewPages& pages = *Pages();
    const int count = pages.GetPageCount();
    ASSERT_GE(count, 3);
    for (const bool sameTexts : {true, false}) {
        SCOPED_TRACE(sameTexts ? "the same attributes" : "other attributes");
        for (int p = 0; p < count; ++p) {
            TvrXMLItem* item = pages.PageItem(p);
            for (int b = 0; b < item->ItemCount(); ++b) {
                TvrXMLItem* band = item->GetItem(b);
                if (band->ItemCount() < 2) continue;
                TvrXMLItem* first = band->GetItem(0);
                TvrXMLItem* second = band->GetItem(1);
                ASSERT_EQ(first->Name.size(), second->Name.size());
                ASSERT_NE(first->Name, second->Name);
                // Every page after the first of a run of three swaps them back or forth.
                if (p % 3 != 0) std::swap(first->Name, second->Name);
                first->AttrText = sameTexts ? R"(u="a")" : "u=\"" + IntToStr(p) + "\"";
                second->AttrText = sameTexts ? R"(u="b")" : "u=\"" + IntToStr(p + 5) + "\"";
            }
        }
        const std::vector<String> expected = PagesBuiltAnew(pages, count);
        std::vector<int> order;
        for (int round = 0; round < 2; ++round) {
            for (int p = 0; p < count; ++p) order.push_back(p);
            for (int p = count - 1; p >= 0; --p) order.push_back(p);
        }
        BuildInTurn(pages, order, expected);
    }
}
