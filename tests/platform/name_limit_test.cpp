#include "platform/name_limit.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace tavio {
namespace {

// A folder the job has yet to make is asked through the nearest one there, whose file system it
// will lie on: the answer is that folder's pathconf NAME_MAX, whatever the spelling.
TEST(MaxNameLength, IsThatOfTheNearestExistingFolder) {
    test::TempFolder tmp;
    const long there = ::pathconf(tmp.path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(there, 0);
    const std::string folder = tmp.path().string();
    for (const std::string& path :
         {folder, folder + "/", folder + "/not/yet/made/", folder + "/not/yet/made"})
        EXPECT_EQ(MaxNameLength(path), there) << path;
    EXPECT_EQ(MaxNameLength("/"), ::pathconf("/", _PC_NAME_MAX));
    EXPECT_EQ(MaxNameLength("relative/not/there"), ::pathconf(".", _PC_NAME_MAX));
}

}  // namespace
}  // namespace tavio
