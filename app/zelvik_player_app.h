#pragma once

#include <string>

// The application: chooses the camera's config.sys (beside the program, or on
// the card given at start), then runs the main window modally; the program ends
// when that returns.
class CZelvikPlayerApp {
 public:
  // `startArgument`: a folder to list or a clip to play at start; may be empty.
  // `chooseFolder`: the folder chooser opens once the main window shows.
  int InitInstance(const std::string& startArgument = {}, bool chooseFolder = false);
};

extern CZelvikPlayerApp theApp;
