// EIGHT's cards: the tables, the shuffle seeded from the time of day, the
// deal, drawing with the refill, the table card and the played cards, the
// computer's choice and the scoring.
#include <gtest/gtest.h>

#include <cmath>

#include "console/random.h"
#include "tests/eight_fixture.h"

namespace {

using eight::Card;
using eight::Side;
using eight_testing::card;
using eight_testing::cards;
using eight_testing::EightTable;
using eight_testing::handCards;
using eight_testing::holdsTheDeck;

TEST(EightCards, CardNumbersRunFromTheTwoToTheAceInClubsDiamondsHeartsSpades) {
  const std::vector<std::pair<int, Card>> table = {
      {1, {'2', '5'}},  {13, {'A', '5'}}, {14, {'2', '4'}}, {22, {'T', '4'}},
      {27, {'2', '3'}}, {33, {'8', '3'}}, {40, {'2', '6'}}, {52, {'A', '6'}},
  };
  for (const auto& [number, expected] : table) EXPECT_EQ(eight::cardOfNumber(number), expected) << number;
}

TEST(EightCards, PipValuesComeFromTheValueTable) {
  const std::string ranks = "23456789TJQKA";
  const std::vector<int> values = {2, 3, 4, 5, 6, 7, 50, 9, 10, 11, 12, 13, 14};
  for (std::size_t i = 0; i < ranks.size(); ++i) EXPECT_EQ(eight::pipValue(ranks[i]), values[i]) << ranks[i];
}

TEST(EightCards, SuitKeysMapToSuitDigitsAndOnlyCapitalsCount) {
  EXPECT_EQ(eight::suitDigitOfLetter('S'), '6');
  EXPECT_EQ(eight::suitDigitOfLetter('H'), '3');
  EXPECT_EQ(eight::suitDigitOfLetter('R'), '4');
  EXPECT_EQ(eight::suitDigitOfLetter('K'), '5');
  for (char other : std::string("shrkA8 \r")) EXPECT_EQ(eight::suitDigitOfLetter(other), ' ') << other;
}

TEST(EightCards, RemovingACardFillsTheGapWithTheLastCard) {
  eight::Hand hand;
  eight_testing::setHand(hand, cards("2K 3K 4K 5K 6K 7K 9K"));
  eight::removeFromHand(hand, 7);
  EXPECT_EQ(handCards(hand), cards("2K 3K 4K 5K 6K 7K"));
  EXPECT_TRUE(hand.cards[7].empty());
  eight::removeFromHand(hand, 1);
  EXPECT_EQ(handCards(hand), cards("7K 3K 4K 5K 6K"));
  EXPECT_TRUE(hand.cards[6].empty());
}

TEST(EightCards, JudgingThePlayersCard) {
  struct Case {
    const char* card;
    const char* table;
    eight::Verdict verdict;
  };
  const std::vector<Case> table = {
      {"8H", "7H", eight::Verdict::NameSuit},  // an eight of the table suit still names a suit
      {"8S", "7H", eight::Verdict::NameSuit}, {"7K", "7H", eight::Verdict::Play},
      {"2H", "7H", eight::Verdict::Play},     {"2K", "7H", eight::Verdict::Refuse},
  };
  for (const Case& c : table) {
    const Card t = card(c.table);
    EXPECT_EQ(eight::judgeCard(card(c.card), t.rank, t.suit), c.verdict) << c.card << " on " << c.table;
  }
}

TEST(EightCards, TheComputerPrefersSuitThenRankThenAnEight) {
  struct Case {
    const char* hand;
    const char* table;  // rank and suit the table shows
    int position;
  };
  const std::vector<Case> table = {
      {"8H 3H", "7H", 1},     // the suit pass finds the eight first
      {"KS 7K 8R", "7H", 2},  // no heart: the rank pass
      {"KS QK 8R", "7H", 3},  // only the eight fits
      {"2S 8K 3H", "8H", 3},  // after a named heart: the suit pass first
      {"2S 8K 3R", "8H", 2},  // no heart: any eight by rank
      {"2S 3K", "7H", 0},     // nothing fits
      {"5H 7H 7K", "7H", 1},  // the lowest position wins
  };
  for (const Case& c : table) {
    eight::Hand hand;
    eight_testing::setHand(hand, cards(c.hand));
    const Card t = card(c.table);
    EXPECT_EQ(eight::chooseComputerCard(hand, t.rank, t.suit), c.position) << c.hand << " on " << c.table;
  }
}

// The shuffle as its steps describe it, from a generator in the given state.
eight::CardRow shuffledDeck(console::Random& random, int minutesSeconds) {
  const auto below = [&](int bound) { return static_cast<int>(std::floor(double(random.next()) * bound)); };
  int f = 0;
  while (f == 0) f = below(11) - 5;
  random.reseed(double(minutesSeconds) * f);
  std::vector<int> numbers(53);
  for (int i = 1; i <= 52; ++i) numbers[i] = i;
  eight::CardRow deck{};
  for (int j = 1, m = 52; j <= 52; ++j, --m) {
    const int k = below(m) + 1;
    deck[j] = eight::cardOfNumber(numbers[k]);
    numbers[k] = numbers[m];
  }
  for (int pass = 0; pass < 5; ++pass)
    for (int i = 1; i <= 52; ++i) std::swap(deck[i], deck[below(52) + 1]);
  return deck;
}

TEST(EightDeck, TheShuffleDrawsSignThenSeedsFromMinutesAndSecondsThenPermutesAndMixes) {
  struct Case {
    int hour, minute, second;
    int drawsBefore;  // numbers drawn from the generator ahead of the game
  };
  for (const Case& c : std::vector<Case>{{12, 34, 56, 0}, {12, 34, 56, 3}, {1, 59, 59, 1}, {23, 0, 7, 0}}) {
    EightTable table("", c.hour * 3600.0 + c.minute * 60 + c.second);
    console::Random expected;
    for (int i = 0; i < c.drawsBefore; ++i) {
      table.con().rnd();
      expected.next();
    }
    table.game().shuffleNewDeck();
    EXPECT_EQ(table.game().drawPile, shuffledDeck(expected, c.minute * 100 + c.second))
        << c.hour << ":" << c.minute << ":" << c.second << " after " << c.drawsBefore;
  }
}

TEST(EightDeck, AtWholeHoursTheSeedIsZeroWhateverTheSign) {
  EightTable first("", 13 * 3600.0);
  first.game().shuffleNewDeck();
  EightTable second("", 22 * 3600.0);
  for (int i = 0; i < 7; ++i) second.con().rnd();  // another sign, most likely
  second.game().shuffleNewDeck();
  EXPECT_EQ(first.game().drawPile, second.game().drawPile);
}

// A given seed stands in for the minutes and seconds: one seed deals one
// deck at any time of day, and the sign still comes from the generator.
TEST(EightDeck, AGivenSeedTakesThePlaceOfTheClockInTheShuffle) {
  const auto deckOf = [](std::optional<std::int64_t> seed, double timeOfDay) {
    EightTable table("", timeOfDay, seed);
    table.game().shuffleNewDeck();
    return table.game().drawPile;
  };
  const double morning = 9 * 3600.0 + 12 * 60 + 34;
  const double evening = 21 * 3600.0 + 47 * 60 + 5;
  const double wholeHour = 13 * 3600.0;  // the clock alone would seed 0 here
  EXPECT_EQ(deckOf(7, morning), deckOf(7, evening));
  EXPECT_EQ(deckOf(7, morning), deckOf(7, wholeHour));
  EXPECT_NE(deckOf(7, morning), deckOf(8, morning));
  EXPECT_NE(deckOf(7, morning), deckOf(-7, morning));
  EXPECT_EQ(deckOf(1234, evening), deckOf(std::nullopt, 10 * 3600.0 + 12 * 60 + 34));
  EXPECT_NE(deckOf(std::nullopt, morning), deckOf(std::nullopt, evening));
}

TEST(EightDeck, TheWaitingTextComesInTheColoursThenCurrent) {
  EightTable table;
  table.con().color(30, 5);
  table.game().shuffleNewDeck();
  EXPECT_EQ(table.text(13, 2, 37), " Vänta....Jag blandar                "_cp);
  EXPECT_EQ(table.cell(13, 2).attr, console::makeAttr(30, 5));
  EXPECT_FALSE(table.run().screen().cursorVisible);
}

TEST(EightDeck, TheDealGivesSevenEachAndTurnsUpTheFifteenthCard) {
  EightTable table("", 10 * 3600.0 + 17 * 60 + 3);
  auto& game = table.game();
  game.newGameSettings();
  game.shuffleNewDeck();
  game.deal();
  EXPECT_EQ(handCards(game.playerHand), std::vector<Card>(game.drawPile.begin() + 1, game.drawPile.begin() + 8));
  EXPECT_EQ(handCards(game.computerHand), std::vector<Card>(game.drawPile.begin() + 8, game.drawPile.begin() + 15));
  EXPECT_EQ(game.tableCard, game.drawPile[15]);
  EXPECT_EQ(game.tableRank, game.drawPile[15].rank);
  EXPECT_EQ(game.tableSuit, game.drawPile[15].suit);
  EXPECT_EQ(game.cardsLeft(), 37);
  EXPECT_EQ(game.recordCount, 0);
  EXPECT_TRUE(holdsTheDeck(game));
  EXPECT_EQ(table.text(24, 26, 15), "Jag har  7 kort");
}

// Plays the player's first card `count` times, straight onto the table;
// the cards played, in order.
std::vector<Card> playFirstCards(eight::Eight& game, int count) {
  std::vector<Card> played;
  for (int i = 0; i < count; ++i) {
    const Card c = game.playerHand.cards[1];
    game.putOnTable(c, c.suit);
    eight::removeFromHand(game.playerHand, 1);
    played.push_back(c);
  }
  return played;
}

TEST(EightDeck, AnExhaustedPileIsRefilledFromThePlayedCardsBeneathTheTableCard) {
  EightTable table;
  auto& game = table.game();
  game.newGameSettings();
  game.shuffleNewDeck();
  game.deal();
  const std::vector<Card> played = playFirstCards(game, 5);
  // The deal's card and the first four played lie beneath the fifth.
  std::vector<Card> beneath = {game.drawPile[15]};
  beneath.insert(beneath.end(), played.begin(), played.begin() + 4);
  ASSERT_EQ(game.recordCount, 5);
  for (int i = 0; i < 37; ++i) game.drawCard(i % 2 ? Side::Player : Side::Computer);
  EXPECT_EQ(game.takenCount, 52);
  EXPECT_EQ(game.cardsLeft(), 0);
  const Card onTable = game.tableCard;

  game.drawCard(Side::Player);
  EXPECT_EQ(game.pileSize, 5);
  EXPECT_EQ(game.takenCount, 1);
  EXPECT_EQ(game.cardsLeft(), 4);
  EXPECT_EQ(game.recordCount, 0);
  EXPECT_EQ(game.tableCard, onTable);
  EXPECT_EQ(table.text(24, 5, 9), "Kvar =  5");
  std::vector<Card> newPile(game.drawPile.begin() + 1, game.drawPile.begin() + 6);
  EXPECT_TRUE(std::is_permutation(newPile.begin(), newPile.end(), beneath.begin(), beneath.end()));
  EXPECT_EQ(game.playerHand.cards[game.playerHand.count], game.drawPile[1]);
  EXPECT_TRUE(holdsTheDeck(game));
}

TEST(EightDeck, APlayersEightIsRecordedAsItIsSoRefillsNeverDoubleACard) {
  EightTable table;
  auto& game = table.game();
  table.lay("8H 8S 3S", "2K 9S 5R", "7H");
  game.playCard(1, '5');  // eight of hearts, clubs named
  EXPECT_EQ(game.tableRank, '8');
  EXPECT_EQ(game.tableSuit, '5');
  EXPECT_EQ(game.tableCard, card("8H"));
  EXPECT_EQ(table.text(16, 18, 2), std::string("8\x05"));
  EXPECT_EQ(table.cell(16, 18).attr, console::makeAttr(0, 7));  // a club shows black
  game.computerTurn();                                          // plays the two of clubs on the named suit
  EXPECT_EQ(game.tableCard, card("2K"));
  ASSERT_EQ(game.recordCount, 2);
  EXPECT_EQ(game.playedRecord[2], card("8H"));

  // Run the pile dry and refill it: the four eights are still four.
  while (game.cardsLeft() > 0) game.drawCard(Side::Computer);
  game.drawCard(Side::Player);
  EXPECT_TRUE(holdsTheDeck(game));
  const std::vector<Card> all = game.cardsInPlay();
  EXPECT_EQ(std::count_if(all.begin(), all.end(), [](Card c) { return c.rank == '8'; }), 4);
}

TEST(EightScore, TheLosingHandsPipsGoToItsTotalAndTheResultLineShowsIt) {
  EightTable table;
  auto& game = table.game();
  table.lay("", "8S KR", "7H");
  game.scoreGame();
  EXPECT_EQ(game.computerTotal, 63);
  EXPECT_EQ(game.playerTotal, 0);
  game.showResult();
  EXPECT_EQ(table.text(13, 2, 39), "Du  vann. 0 poäng mot  63 poäng. Igen ?"_cp);
  EXPECT_EQ(table.cell(13, 2).attr, console::makeAttr(4, 7));

  table.lay("AK 2R", "", "7H");
  game.scoreGame();
  EXPECT_EQ(game.playerTotal, 16);
  EXPECT_EQ(game.computerTotal, 63);
  game.showResult();
  EXPECT_EQ(table.text(13, 2, 39), "Jag vann. 0 poäng mot  16 poäng. Igen ?"_cp);
  game.drawTotalsBox();
  EXPECT_EQ(table.text(18, 28, 11), "Du  ═►   16"_cp);
  EXPECT_EQ(table.text(20, 28, 11), "Jag ═►   63"_cp);
}

TEST(EightScore, TotalsGrowPastTheOldSixteenBitLimitAndShowInFull) {
  EightTable table;
  auto& game = table.game();
  game.playerTotal = 32767;
  table.lay("AK 8S", "", "7H");
  game.scoreGame();
  EXPECT_EQ(game.playerTotal, 32767 + 64);
  game.showResult();
  // Wider than its field: in full behind a "%", running on into the next row.
  const std::string line = "Jag vann. 0 poäng mot %32831 poäng. Igen ?"_cp;
  EXPECT_EQ(table.text(13, 2, 39), line.substr(0, 39));
  EXPECT_EQ(table.text(14, 1, 3), line.substr(39));
  game.computerTotal = 12345;
  game.drawTotalsBox();
  EXPECT_EQ(table.text(18, 28, 13), "Du  ═► %32831"_cp);
  EXPECT_EQ(table.text(20, 28, 13), "Jag ═► %12345"_cp);
  EXPECT_EQ(table.text(16, 28, 10), "Totalpoäng"_cp);  // the box is still in place
}

}  // namespace
