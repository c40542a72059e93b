// Laying out and drawing a text object's paragraphs through the text layout object with real
// fonts: a Latin and a Chinese paragraph of about 1,000 characters in a 200-unit box; and the
// lines an export takes of the list report's row texts.
#include "report/vrDrawText.h"

#include "gui/Bitmap.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "rtl/CodePage.h"
#include "rtl/Format.h"

#include <benchmark/benchmark.h>

namespace {

// kind 0: Latin text; 1: Chinese text; 2: Chinese text in a GB2312 font, which goes through the
// byte path (code page 936).
void Prepare(TvrDrawText& text, TWideStrings& source, int64_t kind) {
    const bool chinese = kind != 0;
    TFont font;
    font.SetName(chinese ? "宋体" : "Arial");
    if (kind == 2) font.SetCharset(GB2312_CHARSET);
    font.SetSize(10);
    text.ApplyFont(font);
    text.ApplyOptions(true, true, false, false, false, true, 0);
    text.ApplySpacing(0, 0, 0);
    text.ApplyRects(TRect(0, 0, 200, 2000), TRect(0, 0, 200, 2000), 1, 1, 1);
    const WideString piece = chinese ? WideString(u"本月物业管理费已经按照各户的建筑面积计算完毕，")
                                     : WideString(u"The quick <b>brown</b> fox jumps over the lazy dog. ");
    WideString paragraph;
    while (paragraph.size() < 1000)
        paragraph += piece;
    source.Clear();
    source.Add(paragraph);
}

void BM_LayoutText(benchmark::State& state) {
    TvrDrawText text;
    TWideStrings source;
    Prepare(text, source, state.range(0));
    for (auto _ : state) {
        text.LayoutText(source);
        benchmark::DoNotOptimize(text.WrappedLines.Count());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.Strings(0).size()));
}
BENCHMARK(BM_LayoutText)->Arg(0)->Arg(1)->Arg(2);

void BM_LayoutAndDraw(benchmark::State& state) {
    TvrDrawText text;
    TWideStrings source;
    Prepare(text, source, state.range(0));
    TBitmap bitmap(200, 2000);
    for (auto _ : state) {
        text.LayoutText(source);
        text.DrawLayout(*bitmap.Canvas(), TvrHAlign::haBlock, TvrVAlign::vaTop);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(source.Strings(0).size()));
}
BENCHMARK(BM_LayoutAndDraw)->Arg(0)->Arg(1)->Arg(2);

// The wrapped lines of a text object as the plain-text export takes them, for the three texts of
// a row of the list report (a line number new each time, the fee item, the amount), each set
// on the object first.
void BM_MemoWrappedText(benchmark::State& state) {
    vrStartUp();
    TvrReport report(nullptr);
    auto* memo = new TvrMemoView(&report);
    memo->SetBounds(0, 0, 190, 20);
    TWideStrings lines;
    const Extended left = 200, top = 100;
    int row = 0;
    for (auto _ : state) {
        ++row;
        const WideString texts[] = {Utf8ToWide(IntToStr(row)), u"收费项目 物业管理费", Utf8ToWide(IntToStr(row) + ".00")};
        for (const WideString& text : texts) {
            memo->SetText(text);
            memo->GetWrappedText(lines, true, left, top);
            benchmark::DoNotOptimize(lines.Count());
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_MemoWrappedText);

} // namespace
