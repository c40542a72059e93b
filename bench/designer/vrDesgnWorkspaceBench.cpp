// The page workspace drawing a page of 2,000 objects (40 bands of 45 texts and 5 lines or shapes)
// at scales 1 and 2, and one drag step of 200 selected objects with the repaint it causes; against
// the same rectangles, frames and wrapped texts drawn by a QPainter on a QImage in the same run.
// Run with QT_QPA_PLATFORM=offscreen.
#include "gui/Bitmap.h"
#include "gui/Forms.h"
#include "report/designer/vrDesgnWorkspace.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// With the bands themselves this gives 40 * (1 + 45 + 5) = 2,040 objects.
constexpr int BandCount = 40, TextsPerBand = 45, OthersPerBand = 5;
constexpr Extended BandHeight = 40, TextWidth = 70, TextHeight = 18;

struct TBenchPage {
    TBenchPage() {
        vrStartUp();
        form = std::make_unique<TForm>(nullptr);
        report = std::make_unique<TvrReport>(nullptr);
        page = new TvrReportPage(report.get());
        for (int b = 0; b < BandCount; ++b) {
            auto* band = new TvrMasterData(page);
            // A pitch of 70 leaves 30 free below each 40-high band, enough for the 18.9-high
            // header that QPaintPage draws above the next one. The last band ends at 39 * 70 + 40
            // = 2770, inside the 2900-high workspace.
            band->SetBounds(0, b * 70.0, 718, BandHeight);
            for (int i = 0; i < TextsPerBand; ++i) {
                auto* memo = new TvrMemoView(band);
                // Rows are only 4 apart, so the texts overlap heavily but stay within the band:
                // the last row starts at 16 and ends at 34.
                memo->SetBounds((i % 10) * TextWidth, (i / 10) * 4.0, TextWidth - 4, TextHeight);
                // Since i stays below 100, b * 100 + i differs for every text on the page; band 3,
                // text 7 gives 307.
                memo->SetText(u"合计金额 A" + Utf16Number(b * 100 + i) + u" 物业收费");
                if (i % 3 == 0) memo->Frame()->SetTyp(TvrFrameTypes{ftLeft, ftRight, ftTop, ftBottom});
            }
            for (int i = 0; i < OthersPerBand; ++i) {
                // Even indexes give three lines and odd ones two shapes per band.
                if (i % 2 == 0) {
                    auto* line = new TvrLineView(band);
                    line->SetBounds(i * 140.0, 36, 120, 0);
                } else {
                    auto* shape = new TvrShapeView(band);
                    shape->SetBounds(i * 140.0, 20, 60, 16);
                }
            }
        }
        ws = new TvrDesignerWorkspace(form.get());
        ws->SetParent(form.get());
        objects = page->AllObjects();
        objects.push_back(report.get());
        objects.push_back(page);
        selected = {page};
        // The workspace gets the addresses of these two vectors, so they must live as long as it
        // uses them, and a benchmark changes the selection by editing selected in place.
        ws->Objects = &objects;
        ws->SelectedObjects = &selected;
        ws->Page = page;
        ws->FreeBands = true;
        ws->GridAlign = false;
        ws->SetBounds(0, 0, 794, 2900);
    }
    static WideString Utf16Number(int n) {
        const std::string s = std::to_string(n);
        // Widening character by character is enough because to_string yields only ASCII digits and
        // a sign.
        return WideString(s.begin(), s.end());
    }

    std::unique_ptr<TForm> form;
    std::unique_ptr<TvrReport> report;
    TvrReportPage* page = nullptr;
    TvrDesignerWorkspace* ws = nullptr;
    TvrObjectList objects, selected;
};

QString TextOf(TvrCustomMemoView* m) {
    const WideString text = m->Text();
    return QString::fromStdU16String(std::u16string(text.begin(), text.end())).trimmed();
}

// One page, built on first use, serves all benchmarks here, so each has to put back the scale,
// selection or positions it changes.
TBenchPage& Bench() {
    static TBenchPage bench;
    return bench;
}

// The bitmap is reused between passes, so it is cleared first. DrawCanvas is set only for the call
// and then nulled, so the workspace keeps no pointer to a canvas whose bitmap may be gone.
void DrawWorkspace(TBenchPage& b, TBitmap& target) {
    TCanvas* c = target.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, target.Width(), target.Height()));
    b.ws->DrawCanvas = c;
    b.ws->DrawObjects();
    b.ws->DrawCanvas = nullptr;
}

