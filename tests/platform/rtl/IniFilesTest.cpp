/*
 * Runs the two ini classes against real files in a temporary folder and compares both what they
 * answer and the exact bytes they leave behind. The IniKinds tests hold what the classes have in
 * common: Open creates one or the other, and the test works through the base class TCustomIniFile.
 * They call UpdateFile before looking at the file, because TMemIniFile keeps its changes in memory
 * until then while TIniFile writes at once. The plain tests at the end cover that difference,
 * along with write errors and duplicate names.
 */
#include "RtlTestTexts.h"
#include "rtl/IniFiles.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>
#include <sys/stat.h>

namespace {

// One text with the awkward cases together: both comment signs, blanks around the equals sign and
// after a value, a quoted value, and a value that contains "=" and ";" itself.
// RewriteKeepsOrderAndComments spells the whole file out again, so a change here needs the same
// change there.
const char* const kSample = "; settings of the program\r\n"
                            "[Database]\r\n"
                            "Path = data\\main.mdb \r\n"
                            "; the user name\r\n"
                            "User=admin\r\n"
                            "\r\n"
                            "# report options\r\n"
                            "[Report]\r\n"
                            "Title=\"Monthly fees\"\r\n"
                            "Note=a=b;c\r\n";

// Both kinds of ini file must behave the same for reads and writes.
enum class Kind { File, Mem };

// The file does not have to exist: TypedValues opens one that was never written and starts with an
// empty set. The caller owns the result.
std::unique_ptr<TCustomIniFile> Open(Kind kind, const String& name) {
    if (kind == Kind::File) return std::make_unique<TIniFile>(name);
    return std::make_unique<TMemIniFile>(name);
}

// The fixture holds nothing but the kind; the tests create their own TempDir, so no file passes
// from one to another.
class IniKinds : public ::testing::TestWithParam<Kind> {};

} // namespace

TEST_P(IniKinds, ReadsNamesWithoutRegardToCaseAndValuesAsWritten) {
    TempDir dir;
    TempDir::WriteAll(dir.File("a.ini"), kSample);
    auto ini = Open(GetParam(), dir.File("a.ini"));
    // The blanks around the value in the sample are trimmed. The quotes of Title, below, are part
    // of the value and stay.
    EXPECT_EQ(ini->ReadString("database", "PATH", "?"), "data\\main.mdb");
    EXPECT_EQ(ini->ReadString("DATABASE", "user", "?"), "admin");
    EXPECT_EQ(ini->ReadString("Report", "Title", "?"), "\"Monthly fees\"");
    // The first "=" ends the name, so the second belongs to the value, and a ";" inside a value
    // does not begin a comment.
    EXPECT_EQ(ini->ReadString("Report", "Note", "?"), "a=b;c");
    EXPECT_EQ(ini->ReadString("Report", "Missing", "dflt"), "dflt");
    EXPECT_EQ(ini->ReadString("Nowhere", "User", "dflt"), "dflt");
    EXPECT_TRUE(ini->SectionExists("report"));
    EXPECT_FALSE(ini->SectionExists("nowhere"));
    EXPECT_TRUE(ini->ValueExists("Database", "USER"));
    EXPECT_FALSE(ini->ValueExists("Database", "Title"));

    // The list is used three times without being cleared: the read methods replace its content and
    // do not add to it. Names come back in the file's spelling, not in that of the call.
    TStringList l;
    ini->ReadSections(l);
    EXPECT_EQ(LinesOf(l), (std::vector<String>{"Database", "Report"}));
    ini->ReadSection("database", l);
    EXPECT_EQ(LinesOf(l), (std::vector<String>{"Path", "User"}));
    ini->ReadSectionValues("Report", l);
    EXPECT_EQ(LinesOf(l), (std::vector<String>{"Title=\"Monthly fees\"", "Note=a=b;c"}));
}

