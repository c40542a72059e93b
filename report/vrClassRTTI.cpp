/*
 * Binds the report's classes, enumerations, constants and functions to the script interpreter. The
 * module's constructor declares each name to the script together with one of three handlers. When
 * a script uses a name, CallMethod, GetProp or SetProp looks for a lambda under the class name and
 * the upper-case member name in its own table and runs it on the instance. Declaration and table
 * entry must therefore be kept in step: a declared name without an entry gives 0 or does nothing,
 * and no error tells of it. Base classes are declared ahead of the classes derived from them.
 */
#include "report/vrClassRTTI.h"

#include "classes/Collection.h"
#include "gui/Controls.h"
#include "gui/Jpeg.h"
#include "report/vrClass.h"
#include "report/vrClassBand.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassMemo.h"
#include "report/vrClassObjects.h"
#include "report/vrClassPicture.h"
#include "report/vrEngine.h"
#include "report/vrPreviewPages.h"
#include "report/vrUnicodeUtils.h"
#include "report/vrpngimage.h"
#include "rtl/CodePage.h"
#include "rtl/DateUtils.h"
#include "rtl/Lists.h"
#include "rtl/MathUtils.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "script/gui/vs_iguimodules.h"
#include "script/vs_iclassesrtti.h"
#include "script/vs_iinterpreter_items.h"

#include <algorithm>
#include <map>

namespace vrclassrtti {

using TCall = Variant (*)(TvsScript* Script, TObject* Instance, TvsMethodHelper* C);
using TGet = Variant (*)(TvsScript* Script, TObject* Instance);
using TSet = void (*)(TObject* Instance, const Variant& Value);
using TKey = std::pair<String, String>;

// Every lambda that works on an instance gets its typed object here. A null instance fails the
// cast just as one of another class does, so the caller gets a valid reference or EInvalidCast is
// raised.
template <class T> T& Self(TObject* Instance) {
    T* t = dynamic_cast<T*>(Instance);
    if (!t) throw EInvalidCast("Invalid class typecast");
    return *t;
}

// Parameters count from 0 in the order of the declaration. For an indexed property the index is
// parameter 0 and an assigned value is parameter 1.
String Str(TvsMethodHelper* C, Integer I) {
    return VarToStr(C->GetParamValue(I));
}

Integer Int(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I).AsInteger();
}

Extended Ext(TvsMethodHelper* C, Integer I) {
    return C->GetParamValue(I).AsDouble();
}

// Passes ownership to the script, so it is meant for objects made for the script alone: those its
// constructors create and the lists below. An object the report owns goes out through
// vsObjectToVariant without being adopted.
Variant Adopt(TvsScript* Script, TObject* O) {
    Script->AdoptObject(O);
    return vsObjectToVariant(O);
}

// A list of report objects handed to a script: the script owns the list, not the objects.
Variant ObjectList(TvsScript* Script, const std::vector<TvrComponent*>& Objects) {
    // The unique_ptr holds the list while it is filled, so an exception in Add does not leak it;
    // release then hands it to Adopt. Each read of Objects or AllObjects builds a new list, so a
    // script that loops should read the property once and keep the result.
    auto list = std::make_unique<TList>();
    for (TvrComponent* o : Objects)
        list->Add(o);
    return Adopt(Script, list.release());
}

// The report's engine walks its pages, bands and objects while the report is prepared: a script
// must not free or rebuild them then.
void CheckNotPreparing(TObject* Instance, const char* Call) {
    // The instance may be the report itself or a component inside one. An instance that is no
    // component, or one with no report, passes without an error, because there is no running
    // report it could disturb.
    auto* c = dynamic_cast<TvrComponent*>(Instance);
    TvrReport* report = dynamic_cast<TvrReport*>(c);
    if (!report && c) report = c->GetReport();
    if (report && report->Preparing)
        throw EvsScriptError(String(Call) + ": not allowed while the report is being prepared");
}

// 8-bit text in the code page of the font's character set when the font has one of its own and
// the text is not UTF-8; any other text as the script's UTF-8 text.
WideString MemoTextOf(TvrCustomMemoView& Memo, const Variant& Value) {
    // Text that is already wide needs no decoding; the character set matters only for 8-bit text.
    if (VarType(Value) == varOleStr) return Value.AsWideString();
    const String text = VarToStr(Value);
    const Integer charset = Memo.Font()->Charset();
    // Valid UTF-8 wins over the character set. Plain ASCII is valid UTF-8 and takes the last line,
    // while a lone byte 0xCF is not and is read in the font's code page.
    if (charset != DEFAULT_CHARSET && !IsValidUtf8(text)) return AnsiToWideByCharset(text, charset, 0);
    return Utf8ToWide(text);
}

// Keeps the names declared and callable in a script where the report has not put its own functions
// in their place; the answer is then 0 whatever the arguments are.
Variant NotAvailable(TvsScript*, TObject*, TvsMethodHelper*) {
    return Variant(0);
}

// The engine's own pages come first, the report's prepared pages second. It never returns null, so
// callers can use the result directly; with neither present the script gets an error.
TvrPreviewPages* Store(TvrCustomEngine& Engine) {
    auto* pages = dynamic_cast<TvrPreviewPages*>(Engine.PreviewPages);
    if (!pages && Engine.Report()) pages = dynamic_cast<TvrPreviewPages*>(Engine.Report()->PreparedPages());
    if (!pages) throw EvsScriptError("The report has no prepared pages");
    return pages;
}

// Part 0 is the day, 1 the month and any other value the year, so the third of May gives 3 for
// part 0 and 5 for part 1. The time of day plays no role.
Word DatePart(const Variant& V, int Part) {
    Word y = 0, m = 0, d = 0;
    DecodeDate(VarToDateTime(V), y, m, d);
    return Part == 0 ? d : Part == 1 ? m : y;
}

