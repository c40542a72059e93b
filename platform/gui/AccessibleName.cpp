/*
 * Keeps a given name as a property on the control's widget, then refreshes the accessible name.
 */
#include "gui/AccessibleName.h"

#include "gui/Controls.h"
#include "gui/qt/AccessibleCells.h"
#include "gui/qt/ControlImpl.h"
#include "gui/qt/QtSupport.h"

#include <QVariant>
#include <QWidget>

void SetAccessibleName(TControl* control, const String& name) {
    QWidget* w = TControlAccess::Widget(control);
    if (!w) return;
    // An invalid QVariant removes the dynamic property, so an empty name leaves none behind.
    w->setProperty(AccessibleGivenNameProperty, name.empty() ? QVariant() : QVariant(ToQString(name)));
    RefreshAccessibleName(control);
}
