// Report pages: paper sizes from the table, orientation with rotating margins, columns, the width
// of bands, the background with its colour, picture and frame, and the data page's size.
#include "report/vrClassPage.h"
#include "ReportTextTools.h"
#include "WhiteBitmap.h"
#include "gui/Picture.h"
#include "report/vrClass.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ReportPage, DefaultsAreA4PortraitWithTenMillimetreMargins) {
    TvrReportPage p(nullptr);
    p.SetDefaults();
    EXPECT_EQ(p.PaperSize(), 9);
    // Sizes in millimetres become pixels at 3.77953 a millimetre, rounded to whole pixels: 210 mm
    // gives 793.7, so 794, and 297 mm gives 1122.5, so 1123.
    EXPECT_DOUBLE_EQ(static_cast<double>(p.Width()), 794);
    EXPECT_DOUBLE_EQ(static_cast<double>(p.Height()), 1123);
    EXPECT_EQ(p.LeftMargin, 10);
    EXPECT_EQ(p.NamePrefix, "Page");
}

TEST(ReportPage, LandscapeRotatesPaperAndMarginsAndBack) {
    TvrReportPage p(nullptr);
    p.SetDefaults();
    // Four different margins make the rotation visible. Turning to landscape moves top to left,
    // right to top, bottom to right and left to bottom, so 1, 2, 3, 4 (left, top, right, bottom)
    // become 2, 3, 4, 1. Turning back is the exact inverse, so the margins return to their old
    // sides.
    p.LeftMargin = 1;
    p.TopMargin = 2;
    p.RightMargin = 3;
    p.BottomMargin = 4;
    p.SetOrientation(poLandscape);
    EXPECT_EQ(p.PaperWidth(), 297);
    EXPECT_EQ(p.PaperHeight(), 210);
    EXPECT_EQ((std::vector<Extended>{p.LeftMargin, p.RightMargin, p.TopMargin, p.BottomMargin}),
              (std::vector<Extended>{2, 4, 3, 1}));
    EXPECT_DOUBLE_EQ(static_cast<double>(p.Width()), 1123);
    p.SetOrientation(poPortrait);
    EXPECT_EQ((std::vector<Extended>{p.LeftMargin, p.RightMargin, p.TopMargin, p.BottomMargin}),
              (std::vector<Extended>{1, 3, 2, 4}));
    // A paper code in landscape takes the table's size swapped.
    p.SetOrientation(poLandscape);
    p.SetPaperSize(11);
    EXPECT_EQ(p.PaperWidth(), 210);
    EXPECT_EQ(p.PaperHeight(), 148);
}

TEST(ReportPage, PaperSizesAndCustomSizes) {
    TvrReportPage p(nullptr);
    // Setting a side by hand turns the paper code into 256, the custom size, because the page no
    // longer matches an entry of the table. The width follows at once: 100 mm gives 377.95,
    // rounded to 378.
    p.SetPaperWidth(100);
    EXPECT_EQ(p.PaperSize(), 256);
    EXPECT_DOUBLE_EQ(static_cast<double>(p.Width()), 378);
    p.SetPaperSize(48); // not in the table: the size stays
    EXPECT_EQ(p.PaperWidth(), 100);
    Extended w = 0, h = 0;
    EXPECT_TRUE(PaperSizeFromTable(26, w, h));
    // The L suffix keeps the comparison in long double. 863.6 has no exact binary form, so a plain
    // double literal could differ from the table's value where long double is wider.
    EXPECT_EQ(w, 863.6L);
    EXPECT_FALSE(PaperSizeFromTable(49, w, h));
}

TEST(ReportPage, ColumnsDivideThePrintableWidth) {
    TvrReportPage p(nullptr);
    p.SetDefaults();
    p.SetColumns(3);
    // The printable width is 210 - 10 - 10 = 190 mm, and a third of it is 63.3333 mm. The
    // positions are texts in millimetres counted from the left margin: "0", then one column width.
    // Only the beginning of the second is compared, as its last digits depend on the precision of
    // the division.
    EXPECT_NEAR(static_cast<double>(p.ColumnWidth), 63.3333, 0.0001);
    ASSERT_EQ(p.ColumnPositions()->Count(), 3);
    EXPECT_EQ(p.ColumnPositions()->Strings(0), "0");
    EXPECT_EQ(p.ColumnPositions()->Strings(1).rfind("63.333", 0), 0u);
    // A count below one is raised to one, so a page never reports zero pages here.
    p.SetPageCount(0);
    EXPECT_EQ(p.PageCount(), 1);
}

