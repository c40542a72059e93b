// The layout serializer: report object trees to elements of the report XML dialect and back, each
// object's published properties written as attributes. It also reads and writes the items of
// style, variable and data-set collections.
#pragma once

#include "classes/Meta.h"
#include "report/vrXML.h"
#include "rtl/StringList.h"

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

// Hands each name="value" of an attribute text to Attribute in order, as ReadProps reads them.
// True when the text was read to its end (so that reading another text after it is the same as
// reading both joined by a blank); false when it stopped at a damaged attribute.
bool vrParseAttributes(std::string_view Text, const std::function<void(String&& Name, String&& Value)>& Attribute);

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
    String WriteObjectText(TvrComponent* Obj);
    void ReadItemText(TComponent* Owner, TCollectionItem* Item, const String& Text);
    void ResolveReferences();
    void CopyPendingReferences(std::vector<TvrFixupItem>& List) const;

private:
    void WriteItem(TvrComponent* Obj, bool SaveChildren, bool KeepClassNames, TvrXMLItem& Item, bool IsRoot);
    void ReadItem(TvrComponent* Obj, TvrXMLItem& Item);
    void SetProp(TPersistent* Obj, const String& Name, const String& RawValue);
    // SetProp, an error it raises going to the error list.
    void SetAttribute(TPersistent* Obj, const String& Name, const String& Value);
    TvrComponent* ReadObject(TComponent* Owner, const meta::TClassInfo& Cls, const String& ClassName,
                             const std::function<void(TvrComponent* Obj)>& ReadAttributes);
    void ReadPropData(TPersistent* Obj, const String& Hex);
    String DecodeText(const String& Unescaped) const;
    void IndexOwnedComponents();

    TStream* FStream;
    TStringList FErrorList;
    std::vector<TvrFixupItem> FFixups;
    std::vector<TvrComponent*> FReadObjects;
    // The components OwnerReport owns, by upper-case name, while a tree is read.
    std::unordered_map<String, TComponent*> FOwnedByName;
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
