// Pictures as rows of grey levels (0 black .. 255 white), for tests that compare what was printed
// (a binary PGM file from the printer's output) with what was drawn (a bitmap).
#pragma once

#include "gui/Bitmap.h"
#include "rtl/Types.h"

#include <fstream>
#include <vector>

using TGrey = std::vector<std::vector<int>>;

// A binary PGM file's rows.
inline TGrey ReadPgm(const String& file) {
    std::ifstream in(file, std::ios::binary);
    String magic;
    int width = 0, height = 0, maxValue = 0;
    in >> magic >> width >> height >> maxValue;
    in.get();
    TGrey rows(static_cast<size_t>(height), std::vector<int>(static_cast<size_t>(width)));
    for (auto& row : rows)
        for (int& level : row)
            level = static_cast<unsigned char>(in.get());
    return rows;
}

// A 24-bit bitmap's rows, each pixel the mean of its three colours.
inline TGrey GreyOf(TBitmap& bitmap) {
    TGrey rows;
    for (int y = 0; y < bitmap.Height(); ++y) {
        const Byte* line = bitmap.ScanLine(y);
        std::vector<int> row;
        for (int x = 0; x < bitmap.Width(); ++x)
            row.push_back((line[x * 3] + line[x * 3 + 1] + line[x * 3 + 2]) / 3);
        rows.push_back(row);
    }
    return rows;
}
