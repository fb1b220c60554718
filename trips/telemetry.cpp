#include "trips/telemetry.h"

#include <cmath>

namespace {

// The sign a hemisphere gives a number of degrees, or 0 when it is no
// hemisphere of that axis.
int HemisphereSign(const std::string& hemisphere, char positive, char negative) {
  if (hemisphere.empty()) return 1;
  if (hemisphere.size() != 1) return 0;
  if (hemisphere[0] == positive) return 1;
  if (hemisphere[0] == negative) return -1;
  return 0;
}

// Degrees of one axis with their hemisphere: a letter turns the written value
// to its side, whatever sign it was written with.
std::optional<double> Signed(std::optional<double> degrees, const std::string& hemisphere, char positive,
                             char negative, double limit) {
  const int sign = HemisphereSign(hemisphere, positive, negative);
  if (!degrees || sign == 0 || !std::isfinite(*degrees) || std::fabs(*degrees) > limit) return std::nullopt;
  return hemisphere.empty() ? *degrees : sign * std::fabs(*degrees);
}

}  // namespace

const std::string& UnreadText(const std::vector<UnreadField>& unread, int field) {
  static const std::string kNone;
  for (const UnreadField& f : unread)
    if (f.field == field) return f.text;
  return kNone;
}

std::optional<GeoPosition> TrackPosition(const GpsLine& line) {
  if (line.status != 'A') return std::nullopt;
  return SignedPosition(line);
}

std::optional<GeoPosition> SignedPosition(const GpsLine& line) {
  const std::optional<double> latitude = Signed(line.latitude, line.latitudeHemisphere, 'N', 'S', kMostLatitude);
  const std::optional<double> longitude = Signed(line.longitude, line.longitudeHemisphere, 'E', 'W', kMostLongitude);
  if (!latitude || !longitude) return std::nullopt;
  return GeoPosition{*latitude, *longitude};
}
