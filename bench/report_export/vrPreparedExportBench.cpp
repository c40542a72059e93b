// The engine benchmark's 1,000-page list report, prepared once, exported through each filter
// from the prepared-pages store as the preview's export does (every page rebuilt from the store,
// laid out and written), each against a plain writer producing the same file in the same run:
//   plain text and text grid (goal: within 2×), CSV and HTML (goal: within 3×);
//   dBASE, RTF and spreadsheet XML (goal: within 2×);
//   the first page as BMP and JPEG at 192 dpi against Pillow saving the same picture (goal:
//   within 1.2×).
// Each export reports "peak_MB", the resident memory it took above the prepared report (goal: at
// most 10 MB). The plain writers write the same rows and cells in each format's markup (each
// row's three texts: the line number, the fee item, the amount), in the same encoding, and report
// their file's size beside the filter's ("bytes"). The dBASE, HTML, CSV, plain text and text grid
// writers write the export's file byte for byte (the two text writers check it after their runs:
// "same_bytes"); the RTF and XML writers' files are within 3 % of the export's size. Each writer
// writes its file as safely as an export does (TPlainFile: a temporary file renamed over the
// target), which any correct export must do too.
// ORV_KEEP_EXPORTS=<folder> keeps the files there (the clock stands still, so that the files of
// two builds can be compared byte for byte).
// Every row here holds the same fee item and every page the same texts in the same places, which
// the exports' kept fields take at once: vrLedgerExportBench.cpp exports a list whose texts move
// between rows, prepared from a layout over a database, as the program's lists are.
#include "../report/ListReport.h"
#include "../../tests/report/StubPreview.h"

#include "../CodecBenchPillow.h"
#include "report/export/vrExportCSV.h"
#include "report/export/vrExportDBF.h"
#include "report/export/vrExportHTML.h"
#include "report/export/vrExportImage.h"
#include "report/export/vrExportRTF.h"
#include "report/export/vrExportTXT.h"
#include "report/export/vrExportText.h"
#include "report/export/vrExportXML.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/MemoryReuse.h"
#include "gui/Bitmap.h"
#include "gui/Jpeg.h"
#include "rtl/Streams.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The resident set and its peak, in kB, from /proc/self/status.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::atol(line.c_str() + prefix.size());
    return 0;
}

// Measures the peak resident memory a piece of work adds: the freed memory the process keeps is
// handed back and the peak reset (Linux's clear_refs "5") before it, and the peak read after it.
class TPeakMemory {
public:
    TPeakMemory() {
        HandBackFreedMemory();
        std::ofstream("/proc/self/clear_refs") << "5";
        FStart = StatusKb("VmRSS");
    }
    double AboveStartMB() const { return static_cast<double>(StatusKb("VmHWM") - FStart) / 1024.0; }

private:
    long FStart;
};

struct TPrepared {
    TClockOverride Clock{EncodeDate(2026, 12, 1) + EncodeTime(12, 0, 0, 0)};
    TvrReport Report{nullptr};
    String Folder;
    bool Keep = false;
    TPrepared() {
        if (const char* keep = std::getenv("ORV_KEEP_EXPORTS")) {
            Folder = keep;
            Keep = true;
        } else {
            // A folder of this run's own: runs side by side do not remove each other's files.
            std::string pattern = (std::filesystem::temp_directory_path() / "orv_prepared_export_XXXXXX").string();
            if (!mkdtemp(pattern.data())) std::abort();
            Folder = pattern;
        }
        std::filesystem::create_directories(Folder);
        BuildListReport(Report);
        Report.PrepareReport(true);
    }
    ~TPrepared() {
        std::error_code ec;
        if (!Keep) std::filesystem::remove_all(Folder, ec);
    }
    String File(const String& name) const { return Folder + "/" + name; }
    // The whole report through the filter, as the preview's export runs it.
    void Export(TvrCustomExportFilter& filter, const String& file, const String& pages = String()) {
        filter.ShowDialog = false;
        filter.ShowProgress = false;
        filter.FileName = file;
        filter.PageRange = pages;
        Report.PreparedPages()->SendToExportFilter(&filter);
    }
};

