// The cell matrix: the edge cases of placing objects and preparing the grid, one table.
#include "ExportFixture.h"

#include "gui/Bitmap.h"
#include "gui/Metafile.h"
#include "report/export/vrExportFile.h"
#include "report/export/vrExportMatrix.h"
#include "report/export/vrExportMatrixInline.h"
#include "report/export/vrExportMatrixStore.h"
#include "report/vrClassDialogPage.h"
#include "report/vrXMLSerializer.h"
#include "rtl/CodePage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

// An object's place in cells as ReadCell tells it.
struct TPlacement {
    Integer Col, Row, ColSpan, RowSpan;
    bool operator==(const TPlacement&) const = default;
};
TPlacement Placement(const TvrIEMatrix& m, Integer index) {
    TvrIEMCell cell;
    EXPECT_TRUE(m.ReadCell(index, cell)) << index;
    return {cell.Col, cell.Row, cell.ColSpan, cell.RowSpan};
}

// The record of the object at a cell (nullptr: an empty cell).
TvrIEMObject* ObjectAt(const TvrIEMatrix& m, Integer col, Integer row) {
    return m.ObjectByIndex(m.CellAt(col, row));
}

// A line as ReadCell gives it, as its characters: a byte each when narrow, else UTF-16 units (not
// aligned).
WideString LineOfChars(const unsigned char* chars, size_t length, bool narrow) {
    WideString line(length, u'\0');
    if (narrow)
        for (size_t k = 0; k < length; ++k) line[k] = chars[k];
    else
        std::memcpy(line.data(), chars, length * sizeof(char16_t));
    return line;
}

struct TMatrixCase {
    const char* Name;
    std::function<void(TvrIEMatrix& m, TLooseObjects& objects)> Fill;
    std::function<void(TvrIEMatrix& m)> Check;
};

std::vector<Extended> Rows(const TvrIEMatrix& m) {
    std::vector<Extended> v;
    for (Integer i = 0; i < m.RowCount; ++i)
        v.push_back(m.RowPos(i));
    return v;
}

TvrFrameTypes AllSides() {
    return TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom};
}

const TMatrixCase MatrixCases[] = {
    {"edges 0.3 apart merge at tolerance 0.5, the later one surviving",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.MergeTolerance = 0.5;
         m.AddObject(o.Memo(10, 0, 50, 20));
         m.AddObject(o.Memo(10.3L, 20, 49.7L, 20));
     },
     [](TvrIEMatrix& m) {
         ASSERT_EQ(m.ColumnCount, 2);
         EXPECT_DOUBLE_EQ(static_cast<double>(m.ColumnPos(0)), 10.3);
         EXPECT_DOUBLE_EQ(static_cast<double>(m.ColumnPos(1)), 60);
     }},
    {"a left edge at zero of either sign is one column edge",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(0, 0, 50, 20));
         m.AddObject(o.Memo(-0.0L, 20, 50, 20));
         m.AddObject(o.Memo(0, 40, 50, 20));
     },
     [](TvrIEMatrix& m) {
         ASSERT_EQ(m.ColumnCount, 2);
         EXPECT_EQ(m.ColumnPos(0), 0);
         EXPECT_EQ(m.ColumnPos(1), 50);
     }},
    {"edges 0.3 apart stay two at tolerance 0",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(10, 0, 50, 20));
         m.AddObject(o.Memo(10.3L, 20, 49.7L, 20));
     },
     [](TvrIEMatrix& m) { EXPECT_EQ(m.ColumnCount, 3); }},
    {"a 1200-unit row gap is cut at 562.784 and 1125.568",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.MaxRowHeight = 562.784L;
         m.AddObject(o.Memo(0, 0, 50, 1200));
     },
     [](TvrIEMatrix& m) {
         ASSERT_EQ(m.RowCount, 4);
         EXPECT_NEAR(static_cast<double>(m.RowPos(1)), 562.784, 1e-9);
         EXPECT_NEAR(static_cast<double>(m.RowPos(2)), 1125.568, 1e-9);
         EXPECT_EQ(m.RowPos(3), 1200);
         EXPECT_EQ(Placement(m, 0).RowSpan, 3);
     }},
    {"equal looks share a style, another format makes a second",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(0, 0, 50, 20));
         m.AddObject(o.Memo(50, 0, 50, 20));
         TvrMemoView* other = o.Memo(100, 0, 50, 20);
         other->DisplayFormat()->SetFormatStr("%2.2f");
         m.AddObject(other);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.StyleCount(), 2);
         EXPECT_EQ(m.ObjectByIndex(0)->StyleNo, m.ObjectByIndex(1)->StyleNo);
         EXPECT_NE(m.ObjectByIndex(0)->StyleNo, m.ObjectByIndex(2)->StyleNo);
     }},
    {"a picture partly covered is cut; the first fragment keeps the bitmap and the outer sides",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         auto* ellipse = o.Add<TvrShapeView>(0, 0, 90, 90);
         ellipse->Shape = skEllipse;
         ellipse->Frame()->SetTyp(AllSides());
         m.AddObject(ellipse);
         m.AddObject(o.Memo(60, 0, 60, 30, "on top"));
     },
     [](TvrIEMatrix& m) {
         ASSERT_EQ(m.ObjectCount(), 4);
         TvrIEMObject* first = ObjectAt(m, 0, 0);
         TvrIEMObject* second = ObjectAt(m, 1, 1);
         ASSERT_TRUE(first && second);
         EXPECT_EQ(ObjectAt(m, 0, 1), first);
         EXPECT_NE(first, m.ObjectByIndex(0));
         EXPECT_TRUE(first->Bitmap != nullptr);
         EXPECT_FALSE(first->HoldsText);
         EXPECT_TRUE(second->Bitmap == nullptr);
         EXPECT_TRUE(m.ObjectByIndex(0)->Bitmap == nullptr);
         EXPECT_EQ(first->CellStyle->Look.FrameSides, (TvrFrameTypes{ftLeft, ftTop, ftBottom}));
         EXPECT_EQ(second->CellStyle->Look.FrameSides, (TvrFrameTypes{ftRight, ftBottom}));
         EXPECT_EQ(ObjectAt(m, 1, 0)->Text(), "on top");
     }},
    {"a transparent text over a fill takes it, unless the fill is its font colour",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         TvrMemoView* fill = o.Memo(0, 0, 200, 40, "");
         fill->SetColor(clYellow);
         m.AddObject(fill);
         m.AddObject(o.Memo(10, 10, 50, 20, "black on yellow"));
         TvrMemoView* yellow = o.Memo(100, 10, 50, 20, "yellow");
         yellow->Font()->SetColor(clYellow);
         m.AddObject(yellow);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.ObjectByIndex(1)->CellStyle->Look.Fill, clYellow);
         EXPECT_EQ(m.ObjectByIndex(2)->CellStyle->Look.Fill, clTransparent);
     }},
    {"without empty rows a blank band goes, the rows below and the page ends move up",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.KeepEmptyRows = false;
         m.AddObject(o.Memo(0, 0, 100, 20, "A"));
         m.AddObject(o.Memo(0, 60, 100, 20, "B"));
         m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794);
         m.AddObject(o.Memo(0, 0, 100, 20, "C"));
         m.AddPage(poPortrait, false, 1, 10, 10, 10, 10, 1123, 794);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(Rows(m), (std::vector<Extended>{0, 20, 40, 60}));
         EXPECT_EQ(ObjectAt(m, 0, 1)->Text(), "B");
         EXPECT_EQ(ObjectAt(m, 0, 2)->Text(), "C");
         // The second page still begins where its first row does.
         EXPECT_EQ(m.PageBottom(0), 40);
         EXPECT_EQ(m.PageBottom(1), 60);
     }},
    {"without page gaps the room above each later page's highest object goes, the rows below and the "
     "page ends move up",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.PageGaps = false;
         m.AddObject(o.Memo(0, 40, 100, 20, "A"));
         m.AddObject(o.Memo(0, 60, 100, 20, "B"));
         m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794); // placed from 80 on
         m.AddObject(o.Memo(0, 50, 100, 20, "D"));
         m.AddObject(o.Memo(0, 30, 100, 20, "C"));
         m.AddPage(poPortrait, false, 1, 10, 10, 10, 10, 1123, 794); // from 150 on
         m.AddObject(o.Memo(0, 30, 100, 20, "E"));
         m.AddPage(poPortrait, false, 2, 10, 10, 10, 10, 1123, 794);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(Rows(m), (std::vector<Extended>{40, 60, 80, 100, 120, 140}));
         const char* const texts[] = {"A", "B", "C", "D", "E"};
         for (Integer r = 0; r < 5; ++r) {
             ASSERT_NE(ObjectAt(m, 0, r), nullptr) << r;
             EXPECT_EQ(ObjectAt(m, 0, r)->Text(), texts[r]);
             EXPECT_EQ(Placement(m, m.CellAt(0, r)), (TPlacement{0, r, 1, 1}));
         }
         EXPECT_EQ(m.PageBottom(0), 80);
         EXPECT_EQ(m.PageBottom(1), 120);
         EXPECT_EQ(m.PageBottom(2), 140);
         EXPECT_EQ(m.PageByIndex(1)->TopY, 80);
     }},
    {"with page gaps the room above each later page's highest object is a row of its own",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(0, 40, 100, 20, "A"));
         m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794);
         m.AddObject(o.Memo(0, 30, 100, 20, "B"));
         m.AddPage(poPortrait, false, 1, 10, 10, 10, 10, 1123, 794);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(Rows(m), (std::vector<Extended>{40, 60, 90, 110}));
         EXPECT_EQ(ObjectAt(m, 0, 1), nullptr);
         EXPECT_EQ(m.PageBottom(0), 60);
         EXPECT_EQ(m.PageByIndex(1)->TopY, 90);
     }},
    {"without page gaps a page that holds nothing, and one whose highest object closes the page "
     "before, leave no row out",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.PageGaps = false;
         m.AddObject(o.Memo(0, 0, 100, 20, "A"));
         m.AddObject(o.Memo(0, 40, 100, 20, "B")); // an empty row of the page above it
         m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794);
         m.AddPage(poPortrait, false, 1, 10, 10, 10, 10, 1123, 794);
         m.AddObject(o.Memo(0, 0, 100, 20, "C"));
         m.AddPage(poPortrait, false, 2, 10, 10, 10, 10, 1123, 794);
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(Rows(m), (std::vector<Extended>{0, 20, 40, 60, 80}));
         EXPECT_EQ(ObjectAt(m, 0, 1), nullptr);
         EXPECT_EQ(ObjectAt(m, 0, 3)->Text(), "C");
         EXPECT_EQ(m.PageBottom(0), 60);
         EXPECT_EQ(m.PageBottom(1), 60);
         EXPECT_EQ(m.PageBottom(2), 80);
     }},
    {"the extents are the outer edges of the placed objects of every page, a line of negative width "
     "counted from its far end",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(10, 5, 50, 20));
         m.AddObject(o.Add<TvrLineView>(100, 30, -40, 0));
         m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794);
         m.AddObject(o.Memo(5, 0, 20, 10));
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.PageBottom(0), 31);
         EXPECT_EQ(m.MaxRight, 100);
         EXPECT_EQ(m.MaxBottom, 41);
         EXPECT_EQ(m.LeastLeft, 5);
         EXPECT_EQ(m.LeastTop, 5);
         EXPECT_EQ(m.ContentLeft, 5);
     }},
    {"the extents of objects sharing a row, a column or single edges with objects before, kept over a Clear",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(10, 5, 50, 20));
         m.AddObject(o.Memo(60, 5, 60, 20));
         m.AddObject(o.Memo(10, 25, 50, 30));
         m.AddObject(o.Memo(60, 5, 60, 20));
         EXPECT_EQ(m.MaxRight, 120);
         EXPECT_EQ(m.MaxBottom, 55);
         m.Clear();
         m.AddObject(o.Memo(4, 25, 6, 40));
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.MaxRight, 120);
         EXPECT_EQ(m.MaxBottom, 65);
         EXPECT_EQ(m.LeastLeft, 4);
         EXPECT_EQ(m.LeastTop, 5);
         EXPECT_EQ(m.ContentLeft, 4);
     }},
    {"an empty matrix has no edges and no cells",
     [](TvrIEMatrix&, TLooseObjects&) {},
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.ColumnCount, 0);
         EXPECT_EQ(m.RowCount, 0);
         EXPECT_EQ(m.CellAt(0, 0), -1);
         EXPECT_EQ(ObjectAt(m, 0, 0), nullptr);
         EXPECT_EQ(m.PageBottom(0), 0);
     }},
    {"mirrored margins swap on the second and fourth pages",
     [](TvrIEMatrix& m, TLooseObjects&) {
         for (Integer i = 0; i < 4; ++i)
             m.AddPage(poPortrait, true, i, 5, 20, 5, 10, 1123, 794);
     },
     [](TvrIEMatrix& m) {
         const Extended lefts[] = {10, 20, 10, 20};
         for (Integer i = 0; i < 4; ++i) {
             EXPECT_EQ(m.PageByIndex(i)->LeftMargin, lefts[i]) << i;
             EXPECT_EQ(m.PageByIndex(i)->RightMargin, 30 - lefts[i]) << i;
             EXPECT_EQ(m.PageByIndex(i)->Mirrored, i % 2 == 1);
         }
     }},
    {"lines become frame sides of thin cells; a rectangle without fill becomes four lines",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Add<TvrLineView>(0, 0, 0, 100));
         auto* rect = o.Add<TvrShapeView>(50, 0, 100, 50);
         rect->Shape = skRectangle;
         m.AddObject(rect);
     },
     [](TvrIEMatrix& m) {
         ASSERT_GE(m.ObjectCount(), 5); // the corners where two edges meet add fragments
         EXPECT_EQ(m.ObjectByIndex(0)->CellStyle->Look.FrameSides, TvrFrameTypes{ftLeft});
         EXPECT_EQ(m.ObjectByIndex(0)->Width, 1);
         EXPECT_EQ(m.ObjectByIndex(1)->CellStyle->Look.FrameSides, TvrFrameTypes{ftTop}); // top edge
         EXPECT_EQ(m.ObjectByIndex(2)->CellStyle->Look.FrameSides, TvrFrameTypes{ftLeft}); // left edge
     }},
    {"pictures are drawn into a 24-bit bitmap one pixel larger, or with metafiles into a metafile",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         auto* ellipse = o.Add<TvrShapeView>(0, 0, 40, 30);
         ellipse->Shape = skEllipse;
         ellipse->SetColor(clRed);
         m.AddObject(ellipse);
         m.MetafilePictures = true;
         m.AddObject(ellipse);
         m.TakePictures = false;
         m.AddObject(ellipse);
     },
     [](TvrIEMatrix& m) {
         TvrIEMObject* bitmap = m.ObjectByIndex(0);
         ASSERT_TRUE(bitmap->Bitmap != nullptr);
         EXPECT_EQ(bitmap->Bitmap->Width(), 41);
         EXPECT_EQ(bitmap->Bitmap->Height(), 31);
         EXPECT_EQ(bitmap->Bitmap->PixelFormat(), pf24bit);
         EXPECT_EQ(bitmap->Bitmap->Canvas()->Pixels(20, 15), clRed);
         EXPECT_TRUE(bitmap->MetaPicture == nullptr);
         TvrIEMObject* meta = m.ObjectByIndex(1);
         ASSERT_TRUE(meta->MetaPicture != nullptr);
         EXPECT_EQ(meta->MetaPicture->Width(), 40);
         EXPECT_TRUE(meta->Bitmap == nullptr);
         // Without pictures the object is an empty text cell showing its fill.
         TvrIEMObject* empty = m.ObjectByIndex(2);
         EXPECT_TRUE(empty->HoldsText && !empty->Bitmap && !empty->MetaPicture);
         EXPECT_EQ(empty->CellStyle->Look.Fill, clRed);
     }},
    {"pages stack: each page's objects lie below the lowest object before it",
     [](TvrIEMatrix& m, TLooseObjects& o) {
         m.AddObject(o.Memo(0, 5, 100, 20));
         m.AddPage(poLandscape, false, 0, 1, 2, 3, 4, 600, 800);
         m.AddObject(o.Memo(0, 5, 100, 20));
     },
     [](TvrIEMatrix& m) {
         EXPECT_EQ(m.ObjectByIndex(1)->Top, 30);
         EXPECT_EQ(m.PageByIndex(0)->Orientation, poLandscape);
         EXPECT_EQ(m.PageByIndex(0)->BottomMargin, 1);
         EXPECT_EQ(m.PageByIndex(0)->Height, 600);
     }},
};

} // namespace