TEST_P(IniKinds, RewriteKeepsOrderAndComments) {
    TempDir dir;
    const String name = dir.File("a.ini");
    TempDir::WriteAll(name, kSample);
    auto ini = Open(GetParam(), name);
    ini->WriteString("DATABASE", "user", "guest"); // replaced in place, key keeps its spelling
    ini->WriteString("database", "Timeout", "30"); // after the section's last key
    ini->WriteString("New", "Key", kZhong);        // a new section at the end
    ini->DeleteKey("report", "NOTE");
    ini->UpdateFile();
    // Lines that were not touched stay byte for byte, such as the Path line with its blanks.
    // Timeout goes in before the blank line that ends the section, and a new section gets a blank
    // line in front.
    EXPECT_EQ(TempDir::ReadAll(name), "; settings of the program\r\n"
                                      "[Database]\r\n"
                                      "Path = data\\main.mdb \r\n"
                                      "; the user name\r\n"
                                      "User=guest\r\n"
                                      "Timeout=30\r\n"
                                      "\r\n"
                                      "# report options\r\n"
                                      "[Report]\r\n"
                                      "Title=\"Monthly fees\"\r\n"
                                      "\r\n"
                                      "[New]\r\n"
                                      "Key=" +
                                          kZhong + "\r\n");
    ini->EraseSection("REPORT");
    ini->UpdateFile();
    // A fresh object has to read the file, so the checks below test what was saved and not what
    // the first object still remembers.
    auto again = Open(GetParam(), name);
    EXPECT_FALSE(again->SectionExists("Report"));
    EXPECT_EQ(again->ReadString("New", "key", ""), kZhong);
    EXPECT_EQ(again->ReadString("Database", "Timeout", ""), "30");
}

// The values are read back through the object that wrote them, so no UpdateFile is needed for
// either kind.
TEST_P(IniKinds, TypedValues) {
    TempDir dir;
    auto ini = Open(GetParam(), dir.File("t.ini"));
    ini->WriteInteger("S", "I", -42);
    ini->WriteBool("S", "B", true);
    ini->WriteBool("S", "F", false);
    ini->WriteFloat("S", "X", 2.5);
    ini->WriteString("S", "Hex", "0x1F");
    ini->WriteString("S", "Dollar", "$10");
    ini->WriteString("S", "Bad", "12abc");
    EXPECT_EQ(ini->ReadString("S", "I", ""), "-42");
    EXPECT_EQ(ini->ReadString("S", "B", ""), "1");
    EXPECT_EQ(ini->ReadString("S", "F", ""), "0");
    EXPECT_EQ(ini->ReadInteger("S", "I", 0), -42);
    // Integers are read with the prefixes StrToInt knows: 0x1F is 31 and $10 is 16. Text that is
    // no number, like "12abc", gives the default, just as a missing key does.
    EXPECT_EQ(ini->ReadInteger("S", "Hex", 0), 31);
    EXPECT_EQ(ini->ReadInteger("S", "Dollar", 0), 16);
    EXPECT_EQ(ini->ReadInteger("S", "Bad", 7), 7);
    EXPECT_EQ(ini->ReadInteger("S", "None", 7), 7);
    EXPECT_TRUE(ini->ReadBool("S", "B", false));
    EXPECT_FALSE(ini->ReadBool("S", "F", true));
    EXPECT_TRUE(ini->ReadBool("S", "I", false)); // any integer but 0
    EXPECT_TRUE(ini->ReadBool("S", "None", true));
    EXPECT_DOUBLE_EQ(ini->ReadFloat("S", "X", 0), 2.5);
    EXPECT_DOUBLE_EQ(ini->ReadFloat("S", "Bad", 1.5), 1.5);

    const TDateTime day = 45292;       // 2024-01-01
    const TDateTime moment = 45292.75; // 18:00
    ini->WriteDate("D", "Day", day);
    ini->WriteDateTime("D", "Moment", moment);
    ini->WriteTime("D", "Time", 0.5);
    EXPECT_DOUBLE_EQ(ini->ReadDate("D", "Day", 0), day);
    // Date and time pass through text, so they come back nearly equal. The tolerance of 1e-6 days
    // is under a tenth of a second, which means that the seconds must be right.
    EXPECT_NEAR(ini->ReadDateTime("D", "Moment", 0), moment, 1e-6);
    EXPECT_NEAR(ini->ReadTime("D", "Time", 0), 0.5, 1e-6);
    // "12abc" is no date either, so the default comes back.
    EXPECT_DOUBLE_EQ(ini->ReadDate("S", "Bad", 3), 3);

    TMemoryStream bytes;
    bytes.WriteBuffer("\x01\xAB\xFF", 3);
    // Writing starts at the stream's position, not at its beginning: the byte 01 is skipped and
    // the value is "ABFF".
    bytes.SetPosition(1);
    ini->WriteBinaryStream("B", "Data", bytes);
    EXPECT_EQ(ini->ReadString("B", "Data", ""), "ABFF");
    TMemoryStream out;
    // The stream already holds one byte and stands behind it. The two bytes read are added there,
    // which makes three, and the position returns to 1, where the new data begins. The result is
    // the number of bytes read, 0 for a missing key.
    out.WriteBuffer("z", 1);
    EXPECT_EQ(ini->ReadBinaryStream("B", "Data", out), 2);
    EXPECT_EQ(out.Position(), 1);
    EXPECT_EQ(out.Size(), 3);
    EXPECT_EQ(ini->ReadBinaryStream("B", "None", out), 0);
}

