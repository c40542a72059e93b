// No dialog control class ships with the library: the designer tests use a small button control of
// their own on TvrDialogControl.
#pragma once

#include "gui/StdCtrls.h"
#include "report/vrClassDialogPage.h"

#include <memory>

class TvrTestButtonControl : public TvrDialogControl {
public:
    explicit TvrTestButtonControl(TComponent* owner) : TvrDialogControl(owner) {
        auto button = std::make_unique<TButton>(nullptr);
        button->SetCaption("Button");
        SetControl(std::move(button));
    }
    String ClassName() const override { return "TvrTestButtonControl"; }
    TButton* Button() const { return static_cast<TButton*>(Control()); }
};
