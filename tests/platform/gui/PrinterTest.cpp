#include "GuiTestSupport.h"

#include "gui/Printers.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

String ReadFile(const String& name) {
    std::ifstream f(name, std::ios::binary);
    return String(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int PdfPageCount(const String& pdf) {
    static const std::regex page("/Type\\s*/Page(?![a-zA-Z])");
    return static_cast<int>(
        std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

// Selects the PDF printer of the program's printer object.
TPrinter* PdfPrinter() {
    TPrinter* p = Printer();
    const auto& names = p->Printers();
    auto it = std::find(names.begin(), names.end(), String(TPrinter::PdfPrinterName));
    p->SetPrinterIndex(static_cast<int>(it - names.begin()));
    p->SetOrientation(poPortrait);
    p->SetPaper(DMPAPER_A4);
    p->SetResolution(600);
    return p;
}

} // namespace

TEST(Printer, ThePdfPrinterIsAlwaysThere) {
    TPrinter* p = Printer();
    const auto& names = p->Printers();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.back(), TPrinter::PdfPrinterName);
    if (names.size() == 1) {
        EXPECT_EQ(p->DefaultPrinterName(), TPrinter::PdfPrinterName);
        EXPECT_EQ(p->PrinterIndex(), 0);
    }
    EXPECT_THROW(p->SetPrinterIndex(static_cast<int>(names.size())), EPrinter);
    EXPECT_THROW(p->NewPage(), EPrinter);
    EXPECT_THROW(p->EndDoc(), EPrinter);
}

TEST(Printer, PageMetricsFollowPaperOrientationAndResolution) {
    TPrinter* p = PdfPrinter();
    EXPECT_EQ(p->PageWidth(), 4961); // A4 at 600 dots per inch
    EXPECT_EQ(p->PageHeight(), 7016);
    EXPECT_EQ(p->PaperWidth(), 4961);
    EXPECT_EQ(p->OffsetX(), 0);
    TCanvas* c = p->Canvas();
    EXPECT_EQ(c->GetDeviceCaps(LOGPIXELSX), 600);
    EXPECT_EQ(c->GetDeviceCaps(HORZRES), 4961);
    EXPECT_EQ(c->GetDeviceCaps(PHYSICALHEIGHT), 7016);
    EXPECT_EQ(c->GetDeviceCaps(TECHNOLOGY), DT_RASPRINTER);
    EXPECT_EQ(c->Font()->PixelsPerInch(), 600);
    p->SetOrientation(poLandscape);
    EXPECT_EQ(p->PageWidth(), 7016);
    EXPECT_EQ(p->PageHeight(), 4961);
    p->SetOrientation(poPortrait);
    EXPECT_TRUE(p->SetPaper(DMPAPER_LETTER));
    EXPECT_EQ(p->PageWidth(), 5100);
    EXPECT_EQ(p->PageHeight(), 6600);
    p->SetCustomPaper(100, 50);
    EXPECT_EQ(p->Paper(), DMPAPER_USER);
    EXPECT_EQ(p->PageWidth(), 2362);
    EXPECT_FALSE(p->SetPaper(4000));
    p->SetResolution(300);
    EXPECT_EQ(p->PageWidth(), 1181);
    p->SetPaper(DMPAPER_A4);
    p->SetResolution(600);
}

TEST(Printer, AThreePageDocumentIsAPdfOfThreePages) {
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    String file = dir.File("three.pdf");
    p->SetOutputFile(file);
    p->SetTitle("收费明细");
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) p->NewPage();
        EXPECT_EQ(p->PageNumber(), page);
        TCanvas* c = p->Canvas();
        c->Font()->SetName("宋体");
        c->Font()->SetSize(12);
        c->TextOut(600, 600, "第 " + std::to_string(page) + " 页");
        c->Pen()->SetWidth(5);
        c->Rectangle(500, 500, 4400, 6500);
    }
    p->EndDoc();
    EXPECT_FALSE(p->Printing());
    EXPECT_EQ(p->LastOutputFile(), file);
    String pdf = ReadFile(file);
    ASSERT_GT(pdf.size(), 100u);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("%%EOF"), String::npos);
    EXPECT_EQ(PdfPageCount(pdf), 3);
    EXPECT_NE(pdf.find("WenQuanYi"), String::npos); // the Chinese text's font is embedded
    EXPECT_NE(pdf.find("/MediaBox [0 0 595"), String::npos);
    p->SetOutputFile("");
}

