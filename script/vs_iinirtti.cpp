/*
 * Makes ini files usable from scripts. The module constructor declares three classes whose methods
 * share one callback, CallMethod, which picks a table of operations by class name and runs the
 * entry found under the upper-case method name. The entries unpack the script's arguments by
 * position and call the ini object, or one of the free vs functions, which host code can call
 * directly as well. Objects made by a script's Create go through CreateIni and are handed to the
 * script for freeing.
 */
#include "script/vs_iinirtti.h"

#include "rtl/FileUtils.h"
#include "rtl/Format.h"
#include "rtl/IniFiles.h"
#include "rtl/StrUtils.h"
#include "rtl/Streams.h"
#include "rtl/StringList.h"
#include "script/vs_iclassesrtti.h"
#include "script/vs_iconst.h"

#include <map>

// Three lines become Items0, Items1, Items2 and Count=3. Without isClear, older keys stay in the
// section: writing one line over those three leaves Items1 and Items2 behind, but Count=1 keeps
// vsReadIniStrings from returning them.
void vsWriteIniStrings(TCustomIniFile& ini, const String& section, const TStrings& value, bool isClear) {
    if (isClear) ini.EraseSection(section);
    for (Integer i = 0; i < value.Count(); ++i)
        ini.WriteString(section, "Items" + IntToStr(i), value.Strings(i));
    ini.WriteInteger(section, "Count", value.Count());
}

void vsReadIniStrings(TCustomIniFile& ini, const String& section, TStrings& value, bool isClear) {
    Integer count = ini.ReadInteger(section, "Count", 0);
    // A damaged count reads no more lines than the section has keys.
    TStringList keys;
    ini.ReadSection(section, keys);
    // The limit counts the Count key too, so three stored lines give four keys. A Count of 1000
    // there is cut to 4, and the fourth read, Items3, finds no key and adds the empty default. A
    // negative Count passes through min and adds nothing.
    count = std::min(count, keys.Count());
    if (isClear) value.Clear();
    for (Integer i = 0; i < count; ++i)
        value.Add(ini.ReadString(section, "Items" + IntToStr(i), String()));
}

// The lines come back as "key=value", so the bare values need a second step: Names(i) takes the
// key of a line and Values looks the text up by that key. Working on a local list lets strings be
// cleared just before it is refilled.
void vsReadIniSectionValuesEx(TCustomIniFile& ini, const String& section, TStrings& strings) {
    TStringList lines;
    ini.ReadSectionValues(section, lines);
    strings.Clear();
    for (Integer i = 0; i < lines.Count(); ++i)
        strings.Add(lines.Values(lines.Names(i)));
}

// A TIniFile is copied from its file on disk, a TMemIniFile from memory, which includes changes
// not yet written to its file. For another kind of ini object nothing is written to the stream.
void vsSaveIniFileToStream(TCustomIniFile& ini, TStream& stream) {
    TStringList lines;
    if (dynamic_cast<TIniFile*>(&ini)) {
        // Sharing is not denied, so the file can be read while something else has it open.
        TFileStream file(ini.FileName(), fmOpenRead | fmShareDenyNone);
        lines.LoadFromStream(file);
    } else if (auto* mem = dynamic_cast<TMemIniFile*>(&ini)) {
        mem->GetStrings(lines);
    } else {
        return;
    }
    lines.SaveToStream(stream);
}

void vsLoadIniFileFromStream(TCustomIniFile& ini, TStream& stream) {
    TStringList lines;
    // The stream is read completely before the ini object is touched, so a failing read leaves the
    // old contents in place.
    lines.LoadFromStream(stream);
    if (dynamic_cast<TIniFile*>(&ini)) {
        // The file is replaced whole, never left half written.
        if (!SaveFileAtomic(ini.FileName(), lines.Text()))
            throw EFCreateError("Cannot create file \"" + ini.FileName() + "\"");
    } else if (auto* mem = dynamic_cast<TMemIniFile*>(&ini)) {
        // Replaces the contents in memory; the file on disk is not written here.
        mem->SetStrings(lines);
    }
}

