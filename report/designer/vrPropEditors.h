// The designer's property editors: positions, sizes and paper lengths in the designer's units,
// paper and printer names, data sets and fields, script event handlers, styles, the owner-drawn
// Boolean, brush-style and frame-style rows, and the rows whose "..." button opens a dialog
// (text, lines, picture, bitmap, frame, display format).
#pragma once

#include "report/vrDsgnIntf.h"

class TvrLocSizeXProperty : public TvrFloatProperty {
public:
    using TvrFloatProperty::TvrFloatProperty;
    String ClassName() const override { return "TvrLocSizeXProperty"; }
    String ValueText() override;
    void ApplyValueText(const String& Text) override;
    Extended Ratio = 9.6;
};

class TvrLocSizeYProperty : public TvrLocSizeXProperty {
public:
    explicit TvrLocSizeYProperty(TObject* Designer) : TvrLocSizeXProperty(Designer) { Ratio = 17; }
    String ClassName() const override { return "TvrLocSizeYProperty"; }
};

class TvrPaperXProperty : public TvrFloatProperty {
public:
    using TvrFloatProperty::TvrFloatProperty;
    String ClassName() const override { return "TvrPaperXProperty"; }
    String ValueText() override;
    void ApplyValueText(const String& Text) override;
    Extended Ratio = 9.6;
};

class TvrPaperYProperty : public TvrPaperXProperty {
public:
    explicit TvrPaperYProperty(TObject* Designer) : TvrPaperXProperty(Designer) { Ratio = 17; }
    String ClassName() const override { return "TvrPaperYProperty"; }
};

class TvrPaperProperty : public TvrIntegerProperty {
public:
    using TvrIntegerProperty::TvrIntegerProperty;
    String ClassName() const override { return "TvrPaperProperty"; }
    Integer GetAttributes() override { return HasValueList; }
    String ValueText() override;
    void ApplyValueText(const String& Text) override;
    void GetValues() override;
};

class TvrPrinterProperty : public TvrStringProperty {
public:
    using TvrStringProperty::TvrStringProperty;
    String ClassName() const override { return "TvrPrinterProperty"; }
    Integer GetAttributes() override { return HasValueList; }
    void GetValues() override;
};

class TvrDataSetProperty : public TvrPropertyEditor {
public:
    using TvrPropertyEditor::TvrPropertyEditor;
    String ClassName() const override { return "TvrDataSetProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject; }
    String ValueText() override;
    void ApplyValueText(const String& Text) override;
    void GetValues() override;
};

class TvrDataFieldProperty : public TvrPropertyEditor {
public:
    using TvrPropertyEditor::TvrPropertyEditor;
    String ClassName() const override { return "TvrDataFieldProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject; }
    String ValueText() override;
    void ApplyValueText(const String& Text) override;
    void GetValues() override;
};

class TvrEventProperty : public TvrStringProperty {
public:
    using TvrStringProperty::TvrStringProperty;
    String ClassName() const override { return "TvrEventProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject; }
    void GetValues() override;
    // Takes the user to the handler in the script, writing an empty one first when the event
    // has none; true when the report changed.
    bool Edit() override;
};

class TvrStyleProperty : public TvrStringProperty {
public:
    using TvrStringProperty::TvrStringProperty;
    String ClassName() const override { return "TvrStyleProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject; }
    void GetValues() override;
};

class TvrBooleanProperty : public TvrEnumProperty {
public:
    using TvrEnumProperty::TvrEnumProperty;
    String ClassName() const override { return "TvrBooleanProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject | OwnerDrawn; }
    // Flips the value.
    bool Edit() override;
    void GetValues() override;
    void DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer State) override;
    void PaintValue(TCanvas* Canvas, const TRect& R) override;
};

class TvrBrushProperty : public TvrEnumProperty {
public:
    using TvrEnumProperty::TvrEnumProperty;
    String ClassName() const override { return "TvrBrushProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject | OwnerDrawn; }
    void DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer State) override;
    void PaintValue(TCanvas* Canvas, const TRect& R) override;
};

class TvrFrameStyleProperty : public TvrEnumProperty {
public:
    using TvrEnumProperty::TvrEnumProperty;
    String ClassName() const override { return "TvrFrameStyleProperty"; }
    Integer GetAttributes() override { return HasValueList | MultiObject | OwnerDrawn; }
    Integer GetExtraListWidth() override { return 36; }
    void DrawListItem(TWinControl* ListControl, Integer Index, const TRect& R, Integer State) override;
    void PaintValue(TCanvas* Canvas, const TRect& R) override;
};

// The text of a text object in the text editor; OK takes the edited text and keeps DataField.
class TvrMemoProperty : public TvrClassProperty {
public:
    using TvrClassProperty::TvrClassProperty;
    String ClassName() const override { return "TvrMemoProperty"; }
    Integer GetAttributes() override { return HasDialog | ReadOnlyText; }
    bool Edit() override;
};

// A string list in the lines editor, on a copy; OK takes the edited lines.
class TvrStringsProperty : public TvrClassProperty {
public:
    using TvrClassProperty::TvrClassProperty;
    String ClassName() const override { return "TvrStringsProperty"; }
    Integer GetAttributes() override { return HasDialog | ReadOnlyText; }
    bool Edit() override;
};

// A picture in the picture editor, on a copy; "(图片)" or "(未设置)".
class TvrPictureProperty : public TvrClassProperty {
public:
    using TvrClassProperty::TvrClassProperty;
    String ClassName() const override { return "TvrPictureProperty"; }
    Integer GetAttributes() override { return HasDialog | ReadOnlyText; }
    String ValueText() override;
    bool Edit() override;
};

// A bitmap in the picture editor, on a copy; always "(图片)".
class TvrBitmapProperty : public TvrClassProperty {
public:
    using TvrClassProperty::TvrClassProperty;
    String ClassName() const override { return "TvrBitmapProperty"; }
    Integer GetAttributes() override { return HasDialog | ReadOnlyText; }
    String ValueText() override;
    bool Edit() override;
};

// The frame of the first edited object in the frame editor; the other objects keep theirs.
class TvrFrameProperty : public TvrClassProperty {
public:
    using TvrClassProperty::TvrClassProperty;
    String ClassName() const override { return "TvrFrameProperty"; }
    Integer GetAttributes() override { return HasDialog | MultiObject | ReadOnlyText; }
    bool Edit() override;
};

// The display format of text objects in the format dialog; OK gives it to every selected text
// object that may be modified. The cell shows no text.
class TvrDisplayFormatProperty : public TvrStringProperty {
public:
    using TvrStringProperty::TvrStringProperty;
    String ClassName() const override { return "TvrDisplayFormatProperty"; }
    Integer GetAttributes() override { return HasDialog | MultiObject | ReadOnlyText; }
    String ValueText() override { return String(); }
    bool Edit() override;
};

// The start-up registrations of the designer's component editors, property editors and hidden
// properties (run once; a second call does nothing).
void vrRegisterCustomEditors();
