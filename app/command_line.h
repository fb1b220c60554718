#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "evidence/evidence_package.h"
#include "platform/backend.h"

// The program's command line: the player's window with an optional folder or
// clip, or one of the commands that run without a display (export, evidence,
// verify). Everything is read with GLib's option parser.

struct PlayerStart {
  platform::DesktopOptions desktop;
  std::string folderOrClip;  // may be empty
  bool chooseFolder = false;  // the folder chooser opens at start
};

// Reads the words after the program's name. For --help, --version, a command
// or a bad option, does what they ask and gives the exit status: 0 done, 1 the
// command failed, 2 the command line is wrong (one line on `err`). For a player
// run, fills `start` and gives nothing.
std::optional<int> RunCommandLine(const std::vector<std::string>& words, PlayerStart& start, std::ostream& out,
                                  std::ostream& err);

// The commands, each given the words after its name.
int RunExportCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
// The evidence package as the journey window's "Evidence…" makes it, with the
// evidence command's code: set by the program's main (it reads pictures from
// clips through the desktop's media library, which the player's tests do not
// link); none: that button says so.
using EvidenceMaker = EvidenceOutcome (*)(const EvidenceRequest&, const EvidenceProgress&);
extern EvidenceMaker journeyEvidenceMaker;
// MakeEvidencePackage with the desktop's clip reader and excerpt writer.
EvidenceOutcome MakeEvidenceFromClips(const EvidenceRequest& request, const EvidenceProgress& progress);

int RunEvidenceCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);
int RunVerifyCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err);

namespace platform {
class CommandLineParser;
}

// Adds --help to a command's parser and reads its words into `rest` (the words
// that are no options). Gives the exit status when the command is done with:
// 0 after its help, 2 after one line on a wrong command line.
std::optional<int> ReadCommandWords(platform::CommandLineParser& parser, const std::string& command,
                                    const std::vector<std::string>& words, std::vector<std::string>& rest,
                                    std::ostream& out, std::ostream& err);

// What a command says about its command line: "zelvik-player: MESSAGE (see
// zelvik-player COMMAND --help)" on one line; the exit status 2.
int CommandLineError(std::ostream& err, const std::string& command, const std::string& message);

// A line a command says on `err`: "zelvik-player COMMAND: MESSAGE".
void CommandMessage(std::ostream& err, const std::string& command, const std::string& message);
