/*
 * Walks the element tree of a Matroska file and sets the key flag of each SimpleBlock that belongs
 * to a sound track, rewriting one byte per block in place. ElementFile serves bytes from a small
 * read window and decodes EBML variable-length numbers and unsigned integers; ElementAt reads one
 * element header and bounds it inside its parent; Walk descends into the segment, the track list
 * and the clusters. Sound tracks are collected from each TrackEntry as the walk meets it, so
 * blocks seen before their track's entry are left unflagged.
 */
#include "platform/gtk/matroska_sound_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <set>

namespace platform::gtk {

namespace {

// IDs keep their length-marker bits, as VariableNumber returns them with keepMarker, so they
// compare directly with Element::id.
constexpr std::uint32_t kSegment = 0x18538067;
constexpr std::uint32_t kTracks = 0x1654AE6B;
constexpr std::uint32_t kTrackEntry = 0xAE;
constexpr std::uint32_t kTrackNumber = 0xD7;
constexpr std::uint32_t kTrackType = 0x83;
constexpr std::uint32_t kCluster = 0x1F43B675;
constexpr std::uint32_t kSimpleBlock = 0xA3;
// The TrackType value of a sound track.
constexpr std::uint64_t kSoundTrack = 2;
// The top bit of a SimpleBlock's flags byte.
constexpr unsigned char kKeyFlag = 0x80;

// The file read in small windows (only headers are read, never the frames)
// and patched in place.
class ElementFile {
 public:
  // Opened for reading and writing, since blocks are patched in place; size_ stays 0 unless the
  // path is a regular file, so a directory or device walks nothing and passes.
  explicit ElementFile(const std::string& path) : fd_(::open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct stat status {};
    if (fd_ >= 0 && ::fstat(fd_, &status) == 0 && S_ISREG(status.st_mode)) size_ = static_cast<std::uint64_t>(status.st_size);
  }
  ~ElementFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ElementFile(const ElementFile&) = delete;
  ElementFile& operator=(const ElementFile&) = delete;

  bool Open() const { return fd_ >= 0; }
  std::uint64_t Size() const { return size_; }

  // Null past the file's end or when the read fails; a byte outside the window refills it starting
  // at `at`, so reading forward mostly reuses it.
  std::optional<unsigned char> Byte(std::uint64_t at) {
    if (at >= size_) return std::nullopt;
    if (at < windowStart_ || at >= windowStart_ + windowLength_) {
      const ssize_t got = ::pread(fd_, window_, sizeof window_, static_cast<off_t>(at));
      if (got <= 0) return std::nullopt;
      windowStart_ = at;
      windowLength_ = static_cast<std::uint64_t>(got);
    }
    return window_[at - windowStart_];
  }
  bool Put(std::uint64_t at, unsigned char value) {
    // Dropping the window makes a later Byte reread the written byte from the file.
    windowLength_ = 0;
    return ::pwrite(fd_, &value, 1, static_cast<off_t>(at)) == 1;
  }

  // An EBML variable-length number at `at`: its value (with the length
  // marker kept for IDs), its length in bytes, and whether all its value bits
  // are set (an unknown size).
  struct Number {
    std::uint64_t value = 0;
    int length = 0;
    bool allOnes = false;
  };
  // The count of leading zero bits in the first byte gives the length: first byte 0x42 has its
  // marker at 0x40, so length 2, value 0x02 followed by the next byte (0x42 kept whole for IDs). A
  // first byte 0 has no marker and is refused.
  std::optional<Number> VariableNumber(std::uint64_t at, bool keepMarker) {
    const std::optional<unsigned char> first = Byte(at);
    if (!first || *first == 0) return std::nullopt;
    Number number;
    number.length = 1;
    unsigned char marker = 0x80;
    while ((*first & marker) == 0) marker >>= 1, ++number.length;
    number.value = keepMarker ? *first : (*first & (marker - 1));
    // A single byte 0xFF has all seven value bits set: an unknown size.
    bool allOnes = (*first & (marker - 1)) == marker - 1;
    for (int i = 1; i < number.length; ++i) {
      const std::optional<unsigned char> next = Byte(at + static_cast<std::uint64_t>(i));
      if (!next) return std::nullopt;
      number.value = (number.value << 8) | *next;
      allOnes = allOnes && *next == 0xFF;
    }
    number.allOnes = allOnes;
    return number;
  }

