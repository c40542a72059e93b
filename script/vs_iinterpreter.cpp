/*
 * Holds the script object: a name-sorted list of items, the compiled program, and the calls that
 * compile, run, stop and evaluate it. Host code registers types, classes, methods and variables,
 * sets the source lines, then calls Compile, which parses and builds the statements, and Execute
 * or CallFunction, which run them. Each procedure has a local script whose ParentScript leads
 * outward, so name lookup, adopted objects and run errors travel along that chain. Classes are
 * described by shared references that live for the process, and objects appear in script values as
 * integer handles.
 */
#include "script/vs_iinterpreter.h"

#include "classes/Collection.h"
#include "classes/ObjectHandles.h"
#include "rtl/Format.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StrUtils.h"
#include "script/vs_iclassesrtti.h"
#include "script/vs_iinirtti.h"
#include "script/vs_iilparser.h"
#include "script/vs_iinterpreter_build.h"
#include "script/vs_iinterpreter_call.h"
#include "script/vs_iinterpreter_prog.h"
#include "script/vs_iinterpreter_strings.h"
#include "script/vs_iinterpreter_sys.h"
#include "script/vs_istack.h"
#include "script/vs_itools_script.h"
#include "script/vs_ivalue.h"
#include "script/vs_xml.h"

#include <algorithm>
#include <mutex>
#include <pthread.h>

String SStackOverflow = "Stack overflow";

// --- class references ------------------------------------------------------------------------------

TObject* TvsClassRef::CreateInstance(TComponent* Owner) const {
    TObject* obj = FCreate ? FCreate(*this, Owner) : nullptr;
    if (!obj) throw EvsScriptError(Format(SCannotCreate, {FName}));
    return obj;
}

// One reference is kept per class description, found by its address. The references sit behind
// unique_ptr and are not removed, so the returned reference stays valid while the map grows; the
// lock lets several threads ask at once.
const TvsClassRef& vsClassOfInfo(const meta::TClassInfo& Info) {
    static std::mutex lock;
    static std::map<const meta::TClassInfo*, std::unique_ptr<TvsClassRef>> refs;
    std::lock_guard guard(lock);
    auto& ref = refs[&Info];
    if (!ref)
        ref = std::make_unique<TvsClassRef>(
            Info.Name(), &Info,
            [](const TObject& Obj, const TvsClassRef& Self) { return meta::ClassInfoOf(Obj).InheritsFrom(*Self.Meta()); },
            Info.CanCreate() ? +[](const TvsClassRef& Self, TComponent* Owner) -> TObject* {
                // Component classes receive the owner, which then frees them. A plain instance is
                // released to the caller, who must free it or have a script adopt it. Other kinds
                // return null, which CreateInstance turns into an error.
                const meta::TClassInfo& cls = *Self.Meta();
                if (cls.IsComponentClass()) return cls.CreateComponent(Owner);
                if (cls.CreateKind() == meta::TCreateKind::Plain) return cls.CreateInstance().release();
                return nullptr;
            }
                             : nullptr);
    return *ref;
}

// An object may report a class name that differs from its compiled class, as a form with a
// run-time class name does. Such a name gets its own reference, keyed in upper case, which
// recognises objects by that name alone and has no factory, so CreateInstance on it fails.
const TvsClassRef& vsClassOfObject(const TObject& Obj) {
    const meta::TClassInfo& info = meta::ClassInfoOf(Obj);
    const String name = Obj.ClassName();
    if (SameText(info.Name(), name)) return vsClassOfInfo(info);
    static std::mutex lock;
    static std::map<String, std::unique_ptr<TvsClassRef>> refs;
    std::lock_guard guard(lock);
    auto& ref = refs[UpperCase(name)];
    if (!ref)
        ref = std::make_unique<TvsClassRef>(
            name, &info,
            [](const TObject& O, const TvsClassRef& Self) { return SameText(O.ClassName(), Self.Name()); },
            nullptr);
    return *ref;
}

Variant vsObjectToVariant(TObject* Obj) {
    return Variant(ObjectToHandle(Obj));
}

// The reverse of vsObjectToVariant. Empty and null mean no object, and numeric types are read as a
// handle. Strings, arrays and dispatch values are refused first, because converting text such as
// "12" to a number would turn it into a handle.
TObject* vsVariantToObject(const Variant& V) {
    switch (V.VType()) {
    case varEmpty:
    case varNull:
        return nullptr;
    case varInteger:
        return HandleToObject(V.AsInteger());
    default:
        if (VarIsStr(V) || VarIsArray(V) || V.VType() == varDispatch)
            throw EInvalidCast("Invalid class typecast");
        return HandleToObject(V.AsInteger());
    }
}

