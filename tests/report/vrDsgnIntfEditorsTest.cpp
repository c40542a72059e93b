// The object inspector's property editors and lists: typed editors, sets with their element rows,
// class rows, selections of several objects, hidden properties, the component editor's menu.
#include "classes/MetaBuilder.h"
#include "classes/MetaProps.h"
#include "gui/Bitmap.h"
#include "gui/Interaction.h"
#include "gui/Menus.h"
#include "report/vrClass.h"
#include "report/vrClassMemo.h"
#include "report/vrClassPicture.h"
#include "report/vrClassObjects.h"
#include "report/vrDsgnIntf.h"
#include "report/vrRes.h"
#include "rtl/StrUtils.h"
#include "vrClassTestObjects.h"

#include <gtest/gtest.h>

#include <functional>

// An object with a property of each type the standard editors serve.
class TEditorSample : public TvrReportComponent {
    // The properties are declared in DeclareMeta. Without an entry there a field would have no row
    // in the inspector, whatever its C++ type.
    ORV_META(TEditorSample, TvrReportComponent)
    explicit TEditorSample(TComponent* AOwner) : TvrReportComponent(AOwner) {}
    // Starts as a blank so that the character test has a value it must read back as a code.
    char Letter = ' ';
    // This and the next three fields are the same C++ type. Only the type names given in
    // DeclareMeta tell their editors apart.
    Integer Result = 0;
    Integer Key = 0;
    Integer Color = 0;
    Integer Cursor = 0;
    // Zero stands for no date: it shows as empty text, and empty text stores zero again.
    double Stamp = 0;
    TFont* Extra = nullptr; // a sub-object left unassigned
    // The pointer's class limits what the reference editor offers and accepts, so a TTestView in
    // the same report is refused.
    TTestBand* Band = nullptr;
};

ORV_META_IMPL(TEditorSample)
void TEditorSample::DeclareMeta(meta::Class<TEditorSample>& c) {
    using T = TEditorSample;
    // No type name is given here, so the editor follows from the char member itself. The same
    // holds for Extra and Band below.
    c.Property("Letter", &T::Letter, &T::Letter);
    // The type name replaces the plain integer type for the editor lookup. Without it Result would
    // be edited like Tag, by TvrIntegerProperty.
    c.Property("Result", &T::Result, &T::Result).TypeName("TModalResult");
    c.Property("Key", &T::Key, &T::Key).TypeName("TShortCut");
    c.Property("Color", &T::Color, &T::Color).TypeName("TColor");
    c.Property("Cursor", &T::Cursor, &T::Cursor).TypeName("TCursor");
    c.Property("Stamp", &T::Stamp, &T::Stamp).TypeName("TDateTime");
    c.Property("Extra", &T::Extra, &T::Extra);
    c.Property("Band", &T::Band, &T::Band);
}

namespace {

// Each test starts with only the standard property editors registered. A test builds a list, finds
// its rows by name with Row, and reads or writes through the row's editor.
struct PropertyEditors : ::testing::Test {
    void SetUp() override {
        RegisterTestObjects();
        // Emptying comes before registering, so that the standard editors go into empty registries
        // and not on top of entries left by another test.
        FreeRegistries();
        vrRegisterStandardPropertyEditors();
    }
    // The registries as the start-up left them, for the tests that follow.
    void TearDown() override {
        // Freeing first drops what a test added, such as its hidden properties. The object classes
        // must then be registered too, since SetUp left them out.
        FreeRegistries();
        vrRegisterObjectClasses();
        vrRegisterStandardPropertyEditors();
    }

