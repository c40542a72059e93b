/*
 * Checks TRegistry, which keeps registry keys and values in an ini-like text file. Fixture tests
 * point the static storage path at a file in a temporary folder of their own and reset it
 * afterwards, so they do not see each other's data. A test opens a key and then reads or writes
 * values in that open key; paths with a leading backslash start at the root, others at the open
 * key. The last test does without the fixture, because it checks how the path is derived when none
 * has been set.
 */
#include "RtlTestTexts.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>

namespace {

// Points the registry at a file of the test's own.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { TRegistry::SetStorageFile(dir.File("cfg/orvanta/registry.ini")); }
    // The path is static and outlives the test; an empty one hands the choice back to the
    // environment, which the last test relies on.
    void TearDown() override { TRegistry::SetStorageFile(""); }
    TempDir dir;
};

} // namespace

TEST_F(RegistryTest, RoundTripOfValues) {
    {
        TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        EXPECT_FALSE(reg.OpenKey("\\Software\\Vure Vuviror\\Connections", false));
        ASSERT_TRUE(reg.OpenKey("\\Software\\Vure Vuviror\\Connections", true));
        EXPECT_EQ(reg.CurrentPath(), "Software\\Vure Vuviror\\Connections");
        reg.WriteString("Main", "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + kZhong + ".mdb");
        // Leading and trailing blanks, quotes, a backslash and a line break must all come back
        // unchanged from a line-based file.
        reg.WriteString("Spaces", "  padded \"quoted\" back\\slash\r\nnext line ");
        reg.WriteString("", "default value");
        // An equals sign or semicolon in a name must not be taken for ini syntax.
        reg.WriteString("=odd; name", "x");
        reg.WriteInteger("Count", -5);
        reg.WriteBool("Flag", true);
        reg.CloseKey();
        EXPECT_EQ(reg.CurrentPath(), "");
    }
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // Key and value names match in any case, and with no key open a path without a leading
    // backslash starts at the root.
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\VURE VUVIROR\\connections"));
    EXPECT_EQ(reg.ReadString("MAIN"), "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + kZhong + ".mdb");
    EXPECT_EQ(reg.ReadString("Spaces"), "  padded \"quoted\" back\\slash\r\nnext line ");
    EXPECT_EQ(reg.ReadString(""), "default value");
    EXPECT_EQ(reg.ReadString("=odd; name"), "x");
    EXPECT_EQ(reg.ReadInteger("count"), -5);
    EXPECT_TRUE(reg.ReadBool("Flag"));
    // A missing string reads as empty, while a missing integer raises, as TypeAndAccessErrors
    // shows.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.GetDataType("Count"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Main"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("Missing"), TRegDataType::rdUnknown);
    TStringList names;
    reg.GetValueNames(names);
    // Names come back in the order and spelling of the writes.
    EXPECT_EQ(LinesOf(names), (std::vector<String>{"Main", "Spaces", "", "=odd; name", "Count", "Flag"}));

    // The same path under the other root is another key.
    reg.SetRootKey(HKEY_CURRENT_USER);
    // Changing the root closes the open key.
    EXPECT_FALSE(reg.KeyOpen());
    EXPECT_FALSE(reg.KeyExists("\\Software\\Vure Vuviror\\Connections"));
}

TEST_F(RegistryTest, TypeAndAccessErrors) {
    TRegistry reg;
    try {
        reg.WriteString("x", "y"); // no key open
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'x'");
    }
    ASSERT_TRUE(reg.OpenKey("Software\\Test", true));
    reg.WriteString("Text", "12");
    reg.WriteInteger("Number", 12);
    try {
        // Text that looks like a number is still not converted.
        reg.ReadInteger("Text");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Invalid data type for 'Text'");
    }
    try {
        reg.ReadInteger("Nothing");
        FAIL() << "no exception";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to get data for 'Nothing'");
    }
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    ASSERT_TRUE(reg.OpenKeyReadOnly("\\Software\\Test"));
    EXPECT_THROW(reg.WriteInteger("Number", 1), ERegistryException);
    // In a key opened read-only, a write raises but a delete only returns false; the value
    // survives both.
    EXPECT_FALSE(reg.DeleteValue("Number"));
    EXPECT_EQ(reg.ReadInteger("Number"), 12);
}

// A value written again as it stands does not replace the file; any other write does, and a file
// that may not be written still refuses the write.
TEST_F(RegistryTest, WritingTheStoredValueAgainLeavesTheFile) {
    const String file = TRegistry::StorageFile();
    // A new inode number means that the file was replaced rather than kept; 0 stands for a file
    // that stat cannot find.
    auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Test", true));
    reg.WriteString("Font0", "");
    reg.WriteInteger("FontType0", 0);
    reg.WriteString("Name", "Arial");
    reg.WriteInteger("Size", 12);
    struct Case {
        const char* what;
        std::function<void()> write;
        bool replaced;
    };
    // The rows run in order against one key and build on each other: those that change nothing
    // come first, then Name goes from Arial to Tahoma to TAHOMA. A bool is stored as an integer,
    // so false equals the stored 0, but the number 12 and the text 12 differ in type and count as
    // a change.
    const Case cases[] = {
        {"same empty text", [&] { reg.WriteString("Font0", ""); }, false},
        {"same zero", [&] { reg.WriteInteger("FontType0", 0); }, false},
        {"same text", [&] { reg.WriteString("Name", "Arial"); }, false},
        {"same text, name in other case", [&] { reg.WriteString("NAME", "Arial"); }, false},
        {"same number", [&] { reg.WriteInteger("Size", 12); }, false},
        {"same number as a bool", [&] { reg.WriteBool("FontType0", false); }, false},
        {"other text", [&] { reg.WriteString("Name", "Tahoma"); }, true},
        {"text in other case", [&] { reg.WriteString("Name", "TAHOMA"); }, true},
        {"number as text", [&] { reg.WriteString("Size", "12"); }, true},
        {"text as number", [&] { reg.WriteInteger("Font0", 0); }, true},
        {"new value", [&] { reg.WriteString("Other", ""); }, true},
    };
    for (const Case& c : cases) {
        const ino_t before = inode();
        c.write();
        EXPECT_EQ(inode() != before, c.replaced) << c.what;
    }
    EXPECT_EQ(reg.ReadString("Name"), "TAHOMA");
    EXPECT_EQ(reg.ReadString("Size"), "12");
    EXPECT_EQ(reg.ReadInteger("Font0"), 0);
    EXPECT_EQ(reg.ReadString("Other"), "");

    // A file marked read-only refuses even a value it already holds.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_THROW(reg.WriteString("Name", "TAHOMA"), ERegistryException);
    EXPECT_THROW(reg.WriteString("Name", "Arial"), ERegistryException);
    ::chmod(file.c_str(), 0644);
    EXPECT_EQ(reg.ReadString("Name"), "TAHOMA");
}

TEST_F(RegistryTest, KeysRelativePathsAndDeletion) {
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("\\Software\\App", true));
    ASSERT_TRUE(reg.OpenKey("Settings\\Window", true)); // relative to the open key
    EXPECT_EQ(reg.CurrentPath(), "Software\\App\\Settings\\Window");
    reg.WriteInteger("Left", 10);
    ASSERT_TRUE(reg.OpenKey("\\Software\\App\\Recent", true));
    reg.WriteString("File1", "a.vrf");

    ASSERT_TRUE(reg.OpenKey("\\Software", false)); // exists through its sub-keys
    TStringList keys;
    reg.GetKeyNames(keys);
    EXPECT_EQ(LinesOf(keys), (std::vector<String>{"App"}));
    EXPECT_TRUE(reg.HasSubKeys());
    ASSERT_TRUE(reg.OpenKey("App", false));
    reg.GetKeyNames(keys);
    // Only direct children are listed; Window, one level deeper, is not.
    EXPECT_EQ(LinesOf(keys), (std::vector<String>{"Settings", "Recent"}));
    EXPECT_TRUE(reg.KeyExists("settings\\WINDOW"));
    EXPECT_TRUE(reg.KeyExists("\\software\\app\\recent"));
    EXPECT_FALSE(reg.KeyExists("Nope"));

    ASSERT_TRUE(reg.OpenKey("\\Software\\App\\Recent", false));
    EXPECT_TRUE(reg.ValueExists("file1"));
    EXPECT_TRUE(reg.DeleteValue("FILE1"));
    EXPECT_FALSE(reg.DeleteValue("FILE1"));
    EXPECT_FALSE(reg.ValueExists("file1"));

    EXPECT_TRUE(reg.DeleteKey("\\Software\\App\\Settings")); // with its sub-key
    EXPECT_FALSE(reg.KeyExists("\\Software\\App\\Settings\\Window"));
    EXPECT_TRUE(reg.KeyExists("\\Software\\App\\Recent"));
    EXPECT_FALSE(reg.DeleteKey("\\Software\\App\\Settings"));
    // Takes App and Recent along, and Recent is the key reg has open.
    EXPECT_TRUE(reg.DeleteKey("\\Software"));
    EXPECT_FALSE(reg.KeyExists("\\Software\\App\\Recent"));
    EXPECT_FALSE(reg.KeyOpen()); // the open key went with its parent
}

TEST(Registry, StorageFileFollowsTheEnvironment) {
    TempDir dir;
    const char* old = std::getenv("ORVANTA_CONFIG_HOME");
    // Copied now, because the pointer from getenv may not survive the setenv below.
    const String saved = old ? old : "";
    ::setenv("ORVANTA_CONFIG_HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(TRegistry::StorageFile(), dir.Path() + "/orvanta/registry.ini");
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\X", true));
        reg.WriteInteger("N", 1);
    }
    // Without SetRootKey the root is HKEY_CURRENT_USER. An integer is written as a dword with
    // eight hex digits, and lines end in CR LF.
    EXPECT_EQ(TempDir::ReadAll(dir.File("orvanta/registry.ini")),
              "[HKEY_CURRENT_USER\\Software\\X]\r\nN=dword:00000001\r\n");
    // A path set by hand wins over the environment variable.
    TRegistry::SetStorageFile(dir.File("other.ini"));
    EXPECT_EQ(TRegistry::StorageFile(), dir.File("other.ini"));
    TRegistry::SetStorageFile("");
    // A variable that was unset must become unset again, not empty.
    if (old)
        ::setenv("ORVANTA_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("ORVANTA_CONFIG_HOME");
}
