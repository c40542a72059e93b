// Lengths between millimetres and the designer's four units, as the page options and the
// designer options dialogs convert them.
#include "StandInDesigner.h"

#include "report/vrClassReport.h"

#include <gtest/gtest.h>

namespace {

struct UnitsCase {
    TvrRulerUnits Units;
    bool Horizontal;
    Extended Mm;
    Extended Shown;   // MmToUnits(Mm)
    Extended BackMm;  // UnitsToMm(Shown)
};

class DesignerUnits : public ::testing::TestWithParam<UnitsCase> {};

TEST_P(DesignerUnits, ConvertsBothWays) {
    const UnitsCase& c = GetParam();
    TvrReport report(nullptr);
    TStandInDesigner designer(&report);
    designer.SetUnits(c.Units);
    EXPECT_NEAR(designer.MmToUnits(c.Horizontal, c.Mm), c.Shown, 1e-6);
    EXPECT_NEAR(designer.UnitsToMm(c.Horizontal, c.Shown), c.BackMm, 1e-6);
}

// 10 mm is 1 cm, 0.393701 in, 37.795276 px, 4 characters across and 2 down; characters are
// whole cells, so a length comes back as the cells it covers.
INSTANTIATE_TEST_SUITE_P(
    Table, DesignerUnits,
    ::testing::Values(UnitsCase{ruCM, true, 10, 1, 10}, UnitsCase{ruCM, false, 15, 1.5, 15},
                      UnitsCase{ruInches, true, 10, 0.39370079, 10}, UnitsCase{ruInches, false, 25.4, 1, 25.4},
                      UnitsCase{ruPixels, true, 10, 37.79527559, 10}, UnitsCase{ruPixels, false, 25.4, 96, 25.4},
                      UnitsCase{ruChars, true, 10, 4, 4 * 9.6 / 3.77953},
                      UnitsCase{ruChars, false, 10, 2, 2 * 17 / 3.77953},
                      UnitsCase{ruChars, true, 0, 0, 0}));

TEST(DesignerUnitsDefault, StartsInCentimetres) {
    TvrReport report(nullptr);
    TStandInDesigner designer(&report);
    EXPECT_EQ(designer.Units(), ruCM);
}

}  // namespace
