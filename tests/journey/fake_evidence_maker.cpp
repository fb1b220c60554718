/*
 * Stands in for the app's evidence maker: each request is copied into the installed run, half
 * progress is reported, the window's bar is sampled after that report, and the run's preset error
 * or a dummy success is returned.
 */
#include "tests/journey/fake_evidence_maker.h"

#include "app/command_line.h"
#include "platform/window.h"

namespace {

FakeEvidenceRun* currentRun = nullptr;
const platform::Window* currentWindow = nullptr;

EvidenceOutcome FakeEvidenceMaker(const EvidenceRequest& request, const EvidenceProgress& progress) {
  FakeEvidenceRun& run = *currentRun;
  run.clipPath = request.clipPath;
  run.atSeconds = request.atSeconds;
  run.folder = request.folder;
  progress(0.5, "cutting the excerpt");
  // The bar at (10, 630), 180 x 14: its first quarter done, its last not.
  const platform::Bitmap& pixels = currentWindow->Surface();
  // Pixels at x 55 and 145, a quarter and three quarters along the 180-wide bar, on its middle row
  // 637.
  run.barHalfDone = pixels.Pixel(10 + 45, 637) == platform::Rgb(79, 195, 247) &&
                    pixels.Pixel(10 + 135, 637) == platform::Rgb(21, 25, 31);
  EvidenceOutcome outcome;
  outcome.error = run.answer;
  if (outcome.error.empty()) {
    outcome.manifestSha256 = std::string(64, 'a');
    outcome.notes.push_back("the frame is the key frame before the moment");
  }
  return outcome;
}

}  // namespace

void InstallFakeEvidenceMaker(FakeEvidenceRun* run, const platform::Window* window) {
  currentRun = run;
  currentWindow = window;
  journeyEvidenceMaker = run != nullptr ? FakeEvidenceMaker : nullptr;
}