namespace {

// Arguments are converted rather than checked, so a script may pass a number where a section or
// key name is expected: 5 becomes "5".
String IniStr(TvsMethodHelper* C, Integer I) {
    return VarToStr(C->GetParamValue(I));
}

// A null Instance fails the cast as well and raises the same error, so the operations can rely on
// a real ini object.
TCustomIniFile& Ini(TObject* Instance) {
    auto* ini = dynamic_cast<TCustomIniFile*>(Instance);
    if (!ini) throw EInvalidCast("Invalid class typecast");
    return *ini;
}

using TIniCall = Variant (*)(TvsScript* Script, TCustomIniFile& Ini, TvsMethodHelper* C);

// The operations TIniFile and TMemIniFile both register, by upper-case name.
const std::map<String, TIniCall>& SharedCalls() {
    // Keys must be in upper case, because CallMethod looks them up exactly as it receives the
    // name. Argument numbers follow the declarations in the constructor below: for WriteString, 0
    // is the section, 1 the key and 2 the value. Entries for procedures return 0 just to satisfy
    // the common signature.
    static const std::map<String, TIniCall> calls{
        {"WRITESTRING",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteString(IniStr(C, 0), IniStr(C, 1), IniStr(C, 2));
             return Variant(0);
         }},
        {"READSTRING",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(I.ReadString(IniStr(C, 0), IniStr(C, 1), IniStr(C, 2)));
         }},
        {"READSECTIONVALUESEX",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             vsReadIniSectionValuesEx(I, IniStr(C, 0), vsNeedObjectAs<TStrings>(C, 1, "ReadSectionValuesEx", "Strings"));
             return Variant(0);
         }},
        {"DELETEKEY",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.DeleteKey(IniStr(C, 0), IniStr(C, 1));
             return Variant(0);
         }},
        {"READSECTION",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.ReadSection(IniStr(C, 0), vsNeedObjectAs<TStrings>(C, 1, "ReadSection", "Strings"));
             return Variant(0);
         }},
        {"READSECTIONS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.ReadSections(vsNeedObjectAs<TStrings>(C, 0, "ReadSections", "Strings"));
             return Variant(0);
         }},
        {"READSECTIONVALUES",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.ReadSectionValues(IniStr(C, 0), vsNeedObjectAs<TStrings>(C, 1, "ReadSectionValues", "Strings"));
             return Variant(0);
         }},
        {"ERASESECTION",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.EraseSection(IniStr(C, 0));
             return Variant(0);
         }},
        {"SAVEINIFILETOSTREAM",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             vsSaveIniFileToStream(I, vsNeedObjectAs<TStream>(C, 0, "SaveIniFileToStream", "oStream"));
             return Variant(0);
         }},
        {"LOADINIFILEFROMSTREAM",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             vsLoadIniFileFromStream(I, vsNeedObjectAs<TStream>(C, 0, "LoadIniFileFromStream", "oStream"));
             return Variant(0);
         }},
    };
    return calls;
}

const std::map<String, TIniCall>& CustomCalls() {
    // These operations are declared on TCustomIniFile, so they have to work through the base class
    // alone, without knowing whether a file or a copy in memory is behind it.
    static const std::map<String, TIniCall> calls{
        {"READINTEGER",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(I.ReadInteger(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsInteger()));
         }},
        {"WRITEINTEGER",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteInteger(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsInteger());
             return Variant(0);
         }},
        {"READBOOL",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(I.ReadBool(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsBoolean()));
         }},
        {"WRITEBOOL",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteBool(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsBoolean());
             return Variant(0);
         }},
        {"READDATE",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             // Dates and times travel as doubles, with days in the whole part and the time of day
             // in the fraction, so 0.25 is 06:00. VarFromDateTime marks the result as a date; a
             // plain Variant of the double would reach the script as a number.
             return VarFromDateTime(I.ReadDate(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble()));
         }},
        {"WRITEDATE",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteDate(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble());
             return Variant(0);
         }},
        {"READDATETIME",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return VarFromDateTime(I.ReadDateTime(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble()));
         }},
        {"WRITEDATETIME",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteDateTime(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble());
             return Variant(0);
         }},
        {"READFLOAT",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(I.ReadFloat(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble()));
         }},
        {"WRITEFLOAT",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteFloat(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble());
             return Variant(0);
         }},
        {"READTIME",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return VarFromDateTime(I.ReadTime(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble()));
         }},
        {"WRITETIME",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteTime(IniStr(C, 0), IniStr(C, 1), C->GetParamValue(2).AsDouble());
             return Variant(0);
         }},
        {"READBINARYSTREAM",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(
                 I.ReadBinaryStream(IniStr(C, 0), IniStr(C, 1), vsNeedObjectAs<TStream>(C, 2, "ReadBinaryStream", "Value")));
         }},
        {"WRITEBINARYSTREAM",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             I.WriteBinaryStream(IniStr(C, 0), IniStr(C, 1), vsNeedObjectAs<TStream>(C, 2, "WriteBinaryStream", "Value"));
             return Variant(0);
         }},
        {"SECTIONEXISTS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) { return Variant(I.SectionExists(IniStr(C, 0))); }},
        {"VALUEEXISTS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             return Variant(I.ValueExists(IniStr(C, 0), IniStr(C, 1)));
         }},
        {"WRITETSTRINGS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             vsWriteIniStrings(I, IniStr(C, 0), vsNeedObjectAs<TStrings>(C, 1, "WriteTStrings", "Value"),
                               C->GetParamValue(2).AsBoolean());
             return Variant(0);
         }},
        {"READTSTRINGS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             // The lines are delivered through the Value argument. Argument 2 is IsClear, which
             // the declaration defaults to True, so a script that omits it gets the list replaced
             // rather than extended.
             vsReadIniStrings(I, IniStr(C, 0), vsNeedObjectAs<TStrings>(C, 1, "ReadTStrings", "Value"),
                              C->GetParamValue(2).AsBoolean());
             // The script declaration promises a String, so a string is returned even though it
             // carries no data.
             return Variant(String());
         }},
    };
    return calls;
}

