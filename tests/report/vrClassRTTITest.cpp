// The report classes in report scripts of the four languages: constants, enumerations, report
// functions, objects, data sets, variables, memo texts and the engine's calls, run inside a
// report over a real SQLite table; and the refusals of nil objects, cycles and rebuilding while
// the report is prepared.
#include "../TempDir.h"
#include "../script/ScriptTestSupport.h"
#include "vrEngineFixture.h"

#include "chart/Chart.h"
#include "db/JetSql.h"
#include "report/vrChart.h"
#include "report/vrClassRTTI.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/ErrorWording.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

// The codes, groups and amounts that the scripts and bands print. The amounts add up to 350.5, the
// sum expected in the summary band, and the row event waits for A003, the last row, before it
// tries the refused calls.
const std::vector<std::tuple<String, String, double>> TableRows{
    {"A001", "G1", 100}, {"A002", "G1", 200.5}, {"A003", "G2", 50}};

// A test calls Load with a language, a script and perhaps a row event, then Run, and compares one
// text. What the script prints and what the report lists as errors come back joined, so an
// unexpected error shows up as a difference in the expected output.
class ReportScript : public EngineTest {
protected:
    void SetUp() override {
        vrStartUp();
        EngineTest::SetUp();
        MakeTable(TableRows);
    }

    // The layout: a title, one row per record with a script event after each, a summary.
    void Load(const String& Language, const String& Script, const String& RowEvent = String()) {
        // The layout goes through XML, so the quotes of the field name are written as character
        // code 34. The event attribute is added just when a handler is named; a report without one
        // must not refer to a procedure that its script lacks.
        LoadLayout(LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 40, "T") +
                              BandXml("TvrMasterData", "MasterData1", 60, 20, "[vrDM.&#34;F_code&#34;]",
                                      "DataSetName=\"vrDM\"" +
                                          (RowEvent.empty() ? String() : " OnBeforePrint=\"" + RowEvent + "\"")) +
                              BandXml("TvrReportSummary", "ReportSummary1", 100, 20, "[SUM(Money)]",
                                      "")));
        // Money is a report variable whose value is an expression, here the amount field. The
        // summary's SUM(Money) and the scripts reach the field through it.
        Report->Variables()->SetVariable("Money", "vrDM.\"F_money\"");
        Report->ScriptLanguage = Language;
        Report->ScriptText()->SetText(Script);
        // Print is added to the report's script before the report is prepared, so the script can
        // be compiled against it. It appends its argument as text and a line break to Out. The
        // JScript programs call it as print, so the name is found without regard to case.
        Report->ReportScript()->AddMethod("procedure Print(V: Variant)",
                                          [this](TObject*, const TvsClassRef*, const String&, TvsMethodHelper* C) {
                                              Out += VarToStr(C->GetParamValue(0)) + "\n";
                                              return Variant();
                                          });
    }

    // Prepares the report; the printed lines, then the report's errors, if any.
    String Run() {
        // "not prepared" is added when the preparation fails and no error is listed, so a silent
        // stop cannot pass for success. A script that prints "before" and then terminates the
        // report gives "before" and "not prepared". Out is not emptied here, so a second Run in
        // one test starts with the lines of the first unless the test clears it.
        const bool ok = Prepare();
        String errors;
        for (int i = 0; i < Report->ErrorList()->Count(); ++i)
            errors += "error: " + Report->ErrorList()->Strings(i) + "\n";
        return Out + errors + (ok || !errors.empty() ? String() : "not prepared\n");
    }

    // The lines printed so far. The Print method writes here through the fixture's pointer, so the
    // text outlives the script run that produced it.
    String Out;
};

// A script's text from its lines.
String Src(std::initializer_list<const char*> lines) {
    return ::Lines(lines);
}

// Constants, enumerations, the report functions and the report's own IIF.
const String ConstantsOut = "37.7953\n3.77953\n96\n150\nTrue\n5\n5\n8\n64\n0\n16384\n29\n2\n2024\nb\n0\n";

// One expected text serves the four languages, so they must also agree on how numbers and booleans
// are printed: JScript's true comes out as True. IIF must evaluate just the chosen branch, as the
// other one divides by zero and would put an error into the output. The button names are bit
// values: 64 for pbTree, 16384 for pbNoEmail and 0 for pbRefresh, which has no bit. A data set
// that is not found prints as 0.
const TScriptProgram ConstantsScripts[] = {
    {"Pascal", "PascalScript",
     Src({"begin", "  Print(fr1cm); Print(fr01cm); Print(fr1in); Print(crHand); Print(clTransparent = clNone);",
            "  Print(baBottom); Print(fsDouble); Print(rfDontDelete);",
            "  Print(pbTree); Print(pbRefresh); Print(pbNoEmail);",
            "  Print(DayOf(EncodeDate(2024, 2, 29))); Print(MonthOf(EncodeDate(2024, 2, 29)));",
            "  Print(YearOf(EncodeDate(2024, 2, 29)));", "  Print(IIF(1 > 2, 1 div 0, 'b'));",
            "  Print(Report.GetDataset('Nothing'));", "end."}),
     ConstantsOut},
    {"JScript", "JScript",
     Src({"print(fr1cm); print(fr01cm); print(fr1in); print(crHand); print(clTransparent == clNone);",
          "print(baBottom); print(fsDouble); print(rfDontDelete);", "print(pbTree); print(pbRefresh); print(pbNoEmail);",
          "print(DayOf(EncodeDate(2024, 2, 29))); print(MonthOf(EncodeDate(2024, 2, 29)));",
          "print(YearOf(EncodeDate(2024, 2, 29)));", "print(IIF(1 > 2, 1 / 0, \"b\"));",
          "print(Report.GetDataset(\"Nothing\"));"}),
     ConstantsOut},
    {"Cpp", "D++Idezer",
     Src({"{", "  Print(fr1cm); Print(fr01cm); Print(fr1in); Print(crHand); Print(clTransparent == clNone);",
          "  Print(baBottom); Print(fsDouble); Print(rfDontDelete);",
          "  Print(pbTree); Print(pbRefresh); Print(pbNoEmail);",
          "  Print(DayOf(EncodeDate(2024, 2, 29))); Print(MonthOf(EncodeDate(2024, 2, 29)));",
          "  Print(YearOf(EncodeDate(2024, 2, 29)));", "  Print(IIF(1 > 2, 1 / 0, \"b\"));",
          "  Print(Report.GetDataset(\"Nothing\"));", "}"}),
     ConstantsOut},
    {"Basic", "VuzirUzezid",
     Src({"Print(fr1cm)", "Print(fr01cm)", "Print(fr1in)", "Print(crHand)", "Print(clTransparent = clNone)",
          "Print(baBottom)", "Print(fsDouble)", "Print(rfDontDelete)", "Print(pbTree)", "Print(pbRefresh)",
          "Print(pbNoEmail)", "Print(DayOf(EncodeDate(2024, 2, 29)))", "Print(MonthOf(EncodeDate(2024, 2, 29)))",
          "Print(YearOf(EncodeDate(2024, 2, 29)))", "Print(IIF(1 > 2, 1 / 0, \"b\"))",
          "Print(Report.GetDataset(\"Nothing\"))"}),
     ConstantsOut},
};

