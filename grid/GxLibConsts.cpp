/*
 * Holds the grid's texts in one constant table and finds a text by comparing identifiers row by
 * row. The text comes back exactly as written in its row, so placeholders such as %s and %d are
 * still in it and have to be filled in afterwards. An identifier without a row gives an empty
 * string, not an error.
 */
#include "grid/GxLibConsts.h"

namespace {

struct TGxText {
    int Id;
    const char* Text;
};

// The search compares identifiers, so rows may stand in any order; if two rows shared one
// identifier, the first would win. The number and order of placeholders belong to a text's
// contract: SPageOfPagesGx takes two integers, SInvalidDateGx the title and then the quoted input.
constexpr TGxText Texts[] = {
    {SNullGx, "Null"},
    {SQuoteIsAbsentGx, "Quote is absent: "},
    {SLeftBracketExpectedGx, "'(' expected: "},
    {SRightBracketExpectedGx, "')' expected: "},
    {SErrorInExpressionGx, "Error in expression: "},
    {SUnexpectedExpressionBeforeNullGx, "Unexpected expression before Null: "},
    {SUnexpectedExpressionAfterOperatorGx, "Unexpected expression after operator: "},
    {SIncorrectExpressionGx, "Incorrect expression: "},
    {SUnexpectedANDorORGx, "Unexpected AND or OR: "},
    {SCutGx, "Cut"},
    {SCopyGx, "Copy"},
    {SPasteGx, "Paste"},
    {SDeleteGx, "Delete"},
    {SSelectAllGx, "Select All"},
    {SEmptyFilterGx, "(Empty)"},
    {SNotEmptyFilterGx, "(Not empty)"},
    {SAllFilterGx, "(All)"},
    {SClearFilterGx, "(Clear filter)"},
    {SOrderByAscendingGx, "(Order by ascending)"},
    {SOrderByDescendingGx, "(Order by descending)"},
    {SNotWordGx, "Not"},
    {SAndWordGx, "AND"},
    {SOrWordGx, "OR"},
    {SLikeWordGx, ""},
    {SInWordGx, "In"},
    {SClearSelectedCellsGx, "Clear selected cells?"},
    {SInvalidTextFormatGx, "Invalid text format"},
    {SInvalidVCLDBIFFormatGx, "Invalid VCLDBIF format"},
    {SErrorDuringInsertValueGx, "Error during insert value:"},
    {SIgnoreErrorGx, "Ignore error?"},
    {STabularInformationGx, "Tabular information"},
    {SPageOfPagesGx, "Page %d of %d"},
    {SPreviewGx, "预览"},
    {SFieldNameNotFoundGx, "Field name '%s' not found"},
    {SVisibleColumnsGx, "Visible columns"},
    // The typed cell texts its field cannot take: the column's title, then what is wrong.
    {SInvalidDateGx, "%s：\"%s\" 不是有效的日期，请检查输入！"},
    {SInvalidNumberGx, "%s：\"%s\" 不是有效的数字，请检查输入！"},
    {SNumberTooLargeGx, "%s：输入的数值超出范围，最大为 %s！"},
    {SNumberOutOfRangeGx, "%s：输入的数值或由它算出的数值超出范围，请检查输入！"},
    // What a grid shows of a data set whose reading failed.
    {SDataNotReadGx, "未能读取"},
};

} // namespace

String GxLibText(int Id) {
    for (const TGxText& t : Texts)
        if (t.Id == Id) return t.Text;
    return String();
}
