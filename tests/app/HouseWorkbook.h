// The house sheet of the import's workbooks in the tests: the titles the stored map names (as the
// sample has them) and house rows under them (tests/XlsFixture.h writes the workbook).
#pragma once

#include "XlsFixture.h"
#include "rtl/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

// The titles of the workbook's house sheet: those of the stored map (as the sample has them).
inline const std::vector<String> TitleNames = {
    "小区名称",     "楼幢号",   "单元",     "房间编号", "房型",     "楼层",         "房间朝向",
    "当前状态",     "建筑面积", "实用面积", "产权状况", "房屋备注", "合同编号",     "合同金额",
    "合同日期",     "合同类型", "业主姓名", "性别",     "联系电话", "联系手机",     "身份证号",
    "业主单位",     "业主住址", "合同备注", "住户姓名", "入住日期", "住户联系电话", "住户联系手机",
    "住户身份证号", "从事行业", "住户备注", "实住人数"};

inline TXlsRow TitleRow() {
    TXlsRow row;
    for (const String& title : TitleNames)
        row.push_back(XlsText(title));
    return row;
}
inline const TXlsRow Titles = TitleRow();

inline int TitleIndex(const String& title) {
    for (size_t i = 0; i < TitleNames.size(); ++i)
        if (TitleNames[i] == title) return static_cast<int>(i);
    ADD_FAILURE() << title;
    return 0;
}

// A house row: the cells named, every other one empty.
inline TXlsRow Cells(const std::vector<std::pair<String, TXlsCell>>& cells) {
    TXlsRow row(TitleNames.size(), XlsEmpty());
    for (const auto& [title, cell] : cells)
        row[static_cast<size_t>(TitleIndex(title))] = cell;
    return row;
}

inline TXlsRow House(const String& code, const String& estate, const String& building, double area,
                     const String& floor, const String& owner) {
    return Cells({{"房间编号", XlsText(code)},
                  {"小区名称", XlsText(estate)},
                  {"楼幢号", XlsText(building)},
                  {"建筑面积", XlsNumber(area)},
                  {"楼层", XlsText(floor)},
                  {"业主姓名", XlsText(owner)},
                  {"联系手机", XlsNumber(13800138000.0)},
                  {"合同日期", XlsDate("2021-05-01")}});
}