// Objects, memo texts and lines, variables, arrays and a walk of the data set.
const String ObjectsOut = "0\n12.5\nReportTitle1\nPage1\n1\nT\nchanged\nFalse\n你好\n你好\none\n"
                          "0 A001 100 0\n1 A002 200.5 0\n2 A003 50 0\nfrom one\n";

// L1 is a snapshot: the memo created after it raises just the second count, hence the difference
// 1. M takes the text of Lines, not a link to it, so it still prints T once the title's memo says
// "changed". With character set 134 AnsiText gives the text in that code page's bytes, so
// comparing it with the original prints False, yet both Text and AnsiText accept it back. The
// array treats 1 and '1' as the same key, and RecNo counts from 0. The Basic loop tests at its
// end, which needs at least one row.
const TScriptProgram ObjectsScripts[] = {
    {"Pascal", "PascalScript",
     Src({"var L1, L2: TList; M: TvrMemoView; A: TvrArray; D: TvrDataSet; S: String;", "begin",
          "  Print(ReportTitle1Memo.Left); ReportTitle1Memo.Left := 12.5; Print(ReportTitle1Memo.Left);",
          "  Print(ReportTitle1Memo.Parent.Name); Print(ReportTitle1Memo.Page.Name);",
          "  L1 := Page1.AllObjects; M := TvrMemoView.Create(ReportTitle1); M.Name := 'Added';",
          "  L2 := Page1.AllObjects; Print(L2.Count - L1.Count);",
          "  M.Lines := ReportTitle1Memo.Lines; ReportTitle1Memo.Text := 'changed';",
          "  Print(Trim(M.Text)); Print(Trim(ReportTitle1Memo.Text));",
          "  M.Font.Charset := 134; M.Text := '你好'; S := M.AnsiText; Print(S = '你好');",
          "  M.Text := ''; M.Text := S; Print(Trim(M.Text)); M.Text := ''; M.AnsiText := S; Print(Trim(M.Text));",
          "  A := TvrArray.Create; A[1] := 'one'; Print(A['1']); A.Free;",
          "  D := Report.GetDataset('vrDM'); D.Open; D.First;", "  while not D.Eof do begin",
          "    Print(IntToStr(D.RecNo) + ' ' + D.Value['F_code'] + ' ' + D.DisplayText['F_money'] + ' ' + IntToStr(D.FieldType['F_money']));",
          "    D.Next;", "  end;", "  vrGlobalVariables['Shared'] := 'from one'; Print(vrGlobalVariables['Shared']);",
          "end."}),
     ObjectsOut},
    {"JScript", "JScript",
     Src({"var L1, L2, M, A, D, S;",
          "print(ReportTitle1Memo.Left); ReportTitle1Memo.Left = 12.5; print(ReportTitle1Memo.Left);",
          "print(ReportTitle1Memo.Parent.Name); print(ReportTitle1Memo.Page.Name);",
          "L1 = Page1.AllObjects; M = new TvrMemoView(ReportTitle1); M.Name = \"Added\";",
          "L2 = Page1.AllObjects; print(L2.Count - L1.Count);",
          "M.Lines = ReportTitle1Memo.Lines; ReportTitle1Memo.Text = \"changed\";",
          "print(Trim(M.Text)); print(Trim(ReportTitle1Memo.Text));",
          "M.Font.Charset = 134; M.Text = \"你好\"; S = M.AnsiText; print(S == \"你好\");",
          "M.Text = \"\"; M.Text = S; print(Trim(M.Text)); M.Text = \"\"; M.AnsiText = S; print(Trim(M.Text));",
          "A = new TvrArray(); A[1] = \"one\"; print(A[\"1\"]); A.Free();",
          "D = Report.GetDataset(\"vrDM\"); D.Open(); D.First();", "while (!D.Eof) {",
          "  print(IntToStr(D.RecNo) + \" \" + D.Value[\"F_code\"] + \" \" + D.DisplayText[\"F_money\"] + \" \" + IntToStr(D.FieldType[\"F_money\"]));",
          "  D.Next();", "}", "vrGlobalVariables[\"Shared\"] = \"from one\"; print(vrGlobalVariables[\"Shared\"]);"}),
     ObjectsOut},
    {"Cpp", "D++Idezer",
     Src({"TList L1, L2; TvrMemoView M; TvrArray A; TvrDataSet D; String S;", "{",
          "  Print(ReportTitle1Memo.Left); ReportTitle1Memo.Left = 12.5; Print(ReportTitle1Memo.Left);",
          "  Print(ReportTitle1Memo.Parent.Name); Print(ReportTitle1Memo.Page.Name);",
          "  L1 = Page1.AllObjects; M = new TvrMemoView(ReportTitle1); M.Name = \"Added\";",
          "  L2 = Page1.AllObjects; Print(L2.Count - L1.Count);",
          "  M.Lines = ReportTitle1Memo.Lines; ReportTitle1Memo.Text = \"changed\";",
          "  Print(Trim(M.Text)); Print(Trim(ReportTitle1Memo.Text));",
          "  M.Font.Charset = 134; M.Text = \"你好\"; S = M.AnsiText; Print(S == \"你好\");",
          "  M.Text = \"\"; M.Text = S; Print(Trim(M.Text)); M.Text = \"\"; M.AnsiText = S; Print(Trim(M.Text));",
          "  A = new TvrArray(); A[1] = \"one\"; Print(A[\"1\"]); A.Free();",
          "  D = Report.GetDataset(\"vrDM\"); D.Open(); D.First();", "  while (!D.Eof) {",
          "    Print(IntToStr(D.RecNo) + \" \" + D.Value[\"F_code\"] + \" \" + D.DisplayText[\"F_money\"] + \" \" + IntToStr(D.FieldType[\"F_money\"]));",
          "    D.Next();", "  }", "  vrGlobalVariables[\"Shared\"] = \"from one\"; Print(vrGlobalVariables[\"Shared\"]);",
          "}"}),
     ObjectsOut},
    {"Basic", "VuzirUzezid",
     Src({"Dim L1, L2, M, A, D, S", "Print(ReportTitle1Memo.Left)", "ReportTitle1Memo.Left = 12.5",
          "Print(ReportTitle1Memo.Left)", "Print(ReportTitle1Memo.Parent.Name)", "Print(ReportTitle1Memo.Page.Name)",
          "L1 = Page1.AllObjects", "M = New TvrMemoView(ReportTitle1)", "M.Name = \"Added\"", "L2 = Page1.AllObjects",
          "Print(L2.Count - L1.Count)", "M.Lines = ReportTitle1Memo.Lines", "ReportTitle1Memo.Text = \"changed\"",
          "Print(Trim(M.Text))", "Print(Trim(ReportTitle1Memo.Text))", "M.Font.Charset = 134", "M.Text = \"你好\"",
          "S = M.AnsiText", "Print(S = \"你好\")", "M.Text = \"\"", "M.Text = S", "Print(Trim(M.Text))",
          "M.Text = \"\"", "M.AnsiText = S", "Print(Trim(M.Text))", "A = New TvrArray", "A[1] = \"one\"",
          "Print(A[\"1\"])", "A.Free", "D = Report.GetDataset(\"vrDM\")", "D.Open", "D.First", "Do",
          "  Print(IntToStr(D.RecNo) & \" \" & D.Value[\"F_code\"] & \" \" & D.DisplayText[\"F_money\"] & \" \" & IntToStr(D.FieldType[\"F_money\"]))",
          "  D.Next", "Loop While Not D.Eof", "vrGlobalVariables[\"Shared\"] = \"from one\"",
          "Print(vrGlobalVariables[\"Shared\"])"}),
     ObjectsOut},
};

} // namespace

