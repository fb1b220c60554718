/*
 * Simulates a demo drive and turns it into the text of a camera data file. A Drive fixes its
 * tunnel seconds and braking second when built and fills a table of distance covered by
 * integrating SpeedKmhAt over 0.05 s steps; SpeedKmhAt, CourseAt and DistanceAt then answer for
 * any time. PlanDrive steps through the drive to dead-reckon positions from a start near
 * kHomeLatitude and kHomeLongitude, giving one GPS record a second, without a fix in the tunnel,
 * and two G-sensor samples a second from speed changes, turning and seeded noise. DataFileText
 * writes both as CR LF lines.
 */
#include "tools/card/planned_drive.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <stdexcept>
#include <system_error>

namespace card {
namespace {

// 20 steps to a second.
constexpr double kStep = 0.05;          // seconds per integration step
constexpr double kGravity = 9.80665;    // m/s² per g
constexpr double kMetresPerDegree = 111320.0;
constexpr double kTopSpeedKmh = 100.0;
constexpr double kBrakingDropKmh = 60.0;
// Losing 60 km/h (16.7 m/s) in 1.5 s is 11.1 m/s², 1.13 g.
constexpr double kBrakingTime = 1.5;    // seconds: about 1.1 g
constexpr double kRecoveryTime = 12.0;  // seconds to win the lost speed back
// The course goes round twice over each moving clip.
constexpr double kTurnsPerClip = 2.0;   // every compass sector, even outside the tunnel

// 1.23456 gives 1.235; -0.0004 rounds to -0.0, which the added 0.0 turns into 0.
double Round3(double v) { return std::round(v * 1000.0) / 1000.0 + 0.0; }  // + 0.0: never "-0.000"

// Throws rather than write a value cut to 32 characters.
std::string Fixed(double v, int decimals) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals);
  if (result.ec != std::errc()) throw std::range_error("a planned value does not fit a data field");
  return std::string(text, result.ptr);
}

std::string TwoDigits(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", v);
  return text;
}

// 60% of the clip: 36 s into a 60 s clip.
double BrakingStart(int seconds) { return 0.6 * seconds; }

}  // namespace

Drive::Drive(ClipKind kind, int clipIndex, int seconds)
    : kind_(kind), clipIndex_(clipIndex), seconds_(std::max(1, seconds)) {
  if (!Parked()) {
    // A moving 60 s clip loses its fix from second 21 up to 27 (a tenth of the clip, at least one
    // second); 5 s gives second 2 only.
    tunnelStart_ = static_cast<int>(std::lround(0.35 * seconds_));
    tunnelEnd_ = std::min(seconds_, tunnelStart_ + std::max(1, seconds_ / 10));
  }
  if (kind_ == ClipKind::GSensorEvent) brakingSecond_ = static_cast<int>(BrakingStart(seconds_));

  // One step beyond ceil(seconds / kStep) so the table reaches past the clip's end; distance_[0]
  // stays 0 and entry i holds metres at i × kStep, each step taken at its midpoint speed.
  const int steps = static_cast<int>(std::ceil(seconds_ / kStep)) + 1;
  distance_.resize(steps + 1);
  for (int i = 1; i <= steps; ++i) {
    const double t = (i - 0.5) * kStep;
    distance_[i] = distance_[i - 1] + SpeedKmhAt(t) / 3.6 * kStep;
  }
}

double Drive::SpeedKmhAt(double t) const {
  // Zero at and outside the clip's ends and for a parked car, so a drive starts and ends at rest.
  if (Parked() || t <= 0 || t >= seconds_) return 0.0;
  // The envelope rises from 0 to 1 at mid-clip and back, giving a 100 km/h peak; the ±4 km/h
  // wobble fades with it, its phase shifted by clip index so clips differ.
  const double envelope = std::sin(std::numbers::pi * t / seconds_);
  double v = kTopSpeedKmh * envelope + 4.0 * std::sin(1.3 * t + clipIndex_) * envelope;
  if (kind_ == ClipKind::GSensorEvent) {
    const double since = t - BrakingStart(seconds_);
    if (since > 0) {
      // Speed falls by up to 60 km/h over 1.5 s, then the loss shrinks linearly over 12 s: 30 km/h
      // down 7.5 s after braking starts, none after 13.5 s.
      v -= since < kBrakingTime ? kBrakingDropKmh * since / kBrakingTime
                                : kBrakingDropKmh * std::max(0.0, 1.0 - (since - kBrakingTime) / kRecoveryTime);
    }
  }
  // Kept between 0 and 105 km/h.
  return std::clamp(v, 0.0, kTopSpeedKmh + 5.0);
}

double Drive::CourseAt(double t) const {
  // Clips start heading 10°, 55°, 100° and so on by clip index mod 8; a parked car never turns.
  const double start = 45.0 * (clipIndex_ % 8) + 10.0;
  if (Parked()) return start;
  return start + 360.0 * kTurnsPerClip * t / seconds_;
}

double Drive::DistanceAt(double t) const {
  // Interpolates between table entries: t = 0.125 gives `at` 2.5, halfway from distance_[2] to
  // distance_[3]. Negative t gives 0 and t past the table its last entry.
  const double at = std::clamp(t / kStep, 0.0, static_cast<double>(distance_.size() - 1));
  const auto i = static_cast<std::size_t>(at);
  if (i + 1 >= distance_.size()) return distance_.back();
  return distance_[i] + (distance_[i + 1] - distance_[i]) * (at - static_cast<double>(i));
}