// Tells a constructor how it was called: a TvsNewInstance stands for a class whose object is still
// to be made, while a real object or null gives null here.
const TvsClassRef* vsClassToConstruct(TObject* Instance) {
    auto* stand = dynamic_cast<TvsNewInstance*>(Instance);
    return stand ? stand->ClassRef() : nullptr;
}

// --- module list -----------------------------------------------------------------------------------

namespace {

// A plain bool needs no destruction, so it can still be read at process exit after the list itself
// is gone.
bool gModuleListDone = false;

struct TModuleList {
    std::vector<TvsRTTIModuleClass> Classes{&vsModuleClass<TvsSysFunctions>,
                                            &vsModuleClass<TvsClassesFunctions>,
                                            &vsModuleClass<TvsIniFunctions>};
    ~TModuleList() { gModuleListDone = true; }
};

// The list is created on first use, so modules can register during static initialisation, whatever
// the order of the translation units. The built-in classes are in place before the first
// registration is appended.
TModuleList& ModuleList() {
    static TModuleList list;
    return list;
}

} // namespace

// Null means the list has already been destroyed at exit; callers must check, as the register and
// unregister functions do.
std::vector<TvsRTTIModuleClass>* RTTIModuleClassList() {
    if (gModuleListDone) return nullptr;
    return &ModuleList().Classes;
}

void RegisterRTTIModule(TvsRTTIModuleClass ModuleClass) {
    if (auto* list = RTTIModuleClassList()) list->push_back(ModuleClass);
}

void UnregisterRTTIModule(TvsRTTIModuleClass ModuleClass) {
    // Removes all equal entries, so a module registered twice is gone after one call. Scripts that
    // already ran AddRTTI keep their modules.
    if (auto* list = RTTIModuleClassList()) std::erase(*list, ModuleClass);
}

// --- TvsProcVariable -------------------------------------------------------------------------------

// --- the stack guard -------------------------------------------------------------------------------

namespace {

// The floor of the calling thread's stack: its low end plus a margin for what runs between two
// checks (host functions, the unwinding of the error) of a quarter of the stack, at least 64 KB
// and at most 1 MB.
std::uintptr_t MeasureStackFloor(std::uintptr_t Frame) {
    // The stack grows downward, so low is the end that must not be reached.
    std::size_t size = 0;
    void* low = nullptr;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        if (pthread_attr_getstack(&attr, &low, &size) != 0) low = nullptr;
        pthread_attr_destroy(&attr);
    }
    const auto base = reinterpret_cast<std::uintptr_t>(low);
    // The frame can lie outside the reported range when the code runs on a stack other than the
    // thread's own; the measured bounds would then be meaningless.
    if (!low || size == 0 || Frame < base || Frame - base > size) {
        // Unknown bounds: allow 512 KB below the first frame seen.
        return Frame - 512 * 1024;
    }
    // An 8 MB stack gives 2 MB, cut to 1 MB; a 2 MB stack gives 512 KB; a 128 KB stack gives 32
    // KB, raised to 64 KB.
    const std::size_t margin = std::clamp<std::size_t>(size / 4, 64 * 1024, 1024 * 1024);
    return base + margin;
}

} // namespace

void vsdetail::StackExhausted(std::uintptr_t Frame) {
    // All ones marks a floor that has not been measured, and every real frame address compares
    // below it. The first check therefore arrives here with plenty of stack left: the floor is
    // measured once and the call returns if the frame is above it. Later arrivals go straight to
    // the error.
    if (tStackFloor == ~std::uintptr_t(0)) {
        tStackFloor = MeasureStackFloor(Frame);
        if (Frame >= tStackFloor) return;
    }
    throw EvsScriptError(SStackOverflow);
}

