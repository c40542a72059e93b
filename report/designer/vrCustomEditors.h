// The component editors of the report objects: what a double click on a text object, picture,
// data band, group header, page, subreport or dialog control opens, and which check items the
// context menu of each object carries. vrRegisterCustomEditors (vrPropEditors.h) enters them in
// the component-editor registry at start-up.
#pragma once

#include "report/designer/vrDesgnEditors.h"

// Text objects and dot-matrix text objects: double click opens the text editor; OK takes the text
// and unbinds the object from its data field.
class TvrMemoEditor : public TvrCustomMemoEditor {
public:
    using TvrCustomMemoEditor::TvrCustomMemoEditor;
    String ClassName() const override { return "TvrMemoEditor"; }
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// System text objects: double click opens the system-text editor on the object's text.
class TvrSysMemoEditor : public TvrCustomMemoEditor {
public:
    using TvrCustomMemoEditor::TvrCustomMemoEditor;
    String ClassName() const override { return "TvrSysMemoEditor"; }
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// Lines: "lvDiagonal" (plain lines only) and "mvStretch", then the view items.
class TvrLineEditor : public TvrViewEditor {
public:
    using TvrViewEditor::TvrViewEditor;
    String ClassName() const override { return "TvrLineEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
};

// Pictures: auto size, stretch, centre, aspect ratio, then the view items; double click opens the
// picture editor.
class TvrPictureEditor : public TvrViewEditor {
public:
    using TvrViewEditor::TvrViewEditor;
    String ClassName() const override { return "TvrPictureEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// Report pages (dot-matrix pages too): double click opens the page options of the designer's
// current page, unless the page is a subreport's.
class TvrPageEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrPageEditor"; }
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// Bands: stretch, split, keep child, print child, start page (tags 10 to 14) as the band kind
// allows, only with at most one object selected.
class TvrBandEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrBandEditor"; }
    void GetMenuItems() override;
    // Changes the first selected object; true whenever it may be modified.
    bool Execute(Integer Tag, bool Checked) override;
};

class TvrDataBandEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrDataBandEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

class TvrHeaderEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrHeaderEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
};

class TvrPageHeaderEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrPageHeaderEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
};

// Page footers: "bvOnFirst" and "bvOnLast" instead of the band items.
class TvrPageFooterEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrPageFooterEditor"; }
    void GetMenuItems() override;
    bool Execute(Integer Tag, bool Checked) override;
};

class TvrGroupHeaderEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrGroupHeaderEditor"; }
    void GetMenuItems() override;
    // Switching "bvResetPageNo" on also starts a new page.
    bool Execute(Integer Tag, bool Checked) override;
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// Column headers: only "mvStretch".
class TvrColumnHeaderEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrColumnHeaderEditor"; }
    void GetMenuItems() override;
};

// Column footers and overlays: no items.
class TvrColumnFooterEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrColumnFooterEditor"; }
    void GetMenuItems() override {}
    bool Execute(Integer, bool) override { return false; }
};

class TvrOverlayEditor : public TvrBandEditor {
public:
    using TvrBandEditor::TvrBandEditor;
    String ClassName() const override { return "TvrOverlayEditor"; }
    void GetMenuItems() override {}
    bool Execute(Integer, bool) override { return false; }
};

// Dialog controls: double click takes the user to the control's click handler in the script,
// writing an empty one first when it has none; nothing while the designer refuses the script.
class TvrDialogControlEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrDialogControlEditor"; }
    // True when it wrote a new handler name; when the script has no place for a new handler the
    // name is taken back, "dsCantFindProc" is shown and nothing changed.
    bool Edit() override;
    bool HasEditor() override { return true; }
};

// Subreports: "srParent"; double click shows the subreport's page.
class TvrSubreportEditor : public TvrComponentEditor {
public:
    using TvrComponentEditor::TvrComponentEditor;
    String ClassName() const override { return "TvrSubreportEditor"; }
    void GetMenuItems() override;
    // Acts on the edited object, not on the selection.
    bool Execute(Integer Tag, bool Checked) override;
    bool Edit() override;
    bool HasEditor() override { return true; }
};