TEST(vrIEMatrix, EdgeCases) {
    for (const TMatrixCase& c : MatrixCases) {
        SCOPED_TRACE(c.Name);
        TLooseObjects objects;
        TvrIEMatrix m;
        m.ProgressWindow = false;
        c.Fill(m, objects);
        m.Prepare();
        c.Check(m);
    }
}

TEST(vrIEMatrix, AnchorLinksNameTheirPage) {
    TExportReport made;
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    m.OwnerReport = &made.Report;
    TvrMemoView* link = objects.Memo(0, 0, 50, 20);
    link->SetURL("#nowhere");
    m.AddObject(link);
    EXPECT_EQ(m.ObjectByIndex(0)->Hyperlink, "@1");
}

TEST(vrIEMatrix, ClearEmptiesButKeepsTheSwitches) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    m.MergeTolerance = 5;
    m.AddObject(objects.Memo(0, 0, 50, 20));
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 0, 0);
    m.Prepare();
    m.Clear();
    EXPECT_EQ(m.ObjectCount(), 0);
    EXPECT_EQ(m.PageCount(), 0);
    EXPECT_EQ(m.StyleCount(), 0);
    EXPECT_EQ(m.CellAt(0, 0), -1);
    EXPECT_EQ(m.PageOffsetY, 0);
    EXPECT_EQ(m.MergeTolerance, 5);
}

// A matrix filled again after Clear holds the same as a new matrix filled alike: nothing of the
// records handed out before (texts, links, pictures, markup and written flags, places) stays,
// whether the second filling has more records than the first or fewer.
TEST(vrIEMatrix, AMatrixFilledAgainAfterClearIsAsNew) {
    TLooseObjects objects;
    std::vector<TvrComponent*> rich, plain;
    for (int i = 0; i < 3; ++i) {
        TvrMemoView* memo = objects.Memo(0, 30.0L * i, 60, 25, "first\nsecond <b>line</b>");
        memo->SetURL("http://example.org/" + IntToStr(i));
        memo->SetAllowHTMLTags(true);
        memo->Frame()->SetTyp(AllSides());
        rich.push_back(memo);
    }
    rich.push_back(objects.Add<TvrShapeView>(70, 0, 40, 40)); // drawn into a picture
    rich.push_back(objects.Add<TvrLineView>(0, 100, 120, 0));
    rich.push_back(objects.Memo(20, 10, 80, 50, "over the others")); // fragments
    for (int i = 0; i < 1100; ++i) plain.push_back(objects.Memo(7.5L * (i % 4), 2.5L * i, 7.5L, 2.5L, IntToStr(i)));
    static_cast<TvrShapeView*>(rich[3])->Shape = skEllipse;

    const auto fill = [](TvrIEMatrix& m, const std::vector<TvrComponent*>& views) {
        for (TvrComponent* v : views) m.AddObject(static_cast<TvrReportComponent*>(v));
        m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
        m.Prepare();
    };
    const std::pair<const std::vector<TvrComponent*>*, const std::vector<TvrComponent*>*> cases[] = {
        {&rich, &plain}, {&plain, &rich}, {&rich, &rich}};
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(first == &rich ? (second == &rich ? "rich, rich" : "rich, plain") : "plain, rich");
        TvrIEMatrix reused, fresh;
        for (TvrIEMatrix* m : {&reused, &fresh}) {
            m->ProgressWindow = false;
            m->MergeFrames = true;
        }
        fill(reused, *first);
        for (Integer i = 0; i < reused.ObjectCount(); ++i) reused.ObjectByIndex(i)->Written = 1;
        reused.Clear();
        fill(reused, *second);
        fill(fresh, *second);
        ASSERT_EQ(reused.ObjectCount(), fresh.ObjectCount());
        ASSERT_EQ(reused.StyleCount(), fresh.StyleCount());
        for (Integer i = 0; i < fresh.ObjectCount(); ++i) {
            SCOPED_TRACE(i);
            const TvrIEMObject &a = *reused.ObjectByIndex(i), &b = *fresh.ObjectByIndex(i);
            EXPECT_EQ(a.Text(), b.Text());
            EXPECT_EQ(a.Lines.Count(), b.Lines.Count());
            EXPECT_EQ(a.Hyperlink, b.Hyperlink);
            EXPECT_EQ(a.StyleNo, b.StyleNo);
            EXPECT_EQ(a.CellStyle, reused.StyleByIndex(b.StyleNo));
            EXPECT_EQ(a.HoldsText, b.HoldsText);
            EXPECT_EQ(a.Written, 0);
            EXPECT_EQ(a.InHeader, b.InHeader);
            EXPECT_EQ(a.InFooter, b.InFooter);
            EXPECT_EQ(a.HtmlMarkup, b.HtmlMarkup);
            EXPECT_EQ(a.Left, b.Left);
            EXPECT_EQ(a.Top, b.Top);
            EXPECT_EQ(a.Width, b.Width);
            EXPECT_EQ(a.Height, b.Height);
            EXPECT_EQ(a.Bitmap != nullptr, b.Bitmap != nullptr);
            EXPECT_EQ(a.MetaPicture != nullptr, b.MetaPicture != nullptr);
            EXPECT_EQ(Placement(reused, i), Placement(fresh, i));
        }
    }
}

// One object placed again with another look gets a style of its own each time, and a line after
// a text object keeps nothing of the text's look (the style built for an object is reused only
// when every compared value is equal).
TEST(vrIEMatrix, StylesFollowTheLookOfEachPlacing) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    TvrMemoView* memo = objects.Memo(0, 0, 50, 20);
    memo->Frame()->SetTyp(AllSides());
    m.AddObject(memo);
    memo->Font()->SetStyle(TFontStyles{fsBold});
    memo->SetColor(clYellow);
    m.AddObject(memo);
    memo->Font()->SetStyle(TFontStyles{});
    memo->SetColor(clTransparent);
    m.AddObject(memo);
    auto* line = objects.Add<TvrLineView>(0, 30, 50, 0);
    m.AddObject(line);
    ASSERT_EQ(m.ObjectCount(), 4);
    const TvrIEMStyle* plain = m.ObjectByIndex(0)->CellStyle;
    const TvrIEMStyle* bold = m.ObjectByIndex(1)->CellStyle;
    EXPECT_NE(plain, bold);
    EXPECT_TRUE(bold->Look.FontStyle.Contains(fsBold));
    EXPECT_EQ(bold->Look.Fill, clYellow);
    EXPECT_EQ(m.ObjectByIndex(2)->CellStyle, plain);
    const TvrIEMStyle* rule = m.ObjectByIndex(3)->CellStyle;
    EXPECT_EQ(rule->Look.FontName, "Arial");
    EXPECT_EQ(rule->FontSize(), 1);
    EXPECT_FALSE(rule->Look.FontStyle.Contains(fsBold));
    EXPECT_TRUE(rule->Look.FrameSides.Contains(ftTop));
    EXPECT_FALSE(rule->Look.FrameSides.Contains(ftLeft));
}

