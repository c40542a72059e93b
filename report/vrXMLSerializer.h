// The layout serializer: report object trees to elements of the report XML dialect and back, each
// object's published properties written as attributes. It also reads and writes the items of
// style, variable and data-set collections.
#pragma once

#include "classes/Meta.h"
#include "report/vrXML.h"
#include "rtl/StringList.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class TPersistent;
class TComponent;
class TCollectionItem;
class TvrComponent;
class TvrReport;

struct TvrFixupItem {
    TObject* Instance = nullptr;
    const meta::TPropInfo* Prop = nullptr;
    String Reference;
};

using TvrAncestorLookup = std::function<TvrComponent*(const String& Name)>;

// One attribute of an attribute text, as the serializer reads it.
struct TvrAttribute {
    String Name, Value;
};

// What setting an attribute name does on an object (SetProp): the held objects the name walks
// through ("Frame." ...), their classes, and what it sets at the end. Worked out on one object, it
// holds for every object of the same class whose held objects have the same classes.
struct TvrAttributeTarget {
    enum TAction : unsigned char {
        aNothing,
        aHeight,
        aLeft,
        aTop,
        aWidth,
        aLayoutText,     // "u": the text as it stands
        aAnsiLayoutText, // "x": the text in the local 8-bit code page
        aListText,       // "Text" of a string list
        aText,           // "Text" of a report object (its own property when the object takes none)
        aPropData,
        aOrd,
        aEnum,
        aFloat,
        aStr,
        aRawStr,
        aWideStr,
        aComponent,
        aVariant
    };
    static constexpr int MostSteps = 4;
    struct TStep {
        const meta::TPropInfo* Prop = nullptr;
        const meta::TClassInfo* Held = nullptr;
    };
    const meta::TClassInfo* Class = nullptr; // of the object the name is set on
    TStep Path[MostSteps];
    int Steps = 0;
    // Every held object on the way was there and the way was not longer than MostSteps: only then
    // does the target hold for other objects.
    bool Complete = true;
    TAction Action = aNothing;
    const meta::TPropInfo* Prop = nullptr; // the property set, for the kinds of property
};

// An attribute value converted for its target as SetProp converts it (the conversion raising:
// Failed, with its message).
struct TvrAttributeValue {
    Int64 Ord = 0;
    Extended Float = 0;
    String Str;
    WideString Wide;
    bool Failed = false;
    String Error;
    // The conversion depends on the text alone (not so for a number in another form than a plain
    // decimal, read by the locale's rules).
    bool Lasting = true;
};

// One attribute of a text read once for many objects of one class: its name and value, and the
// target and converted value kept from the last object it was set on.
struct TvrKeptAttribute {
    String Name, Value;
    const TvrAttributeTarget* Target = nullptr;
    TvrAttributeValue Converted;
    bool HasConverted = false;
    bool ConvertedLegacy = false; // the serializer's LegacyFormat when it was converted
};

class TvrXMLSerializer;

// Attribute targets by the class of the objects they are set on and the attribute's name, each
// worked out on the first object that takes the name (the rebuilt pages of a prepared report set
// the same few names on thousands of objects of a few classes).
class TvrAttributeTargets {
public:
    // The kept target of Name on Obj (of class Cls), Holder set to the object it acts on (nullptr:
    // a held object on the way is missing, and setting the name does nothing); Hint, a target
    // found before for the same name, is tried first. A target is worked out on Obj and kept when
    // none is kept for the class and name yet. nullptr when no kept target holds for Obj (its
    // held objects are of other classes, or the way cannot be kept): the name is to be set as
    // SetProp sets it.
    const TvrAttributeTarget* Find(const meta::TClassInfo& Cls, TObject* Obj, std::string_view Name, TObject*& Holder,
                                   const TvrAttributeTarget* Hint = nullptr);

private:
    struct TKept {
        const meta::TClassInfo* Class;
        String Name;
        std::unique_ptr<TvrAttributeTarget> Target;
    };
    // The kept target of a class and name (nullptr: not kept yet).
    const TKept* Kept(const meta::TClassInfo& Cls, std::string_view Name);
    std::vector<TKept> FKept;
    // Where the last class and name of each hash were found in FKept, plus one (0: nowhere yet).
    static constexpr std::size_t RecentSlots = 32;
    std::size_t FRecent[RecentSlots] = {};
};

