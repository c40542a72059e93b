// The picture exports: sizes at a resolution, the one tall picture and its cap, cropping, file
// names, non-printable objects, JPEG quality, refused resolutions; pictures read by Pillow; a
// picture object linked to a picture file of each kind the library reads, on the exported page.
#include "ExportFixture.h"
#include "PythonScripts.h"

#include "gui/Bitmap.h"
#include "report/export/vrExportImage.h"
#include "report/vrClassMemo.h"
#include "rtl/Streams.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

namespace {

// Pillow's view of a picture: "width height extrema", plus the extra text of the script.
String Pillow(const String& file, const String& extra = String()) {
    // The extra text is joined onto a one-line Python script, so it has to begin with a semicolon,
    // as the JPEG quality test's does. A script that ends with an exit code other than 0 fails the
    // test and shows the captured output. Trimming drops the line end that print adds.
    String out;
    const String script = "from PIL import Image; im = Image.open('" + file +
                          "'); print(im.size[0], im.size[1], im.convert('L').getextrema())" + extra;
    EXPECT_EQ(pyscripts::Run(script, {}, &out), 0) << out;
    return Trim(out);
}

// Cuts the text before its second space: "201 61 (0, 255)" becomes "201 61", the form the size
// tests compare with.
String Size(const String& file) {
    const String text = Pillow(file);
    const auto second = text.find(' ', text.find(' ') + 1);
    return text.substr(0, second);
}

template <class T> std::unique_ptr<T> New() {
    return TvrCustomExportFilter::CreateNoRegister<T>();
}

// The pixels of the picture that are the colour.
int PixelsOfColour(const TBitmap& picture, TColor colour) {
    int n = 0;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.Pixel(x, y) == colour) ++n;
    return n;
}

} // namespace

TEST(vrImageExport, ResolutionScalesThePage) {
    THandPages pages;
    TvrReportPage* page = pages.AddGridPage("P", 2, 2);
    auto bmp = New<TvrBMPExport>();
    bmp->ImageDpi = 192;
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*bmp, dir.File("x.bmp")));
    // The default is 96 dots per inch, so 192 doubles the page. The doubling comes before the
    // rounding: a width of 793.7 gives 1587, while rounding first would give 1588.
    const long w = std::lround(page->Width() * 2), h = std::lround(page->Height() * 2);
    EXPECT_EQ(Size(dir.File("x.1.bmp")), std::to_string(w) + " " + std::to_string(h));
    // With a file per page, only the numbered name may appear, not the name as it was given.
    EXPECT_FALSE(std::filesystem::exists(dir.File("x.bmp")));
}

