// Published properties and events of the standard, extra and common controls.
#include "gui/Bitmap.h"
#include "gui/CheckLst.h"
#include "gui/ComCtrls.h"
#include "gui/ExtCtrls.h"
#include "gui/ImgList.h"
#include "gui/Menus.h"
#include "gui/Picture.h"
#include "gui/StdCtrls.h"

#include "classes/MetaBuilder.h"
#include "rtl/StringList.h"

// ---------------------------------------------------------------------------------------------
// Standard controls

ORV_META_IMPL(TLabel)
void TLabel::DeclareMeta(meta::Class<TLabel>& c) {
    // Each line ties a published name to a getter and a setter given as member pointers. The name
    // is a separate string, so renaming a C++ method leaves the published name as it was. Default
    // belongs to the declaration and sets nothing on a label, so the value here has to agree with
    // the one a new label starts with.
    c.Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    c.Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    // Unlike its neighbours, the caption is declared without a default value.
    c.Property("Caption", &TLabel::Caption, &TLabel::SetCaption);
    c.Property("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
    c.Property("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
    c.Property("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    c.Property("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
    c.Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
}

// What an edit publishes is declared at this level, so TEdit further down has nothing to add. A
// property added here concerns the base class and not one concrete control.
ORV_META_IMPL(TCustomEdit)
void TCustomEdit::DeclareMeta(meta::Class<TCustomEdit>& c) {
    c.Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
    // The default belongs to the class and not to the property name: BorderStyle is bsSingle here
    // but bsNone on TCustomPanel.
    c.Property("BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(bsSingle);
    c.Property("CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(ecNormal);
    // Zero is also the lowest length the combo box accepts for its property of this name, where
    // SetMaxLength turns a negative value into 0.
    c.Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
    c.Property("NumbersOnly", &TCustomEdit::NumbersOnly, &TCustomEdit::SetNumbersOnly).Default(false);
    c.Property("PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default('\0');
    c.Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
    c.Property("Text", &TCustomEdit::Text, &TCustomEdit::SetText);
    // An event declared without a type name is one whose handler takes the sender alone, as in
    // OnChange(this) in the combo box. Handlers with more arguments have their type named in a
    // third argument.
    c.Event("OnChange", &TCustomEdit::OnChange);
}

// The empty body publishes nothing beyond what TCustomEdit declares.
ORV_META_IMPL(TEdit)
void TEdit::DeclareMeta(meta::Class<TEdit>&) {}

ORV_META_IMPL(TCustomMemo)
void TCustomMemo::DeclareMeta(meta::Class<TCustomMemo>& c) {
    c.Property("Alignment", &TCustomMemo::Alignment, &TCustomMemo::SetAlignment).Default(taLeftJustify);
    // Lines and Text are two views of the same content. Lines keeps the normal storing rule here,
    // and the redeclaration of Text below gives way to it.
    c.Property("Lines", &TCustomMemo::Lines, &TCustomMemo::SetLines);
    c.Property("ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(ssNone);
    c.Property("WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
    c.Property("WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
    c.Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
    // Text is already declared by an ancestor, so it is reopened by name and not declared a second
    // time; the string must match the earlier name exactly. With Stored(false) the content is not
    // written twice, once as Lines and once as Text.
    c.Redeclare("Text").Stored(false);
}

ORV_META_IMPL(TMemo)
void TMemo::DeclareMeta(meta::Class<TMemo>&) {}

// WordWrap is declared at this level and is not repeated by the button, check box or radio button
// classes below. Its default is false, while TCustomMemo has true for the same name.
ORV_META_IMPL(TButtonControl)
void TButtonControl::DeclareMeta(meta::Class<TButtonControl>& c) {
    c.Property("WordWrap", &TButtonControl::WordWrap, &TButtonControl::SetWordWrap).Default(false);
}

ORV_META_IMPL(TButton)
void TButton::DeclareMeta(meta::Class<TButton>& c) {
    c.Property("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    c.Property("Caption", &TButton::Caption, &TButton::SetCaption);
    c.Property("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    // TypeName publishes the property under the name TModalResult, while the default is still
    // given as a plain number.
    c.Property("ModalResult", &TButton::ModalResult, &TButton::SetModalResult)
        .TypeName("TModalResult")
        .Default(0);
}

ORV_META_IMPL(TCustomCheckBox)
void TCustomCheckBox::DeclareMeta(meta::Class<TCustomCheckBox>& c) {
    // The default is the opposite of the label's and the memo's: taRightJustify here,
    // taLeftJustify there. Copying a line between these classes would carry the wrong default
    // along.
    c.Property("Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment)
        .Default(taRightJustify);
    c.Property("AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
    c.Property("Caption", &TCustomCheckBox::Caption, &TCustomCheckBox::SetCaption);
    // Checked and State describe the same mark, but a bool has no room for the third, grayed
    // state. State is therefore the one that is stored, and Checked stays out so that the two
    // cannot disagree when they are read back.
    c.Property("Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Stored(false);
    c.Property("State", &TCustomCheckBox::State, &TCustomCheckBox::SetState).Default(cbUnchecked);
}

ORV_META_IMPL(TCheckBox)
void TCheckBox::DeclareMeta(meta::Class<TCheckBox>&) {}

// Alignment and Caption are declared afresh here, with the same default alignment as the check
// box, so a change to one class has to be repeated in the other.
ORV_META_IMPL(TRadioButton)
void TRadioButton::DeclareMeta(meta::Class<TRadioButton>& c) {
    c.Property("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
    c.Property("Caption", &TRadioButton::Caption, &TRadioButton::SetCaption);
    // There is no State property beside it here, so Checked carries the value itself and has a
    // default, where the check box marks it as not stored.
    c.Property("Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

ORV_META_IMPL(TCustomGroupBox)
void TCustomGroupBox::DeclareMeta(meta::Class<TCustomGroupBox>& c) {
    c.Property("Caption", &TCustomGroupBox::Caption, &TCustomGroupBox::SetCaption);
}

ORV_META_IMPL(TGroupBox)
void TGroupBox::DeclareMeta(meta::Class<TGroupBox>&) {}

// The setters and getters named here are defined in StdLists.cpp. The defaults must match what the
// constructor there sets up; for instance it ends with SetStyle(csDropDown), the same value as the
// default of Style below.
ORV_META_IMPL(TCustomComboBox)
void TCustomComboBox::DeclareMeta(meta::Class<TCustomComboBox>& c) {
    c.Property("CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase).Default(ecNormal);
    // The getter gives back the number as it was set, while the widget is given at least 1: a
    // count of 0 reads back as 0 but shows one row.
    c.Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount)
        .Default(8);
    // No default is declared, so the height is not tied to a fixed number here. The setter raises
    // values below 1 to 1, and for an owner-drawn style it also changes the height of the box
    // itself.
    c.Property("ItemHeight", &TCustomComboBox::ItemHeight, &TCustomComboBox::SetItemHeight);
    // -1 stands for no current entry. An editable box also reports it when the typed text differs
    // from the current entry's text.
    c.Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
    // SetItems assigns the given list to the control's own one and ignores null, so the object
    // behind this property stays the same for the life of the control.
    c.Property("Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
    c.Property("MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
    // Turning this on reorders the entries at once. Turning it off leaves them in the order they
    // have and affects later additions.
    c.Property("Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
    c.Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(csDropDown);
    c.Property("Text", &TCustomComboBox::Text, &TCustomComboBox::SetText);
    c.Event("OnChange", &TCustomComboBox::OnChange);
    c.Event("OnCloseUp", &TCustomComboBox::OnCloseUp);
    // The handler receives the control, the entry's index, its rectangle and its state, so the
    // type must be named, unlike for the sender-only events around it.
    c.Event("OnDrawItem", &TCustomComboBox::OnDrawItem, "TDrawItemEvent");
    c.Event("OnDropDown", &TCustomComboBox::OnDropDown);
    // With no handler here, TCustomComboBox::Select falls back to Change, so a pick from the list
    // reaches OnChange. With a handler assigned, Select calls that one alone.
    c.Event("OnSelect", &TCustomComboBox::OnSelect);
}

ORV_META_IMPL(TComboBox)
void TComboBox::DeclareMeta(meta::Class<TComboBox>&) {}

// As with the combo box, the accessors are in StdLists.cpp and the class TListBox below adds no
// declaration of its own.
ORV_META_IMPL(TCustomListBox)
void TCustomListBox::DeclareMeta(meta::Class<TCustomListBox>& c) {
    // This matters while MultiSelect is true; SetMultiSelect then picks between extended and plain
    // multiple selection. With both at their defaults the list is single-select, even though this
    // one is true.
    c.Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect)
        .Default(true);
    c.Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight);
    // -1 stands for no current row, which is also what the setter makes of an index outside the
    // list.
    c.Property("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Default(-1);
    c.Property("Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
    c.Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
    c.Property("Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
    c.Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(lbStandard);
    // The handler is reached when Style is something other than lbStandard; a standard list is
    // painted by Qt's own delegate and never asks for it.
    c.Event("OnDrawItem", &TCustomListBox::OnDrawItem, "TDrawItemEvent");
}

ORV_META_IMPL(TListBox)
void TListBox::DeclareMeta(meta::Class<TListBox>&) {}

// These are additions for the list with check boxes. AllowGrayed has the same default as on
// TCustomCheckBox.
ORV_META_IMPL(TCheckListBox)
void TCheckListBox::DeclareMeta(meta::Class<TCheckListBox>& c) {
    c.Property("AllowGrayed", &TCheckListBox::AllowGrayed, &TCheckListBox::SetAllowGrayed).Default(false);
    c.Property("Flat", &TCheckListBox::Flat, &TCheckListBox::SetFlat).Default(true);
    c.Event("OnClickCheck", &TCheckListBox::OnClickCheck);
}

// The defaults fit together: a range of 0 to 100, the position at its lower end and both change
// amounts 1. Changing one of them means looking at the others.
ORV_META_IMPL(TScrollBar)
void TScrollBar::DeclareMeta(meta::Class<TScrollBar>& c) {
    c.Property("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
    c.Property("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
    c.Property("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
    c.Property("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
    c.Property("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
    c.Property("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
    c.Property("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
    c.Event("OnChange", &TScrollBar::OnChange);
    // Scrolling hands over more than the sender, so its handler type is named; OnChange above
    // needs none.
    c.Event("OnScroll", &TScrollBar::OnScroll, "TScrollEvent");
}

// ---------------------------------------------------------------------------------------------
// Extra controls

ORV_META_IMPL(TCustomPanel)
void TCustomPanel::DeclareMeta(meta::Class<TCustomPanel>& c) {
    // The panel centres its caption by default, which differs from the label, the memo and the
    // check box.
    c.Property("Alignment", &TCustomPanel::Alignment, &TCustomPanel::SetAlignment).Default(taCenter);
    c.Property("BevelInner", &TCustomPanel::BevelInner, &TCustomPanel::SetBevelInner).Default(bvNone);
    c.Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter).Default(bvRaised);
    // The type name marks this as a TBevelWidth, while BorderWidth below keeps the type that
    // follows from its accessors.
    c.Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth)
        .TypeName("TBevelWidth")
        .Default(1);
    c.Property("BorderStyle", &TCustomPanel::BorderStyle, &TCustomPanel::SetBorderStyle).Default(bsNone);
    c.Property("BorderWidth", &TCustomPanel::BorderWidth, &TCustomPanel::SetBorderWidth).Default(0);
    c.Property("Caption", &TCustomPanel::Caption, &TCustomPanel::SetCaption);
}

ORV_META_IMPL(TPanel)
void TPanel::DeclareMeta(meta::Class<TPanel>&) {}

ORV_META_IMPL(TBevel)
void TBevel::DeclareMeta(meta::Class<TBevel>& c) {
    // The prefix bs is shared by several enumerations: bsBox is a shape, bsLowered a bevel style,
    // and bsSingle and bsNone above are border styles. They are not interchangeable.
    c.Property("Shape", &TBevel::Shape, &TBevel::SetShape).Default(bsBox);
    c.Property("Style", &TBevel::Style, &TBevel::SetStyle).Default(bsLowered);
}

ORV_META_IMPL(TSplitter)
void TSplitter::DeclareMeta(meta::Class<TSplitter>& c) {
    c.Property("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize).Default(30);
    c.Event("OnMoved", &TSplitter::OnMoved);
}

ORV_META_IMPL(TShape)
void TShape::DeclareMeta(meta::Class<TShape>& c) {
    // Brush and Pen are objects with properties of their own, so there is no single value that
    // could be declared as their default.
    c.Property("Brush", &TShape::Brush, &TShape::SetBrush);
    c.Property("Pen", &TShape::Pen, &TShape::SetPen);
    c.Property("Shape", &TShape::Shape, &TShape::SetShape).Default(stRectangle);
}

// The paint box adds an event and no property; what it shows comes from the OnPaint handler.
ORV_META_IMPL(TPaintBox)
void TPaintBox::DeclareMeta(meta::Class<TPaintBox>& c) {
    c.Event("OnPaint", &TPaintBox::OnPaint);
}

ORV_META_IMPL(TImage)
void TImage::DeclareMeta(meta::Class<TImage>& c) {
    // The default is false, while the label publishes the same name with true.
    c.Property("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
    c.Property("Center", &TImage::Center, &TImage::SetCenter).Default(false);
    c.Property("Picture", &TImage::Picture, &TImage::SetPicture);
    c.Property("Proportional", &TImage::Proportional, &TImage::SetProportional).Default(false);
    c.Property("Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
    c.Property("Transparent", &TImage::Transparent, &TImage::SetTransparent).Default(false);
}

ORV_META_IMPL(TCustomRadioGroup)
void TCustomRadioGroup::DeclareMeta(meta::Class<TCustomRadioGroup>& c) {
    c.Property("Caption", &TCustomRadioGroup::Caption, &TCustomRadioGroup::SetCaption);
    c.Property("Columns", &TCustomRadioGroup::Columns, &TCustomRadioGroup::SetColumns).Default(1);
    // -1 stands for no button chosen, so a new group starts without a checked one.
    c.Property("ItemIndex", &TCustomRadioGroup::ItemIndex, &TCustomRadioGroup::SetItemIndex).Default(-1);
    c.Property("Items", &TCustomRadioGroup::Items, &TCustomRadioGroup::SetItems);
}

ORV_META_IMPL(TRadioGroup)
void TRadioGroup::DeclareMeta(meta::Class<TRadioGroup>&) {}

ORV_META_IMPL(TTimer)
void TTimer::DeclareMeta(meta::Class<TTimer>& c) {
    // Enabled defaults to true, so a timer that is to stay off has to say so explicitly.
    c.Property("Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
    c.Property("Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
    c.Event("OnTimer", &TTimer::OnTimer);
}

// ---------------------------------------------------------------------------------------------
// Common controls

ORV_META_IMPL(TStatusBar)
void TStatusBar::DeclareMeta(meta::Class<TStatusBar>& c) {
    c.Property("SimplePanel", &TStatusBar::SimplePanel, &TStatusBar::SetSimplePanel).Default(false);
    c.Property("SimpleText", &TStatusBar::SimpleText, &TStatusBar::SetSimpleText);
    c.Property("SizeGrip", &TStatusBar::SizeGrip, &TStatusBar::SetSizeGrip).Default(true);
}

ORV_META_IMPL(TTreeView)
void TTreeView::DeclareMeta(meta::Class<TTreeView>& c) {
    c.Property("HideSelection", &TTreeView::HideSelection, &TTreeView::SetHideSelection).Default(true);
    c.Property("Images", &TTreeView::Images, &TTreeView::SetImages);
    c.Property("ReadOnly", &TTreeView::ReadOnly, &TTreeView::SetReadOnly).Default(false);
    c.Property("ShowLines", &TTreeView::ShowLines, &TTreeView::SetShowLines).Default(true);
    c.Property("ShowRoot", &TTreeView::ShowRoot, &TTreeView::SetShowRoot).Default(true);
    c.Event("OnChange", &TTreeView::OnChange, "TTVChangedEvent");
    c.Event("OnChanging", &TTreeView::OnChanging, "TTVChangingEvent");
    // Collapsing and expanding share one handler type, TTVExpandedEvent, so the same handler can
    // serve both. OnChange and OnChanging have different types and cannot be swapped.
    c.Event("OnCollapsed", &TTreeView::OnCollapsed, "TTVExpandedEvent");
    c.Event("OnExpanded", &TTreeView::OnExpanded, "TTVExpandedEvent");
}

ORV_META_IMPL(TTabSheet)
void TTabSheet::DeclareMeta(meta::Class<TTabSheet>& c) {
    c.Property("Caption", &TTabSheet::Caption, &TTabSheet::SetCaption);
    // -1 stands for no image. The type name sets this index apart from a plain number, and
    // TToolButton below declares its own ImageIndex the same way.
    c.Property("ImageIndex", &TTabSheet::ImageIndex, &TTabSheet::SetImageIndex)
        .TypeName("TImageIndex")
        .Default(-1);
    c.Property("PageControl", &TTabSheet::PageControl, &TTabSheet::SetPageControl);
    // The index follows from where the sheet stands among the pages of its page control, so it is
    // not stored: the order of the sheets already carries it.
    c.Property("PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).Stored(false);
    c.Property("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    c.Event("OnHide", &TTabSheet::OnHide);
    c.Event("OnShow", &TTabSheet::OnShow);
}

ORV_META_IMPL(TPageControl)
void TPageControl::DeclareMeta(meta::Class<TPageControl>& c) {
    // This refers to another component, one of the sheets, so no default value is declared for it;
    // the same goes for the image list below.
    c.Property("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    c.Property("Images", &TPageControl::Images, &TPageControl::SetImages);
    c.Property("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight).Default(0);
    c.Property("Style", &TPageControl::Style, &TPageControl::SetStyle).Default(tsTabs);
    c.Property("TabPosition", &TPageControl::TabPosition, &TPageControl::SetTabPosition).Default(tpTop);
    c.Property("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth).Default(0);
    c.Event("OnChange", &TPageControl::OnChange);
    // OnChanging has a handler type of its own, while OnChange takes the sender alone.
    c.Event("OnChanging", &TPageControl::OnChanging, "TTabChangingEvent");
}

ORV_META_IMPL(TProgressBar)
void TProgressBar::DeclareMeta(meta::Class<TProgressBar>& c) {
    c.Property("Max", &TProgressBar::Max, &TProgressBar::SetMax).Default(100);
    c.Property("Min", &TProgressBar::Min, &TProgressBar::SetMin).Default(0);
    c.Property("Position", &TProgressBar::Position, &TProgressBar::SetPosition).Default(0);
    // With the default range of 0 to 100, ten steps of 10 take the bar from one end to the other.
    c.Property("Step", &TProgressBar::Step, &TProgressBar::SetStep).Default(10);
}

ORV_META_IMPL(TUpDown)
void TUpDown::DeclareMeta(meta::Class<TUpDown>& c) {
    // The range defaults to 0 to 100 as on the progress bar, but one step is 1 here, so crossing
    // it takes 100 steps and not ten.
    c.Property("Increment", &TUpDown::Increment, &TUpDown::SetIncrement).Default(1);
    c.Property("Max", &TUpDown::Max, &TUpDown::SetMax).Default(100);
    c.Property("Min", &TUpDown::Min, &TUpDown::SetMin).Default(0);
    c.Property("Position", &TUpDown::Position, &TUpDown::SetPosition).Default(0);
}

ORV_META_IMPL(TListView)
void TListView::DeclareMeta(meta::Class<TListView>& c) {
    c.Property("Checkboxes", &TListView::Checkboxes, &TListView::SetCheckboxes).Default(false);
    c.Property("GridLines", &TListView::GridLines, &TListView::SetGridLines).Default(false);
    c.Property("MultiSelect", &TListView::MultiSelect, &TListView::SetMultiSelect).Default(false);
    c.Property("ReadOnly", &TListView::ReadOnly, &TListView::SetReadOnly).Default(false);
    c.Property("RowSelect", &TListView::RowSelect, &TListView::SetRowSelect).Default(false);
    // The two image lists are separate properties, and neither falls back on the other in these
    // declarations.
    c.Property("SmallImages", &TListView::SmallImages, &TListView::SetSmallImages);
    c.Property("LargeImages", &TListView::LargeImages, &TListView::SetLargeImages);
    c.Property("ViewStyle", &TListView::ViewStyle, &TListView::SetViewStyle).Default(vsIcon);
    c.Event("OnSelectItem", &TListView::OnSelectItem, "TLVSelectItemEvent");
}

ORV_META_IMPL(TDateTimePicker)
void TDateTimePicker::DeclareMeta(meta::Class<TDateTimePicker>& c) {
    // Checked is true by default although the check box itself is not shown by default, so a
    // picker without a box counts as checked.
    c.Property("Checked", &TDateTimePicker::Checked, &TDateTimePicker::SetChecked).Default(true);
    // The type names tell dates from times of day: Date, MaxDate and MinDate are published as
    // TDate and Time as TTime. None of the four has a default.
    c.Property("Date", &TDateTimePicker::Date, &TDateTimePicker::SetDate).TypeName("TDate");
    c.Property("DateFormat", &TDateTimePicker::DateFormat, &TDateTimePicker::SetDateFormat).Default(dfShort);
    c.Property("DateMode", &TDateTimePicker::DateMode, &TDateTimePicker::SetDateMode).Default(dmComboBox);
    c.Property("Format", &TDateTimePicker::Format, &TDateTimePicker::SetFormat);
    c.Property("Kind", &TDateTimePicker::Kind, &TDateTimePicker::SetKind).Default(dtkDate);
    c.Property("MaxDate", &TDateTimePicker::MaxDate, &TDateTimePicker::SetMaxDate).TypeName("TDate");
    c.Property("MinDate", &TDateTimePicker::MinDate, &TDateTimePicker::SetMinDate).TypeName("TDate");
    c.Property("ShowCheckbox", &TDateTimePicker::ShowCheckbox, &TDateTimePicker::SetShowCheckbox)
        .Default(false);
    c.Property("Time", &TDateTimePicker::Time, &TDateTimePicker::SetTime).TypeName("TTime");
    c.Event("OnChange", &TDateTimePicker::OnChange);
}

ORV_META_IMPL(TToolButton)
void TToolButton::DeclareMeta(meta::Class<TToolButton>& c) {
    c.Property("AllowAllUp", &TToolButton::AllowAllUp, &TToolButton::SetAllowAllUp).Default(false);
    c.Property("Caption", &TToolButton::Caption, &TToolButton::SetCaption);
    c.Property("Down", &TToolButton::Down, &TToolButton::SetDown).Default(false);
    c.Property("DropdownMenu", &TToolButton::DropdownMenu, &TToolButton::SetDropdownMenu);
    c.Property("Grouped", &TToolButton::Grouped, &TToolButton::SetGrouped).Default(false);
    // Same form as on TTabSheet: a named index type with -1 for no image.
    c.Property("ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex)
        .TypeName("TImageIndex")
        .Default(-1);
    c.Property("Style", &TToolButton::Style, &TToolButton::SetStyle).Default(tbsButton);
    c.Property("Wrap", &TToolButton::Wrap, &TToolButton::SetWrap).Default(false);
}

ORV_META_IMPL(TToolBar)
void TToolBar::DeclareMeta(meta::Class<TToolBar>& c) {
    // The default button is one unit wider than it is high, 23 against 22, so the two numbers are
    // not a slip for each other.
    c.Property("ButtonHeight", &TToolBar::ButtonHeight, &TToolBar::SetButtonHeight).Default(22);
    c.Property("ButtonWidth", &TToolBar::ButtonWidth, &TToolBar::SetButtonWidth).Default(23);
    c.Property("DisabledImages", &TToolBar::DisabledImages, &TToolBar::SetDisabledImages);
    c.Property("Flat", &TToolBar::Flat, &TToolBar::SetFlat).Default(false);
    c.Property("Images", &TToolBar::Images, &TToolBar::SetImages);
    c.Property("ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
}
