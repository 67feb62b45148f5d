// The sequential field reader on small label files.
#include "console/field_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "console/cp437.h"
#include "console/errors.h"
#include "tests/harness.h"

namespace {

// The message of the ConsoleError that `action` throws ("" when none).
template <typename Action>
std::string errorOf(Action action) {
  // A call that throws nothing gives "", so a comparison with an expected message fails when the
  // error does not come. Exceptions of other types pass through to the test.
  try {
    action();
  } catch (const console::ConsoleError& e) {
    return e.what();
  }
  return "";
}

TEST(FieldReader, ReadsACountAndItsLabels) {
  console::FieldReader reader("3\r\nFyra i rad\r\n\"Luffarschack, 3D\"\r\n  Åttan  \r\n", "GAMES.FIL");
  // The comma inside the quotes belongs to its label, while the blanks around the unquoted Åttan
  // go. Texts come back in code page 437, hence _cp on literals with letters outside ASCII.
  EXPECT_EQ(reader.readNumber(), 3.0);
  EXPECT_EQ(reader.readText(), "Fyra i rad");
  EXPECT_EQ(reader.readText(), "Luffarschack, 3D");
  EXPECT_EQ(reader.readText(), "Åttan"_cp);
  // The last line end closes the fourth field and does not open an empty fifth.
  EXPECT_TRUE(reader.atEnd());
}

TEST(FieldReader, SplitsFieldsAtCommasAndLineEnds) {
  // Lone CR, lone LF and CRLF each end one line; blanks around a field go,
  // except inside quotes; what follows a closing quote up to the comma goes.
  console::FieldReader reader(" 1 ,\t-2.5\t,\"  x, y \"  rest,a\rb\nc\r\nd,,\"open", "F");
  EXPECT_EQ(reader.readNumber(), 1.0);
  EXPECT_EQ(reader.readNumber(), -2.5);
  EXPECT_EQ(reader.readText(), "  x, y ");
  // The a ends at a lone CR, the b at a lone LF, the c at CRLF. The two commas after d enclose an
  // empty field, which is a valid text.
  for (const char* expected : {"a", "b", "c", "d", ""}) EXPECT_EQ(reader.readText(), expected);
  EXPECT_EQ(reader.readText(), "open");  // an unclosed quote ends with its line
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(errorOf([&] { reader.readText(); }), "F: fewer fields than expected (ended at line 4)");
}

TEST(FieldReader, KeepsTabsInsideAText) {
  console::FieldReader reader("A\tB\n", "F");
  // Blanks are trimmed at the ends of a field only, so this tab stays while the one before -2.5
  // above goes.
  EXPECT_EQ(reader.readText(), "A\tB");
}

TEST(FieldReader, NumbersAreWholeDecimalFields) {
  for (const auto& [field, value] : std::vector<std::pair<const char*, double>>{
           {"9", 9.0}, {"-3", -3.0}, {"+12", 12.0}, {"2.5", 2.5}, {" 007 ", 7.0}}) {
    console::FieldReader reader(field, "GAMES.FIL");
    EXPECT_EQ(reader.readNumber(), value) << field;
  }
  // The whole field must be a number: 12abc is not read as 12, and an exponent is refused. The
  // line end added below makes "" an empty field; with no input at all the error would be the one
  // for too few fields.
  for (const char* field : {"abc", "12abc", "1e3", "", "-", "1.2.3"}) {
    console::FieldReader reader(std::string(field) + "\r\n", "GAMES.FIL");
    EXPECT_EQ(errorOf([&] { reader.readNumber(); }), "GAMES.FIL line 1: \"" + std::string(field) + "\" is not a number")
        << field;
  }
  // Quotes do not turn a field into text only: their content is still read as a number.
  console::FieldReader quoted("\"9\"", "F");
  EXPECT_EQ(quoted.readNumber(), 9.0);
}

TEST(FieldReader, NamesTheLineOfABadField) {
  console::FieldReader reader("1\r\n2\r\n\r\nx3,Kärl\n", "GAMES.FIL");
  EXPECT_EQ(reader.readNumber(), 1.0);
  EXPECT_EQ(reader.readNumber(), 2.0);
  // The blank third line counts as one empty field and is not skipped.
  EXPECT_EQ(errorOf([&] { reader.readNumber(); }), "GAMES.FIL line 3: \"\" is not a number");
  EXPECT_EQ(errorOf([&] { reader.readNumber(); }), "GAMES.FIL line 4: \"x3\" is not a number");
  // The failed read of x3 has used up its field, so this one gets the next field of the same line.
  // The message quotes it in UTF-8, unlike what readText returns.
  EXPECT_EQ(errorOf([&] { reader.readNumber(); }), "GAMES.FIL line 4: \"Kärl\" is not a number");
}

TEST(FieldReader, FewerLabelsThanTheCount) {
  console::FieldReader reader("3\r\nEtt\r\nTvå\r\n", "GAMES.FIL");
  EXPECT_EQ(reader.readNumber(), 3.0);
  EXPECT_EQ(reader.readText(), "Ett");
  EXPECT_EQ(reader.readText(), "Två"_cp);
  EXPECT_EQ(errorOf([&] { reader.readText(); }), "GAMES.FIL: fewer fields than expected (ended at line 3)");
  // Reading past the end leaves the reader at the end, so a further read reports the same line,
  // for a number as for a text.
  EXPECT_EQ(errorOf([&] { reader.readNumber(); }), "GAMES.FIL: fewer fields than expected (ended at line 3)");

  console::FieldReader empty("", "TOM.FIL");
  EXPECT_TRUE(empty.atEnd());
  EXPECT_EQ(errorOf([&] { empty.readNumber(); }), "TOM.FIL: fewer fields than expected (ended at line 1)");
}

TEST(FieldReader, NegativeCountIsANumberLikeAnyOther) {
  console::FieldReader reader("-2\r\nEtt\r\n", "GAMES.FIL");
  EXPECT_EQ(reader.readNumber(), -2.0);
  // The reader does not tie later reads to the count; what -2 means is left to the caller.
  EXPECT_EQ(reader.readText(), "Ett");
}

TEST(FieldReader, ControlZAfterTheLastTextEndsTheFileAndIsAGlyphElsewhere) {
  console::FieldReader reader(std::string("2\r\nEtt\r\n\x1A"
                                          "Tv\x1A"
                                          "å\x1A\r\n\x1A\x1A"),
                              "GAMES.FIL");
  EXPECT_EQ(reader.readNumber(), 2.0);
  EXPECT_EQ(reader.readText(), "Ett");
  // The codes before Tv and before å are kept as part of the text. The one after å is dropped,
  // because only a line end and more of the same code follow it.
  EXPECT_EQ(reader.readText(),
            "\x1A"
            "Tv\x1A"
            "å"_cp);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_THROW(reader.readText(), console::ConsoleError);
}

// Code page 437 shows codes 1-31 and 127 as glyphs (☺ ♥ ♪ ► ⌂ ...): a label
// may hold them, written as bytes in an old file or as the glyphs in UTF-8.
TEST(FieldReader, GlyphCodesInATextAreTheGlyphsTheyAre) {
  // LF and CR are left out because they end lines. Code 9 is in the list, so a tab between other
  // characters must survive too.
  const std::string glyphs = "\x01\x03\x07\x09\x0B\x0C\x0E\x10\x1B\x1C\x1F\x7F";
  console::FieldReader old("A" + glyphs + "\x84,B\r\n", "OLD.FIL");  // 0x84 makes it code page 437
  EXPECT_EQ(old.readText(), "A" + glyphs + "\x84");
  EXPECT_EQ(old.readText(), "B");

  // The glyphs stand in the order of the codes above, so ○ must come back as byte 9 and ⌂ as 0x7F.
  console::FieldReader modern("A☺♥•○♂♀♫►←∟▼⌂ä,B\r\n", "NEW.FIL");
  EXPECT_EQ(modern.readText(), "A" + glyphs + "\x84");
  console::FieldReader modernBytes("A" + glyphs + "ä\r\n", "NEW.FIL");  // the raw bytes in a UTF-8 file
  EXPECT_EQ(modernBytes.readText(), "A" + glyphs + "\x84");
}

TEST(FieldReader, RefusesANulInAText) {
  // The length is given because a string built from the literal alone would stop at the NUL.
  console::FieldReader reader(std::string("Ett\r\nA\0B,C\r\n", 13), "GAMES.FIL");
  EXPECT_EQ(reader.readText(), "Ett");
  EXPECT_EQ(errorOf([&] { reader.readText(); }), "GAMES.FIL line 2: not a text line");
  // The refused field is used up, and reading goes on behind its comma.
  EXPECT_EQ(reader.readText(), "C");
}

TEST(FieldReader, ReadsUtf8AsUtf8AndAnythingElseAsCodePage437) {
  const std::string kärl = "K\x84rl";  // code page 437: 0x84 is "ä"
  // A lone 0x84 is a continuation byte with no lead byte, so the file is not valid UTF-8 and is
  // taken as code page 437.
  console::FieldReader old("1\r\nK\x84rl\r\n", "OLD.FIL");
  EXPECT_EQ(old.readNumber(), 1.0);
  EXPECT_EQ(old.readText(), kärl);

  console::FieldReader modern("1\r\nKärl\r\n", "NEW.FIL");
  EXPECT_EQ(modern.readNumber(), 1.0);
  EXPECT_EQ(modern.readText(), kärl);

  // The mark must be skipped, or it would become part of the first field and 2 would not be a
  // number. The literal is split because \xBF directly followed by 2 would be read as one longer
  // hex escape.
  console::FieldReader marked(
      "\xEF\xBB\xBF"
      "2,Kärl",
      "BOM.FIL");  // an editor's byte-order mark
  EXPECT_EQ(marked.readNumber(), 2.0);
  EXPECT_EQ(marked.readText(), kärl);
}

TEST(FieldReader, FromFileReadsTheFilesBytes) {
  testing_harness::TempDir dir;
  const std::string file = dir.write("GAMES.FIL", "2\r\n\"Sfinx, fyra i rad\"\r\nM\x86ne\r\n");  // 0x86 is "å"
  console::FieldReader reader = console::FieldReader::fromFile(file);
  // The name is the path as passed in, so errors name the file by that path.
  EXPECT_EQ(reader.name(), file);
  EXPECT_EQ(reader.readNumber(), 2.0);
  EXPECT_EQ(reader.readText(), "Sfinx, fyra i rad");
  EXPECT_EQ(reader.readText(), "Måne"_cp);
  EXPECT_TRUE(reader.atEnd());
}

TEST(FieldReader, FromFileReportsWhatCannotBeRead) {
  const testing_harness::TempDir dir;
  const std::string missing = dir / "no_such_dir/GAMES.FIL";
  EXPECT_EQ(errorOf([&] { console::FieldReader::fromFile(missing); }),
            "cannot read " + missing + ": No such file or directory");
  // A directory needs a check of its own: on Linux opening one for reading can succeed, and only
  // the read then fails.
  EXPECT_EQ(errorOf([&] { console::FieldReader::fromFile(dir.path()); }),
            "cannot read " + dir.path() + ": it is a directory");
}

}  // namespace
