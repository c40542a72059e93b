/*
 * Checks one element of the layout tree: its attribute text, the children it owns and the packed
 * form those children can be folded into. Trees are compared by writing them out as text, while
 * ownership is checked through pointers and counts. A packed element keeps its children as one
 * block of bytes. Writing and copying take that block as it is, but calls that reach for the
 * children unpack it first. The block can also be read without building elements, as a flat list
 * or one by one with parents before children, and the two readings must agree.
 */
#include "report/vrXML.h"
#include "rtl/Format.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

// SetProp looks for a pair by name without regard to case. A pair it finds is rewritten where it
// stands, and a name it does not find is added at the end.
TEST(vrXMLItem, SetPropAppendsReplacesInPlaceAndEscapes) {
    TvrXMLItem item;
    item.SetProp("Name", "x");
    EXPECT_EQ(item.AttrText, "Name=\"x\"");

    // With text already there, one space goes before the new pair. The empty text above gets none,
    // so no leading space appears.
    item.AttrText = "a=\"1\"";
    item.SetProp("Name", "x");
    EXPECT_EQ(item.AttrText, "a=\"1\" Name=\"x\"");

    item.AttrText = "a=\"1\" b=\"2\" c=\"3\"";
    // "B" finds b="2" and replaces the whole pair, name included, so the new spelling lands
    // between a and c and their order is kept.
    item.SetProp("B", "<new \"value\">");
    EXPECT_EQ(item.AttrText, "a=\"1\" B=\"&#60;new &#34;value&#34;&#62;\" c=\"3\"");
    EXPECT_EQ(item.GetProp("b"), "<new \"value\">");
}

TEST(vrXMLItem, GetPropMatchesWholeNamesOnlyWithoutRegardToCase) {
    TvrXMLItem item;
    // Font.Name stands before Name on purpose: a bare search for Name=" would stop inside it and
    // give Arial. The value of t is decoded in one pass: &#38; gives &, the following lt; stays as
    // it is, and &amp; gives &, so the result is &lt;&.
    item.AttrText = "Font.Name=\"Arial\" Name=\"x\" Empty=\"\" t=\"&#38;lt;&amp;\"";
    EXPECT_EQ(item.GetProp("Name"), "x");
    EXPECT_EQ(item.GetProp("NAME"), "x");
    EXPECT_EQ(item.GetProp("Font.Name"), "Arial");
    EXPECT_EQ(item.GetProp("t"), "&lt;&");
    EXPECT_EQ(item.GetProp("ame"), "");
    // GetProp gives an empty string both for an empty value and for a missing name, so PropExists
    // is the way to tell them apart.
    EXPECT_TRUE(item.PropExists("empty"));
    EXPECT_EQ(item.GetProp("Empty"), "");
    EXPECT_FALSE(item.PropExists("Missing"));
    EXPECT_EQ(item.GetProp("Missing"), "");

    // Without a closing quote the value runs to the end of the text.
    item.AttrText = "u=\"unterminated";
    EXPECT_EQ(item.GetProp("u"), "unterminated");
}

