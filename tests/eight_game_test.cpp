// Whole runs of EIGHT on the headless console: the table screen it starts
// with, the start check and capitals request of every game, a game played to
// its result line and back to the menu, and many games of a random player
// in which the 52 cards stay 52 and the screen shows what the hands hold.
#include <gtest/gtest.h>

#include <random>

#include "programs/program_makers.h"
#include "tests/eight_fixture.h"

namespace {

using eight_testing::holdsTheDeck;
using eight_testing::setup;
using testing_harness::ScriptedRun;
using testing_harness::throughMenu;

// One byte is one screen column in code page 437, so positions in the result match columns. In
// UTF-8 the "═" of a card's edge takes three bytes and would shift everything after it. The
// expected strings carry _cp for the same reason.
std::string row(const ScriptedRun& run, int r) { return console::toCp437(run.row(r)); }
std::string text(const ScriptedRun& run, int r, int column, std::size_t length) {
  return row(run, r).substr(static_cast<std::size_t>(column - 1), length);
}

// True when the table screen of a fresh game is showing.
void expectFreshTable(const ScriptedRun& run) {
  // Seven cards stand four columns apart, with left edges at columns 6, 10, 14 and so on to 30,
  // and each rank sits one column inside its edge on row 2. The suits and ranks depend on the
  // deal, so any character with a pip value will do.
  for (int i = 0; i < 7; ++i) {
    const int column = 6 + 4 * i;
    EXPECT_EQ(text(run, 1, column, 1), "╔"_cp) << "card " << i + 1;
    EXPECT_NE(eight::pipValue(static_cast<char>(run.screen().cell(2, column + 1).code)), 0) << "card " << i + 1;
  }
  // An eighth card would start here, on row 4 at column 6, and its corner would replace the side
  // of the first card.
  EXPECT_EQ(text(run, 4, 6, 1), "║"_cp);  // no eighth card
  // Two hands of seven and the table card leave 52 - 14 - 1 = 37.
  EXPECT_EQ(text(run, 24, 5, 9), "Kvar = 37");
  EXPECT_EQ(text(run, 24, 18, 6), "BORDET");
  EXPECT_EQ(text(run, 24, 26, 15), "Jag har  7 kort");
  EXPECT_EQ(text(run, 15, 26, 14), "╔════════════╗"_cp);
  EXPECT_EQ(text(run, 16, 28, 10), "Totalpoäng"_cp);
  EXPECT_EQ(text(run, 22, 26, 14), "╚════════════╝"_cp);
  EXPECT_EQ(text(run, 15, 6, 7), std::string(7, '\xB2'));
  EXPECT_EQ(text(run, 15, 17, 7), "╔═════╗"_cp);
  EXPECT_EQ(text(run, 13, 2, 38), " Välj:   Spela    Dra    Avsluta      "_cp);
  EXPECT_EQ(run.screen().columns, 40);
}

TEST(EightRun, StartsWithTheTableScreenOfAFreshGame) {
  // With no keys in the script the run stops at the first key the game waits for, so the screen
  // checked is the one standing at the first prompt.
  ScriptedRun run(setup(""));
  run.run("EIGHT", throughMenu(5));
  expectFreshTable(run);
  EXPECT_EQ(text(run, 18, 28, 11), "Du  ═►    0"_cp);
  EXPECT_EQ(text(run, 20, 28, 11), "Jag ═►    0"_cp);
  EXPECT_EQ(run.screen().cell(15, 26).attr, console::makeAttr(2, 0));
  EXPECT_EQ(run.screen().cell(15, 6).attr, console::makeAttr(4, 7));
}

TEST(EightRun, TheMenuStartsEightOnEntryFive) {
  ScriptedRun run(setup("5"));
  run.run("KAVALUNA");
  EXPECT_EQ(run.lastProgram(), "EIGHT");
  expectFreshTable(run);
}

// Stands in for the menu and keeps the screen as it found it.
struct Arrival {
  // The defaults hold when the menu is never reached. No program can leave a border of -1, so a
  // forgotten copy is not mistaken for a black border.
  bool arrived = false;
  int columns = 0;
  std::uint8_t attr = 0;
  int border = -1;
};

// Registered in the menu's place by runToMenu. It draws nothing and returns at once, so what it
// copies is what the program before it left. The result goes out through a reference because the
// host makes the program object itself and the test never holds it.
class MenuStandIn final : public frame::Program {
 public:
  MenuStandIn(console::Console& console, frame::SharedBlock& block, Arrival& arrival)
      : Program(console, block), arrival_(arrival) {}
  void run() override { arrival_ = {true, con.columns(), con.screen().cell(1, 1).attr, con.screen().border}; }

