// The report component: construction, Clear, loading and saving layouts, inheritance from a
// parent layout, the data page, data-set lookups and notifications.
#include "classes/Filer.h"
#include "classes/MetaBuilder.h"
#include "gui/ExtCtrls.h"
#include "report/vrClass.h"
#include "report/vrClassDesigner.h"
#include "report/vrClassRTTI.h"
#include "report/vrEngine.h"
#include "report/vrPassw.h"
#include "report/vrProgress.h"
#include "report/vrRes.h"
#include "report/vrXMLSerializer.h"
#include "rtl/CodePage.h"
#include "rtl/FileUtils.h"
#include "rtl/IniFiles.h"
#include "rtl/Registry.h"
#include "rtl/StrUtils.h"
#include "script/vs_iinterpreter.h"

#include <algorithm>
#include <functional>

// Makes the report the root of its own object tree and takes that tree through its life:
// construction, emptying, reading, writing and freeing. A load from a file clears the report,
// reads the tree, puts host settings back over those in the layout, ensures a data page and then
// deals with the password. When a layout names a parent, the parent is first read into this same
// report and copied to FAncestorCopy, which later saving consults for ancestor objects.
// FNameIndex, the data-set links and the window pointers stay valid because renames pass through
// ValidateRename and removals through Notification. While FreeTree runs, FClearSurvivors changes
// how Notification passes removals on.
ORV_META_IMPL(TvrReport)
void TvrReport::DeclareMeta(meta::Class<TvrReport>& c) {
    using T = TvrReport;
    // The setter discards its argument, so a stored version is accepted when a layout is read, but
    // the getter goes on returning its constant.
    c.Property("Version", &T::Version, &T::SetVersion);
    // Without an OnLoadTemplate handler, setting a parent runs Clear through LoadFromFile.
    // Whatever Clear resets is therefore lost if it was set earlier, so a layout's own values must
    // be applied after this one.
    c.Property("ParentReport", &T::ParentReport, &T::SetParentReport);
    c.Property("DataSet", &T::DataSet, &T::SetDataSet);
    c.Property("DataSetName", &T::DataSetName, &T::SetDataSetName);
    c.Property("DotMatrixReport", &T::DotMatrixReport, &T::DotMatrixReport);
    c.Property("EngineOptions", &T::EngineOptions, &T::SetEngineOptions);
    c.Property("IniFile", &T::IniFile, &T::IniFile);
    c.Property("OldStyleProgress", &T::OldStyleProgress, &T::OldStyleProgress).Default(false);
    c.Property("Preview", &T::Preview, &T::SetPreview);
    c.Property("PreviewOptions", &T::PreviewOptions, &T::SetPreviewOptions);
    c.Property("PrintOptions", &T::PrintOptions, &T::SetPrintOptions);
    c.Property("ReportOptions", &T::ReportOptions, &T::SetReportOptions);
    c.Property("ScriptLanguage", &T::ScriptLanguage, &T::ScriptLanguage);
    c.Property("ScriptText", &T::ScriptText, &T::SetScriptText);
    c.Property("ShowProgress", &T::ShowProgress, &T::ShowProgress).Default(true);
    c.Property("StoreInDFM", &T::StoreInDFM, &T::StoreInDFM).Default(true);
    c.Event("OnAfterPrint", &T::OnAfterPrint, "TvrObjectEvent");
    c.Event("OnBeforeConnect", &T::OnBeforeConnect, "TvrBeforeConnectEvent");
    c.Event("OnAfterDisconnect", &T::OnAfterDisconnect, "TvrAfterDisconnectEvent");
    c.Event("OnBeforePrint", &T::OnBeforePrint, "TvrObjectEvent");
    c.Event("OnBeginDoc", &T::OnBeginDoc);
    c.Event("OnEndDoc", &T::OnEndDoc);
    c.Event("OnGetValue", &T::OnGetValue, "TvrGetValueEvent");
    c.Event("OnNewGetValue", &T::OnNewGetValue, "TvrNewGetValueEvent");
    c.Event("OnManualBuild", &T::OnManualBuild, "TvrManualBuildEvent");
    c.Event("OnMouseOverObject", &T::OnMouseOverObject, "TvrMouseOverObjectEvent");
    c.Event("OnPreview", &T::OnPreview);
    c.Event("OnPrintPage", &T::OnPrintPage, "TvrPrintPageEvent");
    c.Event("OnPrintReport", &T::OnPrintReport);
    c.Event("OnAfterPrintReport", &T::OnAfterPrintReport);
    c.Event("OnProgressStart", &T::OnProgressStart, "TvrProgressEvent");
    c.Event("OnProgress", &T::OnProgress, "TvrProgressEvent");
    c.Event("OnProgressStop", &T::OnProgressStop, "TvrProgressEvent");
    // These hold text rather than a callback, so they are registered as properties that state
    // their event type name explicitly.
    c.Property("OnRunDialogs", &T::OnRunDialogs, &T::OnRunDialogs).TypeName("TvrRunDialogsEvent");
    c.Property("OnStartReport", &T::OnStartReport, &T::OnStartReport).TypeName("TvrNotifyEvent");
    c.Property("OnStopReport", &T::OnStopReport, &T::OnStopReport).TypeName("TvrNotifyEvent");
    c.Event("OnUserFunction", &T::OnUserFunction, "TvrUserFunctionEvent");
    c.Event("OnLoadTemplate", &T::OnLoadTemplate, "TvrLoadTemplateEvent");
    c.Event("OnClosePreview", &T::OnClosePreview);
    c.Event("OnClickObject", &T::OnClickObject, "TvrPreviewClickEvent");
    c.Event("OnDblClickObject", &T::OnDblClickObject, "TvrPreviewClickEvent");
    c.Property("OnReportPrint", &T::OnReportPrint, &T::OnReportPrint).TypeName("TvrNotifyEvent");
    c.Event("OnAfterScriptCompile", &T::OnAfterScriptCompile);
}

