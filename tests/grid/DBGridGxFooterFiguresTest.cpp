// A money footer adds up the amounts as the column shows them: an older database's rows of four
// decimals shown at two (12.3456 as "￥12.35") sum to what the rows read, on the screen and in the
// export, as the rows are read and as they are changed after.
#include "DBGridGxFixture.h"
#include "grid/DBGridGxImpExpGrid.h"
#include "rtl/CodePage.h"
#include "rtl/Streams.h"

#include <gtest/gtest.h>

namespace {

class FooterFiguresTest : public DBGridTest {
protected:
    void SetUp() override {
        DBGridTest::SetUp();
        Run("create table T_fee (F_ID counter, F_fee currency)");
    }
    void Rows(const std::vector<const char*>& fees) {
        Run("delete from T_fee");
        for (const char* fee : fees)
            Run(String("insert into T_fee (F_fee) values (") + fee + ")");
    }
    // F_fee summed, its column and footer shown with the format.
    TColumnGx* Open(const String& format) {
        Grid->Columns()->Clear();
        Grid->BeginLayout();
        TColumnGx* fee = Grid->Columns()->AddColumn();
        fee->SetFieldName("F_fee");
        Grid->EndLayout();
        Grid->SetFooterRowCount(1);
        Grid->SumList()->SetActive(true);
        fee->SetDisplayFormat(format);
        fee->Footer()->SetDisplayFormat(format);
        fee->Footer()->SetValueType(fvtSum);
        OpenGrid("select F_fee from T_fee order by F_ID");
        return fee;
    }
    String Shown(TColumnGx* fee) { return Grid->FooterValueText(0, fee); }
    // The footer line of the grid's text export.
    String Exported() {
        TDBGridGxImpExpGrid adapter(Grid);
        TMemoryStream stream;
        WriteGridExport<TDBGridGxExportAsText>(&adapter, stream, true);
        const std::string text = Utf8FromAnsi(
            AnsiString(reinterpret_cast<const char*>(stream.Memory()), static_cast<size_t>(stream.Size())));
        return text.substr(text.rfind("\r\n") + 2);
    }
};

} // namespace

TEST_F(FooterFiguresTest, MoneyAddsUpAsTheRowsShowIt) {
    const String currencyStyle =
        CurrToStrF(Currency::FromRaw(223600), TFloatFormat::ffCurrency, FormatSettings().CurrencyDecimals);
    const struct {
        const char* Name;
        const char* Format;
        std::vector<const char*> Rows;
        String Shown; // unrounded the rows would add up to the figure in the comment
    } cases[] = {
        {"two places", "￥,0.00", {"12.3456", "0.0049", "10.005"}, "￥22.36"},   // 22.3505: ￥22.35
        {"below zero", "￥,0.00;-￥,0.00", {"-10.005", "-10.005"}, "-￥20.02"}, // -20.01
        {"no places", "0", {"1.5", "1.5"}, "4"},                                // 3
        {"four places", "￥,0.00##", {"12.3456", "0.0049"}, "￥12.3505"},       // the same
        {"the field's currency style", "", {"12.3456", "0.0049", "10.005"}, currencyStyle},
    };
    for (const auto& c : cases) {
        Rows(c.Rows);
        TColumnGx* fee = Open(c.Format);
        EXPECT_EQ(Shown(fee), c.Shown) << c.Name;
        EXPECT_EQ(Exported(), c.Shown) << c.Name;
    }
}

TEST_F(FooterFiguresTest, RowsChangedAfterCountAsTheyShow) {
    Rows({"10.005"});
    TColumnGx* fee = Open("￥,0.00");
    ASSERT_EQ(Shown(fee), "￥10.01");
    Q->Edit();
    Q->FieldByName("F_fee")->SetAsCurrency(Currency::FromRaw(51)); // 0.0051
    EXPECT_EQ(Shown(fee), "￥0.01") << "while the row is changed";
    Q->Post();
    EXPECT_EQ(Shown(fee), "￥0.01") << "the change posted";
    Q->Append();
    Q->FieldByName("F_fee")->SetAsCurrency(Currency::FromRaw(23450)); // 2.345
    Q->Post();
    EXPECT_EQ(Shown(fee), "￥2.36") << "a row added (2.3501 unrounded)";
    Q->Delete();
    EXPECT_EQ(Shown(fee), "￥0.01") << "that row deleted";
    fee->SetDisplayFormat("￥,0.00##");
    fee->Footer()->SetDisplayFormat("￥,0.00##");
    EXPECT_EQ(Shown(fee), "￥0.0051") << "the column shown with four places";
}
