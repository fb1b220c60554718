#pragma once

#include <cstdint>
#include <span>
#include <string>

// The name a picture is saved under: the chosen path with ".bmp" added unless
// it already ends with exactly ".bmp" (so "frame1.BMP" becomes
// "frame1.BMP.bmp"). Empty for a path of 4 characters or fewer.
std::string BmpSaveName(const std::string& chosenPath);

struct BmpSaveResult {
  enum class Outcome {
    Saved,
    NotCreated,   // nothing could be made at the path (nothing was written there)
    WriteFailed,  // the picture could not be written whole; a file already there is as it was
  } outcome = Outcome::Saved;
  std::string reason;  // why it failed, as the system says it
};

// Writes the packed device-independent bitmap `dib` to `path` as a BMP file:
// the file header, then the bitmap's header, colour table and pixel rows as
// they stand. An existing regular file is replaced as a whole, keeping its
// modes: the picture is written to a new file beside it, which takes the name
// only once every write is checked and the data are on the disk. Anything but
// a regular file at the path is left alone.
BmpSaveResult WriteBmpFile(const std::string& path, std::span<const std::uint8_t> dib);