// Joins the report fixture with a script program as parameter, so the same test body runs once for
// each language under its own name.
class ReportConstants : public ReportScript, public ::testing::WithParamInterface<TScriptProgram> {};

TEST_P(ReportConstants, RunWithExactOutput) {
    const TScriptProgram& p = GetParam();
    Load(p.Language, p.Text);
    // The comparison is exact and covers listed errors too, so one failing call anywhere in the
    // script shows in the output.
    EXPECT_EQ(Run(), p.Output);
}

INSTANTIATE_TEST_SUITE_P(Report, ReportConstants, ::testing::ValuesIn(ConstantsScripts), ProgramName);

class ReportObjects : public ReportScript, public ::testing::WithParamInterface<TScriptProgram> {};

TEST_P(ReportObjects, RunWithExactOutput) {
    const TScriptProgram& p = GetParam();
    Load(p.Language, p.Text);
    EXPECT_EQ(Run(), p.Output);
    // The process-wide variables are shared: another report's script reads what this one wrote.
    TvrReport other(nullptr);
    // This report has no variable of that name, so Calc has to find it among the process-wide
    // ones.
    EXPECT_EQ(other.Calc("Shared").AsString(), "from one");
    // The variable would outlive this test and be seen by those that run later in the same
    // process, so it is removed here.
    vrGlobalVariables()->DeleteVariable("Shared");
}

INSTANTIATE_TEST_SUITE_P(Report, ReportObjects, ::testing::ValuesIn(ObjectsScripts), ProgramName);

namespace {

// The engine's calls from a band event while the report is built: aggregates, anchors, outline
// entries, the free space, and the refusals while the report is prepared.
const String EngineScript = Src({
    "var Money: Variant;", "procedure AfterRow(Sender: TObject);", "var Code: String;", "begin",
    "  Code := Get('vrDM.\"F_code\"');",
    "  Engine.AddAnchor('row' + Code); Outline.LevelRoot; Outline.AddItem(Code);",
    "  Print(Engine.FreeSpace > 0);", "  if Code = 'A003' then begin",
    "    try Report.LoadFromFile('other.di3') except Print(ExceptionMessage) end;",
    "    try Report.Clear except Print(ExceptionMessage) end;",
    "    try ReportTitle1.LoadFromStream(nil) except Print(ExceptionMessage) end;",
    "    try Engine.ShowBand(nil) except Print(ExceptionMessage) end;",
    "    try Report.Calc('1 +') except Print(Copy(ExceptionMessage, 1, 26)) end;", "  end;", "end;", "begin",
    "end."});

} // namespace