TPrepared& Prepared() {
    static TPrepared prepared;
    return prepared;
}

template <class TFilter>
void ExportBench(benchmark::State& state, const char* name, const std::function<void(TFilter&)>& setup = {}) {
    TPrepared& p = Prepared();
    const auto run = [&] {
        auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
        if (setup) setup(*filter);
        p.Export(*filter, p.File(name));
    };
    // The memory is measured on a run of its own before the timed ones: handing the kept memory
    // back first makes the run take its pages anew. The timed runs then find memory kept, as a
    // second export of the program's does.
    TPeakMemory memory;
    run();
    state.counters["peak_MB"] = memory.AboveStartMB();
    for (auto _ : state) run();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.File(name)));
    state.counters["pages/s"] =
        benchmark::Counter(static_cast<double>(PageCount) * state.iterations(), benchmark::Counter::kIsRate);
}

// The CSV export from the preview window.
void BM_PreparedCsvExportFromPreview(benchmark::State& state) {
    TPrepared& p = Prepared();
    TStubPreview preview(nullptr);
    p.Report.SetPreview(&preview);
    ExportBench<TvrCSVExport>(state, "preview.csv");
    p.Report.SetPreview(nullptr);
}
BENCHMARK(BM_PreparedCsvExportFromPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedPlainTextExport(benchmark::State& state) {
    ExportBench<TvrSimpleTextExport>(state, "plain.txt");
}
BENCHMARK(BM_PreparedPlainTextExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedTextGridExport(benchmark::State& state) {
    ExportBench<TvrTXTExport>(state, "grid.prn");
}
BENCHMARK(BM_PreparedTextGridExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedCsvExport(benchmark::State& state) {
    ExportBench<TvrCSVExport>(state, "list.csv");
}
BENCHMARK(BM_PreparedCsvExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedHtmlExport(benchmark::State& state) {
    ExportBench<TvrHTMLExport>(state, "list.html", [](TvrHTMLExport& f) { f.ExportPictures = false; });
}
BENCHMARK(BM_PreparedHtmlExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedDbfExport(benchmark::State& state) {
    ExportBench<TvrDBFExport>(state, "list.dbf");
}
BENCHMARK(BM_PreparedDbfExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedRtfExport(benchmark::State& state) {
    ExportBench<TvrRTFExport>(state, "list.rtf");
}
BENCHMARK(BM_PreparedRtfExport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PreparedXmlExport(benchmark::State& state) {
    ExportBench<TvrXMLExport>(state, "list.xls");
}
BENCHMARK(BM_PreparedXmlExport)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The plain writers ----

// The three texts of a row, as the report prints them.
struct TRowTexts {
    String Number, Item, Amount;
};
const String FeeItem = "收费项目 物业管理费";
TRowTexts Row(int row) {
    return {IntToStr(row), FeeItem, IntToStr(row) + ".00"};
}

// A file written in blocks of about a megabyte, as safely as an export writes its own: under a
// name of its own in the target's folder (made anew, "x"), then renamed over the target once all
// of it is written and closed, so that a failed write leaves the old file as it was.
class TPlainFile {
public:
    explicit TPlainFile(const String& name)
        : FName(name), FTemporary(name + ".writing"), FFile(std::fopen(FTemporary.c_str(), "wbx")) {
        if (!FFile) std::abort();
    }
    ~TPlainFile() {
        Flush();
        if (std::fclose(FFile) != 0 || std::rename(FTemporary.c_str(), FName.c_str()) != 0) std::abort();
    }
    std::string Out;
    void Block() {
        if (Out.size() > (1u << 20)) Flush();
    }

private:
    void Flush() {
        if (std::fwrite(Out.data(), 1, Out.size(), FFile) != Out.size()) std::abort();
        Out.clear();
    }
    String FName, FTemporary;
    std::FILE* FFile;
};

template <class TWrite> void PlainBench(benchmark::State& state, const char* name, TWrite write) {
    TPrepared& p = Prepared();
    const auto run = [&] {
        TPlainFile f(p.File(name));
        write(f);
    };
    TPeakMemory memory;
    run();
    state.counters["peak_MB"] = memory.AboveStartMB();
    for (auto _ : state) run();
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p.File(name)));
}

// Whether two files hold the same bytes.
bool SameFiles(const String& a, const String& b) {
    std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
    std::ostringstream ba, bb;
    ba << fa.rdbuf();
    bb << fb.rdbuf();
    return fa && fb && ba.str() == bb.str();
}

// A writer that writes the export's file byte for byte: after the timed runs the export writes
// its file once more (untimed), and "same_bytes" tells whether the two files are equal.
template <class TFilter, class TWrite>
void SameBytesBench(benchmark::State& state, const char* name, TWrite write) {
    PlainBench(state, name, write);
    TPrepared& p = Prepared();
    const String exported = p.File(String(name) + ".export");
    auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
    p.Export(*filter, exported);
    const bool same = SameFiles(p.File(name), exported);
    state.counters["same_bytes"] = same ? 1 : 0;
    if (!same) state.SkipWithError("the writer's file differs from the export's");
}

// The file both text exports write: each page's rows, each row's three texts in GBK from their
// columns (`columns` gives them for the number of digits of the page's longest line number, its
// last), a line ended by CR LF, a form feed after each page. The texts are written straight into
// the file's buffer, each converted as it comes.
template <class TColumns> void WriteTextPages(TPlainFile& f, TColumns columns) {
    for (int first = 1; first <= RowCount; first += RowsPerPage) {
        const int last = first + RowsPerPage - 1;
        const std::array<size_t, 3> at = columns(std::to_string(last).size());
        for (int r = first; r <= last; ++r) {
            const TRowTexts t = Row(r);
            const size_t lineStart = f.Out.size();
            const String* texts[] = {&t.Number, &t.Item, &t.Amount};
            for (size_t c = 0; c < 3; ++c) {
                f.Out.append(lineStart + at[c] - f.Out.size(), ' ');
                f.Out += AnsiFromUtf8(*texts[c]);
            }
            f.Out += "\r\n";
        }
        f.Out += '\x0C';
        f.Block();
    }
}

// The plain text export squeezes each run of columns blank in every row of a page to its first
// two: the number two columns in, padded to the page's longest, two blanks, the fee item (19
// bytes in GBK), two blanks, the amount.
void BM_PlainTextWriter(benchmark::State& state) {
    SameBytesBench<TvrSimpleTextExport>(state, "hand.txt", [](TPlainFile& f) {
        WriteTextPages(f, [](size_t digits) { return std::array<size_t, 3>{2, 4 + digits, 25 + digits}; });
    });
}
BENCHMARK(BM_PlainTextWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// The text grid keeps the columns of the page: the number at 0, the fee item at 29, the amount at 58.
void BM_TextGridWriter(benchmark::State& state) {
    SameBytesBench<TvrTXTExport>(state, "hand.prn", [](TPlainFile& f) {
        WriteTextPages(f, [](size_t) { return std::array<size_t, 3>{0, 29, 58}; });
    });
}
BENCHMARK(BM_TextGridWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CsvWriter(benchmark::State& state) {
    PlainBench(state, "hand.csv", [](TPlainFile& f) {
        for (int r = 1; r <= RowCount; ++r) {
            const TRowTexts t = Row(r);
            f.Out += AnsiFromUtf8(t.Number) + ";" + AnsiFromUtf8(t.Item) + ";" + AnsiFromUtf8(t.Amount) + "\r\n";
            f.Block();
        }
    });
}
BENCHMARK(BM_CsvWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

void EscapeHtml(const String& text, std::string& out) {
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
}

// The document the HTML export writes: its head and style, a table a page (after the first, the
// page's top margin as an empty row), lines ended by CR LF.
void BM_HtmlWriter(benchmark::State& state) {
    PlainBench(state, "hand.html", [](TPlainFile& f) {
        f.Out = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html><head>\r\n<meta "
                "http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n<meta name=\"Generator\" "
                "content=\"Orvanta report library 4.0\">\r\n<title></title>\r\n<style type=\"text/css\"><!-- \r\n"
                ".page_break {page-break-before: always;}\r\n.s0 {\r\n font-family: Arial;\r\n font-size: 13px;\r\n"
                " color: #000000; font-style: normal;\r\n background-color: transparent;\r\n text-align: Left; "
                "vertical-align: Top;\r\n}\r\n--></style>\r\n</head>\r\n<body\r\n bgcolor=\"#FFFFFF\" "
                "text=\"#000000\">\r\n";
        for (int r = 1; r <= RowCount; ++r) {
            if ((r - 1) % RowsPerPage == 0) {
                const int page = (r - 1) / RowsPerPage + 1;
                f.Out += "<a name=\"PageN" + std::to_string(page) +
                         "\"></a>\r\n<table width=\"590\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\"" +
                         (page > 1 ? " class=\"page_break\"" : "") +
                         ">\r\n<tr style=\"height: 1px\"><td width=\"190\"/><td width=\"10\"/><td width=\"190\"/><td "
                         "width=\"10\"/><td width=\"190\"/></tr>\r\n";
                if (page > 1) f.Out += "<tr style=\"height:37px\">\r\n<td/><td/><td/><td/><td/>\r\n</tr>\r\n";
            }
            const TRowTexts t = Row(r);
            f.Out += "<tr style=\"height:19px\">\r\n<td class=\"s0\">";
            EscapeHtml(t.Number, f.Out);
            f.Out += "</td><td/><td class=\"s0\">";
            EscapeHtml(t.Item, f.Out);
            f.Out += "</td><td/><td class=\"s0\">";
            EscapeHtml(t.Amount, f.Out);
            f.Out += "</td>\r\n</tr>\r\n";
            if (r % RowsPerPage == 0) f.Out += "</table>\r\n";
            f.Block();
        }
        f.Out += "</body></html>\r\n";
    });
}
BENCHMARK(BM_HtmlWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// The table the dBASE export writes: a field per column of the page (the three texts and the
// two gaps between them), 255 bytes each in GBK, a record per row, the pages' records one after
// the other.
void BM_DbfWriter(benchmark::State& state) {
    PlainBench(state, "hand.dbf", [](TPlainFile& f) {
        constexpr unsigned Fields = 5, FieldLength = 255;
        constexpr unsigned HeaderLength = 32 + 32 * Fields + 1, Length = 1 + FieldLength * Fields;
        const unsigned records = RowCount;
        const auto put = [](std::string& to, size_t at, unsigned value, int bytes) {
            for (int k = 0; k < bytes; ++k) to[at + static_cast<size_t>(k)] = static_cast<char>(value >> (8 * k) & 0xFF);
        };
        std::string header(HeaderLength, '\0');
        Word year, month, day;
        DecodeDate(Date(), year, month, day);
        header[0] = 3;
        header[1] = static_cast<char>(year - 1900);
        header[2] = static_cast<char>(month);
        header[3] = static_cast<char>(day);
        put(header, 4, records, 4);
        put(header, 8, HeaderLength, 2);
        put(header, 10, Length, 2);
        for (unsigned c = 0; c < Fields; ++c) {
            const size_t at = 32 + 32 * static_cast<size_t>(c);
            const std::string name = std::to_string(c + 1);
            header.replace(at, name.size(), name);
            header[at + 11] = 'C';
            put(header, at + 12, 1 + FieldLength * c, 4);
            header[at + 16] = static_cast<char>(FieldLength);
            header[at + 23] = 1;
        }
        header.back() = 0x0D;
        f.Out = header;
        const std::string blank(Length, ' ');
        for (int r = 1; r <= RowCount; ++r) {
            const TRowTexts t = Row(r);
            std::string record = blank;
            const String* texts[] = {&t.Number, &t.Item, &t.Amount};
            for (size_t c = 0; c < 3; ++c) {
                const std::string text = AnsiFromUtf8(*texts[c]);
                record.replace(1 + FieldLength * 2 * c, text.size(), text);
            }
            f.Out += record;
            f.Block();
        }
        f.Out += '\x1A';
    });
}
BENCHMARK(BM_DbfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// A table row a line: the row's definition, each text RTF-encoded in its cell, a section a page
// (ended and opened by a paragraph of the least height), the page's size and margins.
void BM_RtfWriter(benchmark::State& state) {
    PlainBench(state, "hand.rtf", [](TPlainFile& f) {
        const std::string def = "\\trowd\\trrh-300\\trgaph15\\clvertalt\\cltxlrtb\\cellx2856\\clvmrg\\cltxlrtb\\cellx3007"
                                "\\clvertalt\\cltxlrtb\\cellx5866\\clvmrg\\cltxlrtb\\cellx6017\\clvertalt\\cltxlrtb\\cellx8876";
        const std::string cell = "\\ql{\\f0\\fs20\\cf2\\sb30\\li15\\fi0\\expnd0\\expndtw0\\sl-220\\slmult0 ";
        f.Out = "{\\rtf1\\ansi\r\n{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset0 MS Sans Serif;}}\r\n"
                "{\\colortbl;\\red255\\green255\\blue255;\\red0\\green0\\blue0;}\r\n";
        for (int r = 1; r <= RowCount; ++r) {
            const TRowTexts t = Row(r);
            f.Out += def + "\\pard\\intbl\r\n";
            for (const String* text : {&t.Number, &t.Item, &t.Amount})
                f.Out += cell + vrRTFEncode(Utf8ToWide(*text)) + (text != &t.Amount ? "\\cell}{\\fs20\\cell}" : "\\cell}");
            f.Out += "\\pard\\intbl{" + def + "\\row}\r\n";
            if (r % RowsPerPage == 0 && r < RowCount)
                f.Out += "\\pard\\plain\\fs1\\sl-1\\slmult0\\sect\r\n\\pgwsxn11926\\pghsxn16867\\marglsxn565"
                         "\\margrsxn565\\margtsxn565\\margbsxn565\r\n\\pard\\plain\\fs1\\sl-1\\slmult0\\par\r\n";
            f.Block();
        }
        f.Out += "\\pard\\plain\\fs1\\sl-1\\slmult0\\par\r\n}\r\n";
    });
}
BENCHMARK(BM_RtfWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// The workbook's header and style, a row element a line with its cells, the page breaks.
void BM_XmlWriter(benchmark::State& state) {
    PlainBench(state, "hand.xls", [](TPlainFile& f) {
        f.Out = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n<Workbook "
                "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"\n "
                "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n<Styles>\n<Style ss:ID=\"s0\">\n<Font "
                "ss:FontName=\"Arial\" ss:Size=\"10\" ss:Color=\"#000000\"/>\n</Style>\n</Styles>\n<Worksheet "
                "ss:Name=\"Page1\">\n<Table ss:ExpandedColumnCount=\"6\" ss:ExpandedRowCount=\"53000\">\n";
        for (int r = 1; r <= RowCount; ++r) {
            const TRowTexts t = Row(r);
            f.Out += "<Row ss:Height=\"14.53\">\n";
            int index = 1;
            for (const String* text : {&t.Number, &t.Item, &t.Amount}) {
                f.Out += "<Cell ss:Index=\"" + std::to_string(index) + "\" ss:StyleID=\"s0\" ><Data ss:Type=\"String\">";
                EscapeHtml(*text, f.Out);
                f.Out += "</Data></Cell>\n<Cell ss:Index=\"" + std::to_string(index + 1) + "\" />\n";
                index += 2;
            }
            f.Out += "</Row>\n";
            f.Block();
        }
        f.Out += "</Table>\n<WorksheetOptions xmlns=\"urn:schemas-microsoft-com:office:excel\">\n<PageBreaks>\n<RowBreaks>\n";
        for (int page = 1; page < PageCount; ++page)
            f.Out += "<RowBreak>\n<Row>" + std::to_string(page * (RowsPerPage + 1)) + "</Row>\n</RowBreak>\n";
        f.Out += "</RowBreaks>\n</PageBreaks>\n</WorksheetOptions>\n</Worksheet>\n</Workbook>\n";
    });
}
BENCHMARK(BM_XmlWriter)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- The first page as a picture ----

constexpr int PictureDpi = 192;

void PictureExport(benchmark::State& state, TvrCustomImageExport& filter, const char* name) {
    TPrepared& p = Prepared();
    filter.ImageDpi = PictureDpi;
    filter.JPEGQuality = 90;
    TPeakMemory memory;
    p.Export(filter, p.File(name), "1");
    state.counters["peak_MB"] = memory.AboveStartMB();
}

// The report is prepared and the picture's fonts are loaded before the timing.
template <class TFilter> void WarmPictureExport(benchmark::State& state, const char* name) {
    Prepared();
    auto filter = TvrCustomExportFilter::CreateNoRegister<TFilter>();
    PictureExport(state, *filter, name);
}

void BM_PreparedBmpExportPage(benchmark::State& state) {
    WarmPictureExport<TvrBMPExport>(state, "page.bmp");
    for (auto _ : state) {
        auto bmp = TvrCustomExportFilter::CreateNoRegister<TvrBMPExport>();
        PictureExport(state, *bmp, "page.bmp");
    }
}
BENCHMARK(BM_PreparedBmpExportPage)->Unit(benchmark::kMillisecond);

void BM_PreparedJpegExportPage(benchmark::State& state) {
    WarmPictureExport<TvrJPEGExport>(state, "page.jpg");
    for (auto _ : state) {
        auto jpeg = TvrCustomExportFilter::CreateNoRegister<TvrJPEGExport>();
        PictureExport(state, *jpeg, "page.jpg");
    }
}
BENCHMARK(BM_PreparedJpegExportPage)->Unit(benchmark::kMillisecond);

// Pillow saving the picture the BMP export drew (its file, read before timing).
std::string PillowSave(const char* format) {
    TPrepared& p = Prepared();
    const String drawn = p.File("pillow_source.bmp");
    if (!std::filesystem::exists(drawn.substr(0, drawn.size() - 4) + ".1.bmp")) {
        auto bmp = TvrCustomExportFilter::CreateNoRegister<TvrBMPExport>();
        bmp->ImageDpi = PictureDpi;
        p.Export(*bmp, drawn, "1");
    }
    return "import io, time\nfrom PIL import Image\nim = Image.open('" + drawn.substr(0, drawn.size() - 4) +
           ".1.bmp').convert('RGB')\nim.load()\nn = 10\nt = time.perf_counter()\nfor i in range(n):\n"
           "    with open('" + p.File("pillow.out") + "', 'wb') as f: im.save(f, '" + format + "'" +
           (std::string(format) == "JPEG" ? ", quality=90" : "") + ")\nprint((time.perf_counter() - t) / n)\n";
}

void BM_PillowBmpPage(benchmark::State& state) {
    codecbench::ReportPillow(state, PillowSave("BMP"));
}
BENCHMARK(BM_PillowBmpPage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PillowJpegPage(benchmark::State& state) {
    codecbench::ReportPillow(state, PillowSave("JPEG"));
}
BENCHMARK(BM_PillowJpegPage)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