// A text object shares a style only when every compared value of its look is equal, whether the
// look is met first or again (an equal look is found without building it): each case changes one
// value of a framed text object placed between two plain ones. Values the styles do not compare
// (a format's thousands separator, a font's pitch) and a font at another resolution with the same
// point size share the plain style; with DotMatrixFonts every font size does.
TEST(vrIEMatrix, AStyleIsSharedOnlyWhenEveryComparedValueIsEqual) {
    struct TCase {
        const char* Name;
        std::function<void(TvrMemoView&)> Change;
        bool OwnStyle;
        bool DotMatrix = false;
    };
    const TCase cases[] = {
        {"nothing", [](TvrMemoView&) {}, false},
        {"font size", [](TvrMemoView& v) { v.Font()->SetSize(v.Font()->Size() + 1); }, true},
        {"font name", [](TvrMemoView& v) { v.Font()->SetName("Courier New"); }, true},
        {"font style", [](TvrMemoView& v) { v.Font()->SetStyle(TFontStyles{fsItalic}); }, true},
        {"font colour", [](TvrMemoView& v) { v.Font()->SetColor(clRed); }, true},
        {"font charset", [](TvrMemoView& v) { v.Font()->SetCharset(GB2312_CHARSET); }, true},
        {"font pitch", [](TvrMemoView& v) { v.Font()->SetPitch(fpFixed); }, false},
        {"font at 600 dpi, same size",
         [](TvrMemoView& v) {
             const int size = v.Font()->Size();
             v.Font()->SetPixelsPerInch(600);
             v.Font()->SetSize(size);
         },
         false},
        {"font at 600 dpi, one point more",
         [](TvrMemoView& v) {
             const int size = v.Font()->Size();
             v.Font()->SetPixelsPerInch(600);
             v.Font()->SetSize(size + 1);
         },
         true},
        {"font at 600 dpi, a height between points",
         [](TvrMemoView& v) {
             const int height = v.Font()->Height() * 600 / 96 - 2;
             v.Font()->SetPixelsPerInch(600);
             v.Font()->SetHeight(height);
         },
         false},
        {"fill", [](TvrMemoView& v) { v.SetColor(clYellow); }, true},
        {"brush", [](TvrMemoView& v) { v.SetBrushStyle(bsClear); }, true},
        {"horizontal alignment", [](TvrMemoView& v) { v.SetHAlign(TvrHAlign::haRight); }, true},
        {"vertical alignment", [](TvrMemoView& v) { v.SetVAlign(TvrVAlign::vaCenter); }, true},
        {"frame sides", [](TvrMemoView& v) { v.Frame()->SetTyp(TvrFrameTypes{ftLeft}); }, true},
        {"frame width", [](TvrMemoView& v) { v.Frame()->SetWidth(2); }, true},
        {"frame width beyond a float's precision",
         [](TvrMemoView& v) { v.Frame()->SetWidth(v.Frame()->Width() + std::ldexp(1.0L, -40)); }, false},
        {"frame width the next float up",
         [](TvrMemoView& v) {
             v.Frame()->SetWidth(std::nextafter(static_cast<float>(v.Frame()->Width()), 1e9F));
         },
         true},
        {"frame colour", [](TvrMemoView& v) { v.Frame()->SetColor(clBlue); }, true},
        {"frame line", [](TvrMemoView& v) { v.Frame()->SetStyle(fsDash); }, true},
        {"format kind", [](TvrMemoView& v) { v.DisplayFormat()->SetKind(fkNumeric); }, true},
        {"decimal separator", [](TvrMemoView& v) { v.DisplayFormat()->SetDecimalSeparator(","); }, true},
        {"format", [](TvrMemoView& v) { v.DisplayFormat()->SetFormatStr("#,##0.00"); }, true},
        {"thousands separator", [](TvrMemoView& v) { v.DisplayFormat()->SetThousandSeparator("'"); }, false},
        {"line spacing", [](TvrMemoView& v) { v.SetLineSpacing(v.LineSpacing() + 1); }, true},
        {"gap x", [](TvrMemoView& v) { v.SetGapX(v.GapX() + 0.5L); }, true},
        {"gap y beyond a double's precision", [](TvrMemoView& v) { v.SetGapY(v.GapY() + std::ldexp(1.0L, -60)); }, true},
        // Doubled: the same significand, only the exponent differs.
        {"line spacing doubled", [](TvrMemoView& v) { v.SetLineSpacing(v.LineSpacing() * 2); }, true},
        {"gap y doubled", [](TvrMemoView& v) { v.SetGapY(v.GapY() * 2); }, true},
        {"paragraph gap", [](TvrMemoView& v) { v.SetParagraphGap(3); }, true},
        {"paragraph gap a zero of the other sign", [](TvrMemoView& v) { v.SetParagraphGap(-v.ParagraphGap()); }, false},
        {"character spacing", [](TvrMemoView& v) { v.SetCharSpacing(1); }, true},
        {"word break", [](TvrMemoView& v) { v.SetWordBreak(!v.WordBreak()); }, true},
        {"word wrap", [](TvrMemoView& v) { v.SetWordWrap(!v.WordWrap()); }, true},
        {"rotation", [](TvrMemoView& v) { v.SetRotation(90); }, true},
        {"highlight with its own look",
         [](TvrMemoView& v) {
             v.Highlight()->SetActive(true);
             v.Highlight()->Font()->SetStyle(TFontStyles{fsBold});
             v.Highlight()->SetColor(clLime);
         },
         true},
        {"highlight not active", [](TvrMemoView& v) { v.Highlight()->SetColor(clLime); }, false},
        {"dot-matrix fonts: font size", [](TvrMemoView& v) { v.Font()->SetSize(v.Font()->Size() + 3); }, false, true},
        {"dot-matrix fonts: font name", [](TvrMemoView& v) { v.Font()->SetName("Courier New"); }, true, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TLooseObjects objects;
        TvrIEMatrix m;
        m.ProgressWindow = false;
        m.DotMatrixFonts = c.DotMatrix;
        const auto plain = [&](Extended top) {
            TvrMemoView* v = objects.Memo(0, top, 50, 20);
            v->Frame()->SetTyp(AllSides());
            return v;
        };
        m.AddObject(plain(0));
        TvrMemoView* changed = plain(20);
        c.Change(*changed);
        m.AddObject(changed);
        m.AddObject(changed); // the same look met again
        m.AddObject(plain(40));
        ASSERT_EQ(m.ObjectCount(), 4);
        EXPECT_EQ(m.StyleCount(), c.OwnStyle ? 2 : 1);
        EXPECT_EQ(m.ObjectByIndex(1)->StyleNo, c.OwnStyle ? 1 : 0);
        EXPECT_EQ(m.ObjectByIndex(2)->StyleNo, m.ObjectByIndex(1)->StyleNo);
        EXPECT_EQ(m.ObjectByIndex(3)->StyleNo, 0);
        // The style holds the changed object's look.
        const TvrIEMStyle& s = *m.ObjectByIndex(1)->CellStyle;
        const TvrHighlight& lit = *changed->Highlight();
        const TFont& font = lit.Active() ? *lit.Font() : *changed->Font();
        EXPECT_EQ(s.Look.FontName, font.Name());
        EXPECT_EQ(s.FontSize(), c.DotMatrix ? 9 : font.Size());
        EXPECT_EQ(s.Look.Fill, lit.Active() ? lit.Color() : changed->Color());
        EXPECT_EQ(s.Look.FrameSides, changed->Frame()->Typ());
        EXPECT_EQ(s.Look.FormatKind, changed->DisplayFormat()->Kind());
        // An object whose values were met before takes its style without comparing them with the
        // styles': the same object changed afterwards takes the style its new look calls for.
        TvrMemoView* again = plain(60);
        m.AddObject(again);
        m.AddObject(again);
        c.Change(*again);
        m.AddObject(again);
        m.AddObject(again);
        ASSERT_EQ(m.ObjectCount(), 8);
        EXPECT_EQ(m.StyleCount(), c.OwnStyle ? 2 : 1);
        EXPECT_EQ(m.ObjectByIndex(5)->StyleNo, 0);
        EXPECT_EQ(m.ObjectByIndex(6)->StyleNo, m.ObjectByIndex(1)->StyleNo);
        EXPECT_EQ(m.ObjectByIndex(7)->StyleNo, m.ObjectByIndex(1)->StyleNo);
    }
}

// The same text object placed at the same place of the next page (after AddPage, or after a Clear
// as the exports that write a page at a time do) is placed as a matrix meeting it first places it
// (style, picture or text, markup, link and lines), however its look changed in between: through a
// setter, a field of its own or of a part of it followed by Touch, the serializer reading
// attributes onto it, or being prepared for export with its highlight on. Its text changed alone
// keeps its style, and so does its unchanged neighbour.
TEST(vrIEMatrix, AnObjectAtItsPlaceOnTheNextPageIsPlacedAsItsLookThenCallsFor) {
    struct TCase {
        const char* Name;
        std::function<void(TvrMemoView&)> Change;
        bool NewStyle;
        std::function<void(TvrMemoView&)> Before = {}; // before the first page
    };
    const auto lit = [](TvrMemoView& v) {
        v.Highlight()->SetActive(true);
        v.Highlight()->Font()->SetStyle(TFontStyles{fsBold});
        v.Highlight()->SetColor(clLime);
    };
    const TCase cases[] = {
        {"nothing", [](TvrMemoView&) {}, false},
        {"its text alone, as a page taken over sets it",
         [](TvrMemoView& v) { v.SetLayoutTextFrom("other text"); }, false},
        {"its font through a setter", [](TvrMemoView& v) { v.Font()->SetStyle(TFontStyles{fsItalic}); },
         true},
        {"the OEM character set through a setter", [](TvrMemoView& v) { v.Font()->SetCharset(OEM_CHARSET); },
         true},
        {"its fill, then Touch",
         [](TvrMemoView& v) {
             v.SetColor(clYellow);
             v.Touch();
         },
         true},
        {"its alignment, then Touch",
         [](TvrMemoView& v) {
             v.SetHAlign(TvrHAlign::haRight);
             v.Touch();
         },
         true},
        {"its rotation through its setter", [](TvrMemoView& v) { v.SetRotation(90); }, true},
        {"a hatched brush, then Touch (a picture then)",
         [](TvrMemoView& v) {
             v.SetBrushStyle(bsCross);
             v.Touch();
         },
         true},
        {"markup allowed, then Touch",
         [](TvrMemoView& v) {
             v.SetAllowHTMLTags(true);
             v.Touch();
         },
         false},
        {"a link, then Touch",
         [](TvrMemoView& v) {
             v.SetURL("http://example.org/");
             v.Touch();
         },
         false},
        {"its frame's sides, then Touch",
         [](TvrMemoView& v) {
             v.Frame()->SetTyp(TvrFrameTypes{ftLeft});
             v.Touch();
         },
         true},
        {"its frame's width, then Touch",
         [](TvrMemoView& v) {
             v.Frame()->SetWidth(3);
             v.Touch();
         },
         true},
        {"its format, then Touch",
         [](TvrMemoView& v) {
             v.DisplayFormat()->SetFormatStr("#,##0.00");
             v.Touch();
         },
         true},
        {"attributes read by the serializer",
         [](TvrMemoView& v) {
             vrStartUp(); // the classes the serializer knows
             TvrXMLSerializer serializer;
             TvrXMLItem item;
             item.Name = "TvrMemoView";
             item.AttrText = R"(Font.Style="1" Color="65535")";
             serializer.ReadComponentTree(&v, &item);
         },
         true},
        {"its highlight turned on", lit, true},
        {"its highlight's font changed",
         [](TvrMemoView& v) { v.Highlight()->Font()->SetColor(clBlue); }, true, lit},
        {"its highlight's fill changed", [](TvrMemoView& v) { v.Highlight()->SetColor(clAqua); }, true, lit},
    };
    const auto expectPlacedAsFirstMet = [](const TvrIEMObject& placed, TvrMemoView* memo) {
        TvrIEMatrix fresh;
        fresh.ProgressWindow = false;
        fresh.AddObject(memo);
        ASSERT_EQ(fresh.ObjectCount(), 1);
        const TvrIEMObject& first = *fresh.ObjectByIndex(0);
        EXPECT_TRUE(placed.CellStyle->SameAs(*first.CellStyle));
        EXPECT_EQ(placed.HoldsText, first.HoldsText);
        EXPECT_EQ(placed.HtmlMarkup, first.HtmlMarkup);
        EXPECT_EQ(placed.Hyperlink, first.Hyperlink);
        EXPECT_EQ(placed.Text(), first.Text());
    };
    for (const TCase& c : cases)
        for (const bool cleared : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (cleared ? ", cleared between" : ""));
            TLooseObjects objects;
            TvrIEMatrix m;
            m.ProgressWindow = false;
            TvrMemoView* memo = objects.Memo(0, 0, 100, 20, "first");
            memo->Frame()->SetTyp(AllSides());
            TvrMemoView* neighbour = objects.Memo(100, 0, 100, 20, "next to it");
            if (c.Before) c.Before(*memo);
            // Each page as an export places it: its objects prepared, then placed in order.
            const auto place = [&] {
                for (TvrMemoView* v : {memo, neighbour}) {
                    v->PrepareForExport(1);
                    m.AddObject(v);
                }
            };
            place();
            const TvrIEMStyle memoStyle = *m.ObjectByIndex(0)->CellStyle;
            const TvrIEMStyle neighbourStyle = *m.ObjectByIndex(1)->CellStyle;
            if (cleared)
                m.Clear();
            else
                m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 1000);
            c.Change(*memo);
            place();
            const Integer first = cleared ? 0 : 2;
            ASSERT_EQ(m.ObjectCount(), first + 2);
            const TvrIEMObject& placed = *m.ObjectByIndex(first);
            expectPlacedAsFirstMet(placed, memo);
            EXPECT_EQ(!placed.CellStyle->SameAs(memoStyle), c.NewStyle);
            EXPECT_TRUE(m.ObjectByIndex(first + 1)->CellStyle->SameAs(neighbourStyle));
            if (!cleared && !c.NewStyle) {
                EXPECT_EQ(placed.StyleNo, m.ObjectByIndex(0)->StyleNo);
            }
        }
}

// An object is placed at its absolute position however its band, its page or the object itself
// moved since an object of the same band was placed (the band's position is kept between them):
// two objects are placed, one thing changes, and they are placed again.
TEST(vrIEMatrix, AnObjectIsPlacedAtItsAbsolutePositionWhateverMovedAboveIt) {
    struct TPages {
        std::unique_ptr<TvrReportPage> Page = std::make_unique<TvrReportPage>(nullptr);
        std::unique_ptr<TvrReportPage> OtherPage = std::make_unique<TvrReportPage>(nullptr);
        std::unique_ptr<TvrDialogPage> Dialog = std::make_unique<TvrDialogPage>(nullptr);
        TvrBand* Band = new TvrReportTitle(Page.get());
        TvrBand* OtherBand = new TvrReportTitle(Page.get());
        TvrMemoView* First = new TvrMemoView(Band);
        TvrMemoView* Second = new TvrMemoView(Band);
    };
    struct TCase {
        const char* Name;
        std::function<void(TPages&)> Change;
    };
    const TCase cases[] = {
        {"nothing", [](TPages&) {}},
        {"band moved down", [](TPages& p) { p.Band->SetTop(p.Band->Top() + 7.25L); }},
        {"band moved right", [](TPages& p) { p.Band->SetLeft(p.Band->Left() + 0.1L); }},
        {"page moved", [](TPages& p) { p.Page->SetTop(p.Page->Top() + 0.5L); }},
        {"band onto another page", [](TPages& p) { p.Band->SetParent(p.OtherPage.get()); }},
        {"object onto the other band", [](TPages& p) { p.First->SetParent(p.OtherBand); }},
        {"object moved", [](TPages& p) { p.First->SetLeft(p.First->Left() + 3); }},
        {"object onto a dialog page (which adds no position)",
         [](TPages& p) { p.First->SetParent(p.Dialog.get()); }},
        {"band onto a dialog page", [](TPages& p) { p.Band->SetParent(p.Dialog.get()); }},
        {"object onto the other band, the page moved",
         [](TPages& p) {
             p.First->SetParent(p.OtherBand);
             p.Page->SetLeft(p.Page->Left() + 0.375L);
         }},
        {"object onto the other band, its band moved",
         [](TPages& p) {
             p.First->SetParent(p.OtherBand);
             p.Band->SetTop(p.Band->Top() + 1.5L);
         }},
        {"object onto the other band, put on another page",
         [](TPages& p) {
             p.OtherBand->SetParent(p.OtherPage.get());
             p.First->SetParent(p.OtherBand);
         }},
        {"object onto the other band, put on a dialog page",
         [](TPages& p) {
             p.OtherBand->SetParent(p.Dialog.get());
             p.First->SetParent(p.OtherBand);
         }},
        {"objects put on two pages themselves",
         [](TPages& p) {
             p.First->SetParent(p.Page.get());
             p.Second->SetParent(p.OtherPage.get());
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TPages p;
        p.Page->SetBounds(1.5L, 2.25L, 700, 1000);
        p.OtherPage->SetBounds(4, 8, 700, 1000);
        p.Dialog->SetBounds(30, 40, 300, 200);
        p.Band->SetBounds(0.75L, 100.5L, 600, 200);
        p.OtherBand->SetBounds(0, 300, 600, 200);
        p.First->SetBounds(10, 20.125L, 50, 20);
        p.Second->SetBounds(60, 20.125L, 50, 20);
        TvrIEMatrix m;
        m.ProgressWindow = false;
        std::vector<std::pair<Extended, Extended>> expected;
        const auto place = [&](TvrMemoView* memo) {
            m.AddObject(memo);
            expected.emplace_back(memo->AbsLeft(), memo->AbsTop());
        };
        place(p.First);
        place(p.Second);
        c.Change(p);
        place(p.First);
        place(p.Second);
        ASSERT_EQ(m.ObjectCount(), 4);
        for (Integer i = 0; i < 4; ++i) {
            EXPECT_EQ(m.ObjectByIndex(i)->Left, expected[static_cast<size_t>(i)].first) << i;
            EXPECT_EQ(m.ObjectByIndex(i)->Top, expected[static_cast<size_t>(i)].second) << i;
        }
    }
}

// Each object's cells are the edges from the first not left of (above) it up to the first at or
// beyond its far side, whatever order the objects come in: side by side, spanning, going back,
// stacked, overlapping.
TEST(vrIEMatrix, ObjectsTakeTheCellsTheirEdgesName) {
    struct TBox {
        Extended L, T, W, H;
    };
    const std::vector<std::vector<TBox>> cases = {
        {{0, 0, 10, 10}, {10, 0, 10, 10}, {20, 0, 30, 10}, {0, 10, 20, 10}, {20, 10, 10, 10}, {30, 10, 20, 10}},
        {{40, 0, 10, 20}, {0, 0, 40, 10}, {0, 10, 20, 10}, {20, 10, 20, 10}, {0, 20, 50, 5}, {10, 20, 5, 5}},
        {{0, 0, 50, 50}, {5, 5, 10, 10}, {15, 15, 10, 10}, {5, 25, 40, 10}, {45, 0, 5, 50}, {0, 45, 5, 5}},
    };
    for (size_t n = 0; n < cases.size(); ++n) {
        SCOPED_TRACE(n);
        TLooseObjects objects;
        TvrIEMatrix m;
        m.ProgressWindow = false;
        for (const TBox& b : cases[n]) m.AddObject(objects.Memo(b.L, b.T, b.W, b.H));
        m.Prepare();
        std::vector<Extended> cols, rows;
        for (Integer i = 0; i < m.ColumnCount; ++i) cols.push_back(m.ColumnPos(i));
        for (Integer i = 0; i < m.RowCount; ++i) rows.push_back(m.RowPos(i));
        const auto cells = [](const std::vector<Extended>& edges, Extended at, Extended size) {
            const auto first = static_cast<Integer>(std::lower_bound(edges.begin(), edges.end(), at) - edges.begin());
            const auto last = static_cast<Integer>(
                std::lower_bound(edges.begin() + first + 1, edges.end(), at + size) - edges.begin());
            return std::pair{first, std::min<Integer>(last, static_cast<Integer>(edges.size()) - 1) - first};
        };
        for (size_t k = 0; k < cases[n].size(); ++k) {
            SCOPED_TRACE(k);
            const TBox& b = cases[n][k];
            const auto [col, row, colSpan, rowSpan] = Placement(m, static_cast<Integer>(k));
            EXPECT_EQ(std::pair(col, colSpan), cells(cols, b.L, b.W));
            EXPECT_EQ(std::pair(row, rowSpan), cells(rows, b.T, b.H));
        }
    }
}

// Where objects overlap, every cell names an object whose placement covers the cell and whose
// every placed cell names it: an object painted over in part is cut into pieces that each take a
// rectangle of its cells, and an object nothing was painted over keeps its own, with the backdrop
// under everything or without it.
TEST(vrIEMatrix, EveryCellBelongsToTheRectangleOfItsObject) {
    struct TBox {
        Extended L, T, W, H;
    };
    const std::vector<std::pair<const char*, std::vector<TBox>>> cases = {
        {"a later object over the right half", {{0, 0, 40, 20}, {20, 0, 40, 20}}},
        {"a later object in the middle", {{0, 0, 60, 60}, {20, 20, 20, 20}}},
        {"a later object over the whole of one", {{10, 10, 10, 10}, {0, 0, 40, 40}, {40, 0, 10, 10}}},
        {"a chain, each over the one before, and one apart",
         {{0, 0, 30, 10}, {20, 0, 30, 10}, {40, 0, 30, 10}, {0, 20, 10, 10}}},
        {"a corner cut off among untouched neighbours",
         {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 10, 20, 20}, {5, 5, 10, 10}, {30, 30, 5, 5}}},
        {"none overlap", {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 10, 30, 5}}},
    };
    for (const auto& [name, boxes] : cases)
        for (const bool backdrop : {false, true}) {
            SCOPED_TRACE(std::string(name) + (backdrop ? ", backdrop" : ""));
            TLooseObjects objects;
            TvrIEMatrix m;
            m.ProgressWindow = false;
            m.Backdrop = backdrop;
            for (const TBox& b : boxes) m.AddObject(objects.Memo(b.L, b.T, b.W, b.H));
            m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
            m.Prepare();
            Integer held = 0;
            for (Integer r = 0; r < m.RowCount; ++r)
                for (Integer c = 0; c < m.ColumnCount; ++c) {
                    const Integer index = m.CellAt(c, r);
                    if (index < 0) continue;
                    ++held;
                    const auto [col, row, colSpan, rowSpan] = Placement(m, index);
                    ASSERT_TRUE(c >= col && c < col + colSpan && r >= row && r < row + rowSpan)
                        << "cell " << c << "," << r << " of object " << index;
                    for (Integer y = row; y < row + rowSpan; ++y)
                        for (Integer x = col; x < col + colSpan; ++x)
                            ASSERT_EQ(m.CellAt(x, y), index) << "cell " << x << "," << y;
                }
            EXPECT_GT(held, 0);
        }
}