TvsProcVariable::TvsProcVariable(const String& Name, TvsVarType Typ, const String& TypeName,
                                 TvsScript* Parent, bool IsFunction)
    : TvsCustomVariable(Name, Typ, TypeName, TvsItemKind::ikProc), FIsFunction(IsFunction),
      FLocalScript(std::make_unique<TvsScript>(nullptr)) {
    // The parent link lets the body see outer names, and the syntax settings are copied so that
    // nested code is treated like the code around it. These are copies: changing the parent later
    // does not reach procedures already created.
    FReadOnly = true;
    FLocalScript->ParentScript = Parent;
    FLocalScript->SyntaxType = Parent ? Parent->SyntaxType : String("PascalScript");
    FLocalScript->DeferUnknownMembers = Parent && Parent->DeferUnknownMembers;
    FLocalScript->ExtendedIdentifiers = Parent && Parent->ExtendedIdentifiers;
    if (IsFunction) {
        // Result is an ordinary item of the local script, so the body assigns it by name; FRefItem
        // keeps direct access for reading it after the run.
        TvsVariable* result = Typ == fvtString || Typ == fvtChar
                                  ? new TvsStringVariable("Result", Typ, TypeName)
                                  : new TvsVariable("Result", Typ, TypeName);
        FRefItem = result;
        FLocalScript->Add("Result", result);
    }
}

TvsProcVariable::~TvsProcVariable() {
    // The script's destructor deletes the items it holds. The parameters belong to this
    // procedure's own list, so they are taken out first to avoid a second delete; Result and the
    // other locals go with the local script.
    for (Integer i = 0; i < Count(); ++i)
        FLocalScript->Remove(Item(i));
    FLocalScript.reset();
}

void TvsProcVariable::CollectLocals() {
    // Items the local script gained (a path resolved while the procedure runs may add one) go to
    // the end, so frames saved before keep their order.
    TvsScript& local = *FLocalScript;
    for (Integer i = 0; i < local.Count(); ++i) {
        auto* item = dynamic_cast<TvsCustomVariable*>(local.Items(i));
        if (!item) continue;
        switch (item->Kind()) {
        case TvsItemKind::ikVariable:
        case TvsItemKind::ikStringVariable:
        case TvsItemKind::ikArrayVariable:
        case TvsItemKind::ikParam:
            // The search makes repeated calls harmless: known locals keep their positions and only
            // new ones are appended.
            if (std::find(FLocals.begin(), FLocals.end(), item) == FLocals.end()) FLocals.push_back(item);
            break;
        default:
            break;
        }
    }
    FHasVarParams = false;
    for (Integer i = 0; i < Count(); ++i)
        FHasVarParams = FHasVarParams || Param(i)->IsVar();
    // Remembers the state that was collected, so a differing Generation() shows that the local
    // script has gained or lost items since.
    FLocalsGeneration = local.Generation();
}

Variant TvsProcVariable::FetchValue() {
    // A recursive script function comes through here for each level, so the check turns endless
    // recursion into a script error instead of a crash of the process.
    vsCheckStack();
    Run();
    if (FIsFunction && FRefItem) return FRefItem->FetchValue();
    return Null();
}

// Takes the same route as FetchValue but hands the result over as a TvsValue, without a Variant in
// between.
TvsValue TvsProcVariable::FetchCompact() {
    vsCheckStack();
    Run();
    if (FIsFunction && FRefItem) return FRefItem->FetchCompact();
    return TvsValue::OfNull();
}

// --- TvsRunLineHook ----------------------------------------------------------------------------------

void TvsRunLineHook::Set(TvsRunLineEvent handler) {
    const bool wasSet = static_cast<bool>(FHandler);
    if (handler)
        FHandler = std::make_shared<const TvsRunLineEvent>(std::move(handler));
    else
        FHandler.reset();
    const bool isSet = static_cast<bool>(FHandler);
    // The count changes only when the hook goes from empty to set or back. Replacing one handler
    // with another leaves it alone, so setting A, then B, then nothing gives +1, 0, -1. Relaxed
    // order is enough for a number that orders no other data.
    if (isSet != wasSet) FSetCount.fetch_add(isSet ? 1 : -1, std::memory_order_relaxed);
}

// --- TvsScript -------------------------------------------------------------------------------------

TvsScript::TvsScript(TComponent* AOwner)
    : TComponent(AOwner), FRootStatement(std::make_unique<TvsStatement>(this, String(), String())) {
    FIncludeFolders.Add(String());
}

TvsScript::~TvsScript() {
    // The program first: its statements refer to the items.
    FRootStatement->Clear();
    std::vector<TEntry> items;
    // The list is emptied before the items are deleted, so a destructor that comes back to this
    // script finds no half-deleted entries.
    items.swap(FItems);
    for (TEntry& e : items)
        delete e.Item;
    // Adopted objects go last, once the statements and variables that may hold their handles are
    // gone.
    FreeAdoptedObjects();
}

TvsScript* TvsScript::RootScript() {
    TvsScript* s = this;
    while (s->ParentScript)
        s = s->ParentScript;
    return s;
}