TEST(Printer, TextAtGivenAdvancesIsOneTextItemForEachFace) {
    // Forty characters at given advances, as the report library draws its lines: one text item
    // of the page's content for the Latin stretch and one for the Chinese, not one per character.
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    const String file = dir.File("advances.pdf");
    p->SetOutputFile(file);
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(10);
    const WideString text = u"Receipt 2026-12-11 No.0042 物业管理费合计金额";
    const std::vector<int> dx(text.size(), 90);
    c->ExtTextOut(600, 600, 0, nullptr, text, dx.data());
    p->EndDoc();
    p->SetOutputFile("");
    // The page's content inflated and its text objects counted; the text reads back.
    bool ok = false;
    const String out = RunPython("import re, subprocess, zlib\n"
                                 "d = open('" + file + "', 'rb').read()\n"
                                 "n = 0\n"
                                 "for m in re.finditer(rb'stream\\r?\\n', d):\n"
                                 "    e = d.find(b'endstream', m.end())\n"
                                 "    try:\n"
                                 "        n += len(re.findall(rb'\\bBT\\b', zlib.decompress(d[m.end():e])))\n"
                                 "    except zlib.error:\n"
                                 "        pass\n"
                                 "text = subprocess.run(['pdftotext', '" + file + "', '-'], capture_output=True).stdout\n"
                                 "print(n, ''.join(text.decode().split()))\n",
                                 ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out.substr(0, 2), "2 ") << out;
    EXPECT_NE(out.find("No.0042"), String::npos) << out;
    EXPECT_NE(out.find("物业管理费"), String::npos) << out;
}

TEST(Printer, AnAbortedDocumentLeavesNoFile) {
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    String file = dir.File("aborted.pdf");
    p->SetOutputFile(file);
    p->BeginDoc();
    p->Canvas()->TextOut(10, 10, "x");
    p->Abort();
    EXPECT_TRUE(p->Aborted());
    EXPECT_FALSE(p->Printing());
    EXPECT_FALSE(std::filesystem::exists(file));
    p->SetOutputFile("");
}

TEST(Printer, RawOutputToAFileHoldsExactlyTheBytesSent) {
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    String file = dir.File("raw.prn");
    p->SetOutputFile(file);
    std::string first("\x1B@\x1B\x45Receipt\r\n", 13);
    std::string second("\0\xFF\x0C", 3);
    p->BeginRawDoc();
    p->WriteRaw(first);
    p->WriteRaw(second);
    p->WriteRaw("", 0);
    p->EndRawDoc();
    EXPECT_EQ(ReadFile(file), first + second);
    EXPECT_EQ(p->LastOutputFile(), file);
    EXPECT_THROW(p->WriteRaw(first), EPrinter);
    p->SetOutputFile("");
}

namespace {

// A grey picture read from a binary PGM file ("P5"); empty when the file is not one.
struct TGreyPage {
    int Width = 0, Height = 0;
    std::vector<unsigned char> Pixels;
    unsigned char At(int x, int y) const { return Pixels[static_cast<size_t>(y) * Width + x]; }
    // Pixels darker than paper in [left, right) x [top, bottom), clamped to the page.
    int Ink(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = std::max(0, top); y < std::min(Height, bottom); ++y)
            for (int x = std::max(0, left); x < std::min(Width, right); ++x)
                n += At(x, y) < 200;
        return n;
    }
};