    // Looks only at the rows of the list it is given, so sub-rows need a call on SubProperties.
    // The name must match exactly, and the result is null when there is no such row.
    TvrPropertyItem* Row(TvrPropertyList& list, const String& name) {
        for (int i = 0; i < list.Count(); ++i)
            if (list.Items(i)->Editor->GetName() == name) return list.Items(i);
        return nullptr;
    }
    // Keeps the order of the list, which is what the sorting check depends on.
    std::vector<String> Names(const TvrPropertyList& list) {
        std::vector<String> names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(list.Items(i)->Editor->GetName());
        return names;
    }
    // Read when the fixture is built, before SetUp runs. Refusals are compared with this text, and
    // one test pins the text itself.
    const String Invalid = GetResources().GetString("prInvProp");
};

TEST_F(PropertyEditors, RowsAreSortedByNameWithTheRegisteredEditors) {
    TEditorSample sample(nullptr);
    TvrPropertyList list;
    list.SetComponent(&sample);
    const std::vector<String> names = Names(list);
    // The comparison ignores case as the list does, so "Band" comes before "Color" whatever their
    // capitals. Equal neighbours would also pass, because is_sorted only objects to a later name
    // that is less than the one before it.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end(), [](const String& a, const String& b) {
        return CompareText(a, b) < 0;
    }));
    // Covers editors found by a declared type name, by the member's own type, and, for Name and
    // Tag, for properties that the sample class does not declare itself.
    const std::pair<const char*, const char*> editors[] = {
        {"Name", "TvrNameProperty"},          {"Color", "TvrColorProperty"},
        {"Result", "TvrModalResultProperty"}, {"Key", "TvrShortCutProperty"},
        {"Cursor", "TvrCursorProperty"},      {"Stamp", "TvrDateTimeProperty"},
        {"Letter", "TvrCharProperty"},
        {"Band", "TvrComponentProperty"},     {"Extra", "TvrFontProperty"},
        {"Tag", "TvrIntegerProperty"},
    };
    for (const auto& [name, editor] : editors) {
        TvrPropertyItem* row = Row(list, name);
        // Ends the test before a missing row is dereferenced on the next line.
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(row->Editor->ClassName(), editor) << name;
    }
    // A font's own rows, but none for a font left unassigned.
    TTestView view(nullptr);
    TvrPropertyList viewList;
    viewList.SetComponent(&view);
    TvrPropertyItem* font = Row(viewList, "Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Editor->ClassName(), "TvrFontProperty");
    ASSERT_NE(font->SubProperties, nullptr);
    ASSERT_NE(Row(*font->SubProperties, "Name"), nullptr);
    EXPECT_EQ(Row(*font->SubProperties, "Name")->Editor->ClassName(), "TvrFontNameProperty");
    // An unassigned sub-object gives a null list, not an empty one, so code that walks sub-rows
    // must test the pointer first. The row still shows the class name.
    EXPECT_EQ(Row(list, "Extra")->SubProperties, nullptr);
    EXPECT_EQ(Row(list, "Extra")->Editor->ValueText(), "(TFont)");
}

// The names are offered sorted: tkOne, tkThree, tkTwo.
TEST_F(PropertyEditors, EnumerationEditAfterTheLastNameSetsTheFirst) {
    TTestView view(nullptr);
    // The last name in sorted order. The first Edit wraps to tkOne, and the second goes to
    // tkThree, where stepping by the enumeration's own order would have given tkTwo.
    view.Kind = tkTwo;
    TvrPropertyList list;
    list.SetComponent(&view);
    TvrPropertyEditor& kind = *Row(list, "Kind")->Editor;
    EXPECT_EQ(kind.GetAttributes(), 11);
    EXPECT_TRUE(kind.Edit());
    EXPECT_EQ(view.Kind, tkOne);
    EXPECT_TRUE(kind.Edit());
    EXPECT_EQ(kind.ValueText(), "tkThree");
    // An unknown name throws before anything is stored, so tkThree from the second Edit remains.
    EXPECT_THROW(kind.ApplyValueText("tkFour"), Exception);
    EXPECT_EQ(view.Kind, tkThree);
}

TEST_F(PropertyEditors, CharactersShowControlCodesAndRefuseWhatDoesNotFit) {
    TEditorSample sample(nullptr);
    TvrPropertyList list;
    list.SetComponent(&sample);
    TvrPropertyEditor& letter = *Row(list, "Letter")->Editor;
    // A blank could not be seen in the row, so it is shown by its decimal code.
    EXPECT_EQ(letter.ValueText(), "#32");
    // The code form is also accepted as input: 65 is stored as 'A', which then reads back as the
    // letter because it is visible.
    letter.ApplyValueText("#65");
    EXPECT_EQ(sample.Letter, 'A');
    EXPECT_EQ(letter.ValueText(), "A");
    letter.ApplyValueText("z");
    EXPECT_EQ(sample.Letter, 'z');
    // Two characters, a code above one byte, a negative code, and no number at all. Cut to a byte,
    // 300 would become 44 and store a comma, so the value is checked after each refusal.
    for (const char* bad : {"AB", "#300", "#-1", "#x"}) {
        try {
            // Caught by hand instead of with EXPECT_THROW, because the text of the exception is
            // checked as well as its type.
            letter.ApplyValueText(bad);
            ADD_FAILURE() << bad << " was taken";
        } catch (const Exception& e) {
            EXPECT_EQ(String(e.what()), Invalid) << bad;
        }
        EXPECT_EQ(sample.Letter, 'z') << bad << " is refused, never cut";
    }
    // Empty text is not one of the refusals: it stores the zero character.
    letter.ApplyValueText("");
    EXPECT_EQ(sample.Letter, '\0');
    EXPECT_EQ(Invalid, "无效属性值");
}