// Binary search without regard to case for the first entry not below Name. With Alpha, Count,
// Index and "count": mid 1 is equal, so hi becomes 1; mid 0 is lower, so lo becomes 1, the result.
// FItems must stay sorted by this same comparison.
size_t TvsScript::LowerBound(const String& Name) const {
    size_t lo = 0, hi = FItems.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (AnsiCompareText(FItems[mid].Name, Name) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TvsScript::Add(const String& Name, TObject* Item) {
    if (auto* v = dynamic_cast<TvsCustomVariable*>(Item)) v->SetOwnerMarker(OwnerMarker);
    // Inserting at the lower bound puts a new item in front of older ones of equal name, so the
    // latest one is what FindLocal returns. The script takes ownership of Item.
    FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(LowerBound(Name)), TEntry{Name, Item});
    // The counter changes with the item list, so code that cached something about the list can
    // notice.
    ++FGeneration;
}

TvsCustomVariable* TvsScript::FindLocal(const String& Name) const {
    const size_t i = LowerBound(Name);
    if (i < FItems.size() && AnsiCompareText(FItems[i].Name, Name) == 0)
        return dynamic_cast<TvsCustomVariable*>(FItems[i].Item);
    // An item that is not a variable, such as a module, is reported as not found.
    return nullptr;
}

// The innermost script wins, so a local variable hides a global of the same name.
TvsCustomVariable* TvsScript::Find(const String& Name) const {
    for (const TvsScript* s = this; s; s = s->ParentScript)
        if (TvsCustomVariable* v = s->FindLocal(Name)) return v;
    return nullptr;
}

TvsClassVariable* TvsScript::LookupClass(const String& Name) const {
    TvsCustomVariable* v = Find(Name);
    return v && v->Kind() == TvsItemKind::ikClass ? static_cast<TvsClassVariable*>(v) : nullptr;
}

// Only detaches the item; deleting it is left to the caller.
void TvsScript::Remove(TObject* Item) {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].Item == Item) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            ++FGeneration;
            return;
        }
}

void TvsScript::FreeItemsOf(const void* Owner) {
    // Walks from the end so that erasing an entry does not shift the ones still to be visited.
    for (size_t i = FItems.size(); i-- > 0;) {
        auto* v = dynamic_cast<TvsCustomVariable*>(FItems[i].Item);
        if (v && v->OwnerMarker() == Owner) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            delete v;
        }
    }
    ++FGeneration;
}

void TvsScript::ClearProgram() {
    FRootStatement->Clear();
    FCodeLines.clear();
}

void TvsScript::ClearItems(const void* Owner) {
    ClearProgram();
    FreeItemsOf(Owner);
}

void TvsScript::Clear() {
    ClearProgram();
    std::vector<TEntry> keep;
    std::vector<TObject*> drop;
    for (TEntry& e : FItems) {
        auto* v = dynamic_cast<TvsCustomVariable*>(e.Item);
        // Modules are kept because the callbacks of the system items point into them. The kept
        // entries are copied in their old order, so the list stays sorted without a new sort.
        const bool module = dynamic_cast<TvsRTTIModule*>(e.Item) != nullptr;
        if (module || (v && v->OwnerMarker() == vsSystemItemMarker))
            keep.push_back(e);
        else
            drop.push_back(e.Item);
    }
    FItems.swap(keep);
    ++FGeneration;
    // Deletion waits until the new list is in place, so the script does not hold pointers to freed
    // items meanwhile.
    for (TObject* o : drop)
        delete o;
    ErrorPosition.clear();
    ErrorText.clear();
    ErrorUnitName.clear();
}

// --- registration ------------------------------------------------------------------------------------

namespace {

TvsVariable* NewVariable(const String& Name, TvsVarType Typ, const String& TypeName) {
    if (Typ == fvtString || Typ == fvtChar) return new TvsStringVariable(Name, Typ, TypeName);
    return new TvsVariable(Name, Typ, TypeName);
}

} // namespace

TvsCustomVariable* TvsScript::AddType(const String& Name, TvsVarType Typ) {
    // The search includes parent scripts, so a type known further out is returned and no local one
    // is made.
    if (TvsCustomVariable* v = Find(Name)) return v;
    auto* t = new TvsTypeVariable(Name, Typ);
    Add(Name, t);
    return t;
}

