/*
 * Publishes the windowing classes to a script and serves the calls that come back. The constructor
 * fills the script's tables with constants, enumerations, classes, methods, properties and events;
 * the callbacks it hands over lead back into this object. Methods and indexed properties arrive in
 * CallMethod, which looks up class and member name in a static table, while plain properties
 * arrive in GetProp and SetProp, which compare the names in turn. Member names are matched in
 * upper case and class names in their declared spelling. A registered member without a matching
 * branch or table entry raises nothing: it yields 0 or does nothing.
 */
#include "script/gui/vs_iformsrtti.h"

#include "gui/DataModule.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "rtl/Format.h"
#include "script/vs_ievents.h"

#include <map>

namespace formsrtti {

using TCall = Variant (*)(TObject* Instance, TvsMethodHelper* C);

// Arguments count from 0 in the order of the declared parameter list. For an indexed property the
// index comes first, and on a write the new value follows it.
Integer Int(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I).AsInteger();
}

// Turns the bare instance into the class an entry needs. The cast gives null both for a null
// Instance and for an object of another class, so either one raises EInvalidCast before a member
// is touched.
template <class T> T& Self(TObject* Instance) {
    T* t = dynamic_cast<T*>(Instance);
    if (!t) throw EInvalidCast("Invalid class typecast");
    return *t;
}

// The key is the name of the class that registers the member plus the member's name in upper case;
// an indexed property has two entries, ending in .GET and .SET. The map is built on the first call
// and shared by all scripts. TCall is a plain function pointer, so a lambda that captures
// something would not convert to it: an entry must take all it needs from its arguments.
const std::map<std::pair<String, String>, TCall>& Methods() {
    static const std::map<std::pair<String, String>, TCall> methods{
        {{"TControl", "HIDE"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TControl>(I).Hide();
             // A procedure has no result for the script, but TCall must return a Variant, so
             // entries for procedures hand back 0.
             return Variant(0);
         }},
        {{"TControl", "SHOW"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TControl>(I).Show();
             return Variant(0);
         }},
        {{"TControl", "SETBOUNDS"},
         [](TObject* I, TvsMethodHelper* C) {
             // Slots 0 to 3 are left, top, width and height, as in the declaration string given to
             // AddMethod; the last two are sizes, not the far corner.
             Self<TControl>(I).SetBounds(Int(C, 0), Int(C, 1), Int(C, 2), Int(C, 3));
             return Variant(0);
         }},
        {{"TWinControl", "SETFOCUS"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TWinControl>(I).SetFocus();
             return Variant(0);
         }},
        {{"TCustomListBox", "SELECTED.GET"},
         [](TObject* I, TvsMethodHelper* C) {
             auto& list = Self<TCustomListBox>(I);
             const Integer index = Int(C, 0);
             // Valid indexes run from 0 to Count - 1: with three items 2 passes, while 3 and -1 go
             // to ListIndexError. An empty list refuses every index.
             if (index < 0 || index >= list.Items()->Count()) ListIndexError(index);
             return Variant(list.Selected(index));
         }},
        {{"TCustomListBox", "SELECTED.SET"},
         [](TObject* I, TvsMethodHelper* C) {
             auto& list = Self<TCustomListBox>(I);
             const Integer index = Int(C, 0);
             // The index is tested before the new value in slot 1 is read, with the same range as
             // for reading.
             if (index < 0 || index >= list.Items()->Count()) ListIndexError(index);
             list.SetSelected(index, C->GetParamValue(1).AsBoolean());
             return Variant(0);
         }},
        {{"TCustomForm", "CLOSE"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TCustomForm>(I).Close();
             return Variant(0);
         }},
        {{"TCustomForm", "HIDE"},
         [](TObject* I, TvsMethodHelper*) {
             // The form class registers Hide and Show itself, beside those of TControl. Since the
             // table is keyed by class name, it needs entries of its own for them.
             Self<TCustomForm>(I).Hide();
             return Variant(0);
         }},
        {{"TCustomForm", "SHOW"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TCustomForm>(I).Show();
             return Variant(0);
         }},
        {{"TCustomForm", "SHOWMODAL"},
         [](TObject* I, TvsMethodHelper*) { return Variant(Self<TCustomForm>(I).ShowModal()); }},
        {{"TApplication", "MINIMIZE"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TApplication>(I).Minimize();
             return Variant(0);
         }},
        {{"TApplication", "PROCESSMESSAGES"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TApplication>(I).ProcessMessages();
             return Variant(0);
         }},
        {{"TApplication", "RESTORE"},
         [](TObject* I, TvsMethodHelper*) {
             Self<TApplication>(I).Restore();
             return Variant(0);
         }},
    };
    return methods;
}

