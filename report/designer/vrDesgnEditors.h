// The component editors every view and every text object share: the shift, visible and printable
// check items of a view's context menu, and the text items (display format, clear, auto width,
// word wrap, stretching ...) of a text object. Editors of other objects derive from these or from
// TvrComponentEditor and register themselves for their classes.
#pragma once

#include "report/vrClassBase.h"
#include "report/vrDsgnIntf.h"

#include <memory>
#include <vector>

class TvrDesignerHost;
class TPopupMenu;

// The popup menu an editor fills, from what the registry hands on; nullptr for anything else.
TPopupMenu* vrEditorMenu(TObject* menu);

// The class record of a component editor class E, made once.
template <class E> const TvrComponentEditorClass* vrComponentEditorClassOf(const char* name) {
    static const TvrComponentEditorClass cls{
        name, [](TvrComponent* component, TObject* designer, TObject* menu) -> std::unique_ptr<TObject> {
            return std::make_unique<E>(component, designer, vrEditorMenu(menu));
        }};
    return &cls;
}

// What every component editor asks of its designer: the designer window (nullptr when it has
// none), its selected objects (the first selected first; without a designer the edited object
// alone), and which of them may be modified (no rfDontModify).
TvrDesignerHost* vrEditorHost(const TvrComponentEditor& editor);
std::vector<TvrComponent*> vrEditorSelection(const TvrComponentEditor& editor);
bool vrMayModify(const TvrComponent* c);
// The selected objects of class T that may be modified.
template <class T> std::vector<T*> vrModifiableSelection(const TvrComponentEditor& editor) {
    std::vector<T*> result;
    for (TvrComponent* c : vrEditorSelection(editor))
        if (auto* t = dynamic_cast<T*>(c); t && vrMayModify(c)) result.push_back(t);
    return result;
}
// The first selected object when it may be modified, else nullptr.
TvrComponent* vrFirstModifiable(const TvrComponentEditor& editor);
// Appends a check item whose caption is the designer string of the key.
TMenuItem* vrAddEditorItem(TvrComponentEditor& editor, const char* key, Integer tag, bool checked);
// Appends a separator ("-", tag -1).
void vrAddEditorSeparator(TvrComponentEditor& editor);

// The editor of every view: items "mvShift", "mvShiftOver", "mvVisible", "mvPrintable" (tags 50
// to 53), checked from the edited object and applied to every selected view that may be modified.
class TvrViewEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrViewEditor"; }
    void GetMenuItems() override;
    // True when it changed at least one view; false for a tag that is not its own.
    bool Execute(Integer Tag, bool Checked) override;
};

// The text object items (display format, clear, auto width, word wrap, suppress repeated, hide
// zeros, expressions, markup, stretching; tags 1 to 8, 40, 41), then the view items.
class TvrCustomMemoEditor : public TvrViewEditor {
public:
    using TvrViewEditor::TvrViewEditor;
    String ClassName() const override { return "TvrCustomMemoEditor"; }
    void GetMenuItems() override;
    // Tag 1 asks for one display format for the whole selection; a cancelled dialog changes no
    // text object.
    bool Execute(Integer Tag, bool Checked) override;
};
