#pragma once

// mpv, a player that shares nothing with GStreamer, playing an excerpt.

#include <glib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/commands/program_run.h"

namespace commands {

// mpv plays `file` to its end, from its start and again from its middle:
// exit status 0, "End of file", no complaint of its demuxers or decoders, a
// duration within a frame of `seconds` (what GStreamer's discoverer says), and
// playing from where it was asked to start.
inline void ExpectMpvPlaysToTheEnd(const std::filesystem::path& file, double seconds, double frameSeconds) {
  gchar* mpv = g_find_program_in_path("mpv");
  ASSERT_NE(mpv, nullptr) << "mpv is not installed; scripts/setup installs it";
  g_free(mpv);
  for (const double start : {0.0, seconds / 2}) {
    SCOPED_TRACE("mpv from " + std::to_string(start) + " s of " + file.filename().string());
    const ProgramRun run = RunProgram(
        {"mpv", "--no-config", "--vo=null", "--ao=null", "--ao-null-untimed", "--untimed", "--no-input-terminal",
         "--msg-level=all=warn,cplayer=info,term-msg=info", "--term-playing-msg=playing ${=duration} ${=time-pos}",
         "--start=" + std::to_string(start), file.string()});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("Exiting... (End of file)"), std::string::npos) << run.out;
    double duration = -1, from = -1;
    for (const std::string& line : TextLines(run.out)) {
      std::sscanf(line.c_str(), "playing %lf %lf", &duration, &from);
      // Other modules speak only to warn: "[mkv] This is a broken file! ..."
      EXPECT_NE(line.rfind('[', 0), 0u) << line;
    }
    EXPECT_NEAR(duration, seconds, frameSeconds) << run.out;
    EXPECT_NEAR(from, start, frameSeconds) << run.out;
  }
}

}  // namespace commands
