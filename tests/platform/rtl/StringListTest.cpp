/*
 * Tests TStringList as a list of lines and as a converter between lines and text: line breaks,
 * comma and delimiter formats, name=value pairs, files and streams. Most tests load the list with
 * Fill or a setter, act on it, and compare the whole content through Lines, so a wrong order shows
 * as well as a wrong item. Settings such as sorting, duplicates, case and delimiter stay on the
 * list between steps, so later checks in a test depend on the earlier ones.
 */
#include "RtlTestTexts.h"
#include "rtl/StringList.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

std::vector<String> Lines(const TStrings& l) {
    std::vector<String> v;
    for (Integer i = 0; i < l.Count(); ++i)
        v.push_back(l.Strings(i));
    return v;
}

// Clears the lines but leaves the settings alone, and goes through Add, so a sorted list places
// the items itself and its duplicate rule applies to them.
void Fill(TStrings& l, std::initializer_list<String> items) {
    l.Clear();
    for (const auto& s : items)
        l.Add(s);
}

// An object that records its destruction.
class TTracked : public TObject {
public:
    // Keeps a reference, so the counter must outlive the object and any list that owns it.
    explicit TTracked(int& counter) : FCounter(counter) {}
    ~TTracked() override { ++FCounter; }

private:
    int& FCounter;
};

} // namespace

TEST(StringList, TextJoinsWithCrLfAndSplitsAtAnyBreak) {
    struct Case {
        String text;
        std::vector<String> lines;
    };
    // A break ends a line instead of separating two, so "a\r\n" is one line and "a\r\n\r\n" is
    // two. CR LF counts as one break but LF CR as two, which is why "a\n\rb" has an empty line in
    // the middle.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n\n", {"", ""}},
        {" x \r\n" + kZhong, {" x ", kZhong}},
    };
    TStringList l;
    for (const auto& c : cases) {
        l.SetText(c.text);
        EXPECT_EQ(Lines(l), c.lines) << c.text;
    }
    Fill(l, {"a", "", "b"});
    // Text writes a CR LF after the last line too.
    EXPECT_EQ(l.Text(), "a\r\n\r\nb\r\n");
    l.Clear();
    EXPECT_EQ(l.Text(), "");
}

TEST(StringList, CommaTextWriting) {
    struct Case {
        std::vector<String> lines;
        String text;
    };
    // A single empty line is written as a pair of quotes, because empty text already stands for a
    // list without lines. Next to other items an empty line needs no quotes: ",x," reads back as
    // three.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"a", "b"}, "a,b"},
        {{"a b", "c"}, "\"a b\",c"},
        {{"a,b"}, "\"a,b\""},
        {{"say \"hi\""}, "\"say \"\"hi\"\"\""},
        {{"", "x", ""}, ",x,"},
        {{"tab\there"}, "\"tab\there\""},
        {{kZhong, "x=y"}, kZhong + ",x=y"},
    };
    TStringList l;
    for (const auto& c : cases) {
        l.Clear();
        for (const auto& s : c.lines)
            l.Add(s);
        EXPECT_EQ(l.CommaText(), c.text);
        // And back again.
        TStringList back;
        back.SetCommaText(c.text);
        EXPECT_EQ(Lines(back), c.lines) << c.text;
    }
}

TEST(StringList, CommaTextParsing) {
    struct Case {
        String text;
        std::vector<String> lines;
    };
    // A comma at the very end adds an empty item, but a comma followed only by blanks doesn't:
    // "a," gives two items and "a, " gives one. A closing quote ends its item even without a
    // separator, so "ab" and cd come out apart.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {"a b,c", {"a", "b", "c"}}, // blanks separate too
        {"  a  ,  b  ", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"a, ", {"a"}},
        {"\"a b\",\"c,d\"", {"a b", "c,d"}},
        {"\"it\"\"s\"", {"it\"s"}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}},
        {"\"open", {"open"}}, // an unclosed quote runs to the end
        {"", {}},
        {"   ", {}},
    };
    TStringList l;
    for (const auto& c : cases) {
        l.SetCommaText(c.text);
        EXPECT_EQ(Lines(l), c.lines) << c.text;
    }
}

