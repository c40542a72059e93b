// The designer's two string tables: every listed key and id is in its table, lookups ignore case,
// the marked texts lose their "!", the designer table wins over the engine's, and a language file
// loaded later wins over the designer table.
#include "report/designer/vrrcDesign.h"
#include "TempDir.h"
#include "report/designer/vrrcHints.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

namespace {

// The named keys of the designer table, in table order.
const char* const DesignerKeys =
    "oiProp, oiEvent, oiObjects, oiEditValue, oiListValues, dsEditExpression, dsEditCondition, dsTemplateFolder, dtNoData, dtNoData1, dtData, dtSysVar, dtVar, dtFunc, dsCm, dsInch, dsPix, "
    "dsChars, dsCode, dsData, dsPage, dsRepFilter, dsComprRepFilter, dsSavePreviewChanges, "
    "dsSaveChangesTo, dsCantLoad, dsStyleFile, dsCantFindProc, dsClearScript, dsNoStyle, "
    "dsStyleSample, dsTextNotFound, dsReplace, vaNoVar, vaVar, vaDupName, dbNotAssigned, agAggregate, "
    "vt1, vt2, vt3, vt4, vt5, vt6, olStretched, bcCalcChecksum, bcShowText, alUserName, alOriginal, "
    "qpName, qpDataType, qpValue, piEmpty, ch3D, chAxis, chsoNone, chsoAscending, chsoDescending, "
    "chxtText, chxtNumber, chxtDate, crStName, crResize, crSubtotal, crNone, crSum, crMin, crMax, "
    "crAvg, crCount, crAsc, crDesc, crFillMx, crBuildMx, fkText, fkNumber, fkDateTime, fkBoolean, "
    "fkNumber1, fkNumber2, fkNumber3, fkNumber4, fkDateTime1, fkDateTime2, fkDateTime3, fkDateTime4, "
    "fkDateTime5, fkDateTime6, fkDateTime7, fkBoolean1, fkBoolean2, fkBoolean3, fkBoolean4, "
    "rePrnOnPort, riNotInherited, riInherited, wzStd, wzDMP, wzStdEmpty, wzDMPEmpty, ftAllFiles, "
    "ftPictures, ftDB, ftRichFile, ftTextFile, prNotAssigned, prInvProp, prDupl, prPict, mvExpr, "
    "mvStretch, mvStretchToMax, mvShift, mvShiftOver, mvVisible, mvPrintable, mvFont, mvFormat, "
    "mvClear, mvAutoWidth, mvWWrap, mvSuppress, mvHideZ, mvHTML, lvDiagonal, pvAutoSize, pvCenter, "
    "pvAspect, bvSplit, bvKeepChild, bvPrintChild, bvStartPage, bvPrintIfEmpty, bvKeepDetail, "
    "bvKeepFooter, bvReprint, bvOnFirst, bvOnLast, bvKeepGroup, bvFooterAfterEach, bvDrillDown, "
    "bvResetPageNo, srParent, obCatDraw, obCatOther, obCatOtherControls, obDiagLine, obRect, "
    "obRoundRect, obEllipse, obTrian, obDiamond, obLabel, obEdit, obMemoC, obButton, obChBoxC, "
    "obRButton, obLBox, obCBox, obDateEdit, obImageC, obPanel, obGrBox, obBBtn, obSBtn, obMEdit, "
    "obChLB, obDBLookup, obBevel, obShape, obText, obSysText, obLine, obPicture, obBand, obDataBand, "
    "obSubRep, obDlgPage, obRepPage, obReport, obRich, obOLE, obChBox, obChart, obBarC, obCross, "
    "obDBCross, obGrad, obDMPText, obDMPLine, obDMPCmd, obBDEDB, obBDETb, obBDEQ, obBDEComps, "
    "obIBXDB, obIBXTb, obIBXQ, obIBXComps, obADODB, obADOTb, obADOQ, obADOComps, obDBXDB, obDBXTb, "
    "obDBXQ, obDBXComps, obFIBDB, obFIBTb, obFIBQ, obFIBComps, ctString, ctDate, ctConv, ctFormat, "
    "ctMath, ctOther, IntToStr, FloatToStr, DateToStr, TimeToStr, DateTimeToStr, VarToStr, StrToInt, "
    "StrToInt64, StrToFloat, StrToDate, StrToTime, StrToDateTime, Format, FormatFloat, "
    "FormatDateTime, FormatMaskText, EncodeDate, DecodeDate, EncodeTime, DecodeTime, Date, Time, Now, "
    "DayOfWeek, IsLeapYear, DaysInMonth, Length, Copy, Pos, Delete, Insert, Uppercase, Lowercase, "
    "Trim, NameCase, CompareText, Chr, Ord, SetLength, Round, Trunc, Int, Frac, Sqrt, Abs, Sin, Cos, "
    "ArcTan, Tan, Exp, Ln, Pi, Inc, Dec, RaiseException, ShowMessage, Randomize, Random, ValidInt, "
    "ValidFloat, ValidDate, IIF, Get, Set, InputBox, InputQuery, MessageDlg, CreateOleObject, "
    "VarArrayCreate, VarType, DayOf, MonthOf, YearOf, wzDBConn, wzDBTable, wzDBQuery, cpName, "
    "cpConnStr, ctAggregate, Sum, Avg, Min, Max, Count, bvKeepHeader, startCreateNew, "
    "startCreateBlank, startOpenReport, startOpenLast, startEditAliases, startHelp";

// The keys of the property hint table, in table order.
const char* const HintKeys =
    "propActive, propActive.TvrHighlight, propAliasName, propAlign, propAlignment, propAllowAllUp, "
    "propAllowEdit, propAllowExpressions, propAllowGrayed, propAllowHTMLTags, propAllowSplit, "
    "propAuthor, propAutoSize.TvrPictureView, propAutoWidth, propBackPicture, propBarType, "
    "propBevelInner, propBevelOuter, propBevelWidth, propBorder, propBorderStyle, propBottomMargin, "
    "propBrushStyle, propCalcCheckSum, propCancel, propCaption, propCellFields, propCellLevels, "
    "propCenter, propCharset, propCharSpacing, propCheckColor, propChecked, propCheckStyle, "
    "propChild, propClipped, propCollate, propColor.TFont, propColor, propColor.TvrFrame, "
    "propColor.TvrHighlight, propColumnFields, propColumnGap, propColumnLevels, propColumns, "
    "propColumnWidth, propCondition, propCondition.TvrHighlight, propConnected, propConvertNulls, "
    "propCopies, propCursor, propDatabaseName, propDataField, propDataSet, propDate, propDateFormat, "
    "propDecimalSeparator, propDefault, propDefHeight, propDescription.TvrReportOptions, "
    "propDescription, propDiagonal, propDisplayFormat, propDoublePass, propDown, propDownThenAcross, "
    "propDriverName, propDropShadow, propDuplex, propEditMask, propEnabled, propEngineOptions, "
    "propExpression, propExpressionDelimiters, propFieldAliases, propFilter, propFiltered, "
    "propFlowTo, propFont, propFooterAfterEach, propFormatStr, propFrame, propGapX, propGapY, "
    "propGlyph, propGroupIndex, propHAlign, propHeight, propHideZeros, propHighlight, propIndexName, "
    "propInitString, propItems, propKeepAspectRatio, propKeepChild, propKeepFooter, propKeepTogether, "
    "propKind.TvrFormat, propKind, propLargeDesignHeight, propLayout, propLeft, propLeftMargin, "
    "propLines, propLineSpacing, propLoginPrompt, propMargin, propMaster, propMasterFields, "
    "propMaxLength, propMaxWidth, propMemo, propMinWidth, propMirrorMargins, propModalResult, "
    "propName.TFont, propName.TvrReportOptions, propName, propNumGlyphs, propOpenDataSource, "
    "propOrientation, propOutlineText, propOutlineVisible, propOutlineWidth, "
    "propPageNumbers.TvrPrintOptions, propPaperHeight, propPaperWidth, propParagraphGap, "
    "propParams.TvrBDEDatabase, propParams, propParentFont, propPassword, propPasswordChar, "
    "propPicture, propPicture.TvrReportOptions, propPosition, propPreviewOptions, propPrintable, "
    "propPrintChildIfInvisible, propPrinter, propPrintIfDetailEmpty, propPrintIfEmpty, "
    "propPrintOnFirstPage, propPrintOnLastPage, propPrintOnParent, propPrintOnPreviousPage, "
    "propPrintOptions, propPrintPages, propRangeBegin, propRangeEnd, propRangeEndCount, propReadOnly, "
    "propRepeatHeaders, propReportOptions, propReprintOnNewPage, propRestrictions, propRightMargin, "
    "propRotation.TvrBarCodeView, propRotation, propRowCount, propRowFields, propRowLevels, "
    "propRTLReading, propSessionName, propShadowColor, propShadowWidth, propShape, propShiftMode, "
    "propShowColumnHeader, propShowColumnTotal, propShowRowHeader, propShowRowTotal, propShowDialog, "
    "propShowText, propSize, propSorted, propSpacing, propSQL, propStartNewPage, propStretch, "
    "propStretched, propStretchMode, propStyle.TFont, propStyle, propStyle.TvrFrame, "
    "propSuppressRepeated, propTableName, propTag, propTagStr, propText, propTitleBeforeHeader, "
    "propTop, propTopMargin, propTyp, propUnderlines, propURL, propUserName, propVAlign, "
    "propVersionBuild, propVersionMajor, propVersionMinor, propVersionRelease, propVisible, "
    "propWidth, propWidth.TvrFrame, propWindowState, propWordBreak, propWordWrap, "
    "propZoom.TvrBarCodeView, propKeepHeader, propConnectionName, propCurve, propDrillDown, "
    "propFontStyle, propHideIfSingleDataRecord, propOutlineExpand, propPlainCells, propPrintMode, "
    "propPrintOnSheet, propResetPageNumbers, propReverse, propShowFooterIfDrillDown, propSizeMode, "
    "propVersion, propWideBarRatio, propWysiwyg, propArrowEnd, propArrowLength, propArrowSolid, "
    "propArrowStart, propArrowWidth, propCloseDataSource, propDatabase, propIndexFieldNames, "
    "propCommandTimeOut, propExpandDrillDown, propWysiwyg.TvrMemoView, propLeftLine, propTopLine, "
    "propRightLine, propBottomLine, propColor.TvrFrameLine, propStyle.TvrFrameLine, "
    "propWidth.TvrFrameLine, propFileLink, propEndlessWidth, propEndlessHeight, propAddHeight, "
    "propAddWidth, propAllowDuplicates, propJoinEqualCells, propNextCross, propNextCrossGap, "
    "propShowCorner, propSuppressNullRecords, propShowTitle, propAutoSize, propShowHint, propHint, "
    "propPaperSize, propPageCount, propBackPictureVisible, propBackPicturePrintable, "
    "propHightQuality, propLockType, propIgnoreDupParams, propTransparent, propTransparentColor, "
    "propIgnoreNulls, propShowClildIfDrillDown";

// The numeric id ranges of the designer table, ends included.
const std::pair<int, int> DesignerIdRanges[] = {
    {2000, 2000}, {2100, 2106}, {2200, 2200}, {2300, 2478}, {2600, 2603}, {2700, 2727}, {2800, 2800},
    {2900, 2910}, {3000, 3032}, {3100, 3101}, {3200, 3207}, {3300, 3310}, {3400, 3403}, {3500, 3511},
    {3600, 3605}, {3700, 3700}, {3800, 3805}, {3900, 3907}, {4000, 4004}, {4100, 4109}, {4114, 4117},
    {4126, 4126}, {4200, 4213}, {4300, 4330}, {4400, 4401}, {4500, 4504}, {4600, 4610}, {4700, 4729},
    {4800, 4800}, {4900, 4901}, {5000, 5001}, {5100, 5108}, {5200, 5215}, {5300, 5303}, {5400, 5403},
    {5500, 5502}, {5600, 5636}, {5700, 5714}, {5800, 5802}, {5900, 5903}, {6000, 6004},
};

// Cuts a list at each ", " and keeps the order: "a, b" gives "a" and then "b". Blanks elsewhere
// stay in the key, and an empty list would give one empty string rather than none.
std::vector<String> Split(const char* list) {
    std::vector<String> out;
    String rest = list;
    // The search starts from the front each time because the loop body removes the key just taken;
    // the loop ends when no separator is left.
    for (size_t comma = rest.find(", "); comma != String::npos; comma = rest.find(", ")) {
        out.push_back(rest.substr(0, comma));
        // The 2 is the length of ", ". Erasing only up to the comma would leave the separator in
        // place, and the loop would never end.
        rest.erase(0, comma + 2);
    }
    // The last key has no separator after it, so the loop leaves it in rest.
    out.push_back(rest);
    return out;
}

// Gives the complete list of names expected in the designer table: first the numeric ids, written
// as decimal strings because the table is searched by string, then the named keys. The range
// {2100, 2106} gives the seven names "2100" to "2106". A new entry in the table needs its id or
// key in these lists, and the totals checked by the test below must follow.
std::vector<String> DesignerNames() {
    std::vector<String> names;
    for (const auto& [first, last] : DesignerIdRanges)
        for (int id = first; id <= last; ++id)
            names.push_back(IntToStr(id));
    for (const String& key : Split(DesignerKeys))
        names.push_back(key);
    return names;
}

} // namespace

