/*
 * Decides the layout of a demo card and encodes its recinfo.bin. PlanCard gives each clip a role,
 * a folder, a length, and a start time that follows on from the previous clip. It builds the clip
 * and data file names from one shared stem. RecInfoBytes then groups the clips by folder, sorts
 * each group by name and packs one 16-bit word per row. CheckOptions bounds the options that
 * PlanCard turns into clips.
 */
#include "tools/card/card_plan.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace card {
namespace {

// 30600 seconds after midnight.
constexpr int kFirstClipStart = 8 * 3600 + 30 * 60;  // 08:30:00

struct Role {
  ClipKind kind;
  bool hasDataFile;
  bool decodable;
};

// Indexed by clip index: index 4 is the normal clip without a data file, and index 5 the
// undecodable one.
constexpr std::array<Role, 6> kFirstRoles = {{
    {ClipKind::Normal, true, true},
    {ClipKind::GSensorEvent, true, true},
    {ClipKind::Button, true, true},
    {ClipKind::Parking, true, true},
    {ClipKind::Normal, false, true},
    {ClipKind::Normal, true, false},
}};

std::string ClipStem(const PlannedClip& clip) {
  // Wraps at midnight. Clip index 0 starting at 30600 gets the stem "_0001_", then the drive date,
  // then "_083000".
  const int t = clip.startOfDay % 86400;
  char stem[64];
  std::snprintf(stem, sizeof stem, "_%04d_%04d%02d%02d_%02d%02d%02d", clip.index + 1, kDriveYear, kDriveMonth,
                kDriveDay, t / 3600, t / 60 % 60, t % 60);
  return stem;
}

}  // namespace

const char* KindPrefix(ClipKind kind) {
  switch (kind) {
    case ClipKind::Normal: return "NOR";
    case ClipKind::GSensorEvent: return "EVT";
    case ClipKind::Button: return "MAN";
    case ClipKind::Parking: return "PRK";
  }
  // Reached only for values outside the four listed kinds.
  return "NOR";
}

const char* KindName(ClipKind kind) {
  switch (kind) {
    case ClipKind::Normal: return "normal";
    case ClipKind::GSensorEvent: return "G-sensor event";
    case ClipKind::Button: return "button";
    case ClipKind::Parking: return "parking";
  }
  return "normal";
}

std::string ClipFolderName(int folder) {
  char name[16];
  // Zero-padded to five digits: 1 gives "00001".
  std::snprintf(name, sizeof name, "%05d", folder);
  return name;
}

std::string PlannedClip::FolderName() const { return ClipFolderName(folder); }

std::string PlannedClip::ClipPath(const std::string& dcim) const { return dcim + "/" + FolderName() + "/" + clipName; }

std::string PlannedClip::DataPath(const std::string& dcim) const { return dcim + "/" + FolderName() + "/" + dataName; }

// Returns the message of the first check that fails.
std::string CheckOptions(const CardOptions& options) {
  if (options.clips < 1 || options.clips > kMaxClips) {
    return "--clips must be 1 to " + std::to_string(kMaxClips) + " (60 rows in each of two folders)";
  }
  if (options.fps < 1 || options.fps > kMaxFps) return "--fps must be 1 to " + std::to_string(kMaxFps);
  if (options.seconds < 1 || options.seconds > kMaxSeconds) {
    return "--seconds must be 1 to " + std::to_string(kMaxSeconds) + " (a parking clip lasts twice as long)";
  }
  // The encoders take even sizes only.
  if (options.width < 16 || options.width > kMaxFrameWidth || options.width % 2 != 0 || options.height < 16 ||
      options.height > kMaxFrameHeight || options.height % 2 != 0) {
    return "--size must be even numbers from 16x16 to " + std::to_string(kMaxFrameWidth) + "x" +
           std::to_string(kMaxFrameHeight);
  }
  return {};
}

std::vector<PlannedClip> PlanCard(const CardOptions& options) {
  std::vector<PlannedClip> clips;
  // Rounds up: 7 clips put 4 in folder 0 and 3 in folder 1, and 1 clip leaves folder 1 empty.
  const int firstFolderClips = (options.clips + 1) / 2;
  int start = kFirstClipStart;
  for (int i = 0; i < options.clips; ++i) {
    const Role role = i < static_cast<int>(kFirstRoles.size()) ? kFirstRoles[i] : Role{ClipKind::Normal, true, true};
    PlannedClip clip;
    clip.index = i;
    clip.kind = role.kind;
    clip.hasDataFile = role.hasDataFile;
    clip.decodable = role.decodable;
    clip.folder = i < firstFolderClips ? 0 : 1;
    // Parking clips are twice as long, so kMaxSeconds of 60 keeps them within 120 s.
    clip.seconds = role.kind == ClipKind::Parking ? 2 * options.seconds : options.seconds;
    clip.startOfDay = start;
    const std::string stem = ClipStem(clip);
    clip.clipName = KindPrefix(clip.kind) + stem + ".avi";
    clip.dataName = "dat" + stem + ".dat";
    clips.push_back(clip);
    // Clips follow back to back: at 60 s, starts are 08:30:00, 08:31:00, 08:32:00, then the
    // parking clip at 08:33:00, so the next clip starts at 08:35:00.
    start += clip.seconds;
  }
  return clips;
}

std::vector<std::uint8_t> RecInfoBytes(const std::vector<PlannedClip>& clips) {
  std::vector<std::uint8_t> bytes = {'Z', 'E', 'L', 'V', 'I', 'K', 'R', 'E', 'C', 0, 1, 0};
  for (int folder = 0; folder < kClipFolders; ++folder) {
    std::vector<const PlannedClip*> rows;
    for (const PlannedClip& clip : clips) {
      if (clip.folder == folder) rows.push_back(&clip);
    }
    // The list sorts by full path; within one folder that is the file name.
    std::sort(rows.begin(), rows.end(), [](const PlannedClip* a, const PlannedClip* b) {
      return a->clipName < b->clipName;
    });
    // An empty last folder is left out entirely: one clip gives 12 + 60 * 2 = 132 bytes, and eight
    // clips give 12 + 120 * 2 = 252.
    if (folder == kClipFolders - 1 && rows.empty()) break;
    for (int row = 0; row < kRowsPerFolder; ++row) {
      unsigned word = 0;
      if (row < static_cast<int>(rows.size())) {
        // The kind's value is shifted to bit 14 and the 1-based number masked to 14 bits; rows
        // without a clip stay 0.
        word = static_cast<unsigned>(rows[row]->kind) << 14 | ((rows[row]->index + 1) & 0x3FFF);
      }
      // Low byte first, so the word is little-endian.
      bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    }
  }
  return bytes;
}

}  // namespace card
