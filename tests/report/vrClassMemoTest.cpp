// Text objects: rotation, auto width, the diff of prepared pages, expressions with inline
// formats, value formats, page macros, zero and repeat suppression and flow.
#include "report/vrClassMemo.h"
#include "gui/Bitmap.h"
#include "report/vrClass.h"
#include "report/vrVariables.h"
#include "rtl/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The text without the line break that ends its last line.
String Lines(const TvrCustomMemoView* m) {
    String s = WideToUtf8(m->Text());
    if (s.size() >= 2 && s.compare(s.size() - 2, 2, "\r\n") == 0) s.resize(s.size() - 2);
    return s;
}

class Memo : public ::testing::Test {
protected:
    void SetUp() override { vrStartUp(); }
    TvrReport Report{nullptr};
    TvrMemoView* NewMemo(const String& text) {
        auto* m = new TvrMemoView(&Report);
        m->SetBounds(0, 0, 200, 40);
        m->SetText(Utf8ToWide(text));
        return m;
    }
    String Print(TvrMemoView* m) {
        m->BeforePrint();
        m->GetData();
        const String s = Lines(m);
        m->AfterPrint();
        return s;
    }
};

} // namespace

TEST_F(Memo, RotationIsKeptModulo360) {
    TvrMemoView* m = NewMemo("");
    m->SetRotation(450);
    EXPECT_EQ(m->Rotation(), 90);
    m->SetRotation(-90);
    EXPECT_EQ(m->Rotation(), -90);
}

TEST_F(Memo, ExpressionsAndInlineFormats) {
    struct TCase {
        const char* Text;
        const char* Expected;
    } cases[] = {
        {"Total: [1+2]", "Total: 3"},
        {"[3.14159 #n%2,2f]", "3,14"},
        {"[1234.5 #n#,##0.00]", "1,234.50"},
        {"[1234.5 #n%2.2f]", "1234.50"},
        {"[True #BNo,Yes]", "Yes"},
        {"[False #BNo,Yes]", "No"},
        {"[36526 #dyyyy-mm-dd]", "2000-01-01"},
        {"['a' + 'b']", "ab"},
        {"['a]b']", "a]b"},
        {"Price [unit", "Price [unit"},
        {"[1] and [2", "1 and [2"},
        {"[TOTALPAGES#] of [copyname#]", "[TotalPages#] of [CopyName#]"},
        {"no expression", "no expression"},
    };
    for (const TCase& c : cases) {
        TvrMemoView* m = NewMemo(c.Text);
        EXPECT_EQ(Print(m), c.Expected) << c.Text;
        EXPECT_EQ(Lines(m), c.Text);
    }
}

TEST_F(Memo, ExpressionsOffAndOtherDelimiters) {
    TvrMemoView* m = NewMemo("Total: [1+2] <%2+2%>");
    m->AllowExpressions = false;
    EXPECT_EQ(Print(m), "Total: [1+2] <%2+2%>");
    m->AllowExpressions = true;
    m->ExpressionDelimiters = "<%,%>";
    EXPECT_EQ(Print(m), "Total: [1+2] 4");
    m->ExpressionDelimiters = "<%";
    EXPECT_EQ(Print(m), "Total: [1+2] <%2+2%>");
}

TEST_F(Memo, NumericDisplayFormatWithOwnSeparators) {
    TvrFormat f;
    f.SetKind(fkNumeric);
    f.SetFormatStr("#,##0.00");
    f.SetDecimalSeparator(",");
    f.SetThousandSeparator(".");
    EXPECT_EQ(vrFormatValue(Variant(1234.5), f), "1.234,50");
    EXPECT_EQ(vrFormatValue(Null(), f), "");
    // A value that is no number prints as it is.
    EXPECT_EQ(vrFormatValue(Variant(String("abc")), f), "abc");
    f.SetFormatStr("%d");
    EXPECT_EQ(vrFormatValue(Variant(12), f), "12");
}

// A picture of digits is one whether it has a "#" or not ("￥,0.00", the money format with two
// places, or "0.00"); only a format with "%" is a Format pattern.
TEST_F(Memo, NumericPictureWithoutHashIsFormattedAsAPicture) {
    struct {
        const char* Format;
        Variant Value;
        const char* Shown;
    } cases[] = {
        {"￥,0.00", Variant(1234.5), "￥1,234.50"},
        {"￥,0.00", Variant(Currency::FromDouble(163.3367)), "￥163.34"},
        {"0.00", Variant(3.3366666666666669), "3.34"},
        {"0.", Variant(2.6), "3"},
        {"%2.2f", Variant(3.14159), "3.14"},
    };
    for (const auto& c : cases) {
        TvrFormat f;
        f.SetKind(fkNumeric);
        f.SetFormatStr(c.Format);
        EXPECT_EQ(vrFormatValue(c.Value, f), c.Shown) << c.Format;
    }
}

TEST_F(Memo, HideZerosAndSuppressRepeated) {
    TvrMemoView* m = NewMemo("[0]");
    m->HideZeros = true;
    EXPECT_EQ(Print(m), "");
    m->SetText(u"['0']");
    EXPECT_EQ(Print(m), "0");

    TvrMemoView* r = NewMemo("[5]");
    r->SuppressRepeated = true;
    EXPECT_EQ(Print(r), "5");
    EXPECT_EQ(Print(r), "");
    EXPECT_EQ(Print(r), "");
    r->ClearLastValue();
    EXPECT_EQ(Print(r), "5");
}

