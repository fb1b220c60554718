#pragma once

#include <string>

namespace platform::gtk {

// Sets the key flag of every SimpleBlock of the sound tracks of the Matroska
// file at `path`, in place. Every block of sound can be played on its own, but
// GStreamer's Matroska writer flags only video key frames, and players then
// call the file broken. Only flag bits change, never a size or an offset.
// False, with the reason in `error`, when the file's elements do not nest as
// Matroska's must.
bool MarkSoundBlocksKey(const std::string& path, std::string& error);

}  // namespace platform::gtk
