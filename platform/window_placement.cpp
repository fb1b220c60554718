#include "platform/window_placement.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

namespace platform {

namespace {

std::int64_t Area(Rect r) { return r.Empty() ? 0 : std::int64_t{r.width} * r.height; }

// Where a side of `length` may start so that it lies inside [start, start + areaLength).
int Within(int at, int length, int start, int areaLength) {
  if (length >= areaLength) return start;
  return std::clamp(at, start, start + areaLength - length);
}

// The starts worth trying along one axis: where the program asked, the area's
// two ends, and flush against either side of the owner and of each control.
std::vector<int> Starts(int wanted, int length, int areaStart, int areaLength, const std::vector<std::pair<int, int>>& spans) {
  std::vector<int> starts = {wanted, areaStart, areaStart + areaLength - length};
  for (auto [from, to] : spans) {
    starts.push_back(to);
    starts.push_back(from - length);
  }
  for (int& s : starts) s = Within(s, length, areaStart, areaLength);
  std::sort(starts.begin(), starts.end());
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  return starts;
}

}  // namespace

Rect KeepInside(Rect bounds, Rect area) {
  return {Within(bounds.x, bounds.width, area.x, area.width), Within(bounds.y, bounds.height, area.y, area.height),
          bounds.width, bounds.height};
}

Rect CentredOn(Rect over, Size size) {
  return {over.x + (over.width - size.width) / 2, over.y + (over.height - size.height) / 2, size.width, size.height};
}

Rect PlaceOnScreen(Rect wanted, const ScreenSurroundings& around) {
  const Rect area = around.workArea;
  if (area.Empty() || Intersect(wanted, area) == wanted) return wanted;
  std::vector<Rect> obstacles = around.ownerControls;
  if (around.owner) obstacles.push_back(*around.owner);
  std::vector<std::pair<int, int>> columns, rows;
  for (const Rect& o : obstacles) {
    columns.emplace_back(o.x, o.Right());
    rows.emplace_back(o.y, o.Bottom());
  }
  const std::vector<int> xs = Starts(wanted.x, wanted.width, area.x, area.width, columns);
  const std::vector<int> ys = Starts(wanted.y, wanted.height, area.y, area.height, rows);

  // Weighed by the controls it covers, then how much of the owner, then how far it moved.
  using Cost = std::tuple<int, std::int64_t, std::int64_t>;
  auto cost = [&](Rect r) {
    int controls = 0;
    for (const Rect& c : around.ownerControls)
      if (!Intersect(r, c).Empty()) ++controls;
    const std::int64_t covered = around.owner ? Area(Intersect(r, *around.owner)) : 0;
    const std::int64_t dx = r.x - wanted.x, dy = r.y - wanted.y;
    return Cost{controls, covered, dx * dx + dy * dy};
  };
  Rect best = KeepInside(wanted, area);
  Cost bestCost = cost(best);
  for (int x : xs)
    for (int y : ys) {
      const Rect r{x, y, wanted.width, wanted.height};
      if (const Cost c = cost(r); c < bestCost) {
        best = r;
        bestCost = c;
      }
    }
  return best;
}

}  // namespace platform