// The static inside the function is created at the first call, which C++ makes thread-safe. Being
// recursive, the lock can be taken again by a thread that already holds it, as a load nested in
// another load would need.
std::recursive_mutex& LoadingLock() {
    static std::recursive_mutex lock;
    return lock;
}

namespace {
// The stored form of the password: every byte lowered by 10 (wrapping), and back.
String ShiftPassword(const String& text, int delta) {
    String s = text;
    // The Byte casts make the arithmetic wrap at 256. With -10 the byte 65 becomes 55 and the byte
    // 5 becomes 251; with +10 the 251 gives 261, which wraps back to 5, so the two directions undo
    // each other for every byte value.
    for (char& ch : s)
        ch = static_cast<char>(static_cast<Byte>(static_cast<Byte>(ch) + delta));
    return s;
}
} // namespace

TvrReport::TvrReport(TComponent* AOwner)
    : TvrComponent(AOwner), FEngineOptions(std::make_unique<TvrEngineOptions>()),
      FPreviewOptions(std::make_unique<TvrPreviewOptions>()), FPrintOptions(std::make_unique<TvrPrintOptions>()),
      FReportOptions(std::make_unique<TvrReportOptions>(this)), FScriptText(std::make_unique<TStringList>()),
      FDatasets(std::make_unique<TvrReportDataSets>(this)),
      FAllowedDataSets(std::make_unique<TvrReportDataSets>(this)), FVariables(std::make_unique<TvrVariables>()),
      FStyles(std::make_unique<TvrStyles>(this)), FScript(std::make_unique<TvsScript>(nullptr)),
      FErrorList(std::make_unique<TStringList>()), FSystemVariables(std::make_unique<TStringList>()),
      FDrillDownNames(std::make_unique<TStringList>()) {
    FScript->ExtendedIdentifiers = true;
    // The script takes the registration modules now, so the report classes' bindings must be among
    // them whatever the process did first: a window makes its report before any layout loads.
    vrRegisterScriptModules();
    FScript->AddRTTI();
    // The cache is given the script's raw pointer, so the script has to exist first. FCache is
    // also declared after FScript in the class, so it is destroyed before it.
    FCache = std::make_unique<TvrExpressionCache>(FScript.get());
    // A string list drops duplicates only while it is sorted, so both settings are needed. A
    // message added many times in one run then appears once, and the list is in alphabetical
    // order, not in order of occurrence.
    FErrorList->SetSorted(true);
    FErrorList->SetDuplicates(TDuplicates::dupIgnore);
    vrInstallEngine(this);
    // Clear also supplies the starting state of a new report, such as the empty script and the
    // system variable names. It uses nearly all the objects made above, so it has to come after
    // them.
    Clear();
}

