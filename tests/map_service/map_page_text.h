#pragma once

#include <string>

// The map pages exactly as the player writes them, with their script address
// pointing at a map service, and the page files' encoding: UTF-16
// little-endian without byte order mark.

namespace map_page_text {

// The head every page shares.
inline std::string PageHead() {
  return "<!DOCTYPE html PUBLIC '-//W3C//DTD XHTML 1.0 Strict//EN' "
         "'http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd'>\n"
         "<html xmlns='http://www.w3.org/1999/xhtml' xmlns:v='urn:schemas-microsoft-com:vml'>\n"
         "<head><meta http-equiv='content-type' content='text/html; charset=utf-8'/>\n";
}

// A position page up to its closing piece.
inline std::string PositionPageScript(const std::string& serviceHost, const std::string& key, const std::string& x,
                                      const std::string& y) {
  return PageHead() +
         "<script src='http://" + serviceHost + "/maps?file=api&amp;v=2&amp;key=" + key +
         "' type='text/javascript'></script>\n"
         "<script type='text/javascript'>\n"
         "var map; var point; var marker; var points = [];\n"
         "function initialize(){ if ( GBrowserIsCompatible()) { map = new GMap2(document.getElementById('map_canvas'));\n "
         "map.addControl(new GSmallMapControl());\n"
         "map.addControl(new GMapTypeControl());\n"
         "map.setMapType(G_NORMAL_MAP);"
         "var x = " + x + ";"
         "var y = " + y + ";"
         "if (x > 180) x -= 360;"
         "if (y > 180) y -= 360;"
         "map.setCenter( new GLatLng( x, y ), 14 );"
         "point = new GLatLng(x, y, 14 );"
         "marker = new GMarker( point ); "
         "map.addOverlay( marker );"
         "}}"
         "function moveMap( x, y )\n"
         "{\n"
         "if (x > 180) x -= 360;\n"
         "if (y > 180) y -= 360;\n"
         "map.setCenter( new GLatLng( x, y ) );\n"
         "if ( marker) \n"
         "{\n"
         "map.removeOverlay( marker ); \n"
         "point = new GLatLng( x, y );\n"
         "marker = new GMarker( point ); \n"
         "map.addOverlay( marker );\n"
         "}\n"
         "}\n";
}

inline std::string EmbeddedPositionPage(const std::string& serviceHost, const std::string& key, const std::string& x,
                                        const std::string& y) {
  return PositionPageScript(serviceHost, key, x, y) +
         "</script></head><body style='margin:0px 0px 0px 0px' scroll='no' onload='initialize()' "
         "onunload='GUnload()'><div id='map_canvas' style='width: 355px; height: 357px'></div></body></html>";
}

// The detached map window's page (618 x 466 canvas): no scroll attribute.
inline std::string DetachedPositionPage(const std::string& serviceHost, const std::string& key, const std::string& x,
                                        const std::string& y) {
  return PositionPageScript(serviceHost, key, x, y) +
         "</script></head><body style='margin:0px 0px 0px 0px' onload='initialize()' "
         "onunload='GUnload()'><div id='map_canvas' style='width: 618px; height: 466px'></div></body></html>";
}

// The black page of both files: no script.
inline std::string BlankPage() {
  return PageHead() + "</head><body scroll='no' style='margin:0px 0px 0px 0px' bgcolor='black'></body></html>";
}

// ASCII text as UTF-16 little-endian bytes.
inline std::string Utf16Le(const std::string& ascii) {
  std::string bytes;
  for (const char c : ascii) {
    bytes += c;
    bytes += '\0';
  }
  return bytes;
}

}  // namespace map_page_text
