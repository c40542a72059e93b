// Snapshots for undo and redo, and the designer clipboard's element text.
#include "report/designer/vrDesgnUndo.h"

#include "classes/ClassRegistry.h"
#include "gui/Clipbrd.h"
#include "gui/Graphic.h"
#include "gui/Picture.h"
#include "report/designer/vrDesgnHost.h"
#include "report/vrClassBand.h"
#include "report/vrClassCast.h"
#include "report/vrClassDialogPage.h"
#include "report/vrClassLine.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPage.h"
#include "report/vrClassPicture.h"
#include "report/vrClassReport.h"
#include "report/vrClassView.h"
#include "report/vrDMPClass.h"
#include "report/vrXML.h"
#include "report/vrXMLSerializer.h"
#include "rtl/ScopeGuards.h"
#include "rtl/StringList.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

namespace {

std::vector<TvrPictureView*> PictureViews(TvrComponent* root) {
    std::vector<TvrPictureView*> views;
    if (auto* self = dynamic_cast<TvrPictureView*>(root)) views.push_back(self);
    for (TvrComponent* o : root->AllObjects())
        if (auto* view = dynamic_cast<TvrPictureView*>(o)) views.push_back(view);
    return views;
}

bool HasPicture(TvrPictureView* view) {
    TGraphic* g = view->Picture()->Graphic();
    return g && !g->Empty();
}

// A picture that is not in the cache yet goes there, so that its number stands for it.
void EnsureCached(TvrPictureView* view, TvrPictureCache* cache) {
    if (!cache || !HasPicture(view)) return;
    // Numbers start at 1: with five pictures in the cache, 0 and 6 both mean that the picture has
    // no valid number and is added.
    if (view->ImageIndex < 1 || view->ImageIndex > cache->Count()) view->ImageIndex = cache->AddPicture(view->Picture());
}

// Switches picture views to write their picture number instead of their picture until the guard
// goes.
class TPictureNumbers {
public:
    TPictureNumbers(std::vector<TvrPictureView*> views, TvrPictureCache* cache) : FViews(std::move(views)) {
        for (TvrPictureView* v : FViews) {
            // Both flags are saved before they are switched, in the order of FViews. A picture
            // number that EnsureCached assigns stays after the guard goes; the flags alone are put
            // back. The views must outlive the guard.
            FSaved.push_back({v->IsPictureStored, v->IsImageIndexStored});
            EnsureCached(v, cache);
            v->IsPictureStored = false;
            v->IsImageIndexStored = true;
        }
    }
    ~TPictureNumbers() {
        for (size_t i = 0; i < FViews.size(); ++i) {
            FViews[i]->IsPictureStored = FSaved[i].first;
            FViews[i]->IsImageIndexStored = FSaved[i].second;
        }
    }
    TPictureNumbers(const TPictureNumbers&) = delete;
    TPictureNumbers& operator=(const TPictureNumbers&) = delete;

private:
    std::vector<TvrPictureView*> FViews;
    std::vector<std::pair<bool, bool>> FSaved;
};

// A snapshot keeps only the bytes it holds: the doubling the stream grew by while it was written
// is given back.
class TSnapshotStream : public TMemoryStream {
public:
    // Room for about the size the last snapshot had, so writing does not grow step by step.
    void Expect(Int64 bytes) {
        if (bytes > 0) ReserveBlock(bytes + bytes / 16);
    }
    // Gives back what is more than a fifth over the bytes held.
    void Trim() {
        // For 1000 bytes held, a capacity of 1200 stays and 1201 is cut to 1000.
        if (Capacity() * 5 > Size() * 6) ReserveBlock(Size());
    }
};

String StreamText(TMemoryStream& s) {
    return String(reinterpret_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

} // namespace

// One object's element line without its indent and its end: "<", the tag name and the
// attributes. The root's piece also holds the text before it (the declaration line).
struct TvrUndoBuffer::TPiece {
    // Kept snapshots can outlive their objects, so this pointer serves for comparing addresses;
    // LoadPieces follows it in a list it has just written from the live report.
    const TvrComponent* Object = nullptr;
    // The object's change stamp at the time of writing. While it is equal to the live object's,
    // WritePieces can use the piece again instead of writing the object.
    UInt64 Stamp = 0;
    String Head;
    // Length of the tag name without the "<", from which WriteTo builds the end tag.
    size_t NameLength = 0;
    String Prefix;
};

struct TvrUndoBuffer::TSnapshot {
    // The whole text (a page, a report with an ancestor), or the pieces in tree order.
    std::unique_ptr<TMemoryStream> Text;
    // Shared with FLastPieces and not altered once built, so an unchanged object costs the next
    // snapshot a pointer instead of its text.
    std::shared_ptr<const std::vector<TEntry>> Pieces;

    // The text as the layout writer writes it.
    void WriteTo(String& out) const;
};

void TvrUndoBuffer::TSnapshot::WriteTo(String& out) const {
    if (Text) {
        out = StreamText(*Text);
        return;
    }
    out.clear();
    const std::vector<TEntry>& entries = *Pieces;
    if (entries.empty()) return;
    size_t bytes = entries.front().Piece->Prefix.size();
    for (const TEntry& e : entries)
        bytes += 2 * static_cast<size_t>(e.Level) + e.Piece->Head.size() + (e.HasChildren ? e.Piece->NameLength + 8 : 4);
    out.reserve(bytes);
    out += entries.front().Piece->Prefix;
    std::vector<const TEntry*> open;
    auto close = [&](const TEntry& e) {
        out.append(static_cast<size_t>(e.Level), ' ');
        out += "</";
        out.append(e.Piece->Head, 1, e.Piece->NameLength);
        out += ">\r\n";
    };
    for (const TEntry& e : entries) {
        // Elements at the same or a deeper level are over before this one starts. With levels 0,
        // 2, 4, 2 the second 2 closes the first; the 4 has no children and was not put on the
        // stack.
        while (!open.empty() && open.back()->Level >= e.Level) {
            close(*open.back());
            open.pop_back();
        }
        out.append(static_cast<size_t>(e.Level), ' ');
        out += e.Piece->Head;
        out += e.HasChildren ? ">\r\n" : "/>\r\n";
        if (e.HasChildren) open.push_back(&e);
    }
    while (!open.empty()) {
        close(*open.back());
        open.pop_back();
    }
}

// --- undo buffer -------------------------------------------------------------------------------------

namespace {

// Objects whose text no other object's text shows (beyond their name): pages, bands and views.
// A data set's user name, for one, is in the text of whatever is bound to it.
bool MadeAgainAlone(const TvrComponent* o) {
    return dynamic_cast<const TvrView*>(o) || dynamic_cast<const TvrBand*>(o) || dynamic_cast<const TvrPage*>(o);
}

} // namespace

TvrUndoBuffer::TvrUndoBuffer(TvrPictureCache* PictureCache) : FPictureCache(PictureCache) {}

TvrUndoBuffer::~TvrUndoBuffer() {
    ClearUndo();
    ClearRedo();
}

// With reuse, pieces of FLastPieces whose stamps still match are taken over; checking allows
// changed objects of any kind and a different number of objects, for the comparison at the end of
// LoadPieces. nullptr means that the caller has to write everything anew or fall back on the whole
// text.
std::shared_ptr<const std::vector<TvrUndoBuffer::TEntry>> TvrUndoBuffer::WritePieces(TvrReport* report, bool reuse, bool checking) {
    // The report's own element as the report writes it (its password and preview handled there),
    // always anew: much of what it holds changes past any setter.
    TMemoryStream rootStream;
    report->SaveToStream(rootStream, false);
    const String rootText = StreamText(rootStream);
    const size_t lineStart = rootText.find("\r\n<");
    // The text must be a declaration line followed by one childless element. The 6 are the line
    // break before it and "/>\r\n" at its end, which keeps the length cut out for Head from going
    // below zero.
    if (lineStart == String::npos || rootText.size() < lineStart + 6 ||
        rootText.compare(rootText.size() - 4, 4, "/>\r\n") != 0)
        return nullptr;
    auto root = std::make_shared<TPiece>();
    root->Object = report;
    root->Prefix = rootText.substr(0, lineStart + 2);
    root->Head = rootText.substr(lineStart + 2, rootText.size() - 4 - (lineStart + 2));
    if (root->Head.find('\n') != String::npos) return nullptr;
    const size_t blank = root->Head.find(' ');
    // The position of the first blank counts the "<" as well: in "<TvrReport Name=..." it is 10
    // and the name has 9 letters.
    root->NameLength = (blank == String::npos ? root->Head.size() : blank) - 1;

    const std::vector<TEntry>* last = reuse ? FLastPieces.get() : nullptr;
    auto entries = std::make_shared<std::vector<TEntry>>();
    entries->reserve(last ? last->size() : 64);
    entries->push_back(TEntry{root, 0, !report->Children().empty()});

    std::unordered_map<const TvrComponent*, size_t> lastIndex;
    size_t cursor = 1, found = 0;
    auto lookUp = [&](const TvrComponent* o) -> const TEntry* {
        if (!last) return nullptr;
        // While the order is unchanged this one comparison finds the object. The map over the last
        // pieces is built at the first miss, and the cursor then goes on behind the entry found.
        if (cursor < last->size() && (*last)[cursor].Piece->Object == o) return &(*last)[cursor++];
        if (lastIndex.empty())
            for (size_t i = 1; i < last->size(); ++i) lastIndex.emplace((*last)[i].Piece->Object, i);
        const auto it = lastIndex.find(o);
        if (it == lastIndex.end()) return nullptr;
        cursor = it->second + 1;
        return &(*last)[it->second];
    };

    TvrXMLSerializer serializer;
    serializer.OwnerReport = report;
    // The element's name and attributes are written into the same room object after object.
    String name, attributes;
    auto write = [&](TvrComponent* o) {
        auto piece = std::make_shared<TPiece>();
        piece->Object = o;
        // A picture view is written with its picture's number in the cache (restored afterwards).
        std::optional<TPictureNumbers> numbers;
        if (auto* view = vrClassCast<TvrPictureView>(o)) {
            const Integer imageIndex = view->ImageIndex;
            numbers.emplace(std::vector<TvrPictureView*>{view}, FPictureCache);
            // A number newly given by the cache changes the text without a setter, so the stamp is
            // moved on, and it is read afterwards so that the piece carries the new one.
            if (view->ImageIndex != imageIndex) o->Touch();
        }
        piece->Stamp = o->ChangeStamp();
        serializer.WriteElement(o, false, false, name, attributes);
        piece->NameLength = name.size();
        piece->Head.reserve(1 + name.size() + 1 + attributes.size());
        piece->Head += '<';
        piece->Head += name;
        if (!attributes.empty() && attributes[0] != ' ') piece->Head += ' ';
        piece->Head += attributes;
        return piece;
    };

    // Depth first, children in order, as the tree writer goes.
    bool whole = true;
    std::function<void(TvrComponent*, int)> walk = [&](TvrComponent* parent, int level) {
        for (TvrComponent* o : parent->Children()) {
            if (!whole) return;
            std::shared_ptr<const TPiece> piece;
            if (last) {
                const TEntry* before = lookUp(o);
                // New objects are not counted, so at the end a removed one shows as a shortfall:
                // ten last pieces are the root and nine objects, and eight found mean that one has
                // gone.
                if (before) ++found;
                if (before && before->Piece->Stamp == o->ChangeStamp())
                    piece = before->Piece;
                else if (!checking && !MadeAgainAlone(o)) {
                    // Other objects' text may show what it holds (a data set's user name):
                    // everything is written anew.
                    whole = false;
                    return;
                }
            }
            if (!piece) piece = write(o);
            // Level and child flag are taken from the live tree and kept outside the piece, so an
            // object that gains or loses children can still use its old text.
            entries->push_back(TEntry{std::move(piece), level, !o->Children().empty()});
            walk(o, level + 2);
        }
    };
    walk(report, 2);
    // An object that went may have been named by others.
    if (!whole || (last && !checking && found + 1 != last->size())) return nullptr;
    return entries;
}

// Records what the pieces depend on besides the stamps. Snapshot and LoadPieces build on them only
// while no rename has happened since and the picture cache has not shrunk.
void TvrUndoBuffer::Remember(std::shared_ptr<const std::vector<TEntry>> pieces) {
    FLastPieces = std::move(pieces);
    FLastRenameCount = vrRenameCount();
    FLastPictureCount = FPictureCache ? FPictureCache->Count() : 0;
    FWriteAll = false;
}

std::unique_ptr<TvrUndoBuffer::TSnapshot> TvrUndoBuffer::Snapshot(TvrComponent* component) {
    auto snapshot = std::make_unique<TSnapshot>();
    auto* report = dynamic_cast<TvrReport*>(component);
    if (report && !report->AncestorCopy()) {
        const int pictures = FPictureCache ? FPictureCache->Count() : 0;
        // Another object's text can hold a renamed object's name, and a smaller cache means that a
        // stored picture number may stand for another picture or none; in both cases the pieces
        // are written again.
        const bool reuse = FLastPieces && !FWriteAll && vrRenameCount() == FLastRenameCount &&
                           pictures >= FLastPictureCount;
        if (reuse) snapshot->Pieces = WritePieces(report, true, false);
        // Second try with nothing reused; the whole text follows when this fails too, and for a
        // page or a report with an ancestor.
        if (!snapshot->Pieces) snapshot->Pieces = WritePieces(report, false, false);
    }
    if (snapshot->Pieces) {
        Remember(snapshot->Pieces);
        return snapshot;
    }
    // Nothing in pieces describes the present state now, so the next report snapshot must not
    // build on the old ones.
    FLastPieces.reset();
    FWriteAll = true;
    auto stream = std::make_unique<TSnapshotStream>();
    if (!FUndoList.empty() && FUndoList.back()->Text) stream->Expect(FUndoList.back()->Text->Size());
    {
        TPictureNumbers numbers(PictureViews(component), FPictureCache);
        component->SaveToStream(*stream);
    }
    stream->Trim();
    snapshot->Text = std::move(stream);
    return snapshot;
}

// When the report has the same tree as the snapshot and only some objects' texts differ, only
// those objects are made again from their text, each in its place and with its children; the
// report's text is then compared with the snapshot's once more. False when the report is to be
// read whole (it may have been changed part of the way then).
bool TvrUndoBuffer::LoadPieces(const TSnapshot& snapshot, TvrReport* report) {
    // A report class with loading of its own, an inherited report and one read from an old file
    // are always read whole.
    if (!snapshot.Pieces || typeid(*report) != typeid(TvrReport) || report->AncestorCopy() ||
        report->LoadedLegacyFormat)
        return false;
    const int pictures = FPictureCache ? FPictureCache->Count() : 0;
    if (!FLastPieces || FWriteAll || vrRenameCount() != FLastRenameCount || pictures < FLastPictureCount) return false;
    const std::shared_ptr<const std::vector<TEntry>> live = WritePieces(report, true, false);
    if (!live) return false;
    Remember(live);
    const std::vector<TEntry>& want = *snapshot.Pieces;
    const std::vector<TEntry>& have = *live;
    if (want.size() != have.size() || want.empty() || want[0].Piece->Head != have[0].Piece->Head ||
        want[0].Piece->Prefix != have[0].Piece->Prefix)
        return false;
    // Holds positions that are valid in want and have alike, since the trees match. Up to 8
    // differing objects are made again one by one; beyond that it depends on the share: 9 of 40
    // entries still are, 9 of 30 are not.
    std::vector<size_t> differing;
    for (size_t i = 1; i < want.size(); ++i) {
        if (want[i].Level != have[i].Level || want[i].HasChildren != have[i].HasChildren) return false;
        if (want[i].Piece != have[i].Piece && want[i].Piece->Head != have[i].Piece->Head) differing.push_back(i);
    }
    // When many objects differ, reading the whole text is no slower.
    if (differing.size() > 8 && differing.size() * 4 > want.size()) return false;
    // Every differing object is checked before the first is replaced, so a refusal here leaves the
    // report as it was.
    for (size_t i : differing) {
        const TPiece& piece = *want[i].Piece;
        const TvrComponent* o = have[i].Piece->Object;
        const meta::TClassInfo* cls = GetClass(piece.Head.substr(1, piece.NameLength));
        if (!o->Parent() || o->IsInherited() || !MadeAgainAlone(o) || !cls || !cls->IsComponentClass() ||
            !cls->InheritsFrom(TvrComponent::StaticClassInfo()))
            return false;
    }

    report->InternalReload = true;
    // Clears the flag on a return and on an exception alike; Load catches the latter.
    TScopeExit reloaded([report] { report->InternalReload = false; });
    report->ErrorList()->Clear();
    std::vector<TvrComponent*> made;
    for (size_t i : differing) {
        auto* old = const_cast<TvrComponent*>(have[i].Piece->Object);
        // Asked for now and not before the loop: a parent that differs too comes earlier in the
        // list and has already been replaced.
        TvrComponent* parent = old->Parent();
        const auto& siblings = parent->Children();
        const int index = static_cast<int>(std::find(siblings.begin(), siblings.end(), old) - siblings.begin());
        // A copy, because detaching a child changes the list of the old object. The children are
        // detached so that they outlive it and go to the new one.
        const std::vector<TvrComponent*> children = old->Children();
        for (TvrComponent* child : children) child->SetParent(nullptr);
        delete old;
        TvrXMLSerializer serializer;
        serializer.OwnerReport = report;
        serializer.LegacyFormat = false;
        TvrComponent* fresh = serializer.ReadObjectText(report, want[i].Piece->Head.substr(1));
        if (!fresh || serializer.ErrorList().Count() > 0) return false;
        fresh->SetParent(parent);
        // The order of siblings is part of the text, so the new object moves to the old one's
        // index.
        parent->MoveChild(fresh, index);
        for (TvrComponent* child : children) child->SetParent(fresh);
        made.push_back(fresh);
    }
    if (FPictureCache)
        for (TvrComponent* o : made)
            if (auto* view = dynamic_cast<TvrPictureView*>(o)) FPictureCache->GetPicture(view);
    // The report's text now has to be the snapshot's (an object that named one made again by
    // its reference has lost it, and differs).
    const std::shared_ptr<const std::vector<TEntry>> now = WritePieces(report, true, true);
    if (!now || now->size() != want.size()) return false;
    for (size_t i = 0; i < want.size(); ++i) {
        const TEntry& e = (*now)[i];
        if (e.Level != want[i].Level || e.HasChildren != want[i].HasChildren) return false;
        if (e.Piece != want[i].Piece && e.Piece->Head != want[i].Piece->Head) return false;
    }
    // This list is kept rather than the snapshot's, because its pieces point to the objects that
    // exist after the replacement.
    Remember(now);
    return true;
}

void TvrUndoBuffer::Load(const TSnapshot& snapshot, TvrComponent* component) {
    auto* report = dynamic_cast<TvrReport*>(component);
    if (report) {
        bool done = false;
        try {
            done = LoadPieces(snapshot, report);
        } catch (const Exception&) {
            done = false;
        }
        if (done) return;
    }
    // Whatever is read, the next snapshot writes every object anew.
    FWriteAll = true;
    FLastPieces.reset();
    TMemoryStream text;
    TMemoryStream* stream = snapshot.Text.get();
    if (!stream) {
        String s;
        snapshot.WriteTo(s);
        text.WriteBuffer(s.data(), static_cast<Int64>(s.size()));
        stream = &text;
    }
    // A stored text is read in place and stays in its snapshot, so its position is set back before
    // reading.
    stream->SetPosition(0);
    if (report) {
        report->InternalReload = true;
        TScopeExit reloaded([report] { report->InternalReload = false; });
        report->LoadFromStream(*stream);
    } else
        component->LoadFromStream(*stream);
    if (FPictureCache)
        for (TvrPictureView* view : PictureViews(component)) FPictureCache->GetPicture(view);
}

void TvrUndoBuffer::AddUndo(TvrComponent* component) { FUndoList.push_back(Snapshot(component)); }

void TvrUndoBuffer::AddRedo(TvrComponent* component) { FRedoList.push_back(Snapshot(component)); }

// The last entry is the present state and the one before it the state to return to: with A, B and
// C in the list, B is loaded and C dropped. It needs two entries, as a shorter list would put the
// index out of range. The entry goes after the load, so an exception leaves the list whole.
void TvrUndoBuffer::Undo(TvrComponent* component) {
    Load(*FUndoList[FUndoList.size() - 2], component);
    FUndoList.pop_back();
}

// Here the last entry is the state to go to, so one entry is enough, but an empty list must not
// get this far.
void TvrUndoBuffer::Redo(TvrComponent* component) {
    Load(*FRedoList.back(), component);
    FRedoList.pop_back();
}

void TvrUndoBuffer::ClearUndo() { FUndoList.clear(); }

void TvrUndoBuffer::ClearRedo() { FRedoList.clear(); }

// Touching moves an object's stamp, so its piece is written again. Everything is for changes that
// no stamp shows. Null entries are passed over.
void TvrUndoBuffer::Changed(const std::vector<TvrComponent*>& Objects, bool Everything) {
    for (TvrComponent* o : Objects)
        if (o) o->Touch();
    if (Everything) FWriteAll = true;
}

Int64 TvrUndoBuffer::SnapshotBytes() const {
    Int64 bytes = 0;
    std::unordered_set<const void*> counted;
    auto add = [&](const TSnapshot& s) {
        bytes += static_cast<Int64>(sizeof(TSnapshot));
        if (s.Text) bytes += s.Text->Capacity();
        // A list or piece shared by several snapshots is counted at its first appearance, told by
        // its address.
        if (!s.Pieces || !counted.insert(s.Pieces.get()).second) return;
        bytes += static_cast<Int64>(sizeof(std::vector<TEntry>) + s.Pieces->capacity() * sizeof(TEntry));
        for (const TEntry& e : *s.Pieces) {
            if (!counted.insert(e.Piece.get()).second) continue;
            // The piece and its reference count live in one block.
            bytes += static_cast<Int64>(sizeof(TPiece) + 16 + e.Piece->Head.capacity() + e.Piece->Prefix.capacity());
        }
    };
    for (const auto& s : FUndoList) add(*s);
    for (const auto& s : FRedoList) add(*s);
    return bytes;
}

String TvrUndoBuffer::UndoText(int index) const {
    String s;
    FUndoList.at(static_cast<size_t>(index))->WriteTo(s);
    return s;
}

// --- clipboard ---------------------------------------------------------------------------------------

namespace {

bool IsSingleBand(const TvrComponent* o) {
    return dynamic_cast<const TvrReportTitle*>(o) || dynamic_cast<const TvrReportSummary*>(o) ||
           dynamic_cast<const TvrPageHeader*>(o) || dynamic_cast<const TvrPageFooter*>(o) ||
           dynamic_cast<const TvrColumnHeader*>(o) || dynamic_cast<const TvrColumnFooter*>(o);
}

bool IsDotMatrixObject(const TvrComponent* o) {
    return dynamic_cast<const TvrDMPMemoView*>(o) || dynamic_cast<const TvrDMPLineView*>(o) ||
           dynamic_cast<const TvrDMPCommand*>(o);
}

// Decides by the pair of object and page: a dialog page takes controls and dialog components, a
// dot-matrix page takes bands and dot-matrix objects, and a plain text object is refused by both.
bool Accepted(const TvrComponent* o, const TvrComponent* page) {
    // Pages and reports are no objects of a page, whatever text the clipboard holds.
    if (!dynamic_cast<const TvrReportComponent*>(o)) return false;
    const bool control = dynamic_cast<const TvrDialogControl*>(o) != nullptr;
    const bool dialogComponent = dynamic_cast<const TvrDialogComponent*>(o) != nullptr;
    const bool band = dynamic_cast<const TvrBand*>(o) != nullptr;
    const bool dotMatrix = IsDotMatrixObject(o);
    const bool reportPage = dynamic_cast<const TvrReportPage*>(page) != nullptr;
    const bool dotMatrixPage = dynamic_cast<const TvrDMPPage*>(page) != nullptr;
    if (control && reportPage) return false;
    if (!control && !dialogComponent && dynamic_cast<const TvrDialogPage*>(page)) return false;
    if (dotMatrix && !dotMatrixPage) return false;
    if (!band && !dotMatrix && dotMatrixPage) return false;
    if (dynamic_cast<const TvrDataPage*>(page))
        return dynamic_cast<const TvrCustomLineView*>(o) || dynamic_cast<const TvrCustomMemoView*>(o) ||
               dynamic_cast<const TvrShapeView*>(o) || dialogComponent;
    return true;
}

// The attribute text without its Name attribute, which the paste decides on itself.
String WithoutName(const String& attrText, String& name) {
    size_t at = 0;
    while ((at = attrText.find("Name=\"", at)) != String::npos) {
        // The blank in front tells the attribute from longer ones: in DataSetName="..." the same
        // letters follow a t and the search goes on behind them.
        if (at == 0 || attrText[at - 1] == ' ') {
            const size_t end = attrText.find('"', at + 6);
            if (end == String::npos) throw TvrInvalidXMLException();
            name = UnescapeXMLText(attrText.substr(at + 6, end - at - 6));
            return attrText.substr(0, at) + attrText.substr(end + 1);
        }
        at += 6;
    }
    return attrText;
}

} // namespace

TvrClipboard::TvrClipboard(TvrDesignerHost* Designer)
    : FDesigner(Designer), FPictureCache(Designer ? Designer->PictureCache() : nullptr) {}

String TvrClipboard::CopyText() {
    String text = String(vrClipboardHeader) + "\n\r";
    TvrComponent* page = FDesigner->Page();
    if (!page) return text;
    const TvrObjectList& selection = FDesigner->DesignerSelection;
    auto selected = [&](const TvrComponent* o) {
        return std::find(selection.begin(), selection.end(), o) != selection.end();
    };
    // The smallest left and top of the selection become the origin: tops of 40 and 100 are written
    // as 0 and 60.
    Extended minLeft = 100000, minTop = 100000;
    for (TvrComponent* o : selection) {
        if (o == page || dynamic_cast<TvrReport*>(o)) continue;
        minLeft = std::min(minLeft, o->AbsLeft());
        minTop = std::min(minTop, o->AbsTop());
    }
    TvrReport* report = FDesigner->Report();
    auto write = [&](TvrComponent* o) {
        std::vector<TvrPictureView*> own;
        if (auto* view = dynamic_cast<TvrPictureView*>(o)) own.push_back(view);
        std::unique_ptr<TvrComponent> copy;
        {
            TPictureNumbers numbers(own, FPictureCache);
            copy.reset(dynamic_cast<TvrComponent*>(meta::ClassInfoOf(*o).CreateComponent(page)));
            if (!copy) return;
            copy->Assign(o);
        }
        if (auto* view = dynamic_cast<TvrPictureView*>(copy.get())) {
            view->IsPictureStored = false;
            view->IsImageIndexStored = true;
        }
        copy->SetLeft(copy->Left() - minLeft);
        // Absolute, since Top inside a band counts from the band: a text 10 below a band at 100 is
        // written as 10 when the band is copied too, and as 0 when it is copied alone.
        copy->SetTop(o->AbsTop() - minTop);
        TvrXMLSerializer serializer;
        serializer.OwnerReport = report;
        text += "<" + o->ClassName() + " Name=\"" + EscapeXMLText(o->Name()) + "\"" +
                serializer.WritePropsText(copy.get(), String(), nullptr) + "/>";
    };
    // Page order and not selection order, because PasteText can put an object into a band only
    // when the band came before it.
    for (TvrComponent* o : page->AllObjects()) {
        if (!selected(o)) continue;
        write(o);
        if (!dynamic_cast<TvrBand*>(o)) continue;
        const auto& children = o->Children();
        // A band selected alone takes its direct children along; when one of them is selected too,
        // the unselected ones stay behind.
        if (std::none_of(children.begin(), children.end(), selected))
            for (TvrComponent* child : children) write(child);
    }
    return text;
}

void TvrClipboard::Copy() { Clipboard()->SetAsText(CopyText()); }

bool TvrClipboard::PasteAvailable() const {
    try {
        TClipboard* c = Clipboard();
        if (!c->HasFormat(CF_UNICODETEXT) && !c->HasFormat(CF_TEXT)) return false;
        // The text must begin with the header. Another program can hold the clipboard open, and an
        // exception from that just means nothing to paste.
        return c->AsText().rfind(vrClipboardHeader, 0) == 0;
    } catch (...) {
        return false;
    }
}

void TvrClipboard::Paste() { PasteText(Clipboard()->AsText()); }

void TvrClipboard::PasteText(const String& text) {
    TvrObjectList& selection = FDesigner->DesignerSelection;
    TvrComponent* page = FDesigner->Page();
    TvrReport* report = FDesigner->Report();
    selection.clear();
    auto finish = [&] {
        if (selection.empty() && page) selection.push_back(page);
    };
    // Runs on every way out, so the selection is not left empty while there is a page, even when
    // an element cannot be read.
    TScopeExit emptySelection(finish);
    if (!page || !report) return;

    TStringList lines;
    lines.SetText(text);
    if (lines.Count() > 0) lines.Delete(0);
    TMemoryStream stream;
    for (int i = 0; i < lines.Count(); ++i) {
        const String line = lines[i] + "\r\n";
        stream.Write(line.data(), static_cast<Int64>(line.size()));
    }
    stream.SetPosition(0);

    std::vector<TvrBand*> pastedBands;
    for (;;) {
        String name, attrText;
        {
            TvrXMLReader reader(stream);
            if (!reader.ReadTag(name, attrText)) break;
        }
        if (!attrText.empty() && attrText.back() == '/') attrText.pop_back();
        String objectName;
        attrText = WithoutName(attrText, objectName);
        TvrXMLSerializer serializer;
        serializer.OwnerReport = report;
        // The clipboard carries the platform's Unicode text, not the local code page.
        serializer.LegacyFormat = false;
        std::unique_ptr<TvrComponent> object(serializer.ReadObjectText(report, name + " " + attrText));
        // Ends the paste at an element that gives no object; what was pasted before it stays.
        if (!object) break;

        if (IsSingleBand(object.get())) {
            // Compares exact classes: a page that has a page header refuses a second of the same
            // class, and the object read is freed on the way to the next element.
            const auto all = page->AllObjects();
            if (std::any_of(all.begin(), all.end(), [&](TvrComponent* o) {
                    return o != object.get() && &meta::ClassInfoOf(*o) == &meta::ClassInfoOf(*object);
                }))
                continue;
        }
        if (!Accepted(object.get(), page)) continue;
        if (auto* view = dynamic_cast<TvrPictureView*>(object.get()); view && FPictureCache)
            FPictureCache->GetPicture(view);
        TvrComponent* parent = page;
        if (!dynamic_cast<TvrBand*>(object.get())) {
            const Extended top = object->Top();
            // Bands of this paste alone are tried, with the lower edge left out: a band at 0 with
            // height 50 takes a top of 49, not 50.
            for (TvrBand* band : pastedBands)
                if (band->Top() <= top && top < band->Top() + band->Height()) parent = band;
        }
        object->SetParent(parent);
        // From page position to band position: a top of 60 in a band at 50 becomes 10.
        if (parent != page) object->SetTop(object->Top() - parent->Top());
        const bool taken = FDesigner->PreviewDesigner() ? report->FindObject(objectName) != nullptr
                                                        : report->FindOwnedComponent(objectName) != nullptr;
        // A free name is kept; if Memo1 exists already, the pasted object gets a new unique name.
        if (objectName.empty() || taken)
            object->CreateUniqueName();
        else
            object->SetName(objectName);
        // A pasted object must not join the group its original belongs to.
        object->GroupIndex = 0;
        // Released after parent and name are set: until here an exception frees the object.
        TvrComponent* pasted = object.release();
        if (auto* band = dynamic_cast<TvrBand*>(pasted)) pastedBands.push_back(band);
        FDesigner->DesignerObjects.push_back(pasted);
        if (parent == page) selection.push_back(pasted);
        pasted->AfterPaste();
    }
}
