/*
 * Each constructor hands its TvrDialogControl base a newly made button or edit. The two free
 * functions add both classes to the shared object registry and take them out again by the same
 * class information address.
 */
#include "PaletteDialogControls.h"

#include "classes/MetaBuilder.h"
#include "report/vrDsgnIntf.h"

#include <memory>

ORV_META_IMPL(TvrButtonControl)
void TvrButtonControl::DeclareMeta(meta::Class<TvrButtonControl>&) {}

TvrButtonControl::TvrButtonControl(TComponent* AOwner) : TvrDialogControl(AOwner) {
    // The button is made without an owner, so the unique_ptr alone holds it until the move. The
    // caption is set first because the pointer is empty once SetControl has taken it.
    auto button = std::make_unique<TButton>(nullptr);
    button->SetCaption("确定");
    SetControl(std::move(button));
}

ORV_META_IMPL(TvrEditControl)
void TvrEditControl::DeclareMeta(meta::Class<TvrEditControl>&) {}

TvrEditControl::TvrEditControl(TComponent* AOwner) : TvrDialogControl(AOwner) {
    SetControl(std::make_unique<TEdit>(nullptr));
}

void RegisterPaletteDialogControls() {
    // The pictures of the rectangle and of the text object stand in for their own.
    ReportObjectRegistry()->RegisterObject(&TvrButtonControl::StaticClassInfo(), nullptr, String(), String(), 0, 8,
                                           vrcfDialogControls);
    ReportObjectRegistry()->RegisterObject(&TvrEditControl::StaticClassInfo(), nullptr, String(), String(), 0, 2,
                                           vrcfDialogControls);
}

void UnregisterPaletteDialogControls() {
    ReportObjectRegistry()->Unregister(&TvrButtonControl::StaticClassInfo());
    ReportObjectRegistry()->Unregister(&TvrEditControl::StaticClassInfo());
}