TEST(vrIEMatrix, RowsRemovedLeaveEveryCellInTheRectangleOfItsObject) {
    // Pages of two columns whose later pages begin lower than the page before ends; the backdrop
    // under them runs down the gaps between the columns and between the pages. Whichever rows
    // Prepare removes, each cell's object covers the rectangle its placement names, and the rows
    // removed are the gaps.
    const std::vector<Extended> gapless(9, 20), withGaps{20, 20, 20, 30, 20, 20, 20, 30, 20, 20, 20};
    std::vector<Extended> croppedTop{30}; // (the backdrop's first edge is 0, its top 30)
    croppedTop.insert(croppedTop.end(), gapless.begin(), gapless.end());
    std::vector<Extended> croppedWithGaps{30};
    croppedWithGaps.insert(croppedWithGaps.end(), withGaps.begin(), withGaps.end());
    const struct {
        const char* Name;
        bool KeepEmptyRows, PageGaps, Backdrop;
        std::vector<Extended> Heights; // of the rows left
    } cases[] = {
        {"all rows kept", true, true, false, withGaps},
        {"all rows kept, backdrop", true, true, true, croppedWithGaps},
        {"page gaps removed", true, false, false, gapless},
        {"page gaps removed, backdrop", true, false, true, croppedTop},
        {"empty rows removed", false, true, false, gapless},
        {"empty rows and page gaps removed, backdrop", false, false, true, gapless},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLooseObjects objects;
        TvrIEMatrix m;
        m.ProgressWindow = false;
        m.Backdrop = c.Backdrop;
        m.BackdropCropped = true;
        m.KeepEmptyRows = c.KeepEmptyRows;
        m.PageGaps = c.PageGaps;
        for (Integer page = 0; page < 3; ++page) {
            for (Integer row = 0; row < 3; ++row) {
                m.AddObject(objects.Memo(10, 30 + 20 * row, 90, 20));
                m.AddObject(objects.Memo(110, 30 + 20 * row, 90, 20));
            }
            m.AddPage(poPortrait, false, page, 0, 0, 0, 0, 1000, 800);
        }
        m.Prepare();
        std::vector<Extended> heights;
        for (Integer r = 0; r + 1 < m.RowCount; ++r) heights.push_back(m.RowPos(r + 1) - m.RowPos(r));
        EXPECT_EQ(heights, c.Heights);
        for (Integer r = 0; r < m.RowCount; ++r)
            for (Integer col = 0; col < m.ColumnCount; ++col) {
                const Integer index = m.CellAt(col, r);
                if (index < 0) continue;
                const auto [x, y, colSpan, rowSpan] = Placement(m, index);
                ASSERT_TRUE(col >= x && col < x + colSpan && r >= y && r < y + rowSpan)
                    << "cell " << col << "," << r << " of object " << index;
                for (Integer yy = y; yy < y + rowSpan; ++yy)
                    for (Integer xx = x; xx < x + colSpan; ++xx)
                        ASSERT_EQ(m.CellAt(xx, yy), index) << "cell " << xx << "," << yy;
            }
    }
}

namespace {

// A filter that hands every view of the pages an export run drives to each of its matrices, and
// ends each page with its record, as the RTF export does. (Several matrices of one run: in the
// checking build, building the pages of a long list costs far more than filling a matrix.)
struct TMatrixFilter : TvrCustomExportFilter {
    using TvrCustomExportFilter::TvrCustomExportFilter;
    std::vector<TvrIEMatrix*> Matrices;
    bool Start() override { return true; }
    void ExportObject(TvrComponent* obj) override {
        if (auto* view = dynamic_cast<TvrView*>(obj))
            for (TvrIEMatrix* m : Matrices) m->AddObject(view);
    }
    void FinishPage(TvrComponent* page, Integer index) override {
        for (TvrIEMatrix* m : Matrices) vrAddPageRecord(*m, page, index);
    }
    void Finish() override {}
};

} // namespace

TEST(vrIEMatrix, WithoutPageGapsEachPageOfALongListBeginsAtItsFirstRow) {
    // A list of 1,000 A4 pages of 52 rows below a top margin of 10 mm: each later page's first row
    // begins exactly where the page before ends (a writer breaks the page where a row begins at or
    // below the page's end), though the page ends and the rows' edges are sums of other numbers
    // (the 434th page's end once lay a bit below its first row, which went to the page before).
    TExportReport made;
    auto* page = new TvrReportPage(&made.Report);
    page->SetName("Page1");
    page->SetDefaults();
    auto* data = new TvrMasterData(page);
    data->SetName("MasterData1");
    data->SetBounds(0, 100, 718, 20);
    constexpr Integer Pages = 1000, Rows = 52;
    data->SetRowCount(Pages * Rows);
    const char16_t* const texts[] = {u"[Line#]", u"收费项目 物业管理费", u"[Line# #n%2.2f]"};
    for (int i = 0; i < 3; ++i) {
        auto* memo = new TvrMemoView(data);
        memo->SetName("Memo" + IntToStr(i + 1));
        memo->SetBounds(i * 200, 0, 190, 20);
        memo->SetText(texts[i]);
    }
    made.Prepare();
    ASSERT_EQ(made.Pages()->GetPageCount(), Pages);
    // One export run fills a matrix without and one with a backdrop.
    TvrIEMatrix matrices[2];
    auto filter = TvrCustomExportFilter::CreateNoRegister<TMatrixFilter>();
    for (const bool backdrop : {false, true}) {
        TvrIEMatrix& m = matrices[backdrop];
        m.ProgressWindow = false;
        m.Backdrop = backdrop;
        m.BackdropCropped = true;
        m.MergeTolerance = 0.5L;
        m.PageGaps = false;
        filter->Matrices.push_back(&m);
    }
    filter->ShowDialog = false;
    filter->ShowProgress = false;
    made.Pages()->SendToExportFilter(filter.get());
    for (const bool backdrop : {false, true}) {
        SCOPED_TRACE(backdrop ? "backdrop" : "no backdrop");
        TvrIEMatrix& m = matrices[backdrop];
        m.Prepare();
        const Integer first = backdrop ? 1 : 0; // (the backdrop's edge at 0 above the first row)
        ASSERT_EQ(m.PageCount(), Pages);
        ASSERT_EQ(m.RowCount, first + Rows * Pages + 1);
        for (Integer q = 0; q + 1 < Pages; ++q) {
            const Integer next = first + Rows * (q + 1);
            ASSERT_EQ(m.RowPos(next), m.PageBottom(q)) << q;
            ASSERT_LT(m.RowPos(next - 1), m.PageBottom(q)) << q;
            ASSERT_EQ(m.PageByIndex(q + 1)->TopY, m.PageBottom(q)) << q;
        }
    }
}

// The remembered cast answers as dynamic_cast does, for every class met and met again.
TEST(vrIEMatrix, ClassCastAnswersAsDynamicCast) {
    TLooseObjects objects;
    TvrComponent* const things[] = {objects.Memo(0, 0, 10, 10), objects.Add<TvrLineView>(0, 0, 10, 0),
                                    objects.Add<TvrShapeView>(0, 0, 10, 10), objects.Add<TvrPageHeader>(0, 0, 10, 10)};
    for (int round = 0; round < 2; ++round)
        for (TvrComponent* t : things) {
            SCOPED_TRACE(t->ClassName());
            EXPECT_EQ(vrClassCast<TvrView>(t), dynamic_cast<TvrView*>(t));
            EXPECT_EQ(vrClassCast<TvrCustomMemoView>(t), dynamic_cast<TvrCustomMemoView*>(t));
            EXPECT_EQ(vrClassCast<TvrLineView>(t), dynamic_cast<TvrLineView*>(t));
            EXPECT_EQ(vrClassCast<TvrPageHeader>(t), dynamic_cast<TvrPageHeader*>(t));
        }
    EXPECT_EQ(vrClassCast<TvrView>(static_cast<TvrComponent*>(nullptr)), nullptr);
}

// The exports' bytes are the converter's, whether the text is ASCII (taken as it is) or not.
TEST(vrIEMatrix, ExportBytesAreTheConvertersBytes) {
    const String texts[] = {"", "A-40012", "a;\"b\"\r\n\x01\x7F", "\xE5\xBC\xA0\xE4\xB8\x89", "x\xC2\xA0y",
                            "\xE4\xB6\xAE", "1,234.50 \xE2\x82\xAC"};
    for (const String& t : texts) {
        SCOPED_TRACE(t);
        EXPECT_EQ(vrExportBytes(t, false), AnsiFromUtf8(t));
        EXPECT_EQ(vrExportBytes(t, true), CharToOem(t));
    }
}

// An edge equal to one of the last 100 edges met is not added again; an older one is (and stays,
// at tolerance 0, as a row of no height). Edges that differ only beyond a double's precision are
// different edges.
TEST(vrIEMatrix, AnEdgeIsLookedForAmongTheLastHundred) {
    const Extended tiny = std::ldexp(1.0L, -55);
    struct TCase {
        const char* Name;
        std::vector<std::pair<Extended, Extended>> Objects; // top, height
    };
    std::vector<std::pair<Extended, Extended>> stacked;
    for (int i = 0; i < 120; ++i) stacked.emplace_back(10.0L * i, 10);
    auto revisited = stacked;
    revisited.emplace_back(0, 10);    // both edges more than 100 edges back
    revisited.emplace_back(1190, 10); // both among the newest
    revisited.emplace_back(1000, 5);  // 1000 within the last 100, 1005 new
    std::vector<std::pair<Extended, Extended>> highestAgain{{1000, 10}};
    for (int i = 0; i < 110; ++i) highestAgain.emplace_back(5.0L * i, 5);
    highestAgain.emplace_back(1000, 10); // 1000 and 1010, the highest, both more than 100 edges back
    highestAgain.emplace_back(1005, 5);  // 1010 among the newest now
    auto leaving = stacked;             // edges 0 .. 1200, 210 the oldest of the last 100
    leaving.emplace_back(210, 1000);    // 1210 new: 210 leaves the last 100
    leaving.emplace_back(210, 5);       // 210 as the object before began, yet added again
    // More edges than an axis keeps as met lately, met again in turn.
    std::vector<std::pair<Extended, Extended>> manyAgain;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 90; ++i) manyAgain.emplace_back(7.25L * i, 7.25L);
    // An object's two edges met again as a pair once both left the last 100, the second having
    // been added again in between; and pairs sharing one edge with a pair met before.
    std::vector<std::pair<Extended, Extended>> pairLeft{{0, 1000}};
    for (int i = 0; i < 105; ++i) pairLeft.emplace_back(2000 + 10.0L * i, 10);
    pairLeft.emplace_back(1000, 5);
    pairLeft.emplace_back(0, 1000);
    pairLeft.emplace_back(0, 1000);
    std::vector<std::pair<Extended, Extended>> pairsShared;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 30; ++i) {
            pairsShared.emplace_back(0, 10.0L * (i + 1));
            pairsShared.emplace_back(10.0L * i, 10);
            pairsShared.emplace_back(-0.0L, 10.0L * (i + 1));
        }
    const TCase cases[] = {
        {"stacked rows", stacked},
        {"a pair met again after its edges left the last 100", pairLeft},
        {"pairs sharing an edge, zeros of either sign", pairsShared},
        {"more edges than kept as met lately, met again", manyAgain},
        {"an edge of the object placed last, no longer among the last 100", leaving},
        {"rows met again", revisited},
        {"beyond a double's precision", {{100, 20}, {100 + tiny, 20}, {100, 20 + tiny}, {100 + tiny, 20}}},
        {"the highest edge met again more than 100 edges later", highestAgain},
        {"the highest edge met again at once, then values just above it",
         {{0, 10}, {10, 0}, {10, tiny}, {10 + tiny, 0}, {10, 2 * tiny}, {-0.0L, 0}}},
        {"falling edges", {{50, 2.5L}, {40, 5}, {42.5L, 2.5L}, {10, 40}, {9.5L, 0.5L}, {60, 0}}},
        {"each bottom the highest yet, the tops met before or not",
         {{0, 10}, {10, 5}, {5, 20}, {25, 1}, {0, 30}, {30, 0.5L}, {12.5L, 20}, {33, -1}}},
    };
    TLooseObjects objects;
    TvrIEMatrix reused;
    reused.ProgressWindow = false;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rule, edge by edge.
        std::vector<Extended> expected;
        for (const auto& [top, height] : c.Objects)
            for (const Extended edge : {top, top + height}) {
                bool recent = false;
                for (size_t k = expected.size(); k > 0 && k + 100 > expected.size() && !recent; --k)
                    recent = expected[k - 1] == edge;
                if (!recent) expected.push_back(edge);
            }
        std::sort(expected.begin(), expected.end());
        for (int round = 0; round < 2; ++round) {
            reused.Clear();
            for (const auto& [top, height] : c.Objects) reused.AddObject(objects.Memo(0, top, 50, height));
            reused.Prepare();
            EXPECT_EQ(Rows(reused), expected) << "round " << round;
        }
    }
}

TEST(vrIEMatrix, ARecordsLinesAreTheTextsLinesWhateverItHeldBefore) {
    // One record's lines assigned in turn, as a reused record gets them: each time exactly the
    // source's lines, none left over from before.
    const std::vector<std::vector<WideString>> texts = {
        {u"one line"}, {u"first", u"", u"third, after an empty one"}, {}, {u""}, {u"a", u"b"}, {u"only"}};
    TvrIEMLines lines, copy;
    for (const auto& text : texts) {
        TWideStrings source;
        for (const WideString& line : text) source.Add(line);
        lines.Assign(source);
        copy.Assign(lines);
        for (const TvrIEMLines* l : {&lines, &copy}) {
            ASSERT_EQ(l->Count(), static_cast<Integer>(text.size()));
            for (size_t i = 0; i < text.size(); ++i) EXPECT_EQ(l->StringRef(static_cast<Integer>(i)), text[i]);
            EXPECT_EQ(l->StringRef(l->Count()), u"");
            EXPECT_EQ(l->StringRef(-1), u"");
        }
    }
    lines.SetStrings(1, u"replaced");
    lines.SetStrings(5, u"beyond");
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.StringRef(0), u"only");
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
}