TvsClassVariable* TvsScript::AddClass(const TvsClassRef& ClassRef, const String& AncestorName) {
    // Null tells the caller that the name is taken by some item, which need not be a class;
    // members must then not be added.
    if (Find(ClassRef.Name())) return nullptr;
    auto* cls = new TvsClassVariable(&ClassRef, AncestorName, this);
    // The default property is copied at this moment, so the ancestor has to be registered, default
    // property included, before its descendants.
    if (TvsClassVariable* ancestor = LookupClass(AncestorName))
        cls->DefaultProperty = ancestor->DefaultProperty;
    Add(ClassRef.Name(), cls);
    return cls;
}

TvsCustomVariable* TvsScript::AddConst(const String& Name, const String& TypeName, const Variant& Value) {
    if (TvsCustomVariable* v = Find(Name)) return v;
    TvsVariable* v = NewVariable(Name, TypeCodeOf(TypeName, this), TypeName);
    v->StoreValue(Value);
    // The value has to be stored before the item is made read-only.
    v->SetReadOnly(true);
    Add(Name, v);
    return v;
}

// The type name and its members become separate items. For "Red, Green, Blue" the members get 0, 1
// and 2 in list order, so reordering the names changes the values scripts see.
void TvsScript::AddEnum(const String& TypeName, const String& Names) {
    Add(TypeName, new TvsVariable(TypeName, fvtEnum, TypeName));
    Integer value = 0;
    for (const String& name : vsSplitCommaList(Names)) {
        auto* v = new TvsVariable(name, fvtEnum, TypeName);
        v->Stored() = TvsValue::OfInteger(value++);
        v->SetReadOnly(true);
        Add(name, v);
    }
}

void TvsScript::AddEnumSet(const String& TypeName, const String& Names) {
    Add(TypeName, new TvsVariable(TypeName, fvtEnum, TypeName));
    // Members are single bits, so that they can be combined: three names get 1, 2 and 4.
    Integer value = 1;
    for (const String& name : vsSplitCommaList(Names)) {
        auto* v = new TvsVariable(name, fvtEnum, TypeName);
        v->Stored() = TvsValue::OfInteger(value);
        value <<= 1;
        v->SetReadOnly(true);
        Add(name, v);
    }
}

TvsMethodHelper* TvsScript::AddMethod(const String& Declaration, const TvsMethodEvent& Callback,
                                      const String& Category, const String& Description) {
    auto* m = new TvsMethodHelper(Declaration, this);
    m->ItemCallback = Callback;
    m->Category = Category;
    // An empty argument leaves whatever description the helper already has.
    if (!Description.empty()) m->Description = Description;
    Add(m->Name(), m);
    return m;
}

TvsMethodHelper* TvsScript::AddMethodParamArray(const String& Declaration,
                                                const TvsMethodParamArrayEvent& Callback,
                                                const String& Category, const String& Description) {
    auto* m = new TvsMethodHelper(Declaration, this);
    m->ArrayCallback = Callback;
    m->Category = Category;
    if (!Description.empty()) m->Description = Description;
    Add(m->Name(), m);
    return m;
}

TvsCustomVariable* TvsScript::AddObject(const String& Name, TObject* Obj) {
    return AddVariable(Name, Obj ? Obj->ClassName() : String("TObject"), vsObjectToVariant(Obj));
}

TvsCustomVariable* TvsScript::AddVariable(const String& Name, const String& TypeName, const Variant& Value) {
    // An existing variable is returned with its old value, and Value is dropped;
    // AssignOrAddVariable is the call that overwrites.
    if (TvsCustomVariable* v = Find(Name)) return v;
    TvsVariable* v = NewVariable(Name, TypeCodeOf(TypeName, this), TypeName);
    v->StoreValue(Value);
    v->SetOnGetVarValue(OnGetVarValue);
    Add(Name, v);
    return v;
}

void TvsScript::AddComponent(TComponent* Component) {
    if (!Component) return;
    TvsClassVariable* cls = LookupClass(Component->ClassName());
    if (!cls) {
        // Only forms, data modules and frames get a class made for them on the fly. A component of
        // another unregistered class is skipped without an error.
        const char* ancestor = Component->InheritsFrom("TForm")         ? "TForm"
                               : Component->InheritsFrom("TDataModule") ? "TDataModule"
                               : Component->InheritsFrom("TFrame")      ? "TFrame"
                                                                        : nullptr;
        if (!ancestor) return;
        cls = AddClass(vsClassOfObject(*Component), ancestor);
        if (!cls) return;
    }
    // Named child components become members of the class, so a script can reach them through the
    // object; unnamed ones have no name to be reached by.
    for (int i = 0; i < Component->ComponentCount(); ++i)
        if (!Component->Components(i)->Name().empty()) cls->AddComponent(Component->Components(i));
    AddObject(Component->Name(), Component);
}

