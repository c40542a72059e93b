// The wizard window's Finish: a banded list report built from the choices of its steps.
#include "report/designer/vrStdWizard.h"

#include "gui/StdCtrls.h"
#include "report/vrClassBand.h"
#include "report/vrClassDataSets.h"
#include "report/vrClassMemo.h"
#include "report/vrClassOptions.h"
#include "report/vrClassPage.h"
#include "report/vrClassReport.h"
#include "report/vrDMPClass.h"
#include "report/vrUtils.h"
#include "rtl/CodePage.h"
#include "rtl/ScopeGuards.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Builds a banded list report on the report's second page from the choices left in the wizard's
// controls. The widths of the field names and of sample data are measured first and turned into
// column widths, and the header and data loops both place their objects from those widths. A
// running top position Y then stacks the bands, so the blocks depend on their order. An exception
// during the work is shown as a message, and the designer is reloaded on the way out in either
// case. Lengths are pixels at 96 per inch, so 5 mm is about 18.9.
constexpr Extended Mm5 = 5 * 3.77953;  // 18.89765
constexpr Extended Mm6 = 6 * 3.77953;  // 22.67718
constexpr Extended Mm7 = 7 * 3.77953;  // 26.45671
constexpr Extended Cm2 = 2 * 37.7953;  // 75.5906

} // namespace