// One row of a constant list. As a plain aggregate it can be written {"mrOk", 1} inside the braces
// passed to the helper in the constructor. Name only points at a literal, so there is nothing to
// free.
struct TNamedValue {
    const char* Name;
    Integer Value;
};

} // namespace formsrtti

// Registers the whole module with Script. A class comes after its parent wherever this module
// registers both, for example TControl, TWinControl, TScrollingWinControl, TCustomForm, TForm.
// TPersistent, TComponent and TCanvas are named here but not added here. The declaration strings
// and the lookups in the methods below belong together: a member added here also needs its entry
// or branch there.
TvsFormsFunctions::TvsFormsFunctions(TvsScript* Script) : TvsRTTIModule(Script) {
    using formsrtti::TNamedValue;
    TvsScript& s = *Script;
    // One set of callbacks serves all classes, as the class and member names passed in tell them
    // apart. They hold this without owning it, so the module has to live as long as the script can
    // call them.
    auto method = [this](TObject* i, const TvsClassRef* c, const String& n, TvsMethodHelper* h) {
        return CallMethod(i, c, n, h);
    };
    auto get = [this](TObject* i, const TvsClassRef* c, const String& n) { return GetProp(i, c, n); };
    auto set = [this](TObject* i, const TvsClassRef* c, const String& n, const Variant& v) { SetProp(i, c, n, v); };
    // Unlike the callbacks above, this helper is not handed to the script. It is used only within
    // the constructor, so it can hold s by reference.
    auto constants = [&s](std::initializer_list<TNamedValue> values) {
        for (const TNamedValue& v : values)
            s.AddConst(v.Name, "Integer", Variant(v.Value));
    };

    // Scripts compare these with the result of ShowModal and with the property ModalResult, both
    // of which are declared as Integer.
    constants({{"mrNone", 0}, {"mrOk", 1}, {"mrCancel", 2}, {"mrAbort", 3}, {"mrRetry", 4}, {"mrIgnore", 5},
               {"mrYes", 6}, {"mrNo", 7}, {"mrAll", 8}, {"mrNoToAll", 9}, {"mrYesToAll", 10}});
    // crSize and crSizeAll are two names for the same value, -22, so a script cannot tell them
    // apart by comparing.
    constants({{"crDefault", 0},     {"crNone", -1},      {"crArrow", -2},      {"crCross", -3},
               {"crIBeam", -4},      {"crSize", -22},     {"crSizeNESW", -6},   {"crSizeNS", -7},
               {"crSizeNWSE", -8},   {"crSizeWE", -9},    {"crUpArrow", -10},   {"crHourGlass", -11},
               {"crDrag", -12},      {"crNoDrop", -13},   {"crHSplit", -14},    {"crVSplit", -15},
               {"crMultiDrag", -16}, {"crSQLWait", -17},  {"crNo", -18},        {"crAppStart", -19},
               {"crHelp", -20},      {"crHandPoint", -21}, {"crSizeAll", -22}});
    // Plain integer constants instead of an enumeration: TFormBorderStyle and TBorderStyle are
    // both made integer types below, so the same bsNone or bsSingle can be given to either.
    constants({{"bsNone", 0}, {"bsSingle", 1}, {"bsSizeable", 2}, {"bsDialog", 3}, {"bsToolWindow", 4},
               {"bsSizeToolWin", 5}});
    // The numbers are the Windows virtual key codes. The two loops below fill in the runs of
    // consecutive codes for the number pad and the function keys.
    constants({{"VK_RBUTTON", 2},    {"VK_CANCEL", 3},   {"VK_MBUTTON", 4},   {"VK_BACK", 8},
               {"VK_TAB", 9},        {"VK_RETURN", 13},  {"VK_SHIFT", 16},    {"VK_CONTROL", 17},
               {"VK_MENU", 18},      {"VK_PAUSE", 19},   {"VK_CAPITAL", 20},  {"VK_ESCAPE", 27},
               {"VK_SPACE", 32},     {"VK_PRIOR", 33},   {"VK_NEXT", 34},     {"VK_END", 35},
               {"VK_HOME", 36},      {"VK_LEFT", 37},    {"VK_UP", 38},       {"VK_RIGHT", 39},
               {"VK_DOWN", 40},      {"VK_INSERT", 45},  {"VK_DELETE", 46},   {"VK_HELP", 47},
               {"VK_LWIN", 91},      {"VK_RWIN", 92},    {"VK_APPS", 93}});
    // The codes run on without a gap: VK_NUMPAD0 is 96 + 0 = 96 and VK_NUMPAD9 is 96 + 9 = 105,
    // just before VK_MULTIPLY at 106.
    for (Integer i = 0; i <= 9; ++i)
        s.AddConst("VK_NUMPAD" + IntToStr(i), "Integer", Variant(96 + i));
    constants({{"VK_MULTIPLY", 106}, {"VK_ADD", 107}, {"VK_SEPARATOR", 108}, {"VK_SUBTRACT", 109},
               {"VK_DECIMAL", 110}, {"VK_DIVIDE", 111}});
    // Counts from 1, since 111 itself is VK_DIVIDE: VK_F1 becomes 111 + 1 = 112 and VK_F12 becomes
    // 123.
    for (Integer i = 1; i <= 12; ++i)
        s.AddConst("VK_F" + IntToStr(i), "Integer", Variant(111 + i));
    constants({{"VK_NUMLOCK", 144}, {"VK_SCROLL", 145}});
    // These names are known to scripts as integers, so their values come from separate constants
    // and not from an enumeration's list of names.
    for (const char* name : {"TFormBorderStyle", "TBorderStyle", "TAlignment", "TLeftRight"})
        s.AddType(name, fvtInt);
    // The numbers do not follow the position on screen: right is 1 and centre is 2.
    constants({{"taLeftJustify", 0}, {"taRightJustify", 1}, {"taCenter", 2}});
    // The lists from here on carry no numbers, so a name's place in its string is all that ties it
    // to the native value. Inserting, dropping or moving a name shifts the ones after it.
    s.AddEnumSet("TShiftState", "ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble");
    s.AddEnumSet("TAnchors", "akLeft, akTop, akRight, akBottom");
    s.AddEnumSet("TBorderIcons", "biSystemMenu, biMinimize, biMaximize, biHelp");
    s.AddEnum("TAlign", "alNone, alTop, alBottom, alLeft, alRight, alClient");
    s.AddEnum("TMouseButton", "mbLeft, mbRight, mbMiddle");
    s.AddEnum("TBevelCut", "bvNone, bvLowered, bvRaised, bvSpace");
    s.AddEnum("TTextLayout", "tlTop, tlCenter, tlBottom");
    s.AddEnum("TEditCharCase", "ecNormal, ecUpperCase, ecLowerCase");
    s.AddEnum("TScrollStyle", "ssNone, ssHorizontal, ssVertical, ssBoth");
    s.AddEnum("TComboBoxStyle", "csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable");
    s.AddEnum("TCheckBoxState", "cbUnchecked, cbChecked, cbGrayed");
    s.AddEnum("TListBoxStyle", "lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable");
    s.AddEnum("TWindowState", "wsNormal, wsMinimized, wsMaximized");
    s.AddEnum("TFormStyle", "fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop");
    s.AddEnum("TPosition", "poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, "
                           "poDesktopCenter");
    s.AddEnum("TCloseAction", "caNone, caHide, caFree, caMinimize");

    // The adapter has to match the native signature of the event. This one is shared by all events
    // of type TNotifyEvent; mouse, key, resize and close events take adapters of their own.
    const TvsEventAdapterClass* notify = vsEventAdapter<TNotifyEvent>();
    // AddClass can return null; the members are then skipped and registration goes on with the
    // next class. The same test guards each class below that adds members.
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TControl>(), "TComponent")) {
        // The property's type is given by name, here a class that is added only in the next block.
        c->AddProperty("Parent", "TWinControl", get, set);
        c->AddMethod("procedure Hide", method);
        c->AddMethod("procedure Show", method);
        c->AddMethod("procedure SetBounds(ALeft, ATop, AWidth, AHeight: Integer)", method);
        c->AddEvent("OnCanResize", vsEventAdapter<TCanResizeEvent>());
        c->AddEvent("OnClick", notify);
        c->AddEvent("OnDblClick", notify);
        c->AddEvent("OnMouseDown", vsEventAdapter<TMouseEvent>());
        c->AddEvent("OnMouseMove", vsEventAdapter<TMouseMoveEvent>());
        c->AddEvent("OnMouseUp", vsEventAdapter<TMouseEvent>());
        c->AddEvent("OnResize", notify);
    }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TWinControl>(), "TControl")) {
        c->AddMethod("procedure SetFocus", method);
        c->AddEvent("OnEnter", notify);
        c->AddEvent("OnExit", notify);
        c->AddEvent("OnKeyDown", vsEventAdapter<TKeyEvent>());
        c->AddEvent("OnKeyPress", vsEventAdapter<TKeyPressEvent>());
        c->AddEvent("OnKeyUp", vsEventAdapter<TKeyEvent>());
    }
    // Classes without members of their own here are still registered, which makes the name known
    // to scripts and links it to its parent.
    s.AddClass(vsClassOf<TCustomControl>(), "TWinControl");
    s.AddClass(vsClassOf<TGraphicControl>(), "TControl");
    s.AddClass(vsClassOf<TGroupBox>(), "TWinControl");
    s.AddClass(vsClassOf<TLabel>(), "TControl");
    s.AddClass(vsClassOf<TEdit>(), "TWinControl");
    s.AddClass(vsClassOf<TMemo>(), "TWinControl");
    // The members sit on TCustomComboBox and not on TComboBox, and GetProp and SetProp compare
    // with exactly that name. Moving them to the derived class without changing the comparisons
    // would make reads give 0 and writes do nothing.
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TCustomComboBox>(), "TWinControl")) {
        c->AddProperty("DroppedDown", "Boolean", get, set);
        c->AddProperty("ItemIndex", "Integer", get, set);
        c->AddEvent("OnChange", notify);
        c->AddEvent("OnDropDown", notify);
        c->AddEvent("OnCloseUp", notify);
    }
    s.AddClass(vsClassOf<TComboBox>(), "TCustomComboBox");
    s.AddClass(vsClassOf<TButton>(), "TWinControl");
    s.AddClass(vsClassOf<TCheckBox>(), "TWinControl");
    s.AddClass(vsClassOf<TRadioButton>(), "TWinControl");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TCustomListBox>(), "TWinControl")) {
        c->AddProperty("ItemIndex", "Integer", get, set);
        // Given a read callback only, and SetProp has no branch for it either.
        c->AddProperty("SelCount", "Integer", get);
        // An indexed property goes through the method callback: a read looks up SELECTED.GET and a
        // write SELECTED.SET, with an Integer index and a Boolean value.
        c->AddIndexProperty("Selected", "Integer", "Boolean", method);
    }
    s.AddClass(vsClassOf<TListBox>(), "TCustomListBox");
    s.AddClass(vsClassOf<TControlScrollBar>(), "TPersistent");
    s.AddClass(vsClassOf<TScrollingWinControl>(), "TWinControl");
    s.AddClass(vsClassOf<TScrollBox>(), "TScrollingWinControl");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TCustomForm>(), "TScrollingWinControl")) {
        c->AddMethod("procedure Close", method);
        c->AddMethod("procedure Hide", method);
        c->AddMethod("procedure Show", method);
        c->AddMethod("function ShowModal: Integer", method);
        // These events all have the plain notify signature, so one loop covers them; OnClose and
        // OnCloseQuery need other adapters and follow separately.
        for (const char* e : {"OnActivate", "OnCreate", "OnDestroy", "OnDeactivate", "OnHide", "OnPaint", "OnShow"})
            c->AddEvent(e, notify);
        c->AddEvent("OnClose", vsEventAdapter<TCloseEvent>());
        c->AddEvent("OnCloseQuery", vsEventAdapter<TCloseQueryEvent>());
        // TCanvas is registered by the graphics module, not by this one, so the property depends
        // on that module being in use as well.
        c->AddProperty("Canvas", "TCanvas", get);
        c->AddProperty("ModalResult", "Integer", get, set);
    }
    s.AddClass(vsClassOf<TForm>(), "TCustomForm");
    s.AddClass(vsClassOf<TDataModule>(), "TComponent");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TApplication>(), "TComponent")) {
        c->AddMethod("procedure Minimize", method);
        c->AddMethod("procedure ProcessMessages", method);
        c->AddMethod("procedure Restore", method);
        c->AddProperty("ExeName", "String", get);
    }
    // Scripts get the program's own application object under this name, not a new one. Its class
    // is added just above.
    s.AddObject("Application", Application());
}

