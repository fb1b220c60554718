#pragma once

#include <string>
#include <vector>

struct GThresholds;

// What the journey window asks of the window that plays the clips (the main
// window implements it).
class JourneyHost {
 public:
  virtual ~JourneyHost() = default;

  // The clip the engine has open, as it was opened; empty with none.
  virtual std::string OpenClipPath() = 0;
  // Opens the clip at `clipPath` at its second `second`, playing if a clip was
  // playing, else showing the picture there.
  virtual void OpenClipAtSecond(const std::string& clipPath, int second) = 0;
  // The G peaks that count as events on this card.
  virtual GThresholds JourneyThresholds() = 0;
  // Distances and speeds in miles, as the main window shows them.
  virtual bool JourneyInMiles() = 0;
  // "Export trip…": the journey of these clips (in time order) to a file the user names.
  virtual void ExportJourney(const std::vector<std::string>& clipPaths) = 0;
  // "Evidence…": the evidence package of a clip's second, into a folder the user picks.
  virtual void MakeEvidence(const std::string& clipPath, int second) = 0;
};
