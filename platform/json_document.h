#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A JSON value read by JSON-GLib.
struct JsonValue {
  enum class Kind { Null, Boolean, Number, Text, Array, Object };
  Kind kind = Kind::Null;
  bool boolean = false;
  double number = 0;
  std::string text;
  std::vector<JsonValue> items;              // of an array
  std::map<std::string, JsonValue> members;  // of an object; of a repeated name, the last

  // The member `name` of an object, or nothing.
  const JsonValue* Member(std::string_view name) const;
};

// The value of a JSON text; nothing, with the reason in `error`, for a text
// that is no JSON or nests arrays and objects deeper than `maxDepth`.
std::optional<JsonValue> ParseJson(std::string_view text, std::string& error, int maxDepth = 32);

}  // namespace platform
