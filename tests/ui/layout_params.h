#pragma once

// The four resource sets a window can be built from: the program's own, the small layout's
// library, and both English libraries as built.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "resources/resource_library.h"

namespace tavio::test {

struct LayoutParam {
    const char* name;
    const char* library;  // nullptr: the program's own set
    bool small;
    bool japanese;
};

inline const LayoutParam kLayoutParams[] = {
    {"Normal", nullptr, false, true},
    {"Small", TAVIO_SMALL_LIBRARY, true, true},
    {"EnglishNormal", TAVIO_EN_LIBRARY, false, false},
    {"EnglishSmall", TAVIO_EN_SMALL_LIBRARY, true, false},
};

// Test names and failure messages show the set's name.
inline void PrintTo(const LayoutParam& param, std::ostream* out) {
    *out << param.name;
}

inline std::string LayoutParamName(const ::testing::TestParamInfo<LayoutParam>& info) {
    return info.param.name;
}

// Loads the set of `param` into `module`; the program's own set needs nothing.
inline ::testing::AssertionResult LoadLayout(ResourceModule& module, const LayoutParam& param) {
    std::string error;
    if (param.library && !module.LoadLibrary(param.library, &error))
        return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
}

}  // namespace tavio::test
