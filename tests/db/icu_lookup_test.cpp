#include <dlfcn.h>

#include <gtest/gtest.h>

#include "db/icu_lookup.h"
#include "support/temp_database.h"

TEST(IcuLookup, NamesAnsweredAsMissing) {
    struct Case {
        const char* name;
        const char* loaded;
        bool skipped;
    };
    const Case cases[] = {
        {"libicuuc.so.5", "72", true},          // the engine's first guess
        {"libicuuc.so.7_2", "72", true},        // the other name forms of the right version
        {"libicuuc.so.7", "72", true},
        {"libicui18n.so.52", "72", true},
        {"libicuuc.so.720", "72", true},        // a longer number is another version
        {"libicuuc.so.72", "72", false},        // the loaded one
        {"libicui18n.so.72", "72", false},
        {"libicuuc.so.72.1", "72", false},
        {"libicuuc.so.5", "", false},           // no ICU loaded: the engine searches as always
        {"/opt/icu/libicuuc.so.5", "72", false},  // a path is opened as given
        {"libicudata.so.5", "72", false},
        {"libm.so.6", "72", false},
    };
    for (const Case& c : cases) EXPECT_EQ(db::skipsIcuName(c.name, c.loaded), c.skipped) << c.name << " / " << c.loaded;
}

// In a process that holds the installed ICU, dlopen hands it out and answers the other versions at once;
// the engine then works on a database in the program's character set.
TEST(IcuLookup, ProcessFindsTheLoadedIcu) {
    const std::string suffix = db::loadedIcuSuffix();
    ASSERT_FALSE(suffix.empty());
    void* loaded = dlopen(("libicuuc.so." + suffix).c_str(), RTLD_NOW);
    ASSERT_NE(loaded, nullptr);
    dlclose(loaded);
    EXPECT_EQ(dlopen("libicuuc.so.5", RTLD_NOW), nullptr);
    void* other = dlopen("libm.so.6", RTLD_NOW);
    EXPECT_NE(other, nullptr);
    if (other) dlclose(other);

    testsupport::TempDatabase t;
    t.exec("CREATE TABLE T (NAME VARCHAR(10))");
    t.exec("INSERT INTO T VALUES ('見積書')");
    EXPECT_EQ(t.scalar("SELECT UPPER(NAME) FROM T"), "見積書");
}