void BM_WorkspaceDraw(benchmark::State& state) {
    TBenchPage& b = Bench();
    b.ws->Scale = state.range(0);
    // Reads the scale set just above, so the order matters; at scale 2 the bitmap is 1588 by 5800.
    TBitmap target(static_cast<int>(794 * b.ws->Scale), static_cast<int>(2900 * b.ws->Scale));
    for (auto _ : state) DrawWorkspace(b, target);
    b.ws->Scale = 1;
}
BENCHMARK(BM_WorkspaceDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same rectangles, frames and wrapped texts straight on a QImage.
void QPaintPage(TBenchPage& b, QImage& image, qreal scale, const QFont& font) {
    QPainter p(&image);
    p.fillRect(image.rect(), Qt::white);
    p.setFont(font);
    for (TvrComponent* o : b.objects) {
        if (!dynamic_cast<TvrReportComponent*>(o)) continue;
        // Children are placed relative to their band, so the absolute position is needed here.
        const QRectF r(o->AbsLeft() * scale, o->AbsTop() * scale, o->Width() * scale, o->Height() * scale);
        if (dynamic_cast<TvrBand*>(o)) {
            p.setPen(QColor(0x80, 0x80, 0x80));
            // At scale 1 a band at top 70 gets an outline from 51.1 to 110, and the header strip
            // fills 52.1 to 70, one pixel inside it.
            p.drawRect(QRectF(0, r.top() - 18.9 * scale, r.width(), r.height() + 18.9 * scale));
            p.fillRect(QRectF(1, r.top() - 17.9 * scale, r.width() - 1, 17.9 * scale), QColor(0xE0, 0xA7, 0x30));
            p.setPen(Qt::black);
            p.drawText(QPointF(6, r.top() - 6 * scale), QString::fromStdString(o->Name()));
        } else if (auto* m = dynamic_cast<TvrCustomMemoView*>(o)) {
            p.setPen(Qt::black);
            // Testing one side is enough, as the page builder sets all four sides together.
            if (m->Frame()->Typ().Contains(ftLeft)) p.drawRect(r);
            p.drawText(r.adjusted(2, 1, -2, -1), Qt::TextWordWrap, TextOf(m));
        } else {
            p.setPen(Qt::black);
            p.drawRect(r);
        }
    }
}

void BM_QPainterDraw(benchmark::State& state) {
    TBenchPage& b = Bench();
    const qreal scale = state.range(0);
    QImage image(static_cast<int>(794 * scale), static_cast<int>(2900 * scale), QImage::Format_RGB32);
    QFont font("Arial");
    // The font grows with the page, 13 pixels at scale 1 and 26 at scale 2, so the text wraps in
    // similar proportions.
    font.setPixelSize(static_cast<int>(13 * scale));
    for (auto _ : state) QPaintPage(b, image, scale, font);
}
BENCHMARK(BM_QPainterDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One drag step of 200 selected objects and the repaint it causes.
void BM_WorkspaceDragStep(benchmark::State& state) {
    TBenchPage& b = Bench();
    b.selected.clear();
    for (TvrComponent* o : b.objects)
        if (dynamic_cast<TvrMemoView*>(o) && b.selected.size() < 200) b.selected.push_back(o);
    TvrComponent* first = b.selected.front();
    // Presses 5 units inside the first selected text. Page units are used as pixels, which holds
    // only while the workspace scale is 1.
    const int x = static_cast<int>(first->AbsLeft() + 5), y = static_cast<int>(first->AbsTop() + 5);
    b.ws->MouseMove(TShiftState(), x, y);
    b.ws->MouseDown(mbLeft, TShiftState{ssLeft}, x, y);
    TBitmap target(794, 2900);
    int step = 0;
    for (auto _ : state) {
        // The offset is measured from the press point, so the pointer swings between x + 4 and x
        // and the objects do not wander off however many steps are run.
        const int dx = (++step % 2) ? 4 : 0;
        b.ws->MouseMove(TShiftState{ssLeft}, x + dx, y);
        DrawWorkspace(b, target);
    }
    b.ws->MouseUp(mbLeft, TShiftState(), x, y);
    b.selected = {b.page};
}
BENCHMARK(BM_WorkspaceDragStep)->Unit(benchmark::kMillisecond);

// The same 200 objects moved and the page drawn again by a QPainter.
void BM_QPainterDragStep(benchmark::State& state) {
    TBenchPage& b = Bench();
    std::vector<TvrComponent*> moved;
    for (TvrComponent* o : b.objects)
        if (dynamic_cast<TvrMemoView*>(o) && moved.size() < 200) moved.push_back(o);
    QImage image(794, 2900, QImage::Format_RGB32);
    QFont font("Arial");
    font.setPixelSize(13);
    int step = 0;
    for (auto _ : state) {
        // Here the offset is added to the current position, so moving back takes -4, not 0.
        const Extended dx = (++step % 2) ? 4 : -4;
        for (TvrComponent* o : moved) o->SetLeft(o->Left() + dx);
        QPaintPage(b, image, 1, font);
    }
    // The library picks the number of steps. After an odd number, such as +4 -4 +4, the texts
    // stand 4 too far right, and this returns them for the benchmarks sharing the page.
    if (step % 2)
        for (TvrComponent* o : moved) o->SetLeft(o->Left() - 4);
}
BENCHMARK(BM_QPainterDragStep)->Unit(benchmark::kMillisecond);

} // namespace