TEST_F(ReportScript, EngineCallsFromABandEvent) {
    // AfterRow is attached to the data band's OnBeforePrint, whatever its name says, so it runs
    // once for each of the three rows, before that row is printed.
    Load("PascalScript", EngineScript, "AfterRow");
    // Each row prints True for the free space, and the refusals follow in the third row alone,
    // where the code is A003. The messages name the refused call. Of the Calc message the script
    // keeps the first 26 characters, which is exactly the fixed beginning with its colon and
    // blank; the parser's own words after it are left out.
    EXPECT_EQ(Run(), "True\nTrue\nTrue\n"
                     "LoadFromFile: not allowed while the report is being prepared\n"
                     "Clear: not allowed while the report is being prepared\n"
                     "TvrComponent.LoadFromStream: Stream is nil\n"
                     "TvrCustomEngine.ShowBand: Band is nil\n"
                     "Error in Calc expression: \n");
    // The script's Calc error is the script's: it is not in the report's error list.
    EXPECT_EQ(Report->ErrorList()->Count(), 0);
    // The calls refused during the last row did not disturb the build: the engine goes on to the
    // summary and its sum is complete, 100 + 200.5 + 50.
    EXPECT_EQ(Texts(0, "ReportSummary"), (std::vector<String>{"350.5"}));
    // Anchors give page numbers counted from 1, while the text lookup above counts pages from 0;
    // both mean the first page here.
    EXPECT_EQ(Pages()->GetAnchorPage("rowA002"), 1);
    auto* outline = static_cast<TvrOutline*>(Pages()->Outline());
    // The outline keeps a current level, and the script left it at the entry it added last.
    // Reading has to start from the root, or the children counted would be those of that entry.
    outline->LevelRoot();
    // The script goes back to the root before each entry, so the three codes lie side by side
    // instead of one inside the other.
    EXPECT_EQ(outline->ChildCount(), 3);
    String text;
    Integer page = 0, top = 0;
    outline->ReadChild(0, text, page, top);
    EXPECT_EQ(text, "A001");
}

namespace {

// A script of its own (not the report's), with the report and its objects as variables.
struct PlainScript {
    // Holds the script and collects what it prints, separately from the report's own script and
    // from the fixture's Out.
    TScriptRunner Runner;
    // The report and its objects are registered as pointers under their names, so the report has
    // to outlive the script's run. Objects added later are not known by name; a script reaches
    // them through its own variables.
    explicit PlainScript(TvrReport& Report) {
        Runner.Script.AddObject("Report", &Report);
        // An object without a name could not be addressed in a script, so it is passed over.
        for (TvrComponent* o : Report.AllObjects())
            if (!o->Name().empty()) Runner.Script.AddObject(o->Name(), o);
    }
};

} // namespace