TvrReport::~TvrReport() {
    // The timer goes first so that a preparation still waiting on it cannot start on a report that
    // is being taken apart.
    delete FPrepareTimer;
    // Detaching clears the control's pointers to this report and to its prepared pages, which are
    // about to disappear while the control may live on.
    SetPreview(nullptr);
    FAncestorCopy.reset();
    // The tree goes first, while the lists its data sets are entered in still exist.
    FreeTree(false);
}

void TvrReport::SetEngine(std::unique_ptr<TvrCustomEngine> Engine, std::unique_ptr<TvrCustomPreviewPages> Pages) {
    // This assignment destroys the former engine while the former pages store still exists; the
    // next one replaces the store. The new pair then refer to each other by raw pointer, and
    // either may be null.
    FEngine = std::move(Engine);
    FPreparedPages = std::move(Pages);
    if (FEngine) FEngine->PreviewPages = FPreparedPages.get();
    BindPreviewClicks();
    if (FPreparedPages) FPreparedPages->Engine = FEngine.get();
}

void TvrReport::FreeTree(bool KeepInherited) {
    // Every object of the tree is owned by the report, and the platform tells all owned
    // components of each one that leaves. While the tree is freed only the components that stay
    // are told, which keeps freeing a large layout linear.
    std::vector<TComponent*> survivors;
    {
        std::vector<TvrComponent*> doomed;
        // A spared inherited object is still searched, because objects added beneath it must go.
        // An object that is not inherited is doomed together with its whole subtree.
        std::function<void(TvrComponent*)> collect = [&](TvrComponent* o) {
            for (TvrComponent* c : o->Children()) {
                if (KeepInherited && c->IsInherited()) {
                    collect(c);
                } else {
                    doomed.push_back(c);
                    for (TvrComponent* d : c->AllObjects())
                        doomed.push_back(d);
                }
            }
        };
        collect(this);
        // Sorting by address allows a binary search for each owned component below, instead of a
        // scan of the doomed list for every one.
        std::sort(doomed.begin(), doomed.end());
        for (int i = 0; i < ComponentCount(); ++i) {
            auto* obj = dynamic_cast<TvrComponent*>(Components(i));
            if (!obj || !std::binary_search(doomed.begin(), doomed.end(), obj)) survivors.push_back(Components(i));
        }
    }
    // Notification reads this pointer to a local vector, so it must be reset on the normal exit
    // and on the exception path alike.
    FClearSurvivors = &survivors;
    try {
        if (KeepInherited) {
            // The objects freed here must be the ones collected as doomed. One wrongly listed as a
            // survivor would be notified through a dangling pointer after its deletion.
            TvrComponent::Clear();
        } else {
            // The list is read afresh on each pass, because a deleted child takes itself out of
            // it.
            while (!Children().empty())
                delete Children().back();
        }
    } catch (...) {
        FClearSurvivors = nullptr;
        throw;
    }
    FClearSurvivors = nullptr;
}