// The two parents live on the stack and the children on the heap. A child belongs to the parent
// whose list it is in, so a move must leave it in exactly one list or it would be freed twice.
TEST(vrXMLItem, ChildListOwnsAndMovesItsElements) {
    TvrXMLItem a, b;
    TvrXMLItem* x = a.Add();
    x->Name = "Page";
    TvrXMLItem* y = a.Add();
    y->Name = "band";
    EXPECT_EQ(a.ItemCount(), 2);
    EXPECT_EQ(a.IndexOfName("PAGE"), 0);
    EXPECT_EQ(a.IndexOfName("none"), -1);
    EXPECT_EQ(a.FindItem("BAND"), y);
    // FindItem adds an element when the name is unknown, where IndexOfName just returns -1. A
    // lookup that must not change the tree has to use IndexOfName.
    TvrXMLItem* z = a.FindItem("new");
    EXPECT_EQ(a.ItemCount(), 3);
    EXPECT_EQ(z->Name, "new");

    b.AppendItem(x); // taken out of a
    EXPECT_EQ(x->Parent(), &b);
    EXPECT_EQ(a.ItemCount(), 2);
    EXPECT_EQ(a.IndexOfItem(x), -1);

    // Now x moves back to the front: a holds x, y, z and b is empty.
    a.InsertItemAt(0, b.GetItem(0));
    EXPECT_EQ(a.GetItem(0), x);
    EXPECT_EQ(b.ItemCount(), 0);

    // After this y dangles, and z has moved from index 2 to index 1.
    delete y; // destroying an element takes it out of its parent
    EXPECT_EQ(a.ItemCount(), 2);
    EXPECT_EQ(a.IndexOfItem(z), 1);

    // The message is compared as well as the type, because it has to carry the index that was
    // asked for.
    try {
        a.GetItem(5);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (5)");
    }
    EXPECT_THROW(a.GetItem(-1), EListError);
}

TEST(vrXMLItem, ClearOfAnUnloadableElementMarksItNotLoaded) {
    TvrXMLItem page;
    // A child with a child of its own, so that Clear has a subtree to free.
    page.Add()->Add();
    page.Clear();
    EXPECT_EQ(page.ItemCount(), 0);
    EXPECT_TRUE(page.IsLoaded);
    page.Add();
    // For an unloadable element an empty list after Clear means that the children are not in
    // memory, not that there are none. IsLoaded is what tells the two apart.
    page.IsUnloadable = true;
    page.Clear();
    EXPECT_FALSE(page.IsLoaded);
}

namespace {

// Gives the tree as indented text, which serves as the equality test for trees. Writing must not
// unpack the item, and the packing test below checks that.
String PackedTreeText(TvrXMLItem& item) {
    TStringStream s;
    TvrXMLWriter writer(s);
    writer.IndentOutput = true;
    writer.WriteTree(item);
    return s.DataString();
}

} // namespace

TEST(vrXMLItem, PackedChildrenComeBackAsTheyWere) {
    // Each case fills a page element; packing must give back the same tree, written the same.
    const std::vector<std::function<void(TvrXMLItem&)>> cases = {
        [](TvrXMLItem& page) { page.Add()->Name = "b1"; },
        [](TvrXMLItem& page) {
            TvrXMLItem* band = page.Add();
            band->Name = "b1";
            band->AttrText = "t=\"20\" h=\"18.5\"";
            TvrXMLItem* memo = band->Add();
            memo->Name = "m1";
            memo->AttrText = "x=\"&#60;Row 1&#62;\" u=\"\"";
            band->Add()->Name = "m2";
            TvrXMLItem* text = page.Add();
            text->Name = "TvrMemoView";
            text->Content = "content";
        },
        // Lengths that take two and three bytes, a text with a zero byte, many children.
        [](TvrXMLItem& page) {
            // A length byte counts up to 127 and two bytes up to 16383. The name of 200 therefore
            // needs two, and the attribute text of 20000 + 4 = 20004 characters needs three.
            TvrXMLItem* a = page.Add();
            a->Name = String(200, 'n');
            a->AttrText = "x=\"" + String(20000, 'y') + "\"";
            a->Content = String("a\0b", 3);
            for (int i = 0; i < 300; ++i) a->Add()->Name = "m" + IntToStr(i);
        },
        // Deep nesting.
        [](TvrXMLItem& page) {
            // Starts at the page itself and goes one level down each round, so e0 is the page's
            // child and e49 lies fifty levels deep.
            TvrXMLItem* item = &page;
            for (int i = 0; i < 50; ++i) {
                item = item->Add();
                item->Name = "e" + IntToStr(i);
                item->AttrText = "d=\"" + IntToStr(i) + "\"";
            }
        },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TvrXMLItem page;
        page.Name = "page0";
        page.AttrText = "a=\"1\"";
        page.IsUnloadable = true; // written with its marker; packing leaves it loaded
        cases[i](page);
        // Taken while the children are still plain elements; the later texts are measured against
        // it.
        const String before = PackedTreeText(page);
        ASSERT_TRUE(page.PackItems());
        EXPECT_TRUE(page.IsPacked());
        EXPECT_TRUE(page.IsLoaded);
        EXPECT_FALSE(page.PackItems()); // already packed
        EXPECT_EQ(PackedTreeText(page), before);
        EXPECT_TRUE(page.IsPacked()); // writing leaves it packed

        // The name, attributes and unloadable flag are set by hand because the copying call is
        // there for the children, and the written text shows the element's own data too.
        TvrXMLItem copy;
        copy.Name = page.Name;
        copy.AttrText = page.AttrText;
        copy.IsUnloadable = true;
        page.CopyPackedItemsTo(copy);
        EXPECT_TRUE(page.IsPacked());
        EXPECT_EQ(PackedTreeText(copy), before);

        // Any use of the children unpacks them.
        const int count = page.ItemCount();
        EXPECT_FALSE(page.IsPacked());
        EXPECT_EQ(count, copy.ItemCount());
        // Unpacking builds new elements, so their parent links have to be set again.
        EXPECT_EQ(page.GetItem(0)->Parent(), &page);
        EXPECT_EQ(PackedTreeText(page), before);
    }
}