TEST_F(Memo, PageMacrosOnThePreparedPage) {
    TvrMemoView* m = NewMemo("[TOTALPAGES#] [COPYNAME#]");
    m->BeforePrint();
    m->GetData();
    m->TotalPages = 7;
    m->CopyNo = 1;
    vrGlobalVariables()->SetVariable("CopyName1", Variant(String("Original")));
    m->ApplyPrintMacros();
    EXPECT_EQ(Lines(m), "7 Original");
    vrGlobalVariables()->DeleteVariable("CopyName1");
    m->SetText(u"[TotalPages#][CopyName#]");
    m->ApplyPrintMacros();
    EXPECT_EQ(Lines(m), "7");
    m->SetText(u"of [TotalPages]");
    EXPECT_EQ(m->GetComponentText(), "of 7\r\n");
}

// The macro is filled in wherever it stands: at any place in a line (the bracket read among
// any of four units), in a later line, after units that share a byte with the bracket.
TEST_F(Memo, APageMacroIsFoundAtAnyPlaceOfAnyLine) {
    const struct {
        const char16_t* Text;
        const char* Filled;
    } cases[] = {
        {u"[TOTALPAGES#]", "9"},
        {u"a[TOTALPAGES#]", "a9"},
        {u"ab[TOTALPAGES#]", "ab9"},
        {u"abc[TOTALPAGES#]", "abc9"},
        {u"abcd[TOTALPAGES#]", "abcd9"},
        {u"收费项目[TOTALPAGES#]", "收费项目9"},
        {u"\u015B\u5B00\u5B5Bxyz [TOTALPAGES#]", "\u015B\u5B00\u5B5Bxyz 9"},
        {u"first line\r\nsecond [TOTALPAGES#]", "first line\r\nsecond 9"},
        {u"\u015B\u5B00\u5B5B\u005A\u005C page", "\u015B\u5B00\u5B5B\u005A\u005C page"},
    };
    for (const auto& c : cases) {
        TvrMemoView* m = NewMemo("");
        m->SetText(c.Text);
        m->PrepareForExport(9);
        EXPECT_EQ(Lines(m), c.Filled) << WideToUtf8(c.Text);
        delete m;
    }
}

// Each macro is filled in before and after any number of other units (ASCII, Chinese, units
// holding the bracket's byte), whichever eight units it shares, on the first or a later line; a
// bracket in a line too short for a macro, or a macro cut by a line break, changes nothing.
TEST_F(Memo, APageMacroIsFilledAfterAndBeforeAnyNumberOfUnits) {
    vrGlobalVariables()->SetVariable("CopyName1", Variant(String("C")));
    const WideString fillers[] = {u"a", u"收", u"\u5B00"};
    for (const WideString& filler : fillers)
        for (const bool copyName : {false, true})
            for (int before = 0; before <= 17; ++before)
                for (int after = 0; after <= 9; after += 3)
                    for (const bool secondLine : {false, true}) {
                        WideString head, tail;
                        for (int k = 0; k < before; ++k) head += filler;
                        for (int k = 0; k < after; ++k) tail += filler;
                        const WideString macro = copyName ? u"[CopyName#]" : u"[TOTALPAGES#]";
                        const WideString value = copyName ? u"C" : u"9";
                        const WideString first = secondLine ? WideString(u"x[y") : WideString();
                        const WideString joint = secondLine ? WideString(u"\r\n") : WideString();
                        TvrMemoView* m = NewMemo("");
                        m->SetText(first + joint + head + macro + tail);
                        m->PrepareForExport(9);
                        EXPECT_EQ(Lines(m), WideToUtf8(first + joint + head + value + tail))
                            << WideToUtf8(filler) << " " << before << " " << after << " " << secondLine;
                        delete m;
                    }
    const char16_t* unchanged[] = {u"[", u"a[b", u"[TOTALPAGES", u"[TOTALPAGES#\r\n]", u"[COPYNAME\r\n#]",
                                   u"收费[项目]物业管理费", u"[CopyName]"};
    for (const char16_t* text : unchanged) {
        TvrMemoView* m = NewMemo("");
        m->SetText(text);
        m->PrepareForExport(9);
        EXPECT_EQ(Lines(m), WideToUtf8(text)) << WideToUtf8(text);
        delete m;
    }
    vrGlobalVariables()->DeleteVariable("CopyName1");
}

TEST_F(Memo, DiffAlwaysHoldsTheTextAndCarriesParagraphFlags) {
    TvrMemoView* a = NewMemo("one\r\ntwo");
    TvrMemoView* t = NewMemo("one\r\ntwo");
    EXPECT_EQ(a->Diff(t), " u=\"one&#13;&#10;two\"");
    a->LastParaBreak = true;
    EXPECT_NE(a->Diff(t).find(" LastParaBreak=\"1\""), String::npos);
    // The next part begins inside the paragraph the previous one ended in.
    EXPECT_TRUE(a->FirstParaBreak);
    EXPECT_FALSE(a->LastParaBreak);
    EXPECT_NE(a->Diff(t).find(" FirstParaBreak=\"1\""), String::npos);
    a->SetRotation(90);
    a->DisplayFormat()->SetKind(fkNumeric);
    const String d = a->Diff(t);
    EXPECT_NE(d.find(" Rotation=\"90\""), String::npos) << d;
    EXPECT_NE(d.find(" DisplayFormat.Kind=\"fkNumeric\""), String::npos) << d;
}

TEST_F(Memo, AutoWidthWithRightAlignmentKeepsTheRightEdge) {
    TvrMemoView* m = NewMemo("A rather long line of text that is wider");
    m->SetBounds(100, 0, 50, 20);
    m->AutoWidth = true;
    m->SetWordWrap(false);
    m->SetHAlign(TvrHAlign::haRight);
    TBitmap b(600, 100);
    m->Draw(b.Canvas(), 1, 1, 0, 0);
    EXPECT_GT(m->Width(), 150);
    EXPECT_NEAR(static_cast<double>(m->Left() + m->Width()), 150, 0.001);
    EXPECT_NEAR(static_cast<double>(m->CalcWidth()), static_cast<double>(m->Width()), 1);
}

