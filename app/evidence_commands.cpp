// zelvik-player evidence CLIP --at SECONDS [--before S] [--after S] -o DIR, and
// zelvik-player verify DIR [--expect SHA256].

#include <cmath>
#include <optional>
#include <ostream>

#include "app/command_line.h"
#include "evidence/evidence_package.h"
#include "evidence/package_check.h"
#include "platform/clip_excerpt.h"
#include "platform/clip_pictures.h"
#include "platform/command_line.h"
#include "platform/map_tiles.h"

// Works on a copy of the request, so the caller's stays unchanged. Opens map tiles only when the
// request carries none. The tile source, picture reader and excerpt writer live until the return,
// so the pointer placed in withMap stays valid for the whole of MakeEvidencePackage.
EvidenceOutcome MakeEvidenceFromClips(const EvidenceRequest& request, const EvidenceProgress& progress) {
  const std::unique_ptr<platform::ClipPictureReader> pictures = platform::CreateClipPictureReader();
  const std::unique_ptr<platform::ClipExcerptWriter> excerpts = platform::CreateClipExcerptWriter();
  // The report's street map from the same tiles as the command's.
  EvidenceRequest withMap = request;
  std::unique_ptr<platform::MapTileSource> tiles;
  if (withMap.mapTiles == nullptr) {
    // Opened with no options given; the request borrows the pointer while `tiles` keeps ownership.
    tiles = platform::OpenMapTiles({});
    withMap.mapTiles = tiles.get();
  }
  return MakeEvidencePackage(withMap, *pictures, *excerpts, progress);
}

// Parses the options, requires exactly one clip, --at and -o, and builds the request. It then
// makes the package while reporting progress on `err`, prints the maker's notes, and ends with 1
// on an error or 0 after printing the manifest's hash on `out`. Command-line faults give 2.
int RunEvidenceCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::optional<double> at, before, after;
  std::string folder;
  platform::CommandLineParser parser(
      "evidence", "CLIP", "Makes an evidence package of a moment of a clip, a folder to hand over as it is.",
      "The package holds every clip the window around the moment touches and their\n"
      "data files, copied unchanged; excerpt.avi (excerpt.mkv for H.265), the\n"
      "window's video cut from them and joined without re-encoding; the frame of\n"
      "the moment as frame.png and frame.bmp; the window's track as track.gpx and\n"
      "telemetry as telemetry.csv; report.pdf; and manifest.json with the SHA-256\n"
      "of every file. The window runs on into the clips before and after the clip,\n"
      "as far as the journey goes.\n"
      "Write down the manifest's own SHA-256, which the command prints: verify\n"
      "--expect checks the package against it. With --sign, manifest.json.sig holds\n"
      "a detached OpenPGP signature of the manifest by your key (GnuPG asks for its\n"
      "passphrase as usual).");
  // A day: longer than any clip a camera cuts.
  constexpr double kLatestMoment = 24 * 60 * 60;
  // The parser bounds the moment to between zero and one day.
  parser.AddNumber("at", 0, "The moment, in seconds from the clip's start (12 or 12.5)", "SECONDS", 0, kLatestMoment,
                   at);
  // Both window sides are capped at kEvidenceLongestSide; an option left out stays empty so the
  // defaults apply when the request is built.
  parser.AddNumber("before", 0, "Seconds of the window before the moment (30)", "SECONDS", 0, kEvidenceLongestSide,
                   before);
  parser.AddNumber("after", 0, "Seconds of the window after the moment (30)", "SECONDS", 0, kEvidenceLongestSide,
                   after);
  parser.AddText("output", 'o', "The package's folder: a new one, or an empty one", "DIR", folder);
  std::string key;
  parser.AddText("sign", 0, "Sign manifest.json with this OpenPGP key of yours (manifest.json.sig)", "KEYID", key);
  std::vector<std::string> rest;
  if (const std::optional<int> done = ReadCommandWords(parser, "evidence", words, rest, out, err)) return *done;
  // The checks run in this order, so only the first missing piece is named.
  if (rest.size() != 1) return CommandLineError(err, "evidence", "give one clip");
  if (!at) return CommandLineError(err, "evidence", "say the moment with --at SECONDS");
  if (folder.empty()) return CommandLineError(err, "evidence", "say the package's folder with -o DIR");

  const std::unique_ptr<platform::ClipPictureReader> pictures = platform::CreateClipPictureReader();
  const std::unique_ptr<platform::ClipExcerptWriter> excerpts = platform::CreateClipExcerptWriter();
  EvidenceRequest request;
  request.clipPath = rest.front();
  request.atSeconds = *at;
  request.folder = folder;
  request.beforeSeconds = before.value_or(kEvidenceDefaultBefore);
  request.afterSeconds = after.value_or(kEvidenceDefaultAfter);
  request.signingKey = key;
  // The map behind the report's route, from the map's own tile sources.
  const std::unique_ptr<platform::MapTileSource> tiles = platform::OpenMapTiles({});
  request.mapTiles = tiles.get();
  // Progress as lines on standard error: each step, and every tenth of the work.
  std::string lastStep;
  // Starts below any real tenth so the first callback always prints.
  int lastTenth = -1;
  // A line is printed when the step changes or the share crosses a tenth: share 0.37 in step
  // "Hashing" prints "Hashing (37 %)", 0.38 and 0.39 in that step are dropped, and 0.40 prints
  // again. The percentage is truncated, not rounded.
  const EvidenceOutcome outcome = MakeEvidencePackage(request, *pictures, *excerpts, [&](double share, const std::string& step) {
    const int tenth = static_cast<int>(share * 10);
    if (step == lastStep && tenth == lastTenth) return;
    lastStep = step, lastTenth = tenth;
    CommandMessage(err, "evidence", step + " (" + std::to_string(static_cast<int>(share * 100)) + " %)");
  });
  // Notes are printed before the error, so they appear even when making the package failed.
  for (const std::string& note : outcome.notes) CommandMessage(err, "evidence", note);
  if (!outcome.error.empty()) {
    CommandMessage(err, "evidence", outcome.error);
    return 1;
  }
  // The manifest's hash goes to standard output for the user to record; it is the value verify
  // --expect takes.
  out << "Evidence package written to " << folder << "\n"
      << "SHA-256 of its manifest.json: " << outcome.manifestSha256 << "\n";
  return 0;
}

