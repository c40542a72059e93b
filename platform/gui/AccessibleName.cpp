#include "gui/AccessibleName.h"

#include "gui/Controls.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QVariant>
#include <QWidget>

void SetAccessibleName(TControl* Control, const String& Name) {
    QWidget* w = TControlAccess::Widget(Control);
    if (!w) return;
    w->setProperty(AccessibleGivenNameProperty, Name.empty() ? QVariant() : QVariant(ToQString(Name)));
    RefreshAccessibleName(Control);
}