// Keys are compared exactly: the class name in its declared spelling, the member in capitals.
// Indexed properties are here too, as NAME.GET and NAME.SET, because they need the caller's
// parameters, which the getter and setter tables do not receive. Functions that belong to no class
// have an empty class name. The map is built at the first call and kept until the program ends.
const std::map<TKey, TCall>& Methods() {
    static const std::map<TKey, TCall> methods{
        // TWideStrings
        {{"TWideStrings", "CREATE"},
         [](TvsScript* S, TObject* I, TvsMethodHelper*) {
             // When the call names no class to construct, Create was called on an object that
             // already exists; that object is returned and no second one is made. The other
             // constructors in this table keep to the same rule.
             if (!vsClassToConstruct(I)) return vsObjectToVariant(I);
             return Adopt(S, new TWideStrings());
         }},
        {{"TWideStrings", "ADD"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // Scripts hold text as UTF-8 and the list holds wide strings, so text is converted on
             // the way in here and back again in STRINGS.GET.
             return Variant(Self<TWideStrings>(I).Add(Utf8ToWide(Str(C, 0))));
         }},
        {{"TWideStrings", "ADDOBJECT"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The list keeps an integer beside each string, so the object travels as its address.
             // OBJECTS.GET turns the same number back into a pointer; nothing here makes the list
             // or the script own the object.
             return Variant(Self<TWideStrings>(I).AddObject(
                 Utf8ToWide(Str(C, 0)), reinterpret_cast<std::intptr_t>(vsVariantToPointer(C->GetParamValue(1)))));
         }},
        {{"TWideStrings", "CLEAR"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TWideStrings>(I).Clear();
             // A procedure has no result, but each table entry must return a Variant; 0 fills the
             // place.
             return Variant(0);
         }},
        {{"TWideStrings", "DELETE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).Delete(Int(C, 0));
             return Variant(0);
         }},
        {{"TWideStrings", "INDEXOF"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Variant(Self<TWideStrings>(I).IndexOf(Utf8ToWide(Str(C, 0))));
         }},
        {{"TWideStrings", "INSERT"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).Insert(Int(C, 0), Utf8ToWide(Str(C, 1)));
             return Variant(0);
         }},
        {{"TWideStrings", "LOADFROMFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).LoadFromFile(Str(C, 0));
             return Variant(0);
         }},
        {{"TWideStrings", "LOADFROMSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The two texts name the call and its parameter for the error raised when the script
             // passes something that is no stream. The stream stays the script's.
             Self<TWideStrings>(I).LoadFromStream(vsNeedObjectAs<TStream>(C, 0, "TWideStrings.LoadFromStream", "Stream"));
             return Variant(0);
         }},
        {{"TWideStrings", "SAVETOFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).SaveToFile(Str(C, 0));
             return Variant(0);
         }},
        {{"TWideStrings", "SAVETOSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).SaveToStream(vsNeedObjectAs<TStream>(C, 0, "TWideStrings.SaveToStream", "Stream"));
             return Variant(0);
         }},
        {{"TWideStrings", "OBJECTS.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return vsPointerToVariant(reinterpret_cast<void*>(Self<TWideStrings>(I).Objects(Int(C, 0))));
         }},
        {{"TWideStrings", "OBJECTS.SET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TWideStrings>(I).SetObjects(Int(C, 0),
                                              reinterpret_cast<std::intptr_t>(vsVariantToPointer(C->GetParamValue(1))));
             return Variant(0);
         }},
        {{"TWideStrings", "STRINGS.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Variant(WideToUtf8(Self<TWideStrings>(I).Strings(Int(C, 0))));
         }},
        {{"TWideStrings", "STRINGS.SET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             auto& list = Self<TWideStrings>(I);
             const Integer index = Int(C, 0);
             // Refuses an index outside the list before anything is written: with 3 strings, 0 to
             // 2 are accepted, and 3 or -1 raises the list's index error. Assigning thus cannot
             // append a string; that is what Add and Insert are for.
             if (index < 0 || index >= list.Count()) ListIndexError(index);
             list.SetStrings(index, Utf8ToWide(Str(C, 1)));
             return Variant(0);
         }},
        // TvrDataSet
        {{"TvrDataSet", "OPEN"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrDataSet>(I).Open();
             return Variant(0);
         }},
        {{"TvrDataSet", "CLOSE"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrDataSet>(I).Close();
             return Variant(0);
         }},
        {{"TvrDataSet", "FIRST"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrDataSet>(I).First();
             return Variant(0);
         }},
        {{"TvrDataSet", "NEXT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrDataSet>(I).Next();
             return Variant(0);
         }},
        {{"TvrDataSet", "PRIOR"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrDataSet>(I).Prior();
             return Variant(0);
         }},
        {{"TvrDataSet", "EOF"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrDataSet>(I).Eof()); }},
        {{"TvrDataSet", "FIELDSCOUNT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrDataSet>(I).FieldsCount()); }},
        {{"TvrDataSet", "HASFIELD"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) { return Variant(Self<TvrDataSet>(I).HasField(Str(C, 0))); }},
        {{"TvrDataSet", "ISBLOBFIELD"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Variant(Self<TvrDataSet>(I).IsBlobField(Str(C, 0)));
         }},
        {{"TvrDataSet", "RECORDCOUNT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrDataSet>(I).RecordCount()); }},
        {{"TvrDataSet", "GETFIELDLIST"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The names go into a string list the script supplies, so no new object changes
             // hands.
             Self<TvrDataSet>(I).GetFieldList(vsNeedObjectAs<TStrings>(C, 0, "TvrDataSet.GetFieldList", "List"));
             return Variant(0);
         }},
        {{"TvrDataSet", "DISPLAYTEXT.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The display text is wide and is converted to UTF-8 for the script; VALUE.GET hands
             // over the field's Variant as it is.
             return Variant(WideToUtf8(Self<TvrDataSet>(I).DisplayText(Str(C, 0))));
         }},
        {{"TvrDataSet", "DISPLAYWIDTH.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Variant(Self<TvrDataSet>(I).DisplayWidth(Str(C, 0)));
         }},
        {{"TvrDataSet", "FIELDTYPE.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The type reaches the script as its number. The names given to AddEnum for
             // TvrFieldType must therefore stand in the order of the C++ enumeration, or a script
             // would compare with the wrong name.
             return Variant(static_cast<Integer>(Self<TvrDataSet>(I).GetFieldType(Str(C, 0))));
         }},
        {{"TvrDataSet", "VALUE.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) { return Self<TvrDataSet>(I).Value(Str(C, 0)); }},
        // TvrComponent
        {{"TvrComponent", "CLEAR"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             // The check has to come before the call, since Clear takes away objects the running
             // engine may still be walking.
             CheckNotPreparing(I, "Clear");
             Self<TvrComponent>(I).Clear();
             return Variant(0);
         }},
        {{"TvrComponent", "FINDOBJECT"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return vsObjectToVariant(Self<TvrComponent>(I).FindObject(Str(C, 0)));
         }},
        {{"TvrComponent", "LOADFROMSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The stream is checked first, so a wrong argument is reported as such even while the
             // report is being prepared. Only then is the component's content replaced.
             auto& stream = vsNeedObjectAs<TStream>(C, 0, "TvrComponent.LoadFromStream", "Stream");
             CheckNotPreparing(I, "LoadFromStream");
             Self<TvrComponent>(I).LoadFromStream(stream);
             return Variant(0);
         }},
        {{"TvrComponent", "SAVETOSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             auto& stream = vsNeedObjectAs<TStream>(C, 0, "TvrComponent.SaveToStream", "Stream");
             // A missing second argument can arrive as null or empty, and either counts as True,
             // in line with the default in the declaration. Only an explicit False saves the
             // component without its children.
             const Variant children = C->GetParamValue(1);
             Self<TvrComponent>(I).SaveToStream(stream, VarIsNull(children) || VarIsEmpty(children) ||
                                                             children.AsBoolean());
             return Variant(0);
         }},
        {{"TvrComponent", "SETBOUNDS"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrComponent>(I).SetBounds(Ext(C, 0), Ext(C, 1), Ext(C, 2), Ext(C, 3));
             return Variant(0);
         }},
        // TvrDialogControl
        {{"TvrDialogControl", "SETFOCUS"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             // Only a windowed control can take the focus. For another kind of control, or when
             // none has been created, the call does nothing and raises no error.
             if (auto* control = dynamic_cast<TWinControl*>(Self<TvrDialogControl>(I).Control())) control->SetFocus();
             return Variant(0);
         }},
        // TvrStretcheable, TvrCustomMemoView, TvrPictureView
        {{"TvrStretcheable", "CALCHEIGHT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrStretcheable>(I).CalcHeight()); }},
        {{"TvrCustomMemoView", "CALCWIDTH"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrCustomMemoView>(I).CalcWidth()); }},
        {{"TvrPictureView", "LOADFROMFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The report is found through the picture object, so one that belongs to no report
             // can load a file at any time.
             CheckNotPreparing(I, "LoadFromFile");
             Self<TvrPictureView>(I).LoadFromFile(Str(C, 0));
             return Variant(0);
         }},
        // TvrDialogPage
        {{"TvrDialogPage", "SHOWMODAL"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrDialogPage>(I).ShowModal()); }},
        // TvrVariables, TvrArray
        {{"TvrVariables", "CREATE"},
         [](TvsScript* S, TObject* I, TvsMethodHelper*) {
             if (!vsClassToConstruct(I)) return vsObjectToVariant(I);
             return Adopt(S, new TvrVariables());
         }},
        {{"TvrVariables", "VARIABLES.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) { return Self<TvrVariables>(I).Variables(Str(C, 0)); }},
        {{"TvrVariables", "VARIABLES.SET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // SetVariable takes the name first and the value second, the order in which index and
             // assigned value arrive.
             Self<TvrVariables>(I).SetVariable(Str(C, 0), C->GetParamValue(1));
             return Variant(0);
         }},
        {{"TvrArray", "CREATE"},
         [](TvsScript* S, TObject* I, TvsMethodHelper*) {
             if (!vsClassToConstruct(I)) return vsObjectToVariant(I);
             return Adopt(S, new TvrArray());
         }},
        {{"TvrArray", "VARIABLES.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) { return Self<TvrArray>(I).Variables(C->GetParamValue(0)); }},
        {{"TvrArray", "VARIABLES.SET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The index is passed on as a Variant, not turned into text as for TvrVariables, so a
             // number stays a number when it is used as a key.
             Self<TvrArray>(I).SetVariable(C->GetParamValue(0), C->GetParamValue(1));
             return Variant(0);
         }},
        // TvrStyles
        {{"TvrStyles", "CREATE"},
         [](TvsScript* S, TObject* I, TvsMethodHelper* C) {
             if (!vsClassToConstruct(I)) return vsObjectToVariant(I);
             // The new collection belongs to the script, but the report it is tied to does not.
             return Adopt(S, new TvrStyles(vsVariantToObjectAs<TvrReport>(C->GetParamValue(0))));
         }},
        {{"TvrStyles", "ITEMS.GET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // Gives the script the style itself, not a copy: changing a property of Items[0]
             // changes the style in the collection.
             return vsObjectToVariant(Self<TvrStyles>(I).Items(Int(C, 0)));
         }},
        {{"TvrStyles", "ITEMS.SET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The given style is copied into the one at the index.
             TvrStyleItem* target = Self<TvrStyles>(I).Items(Int(C, 0));
             // Because the contents are copied, the script keeps its own style object and the
             // collection keeps its item; later changes to one do not reach the other.
             target->Assign(&vsNeedObjectAs<TvrStyleItem>(C, 1, "TvrStyles.Items", "Value"));
             return Variant(0);
         }},
        {{"TvrStyles", "ADD"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return vsObjectToVariant(Self<TvrStyles>(I).Add()); }},
        {{"TvrStyles", "FIND"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return vsObjectToVariant(Self<TvrStyles>(I).Find(Str(C, 0)));
         }},
        {{"TvrStyles", "APPLY"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrStyles>(I).Apply();
             return Variant(0);
         }},
        {{"TvrStyles", "GETLIST"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrStyles>(I).GetList(vsNeedObjectAs<TStrings>(C, 0, "TvrStyles.GetList", "List"));
             return Variant(0);
         }},
        {{"TvrStyles", "LOADFROMFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrStyles>(I).LoadFromFile(Str(C, 0));
             return Variant(0);
         }},
        {{"TvrStyles", "LOADFROMSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrStyles>(I).LoadFromStream(vsNeedObjectAs<TStream>(C, 0, "TvrStyles.LoadFromStream", "Stream"));
             return Variant(0);
         }},
        {{"TvrStyles", "SAVETOFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrStyles>(I).SaveToFile(Str(C, 0));
             return Variant(0);
         }},
        {{"TvrStyles", "SAVETOSTREAM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrStyles>(I).SaveToStream(vsNeedObjectAs<TStream>(C, 0, "TvrStyles.SaveToStream", "Stream"));
             return Variant(0);
         }},
        // TvrReport
        {{"TvrReport", "CALC"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Self<TvrReport>(I).Calc(Str(C, 0), vrScriptCallMark());
         }},
        {{"TvrReport", "GETDATASET"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return vsObjectToVariant(Self<TvrReport>(I).GetDataset(Str(C, 0)));
         }},
        {{"TvrReport", "LOADFROMFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // Loading replaces the report's pages and objects, so a script that runs as part of
             // the preparation is refused before the file is opened.
             CheckNotPreparing(I, "LoadFromFile");
             return Variant(Self<TvrReport>(I).LoadFromFile(Str(C, 0), false));
         }},
        {{"TvrReport", "SAVETOFILE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             Self<TvrReport>(I).SaveToFile(Str(C, 0));
             return Variant(0);
         }},
        {{"TvrReport", "SHOWREPORT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             // Refused during preparation for the same reason: the report would be built anew
             // underneath the engine that is still working on it.
             CheckNotPreparing(I, "ShowReport");
             Self<TvrReport>(I).ShowReport(true);
             return Variant(0);
         }},
        // TvrCustomEngine
        {{"TvrCustomEngine", "ADDANCHOR"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // Anchors are kept by the prepared pages and not by the engine, so the call goes
             // through Store and raises an error when the report has none. GetAnchorPage asks the
             // same store.
             Store(Self<TvrCustomEngine>(I))->AddAnchor(Str(C, 0));
             return Variant(0);
         }},
        {{"TvrCustomEngine", "GETANCHORPAGE"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             return Variant(Store(Self<TvrCustomEngine>(I))->GetAnchorPage(Str(C, 0)));
         }},
        {{"TvrCustomEngine", "NEWPAGE"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrCustomEngine>(I).NewPage();
             return Variant(0);
         }},
        {{"TvrCustomEngine", "NEWCOLUMN"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrCustomEngine>(I).NewColumn();
             return Variant(0);
         }},
        {{"TvrCustomEngine", "SHOWBAND"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             // The band must be given: nil or an object of another class is refused here and never
             // reaches the engine as a null pointer.
             auto& band = vsNeedObjectAs<TvrBand>(C, 0, "TvrCustomEngine.ShowBand", "Band");
             Self<TvrCustomEngine>(I).ShowBand(&band);
             return Variant(0);
         }},
        {{"TvrCustomEngine", "STOPREPORT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrCustomEngine>(I).StopReport();
             return Variant(0);
         }},
        {{"TvrCustomEngine", "FREESPACE"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) { return Variant(Self<TvrCustomEngine>(I).FreeSpace()); }},
        // TvrCustomOutline
        {{"TvrCustomOutline", "ADDITEM"},
         [](TvsScript*, TObject* I, TvsMethodHelper* C) {
             auto& outline = Self<TvrCustomOutline>(I);
             // The script passes only the text; the position is the engine's current height on the
             // page, rounded, so 120.6 is stored as 121. Without prepared pages or a running
             // engine the item points to the top of the page, 0.
             Extended y = 0;
             if (outline.PreviewPages() && outline.PreviewPages()->Engine) y = outline.PreviewPages()->Engine->CurY;
             outline.AddItem(Str(C, 0), static_cast<Integer>(Round(y)));
             return Variant(0);
         }},
        {{"TvrCustomOutline", "LEVELROOT"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrCustomOutline>(I).LevelRoot();
             return Variant(0);
         }},
        {{"TvrCustomOutline", "LEVELUP"},
         [](TvsScript*, TObject* I, TvsMethodHelper*) {
             Self<TvrCustomOutline>(I).LevelUp();
             return Variant(0);
         }},
        // The report functions; IIF and the aggregates are the report's own in its script.
        {{String(), "DAYOF"}, [](TvsScript*, TObject*, TvsMethodHelper* C) {
             // The instance is not used, as a free function has none. The Word is widened to
             // Integer to match the declared result type.
             return Variant(static_cast<Integer>(DatePart(C->GetParamValue(0), 0)));
         }},
        {{String(), "MONTHOF"}, [](TvsScript*, TObject*, TvsMethodHelper* C) {
             return Variant(static_cast<Integer>(DatePart(C->GetParamValue(0), 1)));
         }},
        {{String(), "YEAROF"}, [](TvsScript*, TObject*, TvsMethodHelper* C) {
             return Variant(static_cast<Integer>(DatePart(C->GetParamValue(0), 2)));
         }},
        {{String(), "IIF"}, &NotAvailable},
        {{String(), "SUM"}, &NotAvailable},
        {{String(), "AVG"}, &NotAvailable},
        {{String(), "MIN"}, &NotAvailable},
        {{String(), "MAX"}, &NotAvailable},
        {{String(), "COUNT"}, &NotAvailable},
    };
    return methods;
}

// Holds properties without an index, which need no more than the instance. A property listed here
// but not among the setters can be read by a script and not assigned.
const std::map<TKey, TGet>& Getters() {
    static const std::map<TKey, TGet> getters{
        {{"TWideStrings", "COUNT"}, [](TvsScript*, TObject* I) { return Variant(Self<TWideStrings>(I).Count()); }},
        {{"TWideStrings", "TEXT"},
         [](TvsScript*, TObject* I) { return Variant(WideToUtf8(Self<TWideStrings>(I).Text())); }},
        {{"TvrDataSet", "RECNO"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrDataSet>(I).RecNo); }},
        {{"TvrComponent", "OBJECTS"},
         [](TvsScript* S, TObject* I) { return ObjectList(S, Self<TvrComponent>(I).Children()); }},
        {{"TvrComponent", "ALLOBJECTS"},
         [](TvsScript* S, TObject* I) { return ObjectList(S, Self<TvrComponent>(I).AllObjects()); }},
        {{"TvrComponent", "PARENT"},
         [](TvsScript*, TObject* I) { return vsObjectToVariant(Self<TvrComponent>(I).Parent()); }},
        {{"TvrComponent", "PAGE"},
         [](TvsScript*, TObject* I) { return vsObjectToVariant(Self<TvrComponent>(I).Page()); }},
        {{"TvrComponent", "ABSLEFT"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrComponent>(I).AbsLeft()); }},
        {{"TvrComponent", "ABSTOP"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrComponent>(I).AbsTop()); }},
        {{"TvrView", "TAGSTR"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrView>(I).TagStr); }},
        {{"TvrCustomMemoView", "TEXT"},
         [](TvsScript*, TObject* I) {
             // Every line followed by a line break, the last one too.
             const TWideStrings& lines = *Self<TvrCustomMemoView>(I).Memo();
             // Lines A and B come out as A, break, B, break. A memo with no lines gives an empty
             // string, while one empty line gives a single break, so the two can be told apart.
             WideString text;
             for (Integer k = 0; k < lines.Count(); ++k)
                 text += lines.Strings(k) + u"\r\n";
             return Variant(WideToUtf8(text));
         }},
        {{"TvrCustomMemoView", "ANSITEXT"},
         [](TvsScript*, TObject* I) { return Variant(Self<TvrCustomMemoView>(I).AnsiText()); }},
        {{"TvrCustomMemoView", "LINES"},
         [](TvsScript*, TObject* I) { return vsObjectToVariant(Self<TvrCustomMemoView>(I).Memo()); }},
        {{"TvrCustomMemoView", "VALUE"}, [](TvsScript*, TObject* I) { return Self<TvrCustomMemoView>(I).Value; }},
        {{"TvrBand", "OVERFLOW"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrBand>(I).Overflow); }},
        {{"TvrDialogPage", "MODALRESULT"},
         [](TvsScript*, TObject* I) { return Variant(Self<TvrDialogPage>(I).ModalResult()); }},
        {{"TvrEngineOptions", "DESTROYFORMS"},
         [](TvsScript*, TObject* I) { return Variant(Self<TvrEngineOptions>(I).DestroyForms); }},
        {{"TvrReport", "TERMINATED"}, [](TvsScript*, TObject* I) { return Variant(Self<TvrReport>(I).Terminated); }},
        {{"TvrReport", "VARIABLES"},
         [](TvsScript*, TObject* I) { return vsObjectToVariant(Self<TvrReport>(I).Variables()); }},
        {{"TvrReport", "STYLES"}, [](TvsScript*, TObject* I) { return vsObjectToVariant(Self<TvrReport>(I).Styles()); }},
    };
    return getters;
}

// A setter gets no script, so it cannot hand over ownership; it works on the instance and the
// value alone. SetProp passes over an assignment that has no entry here.
const std::map<TKey, TSet>& Setters() {
    static const std::map<TKey, TSet> setters{
        {{"TWideStrings", "TEXT"},
         [](TObject* I, const Variant& V) { Self<TWideStrings>(I).SetText(Utf8ToWide(VarToStr(V))); }},
        {{"TvrComponent", "PARENT"},
         [](TObject* I, const Variant& V) {
             auto& obj = Self<TvrComponent>(I);
             TvrComponent* parent = vsVariantToObjectAs<TvrComponent>(V);
             // Walks from the new parent up to the root and refuses if the object turns up on the
             // way. If A holds B and B holds C, giving A the parent C meets C, B and then A.
             // Without this the tree would close into a ring, and any walk up the parents would
             // never end.
             for (TvrComponent* p = parent; p; p = p->Parent())
                 if (p == &obj)
                     throw EvsScriptError(parent == &obj ? "A report object cannot be its own parent"
                                                         : "A report object cannot have one of its own objects as its parent");
             // Reached only after the check, so a refused assignment leaves the tree as it was.
             // With nil as the parent the loop has nothing to walk and the object is detached.
             obj.SetParent(parent);
         }},
        {{"TvrView", "TAGSTR"}, [](TObject* I, const Variant& V) { Self<TvrView>(I).TagStr = VarToStr(V); }},
        {{"TvrCustomMemoView", "TEXT"},
         [](TObject* I, const Variant& V) {
             auto& memo = Self<TvrCustomMemoView>(I);
             // Decoding depends on the memo's font, so a script that needs another character set
             // must set it before it assigns the text.
             memo.SetText(MemoTextOf(memo, V));
         }},
        {{"TvrCustomMemoView", "ANSITEXT"},
         [](TObject* I, const Variant& V) { Self<TvrCustomMemoView>(I).SetAnsiText(VarToStr(V)); }},
        {{"TvrCustomMemoView", "LINES"},
         [](TObject* I, const Variant& V) {
             TObject* source = vsVariantToObject(V);
             // Tested ahead of the casts, because nil would fail both of them and be reported as a
             // wrong type.
             if (!source) throw EvsScriptError("TvrCustomMemoView.Lines: Value is nil");
             auto& memo = Self<TvrCustomMemoView>(I);
             // A wide list is handed to the memo directly; an ordinary string list is read as
             // UTF-8 text and converted. Any other object is refused, and the memo keeps its
             // lines.
             if (auto* wide = dynamic_cast<TWideStrings*>(source))
                 memo.SetMemo(wide);
             else if (auto* strings = dynamic_cast<TStrings*>(source))
                 memo.SetText(Utf8ToWide(strings->Text()));
             else
                 throw EInvalidCast("Invalid class typecast");
         }},
        {{"TvrDialogPage", "MODALRESULT"},
         [](TObject* I, const Variant& V) { Self<TvrDialogPage>(I).SetModalResult(V.AsInteger()); }},
        {{"TvrEngineOptions", "DESTROYFORMS"},
         [](TObject* I, const Variant& V) { Self<TvrEngineOptions>(I).DestroyForms = V.AsBoolean(); }},
        {{"TvrReport", "TERMINATED"},
         [](TObject* I, const Variant& V) {
             auto& report = Self<TvrReport>(I);
             report.Terminated = V.AsBoolean();
             // Setting the flag to True also stops the running script. Setting it to False only
             // resets the flag; a script already stopped is not started again.
             if (report.Terminated) report.ReportScript()->Terminate();
         }},
    };
    return setters;
}

} // namespace vrclassrtti

// Declares everything in one pass, and the order matters: AddClass takes the parent by name, so a
// class has to follow its parent. To add a member, declare it here and put its entry into the
// matching table above.
TvrClassFunctions::TvrClassFunctions(TvsScript* Script) : TvsRTTIModule(Script) {
    TvsScript& s = *Script;
    // The three handlers capture this module and are kept by the script with each declaration, so
    // the module must live as long as the script may call them.
    auto method = [this](TObject* i, const TvsClassRef* c, const String& n, TvsMethodHelper* h) {
        return CallMethod(i, c, n, h);
    };
    auto get = [this](TObject* i, const TvsClassRef* c, const String& n) { return GetProp(i, c, n); };
    auto set = [this](TObject* i, const TvsClassRef* c, const String& n, const Variant& v) { SetProp(i, c, n, v); };

    // These are lengths with fractions, hence declared as Extended; the constants that follow are
    // whole numbers.
    for (const auto& [name, value] : std::initializer_list<std::pair<const char*, Extended>>{
             {"fr01cm", fr01cm}, {"fr1cm", fr1cm}, {"fr01in", fr01in}, {"fr1in", fr1in},
             {"fr1CharX", fr1CharX}, {"fr1CharY", fr1CharY}})
        s.AddConst(name, "Extended", Variant(value));
    s.AddConst("clTransparent", "Integer", Variant(static_cast<Integer>(clTransparent)));
    s.AddConst("crHand", "Integer", Variant(crHand));
    s.AddConst("crZoom", "Integer", Variant(crZoom));
    s.AddConst("crFormat", "Integer", Variant(crFormat));

    // The order of the names is their numbering, counted from 0, so smMaxHeight is 2. Values pass
    // between script and report as these numbers: a name added or moved in the C++ enumeration
    // must be added or moved here as well.
    s.AddEnum("TvrStretchMode", "smDontStretch, smActualHeight, smMaxHeight");
    s.AddEnum("TvrShiftMode", "smDontShift, smAlways, smWhenOverlapped");
    s.AddEnum("TvrDuplexMode", "dmNone, dmVertical, dmHorizontal, dmSimplex");
    s.AddEnum("TvrAlign", "baNone, baLeft, baRight, baCenter, baWidth, baBottom");
    s.AddEnum("TvrFrameStyle", "fsSolid, fsDash, fsDot, fsDashDot, fsDashDotDot, fsDouble");
    // For a set each name is a bit of its own, so a script can combine several sides; the order of
    // the names decides which bit each one gets.
    s.AddEnumSet("TvrFrameTypes", "ftLeft, ftRight, ftTop, ftBottom");
    s.AddEnum("TvrHAlign", "haLeft, haRight, haCenter, haBlock");
    s.AddEnum("TvrVAlign", "vaTop, vaBottom, vaCenter");
    s.AddEnumSet("TvrRestrictions", "rfDontModify, rfDontSize, rfDontMove, rfDontDelete");
    s.AddEnum("TvrShapeKind", "skRectangle, skRoundRectangle, skEllipse, skTriangle, skDiamond, skDiagonal1, skDiagonal2");
    // The preview's own buttons in its own order, so a script's mask selects the buttons it names:
    // pbTree is the outline, and the preview has no refresh button.
    s.AddEnumSet("TvrPreviewButtons", "pbPrint, pbLoad, pbSave, pbExport, pbZoom, pbFind, pbTree, pbPageSetup, pbTools, "
                                      "pbEdit, pbNavigator, pbExportQuick, pbNoClose, pbNoFullScreen, pbNoEmail");
    // As 0 it adds no bit: a script that combines pbPrint and pbRefresh gets just pbPrint, and one
    // that names the button still compiles.
    s.AddConst("pbRefresh", "Integer", Variant(0));
    s.AddEnum("TvrZoomMode", "zmDefault, zmWholePage, zmPageWidth, zmManyPages");
    s.AddEnum("TvrPrintPages", "ppAll, ppOdd, ppEven");
    s.AddEnumSet("TvrDMPFontStyles",
                 "fsxBold, fsxItalic, fsxUnderline, fsxSuperScript, fsxSubScript, fsxCondensed, fsxWide, fsx12cpi, fsx15cpi");
    s.AddEnum("TvrRangeBegin", "rbFirst, rbCurrent");
    s.AddEnum("TvrRangeEnd", "reLast, reCurrent, reCount");
    s.AddEnum("TvrFieldType", "fftNumeric, fftString, fftBoolean");
    s.AddEnum("TvrFormatKind", "fkText, fkNumeric, fkDateTime, fkBoolean");

    // TGraphic is not declared here; it has to be known to the script already, which is why the
    // GUI modules are registered before this one.
    s.AddClass(vsClassOf<TJPEGImage>("TJPEGImage"), "TGraphic");
    s.AddClass(vsClassOf<TPNGObject>("TPNGObject"), "TGraphic");
    // Skipped as a whole in a script that does not know TPersistent. AddClass may also return
    // null, so here, as for the other classes with members, these are added only to a class that
    // was really declared.
    if (s.Find("TPersistent"))
        if (TvsClassVariable* c = s.AddClass(vsClassOf<TWideStrings>(), "TPersistent")) {
            c->AddConstructor("constructor Create", method);
            // Each declaration is answered by the entry of the same name in capitals: IndexOf by
            // INDEXOF under TWideStrings. Parameter types and their order must fit what that entry
            // reads.
            for (const char* d :
                 {"function Add(const S: string): Integer",
                  "function AddObject(const S: string; AObject: TObject): Integer", "procedure Clear",
                  "procedure Delete(Index: Integer)", "function IndexOf(const S: string): Integer",
                  "procedure Insert(Index: Integer; const S: string)", "procedure LoadFromFile(const FileName: string)",
                  "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: string)",
                  "procedure SaveToStream(Stream: TStream)"})
                c->AddMethod(d, method);
            // No setter is given, so the count changes only through Add, Insert, Delete and Clear.
            c->AddProperty("Count", "Integer", get);
            // Indexed properties take the method handler, not get and set, and arrive in
            // CallMethod as OBJECTS.GET or OBJECTS.SET.
            c->AddIndexProperty("Objects", "Integer", "TObject", method);
            // As the default property it can be left out in a script: List[0] means
            // List.Strings[0].
            c->AddDefaultProperty("Strings", "Integer", "string", method);
            c->AddProperty("Text", "string", get, set);
        }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrDataSet>(), "TComponent")) {
        for (const char* d : {"procedure Open", "procedure Close", "procedure First", "procedure Next", "procedure Prior",
                              "function Eof: Boolean", "function FieldsCount: Integer",
                              "function HasField(const fName: String): Boolean",
                              "function IsBlobField(const fName: String): Boolean", "function RecordCount: Integer",
                              "procedure GetFieldList(List: TStrings)"})
            c->AddMethod(d, method);
        c->AddProperty("RecNo", "Integer", get);
        // These four are looked up by field name, not by number, and the method table holds only a
        // GET entry for each.
        c->AddIndexProperty("DisplayText", "String", "String", method, true);
        c->AddIndexProperty("DisplayWidth", "String", "Integer", method, true);
        c->AddIndexProperty("FieldType", "String", "TvrFieldType", method, true);
        c->AddIndexProperty("Value", "String", "Variant", method, true);
    }
    // No members are added for the two derived data sets; scripts reach Open, Next, Value and the
    // rest through the parent class.
    s.AddClass(vsClassOf<TvrUserDataSet>(), "TvrDataSet");
    s.AddClass(vsClassOf<TvrCustomDBDataSet>(), "TvrDataSet");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrComponent>(), "TComponent")) {
        for (const char* d : {"procedure Clear", "function FindObject(s: String): TvrComponent",
                              "procedure LoadFromStream(Stream: TStream)",
                              "procedure SaveToStream(Stream: TStream; SaveChildren: Boolean = True)",
                              "procedure SetBounds(ALeft, ATop, AWidth, AHeight: Extended)"})
            c->AddMethod(d, method);
        // Reading hands out a fresh list, so adding to it or deleting from it does not change the
        // component. To move an object, a script assigns its Parent.
        c->AddProperty("Objects", "TList", get);
        c->AddProperty("AllObjects", "TList", get);
        c->AddProperty("Parent", "TvrComponent", get, set);
        c->AddProperty("Page", "TvrPage", get);
        c->AddProperty("AbsLeft", "Extended", get);
        c->AddProperty("AbsTop", "Extended", get);
    }
    // Classes without members of their own are declared all the same: they serve as parents for
    // those below and let a script name the type.
    s.AddClass(vsClassOf<TvrReportComponent>(), "TvrComponent");
    s.AddClass(vsClassOf<TvrDialogComponent>(), "TvrReportComponent");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrDialogControl>(), "TvrReportComponent"))
        c->AddMethod("procedure SetFocus", method);
    s.AddClass(vsClassOf<TvrFrameLine>(), "TPersistent");
    s.AddClass(vsClassOf<TvrFrame>(), "TPersistent");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrView>(), "TvrReportComponent"))
        c->AddProperty("TagStr", "String", get, set);
    s.AddClass(vsClassOf<TvrShapeView>(), "TvrView");
    // Declared once at this level, so memos and lines, which are declared below with this class as
    // an ancestor, have it as well.
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrStretcheable>(), "TvrView"))
        c->AddMethod("function CalcHeight: Extended", method);
    s.AddClass(vsClassOf<TvrHighlight>(), "TPersistent");
    s.AddClass(vsClassOf<TvrFormat>(), "TPersistent");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrCustomMemoView>(), "TvrStretcheable")) {
        c->AddMethod("function CalcWidth: Extended", method);
        c->AddProperty("Text", "String", get, set);
        c->AddProperty("AnsiText", "String", get, set);
        // Reading gives the memo's own list, so a script can change single lines through it;
        // assigning replaces the content and also accepts an ordinary string list.
        c->AddProperty("Lines", "TWideStrings", get, set);
        c->AddProperty("Value", "Variant", get);
    }
    s.AddClass(vsClassOf<TvrMemoView>(), "TvrCustomMemoView");
    s.AddClass(vsClassOf<TvrSysMemoView>(), "TvrCustomMemoView");
    s.AddClass(vsClassOf<TvrDMPMemoView>(), "TvrCustomMemoView");
    s.AddClass(vsClassOf<TvrCustomLineView>(), "TvrStretcheable");
    s.AddClass(vsClassOf<TvrLineView>(), "TvrCustomLineView");
    s.AddClass(vsClassOf<TvrDMPLineView>(), "TvrCustomLineView");
    s.AddClass(vsClassOf<TvrDMPCommand>(), "TvrView");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrPictureView>(), "TvrView"))
        c->AddMethod("procedure LoadFromFile(filename: String)", method);
    s.AddClass(vsClassOf<TvrSubreport>(), "TvrView");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrBand>(), "TvrReportComponent"))
        c->AddProperty("Overflow", "Boolean", get);
    s.AddClass(vsClassOf<TvrDataBand>(), "TvrBand");
    s.AddClass(vsClassOf<TvrHeader>(), "TvrBand");
    s.AddClass(vsClassOf<TvrFooter>(), "TvrBand");
    // The list holds addresses, so vsClassOf has to return a reference to a lasting object and not
    // a temporary. The six bands differ for the script only in name and share the parent declared
    // just above.
    for (const TvsClassRef* data :
         {&vsClassOf<TvrMasterData>(), &vsClassOf<TvrDetailData>(), &vsClassOf<TvrSubdetailData>(),
          &vsClassOf<TvrDataBand4>(), &vsClassOf<TvrDataBand5>(), &vsClassOf<TvrDataBand6>()})
        s.AddClass(*data, "TvrDataBand");
    for (const TvsClassRef* band :
         {&vsClassOf<TvrPageHeader>(), &vsClassOf<TvrPageFooter>(), &vsClassOf<TvrColumnHeader>(),
          &vsClassOf<TvrColumnFooter>(), &vsClassOf<TvrGroupHeader>(), &vsClassOf<TvrGroupFooter>(),
          &vsClassOf<TvrReportTitle>(), &vsClassOf<TvrReportSummary>(), &vsClassOf<TvrChild>(),
          &vsClassOf<TvrOverlay>()})
        s.AddClass(*band, "TvrBand");
    s.AddClass(vsClassOf<TvrPage>(), "TvrComponent");
    s.AddClass(vsClassOf<TvrReportPage>(), "TvrPage");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrDialogPage>(), "TvrPage")) {
        c->AddMethod("function ShowModal: Integer", method);
        c->AddProperty("ModalResult", "Integer", get, set);
    }
    // Derives from TvrReportPage and must stay below it; the dialog and data pages derive from
    // TvrPage directly.
    s.AddClass(vsClassOf<TvrDMPPage>(), "TvrReportPage");
    s.AddClass(vsClassOf<TvrDataPage>(), "TvrPage");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrEngineOptions>(), "TPersistent"))
        c->AddProperty("DestroyForms", "Boolean", get, set);
    s.AddClass(vsClassOf<TvrPrintOptions>(), "TPersistent");
    s.AddClass(vsClassOf<TvrPreviewOptions>(), "TPersistent");
    s.AddClass(vsClassOf<TvrReportOptions>(), "TPersistent");
    s.AddClass(vsClassOf<TvrVariable>(), "TCollectionItem");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrVariables>(), "TCollection")) {
        // Lets a script make a collection of its own; such a collection is adopted by the script
        // and is separate from the variables of the report.
        c->AddConstructor("constructor Create", method);
        c->AddDefaultProperty("Variables", "String", "Variant", method);
    }
    s.AddClass(vsClassOf<TvrStyleItem>(), "TCollectionItem");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrStyles>(), "TCollection")) {
        c->AddConstructor("constructor Create(AReport: TvrReport)", method);
        // Addressed by number here, while Find looks a style up by name.
        c->AddDefaultProperty("Items", "Integer", "TvrStyleItem", method);
        for (const char* d :
             {"function Add: TvrStyleItem", "function Find(const Name: String): TvrStyleItem", "procedure Apply",
              "procedure GetList(List: TStrings)", "procedure LoadFromFile(const FileName: String)",
              "procedure LoadFromStream(Stream: TStream)", "procedure SaveToFile(const FileName: String)",
              "procedure SaveToStream(Stream: TStream)"})
            c->AddMethod(d, method);
    }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrArray>(), "TCollection")) {
        c->AddConstructor("constructor Create", method);
        // The index type is Variant, the only default property here that does not fix whether it
        // is addressed by number or by text.
        c->AddDefaultProperty("Variables", "Variant", "Variant", method);
    }
    s.AddObject("vrGlobalVariables", vrGlobalVariables());
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrReport>(), "TvrComponent")) {
        for (const char* d : {"function Calc(const Expr: String): Variant",
                              "function GetDataset(const Alias: String): TvrDataset",
                              "function LoadFromFile(const FileName: String): Boolean",
                              "procedure SaveToFile(const FileName: String)", "procedure ShowReport"})
            c->AddMethod(d, method);
        c->AddProperty("Terminated", "Boolean", get, set);
        // Neither collection can be replaced by a script, since there is no setter, but their
        // contents can be changed through the object that is returned.
        c->AddProperty("Variables", "TvrVariables", get);
        c->AddProperty("Styles", "TvrStyles", get);
    }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrCustomEngine>(), "TPersistent")) {
        for (const char* d :
             {"procedure AddAnchor(const Text: String)", "procedure NewPage", "procedure NewColumn",
              "procedure ShowBand(Band: TvrBand)", "procedure StopReport", "function FreeSpace: Extended",
              "function GetAnchorPage(const Text: String): Integer"})
            c->AddMethod(d, method);
    }
    s.AddClass(vsClassOf<TvrEngine>(), "TvrCustomEngine");
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TvrCustomOutline>(), "TPersistent")) {
        // Only the text is declared; the position is taken from the engine at the moment of the
        // call, so a script should add the item when the engine has reached the place it is to
        // point to.
        c->AddMethod("procedure AddItem(const Text: String)", method);
        c->AddMethod("procedure LevelRoot", method);
        c->AddMethod("procedure LevelUp", method);
    }
    s.AddClass(vsClassOf<TvrOutline>(), "TvrCustomOutline");

    // Functions added to the script itself reach CallMethod without a class, and the empty class
    // name in the table answers them. The last argument is the category a function is listed
    // under.
    s.AddMethod("function DayOf(Date: TDateTime): Integer", method, "ctDate");
    s.AddMethod("function MonthOf(Date: TDateTime): Integer", method, "ctDate");
    s.AddMethod("function YearOf(Date: TDateTime): Integer", method, "ctDate");
    s.AddMethod("function IIF(Expr: Boolean; TrueValue, FalseValue: Variant): Variant", method, "ctOther");
    // Four declarations that differ in name only; the first reads SUM(Expr, Band = 0, Flags = 0),
    // so a script may pass the expression alone.
    for (const char* fn : {"SUM", "AVG", "MIN", "MAX"})
        s.AddMethod("function " + String(fn) + "(Expr: Variant; Band: Variant = 0; Flags: Integer = 0): Variant", method,
                    "ctAggregate");
    // Kept out of the loop because it counts and takes no expression: its first parameter is the
    // band.
    s.AddMethod("function COUNT(Band: Variant = 0; Flags: Integer = 0): Variant", method, "ctAggregate");
}

