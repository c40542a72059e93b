// Every shipped layout (app/Qr) printed through the program's report path over rows of the types
// its fields have in the database: each text object that shows one field (or a sum of one) prints
// a quantity, a price or an amount in the office's display formats (here with 2, 4 and 3 places,
// so a format saved in a layout shows), a date that is not set empty, and a figure or date within
// its cell, on one line.
#include "FeesFixture.h"
#include "app/PreviewAnswer.h"

#include "app/core/DataDm.h"
#include "app/core/DefaultDatabase.h"
#include "app/core/PubUnit.h"

#include "db/ADODB.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrPreviewPages.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>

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

// The data set and field of a text that shows one field ([vrDM."F_x"], [SUM(vrDM."F_x")]).
bool ShowsOneField(const String& text, String& dataSet, String& field) {
    static const std::regex one(R"re(^\[(?:SUM\()?(vrD[MD])\."([^"]+)"\)?\]$)re");
    std::smatch m;
    if (!std::regex_match(text, m, one)) return false;
    dataSet = m[1];
    field = m[2];
    return true;
}

// The values of the two rows: a share of a shared fee, an amount of four places, a count, a
// time of day, and a date set on the first row and not set on the second.
const double Quantity = 10.01 / 3;
const char* const MoneyText = "63.3367";
const char* const SetDate = "2027-05-30";
const char* const TimeOfDay = "09:30:00";

// A figure or date a prepared page shows: where, which field, its text and its lines in its cell.
struct TPrintedFigure {
    String Layout, Field;
    TKind Kind;
    String Text;
    int Lines;
};

// The texts a figure of that kind may print: its value (one row) or the sum of two rows, in one
// of the office's formats; money only in a money format.
std::set<String> Allowed(TKind kind, const String& field) {
    std::set<String> allowed;
    for (int rows : {1, 2}) {
        if (kind == TKind::Quantity)
            for (const String* format : {&FmtAmount, &FmtPrice, &FmtTotal})
                allowed.insert(FormatFloat(*format, Quantity * rows));
        if (kind == TKind::Money)
            for (const String* format : {&FmtPrice, &FmtTotal})
                allowed.insert(
                    FormatCurr(*format, Currency::FromDouble(StrToFloat(MoneyText)) * static_cast<Int64>(rows)));
        if (kind == TKind::Whole) {
            for (const String* format : {&FmtAmount, &FmtPrice, &FmtTotal})
                allowed.insert(FormatFloat(*format, 2 * rows));
            allowed.insert(IntToStr(2 * rows));
        }
    }
    if (kind == TKind::Date) allowed = {ContainsText(field, "time") ? TimeOfDay : SetDate, ""};
    return allowed;
}