// Reading a packed block element by element gives the elements the list gives, in its order, each
// with as many children as the list shows under it; a block cut anywhere (or holding a length
// that never ends) gives the elements before the cut and then stops, reading nothing beyond it.
TEST(vrXMLItem, PackedElementsReadOneByOneAreTheListedElements) {
    const std::vector<std::function<void(TvrXMLItem&)>> cases = {
        [](TvrXMLItem& page) { page.Add()->Name = "b1"; },
        [](TvrXMLItem& page) {
            TvrXMLItem* band = page.Add();
            band->Name = "b1";
            band->AttrText = "t=\"20\"";
            TvrXMLItem* memo = band->Add();
            memo->Name = "m1";
            memo->AttrText = "x=\"Row 1\"";
            memo->Content = "content";
            band->Add()->Name = "m2";
            TvrXMLItem* last = page.Add();
            last->Name = "b2";
            last->Add()->Name = "m3";
        },
        // Lengths of two and three bytes, an empty name, many children.
        [](TvrXMLItem& page) {
            TvrXMLItem* a = page.Add();
            a->Name = String(200, 'n');
            a->AttrText = "x=\"" + String(20000, 'y') + "\"";
            // The reader hands out no content, so it has to step over these 130 bytes, with their
            // two-byte length, to find the first child.
            a->Content = String(130, 'c');
            for (int i = 0; i < 150; ++i) a->Add()->AttrText = "i=\"" + IntToStr(i) + "\"";
        },
        // More elements at the top than a length of one byte counts.
        [](TvrXMLItem& page) {
            for (int i = 0; i < 130; ++i) page.Add()->Name = "t" + IntToStr(i);
        },
        [](TvrXMLItem& page) {
            TvrXMLItem* item = &page;
            for (int i = 0; i < 20; ++i) {
                item = item->Add();
                item->Name = "e" + IntToStr(i);
            }
        },
    };
    // Holds views into the block, not copies, so a TRead is good only as long as the block it was
    // read from.
    struct TRead {
        std::string_view Name, AttrText;
        size_t Items;
        bool operator==(const TRead& o) const {
            return Name == o.Name && AttrText == o.AttrText && Items == o.Items;
        }
    };
    // What the reader gives until it stops, and whether it read the top count.
    const auto readAll = [](const std::vector<char>& block, bool& counted) {
        // ReadCount has to come first, because the block begins with the number of top elements
        // and the first element follows it.
        std::vector<TRead> out;
        TvrPackedReader reader(block);
        size_t top = 0;
        counted = reader.ReadCount(top);
        if (!counted) return out;
        TRead r;
        // An empty view is let through without a range check, since its pointer need not point
        // into the block.
        while (reader.ReadElement(r.Name, r.AttrText, r.Items)) {
            // Every view lies within the block.
            EXPECT_TRUE(r.Name.empty() || (r.Name.data() >= block.data() &&
                                           r.Name.data() + r.Name.size() <= block.data() + block.size()));
            EXPECT_TRUE(r.AttrText.empty() || (r.AttrText.data() >= block.data() &&
                                               r.AttrText.data() + r.AttrText.size() <= block.data() + block.size()));
            out.push_back(r);
        }
        return out;
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        TvrXMLItem page;
        page.Name = "page0";
        cases[i](page);
        ASSERT_TRUE(page.PackItems());
        std::vector<char> block;
        page.ItemsAsPacked(block);
        // The packed block itself (the page rebuild reads it in place) holds the copy's bytes, and
        // keeps them while held, the element unpacked and cleared meanwhile.
        const std::shared_ptr<const String> held = page.PackedBlock();
        ASSERT_TRUE(held);
        EXPECT_EQ(std::string_view(*held), std::string_view(block.data(), block.size()));
        EXPECT_GT(page.ItemCount(), 0);
        // Once the children are unpacked the element has no block to give, although the one held
        // above lives on through its shared pointer.
        EXPECT_FALSE(page.PackedBlock());
        page.Clear();
        EXPECT_EQ(std::string_view(*held), std::string_view(block.data(), block.size()));
        std::vector<TvrPackedElement> listed;
        vrReadPackedItems(block, listed);
        std::vector<TRead> expected;
        // The list is flat, and End is the index just past an element's subtree, so jumping from
        // End to End visits direct children. For b1(m1, m2), b2(m3) the Ends are 3, 2, 3, 5, 5: b1
        // starts at 1, goes to 2 and stops at 3, giving 2 items.
        for (size_t k = 0; k < listed.size(); ++k) {
            size_t items = 0;
            for (int j = static_cast<int>(k) + 1; j < listed[k].End; j = listed[static_cast<size_t>(j)].End) ++items;
            expected.push_back({listed[k].Name, listed[k].AttrText, items});
        }
        bool counted = false;
        EXPECT_TRUE(readAll(block, counted) == expected);
        EXPECT_TRUE(counted);
        // The bytes of the top count: the last of them is below 128.
        size_t countBytes = 1;
        while (static_cast<unsigned char>(block[countBytes - 1]) >= 0x80) ++countBytes;
        // Cut anywhere: what is read is what the whole block begins with, short of it.
        for (size_t cut = 0; cut < block.size(); cut += 1 + cut / 64) {
            const std::vector<char> part(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(cut));
            const std::vector<TRead> read = readAll(part, counted);
            // Losing even the last byte must cost at least the last element.
            ASSERT_LT(read.size(), expected.size()) << "cut " << cut;
            for (size_t k = 0; k < read.size(); ++k)
                ASSERT_TRUE(read[k].Items == expected[k].Items && read[k].Name.size() == expected[k].Name.size() &&
                            read[k].AttrText.size() == expected[k].AttrText.size())
                    << "cut " << cut << " element " << k;
            // The count is read as soon as its own bytes are complete, even if no element follows.
            // A cut of 0 gives no count.
            EXPECT_EQ(counted, cut >= countBytes) << "cut " << cut;
        }
    }
    // A length whose bytes all ask for one more.
    const std::vector<char> endless = {1, '\x80', '\x80', '\x80'};
    bool counted = false;
    TvrPackedReader reader(endless);
    size_t top = 0;
    EXPECT_TRUE(reader.ReadCount(top));
    EXPECT_EQ(top, 1u);
    std::string_view name, text;
    size_t items = 0;
    EXPECT_FALSE(reader.ReadElement(name, text, items));
    // A reader that has failed stays stopped; a second call must not pick up in the middle of the
    // damage.
    EXPECT_FALSE(reader.ReadElement(name, text, items));
    // Here the top count itself does not end within the block, so not even the count is read.
    EXPECT_TRUE(readAll(std::vector<char>(11, '\xFF'), counted).empty());
    EXPECT_FALSE(counted);
}