namespace {

// The mends in a plain script of each language: SUM, COUNT and IIF give 0 outside a report run;
// rings of parents, nil objects and indexes outside the lists are refused with the call named;
// style items are copied; the preview's buttons by their names; chart kinds after csChartShape
// refused; check-box styles by name; LoadFromFile of a missing file false and an empty report.
const String MendsOut = "0\n0\n0\nA report object cannot have one of its own objects as its parent\n"
                        "A report object cannot be its own parent\nPage1\nTvrCustomMemoView.Lines: Value is nil\n"
                        "TvrDataSet.GetFieldList: List is nil\nTvrComponent.SaveToStream: Stream is nil\n4\nb\n576\n1\n1\n"
                        "TvrSeriesItem\nUnsupported series kind\nUnsupported series kind\nList index out of bounds (5)\n3\n3\n"
                        "False\n0\n";

// The lines of the output follow the statements. GetFieldList finds the table's four fields. The
// buttons add up to 64 for pbTree, 512 for pbEdit and 0 for pbRefresh, together 576. The chart has
// one series, and adding an item to SeriesData makes a second one, so index 5 is outside the list.
// Loading the missing file stands last because it empties the report: the objects whose names the
// script was given are gone afterwards, and the object count is 0.
const TScriptProgram MendsScripts[] = {
    {"Pascal", "PascalScript",
     Src({"var L: TStringList; S: TvrStyles; A, B: TvrStyleItem; C: TvrChartView; K: TvrCheckBoxView;", "begin",
          "  Print(SUM(1)); Print(COUNT); Print(IIF(True, 1, 2));",
          "  try ReportTitle1.Parent := ReportTitle1Memo except Print(ExceptionMessage) end;",
          "  try ReportTitle1.Parent := ReportTitle1 except Print(ExceptionMessage) end;",
          "  Print(ReportTitle1.Parent.Name);",
          "  try ReportTitle1Memo.Lines := nil except Print(ExceptionMessage) end;",
          "  try Report.GetDataset('vrDM').GetFieldList(nil) except Print(ExceptionMessage) end;",
          "  try ReportTitle1.SaveToStream(nil) except Print(ExceptionMessage) end;",
          "  L := TStringList.Create; Report.GetDataset('vrDM').Open; Report.GetDataset('vrDM').GetFieldList(L); Print(L.Count); L.Free;",
          "  S := Report.Styles; A := S.Add; A.Name := 'a'; B := S.Add; B.Name := 'b'; S[0] := B; Print(S[0].Name);",
          "  Report.PreviewOptions.Buttons := pbTree + pbEdit + pbRefresh; Print(Report.PreviewOptions.Buttons);",
          "  C := TvrChartView.Create(ReportTitle1); C.AddSeries(csPie); Print(C.SeriesCount);",
          "  Print(C.SeriesData.Count); C.SeriesData.Add; Print(C.SeriesData[1].ClassName);",
          "  try C.AddSeries(csHorizArea) except Print(ExceptionMessage) end;",
          "  try C.AddSeries(csBar3D) except Print(ExceptionMessage) end;",
          "  try Print(C.SeriesData[5].ClassName) except Print(ExceptionMessage) end;",
          "  K := TvrCheckBoxView.Create(ReportTitle1); K.CheckStyle := csPlus; K.UncheckStyle := usMinus;",
          "  Print(K.CheckStyle); Print(K.UncheckStyle);",
          "  Print(Report.LoadFromFile('missing.di3')); Print(Report.AllObjects.Count);", "end."}),
     MendsOut},
    {"JScript", "JScript",
     Src({"var L, S, A, B, C, K;", "print(SUM(1)); print(COUNT); print(IIF(true, 1, 2));",
          "try { ReportTitle1.Parent = ReportTitle1Memo; } except { print(ExceptionMessage); }",
          "try { ReportTitle1.Parent = ReportTitle1; } except { print(ExceptionMessage); }",
          "print(ReportTitle1.Parent.Name);",
          "try { ReportTitle1Memo.Lines = nil; } except { print(ExceptionMessage); }",
          "try { Report.GetDataset(\"vrDM\").GetFieldList(nil); } except { print(ExceptionMessage); }",
          "try { ReportTitle1.SaveToStream(nil); } except { print(ExceptionMessage); }",
          "L = new TStringList(); Report.GetDataset(\"vrDM\").Open(); Report.GetDataset(\"vrDM\").GetFieldList(L); print(L.Count); L.Free();",
          "S = Report.Styles; A = S.Add(); A.Name = \"a\"; B = S.Add(); B.Name = \"b\"; S[0] = B; print(S[0].Name);",
          "Report.PreviewOptions.Buttons = pbTree + pbEdit + pbRefresh; print(Report.PreviewOptions.Buttons);",
          "C = new TvrChartView(ReportTitle1); C.AddSeries(csPie); print(C.SeriesCount);",
          "print(C.SeriesData.Count); C.SeriesData.Add(); print(C.SeriesData[1].ClassName);",
          "try { C.AddSeries(csHorizArea); } except { print(ExceptionMessage); }",
          "try { C.AddSeries(csBar3D); } except { print(ExceptionMessage); }",
          "try { print(C.SeriesData[5].ClassName); } except { print(ExceptionMessage); }",
          "K = new TvrCheckBoxView(ReportTitle1); K.CheckStyle = csPlus; K.UncheckStyle = usMinus;",
          "print(K.CheckStyle); print(K.UncheckStyle);",
          "print(Report.LoadFromFile(\"missing.di3\")); print(Report.AllObjects.Count);"}),
     MendsOut},
    {"Cpp", "D++Idezer",
     Src({"TStringList L; TvrStyles S; TvrStyleItem A, B; TvrChartView C; TvrCheckBoxView K;", "{",
          "  Print(SUM(1)); Print(COUNT); Print(IIF(true, 1, 2));",
          "  try { ReportTitle1.Parent = ReportTitle1Memo; } except { Print(ExceptionMessage); }",
          "  try { ReportTitle1.Parent = ReportTitle1; } except { Print(ExceptionMessage); }",
          "  Print(ReportTitle1.Parent.Name);",
          "  try { ReportTitle1Memo.Lines = nil; } except { Print(ExceptionMessage); }",
          "  try { Report.GetDataset(\"vrDM\").GetFieldList(nil); } except { Print(ExceptionMessage); }",
          "  try { ReportTitle1.SaveToStream(nil); } except { Print(ExceptionMessage); }",
          "  L = new TStringList(); Report.GetDataset(\"vrDM\").Open(); Report.GetDataset(\"vrDM\").GetFieldList(L); Print(L.Count); L.Free();",
          "  S = Report.Styles; A = S.Add(); A.Name = \"a\"; B = S.Add(); B.Name = \"b\"; S[0] = B; Print(S[0].Name);",
          "  Report.PreviewOptions.Buttons = pbTree + pbEdit + pbRefresh; Print(Report.PreviewOptions.Buttons);",
          "  C = new TvrChartView(ReportTitle1); C.AddSeries(csPie); Print(C.SeriesCount);",
          "  Print(C.SeriesData.Count); C.SeriesData.Add(); Print(C.SeriesData[1].ClassName);",
          "  try { C.AddSeries(csHorizArea); } except { Print(ExceptionMessage); }",
          "  try { C.AddSeries(csBar3D); } except { Print(ExceptionMessage); }",
          "  try { Print(C.SeriesData[5].ClassName); } except { Print(ExceptionMessage); }",
          "  K = new TvrCheckBoxView(ReportTitle1); K.CheckStyle = csPlus; K.UncheckStyle = usMinus;",
          "  Print(K.CheckStyle); Print(K.UncheckStyle);",
          "  Print(Report.LoadFromFile(\"missing.di3\")); Print(Report.AllObjects.Count);", "}"}),
     MendsOut},
    {"Basic", "VuzirUzezid",
     Src({"Dim L, S, A, B, C, K", "Print(SUM(1))", "Print(COUNT)", "Print(IIF(True, 1, 2))", "Try",
          "  ReportTitle1.Parent = ReportTitle1Memo", "Catch", "  Print(ExceptionMessage)", "End Try", "Try",
          "  ReportTitle1.Parent = ReportTitle1", "Catch", "  Print(ExceptionMessage)", "End Try",
          "Print(ReportTitle1.Parent.Name)", "Try", "  ReportTitle1Memo.Lines = nil", "Catch",
          "  Print(ExceptionMessage)", "End Try", "Try", "  Report.GetDataset(\"vrDM\").GetFieldList(nil)", "Catch",
          "  Print(ExceptionMessage)", "End Try", "Try", "  ReportTitle1.SaveToStream(nil)", "Catch",
          "  Print(ExceptionMessage)", "End Try", "L = New TStringList", "Report.GetDataset(\"vrDM\").Open",
          "Report.GetDataset(\"vrDM\").GetFieldList(L)", "Print(L.Count)", "L.Free", "S = Report.Styles",
          "A = S.Add", "A.Name = \"a\"", "B = S.Add", "B.Name = \"b\"", "S[0] = B", "Print(S[0].Name)",
          "Report.PreviewOptions.Buttons = pbTree + pbEdit + pbRefresh", "Print(Report.PreviewOptions.Buttons)",
          "C = New TvrChartView(ReportTitle1)", "C.AddSeries(csPie)", "Print(C.SeriesCount)",
          "Print(C.SeriesData.Count)", "C.SeriesData.Add", "Print(C.SeriesData[1].ClassName)", "Try",
          "  C.AddSeries(csHorizArea)", "Catch", "  Print(ExceptionMessage)", "End Try", "Try", "  C.AddSeries(csBar3D)",
          "Catch", "  Print(ExceptionMessage)", "End Try", "Try", "  Print(C.SeriesData[5].ClassName)", "Catch",
          "  Print(ExceptionMessage)", "End Try", "K = New TvrCheckBoxView(ReportTitle1)", "K.CheckStyle = csPlus",
          "K.UncheckStyle = usMinus", "Print(K.CheckStyle)", "Print(K.UncheckStyle)",
          "Print(Report.LoadFromFile(\"missing.di3\"))", "Print(Report.AllObjects.Count)"}),
     MendsOut},
};

} // namespace

class ReportMends : public ReportScript, public ::testing::WithParamInterface<TScriptProgram> {};