// The matrix keeps its objects compactly and makes the records the exports read from that store:
// texts of every kind (empty, narrow, wide, several lines with an empty one, beyond the BMP, longer
// than a text block) come back as placed, and Written set on a record comes back after the record
// was made again (more objects than the records kept made at once).
TEST(vrIEMatrix, RecordsMadeAgainFromTheStoreKeepTextsAndWritten) {
    String longText;
    for (int i = 0; i < 140000; ++i) longText += (i % 100 == 99) ? "x" : "物";
    const std::vector<std::vector<String>> texts = {
        {"plain"}, {"多行", "第二行"}, {"a", "", "b"}, {"clef \xF0\x9D\x84\x9E ok"}, {longText}, {"ü and ß"}, {"12.50"}};
    // One text object per text, moved to each place it is placed at (the matrix keeps a copy of
    // what it places, as the exports rebuild a page's objects over those of the page before); the
    // lines a record of the text holds, and its text, the lines joined.
    TLooseObjects objects;
    std::vector<TvrMemoView*> memos;
    std::vector<std::vector<WideString>> wide;
    std::vector<String> joined;
    for (const std::vector<String>& lines : texts) {
        String text, record;
        wide.emplace_back();
        for (size_t k = 0; k < lines.size(); ++k) {
            text += (k > 0 ? "\n" : "") + lines[k];
            record += (k > 0 ? "\r\n" : "") + lines[k];
            wide.back().push_back(Utf8ToWide(lines[k]));
        }
        memos.push_back(objects.Memo(0, 0, 40, 20, text));
        joined.push_back(record);
    }
    TvrIEMatrix m;
    m.ProgressWindow = false;
    constexpr int Count = 2600;
    for (int i = 0; i < Count; ++i) {
        TvrMemoView* const memo = memos[static_cast<size_t>(i) % texts.size()];
        memo->SetBounds(40.0L * (i % 3), 20.0L * (i / 3), 40, 20);
        m.AddObject(memo);
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), Count);
    for (Integer i = 0; i < Count; ++i) m.ObjectByIndex(i)->Written = i % 5 + 1;
    for (Integer i = 0; i < Count; ++i) {
        SCOPED_TRACE(i);
        const TvrIEMObject& o = *m.ObjectByIndex(i);
        const size_t t = static_cast<size_t>(i) % texts.size();
        ASSERT_EQ(o.Lines.Count(), static_cast<Integer>(wide[t].size()));
        for (size_t k = 0; k < wide[t].size(); ++k)
            EXPECT_EQ(o.Lines.StringRef(static_cast<Integer>(k)), wide[t][k]) << k;
        // (The text depends on the lines alone: the first record of each text tells it. The long
        // text's UTF-8 for every record cost most of the test under AddressSanitizer.)
        if (static_cast<size_t>(i) < texts.size()) {
            EXPECT_EQ(o.Text(), joined[t]);
        }
        EXPECT_EQ(o.Written, i % 5 + 1);
        EXPECT_EQ(o.Left, 40.0L * (i % 3));
        EXPECT_EQ(o.Top, 20.0L * (i / 3));
        const auto [c, r, cs, rs] = Placement(m, i);
        EXPECT_EQ(ObjectAt(m, c, r), &o);
    }
}

// One text object placed again and again, its text changed in between (through its setter or
// straight in its lines), and the matrix cleared once with the object's text as it was: each
// record holds the text the object held when it was placed, whether the matrix takes the lines
// as they are or as laid out.
TEST(vrIEMatrix, AnObjectPlacedAgainHoldsTheTextItHadThen) {
    struct TStep {
        const char* Name;
        std::function<void(TvrMemoView&)> Change;
        bool ClearFirst = false;
    };
    const TStep steps[] = {
        {"first", [](TvrMemoView& v) { v.SetText(u"1234"); }},
        {"the same again", [](TvrMemoView&) {}},
        {"another of the same length", [](TvrMemoView& v) { v.SetText(u"1235"); }},
        {"in its lines, the same length", [](TvrMemoView& v) { v.Memo()->SetStrings(0, u"9999"); }},
        {"longer, wide", [](TvrMemoView& v) { v.SetText(u"收费项目 物业管理费"); }},
        {"the wide text again", [](TvrMemoView&) {}},
        {"one wide character changed in its lines", [](TvrMemoView& v) { v.Memo()->SetStrings(0, u"收费项目 物业管理贵"); }},
        {"two lines", [](TvrMemoView& v) { v.SetText(u"1234\n1234"); }},
        {"none", [](TvrMemoView& v) { v.SetText(u""); }},
        {"one line again", [](TvrMemoView& v) { v.SetText(u"1234"); }},
        {"the same after the matrix was cleared", [](TvrMemoView&) {}, true},
        {"a shorter one", [](TvrMemoView& v) { v.SetText(u"12"); }},
    };
    for (const bool laidOut : {false, true}) {
        SCOPED_TRACE(laidOut ? "laid out" : "as they are");
        TLooseObjects objects;
        const std::unique_ptr<TvrIEMatrix> m = vrNewTextMatrix(0, laidOut);
        TvrMemoView* memo = objects.Memo(0, 0, 400, 20);
        std::vector<String> expected;
        for (const TStep& step : steps) {
            if (step.ClearFirst) {
                m->Clear();
                expected.clear();
            }
            step.Change(*memo);
            memo->SetTop(20.0L * static_cast<Extended>(expected.size()));
            m->AddObject(memo);
            String text;
            for (Integer i = 0; i < memo->Memo()->Count(); ++i)
                text += (i > 0 ? "\r\n" : "") + WideToUtf8(memo->Memo()->StringRef(i));
            expected.push_back(text);
        }
        m->Prepare();
        ASSERT_EQ(m->ObjectCount(), static_cast<Integer>(expected.size()));
        for (Integer i = 0; i < m->ObjectCount(); ++i) {
            SCOPED_TRACE(steps[static_cast<size_t>(i) + 10].Name);
            EXPECT_EQ(m->ObjectByIndex(i)->Text(), expected[static_cast<size_t>(i)]);
        }
    }
}

// A matrix cleared between runs, as an export clearing it every page: an object placed again in a
// later run holds the line it was placed with, whether that is the line it gave before or another,
// and whether the runs between kept the texts' room going or filled it enough to start it again;
// a longer text placed after it in the same run leaves it as it is. Every record of every run
// holds what was placed, and so does every line read without a record (each in turn, then the
// first again: the line read last before a Clear lies where the next run's first text goes when
// the room starts again).
TEST(vrIEMatrix, AnObjectPlacedAgainAfterAClearHoldsItsLine) {
    const struct {
        const char* Name;
        WideString First, Second;
    } cases[] = {
        {"the same narrow line", u"1234", u"1234"},
        {"another narrow line of the same length", u"1234", u"1235"},
        {"the same wide line", u"\u6536\u8D39\u9879\u76EE", u"\u6536\u8D39\u9879\u76EE"},
        {"wide after narrow of one length", u"ab", u"\u6536\u8D39"},
        {"narrow after wide, the kept low bytes", u"\u0131\u0132", u"12"},
        {"a line of eight or more again", u"abcdefghijk", u"abcdefghijk"},
        {"an empty line, then one character", u"", u"x"},
    };
    // Distinct texts enough to fill over half a text block.
    std::vector<WideString> fillers;
    for (int i = 0; i < 320; ++i) fillers.push_back(Utf8ToWide("filler " + IntToStr(i) + String(500, 'f')));
    const WideString later = u"a longer text placed after it, over the first ones";
    // A run's first text, long enough that the line after it lies beyond the bytes the next run's
    // first line is encoded in.
    const WideString first = u"the first text of a run";
    // The object first in every run (its line kept at its place and met there again) or after the
    // run's first text.
    for (const auto& c : cases)
        for (const bool fill : {false, true})
            for (const bool memoFirst : {false, true}) {
                SCOPED_TRACE(std::string(c.Name) + (fill ? ", a full run between" : "") +
                             (memoFirst ? ", first in each run" : ""));
                TLooseObjects objects;
                TvrIEMatrix m;
                m.ProgressWindow = false;
                TvrMemoView* lead = objects.Memo(0, 0, 400, 20);
                TvrMemoView* memo = objects.Memo(0, 0, 400, 20);
                TvrMemoView* after = objects.Memo(0, 0, 400, 20);
                std::vector<std::vector<std::pair<TvrMemoView*, WideString>>> runs;
                const auto opening = [&] {
                    std::vector<std::pair<TvrMemoView*, WideString>> run{{lead, first}, {memo, c.First}};
                    if (memoFirst) std::swap(run[0], run[1]);
                    return run;
                };
                runs.push_back(opening());
                if (fill) {
                    runs.push_back(opening());
                    for (const WideString& f : fillers) runs.back().emplace_back(after, f);
                }
                runs.push_back({{memo, c.Second}, {after, later}});
                for (size_t run = 0; run < runs.size(); ++run) {
                    for (size_t i = 0; i < runs[run].size(); ++i) {
                        const auto& [object, line] = runs[run][i];
                        object->Memo()->Clear();
                        object->Memo()->Add(line);
                        object->SetTop(20.0L * static_cast<Extended>(i));
                        m.AddObject(object);
                    }
                    m.Prepare();
                    ASSERT_EQ(m.ObjectCount(), static_cast<Integer>(runs[run].size())) << run;
                    for (size_t i = 0; i < runs[run].size(); ++i) {
                        const TvrIEMObject* obj = m.ObjectByIndex(static_cast<Integer>(i));
                        ASSERT_EQ(obj->Lines.Count(), 1) << run << ", " << i;
                        ASSERT_EQ(obj->Lines.StringRef(0), runs[run][i].second) << run << ", " << i;
                    }
                    for (size_t k = 0; k <= runs[run].size(); ++k) {
                        const size_t i = k % runs[run].size();
                        const auto index = static_cast<Integer>(i);
                        TvrIEMCell cell;
                        ASSERT_TRUE(m.ReadCell(index, cell)) << run << ", " << i;
                        ASSERT_NE(cell.Chars, nullptr) << run << ", " << i;
                        EXPECT_EQ(LineOfChars(cell.Chars, cell.Length, cell.Narrow), runs[run][i].second)
                            << run << ", " << i;
                    }
                    m.Clear();
                }
            }
}

// The look ReadCell reads from the store without making a record is the look of the record made
// for the object, for every kind of object: texts, a text with markup, a shape drawn into a
// picture, a line, the fragments of an overlapped text, the backdrop (kept last, first by index),
// fills that differ, and more objects than the records kept made at once; an index out of range
// has no look.
TEST(vrIEMatrix, AnObjectsLookReadFromTheStoreIsItsRecords) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    m.Backdrop = true;
    m.MergeFrames = true;
    TvrMemoView* markup = objects.Memo(0, 0, 60, 25, "a <b>bold</b> word");
    markup->SetAllowHTMLTags(true);
    markup->Frame()->SetTyp(AllSides());
    m.AddObject(markup);
    auto* ellipse = objects.Add<TvrShapeView>(70, 0, 40, 40);
    ellipse->Shape = skEllipse;
    m.AddObject(ellipse);
    m.AddObject(objects.Add<TvrLineView>(0, 100, 120, 0));
    m.AddObject(objects.Memo(20, 10, 80, 50, "over the others"));
    for (int i = 0; i < 1100; ++i) {
        TvrMemoView* memo = objects.Memo(7.5L * (i % 4), 120 + 2.5L * i, 7.5L, 2.5L, IntToStr(i));
        if (i % 3 == 0) memo->SetColor(clYellow);
        m.AddObject(memo);
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 3000, 800);
    m.Prepare();
    ASSERT_GT(m.ObjectCount(), 1100);
    bool sawMarkup = false, sawPicture = false;
    for (Integer i = -1; i <= m.ObjectCount(); ++i) {
        SCOPED_TRACE(i);
        TvrIEMCell cell;
        cell.StyleNo = -7;
        const bool read = m.ReadCell(i, cell);
        const TvrIEMObject* o = m.ObjectByIndex(i);
        if (!o) {
            EXPECT_FALSE(read);
            EXPECT_EQ(cell.StyleNo, -7);
            continue;
        }
        ASSERT_TRUE(read);
        EXPECT_EQ(m.StyleByIndex(cell.StyleNo), o->CellStyle);
        EXPECT_EQ(cell.HoldsText, o->HoldsText);
        EXPECT_EQ(cell.HtmlMarkup, o->HtmlMarkup);
        sawMarkup = sawMarkup || cell.HtmlMarkup;
        sawPicture = sawPicture || !cell.HoldsText;
    }
    EXPECT_TRUE(sawMarkup);
    EXPECT_TRUE(sawPicture);
}

// Texts of every length, narrow and wide, of one line and of several, enough of them to fill
// several text blocks: each comes back as placed, whether it was kept right where the block's free
// room began or moved on to the next block, and a text met again is the same text.
TEST(vrIEMatrix, TextsFillingSeveralBlocksComeBackAsPlaced) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    constexpr int Count = 24000;
    std::vector<String> texts;
    for (int i = 0; i < Count; ++i) {
        String text = "row " + IntToStr(i % 9000) + ":";
        for (int k = 0; k < (i * 7) % 90; ++k) text += static_cast<char>('a' + (i + k) % 26);
        if (i % 5 == 0) text += "\xE7\x89\xA9"; // a character beyond a byte
        if (i % 11 == 0) text += "\nsecond line";
        texts.push_back(text);
        m.AddObject(objects.Memo(40.0L * (i % 3), 20.0L * (i / 3), 40, 20, text));
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), Count);
    for (Integer i = 0; i < Count; ++i) {
        String expected = texts[static_cast<size_t>(i)];
        if (const size_t at = expected.find('\n'); at != String::npos) expected.replace(at, 1, "\r\n");
        ASSERT_EQ(m.ObjectByIndex(i)->Text(), expected) << i;
    }
}

// A line's characters are kept as bytes when all fit in one, else as UTF-16, eight at a time: lines
// of every length up to a few groups of eight, with one character at every place or nowhere (the
// highest that fits in a byte, the lowest beyond, one far beyond, a surrogate, the highest) come
// back as placed, each its own text although neighbours differ in one character only.
TEST(vrIEMatrix, LinesComeBackAsPlacedWhereverAWideCharacterLies) {
    std::vector<WideString> lines;
    for (const char16_t wide : {char16_t{0xFF}, char16_t{0x100}, char16_t{0x7269}, char16_t{0xD834}, char16_t{0xFFFF}})
        for (size_t length = 1; length <= 26; ++length) {
            WideString plain;
            for (size_t k = 0; k < length; ++k) plain += static_cast<char16_t>(u'a' + (k * 5 + length) % 26);
            lines.push_back(plain);
            for (size_t at = 0; at < length; ++at) {
                WideString line = plain;
                line[at] = wide;
                lines.push_back(line);
            }
        }
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    std::vector<WideString> placed;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Every other text of two lines: the second line the one before.
        WideString text = lines[i];
        if (i % 2 == 1) text += u"\n" + lines[i - 1];
        placed.push_back(text);
        TvrMemoView* memo = objects.Memo(0, 20.0L * static_cast<Extended>(i), 40, 20);
        memo->Memo()->SetText(text);
        m.AddObject(memo);
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), static_cast<Integer>(placed.size()));
    for (size_t i = 0; i < placed.size(); ++i) {
        const TvrIEMObject& o = *m.ObjectByIndex(static_cast<Integer>(i));
        WideString text;
        for (Integer k = 0; k < o.Lines.Count(); ++k) text += (k > 0 ? u"\n" : u"") + o.Lines.StringRef(k);
        ASSERT_EQ(text, placed[i]) << i;
    }
}