  // Big-endian, `length` bytes; more than 8 cannot fit and gives null, 0 bytes give 0.
  std::optional<std::uint64_t> Unsigned(std::uint64_t at, std::uint64_t length) {
    if (length > 8) return std::nullopt;
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < length; ++i) {
      const std::optional<unsigned char> byte = Byte(at + i);
      if (!byte) return std::nullopt;
      value = (value << 8) | *byte;
    }
    return value;
  }

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  unsigned char window_[64] = {};
  std::uint64_t windowStart_ = 0;
  std::uint64_t windowLength_ = 0;
};

struct Element {
  std::uint32_t id = 0;
  std::uint64_t data = 0;  // where its content starts
  std::uint64_t end = 0;   // and ends
};

// The element at `at` inside a parent that ends at `parentEnd`; an unknown
// size runs to the parent's end.
std::optional<Element> ElementAt(ElementFile& file, std::uint64_t at, std::uint64_t parentEnd) {
  // IDs longer than 4 bytes are refused so the value fits the 32-bit id.
  const std::optional<ElementFile::Number> id = file.VariableNumber(at, true);
  if (!id || id->length > 4) return std::nullopt;
  const std::optional<ElementFile::Number> size = file.VariableNumber(at + id->length, false);
  if (!size) return std::nullopt;
  Element element;
  element.id = static_cast<std::uint32_t>(id->value);
  element.data = at + id->length + size->length;
  element.end = size->allOnes ? parentEnd : element.data + size->value;
  // Content starting or ending past the parent is refused, and end below data catches data plus a
  // huge size wrapping around.
  if (element.data > parentEnd || element.end > parentEnd || element.end < element.data) return std::nullopt;
  return element;
}

// Holds the file by reference; soundTracks_ is filled by Track and read by Block during one pass.
class Walk {
 public:
  explicit Walk(ElementFile& file) : file_(file) {}

  // Goes through the elements from `from` to `to`, into the segment, the track
  // list and the clusters; false when they do not nest.
  bool Children(std::uint64_t from, std::uint64_t to) {
    for (std::uint64_t at = from; at < to;) {
      const std::optional<Element> element = ElementAt(file_, at, to);
      if (!element) return false;
      // Elements of any other ID are skipped whole, content unread.
      switch (element->id) {
        case kSegment:
        case kTracks:
        case kCluster:
          if (!Children(element->data, element->end)) return false;
          break;
        case kTrackEntry:
          if (!Track(*element)) return false;
          break;
        case kSimpleBlock:
          if (!Block(*element)) return false;
          break;
        default:
          break;
      }
      at = element->end;  // past its header at least: each step moves on
    }
    return true;
  }

 private:
  // Reads the entry's TrackNumber and TrackType children; a repeated child overwrites the earlier
  // value, and a value over 8 bytes leaves it unset, so the track is not recorded. Returns false
  // only when the children do not nest.
  bool Track(const Element& entry) {
    std::optional<std::uint64_t> number, type;
    for (std::uint64_t at = entry.data; at < entry.end;) {
      const std::optional<Element> element = ElementAt(file_, at, entry.end);
      if (!element) return false;
      if (element->id == kTrackNumber) number = file_.Unsigned(element->data, element->end - element->data);
      if (element->id == kTrackType) type = file_.Unsigned(element->data, element->end - element->data);
      at = element->end;
    }
    if (number && type == kSoundTrack) soundTracks_.insert(*number);
    return true;
  }

  // A block's track number, its time (2 bytes), then its flags.
  bool Block(const Element& block) {
    // A block begins with its track number, a variable-length number without its marker.
    const std::optional<ElementFile::Number> track = file_.VariableNumber(block.data, false);
    if (!track) return false;
    // With track byte 0x81 (track 1, one byte), the flags sit at data + 3.
    const std::uint64_t flagsAt = block.data + track->length + 2;
    // A block too short to hold its flags counts as not nesting, whatever its track.
    if (flagsAt >= block.end) return false;
    if (soundTracks_.count(track->value) == 0) return true;
    const std::optional<unsigned char> flags = file_.Byte(flagsAt);
    if (!flags) return false;
    // An already flagged block is not written; otherwise only the key bit is added.
    return (*flags & kKeyFlag) != 0 || file_.Put(flagsAt, *flags | kKeyFlag);
  }

  ElementFile& file_;
  std::set<std::uint64_t> soundTracks_;
};

}  // namespace

bool MarkSoundBlocksKey(const std::string& path, std::string& error) {
  ElementFile file(path);
  if (!file.Open()) {
    error = "cannot open " + path + " to write";
    return false;
  }
  Walk walk(file);
  // The whole file is one parent from offset 0; the walk stops at the first failure, and blocks
  // patched before it stay patched.
  if (!walk.Children(0, file.Size())) {
    error = path + " is no Matroska file as it should be";
    return false;
  }
  return true;
}

}  // namespace platform::gtk
