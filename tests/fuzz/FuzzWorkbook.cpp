// ".xls" workbooks of the house import, read as the import reads them: the bytes are written to a
// file, which TWorkbookReader has read whole by the helper program beside the executable (the
// build copies it there), then every sheet and cell is taken as text. FreeXL trusts the lengths a
// damaged file states (it reads up to 64 KB past a buffer of its own on some string records): such
// faults end the helper, which the reader reports as a damaged workbook; what this target checks
// is what the program does with the helper's answer.
#include "FuzzTarget.h"
#include "office/WorkbookReader.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string& WorkbookFile() {
    static const std::string* file = [] {
        auto* name = new std::string("/tmp/orv-fuzz-workbook-" + std::to_string(getpid()) + ".xls");
        std::atexit([] { std::remove(WorkbookFile().c_str()); });
        return name;
    }();
    return *file;
}

} // namespace

ORV_FUZZ_TARGET(workbook) {
    const std::string& file = WorkbookFile();
    FILE* out = std::fopen(file.c_str(), "wb");
    if (!out) std::abort();
    if (size && std::fwrite(data, 1, size, out) != size) std::abort();
    std::fclose(out);
    TWorkbookReader book(file);
    for (int s = 0; s < book.SheetCount(); ++s) {
        book.SelectSheet(s);
        for (int r = 0; r < book.RowCount(); ++r)
            for (int c = 0; c < book.ColCount(); ++c)
                if (!book.CellEmpty(r, c) && book.CellText(r, c).empty()) std::abort();
    }
}
