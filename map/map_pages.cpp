/*
 * Builds the map view's HTML pages as UTF-16 text and writes them into the program's runtime
 * folder, where the browsers load them by file name. A position page embeds the map script,
 * centres the map on the position's texts with a marker and defines moveMap for later moves. A
 * blank page is plain black, and the timeline page is an empty element for the script. Every page
 * goes through LittleEndianBytes and WritePageFile, which raises PageFileError carrying the
 * failing errno.
 */
#include "map/map_pages.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "map/map_position.h"
#include "platform/map_service_address.h"
#include "platform/runtime_folder.h"
#include "platform/text_encoding.h"

namespace {

// The head every page shares: XHTML 1.0 Strict, the VML namespace, a UTF-8
// meta element (the file itself is UTF-16).
std::u16string Head() {
  return u"<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
         u"'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n"
         u"<html xmlns='http://www.w3.org/1999/xhtml' xmlns:v='urn:schemas-microsoft-com:vml'>\n"
         u"<head><meta http-equiv='content-type' content='text/html; charset=utf-8'/>\n";
}

std::u16string ScriptInclusion() {
  // The script address is built from the map service's host and key as returned; its ampersands
  // are escaped because the page is XHTML.
  platform::MapServiceAddress service = platform::MapService();
  return u"<script src='http://" + platform::ToUtf16(service.host) + u"/maps?file=api&amp;v=2&amp;key=" +
         platform::ToUtf16(service.key) + u"' type='text/javascript'></script>\n";
}

std::u16string PositionPage(MapPageVariant variant, const MapPosition& position) {
  std::u16string page = Head() + ScriptInclusion();
  page += u"<script type='text/javascript'>\n"
          u"var map; var point; var marker; var points = [];\n"
          u"function initialize(){ if ( GBrowserIsCompatible()) { map = new GMap2(document.getElementById('map_canvas'));\n "
          u"map.addControl(new GSmallMapControl());\n"
          u"map.addControl(new GMapTypeControl());\n"
          u"map.setMapType(G_NORMAL_MAP);";
  page += u"var x = " + position.X() + u";";
  page += u"var y = " + position.Y() + u";";
  // Values above 180 are shifted down by 360 inside the page, so an x of 200 becomes -160; moveMap
  // does the same to what it is given.
  page += u"if (x > 180) x -= 360;"
          u"if (y > 180) y -= 360;"
          u"map.setCenter( new GLatLng( x, y ), 14 );"
          u"point = new GLatLng(x, y, 14 );"
          u"marker = new GMarker( point ); "
          u"map.addOverlay( marker );"
          u"}}"
          u"function moveMap( x, y )\n"
          u"{\n"
          u"if (x > 180) x -= 360;\n"
          u"if (y > 180) y -= 360;\n"
          u"map.setCenter( new GLatLng( x, y ) );\n"
          u"if ( marker) \n"
          u"{\n"
          u"map.removeOverlay( marker ); \n"
          u"point = new GLatLng( x, y );\n"
          u"marker = new GMarker( point ); \n"
          u"map.addOverlay( marker );\n"
          u"}\n"
          u"}\n";
  // Only the embedded page turns off scrolling, and its canvas is also smaller: 355 x 357 against
  // 618 x 466.
  if (variant == EmbeddedMapPage) {
    page += u"</script></head><body style='margin:0px 0px 0px 0px' scroll='no' onload='initialize()' "
            u"onunload='GUnload()'><div id='map_canvas' style='width: 355px; height: 357px'></div></body></html>";
  } else {
    page += u"</script></head><body style='margin:0px 0px 0px 0px' onload='initialize()' "
            u"onunload='GUnload()'><div id='map_canvas' style='width: 618px; height: 466px'></div></body></html>";
  }
  return page;
}

std::u16string BlankPage() {
  return Head() + u"</head><body scroll='no' style='margin:0px 0px 0px 0px' bgcolor='black'></body></html>";
}

const char* PageFileName(MapPageVariant variant) {
  switch (variant) {
    case EmbeddedMapPage: return "/mymap.html";
    case DetachedMapPage: return "/mymap2.html";
    // The timeline variant, and any value outside the enum, fall through to journey.html.
    case JourneyTimelinePage: break;
  }
  return "/journey.html";
}

// Each code unit as two bytes, low byte first; no byte order mark.
std::string LittleEndianBytes(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t unit : text) {
    // Low byte first, then high byte: U+00E9 becomes the bytes E9 00. Characters beyond U+FFFF are
    // written as their two surrogate units.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

// Made anew or truncated, for writing only; other readers and writers are not locked out.
void WritePageFile(MapPageVariant variant, std::u16string_view text) {
  platform::RuntimeFolder folder = platform::ProgramRuntimeFolder();
  std::string path = folder.path + PageFileName(variant);
  // The path is built before the folder's error is checked, so the exception names the file.
  if (folder.error != 0) throw PageFileError(path, folder.error);
  // O_NOFOLLOW makes the open fail with ELOOP when the file is a symbolic link. Mode 0600 applies
  // only to a newly made file; an existing one keeps its permissions.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw PageFileError(path, errno);
  std::string bytes = LittleEndianBytes(text);
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write of zero bytes sets no errno, so it is reported as EIO instead of looping forever.
      int error = n < 0 ? errno : EIO;
      ::close(fd);
      throw PageFileError(path, error);
    }
    written += static_cast<std::size_t>(n);
  }
  // A failing close is reported too, since a write error may surface only there.
  if (::close(fd) != 0) throw PageFileError(path, errno);
}

}  // namespace

PageFileError::PageFileError(std::string path, int error)
    : std::runtime_error(path + ": " + std::strerror(error)), path_(std::move(path)), error_(error) {}

std::string PageFileError::UserMessage() const {
  // Related errno values share one message; any other value falls back to strerror's text.
  switch (error_) {
    case EACCES:
    case EPERM:
    case EROFS:
      return "Access to " + path_ + " was denied.";
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
      return path_ + " contains an incorrect path.";
    case ENOSPC:
    case EDQUOT:
      return "Disk full while accessing " + path_ + ".";
    default:
      return "An unexpected error occurred while accessing " + path_ + ": " + std::strerror(error_) + ".";
  }
}

// Unlike WritePageFile, this ignores the runtime folder's error and only joins its path with the
// file name.
std::string MapPageFile(MapPageVariant variant) { return platform::ProgramRuntimeFolder().path + PageFileName(variant); }

void WritePositionPage(MapPageVariant variant, const MapPosition& position) {
  WritePageFile(variant, PositionPage(variant, position));
}

void WriteBlankPage(MapPageVariant variant) { WritePageFile(variant, BlankPage()); }

void WriteJourneyTimelinePage(int width, int height) {
  // Width and height become the CSS pixel size of #zelvik-timeline; the page has no map canvas and
  // no initialize function.
  WritePageFile(JourneyTimelinePage,
                Head() + ScriptInclusion() +
                    u"</head><body style='margin:0px; background:#15191f; overflow:hidden'>"
                    u"<div id='zelvik-timeline' style='width: " + platform::ToUtf16(std::to_string(width)) +
                    u"px; height: " + platform::ToUtf16(std::to_string(height)) + u"px'></div></body></html>");
}
