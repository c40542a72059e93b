// Draws the pictures the libraries build in, from their picture tables (gui/PictureTable.h); the
// build runs it (QT_QPA_PLATFORM=offscreen) and compiles what it writes:
//
//   orvanta-pictures report FILE.cpp     the report library's four strips ("DesgnButtons" with
//                                        each button's disabled form after it, "PreviewButtons",
//                                        "ObjectButtons", "WizardButtons"), BMP files in gzip
//                                        members, as the resource manager unpacks them
//   orvanta-pictures gridprint FILE.cpp  the grid preview's tool bar, a BMP file
//   orvanta-pictures actions FILE.cpp    the main window's actions (32 x 32), a BMP file in a
//                                        gzip member
//
// Each picture is the installed icon theme's picture of the row's name, or the row's drawing
// (Drawings.cpp) where the theme lacks the name. A row with neither fails the build: the theme
// (breeze-icon-theme, scripts/packages.txt) is missing or the table names a picture nobody has.
#include "Drawings.h"
#include "Strips.h"

#include "app/core/IconNames.h"
#include "gridprint/PrvFrmGxPictures.h"
#include "report/vrResPictures.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

TPictureCell Picture(const char* list, int index, const TPictureRow& row, int size) {
    TPictureCell cell(size);
    if (!*row.Meaning) return cell; // an index no button uses
    if (*row.Drawing && !HasDrawing(row.Drawing))
        throw std::runtime_error(std::string(list) + " picture " + std::to_string(index) + ": no drawing \"" +
                                 row.Drawing + "\"");
    if (ThemePicture(row.IconName, cell)) return cell;
    if (*row.Drawing && DrawPicture(row.Drawing, cell)) return cell;
    throw std::runtime_error(std::string(list) + " picture " + std::to_string(index) + " (" + row.Meaning +
                             "): the icon theme has no picture \"" + row.IconName + "\"" +
                             (*row.Drawing ? " and there is no drawing \"" + std::string(row.Drawing) + "\""
                                           : " and the table gives no drawing"));
}

std::vector<TPictureCell> Pictures(const char* list, const TPictureRow* rows, int count, int size,
                                   bool withDisabled) {
    std::vector<TPictureCell> cells;
    for (int i = 0; i < count; ++i) {
        cells.push_back(Picture(list, i, rows[i], size));
        if (withDisabled) cells.push_back(DisabledForm(cells.back()));
    }
    return cells;
}

std::string Head(const std::string& what) {
    return "// Drawn by tools/pictures when the program is built: " + what +
           ". Not kept in the sources;\n// the tables say what each picture is.\n// clang-format off\n";
}

std::string ReportStrips() {
    struct TStrip {
        const char* Name;
        const TPictureRow* Rows;
        int Count;
        int Size;
        bool Pairs;
    } strips[] = {
        {"DesgnButtons", vrDesignerPictures, vrDesignerPictureCount, 16, true},
        {"PreviewButtons", vrPreviewPictures, vrPreviewPictureCount, 16, false},
        {"ObjectButtons", vrObjectPictures, vrObjectPictureCount, 16, false},
        {"WizardButtons", vrWizardPictures, vrWizardPictureCount, 32, false},
    };
    std::string arrays, entries;
    for (const TStrip& s : strips) {
        const auto cells = Pictures(s.Name, s.Rows, s.Count, s.Size, s.Pairs);
        const std::string ident = std::string(s.Name) + "Member";
        arrays += ByteArray(ident, GzipMember(StripBmp(cells), std::string(s.Name) + ".bmp")) + "\n";
        entries += "    {\"" + std::string(s.Name) + "\", " + ident + ", sizeof(" + ident + ")},\n";
    }
    return Head("the report library's picture strips (report/vrResPictures.cpp)") +
           "#include \"report/vrRes.h\"\n\nnamespace {\n\n" + arrays + "} // namespace\n\n" +
           "const TvrBuiltInResource vrBuiltInStrips[] = {\n" + entries + "};\n" +
           "const int vrBuiltInStripCount = 4;\n";
}

std::string GridPreviewStrip() {
    const auto cells =
        Pictures("grid preview", GridPreviewPictures, GridPreviewPictureCount, GridPreviewPictureSize, false);
    return Head("the grid preview's tool bar pictures (gridprint/PrvFrmGxPictures.cpp)") +
           "#include \"gridprint/PrvFrmGxPictures.h\"\n\n" +
           ByteArray("GridPreviewPicturesBmp", StripBmp(cells)) +
           "const size_t GridPreviewPicturesBmpSize = sizeof(GridPreviewPicturesBmp);\n";
}

std::string ActionStrip() {
    std::vector<TPictureRow> rows;
    for (int i = 0; i < ActionPictureCount(); ++i)
        rows.push_back(ActionPicture(i));
    const auto cells = Pictures("action", rows.data(), static_cast<int>(rows.size()), 32, false);
    return Head("the pictures of the main window's actions (app/core/IconNames.cpp)") +
           "#include \"app/core/ActionImages.h\"\n\n" +
           ByteArray("ActionImagesPacked", GzipMember(StripBmp(cells), "ActionImages.bmp")) +
           "const size_t ActionImagesPackedSize = sizeof(ActionImagesPacked);\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s report|gridprint|actions FILE.cpp\n", argv[0]);
        return 2;
    }
    const std::string what = argv[1];
    try {
        std::string text;
        if (what == "report")
            text = ReportStrips();
        else if (what == "gridprint")
            text = GridPreviewStrip();
        else if (what == "actions")
            text = ActionStrip();
        else
            throw std::runtime_error("unknown set of pictures: " + what);
        std::ofstream out(argv[2], std::ios::binary);
        out << text;
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
