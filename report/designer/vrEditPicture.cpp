// The picture editor.
#include "report/designer/vrEditPicture.h"

#include "classes/MetaBuilder.h"
#include "gui/Clipbrd.h"
#include "gui/ComCtrls.h"
#include "gui/ImgList.h"
#include "gui/Dialogs.h"
#include "gui/ExtCtrls.h"
#include "gui/Picture.h"
#include "report/vrRes.h"
#include "report/vrUtils.h"
#include "report/vrWindows.h"
#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

#include <algorithm>

// Lets the user replace, copy or clear the picture held in Image1, which is the dialog's only
// store for it. The caller fills Image1 before showing the form and takes its picture back only
// after mrOk, so Cancel needs no undo here. Loading and pasting go through a temporary picture,
// and Image1 changes only once that has succeeded. Each action that changes the picture ends in
// UpdateStatus, which sets both the size text and the stretching.
ORV_META_IMPL(TvrPictureEditorForm)
void TvrPictureEditorForm::DeclareMeta(meta::Class<TvrPictureEditorForm>&) {}

TvrPictureEditorForm::TvrPictureEditorForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("vrPictureEditorForm");
    SetBorderStyle(bsSizeable);
    SetPosition(poScreenCenter);
    SetClientWidth(360);
    SetClientHeight(300);
    TFont font;
    font.SetName("Tahoma");
    font.SetHeight(-11);
    SetFont(&font);
    // Lets KeyDown catch F1 whichever control has the focus.
    SetKeyPreview(true);

    ToolBar = new TToolBar(this);
    ToolBar->SetParent(this);
    ToolBar->SetAlign(alTop);
    ToolBar->SetFlat(true);
    ToolBar->SetImages(GetResources().GetDesignerImages());
    // The image number is an index into the designer's image list, which the toolbar has to be
    // given for the buttons to show anything.
    auto button = [this](int image, const String& hint) {
        auto* b = new TToolButton(this);
        b->SetParent(ToolBar);
        b->SetImageIndex(image);
        b->SetHint(hint);
        b->SetShowHint(true);
        return b;
    };
    LoadB = button(1, GetResourceStringById(4001));
    CopyB = button(6, GetResourceStringById(4002));
    PasteB = button(7, GetResourceStringById(4003));
    ClearB = button(82, GetResourceStringById(4004));
    button(-1, String())->SetStyle(tbsSeparator);
    CancelB = button(55, GetResourceStringById(2));
    OkB = button(56, GetResourceStringById(1));
    // Called once all the buttons are on the bar, the separator included.
    ToolBar->ArrangeButtons();
    LoadB->OnClick = [this](TObject*) { LoadImage(); };
    CopyB->OnClick = [this](TObject*) { CopyImage(); };
    PasteB->OnClick = [this](TObject*) { PasteImage(); };
    ClearB->OnClick = [this](TObject*) { ClearImage(); };
    // Tool buttons carry no modal result of their own here, so the click sets the form's, which
    // ends ShowModal.
    CancelB->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
    OkB->OnClick = [this](TObject*) { SetModalResult(mrOk); };

    StatusBar = new TStatusBar(this);
    StatusBar->SetParent(this);
    StatusBar->SetAlign(alBottom);
    // UpdateStatus writes to panel 0, so this panel must exist before the form is shown.
    StatusBar->AddPanel()->SetWidth(300);

    Box = new TScrollBox(this);
    Box->SetParent(this);
    Box->SetAlign(alClient);
    Image1 = new TImage(this);
    Image1->SetParent(Box);
    // The image fills the box, so its width and height are the visible area against which
    // UpdateStatus measures the picture.
    Image1->SetAlign(alClient);
    Image1->SetCenter(true);
    // Keeps the proportions when UpdateStatus turns stretching on for a large picture.
    Image1->SetProportional(true);

    SetCaption(GetResourceStringById(4000));
    vrMirrorForReadingOrder(this);
}

