#include "core/program_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A prefix with bin/ and the given files in it, removed afterwards.
class Prefix {
  public:
    explicit Prefix(const std::vector<const char*>& files)
        : root_(fs::temp_directory_path() / ("velmora-folders-" + std::to_string(::getpid()))) {
        fs::create_directories(root_ / "bin");
        for (const char* file : files) {
            fs::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "";
        }
    }
    ~Prefix() { fs::remove_all(root_); }
    std::string operator/(const char* path) const { return (root_ / path).string(); }

  private:
    fs::path root_;
};

TEST(ProgramFolders, ControlsBesideTheProgramOrInTheInstalledLibraryFolder) {
    const struct {
        const char* layout;
        std::vector<const char*> files;
        const char* controls;
        const char* settings;  // nullptr: none beside the program
        bool installed;        // the guides in the prefix's share/doc, not the source tree's
    } cases[] = {
        // A build tree: controls and SAinit beside the program.
        {"build tree", {"bin/libUSB.so"}, "bin", "bin", false},
        // Installed: the controls in lib/velmora, SAinit only in the configuration folder.
        {"installed", {"lib/velmora/libUSB.so"}, "lib/velmora", nullptr, true},
        // Both: the folder of the program wins, as in a build tree.
        {"both", {"bin/libUSB.so", "lib/velmora/libUSB.so"}, "bin", "bin", false},
        // Neither: the program's folder, so that the error names the library there.
        {"neither", {}, "bin", "bin", false},
    };
    for (const auto& c : cases) {
        const Prefix prefix(c.files);
        const velmora::ProgramFolders folders = velmora::programFolders(prefix / "bin");
        EXPECT_EQ(folders.controls, prefix / c.controls) << c.layout;
        EXPECT_EQ(folders.settings, c.settings ? prefix / c.settings : "") << c.layout;
        EXPECT_EQ(folders.guides, c.installed ? prefix / "share/doc/velmora/docs/" : "docs/")
            << c.layout;
    }
}

TEST(ProgramFolders, GuideReferencesNameTheGuidesFolder) {
    EXPECT_EQ(velmora::withGuidesFolder("Ctrl-C (docs/band-logging.md).\n  see docs/remote.md, "
                                        "not mydocs/x.md\n",
                                        "/usr/share/doc/velmora/docs/"),
              "Ctrl-C (/usr/share/doc/velmora/docs/band-logging.md).\n  see "
              "/usr/share/doc/velmora/docs/remote.md, not mydocs/x.md\n");
    EXPECT_EQ(velmora::withGuidesFolder("(docs/a.md)", "docs/"), "(docs/a.md)");
}

}  // namespace
