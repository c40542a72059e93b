/*
 * Shows the start-up splash in one of two ways behind a single interface. TStartSplash first tries
 * the native splash and falls back to the form TfrmSplash when that gives no object; exactly one
 * of the two exists afterwards, and later calls go to it. Bounds, colours and texts come from
 * shared constants, so a change there reaches both looks.
 */
#include "app/core/uFrmSplash.h"

#include "app/core/PubUnit.h"

#include "gui/NativeSplash.h"
#include "gui/StdCtrls.h"

#include <thread>

namespace {

// The look both kinds of splash share.
constexpr int SplashWidth = 420, SplashHeight = 220;
// The bytes of a TColor run blue, green, red from the high end: blue 0x8B, green 0x45, red 0x13.
constexpr TColor SplashColor = TColor(0x8B4513); // a deep blue
// The corners are left, top, right, bottom, whereas SetBounds wants width and height; hence
// Width() and Height() in the form, here 420 and 50.
constexpr TRect TitleBounds(0, 60, 420, 110);
constexpr int TitleSize = 20; // points
constexpr TRect StatusBounds(20, 180, 400, 200);
const char* const StartingStatus = "系统正在启动，请稍候 .....";

} // namespace

TfrmSplash::TfrmSplash(TComponent* AOwner) : TForm(AOwner) {
    SetName("frmSplash");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetBounds(0, 0, SplashWidth, SplashHeight);
    SetColor(SplashColor);
    lblTitle = new TLabel(this);
    lblTitle->SetParent(this);
    lblTitle->SetAutoSize(false);
    lblTitle->SetBounds(TitleBounds.Left, TitleBounds.Top, TitleBounds.Width(), TitleBounds.Height());
    lblTitle->SetAlignment(taCenter);
    lblTitle->Font()->SetSize(TitleSize);
    lblTitle->Font()->SetColor(clWhite);
    lblTitle->SetCaption(ApplicationTitle);
    Label1 = new TLabel(this);
    Label1->SetParent(this);
    Label1->SetAutoSize(false);
    Label1->SetBounds(StatusBounds.Left, StatusBounds.Top, StatusBounds.Width(), StatusBounds.Height());
    Label1->Font()->SetColor(clWhite);
    Label1->SetCaption(StartingStatus);
    DoCreate();
}

void TfrmSplash::SetStatus(const String& text) {
    Label1->SetCaption(text);
    Label1->Repaint();
    // No message loop is running yet during the start, so pending window messages are handled
    // here.
    Application()->ProcessMessages();
}

std::unique_ptr<TStartSplash> TStartSplash::Show() {
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<TStartSplash> splash(new TStartSplash);
    // The labels' font as the form's labels have it.
    const TFont label;
    TFont title;
    title.SetSize(TitleSize);
    // The order matters: SetStatus addresses the status line as index 1.
    std::vector<TSplashLine> lines = {
        {TitleBounds, title.Name(), title.Height(), false, clWhite, taCenter, ApplicationTitle},
        {StatusBounds, label.Name(), label.Height(), false, clWhite, taLeftJustify, StartingStatus},
    };
    splash->FNative = TNativeSplash::Show(SplashWidth, SplashHeight, SplashColor, std::move(lines));
    if (!splash->FNative) {
        splash->FForm = std::make_unique<TfrmSplash>(nullptr);
        splash->FForm->Show();
        splash->FForm->Repaint();
        Application()->ProcessMessages();
    }
    splash->FStatusShown = std::chrono::steady_clock::now();
    return splash;
}

// Defined here because the header only declares TNativeSplash, and unique_ptr needs the complete
// type to delete it.
TStartSplash::~TStartSplash() = default;

void TStartSplash::SetStatus(const String& text) {
    if (FNative)
        FNative->SetText(1, text);
    else
        FForm->SetStatus(text);
    FStatusShown = std::chrono::steady_clock::now();
}

void TStartSplash::WaitShownFor(std::chrono::milliseconds time) {
    // For the form the wait counts from the last status: with 500 ms asked and 200 ms gone it
    // sleeps 300 ms, and with the time already over it returns at once.
    if (FNative)
        FNative->WaitShownFor(time);
    else
        std::this_thread::sleep_until(FStatusShown + time);
}