TEST(StringList, DelimitedTextWithStrictDelimiter) {
    TStringList l;
    l.SetDelimiter(';');
    l.SetQuoteChar('\'');
    // Without the strict setting a blank separates as well as the semicolon, so "a b" becomes two
    // items, while the quotes protect the semicolon in 'c;d'.
    l.SetDelimitedText("a b;'c;d';e");
    EXPECT_EQ(Lines(l), (std::vector<String>{"a", "b", "c;d", "e"}));
    EXPECT_EQ(l.DelimitedText(), "a;b;'c;d';e");
    EXPECT_EQ(l.CommaText(), "a,b,c;d,e"); // CommaText keeps ',' and '"'

    l.SetStrictDelimiter(true);
    // In strict mode only the semicolon separates and blanks are kept. The blank after the closing
    // quote therefore becomes an item of its own.
    l.SetDelimitedText(" a b ;c;;'x;y' ");
    EXPECT_EQ(Lines(l), (std::vector<String>{" a b ", "c", "", "x;y", " "}));
    // Blanks no longer force quotes in strict mode; only the item that holds the delimiter gets
    // them.
    EXPECT_EQ(l.DelimitedText(), " a b ;c;;'x;y'; ");
    l.SetDelimiter('|');
    l.SetDelimitedText("1|2|");
    EXPECT_EQ(Lines(l), (std::vector<String>{"1", "2", ""}));
}

TEST(StringList, NamesAndValues) {
    TStringList l;
    Fill(l, {"Host=server", "port=1433", "plain", "Empty=", "a=b=c"});
    EXPECT_EQ(l.Names(0), "Host");
    EXPECT_EQ(l.Names(2), "");
    EXPECT_EQ(l.Values("HOST"), "server"); // names without regard to case
    // The first separator splits the line, so the value may hold further ones.
    EXPECT_EQ(l.Values("a"), "b=c");
    EXPECT_EQ(l.Values("missing"), "");
    EXPECT_EQ(l.IndexOfName("Port"), 1);
    // A line without a separator has no name, so it can't be found by its own text.
    EXPECT_EQ(l.IndexOfName("plain"), -1);
    EXPECT_EQ(l.ValueFromIndex(1), "1433");
    EXPECT_EQ(l.ValueFromIndex(2), "");
    EXPECT_EQ(l.ValueFromIndex(3), "");
    // The whole line is rewritten, so the name takes the spelling of the call: "port" becomes
    // "PORT".
    l.SetValues("PORT", "1434");
    EXPECT_EQ(l.Strings(1), "PORT=1434");
    l.SetValues("User", "sa");
    EXPECT_EQ(l.Strings(5), "User=sa");
    // Setting an empty value deletes the line. Six lines become five, and the PORT line moves from
    // index 1 to 0, where the next steps expect it.
    l.SetValues("host", "");
    EXPECT_EQ(l.IndexOfName("Host"), -1);
    EXPECT_EQ(l.Count(), 5);
    l.SetValueFromIndex(0, "9");
    EXPECT_EQ(l.Strings(0), "PORT=9");
    l.SetNameValueSeparator(':');
    l.Add("k:v");
    EXPECT_EQ(l.Values("K"), "v");
}

TEST(StringList, IndexOfIsCaseInsensitiveUnlessAsked) {
    TStringList l;
    Fill(l, {"Alpha", "beta", "caf\xC3\xA9"});
    EXPECT_EQ(l.IndexOf("BETA"), 1);
    // The bytes differ only in the second half of one UTF-8 character, so ignoring case has to
    // work on characters beyond ASCII.
    EXPECT_EQ(l.IndexOf("CAF\xC3\x89"), 2);
    EXPECT_EQ(l.IndexOf("gamma"), -1);
    l.SetCaseSensitive(true);
    EXPECT_EQ(l.IndexOf("BETA"), -1);
    EXPECT_EQ(l.IndexOf("beta"), 1);
}