TEST(ReportPage, BandsTakeThePrintableOrTheColumnWidth) {
    vrStartUp();
    TvrReport report(nullptr);
    auto* p = new TvrReportPage(&report);
    p->SetDefaults();
    auto* title = new TvrReportTitle(p);
    auto* data = new TvrMasterData(p);
    data->SetLeft(20);
    p->AlignChildren();
    // With one column both bands end at the right edge of the printable area. The title spans the
    // full 190 mm, about 718.1 pixels, while the data band starts 20 pixels in and is 20 pixels
    // narrower.
    EXPECT_NEAR(static_cast<double>(title->Width()), 190 * 3.77953, 1e-6);
    EXPECT_NEAR(static_cast<double>(data->Width()), 190 * 3.77953 - 20, 1e-6);
    p->SetColumns(2);
    p->AlignChildren();
    // With two columns the data band takes the width of one column, 190 / 2 = 95 mm, and its
    // earlier indent of 20 is no longer subtracted. The title still spans the whole printable
    // width.
    EXPECT_NEAR(static_cast<double>(data->Width()), 95 * 3.77953, 1e-6);
    EXPECT_NEAR(static_cast<double>(title->Width()), 190 * 3.77953, 1e-6);
    EXPECT_DOUBLE_EQ(static_cast<double>(p->Width()), 794);
    // The search goes by class and accepts descendants: asking for TvrDataBand finds the
    // TvrMasterData.
    EXPECT_EQ(p->FindBand(TvrDataBand::StaticClassInfo()), data);
}

namespace {

// The caller owns the bitmap. The tests pass get() of a temporary to SetGraphic, and that bitmap
// is deleted at the end of the statement, so they rely on the picture not holding on to the
// pointer.
std::unique_ptr<TBitmap> FilledBitmap(int w, int h, TColor color) {
    auto bmp = std::make_unique<TBitmap>(w, h);
    bmp->Canvas()->Brush()->SetColor(color);
    bmp->Canvas()->FillRect(TRect{0, 0, w, h});
    return bmp;
}

// The attributes of the first element of that name in a layout text.
String ElementText(const String& layout, const String& name) {
    // The blank after the name keeps a longer element name with the same beginning from matching,
    // and also means that an element without attributes is not found. The result runs from the
    // opening bracket up to, not including, the first closing one; a missing element gives an
    // empty text.
    const size_t start = layout.find("<" + name + " ");
    if (start == String::npos) return String();
    return layout.substr(start, layout.find('>', start) - start);
}

} // namespace

TEST(ReportPage, TheBackgroundIsStoredAsPictureColourAndFrame) {
    vrStartUp();
    TvrReport report(nullptr);
    auto* page = new TvrReportPage(&report);
    page->SetName("Page1");
    page->SetDefaults();
    // A page with default settings writes none of the background attributes, so their presence
    // later on comes from the changes made below.
    const String plain = ElementText(SaveReportText(report), "TvrReportPage");
    for (const char* name : {"BackPicture", "Color=", "Frame."})
        EXPECT_EQ(plain.find(name), String::npos) << name;

    page->BackPicture()->SetGraphic(FilledBitmap(4, 3, clRed).get());
    page->SetColor(clYellow);
    page->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftTop});
    page->Frame()->SetColor(clBlue);
    const String text = ElementText(SaveReportText(report), "TvrReportPage");
    // In the order the page declares them: picture, colour, frame.
    const size_t picture = text.find(" BackPicture.PropData=\""), color = text.find(" Color=\"65535\""),
                 frame = text.find(" Frame.Color=\"16711680\"");
    ASSERT_NE(picture, String::npos) << text;
    ASSERT_NE(color, String::npos) << text;
    ASSERT_NE(frame, String::npos) << text;
    // Colours are stored as decimal numbers with red in the lowest byte: yellow is 0x00FFFF,
    // 65535, and blue is 0xFF0000, 16711680. The frame sides are stored as a set of bits, where
    // left and top together give 1 + 4 = 5.
    EXPECT_LT(picture, color);
    EXPECT_LT(color, frame);
    EXPECT_NE(text.find(" Frame.Typ=\"5\""), String::npos) << text;

    TvrReport loaded(nullptr);
    LoadReportText(loaded, SaveReportText(report));
    auto* back = dynamic_cast<TvrReportPage*>(loaded.FindObject("Page1"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Color(), clYellow);
    // The page hands its colour on to the view that draws the background, so after loading both
    // must agree.
    EXPECT_EQ(back->BackPictureView()->Color(), clYellow);
    EXPECT_EQ(back->Frame()->TypBits(), 5);
    EXPECT_EQ(back->Frame()->Color(), clBlue);
    ASSERT_NE(back->BackPicture()->Graphic(), nullptr);
    EXPECT_EQ(back->BackPicture()->Width(), 4);
    EXPECT_EQ(back->BackPicture()->Height(), 3);
    EXPECT_FALSE(back->BackPictureView()->KeepAspectRatio);
}