void TvsScript::AddRTTI() {
    if (FSystemItemsAdded) return;
    auto* list = RTTIModuleClassList();
    // While this marker is set, Add stamps it on new variables. Clear keeps items with that stamp
    // and RemoveRTTI finds them by it, so it must be reset on both ways out, or later user items
    // would count as system items.
    OwnerMarker = vsSystemItemMarker;
    try {
        if (list)
            for (TvsRTTIModuleClass make : *list) {
                // The module registers its types and methods from its constructor. It is then
                // filed as an item itself, so the script owns it along with them.
                std::unique_ptr<TvsRTTIModule> module = make(this);
                Add(String(), module.release());
            }
    } catch (...) {
        OwnerMarker = nullptr;
        throw;
    }
    OwnerMarker = nullptr;
    FSystemItemsAdded = true;
}

void TvsScript::RemoveRTTI() {
    if (!FSystemItemsAdded) return;
    std::vector<TObject*> drop;
    for (size_t i = FItems.size(); i-- > 0;) {
        TObject* item = FItems[i].Item;
        auto* v = dynamic_cast<TvsCustomVariable*>(item);
        if (dynamic_cast<TvsRTTIModule*>(item) || (v && v->OwnerMarker() == vsSystemItemMarker)) {
            FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
            drop.push_back(item);
        }
    }
    ++FGeneration;
    for (TObject* o : drop)
        delete o;
    FSystemItemsAdded = false;
}

void TvsScript::AdoptObject(TObject* Obj) {
    // Kept with the outermost script because a procedure's local script is not where freeing
    // should happen. A handle is stored instead of a pointer, so an object deleted by someone else
    // can be recognised later.
    if (Obj) RootScript()->FAdopted.push_back(ObjectToHandle(Obj));
}

void TvsScript::FreeAdoptedObjects() {
    std::vector<Integer> handles;
    handles.swap(FAdopted);
    for (Integer h : handles) {
        // Checked just before each delete, since deleting one object may take others in the list
        // with it.
        if (!IsValidObjectHandle(h)) continue;
        TObject* obj = HandleToObject(h);
        // Something else owns it by now: a component's owner, a collection, an element's parent.
        if (auto* c = dynamic_cast<TComponent*>(obj); c && c->Owner()) continue;
        if (auto* item = dynamic_cast<TCollectionItem*>(obj); item && item->Collection()) continue;
        if (auto* x = dynamic_cast<TvsXMLItem*>(obj); x && x->Parent()) continue;
        delete obj;
    }
}

// --- compiling -----------------------------------------------------------------------------------------

namespace {

// Gives the parser access to the script's settings and unit source without making it depend on
// TvsScript. It refers to the script, so it must not outlive it.
class TScriptHost : public TvsILHost {
public:
    explicit TScriptHost(TvsScript& Script) : FScript(Script) {}
    bool ExtendedIdentifiers() const override { return FScript.ExtendedIdentifiers; }
    bool GetUnitText(const String& UnitName, String& UnitText) override {
        // False means that no handler is set. With a handler the answer is true, whether or not
        // the handler filled in the text.
        if (!FScript.OnGetUnit) return false;
        FScript.OnGetUnit(&FScript, UnitName, UnitText);
        return true;
    }
    std::vector<String> IncludeFolders() const override {
        std::vector<String> folders;
        for (Integer i = 0; i < FScript.IncludeFolders().Count(); ++i)
            folders.push_back(FScript.IncludeFolders().Strings(i));
        return folders;
    }

private:
    TvsScript& FScript;
};

} // namespace

bool TvsScript::Compile() {
    ErrorText.clear();
    ErrorPosition.clear();
    ErrorUnitName.clear();
    try {
        // Declared before the parser, which keeps a pointer to it, so it is destroyed after the
        // parser.
        TScriptHost host(*this);
        TvsILParser parser(&host);
        parser.SelectLanguage(SyntaxType);
        String text;
        for (Integer i = 0; i < FLines.Count(); ++i)
            text += FLines.Strings(i) + "\r\n";
        const bool ok = parser.BuildIntermediate(text);
        // The parser's result is copied before the build starts. If the builder throws, the
        // handler below replaces the text, and the compile counts as failed.
        ErrorText = parser.ErrorText();
        ErrorPosition = parser.ErrorPosition();
        ErrorUnitName = parser.ErrorUnitName();
        if (ok) TvsProgramBuilder(parser, this).BuildProgram();
    } catch (const std::exception& e) {
        // An unknown language, a bad grammar or a unit that cannot be read.
        ErrorText = e.what();
        if (ErrorText.empty()) ErrorText = vsExceptionClassName(e);
    }
    if (ErrorText.empty()) ErrorPosition.clear();
    // Success is judged by ErrorText alone, which is why an exception without a message is given
    // its class name above.
    return ErrorText.empty();
}