TEST(StringList, SortedFindAndDuplicates) {
    TStringList l;
    l.SetSorted(true);
    Fill(l, {"a", "c"});
    Integer index = -1;
    // When the text is missing, Find still sets index to the place where it would be inserted: 1
    // for "b" between "a" and "c", and 2, the count, for "z".
    EXPECT_FALSE(l.Find("b", index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(l.Find("C", index));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(l.Find("z", index));
    EXPECT_EQ(index, 2);

    Fill(l, {"pear", kZhong, "Apple", kA, "fig"});
    EXPECT_EQ(Lines(l), (std::vector<String>{"Apple", "fig", "pear", kA, kZhong}));
    EXPECT_EQ(l.Add("FIG"), 1); // dupIgnore: the index of the one there
    EXPECT_EQ(l.Count(), 5);
    EXPECT_EQ(l.IndexOf("PEAR"), 2);
    l.SetDuplicates(TDuplicates::dupAccept);
    l.Add("FIG");
    EXPECT_EQ(l.Count(), 6);
    // Both spellings now sit side by side at 1 and 2, and the search must return the first of the
    // equal ones.
    EXPECT_EQ(l.IndexOf("fig"), 1);
    l.SetDuplicates(TDuplicates::dupError);
    try {
        l.Add("apple");
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "String list does not allow duplicates");
    }
    // A sorted list decides the places itself, so inserting, replacing and moving by index are all
    // refused, and the count of 6 below shows that nothing was added.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.SetStrings(0, "x"), EStringListError);
    EXPECT_THROW(l.Move(0, 1), EStringListError);
    EXPECT_EQ(l.Count(), 6);

    // Case-sensitive sorting puts lower case first.
    TStringList cs;
    cs.SetCaseSensitive(true);
    cs.SetDuplicates(TDuplicates::dupError);
    // The list isn't sorted yet, so the items go in as given and SetSorted puts them in order.
    // Case counts here, so "a" and "A" are no duplicates.
    Fill(cs, {"B", "a", "A", "b"});
    cs.SetSorted(true);
    EXPECT_EQ(Lines(cs), (std::vector<String>{"a", "A", "b", "B"}));
    EXPECT_TRUE(cs.Find("A", index));
    EXPECT_EQ(index, 1);
}

TEST(StringList, CustomSortSeesTheListAsItWas) {
    TStringList l;
    Fill(l, {"10", "9", "100", "1"});
    // The comparison gets two indexes, not texts, and returns a negative, zero or positive number.
    // It reads the items through the list, so they must not move while the sort is running.
    l.CustomSort([](TStringList& list, Integer a, Integer b) {
        return std::stoi(list.Strings(a)) - std::stoi(list.Strings(b));
    });
    EXPECT_EQ(Lines(l), (std::vector<String>{"1", "9", "10", "100"}));
    // The plain sort compares as text, which puts "100" before "9".
    l.Sort();
    EXPECT_EQ(Lines(l), (std::vector<String>{"1", "10", "100", "9"}));
}

TEST(StringList, IndexErrorsAndEditing) {
    TStringList l;
    Fill(l, {"a", "b", "c"});
    try {
        l.Strings(3);
        FAIL() << "no exception";
    } catch (const EStringListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (3)");
    }
    EXPECT_THROW(l.Delete(-1), EStringListError);
    // With three lines, 3 is the highest index Insert takes, since it appends there; 4 would leave
    // a hole.
    EXPECT_THROW(l.Insert(4, "x"), EStringListError);
    EXPECT_THROW(l.Objects(9), EStringListError);
    EXPECT_THROW(l.Move(0, 3), EStringListError);
    EXPECT_EQ(Lines(l), (std::vector<String>{"a", "b", "c"}));
    l.Insert(3, "d");
    l.Move(3, 0);
    EXPECT_EQ(Lines(l), (std::vector<String>{"d", "a", "b", "c"}));
    l.Exchange(0, 3);
    EXPECT_EQ(Lines(l), (std::vector<String>{"c", "a", "b", "d"}));
    l.Delete(1);
    l.SetStrings(0, "C");
    EXPECT_EQ(Lines(l), (std::vector<String>{"C", "b", "d"}));
}

TEST(StringList, ObjectsAndOwnership) {
    int freed = 0;
    {
        TStringList l(true);
        auto* x = new TTracked(freed);
        auto* y = new TTracked(freed);
        l.AddObject("x", x);
        l.AddObject("y", y);
        l.InsertObject(0, "z", new TTracked(freed));
        // Inserting "z" at 0 moved "y" from 1 to 2.
        EXPECT_EQ(l.IndexOfObject(y), 2);
        l.Move(2, 0); // moving keeps the object alive
        EXPECT_EQ(freed, 0);
        EXPECT_EQ(l.Objects(0), y);
        // The order is now y, z, x, so this frees y alone and Clear then frees the other two,
        // making 3. The object added last is freed by the list's destructor, making 4.
        l.Delete(0);
        EXPECT_EQ(freed, 1);
        l.Clear();
        EXPECT_EQ(freed, 3);
        l.AddObject("w", new TTracked(freed));
    }
    EXPECT_EQ(freed, 4);

    TStringList notOwning;
    // This object lives on the stack, so a list that freed it would destroy it twice. The default
    // list must leave it alone.
    TTracked kept(freed);
    notOwning.AddObject("k", &kept);
    notOwning.Clear();
    EXPECT_EQ(freed, 4);
}

TEST(StringList, AssignAddStringsAndEquals) {
    TStringList a, b;
    Fill(a, {"1", "2"});
    a.SetDelimiter(';');
    b.Assign(a);
    EXPECT_TRUE(b.Equals(a));
    EXPECT_EQ(b.Delimiter(), ';');
    // The source is the list that grows, so the copy has to stop after the two lines it began
    // with.
    b.AddStrings(b);
    EXPECT_EQ(Lines(b), (std::vector<String>{"1", "2", "1", "2"}));
    EXPECT_FALSE(b.Equals(a));
    Fill(b, {"1", "X"});
    EXPECT_FALSE(b.Equals(a));
}

TEST(StringList, ChangeEventsAndUpdates) {
    TStringList l;
    std::vector<String> log;
    l.OnChanging = [&](TObject* sender) {
        EXPECT_EQ(sender, &l);
        log.push_back("changing");
    };
    l.OnChange = [&](TObject*) { log.push_back("change"); };
    l.Add("a");
    EXPECT_EQ(log, (std::vector<String>{"changing", "change"}));
    log.clear();
    // Updates nest: the outermost BeginUpdate reports "changing" and the matching EndUpdate
    // reports "change". The inner pair and the three edits add nothing to the log.
    l.BeginUpdate();
    l.Add("b");
    l.Add("c");
    l.BeginUpdate();
    l.Delete(0);
    l.EndUpdate();
    EXPECT_EQ(log, (std::vector<String>{"changing"}));
    l.EndUpdate();
    EXPECT_EQ(log, (std::vector<String>{"changing", "change"}));
    log.clear();
    l.SetText("x\r\ny");
    EXPECT_EQ(log, (std::vector<String>{"changing", "change"})); // one pair for the whole text
}

TEST(StringList, FilesInUtf8AndCodePage936) {
    TempDir dir;
    TStringList l;
    Fill(l, {"name=" + kZhong, "plain"});
    l.SaveToFile(dir.File("utf8.txt"));
    EXPECT_EQ(TempDir::ReadAll(dir.File("utf8.txt")), "name=" + kZhong + "\r\nplain\r\n");
    l.SaveToFile(dir.File("gbk.txt"), 936);
    EXPECT_EQ(TempDir::ReadAll(dir.File("gbk.txt")), "name=\xD6\xD0\r\nplain\r\n");

    TStringList r;
    r.LoadFromFile(dir.File("utf8.txt"));
    EXPECT_TRUE(r.Equals(l));
    r.LoadFromFile(dir.File("gbk.txt")); // not UTF-8: read as code page 936
    EXPECT_TRUE(r.Equals(l));
    r.LoadFromFile(dir.File("gbk.txt"), 936);
    EXPECT_TRUE(r.Equals(l));

    // The literal is in two pieces because a hex escape takes in every hex digit that follows, and
    // the "f" of "first" is one.
    TempDir::WriteAll(dir.File("bom.txt"), "\xEF\xBB\xBF"
                                           "first\nsecond");
    r.LoadFromFile(dir.File("bom.txt"));
    EXPECT_EQ(Lines(r), (std::vector<String>{"first", "second"}));
    // The length is given because UTF-16 text is full of zero bytes: two bytes of mark and four
    // units of two bytes make 10. The break after the mark keeps "a" out of the hex escape.
    TempDir::WriteAll(dir.File("utf16.txt"), std::string("\xFF\xFE"
                                                         "a\0\r\0\n\0\x2D\x4E",
                                                         10));
    r.LoadFromFile(dir.File("utf16.txt"));
    EXPECT_EQ(Lines(r), (std::vector<String>{"a", kZhong}));

    EXPECT_THROW(r.LoadFromFile(dir.File("missing.txt")), EFOpenError);
}

TEST(StringList, StreamsReadFromThePosition) {
    TStringStream s("skip|a\r\nb");
    s.SetPosition(5);
    TStringList l;
    // Loading starts at position 5, just after the bar, and not at the start of the stream.
    l.LoadFromStream(s);
    EXPECT_EQ(Lines(l), (std::vector<String>{"a", "b"}));
    TMemoryStream m;
    l.SaveToStream(m);
    // Saved as "a", CR LF, "b", CR LF: the second line gains a break that the source didn't have.
    EXPECT_EQ(m.Size(), 6);
}
