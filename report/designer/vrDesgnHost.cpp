/*
 * Converts lengths between millimetres and the designer's current units and holds the plain
 * behaviour that a designer window builds on. Both conversions switch on the unit that SetUnits
 * stores and share the figures of 96 pixels per inch and a character cell of 9.6 by 17 pixels, so
 * they have to change as a pair. Showing code puts the given lines into the report's script before
 * it leaves the page.
 */
#include "report/designer/vrDesgnHost.h"

#include "classes/MetaBuilder.h"
#include "report/vrClassBase.h"
#include "report/vrClassReport.h"
#include "script/vs_iinterpreter.h"

#include <cmath>

ORV_META_IMPL(TvrDesignerHost)
void TvrDesignerHost::DeclareMeta(meta::Class<TvrDesignerHost>&) {}

TvrDesignerHost::TvrDesignerHost(TComponent* AOwner, TvrReport* Report, bool PreviewDesigner)
    : TvrCustomDesigner(AOwner, Report, PreviewDesigner) {}

TvrDesignerHost::~TvrDesignerHost() = default;

Extended TvrDesignerHost::DefaultObjectHeight() const { return 5 * fr01cm; }

// Characters are whole cells: rounded with halves to the even neighbour, as the page options
// and the status bar show them.
Extended TvrDesignerHost::MmToUnits(bool Horizontal, Extended Mm) const {
    switch (FUnits) {
    case ruCM: return Mm / 10;
    case ruInches: return Mm / 25.4;
    case ruPixels: return Mm * 96 / 25.4;
    case ruChars: return std::nearbyint(Mm * 3.77953 / (Horizontal ? 9.6 : 17));
    }
    return Mm;
}

Extended TvrDesignerHost::UnitsToMm(bool Horizontal, Extended Value) const {
    switch (FUnits) {
    case ruCM: return Value * 10;
    case ruInches: return Value * 25.4;
    case ruPixels: return Value / 96 * 25.4;
    // The way back gives whole cells: 10 mm across is 3.94 cells, rounded to 4, and 4 cells are
    // 10.16 mm.
    case ruChars: return std::nearbyint(Value) * (Horizontal ? 9.6 : 17) / 3.77953;
    }
    return Value;
}

void TvrDesignerHost::ShowCode(const TStrings* Lines, Integer Line, Integer Column, bool Focus) {
    (void)Line, (void)Column, (void)Focus;
    if (Lines && Report() && Report()->ReportScript()) Report()->ReportScript()->SetLines(*Lines);
    SelectPage(nullptr);
}