TEST(vrImageExport, PagesGetNumberedFilesAndFormats) {
    const struct {
        const char* Name;
        std::unique_ptr<TvrCustomImageExport> Filter;
        const char* First;
        const char* Second;
    } cases[] = {
        {"BMP", New<TvrBMPExport>(), "x.1.bmp", "x.2.bmp"},
        {"JPEG", New<TvrJPEGExport>(), "x.1.jpg", "x.2.jpg"},
        {"GIF", New<TvrGIFExport>(), "x.1.gif", "x.2.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THandPages pages;
        pages.AddGridPage("P1", 1, 1);
        pages.AddGridPage("P2", 1, 1);
        TempDir dir;
        // Every filter is given a name ending in .bmp; the names expected below show that the
        // filter's own extension takes its place.
        ASSERT_TRUE(pages.Drive(*c.Filter, dir.File("x.bmp")));
        for (const char* name : {c.First, c.Second}) {
            ASSERT_TRUE(std::filesystem::exists(dir.File(name))) << name;
            // Black text on white: the darkest pixel is dark, the lightest white.
            const String text = Pillow(dir.File(name));
            // The extrema print as (lowest, highest), so this matches a lightest pixel of 255
            // whatever the darkest one is.
            EXPECT_NE(text.find(", 255)"), String::npos) << text;
        }
    }
}

TEST(vrImageExport, OneTallPictureIsAsTallAsTheChosenPagesAndCapped) {
    for (const int count : {2, 30}) {
        SCOPED_TRACE(count);
        THandPages pages;
        pages.Report.EngineOptions()->NewSilentMode = simSilent;
        TvrReportPage* page = nullptr;
        // The pages are made alike, so the last one kept here gives the size of each.
        for (int i = 0; i < count; ++i) page = pages.AddGridPage("P" + IntToStr(i), 1, 1);
        auto bmp = New<TvrBMPExport>();
        bmp->SeparateFiles = false;
        TempDir dir;
        ASSERT_TRUE(pages.Drive(*bmp, dir.File("x.bmp")));
        const long w = std::lround(page->Width()), h = std::lround(page->Height());
        // Two pages stay below the cap and thirty go beyond it. The message expected for thirty
        // names pages 27 to 30, which fits a page height of 1112 to 1153 pixels: 26 such pages fit
        // into 30000 and the 27th does not. Another default page size would change those numbers.
        const long tall = std::min<long>(h * count, 30000);
        EXPECT_EQ(Size(dir.File("x.bmp")), std::to_string(w) + " " + std::to_string(tall));
        const String errors = pages.Report.ErrorList()->Text();
        if (count == 30) {
            EXPECT_NE(errors.find("pages cut: 27, 28, 29, 30"), String::npos) << errors;
        } else {
            EXPECT_EQ(errors, "");
        }
    }
}

TEST(vrImageExport, CroppingKeepsTheDrawnObjects) {
    const struct {
        const char* Name;
        std::vector<TTextSpec> Texts;
        bool Printable;
        const char* Expected; // empty: the whole page
    } cases[] = {
        {"one object", {{100, 200, 200, 60, "x"}}, true, "201 61"},
        {"nothing drawn keeps the page", {}, true, ""},
        {"a non-printable object is not drawn", {{100, 200, 200, 60, "x"}}, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        THandPages pages;
        TvrReportPage* page = pages.AddPage("P", c.Texts);
        for (TvrMemoView* memo : pages.Texts) {
            // With all four sides framed, the object is drawn right up to its edges. The expected
            // 201 by 61 is its 200 by 60 and one more pixel each way.
            memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            memo->Printable = c.Printable;
        }
        auto bmp = New<TvrBMPExport>();
        bmp->CropImages = true;
        // Switched on for every case: even so, the non-printable object stays out of the picture.
        // Nothing is drawn then, so there is nothing to crop to and the page keeps its full size,
        // as it does without objects.
        bmp->ExportNotPrintable = true;
        TempDir dir;
        ASSERT_TRUE(pages.Drive(*bmp, dir.File("x.bmp")));
        const String expected = *c.Expected ? String(c.Expected)
                                            : std::to_string(std::lround(page->Width())) + " " +
                                                  std::to_string(std::lround(page->Height()));
        EXPECT_EQ(Size(dir.File("x.1.bmp")), expected);
        if (!c.Printable) {
            // Lowest and highest both 255 mean that every pixel is white, so the object left no
            // trace.
            EXPECT_NE(Pillow(dir.File("x.1.bmp")).find("(255, 255)"), String::npos);
        }
    }
}

TEST(vrImageExport, JpegQualityReadsBack) {
    THandPages pages;
    pages.AddGridPage("P", 3, 3);
    auto jpeg = New<TvrJPEGExport>();
    // The value has to differ from the default of 90, or a filter that ignored the property would
    // pass as well.
    jpeg->JPEGQuality = 50;
    TempDir dir;
    ASSERT_TRUE(pages.Drive(*jpeg, dir.File("x.jpg")));
    // Pillow saving at quality 50 uses the same standard quantization tables.
    const String out = Pillow(dir.File("x.1.jpg"), "; im.save('" + dir.File("p.jpg") +
                                                       "', quality=50); print(Image.open('" + dir.File("p.jpg") +
                                                       "').quantization == im.quantization)");
    EXPECT_NE(out.find("True"), String::npos) << out;
}

TEST(vrImageExport, ResolutionOfZeroOrLessIsRefused) {
    for (const int dpi : {0, -96}) {
        THandPages pages;
        pages.AddGridPage("P", 1, 1);
        auto bmp = New<TvrBMPExport>();
        bmp->ImageDpi = dpi;
        TempDir dir;
        // The refusal is an exception that comes out of the export run itself; setting the
        // property above is accepted.
        EXPECT_THROW(pages.Drive(*bmp, dir.File("x.bmp")), EConvertError) << dpi;
    }
}

TEST(vrImageExport, Defaults) {
    auto bmp = New<TvrBMPExport>();
    auto jpeg = New<TvrJPEGExport>();
    auto gif = New<TvrGIFExport>();
    EXPECT_EQ(bmp->GetDescription(), "BMP 图");
    EXPECT_EQ(jpeg->GetDescription(), "JPEG 图");
    EXPECT_EQ(gif->GetDescription(), "Gif 图像");
    EXPECT_EQ(jpeg->DefaultExtension, ".jpg");
    EXPECT_EQ(gif->FilterDescription, "Gif file (*.gif)|*.gif");
    EXPECT_EQ(jpeg->JPEGQuality, 90);
    EXPECT_EQ(bmp->ImageDpi, 96);
    EXPECT_TRUE(bmp->SeparateFiles);
    // The quality belongs to the JPEG filter's class alone: moved to a base class shared with the
    // BMP filter, it would be found there too and the next check would fail.
    EXPECT_NE(TvrJPEGExport::StaticClassInfo().FindProperty("JPEGQuality"), nullptr);
    EXPECT_EQ(TvrBMPExport::StaticClassInfo().FindProperty("JPEGQuality"), nullptr);
}

// A picture object whose file link names a picture file: the report prepares, and the exported
// page shows the picture, for each kind of picture file the library reads.
TEST(vrImageExport, ALinkedPictureFileShowsOnTheExportedPage) {
    TempDir dir;
    TBitmap red(24, 24);
    red.Canvas()->Brush()->SetColor(clRed);
    red.Canvas()->FillRect(TRect(0, 0, 24, 24));
    const struct {
        const char* File;
        std::function<void(const String&)> Write;
    } kinds[] = {
        {"red.gif",
         [&](const String& file) {
             // The stream lives only as long as this function, so the file is closed before the
             // report opens it.
             TFileStream out(file, fmCreate);
             WriteGif(out, red);
         }},
        {"red.bmp", [&](const String& file) { red.SaveToFile(file); }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.File);
        kind.Write(dir.File(kind.File));
        TExportReport made;
        auto* page = new TvrReportPage(&made.Report);
        page->SetName("Page1");
        page->SetDefaults();
        auto* band = new TvrReportTitle(page);
        band->SetName("Title1");
        band->SetBounds(0, 0, 718, 200);
        auto* picture = new TvrPictureView(band);
        picture->SetName("Picture1");
        // Four times the picture's 24 pixels each way, and inside the band, whose height of 200
        // leaves room below the object's bottom at 196.
        picture->SetBounds(100, 100, 96, 96);
        picture->FileLink = dir.File(kind.File);
        try {
            made.Prepare();
        } catch (const std::exception& e) {
            // A failure to prepare is recorded and the loop goes on, so one unreadable kind does
            // not hide the result of the next. The assertion on the export below ends the whole
            // test instead.
            ADD_FAILURE() << "the report was not prepared: " << e.what();
            continue;
        }
        auto bmp = New<TvrBMPExport>();
        ASSERT_TRUE(ExportWithoutDialog(made.Report, *bmp, dir.File("page.bmp")));
        // The count asked for is 8100 of the object's 9216 pixels, which leaves 1116 for edge
        // pixels that are not exactly red.
        TBitmap exported;
        exported.LoadFromFile(dir.File("page.1.bmp"));
        // The 24-pixel picture stretched over the object's 96 × 96.
        EXPECT_GE(PixelsOfColour(exported, clRed), 90 * 90);
    }
}
