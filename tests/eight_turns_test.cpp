// EIGHT's turns: the player's prompt, marker, judging, naming a suit,
// drawing, the 14-card rule for both sides, the quit question and the
// result-line keys; the computer's draws, passes and plays.
#include <gtest/gtest.h>

#include "tests/eight_fixture.h"

namespace {

using eight::Side;
using eight_testing::card;
using eight_testing::cards;
using eight_testing::EightTable;
using eight_testing::handCards;
using eight_testing::holdsTheDeck;

// Clubs and spades with no seven and no eight, so nothing here can be played on the seven of
// hearts. An entry with its space takes three characters; cutting the last three leaves thirteen
// cards.
constexpr const char* kFourteen = "2K 3K 4K 5K 6K 9K TK JK QK KK AK 2S 3S 4S";

TEST(EightPlayer, PromptTakesCapitalsOnlyAndADrawKeepsTheTurn) {
  // The small s is refused with the one tone of 500, and the D after it draws.
  EightTable table("sD");
  auto& game = table.game();
  table.lay("2K 3K", "2S", "7H", "9R");
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(table.toneFrequencies(), std::vector<int>{500});
  // The length is given in timer ticks, 18.2 to the second, so 4 ticks last about 0.22 seconds.
  EXPECT_NEAR(table.run().tones().at(0).seconds, 4 / 18.2, 1e-3);
  EXPECT_EQ(handCards(game.playerHand), cards("2K 3K 9R"));
  EXPECT_EQ(game.turn, Side::Player);
  EXPECT_EQ(table.text(13, 2, 38), " Välj:   Spela    Dra    Avsluta      "_cp);
  // The columns of the S, D and A in the prompt, the letters that can be pressed.
  for (int column : {11, 20, 27}) EXPECT_EQ(table.cell(13, column).attr, console::makeAttr(4, 0)) << column;
  EXPECT_EQ(table.cell(13, 12).attr, console::makeAttr(7, 0));
  // Two cards, one card and the table card leave 48 in the pile, and the draw takes one of them.
  EXPECT_EQ(table.text(24, 5, 9), "Kvar = 47");
  EXPECT_EQ(table.text(2, 15, 2), std::string("9\x04"));  // the third card drawn in red
  EXPECT_EQ(table.cell(2, 15).attr, console::makeAttr(4, 7));
}

TEST(EightPlayer, TheMarkerWalksRowThreeThenRowSixAndBackToTheFirstCard) {
  struct Case {
    int spaces;
    int row, column;
  };
  // With eight cards, six spaces reach the seventh at column 7 + 4 * 6 = 31, the seventh space
  // goes down to the eighth card in the second row, and one more comes back to the start.
  for (const Case& c : std::vector<Case>{{0, 3, 7}, {6, 3, 31}, {7, 6, 7}, {8, 3, 7}}) {
    EightTable table(std::string("S").append(static_cast<std::size_t>(c.spaces), ' '));
    table.lay("2K 3K 4K 5K 6K 7K 9K TK", "2S", "7H");
    // playerTurn is called by itself here, so the hand has to be put on screen first for the
    // marker to move over it.
    table.game().drawHand();
    // Not finishing is the expected result: the turn is still waiting for the marker's next key,
    // so the marker stays on screen to be found.
    EXPECT_FALSE(table.finishes([&] { table.game().playerTurn(); }));
    EXPECT_EQ(table.text(c.row, c.column, 1), "≡"_cp) << c.spaces;
    EXPECT_EQ(table.cell(c.row, c.column).attr, console::makeAttr(1, 7));
    int markers = 0;
    // Both rows are searched to the last column, so a marker left behind at an earlier card would
    // raise the count.
    for (int r : {3, 6})
      for (int col = 1; col <= 40; ++col) markers += table.text(r, col, 1) == "≡"_cp;
    EXPECT_EQ(markers, 1) << c.spaces;
  }
}

// Keys other than Enter move the marker on, not the space bar alone. With a single card the next
// place is the first again, and nothing may appear where a second card would have its marker.
TEST(EightPlayer, WithOneCardAnyKeyPutsTheMarkerBackOnIt) {
  EightTable table("Sxy");
  table.lay("2K", "2S", "7H");
  table.game().drawHand();
  EXPECT_FALSE(table.finishes([&] { table.game().playerTurn(); }));
  EXPECT_EQ(table.text(3, 7, 1), "≡"_cp);
  EXPECT_EQ(table.text(3, 11, 1), " ");
}

TEST(EightPlayer, ARefusedCardSoundsAndPausesAndTheTurnStays) {
  // The space moves the marker to the four of spades, which matches the seven of hearts in neither
  // suit nor rank.
  EightTable table("S {Enter}");
  auto& game = table.game();
  table.lay("3S 4S", "2K", "7H");
  game.drawHand();
  const double before = table.run().now();
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(table.toneFrequencies(), (std::vector<int>{512, 645, 767, 912}));
  EXPECT_EQ(table.text(13, 2, 38), " Fel !  [Rätt färg,valör,8 gäller !]  "_cp);
  EXPECT_EQ(table.text(3, 11, 2), "  ");  // the marker is gone
  // Colour 7 on 7 is the card's own background, so the marker has been painted over and not left
  // there in another colour.
  EXPECT_EQ(table.cell(3, 11).attr, console::makeAttr(7, 7));
  // The pause is counted in passes of a loop; 9800 of them must have gone by on the run's clock
  // before the turn ends.
  EXPECT_GE(table.run().now() - before, 9800 * eight::kPassSeconds);
  EXPECT_EQ(handCards(game.playerHand), cards("3S 4S"));
  EXPECT_EQ(game.turn, Side::Player);
}

TEST(EightPlayer, AnEightAsksForASuitInCapitalsAndTheTableShowsIt) {
  // The h and the x are passed over in silence, and the capital H settles the suit as '3', hearts.
  EightTable table("S{Enter}hxH");
  auto& game = table.game();
  table.lay("8H 3S", "2K", "7H");
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(game.tableRank, '8');
  EXPECT_EQ(game.tableSuit, '3');
  EXPECT_EQ(table.text(16, 18, 2), std::string("8\x03"));
  EXPECT_EQ(table.cell(16, 18).attr, console::makeAttr(4, 7));
  EXPECT_EQ(table.text(13, 2, 38), " [S] = \x06  [H] = \x03  [R] = \x04  [K] = \x05   ");
  EXPECT_EQ(table.cell(13, 3).attr, console::makeAttr(0, 7));
  // Columns 11 and 29 are the blanks just ahead of [H] and [K], so the colour of a choice begins
  // before its bracket.
  EXPECT_EQ(table.cell(13, 11).attr, console::makeAttr(4, 7));
  EXPECT_EQ(table.cell(13, 29).attr, console::makeAttr(0, 7));
  EXPECT_TRUE(table.toneFrequencies().empty());  // ignored keys make no sound
  EXPECT_EQ(game.turn, Side::Computer);
}

TEST(EightPlayer, PlayingCardThreeOfNineMovesTheNinthIntoItsPlaceAndBlanksTheLast) {
  EightTable table;
  auto& game = table.game();
  table.lay("2K 3K 7S 5K 6K 9K TK JK QR", "2S", "7H");
  game.drawHand();
  // The card is played straight away, without prompt or marker. The ninth card fills the gap and
  // the others keep their places, so the hand's order changes.
  ASSERT_TRUE(table.finishes([&] { game.playCard(3, ' '); }));
  EXPECT_EQ(handCards(game.playerHand), cards("2K 3K QR 5K 6K 9K TK JK"));
  EXPECT_EQ(game.tableCard, card("7S"));
  EXPECT_EQ(game.tableSuit, '6');
  // The card that lay on the table goes into the record, which counts from 1, and the played card
  // takes its place.
  EXPECT_EQ(game.recordCount, 1);
  EXPECT_EQ(game.playedRecord[1], card("7H"));
  EXPECT_EQ(game.turn, Side::Computer);
  // Card 9's place (rows 4-11, columns 10-16) is black where no card covers it.
  for (int r = 9; r <= 11; ++r) EXPECT_EQ(table.cell(r, 16).attr, console::makeAttr(0, 0)) << r;
  EXPECT_EQ(table.text(5, 7, 2), "J\x05");
  EXPECT_EQ(table.text(2, 15, 1), "Q");
}

TEST(EightPlayer, PlayingThroughTheMarkerPlaysTheMarkedCard) {
  EightTable table("S  {Enter}");
  auto& game = table.game();
  table.lay("2K 3K 7S 5K", "2S", "7H");
  game.drawHand();
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(game.tableCard, card("7S"));
  EXPECT_EQ(handCards(game.playerHand), cards("2K 3K 5K"));
  EXPECT_TRUE(holdsTheDeck(game));
}

TEST(EightPlayer, AtThirteenCardsDrawsTheFourteenthAtFourteenPasses) {
  // The first D brings the hand from 13 to 14 and the turn stays. The second finds a full hand, so
  // no card is drawn and the turn passes to the computer.
  EightTable table("DD");
  auto& game = table.game();
  const std::string thirteen = std::string(kFourteen).substr(0, std::string(kFourteen).size() - 3);
  table.lay(thirteen, "2R", "7H");
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(game.playerHand.count, 14);
  EXPECT_EQ(game.turn, Side::Player);
  ASSERT_TRUE(table.finishes([&] { game.playerTurn(); }));
  EXPECT_EQ(game.playerHand.count, 14);
  EXPECT_EQ(game.turn, Side::Computer);
  EXPECT_EQ(table.text(13, 2, 38), "  Du har för många kort. Stå över !   "_cp);
}

TEST(EightPlayer, TheQuitQuestionLeavesOnJOrjOnly) {
  // After the quit question a key other than J or j ends the call with the turn unchanged, so the
  // x counts as a no.
  EightTable stays("Ax");
  stays.lay("2K", "2S", "7H");
  ASSERT_TRUE(stays.finishes([&] { stays.game().playerTurn(); }));
  EXPECT_EQ(stays.text(13, 2, 38), "    Vill Du sluta [J/N] ?             ");
  EXPECT_EQ(stays.game().turn, Side::Player);

  // The small j is taken here, although the prompt itself accepts capitals only.
  EightTable leaves("Aj");
  leaves.lay("2K", "2S", "7H");
  EXPECT_EQ(leaves.chainsTo([&] { leaves.game().playerTurn(); }), "KAVALUNA");
  EXPECT_EQ(leaves.con().columns(), 80);
  EXPECT_EQ(leaves.cell(1, 1).attr, console::makeAttr(14, 1));
  EXPECT_EQ(leaves.run().screen().border, 1);
}

TEST(EightMatch, TheResultLineTakesJOrNAndSoundsForOtherKeys) {
  // The x sounds and is asked over; J then makes askAgain return, which leaves the start of the
  // next game to its caller.
  EightTable again("xJ");
  ASSERT_TRUE(again.finishes([&] { again.game().askAgain(); }));
  EXPECT_EQ(again.toneFrequencies(), std::vector<int>{234});

  EightTable back("n");
  EXPECT_EQ(back.chainsTo([&] { back.game().askAgain(); }), "KAVALUNA");
  EXPECT_EQ(back.cell(1, 1).attr, console::makeAttr(14, 1));
}

TEST(EightComputer, PlaysTheFirstFittingCardAfterThinking) {
  EightTable table;
  auto& game = table.game();
  // The king of spades does not fit, the seven of clubs fits by rank, and the eight would fit too
  // but comes later. The first fit wins, with no saving of eights.
  table.lay("2S", "KS 7K 8R", "7H");
  const double before = table.run().now();
  game.computerTurn();
  EXPECT_EQ(game.tableCard, card("7K"));
  EXPECT_EQ(game.tableSuit, '5');
  EXPECT_EQ(handCards(game.computerHand), cards("KS 8R"));
  EXPECT_EQ(game.turn, Side::Player);
  EXPECT_EQ(table.text(13, 2, 38), "       Mitt drag.....jag tänker       "_cp);
  EXPECT_EQ(table.text(24, 26, 15), "Jag har  2 kort");
  EXPECT_EQ(table.text(16, 18, 2), std::string("7\x05"));
  // The thinking time is counted in loop passes as well. Nothing is drawn on the way, so no tone
  // adds to it.
  EXPECT_NEAR(table.run().now() - before, 6001 * eight::kPassSeconds, 0.05);
  EXPECT_TRUE(table.toneFrequencies().empty());
}

// The computer has no suit question of its own: '4' is the suit of the eight of diamonds it held.
TEST(EightComputer, AnEightItPlaysKeepsItsOwnSuit) {
  EightTable table;
  table.lay("2S", "KS QK 8R", "7H");
  table.game().computerTurn();
  EXPECT_EQ(table.game().tableRank, '8');
  EXPECT_EQ(table.game().tableSuit, '4');
}

TEST(EightComputer, DrawsUntilACardFitsAndPlaysIt) {
  EightTable table;
  auto& game = table.game();
  // The four of spades comes off the pile first and stays in the hand; the nine of hearts matches
  // the table's suit and goes straight down. Two draws sound the pair 1025, 512 twice and take the
  // pile from 48 to 46.
  table.lay("2S", "2K 3K", "7H", "4S 9H");
  game.computerTurn();
  EXPECT_EQ(game.tableCard, card("9H"));
  EXPECT_EQ(handCards(game.computerHand), cards("2K 3K 4S"));
  EXPECT_EQ(table.toneFrequencies(), (std::vector<int>{1025, 512, 1025, 512}));
  EXPECT_EQ(table.text(24, 5, 9), "Kvar = 46");
  EXPECT_EQ(table.text(24, 26, 15), "Jag har  3 kort");
  EXPECT_TRUE(holdsTheDeck(game));
}

TEST(EightComputer, WithFourteenCardsAndNothingToPlayItPasses) {
  struct Case {
    const char* pileTop;
    int count;          // the computer's cards afterwards
    const char* table;  // the table card afterwards
    std::vector<int> tones;
  };
  // In the first case the pair 1025, 512 sounds twice although the hand grows by one card, and
  // 718, 840 follow for the pass. In the second the drawn card is played at once, which brings the
  // count back to 13.
  const std::vector<Case> cases = {
      {"5S", 14, "7H", {1025, 512, 1025, 512, 718, 840}},  // the 14th card does not fit: pass
      {"9H", 13, "9H", {1025, 512}},                       // it fits: played
  };
  for (const Case& c : cases) {
    EightTable table;
    auto& game = table.game();
    const std::string thirteen = std::string(kFourteen).substr(0, std::string(kFourteen).size() - 3);
    table.lay("2R", thirteen, "7H", c.pileTop);
    game.computerTurn();
    EXPECT_EQ(game.computerHand.count, c.count) << c.pileTop;
    EXPECT_EQ(game.tableCard, card(c.table)) << c.pileTop;
    EXPECT_EQ(table.toneFrequencies(), c.tones) << c.pileTop;
    EXPECT_EQ(game.turn, Side::Player);
  }
  // Here the hand is full from the start, so the pass comes without a card being added.
  EightTable table;
  table.lay("2R", kFourteen, "7H");
  table.game().computerTurn();
  EXPECT_EQ(table.text(13, 2, 38), "  Jag har för många kort. Står över ! "_cp);
  EXPECT_EQ(table.game().computerHand.count, 14);
}

TEST(EightComputer, WithFourteenCardsAndOneThatFitsItPlays) {
  EightTable table;
  // Dropping the first three characters takes away the two of clubs, and the seven of diamonds
  // makes it fourteen again. It stands last, so the whole hand must be searched before the full
  // hand leads to a pass.
  table.lay("2R", std::string(kFourteen).substr(3) + " 7R", "7H");
  table.game().computerTurn();
  EXPECT_EQ(table.game().tableCard, card("7R"));
  EXPECT_EQ(table.game().computerHand.count, 13);
}

}  // namespace
