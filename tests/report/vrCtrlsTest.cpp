// The shared controls: the scrolling window's offsets and scroll codes, the colour mix, the flat
// combo's list and look, the font combo's recently used fonts and preview, and the combo with a
// button.
#include "report/vrCtrls.h"
#include "TempDir.h"
#include "gui/Bitmap.h"
#include "gui/Buttons.h"
#include "gui/Colors.h"
#include "gui/ControlShot.h"
#include "gui/CursorTable.h"
#include "gui/InputSimulation.h"
#include "gui/PopupWindows.h"
#include "report/vrClass.h"
#include "report/vrRes.h"
#include "rtl/Format.h"
#include "rtl/Registry.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// --- the scrolling window -------------------------------------------------------------------

struct TCountingScrollWin : TvrScrollWin {
    using TvrScrollWin::TvrScrollWin;
    // The counters record how often the window calls its change hooks, so a test can set them to
    // zero and then tell a real move from a call that left the offset as it was.
    int Horz = 0, Vert = 0;

protected:
    void HorzScrollChanged() override { ++Horz; }
    void VertScrollChanged() override { ++Vert; }
};

// An offset is held between 0 and the extent minus the page. With extent 300 and page 100 the
// limit is 200, so 500 becomes 200, 150 stays and -5 becomes 0. With extent 50 and page 100 the
// difference is negative and the limit is 0, so even 20 falls back to 0.
TEST(vrScrollWin, OffsetsStayInsideExtentMinusPage) {
    TForm form(nullptr);
    TCountingScrollWin win(&form);
    win.SetParent(&form);
    win.SetBounds(0, 0, 200, 150);
    struct Case {
        int Extent, Page, Offset, Expected;
    } cases[] = {
        {300, 100, 500, 200}, {300, 100, 150, 150}, {300, 100, -5, 0}, {50, 100, 500, 0}, {50, 100, 20, 0}};
    for (const Case& c : cases) {
        // Going back to 0 before the page and the extent change keeps the offset of the previous
        // case from being judged against the new limits.
        win.SetHorzScrollOffset(0);
        win.SetHorzPageSize(c.Page);
        win.SetHorzExtent(c.Extent);
        win.SetHorzScrollOffset(c.Offset);
        EXPECT_EQ(win.HorzScrollOffset(), c.Expected) << c.Extent << " " << c.Page << " " << c.Offset;
        EXPECT_EQ(win.GetScrollPos(SB_HORZ), c.Expected);
    }
    // A range below the page gives the bar no range.
    TScrollInfo info;
    // The mask names the fields the call has to fill. The horizontal bar still has the last case's
    // extent of 50 and page of 100 here.
    info.fMask = SIF_RANGE | SIF_PAGE;
    ASSERT_TRUE(win.GetScrollInfo(SB_HORZ, info));
    EXPECT_EQ(info.nMax, 0);
    win.SetVertPageSize(100);
    win.SetVertExtent(300);
    info.fMask = SIF_RANGE | SIF_PAGE;
    win.GetScrollInfo(SB_VERT, info);
    EXPECT_EQ(info.nMax, 300);
    EXPECT_EQ(info.nPage, 100u);
    // Only a change tells the descendant.
    win.Horz = win.Vert = 0;
    // The first call moves the window from 0 to 40 and the second finds it there already, which
    // makes one notification. The horizontal offset has been 0 since the last case, so setting 0
    // again makes none.
    win.SetVertScrollOffset(40);
    win.SetVertScrollOffset(40);
    win.SetHorzScrollOffset(0);
    EXPECT_EQ(win.Vert, 1);
    EXPECT_EQ(win.Horz, 0);
}

