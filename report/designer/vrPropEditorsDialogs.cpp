// The property editors whose "..." button opens a dialog: the text of a text object, string
// lists, pictures, bitmaps, frames and display formats.
#include "report/designer/vrPropEditors.h"

#include "classes/MetaProps.h"
#include "gui/ExtCtrls.h"
#include "gui/Bitmap.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"
#include "report/designer/vrDesgnHost.h"
#include "report/designer/vrEditFormat.h"
#include "report/designer/vrEditFrame.h"
#include "report/designer/vrEditMemo.h"
#include "report/designer/vrEditPicture.h"
#include "report/designer/vrEditStrings.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrRes.h"

namespace vrpropeditorsdialogs {

// The dialogs belong to the designer window when there is one.
TComponent* DialogOwner(const TvrPropertyEditor& e) {
    // A designer that is null or no TComponent gives null here, and the dialog is then created
    // without an owner. The dialogs are locals of the Edit methods, so they are destroyed on
    // return either way.
    return dynamic_cast<TComponent*>(e.Designer());
}

// Reads the edited property as a live object of type T, not a copy: what the callers write through
// the pointer lands in the report. Null comes back when there is no edited object or property
// info, when the property holds nothing, or when its value is of another type. The Edit methods
// take null as nothing to edit and return false.
template <class T> T* EditedValue(const TvrPropertyEditor& e) {
    if (!e.EditedObject() || !e.EditedPropertyInfo()) return nullptr;
    return dynamic_cast<T*>(GetObjectProp(e.EditedObject(), *e.EditedPropertyInfo()));
}

} // namespace vrpropeditorsdialogs

using namespace vrpropeditorsdialogs;

// Works from the edited object itself rather than from the property value, because the dialog
// needs the whole text view. The view must be handed over before ShowModal. Any result but mrOk
// leaves the text as it was.
bool TvrMemoProperty::Edit() {
    auto* memo = dynamic_cast<TvrCustomMemoView*>(EditedObject());
    if (!memo) return false;
    TvrMemoEditorForm dialog(DialogOwner(*this));
    dialog.MemoView = memo;
    if (dialog.ShowModal() != mrOk) return false;
    memo->Memo()->SetText(dialog.ResultText);
    return true;
}

bool TvrStringsProperty::Edit() {
    auto* list = EditedValue<TStrings>(*this);
    if (!list) return false;
    TvrStringsEditorForm dialog(DialogOwner(*this));
    dialog.Memo->Lines()->Assign(*list);
    if (dialog.ShowModal() != mrOk) return false;
    // The lines are copied into the existing list, so the edited object keeps the same list
    // object.
    list->Assign(*dialog.Memo->Lines());
    return true;
}

String TvrPictureProperty::ValueText() {
    auto* picture = EditedValue<TPicture>(*this);
    // A missing picture and a picture without a graphic both read as not assigned.
    return GetResources().GetString(picture && picture->Graphic() ? "prPict" : "prNotAssigned");
}

bool TvrPictureProperty::Edit() {
    auto* picture = EditedValue<TPicture>(*this);
    if (!picture) return false;
    TvrPictureEditorForm dialog(DialogOwner(*this));
    dialog.Image1->Picture()->Assign(*picture);
    if (dialog.ShowModal() != mrOk) return false;
    // Must come before the AddPicture call below, so that the cache is given the view with its new
    // content.
    picture->Assign(*dialog.Image1->Picture());
    // A picture object's cache number stands for its picture in undo steps and on the clipboard:
    // the new picture gets a number of its own, or the old picture would come back.
    auto* view = dynamic_cast<TvrPictureView*>(EditedObject());
    auto* host = dynamic_cast<TvrDesignerHost*>(Designer());
    // The pointer comparison limits this to the view's own picture: another picture property of
    // the same object gets no new cache number.
    if (view && host && view->Picture() == picture) host->PictureCache()->AddPicture(view);
    return true;
}

String TvrBitmapProperty::ValueText() {
    return GetResources().GetString("prPict");
}

bool TvrBitmapProperty::Edit() {
    auto* bitmap = EditedValue<TBitmap>(*this);
    if (!bitmap) return false;
    TvrPictureEditorForm dialog(DialogOwner(*this));
    // An empty bitmap is not handed over, so the editor then opens with its picture as created.
    if (!bitmap->Empty()) dialog.Image1->Picture()->SetGraphic(bitmap);
    if (dialog.ShowModal() != mrOk) return false;
    bitmap->Assign(dialog.Image1->Picture()->Bitmap());
    return true;
}

bool TvrFrameProperty::Edit() {
    auto* frame = EditedValue<TvrFrame>(*this);
    if (!frame) return false;
    TvrFrameEditorForm dialog(DialogOwner(*this));
    dialog.Frame()->Assign(frame);
    if (dialog.ShowModal() != mrOk) return false;
    frame->Assign(dialog.Frame());
    return true;
}

bool TvrDisplayFormatProperty::Edit() {
    auto* first = dynamic_cast<TvrCustomMemoView*>(EditedObject());
    if (!first) return false;
    TvrFormatEditorForm dialog(DialogOwner(*this));
    // The first edited object only supplies the starting format; the targets are gathered after
    // OK.
    dialog.Format()->Assign(first->DisplayFormat());
    if (dialog.ShowModal() != mrOk) return false;
    std::vector<TPersistent*> targets;
    // With a designer host the targets are its whole selection, otherwise the objects this editor
    // holds.
    if (auto* host = dynamic_cast<TvrDesignerHost*>(Designer()))
        targets.assign(host->DesignerSelection.begin(), host->DesignerSelection.end());
    else
        for (Integer i = 0; i < ObjectCount(); ++i) targets.push_back(Objects(i));
    // With two text objects and a line selected, one text object carrying rfDontModify, only the
    // other text object gets the format.
    for (TPersistent* t : targets)
        if (auto* memo = dynamic_cast<TvrCustomMemoView*>(t); memo && !memo->Restrictions.Contains(rfDontModify))
            memo->SetDisplayFormat(dialog.Format());
    return true;
}