TEST_P(IniKinds, EncodingsAndLineBreaks) {
    TempDir dir;
    // Code page 936 bytes are read as such; a UTF-8 byte-order mark is dropped; LF-only files stay LF.
    TempDir::WriteAll(dir.File("gbk.ini"), "[\xD6\xD0]\nName=\xD6\xD0\n");
    TempDir::WriteAll(dir.File("bom.ini"), "\xEF\xBB\xBF[A]\r\nK=" + kZhong + "\r\n");
    auto gbk = Open(GetParam(), dir.File("gbk.ini"));
    EXPECT_EQ(gbk->ReadString(kZhong, "name", ""), kZhong);
    // The change makes the file be written again, and the whole of it changes encoding: where the
    // bytes D6 D0 stood, the saved file has kZhong as UTF-8. Its LF line ends remain.
    gbk->WriteString(kZhong, "More", "x");
    gbk->UpdateFile();
    EXPECT_EQ(TempDir::ReadAll(dir.File("gbk.ini")), "[" + kZhong + "]\nName=" + kZhong + "\nMore=x\n");
    auto bom = Open(GetParam(), dir.File("bom.ini"));
    EXPECT_EQ(bom->ReadString("a", "k", ""), kZhong);
    // A value is one line: line breaks in it must not make lines of their own.
    bom->WriteString("A", "Multi", "one\r\ntwo");
    bom->UpdateFile();
    auto back = Open(GetParam(), dir.File("bom.ini"));
    // The carriage return and the line feed become one blank each, hence two blanks. ReadSection
    // below confirms that no extra key came of it.
    EXPECT_EQ(back->ReadString("A", "Multi", ""), "one  two");
    TStringList keys;
    back->ReadSection("A", keys);
    EXPECT_EQ(LinesOf(keys), (std::vector<String>{"K", "Multi"}));
    // The file keeps its byte-order mark; a second mark belongs to the first line and stays there
    // through a save and a reload.
    EXPECT_EQ(TempDir::ReadAll(dir.File("bom.ini")).substr(0, 7), "\xEF\xBB\xBF[A]\r");
    const String twice = "\xEF\xBB\xBF\xEF\xBB\xBF; note\r\n[A]\r\nK=1\r\n";
    TempDir::WriteAll(dir.File("twice.ini"), twice);
    // Two rounds, because a mark lost or added at a save could show only after the next load.
    // Writing the value K already has keeps the expected bytes equal to the original.
    for (int round = 0; round < 2; ++round) {
        auto file = Open(GetParam(), dir.File("twice.ini"));
        file->WriteString("A", "K", "1");
        file->UpdateFile();
    }
    EXPECT_EQ(TempDir::ReadAll(dir.File("twice.ini")), twice);
}

// Supplies the two kinds; without it the TEST_P bodies above would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Both, IniKinds, ::testing::Values(Kind::File, Kind::Mem));

TEST(IniFile, WritesThroughAndSeesOtherWriters) {
    TempDir dir;
    const String name = dir.File("w.ini");
    // Both objects are opened on the same name before the file exists, so what one sees of the
    // other's work can come only through the file.
    TIniFile a(name), b(name);
    EXPECT_EQ(a.ReadString("S", "K", "none"), "none");
    a.WriteString("S", "K", "1");
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\r\nK=1\r\n"); // in the file at once
    EXPECT_EQ(b.ReadString("s", "k", ""), "1");
    b.WriteString("S", "K2", "2");
    a.WriteString("S", "K3", "3"); // a reads b's change before writing
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\r\nK=1\r\nK2=2\r\nK3=3\r\n");
    // The file is replaced without either object taking part; the next read must find the new text
    // with no reopening.
    TempDir::WriteAll(name, "[S]\r\nK=changed outside\r\n");
    EXPECT_EQ(a.ReadString("S", "K", ""), "changed outside");
    a.DeleteKey("S", "missing"); // changes nothing, writes nothing
    a.EraseSection("S");
    EXPECT_EQ(TempDir::ReadAll(name), "");
}