TEST(vrXMLItem, ChangesToPackedChildrenUnpackThemFirst) {
    // Each change starts from the packed children a and b and is paired with the text expected
    // after it. Inserting a child that is already in the list moves it, so b comes before a and
    // neither appears twice.
    const std::vector<std::pair<const char*, std::function<void(TvrXMLItem&)>>> cases = {
        {"<p><a/><b/><c/></p>", [](TvrXMLItem& p) { p.Add()->Name = "c"; }},
        {"<p><b/></p>", [](TvrXMLItem& p) { delete p.GetItem(0); }},
        {"<p><b/><a/></p>", [](TvrXMLItem& p) { p.InsertItemAt(0, p.GetItem(1)); }},
        {"<p><a/><b/><x/></p>", [](TvrXMLItem& p) { p.FindItem("x"); }},
        {"<p/>", [](TvrXMLItem& p) { p.Clear(); }},
    };
    for (const auto& [expected, change] : cases) {
        SCOPED_TRACE(expected);
        TvrXMLItem p;
        p.Name = "p";
        p.Add()->Name = "a";
        p.Add()->Name = "b";
        ASSERT_TRUE(p.PackItems());
        change(p);
        TStringStream s;
        TvrXMLWriter(s).WriteTree(p);
        EXPECT_EQ(s.DataString(), expected);
    }
    TvrXMLItem p;
    p.Add()->Name = "a";
    ASSERT_TRUE(p.PackItems());
    // A plain lookup unpacks too, so code that wants an element to stay packed must not search its
    // children by name.
    EXPECT_EQ(p.IndexOfName("A"), 0);
    EXPECT_FALSE(p.IsPacked());
}