// A line read from the store without making a record is the line of the record made for the
// object, for a table of stored objects; the objects that are not a text of one line with nothing
// aside give none (their record tells), and so does an index out of range.
TEST(vrIEMatrix, AnObjectsLinePlaceAndBandsReadFromTheStoreAreItsRecords) {
    String longText;
    for (int i = 0; i < 140000; ++i) longText += "物";
    struct TReadCase {
        const char* Name;
        std::function<TvrReportComponent*(TLooseObjects&, Extended top)> Make;
        bool OneLine;
    };
    const TReadCase cases[] = {
        {"one narrow line", [](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, "12.50"); }, true},
        {"one wide line", [](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, "收费项目 ü"); }, true},
        {"one line beyond the BMP",
         [](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, "clef \xF0\x9D\x84\x9E"); }, true},
        {"one line with markup",
         [](TLooseObjects& o, Extended top) {
             TvrMemoView* memo = o.Memo(0, top, 100, 25, "a <b>bold</b> word");
             memo->SetAllowHTMLTags(true);
             return memo;
         },
         true},
        {"several lines", [](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, "a\n\nb"); }, false},
        {"no text", [](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, ""); }, false},
        {"one line too long for the text blocks",
         [&longText](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, longText); }, false},
        {"one line with a link",
         [](TLooseObjects& o, Extended top) {
             TvrMemoView* memo = o.Memo(0, top, 100, 25, "linked");
             memo->SetURL("http://example.org/a");
             return memo;
         },
         false},
        {"a picture",
         [](TLooseObjects& o, Extended top) {
             auto* ellipse = o.Add<TvrShapeView>(0, top, 100, 25);
             ellipse->Shape = skEllipse;
             return ellipse;
         },
         false},
    };
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    const auto caseCount = static_cast<Integer>(std::size(cases));
    for (Integer i = 0; i < caseCount; ++i)
        m.AddObject(cases[static_cast<size_t>(i)].Make(objects, 30.0L * i));
    // More objects than the records kept made at once, one-line texts of several looks.
    constexpr Integer Fillers = 1500;
    for (Integer i = 0; i < Fillers; ++i) {
        TvrMemoView* memo = objects.Memo(100.0L * (i % 3), 30.0L * caseCount + 20.0L * (i / 3), 100, 20,
                                         i % 4 == 0 ? "物 " + IntToStr(i) : IntToStr(i));
        if (i % 5 == 0) memo->SetColor(clYellow);
        m.AddObject(memo);
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 12000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), caseCount + Fillers);
    for (Integer i = -1; i <= m.ObjectCount(); ++i) {
        SCOPED_TRACE(i < 0 || i >= caseCount ? IntToStr(i) : String(cases[static_cast<size_t>(i)].Name));
        TvrIEMCell cell;
        cell.StyleNo = -7;
        const bool inRange = m.ReadCell(i, cell);
        const bool read = inRange && cell.Chars;
        Extended left = -1, top = -1, width = -1, height = -1;
        m.ObjectPlace(i, left, top, width, height);
        bool inHeader = true, inFooter = true;
        m.ObjectBand(i, inHeader, inFooter);
        const TvrIEMObject* o = m.ObjectByIndex(i);
        if (!o) {
            EXPECT_FALSE(inRange);
            EXPECT_EQ(cell.StyleNo, -7);
            EXPECT_TRUE(left == 0 && top == 0 && width == 0 && height == 0);
            EXPECT_FALSE(inHeader || inFooter);
            continue;
        }
        // The place and the bands are the record's for every kind of object.
        EXPECT_EQ(left, o->Left);
        EXPECT_EQ(top, o->Top);
        EXPECT_EQ(width, o->Width);
        EXPECT_EQ(height, o->Height);
        EXPECT_EQ(inHeader, o->InHeader);
        EXPECT_EQ(inFooter, o->InFooter);
        const bool oneLine = i < caseCount ? cases[static_cast<size_t>(i)].OneLine : true;
        EXPECT_EQ(cell.StyleNo, o->StyleNo);
        ASSERT_EQ(read, oneLine);
        if (!read) continue;
        ASSERT_EQ(o->Lines.Count(), 1);
        EXPECT_EQ(LineOfChars(cell.Chars, cell.Length, cell.Narrow), o->Lines.StringRef(0));
        EXPECT_TRUE(o->HoldsText);
        EXPECT_TRUE(o->Hyperlink.empty());
    }
}

// A line read as the store keeps it is its record's line, for a table of stored objects: a line of
// characters below U+0100 (ASCII, Latin-1 up to U+00FF, none at all) as one byte a character, a
// line with a wider character as UTF-16; objects that are not a text of one line with nothing
// aside give none.
// The bytes stay as read while the matrix hands out records and reads other lines.
TEST(vrIEMatrix, ALinesStoredBytesAreItsRecordsLine) {
    const String longNarrow(300000, 'n');
    String longWide;
    for (int i = 0; i < 140000; ++i) longWide += "物";
    struct TBytesCase {
        const char* Name;
        std::function<TvrReportComponent*(TLooseObjects&, Extended top)> Make;
        bool OneLine, Narrow;
    };
    const auto memo = [](const String& text) {
        return [text](TLooseObjects& o, Extended top) { return o.Memo(0, top, 100, 25, text); };
    };
    const TBytesCase cases[] = {
        {"one ASCII line", memo("12.50"), true, true},
        {"one ASCII line of control characters and DEL", memo("a\tb\x7F"), true, true},
        {"one line of Latin-1 from U+0080 to U+00FF", memo("\xC2\x80 caf\xC3\xA9 \xC2\xA0\xC3\xBF"), true, true},
        {"one wide line", memo("收费项目 ü"), true, false},
        {"a Latin-1 line ending in U+0100", memo("\xC3\xBF\xC4\x80"), true, false},
        {"one line beyond the BMP", memo("clef \xF0\x9D\x84\x9E"), true, false},
        {"several lines", memo("a\n\nb"), false, false},
        {"no text", memo(""), false, false},
        {"one narrow line too long for the text blocks", memo(longNarrow), false, false},
        {"one wide line too long for the text blocks", memo(longWide), false, false},
        {"one line with a link",
         [](TLooseObjects& o, Extended top) {
             TvrMemoView* linked = o.Memo(0, top, 100, 25, "linked");
             linked->SetURL("http://example.org/a");
             return linked;
         },
         false, false},
        {"a picture",
         [](TLooseObjects& o, Extended top) {
             auto* ellipse = o.Add<TvrShapeView>(0, top, 100, 25);
             ellipse->Shape = skEllipse;
             return ellipse;
         },
         false, false},
    };
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    const auto caseCount = static_cast<Integer>(std::size(cases));
    for (Integer i = 0; i < caseCount; ++i)
        m.AddObject(cases[static_cast<size_t>(i)].Make(objects, 30.0L * i));
    // More objects than the records kept made at once, narrow and wide lines of several looks.
    constexpr Integer Fillers = 1500;
    for (Integer i = 0; i < Fillers; ++i) {
        const String text = i % 4 == 0 ? "物 " + IntToStr(i) : i % 4 == 1 ? "\xC3\xA9" + IntToStr(i) : IntToStr(i);
        TvrMemoView* filler = objects.Memo(100.0L * (i % 3), 30.0L * caseCount + 20.0L * (i / 3), 100, 20, text);
        if (i % 5 == 0) filler->SetColor(clYellow);
        m.AddObject(filler);
    }
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 20000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), caseCount + Fillers);
    // Every object read first, its records made afterwards.
    struct TRead {
        bool Given = false;
        TvrIEMCell Cell;
    };
    std::vector<TRead> reads;
    for (Integer i = -1; i <= m.ObjectCount(); ++i) {
        TRead r;
        r.Given = m.ReadCell(i, r.Cell) && r.Cell.Chars;
        reads.push_back(r);
    }
    for (Integer i = -1; i <= m.ObjectCount(); ++i) {
        SCOPED_TRACE(i < 0 || i >= caseCount ? IntToStr(i) : String(cases[static_cast<size_t>(i)].Name));
        const TRead& r = reads[static_cast<size_t>(i + 1)];
        TvrIEMCell again;
        ASSERT_EQ(r.Given, m.ReadCell(i, again) && again.Chars);
        if (!r.Given) {
            if (i >= 0 && i < caseCount) {
                EXPECT_FALSE(cases[static_cast<size_t>(i)].OneLine);
            }
            continue;
        }
        const TvrIEMObject& o = *m.ObjectByIndex(i);
        ASSERT_EQ(o.Lines.Count(), 1);
        const WideString& expected = o.Lines.StringRef(0);
        EXPECT_EQ(r.Cell.StyleNo, o.StyleNo);
        EXPECT_EQ(LineOfChars(again.Chars, again.Length, again.Narrow), expected);
        const bool narrow = std::all_of(expected.begin(), expected.end(), [](char16_t c) { return c < 0x100; });
        if (i < caseCount) {
            EXPECT_TRUE(cases[static_cast<size_t>(i)].OneLine);
            EXPECT_EQ(narrow, cases[static_cast<size_t>(i)].Narrow);
        }
        ASSERT_EQ(r.Cell.Narrow, narrow);
        EXPECT_EQ(LineOfChars(r.Cell.Chars, r.Cell.Length, r.Cell.Narrow), expected);
    }
}

// Written read and set without a record is the record's Written: set while a record is out for the
// object (the last objects asked for) or not, it is what the record made later gives, and what is
// set on a record is read back after the record was made again for another object.
TEST(vrIEMatrix, WrittenReadAndSetWithoutARecordIsTheRecords) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    constexpr Integer Count = 2600;
    for (Integer i = 0; i < Count; ++i) m.AddObject(objects.Memo(40.0L * (i % 3), 20.0L * (i / 3), 40, 20, IntToStr(i)));
    m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 20000, 800);
    m.Prepare();
    ASSERT_EQ(m.ObjectCount(), Count);
    // Records out for the last 1024 objects, none for the others.
    for (Integer i = Count - 1024; i < Count; ++i) ASSERT_EQ(m.ObjectByIndex(i)->Written, 0);
    for (Integer i = 0; i < Count; ++i) m.SetObjectWritten(i, i % 7 + 1);
    for (Integer i = 0; i < Count; ++i) ASSERT_EQ(m.ObjectWritten(i), i % 7 + 1) << i;
    // Making the records in turn puts each record out in place of another.
    for (Integer i = 0; i < Count; ++i) ASSERT_EQ(m.ObjectByIndex(i)->Written, i % 7 + 1) << i;
    for (Integer i = 0; i < Count; i += 4) m.ObjectByIndex(i)->Written = 9;
    for (Integer i = 0; i < Count; ++i) ASSERT_EQ(m.ObjectWritten(i), i % 4 == 0 ? 9 : i % 7 + 1) << i;
    for (Integer i = Count - 1; i >= 0; --i) ASSERT_EQ(m.ObjectByIndex(i)->Written, i % 4 == 0 ? 9 : i % 7 + 1) << i;
    // Out of range: nothing to read or set.
    m.SetObjectWritten(-1, 5);
    m.SetObjectWritten(Count, 5);
    EXPECT_EQ(m.ObjectWritten(-1), 0);
    EXPECT_EQ(m.ObjectWritten(Count), 0);
}