 private:
  Arrival& arrival_;
};

Arrival runToMenu(ScriptedRun& run, frame::SharedBlock block) {
  Arrival arrival;
  frame::ProgramRegistry registry;
  registry.add("EIGHT", programs::makeEight);
  registry.add("KAVALUNA", [&arrival](console::Console& c, frame::SharedBlock& b) {
    return std::make_unique<MenuStandIn>(c, b, arrival);
  });
  frame::ProgramHost host(run.console(), registry);
  try {
    host.run("EIGHT", std::move(block));
  } catch (const console::RunEnd&) {
  }
  return arrival;
}

TEST(EightRun, StartedByItselfAnswerTwoGoesToTheMenuOnYellowOnBlue) {
  // The empty block handed over below, in place of throughMenu(5), is what makes the game see that
  // it was not started from the menu and ask its question, which the "2" answers.
  ScriptedRun run(setup("2"));
  const Arrival arrival = runToMenu(run, {});
  ASSERT_TRUE(arrival.arrived);
  EXPECT_EQ(arrival.columns, 80);
  EXPECT_EQ(arrival.attr, console::makeAttr(14, 1));
  EXPECT_EQ(arrival.border, 1);
}

TEST(EightRun, WithoutCapitalsTheRequestComesBeforeTheShuffle) {
  ScriptedRun waiting(setup("", false));
  waiting.run("EIGHT", throughMenu(5));
  EXPECT_EQ(text(waiting, 23, 2, 36), " Programmet fordrar stora bokstäver "_cp);
  // Blank rows where the cards and the prompt would be show that nothing of the table has been
  // drawn while the request stands.
  EXPECT_EQ(row(waiting, 1), std::string(40, ' '));
  EXPECT_EQ(row(waiting, 13), std::string(40, ' '));

  // The lock starts off and the script switches it on after a wait, so the game has to notice the
  // change while its request is showing and then go on to the deal.
  ScriptedRun released(setup("{wait 1}{CapsLock}", false));
  released.run("EIGHT", throughMenu(5));
  expectFreshTable(released);
}

// Tries each card in turn (an eight names clubs; a "K" after any other play
// or refusal is only a wrong key at the prompt), then draws; again and again.
std::string patientPlayer(int rounds) {
  std::string keys;
  for (int round = 0; round < rounds; ++round) {
    // With p spaces the marker moves p cards on from the first, so p = 2 tries the third card.
    // Fourteen tries cover the largest hand; in a smaller one the marker wraps round and some
    // cards are tried again. The keys hold no A, J or N, so they can neither leave the game nor
    // answer the result line, and any left over after the end change nothing there.
    for (int p = 0; p < 14; ++p) keys += std::string("S").append(static_cast<std::size_t>(p), ' ') + "{Enter}K";
    keys += "D";
  }
  return keys;
}

TEST(EightRun, AGameRunsToItsResultLineAndNGoesBackToTheMenu) {
  const std::string keys = patientPlayer(30);
  // No seed is given, so the deal follows from the clock, which starts at noon in each run. That
  // is why the same keys play the same game again further down.
  ScriptedRun played(setup(keys));
  played.run("EIGHT", throughMenu(5));
  const std::string result = text(played, 13, 2, 39);
  // Both openings are 9 characters long. The next 13 hold the winner's 0 points, 3 hold the
  // loser's total and 14 the question, which makes up the 39 read.
  const std::string tail = result.substr(9);
  EXPECT_TRUE(result.starts_with("Du  vann.") || result.starts_with("Jag vann.")) << console::toUtf8(result);
  EXPECT_EQ(tail.substr(0, 13), " 0 poäng mot "_cp);
  EXPECT_EQ(tail.substr(16), " poäng. Igen ?"_cp);
  // The number is set right in three columns; stoi skips the blanks ahead of it.
  const int total = std::stoi(tail.substr(13, 3));
  EXPECT_GT(total, 0);
  EXPECT_EQ(played.screen().cell(13, 2).attr, console::makeAttr(4, 7));
  if (result.starts_with("Du")) {
    EXPECT_EQ(played.screen().cell(2, 7).attr, console::makeAttr(0, 0));  // the last card's place is black
  } else {
    EXPECT_EQ(text(played, 24, 26, 15), "Jag har  0 kort");
  }
  // The totals box still shows the totals from before this game.
  EXPECT_EQ(text(played, 18, 28, 11), "Du  ═►    0"_cp);

  // The same game once more, with an N that is reached when the result line has passed over the
  // spare keys.
  ScriptedRun back(setup(keys + "N"));
  back.run("EIGHT", throughMenu(5));
  EXPECT_EQ(back.lastProgram(), "KAVALUNA");
  EXPECT_TRUE(back.error().empty()) << back.error();
}

TEST(EightRun, EveryGameChecksTheCapitalsAgain) {
  // CapsLock here switches the lock off at the result line, and J then asks for another game,
  // which must stop at the request instead of dealing.
  ScriptedRun run(setup(patientPlayer(30) + "{CapsLock}J"));
  run.run("EIGHT", throughMenu(5));
  EXPECT_EQ(text(run, 23, 2, 36), " Programmet fordrar stora bokstäver "_cp);
  EXPECT_EQ(text(run, 24, 2, 36), "        Sätt på CAPS LOCK !         "_cp);
  EXPECT_EQ(run.screen().cell(23, 2).attr, console::makeAttr(30, 5));
}

// EIGHT with every move of cards checked as it happens.
class WatchedEight final : public eight::Eight {
 public:
  using Eight::Eight;
  int moves = 0;
  int deals = 0;
  std::vector<std::string> faults;