void TvrReport::Clear() {
    FreeTree(true);
    FDatasets->Clear();
    FVariables->Clear();
    FStyles->Clear();
    FEngineOptions->Clear();
    FPreviewOptions->Clear();
    FPrintOptions->Clear();
    FReportOptions->Clear();
    FDataSet = nullptr;
    FDataSetName.clear();
    DotMatrixReport = false;
    // An empty name takes the short branch of SetParentReport: nothing is loaded, so Clear is not
    // entered again. It drops the ancestor copy and unmarks the inherited objects that FreeTree
    // spared.
    SetParentReport(String());
    ScriptLanguage = "PascalScript";
    FScriptText->Clear();
    FScriptText->Add("begin");
    FScriptText->Add("");
    FScriptText->Add("end.");
    FSystemVariables->Clear();
    // The list is rebuilt here, so names added to it from outside do not survive a Clear or a load
    // from a file.
    for (const char* name : {"Date", "Time", "Page", "Page#", "TotalPages", "TotalPages#", "Line", "Line#",
                             "CopyName#"})
        FSystemVariables->Add(name);
    // These names belong to the layout. Host callbacks such as OnGetValue are left alone, so a
    // host can assign them once and load several layouts.
    OnRunDialogs.clear();
    OnStartReport.clear();
    OnStopReport.clear();
}

String TvrReport::GetDescription() const {
    return GetResources().GetString("obReport");
}

TvrPage* TvrReport::GetPage(int Index) const {
    // The index counts all direct children, the data page included. When CheckDataPage has created
    // that page it sits at 0, and the other pages start at 1. A child that is not a page also
    // gives nullptr.
    if (Index < 0 || Index >= GetPagesCount()) return nullptr;
    return dynamic_cast<TvrPage*>(Children()[static_cast<size_t>(Index)]);
}

// --- properties -----------------------------------------------------------------------------------

void TvrReport::SetDataSet(TvrDataSet* Value) {
    // The name is kept beside the pointer because Notification clears only the pointer when the
    // data set is freed. DataSetName then falls back on the stored text, so the link can still be
    // saved by name.
    FDataSet = Value;
    FDataSetName = Value ? Value->UserName() : String();
    if (Value) Value->FreeNotification(this);
}

String TvrReport::DataSetName() const {
    return FDataSet ? FDataSet->UserName() : FDataSetName;
}

void TvrReport::SetDataSetName(const String& Value) {
    // Stored before the lookup, so that with no data set linked an unknown name is still returned
    // by DataSetName and not lost on the next save.
    FDataSetName = Value;
    if (TvrDataSet* ds = FindDataSet(FDataSet, Value)) {
        FDataSet = ds;
        ds->FreeNotification(this);
    }
}

void TvrReport::SetPreview(TvrCustomPreview* Value) {
    // Setting the same control again must not detach it or run InitPreview a second time.
    if (Value == FPreview) return;
    if (FPreview) {
        FPreview->Report = nullptr;
        FPreview->PreviewPages = nullptr;
        FPreview->RemoveFreeNotification(this);
    }
    FPreview = Value;
    if (FPreview) {
        FPreview->FreeNotification(this);
        FPreview->Report = this;
        // The report and the pages are handed over before InitPreview, so both are in place when
        // the control initialises itself.
        FPreview->PreviewPages = FPreparedPages.get();
        FPreview->InitPreview();
    }
}

