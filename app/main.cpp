#include <exception>
#include <iostream>

#include "app/zelvik_player_app.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
  try {
    platform::InstallBackend(platform::CreateDesktopBackend(argc, argv));
  } catch (const std::exception& e) {
    std::cerr << "zelvik-player: " << e.what() << "\n";
    return 2;
  }
  // One optional argument: a folder to list, or a clip to play.
  int status = theApp.InitInstance(argc > 1 ? argv[1] : "");
  platform::InstallBackend(nullptr);
  return status;
}