// Each code starts from offset 100. A line moves by the small change of 3 (97 or 103), a page by
// the large change of 40 (60 or 140), and the bottom is 1000 - 100 = 900. The end of scrolling
// leaves the offset alone.
TEST(vrScrollWin, ScrollCodesMoveByLinesPagesAndToTheEnds) {
    TForm form(nullptr);
    TvrScrollWin win(&form);
    win.SetParent(&form);
    win.SetSmallChange(3);
    win.SetLargeChange(40);
    win.SetVertPageSize(100);
    win.SetVertExtent(1000);
    struct Case {
        TScrollCode Code;
        int Expected;
    } cases[] = {{scLineUp, 97}, {scLineDown, 103}, {scPageUp, 60},    {scPageDown, 140},
                 {scTop, 0},     {scBottom, 900},   {scEndScroll, 100}};
    for (const Case& c : cases) {
        // Starting again at 100 leaves room on both sides, so no line or page step is cut off by a
        // limit and the cases don't build on one another.
        win.SetVertScrollOffset(100);
        int pos = 0;
        win.Scroll(sbVertical, c.Code, pos);
        EXPECT_EQ(win.VertScrollOffset(), c.Expected) << c.Code;
    }
    // Here the limit is 30 - 10 = 20. The large change of 40 would go past it, so the page step
    // from 0 has to stop at 20.
    win.SetHorzPageSize(10);
    win.SetHorzExtent(30);
    int pos = 0;
    win.Scroll(sbHorizontal, scPageDown, pos);
    EXPECT_EQ(win.HorzScrollOffset(), 20);
}

// --- colours --------------------------------------------------------------------------------

TEST(vrCtrls, MixColorsWeighsByPercentOrPerMille) {
    // A is the share of the first colour, 30 being read as percent and 150 as per mille. Red over
    // white at 30 keeps 70 percent of white's green and blue: 255 * 0.7 = 178.5, rounded to 179.
    // At 150 it keeps 85 percent, 216.75, which gives 217. A share of 0 gives the second colour,
    // and the last case shows that a system colour is resolved to its RGB value first.
    struct Case {
        TColor C1, C2;
        int A;
        TColorRef Expected;
    } cases[] = {{clRed, clWhite, 30, RGB(255, 179, 179)},
                 {clRed, clWhite, 150, RGB(255, 217, 217)},
                 {clWhite, clBlack, 50, RGB(128, 128, 128)},
                 {clBlue, clLime, 0, RGB(0, 255, 0)},
                 {clHighlight, clWindow, 0, ColorToPixelRGB(clWindow)}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<TColorRef>(MixColors(c.C1, c.C2, c.A)), c.Expected) << c.A;
}

// The library's three cursors and the font combo's pictures come from the program's resources.
TEST(vrCtrls, StartUpRegistersTheCursorsAndThePicturesLoad) {
    // The start-up has to run before the loop below, which asks whether the screen knows the
    // cursors.
    vrStartUp();
    for (TCursor id : {crHand, crZoom, crFormat})
        EXPECT_TRUE(ScreenCursorRegistered(id)) << id;
    for (const char* name : {"VRTRUETYPE_FNT", "VRDEVICE_FNT"}) {
        TBitmap picture;
        // The picture is decoded from the raw resource bytes, so a missing or damaged resource
        // shows up here or in the size checks.
        picture.LoadFromBytes(ReadProgramResource(name));
        EXPECT_EQ(picture.Width(), 15) << name;
        EXPECT_EQ(picture.Height(), 12) << name;
    }
}

// --- the flat combo -------------------------------------------------------------------------

struct FlatCombo : ::testing::Test {
    // The form owns the combo and must be shown before the tests open a list or grab pixels. The
    // width of 120 and the height of 22 are the base of the numbers the tests expect.
    void SetUp() override {
        form.SetBounds(50, 50, 400, 200);
        combo = new TvrComboBox(&form);
        combo->SetParent(&form);
        combo->SetBounds(10, 10, 120, 22);
        form.Show();
    }
    // The list is a window of its own, so it is closed while the combo and its form still exist.
    void TearDown() override { combo->SetDroppedDown(false); }
    // Replaces the entries with numbered ones counted from 1, so Fill(3) ends with number 3 and
    // Fill(0) leaves the list empty.
    void Fill(int count) {
        combo->Items()->Clear();
        for (int i = 0; i < count; ++i)
            combo->Items()->Add("第 " + IntToStr(i + 1) + " 项");
    }
    TForm form{nullptr};
    TvrComboBox* combo = nullptr;
};

