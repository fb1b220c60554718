#pragma once

#include <string>

#include "trips/trip.h"

// The trip as CSV (RFC 4180, UTF-8, CR LF): every GPS and G-sensor line of its
// clips in their order, with every field, positions without a fix included. The
// columns:
//   record      GPS or GsensorData
//   clip        the clip's file name
//   second      the line's time in the clip in seconds (12.5 for the second
//               G-sensor line of second 12)
//   time        its time on the camera's clock (ISO 8601; empty without one)
//   camera_time, camera_date   fields 1 and 2 of a GPS line (camera_time of a G-sensor line too)
//   status, latitude, ns, longitude, ew, speed_kmh, course_deg   GPS fields 3 to 9
//   sample, x_g, y_g, z_g      G-sensor fields 2 to 5
//   lat, lon    a GPS line's position in signed decimal degrees (south and
//               west negative), for GIS tools; empty where it is no place
// Numbers are written as read; a number field that holds no number its field
// can hold keeps its text, as any text field does.
std::string CsvText(const Trip& trip);
