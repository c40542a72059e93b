// The chart gallery answered as a user answers it, for the walks that add a series.
#pragma once

#include "../../app/desktop/RealInput.h"
#include "../../app/desktop/WalkSteps.h"
#include "../../app/desktop/XServer.h"

#include "chart/ChartGallery.h"
#include "gui/Forms.h"
#include "gui/Screenshot.h"
#include "gui/StdCtrls.h"

#include <gtest/gtest.h>

#include <functional>

// The gallery's answer once it shows and holds the keyboard: the kind clicked in its list (the
// screen kept as <shot>.png in ScreenshotFolder() when a name is given), then OK clicked.
inline std::function<int(TCustomForm*)> ChooseFromGallery(int kind, const String& shot = String(),
                                                          TStepPlace where = TStepPlace::current()) {
    return [kind, shot, where](TCustomForm* g) {
        auto* gallery = static_cast<TChartGalleryForm*>(g);
        if (!AwaitWindow(gallery, true, where)) return int(mrCancel);
        ClickListEntry(gallery->KindsLB, gallery->KindsLB->Items()->Strings(kind), false, where);
        if (!shot.empty()) {
            AwaitScreenAtRest();
            EXPECT_TRUE(SaveScreenAsPng(ScreenshotFolder() + shot + ".png")) << shot;
        }
        RealClick(gallery->OkB, where);
        return int(gallery->ModalResult() != mrNone ? mrNone : mrCancel);
    };
}
