/*
 * Ties action numbers to handlers that build a fee window, show it modally and destroy it when the
 * handler returns. Each PlaceMode is read once, at registration, and captured by value, so
 * FindAction must already know these actions when RegisterFeeWindows runs. Windows that other
 * dialogs reach through a global pointer set it before they are shown and clear it on the way out.
 */
#include "app/fees/FeeWindows.h"

#include "app/fees/StatisticsWindows.h"
#include "app/fees/uFrmCltBXGL.h"
#include "app/fees/uFrmGTFYinfoGL.h"
#include "app/fees/uFrmGTFYscgl.h"
#include "app/fees/uFrmWYFYscgl.h"
#include "app/fees/uFrmWYyskGL.h"
#include "app/fees/uFrmWuyeFYjsgl.h"

#include "app/core/Rights.h"
#include "app/core/uFrmMain.h"
#include "rtl/ScopeGuards.h"

#include <memory>

void RegisterFeeWindows() {
    const int placeMode = FindAction(303)->PlaceMode;
    RegisterActionWindow(303, [placeMode](TFrmMain* main) {
        auto window = std::make_unique<TfrmWYFYscgl>(main);
        // The record editors and batch dialogs reach the open ledger through frmWYFYscgl.
        frmWYFYscgl = window.get();
        // Declared after window and so destroyed before it: the global is null again by the time
        // the window is deleted, also when PlaceAndShowModal throws.
        const TScopeExit clear([] { frmWYFYscgl = nullptr; });
        PlaceAndShowModal(window.get(), placeMode);
    });
    const int collectPlace = FindAction(304)->PlaceMode;
    RegisterActionWindow(304, [collectPlace](TFrmMain* main) {
        auto window = std::make_unique<TfrmWuyeFYjsgl>(main);
        // The discount dialog reaches the open window through frmWuyeFYjsgl.
        frmWuyeFYjsgl = window.get();
        const TScopeExit clear([] { frmWuyeFYjsgl = nullptr; });
        PlaceAndShowModal(window.get(), collectPlace);
    });
    const int prepaymentPlace = FindAction(305)->PlaceMode;
    RegisterActionWindow(305, [prepaymentPlace](TFrmMain* main) {
        auto window = std::make_unique<TfrmWYyskGL>(main);
        // The prepayment dialog reaches the open register through frmWYyskGL.
        frmWYyskGL = window.get();
        const TScopeExit clear([] { frmWYyskGL = nullptr; });
        PlaceAndShowModal(window.get(), prepaymentPlace);
    });
    RegisterStatisticsWindows();
    const int repairPlace = FindAction(307)->PlaceMode;
    RegisterActionWindow(307, [repairPlace](TFrmMain* main) {
        auto window = std::make_unique<TfrmCltBXGL>(main);
        PlaceAndShowModal(window.get(), repairPlace);
    });
    // Both loop variables are captured by value because they are gone when the handler runs. The
    // window type is chosen at each opening: 208 takes the first branch, 309 the else.
    for (const int action : {208, 309}) {
        const int place = FindAction(action)->PlaceMode;
        RegisterActionWindow(action, [action, place](TFrmMain* main) {
            if (action == 208) {
                auto window = std::make_unique<TfrmGTFYinfoGL>(main);
                PlaceAndShowModal(window.get(), place);
            } else {
                auto window = std::make_unique<TfrmGTFYscgl>(main);
                PlaceAndShowModal(window.get(), place);
            }
        });
    }
}