TEST_P(ReportMends, InAPlainScript) {
    const TScriptProgram& p = GetParam();
    // The report is loaded for its objects and is never prepared here, which is why SUM, COUNT and
    // IIF have no run to work in and give 0.
    Load("PascalScript", "begin end.");
    // The object tree refuses a ring whoever asks.
    TvrComponent* title = Report->FindObject("ReportTitle1");
    // ReportTitle1Memo lies inside ReportTitle1, so making it the parent would close a ring. Both
    // refusals come before any change, as the title still hangs on Page1 afterwards.
    EXPECT_THROW(title->SetParent(Report->FindObject("ReportTitle1Memo")), EComponentError);
    EXPECT_THROW(title->SetParent(title), EComponentError);
    EXPECT_EQ(title->Parent(), Report->FindObject("Page1"));
    PlainScript plain(*Report);
    // The runner's language is set before the text is run, as the text is compiled by that
    // language's grammar.
    plain.Runner.Script.SyntaxType = p.Language;
    // The runner returns the printed lines, so a refusal that the script failed to catch would
    // change the text compared here.
    EXPECT_EQ(plain.Runner.Run(p.Text), p.Output);
    // pbTree is the preview's outline button, pbEdit its edit button; pbRefresh selects nothing.
    EXPECT_EQ(Report->PreviewOptions()->Buttons, (TvrPreviewButtons{pbOutline, pbEdit}));
}

INSTANTIATE_TEST_SUITE_P(Report, ReportMends, ::testing::ValuesIn(MendsScripts), ProgramName);

// A query the database refuses when the report opens it (a function it does not have) is listed
// among the report's errors as the program words it (its own text without a wording), and so is
// what a script's statement the database refuses leaves uncaught.
TEST_F(ReportScript, ARefusedStatementIsListedAsTheProgramWordsIt) {
    // The wording is a process-wide function that turns an exception into the text shown to the
    // user. Setting one returns the one before it. This one rewords the undefined function and
    // passes the own text of other errors through.
    const TErrorWording previous = SetErrorWording([](const std::exception& e) {
        const auto* undefined = dynamic_cast<const EJetUndefinedFunction*>(&e);
        return undefined ? "函数“" + undefined->Name() + "”未定义" : String(e.what());
    });
    // Puts the earlier wording back however the test ends, so later tests are not left with a
    // function that belongs to this one. It holds previous by reference, which works because
    // previous is declared first and is destroyed after it.
    const TScopeExit restore([&] { SetErrorWording(previous); });
    // The query names a function that the database does not have. The refusal comes when the
    // report opens the data set, not when the text is set, so it has to reach the error list by
    // way of the report.
    Query_->SQL()->SetText("SELECT Str(F_id) AS F_code, F_money FROM T");
    Load("PascalScript", "begin end.");
    EXPECT_EQ(Run(), "error: 函数“Str”未定义\n");
    // A statement of the script's own.
    Query_->SQL()->SetText("SELECT * FROM T ORDER BY F_id");
    Load("PascalScript", "begin RunSql('select Choose(1, F_money) from T') end.");
    // RunSql is added after Load has set the script's text and before Run, in time for the script
    // to be compiled against it.
    Report->ReportScript()->AddMethod(
        "procedure RunSql(S: String)",
        [this](TObject*, const TvsClassRef*, const String&, TvsMethodHelper* C) {
            // An exception thrown here passes through the script, which has no try around the
            // call, and ends up in the report's error list with the same wording as a query's
            // refusal.
            Cnn->Execute(VarToStr(C->GetParamValue(0)));
            return Variant();
        });
    Out.clear();
    // The error of the first run is not repeated: the list holds just what this preparation met.
    EXPECT_EQ(Run(), "error: 函数“Choose”未定义\n");
    // Without a wording the list shows the exception's own text. The same query as at the
    // beginning is used again, so the two outputs differ in the wording alone.
    SetErrorWording(nullptr);
    Query_->SQL()->SetText("SELECT Str(F_id) AS F_code, F_money FROM T");
    Load("PascalScript", "begin end.");
    Out.clear();
    EXPECT_EQ(Run(), "error: Undefined function 'Str' in expression.\n");
}

TEST_F(ReportScript, TerminatedStopsTheScriptAndTheBuild) {
    Load("PascalScript", Src({"begin", "  Print('before'); Report.Terminated := True; Print('after');", "end."}));
    // Setting Terminated stops the script at that statement, so "after" is not printed. The
    // preparation then fails without an error in the list, and that is the case in which Run adds
    // "not prepared".
    EXPECT_EQ(Run(), "before\nnot prepared\n");
    EXPECT_EQ(Pages()->GetPageCount(), 0);
}