TGreyPage ReadGreyPage(const String& file) {
    TGreyPage page;
    std::ifstream f(file, std::ios::binary);
    String magic;
    int maxValue = 0;
    f >> magic >> page.Width >> page.Height >> maxValue;
    f.get();
    if (magic != "P5" || maxValue != 255 || page.Width <= 0 || page.Height <= 0) return {};
    page.Pixels.resize(static_cast<size_t>(page.Width) * page.Height);
    f.read(reinterpret_cast<char*>(page.Pixels.data()), static_cast<std::streamsize>(page.Pixels.size()));
    return f ? page : TGreyPage{};
}

} // namespace

TEST(Printer, ClippedTextsKeepToTheirRectanglesOnThePage) {
    // Texts written with ETO_CLIPPED into rectangles they fit and rectangles they overrun, each
    // once more without a clip 4000 dots lower. Rendered at 150 dpi (4 dots a pixel): a text
    // inside its rectangle prints exactly as the unclipped one; an overrunning one inks nothing
    // outside its rectangle and, inside it, exactly what the unclipped one inks there. Only the
    // overrunning texts need a clip in the page's content.
    ASSERT_EQ(std::system("command -v pdftoppm >/dev/null"), 0) << "poppler-utils are not installed";
    struct {
        const char* Font;
        bool Italic;
        WideString Text;
        TRect Box; // in printer dots; the text starts at its top left
        bool Overruns;
    } cases[] = {
        {"Arial", false, u"R1234C2 inside", {400, 400, 2400, 520}, false},
        {"Arial", false, u"Cut at the right edge", {400, 700, 900, 820}, true},
        {"Arial", false, u"Cut at the bottom", {400, 1000, 2400, 1040}, true},
        {"Arial", false, u"gjpqy descenders", {400, 1300, 2400, 1420}, false},
        {"Arial", true, u"ffff italic", {400, 1600, 690, 1720}, false},
        {"Arial", true, u"ffff italic cut", {400, 2500, 640, 2620}, true},
        {"宋体", false, u"物业管理费 inside", {400, 1900, 2400, 2020}, false},
        {"宋体", false, u"物业管理费合计金额", {400, 2200, 700, 2320}, true},
        {"Times New Roman", true, u"Wf overhang", {3000, 400, 3300, 520}, true},
        {"Times New Roman", false, u"Tall ÅÊ", {3000, 700, 4000, 820}, false},
        {"Times New Roman", false, u"Tall ÅÊ cut", {3000, 1000, 4000, 1024}, true},
        // Right edges at the end of the texts' advances (set below): the ink ends inside.
        {"Arial", false, u"R9999C10", {3000, 1300, 0, 1420}, false},
        {"宋体", false, u"第 9 页", {3000, 1600, 0, 1720}, false},
    };
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    const String file = dir.File("clips.pdf");
    p->SetOutputFile(file);
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    int overrunning = 0;
    for (auto& k : cases) {
        c->Font()->SetName(k.Font);
        c->Font()->SetSize(10);
        c->Font()->SetStyle(k.Italic ? TFontStyles{fsItalic} : TFontStyles{});
        if (k.Box.Right == 0) k.Box.Right = k.Box.Left + c->TextExtent(k.Text).cx;
        c->ExtTextOut(k.Box.Left, k.Box.Top, ETO_CLIPPED, &k.Box, k.Text);
        c->ExtTextOut(k.Box.Left, k.Box.Top + 4000, 0, nullptr, k.Text);
        overrunning += k.Overruns;
    }
    p->EndDoc();
    p->SetOutputFile("");
    ASSERT_EQ(std::system(("pdftoppm -r 150 -f 1 -l 1 -gray -singlefile '" + file + "' '" + dir.File("clips") + "'")
                              .c_str()),
              0);
    const TGreyPage page = ReadGreyPage(dir.File("clips.pgm"));
    ASSERT_GT(page.Width, 0);
    for (const auto& k : cases) {
        const String name = WideToUtf8(k.Text);
        // In page pixels: the rectangle, and around it the area the text could reach.
        const int left = k.Box.Left / 4, top = k.Box.Top / 4, right = k.Box.Right / 4, bottom = k.Box.Bottom / 4;
        int inkInside = 0, inkOutside = 0, differing = 0;
        for (int y = top - 30; y < bottom + 30; ++y)
            for (int x = left - 30; x < std::min(left + 500, page.Width); ++x) {
                const unsigned char clipped = page.At(x, y), free = page.At(x, y + 1000);
                if (x >= left && x < right && y >= top && y < bottom) {
                    inkInside += clipped < 200;
                    differing += clipped != free;
                } else if (x < left - 1 || x > right || y < top - 1 || y > bottom) {
                    // (the pixels along the rectangle may take a shade of an edge cut through)
                    inkOutside += clipped != 255;
                }
            }
        EXPECT_GT(inkInside, 30) << name;
        EXPECT_EQ(inkOutside, 0) << name;
        EXPECT_EQ(differing, 0) << name;
    }
    // The clips the page's content holds.
    bool ok = false;
    const String out = RunPython("import re, zlib\n"
                                 "d = open('" + file + "', 'rb').read()\n"
                                 "n = 0\n"
                                 "for m in re.finditer(rb'stream\\r?\\n', d):\n"
                                 "    e = d.find(b'endstream', m.end())\n"
                                 "    try:\n"
                                 "        n += len(re.findall(rb'\\bW\\*? n\\b', zlib.decompress(d[m.end():e])))\n"
                                 "    except zlib.error:\n"
                                 "        pass\n"
                                 "print(n)\n",
                                 ok);
    ASSERT_TRUE(ok) << out;
    EXPECT_EQ(out, std::to_string(overrunning));
}

