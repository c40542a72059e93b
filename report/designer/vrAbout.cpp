// The about box.
#include "report/designer/vrAbout.h"

#include "classes/MetaBuilder.h"
#include "gui/Desktop.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/vrClassBase.h"
#include "report/vrRes.h"
#include "report/vrWindows.h"
#include "rtl/DateUtils.h"
#include "rtl/Format.h"
#include "rtl/SysUtils.h"

namespace {

// Builds the about box entirely in code: the constructor creates the controls through one helper,
// places them at fixed positions inside a framing panel, and then fills in the captions that come
// from resources. The three link labels share one click handler, which turns a label's Tag and
// caption into a target and hands it to OpenLink. The box closes through the modal result set by
// the OK button or by Escape.
template <class T> T* AboutControl(TWinControl* parent, TComponent* owner, int l, int t, int w, int h) {
    auto* c = new T(owner);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

} // namespace

ORV_META_IMPL(TvrAboutForm)
void TvrAboutForm::DeclareMeta(meta::Class<TvrAboutForm>&) {}

TvrAboutForm::TvrAboutForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrAboutForm");
    SetBorderStyle(bsNone);
    SetPosition(poScreenCenter);
    SetClientWidth(320);
    SetClientHeight(232);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // With key preview the form's KeyDown sees Escape even while the OK button has the focus.
    SetKeyPreview(true);
    OpenLink = [](const String& target) { return ShellOpen(target); };

    FramePanel = AboutControl<TPanel>(this, this, 0, 0, 320, 232);
    FramePanel->SetAlign(alClient);
    FramePanel->SetBevelOuter(bvRaised);
    FramePanel->SetColor(clWindow);
    TWinControl* p = FramePanel;

    Image1 = AboutControl<TImage>(p, this, 16, 16, 32, 32);
    // Picture 0 is read only if the list holds one; with an empty list the image control stays
    // blank.
    if (TImageList* images = GetResources().GetWizardImages(); images->Count() > 0) {
        TBitmap picture;
        images->GetBitmap(0, &picture);
        Image1->Picture()->SetGraphic(&picture);
    }
    NameL = AboutControl<TLabel>(p, this, 60, 14, 250, 30);
    NameL->SetCaption("ZezuDerevu®");
    NameL->Font()->SetSize(18);
    NameL->Font()->SetStyle(TFontStyles{fsBold});
    VersionL = AboutControl<TLabel>(p, this, 60, 50, 250, 13);
    VersionL->SetCaption("Version 4.9.32");
    NoticeL = AboutControl<TLabel>(p, this, 16, 72, 290, 13);
    // The closing year comes from the clock when the box is built, so in 2030 the line reads
    // "2003-2030".
    NoticeL->SetCaption(NoticeText(YearOf(Now())));
    VisitL = AboutControl<TLabel>(p, this, 16, 100, 290, 13);
    WebL = AboutControl<TLabel>(p, this, 16, 116, 290, 13);
    WebL->SetCaption("https://www.zezuderevu.example/");
    WebL->SetTag(WebLink);
    SalesL = AboutControl<TLabel>(p, this, 16, 140, 60, 13);
    SalesMailL = AboutControl<TLabel>(p, this, 80, 140, 226, 13);
    SalesMailL->SetCaption("sales@zezuderevu.example");
    SalesMailL->SetTag(MailLink);
    SupportL = AboutControl<TLabel>(p, this, 16, 158, 60, 13);
    SupportMailL = AboutControl<TLabel>(p, this, 80, 158, 226, 13);
    SupportMailL->SetCaption("support@zezuderevu.example");
    SupportMailL->SetTag(MailLink);
    for (TLabel* link : {WebL, SalesMailL, SupportMailL}) {
        link->Font()->SetColor(clNavy);
        link->Font()->SetStyle(TFontStyles{fsUnderline});
        link->SetCursor(crHand);
        // OpenLink and the caption are read at the click, not here, so an opener set after
        // construction is the one used.
        link->OnClick = [this, link](TObject*) {
            // Calling an empty std::function throws, so a cleared OpenLink turns the click into a
            // no-op.
            if (OpenLink) OpenLink(LinkTarget(link));
        };
    }
    OkB = AboutControl<TButton>(p, this, 122, 194, 75, 25);
    OkB->SetDefault(true);
    OkB->SetModalResult(mrOk);

    SetCaption(GetResourceStringById(2600));
    VisitL->SetCaption(GetResourceStringById(2601));
    SalesL->SetCaption(GetResourceStringById(2602));
    SupportL->SetCaption(GetResourceStringById(2603));
    OkB->SetCaption(GetResourceStringById(1));
    // Comes last, when all controls have their parents, bounds and captions.
    vrMirrorForReadingOrder(this);
}

String TvrAboutForm::NoticeText(int Year) {
    return "Copyright (c) 2003-" + IntToStr(Year) + " Vure Vuviror. All rights reserved.";
}

String TvrAboutForm::LinkTarget(const TLabel* Label) {
    if (Label->Tag() == MailLink) return "mailto:" + Label->Caption();
    return Label->Caption();
}

void TvrAboutForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_ESCAPE) {
        SetModalResult(mrCancel);
        // Zeroing the key marks it as handled.
        Key = 0;
    }
}
