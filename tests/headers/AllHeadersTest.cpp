// Every framework and pack header together: shared names stay apart, and so do registered classes.
#include <gtest/gtest.h>
#include <map>
#include <type_traits>
#include "AllHeaders.h"

namespace {

// The forms' TPosition keeps the plain name; a unit with its own TPosition keeps it in its namespace.
static_assert(std::is_same_v<decltype(poScreenCenter), TPosition>);

TEST(AllHeaders, EveryRegisteredClassNameBelongsToOneClass) {
    // Form files name classes without their unit: two units registering one name would make a form
    // file load whichever registered last.
    std::map<String, const TClassInfo*> seen;
    for (const TClassInfo* info : RegisteredClasses()) {
        auto [it, inserted] = seen.emplace(UpperCase(info->Name()), info);
        EXPECT_TRUE(inserted || it->second == info) << info->Name() << " is registered by two classes";
    }
    EXPECT_NE(GetClass("TForm"), nullptr);
}

}  // namespace
