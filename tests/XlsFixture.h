// ".xls" workbooks for the tests, written by python3-xlwt through tools/xls_workbook.py (run by
// the test program's python3, PythonScripts.h, which imports xlwt once):
//
//   WriteXls(file, {{"房屋", {{XlsText("小区名称"), XlsText("建筑面积")},
//                             {XlsText("阳光小区"), XlsNumber(85.5)}}}});
//
// A cell is a text, a number, a date ("yyyy-mm-dd", shown in that format) or empty.
#pragma once

#include "PythonScripts.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TXlsCell {
    std::string Json = "null";
};

inline TXlsCell XlsText(const std::string& text) {
    std::string json = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            json += buffer;
        } else {
            json += static_cast<char>(c);
        }
    }
    return {json + "\""};
}

inline TXlsCell XlsNumber(double value) {
    std::ostringstream out;
    out.precision(17);
    out << value;
    return {out.str()};
}

inline TXlsCell XlsDate(const std::string& date) {
    return {"{\"date\": \"" + date + "\"}"};
}

inline TXlsCell XlsEmpty() {
    return {};
}

using TXlsRow = std::vector<TXlsCell>;

struct TXlsSheet {
    std::string Name;
    std::vector<TXlsRow> Rows;
};

// Writes the workbook; false when the writer failed (its output is then on stderr). With
// password the workbook is marked as protected by a password.
inline bool WriteXls(const std::string& file, const std::vector<TXlsSheet>& sheets, bool password = false) {
    std::string json = "{\"password\": " + std::string(password ? "true" : "false") + ", \"sheets\": [";
    for (size_t s = 0; s < sheets.size(); ++s) {
        if (s) json += ", ";
        json += "{\"name\": " + XlsText(sheets[s].Name).Json + ", \"rows\": [";
        for (size_t r = 0; r < sheets[s].Rows.size(); ++r) {
            if (r) json += ", ";
            json += "[";
            for (size_t c = 0; c < sheets[s].Rows[r].size(); ++c) {
                if (c) json += ", ";
                json += sheets[s].Rows[r][c].Json;
            }
            json += "]";
        }
        json += "]}";
    }
    json += "]}";
    std::string output;
    const int status = pyscripts::RunFile(ORV_SOURCE_DIR "/tools/xls_workbook.py", {"--json", file}, &output, json);
    std::fputs(output.c_str(), stderr);
    return status == 0;
}

// Makes the dimension record of the first sheet of a written workbook state the rows and columns
// given (past the last of each), whatever its cells are: a workbook whose records say more than
// it holds. False when the file has no such record.
inline bool SetXlsDimensions(const std::string& file, unsigned rows, unsigned cols) {
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        bytes = all.str();
    }
    // DIMENSIONS: type 0x0200, 14 bytes: first row, row past the last (32 bits each), first
    // column, column past the last (16 bits each), reserved.
    const size_t at = bytes.find(std::string("\x00\x02\x0e\x00", 4));
    if (at == std::string::npos) return false;
    for (int i = 0; i < 4; ++i)
        bytes[at + 8 + i] = static_cast<char>((rows >> (8 * i)) & 0xff);
    bytes[at + 14] = static_cast<char>(cols & 0xff);
    bytes[at + 15] = static_cast<char>((cols >> 8) & 0xff);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}
