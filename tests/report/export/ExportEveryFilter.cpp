/*
 * Exports one prepared report through a fixed table of filter set-ups and compares two folders of
 * results byte by byte. The table holds recipes rather than filters: each run pairs a relative
 * file name with a function that builds and configures a fresh filter. The export functions walk
 * that table, creating folders as needed, and report the runs that failed. The comparison knows
 * nothing of the table; it works on whatever files lie under the two folders, so it also covers
 * files a filter writes beside its main one.
 */
#include "ExportEveryFilter.h"

#include "report/export/vrDMPExport.h"
#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportHTML.h"
#include "report/export/vrExportImage.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportXML.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// Makes one table entry without creating a filter yet; the filter is built anew each time the
// entry's Make is called, so no state passes from one export to the next. With no set function the
// filter keeps the settings it was constructed with.
template <class TFilter> TExportRun Run(const String& file, std::function<void(TFilter&)> set = {}) {
    // The set function is captured by copy because the returned entry outlives this call's
    // parameters.
    return {file, [set] {
                auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
                if (set) set(*filter);
                return std::unique_ptr<TvrCustomExportFilter>(std::move(filter));
            }};
}

// The file names must stay distinct, as ExportOne joins them to the same folder and a repeated
// name would let a later run write over an earlier one. The three HTML runs share the name
// page.html and are kept apart by their subfolders.
std::vector<TExportRun> MakeRuns() {
    return {
        Run<TvrSimpleTextExport>("text.txt"),
        Run<TvrSimpleTextExport>("text-framed.txt",
                                 [](TvrSimpleTextExport& f) {
                                     f.Frames = true;
                                     f.EmptyLines = true;
                                     f.PageBreaks = false;
                                     f.OEMCodepage = true;
                                 }),
        Run<TvrTXTExport>("grid.prn"),
        Run<TvrTXTExport>("grid-borders.prn",
                          [](TvrTXTExport& f) {
                              f.Borders = true;
                              f.EmptyLines = true;
                              f.LeadSpaces = true;
                              f.OEMCodepage = true;
                          }),
        Run<TvrCSVExport>("list.csv"),
        Run<TvrCSVExport>("list-quoted.csv",
                          [](TvrCSVExport& f) {
                              f.ForcedQuotes = true;
                              f.NoSysSymbols = false;
                              f.Separator = ",|";
                          }),
        Run<TvrDBFExport>("list.dbf"),
        Run<TvrDBFExport>("list-oem.dbf",
                          [](TvrDBFExport& f) {
                              f.OEMCodepage = true;
                              f.SetFieldPrefix("COL");
                          }),
        Run<TvrHTMLExport>("html/page.html"),
        Run<TvrHTMLExport>("html-pages/page.html",
                           [](TvrHTMLExport& f) {
                               f.Multipage = true;
                               f.Navigator = true;
                               f.SetUseGif(true);
                               f.Centered = true;
                           }),
        Run<TvrHTMLExport>("html-plain/page.html",
                           [](TvrHTMLExport& f) {
                               f.ExportStyles = false;
                               f.ExportPictures = false;
                               f.FixedWidth = false;
                               f.PicsInSameFolder = true;
                               f.Background = true;
                           }),
        Run<TvrRTFExport>("list.rtf"),
        Run<TvrRTFExport>("list-plain.rtf",
                          [](TvrRTFExport& f) {
                              f.ExportPictures = false;
                              f.Wysiwyg = false;
                              f.ExportPageBreaks = false;
                          }),
        Run<TvrXMLExport>("list.xls"),
        Run<TvrXMLExport>("list-plain.xls",
                          [](TvrXMLExport& f) {
                              f.Wysiwyg = false;
                              f.ExportStyles = false;
                              f.ExportPageBreaks = false;
                              f.EmptyLines = false;
                          }),
        Run<TvrBMPExport>("pictures/page.bmp"),
        Run<TvrJPEGExport>("pictures/page.jpg"),
        Run<TvrGIFExport>("pictures/all.gif",
                          [](TvrGIFExport& f) {
                              f.SeparateFiles = false;
                              f.CropImages = true;
                          }),
        // The dot-matrix export into a file (not to the printer), on the first printer of the
        // table and on another with its frames drawn and pages run on.
        Run<TvrDotMatrixExport>("dot-matrix.prn",
                                [](TvrDotMatrixExport& f) {
                                    f.SaveToFile = true;
                                    f.UseIniSettings = false;
                                }),
        Run<TvrDotMatrixExport>("dot-matrix-framed.prn",
                                [](TvrDotMatrixExport& f) {
                                    f.SaveToFile = true;
                                    f.UseIniSettings = false;
                                    f.EscModel = 2;
                                    f.GraphicFrames = true;
                                    f.OEMConvert = false;
                                    f.PageBreaks = false;
                                }),
    };
}

