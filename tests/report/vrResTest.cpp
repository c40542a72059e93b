/*
 * Checks the text side of the resource manager: XML tables of keyed texts go in, and lookups by
 * key or number give texts in the code page of the last table loaded. Table() and Entry() build
 * small tables for a test's own TvrResources, while the tests of the core table ask the shared
 * object from GetResources(). Loading a table also rewrites global script messages, and the
 * program folder and the help viewer are global too, so tests that change them have to put them
 * back. The vrResFolder fixture sets the program folder for the tests on language files and help
 * paths.
 */
#include "report/vrRes.h"

#include "TempDir.h"
#include "report/vrXML.h"
#include "rtl/FileUtils.h"
#include "script/vs_iconst.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// The code page is passed as text so that a test can give one that is no number. The entries are
// inserted as raw XML, so they may hold elements other than StrRes.
String Table(const String& codePage, const String& entries) {
    return "<?xml version=\"1.1\" encoding=\"utf-8\"?><Resources CodePage=\"" + codePage + "\">" + entries +
           "</Resources> ";
}

// Neither the name nor the text is escaped here: a caller writes the XML escapes itself, and a
// bare double quote would end the attribute early.
String Entry(const String& name, const String& text) {
    return "<StrRes Name=\"" + name + "\" Text=\"" + text + "\"/>";
}

// An object whose ClassName() is whatever the test chooses. The help lookup goes by the class name
// of the object it is given, so this stands in for a window without creating one.
class TNamedRes : public TObject {
public:
    explicit TNamedRes(String name) : FName(std::move(name)) {}
    String ClassName() const override { return FName; }

private:
    String FName;
};

// Runs the test with the program folder set to a temporary folder.
class vrResFolder : public ::testing::Test {
protected:
    // Dir is a member and so already exists when SetUp runs. Google Test makes a new fixture
    // object for each test, so files written by one test are not seen by the next.
    void SetUp() override { SetProgramFolder(Dir.Path()); }
    // Runs before the fixture and its Dir are destroyed, so the global setting does not go on
    // naming the temporary folder after the test.
    void TearDown() override { SetProgramFolder(String()); }
    TempDir Dir;
};

} // namespace

// The test loads nothing itself: it expects GetResources() to hold the core table already, with no
// other table loaded over it. A test that loaded a language file into this shared object would
// change the texts and the code page seen here.
TEST(vrRes, CoreTableTextsByKeyAndNumber) {
    TvrResources& r = GetResources();
    const std::pair<const char*, const char*> cases[] = {
        {"1", "确定"},
        {"2", "取消"},
        {"9", "输入页数/文件范围，并以逗号分隔(例如:1,3,5-12)"},
        {"202", "页 "},
        {"204", "自动分页(&T)"},
        {"207", "其它"}, // stored with a leading "!"
        {"211", "顺序"},
        {"510", "打印机文件 (*.prn)|*.prn"},
        {"poDirect", "直接 (1-9)"},
        {"poReverse", "反转 (9-1)"},
        {"clDSNotExist", "数据库 \"%s\" 不存在"},
        {"clFirstPass", "第一次处理过程: 页 "},
        {"CLPAGEOF", "页 %d / %d"}, // keys are case-blind
        {"enUnconnGFooter", "没有群组表尾er for"},
        {"SLangNotFound", "找不到 '%s' 语言"},
        {"SForError", "For loop variable must be numeric variable"},
        {"clStrNotFound", "Text not found"},
        {"NoSuchKey", "NoSuchKey"}, // a missing key shows as the key
        {"!Missing", "Missing"},    // ... without its leading "!"
    };
    for (auto [key, text] : cases)
        EXPECT_EQ(r.GetString(key), text) << key;
    // A number is looked up as its decimal text, so 100 finds the key "100". The rule for missing
    // keys holds here too: 99999 has no entry and comes back as "99999".
    EXPECT_EQ(GetResourceStringById(100), "预览");
    EXPECT_EQ(GetResourceStringById(601), "全部闭合");
    EXPECT_EQ(GetResourceStringById(99999), "99999");
    EXPECT_EQ(r.CodePage(), 936);
}

