/*
 * Builds one Chinese sentence: the place that holds the text, worded by the kind of holder, then
 * the position of the character and the remedy.
 */
#include "app/core/TextNulCause.h"

#include "db/DB.h"
#include "rtl/Format.h"

String TextHasNulCause(const EDatabaseTextHasNul& error) {
    const TTextPlace& place = error.Place();
    String where;
    switch (place.Holder) {
    case TTextHolder::Field:
        where = place.Label.empty() ? "字段 " + place.Name : "“" + place.Label + "”（字段 " + place.Name + "）";
        break;
    // A parameter without a name is told by its number: number 3 reads 查询条件 3.
    case TTextHolder::Parameter:
        where = "查询条件 " + (place.Name.empty() ? IntToStr(place.Number) : place.Name);
        break;
    case TTextHolder::Column:
        where = "表 " + place.Table + " 中 " + place.Row + " 的记录的字段 " + place.Name;
        break;
    }
    return where + " 中的文字含有字符 0（第 " + IntToStr(error.Character()) +
           " 个字符），数据库不能保存这样的文字，请删去这个字符！";
}
