// zelvik-player evidence CLIP --at SECONDS -o DIR, and zelvik-player verify DIR [--expect SHA256].

#include <optional>
#include <ostream>

#include "app/command_line.h"
#include "evidence/evidence_package.h"
#include "evidence/package_check.h"
#include "platform/clip_pictures.h"
#include "platform/command_line.h"

int RunEvidenceCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::optional<double> at;
  std::string folder;
  platform::CommandLineParser parser(
      "evidence", "CLIP", "Makes an evidence package of one moment of a clip, a folder to hand over as it is.",
      "The package holds the clip and its data file copied unchanged, the frame at\n"
      "that moment as frame.png and frame.bmp, the clip's track as track.gpx, the\n"
      "telemetry of the 10 seconds on either side as telemetry.csv, report.pdf, and\n"
      "manifest.json with the SHA-256 of every file. Write down the manifest's own\n"
      "SHA-256, which the command prints: it proves the manifest unchanged.");
  // A day: longer than any clip a camera cuts.
  constexpr double kLatestMoment = 24 * 60 * 60;
  parser.AddNumber("at", 0, "The moment, in seconds from the clip's start (12 or 12.5)", "SECONDS", 0, kLatestMoment,
                   at);
  parser.AddText("output", 'o', "The package's folder: a new one, or an empty one", "DIR", folder);
  std::vector<std::string> rest;
  if (const std::optional<int> done = ReadCommandWords(parser, "evidence", words, rest, out, err)) return *done;
  if (rest.size() != 1) return CommandLineError(err, "evidence", "give one clip");
  if (!at) return CommandLineError(err, "evidence", "say the moment with --at SECONDS");
  if (folder.empty()) return CommandLineError(err, "evidence", "say the package's folder with -o DIR");

  const std::unique_ptr<platform::ClipPictureReader> pictures = platform::CreateClipPictureReader();
  const EvidenceOutcome outcome = MakeEvidencePackage({rest.front(), *at, folder}, *pictures);
  for (const std::string& note : outcome.notes) CommandMessage(err, "evidence", note);
  if (!outcome.error.empty()) {
    CommandMessage(err, "evidence", outcome.error);
    return 1;
  }
  out << "Evidence package written to " << folder << "\n"
      << "SHA-256 of its manifest.json: " << outcome.manifestSha256 << "\n";
  return 0;
}

int RunVerifyCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::string expect;
  platform::CommandLineParser parser(
      "verify", "DIR", "Checks an evidence package against its manifest.",
      "Every file the manifest lists is hashed again; a file changed, missing, not\n"
      "listed or not a regular file (a symbolic link) is named. The SHA-256 of\n"
      "manifest.json is printed: alone, the check shows only that the package agrees\n"
      "with its own manifest, since whoever changes a file can write a new one. With\n"
      "--expect, the manifest must also be the one whose SHA-256 was printed when the\n"
      "package was made. The exit status is 0 only for a package as it was made.");
  parser.AddText("expect", 0, "The SHA-256 of manifest.json printed when the package was made", "SHA256", expect);
  std::vector<std::string> rest;
  if (const std::optional<int> done = ReadCommandWords(parser, "verify", words, rest, out, err)) return *done;
  if (rest.size() != 1) return CommandLineError(err, "verify", "give one package folder");
  if (!expect.empty() && !IsSha256Text(expect))
    return CommandLineError(err, "verify", "--expect takes a SHA-256: 64 hexadecimal digits");

  const PackageCheck check = CheckEvidencePackage(rest.front(), expect);
  if (!check.error.empty()) {
    CommandMessage(err, "verify", check.error);
    return 1;
  }
  int unchanged = 0;
  for (const PackageFileCheck& file : check.files) {
    switch (file.finding) {
      case PackageFileCheck::Finding::Unchanged: ++unchanged; break;
      case PackageFileCheck::Finding::Changed: out << "CHANGED   " << file.name << "\n"; break;
      case PackageFileCheck::Finding::Missing: out << "MISSING   " << file.name << "\n"; break;
      case PackageFileCheck::Finding::Unlisted: out << "UNLISTED  " << file.name << "\n"; break;
      case PackageFileCheck::Finding::NotAFile:
        out << "NOT READ  " << file.name << " (" << file.reason << ")\n";
        break;
    }
  }
  out << "SHA-256 of manifest.json: " << check.manifestSha256 << "\n";
  switch (check.seal) {
    case PackageCheck::Seal::AsExpected: out << "It is the SHA-256 expected.\n"; break;
    case PackageCheck::Seal::NotAsExpected:
      out << "It is not the SHA-256 expected: this manifest is not the one written when the package was made.\n";
      break;
    case PackageCheck::Seal::NotExpected: break;
  }
  const std::string made = "made " + check.manifest.madeUtc + " by Zelvik Player " + check.manifest.playerVersion;
  if (!check.Intact()) {
    out << "The package is not as it was " << made << ".\n";
    return 1;
  }
  out << "All " << unchanged << " files match the manifest (" << made << ").\n";
  if (check.seal == PackageCheck::Seal::NotExpected)
    out << "This proves only that the package agrees with itself: whoever changes a file can write a new manifest.\n"
           "Compare the SHA-256 above with the one printed when the package was made, or give it with --expect.\n";
  return 0;
}
