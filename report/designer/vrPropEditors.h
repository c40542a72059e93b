// The designer's property editors: positions, sizes and paper lengths in the designer's units,
// paper and printer names, data sets and fields, script event handlers, styles, and the
// owner-drawn Boolean, brush-style and frame-style rows.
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

// The start-up registrations of the designer's property editors and hidden properties (run once;
// a second call does nothing).
void vrRegisterCustomEditors();