TEST(vrXMLItem, ElementsWithStateOfTheirOwnAreNotPacked) {
    // Packing would lose these states, so one such element at any depth tried here makes PackItems
    // refuse the whole list.
    const std::vector<std::pair<const char*, std::function<void(TvrXMLItem&)>>> cases = {
        {"no children", [](TvrXMLItem&) {}},
        {"unloadable child", [](TvrXMLItem& p) { p.Add()->IsUnloadable = true; }},
        {"swapped-out child", [](TvrXMLItem& p) { p.Add()->IsLoaded = false; }},
        {"user data", [](TvrXMLItem& p) { p.Add()->UserData = 7; }},
        {"stream offset", [](TvrXMLItem& p) { p.Add()->StreamOffset = 12; }},
        {"grandchild with user data", [](TvrXMLItem& p) { p.Add()->Add()->UserData = 1; }},
    };
    for (const auto& [what, fill] : cases) {
        SCOPED_TRACE(what);
        TvrXMLItem p;
        // An ordinary first child shows that the check looks beyond the first element.
        p.Add()->Name = "plain";
        if (String(what) == "no children") p.Clear();
        fill(p);
        const int count = p.ItemCount();
        TvrXMLItem* last = count ? p.GetItem(count - 1) : nullptr;
        EXPECT_FALSE(p.PackItems());
        EXPECT_FALSE(p.IsPacked());
        EXPECT_EQ(p.ItemCount(), count);
        if (last) {
            // The same pointer as before shows that the list was not packed and rebuilt on the way
            // to the refusal.
            EXPECT_EQ(p.GetItem(count - 1), last); // the children are untouched
        }
    }
}