// The file's bytes in one read (a byte at a time through a stream iterator, the tests' unoptimised
// code spent seconds on each long run's pictures).
String ReadAll(const std::filesystem::path& file) {
    // Opened at the end so that tellg gives the size for the buffer; the seek back to 0 is then
    // needed before anything can be read.
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return {};
    String bytes(static_cast<size_t>(in.tellg()), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Cuts the buffer to what was really read, so a short read leaves no zero bytes at the end.
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// Names are relative to the folder, which lets the same file be matched under two different roots.
// A folder that does not exist gives an empty set, not an exception.
std::set<String> FilesUnder(const String& folder) {
    std::set<String> files;
    if (!std::filesystem::is_directory(folder)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(std::filesystem::relative(entry.path(), folder).string());
    return files;
}

} // namespace

// The table is built on the first call and kept until the program ends, so the reference stays
// valid for callers.
const std::vector<TExportRun>& EveryExport() {
    static const std::vector<TExportRun> runs = MakeRuns();
    return runs;
}

// The run's file may name a subfolder: "html/page.html" under "out" needs "out/html" made first.
// Returns what the report's Export returns.
bool ExportOne(TvrReport& report, const TExportRun& run, const String& folder) {
    const std::filesystem::path file = std::filesystem::path(folder) / run.File;
    std::filesystem::create_directories(file.parent_path());
    std::unique_ptr<TvrCustomExportFilter> filter = run.Make();
    // Set after Make, so these values win over anything the run's own set function chose.
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    filter->FileName = file.string();
    return report.Export(filter.get());
}

// A failed run does not stop the later ones. The result lists the failed files in table order and
// is empty when every export succeeded.
std::vector<String> ExportEverything(TvrReport& report, const String& folder) {
    std::vector<String> failed;
    for (const TExportRun& run : EveryExport())
        if (!ExportOne(report, run, folder)) failed.push_back(run.File);
    return failed;
}

// An empty result means both folders hold the same names with the same bytes, which is also the
// case when neither holds a file.
std::vector<String> DifferingFiles(const String& a, const String& b) {
    const std::set<String> inA = FilesUnder(a), inB = FilesUnder(b);
    std::vector<String> differing;
    for (const String& name : inA) {
        if (!inB.count(name)) {
            differing.push_back(name + ": only in " + a);
            continue;
        }
        const String x = ReadAll(std::filesystem::path(a) / name), y = ReadAll(std::filesystem::path(b) / name);
        if (x == y) continue;
        // The form of mismatch with both ends stops at the shorter content. "a,b" against "a,c"
        // gives byte 2, counted from 0; "ab" against "abc" also gives 2, the length of the
        // shorter.
        const auto at = std::mismatch(x.begin(), x.end(), y.begin(), y.end()).first - x.begin();
        differing.push_back(name + ": differs at byte " + std::to_string(at));
    }
    // Files in both folders were compared above, so this pass adds just the names missing from the
    // first.
    for (const String& name : inB)
        if (!inA.count(name)) differing.push_back(name + ": only in " + b);
    return differing;
}
