/*
 * Brings the program up on a fresh seeded database and gives the walks their shared steps. The
 * steps that open a menu or a dialog put the answer in User first, then cause the window with real
 * input, and wait until User.Pending() is back to 0. Reading goes through the program's own
 * connection, so it needs StartSeeded to have succeeded.
 */
#include "FeesWalkFixture.h"

#include "app/PreviewAnswer.h"
#include "app/RegisterSeed.h"
#include "app/desktop/RealInput.h"

#include "app/fees/FeeWindows.h"
#include "app/registers/RegisterWindows.h"

#include "app/core/AppStart.h"
#include "app/core/DefaultDatabase.h"

#include "db/ADODB.h"
#include "gui/ComCtrls.h"
#include "gui/ControlShot.h"
#include "gui/Screenshot.h"
#include "rtl/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>

void WalkShot(const String& name) {
    AwaitScreenAtRest();
    SaveScreenAsPng(ScreenshotFolder() + name + ".png");
}

// A failed ASSERT leaves only this function, so callers must check HasFatalFailure() before going
// on.
void FeesWalk::StartSeeded(TStepPlace where) {
    // A copy of the default database this process made once: every walk starts on one, and making
    // it from its statements took a fifth of a walk's start.
    ASSERT_TRUE(CopyDefaultDatabase(Prog() + "data/"));
    // The program's layouts beside it, as the build puts them.
    ForceDirectories(Prog() + "Qr");
    // copy_file without options refuses to overwrite, so Qr must not hold these layouts yet.
    for (const auto& entry : std::filesystem::directory_iterator(String(ORV_SOURCE_DIR) + "/app/Qr"))
        if (entry.path().extension() == ".di3")
            std::filesystem::copy_file(entry.path(), std::filesystem::path(Prog() + "Qr") / entry.path().filename());
    RegisterRegisterWindows();
    RegisterFeeWindows();
    User.Form(Login("admin", {""}));
    ASSERT_TRUE(StartOrvanta());
    FrmMain->Show();
    ASSERT_TRUE(AwaitWindow(FrmMain, true, where));
    seed::SeedRegisters(dmData->ADOcnn());
}

void FeesWalk::ChooseDropEntry(TToolButton* button, const String& entry, TStepPlace where) {
    User.MenuItem(entry);
    // Four pixels in from the right edge hits the arrow, not the button's face: x is 36 on a
    // button 40 wide.
    RealClick(button, button->Width() - 4, button->Height() / 2, mbLeft, TShiftState(), where);
    Await(
        "the menu of " + button->Caption() + " to offer " + entry, [this] { return User.Pending() == 0; },
        WalkDeadlineMs, where);
}

void FeesWalk::PrintFromMenu(TToolButton* print, const String& entry, TStepPlace where) {
    // Two answers are queued, so Pending() reaches 0 only after both menu and preview have taken
    // theirs.
    User.MenuItem(entry).Form(BuildAndClosePreview());
    RealClick(print, print->Width() - 4, print->Height() / 2, mbLeft, TShiftState(), where);
    Await(
        "the preview of " + entry, [this] { return User.Pending() == 0; }, WalkDeadlineMs, where);
}

String FeesWalk::Read(const String& sql) {
    TADOQuery q;
    q.SetConnection(dmData->ADOcnn());
    q.SQL()->SetText(sql);
    q.Open();
    String rows;
    // Row ends are not marked: rows (a, b) and (c, d) give "a|b|c|d", and no rows give an empty
    // string.
    for (q.First(); !q.Eof(); q.Next())
        for (int i = 0; i < q.FieldCount(); ++i)
            rows += (rows.empty() ? "" : "|") + q.Fields()[i]->AsString();
    return rows;
}
