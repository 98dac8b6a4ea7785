// Opening the program's files: only regular files are used, and nothing ever waits on a
// FIFO or a device or writes through a link that create_new_file finds.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "tests/support/case_name.h"
#include "tests/support/scratch_directory.h"

namespace {

// What stands at the name "f" before the call.
enum class Entry { Missing, Regular, Directory, Fifo, LinkToRegular, LinkToDevZero, DanglingLink };

void make(Entry entry) {
    switch (entry) {
    case Entry::Missing: break;
    case Entry::Regular: std::ofstream("f") << "text\n"; break;
    case Entry::Directory: ASSERT_EQ(mkdir("f", 0700), 0); break;
    case Entry::Fifo: ASSERT_EQ(mkfifo("f", 0600), 0); break;
    case Entry::LinkToRegular:
        std::ofstream("target") << "text\n";
        ASSERT_EQ(symlink("target", "f"), 0);
        break;
    case Entry::LinkToDevZero: ASSERT_EQ(symlink("/dev/zero", "f"), 0); break;
    case Entry::DanglingLink: ASSERT_EQ(symlink("nowhere", "f"), 0); break;
    }
}

struct OpenCase {
    const char *name;
    Entry entry;
    bool reads;   // open_regular_for_reading gives a file
    bool writes;  // open_regular_for_writing gives a file
    bool creates; // create_new_file gives a file
};

void PrintTo(const OpenCase &c, std::ostream *os) { *os << c.name; }

class PlatformFiles : public ::testing::TestWithParam<OpenCase> {
  protected:
    ScratchDirectory scratch;
};

TEST_P(PlatformFiles, OnlyRegularFilesAreUsed) {
    const OpenCase &c = GetParam();
    using Open = std::FILE *(*)(const char *);
    const struct {
        Open open;
        bool expected;
    } routines[] = {{open_regular_for_reading, c.reads},
                    {open_regular_for_writing, c.writes},
                    {create_new_file, c.creates}};
    for (const auto &r : routines) {
        make(c.entry);
        // A reader keeps a FIFO open, so that a plain open for writing would succeed.
        int reader = c.entry == Entry::Fifo ? open("f", O_RDONLY | O_NONBLOCK) : -1;
        std::FILE *file = r.open("f");
        EXPECT_EQ(file != nullptr, r.expected) << &r - routines;
        if (file) { EXPECT_EQ(close_written_file(file), 0); }
        if (reader >= 0) close(reader);
        std::filesystem::remove_all("f");
        std::filesystem::remove("target");
        std::filesystem::remove("nowhere");
    }
}

INSTANTIATE_TEST_SUITE_P(
    PlatformFileKinds, PlatformFiles,
    ::testing::Values(OpenCase{"Missing", Entry::Missing, false, true, true},
                      OpenCase{"Regular", Entry::Regular, true, true, false},
                      OpenCase{"Directory", Entry::Directory, false, false, false},
                      OpenCase{"Fifo", Entry::Fifo, false, false, false},
                      OpenCase{"LinkToRegular", Entry::LinkToRegular, true, true, false},
                      OpenCase{"LinkToDevZero", Entry::LinkToDevZero, false, false, false},
                      OpenCase{"DanglingLink", Entry::DanglingLink, false, true, false}),
    test_support::CaseName());

} // namespace