// --- running -------------------------------------------------------------------------------------------

void TvsScript::ResetFlags() {
    BreakRequested = false;
    ContinueRequested = false;
    ExitRequested = false;
    TerminateRequested = false;
}

// Runs can nest, for instance when a host function called by a script calls back into it. The
// depth is counted on the outermost script, and only the step from 0 to 1 clears the recorded
// error, so an inner run does not erase what an outer one recorded.
void TvsScript::BeginRun() {
    TvsScript* root = RootScript();
    if (root->FRunDepth++ == 0) {
        root->RunErrorRecorded = false;
        root->RunErrorPosition.clear();
        root->RunErrorUnitName.clear();
    }
}

void TvsScript::EndRun(bool Failed) {
    TvsScript* root = RootScript();
    --root->FRunDepth;
    // After a failed outermost run the record stays, so the host can still read where the error
    // happened; the next outermost run clears it.
    if (!Failed && root->FRunDepth == 0) root->RunErrorRecorded = false;
}

void TvsScript::Execute() {
    // Every flag starts cleared: a stray break or stop of an earlier run cannot cut this one short.
    ResetFlags();
    Running = true;
    IsMainProgram = true;
    BeginRun();
    try {
        FRootStatement->Perform();
    } catch (...) {
        // The cleanup must happen on the error path too, or Running and the run depth would stay
        // raised for the next run.
        ResetFlags();
        Running = false;
        EndRun(true);
        throw;
    }
    ResetFlags();
    Running = false;
    EndRun(false);
}

namespace {

// Each procedure has its own local script with its own flags, so the request is passed down
// through nested procedures and reaches whichever one is running.
void SetProcRequestStop(TvsScript& Script) {
    Script.ExitRequested = true;
    Script.TerminateRequested = true;
    for (Integer i = 0; i < Script.Count(); ++i) {
        auto* v = dynamic_cast<TvsCustomVariable*>(Script.Items(i));
        if (v && v->Kind() == TvsItemKind::ikProc)
            SetProcRequestStop(*static_cast<TvsProcVariable*>(v)->LocalScript());
    }
}

} // namespace

void TvsScript::RequestStop() {
    SetProcRequestStop(*this);
}

void TvsScript::CallProc(TvsProcVariable* Proc, const Variant& Params, bool WriteBack, Variant* OutParams,
                         Variant& Result) {
    // A value that is not an array passes no arguments, as Evaluate does with Null(). With fewer
    // values than parameters the remaining ones are not assigned here; one value too many raises
    // an index error before the procedure runs.
    if (VarIsArray(Params)) {
        const int high = VarArrayHighBound(Params, 1);
        const int low = VarArrayLowBound(Params, 1);
        for (int i = 0; i <= high; ++i) {
            if (i >= Proc->Count()) ListIndexError(i);
            Proc->Param(i)->StoreValue(VarArrayGet(Params, {low + i}));
        }
    }
    BeginRun();
    try {
        Result = Proc->FetchValue();
    } catch (...) {
        EndRun(true);
        throw;
    }
    EndRun(false);
    if (WriteBack && OutParams && VarIsArray(*OutParams)) {
        const int high = VarArrayHighBound(*OutParams, 1);
        const int low = VarArrayLowBound(*OutParams, 1);
        // IsVar is not consulted here, so value parameters are copied back as well.
        for (int i = 0; i <= high && i < Proc->Count(); ++i)
            VarArrayPut(*OutParams, Proc->Param(i)->Value(), {low + i});
    }
}

void TvsScript::CallFunction(const String& Name, const Variant& Params, Variant& Result) {
    Result = Null();
    // Only procedures of this script itself are called, not those of a parent. An unknown name, or
    // one that is not a procedure, is no error and leaves Result Null.
    TvsCustomVariable* v = FindLocal(Name);
    if (!v || v->Kind() != TvsItemKind::ikProc) return;
    CallProc(static_cast<TvsProcVariable*>(v), Params, false, nullptr, Result);
}