PlannedDrive PlanDrive(const Drive& drive) {
  const int seconds = drive.Seconds();
  PlannedDrive plan;
  // Each clip index starts at its own spot: clip 6 adds 0.004 × 1 to latitude and 0.003 × 6 to
  // longitude.
  double latitude = kHomeLatitude + 0.004 * (drive.ClipIndex() % 5);
  double longitude = kHomeLongitude + 0.003 * (drive.ClipIndex() % 7);
  // lround turns 1 / 0.05 into exactly 20 even if the division falls a hair short.
  const int stepsPerSecond = static_cast<int>(std::lround(1.0 / kStep));

  for (int second = 0; second < seconds; ++second) {
    PlannedGps gps;
    if (second >= drive.TunnelStart() && second < drive.TunnelEnd()) {
      gps.status = 'V';
    } else {
      gps.latitudeText = Fixed(latitude, 6);
      gps.longitudeText = Fixed(longitude, 6);
      // The record holds the position and speed at the start of the second, before that second's
      // steps move the car.
      gps.speedKmh = static_cast<int>(std::lround(drive.SpeedKmhAt(second)));
      // lround then % 360 wraps the heading: 730.2 gives 10 and 359.6 gives 0.
      gps.courseDegrees = static_cast<int>(std::lround(drive.CourseAt(second))) % 360;
    }
    plan.gps.push_back(gps);

    // North moves by the cosine of the course and east by its sine; east is divided by
    // cos(latitude) because a degree of longitude shrinks away from the equator. Steps run in the
    // tunnel too, so the fix returns further along the road.
    for (int step = 0; step < stepsPerSecond; ++step) {
      const double t = second + (step + 0.5) * kStep;
      const double metres = drive.SpeedKmhAt(t) / 3.6 * kStep;
      const double course = drive.CourseAt(t) * std::numbers::pi / 180.0;
      latitude += metres * std::cos(course) / kMetresPerDegree;
      longitude += metres * std::sin(course) / (kMetresPerDegree * std::cos(latitude * std::numbers::pi / 180.0));
    }
  }

  // Accelerations from the motion, plus road noise that grows with speed.
  std::minstd_rand noise(1000u + static_cast<unsigned>(drive.ClipIndex()));
  const auto jitter = [&noise](double amplitude) {
    // Gives a value from −amplitude to +amplitude in steps of a thousandth of it.
    return (static_cast<int>(noise() % 2001) - 1000) / 1000.0 * amplitude;
  };
  const double turnRate = 2.0 * std::numbers::pi * kTurnsPerClip / seconds;  // rad/s
  // Samples at t = 0.25, 0.75, 1.25 … s, two to each second.
  for (int half = 0; half < 2 * seconds; ++half) {
    const double t = half * 0.5 + 0.25;
    const double v = drive.SpeedKmhAt(t) / 3.6;
    // Central difference over half a second, in m/s².
    const double dv = (drive.SpeedKmhAt(t + 0.25) - drive.SpeedKmhAt(t - 0.25)) / 3.6 / 0.5;
    // Noise grows from 0.02 g at rest to 0.05 g at 100 km/h.
    const double rough = 0.02 + 0.03 * v / (kTopSpeedKmh / 3.6);
    PlannedGSensor g;
    // Sideways pull v × ω / g: at 27.8 m/s in a 60 s clip, ω is 0.209 rad/s, giving 0.59 g.
    g.x = (drive.Parked() ? 0.0 : v * turnRate / kGravity) + jitter(rough);
    g.y = dv / kGravity + jitter(rough);
    // Gravity holds the vertical axis near 1 g.
    g.z = 1.0 + jitter(rough);
    // For a 120 s parking clip the bump falls on sample 160, at 80.25 s, two thirds of the way
    // through.
    if (drive.Parked() && half == (4 * seconds) / 3) {  // someone bumps the parked car
      g.x += 0.45;
      g.y -= 0.3;
    }
    plan.gsensor.push_back({Round3(g.x), Round3(g.y), Round3(g.z)});
  }
  return plan;
}

std::string DataFileText(const PlannedDrive& drive, int startOfDay) {
  // Day, month, two-digit year: DDMMYY.
  const std::string date = TwoDigits(kDriveDay) + TwoDigits(kDriveMonth) + TwoDigits(kDriveYear % 100);
  std::string text = "DeviceInfo,ZELVIK-DC1,FW 1.02\r\n";
  for (std::size_t second = 0; second < drive.gps.size(); ++second) {
    // The clock wraps at midnight: a start of 86399 puts second 1 at 000000.
    const int clock = (startOfDay + static_cast<int>(second)) % 86400;
    const std::string time = TwoDigits(clock / 3600) + TwoDigits(clock / 60 % 60) + TwoDigits(clock % 60);
    const PlannedGps& gps = drive.gps[second];
    if (gps.status == 'V') {
      // A line without a fix keeps every comma, leaving the fields empty.
      text += "GPS," + time + "," + date + ",V,,,,,,\r\n";
    } else {
      text += "GPS," + time + "," + date + "," + gps.status + "," + gps.latitudeText + ",N," + gps.longitudeText +
              ",E," + std::to_string(gps.speedKmh) + "," + std::to_string(gps.courseDegrees) + "\r\n";
    }
    // Writes samples 2s and 2s + 1 of this second, numbered 0 and 1 in the line, stopping if the
    // sample list runs out first.
    for (std::size_t half = 2 * second; half < 2 * second + 2 && half < drive.gsensor.size(); ++half) {
      const PlannedGSensor& g = drive.gsensor[half];
      text += "GsensorData," + time + "," + std::to_string(half % 2) + "," + Fixed(g.x, 3) + "," + Fixed(g.y, 3) +
              "," + Fixed(g.z, 3) + "\r\n";
    }
  }
  return text;
}

}  // namespace card