void TvrReport::Notification(TComponent* AComponent, TOperation Operation) {
    if (Operation == opInsert) return; // no object of a report reacts to another's arrival
    if (AComponent && AComponent->Owner() == this) {
        auto it = FNameIndex.find(UpperCase(AComponent->Name()));
        // The entry is erased only if it still points at this component; the name may have passed
        // to another one by now.
        if (it != FNameIndex.end() && it->second == AComponent) FNameIndex.erase(it);
    }
    if (FClearSurvivors) {
        // The inherited Notification is bypassed while the tree is being freed, so the
        // free-notification link is dropped here by hand and each surviving component is told
        // directly.
        RemoveFreeNotification(AComponent);
        for (TComponent* c : *FClearSurvivors)
            if (c != AComponent) c->Notification(AComponent, Operation);
    } else {
        TvrComponent::Notification(AComponent, Operation);
    }
    // Runs backwards so that deleting an entry does not shift one that is still to be examined.
    for (int i = FDatasets->Count() - 1; i >= 0; --i)
        if (static_cast<TComponent*>(FDatasets->GetItem(i)->DataSet()) == AComponent) FDatasets->Delete(i);
    if (static_cast<TComponent*>(FDataSet) == AComponent) FDataSet = nullptr;
    if (static_cast<TComponent*>(FPreview) == AComponent) FPreview = nullptr;
    if (static_cast<TComponent*>(FPreviewWindow) == AComponent) FPreviewWindow = nullptr;
    if (static_cast<TComponent*>(FDesignerWindow) == AComponent) FDesignerWindow = nullptr;
}

void TvrReport::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) {
    if (!AComponent) return;
    // A change of case only, such as Memo1 to MEMO1, skips the duplicate check. A clash throws
    // before the index is touched, so a refused rename leaves it as it was.
    if (!SameText(CurName, NewName)) {
        TComponent* existing = FindOwnedComponent(NewName);
        if (existing && existing != AComponent) throw EComponentError(GetResources().GetString("prDupl"));
    }
    auto old = FNameIndex.find(UpperCase(CurName));
    if (old != FNameIndex.end() && old->second == AComponent) FNameIndex.erase(old);
    // A component without a name is not indexed and so cannot be found by FindOwnedComponent.
    if (!NewName.empty()) FNameIndex[UpperCase(NewName)] = AComponent;
}

TComponent* TvrReport::FindOwnedComponent(const String& AName) const {
    if (AName.empty()) return nullptr;
    auto it = FNameIndex.find(UpperCase(AName));
    return it == FNameIndex.end() ? nullptr : it->second;
}

// --- inheritance ----------------------------------------------------------------------------------

void TvrReport::SetParentReport(const String& Value) {
    FParentReport = Value;
    FAncestorCopy.reset();
    if (Value.empty()) {
        FromAncestor = false;
        for (TvrComponent* c : AllObjects())
            c->FromAncestor = false;
        return;
    }
    // The parent is read into this same report, often in the middle of reading the child. The
    // child's file name and running serializer are kept here and put back afterwards so that the
    // outer read can go on.
    const String ownFile = LayoutFileName;
    TvrXMLSerializer* reading = CurrentSerializer;
    // A handler replaces the file search altogether; whatever it leaves in the report is copied
    // below as the ancestor.
    if (OnLoadTemplate) {
        OnLoadTemplate(this, Value);
    } else {
        String fileName = SlashesToBackslashes(Value);
        // A drive letter (C:\Base), a network path or a leading slash counts as absolute. The
        // backslash form serves only this test; the name opened is built from Value as given.
        const bool absolute = (fileName.size() > 1 && fileName[1] == ':') || StartsStr("\\\\", fileName) ||
                              StartsStr("/", Value);
        fileName = Value;
        if (!absolute) {
            // With the report at C:\Reports\Sales and the parent named Base, C:\Reports\Base is
            // tried first, then Base in the application folder.
            const String besideReport = ExtractFilePath(ownFile) + Value;
            fileName = FileExists(besideReport) ? besideReport : IncludeTrailingPathDelimiter(GetApplicationFolder()) + Value;
        }
        const bool oldReload = InternalReload;
        // Keeps LoadFromStream from asking for the parent's password. The former value is
        // restored, not simply false, because a parent may itself have a parent.
        InternalReload = true;
        LoadFromFile(fileName);
        InternalReload = oldReload;
    }
    LayoutFileName = ownFile;
    // The snapshot has to be taken now, while the report holds just the parent's content; objects
    // read afterwards belong to the child layout.
    FAncestorCopy = std::make_unique<TvrReport>(nullptr);
    FAncestorCopy->CopyFrom(this, true);
    FromAncestor = true;
    for (TvrComponent* c : AllObjects())
        c->FromAncestor = true;
    // Set again because the Clear inside the load has emptied it.
    FParentReport = Value;
    CurrentSerializer = reading;
}