// Preparing gives what the plain computation gives, for layouts of every kind: the edges are the
// distinct values sorted; each object covers the edges from the first not before it to the first
// at or beyond its far side; the objects paint their cells in turn (the backdrop first), one
// without fill over a filled one taking that fill unless it is its font colour; and, scanning the
// cells row by row, each object painted over in part leaves pieces of the largest rectangles of
// its cells, the text going to the first piece that lies in the last two thirds of it. Each cell
// is compared by the index of its object, that object's placement, fill and text.
TEST(vrIEMatrix, PreparingGivesThePlainComputationsCells) {
    struct TBox {
        Extended L, T, W, H;
        TColor Fill = clTransparent;
        TColor Font = clBlack;
    };
    const auto rowOf = [](Extended top, int n) {
        std::vector<TBox> boxes;
        for (int i = 0; i < n; ++i) boxes.push_back({10.0L * i, top, 10, 20});
        return boxes;
    };
    std::vector<std::pair<std::string, std::vector<TBox>>> cases = {
        {"side by side, sharing edges", {{0, 0, 10, 10}, {10, 0, 10, 10}, {0, 10, 20, 10}}},
        {"spanning columns and rows", {{0, 0, 30, 10}, {0, 10, 10, 30}, {10, 10, 20, 10}, {10, 20, 20, 20}}},
        {"a later object over the right half", {{0, 0, 40, 20}, {20, 0, 40, 20}}},
        {"a later object in the middle of a filled one", {{0, 0, 60, 60, clYellow}, {20, 20, 20, 20}}},
        {"a later object over the whole of one", {{10, 10, 10, 10}, {0, 0, 40, 40, clRed}, {40, 0, 10, 10}}},
        {"a chain, each over the one before",
         {{0, 0, 30, 10, clAqua}, {20, 0, 30, 10}, {40, 0, 30, 10, clLime}, {0, 20, 10, 10}}},
        {"texts over one fill, one in the fill's colour",
         {{0, 0, 100, 40, clYellow}, {10, 10, 20, 20}, {40, 10, 20, 20, clTransparent, clYellow}, {70, 10, 20, 20}}},
        {"empty rows and columns between objects", {{0, 0, 10, 10}, {50, 40, 10, 10}, {20, 80, 10, 5}}},
        {"coming from the bottom up", {{0, 60, 10, 10}, {0, 40, 10, 10}, {5, 20, 10, 10}, {0, 0, 10, 10}}},
        {"an object of no height and one of no width", {{0, 0, 20, 0}, {0, 0, 0, 20}, {0, 0, 20, 20}}},
    };
    // Rows enough that the backdrop's edges come after a long ascending run.
    std::vector<TBox> rows;
    for (int r = 0; r < 120; ++r)
        for (const TBox& b : rowOf(10 + 20.0L * r, 3)) rows.push_back(b);
    cases.emplace_back("120 rows of three", rows);
    rows.push_back({5, 15, 10, 2400, clSilver}); // over the first column of every row
    cases.emplace_back("120 rows of three, one tall object over them", rows);
    // The first row's top met again after more than 100 edges: the two equal edges stay.
    rows.pop_back();
    rows.push_back({40, 10, 10, 15});
    cases.emplace_back("120 rows of three, then an edge met long before", rows);
    // Edges after the ascending run that fall between its edges, before its first and after its
    // last, each unequal to every other: they are merged into the run.
    rows.pop_back();
    rows.push_back({35, 15.5L, 4, 1000.25L});
    rows.push_back({2, 2, 3, 3});
    rows.push_back({33, 3000, 2, 7});
    cases.emplace_back("120 rows of three, then edges between, before and after them", rows);
    // As before, and one more whose top is a row's edge met more than 100 edges before.
    rows.push_back({36, 30, 1, 2000.5L});
    cases.emplace_back("120 rows of three, then edges between them, one equal to a row's", rows);
    // Rows of a whole report: the spans are found without the edges' doubles.
    std::vector<TBox> manyRows;
    for (int r = 0; r < 4200; ++r)
        for (const TBox& b : rowOf(10 + 20.0L * r, 3)) manyRows.push_back(b);
    manyRows.push_back({5, 15, 10, 20.0L * 4199, clSilver});
    manyRows.push_back({12, 40010, 10, 45.5L});
    cases.emplace_back("4200 rows of three, one tall object over them, one between rows", manyRows);
    for (const auto& [name, boxes] : cases)
        for (const bool backdrop : {false, true}) {
            SCOPED_TRACE(name + (backdrop ? ", backdrop" : ""));
            TLooseObjects objects;
            TvrIEMatrix m;
            m.ProgressWindow = false;
            m.Backdrop = backdrop;
            struct TRef {
                Extended L, T, W, H;
                TColor Fill, Font;
                String Text;
                Integer Col = 0, Row = 0, ColSpan = 1, RowSpan = 1;
            };
            std::vector<TRef> ref;
            for (size_t k = 0; k < boxes.size(); ++k) {
                const TBox& b = boxes[k];
                const String text = "t" + IntToStr(static_cast<Integer>(k));
                TvrMemoView* memo = objects.Memo(b.L, b.T, b.W, b.H, text);
                memo->SetColor(b.Fill);
                memo->Font()->SetColor(b.Font);
                m.AddObject(memo);
                ref.push_back(TRef{b.L, b.T, b.W, b.H, b.Fill, b.Font, text});
            }
            m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 1000, 800);
            if (backdrop) ref.insert(ref.begin(), TRef{0, 0, m.MaxRight, m.MaxBottom, clWhite, clBlack, ""});
            // The edges: each value not among the last 100 met, sorted.
            std::vector<Extended> cols, rowEdges;
            const auto add = [](std::vector<Extended>& edges, Extended v) {
                const size_t from = edges.size() > 100 ? edges.size() - 100 : 0;
                if (std::find(edges.begin() + static_cast<std::ptrdiff_t>(from), edges.end(), v) == edges.end())
                    edges.push_back(v);
            };
            for (size_t k = backdrop ? 1 : 0; k < ref.size(); ++k) {
                add(cols, ref[k].L);
                add(cols, ref[k].L + ref[k].W);
                add(rowEdges, ref[k].T);
                add(rowEdges, ref[k].T + ref[k].H);
            }
            if (backdrop) {
                add(cols, 0);
                add(rowEdges, 0);
                add(cols, m.MaxRight);
                add(rowEdges, m.MaxBottom);
            }
            std::sort(cols.begin(), cols.end());
            std::sort(rowEdges.begin(), rowEdges.end());
            const auto nc = static_cast<Integer>(cols.size()), nr = static_cast<Integer>(rowEdges.size());
            const auto cover = [](const std::vector<Extended>& edges, Extended at, Extended size, Integer& index,
                                  Integer& span) {
                const auto first = std::lower_bound(edges.begin(), edges.end(), at);
                if (first == edges.end()) return;
                index = static_cast<Integer>(first - edges.begin());
                span = 0;
                if (size > 0)
                    for (size_t k = static_cast<size_t>(index) + 1; k < edges.size(); ++k) {
                        ++span;
                        if (edges[k] >= at + size) break;
                    }
            };
            std::vector<Integer> cells(static_cast<size_t>(nc * nr), -1);
            std::vector<bool> cut(ref.size());
            for (size_t k = 0; k < ref.size(); ++k) {
                TRef& o = ref[k];
                cover(cols, o.L, o.W, o.Col, o.ColSpan);
                cover(rowEdges, o.T, o.H, o.Row, o.RowSpan);
                if (o.Fill == clTransparent && o.Col < nc && o.Row < nr) {
                    const Integer under = cells[static_cast<size_t>(o.Col + o.Row * nc)];
                    if (under >= 0) {
                        const TColor fill = ref[static_cast<size_t>(under)].Fill;
                        if (fill != clTransparent && fill != o.Font) o.Fill = fill;
                    }
                }
                for (Integer r = o.Row; r < std::min(o.Row + o.RowSpan, nr); ++r)
                    for (Integer c = o.Col; c < std::min(o.Col + o.ColSpan, nc); ++c) {
                        Integer& cell = cells[static_cast<size_t>(c + r * nc)];
                        if (cell >= 0) cut[static_cast<size_t>(cell)] = true;
                        cell = static_cast<Integer>(k);
                    }
            }
            const auto at = [&](Integer c, Integer r) { return cells[static_cast<size_t>(c + r * nc)]; };
            const size_t painted = ref.size();
            for (Integer r = 0; r < nr; ++r)
                for (Integer c = 0; c < nc; ++c) {
                    const Integer index = at(c, r);
                    if (index < 0 || static_cast<size_t>(index) >= painted || !cut[static_cast<size_t>(index)])
                        continue;
                    Integer w = 0, h = 1;
                    while (c + w < nc && at(c + w, r) == index) ++w;
                    for (; r + h < nr; ++h) {
                        Integer run = 0;
                        while (c + run < nc && at(c + run, r + h) == index) ++run;
                        if (run < w) break;
                    }
                    TRef& o = ref[static_cast<size_t>(index)];
                    if (c == o.Col && r == o.Row && w == o.ColSpan && h == o.RowSpan) continue;
                    TRef piece = o;
                    piece.Col = c;
                    piece.Row = r;
                    piece.ColSpan = w;
                    piece.RowSpan = h;
                    piece.Text = "";
                    const Extended left = cols[static_cast<size_t>(c)], top = rowEdges[static_cast<size_t>(r)];
                    if (o.T + o.H - top > o.H / 3 && o.L + o.W - left > o.W / 3) {
                        piece.Text = o.Text;
                        o.Text = "";
                    }
                    ref.push_back(piece);
                    for (Integer y = r; y < r + h; ++y)
                        for (Integer x = c; x < c + w; ++x) cells[static_cast<size_t>(x + y * nc)] = static_cast<Integer>(ref.size() - 1);
                }
            m.Prepare();
            ASSERT_EQ(m.ColumnCount, nc);
            ASSERT_EQ(m.RowCount, nr);
            for (Integer c = 0; c < nc; ++c) EXPECT_EQ(m.ColumnPos(c), cols[static_cast<size_t>(c)]) << c;
            for (Integer r = 0; r < nr; ++r) EXPECT_EQ(m.RowPos(r), rowEdges[static_cast<size_t>(r)]) << r;
            ASSERT_EQ(m.ObjectCount(), static_cast<Integer>(ref.size()));
            for (Integer r = 0; r < nr; ++r)
                for (Integer c = 0; c < nc; ++c) {
                    const Integer index = m.CellAt(c, r);
                    ASSERT_EQ(index, at(c, r)) << "cell " << c << "," << r;
                    if (index < 0) continue;
                    const TRef& o = ref[static_cast<size_t>(index)];
                    const auto [col, row, colSpan, rowSpan] = Placement(m, index);
                    EXPECT_EQ(col, o.Col) << index;
                    EXPECT_EQ(row, o.Row) << index;
                    EXPECT_EQ(colSpan, o.ColSpan) << index;
                    EXPECT_EQ(rowSpan, o.RowSpan) << index;
                    TvrIEMObject* obj = m.ObjectByIndex(index);
                    ASSERT_TRUE(obj && obj->CellStyle) << index;
                    EXPECT_EQ(obj->CellStyle->Look.Fill, o.Fill) << index;
                    EXPECT_EQ(obj->Text(), o.Text) << index;
                }
        }
}

// Rows placed from the top down, every third one's bottom closer to the next row's top than the
// tolerance (it merges away), exactly the tolerance or a little less above it (also by less than
// the edges' doubles tell apart): every object takes the rows its edges name (its top is its first
// row's edge, its bottom lies in its last row), with and without the backdrop, and with a gap
// after the merges that is cut into rows of the greatest height.
TEST(vrIEMatrix, ObjectsTakeTheRowsTheirEdgesNameWhereCloseEdgesMerged) {
    const struct {
        const char* Name;
        Extended MaxRowHeight;
        Integer GapAfter; // the row after which the rows lie 200 lower; -1: none
        Extended Short;   // the height of every third row (the others: 20)
    } cases[] = {
        {"close edges merged", 0, -1, 19.75L},
        {"close edges merged, then a gap cut into rows", 50, 150, 19.75L},
        {"edges the tolerance apart", 0, -1, 19.5L},
        {"edges a little less than the tolerance apart", 0, -1, 19.5L + 0x1p-30L},
        {"edges less than the tolerance apart by less than their doubles tell", 0, -1, 19.5L + 0x1p-45L},
    };
    constexpr Integer Rows = 300;
    constexpr Extended Tolerance = 0.5L;
    for (const auto& k : cases)
        for (const bool backdrop : {false, true}) {
            SCOPED_TRACE(std::string(k.Name) + (backdrop ? ", backdrop" : ""));
            TLooseObjects objects;
            TvrIEMatrix m;
            m.ProgressWindow = false;
            m.Backdrop = backdrop;
            m.MergeTolerance = Tolerance;
            m.MaxRowHeight = k.MaxRowHeight;
            struct TPlaced {
                Extended Top, Bottom;
            };
            std::vector<TPlaced> placed;
            for (Integer r = 0; r < Rows; ++r) {
                const Extended top = 20.0L * r + (k.GapAfter >= 0 && r > k.GapAfter ? 200 : 0);
                const Extended height = r % 3 == 0 ? k.Short : 20;
                for (const Extended left : {0.0L, 100.0L}) {
                    m.AddObject(objects.Memo(left, top, 100, height, IntToStr(r)));
                    placed.push_back({top, top + height});
                }
            }
            m.AddPage(poPortrait, false, 0, 0, 0, 0, 0, 12000, 800);
            m.Prepare();
            // (Rows cut from a gap may end closer to the next edge.)
            for (Integer r = 0; k.MaxRowHeight == 0 && r + 1 < m.RowCount; ++r)
                ASSERT_GE(m.RowPos(r + 1) - m.RowPos(r), Tolerance) << r;
            // Without a gap: a row a row (an edge each and the last bottom), and one more for every
            // third row's bottom kept.
            if (k.MaxRowHeight == 0) {
                EXPECT_EQ(m.RowCount, Rows + 1 + (20 - k.Short >= Tolerance ? (Rows + 2) / 3 : 0));
            }
            // (Pieces of the backdrop cut by the objects come after them.)
            ASSERT_GE(m.ObjectCount(), static_cast<Integer>(placed.size()) + (backdrop ? 1 : 0));
            for (size_t i = 0; i < placed.size(); ++i) {
                const auto index = static_cast<Integer>(i) + (backdrop ? 1 : 0);
                const auto [col, row, colSpan, rowSpan] = Placement(m, index);
                ASSERT_GE(rowSpan, 1) << i;
                EXPECT_EQ(m.RowPos(row), placed[i].Top) << i;
                EXPECT_LT(m.RowPos(row + rowSpan - 1), placed[i].Bottom) << i;
                EXPECT_GE(m.RowPos(row + rowSpan), placed[i].Bottom) << i;
                EXPECT_EQ(m.CellAt(col, row), index) << i;
            }
        }
}