// Edit asks the font dialog on the current font and gives the chosen font to every object.
TEST_F(PropertyEditors, FontsAreChosenInTheFontDialog) {
    TTestView a(nullptr), b(nullptr);
    a.Font()->SetName("宋体");
    // One list for both views, so a single Edit on its Font row has two fonts to change.
    std::unique_ptr<TvrPropertyList> both = BuildSelectionPropertyList({&a, &b}, nullptr);
    TvrPropertyItem* font = Row(*both, "Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Editor->GetAttributes(), 60);
    TScriptedResponder user;
    // The responder is declared before the scope, so it is destroyed after it and still exists for
    // as long as the scope refers to it.
    TInteractionScope scope(user);
    TInteractionAnswer chosen;
    // The same value as mrOk. It makes the first Edit count as accepted and return true.
    chosen.Result = 1;
    chosen.FontName = "黑体";
    chosen.FontSize = 14;
    // The answers are used in the order they are added: the first Edit gets the chosen font, the
    // second is cancelled and returns false.
    user.Add(chosen).Cancel();
    EXPECT_TRUE(font->Editor->Edit());
    // The name is checked on one view and the size on the other; neither would match had only one
    // view been written.
    EXPECT_EQ(a.Font()->Name(), "黑体");
    EXPECT_EQ(b.Font()->Size(), 14);
    EXPECT_FALSE(font->Editor->Edit());
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::Font);
}

TEST_F(PropertyEditors, SetShowsItsMembersWithOneRowPerElement) {
    TTestView view(nullptr);
    view.Kinds = TTestKinds{tkOne, tkThree};
    TvrPropertyList list;
    list.SetComponent(&view);
    TvrPropertyItem* kinds = Row(list, "Kinds");
    EXPECT_EQ(kinds->Editor->ValueText(), "[tkOne,tkThree]");
    EXPECT_EQ(kinds->Editor->GetAttributes(), 56);
    ASSERT_NE(kinds->SubProperties, nullptr);
    // There is a row for every element of the enumeration, not just for the two that are in the
    // set.
    ASSERT_EQ(kinds->SubProperties->Count(), 3);
    std::vector<String> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(kinds->SubProperties->Items(i)->Editor->GetName() + "=" +
                        kinds->SubProperties->Items(i)->Editor->ValueText());
    // Element rows keep the order of the enumeration, unlike the names of an enumeration property,
    // which are offered sorted.
    EXPECT_EQ(shown, (std::vector<String>{"tkOne=True", "tkTwo=False", "tkThree=True"}));
    // Each element row changes its own element and leaves the others: adding tkTwo to {tkOne,
    // tkThree} and then removing tkOne leaves {tkTwo, tkThree}. Case does not matter in the two
    // words.
    kinds->SubProperties->Items(1)->Editor->ApplyValueText("true");
    kinds->SubProperties->Items(0)->Editor->ApplyValueText("FALSE");
    EXPECT_EQ(kinds->Editor->ValueText(), "[tkTwo,tkThree]");
    EXPECT_THROW(kinds->SubProperties->Items(0)->Editor->ApplyValueText("yes"), Exception);
}

