#!/usr/bin/env python3
"""Reads a trip export back with a GIS tool other than the player, and prints
each sample it holds, in the file's order, as

    LATITUDE LONGITUDE UTC-TIME SPEED-KMH COURSE-DEGREES

one a line, with "-" for what the tool does not read.

Usage: read_back.py gpsbabel|ogrinfo gpx|kml|csv|geojson FILE

gpsbabel: its unicsv output (times in UTC). ogrinfo: GDAL's reading of the
file's point features (GPX with GPX_USE_EXTENSIONS, CSV with the signed lat and
lon columns as the geometry). A file the tool cannot read, or whose parts
disagree, ends the script with status 1 and the reason."""

import csv
import datetime
import io
import re
import subprocess
import sys


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def run(args):
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0 or "ERROR" in done.stderr:
        fail("%s cannot read the file: %s" % (" ".join(args), done.stderr.strip()))
    return done.stdout


def number(text):
    return float(text) if text not in (None, "") else None


def utc(text):
    """An ISO 8601 time with its offset ("2026-12-10T08:30:00+09:00", GDAL's
    "2026/12/10 08:30:00+09"), as UTC "2026-12-09T23:30:00Z"."""
    if not text:
        return None
    text = text.replace("/", "-").replace(" ", "T").replace("Z", "+00:00")
    text = re.sub(r"([+-]\d\d)$", r"\1:00", text)
    moment = datetime.datetime.fromisoformat(text)
    if moment.tzinfo is None:
        fail("the time %s has no time zone" % text)
    return moment.astimezone(datetime.timezone.utc).strftime("%Y-%m-%dT%H:%M:%SZ")


# Each sample: (latitude, longitude, utc time or None, km/h or None, degrees or None).


def gpsbabel(fmt, path):
    tracks = fmt in ("gpx",)
    input_format = {"gpx": "gpx", "kml": "kml", "csv": "unicsv,utc=0", "geojson": "geojson"}[fmt]
    out = run(["gpsbabel"] + (["-t"] if tracks else []) + ["-i", input_format, "-f", path, "-o", "unicsv,utc=0", "-F", "-"])
    samples = []
    for row in csv.DictReader(io.StringIO(out)):
        # KML's samples are its timed points; the track itself, read as a
        # point where it is a single fix, is not.
        if fmt == "kml" and not row.get("Date"):
            continue
        time = None
        if row.get("Date"):
            time = row["Date"].replace("/", "-") + "T" + row["Time"] + "Z"
        speed = number(row.get("Speed"))
        samples.append((float(row["Latitude"]), float(row["Longitude"]), time,
                        None if speed is None else speed * 3.6, number(row.get("Course"))))
    return samples


def ogr_features(args):
    """The features ogrinfo lists: each a dict of its fields and its geometry's WKT."""
    features = []
    for line in run(["ogrinfo", "-ro", "-q", "-al"] + args).splitlines():
        if line.startswith("OGRFeature("):
            features.append({})
        elif features and re.match(r"^  \w[^(=]* \(\w+\) = ", line):
            name, value = re.match(r"^  (\S+) \(\w+\) = ?(.*)$", line).groups()
            features[-1][name] = value
        elif features and re.match(r"^  [A-Z]+ ?\(", line):
            features[-1]["geometry"] = line.strip()
    return features


def point(feature):
    match = re.match(r"^POINT Z? ?\(([-\d.e]+) ([-\d.e]+)", feature.get("geometry", ""))
    return (float(match.group(2)), float(match.group(1))) if match else None


def ogrinfo(fmt, path):
    if fmt == "gpx":
        features = ogr_features(["-oo", "GPX_USE_EXTENSIONS=YES", path, "track_points"])
        fields = ("time", "zelvik_speed", "zelvik_course", 3.6)
    elif fmt == "kml":
        features = ogr_features([path])
        fields = ("timestamp", "speed_kmh", "course_deg", 1)
    elif fmt == "geojson":
        features = ogr_features([path])
        fields = ("time", "speed_kmh", "course_deg", 1)
    else:
        features = ogr_features(["-oo", "X_POSSIBLE_NAMES=lon", "-oo", "Y_POSSIBLE_NAMES=lat", "-oo",
                                 "KEEP_GEOM_COLUMNS=NO", "-where", "record = 'GPS' AND status = 'A'", path])
        fields = ("time", "speed_kmh", "course_deg", 1)
    time_field, speed_field, course_field, to_kmh = fields
    samples = []
    for feature in features:
        place = point(feature)
        # The samples are the timed points (the track of a single fix is an untimed one).
        if place is None or not feature.get(time_field) or feature[time_field] == "(null)":
            continue
        speed = number(feature.get(speed_field))
        samples.append(place + (utc(feature[time_field]), None if speed is None else speed * to_kmh,
                                number(feature.get(course_field))))
    return samples


def main():
    if len(sys.argv) != 4:
        fail(__doc__)
    peer, fmt, path = sys.argv[1:]
    samples = {"gpsbabel": gpsbabel, "ogrinfo": ogrinfo}[peer](fmt, path)
    show = lambda value, form: "-" if value is None else form % value
    for lat, lon, time, speed, course in samples:
        print("%.7f %.7f %s %s %s" % (lat, lon, time or "-", show(speed, "%.3f"), show(course, "%.6g")))


main()