// Gives each test the designer's texts through the shared GetResources(). The start-up call loads
// its table only once, so running it before each test does not undo what an earlier test loaded; a
// test that changes a text must put it back itself.
class DesignerTablesTest : public ::testing::Test {
protected:
    void SetUp() override { vrrcDesignStartUp(); }
};

// Checks both directions: each listed name must be found in its table, and the number of entries
// in the table must equal the number of names. The first alone would miss an entry that nobody
// listed, the second alone a key that was renamed on one side.
TEST_F(DesignerTablesTest, EveryListedNameIsInItsTableAndNoOtherIs) {
    const std::vector<String> designer = DesignerNames();
    const std::vector<String> hints = Split(HintKeys);
    // The ranges give 541 ids and the key list 309 names. The lists are built from adjoining
    // string literals, so a forgotten ", " at the end of one would silently join two keys into
    // one; these totals catch that before the lookups run.
    ASSERT_EQ(designer.size(), 541u + 309u);
    ASSERT_EQ(hints.size(), 271u);
    // Each table on its own, so that neither borrows a text of the other or of the engine.
    struct TCase {
        const char* Table;
        const char* Text;
        // A reference, so the vectors designer and hints must outlive the cases array; both are
        // locals of this test, declared before it.
        const std::vector<String>& Names;
    } cases[] = {{"designer", vrrcDesign, designer}, {"hints", vrrcHints, hints}};
    for (const TCase& c : cases) {
        // A fresh object for each table holds only what is loaded on the next line. With the
        // shared GetResources(), a name missing from one table could still be answered from
        // another and the loss would go unseen.
        TvrResources own;
        own.LoadFromXMLString(c.Text);
        // GetString gives back the name itself when it has no text for it, so a result that
        // differs from the name proves that the entry exists. For the same reason an entry whose
        // text equals its own name would be reported as missing.
        for (const String& name : c.Names)
            EXPECT_NE(own.GetString(name), name) << c.Table << ": " << name;
        // The table holds nothing beyond its list.
        const String table = c.Text;
        // Entries are counted in the raw text and not in the loaded object, so a name entered
        // twice counts twice and makes the totals differ.
        size_t entries = 0;
        // Continuing at at + 1 steps past the match just counted; searching from at again would
        // find the same one for ever. The blank after StrRes keeps longer tag names that begin the
        // same way out of the count.
        for (size_t at = table.find("<StrRes "); at != String::npos; at = table.find("<StrRes ", at + 1))
            ++entries;
        EXPECT_EQ(entries, c.Names.size()) << c.Table;
        // The blank after the closing tag belongs to the expected text. A table cut short at its
        // end fails here.
        EXPECT_TRUE(EndsStr("</Resources> ", table)) << c.Table;
    }
}