TEST_F(PropertyEditors, ASelectionKeepsSharedPropertiesAndWritesEveryObject) {
    TvrReport report(nullptr);
    auto* page = new TTestReportPage(&report);
    auto* memo = new TvrMemoView(page);
    auto* picture = new TvrPictureView(page);
    memo->SetName("Memo1");
    picture->SetName("Picture1");
    TvrPropertyList memoList, pictureList;
    memoList.SetComponent(memo);
    pictureList.SetComponent(picture);
    std::unique_ptr<TvrPropertyList> both = BuildSelectionPropertyList({memo, picture}, &report);
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(Row(*both, "Name"), nullptr) << "a name is not offered for several objects";
    // A shared row must exist in both single lists and must hold both objects, or an edit would
    // miss one of them.
    for (int i = 0; i < both->Count(); ++i) {
        const String name = both->Items(i)->Editor->GetName();
        EXPECT_NE(Row(memoList, name), nullptr) << name;
        EXPECT_NE(Row(pictureList, name), nullptr) << name;
        EXPECT_EQ(both->Items(i)->Editor->ObjectCount(), 2) << name;
    }
    // Strictly shorter than either list, since the Name row alone is always dropped from a
    // selection.
    EXPECT_LT(both->Count(), std::min(memoList.Count(), pictureList.Count()));
    TvrPropertyItem* left = Row(*both, "Left");
    ASSERT_NE(left, nullptr);
    left->Editor->ApplyValueText("12.5");
    EXPECT_EQ(memo->Left(), 12.5);
    EXPECT_EQ(picture->Left(), 12.5);
    // Sub-rows merge the same way: the frame or font rows edit both objects.
    for (int i = 0; i < both->Count(); ++i) {
        TvrPropertyList* sub = both->Items(i)->SubProperties.get();
        // Rows without sub-rows hold a null list, which the loop condition skips.
        for (int k = 0; sub && k < sub->Count(); ++k) {
            EXPECT_EQ(sub->Items(k)->Editor->ObjectCount(), 2) << both->Items(i)->Editor->GetName();
        }
    }
    // An empty selection gives null, not a list without rows.
    EXPECT_EQ(BuildSelectionPropertyList({}, nullptr), nullptr);
}

// Objects of one class share one list: the rows of one object that allow several, each editing
// every object (the fonts and frames they hold for the sub-rows, the objects for set elements).
TEST_F(PropertyEditors, ASelectionOfOneClassEditsEveryObjectOnEveryRow) {
    TvrReport report(nullptr);
    auto* page = new TTestReportPage(&report);
    std::vector<TvrMemoView*> memos;
    std::vector<TPersistent*> objects;
    for (int i = 0; i < 3; ++i) {
        memos.push_back(new TvrMemoView(page));
        memos.back()->SetName("Memo" + std::to_string(i + 1));
        // Kept in the same order as memos, so that an editor's object can be compared by its
        // index.
        objects.push_back(memos.back());
    }
    TvrPropertyList one;
    one.SetComponent(memos[0]);
    std::unique_ptr<TvrPropertyList> all = BuildSelectionPropertyList(objects, &report);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(Row(*all, "Name"), nullptr);
    // Every row of one memo that allows several objects, in its order, down the sub-rows.
    std::function<void(TvrPropertyList&, TvrPropertyList&, std::function<TPersistent*(int)>)> same =
        [&](TvrPropertyList& mine, TvrPropertyList& shared, std::function<TPersistent*(int)> object) {
            // Counts the position in the shared list. It moves on only for rows that may be
            // shared, so the shared list must equal the single one with the other rows taken out.
            int k = 0;
            for (int i = 0; i < mine.Count(); ++i) {
                TvrPropertyItem* row = mine.Items(i);
                if (!(row->Editor->GetAttributes() & TvrPropertyEditor::MultiObject)) continue;
                // Keeps the read below from going past the end. A failed ASSERT leaves only this
                // call of the lambda, and the levels above it go on.
                ASSERT_LT(k, shared.Count()) << row->Editor->GetName();
                TvrPropertyItem* s = shared.Items(k++);
                const String name = row->Editor->GetName();
                ASSERT_EQ(s->Editor->GetName(), name);
                ASSERT_EQ(s->Editor->ObjectCount(), 3) << name;
                for (int o = 0; o < 3; ++o)
                    EXPECT_EQ(s->Editor->Objects(o), object(o)) << name << " " << o;
                // The negations turn both pointers into booleans, so this compares whether
                // sub-rows exist, not which list they are.
                ASSERT_EQ(!row->SubProperties, !s->SubProperties) << name;
                if (!row->SubProperties) continue;
                const meta::TPropInfo* prop = row->Editor->EditedPropertyInfo();
                // prop is copied because it is a local of this loop. object is only referenced,
                // which is enough because the nested call returns before it goes away.
                same(*row->SubProperties, *s->SubProperties, [&, prop](int o) -> TPersistent* {
                    // Set elements are edited on the object that holds the set. Other sub-rows
                    // edit the object read from the property, so under Font, index 1 means the
                    // second memo's font.
                    if (prop->Kind == meta::TPropKind::Set) return object(o);
                    return dynamic_cast<TPersistent*>(GetObjectProp(object(o), *prop));
                });
            }
            // Catches rows in the shared list beyond those that one memo allows.
            EXPECT_EQ(k, shared.Count());
        };
    same(one, *all, [&](int o) { return objects[static_cast<size_t>(o)]; });
    // A font sub-row writes all three fonts.
    TvrPropertyItem* font = Row(*all, "Font");
    ASSERT_TRUE(font && font->SubProperties);
    TvrPropertyItem* size = Row(*font->SubProperties, "Size");
    ASSERT_TRUE(size);
    size->Editor->ApplyValueText("17");
    for (TvrMemoView* m : memos)
        EXPECT_EQ(m->Font()->Size(), 17) << m->Name();
}