// Reads the table as plain XML instead of asking TvrResources, because a lookup by key can show
// neither the order of the entries nor a key that is there twice.
TEST(vrRes, CoreTableHoldsEveryKeyOnceInItsOrder) {
    TStringStream in(vrCoreResourceTable);
    TvrXMLDocument doc;
    doc.LoadFromStream(in);
    ASSERT_EQ(doc.RootItem()->Name, "Resources");
    EXPECT_EQ(doc.RootItem()->GetProp("CodePage"), "936");
    std::vector<String> numbers, names;
    for (int i = 0; i < doc.RootItem()->ItemCount(); ++i) {
        const TvrXMLItem* item = doc.RootItem()->GetItem(i);
        EXPECT_EQ(item->Name, "StrRes");
        // Keys are sorted by their first character: "100" goes to numbers, "clPageOf" to names.
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold.
        const String key = item->GetProp("Name");
        (std::isdigit(static_cast<unsigned char>(key[0])) ? numbers : names).push_back(key);
    }
    // 111 numbers and 75 names. A key added to the table needs this total changed as well as the
    // matching list below.
    EXPECT_EQ(numbers.size() + names.size(), 186u);

    std::vector<String> expectedNumbers;
    // Both ends of a range belong to it, so {1, 9} gives nine keys and {216, 216} just one. The
    // gaps count as well: 215 is no key, and its appearance in the table would fail the
    // comparison.
    const std::pair<int, int> ranges[] = {{1, 9},     {100, 142},   {150, 152},  {200, 214},
                                          {216, 216}, {300, 305},   {400, 414},  {500, 510},
                                          {600, 601}, {5000, 5001}, {6000, 6003}};
    for (auto [from, to] : ranges)
        for (int n = from; n <= to; ++n)
            expectedNumbers.push_back(std::to_string(n));
    // Comparing whole vectors catches a missing, extra, doubled or moved key at once. Numbers and
    // names are compared separately, so how the two kinds are mixed in the table is not checked.
    EXPECT_EQ(numbers, expectedNumbers);

    const std::vector<String> expectedNames = {"zmPageWidth",
                                               "zmWholePage",
                                               "ppAll",
                                               "ppOdd",
                                               "ppEven",
                                               "pgDefault",
                                               "pmDefault",
                                               "pmSplit",
                                               "pmJoin",
                                               "pmScale",
                                               "poDirect",
                                               "poReverse",
                                               "mbConfirm",
                                               "mbError",
                                               "mbInfo",
                                               "xrCantFindClass",
                                               "prVirtual",
                                               "prDefault",
                                               "prCustom",
                                               "enUnconnHeader",
                                               "enUnconnGroup",
                                               "enUnconnGFooter",
                                               "enBandPos",
                                               "dbNotConn",
                                               "dbFldNotFound",
                                               "clDSNotIncl",
                                               "clUnknownVar",
                                               "clScrError",
                                               "clDSNotExist",
                                               "clErrors",
                                               "clIncomplete",
                                               "clExprError",
                                               "clDP3files",
                                               "clSaving",
                                               "clCancel",
                                               "clClose",
                                               "clPrinting",
                                               "clLoading",
                                               "clPageOf",
                                               "clFirstPass",
                                               "clNoPrinters",
                                               "clDecompressError",
                                               "prRunningFirst",
                                               "prRunning",
                                               "prPrinting",
                                               "prExporting",
                                               "uCm",
                                               "uInch",
                                               "uPix",
                                               "uChar",
                                               "dupDefault",
                                               "dupVert",
                                               "dupHorz",
                                               "dupSimpl",
                                               "crFillMx",
                                               "crBuildMx",
                                               "SLangNotFound",
                                               "SInvalidLanguage",
                                               "SIdRedeclared",
                                               "SUnknownType",
                                               "SIncompatibleTypes",
                                               "SIdUndeclared",
                                               "SClassRequired",
                                               "SIndexRequired",
                                               "SStringError",
                                               "SClassError",
                                               "SArrayRequired",
                                               "SVarRequired",
                                               "SNotEnoughParams",
                                               "STooManyParams",
                                               "SLeftCantAssigned",
                                               "SForError",
                                               "SEventError",
                                               "clStrNotFound",
                                               "prInvProp"};
    EXPECT_EQ(names, expectedNames);

    // Every key the windows ask for has a text of its own, none shows as its key.
    TvrResources& r = GetResources();
    // Works because a missing key is handed out as the key itself. For the same reason an entry
    // whose text equals its key would fail here, as it could not be told from a missing one.
    for (const String& key : numbers)
        EXPECT_NE(r.GetString(key), key) << key;
    for (const String& key : names)
        EXPECT_NE(r.GetString(key), key) << key;
}