void TvrStdWizardForm::BuildReport() {
    if (!Report) return;
    if (Designer) Designer->LockDesigner();
    // Declared outside the try block, so it runs at the normal end, at the early return for a
    // missing page and after the error message. It is the counterpart of LockDesigner above.
    TScopeExit reload([this] {
        if (Designer) Designer->ReloadReport();
    });
    try {
        TvrReport* r = Report;
        r->LayoutFileName.clear();
        r->DotMatrixReport = DotMatrix;
        r->Datasets()->Clear();
        TvrDataSet* ds = ChosenDataSet();
        if (ds) r->Datasets()->Add(ds);

        auto* page = dynamic_cast<TvrReportPage*>(r->GetPage(1));
        if (!page) return;
        page->SetOrientation(PortraitRB->Checked() ? poPortrait : poLandscape);
        // Printable width in pixels, from millimetres. Paper 210 wide with margins of 10 on both
        // sides gives 190 * 96 / 25.4, about 718. It is read after the orientation is set, so that
        // it belongs to the turned page.
        const Extended W = (page->PaperWidth() - page->LeftMargin - page->RightMargin) * 96 / 25.4;

        TvrStyles* styles = nullptr;
        if (!DotMatrix && StyleLB->ItemIndex() >= 0)
            styles = StyleSheet()->Find(StyleLB->Items()->Strings(StyleLB->ItemIndex()));
        auto newMemo = [this](TComponent* owner) -> TvrCustomMemoView* {
            if (DotMatrix) return new TvrDMPMemoView(owner);
            return new TvrMemoView(owner);
        };

        // Column widths: headers, data (as wide as the field's display width in "0"s), columns.
        const bool columnar = ColumnarRB->Checked();
        TStrings* fields = AvailableFieldsLB->Items();
        // Without a data set the field and group loops run zero times, which also keeps them from
        // using the null ds. The report then has its title, data band and page footer but no
        // fields.
        const int n = ds ? fields->Count() : 0;
        std::vector<Extended> A(static_cast<size_t>(n)), B(static_cast<size_t>(n)), C(static_cast<size_t>(n));
        // T is the sum of the column widths, H that of the header widths, S the sum by which data
        // is wider than its header, and M the widest header. T equals H + S, which the fitting
        // below relies on.
        Extended T = 0, H = 0, S = 0, M = 0;
        {
            // Scratch memos used only for measuring. They have no owner, so the unique_ptr frees
            // them, and they take the chosen styles first so that the widths match the fonts of
            // the finished report.
            std::unique_ptr<TvrCustomMemoView> header(newMemo(nullptr)), data(newMemo(nullptr));
            if (styles) {
                header->ApplyStyle(styles->Find("Header"));
                data->ApplyStyle(styles->Find("Data"));
            }
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                const String field = fields->Strings(i);
                header->SetText(Utf8ToWide(field));
                A[k] = header->CalcWidth();
                // A display width of 10 is measured as ten zeros; a negative one counts as 0, and
                // the column then takes the header's width.
                data->SetText(Utf8ToWide(String(static_cast<size_t>(std::max<Integer>(ds->DisplayWidth(field), 0)), '0')));
                B[k] = data->CalcWidth();
                if (B[k] < A[k]) {
                    C[k] = A[k];
                } else {
                    C[k] = B[k];
                    S += B[k] - A[k];
                }
                T += C[k];
                H += A[k];
                if (A[k] > M) M = A[k];
            }
        }
        if (FitWidthCB->Checked() && T > W) {
            // Even the headers alone are too wide, so the data widths are ignored and all columns
            // shrink in proportion to their headers. With H = 1000 and W = 500 each column gets
            // half its header's width.
            if (H > W) {
                for (int i = 0; i < n; ++i)
                    C[static_cast<size_t>(i)] = A[static_cast<size_t>(i)] / (H / W);
            } else {
                // Only columns whose data is wider than the header give up room, each by its share
                // of S. Headers 100 and 100 with data 500 and 300 on W = 700 have 100 too much:
                // the columns lose 66.7 and 33.3 and end at 433.3 and 266.7. As H is at most W, no
                // column gets narrower than its header and S is above 0.
                for (int i = 0; i < n; ++i) {
                    const size_t k = static_cast<size_t>(i);
                    if (B[k] > A[k]) C[k] -= (B[k] - A[k]) / S * (T - W);
                }
            }
        }

        auto band = [](TvrBand* b, Extended top, Extended height) {
            b->CreateUniqueName();
            b->SetTop(top);
            b->SetHeight(height);
            return b;
        };
        auto text = [&newMemo](TvrComponent* parent, Extended l, Extended t, Extended w, Extended h) {
            TvrCustomMemoView* m = newMemo(parent);
            m->CreateUniqueName();
            m->SetBounds(l, t, w, h);
            return m;
        };

        // Report title.
        TvrBand* title = band(new TvrReportTitle(page), 0, Mm7);
        TvrCustomMemoView* m = text(title, 0, 0, 0, Mm6);
        m->Align = baWidth;
        m->SetHAlign(TvrHAlign::haCenter);
        m->SetVAlign(TvrVAlign::vaCenter);
        m->SetText(u"Report");
        m->SetStyle("Title");
        Extended Y = 30;

        // Column headers.
        if (!columnar) {
            TvrBand* header = band(new TvrPageHeader(page), Y, Mm7);
            TvrCustomMemoView* line = text(header, 0, 0, W, 0);
            line->SetStyle("Header line");
            Extended x = 0, y = 0;
            for (int i = 0; i < n; ++i) {
                const Extended c = C[static_cast<size_t>(i)];
                // A column that would pass the right edge starts a new row. The extra pixel
                // absorbs rounding, since fitted columns add up to W. The data loop applies the
                // same test to the same widths, so both break at the same field.
                if (x + c > W + 1) {
                    x = 0;
                    y += Mm6;
                }
                TvrCustomMemoView* h = text(header, x, y, c, Mm6);
                h->SetText(Utf8ToWide(fields->Strings(i)));
                h->SetStyle("Header");
                x += c;
            }
            header->SetHeight(y + Mm6);
            line->SetHeight(header->Height());
            if (DotMatrix) delete line;
            Y += header->Height();
        }

        // Group headers, outermost first.
        TStrings* groups = GroupsLB->Items();
        const int groupCount = ds ? groups->Count() : 0;
        for (int g = 0; g < groupCount; ++g) {
            auto* gh = static_cast<TvrGroupHeader*>(band(new TvrGroupHeader(page), Y, Mm7));
            // Gives a condition such as Customers."City" for the user name Customers and the field
            // City.
            gh->Condition = ds->UserName() + ".\"" + groups->Strings(g) + "\"";
            Y += 30;
            TvrCustomMemoView* v = text(gh, 0, 0, 0, Mm6);
            v->Align = baWidth;
            v->SetVAlign(TvrVAlign::vaCenter);
            v->SetDataSet(ds);
            v->DataField = groups->Strings(g);
            v->SetStyle("Group header");
        }

        // Master data.
        auto* data = static_cast<TvrMasterData*>(band(new TvrMasterData(page), Y, 0));
        data->SetDataSet(ds);
        Y += 30;
        {
            Extended x = 0, y = 0;
            for (int i = 0; i < n; ++i) {
                const size_t k = static_cast<size_t>(i);
                const String field = fields->Strings(i);
                if (columnar) {
                    TvrCustomMemoView* label = text(data, 0, y, M, Mm5);
                    label->SetText(Utf8ToWide(field));
                    label->SetStyle("Header");
                    // The columnar layout uses the measured data width B, so fitting to the page
                    // width does not affect it. All values start to the right of the widest label.
                    TvrCustomMemoView* v = text(data, M + Mm5, y, B[k], Mm5);
                    v->SetDataSet(ds);
                    v->DataField = field;
                    v->SetStyle("Data");
                    y += Mm5;
                } else {
                    if (x + C[k] > W + 1) {
                        x = 0;
                        y += Mm5;
                    }
                    TvrCustomMemoView* v = text(data, x, y, C[k], Mm5);
                    v->SetDataSet(ds);
                    v->DataField = field;
                    v->SetStyle("Data");
                    x += C[k];
                }
            }
            // In the tabular layout y is the top of the last row, so this just encloses it. In the
            // columnar layout y is already below the last row, which leaves one blank row between
            // records: three fields give a height of four rows.
            data->SetHeight(y + Mm5);
            Y += data->Height();
        }

        // Group footers, one for each group, without objects.
        for (int g = 0; g < groupCount; ++g)
            band(new TvrGroupFooter(page), 1000 - 30 * g, 0);

        // Page footer: a rule, date and time, the page number.
        TvrBand* footer = band(new TvrPageFooter(page), 1000, Mm7);
        TvrCustomMemoView* rule = text(footer, 0, 0, 0, 0);
        rule->Align = baWidth;
        rule->Frame()->SetTyp(TvrFrameTypes{ftTop});
        rule->Frame()->SetWidth(2);
        TvrCustomMemoView* date = text(footer, 0, 1, 0, Mm6);
        date->AutoWidth = true;
        date->SetText(u"[Date] [Time]");
        TvrCustomMemoView* number = text(footer, 100, 1, Cm2, Mm6);
        number->Align = baRight;
        number->SetHAlign(TvrHAlign::haRight);
        number->SetText(u"Page [Page#]");

        // The memos above got their styles by name; the set holding those names is handed over
        // here. It is null when no style was selected.
        if (!DotMatrix) r->SetStyles(styles);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
    }
}