const std::map<String, TIniCall>& MemCalls() {
    static const std::map<String, TIniCall> calls{
        {"CLEAR",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper*) {
             // The static_cast in this table is valid because CallMethod checks the instance with
             // dynamic_cast<TMemIniFile*> before it looks here. Calling an entry by another route
             // would need the same check.
             static_cast<TMemIniFile&>(I).Clear();
             return Variant(0);
         }},
        {"GETSTRINGS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             static_cast<TMemIniFile&>(I).GetStrings(vsNeedObjectAs<TStrings>(C, 0, "GetStrings", "List"));
             return Variant(0);
         }},
        {"SETSTRINGS",
         [](TvsScript*, TCustomIniFile& I, TvsMethodHelper* C) {
             static_cast<TMemIniFile&>(I).SetStrings(vsNeedObjectAs<TStrings>(C, 0, "SetStrings", "List"));
             return Variant(0);
         }},
    };
    return calls;
}

// The constructor: an object of the class named in the call, for the file; the script owns it.
Variant CreateIni(TvsScript* Script, TObject* Instance, TvsMethodHelper* C) {
    // A null target means that Create was called on an existing object and not on a class; that
    // object is then returned unchanged and the file name is ignored.
    const TvsClassRef* target = vsClassToConstruct(Instance);
    if (!target) return vsObjectToVariant(Instance);
    TCustomIniFile* made = nullptr;
    // The class comes from the call and not from the class that declared the constructor, so one
    // Create can serve both concrete types. TCustomIniFile itself falls through to the error.
    if (SameText(target->Name(), "TMemIniFile"))
        made = new TMemIniFile(IniStr(C, 0));
    else if (SameText(target->Name(), "TIniFile"))
        made = new TIniFile(IniStr(C, 0));
    else
        throw EvsScriptError("Cannot create an instance of " + target->Name());
    // Adoption files the object with the outermost script, so it outlives the procedure that
    // created it and is freed with the adopted objects of that script.
    Script->AdoptObject(made);
    return vsObjectToVariant(made);
}

} // namespace