TEST_F(PropertyEditors, TypedTextsOfTheStandardEditors) {
    TEditorSample sample(nullptr);
    TvrPropertyList list;
    list.SetComponent(&sample);
    TvrPropertyEditor& result = *Row(list, "Result")->Editor;
    // Names are matched without regard to case and are read back in their own spelling.
    result.ApplyValueText("MROK");
    EXPECT_EQ(sample.Result, 1);
    EXPECT_EQ(result.ValueText(), "mrOk");
    // A number without a name is accepted and shown as a number.
    result.ApplyValueText("11");
    EXPECT_EQ(result.ValueText(), "11");
    result.ApplyValueText("");
    EXPECT_EQ(sample.Result, 0);
    // Values is filled by this call, so it has to come before the count is read.
    result.GetValues();
    EXPECT_EQ(result.Values().Count(), 11);

    TvrPropertyEditor& stamp = *Row(list, "Stamp")->Editor;
    EXPECT_EQ(stamp.ValueText(), "");
    stamp.ApplyValueText("2026-12-11 10:30:00");
    EXPECT_EQ(stamp.ValueText(), "2026-12-11 10:30:00");
    stamp.ApplyValueText("");
    EXPECT_EQ(sample.Stamp, 0);

    TvrPropertyEditor& cursor = *Row(list, "Cursor")->Editor;
    cursor.ApplyValueText("crHourGlass");
    EXPECT_EQ(sample.Cursor, -11);
    // A second name for the same cursor value, so it reads back under the other name.
    cursor.ApplyValueText("crSize");
    EXPECT_EQ(cursor.ValueText(), "crSizeAll");
    cursor.ApplyValueText("-5");
    EXPECT_EQ(cursor.ValueText(), "-5");
}

TEST_F(PropertyEditors, ColoursListTheirNamesAndPaintASwatch) {
    TEditorSample sample(nullptr);
    TvrPropertyList list;
    list.SetComponent(&sample);
    TvrPropertyEditor& color = *Row(list, "Color")->Editor;
    EXPECT_EQ(color.GetAttributes(), 73);
    color.GetValues();
    ASSERT_EQ(color.Values().Count(), 52);
    EXPECT_EQ(color.Values().Strings(0), "clBlack");
    color.ApplyValueText("clRed");
    EXPECT_EQ(sample.Color, clRed);
    EXPECT_EQ(color.ValueText(), "clRed");
    color.ApplyValueText("1234");
    EXPECT_EQ(color.ValueText(), "1234");
    color.ApplyValueText("clLime");
    TBitmap bitmap(60, 16);
    // A white ground, so that the lime and the grey checked below can only come from PaintValue.
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(TRect(0, 0, 60, 16));
    // Set before painting, to the height of the rectangle that is passed.
    color.RowHeight = 16;
    color.PaintValue(bitmap.Canvas(), TRect(0, 0, 60, 16));
    EXPECT_EQ(ColorToPixelRGB(bitmap.Canvas()->Pixels(4, 5)), ColorToPixelRGB(clLime)) << "inside the swatch";
    EXPECT_EQ(ColorToPixelRGB(bitmap.Canvas()->Pixels(0, 1)), 0x808080u) << "its frame";
    // Edit asks the colour dialog, starting from the current colour.
    TScriptedResponder user;
    TInteractionScope scope(user);
    // One colour, then a cancel: the second Edit returns false and must leave clBlue in place.
    user.PickColor(clBlue).Cancel();
    EXPECT_TRUE(color.Edit());
    EXPECT_EQ(sample.Color, clBlue);
    EXPECT_FALSE(color.Edit());
    EXPECT_EQ(sample.Color, clBlue);
    ASSERT_EQ(user.Requests().size(), 2u);
    EXPECT_EQ(user.Requests()[0].Kind, TInteractionKind::Color);
    // The request carries the colour held before the first answer, which shows where the dialog
    // starts.
    EXPECT_EQ(user.Requests()[0].Color, clLime);
}

