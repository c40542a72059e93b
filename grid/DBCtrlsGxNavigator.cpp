/*
 * Builds a panel of four speed buttons that move the data set behind a data source, and keeps
 * their enabled state in step with the current record. Clicks go through BtnClick, which moves the
 * data set, refreshes the buttons and then calls OnClick. Moves made elsewhere arrive through a
 * private data link whose events all end in UpdateButtons. The link also holds the data source, so
 * the navigator has no pointer of its own to keep in step.
 */
#include "grid/DBCtrlsGxNavigator.h"

#include "classes/MetaBuilder.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "gui/Buttons.h"

ORV_META_IMPL(TDBNavigator)
void TDBNavigator::DeclareMeta(meta::Class<TDBNavigator>&) {}

class TDBNavigator::TNavDataLink : public TDataLink {
public:
    explicit TNavDataLink(TDBNavigator* navigator) : FNavigator(navigator) {}
    String ClassName() const override { return "TNavDataLink"; }

protected:
    void ActiveChanged() override { FNavigator->UpdateButtons(); }
    void DataSetChanged() override { FNavigator->UpdateButtons(); }
    void EditingChanged() override { FNavigator->UpdateButtons(); }

private:
    TDBNavigator* FNavigator;
};

namespace {

// The captions stand for the arrows of the four buttons; the hints, which name them for screen
// readers too, are the words of the list windows' tool bars for the same moves.
const char* const ButtonCaptions[] = {"|◀", "◀", "▶", "▶|"};
const char* const ButtonHints[] = {"首项", "前项", "后项", "末项"};

} // namespace

TDBNavigator::TDBNavigator(TComponent* AOwner)
    : TCustomPanel(AOwner), FDataLink(std::make_unique<TNavDataLink>(this)) {
    SetBevelOuter(bvNone);
    SetCaption("");
    SetBounds(0, 0, 120, 25);
    // The enum values double as indexes into the caption, hint and button arrays, so their order
    // must match.
    for (int i = nbFirst; i <= nbLast; ++i) {
        auto* button = new TSpeedButton(this);
        button->SetParent(this);
        button->SetCaption(ButtonCaptions[i]);
        button->SetHint(ButtonHints[i]);
        button->SetShowHint(true);
        const auto which = static_cast<TNavigateBtn>(i);
        button->OnClick = [this, which](TObject*) { BtnClick(which); };
        FButtons[i] = button;
    }
    Resize();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
    // Detach while the buttons still exist: events raised by the link lead to UpdateButtons, which
    // touches them.
    FDataLink->SetDataSource(nullptr);
    DestroyComponents();
}

TDataSource* TDBNavigator::DataSource() const {
    return FDataLink->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* Value) {
    // The old source is read through the link, so its notification has to be withdrawn before the
    // link is pointed elsewhere.
    if (DataSource()) DataSource()->RemoveFreeNotification(this);
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    UpdateButtons();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomPanel::Notification(AComponent, Operation);
    if (Operation == opRemove && FDataLink && AComponent == DataSource()) FDataLink->SetDataSource(nullptr);
}

void TDBNavigator::Resize() {
    TCustomPanel::Resize();
    // The last button takes the rounding remainder: a client width of 122 gives 30, 30, 30 and 32.
    const int width = ClientWidth() / 4;
    for (int i = 0; i < 4; ++i)
        if (FButtons[i])
            FButtons[i]->SetBounds(i * width, 0, i == 3 ? ClientWidth() - 3 * width : width, ClientHeight());
}

void TDBNavigator::UpdateButtons() {
    TDataSet* dataSet = FDataLink->Active() ? FDataLink->DataSet() : nullptr;
    const bool open = dataSet && !dataSet->IsEmpty();
    // The record number is checked besides Bof and Eof, since a data set can stand on its first or
    // last record without having set those flags. With 5 records, RecNo 5 already disables next
    // and last. No open data set, or an empty one, makes both values true and so disables all
    // four.
    const bool atFirst = !open || dataSet->Bof() || dataSet->RecNo() <= 1;
    const bool atLast = !open || dataSet->Eof() || dataSet->RecNo() >= dataSet->RecordCount();
    if (FButtons[nbFirst]) {
        FButtons[nbFirst]->SetEnabled(!atFirst);
        FButtons[nbPrior]->SetEnabled(!atFirst);
        FButtons[nbNext]->SetEnabled(!atLast);
        FButtons[nbLast]->SetEnabled(!atLast);
    }
}

void TDBNavigator::BtnClick(TNavigateBtn Which) {
    // BtnClick is public, so a call from code has to pass the same test as a click.
    if (!FButtons[Which]->Enabled()) return;
    TDataSet* dataSet = FDataLink->DataSet();
    if (!dataSet || !dataSet->Active()) return;
    switch (Which) {
    case nbFirst:
        dataSet->First();
        break;
    case nbPrior:
        dataSet->Prior();
        break;
    case nbNext:
        dataSet->Next();
        break;
    case nbLast:
        dataSet->Last();
        break;
    }
    // Refreshed before OnClick, so the handler sees the button states that belong to the new
    // record.
    UpdateButtons();
    if (OnClick) OnClick(this, Which);
}