// Hands each name="value" of an attribute text to Attribute in order, as ReadProps reads them.
// True when the text was read to its end (so that reading another text after it is the same as
// reading both joined by a blank); false when it stopped at a damaged attribute.
bool vrParseAttributes(std::string_view Text, const std::function<void(String&& Name, String&& Value)>& Attribute);
// The name and value of an attribute text's only attribute, as vrParseAttributes reads it; false
// when the text holds another number of attributes or does not read to its end.
bool vrOnlyAttribute(std::string_view Text, std::string_view& Name, std::string_view& Value);

class TvrXMLSerializer : public TObject {
public:
    // Stream: read from or written to by the tree operations without an element.
    explicit TvrXMLSerializer(TStream* Stream = nullptr);
    ~TvrXMLSerializer() override;
    String ClassName() const override { return "TvrXMLSerializer"; }

    // Sorted, duplicates ignored: every error met while reading.
    TStringList& ErrorList() { return FErrorList; }
    std::vector<TvrFixupItem>& PendingReferences() { return FFixups; }
    TComponent* OwnerReport = nullptr;
    bool WriteDefaults = false;
    // The texts read are in the local 8-bit code page (files of the old declaration).
    bool LegacyFormat = true;
    TvrAncestorLookup AncestorLookup;

    // The attribute text of Obj (each attribute after a blank), against Ancestor when given.
    String WritePropsText(TPersistent* Obj, const String& Prefix, TPersistent* Ancestor);
    // Sets Obj's properties from an attribute text.
    void ReadProps(const String& Text, TPersistent* Obj);
    void WriteComponentTree(TvrComponent* Obj, bool SaveChildren, bool KeepClassNames, TvrXMLItem* Item);
    // One element of the tree as WriteComponentTree gives it, without its children: the tag name
    // and the attribute text (the root element has no Name attribute).
    void WriteElement(TvrComponent* Obj, bool KeepClassNames, bool IsRoot, String& Name, String& AttrText);
    void ReadComponentTree(TvrComponent* Root, TvrXMLItem* Item);
    // "ClassName attr..." ↔ object.
    TvrComponent* ReadObjectText(TComponent* Owner, const String& Text);
    // The object ReadObjectText reads from "ClassName " + the base attributes + " " + AttrText,
    // when the base attributes were read to their end (vrParseAttributes): an object of class Cls
    // given the base attributes in order, then those of AttrText.
    TvrComponent* ReadObject(TComponent* Owner, const meta::TClassInfo& Cls, const std::vector<TvrAttribute>& Base,
                             const String& AttrText);
    // The same object, its attributes set through Targets: each base attribute with the target and
    // value it kept from the objects before (converted again when they do not hold), the
    // attributes of AttrText with the targets of their names. What is set, and in which order, is
    // what ReadObjectText sets.
    TvrComponent* ReadObject(TComponent* Owner, const meta::TClassInfo& Cls, std::vector<TvrKeptAttribute>& Base,
                             const String& AttrText, TvrAttributeTargets& Targets);

    // Sets the one attribute Name of an object read before through Targets, when it sets the
    // object's whole layout text (LayoutTextIsWhole), as reading the object sets it: what the
    // object holds then is what reading its base attributes and Name="Value" gives, if what it was
    // read from differs from that only in the value of Name. False when Name sets anything else
    // (nothing is set then). Target: the target Name was found to have on this very object before
    // (nullptr when none), which is taken as it is instead of searching Targets; it is given the
    // target found when the text is set. Plain: Value is known to hold no reference ('&'), false
    // when not known.
    bool SetWholeText(TvrComponent* Obj, std::string_view Name, std::string_view Value, TvrAttributeTargets& Targets,
                      const TvrAttributeTarget*& Target, bool Plain = false);