// An object placed again at its place on the page takes the text kept there before only when its
// line is that text, every character of it: each case places one object as the first of a page
// with the first line, then with the second, then with the first again, and every record holds
// the line it was placed with, as in a new matrix.
// The lines differ where a comparison with the kept text could miss: a wide character whose low
// byte is the kept narrow one, narrow and wide lines of one length, the first and the last of
// eight characters compared at once and those past them, a line long enough for a longer head.
TEST(vrIEMatrix, ALinePlacedAgainIsComparedCharacterByCharacter) {
    const String long40(40, 'q');
    const struct {
        const char* Name;
        WideString First, Second;
    } cases[] = {
        {"the same narrow line", u"1234", u"1234"},
        {"a wide character with the kept low byte", u"1234", u"123\u0134"},
        {"narrow after wide of one length", u"\u6536\u8D39", u"ab"},
        {"wide after narrow of one length", u"ab", u"\u6536\u8D39"},
        {"the same wide line", u"\u6536\u8D39", u"\u6536\u8D39"},
        {"eight or more, the first differs", u"abcdefghij", u"Abcdefghij"},
        {"eight or more, a wide one among the first eight", u"abcdefghij", u"abc\u0164efghij"},
        {"eight or more, the eighth differs", u"abcdefghij", u"abcdefgHij"},
        {"eight or more, the last differs", u"abcdefghij", u"abcdefghiJ"},
        {"eight or more, a wide one past the first eight", u"abcdefghij", u"abcdefghi\u016A"},
        {"a long line again", Utf8ToWide(long40), Utf8ToWide(long40)},
        {"a long line, its last changed", Utf8ToWide(long40), Utf8ToWide(long40.substr(0, 39) + "r")},
        {"an empty line, then one character", u"", u"x"},
        {"an empty line again", u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TLooseObjects objects;
        TvrIEMatrix m;
        m.ProgressWindow = false;
        TvrMemoView* memo = objects.Memo(0, 0, 400, 20);
        const WideString lines[] = {c.First, c.Second, c.First};
        for (int i = 0; i < 3; ++i) {
            memo->Memo()->Clear();
            memo->Memo()->Add(lines[i]);
            memo->SetTop(20.0L * i);
            m.AddObject(memo);
            m.AddPage(poPortrait, false, i, 10, 10, 10, 10, 1123, 794);
        }
        // A new matrix given only the second line.
        TvrIEMatrix fresh;
        fresh.ProgressWindow = false;
        memo->Memo()->Clear();
        memo->Memo()->Add(c.Second);
        fresh.AddObject(memo);
        m.Prepare();
        fresh.Prepare();
        ASSERT_EQ(m.ObjectCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const TvrIEMObject* obj = m.ObjectByIndex(i);
            ASSERT_EQ(obj->Lines.Count(), 1);
            EXPECT_EQ(obj->Lines.StringRef(0), lines[i]) << i;
        }
        EXPECT_EQ(m.ObjectByIndex(1)->Text(), fresh.ObjectByIndex(0)->Text());
    }
}

// Pages of text objects whose texts move between their places: each record holds the text its
// object was placed with, whether the matrix is cleared every page or stacks the pages, and however
// the texts at one place on a page differ from those at that place on the page before (one text
// shorter, longer or wide, texts swapped, a page with an object more in front or fewer objects, a
// text of two lines where one line was, and the one line again, a text met again at other places,
// and different texts the store's hash does not tell apart).
TEST(vrIEMatrix, TextsMovingBetweenThePlacesOfPagesComeBackAsPlaced) {
    using TPage = std::vector<WideString>;
    const struct {
        const char* Name;
        std::vector<TPage> Pages;
    } cases[] = {
        {"the same texts page after page", {{u"a", u"bb", u"ccc"}, {u"a", u"bb", u"ccc"}, {u"a", u"bb", u"ccc"}}},
        {"one text shorter, longer, then wide", {{u"1234", u"x"}, {u"123", u"x"}, {u"12345", u"x"}, {u"收费项目", u"x"}}},
        {"texts of one length swapped", {{u"left", u"east"}, {u"east", u"left"}, {u"left", u"east"}}},
        {"an object more in front", {{u"one", u"two", u"six"}, {u"ten", u"one", u"two", u"six"}, {u"one", u"two", u"six"}}},
        {"fewer objects, then more", {{u"one", u"two", u"three"}, {u"one"}, {u"one", u"two", u"three"}}},
        {"two lines where one line was", {{u"one", u"same"}, {u"one\ntwo", u"same"}, {u"one", u"same"}, {u"one", u"same"}}},
        {"a text met again at other places", {{u"rent", u"fee", u"rent"}, {u"fee", u"rent", u"fee"}, {u"fee", u"fee"}}},
        {"texts of one length whose hashes agree", {{u"aA", u"`a", u"aA"}, {u"`a", u"aA", u"`a"}, {u"aA\n`a", u"`a\naA"}}},
    };
    for (const auto& c : cases)
        for (const bool cleared : {true, false}) {
            SCOPED_TRACE(std::string(c.Name) + (cleared ? ", cleared every page" : ", pages stacked"));
            TLooseObjects objects;
            TvrIEMatrix m;
            m.ProgressWindow = false;
            // The objects of a page, taken again page after page as the pages of one layout are.
            std::vector<TvrMemoView*> views;
            std::vector<String> expected;
            const auto check = [&] {
                m.Prepare();
                ASSERT_EQ(m.ObjectCount(), static_cast<Integer>(expected.size()));
                for (Integer i = 0; i < m.ObjectCount(); ++i)
                    EXPECT_EQ(m.ObjectByIndex(i)->Text(), expected[static_cast<size_t>(i)]) << i;
            };
            for (size_t p = 0; p < c.Pages.size(); ++p) {
                const TPage& page = c.Pages[p];
                while (views.size() < page.size()) views.push_back(objects.Memo(0, 0, 400, 20));
                for (size_t i = 0; i < page.size(); ++i) {
                    views[i]->SetText(page[i]);
                    views[i]->SetTop(20.0L * static_cast<Extended>(i));
                    m.AddObject(views[i]);
                    String text;
                    for (Integer k = 0; k < views[i]->Memo()->Count(); ++k)
                        text += (k > 0 ? "\r\n" : "") + WideToUtf8(views[i]->Memo()->StringRef(k));
                    expected.push_back(text);
                }
                m.AddPage(poPortrait, false, static_cast<Integer>(p), 10, 10, 10, 10, 1123, 794);
                if (cleared) {
                    SCOPED_TRACE(p);
                    check();
                    m.Clear();
                    expected.clear();
                }
            }
            if (!cleared) check();
        }
}

// Font names, decimal separators and format strings share a style only when they are equal byte
// for byte: pairs of one length (short and long, around four, eight and sixteen bytes) that differ
// in their first, middle or last byte take two styles, equal ones one.
TEST(vrIEMatrix, NamesAndFormatsShareAStyleOnlyWhenEveryByteIsEqual) {
    const std::function<void(TvrMemoView&, const String&)> setters[] = {
        [](TvrMemoView& v, const String& s) { v.Font()->SetName(s); },
        [](TvrMemoView& v, const String& s) { v.DisplayFormat()->SetDecimalSeparator(s); },
        [](TvrMemoView& v, const String& s) { v.DisplayFormat()->SetFormatStr(s); },
    };
    const char* const values[] = {"font name", "decimal separator", "format"};
    for (size_t k = 0; k < std::size(setters); ++k)
        for (const size_t length : {1, 3, 4, 5, 7, 8, 9, 15, 16, 17, 40})
            for (const size_t at : {size_t{0}, length / 2, length - 1, length /* none differs */}) {
                SCOPED_TRACE(std::string(values[k]) + ", " + std::to_string(length) +
                             " bytes, differing at " + std::to_string(at));
                String a;
                for (size_t i = 0; i < length; ++i)
                    a += static_cast<char>('a' + i % 26);
                String b = a;
                if (at < length) b[at] = 'Z';
                TLooseObjects objects;
                TvrIEMatrix m;
                m.ProgressWindow = false;
                const String texts[] = {a, b, a, b};
                for (int i = 0; i < 4; ++i) {
                    TvrMemoView* v = objects.Memo(0, 20.0L * i, 50, 20);
                    v->Frame()->SetTyp(AllSides());
                    setters[k](*v, texts[i]);
                    m.AddObject(v);
                }
                const bool differ = at < length;
                EXPECT_EQ(m.StyleCount(), differ ? 2 : 1);
                EXPECT_EQ(m.ObjectByIndex(1)->StyleNo, differ ? 1 : 0);
                EXPECT_EQ(m.ObjectByIndex(2)->StyleNo, 0);
                EXPECT_EQ(m.ObjectByIndex(3)->StyleNo, m.ObjectByIndex(1)->StyleNo);
            }
}

// A link is the object's own: an object placed with a link and then again without one, and
// another object without one, hold no link.
TEST(vrIEMatrix, AnObjectWithoutALinkHoldsNoneAfterOneWithALink) {
    TLooseObjects objects;
    TvrIEMatrix m;
    m.ProgressWindow = false;
    TvrMemoView* memo = objects.Memo(0, 0, 50, 20);
    memo->SetURL("http://example.org/a");
    m.AddObject(memo);
    memo->SetURL("");
    memo->SetTop(20);
    m.AddObject(memo);
    m.AddObject(objects.Memo(0, 40, 50, 20));
    ASSERT_EQ(m.ObjectCount(), 3);
    EXPECT_EQ(m.ObjectByIndex(0)->Hyperlink, "http://example.org/a");
    EXPECT_EQ(m.ObjectByIndex(1)->Hyperlink, "");
    EXPECT_EQ(m.ObjectByIndex(2)->Hyperlink, "");
}

// The whole-report exports move the page of each object to the matrix's top edge before placing
// it. Each step changes the object's parents or moves a page, then places the object: the page it
// lies on now is moved (and no other), and the object lies where that page puts it.
TEST(vrIEMatrix, AnObjectsPageIsMovedToTheTopWhateverItsParentsBecame) {
    auto pageA = std::make_unique<TvrReportPage>(nullptr);
    auto pageB = std::make_unique<TvrReportPage>(nullptr);
    auto loose = std::make_unique<TvrMasterData>(nullptr); // a band on no page
    auto* band = new TvrMasterData(pageA.get());
    band->SetBounds(0, 100, 500, 20);
    auto* other = new TvrMasterData(pageA.get());
    other->SetBounds(0, 200, 500, 40);
    auto* inner = new TvrMasterData(other);
    inner->SetBounds(0, 10, 500, 20);
    auto* memo = new TvrMemoView(band);
    memo->SetBounds(10, 2, 50, 16);
    auto* neighbour = new TvrMemoView(band);
    neighbour->SetBounds(70, 2, 50, 16);
    TvrPage* const a = pageA.get();
    TvrPage* const b = pageB.get();
    const struct {
        const char* Name;
        std::function<void()> Change;
        TvrComponent* Placed;
        TvrPage* Moved; // nullptr: none
    } steps[] = {
        {"first", [&] { a->SetTop(30); b->SetTop(40); }, memo, a},
        {"its page moved away", [&] { a->SetTop(50); }, memo, a},
        {"another object of the band", [] {}, neighbour, a},
        {"its band put on another page", [&] { band->SetParent(b); }, memo, b},
        {"the object put on a page itself", [&] { a->SetTop(60); memo->SetParent(a); }, memo, a},
        {"the object in a band within a band", [&] { a->SetTop(55); memo->SetParent(inner); }, memo, a},
        {"the band holding its band put on another page", [&] { b->SetTop(42); other->SetParent(b); }, memo, b},
        {"the object on a band on no page", [&] { b->SetTop(45); memo->SetParent(loose.get()); }, memo, nullptr},
        {"back on its band", [&] { memo->SetParent(band); }, memo, b},
    };
    TvrIEMatrix m;
    m.ProgressWindow = false;
    m.MergeTolerance = 7;
    Integer placed = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        const Extended topA = a->Top(), topB = b->Top();
        vrAddToPageTopMatrix(m, step.Placed, nullptr);
        EXPECT_EQ(a->Top(), step.Moved == a ? 7 : topA);
        EXPECT_EQ(b->Top(), step.Moved == b ? 7 : topB);
        ASSERT_EQ(m.ObjectCount(), ++placed);
        EXPECT_EQ(m.ObjectByIndex(placed - 1)->Top, static_cast<TvrView*>(step.Placed)->AbsTop());
    }
}

// The places of one axis looked for by the object's position on its page (a page's columns are
// mostly those of the page before): whatever the position held before, each object gets a place
// with its own value and size, byte for byte, and a page like the one before adds no place.
TEST(vrIEMatrix, APlaceFoundByItsPositionIsTheObjectsOwn) {
    using TPage = std::vector<std::pair<Extended, Extended>>; // value and size, by position
    const Extended tiny = std::ldexp(1.0L, -55);
    const TPage columns{{0, 100}, {100, 50}, {150, 80}, {0, 100}};
    const TPage reversed(columns.rbegin(), columns.rend());
    const struct {
        const char* Name;
        std::vector<TPage> Pages;
    } cases[] = {
        {"the same columns on every page", {columns, columns, columns}},
        {"a column's width changed", {columns, {{0, 100}, {100, 60}, {150, 80}, {0, 100}}, columns}},
        {"a column's left changed, its width kept", {columns, {{0, 100}, {90, 50}, {150, 80}, {0, 100}}}},
        {"the positions' places in the other order", {columns, reversed, columns}},
        {"zeros of either sign", {{{0, 10}, {-0.0L, 10}, {5, 0}}, {{-0.0L, 10}, {0, 10}, {5, -0.0L}}}},
        {"beyond a double's precision", {{{100, 20}, {7, 1}}, {{100 + tiny, 20}, {7, 1}}, {{100, 20 + tiny}, {7, 1}}}},
        {"fewer objects, then more", {columns, {{5, 5}}, columns, {}, columns}},
    };
    const auto sameBytes = [](const vrIEMStore::TTenBytes& kept, const Extended& v) {
        return std::memcmp(kept.Bytes, &v, sizeof kept.Bytes) == 0;
    };
    const auto tenBytes = [](const Extended& v) {
        vrIEMStore::TTenBytes ten;
        ten.Set(v);
        return ten;
    };
    for (const auto& c : cases)
        for (const bool cleared : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (cleared ? ", cleared every page" : ""));
            vrIEMStore::TPlaces places;
            for (size_t p = 0; p < c.Pages.size(); ++p) {
                if (cleared) places.Clear();
                const size_t before = places.Size();
                for (size_t k = 0; k < c.Pages[p].size(); ++k) {
                    const auto& [value, size] = c.Pages[p][k];
                    const std::uint32_t at = places.SharedAt(k, value, size);
                    ASSERT_LT(at, places.Size());
                    EXPECT_TRUE(sameBytes(places[at].Value, value)) << "page " << p << ", object " << k;
                    EXPECT_TRUE(sameBytes(places[at].Size, size)) << "page " << p << ", object " << k;
                }
                const bool again = p > 0 && c.Pages[p].size() == c.Pages[p - 1].size() &&
                                   std::equal(c.Pages[p].begin(), c.Pages[p].end(), c.Pages[p - 1].begin(),
                                              [&](const auto& a, const auto& b) {
                                                  return sameBytes(tenBytes(a.first), b.first) &&
                                                         sameBytes(tenBytes(a.second), b.second);
                                              });
                if (!cleared && again) {
                    EXPECT_EQ(places.Size(), before) << "page " << p;
                }
            }
        }
}

// A page laid out like the one the matrix holds takes its texts again (TextsAgain) only when every
// object is the one placed there with the same look and place, and then reads as the page laid
// out anew; any other page is refused (the caller lays it out anew). Both kinds of text matrix:
// texts wrapped as the objects show them (plain text) and as they are.
TEST(vrIEMatrix, APageOfTheSameObjectsTakesItsNewTextsAgainAndNoOtherPage) {
    struct TPage {
        std::unique_ptr<TvrReportPage> Page = std::make_unique<TvrReportPage>(nullptr);
        TvrBand* Band = new TvrReportTitle(Page.get());
        TvrMemoView* First = new TvrMemoView(Band);
        TvrMemoView* Second = new TvrMemoView(Band);
        TvrMemoView* Third = new TvrMemoView(Band);
        std::vector<TvrReportComponent*> Views{First, Second, Third};
        TPage() {
            Band->SetBounds(0, 40, 718, 60);
            First->SetBounds(10, 0, 50, 20);
            Second->SetBounds(60, 0, 50, 20);
            Third->SetBounds(10, 20, 100, 20);
            First->SetText(u"1");
            Second->SetText(u"收费项目");
            Third->SetText(u"12.00");
        }
    };
    struct TCase {
        const char* Name;
        std::function<void(TPage&, TvrIEMatrix&)> Change;
        bool Again;          // with texts wrapped
        bool AgainAsItIs;    // with texts as they are
        bool BeforePrepare = false; // the change made to the page before, before its Prepare
    };
    const TCase cases[] = {
        {"nothing", [](TPage&, TvrIEMatrix&) {}, true, true},
        {"texts alone, as a page taken over sets them",
         [](TPage& p, TvrIEMatrix&) {
             p.First->SetLayoutTextFrom("2");
             p.Third->SetLayoutTextFrom("物业管理费 13.00");
         },
         true, true},
        {"a text of two lines", [](TPage& p, TvrIEMatrix&) { p.Third->SetLayoutTextFrom("a\r\nb"); }, true, true},
        {"their band moved (no object's look changed)",
         [](TPage& p, TvrIEMatrix&) { p.Band->SetTop(p.Band->Top() + 20); }, false, false},
        {"an object's look changed", [](TPage& p, TvrIEMatrix&) { p.Second->Font()->SetStyle(TFontStyles{fsBold}); },
         false, false},
        {"an object left out", [](TPage& p, TvrIEMatrix&) { p.Views.pop_back(); }, false, false},
        {"objects in another order", [](TPage& p, TvrIEMatrix&) { std::swap(p.Views[0], p.Views[1]); }, false,
         false},
        {"a text too long for the store's blocks",
         [](TPage& p, TvrIEMatrix&) { p.Second->SetLayoutTextFrom(String(300000, 'x')); }, false, false},
        {"a page ended in the matrix before",
         [](TPage&, TvrIEMatrix& m) { m.AddPage(poPortrait, false, 0, 10, 10, 10, 10, 1123, 794); }, false, false, true},
    };
    for (const bool wrapped : {true, false})
    for (const TCase& c : cases) {
        SCOPED_TRACE(String(c.Name) + (wrapped ? ", wrapped" : ", as it is"));
        TPage page;
        const std::unique_ptr<TvrIEMatrix> m = vrNewTextMatrix(0.5L, wrapped);
        m->Clear();
        for (TvrReportComponent* view : page.Views) m->AddObject(view);
        if (c.BeforePrepare) c.Change(page, *m);
        m->Prepare();
        if (!c.BeforePrepare) c.Change(page, *m);
        const bool again = m->TextsAgain(page.Views);
        EXPECT_EQ(again, (wrapped ? c.Again : c.AgainAsItIs) && vrShortcutsOn());
        if (!again) {
            m->Clear();
            for (TvrReportComponent* view : page.Views) m->AddObject(view);
            m->Prepare();
        }
        const std::unique_ptr<TvrIEMatrix> fresh = vrNewTextMatrix(0.5L, wrapped);
        for (TvrReportComponent* view : page.Views) fresh->AddObject(view);
        fresh->Prepare();
        EXPECT_TRUE(m->SameLayout(*fresh));
        for (Integer i = 0; i < fresh->ObjectCount(); ++i)
            EXPECT_EQ(m->ObjectByIndex(i)->Text(), fresh->ObjectByIndex(i)->Text()) << i;
    }
}