TEST_F(FlatCombo, ListTakesListWidthAndTheHeightOfItsEntries) {
    // The row height is asked from the combo, so the expected heights follow whatever font is in
    // use.
    const int h = combo->ItemHeight();
    ASSERT_GT(h, 0);
    // The height is 2 pixels plus one row for each visible entry. The visible rows are the smaller
    // of Count and DropDownCount, but at least one: 20 entries with a limit of 8 give 8 * h + 2,
    // and no entries give h + 2. A ListWidth of 0 means the combo's own width of 120.
    struct Case {
        int Count, DropDownCount, ListWidth, Width, Height;
    } cases[] = {{3, 8, 0, 120, 3 * h + 2},
                 {20, 8, 100, 100, 8 * h + 2},
                 {20, 5, 200, 200, 5 * h + 2},
                 {0, 8, 0, 120, h + 2}};
    for (const Case& c : cases) {
        Fill(c.Count);
        combo->SetDropDownCount(c.DropDownCount);
        combo->SetListWidth(c.ListWidth);
        // ListHeight is asked while the list is closed, so it must work the height out from the
        // entries without a window.
        EXPECT_EQ(combo->ListHeight(), c.Height);
        if (c.Count == 0) continue; // an empty list does not open
        combo->SetDroppedDown(true);
        const TRect list = combo->DroppedListRect();
        EXPECT_EQ(list.Width(), c.Width) << c.Count;
        EXPECT_EQ(list.Height(), c.Height) << c.Count;
        EXPECT_FALSE(combo->ListOpensUpward());
        // The list's rectangle is in screen coordinates, so the combo's lower edge is converted
        // before the two are compared.
        EXPECT_EQ(list.Top, combo->ClientToScreen(Point(0, combo->Height())).Y);
        combo->SetDroppedDown(false);
    }
}

TEST_F(FlatCombo, NearTheScreenBottomTheListOpensUpward) {
    Fill(10);
    // The form starts 60 pixels above the screen's bottom with the combo inside it, which leaves
    // too little room for the list underneath.
    form.SetBounds(50, Screen()->Height() - 60, 400, 50);
    // Lets the move take effect before the list works out its place from the combo's position on
    // the screen.
    Application()->ProcessMessages();
    combo->SetDroppedDown(true);
    EXPECT_TRUE(combo->ListOpensUpward());
    const TRect list = combo->DroppedListRect();
    // Opened upward, the list ends exactly where the combo begins, with no gap and no overlap.
    EXPECT_EQ(list.Bottom, combo->ClientToScreen(Point(0, 0)).Y);
}

TEST_F(FlatCombo, FrameAndButtonShowTheState) {
    Fill(4);
    const int w = combo->Width(), h = combo->Height(), bw = combo->ButtonWidth();
    // Two probe points inside the button: one near its upper left corner, where nothing but the
    // background is drawn, and one on the arrow. For a combo 22 high the arrow's row is (22 - 4) /
    // 2 + 1 = 10. Both follow the button's width, so a change to how the button is drawn can move
    // the arrow away from its point.
    const TPoint buttonInside(w - bw - 1, 3);
    const TPoint arrow(bw / 2 + w - bw - 4 + 2, (h - 4) / 2 + 1);
    auto shot = [this](TBitmap& b) { GrabControl(combo, b); };
    auto pixel = [](TBitmap& b, TPoint p) { return static_cast<TColorRef>(b.Canvas()->Pixels(p.X, p.Y)); };
    // Enter brings the flat combo into the state, and the three colours are those expected at the
    // corner, in the button and on the arrow. The button mixes the highlight into the window
    // colour, 30 percent when hot and 50 when dropped.
    struct Case {
        const char* State;
        std::function<void()> Enter;
        TColor Frame, Button, Arrow;
    } cases[] = {
        {"flat", [] {}, clBtnFace, clBtnFace, clBtnText},
        {"hot", [this] { SimulateMouseEnter(combo); }, clHighlight, MixColors(clHighlight, clWindow, 30),
         clBtnText},
        {"dropped", [this] { combo->SetDroppedDown(true); }, clHighlight,
         MixColors(clHighlight, clWindow, 50), clCaptionText},
        {"disabled", [this] { combo->SetEnabled(false); }, clBtnShadow, clBtnFace, clGrayText},
    };
    for (const Case& c : cases) {
        c.Enter();
        TBitmap b;
        shot(b);
        // Expected colours pass through ColorToPixelRGB because the cases name system colours
        // while the bitmap holds plain RGB values.
        EXPECT_EQ(pixel(b, TPoint(0, 0)), ColorToPixelRGB(c.Frame)) << c.State;
        EXPECT_EQ(pixel(b, buttonInside), ColorToPixelRGB(c.Button)) << c.State;
        EXPECT_EQ(pixel(b, arrow), ColorToPixelRGB(c.Arrow)) << c.State;
        // All three states are undone whichever one was entered, so the next case starts from the
        // flat look.
        combo->SetDroppedDown(false);
        SimulateMouseLeave(combo);
        combo->SetEnabled(true);
    }
}

