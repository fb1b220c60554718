#pragma once

#include <optional>
#include <string_view>

// What a journey's page tells the player when the user picks a moment on its
// route, a mark or its timeline: the text {"journey": ID, "moment": SECONDS}.
//
// Read strictly: a JSON object of exactly these two members, in either order,
// each a whole number in plain digits (no sign, fraction, exponent or leading
// zero), with JSON's white space between tokens and nothing else; the id must
// be the journey shown and the moment one of its seconds (0 to duration - 1).
// Anything else is nothing.
std::optional<int> ParseJourneyMessage(std::string_view text, int journeyId, int duration);