TvrComponent* TvrReport::FindAncestorObject(const String& AName) const {
    if (!FAncestorCopy) return nullptr;
    // The report's own name stands for the copy as a whole, whatever name the copy carries.
    if (AName == Name()) return FAncestorCopy.get();
    return FAncestorCopy->FindObject(AName);
}

String TvrReport::GetApplicationFolder() const {
    if (ComponentState().Contains(csDesigning)) return IncludeTrailingPathDelimiter(GetCurrentDir());
    return GetModulePath();
}

std::unique_ptr<TCustomIniFile> TvrReport::GetIniFile() const {
    // The prefix is compared without regard to case, and the default value of IniFile matches it,
    // so settings go to the registry unless the host names a file.
    if (StartsText("\\Software\\", IniFile)) return std::make_unique<TRegistryIniFile>(IniFile);
    return std::make_unique<TIniFile>(IniFile);
}

// --- files ------------------------------------------------------------------------------------------

bool TvrReport::LoadFromFile(const String& FileName, bool Force) {
    Clear();
    LayoutFileName.clear();
    const bool exists = FileExists(FileName);
    if (!exists && !Force) return false;
    TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
    // Must be set before reading starts: SetParentReport looks for a relative parent beside this
    // file.
    LayoutFileName = FileName;
    LoadFromStream(stream);
    return exists;
}

void TvrReport::LoadFromStream(TStream& Stream) {
    FErrorList->Clear();
    // Reading overwrites the live option objects, so the host's settings are copied aside and
    // mostly put back afterwards.
    TvrEngineOptions hostEngine;
    hostEngine.Assign(FEngineOptions.get());
    TvrPreviewOptions hostPreview;
    hostPreview.Assign(FPreviewOptions.get());
    const String hostIniFile = IniFile;
    TvrCustomPreview* hostPreviewControl = FPreview;
    const bool hostOldStyleProgress = OldStyleProgress, hostShowProgress = ShowProgress,
               hostStoreInDFM = StoreInDFM;
    LoadedLegacyFormat = false;
    // A read error is collected, not passed on. What was read so far stays, the steps below still
    // run, and the message is reported at the end.
    try {
        TvrComponent::LoadFromStream(Stream);
    } catch (const Exception& e) {
        FErrorList->Add(e.Message());
    }
    CheckDataPage();
    {
        // Three engine options belong to the layout and keep the values just read; the others
        // return to the host's. The preview options below are treated the same way, with five kept
        // from the layout.
        const bool convertNulls = FEngineOptions->ConvertNulls, ignoreDevByZero = FEngineOptions->IgnoreDevByZero,
                   doublePass = FEngineOptions->DoublePass;
        FEngineOptions->Assign(&hostEngine);
        FEngineOptions->ConvertNulls = convertNulls;
        FEngineOptions->IgnoreDevByZero = ignoreDevByZero;
        FEngineOptions->DoublePass = doublePass;
        TvrPreviewOptions layout;
        layout.Assign(FPreviewOptions.get());
        FPreviewOptions->Assign(&hostPreview);
        FPreviewOptions->OutlineVisible = layout.OutlineVisible;
        FPreviewOptions->OutlineWidth = layout.OutlineWidth;
        FPreviewOptions->OutlineExpand = layout.OutlineExpand;
        FPreviewOptions->PagesInCache = layout.PagesInCache;
        FPreviewOptions->ThumbnailVisible = layout.ThumbnailVisible;
    }
    IniFile = hostIniFile;
    // Assigned directly and not through SetPreview, so InitPreview does not run again after each
    // load.
    FPreview = hostPreviewControl;
    OldStyleProgress = hostOldStyleProgress;
    ShowProgress = hostShowProgress;
    StoreInDFM = hostStoreInDFM;
    // The password is stored as shifted bytes; an old file's bytes are in the local code page.
    String password = ShiftPassword(FReportOptions->Password, 10);
    // The shift works on single stored bytes, so it has to come before this conversion, which can
    // turn one byte into several.
    if (LoadedLegacyFormat) password = Utf8FromAnsi(password);
    FReportOptions->Password = password;
    // Only an outermost, interactive load asks. By now the whole layout is in memory, which is why
    // a cancelled or wrong answer has to empty the report again.
    if (!InternalReload && !FEngineOptions->HeadlessMode && !password.empty()) {
        String typed;
        const bool ok = vrAskPassword(typed);
        if (ok && typed == password) {
            FReportOptions->AcceptedPassword = typed;
        } else {
            FErrorList->Add(GetResources().GetString("Invalid password"));
            ReportErrors();
            Clear();
            return;
        }
    }
    if (FErrorList->Count() > 0) ReportErrors();
}

