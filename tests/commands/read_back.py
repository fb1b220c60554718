#!/usr/bin/env python3
"""Reads a trip export back with tools other than the player's, and prints
each sample it holds as "LATITUDE LONGITUDE UTC-TIME SPEED-KMH", one a line.

GPX and KML: positions and times as gpsbabel reads them; speeds, which gpsbabel
does not read from GPX 1.1 extensions or KML extended data, with Python's XML
parser. GeoJSON: Python's JSON parser. A file the peers cannot read, or whose
parts disagree, ends the script with status 1 and the reason."""

import csv
import datetime
import io
import json
import subprocess
import sys
import xml.etree.ElementTree as ET


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def gpsbabel(fmt, path, tracks):
    args = ["gpsbabel"] + (["-t"] if tracks else []) + ["-i", fmt, "-f", path, "-o", "unicsv,utc=0", "-F", "-"]
    run = subprocess.run(args, capture_output=True, text=True)
    if run.returncode != 0:
        fail("gpsbabel cannot read %s: %s" % (path, run.stderr.strip()))
    rows = []
    for row in csv.DictReader(io.StringIO(run.stdout)):
        time = ""
        if row.get("Date"):
            time = row["Date"].replace("/", "-") + "T" + row["Time"] + "Z"
        rows.append((float(row["Latitude"]), float(row["Longitude"]), time))
    return rows


def local(tag):
    return tag.rsplit("}", 1)[-1]


def gpx(path):
    points = gpsbabel("gpx", path, True)
    speeds = []
    for element in ET.parse(path).iter():
        if local(element.tag) == "trkpt":
            speed = [e.text for e in element.iter() if local(e.tag) == "speed"]
            speeds.append(float(speed[0]) * 3.6 if speed else None)
    return points, speeds


def kml(path):
    samples = gpsbabel("kml", path, False)
    line = gpsbabel("kml", path, True)
    if [(lat, lon) for lat, lon, _ in line] != [(lat, lon) for lat, lon, _ in samples]:
        fail("the track's line and its samples lie in different places")
    speeds = []
    for placemark in ET.parse(path).iter():
        if local(placemark.tag) != "Placemark" or not any(local(e.tag) == "Point" for e in placemark.iter()):
            continue
        speed = [d.findtext("{*}value") for d in placemark.iter() if local(d.tag) == "Data" and d.get("name") == "speed_kmh"]
        speeds.append(float(speed[0]) if speed and speed[0] else None)
    return samples, speeds


def geojson(path):
    with open(path, encoding="utf-8") as f:
        document = json.load(f)
    if document.get("type") != "FeatureCollection":
        fail("no FeatureCollection")
    points, speeds = [], []
    for feature in document["features"]:
        if feature["geometry"]["type"] != "Point":
            continue
        lon, lat = feature["geometry"]["coordinates"]
        time = datetime.datetime.fromisoformat(feature["properties"]["time"]).astimezone(datetime.timezone.utc)
        points.append((lat, lon, time.strftime("%Y-%m-%dT%H:%M:%SZ")))
        speeds.append(feature["properties"].get("speed_kmh"))
    return points, speeds


def main():
    fmt, path = sys.argv[1], sys.argv[2]
    points, speeds = {"gpx": gpx, "kml": kml, "geojson": geojson}[fmt](path)
    if len(points) != len(speeds):
        fail("%d positions but %d speeds" % (len(points), len(speeds)))
    for (lat, lon, time), speed in zip(points, speeds):
        print("%.6f %.6f %s %s" % (lat, lon, time or "-", "-" if speed is None else "%.3f" % speed))


main()