TEST(IniFile, WriteErrorsLeaveTheFileAlone) {
    TempDir dir;
    // The folder is missing and is not created for the write. Opening raises nothing; the error
    // comes with the first WriteString and names the file.
    TIniFile noFolder(dir.File("missing/x.ini"));
    try {
        noFolder.WriteString("S", "K", "V");
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.File("missing/x.ini"));
    }
    // The file is replaced as a whole: no temporary file is left behind and the mode is kept.
    const String name = dir.File("keep.ini");
    TempDir::WriteAll(name, "[S]\nK=1\n");
    ::chmod(name.c_str(), 0640);
    TIniFile ini(name);
    ini.WriteString("S", "K", "2");
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission bits. 0640 is set
    // beforehand to tell a kept mode from one that a newly created file would get.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\nK=2\n");
    int entries = 0;
    // Going through the whole folder finds a leftover temporary file whatever its name.
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(e.path().filename(), "keep.ini");
        ++entries;
    }
    EXPECT_EQ(entries, 1);
    // A file marked read-only in that folder (also for the administrator) is not replaced.
    ::chmod(name.c_str(), 0444);
    // Replacing a file by a rename needs write access to the folder, not to the file. The system
    // would let it through, so the read-only mode of the file itself has to be respected for this
    // to raise.
    EXPECT_THROW(ini.WriteString("S", "K", "3"), EIniFileException);
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\nK=2\n");
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
}

TEST(MemIniFile, KeepsChangesInMemoryUntilUpdateFile) {
    TempDir dir;
    const String name = dir.File("m.ini");
    TempDir::WriteAll(name, "[S]\r\nK=1\r\n");
    TMemIniFile ini(name);
    ini.WriteString("S", "K", "2");
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\r\nK=1\r\n");
    EXPECT_EQ(ini.ReadString("S", "K", ""), "2");
    ini.UpdateFile();
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\r\nK=2\r\n");

    TStringList lines;
    // GetStrings gives the text as held in memory, section heads included, without the line
    // breaks.
    ini.GetStrings(lines);
    EXPECT_EQ(LinesOf(lines), (std::vector<String>{"[S]", "K=2"}));
    lines.SetText("; c\r\n[T]\r\nA=b\r\n");
    // SetStrings replaces the whole content, so [S] is gone from memory while the file still has
    // it.
    ini.SetStrings(lines);
    EXPECT_EQ(ini.ReadString("t", "a", ""), "b");
    EXPECT_EQ(TempDir::ReadAll(name), "[S]\r\nK=2\r\n"); // not written
    ini.Clear();
    EXPECT_FALSE(ini.SectionExists("T"));
    // With true as the second argument the file is read again. Clear has just emptied the memory,
    // so the "2" can come only from what UpdateFile saved.
    ini.Rename(name, true);
    EXPECT_EQ(ini.ReadString("S", "K", ""), "2");

    // A missing file counts as an empty one, and UpdateFile creates it.
    TMemIniFile missing(dir.File("new.ini"));
    EXPECT_EQ(missing.ReadString("S", "K", "d"), "d");
    missing.WriteString("S", "K", "v");
    missing.UpdateFile();
    EXPECT_EQ(TempDir::ReadAll(dir.File("new.ini")), "[S]\r\nK=v\r\n");

    // In a missing folder WriteString still works, as it touches memory alone; the error waits for
    // UpdateFile, whereas TIniFile raises in WriteString.
    TMemIniFile broken(dir.File("no/dir/x.ini"));
    broken.WriteString("S", "K", "v");
    EXPECT_THROW(broken.UpdateFile(), EIniFileException);
}

// [A] and [a] are the same name, and a lookup stops at the first section that bears it. J stands
// in the second one and is therefore not found, and ReadSections lists the name once. Erasing goes
// further than reading and removes both, which leaves no lines at all.
TEST(MemIniFile, DuplicateSectionsAndKeysUseTheFirst) {
    TempDir dir;
    TempDir::WriteAll(dir.File("d.ini"), "[A]\nK=1\nK=2\n[a]\nK=3\nJ=4\n");
    TMemIniFile ini(dir.File("d.ini"));
    EXPECT_EQ(ini.ReadString("A", "K", ""), "1");
    EXPECT_EQ(ini.ReadString("A", "J", "none"), "none");
    TStringList l;
    ini.ReadSections(l);
    EXPECT_EQ(LinesOf(l), (std::vector<String>{"A"}));
    ini.WriteString("A", "K", "x");
    ini.EraseSection("a"); // every section of the name goes
    EXPECT_FALSE(ini.SectionExists("A"));
    ini.GetStrings(l);
    EXPECT_EQ(l.Count(), 0);
}