TEST_F(Memo, FlowToHandsOnTheRestLiterally) {
    TvrMemoView* first = NewMemo("[1]\r\nline two\r\nline three ['[x]']\r\nline four");
    first->SetBounds(0, 0, 200, 22);
    TvrMemoView* second = NewMemo("");
    first->SetFlowTo(second);
    first->BeforePrint();
    first->GetData();
    EXPECT_EQ(first->Memo()->Count(), 1);
    EXPECT_EQ(WideToUtf8(first->Memo()->Strings(0)), "1");
    EXPECT_FALSE(second->AllowExpressions);
    first->AfterPrint();
    second->BeforePrint();
    second->GetData();
    EXPECT_EQ(Lines(second), "line two\r\nline three [x]\r\nline four");
}

TEST_F(Memo, DrawsTextInsideTheFrame) {
    TvrMemoView* m = NewMemo("HHHH");
    m->SetBounds(10, 10, 100, 30);
    m->Frame()->SetTyp(vrFrameTypFromBits(15));
    m->SetColor(clYellow);
    TBitmap b(200, 100);
    b.Canvas()->Brush()->SetColor(clWhite);
    b.Canvas()->FillRect(TRect{0, 0, 200, 100});
    m->Draw(b.Canvas(), 1, 1, 0, 0);
    EXPECT_EQ(b.Canvas()->Pixels(10, 20), clBlack);
    EXPECT_EQ(b.Canvas()->Pixels(100, 35), clYellow);
    int dark = 0;
    for (int y = 11; y < 30; ++y)
        for (int x = 12; x < 50; ++x)
            if ((b.Canvas()->Pixels(x, y) & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 20);
}

TEST_F(Memo, AStyleCopiesColourFontAndFrameAndItsFileKeepsTheFrame) {
    TvrStyles file;
    TvrStyleItem* item = file.Add();
    item->SetName("Boxed");
    item->Color = clYellow;
    item->Font()->SetName("Tahoma");
    item->Frame()->SetTyp(vrFrameTypFromBits(15));
    item->Frame()->SetColor(clBlue);
    item->Frame()->BottomLine()->Width = 3;
    TMemoryStream ms;
    file.SaveToStream(ms);
    ms.SetPosition(0);
    Report.Styles()->LoadFromStream(ms);
    ASSERT_EQ(Report.Styles()->Count(), 1);
    TvrFrame* loaded = Report.Styles()->Items(0)->Frame();
    EXPECT_EQ(loaded->TypBits(), 15);
    EXPECT_EQ(loaded->Color(), clBlue);
    EXPECT_EQ(loaded->BottomLine()->Width, 3);

    TvrMemoView* m = NewMemo("Fee");
    m->SetStyle("Boxed");
    EXPECT_EQ(m->Color(), clYellow);
    EXPECT_EQ(m->Font()->Name(), "Tahoma");
    EXPECT_EQ(m->Frame()->TypBits(), 15);
    EXPECT_EQ(m->Frame()->LeftLine()->Color, clBlue);
    EXPECT_EQ(m->Frame()->BottomLine()->Width, 3);
}

TEST_F(Memo, AnsiTextUsesTheCodePageOfTheFontsCharacterSet) {
    struct TCase {
        TFontCharset Charset;
        const char* Text;
        AnsiString Bytes;
    } cases[] = {
        {GB2312_CHARSET, "合计", AnsiString("\xBA\xCF\xBC\xC6")},
        {RUSSIAN_CHARSET, "Да", AnsiString("\xC4\xE0")},
        {DEFAULT_CHARSET, "A费", AnsiString("A\xB7\xD1")},
    };
    for (const TCase& c : cases) {
        TvrMemoView* m = NewMemo(c.Text);
        m->Font()->SetCharset(c.Charset);
        EXPECT_EQ(m->AnsiText(), c.Bytes + "\r\n") << c.Text;
        m->SetAnsiText(c.Bytes);
        EXPECT_EQ(Lines(m), c.Text);
    }
}

// The lines the exports take of a text are those its drawing at the report's own size lays out,
// whatever the frame's sides and width, the gaps, the shadow, the rotation and the fractions of
// the object's place and size (a pixel more or less of text area moves a break).
TEST_F(Memo, WrappedTextBreaksWhereTheDrawingAtOwnSizeBreaks) {
    struct TFrameCase {
        int Sides; // bits of left, right, top, bottom
        Extended Width;
        bool Shadow;
        Extended ShadowWidth;
    };
    const TFrameCase frames[] = {{0, 1, false, 0}, {15, 1, false, 0}, {3, 3, false, 0}, {15, 2.5, true, 4}, {5, 4, true, 3}};
    const struct {
        Extended X, Y;
    } gaps[] = {{2, 1}, {0, 0}, {5.5, 3.5}};
    const struct {
        Extended Left, Top;
    } places[] = {{10, 10}, {10.5, 7.25}, {3.49, 0.5}};
    const Integer rotations[] = {0, 90};
    const auto joined = [](const TWideStrings& lines) {
        String s;
        for (Integer i = 0; i < lines.Count(); ++i) s += WideToUtf8(lines.StringRef(i)) + "|";
        return s;
    };
    TBitmap b(300, 300);
    int wrappedCases = 0;
    for (const TFrameCase& f : frames)
        for (const auto& gap : gaps)
            for (const auto& place : places)
                for (const Integer rotation : rotations)
                    for (Extended width = 30; width < 95; width += 1.25) {
                        TvrMemoView* m = NewMemo("WWW MMM iii WW\r\n一二三四五六 七八");
                        m->SetBounds(place.Left, place.Top, width, width + 7.5);
                        m->Frame()->SetTyp(vrFrameTypFromBits(f.Sides));
                        m->Frame()->SetWidth(f.Width);
                        m->Frame()->SetDropShadow(f.Shadow);
                        m->Frame()->SetShadowWidth(f.ShadowWidth);
                        m->SetGapX(gap.X);
                        m->SetGapY(gap.Y);
                        m->SetRotation(rotation);
                        m->Draw(b.Canvas(), 1, 1, 0, 0);
                        const String drawn = joined(SharedLayout().WrappedLines);
                        TWideStrings lines;
                        m->GetWrappedText(lines, true);
                        ASSERT_EQ(joined(lines), drawn) << "frame " << f.Sides << "/" << static_cast<double>(f.Width)
                                                        << " gap " << static_cast<double>(gap.X) << " place "
                                                        << static_cast<double>(place.Left) << " rotation "
                                                        << rotation << " width " << static_cast<double>(width);
                        if (lines.Count() > 3) ++wrappedCases;
                        delete m;
                    }
    // The widths run from every text wrapping to none of it wrapping.
    EXPECT_GT(wrappedCases, 0);
}

// The lines for the matrix are the object's own text when it is one line that stays whole, without
// a copy, and otherwise a list of them; either way the lines drawing lays out. Objects sharing a
// left or a top with the one before, of another width or height, get their own rounded edges.
TEST_F(Memo, WrappedTextAtIsTheMemoItselfOnlyForAWholeLine) {
    const struct {
        const char* Text;
        bool Html;
        Extended Width;
        bool Own;
    } cases[] = {{"52000.00", false, 80, true},   {"52000.00 52000.00 52000.00", false, 40, false},
                 {"", false, 80, false},          {"one\r\ntwo", false, 80, false},
                 {"<b>fee</b>", true, 80, false}, {"收费项目", false, 80, true},
                 {"收费项目 物业管理费 收费项目", false, 30, false}};
    const struct {
        Extended Left, Top, Grow;
    } places[] = {{10, 10, 0}, {10, 10, 0.5}, {10.5, 9.5, 0}, {10.5, 9.5, 0.5}, {-3.5, 2.5, 1.5}, {-3.5, 2.5, 1}};
    const auto joined = [](const TWideStrings& lines) {
        String s;
        for (Integer i = 0; i < lines.Count(); ++i) s += WideToUtf8(lines.StringRef(i)) + "|";
        return s;
    };
    TBitmap b(300, 300);
    for (const auto& c : cases)
        for (Extended width = c.Width - 4; width <= c.Width + 4; width += 0.75)
            for (const auto& p : places) {
                TvrMemoView* m = NewMemo(c.Text);
                m->SetAllowHTMLTags(c.Html);
                m->SetBounds(p.Left, p.Top, width + p.Grow, 30 + p.Grow);
                m->Draw(b.Canvas(), 1, 1, 0, 0);
                const String drawn = joined(SharedLayout().WrappedLines);
                TWideStrings room;
                room.Add(u"left over");
                const TWideStrings& got = m->WrappedTextAt(room, p.Left, p.Top);
                EXPECT_EQ(&got == m->Memo(), c.Own) << c.Text << " width " << static_cast<double>(width);
                EXPECT_EQ(joined(got), drawn) << c.Text << " width " << static_cast<double>(width) << " at "
                                              << static_cast<double>(p.Left) << " grown "
                                              << static_cast<double>(p.Grow);
                delete m;
            }
}

namespace {
// One setting of a text object changed from the object as it is (the first changes nothing).
struct TSettingVariant {
    const char* What;
    std::function<void(TvrMemoView&)> Set;
};
const std::vector<TSettingVariant>& SettingVariants() {
    static const std::vector<TSettingVariant> variants = {
        {"as it is", [](TvrMemoView&) {}},
        {"bold", [](TvrMemoView& m) { m.Font()->SetStyle({fsBold}); }},
        {"larger", [](TvrMemoView& m) { m.Font()->SetSize(12); }},
        {"other face", [](TvrMemoView& m) { m.Font()->SetName("Courier New"); }},
        {"highlight font",
         [](TvrMemoView& m) {
             m.Highlight()->SetActive(true);
             m.Highlight()->Font()->SetSize(14);
         }},
        {"no wrapping", [](TvrMemoView& m) { m.SetWordWrap(false); }},
        {"markup", [](TvrMemoView& m) { m.SetAllowHTMLTags(true); }},
        {"word breaks", [](TvrMemoView& m) { m.SetWordBreak(true); }},
        {"character set", [](TvrMemoView& m) { m.Font()->SetCharset(GB2312_CHARSET); }},
        {"default character set",
         [](TvrMemoView& m) {
             m.Font()->SetCharset(GB2312_CHARSET);
             m.SetUseDefaultCharset(true);
         }},
        {"character spacing", [](TvrMemoView& m) { m.SetCharSpacing(0.5); }},
        {"first-line indent", [](TvrMemoView& m) { m.SetParagraphGap(3); }},
        {"rotated", [](TvrMemoView& m) { m.SetRotation(90); }},
        {"wider gap", [](TvrMemoView& m) { m.SetGapX(3.5); }},
        {"framed", [](TvrMemoView& m) {
             m.Frame()->SetTyp(vrFrameTypFromBits(15));
             m.Frame()->SetWidth(3);
         }},
        {"a unit narrower", [](TvrMemoView& m) { m.SetBounds(10, 10, m.Width() - 1, m.Height()); }},
        {"moved half a unit", [](TvrMemoView& m) { m.SetBounds(10.5, 10, m.Width(), m.Height()); }},
    };
    return variants;
}

// Lines as "text/flags|" each.
String LinesWithFlags(const TWideStrings& l) {
    String s;
    for (Integer i = 0; i < l.Count(); ++i)
        s += WideToUtf8(l.StringRef(i)) + "/" + std::to_string(l.Objects(i)) + "|";
    return s;
}
} // namespace

// Text objects asked for their lines one after another, each differing from the one before in a
// single setting (font, highlight, wrapping, markup, character set, spacing, indent, rotation,
// gaps, frame, width), at widths from the texts wrapping to them staying whole: each gets the
// lines, with their flags, that drawing it alone lays out.
TEST_F(Memo, TextsAskedInTurnWithOneSettingChangedWrapAsEachDrawnAlone) {
    const std::vector<TSettingVariant>& variants = SettingVariants();
    const char* texts[] = {"收费项目 物业管理费", "A-1234 <b>fee</b> 12,50", "52000.00", "", "tab\there  "};
    const auto lines = LinesWithFlags;
    TBitmap b(300, 300);
    int wrapped = 0, whole = 0;
    for (const char* text : texts)
        for (Extended width = 20; width <= 110; width += 2.5) {
            std::vector<TvrMemoView*> memos;
            std::vector<String> drawn;
            for (const TSettingVariant& v : variants) {
                TvrMemoView* m = NewMemo(text);
                m->SetBounds(10, 10, width, 60);
                v.Set(*m);
                m->Draw(b.Canvas(), 1, 1, 0, 0);
                drawn.push_back(lines(SharedLayout().WrappedLines));
                memos.push_back(m);
            }
            // The text as it is between each other variant, so that every setting changes twice.
            for (size_t k = 1; k < memos.size(); ++k)
                for (const size_t i : {size_t(0), k, size_t(0)}) {
                    TWideStrings got;
                    got.Add(u"left over");
                    memos[i]->GetWrappedText(got, true);
                    ASSERT_EQ(lines(got), drawn[i]) << text << " width " << static_cast<double>(width) << " "
                                                    << variants[i].What << " after " << variants[k].What;
                }
            (std::count(drawn[0].begin(), drawn[0].end(), '|') > 1 ? wrapped : whole) += 1;
            for (TvrMemoView* m : memos) delete m;
        }
    EXPECT_GT(wrapped, 0);
    EXPECT_GT(whole, 0);
}

// One text object asked for its lines page after page, as an export asks the objects it rebuilds:
// after one setting changed, or its text, it gets the lines a new object of the same settings and
// text lays out when drawn (what it found for its settings before is not taken for the new ones).
// The text is set whole, or alone after the setting's change was announced (Touch), as a rebuilt
// page sets it.
TEST_F(Memo, OneObjectAskedAgainAfterASettingChangedWrapsAsDrawnAlone) {
    const struct {
        const char* Before;
        const char* After;
    } texts[] = {{"52000.00", "52000.00"},
                 {"WWWWWW", "WWWWWW"},
                 {"7", "52000.00 52000.00"},
                 {"52000.00", "5200000000000000000000"},
                 {"收费项目 物业管理费", "收费项目 物业管理费"},
                 {"52000.00", "收费项目 物业管理费"}};
    const auto lines = LinesWithFlags;
    TBitmap b(300, 300);
    int wrapped = 0, whole = 0;
    for (const bool textAlone : {false, true})
    for (const auto& t : texts)
        for (const TSettingVariant& v : SettingVariants())
            for (Extended width = 20; width <= 110; width += 2.5) {
                TvrMemoView* alone = NewMemo(t.After);
                alone->SetBounds(10, 10, width, 60);
                v.Set(*alone);
                alone->Draw(b.Canvas(), 1, 1, 0, 0);
                const String drawn = lines(SharedLayout().WrappedLines);
                TvrMemoView* m = NewMemo(t.Before);
                m->SetBounds(10, 10, width, 60);
                TWideStrings got;
                m->GetWrappedText(got, true);
                v.Set(*m);
                if (textAlone) {
                    m->Touch();
                    m->SetLayoutText(t.After);
                } else {
                    m->SetText(Utf8ToWide(t.After));
                }
                got.Clear();
                got.Add(u"left over");
                m->GetWrappedText(got, true);
                ASSERT_EQ(lines(got), drawn) << t.Before << " then " << t.After << " width "
                                             << static_cast<double>(width) << " " << v.What
                                             << (textAlone ? " (text alone)" : "");
                (std::count(drawn.begin(), drawn.end(), '|') > 1 ? wrapped : whole) += 1;
                delete alone;
                delete m;
            }
    EXPECT_GT(wrapped, 0);
    EXPECT_GT(whole, 0);
}

// A text object whose text alone changed while its parent moved it across the line (its own
// settings unchanged) gets the lines laid out at its new place: the place the lines were found at
// before is not taken for the new one.
TEST_F(Memo, TextAloneChangedAtAnotherPlaceWrapsAsANewObjectThere) {
    const auto lines = LinesWithFlags;
    // Widths a quarter unit apart: half a unit along, some widths round to a pixel fewer, and a
    // text that just stayed whole wraps there.
    int differ = 0;
    for (const char* text : {"52000.00", "A-1234 fee"})
        for (const Extended left : {10.25L, 10.5L, 37.0L})
            for (Extended width = 20; width <= 80; width += 0.25) {
                TvrMemoView* m = NewMemo(text);
                m->SetBounds(0, 0, width, 60);
                TWideStrings got;
                m->GetWrappedText(got, true, 10, 10);
                const String atFirst = lines(got);
                m->SetLayoutText(text);
                got.Clear();
                m->GetWrappedText(got, true, left, 10);
                TvrMemoView* fresh = NewMemo(text);
                fresh->SetBounds(0, 0, width, 60);
                TWideStrings want;
                fresh->GetWrappedText(want, true, left, 10);
                ASSERT_EQ(lines(got), lines(want))
                    << text << " at " << static_cast<double>(left) << " width " << static_cast<double>(width);
                differ += lines(want) != atFirst;
                delete fresh;
                delete m;
            }
    EXPECT_GT(differ, 0);
}

// An export's copy of a text object reads as the object drawn once with its highlight's font and
// the page macros filled in: the same text, font, width and place, whatever the alignment (a text
// holding two of a macro is measured with both filled, as drawing fills the second).
TEST_F(Memo, PreparedForExportAsDrawingLeavesIt) {
    const char* texts[] = {"short", "[TOTALPAGES#] of [TOTALPAGES#] pages", "A rather long line of text that is wider"};
    const TvrHAlign aligns[] = {TvrHAlign::haLeft, TvrHAlign::haRight, TvrHAlign::haCenter};
    for (const char* text : texts)
        for (const TvrHAlign align : aligns)
            for (const bool autoWidth : {false, true})
                for (const bool highlight : {false, true}) {
                    TvrMemoView* memos[2];
                    for (TvrMemoView*& m : memos) {
                        m = NewMemo(text);
                        m->SetBounds(100, 0, 50, 20);
                        m->AutoWidth = autoWidth;
                        m->SetWordWrap(false);
                        m->SetHAlign(align);
                        m->Highlight()->SetActive(highlight);
                        m->Highlight()->Font()->SetSize(16);
                    }
                    TvrMemoView* drawn = memos[0];
                    if (highlight) drawn->SetFont(drawn->Highlight()->Font());
                    drawn->TotalPages = 12;
                    drawn->CopyNo = 1;
                    drawn->ApplyPrintMacros();
                    if (autoWidth) {
                        TBitmap scratch(1, 1);
                        drawn->Draw(scratch.Canvas(), 1, 1, 0, 0);
                    }
                    memos[1]->PrepareForExport(12);
                    const String where = String(text) + " align " + std::to_string(static_cast<int>(align)) + " auto " +
                                         std::to_string(autoWidth) + " highlight " + std::to_string(highlight);
                    EXPECT_EQ(Lines(memos[1]), Lines(drawn)) << where;
                    EXPECT_EQ(memos[1]->Font()->Size(), drawn->Font()->Size()) << where;
                    EXPECT_EQ(static_cast<double>(memos[1]->Width()), static_cast<double>(drawn->Width())) << where;
                    EXPECT_EQ(static_cast<double>(memos[1]->Left()), static_cast<double>(drawn->Left())) << where;
                    if (autoWidth) {
                        EXPECT_NE(static_cast<double>(drawn->Width()), 50) << where;
                    }
                    for (TvrMemoView* m : memos) delete m;
                }
}

// Texts set one after another on one text object, each over the lines the one before left (and an
// object value put on its first line): it holds the lines of the text, cut where a line ends, and
// no object values. Only its text changed: each text gives it a new change stamp and leaves its
// look stamp.
TEST_F(Memo, LayoutTextsSetInTurnAreCutIntoTheirLines) {
    struct TCase {
        String Text;
        std::vector<String> Lines;
    };
    const TCase cases[] = {
        {"one line", {"one line"}},
        {"a\r\nb", {"a", "b"}},
        {"x", {"x"}},
        {"", {}},
        {"M\xC3\xBCller", {"M\xC3\xBCller"}},
        {"Stra\xC3\x9F" "e\xE2\x80\xA8Haus", {"Stra\xC3\x9F" "e", "Haus"}},
        {"same", {"same"}},
        {"abc\r", {"abc"}},
        {"Z\xC3\xBCrich\nBern\r\n\r\nBasel", {"Z\xC3\xBCrich", "Bern", "", "Basel"}},
        {String("ab\0cd", 5), {"ab"}},
        {"\xE4\xB8\xAD\xE6\x96\x87", {"\xE4\xB8\xAD\xE6\x96\x87"}},
        {"\xE4\xB8\xAD\r\xE6\x96\x87", {"\xE4\xB8\xAD", "\xE6\x96\x87"}},
        {String(70, 'w'), {String(70, 'w')}},
        {"\n", {""}},
        {"a line longer than the next", {"a line longer than the next"}},
        {"\xC3\xA9t\xC3\xA9", {"\xC3\xA9t\xC3\xA9"}},
        {"a much longer line once more", {"a much longer line once more"}},
        {"ab\ncd", {"ab", "cd"}},
        {"a much longer line once more", {"a much longer line once more"}},
        {"", {}},
        // Four bytes and more, each byte that is not printable ASCII first, last or where the last
        // four overlap those before.
        {"abcd", {"abcd"}},
        {"abc\n", {"abc"}},
        {"\nbcd", {"", "bcd"}},
        {"abcd\re", {"abcd", "e"}},
        {"abcdefgh", {"abcdefgh"}},
        {"abcdefghi", {"abcdefghi"}},
        {"abcdefg\xC3\xBC", {"abcdefg\xC3\xBC"}},
        {"tab\there", {"tab\there"}},
        {String("1234567\0", 8), {"1234567"}},
        {"\x7F~ !", {"\x7F~ !"}},
        {"abcde", {"abcde"}},
        // Up to sixteen bytes, taken as the first bytes and the last (overlapping them): a byte
        // that is not printable ASCII in either part only, and lengths on each side of the parts.
        {"abc\x01" "efg", {"abc\x01" "efg"}},
        {"abcdefghijklmnop", {"abcdefghijklmnop"}},
        {"abcdefghijklmno\n", {"abcdefghijklmno"}},
        {"abcdefghij\rlmnop", {"abcdefghij", "lmnop"}},
        {"ab\ncdefghijklmno", {"ab", "cdefghijklmno"}},
        {"abcdefghijk\xC3\xA9", {"abcdefghijk\xC3\xA9"}},
        {"abcdefghijklmnopq", {"abcdefghijklmnopq"}},
        {"abcdefghijklmnop\n", {"abcdefghijklmnop"}},
        {"12345.00", {"12345.00"}},
    };
    TvrMemoView* m = NewMemo("first\r\nsecond\r\nthird");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        m->Memo()->SetObjects(0, 7);
        const UInt64 changed = m->ChangeStamp(), look = m->LookStamp();
        EXPECT_TRUE(m->SetLayoutText(c.Text));
        EXPECT_NE(m->ChangeStamp(), changed);
        EXPECT_EQ(m->LookStamp(), look);
        TWideStrings* memo = m->Memo();
        std::vector<String> lines;
        for (Integer i = 0; i < memo->Count(); ++i) {
            lines.push_back(WideToUtf8(memo->Strings(i)));
            EXPECT_EQ(memo->Objects(i), 0) << "line " << i;
        }
        EXPECT_EQ(lines, c.Lines);
    }
}

