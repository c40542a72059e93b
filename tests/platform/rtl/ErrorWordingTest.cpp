// The wording of a caught error: the error's own text until the program installs its wording, which
// a later installation replaces and hands back.
#include "rtl/ErrorWording.h"
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

TEST(ErrorWording, TheInstalledWordingTellsTheErrorElseItsOwnText) {
    const Exception error("Undefined function 'Str' in expression.");
    EXPECT_EQ(ErrorWording(error), "Undefined function 'Str' in expression.");
    const TErrorWording none =
        SetErrorWording([](const std::exception& e) { return "“" + String(e.what()) + "”"; });
    EXPECT_FALSE(none);
    EXPECT_EQ(ErrorWording(error), "“Undefined function 'Str' in expression.”");
    const TErrorWording installed = SetErrorWording(nullptr);
    ASSERT_TRUE(installed);
    EXPECT_EQ(installed(error), "“Undefined function 'Str' in expression.”");
    EXPECT_EQ(ErrorWording(error), "Undefined function 'Str' in expression.");
}
