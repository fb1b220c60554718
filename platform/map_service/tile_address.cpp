#include "platform/map_service/tile_address.h"

#include <charconv>

namespace map_service {
namespace {

// A run of ASCII digits, at most `maxDigits` of them; no sign, no spaces.
std::optional<std::int64_t> TakeNumber(std::string_view& text, std::size_t maxDigits) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  if (digits == 0 || digits > maxDigits) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(text.data(), text.data() + digits, value);
  text.remove_prefix(digits);
  return value;
}

bool TakeText(std::string_view& text, std::string_view expected) {
  if (!text.starts_with(expected)) return false;
  text.remove_prefix(expected.size());
  return true;
}

}  // namespace

bool IsValidTile(const TileAddress& tile) {
  if (tile.zoom < 0 || tile.zoom > kMaxZoom) return false;
  const std::int64_t side = std::int64_t{1} << tile.zoom;
  return tile.x >= 0 && tile.x < side && tile.y >= 0 && tile.y < side;
}

std::optional<TileAddress> ParseTileName(std::string_view name) {
  // Six digits are more than any coordinate up to the deepest zoom needs.
  const auto zoom = TakeNumber(name, 2);
  if (!zoom || !TakeText(name, "/")) return std::nullopt;
  const auto x = TakeNumber(name, 6);
  if (!x || !TakeText(name, "/")) return std::nullopt;
  const auto y = TakeNumber(name, 6);
  if (!y || name != ".png") return std::nullopt;
  const TileAddress tile{static_cast<int>(*zoom), *x, *y};
  if (!IsValidTile(tile)) return std::nullopt;
  return tile;
}

std::int64_t TmsRow(const TileAddress& tile) { return (std::int64_t{1} << tile.zoom) - 1 - tile.y; }

}  // namespace map_service
