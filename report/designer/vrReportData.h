// The report data dialog: which data sets the report uses, or, when the designer works
// stand-alone, which named connection it uses (one at most).
#pragma once

#include "gui/Forms.h"

class TCheckListBox;
class TButton;
class TvrReport;

class TvrReportDataForm : public TForm {
    ORV_META(TvrReportDataForm, TForm)
    explicit TvrReportDataForm(TComponent* AOwner);

    TCheckListBox* DatasetsLB = nullptr;
    TButton* OKB = nullptr;
    TButton* CancelB = nullptr;

    TvrReport* Report() const { return FReport; }
    void SetReport(TvrReport* value) { FReport = value; }
    // Connections mode: the designer component exists and works stand-alone (decided at creation).
    bool ConnectionsMode() const { return FConnectionsMode; }
    // An entry was checked or unchecked by the user.
    void DatasetsLBClickCheck();

protected:
    void DoShow() override;
    void DoHide() override;
    void KeyDown(Word& Key, TShiftState Shift) override;

private:
    void FillDataSets();
    void FillConnections();
    TvrReport* FReport = nullptr;
    bool FConnectionsMode = false;
};