TEST(Printer, TextsPrintAsTheToolkitLaysThemOut) {
    // A text the font's faces draw goes onto the page as runs of glyphs at the font's advances;
    // one with a character no face has (U+E000) is laid out by the toolkit. Rendered at 150 dpi,
    // the part before that character must ink exactly the same pixels in both.
    ASSERT_EQ(std::system("command -v pdftoppm >/dev/null"), 0) << "poppler-utils are not installed";
    const struct {
        const char* Font;
        TFontStyles Style;
        WideString Text;
    } cases[] = {
        {"Arial", {}, u"R1234C2 fee 12.50 gjq"},
        {"Arial", {fsBold}, u"Column 10 (bold)"},
        {"Times New Roman", {fsItalic}, u"Wf italic AVA"},
        {"宋体", {}, u"物业管理费 A-12 ￥3.00"},
        {"宋体", {fsBold}, u"第 1 页，共 3 页"},
        {"Courier New", {}, u"[Line# #n%2.2f]"},
    };
    TTempDir dir;
    TPrinter* p = PdfPrinter();
    const String file = dir.File("layout.pdf");
    p->SetOutputFile(file);
    p->BeginDoc();
    TCanvas* c = p->Canvas();
    c->SetBkMode(TRANSPARENT);
    std::vector<int> widths;
    int top = 400;
    for (const auto& k : cases) {
        c->Font()->SetName(k.Font);
        c->Font()->SetSize(10);
        c->Font()->SetStyle(k.Style);
        c->TextOut(400, top, k.Text);
        c->TextOut(400, top + 4000, k.Text + u"\uE000");
        widths.push_back(c->TextExtent(k.Text).cx);
        top += 400;
    }
    p->EndDoc();
    p->SetOutputFile("");
    ASSERT_EQ(std::system(("pdftoppm -r 150 -f 1 -l 1 -gray -singlefile '" + file + "' '" + dir.File("layout") + "'")
                              .c_str()),
              0);
    const TGreyPage page = ReadGreyPage(dir.File("layout.pgm"));
    ASSERT_GT(page.Width, 0);
    top = 400;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const String name = WideToUtf8(cases[i].Text);
        const int right = (400 + widths[i]) / 4 - 2; // short of where U+E000 begins
        int ink = 0, differing = 0;
        for (int y = top / 4 - 20; y < top / 4 + 60; ++y)
            for (int x = 90; x < right; ++x) {
                ink += page.At(x, y) < 200;
                differing += page.At(x, y) != page.At(x, y + 1000);
            }
        EXPECT_GT(ink, 100) << name;
        EXPECT_EQ(differing, 0) << name;
        top += 400;
    }
}