// The match is exact on both parts of the key, for example TCustomForm with SHOWMODAL. Instance is
// not tested here: a null one reaches Self in the table entry and raises there, whereas GetProp
// and SetProp quietly accept it.
Variant TvsFormsFunctions::CallMethod(TObject* Instance, const TvsClassRef* ClassType, const String& M,
                                      TvsMethodHelper* C) {
    const auto& methods = formsrtti::Methods();
    const auto it = methods.find({ClassType->Name(), M});
    // An unknown pair gives 0 instead of an error, so a missing table entry shows up only as a
    // call without effect.
    return it == methods.end() ? Variant(0) : it->second(Instance, C);
}

// Each property is answered only under the class that registers it. A null Instance, an unknown
// class or an unknown name all end in 0.
Variant TvsFormsFunctions::GetProp(TObject* Instance, const TvsClassRef* ClassType, const String& P) {
    using formsrtti::Self;
    if (!Instance) return Variant(0);
    const String& cls = ClassType->Name();
    // Objects travel to the script inside a variant; SetProp makes the opposite conversion when a
    // parent is assigned.
    if (cls == "TControl" && P == "PARENT") return vsObjectToVariant(Self<TControl>(Instance).Parent());
    if (cls == "TCustomComboBox") {
        if (P == "DROPPEDDOWN") return Variant(Self<TCustomComboBox>(Instance).DroppedDown());
        if (P == "ITEMINDEX") return Variant(Self<TCustomComboBox>(Instance).ItemIndex());
    }
    if (cls == "TCustomListBox") {
        if (P == "ITEMINDEX") return Variant(Self<TCustomListBox>(Instance).ItemIndex());
        if (P == "SELCOUNT") return Variant(Self<TCustomListBox>(Instance).SelCount());
    }
    if (cls == "TCustomForm") {
        if (P == "CANVAS") return vsObjectToVariant(Self<TCustomForm>(Instance).Canvas());
        if (P == "MODALRESULT") return Variant(Self<TCustomForm>(Instance).ModalResult());
    }
    if (cls == "TApplication" && P == "EXENAME") return Variant(Self<TApplication>(Instance).ExeName());
    return Variant(0);
}

