// Every shipped layout (app/Qr) printed through the program's report path over rows of the types
// its fields have in the database, the detail rows linked to their master row as the windows link
// them. Each text object that shows one field (or a sum of one) prints a quantity, a price or an
// amount in the office's display formats (here with 2, 4 and 3 places, so a format saved in a
// layout shows), a date that is not set empty, and every master row with its sum. With the largest
// amounts (￥999,999.99 a row, ￥99,999,999.99 a total), receipt numbers and texts of their
// column's length, every figure prints on one line in a readable size, no line of a text breaks
// inside a figure, and every line drawn lies inside its text object's box. The report designer's
// preview of every shipped layout, in the layout's own formats, prints its totals of quantities as
// the program's print does.
#include "LayoutPrintFixture.h"

#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "gui/Metafile.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrFigureText.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/MathUtils.h"
#include "rtl/StrUtils.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <utility>

namespace {

// A field's column type as the schema declares it (the first table with a column of that name,
// case ignored); TEXT(50) for a name no table has.
String DeclaredType(const String& field) {
    static const std::map<String, String> types = [] {
        std::map<String, String> found;
        const std::regex column(R"(^\s*(F_[A-Za-z0-9_]+)\s+([A-Za-z]+(?:\(\d+\))?))");
        for (const String& statement : DefaultDatabaseStatements()) {
            if (!StartsText("CREATE TABLE", statement)) continue;
            size_t start = 0;
            while (start < statement.size()) {
                size_t end = statement.find('\n', start);
                if (end == String::npos) end = statement.size();
                std::smatch m;
                const String line = statement.substr(start, end - start);
                if (std::regex_search(line, m, column)) found.emplace(LowerCase(m[1]), UpperCase(m[2]));
                start = end + 1;
            }
        }
        return found;
    }();
    const auto it = types.find(LowerCase(field));
    return it == types.end() ? String("TEXT(50)") : it->second;
}

enum class TKind { Text, Whole, Quantity, Money, Date };

TKind KindOf(const String& type) {
    if (StartsText("DOUBLE", type) || StartsText("SINGLE", type)) return TKind::Quantity;
    if (StartsText("CURRENCY", type)) return TKind::Money;
    if (StartsText("DATETIME", type)) return TKind::Date;
    if (StartsText("LONG", type) || StartsText("INTEGER", type) || StartsText("COUNTER", type) ||
        StartsText("BYTE", type))
        return TKind::Whole;
    return TKind::Text;
}

// The characters a text column holds: TEXT(n) n, a memo MemoChars (a remark that runs over pages
// in a narrow column); 0 for a column of another type.
constexpr int MemoChars = 1000;
int TextLength(const String& type) {
    if (StartsText("MEMO", type)) return MemoChars;
    static const std::regex text(R"(^TEXT\((\d+)\)$)");
    std::smatch m;
    return std::regex_match(type, m, text) ? StrToInt(String(m[1])) : 0;
}

// The data set and field of a text that shows one field ([vrDM."F_x"], [SUM(vrDM."F_x")]).
bool ShowsOneField(const String& text, String& dataSet, String& field) {
    static const std::regex one(R"re(^\[(?:SUM\()?(vrD[MD])\."([^"]+)"\)?\]$)re");
    std::smatch m;
    if (!std::regex_match(text, m, one)) return false;
    dataSet = m[1];
    field = m[2];
    return true;
}

// A time field's value is a time of day (on every row); a date field's a date, set or not.
const char* const SetDate = "2027-05-30";
const char* const TimeOfDay = "09:30:00";
const char* const NotSetDate = "1900-08-14";

// The rows a layout is printed over: per row of vrDM the SQL values of each kind, and the rows
// of vrDD (each under its master row).
struct TRowData {
    // The number of master rows, the rows of vrDD under each master row (from the first).
    int MasterRows = 2;
    std::vector<int> DetailRows = {1, 1};
    // Row r's (0-based) money, quantity and whole number; whether its date is set; whether its
    // texts have their column's length.
    std::function<String(int)> Money, Quantity, Whole;
    std::function<bool(int)> DateSet, LongTexts;
    // The receipt number of every row (its fee rows' F_JFcode, a receipt's own F_code), or none.
    String ReceiptNumber;
    // What a figure of that kind may print: a row's value or the sum of the master rows.
    const std::set<String>& Allowed(TKind kind, const String& field) const;

private:
    std::set<String> ComputeAllowed(TKind kind, bool time) const;
    // Allowed's sets by kind and whether the field is a time of day: the same for every one of the
    // thousands of figures a test looks at, and each costs a pass over the rows.
    mutable std::map<std::pair<TKind, bool>, std::set<String>> FAllowed;
};

// Two rows each of a share of a shared fee, an amount of four places and a count, a date set on
// the first row and not on the second, short texts.
const double UsualQuantity = 10.01 / 3;
TRowData UsualRows() {
    TRowData rows;
    rows.Money = [](int) { return String("63.3367"); };
    rows.Quantity = [](int) { return FloatToStr(UsualQuantity); };
    rows.Whole = [](int) { return String("2"); };
    rows.DateSet = [](int row) { return row == 0; };
    rows.LongTexts = [](int) { return false; };
    return rows;
}

// The largest figures an office prints: a hundred rows of 999,999.99 and one of 0.99, whose sum is
// 99,999,999.99, each with a receipt number (the day's date and its counter); the first two rows
// with texts of their column's length and two rows of vrDD under the first, one under the second,
// none under the others.
TRowData LargestRows() {
    TRowData rows;
    rows.MasterRows = 101;
    rows.DetailRows = {2, 1};
    const auto large = [](int row) { return String(row < 100 ? "999999.99" : "0.99"); };
    rows.Money = large;
    rows.Quantity = large;
    rows.Whole = [](int) { return String("99999"); };
    rows.DateSet = [](int row) { return row % 2 == 0; };
    rows.LongTexts = [](int row) { return row < 2; };
    rows.ReceiptNumber = "20261215001";
    return rows;
}

const std::set<String>& TRowData::Allowed(TKind kind, const String& field) const {
    const bool time = kind == TKind::Date && ContainsText(field, "time");
    const auto key = std::make_pair(kind, time);
    auto found = FAllowed.find(key);
    if (found == FAllowed.end()) found = FAllowed.emplace(key, ComputeAllowed(kind, time)).first;
    return found->second;
}

std::set<String> TRowData::ComputeAllowed(TKind kind, bool time) const {
    std::set<String> allowed;
    // A time of day prints as it is; a date that is not set prints empty.
    if (kind == TKind::Date) return time ? std::set<String>{TimeOfDay} : std::set<String>{SetDate, ""};
    std::set<String> values;
    for (int row = 0; row < MasterRows; ++row)
        values.insert(kind == TKind::Money ? Money(row) : kind == TKind::Quantity ? Quantity(row) : Whole(row));
    Currency money;
    Extended quantity = 0;
    for (int row = 0; row < MasterRows; ++row) {
        money += Currency::FromDouble(StrToFloat(Money(row)));
        quantity += StrToFloat(kind == TKind::Whole ? Whole(row) : Quantity(row));
    }
    for (const String& value : values)
        for (const String* format : {&FmtAmount, &FmtPrice, &FmtTotal}) {
            if (kind == TKind::Money) {
                if (format == &FmtAmount) continue;
                allowed.insert(FormatCurr(*format, Currency::FromDouble(StrToFloat(value))));
                allowed.insert(FormatCurr(*format, money));
            } else {
                allowed.insert(FormatFloat(*format, StrToFloat(value)));
                allowed.insert(FormatFloat(*format, quantity));
                if (kind == TKind::Whole) {
                    allowed.insert(value);
                    allowed.insert(FloatToStr(quantity));
                }
            }
        }
    return allowed;
}

// A text of n characters as an office types them, a number among them.
WideString LongText(int n) {
    const WideString pattern = u"厨房水管漏水2025号";
    WideString text;
    while (static_cast<int>(text.size()) < n)
        text += pattern;
    return text.substr(0, static_cast<size_t>(n));
}

// The lists of receipts, whose F_code is the receipt's number (elsewhere a code of the office's
// own choosing).
const std::set<String> ReceiptLists = {"frJFSKbillTJ.di3", "frJFSKbillTJ1.di3", "frZHJFdetailTJ.di3"};

// A text object of a prepared page that shows one field: which, and what it printed.
struct TPrintedObject {
    String Layout, Field;
    TKind Kind;
    bool Sum;
    String Text;
    std::vector<WideString> Lines;
    // The point size it printed in, and the one its layout gives it.
    int FontSize, LayoutSize;
};

// The gaps between a text object's text and its frame, as the shipped layouts keep them.
constexpr int GapX = 2, GapY = 1;

// How a layout is printed: through the program's report path (the office's display formats given
// to its figures), or from the report designer's preview (the layout's own formats).
enum class TRoad { Program, Designer };

// A line drawn on a page outside its box.
struct TOutsideLine {
    String Layout;
    int Page;
    String Text;
    TRect Bounds, Box;
};

class LayoutFigures : public LayoutPrint {
protected:
    void TearDown() override {
        Places(2, 2, 2);
        LayoutPrint::TearDown();
    }
    static void Places(int amount, int price, int total) {
        DecAmount = amount;
        DecPrice = price;
        DecTotal = total;
        BuildDisplayFormats();
    }
    // Whether the field holds the receipt number (in a list of receipts or not).
    static bool HoldsReceiptNumber(const TRowData& data, const String& field, bool receipts) {
        return !data.ReceiptNumber.empty() && (SameText(field, "F_JFcode") || (receipts && SameText(field, "F_code")));
    }
    // The SQL value of the field in a row (of a list of receipts or not).
    static String Value(const TRowData& data, const String& field, int row, bool receipts) {
        const String type = DeclaredType(field);
        switch (KindOf(type)) {
        case TKind::Quantity:
            return data.Quantity(row);
        case TKind::Money:
            return data.Money(row);
        case TKind::Whole:
            return data.Whole(row);
        case TKind::Date:
            if (ContainsText(field, "time")) return "#" + String(TimeOfDay) + "#";
            return "#" + String(data.DateSet(row) ? SetDate : NotSetDate) + "#";
        case TKind::Text:
            break;
        }
        if (HoldsReceiptNumber(data, field, receipts)) return "'" + data.ReceiptNumber + "'";
        const int length = TextLength(type);
        return "'" + (data.LongTexts(row) && length > 0 ? WideToUtf8(LongText(length)) : String("文字")) + "'";
    }
    // A table of the fields with their declared types and the rows (each of vrDD with its master
    // row's order in F_masterOrder).
    void MakeTable(const String& table, const std::set<String>& fields, const std::vector<int>& masterOrders,
                   const TRowData& data, bool receipts) {
        String columns = "F_rowOrder LONG, F_masterOrder LONG", names = "F_rowOrder, F_masterOrder";
        for (const String& field : fields) {
            columns += ", " + field + " " + (HoldsReceiptNumber(data, field, receipts) ? "TEXT(20)" : DeclaredType(field));
            names += ", " + field;
        }
        Exec("create table " + table + " (" + columns + ")");
        // (One transaction: a commit a row would cost most of the tests' time.)
        Dm->ADOcnn()->BeginTrans();
        for (size_t row = 0; row < masterOrders.size(); ++row) {
            String values = IntToStr(static_cast<int>(row) + 1) + ", " + IntToStr(masterOrders[row]);
            for (const String& field : fields)
                values += ", " + Value(data, field, static_cast<int>(row), receipts);
            Exec("insert into " + table + " (" + names + ") values (" + values + ")");
        }
        Dm->ADOcnn()->CommitTrans();
    }
    // Every shipped layout printed over the rows through the program's report path or the designer's
    // preview; each prepared page handed to look with the layout's name and the objects that show
    // one field.
    // A text object of the layout that shows one field: the data set, the field and the object's
    // point size.
    struct TShown {
        String DataSet, Field;
        int Size;
    };
    using TObjects = std::map<String, TShown>; // by the object's name
    void PrintEveryLayout(const TRowData& data,
                          const std::function<void(const String&, TvrPreviewPages&, const TObjects&)>& look,
                          TRoad road = TRoad::Program) {
        int layouts = 0;
        for (const auto& entry : std::filesystem::directory_iterator(String(ORV_SOURCE_DIR) + "/app/Qr")) {
            if (entry.path().extension() != ".di3") continue;
            const String file = entry.path().filename().string();
            SCOPED_TRACE(file);
            ++layouts;
            // The fields the layout shows, per data set.
            TvrReport probe(nullptr);
            vrStartUp();
            probe.LoadFromFile(Prog() + "Qr/" + file);
            std::map<String, std::set<String>> shown;
            TObjects objects;
            static const std::regex anyField(R"re((vrD[MD])\."([^"]+)")re");
            for (TvrComponent* object : probe.AllObjects()) {
                auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
                if (!memo) continue;
                const String text = Trim(WideToUtf8(memo->Text()));
                for (std::sregex_iterator it(text.begin(), text.end(), anyField), end; it != end; ++it)
                    shown[(*it)[1]].insert((*it)[2]);
                String dataSet, field;
                if (ShowsOneField(text, dataSet, field)) objects[memo->Name()] = {dataSet, field, memo->Font()->Size()};
            }
            if (objects.empty()) continue;
            const String stem = "T_fig" + IntToStr(++FTables);
            std::vector<int> masterOrders, detailOrders;
            for (int row = 0; row < data.MasterRows; ++row)
                masterOrders.push_back(0);
            for (size_t master = 0; master < data.DetailRows.size(); ++master)
                for (int k = 0; k < data.DetailRows[master]; ++k)
                    detailOrders.push_back(static_cast<int>(master) + 1);
            const bool receipts = ReceiptLists.count(file) > 0;
            MakeTable(stem + "M", shown["vrDM"], masterOrders, data, receipts);
            MakeTable(stem + "D", shown["vrDD"], detailOrders, data, receipts);
            TLinkedRows rows(Dm->ADOcnn(), stem + "M", stem + "D");
            TvrReport report(nullptr);
            // The windows' variables (the period, the fee items' names) are no figures here.
            report.OnGetValue = [](const String& name, Variant& value) {
                static const std::regex variable("^[A-Za-z_][A-Za-z0-9_]*$");
                if (std::regex_match(name, variable)) value = String("变量");
            };
            if (road == TRoad::Designer) {
                PreviewInTheDesigner(report, file, rows,
                                     [&](TvrPreviewPages& pages) { look(file, pages, objects); });
                continue;
            }
            TvrPreviewPages* pages = PrintLayout(report, file, rows);
            EXPECT_TRUE(pages && pages->GetPageCount() > 0);
            if (pages) look(file, *pages, objects);
        }
        EXPECT_GE(layouts, 38);
    }
    // What the text objects of one field print on the layout's pages, page by page.
    static void NotePrintedObjects(const String& file, TvrPreviewPages& pages, const TObjects& objects,
                                   std::vector<TPrintedObject>& printed) {
        for (int p = 0; p < pages.GetPageCount(); ++p)
            for (TvrComponent* band : pages.GetPreparedPage(p)->Children())
                for (TvrComponent* object : band->Children()) {
                    auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
                    const auto source = memo ? objects.find(memo->Name()) : objects.end();
                    if (source == objects.end()) continue;
                    const TShown& shown = source->second;
                    TPrintedObject& seen = printed.emplace_back();
                    seen.Layout = file;
                    seen.Field = shown.DataSet + "." + shown.Field;
                    seen.Kind = KindOf(DeclaredType(shown.Field));
                    seen.LayoutSize = shown.Size;
                    seen.Sum = band->Name().find("Summary") != String::npos;
                    seen.Text = Trim(WideToUtf8(memo->Text()));
                    TWideStrings lines;
                    memo->GetWrappedText(lines, true);
                    for (int k = 0; k < lines.Count(); ++k)
                        seen.Lines.push_back(lines.StringRef(k));
                    seen.FontSize = memo->Font()->Size();
                }
    }
    // What the text objects of one field print, page by page.
    std::vector<TPrintedObject> PrintedObjects(const TRowData& data) {
        std::vector<TPrintedObject> printed;
        PrintEveryLayout(data, [&](const String& file, TvrPreviewPages& pages, const TObjects& objects) {
            NotePrintedObjects(file, pages, objects, printed);
        });
        return printed;
    }
    // Each line of text the pages draw, with its page's index, as they draw on a canvas.
    static void ForEachDrawnLine(TvrPreviewPages& pages,
                                 const std::function<void(int, const TMetaTextRecord&)>& look) {
        for (int p = 0; p < pages.GetPageCount(); ++p) {
            TMetafile page;
            {
                TMetafileCanvas canvas(&page);
                pages.PaintPage(p, &canvas, 1, 1, 0, 0);
            }
            for (const TMetaTextRecord& line : page.TextRecords())
                look(p, line);
        }
    }
    // A line drawn on page p of the layout, noted when it lies outside the frame of its text object:
    // the box it is clipped to and the gaps around it (a text object's 2 across and 1 down, as the
    // layouts keep them).
    static void NoteLineOutsideItsBox(const String& file, int p, const TMetaTextRecord& line,
                                      std::vector<TOutsideLine>& outside) {
        const TRect& drawn = line.Bounds;
        if (IsRectEmpty(line.ClipRect)) {
            outside.push_back({file, p + 1, "(not clipped) " + line.Text, drawn, line.ClipRect});
            return;
        }
        const TRect box{line.ClipRect.Left - GapX, line.ClipRect.Top - GapY, line.ClipRect.Right + GapX,
                        line.ClipRect.Bottom + GapY};
        if (drawn.Left < box.Left || drawn.Right > box.Right || drawn.Top < box.Top || drawn.Bottom > box.Bottom)
            outside.push_back({file, p + 1, line.Text, drawn, box});
    }
    // A line drawn by the layout, noted with its point size when it is one figure (vrIsFigureText)
    // smaller than the smallest figure of the layout before.
    static void NoteSmallestFigure(const String& file, const TMetaTextRecord& line, std::map<String, int>& smallest) {
        if (!vrIsFigureText(Utf8ToWide(Trim(line.Text)))) return;
        // The device height at the report's 96 units an inch.
        const int points = static_cast<int>(Round(std::abs(line.FontHeight) * 72.0L / 96.0L));
        const auto [it, added] = smallest.emplace(file, points);
        if (!added) it->second = std::min(it->second, points);
    }
private:
    int FTables = 0;
};

// With 2 decimals of quantities, 4 of prices and 3 of amounts, so that a format saved in a layout
// ("￥#,0.00") shows.
TEST_F(LayoutFigures, EveryShippedLayoutPrintsItsFiguresInTheOfficesFormats) {
    Places(2, 4, 3);
    const TRowData data = UsualRows();
    const std::vector<TPrintedObject> printed = PrintedObjects(data);
    EXPECT_GT(printed.size(), 300u);
    for (const TPrintedObject& figure : printed) {
        if (figure.Kind == TKind::Text) continue;
        EXPECT_TRUE(data.Allowed(figure.Kind, figure.Field).count(figure.Text))
            << figure.Layout << ": " << figure.Field << " prints \"" << figure.Text << "\"";
    }
}

// How much smaller than its layout's size a figure may print to stay on one line: two points in
// a row, three in a total (a list of 10 points prints a row's ￥999,999.99 in 8 points at least,
// the fifteen-column pivots of 8 points in 6).
constexpr int RowShrink = 2, TotalShrink = 3;
// The smallest size a figure is legible in on paper.
constexpr int LegiblePoints = 7;

// Every shipped layout printed once over the largest amounts, receipt numbers and the longest
// texts (printing them all costs seconds, so the four looks below share one print):
// - every master row is printed and summed (the sums are ￥99,999,999.99), every figure and date
//   prints on one line, at most a little smaller than its layout's size, and no text line ends
//   inside a figure;
// - every line of every page lies inside its box;
// - every layout draws every figure in 7 points at least (the smallest size of each is listed);
// - the lists whose figure columns have the room the layouts' notes promise print a row's
//   ￥999,999.99 (and a date, a quantity, a receipt number) at the list's size, a total's
//   ￥99,999,999.99 a point smaller at most. (The others are wider than their page at the list's
//   size and print smaller, 7 points at least.)
TEST_F(LayoutFigures, TheLargestFiguresPrintWholeOnOneLineLegiblyAndInsideTheirBoxes) {
    Places(2, 2, 2);
    const TRowData data = LargestRows();
    std::vector<TPrintedObject> printed;
    std::vector<TOutsideLine> outside;
    std::map<String, int> smallest;
    PrintEveryLayout(data, [&](const String& file, TvrPreviewPages& pages, const TObjects& objects) {
        NotePrintedObjects(file, pages, objects, printed);
        ForEachDrawnLine(pages, [&](int p, const TMetaTextRecord& line) {
            NoteLineOutsideItsBox(file, p, line, outside);
            NoteSmallestFigure(file, line, smallest);
        });
    });
    {
        SCOPED_TRACE("whole on one line and adding up");
        int sums = 0, texts = 0;
        for (const TPrintedObject& object : printed) {
            const String where = object.Layout + ": " + object.Field + " \"" + object.Text + "\"";
            if (object.Kind == TKind::Text) {
                ++texts;
                // (A figure that starts its line and is wider than the line breaks where it must.)
                for (size_t k = 1; k < object.Lines.size(); ++k) {
                    const WideString& before = object.Lines[k - 1];
                    const WideString joined = before + object.Lines[k];
                    EXPECT_LE(vrFigureCutStart(joined, static_cast<Integer>(before.size())), 0)
                        << where << " breaks inside a figure after \"" << WideToUtf8(before) << "\"";
                }
                continue;
            }
            // A row taller than the rest of a page goes on on the next: its figures printed in the
            // first part, the next shows the cells empty.
            if (object.Text.empty() && !object.Sum) continue;
            EXPECT_TRUE(data.Allowed(object.Kind, object.Field).count(object.Text)) << where;
            EXPECT_LE(object.Lines.size(), 1u) << where << " wraps in its cell";
            EXPECT_GE(object.FontSize, object.LayoutSize - (object.Sum ? TotalShrink : RowShrink)) << where;
            if (object.Sum) {
                ++sums;
                if (object.Kind == TKind::Money) {
                    EXPECT_EQ(object.Text, "￥99,999,999.99") << where;
                }
            }
        }
        EXPECT_GT(sums, 100);
        EXPECT_GT(texts, 300);
    }
    {
        SCOPED_TRACE("inside their boxes");
        for (const TOutsideLine& line : outside)
            ADD_FAILURE() << line.Layout << " page " << line.Page << ": \"" << line.Text << "\" drawn at ("
                          << line.Bounds.Left << ", " << line.Bounds.Top << ", " << line.Bounds.Right << ", "
                          << line.Bounds.Bottom << ") in its box (" << line.Box.Left << ", " << line.Box.Top
                          << ", " << line.Box.Right << ", " << line.Box.Bottom << ")";
    }
    {
        SCOPED_TRACE("legible");
        EXPECT_GE(smallest.size(), 35u);
        for (const auto& [layout, points] : smallest) {
            std::printf("%s: smallest figure %d pt\n", layout.c_str(), points);
            EXPECT_GE(points, LegiblePoints) << layout;
        }
    }
    {
        SCOPED_TRACE("at the list's size where the list has room");
        const std::set<String> narrower = {"frWYJYtotalTJ.di3", "frCltBXgl1.di3", "frWYFYscgl1.di3"};
        int rows = 0, receiptNumbers = 0;
        for (const TPrintedObject& object : printed) {
            const bool receiptNumber = object.Text == data.ReceiptNumber;
            receiptNumbers += receiptNumber ? 1 : 0;
            if ((object.Kind == TKind::Text && !receiptNumber) || narrower.count(object.Layout) ||
                (object.Text.empty() && !object.Sum))
                continue;
            const String where = object.Layout + ": " + object.Field + " \"" + object.Text + "\"";
            EXPECT_GE(object.FontSize, object.LayoutSize - (object.Sum ? 1 : 0)) << where;
            rows += object.Sum ? 0 : 1;
        }
        EXPECT_GT(rows, 1000);
        EXPECT_GT(receiptNumbers, 300);
    }
}

// The designer's preview of every shipped layout, in the layout's own formats, prints each total of
// a quantity as the program's print does (a hundred rows of 999,999.99 and one of 0.99 total
// 99999999.99 in the office's quantity format, not the binary leftover 99999999.9899999 written
// smaller to fit its cell) and every figure in 7 points at least.
TEST_F(LayoutFigures, TheDesignersPreviewPrintsQuantityTotalsAsTheProgramDoes) {
    Places(2, 2, 2);
    const TRowData data = LargestRows();
    std::vector<TPrintedObject> printed;
    std::map<String, int> smallest;
    PrintEveryLayout(
        data,
        [&](const String& file, TvrPreviewPages& pages, const TObjects& objects) {
            NotePrintedObjects(file, pages, objects, printed);
            ForEachDrawnLine(pages, [&](int, const TMetaTextRecord& line) { NoteSmallestFigure(file, line, smallest); });
        },
        TRoad::Designer);
    const Extended total = 100 * 999999.99 + 0.99;
    ASSERT_EQ(FormatFloat(FmtAmount, total), "99999999.99");
    // The stock summary's window prints the quantities taken in, returned and used in the money
    // format, as its list shows them; its layout holds that format.
    const std::set<String> moneyQuantities = {"vrDM.F_enter", "vrDM.F_out", "vrDM.F_sale"};
    std::set<String> layouts;
    for (const TPrintedObject& object : printed) {
        if (object.Kind != TKind::Quantity || !object.Sum) continue;
        layouts.insert(object.Layout);
        const String where = object.Layout + ": " + object.Field;
        const bool money = object.Layout == "frKCPJdetailTJ.di3" && moneyQuantities.count(object.Field);
        EXPECT_EQ(object.Text, FormatFloat(money ? FmtTotal : FmtAmount, total)) << where;
        EXPECT_GE(object.FontSize, object.LayoutSize - TotalShrink) << where << " \"" << object.Text << "\"";
    }
    EXPECT_GE(layouts.size(), 10u);
    EXPECT_GE(smallest.size(), 35u);
    for (const auto& [layout, points] : smallest)
        EXPECT_GE(points, LegiblePoints) << layout;
}

} // namespace
