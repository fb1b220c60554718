// The player's command line as a shell user meets it: help, version, and one
// line with exit status 2 for whatever is wrong on it. None of these needs a display.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/commands/card_fixture.h"

namespace commands {
namespace {

// Each case runs the player with only the given words and expects status 0, an empty standard
// error, and the expected text somewhere in standard output. This covers help for subcommands as
// well as the top-level help and version.
TEST(CommandLineTest, HelpAndVersionEndWithStatusZero) {
  const struct {
    std::vector<std::string> words;
    std::string shows;
  } cases[] = {
      {{"--help"}, "zelvik-player [OPTION…] [FOLDER|CLIP]"},
      {{"-h"}, "--offline-tiles=FILE"},
      {{"--help"}, "export PATH --format gpx|kml|csv|geojson"},
      {{"--version"}, "zelvik-player 2.0.0\n"},
      {{"export", "--help"}, "zelvik-player export [OPTION…] PATH"},
      {{"evidence", "--help"}, "--at=SECONDS"},
      {{"verify", "-h"}, "zelvik-player verify [OPTION…] DIR"},
  };
  for (const auto& c : cases) {
    // The trace label is the first word plus the second when there is one, such as "export
    // --help". The two "--help" cases share a label, so their expected text tells them apart.
    SCOPED_TRACE(c.words.front() + (c.words.size() > 1 ? " " + c.words[1] : ""));
    const ProgramRun run = RunPlayer(c.words);
    EXPECT_EQ(run.status, 0);
    // The test uses find rather than equality, so only a fragment of the help text is pinned and
    // the rest can change. The whole output is printed on failure.
    EXPECT_NE(run.out.find(c.shows), std::string::npos) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

// A command-line error must give status 2, nothing on standard output, and exactly one line on
// standard error containing the fragment. The one-line rule keeps a usage dump from following the
// message.
TEST(CommandLineTest, AWrongCommandLineGetsOneLineAndStatusTwo) {
  const struct {
    std::vector<std::string> words;
    std::string says;
  } cases[] = {
      {{"--bogus"}, "zelvik-player: Unknown option --bogus (see zelvik-player --help)"},
      {{"--offline-tiles"}, "Missing argument for --offline-tiles"},
      {{"/a", "/b"}, "one folder or clip at most"},
      {{"export", "/a"}, "--format"},
      {{"export", "/a", "--format", "shp"}, "no format shp"},
      {{"export", "--format", "gpx"}, "give one clip, data file or folder"},
      {{"export", "/a", "--colour"}, "(see zelvik-player export --help)"},
      {{"evidence", "/a.avi", "-o", "/tmp/x"}, "--at SECONDS"},
      // Every number: plain decimal, finite, within its range.
      {{"evidence", "/a.avi", "--at", "soon", "-o", "/tmp/x"}, "--at takes a decimal number from 0 to 86400, not “soon”"},
      {{"evidence", "/a.avi", "--at", "-3", "-o", "/tmp/x"}, "from 0 to 86400, not “-3”"},
      {{"evidence", "/a.avi", "--at=-1", "-o", "/tmp/x"}, "not “-1”"},
      {{"evidence", "/a.avi", "--at", "nan", "-o", "/tmp/x"}, "not “nan”"},
      {{"evidence", "/a.avi", "--at", "inf", "-o", "/tmp/x"}, "not “inf”"},
      {{"evidence", "/a.avi", "--at", "0x10", "-o", "/tmp/x"}, "not “0x10”"},
      {{"evidence", "/a.avi", "--at", "1e308", "-o", "/tmp/x"}, "not “1e308”"},
      {{"evidence", "/a.avi", "--at", std::string(400, '9'), "-o", "/tmp/x"}, "from 0 to 86400 (see"},
      {{"evidence", "/a.avi", "--at", "86400.5", "-o", "/tmp/x"}, "not “86400.5”"},
      {{"evidence", "/a.avi", "--at", "1.2.3", "-o", "/tmp/x"}, "not “1.2.3”"},
      {{"evidence", "/a.avi", "--at", "\x1b[2J", "-o", "/tmp/x"}, "from 0 to 86400 (see"},
      {{"evidence", "/a.avi", "--at", "3"}, "-o DIR"},
      {{"verify"}, "give one package folder"},
  };
  for (const auto& c : cases) {
    std::string all;
    // The trace joins every word with a trailing space, for example "export /a --format shp ", so
    // cases differing only in a later word are told apart.
    for (const std::string& word : c.words) all += word + " ";
    SCOPED_TRACE(all);
    const ProgramRun run = RunPlayer(c.words);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // TextLines counts the lines of standard error, and the count must be exactly one.
    EXPECT_EQ(TextLines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

// Status 1 is for a command that parses but cannot be carried out, here because the path is
// missing. The last two cases show that "+86400" and ".5" pass the number check: 86400 is inside
// the range, and a leading plus or point is accepted. Those cases fail only on the missing clip,
// unlike the status-2 cases above.
TEST(CommandLineTest, WhatCannotBeDoneGetsItsReasonAndStatusOne) {
  const struct {
    std::vector<std::string> words;
    std::string says;
  } cases[] = {
      {{"export", "/no/such/folder", "--format", "gpx"}, "/no/such/folder"},
      {{"verify", "/no/such/package"}, "/no/such/package/manifest.json"},
      {{"evidence", "/no/such/clip.avi", "--at", "1", "-o", "/tmp/zelvik-no-package"}, "/no/such/clip.avi"},
      {{"evidence", "/no/such/clip.avi", "--at", "+86400", "-o", "/tmp/zelvik-no-package"}, "/no/such/clip.avi"},
      {{"evidence", "/no/such/clip.avi", "--at=.5", "-o", "/tmp/zelvik-no-package"}, "/no/such/clip.avi"},
  };
  for (const auto& c : cases) {
    std::string all;
    for (const std::string& word : c.words) all += word + " ";
    SCOPED_TRACE(all);
    const ProgramRun run = RunPlayer(c.words);
    EXPECT_EQ(run.status, 1);
    // Only standard error is checked here; standard output may hold anything.
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace commands
