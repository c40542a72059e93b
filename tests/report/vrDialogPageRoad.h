// A report with a dialog page and a chart, for the headless and the desktop road: the script fills
// the chart from the table's rows; the engine shows the dialog page before it builds the pages;
// the page's OnShow and OnCloseQuery events set the variables the title band prints.
#pragma once

#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "report/vrChart.h"
#include "report/vrClass.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassReport.h"

#include <memory>

// No dialog control class ships with the library: the road's OK button is a control of its own.
class TvrOkButtonRoadControl : public TvrDialogControl {
public:
    explicit TvrOkButtonRoadControl(TComponent* AOwner) : TvrDialogControl(AOwner) {
        auto button = std::make_unique<TButton>(nullptr);
        button->SetCaption("确定");
        button->SetModalResult(mrOk);
        button->SetName("btnOk");
        SetControl(std::move(button));
    }
    String ClassName() const override { return "TvrOkButtonRoadControl"; }
};

// The report's script: events of the dialog page, then the main program.
inline String DialogPageRoadScript() {
    return "procedure DlgShow(Sender: TObject);\r\n"
           "begin\r\n"
           "  Set('Shown', '''已显示''');\r\n"
           "end;\r\n"
           "\r\n"
           "procedure DlgClose(Sender: TObject; var CanClose: Boolean);\r\n"
           "begin\r\n"
           "  Set('Answer', '''已确认''');\r\n"
           "  CanClose := True;\r\n"
           "end;\r\n"
           "\r\n"
           "var D: TvrDataSet; B: TvrSeriesItem; Codes, Amounts: String;\r\n"
           "begin\r\n"
           "  Chart1.AddSeries(csBar); Chart1.Series[0].Title := '金额';\r\n"
           "  D := Report.GetDataset('vrDM'); D.Open; D.First;\r\n"
           "  while not D.Eof do begin\r\n"
           "    if Codes <> '' then begin Codes := Codes + ';'; Amounts := Amounts + ';' end;\r\n"
           "    Codes := Codes + D.Value['F_code']; Amounts := Amounts + D.DisplayText['F_money'];\r\n"
           "    D.Next;\r\n"
           "  end;\r\n"
           "  // The chart draws its series from their bindings: the rows go in as fixed lists.\r\n"
           "  B := Chart1.SeriesData[0]; B.DataType := dtFixedData; B.XSource := Codes; B.YSource := Amounts;\r\n"
           "end.";
}

// Adds the dialog page and the chart to a report whose layout has the band ReportTitle1, and
// gives the report the script and its two variables.
inline TvrChartView* AddDialogPageAndChart(TvrReport& Report) {
    auto* dialog = new TvrDialogPage(&Report);
    dialog->SetName("Dialog1");
    dialog->SetCaption("选择收费月份");
    dialog->SetBounds(200, 150, 320, 180);
    dialog->OnShow = "DlgShow";
    dialog->OnCloseQuery = "DlgClose";
    auto* ok = new TvrOkButtonRoadControl(dialog);
    ok->SetName("OkButton");
    ok->SetBounds(220, 100, 80, 28);
    auto* chart = new TvrChartView(Report.FindObject("ReportTitle1"));
    chart->SetName("Chart1");
    chart->SetBounds(0, 40, 400, 240);
    Report.ScriptText()->SetText(DialogPageRoadScript());
    Report.Variables()->SetVariable("Shown", "''");
    Report.Variables()->SetVariable("Answer", "''");
    return chart;
}

// The road's OK button on the dialog page's window.
inline TButton* OkButtonOf(TCustomForm* Form) {
    for (int i = 0; i < Form->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TButton*>(Form->Controls(i)); button && button->Name() == "btnOk")
            return button;
    return nullptr;
}
