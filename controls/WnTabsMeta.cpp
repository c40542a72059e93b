// Published properties of the tab control, the page control and its sheets.
#include "controls/WnPageControl.h"

#include "classes/MetaBuilder.h"

// Binds each published property name of the sheets and the page control to a getter and a setter,
// so access by name runs the same methods as a direct call. The base tab control publishes nothing
// itself. A default is only declared beside its property; nothing here assigns it to an object.
ORV_META_IMPL(TWnCustomTabControl)
void TWnCustomTabControl::DeclareMeta(meta::Class<TWnCustomTabControl>&) {}

ORV_META_IMPL(TWnTabSheet)
void TWnTabSheet::DeclareMeta(meta::Class<TWnTabSheet>& c) {
    // In the painting code -1 means no separate picture: a disabled tab then draws its ImageIndex
    // picture with the enabled flag off.
    c.Property("DisabledIndex", &TWnTabSheet::DisabledIndex, &TWnTabSheet::SetDisabledIndex).Default(-1);
    c.Property("ImageIndex", &TWnTabSheet::ImageIndex, &TWnTabSheet::SetImageIndex).Default(-1);
    // Declared as not stored and without a default, unlike the other properties of a sheet.
    c.Property("PageIndex", &TWnTabSheet::PageIndex, &TWnTabSheet::SetPageIndex).Stored(false);
    c.Property("TabEnabled", &TWnTabSheet::TabEnabled, &TWnTabSheet::SetTabEnabled).Default(true);
    c.Property("TabVisible", &TWnTabSheet::TabVisible, &TWnTabSheet::SetTabVisible).Default(true);
}

ORV_META_IMPL(TWnPageControl)
void TWnPageControl::DeclareMeta(meta::Class<TWnPageControl>& c) {
    using T = TWnPageControl;
    c.Property("AlignTabs", &T::AlignTabs, &T::SetAlignTabs).Default(false);
    // The type name is spelled out for the three colour properties and for no others.
    c.Property("BackgroundColor", &T::BackgroundColor, &T::SetBackgroundColor)
        .TypeName("TColor")
        .Default(clBtnFace);
    c.Property("BoldCurrentTab", &T::BoldCurrentTab, &T::SetBoldCurrentTab).Default(false);
    c.Property("UseColoredTabs", &T::UseColoredTabs, &T::SetUseColoredTabs).Default(false);
    // Matters to the cut-corner style alone: with 6, the cut runs from (R - 6, T) to (R, T + 6).
    c.Property("CutCornerSize", &T::CutCornerSize, &T::SetCutCornerSize).Default(6);
    c.Property("FlatColor", &T::FlatColor, &T::SetFlatColor).TypeName("TColor").Default(clBtnShadow);
    // Works on FlatColor: the painter passes both to ShiftLuminance to get the outline colour.
    c.Property("FlatColorAdjustment", &T::FlatColorAdjustment, &T::SetFlatColorAdjustment).Default(0);
    c.Property("ImageAlignment", &T::ImageAlignment, &T::SetImageAlignment).Default(TWnHorizontalAlignment::haCenter);
    c.Property("ImageMargin", &T::ImageMargin, &T::SetImageMargin).Default(2);
    c.Property("ImagePosition", &T::ImagePosition, &T::SetImagePosition).Default(ipLeft);
    c.Property("HotTrack", &T::HotTrack, &T::SetHotTrack).Default(true);
    c.Property("HotTrackColor", &T::HotTrackColor, &T::SetHotTrackColor).TypeName("TColor").Default(1350640);
    // htsTab puts a bar on the hot and the selected tab, htsText colours the hot caption. HotTrack
    // off disables both.
    c.Property("HotTrackStyle", &T::HotTrackStyle, &T::SetHotTrackStyle).Default(htsTab);
    c.Property("Margin", &T::Margin, &T::SetMargin).Default(0);
    c.Property("MultiLine", &T::MultiLine, &T::SetMultiLine).Default(false);
    c.Property("RowIndent", &T::RowIndent, &T::SetRowIndent).Default(5);
    c.Property("RowOverlap", &T::RowOverlap, &T::SetRowOverlap).Default(5);
    c.Property("ShowCardFrame", &T::ShowCardFrame, &T::SetShowCardFrame).Default(true);
    c.Property("ShowFocusRect", &T::ShowFocusRect, &T::SetShowFocusRect).Default(true);
    c.Property("ShowFullFrame", &T::ShowFullFrame, &T::SetShowFullFrame).Default(true);
    c.Property("ShowShadow", &T::ShowShadow, &T::SetShowShadow).Default(true);
    c.Property("TabHeight", &T::TabHeight, &T::SetTabHeight).Default(0);
    // With -1 there is no current tab, and the painter leaves the card frame unbroken.
    c.Property("TabIndex", &T::TabIndex, &T::SetTabIndex).Default(-1);
    c.Property("TabOrientation", &T::TabOrientation, &T::SetTabOrientation).Default(toTop);
    c.Property("TabSequence", &T::TabSequence, &T::SetTabSequence).Default(tsStandard);
    c.Property("TabStyle", &T::TabStyle, &T::SetTabStyle).Default(tsSingleSlant);
    c.Property("TabWidth", &T::TabWidth, &T::SetTabWidth).Default(0);
    c.Property("UseGradients", &T::UseGradients, &T::SetUseGradients).Default(true);
}