class LayoutFigures : public Fees {
protected:
    void SetUp() override {
        Fees::SetUp();
        if (HasFatalFailure()) return;
        InstallLayouts();
    }
    void TearDown() override {
        Places(2, 2, 2);
        Fees::TearDown();
    }
    static void Places(int amount, int price, int total) {
        DecAmount = amount;
        DecPrice = price;
        DecTotal = total;
        BuildDisplayFormats();
    }
    void Exec(const String& sql) {
        TADOQuery query(nullptr);
        query.SetConnection(Dm->ADOcnn());
        query.SQL()->SetText(sql);
        query.ExecSQL();
    }
    // A table of the fields with their declared types and the two rows; the query over it.
    std::unique_ptr<TADOQuery> Rows(const String& table, const std::set<String>& fields) {
        String columns = "F_rowOrder LONG", values1 = "1", values2 = "2", names = "F_rowOrder";
        for (const String& field : fields) {
            const String type = DeclaredType(field);
            columns += ", " + field + " " + type;
            names += ", " + field;
            String value = "'文字'", second;
            switch (KindOf(type)) {
            case TKind::Quantity:
                value = FloatToStr(Quantity);
                break;
            case TKind::Money:
                value = MoneyText;
                break;
            case TKind::Whole:
                value = "2";
                break;
            case TKind::Date:
                value = ContainsText(field, "time") ? "#" + String(TimeOfDay) + "#" : "#" + String(SetDate) + "#";
                second = "#1900-08-14#";
                break;
            case TKind::Text:
                break;
            }
            values1 += ", " + value;
            values2 += ", " + (second.empty() ? value : second);
        }
        Exec("create table " + table + " (" + columns + ")");
        Exec("insert into " + table + " (" + names + ") values (" + values1 + ")");
        Exec("insert into " + table + " (" + names + ") values (" + values2 + ")");
        auto query = std::make_unique<TADOQuery>(nullptr);
        query->SetConnection(Dm->ADOcnn());
        query->SQL()->SetText("select * from " + table + " order by F_rowOrder");
        query->Open();
        return query;
    }
    // Every shipped layout printed through the program's report path over two rows of the types
    // of its fields; what its text objects of one field (or the sum of one) print.
    std::vector<TPrintedFigure> PrintEveryLayout() {
        std::vector<TPrintedFigure> printed;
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
            std::map<String, std::pair<String, String>> objects; // object name -> data set, field
            static const std::regex anyField(R"re((vrD[MD])\."([^"]+)")re");
            for (TvrComponent* object : probe.AllObjects()) {
                auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
                if (!memo) continue;
                const String text = Trim(WideToUtf8(memo->Text()));
                for (std::sregex_iterator it(text.begin(), text.end(), anyField), end; it != end; ++it)
                    shown[(*it)[1]].insert((*it)[2]);
                String dataSet, field;
                if (ShowsOneField(text, dataSet, field)) objects[memo->Name()] = {dataSet, field};
            }
            if (objects.empty()) continue;
            const String stem = "T_fig" + IntToStr(++FTables);
            auto master = Rows(stem + "M", shown["vrDM"]);
            auto detail = Rows(stem + "D", shown["vrDD"]);
            TvrReport report(nullptr);
            // The windows' variables (the period, the fee items' names) are no figures here.
            report.OnGetValue = [](const String& name, Variant& value) {
                static const std::regex variable("^[A-Za-z_][A-Za-z0-9_]*$");
                if (std::regex_match(name, variable)) value = String("变量");
            };
            User.Form(BuildAndClosePreview());
            Dm->ShowLayoutReport(&report, file, master.get(), detail.get());
            auto* pages = dynamic_cast<TvrPreviewPages*>(report.PreparedPages());
            EXPECT_TRUE(pages && pages->GetPageCount() > 0);
            for (int p = 0; pages && p < pages->GetPageCount(); ++p)
                for (TvrComponent* band : pages->GetPreparedPage(p)->Children())
                    for (TvrComponent* object : band->Children()) {
                        auto* memo = dynamic_cast<TvrCustomMemoView*>(object);
                        const auto source = memo ? objects.find(memo->Name()) : objects.end();
                        if (source == objects.end()) continue;
                        const auto& [dataSet, field] = source->second;
                        const TKind kind = KindOf(DeclaredType(field));
                        if (kind == TKind::Text) continue;
                        TWideStrings lines;
                        memo->GetWrappedText(lines, true);
                        printed.push_back({file, dataSet + "." + field, kind, Trim(WideToUtf8(memo->Text())),
                                           static_cast<int>(lines.Count())});
                    }
        }
        EXPECT_GE(layouts, 38);
        return printed;
    }

private:
    int FTables = 0;
};

// With 2 decimals of quantities, 4 of prices and 3 of amounts, so that a format saved in a layout
// ("￥#,0.00") shows.
TEST_F(LayoutFigures, EveryShippedLayoutPrintsItsFiguresInTheOfficesFormats) {
    Places(2, 4, 3);
    const std::vector<TPrintedFigure> printed = PrintEveryLayout();
    EXPECT_GT(printed.size(), 300u);
    for (const TPrintedFigure& figure : printed)
        EXPECT_TRUE(Allowed(figure.Kind, figure.Field).count(figure.Text))
            << figure.Layout << ": " << figure.Field << " prints \"" << figure.Text << "\"";
}

// With the usual places (2 each), a quantity, an amount below a thousand and a date each print
// on one line, inside their cells.
TEST_F(LayoutFigures, EveryShippedLayoutPrintsItsFiguresAndDatesWithinTheirCells) {
    Places(2, 2, 2);
    for (const TPrintedFigure& figure : PrintEveryLayout())
        EXPECT_LE(figure.Lines, 1) << figure.Layout << ": " << figure.Field << " \"" << figure.Text
                                   << "\" wraps in its cell";
}

} // namespace