void TvsScript::CallFunctionVar(const String& Name, Variant& Params, Variant& Result) {
    Result = Null();
    TvsCustomVariable* v = FindLocal(Name);
    if (!v || v->Kind() != TvsItemKind::ikProc) return;
    // A separate copy is passed in because Params is also the array that receives the parameters
    // afterwards.
    const Variant in = Params;
    CallProc(static_cast<TvsProcVariable*>(v), in, true, &Params, Result);
}

// Wraps the expression in a small function, compiles it in a temporary child script and calls it.
// A compile error sets EvaluateFailed and puts its text in Value, while an error during the call
// leaves as an exception. For PascalScript, "A + 1" becomes a function whose body is "Result := A
// + 1".
void TvsScript::Evaluate(const String& Expression, Variant& Value) {
    EvaluateFailed = false;
    Value = Null();
    // Inside a running procedure its local script is the context, so the expression can use that
    // procedure's parameters and locals.
    TvsScript* context = RunningProgram ? RunningProgram : this;
    TvsScript child(nullptr);
    // Lookups reach the context's items and, through it, the system library; a context without
    // the registration modules gets them in the child.
    bool hasSystem = false;
    for (TvsScript* s = context; s && !hasSystem; s = s->ParentScript)
        hasSystem = s->SystemItemsAdded();
    // Done before the parent is linked: AddType and AddClass also search parents, and would
    // otherwise skip names that the context happens to define.
    if (!hasSystem) child.AddRTTI();
    child.ParentScript = context;
    child.OnGetVarValue = context->OnGetVarValue;
    child.ExtendedIdentifiers = ExtendedIdentifiers;
    child.SyntaxType = SyntaxType;
    TvsRunLineEvent savedRunLine;
    // The child's statements report their lines up the parent chain, which can end at this script.
    // Taking the handler out keeps an evaluation from triggering it; restore puts it back on each
    // way out, exceptions included.
    OnRunLine.Swap(savedRunLine);
    TScopeExit restore([&] { OnRunLine.Swap(savedRunLine); });

    String text;
    if (SameText(SyntaxType, "PascalScript"))
        text = "function vsEvaluateFUNC: Variant; begin Result := " + Expression + " end; begin end.";
    else if (SameText(SyntaxType, "D++Idezer"))
        text = "Variant vsEvaluateFUNC() { return " + Expression + "; } {}";
    else if (SameText(SyntaxType, "VuzirUzezid"))
        text = "function vsEvaluateFUNC\r\nreturn " + Expression + "\r\nend function";
    else if (SameText(SyntaxType, "JScript"))
        text = "function vsEvaluateFUNC() { return (" + Expression + "); }";
    child.Lines().SetText(text);
    if (!child.Compile()) {
        Value = Variant(child.ErrorText);
        EvaluateFailed = true;
        return;
    }
    child.CallFunction("vsEvaluateFUNC", Null(), Value);
}

// The nearest script with a handler gets the call, and the search stops there. The script passed
// along is the one whose line runs, not the one that has the handler.
void TvsScript::NotifyRunLine(const String& UnitName, const String& SourcePos) {
    for (TvsScript* s = this; s; s = s->ParentScript)
        if (s->OnRunLine) {
            s->OnRunLine(this, UnitName, SourcePos);
            return;
        }
}

void TvsScript::AssignOrAddVariable(const String& Name, const Variant& Value) {
    if (TvsCustomVariable* v = Find(Name))
        v->StoreValue(Value);
    else
        AddVariable(Name, "Variant", Value);
}

void TvsScript::RecordStatementLine(const String& UnitName, const String& SourcePos) {
    const size_t colon = SourcePos.find(':');
    Integer line = 0;
    // The position reads as line, colon, column, so "12:5" gives 12; without a colon the whole
    // text is tried. A text that is not a number is ignored.
    if (!TryStrToInt(SourcePos.substr(0, colon), line)) return;
    std::vector<Integer>& lines = FCodeLines[UpperCase(UnitName)];
    auto it = std::lower_bound(lines.begin(), lines.end(), line);
    // Keeps the list sorted and free of duplicates, since several statements can share a line: 5
    // added to 3, 7 gives 3, 5, 7, and a second 5 changes nothing. IsExecutableLine searches it by
    // halves and needs that order.
    if (it == lines.end() || *it != line) lines.insert(it, line);
}

bool TvsScript::IsExecutableLine(Integer LineNumber, const String& UnitName) const {
    // The unit name is raised to upper case just as it was when recorded, so its case does not
    // matter.
    auto it = FCodeLines.find(UpperCase(UnitName));
    if (it == FCodeLines.end()) return false;
    return std::binary_search(it->second.begin(), it->second.end(), LineNumber);
}