TEST(ReportPage, TheBackgroundFillsThePrintableAreaUnlessHiddenOrNotPrintable) {
    // 60 x 40 mm with margins of 10 and 5 mm: the printable area is 40 x 30 mm.
    TvrReportPage page(nullptr);
    page.SetPaperWidth(60);
    page.SetPaperHeight(40);
    page.LeftMargin = page.RightMargin = 10;
    page.TopMargin = page.BottomMargin = 5;
    page.SetColor(clYellow);
    page.Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
    page.Frame()->SetColor(clBlue);
    // At 3.77953 pixels a millimetre the area starts at x = 10 + 38 = 48 and y = 10 + 19 = 29,
    // ends at x = 10 + 189 = 199, and is probed at y = 10 + 76 = 86. The whole page, about 227 x
    // 151 pixels plus the offset, fits the 300 x 200 bitmap.
    const int left = 10 + static_cast<int>(std::lround(10 * fr01cm)); // drawn at offset 10, 10
    const int top = 10 + static_cast<int>(std::lround(5 * fr01cm));
    const int right = 10 + static_cast<int>(std::lround(50 * fr01cm));
    const int middleY = 10 + static_cast<int>(std::lround(20 * fr01cm));
    struct TCase {
        bool visible, printable, printing, drawn;
    };
    // The rule behind the table: the background is drawn when it is visible and either printable
    // or not being printed. A hidden one stays away in both modes, while one that is not printable
    // is still seen on the screen.
    const TCase cases[] = {
        {true, true, false, true},  {true, true, true, true},    {true, false, false, true},
        {true, false, true, false}, {false, true, false, false}, {false, true, true, false},
    };
    for (const TCase& c : cases) {
        page.BackPictureVisible = c.visible;
        page.BackPicturePrintable = c.printable;
        page.InPrinting = c.printing;
        TWhiteBitmap bmp(300, 200);
        page.DrawBackground(bmp.Canvas(), 1, 1, 10, 10);
        const String what = String(c.visible ? "visible" : "hidden") + (c.printable ? " printable" : "") +
                            (c.printing ? " printing" : "");
        EXPECT_EQ(bmp.At(left + 30, middleY), c.drawn ? clYellow : clWhite) << what;
        EXPECT_EQ(bmp.At(left, middleY), c.drawn ? clBlue : clWhite) << what; // the frame's left side
        EXPECT_EQ(bmp.At(left - 5, middleY), clWhite) << what;                // the margin stays empty
        EXPECT_EQ(bmp.At(left + 30, top - 5), clWhite) << what;
        EXPECT_EQ(bmp.At(right + 5, middleY), clWhite) << what;
    }
    // The page was last drawn with InPrinting set, yet the background view does not keep that
    // state after the drawing.
    EXPECT_FALSE(page.BackPictureView()->InPrinting);

    // A picture is stretched over the whole area, without keeping its proportions.
    page.BackPictureVisible = true;
    page.InPrinting = false;
    // A square picture in an area of about 151 x 113 pixels would be 113 wide if it kept its
    // proportions. Finding red ten pixels from both the left and the right edge shows that it was
    // stretched instead.
    page.BackPicture()->SetGraphic(FilledBitmap(4, 4, clRed).get());
    TWhiteBitmap bmp(300, 200);
    page.DrawBackground(bmp.Canvas(), 1, 1, 10, 10);
    EXPECT_EQ(bmp.At(left + 10, middleY), clRed);
    EXPECT_EQ(bmp.At(right - 10, middleY), clRed);
    // At half scale the area is half as large.
    TWhiteBitmap half(300, 200);
    page.DrawBackground(half.Canvas(), 0.5, 0.5, 0, 0);
    // Half scale with no offset puts the area between x = 18.9 and 94.5. The probe at 18 + 5 = 23
    // lies inside it and the one at 94 + 5 = 99 just outside.
    EXPECT_EQ(half.At(static_cast<int>(10 * fr01cm / 2) + 5, static_cast<int>(20 * fr01cm / 2)), clRed);
    EXPECT_EQ(half.At(static_cast<int>(50 * fr01cm / 2) + 5, static_cast<int>(20 * fr01cm / 2)), clWhite);
}