// Charts filled by a script: series kinds switch the axes and walls, a series' points, title and
// activity, the chart's title, and indexes outside the points or series refused.
namespace {

// The first two lines count one series and one series item after csPie. A pie hides the axes,
// hence False, and adding bars shows them again, hence True. Of three points one is deleted, which
// leaves 2. The delete at 5 is refused, and Clear then brings the count to 0.
const String ChartsOut = "1\n1\nFalse\nTrue\nTBarSeries\nFees\n3\n2\nList index out of bounds (5)\n0\nFalse\n"
                         "Chart title\nList index out of bounds (7)\n";

// S refers to the chart's own series, not to a copy: the title and the activity set through it are
// read back through C.Series[1]. Indexes count from 0, so 1 is the bar series added second.
const TScriptProgram ChartsScripts[] = {
    {"Pascal", "PascalScript",
     Src({"var C: TvrChartView; S: TChartSeries;", "begin",
          "  C := TvrChartView.Create(ReportTitle1); C.Name := 'Chart1';",
          "  C.AddSeries(csPie); Print(C.SeriesCount); Print(C.SeriesData.Count); Print(C.Chart.AxesVisible);",
          "  C.AddSeries(csBar); Print(C.Chart.AxesVisible);",
          "  S := C.Series[1]; Print(S.ClassName); S.Title := 'Fees'; Print(C.Series[1].Title);",
          "  S.Add(1, 'a', clRed); S.Add(2, 'b', clRed); S.Add(3, 'c', clRed); Print(S.Count);",
          "  S.Delete(0); Print(S.Count);", "  try S.Delete(5) except Print(ExceptionMessage) end;",
          "  S.Clear; Print(S.Count); S.Active := False; Print(C.Series[1].Active);",
          "  C.Chart.Title := 'Chart title'; Print(C.Chart.Title);",
          "  try Print(C.Series[7].Title) except Print(ExceptionMessage) end;", "end."}),
     ChartsOut},
    {"JScript", "JScript",
     Src({"var C, S;", "C = new TvrChartView(ReportTitle1); C.Name = \"Chart1\";",
          "C.AddSeries(csPie); print(C.SeriesCount); print(C.SeriesData.Count); print(C.Chart.AxesVisible);",
          "C.AddSeries(csBar); print(C.Chart.AxesVisible);",
          "S = C.Series[1]; print(S.ClassName); S.Title = \"Fees\"; print(C.Series[1].Title);",
          "S.Add(1, \"a\", clRed); S.Add(2, \"b\", clRed); S.Add(3, \"c\", clRed); print(S.Count);",
          "S.Delete(0); print(S.Count);", "try { S.Delete(5); } except { print(ExceptionMessage); }",
          "S.Clear(); print(S.Count); S.Active = false; print(C.Series[1].Active);",
          "C.Chart.Title = \"Chart title\"; print(C.Chart.Title);",
          "try { print(C.Series[7].Title); } except { print(ExceptionMessage); }"}),
     ChartsOut},
    {"Cpp", "D++Idezer",
     Src({"TvrChartView C; TChartSeries S;", "{", "  C = new TvrChartView(ReportTitle1); C.Name = \"Chart1\";",
          "  C.AddSeries(csPie); Print(C.SeriesCount); Print(C.SeriesData.Count); Print(C.Chart.AxesVisible);",
          "  C.AddSeries(csBar); Print(C.Chart.AxesVisible);",
          "  S = C.Series[1]; Print(S.ClassName); S.Title = \"Fees\"; Print(C.Series[1].Title);",
          "  S.Add(1, \"a\", clRed); S.Add(2, \"b\", clRed); S.Add(3, \"c\", clRed); Print(S.Count);",
          "  S.Delete(0); Print(S.Count);", "  try { S.Delete(5); } except { Print(ExceptionMessage); }",
          "  S.Clear(); Print(S.Count); S.Active = false; Print(C.Series[1].Active);",
          "  C.Chart.Title = \"Chart title\"; Print(C.Chart.Title);",
          "  try { Print(C.Series[7].Title); } except { Print(ExceptionMessage); }", "}"}),
     ChartsOut},
    {"Basic", "VuzirUzezid",
     Src({"Dim C, S", "C = New TvrChartView(ReportTitle1)", "C.Name = \"Chart1\"", "C.AddSeries(csPie)",
          "Print(C.SeriesCount)", "Print(C.SeriesData.Count)", "Print(C.Chart.AxesVisible)", "C.AddSeries(csBar)",
          "Print(C.Chart.AxesVisible)", "S = C.Series[1]", "Print(S.ClassName)", "S.Title = \"Fees\"",
          "Print(C.Series[1].Title)", "S.Add(1, \"a\", clRed)", "S.Add(2, \"b\", clRed)", "S.Add(3, \"c\", clRed)",
          "Print(S.Count)", "S.Delete(0)", "Print(S.Count)", "Try", "  S.Delete(5)", "Catch",
          "  Print(ExceptionMessage)", "End Try", "S.Clear", "Print(S.Count)", "S.Active = False",
          "Print(C.Series[1].Active)", "C.Chart.Title = \"Chart title\"", "Print(C.Chart.Title)", "Try",
          "  Print(C.Series[7].Title)", "Catch", "  Print(ExceptionMessage)", "End Try"}),
     ChartsOut},
};

} // namespace

class ReportCharts : public ReportScript, public ::testing::WithParamInterface<TScriptProgram> {};

TEST_P(ReportCharts, ChartsInScripts) {
    const TScriptProgram& p = GetParam();
    Load("PascalScript", "begin end.");
    PlainScript plain(*Report);
    plain.Runner.Script.SyntaxType = p.Language;
    EXPECT_EQ(plain.Runner.Run(p.Text), p.Output);
    // The chart created by the script belongs to the title band, so it stays in the report after
    // the script has ended and is found by the name the script gave it.
    auto* chart = dynamic_cast<TvrChartView*>(Report->FindObject("Chart1"));
    ASSERT_NE(chart, nullptr);
    // Adding the bars has also turned the walls on, which the script's output does not show. The
    // inactive series is checked once more on the object itself, so the script's False was not
    // just the script's own view of it.
    EXPECT_TRUE(chart->Chart()->Walls3D);
    EXPECT_FALSE(chart->Chart()->Series(1)->Active);
}

INSTANTIATE_TEST_SUITE_P(Report, ReportCharts, ::testing::ValuesIn(ChartsScripts), ProgramName);

namespace {

// From the summary band's event: the script's SUM of the field against the engine's own sum in
// the band, and two outline entries at heights 12.5 and 13.5, whose tops round half to even.
const String SummaryOut = "350.5\n";

// The handler changes Engine.CurY to choose the height at which an entry is noted, and puts the
// saved value back before it ends. Without that the engine would go on at 13.5 and place the
// summary band there. LevelRoot between the two entries keeps the second from becoming a child of
// the first.
const TScriptProgram SummaryScripts[] = {
    {"Pascal", "PascalScript",
     Src({"procedure Summary(Sender: TObject);", "var Y: Extended;", "begin", "  Print(SUM(<Money>));",
          "  Y := Engine.CurY; Outline.LevelRoot;", "  Engine.CurY := 12.5; Outline.AddItem('a'); Outline.LevelRoot;",
          "  Engine.CurY := 13.5; Outline.AddItem('b');", "  Engine.CurY := Y;", "end;", "begin", "end."}),
     SummaryOut},
    {"JScript", "JScript",
     Src({"function Summary(Sender) {", "  var Y; print(SUM(Money));", "  Y = Engine.CurY; Outline.LevelRoot();",
          "  Engine.CurY = 12.5; Outline.AddItem(\"a\"); Outline.LevelRoot();", "  Engine.CurY = 13.5; Outline.AddItem(\"b\");",
          "  Engine.CurY = Y;", "}"}),
     SummaryOut},
    {"Cpp", "D++Idezer",
     Src({"void Summary(TObject Sender) {", "  Extended Y; Print(SUM(<Money>));", "  Y = Engine.CurY; Outline.LevelRoot();",
          "  Engine.CurY = 12.5; Outline.AddItem(\"a\"); Outline.LevelRoot();", "  Engine.CurY = 13.5; Outline.AddItem(\"b\");",
          "  Engine.CurY = Y;", "}", "{", "}"}),
     SummaryOut},
    {"Basic", "VuzirUzezid",
     Src({"Sub Summary(Sender)", "  Dim Y", "  Print(SUM(Money))", "  Y = Engine.CurY", "  Outline.LevelRoot",
          "  Engine.CurY = 12.5", "  Outline.AddItem(\"a\")", "  Outline.LevelRoot", "  Engine.CurY = 13.5", "  Outline.AddItem(\"b\")",
          "  Engine.CurY = Y", "End Sub"}),
     SummaryOut},
};

} // namespace