TEST_F(PropertyEditors, ShortCutsOfferNoneAndTheStandardKeys) {
    TEditorSample sample(nullptr);
    TvrPropertyList list;
    list.SetComponent(&sample);
    TvrPropertyEditor& key = *Row(list, "Key")->Editor;
    EXPECT_EQ(key.ValueText(), "(None)");
    key.GetValues();
    // "(None)" and 108 key combinations, which makes 108 the last index.
    ASSERT_EQ(key.Values().Count(), 109);
    EXPECT_EQ(key.Values().Strings(0), "(None)");
    EXPECT_EQ(key.Values().Strings(1), ShortCutToText(ShortCut('A', TShiftState{ssCtrl})));
    EXPECT_EQ(key.Values().Strings(108), ShortCutToText(ShortCut(VK_BACK, TShiftState{ssShift, ssAlt})));
    key.ApplyValueText(key.Values().Strings(1));
    EXPECT_EQ(sample.Key, ShortCut('A', TShiftState{ssCtrl}));
    key.ApplyValueText("(none)");
    EXPECT_EQ(sample.Key, 0);
}

TEST_F(PropertyEditors, AHiddenPropertyHasNoRow) {
    TTestView view(nullptr);
    // The names are separated by semicolons. They are hidden before the list gets its object, and
    // the entries stay in the shared registry until TearDown empties it.
    PropertyEditorRegistry()->HideProperties(&TTestView::StaticClassInfo(), "Number;Caption");
    TvrPropertyList list;
    list.SetComponent(&view);
    EXPECT_EQ(Row(list, "Number"), nullptr);
    EXPECT_EQ(Row(list, "Caption"), nullptr);
    EXPECT_NE(Row(list, "Ratio"), nullptr);
}

// A reference is taken only from the edited object's report and only of the property's class;
// an object without a report refuses every name.
TEST_F(PropertyEditors, ComponentReferencesComeFromTheReportAndFitTheClass) {
    TvrReport report(nullptr);
    auto* page = new TTestReportPage(&report);
    auto* sample = new TEditorSample(page);
    auto* band = new TTestBand(page);
    auto* view = new TTestView(page);
    sample->SetName("Sample1");
    band->SetName("Band1");
    view->SetName("View1");
    TvrPropertyList list;
    list.SetComponent(sample);
    TvrPropertyEditor& ref = *Row(list, "Band")->Editor;
    ref.GetValues();
    // Three named components stand on the page, but only the band fits the property's class.
    EXPECT_EQ(ref.Values().Count(), 1);
    EXPECT_EQ(ref.Values().Strings(0), "Band1");
    ref.ApplyValueText("Band1");
    EXPECT_EQ(sample->Band, band);
    EXPECT_EQ(ref.ValueText(), "Band1");
    // The first exists but is of the wrong class, the second does not exist. Either way the old
    // reference stays.
    for (const char* bad : {"View1", "Missing"}) {
        EXPECT_THROW(ref.ApplyValueText(bad), Exception) << bad;
        EXPECT_EQ(sample->Band, band) << bad;
    }
    // Empty text clears the reference and is not looked up as a name.
    ref.ApplyValueText("");
    EXPECT_EQ(sample->Band, nullptr);

    // Made without an owner, so it belongs to no report. The name it is given below does exist,
    // but in the other report.
    TEditorSample loose(nullptr);
    TvrPropertyList looseList;
    looseList.SetComponent(&loose);
    try {
        Row(looseList, "Band")->Editor->ApplyValueText("Band1");
        ADD_FAILURE() << "a name was taken without a report";
    } catch (const Exception& e) {
        EXPECT_EQ(String(e.what()), Invalid);
    }
}

TEST_F(PropertyEditors, ComponentEditorsFillTheirMenu) {
    TPopupMenu menu(nullptr);
    TTestView view(nullptr);
    TvrComponentEditor editor(&view, nullptr, &menu);
    TMenuItem* item = editor.AddMenuItem("Edit...", 7, true);
    ASSERT_EQ(menu.Items()->Count(), 1);
    EXPECT_EQ(menu.Items()->Items(0), item);
    EXPECT_EQ(item->Caption(), "Edit...");
    EXPECT_EQ(item->Tag(), 7);
    EXPECT_TRUE(item->Checked());
    // The popup menu owns the new item and frees it, so the caller must not delete it.
    EXPECT_EQ(item->Owner(), &menu);
    EXPECT_FALSE(editor.Edit());
}

} // namespace
