// zelvik-player export PATH --format FORMAT [-o FILE]

#include <optional>
#include <ostream>

#include "app/command_line.h"
#include "device/card_time_zone.h"
#include "platform/command_line.h"
#include "platform/whole_file.h"
#include "trips/export_format.h"
#include "trips/trip.h"

// Reads a trip from a clip, data file or folder, stamps it with the card's UTC offset, renders it
// as text in the chosen format, and writes it to -o's file or standard output. A read failure or
// write failure gives 1, command-line faults give 2, and success gives 0.
int RunExportCommand(const std::vector<std::string>& words, std::ostream& out, std::ostream& err) {
  std::string formatName, output;
  platform::CommandLineParser parser(
      "export", "PATH", "Writes the track of a clip, or of all clips of a folder joined in time order.",
      "PATH is a clip (its data file beside it), a data file, or a folder of clips.\n"
      "Times are the clips' start times from their names plus the second; they carry\n"
      "the time zone of the card's config.sys, or none when the card has none.\n"
      "Positions without a fix are left out of GPX, KML and GeoJSON and kept in CSV.");
  parser.AddText("format", 'f', "gpx, kml, csv or geojson (else the output file's extension)", "FORMAT", formatName);
  parser.AddText("output", 'o', "The file to write (else standard output)", "FILE", output);
  std::vector<std::string> rest;
  if (const std::optional<int> done = ReadCommandWords(parser, "export", words, rest, out, err)) return *done;
  if (rest.size() != 1) return CommandLineError(err, "export", "give one clip, data file or folder");
  // An explicit --format wins; without one the format comes from the output file's extension. For
  // example, "-o trip.kml" alone picks its format from "trip.kml", while "--format xml" fails with
  // "no format xml; gpx, kml, csv or geojson".
  std::optional<TripFormat> format = formatName.empty() ? TripFormatOfFile(output) : TripFormatNamed(formatName);
  if (!format)
    return CommandLineError(err, "export", formatName.empty() ? "say --format gpx, kml, csv or geojson"
                                                              : "no format " + formatName + "; gpx, kml, csv or geojson");

  ReadProblems problems;
  std::string error;
  std::optional<Trip> trip = ReadTrip(rest.front(), problems, error);
  // Problems met while reading are printed whether or not a trip came out, so a readable trip can
  // still carry warnings.
  for (const std::string& message : problems.Messages()) CommandMessage(err, "export", message);
  if (!trip) {
    CommandMessage(err, "export", error);
    return 1;
  }
  trip->utcOffsetMinutes = UtcOffsetOfCardHolding(rest.front());
  // A card without a time zone is only reported; the export goes on with local times.
  if (!trip->utcOffsetMinutes)
    CommandMessage(err, "export", "no config.sys on the card tells the camera's time zone; times are its local time");

  const std::string text = TripText(*trip, *format);
  if (output.empty()) {
    out << text;
    // Flushed before the stream is tested, so a failure on buffered output is caught here and not
    // lost at exit.
    out.flush();
    if (!out) {
      CommandMessage(err, "export", "cannot write to standard output");
      return 1;
    }
    return 0;
  }
  if (const std::string failed = platform::WriteWholeFile(output, text); !failed.empty()) {
    CommandMessage(err, "export", "cannot write " + output + ": " + failed);
    return 1;
  }
  return 0;
}