// --- the font combo -------------------------------------------------------------------------

struct FontCombo : ::testing::Test {
    // The settings go to a file in the test's own directory, so the recent fonts of one test can't
    // reach another. This must come before a combo is made.
    void SetUp() override {
        TRegistry::SetStorageFile(dir.File("registry.ini"));
        form.SetBounds(50, 50, 500, 300);
        form.Show();
    }
    // Tests set combo to null after deleting it, hence the check. The storage is switched away
    // from the file before its directory goes.
    void TearDown() override {
        if (combo) combo->SetDroppedDown(false);
        TRegistry::SetStorageFile("");
    }
    // Makes a combo that keeps its recent fonts under the test's key. The member holds just the
    // latest one, so a test that calls this again deletes the earlier combo first.
    TvrFontComboBox* Make(int left = 10, int top = 10) {
        combo = new TvrFontComboBox(&form);
        combo->SetMRURegKey("\\Software\\Test\\MRUFont");
        combo->SetBounds(left, top, 150, 22);
        combo->SetParent(&form);
        return combo;
    }
    // Chooses the font of that name in the open list (its last entry of that name).
    void Choose(const String& name) {
        // A recent font stands in the list twice, in the block on top and among the families.
        // Keeping the last match picks the family entry, so choosing a recent font again tests
        // that it is recognised by name.
        int index = -1;
        for (int i = 0; i < combo->Items()->Count(); ++i)
            if (combo->Items()->Strings(i) == name) index = i;
        // A failed assertion leaves just this helper, not the calling test, which then goes on
        // with its own checks.
        ASSERT_GE(index, 0) << name;
        combo->SetDroppedDown(true);
        combo->ChooseListEntry(index);
    }
    // LastMRUIndex is -1 when there are no recent fonts, so the loop doesn't run and the result is
    // empty.
    std::vector<String> Recent() {
        std::vector<String> v;
        for (int i = 0; i <= combo->LastMRUIndex(); ++i)
            v.push_back(combo->Items()->Strings(i));
        return v;
    }
    // Returns a stored value as text whichever kind it has, so names and font types can be
    // compared in the same way. The key is opened without creating it, so looking doesn't change
    // the settings.
    String Stored(const String& name) {
        TRegistry r;
        r.OpenKey("\\Software\\Test\\MRUFont", false);
        return r.GetDataType(name) == TRegDataType::rdInteger ? IntToStr(r.ReadInteger(name))
                                                              : r.ReadString(name);
    }
    // The families after the recent block, as the list shows them.
    std::vector<String> Families() {
        std::vector<String> v;
        for (int i = combo->LastMRUIndex() + 1; i < combo->Items()->Count(); ++i)
            v.push_back(combo->Items()->Strings(i));
        return v;
    }
    // Members are destroyed in reverse order, so the directory outlives the form and the combo the
    // form owns.
    TempDir dir;
    TForm form{nullptr};
    TvrFontComboBox* combo = nullptr;
};

TEST_F(FontCombo, ChosenFontsGoOnTopAndASixthDropsTheOldest) {
    Make();
    // The families are copied before anything is chosen, because each new recent font shifts them
    // down the list. Index 6 is used below, hence the minimum of seven.
    const std::vector<String> families = Families();
    ASSERT_GE(families.size(), 7u);
    EXPECT_EQ(combo->LastMRUIndex(), -1);
    EXPECT_EQ(combo->ItemIndex(), 0);
    const String a = families[1], b = families[2], c = families[3];
    Choose(a);
    Choose(b);
    Choose(c);
    EXPECT_EQ(Recent(), (std::vector<String>{c, b, a}));
    EXPECT_EQ(combo->Text(), c);
    // One of the block moves to the top without a new entry.
    Choose(a);
    EXPECT_EQ(Recent(), (std::vector<String>{a, c, b}));
    // The block repeats fonts that keep their place among the families, so three recent fonts add
    // three entries.
    EXPECT_EQ(combo->Items()->Count(), static_cast<int>(families.size()) + 3);
    EXPECT_EQ(Stored("Font0"), a);
    EXPECT_EQ(Stored("Font2"), b);
    EXPECT_EQ(Stored("Font3"), "");
    EXPECT_EQ(Stored("FontType0"), IntToStr(combo->FontTypeOf(0)));
    EXPECT_EQ(Stored("FontType3"), "0");
    // Three more new ones: five kept, the oldest (b) gone.
    for (size_t i = 4; i <= 6; ++i)
        Choose(families[i]);
    // From a, c, b the fourth and fifth fonts fill the block to five. The sixth then pushes b off
    // the end, leaving a and c in slots 3 and 4.
    EXPECT_EQ(Recent(), (std::vector<String>{families[6], families[5], families[4], a, c}));
    EXPECT_EQ(combo->Items()->Count(), static_cast<int>(families.size()) + 5);
    EXPECT_EQ(Stored("Font4"), c);
    // Item 0 changes nothing.
    Choose(families[6]);
    EXPECT_EQ(Recent(), (std::vector<String>{families[6], families[5], families[4], a, c}));
}

