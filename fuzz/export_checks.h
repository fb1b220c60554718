#pragma once

// Checks of what the exporters write, shared by the targets that run hostile
// data through them: each text parses in its format and holds only bytes a
// writer means (UTF-8 text, line ends), never what a buffer happened to hold.

#include <glib.h>
#include <json-glib/json-glib.h>
#include <libxml/parser.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"

namespace export_checks {

// UTF-8 without control characters other than tab, line feed and carriage return.
inline bool IsCleanText(std::string_view text) {
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
  return true;
}

// UTF-8 throughout; control characters are allowed, as CSV keeps a card's text as it stands.
inline bool IsUtf8(std::string_view text) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t nul = std::min(text.find('\0', start), text.size());
    if (!g_utf8_validate(text.data() + start, static_cast<gssize>(nul - start), nullptr)) return false;
    start = nul + 1;
  }
  return true;
}

// A number as the exports write it: an optional minus, digits, an optional fraction.
inline bool IsPlainNumber(std::string_view text) {
  if (text.starts_with('-')) text.remove_prefix(1);
  if (text.empty() || text.front() == '.' || text.back() == '.') return false;
  bool point = false;
  for (char c : text) {
    if (c == '.' && !point) point = true;
    else if (c < '0' || c > '9') return false;
  }
  return true;
}

// Every text between `open` and `close` is a plain number.
inline void CheckNumbersBetween(std::string_view text, std::string_view open, std::string_view close) {
  for (std::size_t at = text.find(open); at != std::string_view::npos; at = text.find(open, at + 1)) {
    const std::size_t start = at + open.size();
    const std::size_t end = text.find(close, start);
    FUZZ_CHECK(end != std::string_view::npos);
    FUZZ_CHECK(IsPlainNumber(text.substr(start, end - start)));
  }
}

inline void IgnoreXmlError(void*, const char*, ...) {}

// Well-formed XML, as libxml2 reads it without the network or entities.
inline void CheckXml(std::string_view text) {
  static const bool quiet = [] {
    xmlInitParser();
    xmlSetGenericErrorFunc(nullptr, IgnoreXmlError);
    return true;
  }();
  (void)quiet;
  FUZZ_CHECK(IsCleanText(text));
  xmlDocPtr document = xmlReadMemory(text.data(), static_cast<int>(text.size()), "export.xml", "UTF-8",
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  FUZZ_CHECK(document != nullptr);
  xmlFreeDoc(document);
}

// JSON as JSON-GLib reads it, its root an object.
inline void CheckJson(std::string_view text) {
  FUZZ_CHECK(IsCleanText(text));
  JsonParser* parser = json_parser_new();
  GError* error = nullptr;
  const gboolean parsed = json_parser_load_from_data(parser, text.data(), static_cast<gssize>(text.size()), &error);
  if (error != nullptr) g_error_free(error);
  FUZZ_CHECK(parsed);
  JsonNode* root = json_parser_get_root(parser);
  FUZZ_CHECK(root != nullptr && JSON_NODE_HOLDS_OBJECT(root));
  g_object_unref(parser);
}

// CSV of rows ending in CR LF, every row with `fields` fields; quoted fields
// may hold commas, doubled quotes and line ends. A card's text keeps its
// control characters (the CSV has every field as it stands); a byte a writer
// did not make still shows as text that is no UTF-8.
inline void CheckCsv(std::string_view text, int fields) {
  FUZZ_CHECK(IsUtf8(text));
  int field = 1;
  bool quoted = false, fieldStart = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        if (i + 1 < text.size() && text[i + 1] == '"') ++i;
        else quoted = false;
      }
      continue;
    }
    if (c == '"') {
      FUZZ_CHECK(fieldStart);
      quoted = true;
    } else if (c == ',') {
      ++field;
      fieldStart = true;
      continue;
    } else if (c == '\r') {
      FUZZ_CHECK(i + 1 < text.size() && text[i + 1] == '\n');
      FUZZ_CHECK(field == fields);
      field = 1;
      ++i;
      fieldStart = true;
      continue;
    } else {
      FUZZ_CHECK(c != '\n');
    }
    fieldStart = false;
  }
  FUZZ_CHECK(!quoted && field == 1);
}

}  // namespace export_checks