 protected:
  // The game calls this hook when cards have moved, so a lost or doubled card is caught at the
  // move that caused it. Faults are gathered rather than asserted, because the game goes on and
  // the test reports the first one with its run number.
  void cardsMoved() override {
    ++moves;
    if (takenCount == 2 * eight::kDealtCards + 1 && pileSize == eight::kDeckSize) ++deals;
    if (const auto held = holdsTheDeck(*this); !held) faults.push_back(held.message());
    if (playerHand.count > eight::kHandLimit || computerHand.count > eight::kHandLimit)
      faults.push_back("a hand of more than 14 cards");
  }
};

std::string randomKeys(std::mt19937& random, int count) {
  // Repeated entries weight the choice: of 12, three are spaces, two S and two Enter. A and N are
  // left out so that a run does not leave for the menu, while J starts another game at the result
  // line.
  static const std::vector<std::string> keys = {"S", "S", " ", " ", " ", "{Enter}", "{Enter}", "D", "H", "R", "K", "J"};
  std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
  std::string script;
  for (int i = 0; i < count; ++i) script += keys[pick(random)];
  return script;
}

// What the screen shows of the hands and the pile matches the game state.
void expectScreenMatches(const ScriptedRun& run, WatchedEight& game) {
  EXPECT_EQ(text(run, 24, 26, 15), console::formatUsing("Jag har ## kort", {double(game.computerHand.count)}));
  EXPECT_EQ(text(run, 24, 5, 9), console::formatUsing("Kvar = ##", {double(game.cardsLeft())}));
  // The suit in force is taken from tableSuit and not from the card, because an eight may have
  // been played with another suit named.
  const std::string tableCard{game.tableRank, eight::suitSymbol(game.tableSuit)};
  EXPECT_EQ(text(run, 16, 18, 2), tableCard);
  for (int i = 1; i <= eight::kHandLimit; ++i) {
    // Cards 8 to 14 lie in a second row three lines lower. Card 9, for example, has its rank at
    // row 5, column 6 + 4 * 1 + 1 = 11.
    const int r = i > 7 ? 5 : 2;
    const int column = 6 + 4 * ((i - 1) % 7) + 1;
    const console::Cell& rank = run.screen().cell(r, column);
    const console::Cell& suit = run.screen().cell(r, column + 1);
    if (i <= game.playerHand.count) {
      const eight::Card c = game.playerHand.cards[static_cast<std::size_t>(i)];
      EXPECT_EQ(rank.code, static_cast<std::uint8_t>(c.rank)) << "card " << i;
      EXPECT_EQ(suit.code, static_cast<std::uint8_t>(eight::suitSymbol(c.suit))) << "card " << i;
      EXPECT_EQ(rank.attr, console::makeAttr(eight::pipColour(c.suit), 7)) << "card " << i;
    } else {
      // A place past the end of the hand may still show part of a neighbouring card, so one odd
      // character proves nothing. A card counts as showing when rank, suit symbol and the card's
      // background colour 7 come together.
      const bool showsACard = eight::pipValue(static_cast<char>(rank.code)) != 0 && suit.code >= 3 && suit.code <= 6 &&
                              (rank.attr >> 4) == 7;
      EXPECT_FALSE(showsACard) << "a card shows at place " << i << " of " << game.playerHand.count;
    }
  }
}

TEST(EightRun, ARandomPlayerKeepsTheFiftyTwoCardsAndTheScreenTrue) {
  // The fixed seed makes the key scripts, their lengths and the starting times repeat from one
  // test run to the next. The starting time matters because the deal comes from the clock, so the
  // 40 runs do not all play the same cards.
  std::mt19937 random(5);
  int deals = 0;
  for (int run_number = 0; run_number < 40; ++run_number) {
    std::uniform_int_distribution<int> second(0, 86399);
    std::uniform_int_distribution<int> length(200, 2500);
    ScriptedRun run(setup(randomKeys(random, length(random)), true, double(second(random))));
    frame::SharedBlock block = throughMenu(5);
    // The game is built here rather than started by name, so that its hands and counters can still
    // be read after the keys have run out. RunEnd is the expected way out of the loop.
    WatchedEight game(run.console(), block);
    try {
      game.run();
    } catch (const console::RunEnd&) {
    }
    ASSERT_TRUE(game.faults.empty()) << "run " << run_number << ": " << game.faults.front();
    expectScreenMatches(run, game);
    deals += game.deals;
  }
  EXPECT_GE(deals, 60);  // many games, not a few long ones
}

}  // namespace