void TvrReport::ReportErrors() {
    ReportLibraryError(FEngineOptions->NewSilentMode,
                       GetResources().GetString("clErrors") + "\r\n" + FErrorList->Text());
}

void TvrReport::SaveToStream(TStream& Stream, bool SaveChildren, bool SaveDefaultValues, bool) {
    // The live password and preview are swapped out while writing, so that the stream gets the
    // shifted text and no preview link. Both exits put them back.
    const String clearPassword = FReportOptions->Password;
    TvrCustomPreview* preview = FPreview;
    FReportOptions->Password = ShiftPassword(clearPassword, -10);
    FPreview = nullptr;
    try {
        TvrXMLSerializer serializer(&Stream);
        serializer.OwnerReport = this;
        serializer.WriteDefaults = SaveDefaultValues;
        // The lookup is given only when there is a parent; without it the serializer has no
        // ancestor objects to consult.
        if (FAncestorCopy) serializer.AncestorLookup = [this](const String& n) { return FindAncestorObject(n); };
        serializer.WriteComponentTree(this, SaveChildren, false, nullptr);
    } catch (...) {
        FReportOptions->Password = clearPassword;
        FPreview = preview;
        throw;
    }
    FReportOptions->Password = clearPassword;
    FPreview = preview;
}

void TvrReport::SaveToFile(const String& FileName) {
    WriteFileReplacing(FileName, [this](TStream& stream) { SaveToStream(stream, true, false, false); });
}

void TvrReport::DefineProperties(TFiler& Filer) {
    TvrComponent::DefineProperties(Filer);
    auto define = [this, &Filer](const String& name, TCollection& collection) {
        Filer.DefineProperty(
            name,
            [this, &collection](TReader& r) {
                // The data comes in two forms: a collection in the component stream's own format,
                // or XML text. The next value's type tells them apart.
                if (r.NextValue() == vaCollection) {
                    r.ReadCollection(collection);
                    return;
                }
                ReadCollectionAsXML(collection, r.Stream(), [this](TCollectionItem& item, const String& text) {
                    // During a layout load the running serializer is used, so items are read under
                    // the same settings as the rest. Outside one, a temporary serializer reads the
                    // text in the current format.
                    if (CurrentSerializer) {
                        CurrentSerializer->ReadProps(text, &item);
                    } else {
                        TvrXMLSerializer serializer;
                        serializer.LegacyFormat = false;
                        serializer.ReadItemText(this, &item, text);
                    }
                });
            },
            [this, &collection](TWriter& w) {
                WriteCollectionAsXML(collection, w.Stream(),
                                     [this](TCollectionItem& item) { return vrItemText(item, this); });
            },
            true);
    };
    // These names are what stored layouts contain, so changing one would leave that collection
    // unread in existing files.
    define("Datasets", *FDatasets);
    define("Variables", *FVariables);
    define("Style", *FStyles);
}

