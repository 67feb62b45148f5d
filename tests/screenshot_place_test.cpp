// Where screenshots go: the desktop's pictures folder, in a folder of their
// own, the current directory when that cannot be made; names never taken twice.
#include "frontends/common/screenshot_place.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "tests/harness.h"

namespace {

// Sets an environment variable for the life of the object.
class Setting {
 public:
  Setting(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~Setting() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(ScreenshotPlace, ThePicturesFolderAsTheDesktopNamesIt) {
  const testing_harness::TempDir home;
  const std::string h = home.path();
  const std::filesystem::path root = h;
  std::filesystem::create_directories(root / "config");
  std::ofstream(root / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                    << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
  const Setting homeSet("HOME", h);
  struct Case {
    std::optional<std::string> picturesDir;
    std::optional<std::string> configHome;
    std::string folder;
  };
  const std::vector<Case> cases = {
      {h + "/shots", h + "/config", h + "/shots"},      // the environment first
      {std::nullopt, h + "/config", h + "/Bilder"},     // then user-dirs.dirs
      {std::nullopt, h + "/nowhere", h + "/Pictures"},  // else ~/Pictures
  };
  for (const Case& c : cases) {
    const Setting pictures("XDG_PICTURES_DIR", c.picturesDir);
    const Setting config("XDG_CONFIG_HOME", c.configHome);
    EXPECT_EQ(common::picturesFolder().string(), c.folder);
    EXPECT_EQ(common::screenshotFolder(), std::filesystem::path(c.folder) / "kavaluna");
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(c.folder) / "kavaluna"));
  }
  // A folder that cannot be made (a file stands in the way): the current directory.
  std::ofstream(root / "file") << "x";
  const Setting blocked("XDG_PICTURES_DIR", h + "/file");
  EXPECT_EQ(common::screenshotFolder(), std::filesystem::path("."));
}

TEST(ScreenshotPlace, NamesNeverOverwriteAFile) {
  const testing_harness::TempDir folder;
  const std::filesystem::path first = common::freeScreenshotPath(folder.path(), "TOWERS");
  std::ofstream(first) << "taken";
  const std::filesystem::path second = common::freeScreenshotPath(folder.path(), "TOWERS");
  EXPECT_EQ(first.parent_path(), std::filesystem::path(folder.path()));
  EXPECT_TRUE(first.filename().string().starts_with("TOWERS-") && first.extension() == ".png") << first;
  // Unless the clock passed a second in between, the name takes a number.
  EXPECT_NE(first, second);
}

// The desktop's file is outside input: a FIFO there (no writer) or a device
// must not hold F12's run, nor a huge file fill its memory; it then names
// nothing and ~/Pictures stands.
TEST(ScreenshotPlace, AUserDirsFileThatIsNoFileNamesNothing) {
  const testing_harness::TempDir home;
  const std::filesystem::path root = home.path();
  const Setting homeSet("HOME", home.path());
  const Setting pictures("XDG_PICTURES_DIR", std::nullopt);
  const Setting config("XDG_CONFIG_HOME", home.path() + "/config");
  std::filesystem::create_directories(root / "config");
  const std::filesystem::path dirs = root / "config" / "user-dirs.dirs";
  ASSERT_EQ(mkfifo(dirs.c_str(), 0600), 0);
  EXPECT_EQ(common::picturesFolder(), root / "Pictures");
  std::filesystem::remove(dirs);
  std::filesystem::create_symlink("/dev/zero", dirs);
  EXPECT_EQ(common::picturesFolder(), root / "Pictures");
  std::filesystem::remove(dirs);
  std::ofstream(dirs) << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n" << std::string(1 << 20, '#') << "\n";
  EXPECT_EQ(common::picturesFolder(), root / "Pictures");
}

}  // namespace
