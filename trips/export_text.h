#pragma once

#include <optional>
#include <string>
#include <string_view>

// Texts of the export files: numbers written the same way everywhere, and what
// came from a card (names, fields) made safe for each format. A card's bytes
// need not be UTF-8: what is not becomes U+FFFD.

// Numbers are written whole for any double, with no byte beyond what was
// formatted; a value that is no finite number gives "inf", "-inf" or "nan",
// which the readers keep out of every export.

// The shortest text that reads back as the same double ("37.392049", "45", "-0.5").
std::string NumberText(double value);
// Rounded to `decimals` places (0 to 60), without trailing zeros ("12.5",
// "13.889"); every digit of a large value ("1" and 300 zeros for 1e300).
std::string NumberText(double value, int decimals);
// Empty for nothing.
std::string NumberText(const std::optional<double>& value);

// UTF-8 as it stands; every malformed byte becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

// XML character data and attribute values: & < > " ' escaped, characters XML
// does not allow (controls other than tab, line feed and carriage return) left out.
std::string XmlText(std::string_view text);

// A JSON string with its quotes.
std::string JsonString(std::string_view text);

// One CSV field: quoted when it holds a comma, a quote or a line end; a text
// beginning with = + - @ or a tab, which a spreadsheet would run as a formula,
// gets a leading apostrophe.
std::string CsvField(std::string_view text);
