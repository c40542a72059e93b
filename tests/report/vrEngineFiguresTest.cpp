// Figures on prepared pages as a reader sees them drawn: an amount prints whole on one line in its
// cell whatever the text's look (a highlight's red font too), and a number inside a text is not
// broken between its digits.
#include "vrEngineFixture.h"

#include "gui/Metafile.h"
#include "report/vrFigureText.h"
#include "rtl/CodePage.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A line drawn on a page: its text, its point size (from the device height at 96 dots an inch) and
// whether it lies inside its clipping box with the gaps of 2 across and 1 down around it.
struct TDrawnLine {
    String Text;
    int Points = 0;
    bool Inside = false;
    TColor Color = clBlack;
};

std::vector<TDrawnLine> DrawnLines(TvrPreviewPages& pages) {
    std::vector<TDrawnLine> drawn;
    for (int p = 0; p < pages.GetPageCount(); ++p) {
        TMetafile page;
        {
            TMetafileCanvas canvas(&page);
            pages.PaintPage(p, &canvas, 1, 1, 0, 0);
        }
        for (const TMetaTextRecord& line : page.TextRecords()) {
            const TRect& b = line.Bounds;
            const TRect& c = line.ClipRect;
            const bool inside = !IsRectEmpty(c) && b.Left >= c.Left - 2 && b.Right <= c.Right + 2 &&
                                b.Top >= c.Top - 1 && b.Bottom <= c.Bottom + 1;
            const int points = static_cast<int>(Round(std::abs(line.FontHeight) * 72.0L / 96.0L));
            drawn.push_back({line.Text, points, inside, line.FontColor});
        }
    }
    return drawn;
}

// A band of one money column of that width, in 10 points, negative amounts highlighted in red (as
// a cross-tab of the fee items shows them).
String MoneyColumnLayout(int width, const String& highlight) {
    return LayoutText("    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"18\" "
                      "DataSetName=\"vrDM\" Stretched=\"True\">\n"
                      "      <TvrMemoView Name=\"Money\" Left=\"0\" Top=\"0\" Width=\"" +
                      IntToStr(width) +
                      "\" Height=\"18\" StretchMode=\"smMaxHeight\" DisplayFormat.FormatStr=\"#,##0.00\" "
                      "DisplayFormat.Kind=\"fkNumeric\" Font.Name=\"宋体\" Font.Height=\"-13\" ParentFont=\"False\" "
                      "Frame.Typ=\"15\" HAlign=\"haRight\" " +
                      highlight + "Text=\"[vrDM.&#34;F_money&#34;]\"/>\n    </TvrMasterData>\n");
}

class EngineFigures : public EngineTest {
protected:
    // The table and its data set gone, for the next case's MakeTable.
    void DropTable() {
        delete Data;
        Data = nullptr;
        Query_.reset();
        Run("DROP TABLE T");
    }
};

// Negative amounts in a narrow money column, highlighted or not: each prints as one line of the
// whole amount inside its cell, the highlighted ones in the highlight's colour; an amount that fits
// keeps its size.
TEST_F(EngineFigures, AHighlightedFigurePrintsWholeOnOneLineAsAPlainOneDoes) {
    const String red = "Highlight.Condition=\"Value &#60; 0\" Highlight.Font.Color=\"255\" "
                       "Highlight.Font.Name=\"宋体\" Highlight.Font.Height=\"-13\" ";
    struct TCase {
        const char* Name;
        String Highlight;
        TColor Negative;
    };
    const TCase cases[] = {
        {"highlighted", red, TColor(255)},
        // The highlight's own font left as it comes (Arial of 10 points).
        {"highlight's default font", "Highlight.Condition=\"Value &#60; 0\" ", clRed},
        {"plain", String(), clBlack},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        MakeTable({{"A1", "G1", -120.10}, {"A2", "G1", -112.59}, {"A3", "G1", -105.08}, {"A4", "G1", 8}});
        LoadLayout(MoneyColumnLayout(46, c.Highlight));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        const std::vector<TDrawnLine> drawn = DrawnLines(*Pages());
        std::vector<String> texts;
        for (const TDrawnLine& line : drawn) {
            texts.push_back(line.Text);
            EXPECT_TRUE(line.Inside) << line.Text;
            EXPECT_GE(line.Points, 7) << line.Text;
            if (StartsStr("-", line.Text)) {
                EXPECT_EQ(line.Color, c.Negative) << line.Text;
            }
        }
        EXPECT_EQ(texts, (std::vector<String>{"-120.10", "-112.59", "-105.08", "8.00"}));
        ASSERT_EQ(drawn.size(), 4u);
        EXPECT_EQ(drawn[3].Points, 10);
        Report = std::make_unique<TvrReport>(nullptr);
        DropTable();
    }
}

// A text with a number in a narrow column: its lines end before the number rather than inside it,
// and where the number alone is wider than the column the text prints smaller, so that no line
// ends inside a number.
TEST_F(EngineFigures, ANumberInATextIsNotBrokenBetweenItsDigits) {
    struct TCase {
        const char* Text;
        int Width;
        std::vector<const char*> Lines;
        bool Smaller;
    };
    const TCase cases[] = {
        // The number alone is wider than the column at the layout's size.
        {"公摊 费用1915", 33, {"公摊", "费用", "1915"}, true},
        {"费用20251231", 50, {"费用", "20251231"}, true},
        // It fits on a line of its own: the line before it ends before it.
        {"公摊费用1915", 50, {"公摊费", "用1915"}, false},
        {"3号楼", 60, {"3号楼"}, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        MakeTable({{c.Text, "G1", 1}});
        LoadLayout(LayoutText(
            "    <TvrMasterData Name=\"MasterData1\" Left=\"0\" Top=\"100\" Width=\"718\" Height=\"22\" "
            "DataSetName=\"vrDM\" Stretched=\"True\">\n"
            "      <TvrMemoView Name=\"Words\" Left=\"0\" Top=\"0\" Width=\"" +
            IntToStr(c.Width) +
            "\" Height=\"22\" StretchMode=\"smMaxHeight\" Font.Name=\"宋体\" Font.Height=\"-13\" ParentFont=\"False\" "
            "Frame.Typ=\"15\" Text=\"[vrDM.&#34;F_code&#34;]\"/>\n    </TvrMasterData>\n"));
        ASSERT_TRUE(Prepare()) << Report->ErrorList()->Text();
        std::vector<String> lines;
        int smallest = 100;
        for (const TDrawnLine& line : DrawnLines(*Pages())) {
            lines.push_back(line.Text);
            smallest = std::min(smallest, line.Points);
            EXPECT_TRUE(line.Inside) << line.Text;
        }
        EXPECT_EQ(lines, std::vector<String>(c.Lines.begin(), c.Lines.end()));
        if (c.Smaller) {
            EXPECT_LT(smallest, 10);
        } else {
            EXPECT_EQ(smallest, 10);
        }
        Report = std::make_unique<TvrReport>(nullptr);
        DropTable();
    }
}

} // namespace