TEST_F(FontCombo, RecentFontsComeBackAndUninstalledOnesLeaveTheSettings) {
    // This first combo serves to find a font that is really installed and its type, since the
    // names differ between machines. With no recent block, item 0 is the first family.
    Make();
    const String installed = Families()[0];
    const int installedType = combo->FontTypeOf(0);
    delete combo;
    combo = nullptr;
    {
        // Writes the settings as an earlier run would have left them, one font that exists and one
        // that doesn't, before the second combo reads them.
        TRegistry r;
        r.OpenKey("\\Software\\Test\\MRUFont", true);
        r.WriteString("Font0", installed);
        r.WriteInteger("FontType0", installedType);
        r.WriteString("Font1", "No Such Font 9");
        r.WriteInteger("FontType1", 4);
    }
    int clicks = 0;
    Make();
    combo->OnClick = [&clicks](TObject*) { ++clicks; };
    EXPECT_EQ(Recent(), std::vector<String>{installed});
    EXPECT_EQ(combo->FontTypeOf(0), installedType);
    EXPECT_EQ(Stored("Font1"), "");
    EXPECT_EQ(Stored("FontType1"), "0");
    EXPECT_EQ(Stored("Font0"), installed);
    combo->Populate();
    // Filling the list again selects an entry by program, which must not look like a user's
    // choice. The choice that follows must raise exactly one click.
    EXPECT_EQ(clicks, 0);
    Choose(Families()[2]);
    EXPECT_EQ(clicks, 1);
}

