// Style sheets and style files of the report library: a sheet (root "stylesheet") and a style file
// (root "style") loaded, each set of styles given to a report with a text object and applied, then
// saved and loaded again.
#include "FuzzReport.h"
#include "FuzzTarget.h"
#include "report/vrClassOptions.h"
#include "rtl/Streams.h"

#include <cstdlib>
#include <string>

namespace {

// One report with a text object for every input: making a report costs more than the rest.
struct TStyledReport {
    std::unique_ptr<TvrReport> Report = NewFuzzReport();
    TvrMemoView* Memo = nullptr;
    TStyledReport() {
        auto* page = new TvrReportPage(Report.get());
        page->SetName("Page1");
        Memo = new TvrMemoView(page);
        Memo->SetName("Memo1");
    }
};

} // namespace

ORV_FUZZ_TARGET(stylesheet) {
    static TStyledReport styled;
    TvrReport* report = styled.Report.get();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TvrStyleSheet sheet;
    {
        TStringStream in(bytes);
        sheet.LoadFromStream(in);
    }
    TStringList names;
    sheet.GetList(names);
    for (int i = 0; i < sheet.Count(); ++i) {
        report->SetStyles(sheet.Items(i));
        TvrStyles* styles = report->Styles();
        if (styles->Count() > 0) {
            styled.Memo->SetStyle(styles->Items(0)->Name());
            styles->Apply();
        }
    }
    TStringStream in(bytes);
    report->Styles()->LoadFromStream(in);
    report->Styles()->Apply();
    TStringStream saved;
    report->Styles()->SaveToStream(saved);
    TvrStyles again;
    TStringStream back(saved.DataString());
    again.LoadFromStream(back);
    if (again.Count() != report->Styles()->Count()) std::abort(); // what was written must read back
}
