// How the standard controls look: disabled controls show their text in the system's grey whatever
// their font colour, labels and the button-like controls take their parent's colour, and a
// transparent label paints nothing behind its text.
#include "gui/ActnList.h"
#include "gui/Bitmap.h"
#include "gui/ControlShot.h"
#include "gui/ExtCtrls.h"
#include "gui/Forms.h"
#include "gui/StdCtrls.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Pixels of a kind: text is antialiased, so its pixels are counted by their look.
using TPixelKind = bool (*)(TColor);
bool Reddish(TColor c) {
    return GetRValue(c) >= 0xC0 && GetGValue(c) < 0x60 && GetBValue(c) < 0x60;
}
// The system's grey text (0x808080) and its antialiased edges, not the light greys of frames.
bool GreyText(TColor c) {
    const int r = GetRValue(c), g = GetGValue(c), b = GetBValue(c);
    return std::abs(r - g) < 8 && std::abs(g - b) < 8 && r >= 0x60 && r <= 0xA0;
}
bool Dark(TColor c) {
    return GetRValue(c) < 0x50 && GetGValue(c) < 0x50 && GetBValue(c) < 0x50;
}
bool White(TColor c) {
    return c == clWhite;
}

int Count(const TBitmap& bmp, TPixelKind kind) {
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (kind(bmp.Pixel(x, y))) ++n;
    return n;
}

int CountIn(TControl* control, TPixelKind kind) {
    TBitmap bmp;
    GrabControl(control, bmp);
    return Count(bmp, kind);
}

// The places of the control's picture whose pixels are of the kind.
std::vector<std::pair<int, int>> PlacesIn(TControl* control, TPixelKind kind) {
    TBitmap bmp;
    GrabControl(control, bmp);
    std::vector<std::pair<int, int>> places;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (kind(bmp.Pixel(x, y))) places.emplace_back(x, y);
    return places;
}

struct TDisabledCase {
    const char* Name;
    // Makes the control on the form; Disable switches it off (directly or through its action).
    std::function<TControl*(TForm&)> Make;
    std::function<void(TControl*)> Disable;
};

void DisableDirectly(TControl* c) {
    c->SetEnabled(false);
}

template <class T> TControl* MakeWithCaption(TForm& form) {
    auto* c = new T(&form);
    c->SetParent(&form);
    c->SetBounds(8, 8, 160, 40);
    c->SetCaption("田田田田");
    return c;
}

} // namespace

// The text of a control is drawn in its font colour while enabled and in the system's grey while
// disabled; a red font must not stay red on a disabled control.
TEST(ControlLook, DisabledControlsShowTheirTextInGrey) {
    const TDisabledCase cases[] = {
        {"button", MakeWithCaption<TButton>, DisableDirectly},
        {"button of an action",
         [](TForm& form) -> TControl* {
             auto* action = new TAction(&form);
             action->SetCaption("田田田田");
             action->OnExecute = [](TObject*) {};
             TControl* button = MakeWithCaption<TButton>(form);
             button->SetAction(action);
             return button;
         },
         [](TControl* c) { static_cast<TAction*>(c->Action())->SetEnabled(false); }},
        {"check box", MakeWithCaption<TCheckBox>, DisableDirectly},
        {"radio button", MakeWithCaption<TRadioButton>, DisableDirectly},
        {"group box", MakeWithCaption<TGroupBox>, DisableDirectly},
        {"label", MakeWithCaption<TLabel>, DisableDirectly},
        {"edit",
         [](TForm& form) -> TControl* {
             auto* e = new TEdit(&form);
             e->SetParent(&form);
             e->SetBounds(8, 8, 160, 24);
             e->SetText("田田田田");
             e->SetSelLength(0);
             return e;
         },
         DisableDirectly},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Name);
        TForm form(nullptr);
        form.SetBounds(0, 0, 200, 80);
        TControl* c = test.Make(form);
        c->Font()->SetColor(clRed);
        form.Show();
        if (auto* e = dynamic_cast<TEdit*>(c)) e->SetSelLength(0);
        const auto text = PlacesIn(c, Reddish);
        EXPECT_GT(text.size(), 20u);
        test.Disable(c);
        EXPECT_FALSE(c->Enabled());
        EXPECT_EQ(CountIn(c, Reddish), 0);
        // Where the red text was, the grey text is now.
        TBitmap disabled;
        GrabControl(c, disabled);
        size_t grey = 0;
        for (auto [x, y] : text)
            if (GreyText(disabled.Pixel(x, y))) ++grey;
        EXPECT_GT(grey, text.size() / 2);
        c->SetEnabled(true);
        if (c->Action()) static_cast<TAction*>(c->Action())->SetEnabled(true);
        EXPECT_GT(CountIn(c, Reddish), 20);
    }
}