// The expected texts keep their %s and %d unfilled and the ampersand before a shortcut letter: a
// lookup hands out the pattern, not a finished message.
TEST(vrRes, CoreTableTextsOfTheEngineMessages) {
    TvrResources& r = GetResources();
    const std::pair<const char*, const char*> cases[] = {
        {"205", "份数(&C)"},
        {"209", "属性(&P)"},
        {"210", "输出至文件(&L)"},
        {"mbConfirm", "确认"},
        {"mbError", "错误"},
        {"mbInfo", "资讯"},
        {"xrCantFindClass", "不明的类别"},
        {"enUnconnHeader", "未连接至表首"},
        {"enUnconnGroup", "群组未连接至数据库"},
        {"enBandPos", "Band的位置错误:"},
        {"dbNotConn", "数据库 %s 未连接至数据库"},
        {"dbFldNotFound", "字段不存在:"},
        {"clDSNotIncl", "(数据库未加入至 Report.DataSets)"},
        {"clUnknownVar", "未知的变量或数据库字段:"},
        {"clScrError", "Script 错误在 %s: %s"},
        {"clErrors", "发生下列的错误:"},
        {"clIncomplete", "报表的数据未能全部读取，内容不完整"},
        {"clExprError", "运算式错误"},
        {"clClose", "关闭(&X)"},
        {"clNoPrinters", "在你的系统没有安装打印机"},
        {"clDecompressError", "Stream 解压缩发生错误"},
        {"prRunningFirst", "第一次过程: 页 %d"},
        {"prRunning", "准备页 %d"},
        {"prPrinting", "打印页 %d"},
        {"prExporting", "导出页 %d"},
        {"uCm", "cm"},
        {"uInch", "in"},
        {"uPix", "px"},
        {"uChar", "chr"},
        {"SClassError", "类(Class) %s 没有预设的属性"},
    };
    for (auto [key, text] : cases)
        EXPECT_EQ(r.GetString(key), text) << key;
}

TEST(vrRes, TableTextsAreUnescapedTwice) {
    TvrResources r;
    // The XML reader's unescaping turns &#38;#34; into &#34;, and the second pass turns that into
    // a double quote. Likewise &#38;lt; becomes &lt; and then <. In a&amp;b the first pass already
    // leaves a bare ampersand, which the second must keep as it is.
    r.LoadFromXMLString(Table("936", Entry("q", "&#38;#34;x&#38;#34;") + Entry("amp", "a&amp;b") +
                                         Entry("lt", "&#38;lt;") + Entry("cjk", "报表")));
    EXPECT_EQ(r.GetString("q"), "\"x\"");
    EXPECT_EQ(r.GetString("amp"), "a&b");
    EXPECT_EQ(r.GetString("lt"), "<");
    EXPECT_EQ(r.GetString("cjk"), "报表");
}