TEST_F(DesignerTablesTest, LookupsAfterStart) {
    // The pairs pick out the special cases of a lookup. "OIPROP" and "oiprop" differ only in case
    // and give one text; "propNoSuch" is unknown and comes back as it is; propAutoSize has one
    // text of its own and another for the name with ".TvrPictureView" added. The blank before the
    // texts of "2908" and "bvPrintChild" and the one after that of "5607" are part of the text and
    // must survive loading.
    const std::pair<const char*, const char*> cases[] = {
        {"OIPROP", "属性"},
        {"oiprop", "属性"},
        {"crBuildMx", "建立交叉报表中..."},
        {"crFillMx", "填入交叉报表中..."},
        {"2478", "添加子band"},
        {"4312", "行合计"},
        {"crStName", "结构"},
        {"crResize", "调整大小"},
        {"propShowTitle", "决定是否显示交叉报表的标题."},
        {"propSuppressNullRecords", "决定是否抑制全为空值的记录."},
        {"propAutoSize", "决定对象的大小是否随内容改变."},
        {"propAutoSize.TvrPictureView", "决定对象的大小是否随图像的大小改变."},
        {"propNoSuch", "propNoSuch"},
        {"2418", "新建..."},
        {"2378", "文件(&F)"},
        {"2603", "支援:"},
        {"4729", "Templates path :"},
        {"6004", "Sort Data Tree"},
        {"5607", "第二步:选择显示字段. "},
        {"2908", " 运算式:"},
        {"2473",
         "Pascal files (*.pas)|*.pas|C++ files (*.cpp)|*.cpp|JavaScript files (*.js)|*.js|Basic files "
         "(*.vb)|*.vb|All files|*.*"},
        {"dsCode", "代码"},
        {"dsCantLoad", "无法载入文件"},
        {"riInherited", "报表是从基本报表继承的: %s"},
        {"bvPrintChild", " 若可视则打印 Child"},
        {"bvKeepChild", "Keep Child Together"},
        {"obCatDraw", "绘制"},
        {"wzDMPEmpty", "点矩阵报表"},
        {"IntToStr", "整型值转换为串"},
        {"vt1", "[DATE]"},
        {"vt5", "[PAGE#] of [TOTALPAGES#]"},
        {"vt6", "[LINE#]"},
        {"fkNumber1", "1234.5;%g"},
        {"fkDateTime7", "02:14am, November 28, 2002;hh:mm am/pm, mmmm dd, yyyy"},
        {"fkBoolean4", "False,True;False,True"},
    };
    for (const auto& [key, text] : cases)
        EXPECT_EQ(GetResources().GetString(key), text) << key;
    // The same entries can be reached by number: 2000 here stands for the name "2000" in the
    // table.
    EXPECT_EQ(GetResourceStringById(2000), "对象查看器");
    // Id 1 lies below the lowest designer id, 2000, so this text can only come from what was
    // loaded beside the designer table.
    EXPECT_EQ(GetResourceStringById(1), "确定") << "the engine's texts stay";
}