TEST(ControlLook, LabelsAndButtonControlsTakeTheirParentsColour) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 300, 200);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clYellow);
    auto* label = new TLabel(&form);
    auto* check = new TCheckBox(&form);
    auto* radio = new TRadioButton(&form);
    auto* group = new TGroupBox(&form);
    auto* edit = new TEdit(&form);
    for (TControl* c : std::initializer_list<TControl*>{label, check, radio, group, edit})
        c->SetParent(panel);
    EXPECT_TRUE(label->ParentColor());
    EXPECT_EQ(label->Color(), clYellow);
    EXPECT_EQ(check->Color(), clYellow);
    EXPECT_EQ(radio->Color(), clYellow);
    EXPECT_EQ(group->Color(), clYellow);
    EXPECT_EQ(edit->Color(), clWindow); // an edit keeps its own window colour
    panel->SetColor(clAqua);
    EXPECT_EQ(label->Color(), clAqua);
    EXPECT_EQ(group->Color(), clAqua);
    // A colour of its own ends following the parent.
    label->SetColor(clLime);
    EXPECT_FALSE(label->ParentColor());
    panel->SetColor(clYellow);
    EXPECT_EQ(label->Color(), clLime);
    EXPECT_EQ(check->Color(), clYellow);
}

TEST(ControlLook, ALabelPaintsItsParentsColourOrNothingWhenTransparent) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 100);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 100);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clYellow);
    auto* label = new TLabel(&form);
    label->SetParent(panel);
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 120, 30);
    label->SetCaption("姓 名:");
    form.Show();
    EXPECT_EQ(CountIn(panel, White), 0); // no white box behind the caption
    EXPECT_GT(CountIn(panel, Dark), 10);

    // Its own colour fills its box; made transparent it shows the panel again.
    label->SetColor(clWhite);
    EXPECT_GT(CountIn(panel, White), 120 * 30 / 2);
    label->SetTransparent(true);
    EXPECT_EQ(CountIn(panel, White), 0);
    EXPECT_GT(CountIn(panel, Dark), 10);
}

// Controls that take their parent's font show its colour, through changes of the font that keep
// the colour and through changes of the colour; one with a font of its own keeps its colour.
TEST(ControlLook, ControlsShowTheFontColourTheyTakeFromTheirParent) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 200, 160);
    auto* panel = new TPanel(&form);
    panel->SetParent(&form);
    panel->SetBounds(0, 0, 200, 160);
    panel->Font()->SetColor(clRed);
    auto* inherits = new TCheckBox(&form);
    inherits->SetParent(panel);
    inherits->SetBounds(8, 8, 160, 40);
    inherits->SetCaption("田田田田");
    auto* own = new TCheckBox(&form);
    own->SetParent(panel);
    own->SetBounds(8, 60, 160, 40);
    own->SetCaption("田田田田");
    own->Font()->SetColor(clBlack);
    form.Show();
    struct Step {
        const char* Name;
        std::function<void()> Change;
        bool InheritedRed;
    } steps[] = {
        {"as made", [] {}, true},
        {"a new name, the same colour", [panel] { panel->Font()->SetName("Courier New"); }, true},
        {"a new size, the same colour", [panel] { panel->Font()->SetSize(12); }, true},
        {"black", [panel] { panel->Font()->SetColor(clBlack); }, false},
        {"red again", [panel] { panel->Font()->SetColor(clRed); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.Name);
        step.Change();
        EXPECT_EQ(inherits->Font()->Color(), step.InheritedRed ? clRed : clBlack);
        if (step.InheritedRed)
            EXPECT_GT(CountIn(inherits, Reddish), 20);
        else
            EXPECT_EQ(CountIn(inherits, Reddish), 0);
        EXPECT_EQ(CountIn(own, Reddish), 0);
        EXPECT_GT(CountIn(own, Dark), 20);
    }
}