// A slot without a recent font ends as an empty text and an integer 0, whatever it held before.
TEST_F(FontCombo, UnusedRecentSlotsAreStoredEmpty) {
    // Before prepares slot 2 in different ways, including values of the wrong registry kind. The
    // slots it leaves alone start out absent.
    struct Case {
        const char* Name;
        std::function<void(TRegistry&)> Before;
    } cases[] = {
        {"absent", [](TRegistry&) {}},
        {"already empty", [](TRegistry& r) { r.WriteString("Font2", ""); r.WriteInteger("FontType2", 0); }},
        {"uninstalled font", [](TRegistry& r) { r.WriteString("Font2", "No Such Font 9"); r.WriteInteger("FontType2", 4); }},
        {"type as text", [](TRegistry& r) { r.WriteString("Font2", ""); r.WriteString("FontType2", "0"); }},
        {"name as integer", [](TRegistry& r) { r.WriteInteger("Font2", 0); r.WriteInteger("FontType2", 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        {
            TRegistry r;
            // Deleting the whole key removes what the previous case's combo stored, and opening it
            // with true creates it afresh.
            r.DeleteKey("\\Software\\Test\\MRUFont");
            r.OpenKey("\\Software\\Test\\MRUFont", true);
            c.Before(r);
        }
        // On the first pass the pointer is null and the delete does nothing. Later it removes the
        // previous case's combo before a new one reads the settings.
        delete combo;
        combo = nullptr;
        Make();
        EXPECT_EQ(combo->LastMRUIndex(), -1);
        TRegistry r;
        ASSERT_TRUE(r.OpenKey("\\Software\\Test\\MRUFont", false));
        for (int n = 0; n < 5; ++n) {
            // The kind is checked apart from the value, so a name left as an integer or a type
            // left as text fails even where its content looks empty.
            EXPECT_EQ(r.GetDataType("Font" + IntToStr(n)), TRegDataType::rdString) << n;
            EXPECT_EQ(r.ReadString("Font" + IntToStr(n)), "") << n;
            EXPECT_EQ(r.GetDataType("FontType" + IntToStr(n)), TRegDataType::rdInteger) << n;
            EXPECT_EQ(r.ReadInteger("FontType" + IntToStr(n)), 0) << n;
        }
    }
}

TEST_F(FontCombo, PreviewShowsBesideTheList) {
    struct Case {
        const char* Where;
        int Left, Top;
        bool LeftSide, Above;
    } cases[] = {
        {"middle", 10, 10, false, false}, {"right edge", 0, 10, true, false}, {"bottom", 10, 0, false, true}};
    for (const Case& c : cases) {
        // Left and Top act as switches here: a zero puts the form near the right edge or the
        // bottom of the screen, any other value puts it at 50. Near the right edge, the combo
        // starts about 195 pixels before the screen ends and is 150 wide, so a preview 200 wide
        // doesn't fit beside it.
        form.SetBounds(c.Left ? 50 : Screen()->Width() - 200, c.Top ? 50 : Screen()->Height() - 70, 180, 60);
        Application()->ProcessMessages();
        Make(5, 5);
        combo->SetDroppedDown(true);
        // The list marks its first entry.
        EXPECT_EQ(combo->ListSelection(), 0);
        EXPECT_EQ(combo->ListOpensUpward(), c.Above) << c.Where;
        TvrFontPreview* preview = combo->Preview();
        ASSERT_TRUE(PopupShowing(preview)) << c.Where;
        // The offscreen platform puts a few pixels of window frame around the point a window is
        // moved to; the side is what counts.
        const TPoint origin = combo->ClientToScreen(Point(0, 0));
        // To the right the preview starts 1 pixel after the combo. To the left it starts its own
        // width of 200 plus 1 pixel before it. Its height of 50 gives the upper position in the
        // next check.
        EXPECT_NEAR(preview->Left(), c.LeftSide ? origin.X - 200 - 1 : origin.X + combo->Width() + 1, 4)
            << c.Where;
        EXPECT_NEAR(preview->Top(), c.Above ? origin.Y - 50 : origin.Y + combo->Height(), 4) << c.Where;
        combo->SetDroppedDown(false);
        // The preview belongs to the open list and must vanish with it.
        EXPECT_FALSE(PopupShowing(preview));
        delete combo;
        combo = nullptr;
    }
}

// --- the combo with a button ----------------------------------------------------------------

TEST(vrComboEdit, TheButtonFocusesThenClicksAndDialogKeysReachTheForm) {
    TForm form(nullptr);
    form.SetBounds(50, 50, 300, 150);
    auto* other = new TEdit(&form);
    other->SetParent(&form);
    other->SetBounds(10, 60, 100, 21);
    auto* edit = new TvrComboEdit(&form);
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 150, 21);
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    // The default button answers Return and the cancel button Escape. Their modal results show on
    // the form which of them was reached.
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    auto* cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetCancel(true);
    cancel->SetModalResult(mrCancel);
    form.Show();
    // The focus starts on another control, so the handler below can see it move to the combo.
    form.SetActiveControl(other);
    EXPECT_EQ(edit->Height(), 21);
    EXPECT_EQ(edit->Style(), csSimple);
    bool focusedFirst = false;
    int clicks = 0;
    // The focus is read inside the handler, because a look after the click couldn't tell whether
    // it moved before or after the event.
    edit->OnButtonClick = [&](TObject* sender) {
        EXPECT_EQ(sender, edit);
        focusedFirst = form.ActiveControl() == edit;
        ++clicks;
    };
    SimulateClick(edit->Button(), 3, 3);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(focusedFirst);
    // The same click on the disabled button must leave the count at 1.
    edit->SetButtonEnabled(false);
    SimulateClick(edit->Button(), 3, 3);
    EXPECT_EQ(clicks, 1);
    struct Case {
        Word Key;
        TModalResult Result;
    } cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    for (const Case& c : cases) {
        // Clearing the result first makes sure that each one comes from its own key and isn't left
        // over from the previous case.
        form.SetModalResult(mrNone);
        SimulateKey(edit, c.Key);
        EXPECT_EQ(form.ModalResult(), c.Result) << c.Key;
    }
    form.Hide();
}

} // namespace