TEST(ReportPage, ColumnsThatCannotDescribeThePageAreRefusedAtLoading) {
    vrStartUp();
    const String head = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?><TvrReport>"
                        "<TvrReportPage Name=\"Page1\" PaperWidth=\"210\" LeftMargin=\"10\" RightMargin=\"10\" ";
    struct Case {
        const char* Attributes;
        const char* Property; // named by the load error
    };
    // Each row breaks one limit: too many columns, a width that is negative or larger than the
    // paper's 210 mm, or a position that is off the paper or no number. The character codes 13 and
    // 10 part the positions into lines, so the first position is a good "0" and the second is the
    // bad one.
    const Case cases[] = {
        {"Columns=\"100000000\"", "Columns"},
        {"Columns=\"1001\"", "Columns"},
        {"Columns=\"2\" ColumnWidth=\"1e300\"", "ColumnWidth"},
        {"Columns=\"2\" ColumnWidth=\"-5\"", "ColumnWidth"},
        {"Columns=\"2\" ColumnWidth=\"211\"", "ColumnWidth"},
        {"Columns=\"2\" ColumnPositions.Text=\"0&#13;&#10;1e9\"", "ColumnPositions"},
        {"Columns=\"2\" ColumnPositions.Text=\"0&#13;&#10;-1\"", "ColumnPositions"},
        {"Columns=\"2\" ColumnPositions.Text=\"0&#13;&#10;nan\"", "ColumnPositions"},
        {"Columns=\"2\" ColumnPositions.Text=\"0&#13;&#10;abc\"", "ColumnPositions"},
    };
    for (const Case& c : cases) {
        TvrReport report(nullptr);
        // With simSilent the load returns and leaves what it refused in the error list, which the
        // checks below read.
        report.EngineOptions()->NewSilentMode = simSilent;
        LoadReportText(report, head + c.Attributes + "/></TvrReport>");
        auto* page = dynamic_cast<TvrReportPage*>(report.FindObject("Page1"));
        // A refused attribute does not stop the load: the page is still created, one error names
        // the property, and the values left on the page stay within the limits.
        ASSERT_NE(page, nullptr) << c.Attributes;
        ASSERT_EQ(report.ErrorList()->Count(), 1) << c.Attributes;
        EXPECT_NE(report.ErrorList()->Text().find(c.Property), String::npos) << report.ErrorList()->Text();
        EXPECT_LE(page->Columns(), vrMaxPageColumns);
        EXPECT_LE(page->ColumnPositions()->Count(), vrMaxPageColumns);
        EXPECT_LE(page->ColumnWidth, page->PaperWidth());
    }
    // What does describe the page still loads: the most columns, and positions inside the paper.
    TvrReport report(nullptr);
    // The second position is written with a decimal comma and is still read as 95.5, so layouts
    // from either notation load.
    LoadReportText(report, head + "Columns=\"2\" ColumnPositions.Text=\"0&#13;&#10;95,5\"/></TvrReport>");
    EXPECT_EQ(report.ErrorList()->Count(), 0) << report.ErrorList()->Text();
    TvrReportPage page(nullptr);
    page.SetDefaults();
    page.SetColumns(vrMaxPageColumns);
    EXPECT_EQ(page.ColumnPositions()->Count(), vrMaxPageColumns);
    // The limit itself is accepted and one more throws. The setter refuses before it changes
    // anything, so the old count stays.
    EXPECT_THROW(page.SetColumns(vrMaxPageColumns + 1), EPropertyError);
    EXPECT_EQ(page.Columns(), vrMaxPageColumns);
}