Variant TvrClassFunctions::CallMethod(TObject* Instance, const TvsClassRef* ClassType, const String& M,
                                      TvsMethodHelper* Caller) {
    const auto& methods = vrclassrtti::Methods();
    // The search is for this exact class and does not climb to its parents, so an inherited method
    // is found only when ClassType is the class that declared it. An entry must therefore stand
    // under the class its declaration was added to.
    const auto it = methods.find({ClassType ? ClassType->Name() : String(), M});
    // A name without an entry gives 0 and no error, so a misspelt key in the table shows up only
    // as a wrong result in a script.
    if (it == methods.end()) return Variant(0);
    // The instance may be null here, as it is for free functions; an entry that needs one refuses
    // null through Self.
    return it->second(Script(), Instance, Caller);
}

Variant TvrClassFunctions::GetProp(TObject* Instance, const TvsClassRef* ClassType, const String& P) {
    const auto& getters = vrclassrtti::Getters();
    // Unlike a method, a property always belongs to a class, so ClassType must not be null here or
    // in SetProp.
    const auto it = getters.find({ClassType->Name(), P});
    // Reading a property of nil gives 0, where a method called on nil raises an error through
    // Self.
    if (it == getters.end() || !Instance) return Variant(0);
    return it->second(Script(), Instance);
}