TEST(vrRes, LaterTablesReplaceTextsAndSetTheCodePage) {
    TvrResources r;
    r.LoadFromXMLString(Table("936", Entry("1", "确定") + Entry("2", "取消")));
    // Tables are merged key by key: this one holds only "1", so "2" keeps the text of the first
    // table.
    r.LoadFromXMLString(Table("936", Entry("1", "OK")));
    EXPECT_EQ(r.GetString("1"), "OK");
    EXPECT_EQ(r.GetString("2"), "取消");
    // The code page of the last table applies to every text handed out: 1252 lacks Chinese.
    r.LoadFromXMLString(Table("1252", Entry("3", "caf\xC3\xA9")));
    EXPECT_EQ(r.CodePage(), 1252);
    // One question mark for each of the two Chinese characters that code page 1252 cannot hold.
    EXPECT_EQ(r.GetString("2"), "??");
    EXPECT_EQ(r.GetString("3"), "caf\xC3\xA9");

    // A single text can be replaced without a table. It is readable although the code page is
    // still 1252, since its letters exist there.
    r.AddAnsiString("2", "Cancel");
    EXPECT_EQ(r.GetString("2"), "Cancel");
    // Takes UTF-16 text under a new key. The lookup in capitals shows that added keys are
    // case-blind like those of a table.
    r.AddWideString("new", u"x");
    EXPECT_EQ(r.GetString("NEW"), "x");
}

TEST(vrRes, BadTablesRaiseOrLoadNothing) {
    TvrResources r;
    // A CodePage that is not a number raises, and so does a missing one in the next case. Both
    // tables carry a valid entry for "k", which shows below that the failure comes before any text
    // is taken over.
    EXPECT_THROW(r.LoadFromXMLString(Table("abc", Entry("k", "v"))), EConvertError);
    EXPECT_THROW(
        r.LoadFromXMLString("<?xml version=\"1.1\"?><Resources><StrRes Name=\"k\" Text=\"v\"/></Resources>"),
        EConvertError);
    EXPECT_EQ(r.GetString("k"), "k"); // no text of a failed table is loaded
    // The root element is well formed, but the XML declaration is missing, and that alone makes
    // the document invalid.
    EXPECT_THROW(r.LoadFromXMLString("<Resources CodePage=\"936\"/>"), TvrInvalidXMLException);

    // A root with another name is no error: the table is passed over silently. In the next table
    // an element other than StrRes is skipped in the same way, while the StrRes beside it is still
    // loaded.
    r.LoadFromXMLString("<?xml version=\"1.1\"?><Other CodePage=\"936\">" + Entry("k", "v") + "</Other>");
    EXPECT_EQ(r.GetString("k"), "k");
    r.LoadFromXMLString(Table("936", "<Item Name=\"k\" Text=\"v\"/>" + Entry("j", "w")));
    EXPECT_EQ(r.GetString("k"), "k");
    EXPECT_EQ(r.GetString("j"), "w");
}

TEST(vrRes, ScriptMessagesAreRefreshedAfterEveryTable) {
    // These are global variables that loading overwrites, even when the table goes into a local
    // TvrResources, so their values are kept for the end of the test.
    const String savedLang = SLangNotFound, savedEvent = SEventError;
    TvrResources r;
    r.LoadFromXMLString(Table("936", Entry("SLangNotFound", "找不到 '%s' 语言")));
    EXPECT_EQ(SLangNotFound, "找不到 '%s' 语言");
    EXPECT_EQ(SEventError, "SEventError"); // a key no table holds leaves the message equal to its key
    // The second load brings the key that the first table lacked, so SEventError changes from its
    // own name to the real text.
    r.LoadFromXMLString(vrCoreResourceTable);
    EXPECT_EQ(SEventError, "Event handler must be a procedure");
    EXPECT_EQ(SClassError, "类(Class) %s 没有预设的属性");
    SLangNotFound = savedLang;
    SEventError = savedEvent;
}

