// Links that carry a session, and the runs kept to be continued.
#include "app/share_link.h"

#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/kept_runs.h"
#include "console/errors.h"

namespace {

// Expects a link that contains "#s=". The 3 is the length of that mark, so what remains is the
// bare fragment that sessionFromFragment takes.
std::string fragmentOf(const std::string& link) { return link.substr(link.find("#s=") + 3); }

TEST(ShareLink, EveryTextComesBackFromItsFragment) {
  // The fixed seed gives the same 2000 texts on each run, so the round number printed by a failure
  // is enough to find the text again.
  std::mt19937 random(34);
  for (int round = 0; round < 2000; ++round) {
    // The length runs from 0 to 2999, so an empty text is within range too. Odd rounds may hold
    // any byte, a NUL included, which is why the text is a counted string.
    std::string text(random() % 3000, '\0');
    // Session-like text some of the time (it compresses), any bytes the rest.
    for (char& c : text) c = round % 2 ? static_cast<char>(random()) : "0123456789. keytd{}Enter\n"[random() % 24];
    const std::string link = app::shareLink("https://example.org/kavaluna/", text);
    ASSERT_TRUE(link.starts_with("https://example.org/kavaluna/#s="));
    const std::string fragment = fragmentOf(link);
    // The URL-safe alphabet has "-" and "_" for "+" and "/", and the "=" of padding is not allowed
    // either.
    ASSERT_EQ(fragment.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    ASSERT_EQ(app::sessionFromFragment(fragment), text) << "round " << round;
  }
}

TEST(ShareLink, OutsideLinksAndBasesAreRefusedWithAReason) {
  const std::string good = fragmentOf(app::shareLink("http://h/", "kavaluna-session 1\n"));
  struct Case {
    std::string fragment;
    const char* says;
  };
  // Each fragment fails in its own way. A lone "A" carries 6 bits, less than one byte. The run of
  // "A" is one character over the limit but otherwise of valid characters, so its length is the
  // complaint. The run of "x" packs small enough to pass that limit and has to be stopped while it
  // is unpacked.
  const Case cases[] = {
      {good.substr(0, good.size() - 1) + "!", "a character base64url has not"},
      {good.substr(0, good.size() / 2), "damaged"},
      {"A", "cut short"},
      {std::string(app::kLongestShareFragment + 1, 'A'), "too long"},
      // A small fragment that inflates past the bound (a "zip bomb").
      {app::shareFragment(std::string(app::kLargestSharedSession + 1, 'x')), "larger than a session may be"},
  };
  for (const Case& c : cases) {
    try {
      // A call that returns falls through to ADD_FAILURE. An exception of another type is not
      // caught here and fails the test as well.
      app::sessionFromFragment(c.fragment);
      ADD_FAILURE() << "taken: " << c.fragment.substr(0, 40);
    } catch (const console::ConsoleError& error) {
      EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
    }
  }
  // In order: no scheme, a scheme other than http or https, a base that already has a "#", a
  // space, and a script scheme.
  for (const char* base : {"example.org/", "ftp://h/", "https://h/#x", "https://h/ a", "javascript:alert(1)//"})
    EXPECT_THROW(app::shareLink(base, "x"), console::ConsoleError) << base;
  // Text that compresses badly does not fit in a link.
  std::mt19937 random(1);
  // Base64 writes 4 characters for 3 bytes, so noise as long as the limit comes out about a third
  // over it.
  std::string noise(app::kLongestShareFragment, '\0');
  for (char& c : noise) c = static_cast<char>(random());
  EXPECT_THROW(app::shareLink("https://h/", noise), console::ConsoleError);
}

class KeptRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folders.
    folder_ = std::filesystem::temp_directory_path() / ("kept-runs-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string write(const std::string& name, const std::string& text, int ageSeconds) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path) << text;
    // The time is set after the temporary stream above has closed, since a later write would make
    // the file new again. A larger ageSeconds means an older file.
    std::filesystem::last_write_time(path,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::seconds(ageSeconds));
    return path.string();
  }
  std::filesystem::path folder_;
};

constexpr const char* kHeader = "kavaluna-session 1\nprogram ZUDOR\nseed 3\ntime 10:00:00\nlocks none\n";

TEST_F(KeptRuns, TheNewestUnfinishedRunIsFoundWholeLinesOnly) {
  // Newest first, the order is notes.txt, run-4, run-3, run-2, run-5, run-1. Each file newer than
  // run-5 has its own reason to be passed over.
  write("run-1.session", std::string(kHeader) + "1 key 1\n", 50);         // older
  write("run-2.session", std::string(kHeader) + "1 key 2\n9 end\n", 10);  // finished
  write("run-3.session", "not a session\n", 5);                           // no session
  write("run-4.session", std::string(kHeader), 4);                        // nothing played
  write("notes.txt", std::string(kHeader) + "1 key 3\n", 1);              // not a kept run
  const std::string killed = write("run-5.session", std::string(kHeader) + "1 key 4\n2 key {Ent", 20);
  const auto run = app::lastUnfinishedRun(folder_.string());
  ASSERT_TRUE(run);
  EXPECT_EQ(run->path, killed);
  EXPECT_EQ(run->text, std::string(kHeader) + "1 key 4\n");  // the line cut by the kill goes
  ASSERT_EQ(run->session.events.size(), 1U);

  // A run playing now (its file locked) is never continued by another.
  const int fd = ::open(killed.c_str(), O_RDONLY);
  // A flock belongs to the open file, not to the process, so the search meets this lock although
  // the same process holds it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(app::lastUnfinishedRun(folder_.string())->text, std::string(kHeader) + "1 key 1\n");
  ::close(fd);
}

TEST(KeptRunText, AStopLineGoesAndOtherLastLinesStay) {
  const std::string h = kHeader;
  // The stop line goes so that the run can play on past it, while an end line stays and keeps the
  // run finished.
  EXPECT_EQ(app::textToContinue(h + "1 key 1\n5 stop\n"), h + "1 key 1\n");
  EXPECT_EQ(app::textToContinue(h + "1 key 1\n5 end\n"), h + "1 key 1\n5 end\n");
  EXPECT_EQ(app::textToContinue(h + "1 key 1\n5 st"), h + "1 key 1\n");
  EXPECT_EQ(app::textToContinue(""), "");
  EXPECT_EQ(app::textToContinue("kavaluna-ses"), "");
}

TEST_F(KeptRuns, PruningLeavesTheNewestAndTheOnesInUse) {
  // The ages fall from 100 to 93 seconds, so run-0 is the oldest and run-7 the newest.
  for (int i = 0; i < 8; ++i) write("run-" + std::to_string(i) + ".session", kHeader, 100 - i);
  const std::string playing = (folder_ / "run-0.session").string();  // the oldest, but playing
  const int fd = ::open(playing.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  app::pruneKeptRuns(folder_.string(), 3);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) left.push_back(entry.path().filename());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(left.begin(), left.end());
  // The locked run-0 stays in addition to the three newest, which makes four files.
  EXPECT_EQ(left, (std::vector<std::string>{"run-0.session", "run-5.session", "run-6.session", "run-7.session"}));
  ::close(fd);
}

}  // namespace