void TvrClassFunctions::SetProp(TObject* Instance, const TvsClassRef* ClassType, const String& P, const Variant& V) {
    const auto& setters = vrclassrtti::Setters();
    const auto it = setters.find({ClassType->Name(), P});
    // An assignment to a property without a setter, or on a null instance, is passed over
    // silently. Errors raised by the setter itself, such as a refused parent, go on to the script.
    if (it != setters.end() && Instance) it->second(Instance, V);
}

namespace {

// Registering and unregistering both walk this one table, so a module added here takes part in
// both.
const TvsRTTIModuleClass ReportModules[] = {&vsModuleClass<TvrClassFunctions>, &vsModuleClass<TvsChartFunctions>,
                                            &vsModuleClass<TvrChartFunctions>,
                                            &vsModuleClass<TvrCheckBoxFunctions>};

} // namespace

void vrRegisterScriptModules() {
    std::vector<TvsRTTIModuleClass>* list = RTTIModuleClassList();
    // Without a module list there is nothing to register in, and the GUI bindings are left alone
    // too.
    if (!list) return;
    // The report classes derive from the graphics and form classes of those bindings.
    vsRegisterGuiModules();
    // Looks at the list anew for each module, since registering makes it grow. A module already
    // present is skipped, so calling this function twice does not declare the classes twice.
    for (TvsRTTIModuleClass m : ReportModules)
        if (std::find(list->begin(), list->end(), m) == list->end()) RegisterRTTIModule(m);
}

// Takes out only the modules of the table above; the GUI modules that registering brought in stay
// registered, as other scripts may use them.
void vrUnregisterScriptModules() {
    for (TvsRTTIModuleClass m : ReportModules)
        UnregisterRTTIModule(m);
}