TvsIniFunctions::TvsIniFunctions(TvsScript* Script) : TvsRTTIModule(Script) {
    TvsScript& s = *Script;
    // Both callbacks capture this, so the module must exist for as long as the declared methods
    // can be called. TvsScript::Clear keeps the modules together with their items, and RemoveRTTI
    // drops them together.
    auto method = [this](TObject* i, const TvsClassRef* c, const String& n, TvsMethodHelper* h) {
        return CallMethod(i, c, n, h);
    };
    auto get = [this](TObject* i, const TvsClassRef* c, const String& n) { return GetProp(i, c, n); };
    // Declared on TMemIniFile and on TIniFile separately, not on their common ancestor. A name
    // added here needs an entry in SharedCalls, otherwise the call quietly returns 0.
    const char* const shared[] = {
        "procedure WriteString(const Section, Ident, Value: String)",
        "function ReadString(const Section, Ident, Default: String): String;",
        "procedure ReadSectionValuesEx(const Section: String; Strings: TStrings)",
        "procedure DeleteKey(const Section, Ident: String)",
        "procedure ReadSection(const Section: String; Strings: TStrings)",
        "procedure ReadSections(Strings: TStrings)",
        "procedure ReadSectionValues(const Section: String; Strings: TStrings)",
        "procedure EraseSection(const Section: String)"};

    // AddClass returns null when the name is already taken, and the block is then skipped, so an
    // earlier registration wins. The ancestor is registered before its two descendants because
    // AddClass looks it up to inherit its default property.
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TCustomIniFile>("TCustomIniFile"), "TObject")) {
        c->AddConstructor("constructor Create(const FileName: String)", method);
        // The order of parameters in these texts fixes the argument numbers used in CustomCalls,
        // so a change here must be matched there.
        for (const char* d :
             {"function ReadInteger(const Section, Ident: String; Default: LongInt): LongInt",
              "procedure WriteInteger(const Section, Ident: String; Value: LongInt)",
              "function ReadBool(const Section, Ident: String; Default: Boolean): Boolean",
              "procedure WriteBool(const Section, Ident: String; Value: Boolean)",
              "function ReadDate(const Section, Name: String; Default: TDateTime): TDateTime",
              "procedure WriteDate(const Section, Name: String; Value: TDateTime)",
              "function ReadDateTime(const Section, Name: String; Default: TDateTime): TDateTime",
              "procedure WriteDateTime(const Section, Name: String; Value: TDateTime)",
              "function ReadFloat(const Section, Name: String; Default: Double): Double",
              "procedure WriteFloat(const Section, Name: String; Value: Double)",
              "function ReadTime(const Section, Name: String; Default: TDateTime): TDateTime",
              "procedure WriteTime(const Section, Name: String; Value: TDateTime);",
              "function ReadBinaryStream(const Section, Name: String; Value: TStream): Integer",
              "procedure WriteBinaryStream(const Section, Name: String; Value: TStream)",
              "function SectionExists(const Section: String): Boolean",
              "function ValueExists(const Section, Ident: String): Boolean",
              "procedure WriteTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True)",
              "function ReadTStrings(const Section :String; Value :TStrings; IsClear :Boolean = True): String;"})
            c->AddMethod(d, method);
        c->AddProperty("FileName", "String", get);
    }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TMemIniFile>("TMemIniFile"), "TCustomIniFile")) {
        c->AddConstructor("constructor Create(const FileName: String)", method);
        for (const char* d : shared)
            c->AddMethod(d, method);
        for (const char* d : {"procedure Clear", "procedure GetStrings(List: TStrings)",
                              "procedure SetStrings(List: TStrings)",
                              "procedure SaveIniFileToStream(oStream: TStream)",
                              "procedure LoadIniFileFromStream(oStream: TStream)"})
            c->AddMethod(d, method);
    }
    if (TvsClassVariable* c = s.AddClass(vsClassOf<TIniFile>("TIniFile"), "TCustomIniFile")) {
        // No constructor is declared for this class. Create has to come from TCustomIniFile, which
        // is why CreateIni looks at the class being constructed.
        for (const char* d : shared)
            c->AddMethod(d, method);
        for (const char* d :
             {"procedure SaveIniFileToStream(oStream: TStream)", "procedure LoadIniFileFromStream(oStream: TStream)"})
            c->AddMethod(d, method);
    }
}

Variant TvsIniFunctions::CallMethod(TObject* Instance, const TvsClassRef* ClassType, const String& M,
                                    TvsMethodHelper* C) {
    // ClassType decides which table is searched, not the real type of Instance. ReadInteger is
    // thus found under TCustomIniFile only, even if the object is a TMemIniFile.
    const String& cls = ClassType->Name();
    // Handled before the tables because Instance may be a placeholder for a class and not an ini
    // object yet; Ini would reject it.
    if (M == "CREATE" && (cls == "TCustomIniFile" || cls == "TMemIniFile")) return CreateIni(FScript, Instance, C);
    // Two slots are enough: TMemIniFile uses the shared operations plus its own, the other classes
    // use one table, and an empty slot is skipped.
    const std::map<String, TIniCall>* tables[2] = {nullptr, nullptr};
    if (cls == "TCustomIniFile")
        tables[0] = &CustomCalls();
    else if (cls == "TMemIniFile") {
        tables[0] = &SharedCalls();
        tables[1] = &MemCalls();
        if (!dynamic_cast<TMemIniFile*>(Instance)) throw EInvalidCast("Invalid class typecast");
    } else if (cls == "TIniFile")
        tables[0] = &SharedCalls();
    for (const auto* table : tables) {
        if (!table) continue;
        const auto it = table->find(M);
        // Ini checks the instance only after a name has matched, so an unknown method on a wrong
        // object gives 0 instead of a cast error, except for TMemIniFile, which is checked above.
        if (it != table->end()) return it->second(FScript, Ini(Instance), C);
    }
    return Variant(0);
}

Variant TvsIniFunctions::GetProp(TObject* Instance, const TvsClassRef* ClassType, const String& P) {
    // FileName is declared on TCustomIniFile alone, so only that class name is answered. Without
    // an instance the result is 0 and no cast is tried.
    if (Instance && ClassType->Name() == "TCustomIniFile" && P == "FILENAME") return Variant(Ini(Instance).FileName());
    return Variant(0);
}