// Counts the marked texts in the two raw constants, because the mark is gone once a text has been
// loaded. The totals are fixed, so marking or unmarking an entry means changing the number here as
// well.
TEST_F(DesignerTablesTest, TheBangIsKeptInTheTableOnlyWhereMarked) {
    int designerBangs = 0, hintBangs = 0;
    const String designer = vrrcDesign, hints = vrrcHints;
    // The pattern includes the opening quote, so only a "!" that begins a text counts; one further
    // on in a sentence does not.
    for (size_t at = designer.find("Text=\"!"); at != String::npos; at = designer.find("Text=\"!", at + 1))
        ++designerBangs;
    for (size_t at = hints.find("Text=\"!"); at != String::npos; at = hints.find("Text=\"!", at + 1))
        ++hintBangs;
    EXPECT_EQ(designerBangs, 13);
    EXPECT_EQ(hintBangs, 3);
}

// Shows that the last load wins entry by entry: id 2000 takes the file's text, while 2100, which
// the file does not name, keeps the table's. The order matters, since the designer table must
// already be loaded, as SetUp sees to, before the file is.
TEST_F(DesignerTablesTest, ALanguageFileLoadedLaterWins) {
    TempDir dir;
    const String file = dir.File("test.drc");
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFromFile reads it. A named stream would still be open at that
    // point and might not have written its text yet.
    std::ofstream(file) << ("<?xml version=\"1.1\" encoding=\"utf-8\"?><Resources CodePage=\"936\">"
                            "<StrRes Name=\"2000\" Text=\"Object Inspector\"/></Resources> ");
    GetResources().LoadFromFile(file);
    EXPECT_EQ(GetResourceStringById(2000), "Object Inspector");
    EXPECT_EQ(GetResourceStringById(2100), "数据树") << "what the file does not name stays";
    // A second start-up must leave the file's text alone. If it loaded the table again, id 2000
    // would fall back to the Chinese text and the language chosen by the user would be lost.
    vrrcDesignStartUp();
    EXPECT_EQ(GetResourceStringById(2000), "Object Inspector") << "the table loads once";
    // SetUp cannot do this, because the start-up call no longer loads anything, so the table is
    // loaded directly. The checks above are EXPECTs, not ASSERTs, so this line is reached even
    // when one of them fails.
    GetResources().LoadFromXMLString(vrrcDesign); // the next tests see the designer's texts again
    EXPECT_EQ(GetResourceStringById(2000), "对象查看器");
}
