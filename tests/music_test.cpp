/*
 * Checks parseMusic, which turns a music string into a list of notes, and noteFrequency, which
 * gives the pitch of a semitone in an octave. Settings such as octave, tempo, note length and mode
 * live in a MusicState that the caller passes in; the parser updates it, so one string's settings
 * hold for the next. Tests of a lone string go through play, and those of a tune in several
 * strings keep one state and must parse them in playing order. Expected times follow from a whole
 * note of 240 / tempo seconds, divided by the length.
 */
#include "console/music.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"

namespace console {
namespace {

// Each call starts from the start-up settings and drops the state afterwards, so nothing leaks
// from one call to the next.
std::vector<Note> play(std::string_view text) {
  MusicState state;
  return parseMusic(text, state);
}

// Adds up the full time of each note, with its silent tail, and of rests too; soundingSeconds
// would come out shorter.
double totalSeconds(const std::vector<Note>& notes) {
  double total = 0.0;
  for (const Note& note : notes) total += note.seconds;
  return total;
}

TEST(NoteFrequency, AOfOctaveThreeIs440AndOctavesDouble) {
  EXPECT_DOUBLE_EQ(noteFrequency(3, 9), 440.0);
  EXPECT_DOUBLE_EQ(noteFrequency(2, 9), 220.0);
  EXPECT_DOUBLE_EQ(noteFrequency(4, 9), 880.0);
  // Nine semitones below A: 440 / 2^(9/12) = 261.63. The function keeps the fraction, while a
  // parsed Note holds whole hertz, here 262.
  EXPECT_NEAR(noteFrequency(3, 0), 261.63, 0.01);  // middle C opens octave 3
  EXPECT_NEAR(noteFrequency(0, 0), 32.70, 0.01);
  EXPECT_NEAR(noteFrequency(6, 11), 3951.07, 0.01);
  // Past the ends of an octave: the neighbouring octave's notes.
  EXPECT_DOUBLE_EQ(noteFrequency(3, -1), noteFrequency(2, 11));
  EXPECT_DOUBLE_EQ(noteFrequency(3, 12), noteFrequency(4, 0));
}

TEST(ParseMusic, NotesSoundSevenEighthsAtTheStartUpSettings) {
  // Octave 4, quarter notes, 120 a minute.
  EXPECT_EQ(play("A"), (std::vector<Note>{{880, 0.5, 0.4375}}));
  EXPECT_EQ(play("O3C"), (std::vector<Note>{{262, 0.5, 0.4375}}));
}

// Whole states are compared, so a string that changes a setting it does not name fails here too.
// Strings of settings alone return no notes, and playing a note leaves the settings as they were.
TEST(ParseMusic, StateCarriesFromStringToString) {
  MusicState state;
  EXPECT_TRUE(parseMusic("MB", state).empty());
  MusicState expected;
  expected.background = true;
  EXPECT_EQ(state, expected);

  EXPECT_TRUE(parseMusic("O2 T96 L16", state).empty());
  expected.octave = 2;
  expected.tempo = 96;
  expected.noteLength = 16;
  EXPECT_EQ(state, expected);

  // A sixteenth at 96 a minute, C of octave 2, still in the background.
  EXPECT_EQ(parseMusic("C", state), (std::vector<Note>{{131, 0.15625, 0.15625 * 7 / 8, true}}));
  EXPECT_EQ(state, expected);
}

// At T96 a whole note lasts 240 / 96 = 2.5 s, so G4 takes 0.625 s and its dot makes that 0.9375 s.
// Lengths need not be powers of two: at 120 a minute D6 is 2 / 6 s.
TEST(ParseMusic, LengthsDotsAndTempo) {
  const std::vector<Note> dottedG = play("T96G4.");
  ASSERT_EQ(dottedG.size(), 1u);
  EXPECT_DOUBLE_EQ(dottedG[0].seconds, 0.9375);

  const std::vector<Note> cf = play("L4CF.");
  ASSERT_EQ(cf.size(), 2u);
  EXPECT_DOUBLE_EQ(cf[0].seconds, 0.5);
  EXPECT_DOUBLE_EQ(cf[1].seconds, 0.75);

  EXPECT_DOUBLE_EQ(play("T180L4C")[0].seconds, 1.0 / 3);
  EXPECT_DOUBLE_EQ(play("T180L12C")[0].seconds, 1.0 / 9);
  EXPECT_NEAR(play("T96P12")[0].seconds, 0.208, 0.0005);
  // Each dot multiplies by 1.5, so two give 2.25 times the length (0.5625 s), not the 1.75 times
  // of written music.
  EXPECT_DOUBLE_EQ(play("C8..")[0].seconds, 0.25 * 1.5 * 1.5);
  EXPECT_DOUBLE_EQ(play("D6")[0].seconds, 1.0 / 3);
  // A length after a note is for that note only.
  EXPECT_DOUBLE_EQ(play("L8C2C")[1].seconds, 0.25);
}

// A rest has frequency 0 and no sounding part but still takes its full time. N0 is a rest as well,
// and takes its length from L: a half note at 120 a minute is 1 s.
TEST(ParseMusic, RestsAreSilent) {
  EXPECT_EQ(play("P4"), (std::vector<Note>{{0, 0.5, 0.0}}));
  EXPECT_EQ(play("P8."), (std::vector<Note>{{0, 0.375, 0.0}}));
  EXPECT_EQ(play("L2N0"), (std::vector<Note>{{0, 1.0, 0.0}}));
}

// Of a 0.5 s quarter note, MS sounds three quarters, MN seven eighths and ML all of it. The note's
// full time stays the same, and the last mode given wins.
TEST(ParseMusic, ArticulationSetsTheSoundingPart) {
  struct Case {
    const char* text;
    double soundingSeconds;
  };
  for (const Case& c : {Case{"C", 0.4375}, Case{"MSC", 0.375}, Case{"MLC", 0.5}, Case{"MSMNC", 0.4375},
                        Case{"MLMSC", 0.375}, Case{"MSMLC", 0.5}}) {
    const std::vector<Note> notes = play(c.text);
    ASSERT_EQ(notes.size(), 1u) << c.text;
    EXPECT_DOUBLE_EQ(notes[0].soundingSeconds, c.soundingSeconds) << c.text;
  }
}

TEST(ParseMusic, SharpsFlatsAndCase) {
  EXPECT_EQ(play("d-16"), play("D-16"));
  // The sign comes before the length: a flat D for a sixteenth, which is the same key as C sharp.
  EXPECT_EQ(play("d-16"), play("C+16"));
  EXPECT_EQ(play("F+"), play("F#"));
  EXPECT_EQ(play("O3B-")[0].frequencyHz, 466);
  EXPECT_EQ(play("mb o3 l8 c")[0], play("MBO3L8C")[0]);
  // Over the edge of an octave.
  EXPECT_EQ(play("O3C-")[0].frequencyHz, play("O2B")[0].frequencyHz);
  // B sharp is semitone 12 of octave 2, which noteFrequency carries into octave 3.
  EXPECT_EQ(play("O2B+")[0].frequencyHz, play("O3C")[0].frequencyHz);
}

// Stepping past octave 0 or 6 stays there without an error, unlike an O with a number out of
// range, which is rejected.
TEST(ParseMusic, OctaveStepsStopAtTheEnds) {
  MusicState state;
  parseMusic("O3<", state);
  EXPECT_EQ(state.octave, 2);
  parseMusic("O0<<", state);
  EXPECT_EQ(state.octave, 0);
  parseMusic("O6>>>", state);
  EXPECT_EQ(state.octave, 6);
  parseMusic("O5>", state);
  EXPECT_EQ(state.octave, 6);
}

// MF undoes MB. A numbered note n is semitone (n - 1) % 12 of octave (n - 1) / 12: N34 gives 33 =
// 2 * 12 + 9, the A at 220 Hz, even after O6.
TEST(ParseMusic, ModesAndNumberedNotes) {
  MusicState state;
  parseMusic("MBMF", state);
  EXPECT_FALSE(state.background);
  // N1 is C of octave 0, N34 the A of octave 2, N84 the top B; the octave setting plays no part.
  EXPECT_EQ(play("O6N34")[0].frequencyHz, 220);
  EXPECT_EQ(play("N1")[0].frequencyHz, 33);
  EXPECT_EQ(play("N84")[0].frequencyHz, 3951);
}

TEST(ParseMusic, MalformedStringsNameTheStringAndPosition) {
  struct Case {
    std::string text;
    std::string message;
  };
  // Positions count from 1 and include blanks, so the 0 of "L 0" is at 3. A number out of range is
  // reported at its first digit, a missing number at its command, and a tenth-place dot because it
  // is the ninth dot. Letters are quoted in the case they were written in, and digits too long for
  // an integer are quoted whole.
  const std::vector<Case> cases = {
      {"O9C", "music string \"O9C\": octave 9 out of range 0-6 at position 2"},
      {"CDX", "music string \"CDX\": unknown command 'X' at position 3"},
      {"ab&", "music string \"ab&\": unknown command '&' at position 3"},
      {"C0", "music string \"C0\": note length 0 out of range 1-64 at position 2"},
      {"C65", "music string \"C65\": note length 65 out of range 1-64 at position 2"},
      {"L 0", "music string \"L 0\": note length 0 out of range 1-64 at position 3"},
      {"T31", "music string \"T31\": tempo 31 out of range 32-255 at position 2"},
      {"T256", "music string \"T256\": tempo 256 out of range 32-255 at position 2"},
      {"P65", "music string \"P65\": rest length 65 out of range 1-64 at position 2"},
      {"N85", "music string \"N85\": note number 85 out of range 0-84 at position 2"},
      {"C99999999999999999999999",
       "music string \"C99999999999999999999999\": note length 99999999999999999999999 out of range 1-64 at "
       "position 2"},
      {"CO", "music string \"CO\": 'O' needs a number (octave) at position 2"},
      {"P", "music string \"P\": 'P' needs a number (rest length) at position 1"},
      {"T C", "music string \"T C\": 'T' needs a number (tempo) at position 1"},
      {"l", "music string \"l\": 'l' needs a number (note length) at position 1"},
      {"MX", "music string \"MX\": unknown mode 'MX' at position 2"},
      {"CM", "music string \"CM\": 'M' needs S, N, L, B or F at position 2"},
      {"C++", "music string \"C++\": '+' must follow a note at position 3"},
      {"-C", "music string \"-C\": '-' must follow a note at position 1"},
      {"L4.", "music string \"L4.\": '.' must follow a note or rest at position 3"},
      {"C8 5", "music string \"C8 5\": number '5' without a command at position 4"},
      {"C.........", "music string \"C.........\": more than 8 dots at position 10"},
      {"Öl"_cp, "music string \"Öl\": unknown command 'Ö' at position 1"},
  };
  for (const Case& c : cases) {
    MusicState state;
    // A tempo other than the start-up one, so that a parser resetting the state on an error would
    // be caught as well.
    state.tempo = 200;
    const MusicState before = state;
    try {
      parseMusic(c.text, state);
      ADD_FAILURE() << "no error for " << c.text;
    } catch (const ConsoleError& error) {
      EXPECT_EQ(error.what(), c.message);
    }
    EXPECT_EQ(state, before) << c.text << ": a rejected string leaves the settings alone";
  }
}

// MB, O2 and T96 are all valid and come before the bad X, yet none may reach the caller's state: a
// string takes effect whole or not at all.
TEST(ParseMusic, SettingsBeforeAnErrorAreNotKept) {
  MusicState state;
  EXPECT_THROW(parseMusic("MB O2 T96 X", state), ConsoleError);
  EXPECT_EQ(state, MusicState{});
}

TEST(ParseMusic, EmptyAndBlankStringsPlayNothing) {
  MusicState state;
  EXPECT_TRUE(parseMusic("", state).empty());
  EXPECT_TRUE(parseMusic("   ", state).empty());
  EXPECT_EQ(state, MusicState{});
}

// Every string the programs play, in the order each program plays them.
TEST(ParseMusic, EveryStringOfTheSystemPlays) {
  const std::vector<std::vector<std::string>> programs = {
      {"MBMST180O3L4GGL8GEL4EO4CCL8CO3BL4BL8FFFFFDL4DBAL8AGL4G", "L4GGL8GEL4EO4L4CCL8CO3AL4AO4L4CO3AGEL8GFEDCCCP8"},
      {"MBT180", "MBT180MSO2L12CCCL8EGO3L4CL12O2GO3CO2GO3CO2GL4O3E",
       "MBO2L4CF.L8GAB-O3L4CO2AO3CO2B-GEL2FL4CF.L8GAB-O3L4CO2AO3CO2B-GEL2F",
       "MBO2L4FL2B-O3L4DO2B-O3DDO2FAO3CO2AO3CCO2CEGCEGO3CCCO2L2A",
       "MBO2L4FL2B-O3L4DO2B-O3DDO2FAO3CO2AO3CCO2CEGCEGO3CO2B-GL2FP4", "MBO2L4CEGCEGO3CO2B-GL2FP4"},
      {"O3L8CEGB-", "T255 O3 C8 < C8", "T255 O3 L16 CGCG", "MB", "O2 T96 L16",
       "G P12 AG P12 AB P12 > DE P12 DG P12 F+A P12 GF+ P12 AG P12 E D P12 DE P12 DG P12 ED P12 < BA2 P12",
       "G P12 AG P12 AB P12 > DE P12 DG P12 F+A P12 GF+ P12 AG P12 E D P12 DG P12 < GA8 > D6 < G4."},
      {"mb", "T130mbc16p16c16p16d-16p16d-16e6c8"},
      {"O4L16CECEGA"},
  };
  for (const auto& strings : programs) {
    // One state for each program, since later strings lean on earlier ones: "MB" and "O2 T96 L16"
    // play nothing but set up the tunes after them.
    MusicState state;
    for (const std::string& text : strings) {
      // Declared outside the macro so that the loop below can read it; if parsing throws, it stays
      // empty and the loop has nothing to check.
      std::vector<Note> notes;
      EXPECT_NO_THROW(notes = parseMusic(text, state)) << text;
      for (const Note& note : notes) {
        EXPECT_TRUE(note.frequencyHz == 0 || (note.frequencyHz >= 60 && note.frequencyHz <= 1000)) << text;
        EXPECT_GT(note.seconds, 0.0) << text;
      }
    }
  }
}

// At T180 a beat is 1/3 s, so each string's 16 beats last 16/3 s. The second string names no mode,
// tempo or starting octave and gets them from the first. Staccato leaves 3/4 of the opening G
// sounding: 0.25 s.
TEST(ParseMusic, GuardTuneLastsThirtyTwoBeatsStaccato) {
  MusicState state;
  const std::vector<Note> first = parseMusic("MBMST180O3L4GGL8GEL4EO4CCL8CO3BL4BL8FFFFFDL4DBAL8AGL4G", state);
  const std::vector<Note> second = parseMusic("L4GGL8GEL4EO4L4CCL8CO3AL4AO4L4CO3AGEL8GFEDCCCP8", state);
  EXPECT_EQ(first.size(), 22u);
  EXPECT_EQ(second.size(), 22u);
  EXPECT_NEAR(totalSeconds(first), 16.0 / 3, 1e-9);
  EXPECT_NEAR(totalSeconds(second), 16.0 / 3, 1e-9);
  EXPECT_EQ(first[0], (Note{392, 1.0 / 3, 0.25, true}));
  EXPECT_EQ(second.back(), (Note{0, 1.0 / 6, 0.0, true}));
  EXPECT_TRUE(state.background);
  EXPECT_TRUE(state.staccato);
}

// Each note takes the background flag in force when it is read, so an MB inside a string does not
// reach back.
TEST(ParseMusic, NotesAheadOfMbStayInTheForeground) {
  MusicState state;
  const std::vector<Note> notes = parseMusic("CDMBE", state);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_FALSE(notes[0].background);
  EXPECT_FALSE(notes[1].background);
  EXPECT_TRUE(notes[2].background);
}

TEST(ParseMusic, ZudorTunesExactLengths) {
  // Contains a > with no matching <, so it ends in octave 3; the tails joined to it below step
  // back down. Both tunes must end in octave 2, or the next one would start an octave too high.
  const std::string opening =
      "G P12 AG P12 AB P12 > DE P12 D"
      "G P12 F+A P12 GF+ P12 AG P12 E";
  MusicState state;
  parseMusic("MB", state);
  parseMusic("O2 T96 L16", state);
  const std::vector<Note> first = parseMusic(opening + " D P12 DE P12 DG P12 ED P12 < BA2 P12", state);
  EXPECT_EQ(state.octave, 2);
  const std::vector<Note> second = parseMusic(opening + " D P12 DG P12 < GA8 > D6 < G4.", state);
  EXPECT_EQ(state.octave, 2);
  // 24 sixteenths, 13 twelfth rests and a half; 20 sixteenths, 10 twelfth
  // rests, an eighth, a sixth and a dotted quarter.
  EXPECT_NEAR(totalSeconds(first), 185.0 / 24, 1e-9);
  // With a whole note of 2.5 s: 3.125 + 2.0833 + 0.3125 + 0.4167 + 0.9375 = 6.875.
  EXPECT_NEAR(totalSeconds(second), 6.875, 1e-9);
  EXPECT_EQ(first.size(), 38u);
  EXPECT_EQ(second.size(), 33u);
  // Last but one, because a P12 closes the string. The 2 in "A2" is a length, a half note of 1.25
  // s, not an octave.
  EXPECT_EQ(first[first.size() - 2], (Note{220, 1.25, 1.25 * 7 / 8, true}));  // "A2" of octave 2
  EXPECT_EQ(second.back(), (Note{196, 0.9375, 0.9375 * 7 / 8, true}));        // "G4." of octave 2
}

TEST(ParseMusic, MoonLandingAndTowersTunes) {
  MusicState state;
  parseMusic("mb", state);
  const std::vector<Note> landing = parseMusic("T130mbc16p16c16p16d-16p16d-16e6c8", state);
  EXPECT_EQ(landing.size(), 9u);
  // Seven sixteenths, a sixth and an eighth make 35/48 of a whole note, which at T130 lasts 240 /
  // 130 s.
  EXPECT_NEAR(totalSeconds(landing), 175.0 / 130, 1e-9);
  EXPECT_EQ(landing[4].frequencyHz, 554);  // D flat of octave 4

  const std::vector<Note> towers = play("O4L16CECEGA");
  std::vector<int> frequencies;
  for (const Note& note : towers) frequencies.push_back(note.frequencyHz);
  EXPECT_EQ(frequencies, (std::vector<int>{523, 659, 523, 659, 784, 880}));
  EXPECT_NEAR(totalSeconds(towers), 0.75, 1e-9);
}

}  // namespace
}  // namespace console