class ReportSummaryEvent : public ReportScript, public ::testing::WithParamInterface<TScriptProgram> {};

TEST_P(ReportSummaryEvent, ScriptSumMatchesTheEngineAndOutlineTopsRoundHalfToEven) {
    const TScriptProgram& p = GetParam();
    Load(p.Language, p.Text);
    // Load can attach a handler to the data band alone, so the summary's event is set here on the
    // loaded object, before the report is prepared.
    static_cast<TvrReportComponent*>(Report->FindObject("ReportSummary1"))->OnBeforePrint = "Summary";
    // Pascal and C++ name the variable in angle brackets; the band's own sum is written alike, as
    // the script's aggregate finds the band's by the text of its expression.
    if (p.Text.find("<Money>") != String::npos)
        static_cast<TvrMemoView*>(Report->FindObject("ReportSummary1Memo"))->SetText(u"[SUM(<Money>)]");
    // The event runs before the summary band is printed, yet after the last row, so the script's
    // sum already covers the three amounts.
    EXPECT_EQ(Run(), p.Output);
    EXPECT_EQ(Texts(0, "ReportSummary"), (std::vector<String>{"350.5"}));
    auto* outline = static_cast<TvrOutline*>(Pages()->Outline());
    outline->LevelRoot();
    // An assertion that stops the test, because the two reads below need both children to be
    // there.
    ASSERT_EQ(outline->ChildCount(), 2);
    String text;
    Integer page = 0, top = 0;
    outline->ReadChild(0, text, page, top);
    EXPECT_EQ(text, "a");
    // 12.5 lies halfway and goes to the even 12, where rounding half up would give 13. This is the
    // entry that tells the two rules apart.
    EXPECT_EQ(top, 12);
    outline->ReadChild(1, text, page, top);
    EXPECT_EQ(text, "b");
    // 13.5 goes to the even 14. Rounding half up would give 14 too, but cutting off the fraction
    // would give 13, so this entry excludes that.
    EXPECT_EQ(top, 14);
}

INSTANTIATE_TEST_SUITE_P(Report, ReportSummaryEvent, ::testing::ValuesIn(SummaryScripts), ProgramName);

namespace {

// A window makes its report when it opens, before the process has loaded any layout; the first
// layout load starts the report library. The report's script still knows the report classes: a
// memo's Text and an event handler typed with TvrComponent. Run in a process of its own, where
// nothing has started the library before.
TEST(ReportScriptClasses, AReportMadeBeforeTheLibraryStartedKnowsTheReportClasses) {
    // In this style the child process starts the test program anew and runs just this test. A
    // plain fork would inherit the state of a process in which earlier tests may already have
    // started the library.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body leaves by an exit code instead of test assertions, which would be reported in the
    // child process: 2 when the layout does not load, 1 when the preparation or the text is wrong,
    // 0 when both are right.
    auto run = [] {
        TempDir dir;
        // The report has to be made before vrStartUp is called; with the two lines exchanged the
        // test would no longer show what it is for.
        TvrReport report(nullptr);
        vrStartUp();
        const String layout = dir.File("script.di3");
        TempDir::WriteAll(layout, LayoutText(BandXml("TvrReportTitle", "ReportTitle1", 0, 40, "T",
                                                     "OnBeforePrint=\"TitleBefore\"")));
        if (!report.LoadFromFile(layout)) std::exit(2);
        // There is nobody to answer a message box in the child process. In the silent mode the
        // errors go to the list, which is printed below.
        report.EngineOptions()->NewSilentMode = simSilent;
        // The handler uses the library's classes in two ways: the type of its parameter and the
        // memo's Text. Sender is the title band whose event it is, so the memo must read "x"
        // followed by ReportTitle1.
        report.ScriptText()->SetText(
            Src({"procedure TitleBefore(Sender: TvrComponent);", "begin",
                 "  ReportTitle1Memo.Text := 'x' + Sender.Name;", "end;", "begin", "end."}));
        const bool prepared = report.PrepareReport(true);
        // Errors go to the standard error output, which the parent process captures and shows when
        // the expectation fails.
        for (int i = 0; i < report.ErrorList()->Count(); ++i)
            std::fprintf(stderr, "%s\n", report.ErrorList()->Strings(i).c_str());
        auto* pages = static_cast<TvrPreviewPages*>(report.PreparedPages());
        String text;
        // Without a finished preparation and at least one page there is nothing to read. The text
        // then stays empty, and the child ends with code 1.
        if (prepared && pages->GetPageCount() > 0)
            for (TvrComponent* band : pages->GetPreparedPage(0)->Children())
                for (TvrComponent* object : band->Children())
                    if (auto* memo = dynamic_cast<TvrCustomMemoView*>(object))
                        text += Trim(WideToUtf8(memo->Text()));
        // This line is printed on failure as well, so the parent can show which text was found
        // instead.
        std::fprintf(stderr, "title: %s\n", text.c_str());
        std::exit(prepared && text == "xReportTitle1" ? 0 : 1);
    };
    // Both conditions must hold: exit code 0, and a match of the pattern in what the child wrote
    // to its error output.
    EXPECT_EXIT(run(), testing::ExitedWithCode(0), "title: xReportTitle1");
}

} // namespace
