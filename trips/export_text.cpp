#include "trips/export_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/text_encoding.h"

namespace {

// Enough for any double in fixed notation with the decimals the exports use:
// 309 digits before the point, a sign, the point and the decimals.
constexpr std::size_t kNumberRoom = 400;
constexpr int kMostDecimals = 60;

// The shortest text that reads back as `value`; it always fits, but a failure
// still gives no bytes rather than what the buffer held.
std::string ShortestText(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return {};
  return std::string(text, end);
}

}  // namespace

std::string NumberText(double value) { return ShortestText(value); }

std::string NumberText(double value, int decimals) {
  if (!std::isfinite(value)) return ShortestText(value);
  decimals = std::clamp(decimals, 0, kMostDecimals);
  const double scale = std::pow(10.0, decimals);
  // Halves round away from zero; from 2^52 up a scaled double has no fraction
  // left to round, and scaling back would only add an error.
  const double rounded = std::fabs(value * scale) < 0x1p52 ? std::round(value * scale) / scale : value;
  char text[kNumberRoom];
  const auto [end, error] = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, decimals);
  if (error != std::errc()) return ShortestText(rounded);
  std::string number(text, end);
  if (number.find('.') != std::string::npos) {
    while (number.back() == '0') number.pop_back();
    if (number.back() == '.') number.pop_back();
  }
  return number == "-0" ? "0" : number;
}

std::string NumberText(const std::optional<double>& value) { return value ? NumberText(*value) : std::string(); }

std::string ValidUtf8(std::string_view text) { return platform::ToUtf8(platform::ToUtf16(text)); }

std::string XmlText(std::string_view text) {
  std::string out;
  for (char c : ValidUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
    }
  }
  return out;
}

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : ValidUtf8(text)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          out += escape;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

std::string CsvField(std::string_view text) {
  std::string field = ValidUtf8(text);
  if (!field.empty() && (field[0] == '=' || field[0] == '+' || field[0] == '-' || field[0] == '@' || field[0] == '\t'))
    field.insert(field.begin(), '\'');
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (char c : field) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}