// Validates --expect when it is given, checks the package, and lists only the files whose finding
// is not Unchanged. It then prints the manifest's hash, the seal verdict and any signature
// verdict. The exit status is 1 on a check error or a package that is not intact, 0 otherwise, and
// 2 for command-line faults.
int RunVerifyCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::string expect;
  platform::CommandLineParser parser(
      "verify", "DIR", "Checks an evidence package against its manifest.",
      "Every file the manifest lists is hashed again; a file changed, missing, not\n"
      "listed or not a regular file (a symbolic link) is named. The SHA-256 of\n"
      "manifest.json is printed: alone, the check shows only that the package agrees\n"
      "with its own manifest, since whoever changes a file can write a new one. With\n"
      "--expect, the manifest must also be the one whose SHA-256 was printed when the\n"
      "package was made. A signature (manifest.json.sig) is checked when there is\n"
      "one, and its signer named. The exit status is 0 only for a package as it was\n"
      "made.");
  parser.AddText("expect", 0, "The SHA-256 of manifest.json printed when the package was made", "SHA256", expect);
  std::vector<std::string> rest;
  if (const std::optional<int> done = ReadCommandWords(parser, "verify", words, rest, out, err)) return *done;
  if (rest.size() != 1) return CommandLineError(err, "verify", "give one package folder");
  // An empty --expect means no expected hash, and the check is asked with none.
  if (!expect.empty() && !IsSha256Text(expect))
    return CommandLineError(err, "verify", "--expect takes a SHA-256: 64 hexadecimal digits");

  const PackageCheck check = CheckEvidencePackage(rest.front(), expect);
  // A check error ends with status 1 before any file or hash is printed.
  if (!check.error.empty()) {
    CommandMessage(err, "verify", check.error);
    return 1;
  }
  // Only unchanged files are counted; the total appears in the closing "All N files" line.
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
    // With no hash expected, the seal says nothing.
    case PackageCheck::Seal::NotExpected: break;
  }
  // Runs only when the check produced a signature result; the verdict decides which line is
  // printed.
  if (check.signature) {
    const platform::SignatureCheck& signature = *check.signature;
    switch (signature.verdict) {
      case platform::SignatureCheck::Verdict::Good:
        out << "manifest.json is signed by " << signature.signer << " (key " << signature.fingerprint << "), "
            << (signature.trusted ? "a key your keyring trusts" : "a key your keyring does not trust") << ".\n";
        break;
      case platform::SignatureCheck::Verdict::Bad:
        out << "BAD SIGNATURE: manifest.json.sig is no good signature of manifest.json (" << signature.detail << ").\n";
        break;
      case platform::SignatureCheck::Verdict::Unknown:
        out << "The signature cannot be checked: the key " << signature.fingerprint
            << " is not in your keyring; import the signer's public key.\n";
        break;
    }
  }
  const std::string made = "made " + check.manifest.madeUtc + " by Zelvik Player " + check.manifest.playerVersion;
  // The seal and signature lines above are printed whichever way this goes; Intact alone picks the
  // exit status.
  if (!check.Intact()) {
    out << "The package is not as it was " << made << ".\n";
    return 1;
  }
  out << "All " << unchanged << " files match the manifest (" << made << ").\n";
  // The warning is printed only when nothing outside the package vouches for the manifest: no
  // --expect was given and there is no signature.
  if (check.seal == PackageCheck::Seal::NotExpected && !check.signature)
    out << "This proves only that the package agrees with itself: whoever changes a file can write a new manifest.\n"
           "Compare the SHA-256 above with the one printed when the package was made, or give it with --expect.\n";
  return 0;
}