    // SetProp in three steps: what Name does on Obj (Holder: the object it acts on, nullptr when
    // a held object on the way is missing); the value converted for it (raising as SetProp
    // raises); setting it on Holder.
    static TvrAttributeTarget ResolveAttribute(TObject* Obj, const String& Name, TObject*& Holder);
    void ConvertAttribute(const TvrAttributeTarget& Target, const String& RawValue, TvrAttributeValue& Value) const;
    void ApplyAttribute(TObject* Holder, const TvrAttributeTarget& Target, const TvrAttributeValue& Value,
                        const String& RawValue);
    // Converts the raw value for the target and sets it on the holder; an error goes to the error list.
    void ConvertAndApply(TObject* Holder, const TvrAttributeTarget& Target, const String& RawValue);
    String WriteObjectText(TvrComponent* Obj);
    void ReadItemText(TComponent* Owner, TCollectionItem* Item, const String& Text);
    void ResolveReferences();
    void CopyPendingReferences(std::vector<TvrFixupItem>& List) const;
    // How many attributes read so far may tie the object they were set on to others: component
    // references and property data (read by the stream reader, which resolves references itself).
    Int64 LinkingReads() const { return FLinkingReads; }

private:
    void WriteItem(TvrComponent* Obj, bool SaveChildren, bool KeepClassNames, TvrXMLItem& Item, bool IsRoot);
    void ReadItem(TvrComponent* Obj, TvrXMLItem& Item);
    void SetProp(TPersistent* Obj, const String& Name, const String& RawValue);
    // SetProp, an error it raises going to the error list.
    void SetAttribute(TPersistent* Obj, const String& Name, const String& Value);
    template <class TReadAttributes>
    TvrComponent* ReadObject(TComponent* Owner, const meta::TClassInfo& Cls, const String& ClassName,
                             const TReadAttributes& ReadAttributes);
    // What a name without its held objects does on Cur: the property of that name (aNothing when
    // there is none to set).
    static void ResolveProperty(TObject* Cur, const String& Name, TvrAttributeTarget& Target);
    // One kept base attribute or one element attribute set on Obj through Targets.
    void SetKeptAttribute(const meta::TClassInfo& Cls, TvrComponent* Obj, TvrKeptAttribute& Attribute,
                          TvrAttributeTargets& Targets);
    void SetAttributeThrough(const meta::TClassInfo& Cls, TvrComponent* Obj, std::string_view Name,
                             const String& Value, TvrAttributeTargets& Targets);
    void ReadPropData(TPersistent* Obj, const String& Hex);
    String DecodeText(const String& Unescaped) const;
    void IndexOwnedComponents();

    TStream* FStream;
    TStringList FErrorList;
    std::vector<TvrFixupItem> FFixups;
    std::vector<TvrComponent*> FReadObjects;
    Int64 FLinkingReads = 0;
    // The components OwnerReport owns, by upper-case name, while a tree is read.
    std::unordered_map<String, TComponent*> FOwnedByName;
    // The value SetWholeText sets, kept for its room.
    String FWholeText;
    // The class SetWholeText set a text on last, and whether it is a text object's (whose text
    // is set where it lies).
    const meta::TClassInfo* FMemoClass = nullptr;
    bool FMemoClassIsMemo = false;
};

// The attribute text of a collection item, as layout property data and style and variable files
// hold it.
String vrItemText(TCollectionItem& Item, TComponent* OwnerReport);

// Side files of the serializer (variables, styles, style sheets): reads a whole document and hands
// its root to Read when the root is named RootName (case ignored); any other root reads nothing.
void vrReadXMLRoot(TStream& Stream, const String& RootName,
                   const std::function<void(TvrXMLItem& Root, bool LegacyFormat)>& Read);
// Writes an indented document declaring UTF-8 texts whose root Write fills.
void vrWriteXMLRoot(TStream& Stream, const String& RootName, const std::function<void(TvrXMLItem& Root)>& Write);
