// The print walks on a real display with a window manager (Xvfb and openbox, started by the test):
// the fee walks' start as a new user on the seeded database, with a known row in every register,
// fee row, receipt, prepayment, repair and shared meter, and the user's moves around a print: the
// button pressed (its arrow clicked for a menu entry), the preview looked at and closed.
#pragma once

#include "../fees_desktop/FeesWalkFixture.h"

#include "gui/Metafile.h"
#include "rtl/DateUtils.h"

#include <functional>
#include <vector>

class TControl;
class TCustomForm;
class TvrPreviewForm;
class TfrmWuyeFYjsgl;

namespace printwalk {

// House 7 (阳光小区 1号楼 102, 业主7) owes 物业费 100.50, 卫生费 20.25 and 水费 33.30; house 9
// (阳光小区 2号楼 102, 业主9) owes 物业费 88.80; house 3 (2号楼 101) paid receipt 20260310001
// (物业费 60.00) and holds 100.00 in prepayment.
inline const String Receipt = "20260310001";
inline constexpr int DebtorHouse = 7;
inline constexpr int OtherDebtorHouse = 9;
inline constexpr int PaidHouse = 3;

// What a user saw in a preview: its pages' text and count (and, of a grid's preview, every line
// with where it lies and the box it is clipped to).
struct TSeenPreview {
    bool Shown = false;
    int Pages = 0;
    String Text;
    std::vector<TMetaTextRecord> Lines;
};

} // namespace printwalk

class PrintWalk : public FeesWalk {
protected:
    // StartSeeded and the rows of every window's print.
    void StartWithRows();
    // Presses a tool or push button as the user does: a click on it; with a menu caption, a click
    // on its arrow and that entry chosen from the menu that opens. whatFollows queues the answers
    // to what the press opens after the menu.
    void Press(TControl* button, const String& menuEntry = String(),
               std::function<void()> whatFollows = nullptr, TStepPlace where = TStepPlace::current());
    // The next report preview, played: waits until its pages are built, keeps what it shows,
    // saves a screenshot named shot, then runs then (the print command, say) and closes it.
    void ExpectPreview(printwalk::TSeenPreview& seen, const String& shot,
                       std::function<void(TvrPreviewForm*)> then = nullptr,
                       TStepPlace where = TStepPlace::current());
    // The grid preview that a grid print opened: its pages' text; closed afterwards.
    printwalk::TSeenPreview LookAtGridPreview(const String& shot, TStepPlace where = TStepPlace::current());
    // 收取物业费 on house 7 as the cashier gets there: the estate typed, 业主7 typed and searched,
    // and once the rows owed are listed, every row ticked (全选). A failure says what did not come.
    static void FindDebtor(TfrmWuyeFYjsgl* w, TStepPlace where = TStepPlace::current());
    // Runs a statement on the program's connection.
    static void Exec(const String& sql);

    TClockOverride Clock{EncodeDate(2026, 3, 15) + EncodeTime(9, 0, 0, 0)};
};