// The radio buttons of a group stand inside its frame, below its title: no frame line runs through
// a button. The groups as the windows make them: a titled group of four choices under each other,
// untitled rows of three and four choices in a low group, and a titled group of two.
TEST(ControlLook, RadioButtonsStayInsideTheirGroupsFrame) {
    struct TCase {
        const char* Caption;
        std::vector<const char*> Items;
        int Columns, Width, Height;
    } cases[] = {
        {"自动备份", {"不备份", "每次系统启动备份", "每周星期一备份", "每月一号备份"}, 1, 250, 120},
        {"", {"所有欠款", "指定月份", "指定费项"}, 3, 290, 32},
        {"", {"未销售", "已销售", "已入住", "全  部"}, 4, 330, 32},
        {"小区范围", {"全部 全部 小区", "显示 部分 小区"}, 1, 250, 70},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Items.front());
        TForm form(nullptr);
        form.SetBounds(0, 0, 400, 200);
        auto* group = new TRadioGroup(&form);
        group->SetParent(&form);
        group->SetBounds(8, 8, c.Width, c.Height);
        group->SetCaption(c.Caption);
        group->SetColumns(c.Columns);
        for (const char* item : c.Items)
            group->Items()->Add(item);
        group->SetItemIndex(0);
        form.Show();
        TBitmap bmp;
        GrabControl(group, bmp);
        // The frame's lines where no button reaches: a column near the right edge, inside the
        // frame, where a line is darker than the face inside the frame.
        const int x = bmp.Width() - 3;
        const TColor face = bmp.Pixel(x, bmp.Height() - 5);
        int topLine = -1, bottomLine = -1;
        for (int y = 0; y < bmp.Height(); ++y)
            if (GetGValue(bmp.Pixel(x, y)) + 10 < GetGValue(face)) {
                if (topLine < 0) topLine = y;
                bottomLine = y;
            }
        ASSERT_GE(topLine, 0);
        ASSERT_GT(bottomLine, topLine);
        for (int i = 0; i < group->Items()->Count(); ++i) {
            const TRadioButton* b = group->Buttons(i);
            EXPECT_GT(b->Top(), topLine) << i;
            EXPECT_LT(b->Top() + b->Height() - 1, bottomLine) << i;
            EXPECT_GT(b->Height(), 12) << i; // a whole button, not a sliver
            EXPECT_LE(b->Left() + b->Width(), bmp.Width() - 3) << i;
        }
    }
}

namespace {

// A control that covers its client area itself, in black (as a grid's dark lines may), with both
// scroll bars of its own.
class TScrolledDark : public TCustomControl {
public:
    explicit TScrolledDark(TComponent* owner) : TCustomControl(owner) { PaintWithBackground(false); }

protected:
    void Paint() override {
        Canvas()->Brush()->SetColor(clBlack);
        Canvas()->FillRect(ClientRect());
    }
};

} // namespace

// The square between a control's two scroll bars is drawn in the button face, as the platform
// draws it, not left unpainted.
TEST(ControlLook, TheCornerBetweenTwoScrollBarsIsButtonFace) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 300, 200);
    auto* control = new TScrolledDark(&form);
    control->SetParent(&form);
    control->SetBounds(8, 8, 200, 120);
    TScrollInfo info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = 1000;
    info.nPage = 50;
    control->SetScrollInfo(SB_HORZ, info);
    control->SetScrollInfo(SB_VERT, info);
    form.Show();
    TBitmap bmp;
    GrabControl(control, bmp);
    EXPECT_EQ(bmp.Pixel(bmp.Width() - 3, bmp.Height() - 3), ColorToRGB(clBtnFace));
    EXPECT_EQ(bmp.Pixel(bmp.Width() / 2, bmp.Height() / 2), clBlack) << "the control's own painting";
}

// A group box's frame runs through the middle of its title, as the windows are laid out for: a
// control placed 16 pixels from the top stands below the frame's top line, inside the frame.
TEST(ControlLook, AGroupBoxsFrameRunsThroughItsTitle) {
    TForm form(nullptr);
    form.SetBounds(0, 0, 400, 200);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    group->SetBounds(8, 8, 300, 80);
    group->SetCaption("查询条件");
    auto* edit = new TEdit(group);
    edit->SetParent(group);
    edit->SetBounds(10, 16, 120, 21);
    form.Show();
    TBitmap bmp;
    GrabControl(group, bmp);
    const int x = bmp.Width() - 3;
    const TColor face = bmp.Pixel(x, bmp.Height() - 5);
    int topLine = -1;
    for (int y = 0; y < bmp.Height() && topLine < 0; ++y)
        if (GetGValue(bmp.Pixel(x, y)) + 10 < GetGValue(face)) topLine = y;
    ASSERT_GE(topLine, 0);
    EXPECT_LT(topLine, edit->Top());
    // The title stands on the line, in from the left: dark text pixels around the line's height.
    int titlePixels = 0;
    for (int y = 0; y < edit->Top(); ++y)
        for (int px = 8; px < 80; ++px)
            titlePixels += Dark(bmp.Pixel(px, y)) ? 1 : 0;
    EXPECT_GT(titlePixels, 20);
}
