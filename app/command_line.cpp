/*
 * Sends the words after the program's name either to a command that runs without a display or to
 * the player's own option parser, which fills a PlayerStart. A command is chosen only by the first
 * word matching a name in the command table. Commands share ReadCommandWords, which adds --help
 * and parses their options, and they report through CommandLineError (exit status 2) or
 * CommandMessage. A result of nullopt means the player should start; any number is the exit status
 * to end with.
 */
#include "app/command_line.h"

#include <array>
#include <ostream>
#include <string_view>

#include "platform/command_line.h"
#include "platform/program_identity.h"

namespace {

// A command's first word and the function that runs it on the words after that word, giving its
// exit status.
struct Command {
  std::string_view name;
  int (*run)(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
};

// Searched in order by RunCommandLine, so a folder or clip given as a first word that equals a
// name here runs that command instead.
constexpr std::array<Command, 3> kCommands = {{
    {"export", RunExportCommand},
    {"evidence", RunEvidenceCommand},
    {"verify", RunVerifyCommand},
}};

// The epilogue of the player's own help, listing the commands since their parsers are not reached
// from it.
constexpr const char* kCommandsHelp =
    "Commands (they need no display):\n"
    "  export PATH --format gpx|kml|csv|geojson [-o FILE]\n"
    "      the track of a clip, or of all clips of a folder joined in time order\n"
    "  evidence CLIP --at SECONDS -o DIR\n"
    "      an evidence package of one moment of a clip: the clip and its data file,\n"
    "      the frame as PNG and BMP, the track, the telemetry around it, a PDF report\n"
    "      and a manifest of SHA-256 sums\n"
    "  verify DIR\n"
    "      checks an evidence package against its manifest\n"
    "\n"
    "COMMAND --help tells more of each.";

}  // namespace

// With an empty command the pointer reads "(see PROGRAM --help)", the form the player's own
// options use.
int CommandLineError(std::ostream& err, const std::string& command, const std::string& message) {
  err << platform::ProgramName() << ": " << message << " (see " << platform::ProgramName()
      << (command.empty() ? "" : " " + command) << " --help)\n";
  return 2;
}

// Help is honoured only after a successful parse, so a bad option reports its error even beside
// --help; `rest` is filled only when nullopt is returned.
std::optional<int> ReadCommandWords(platform::CommandLineParser& parser, const std::string& command,
                                    const std::vector<std::string>& words, std::vector<std::string>& rest,
                                    std::ostream& out, std::ostream& err) {
  bool help = false;
  parser.AddFlag("help", 'h', "Show this help and end", help);
  std::string error;
  std::optional<std::vector<std::string>> read = parser.Parse(words, error);
  if (!read) return CommandLineError(err, command, error);
  if (help) {
    out << parser.Help();
    return 0;
  }
  rest = std::move(*read);
  return std::nullopt;
}

void CommandMessage(std::ostream& err, const std::string& command, const std::string& message) {
  err << platform::ProgramName() << " " << command << ": " << message << "\n";
}

std::optional<int> RunCommandLine(const std::vector<std::string>& words, PlayerStart& start, std::ostream& out,
                                  std::ostream& err) {
  // The first word alone can pick a command; a command name after an option goes to the player's
  // parser as a path.
  if (!words.empty())
    for (const Command& command : kCommands)
      if (words[0] == command.name) return command.run({words.begin() + 1, words.end()}, out, err);

  bool help = false, version = false;
  platform::CommandLineParser parser(
      "", "[FOLDER|CLIP]", "Plays the clips of a dash camera's card: a folder of clips to list, or a clip to play.",
      kCommandsHelp);
  parser.AddFlag("help", 'h', "Show this help and end", help);
  parser.AddFlag("version", 0, "Show the player's version and end", version);
  parser.AddFlag("choose-folder", 0, "Open the folder chooser at start", start.chooseFolder);
  parser.AddText("offline-tiles", 0, "Map tiles for use without internet (an MBTiles file)", "FILE",
                 start.desktop.offlineTileFile);
  std::string error;
  const std::optional<std::vector<std::string>> rest = parser.Parse(words, error);
  if (!rest) return CommandLineError(err, {}, error);
  // Help is checked before version, so with both only the help is printed.
  if (help) {
    out << parser.Help();
    return 0;
  }
  if (version) {
    out << platform::ProgramName() << " " << platform::ProgramVersion() << "\n";
    return 0;
  }
  // Two paths, for example, end with "one folder or clip at most, not 2" and exit status 2.
  if (rest->size() > 1) return CommandLineError(err, {}, "one folder or clip at most, not " + std::to_string(rest->size()));
  // With no path word, folderOrClip keeps the value the caller gave.
  if (!rest->empty()) start.folderOrClip = rest->front();
  return std::nullopt;
}
