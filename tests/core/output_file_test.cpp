// Replacing a file keeps what the user set on it.
#include "core/files/output_file.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The earlier file's mode, and its owner and group where the user may set them (root may give a
// file to anyone), carry over to the file that replaces it.
TEST(OutputFileTest, ReplacedFileKeepsModeOwnerAndGroup)
{
    const fs::path folder =
        fs::temp_directory_path() / ("output-file-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string target = (folder / "x.csv").string();
    std::ofstream(target) << "alt\n";
    ::chmod(target.c_str(), 0640);
    struct stat before = {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    uid_t owner = before.st_uid;
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            owner = nobody->pw_uid;
            ASSERT_EQ(::chown(target.c_str(), owner, before.st_gid), 0);
        }
    }

    EXPECT_EQ(core::writeFileAtomically(target, "neu\n"), std::nullopt);

    struct stat after = {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, owner);
    EXPECT_EQ(after.st_gid, before.st_gid);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "neu\n");
    fs::remove_all(folder);
}

} // namespace
