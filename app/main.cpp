/*
 * Reads the command line before anything else, so commands, --help and --version end without a
 * display backend. For a player run it installs the desktop backend, hands the journey window its
 * evidence maker, runs the application, and removes the backend before returning the application's
 * status.
 */
#include <exception>
#include <iostream>

#include "app/command_line.h"
#include "app/zelvik_player_app.h"
#include "platform/backend.h"
#include "platform/program_identity.h"

int main(int argc, char** argv) {
  PlayerStart start;
  if (const std::optional<int> status = RunCommandLine({argv + 1, argv + argc}, start, std::cout, std::cerr))
    return *status;
  try {
    // A backend that cannot start ends the program with status 1 and one line on standard error.
    platform::InstallBackend(platform::CreateDesktopBackend(start.desktop));
  } catch (const std::exception& e) {
    std::cerr << platform::ProgramName() << ": " << e.what() << "\n";
    return 1;
  }
  journeyEvidenceMaker = MakeEvidenceFromClips;
  int status = theApp.InitInstance(start.folderOrClip, start.chooseFolder);
  platform::InstallBackend(nullptr);
  return status;
}