// The picture kinds of layouts, as far as a reader for them is registered: Windows metafiles
// (.wmf, .emf) have none here and are not offered.
String TvrPictureEditorForm::LoadFilter() {
    // The registered readers decide what is offered, while the list below fixes the order. With
    // readers for bmp and png alone, shown is "*.bmp *.png" and patterns is "*.bmp;*.png".
    const std::vector<TPictureFileFormat> readable = TPicture::FileFormats();
    String shown, patterns;
    for (const char* ext : {"bmp", "jpg", "png", "ico", "wmf", "emf"}) {
        if (std::none_of(readable.begin(), readable.end(),
                         [ext](const TPictureFileFormat& f) { return SameText(f.Extension, ext); }))
            continue;
        // The separator is put in only once something is there, so a skipped first kind leaves no
        // stray blank or semicolon.
        shown += String(shown.empty() ? "" : " ") + "*." + ext;
        patterns += String(patterns.empty() ? "" : ";") + "*." + ext;
    }
    TvrResources& r = GetResources();
    return r.GetString("ftPictures") + " (" + shown + ")|" + patterns + "|" + r.GetString("ftAllFiles") +
           "|*.*";
}

void TvrPictureEditorForm::UpdateStatus() {
    TPicture* picture = Image1->Picture();
    TGraphic* graphic = picture->Graphic();
    // A picture may have no graphic at all or an empty one; both count as no picture.
    if (!graphic || graphic->Empty()) {
        StatusBar->Panels(0)->SetText(GetResources().GetString("piEmpty"));
        Image1->SetStretch(false);
        return;
    }
    StatusBar->Panels(0)->SetText(Format("%d x %d", {picture->Width(), picture->Height()}));
    // One side too large is enough: in an image of 340 by 240, a picture of 400 by 100 is
    // stretched to fit, while one of 100 by 100 stays at its own size in the centre.
    Image1->SetStretch(picture->Width() > Image1->Width() || picture->Height() > Image1->Height());
}

void TvrPictureEditorForm::LoadImage() {
    TOpenDialog dialog(this);
    dialog.SetFilter(LoadFilter());
    if (!dialog.Execute()) return;
    const String fileName = dialog.FileName();
    // The extension is tested here as well as in the filter, because the all-files entry lets the
    // user pick a metafile anyway.
    const String ext = LowerCase(ExtractFileExt(fileName));
    if (ext == ".wmf" || ext == ".emf") {
        // Windows metafiles are offered for layouts made elsewhere but cannot be read here.
        ShowErrorMessage("无法读取图元文件（*.wmf、*.emf）：" + ExtractFileName(fileName));
        return;
    }
    // Read into a picture of its own, so a file that fails leaves the picture shown.
    TPicture loaded;
    try {
        loaded.LoadFromFile(fileName);
    } catch (const Exception& e) {
        ShowErrorMessage(e.Message());
        return;
    }
    Image1->Picture()->Assign(loaded);
    UpdateStatus();
}

void TvrPictureEditorForm::CopyImage() {
    TPicture* picture = Image1->Picture();
    // With no picture the clipboard is left alone, so what it held is not lost.
    if (picture->Graphic() && !picture->Graphic()->Empty()) Clipboard()->Assign(*picture);
    UpdateStatus();
}

void TvrPictureEditorForm::PasteImage() {
    bool picture = false;
    // Any one bitmap or metafile format, or one that TPicture supports, is enough to try the
    // paste.
    for (Word format : Clipboard()->Formats())
        picture = picture || format == CF_BITMAP || format == CF_DIB || format == CF_ENHMETAFILE ||
                  format == CF_METAFILEPICT || TPicture::SupportsClipboardFormat(format);
    TPicture pasted;
    // The clipboard is read only if a format fits. A read that fails gives the same message, and
    // in both cases Image1 keeps its picture.
    if (!picture || !Clipboard()->GetPicture(pasted)) {
        ShowErrorMessage("Invalid image format");
        return;
    }
    Image1->Picture()->Assign(pasted);
    UpdateStatus();
}

void TvrPictureEditorForm::ClearImage() {
    // The cast gives the null pointer a type, so that the overload taking an object pointer is
    // chosen; assigning null empties the picture.
    Image1->Picture()->Assign(static_cast<const TPersistent*>(nullptr));
    UpdateStatus();
}

// The caller puts its picture straight into Image1, past the methods here, so status and
// stretching are worked out on showing.
void TvrPictureEditorForm::DoShow() {
    TForm::DoShow();
    UpdateStatus();
}

// F1 is cleared once help is shown, so nothing handles it again.
void TvrPictureEditorForm::KeyDown(Word& Key, TShiftState Shift) {
    TForm::KeyDown(Key, Shift);
    if (Key == VK_F1) {
        GetResources().ShowHelp(this);
        Key = 0;
    }
}