// The counterpart of GetProp, with the same names. A null Instance or an unmatched name leaves
// everything unchanged without an error, and so do names that can only be read, such as SELCOUNT,
// CANVAS and EXENAME.
void TvsFormsFunctions::SetProp(TObject* Instance, const TvsClassRef* ClassType, const String& P,
                                const Variant& V) {
    using formsrtti::Self;
    if (!Instance) return;
    const String& cls = ClassType->Name();
    if (cls == "TControl" && P == "PARENT") {
        // Itself or one of its own controls as the parent raises (the chain would run in a circle).
        Self<TControl>(Instance).SetParent(vsVariantToObjectAs<TWinControl>(V));
    } else if (cls == "TCustomComboBox") {
        if (P == "DROPPEDDOWN") Self<TCustomComboBox>(Instance).SetDroppedDown(V.AsBoolean());
        if (P == "ITEMINDEX") Self<TCustomComboBox>(Instance).SetItemIndex(V.AsInteger());
    } else if (cls == "TCustomListBox") {
        // Only the item index can be set here; the selection of single items is written through
        // the SELECTED.SET entry of the method table.
        if (P == "ITEMINDEX") Self<TCustomListBox>(Instance).SetItemIndex(V.AsInteger());
    } else if (cls == "TCustomForm" && P == "MODALRESULT") {
        Self<TCustomForm>(Instance).SetModalResult(V.AsInteger());
    }
}