void TvrReport::SetStyles(TvrStyles* Value) {
    if (!Value) {
        FStyles->Clear();
        return;
    }
    FStyles->Assign(Value);
    FStyles->Apply();
}

void TvrReport::CheckDataPage() {
    TvrDataPage* page = nullptr;
    // The assignment inside the condition leaves page null when no child matches, because the last
    // failed cast sets it so.
    for (TvrComponent* c : Children())
        if ((page = dynamic_cast<TvrDataPage*>(c))) break;
    if (!page) {
        page = new TvrDataPage(this);
        MoveChild(page, 0);
        // Taking a name already in use would make ValidateRename throw, so a unique name is made
        // when an object called Data exists.
        if (FindObject("Data"))
            page->CreateUniqueName();
        else
            page->SetName("Data");
    }
    Extended left = 60;
    for (TvrComponent* c : AllObjects()) {
        // Components already on the data page are skipped, so a repeated call moves nothing. The
        // others are laid out in a row at 60, 124, 188 and so on.
        if (!dynamic_cast<TvrDialogComponent*>(c) || c->Parent() == page) continue;
        c->SetParent(page);
        c->SetLeft(left);
        c->SetTop(20);
        left += 64;
    }
}

// --- data sets ----------------------------------------------------------------------------------------

TvrDataSet* TvrReport::GetDataset(const String& Alias) const {
    TvrDataSetItem* item = FDatasets->FindByName(Alias);
    return item ? item->DataSet() : nullptr;
}

String TvrReport::GetAlias(const TvrDataSet* DataSet) const {
    if (!DataSet) return String();
    // The list serves only as a membership test. A data set outside it yields a message text, not
    // an empty string, so the result is no proof that GetDataset will find it.
    return FDatasets->FindByDataSet(DataSet) ? DataSet->UserName() : GetResources().GetString("clDSNotIncl");
}

void TvrReport::GetDatasetAndField(const String& Text, TvrDataSet*& DataSet, String& Field) const {
    DataSet = nullptr;
    Field.clear();
    // For Customers."Name" the match is at 9, the alias is the first 9 characters and the field
    // starts at 11. The last character is dropped untested, so the text must end with the closing
    // quote. An unknown alias gives a null data set but still fills Field.
    const size_t p = Text.find(".\"");
    if (p == String::npos) return;
    DataSet = GetDataset(Text.substr(0, p));
    Field = Text.substr(p + 2);
    if (!Field.empty()) Field.pop_back();
}

void TvrReport::GetDataSetList(TStrings& List, bool SkipUserDataSets) const {
    List.Clear();
    for (int i = 0; i < FDatasets->Count(); ++i) {
        TvrDataSet* ds = FDatasets->GetItem(i)->DataSet();
        if (!ds || (SkipUserDataSets && dynamic_cast<TvrUserDataSet*>(ds))) continue;
        // The list receives plain pointers beside the names, so it must not be used once a data
        // set has been freed.
        List.AddObject(ds->UserName(), ds);
    }
}

void TvrReport::GetActiveDataSetList(TStrings& List) const {
    // With the global lookup on, the report's own list of allowed data sets is not consulted.
    // Clear leaves that list alone, so it carries over to the next layout.
    if (FEngineOptions->LookupGlobalDataSets) {
        GetEnabledDataSets(List);
        return;
    }
    List.Clear();
    for (int i = 0; i < FAllowedDataSets->Count(); ++i)
        if (TvrDataSet* ds = FAllowedDataSets->GetItem(i)->DataSet()) List.AddObject(ds->UserName(), ds);
}