// Any change but a text's alone gives an object a new look stamp with its new change stamp, and a
// look stamp is never another object's: an object made later (its block may be one an object freed
// before had) or an object whose text alone changed meanwhile has none of the look stamps met.
TEST_F(Memo, ChangesBeyondTheTextGiveANewLookStamp) {
    const struct {
        const char* Name;
        std::function<void(TvrMemoView&)> Change;
    } cases[] = {
        {"a text set whole", [](TvrMemoView& m) { m.SetText(u"other"); }},
        {"moved", [](TvrMemoView& m) { m.SetLeft(m.Left() + 1); }},
        {"sized", [](TvrMemoView& m) { m.SetHeight(m.Height() + 1); }},
        {"a font size", [](TvrMemoView& m) { m.Font()->SetSize(m.Font()->Size() + 1); }},
        {"a font style", [](TvrMemoView& m) { m.Font()->SetStyle(TFontStyles{fsBold}); }},
        {"a font given", [](TvrMemoView& m) {
             TFont font;
             font.SetColor(clRed);
             m.SetFont(&font);
         }},
        {"hidden", [](TvrMemoView& m) { m.SetVisible(false); }},
        {"renamed", [](TvrMemoView& m) { m.SetName("Renamed"); }},
        {"turned", [](TvrMemoView& m) { m.SetRotation(90); }},
        {"a frame given", [](TvrMemoView& m) {
             TvrFrame frame;
             frame.SetTyp(TvrFrameTypes{ftLeft, ftTop});
             m.SetFrame(&frame);
         }},
        {"a format given", [](TvrMemoView& m) {
             TvrFormat format;
             format.SetKind(fkNumeric);
             m.SetDisplayFormat(&format);
         }},
        {"a highlight given", [](TvrMemoView& m) {
             TvrHighlight highlight;
             highlight.SetColor(clRed);
             m.SetHighlight(&highlight);
         }},
        {"a field, then Touch", [](TvrMemoView& m) {
             m.SetColor(clYellow);
             m.Touch();
         }},
    };
    std::vector<UInt64> met;
    const auto unmet = [&](UInt64 stamp) { return std::find(met.begin(), met.end(), stamp) == met.end(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TvrMemoView* m = NewMemo("text");
        EXPECT_TRUE(unmet(m->LookStamp()));
        met.push_back(m->LookStamp());
        m->SetLayoutText("another text");
        EXPECT_TRUE(unmet(m->ChangeStamp()));
        const UInt64 look = m->LookStamp();
        c.Change(*m);
        EXPECT_NE(m->LookStamp(), look);
        EXPECT_EQ(m->LookStamp(), m->ChangeStamp());
        EXPECT_TRUE(unmet(m->LookStamp()));
        met.push_back(m->LookStamp());
        delete m;
    }
}

// Each member of a text object's look set through its own setter alone (no Touch after it): the
// object gets a new look stamp with its new change stamp, and its look differs from the look
// before in that member only. (What keeps a look by the object's look stamp, the one-line memory
// and the export matrix, relies on every setter renewing it.)
TEST_F(Memo, EveryMemberOfTheLookSetThroughItsSetterGivesANewLookStamp) {
    using TLookPart = std::function<void(TvrTextLook& into, const TvrTextLook& from)>;
#define LOOK_PART(...) [](TvrTextLook& into, const TvrTextLook& from) { __VA_ARGS__; }
    const struct {
        const char* Name;
        std::function<void(TvrMemoView&)> Before; // the object as the case needs it (may be empty)
        std::function<void(TvrMemoView&)> Set;
        TLookPart Part; // the members of the look the setter changes
    } cases[] = {
        {"font name", {}, [](TvrMemoView& m) { m.Font()->SetName("黑体"); }, LOOK_PART(into.FontName = from.FontName)},
        {"font height", {}, [](TvrMemoView& m) { m.Font()->SetHeight(-23); },
         LOOK_PART(into.FontHeight = from.FontHeight)},
        {"font resolution", {}, [](TvrMemoView& m) { m.Font()->SetPixelsPerInch(300); },
         LOOK_PART(into.FontPpi = from.FontPpi)},
        {"font colour", {}, [](TvrMemoView& m) { m.Font()->SetColor(clRed); },
         LOOK_PART(into.FontColor = from.FontColor)},
        {"font style", {}, [](TvrMemoView& m) { m.Font()->SetStyle(TFontStyles{fsItalic}); },
         LOOK_PART(into.FontStyle = from.FontStyle)},
        {"font character set", {}, [](TvrMemoView& m) { m.Font()->SetCharset(GB2312_CHARSET); },
         LOOK_PART(into.FontCharset = from.FontCharset)},
        {"font pitch", {}, [](TvrMemoView& m) { m.Font()->SetPitch(fpFixed); },
         LOOK_PART(into.FontPitch = from.FontPitch)},
        {"font orientation", {}, [](TvrMemoView& m) { m.Font()->SetOrientation(900); },
         LOOK_PART(into.FontOrientation = from.FontOrientation)},
        {"fill", {}, [](TvrMemoView& m) { m.SetColor(clYellow); }, LOOK_PART(into.Fill = from.Fill)},
        {"brush", {}, [](TvrMemoView& m) { m.SetBrushStyle(bsCross); }, LOOK_PART(into.Brush = from.Brush)},
        {"across", {}, [](TvrMemoView& m) { m.SetHAlign(TvrHAlign::haRight); }, LOOK_PART(into.HAlign = from.HAlign)},
        {"down", {}, [](TvrMemoView& m) { m.SetVAlign(TvrVAlign::vaBottom); }, LOOK_PART(into.VAlign = from.VAlign)},
        {"frame sides", {}, [](TvrMemoView& m) { m.Frame()->SetTyp(TvrFrameTypes{ftLeft, ftBottom}); },
         LOOK_PART(into.FrameSides = from.FrameSides)},
        {"frame width", {}, [](TvrMemoView& m) { m.Frame()->SetWidth(3); },
         LOOK_PART(into.FrameWidth = from.FrameWidth)},
        {"frame colour", {}, [](TvrMemoView& m) { m.Frame()->SetColor(clBlue); },
         LOOK_PART(into.FrameColor = from.FrameColor)},
        {"frame line style", {}, [](TvrMemoView& m) { m.Frame()->SetStyle(fsDashDot); },
         LOOK_PART(into.FrameStyle = from.FrameStyle)},
        // A shadow brings its width into the look.
        {"shadow", {}, [](TvrMemoView& m) { m.Frame()->SetDropShadow(true); },
         LOOK_PART(into.DropShadow = from.DropShadow; into.ShadowWidth = from.ShadowWidth)},
        {"shadow width", [](TvrMemoView& m) { m.Frame()->SetDropShadow(true); },
         [](TvrMemoView& m) { m.Frame()->SetShadowWidth(9); }, LOOK_PART(into.ShadowWidth = from.ShadowWidth)},
        {"rotation", {}, [](TvrMemoView& m) { m.SetRotation(90); }, LOOK_PART(into.Rotation = from.Rotation)},
        {"line spacing", {}, [](TvrMemoView& m) { m.SetLineSpacing(7); },
         LOOK_PART(into.LineSpacing = from.LineSpacing)},
        {"gap across", {}, [](TvrMemoView& m) { m.SetGapX(6); }, LOOK_PART(into.GapX = from.GapX)},
        {"gap down", {}, [](TvrMemoView& m) { m.SetGapY(5); }, LOOK_PART(into.GapY = from.GapY)},
        {"paragraph gap", {}, [](TvrMemoView& m) { m.SetParagraphGap(4); },
         LOOK_PART(into.ParagraphGap = from.ParagraphGap)},
        {"character spacing", {}, [](TvrMemoView& m) { m.SetCharSpacing(1.5); },
         LOOK_PART(into.CharSpacing = from.CharSpacing)},
        {"word break", {}, [](TvrMemoView& m) { m.SetWordBreak(true); }, LOOK_PART(into.WordBreak = from.WordBreak)},
        {"word wrap", {}, [](TvrMemoView& m) { m.SetWordWrap(false); }, LOOK_PART(into.WordWrap = from.WordWrap)},
        {"markup", {}, [](TvrMemoView& m) { m.SetAllowHTMLTags(true); },
         LOOK_PART(into.AllowHTMLTags = from.AllowHTMLTags)},
        {"default character set", {}, [](TvrMemoView& m) { m.SetUseDefaultCharset(true); },
         LOOK_PART(into.UseDefaultCharset = from.UseDefaultCharset)},
        {"format kind", {}, [](TvrMemoView& m) { m.DisplayFormat()->SetKind(fkNumeric); },
         LOOK_PART(into.FormatKind = from.FormatKind)},
        {"decimal separator", {}, [](TvrMemoView& m) { m.DisplayFormat()->SetDecimalSeparator(","); },
         LOOK_PART(into.DecimalSeparator = from.DecimalSeparator)},
        {"format", {}, [](TvrMemoView& m) { m.DisplayFormat()->SetFormatStr("%2.2f"); },
         LOOK_PART(into.FormatStr = from.FormatStr)},
        // With the highlight on, its fill and font are the look's.
        {"highlight fill", [](TvrMemoView& m) { m.Highlight()->SetActive(true); },
         [](TvrMemoView& m) { m.Highlight()->SetColor(clLime); }, LOOK_PART(into.Fill = from.Fill)},
        {"highlight font colour", [](TvrMemoView& m) { m.Highlight()->SetActive(true); },
         [](TvrMemoView& m) { m.Highlight()->Font()->SetColor(clFuchsia); },
         LOOK_PART(into.FontColor = from.FontColor)},
        {"highlight font height", [](TvrMemoView& m) { m.Highlight()->SetActive(true); },
         [](TvrMemoView& m) { m.Highlight()->Font()->SetHeight(-31); },
         LOOK_PART(into.FontHeight = from.FontHeight)},
    };
#undef LOOK_PART
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TvrMemoView* m = NewMemo("text");
        if (c.Before) c.Before(*m);
        const TvrTextLook before = m->Look();
        const UInt64 look = m->LookStamp();
        c.Set(*m);
        EXPECT_NE(m->LookStamp(), look);
        EXPECT_EQ(m->LookStamp(), m->ChangeStamp());
        const TvrTextLook after = m->Look();
        EXPECT_FALSE(after == before);
        TvrTextLook expected = before;
        c.Part(expected, after);
        EXPECT_TRUE(after == expected) << "the setter changed other members of the look";
        delete m;
    }
}
