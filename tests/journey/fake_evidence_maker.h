#pragma once

// A stand-in for the maker of evidence packages that the journey window's
// "Evidence…" calls: it tells half the work done, looks at the window's
// progress bar meanwhile, and answers as told. Apart from the evidence types,
// whose headers do not mix with the player fixture's.

#include <string>

namespace platform {
class Window;
}

struct FakeEvidenceRun {
  std::string answer;  // the error it gives; empty: a package made
  // What it was asked.
  std::string clipPath;
  double atSeconds = -1;
  std::string folder;
  bool barHalfDone = false;  // the window showed its bar half full while the work went on
};

// Installs the stand-in, reporting into `run` and looking at `window`; nullptr removes it.
void InstallFakeEvidenceMaker(FakeEvidenceRun* run, const platform::Window* window);