TEST_F(vrResFolder, LanguageFilesAreListedAndReplaceTexts) {
    // The names differ in case on purpose: the extension is matched in capitals too, and the list
    // shows ENGLISH and russian alike with one leading capital.
    TempDir::WriteAll(Dir.File("ENGLISH.DRC"),
                      Table("1252", Entry("1", "OK") + Entry("clClose", "&amp;Close")));
    TempDir::WriteAll(Dir.File("russian.drc"), Table("1251", Entry("1", "Да")));
    TempDir::WriteAll(Dir.File("notes.txt"), "x");
    // A folder with the right extension must not be listed as a language; together with notes.txt
    // it leaves two entries.
    std::filesystem::create_directory(Dir.File("folder.drc"));

    TvrResources r;
    ASSERT_EQ(r.Languages().Count(), 2);
    EXPECT_EQ(r.Languages().Strings(0), "English");
    EXPECT_EQ(r.Languages().Strings(1), "Russian");

    // The core table goes in first so that the language file lies over it. In the other order the
    // Chinese texts would replace the English ones.
    r.LoadFromXMLString(vrCoreResourceTable);
    r.LoadFromFile(Dir.File("ENGLISH.DRC"));
    EXPECT_EQ(r.GetString("1"), "OK");
    EXPECT_EQ(r.GetString("clClose"), "&Close");
    EXPECT_EQ(r.GetString("2"), "??");       // untouched Chinese text, handed out in code page 1252
    r.LoadFromFile(Dir.File("missing.drc")); // ignored
    EXPECT_EQ(r.GetString("1"), "OK");
}

TEST_F(vrResFolder, HelpOpensTheHelpFileAtTheTopicOfTheWindowClass) {
    TvrResources r;
    // Read back from the program instead of taken from Dir.Path(), so the expected paths start
    // with the folder exactly as the program hands it out.
    const String folder = ProgramFolder();
    // The designer's name is in small letters to show that class names are matched case-blind.
    // TvrPreviewForm has no topic, so its path is the help file alone, the same as for a null
    // object.
    TNamedRes memoEditor("TvrMemoEditorForm"), designer("tvrdesignerform"), other("TvrPreviewForm");
    EXPECT_EQ(r.HelpPath(&memoEditor), folder + "DODade.chm::/Text_object.htm");
    EXPECT_EQ(r.HelpPath(&designer), folder + "DODade.chm::/Designer.htm");
    EXPECT_EQ(r.HelpPath(&other), folder + "DODade.chm");
    EXPECT_EQ(r.HelpPath(nullptr), folder + "DODade.chm");
    EXPECT_EQ(TvrResources::HelpTopic("TvrSQLEditorForm"), "TvrADOQuery.htm");

    // Installing a viewer returns the one before it. Here the test starts with none and keeps the
    // earlier one to put back.
    TvrHelpViewer previous = SetHelpViewer(nullptr);
    r.OpenHelpTopic(&memoEditor); // no viewer: nothing happens
    std::vector<std::pair<String, String>> shown;
    // The viewer holds a reference to shown, so it has to be replaced before that vector goes out
    // of scope.
    SetHelpViewer([&](const String& file, const String& topic) { shown.emplace_back(file, topic); });
    r.OpenHelpTopic(&memoEditor);
    r.ShowHelp(nullptr);
    SetHelpViewer(previous);
    // Two calls, not three: the one made without a viewer left no trace. The assertion stops the
    // test before the indexing below could go out of range.
    ASSERT_EQ(shown.size(), 2u);
    // The viewer gets the file and the topic as two values, not joined by ::/ as in HelpPath.
    // Without a window the topic is empty.
    EXPECT_EQ(shown[0], std::make_pair(folder + "DODade.chm", String("Text_object.htm")));
    EXPECT_EQ(shown[1], std::make_pair(folder + "DODade.chm", String()));
}
