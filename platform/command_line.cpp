#include "platform/command_line.h"

#include <glib.h>

#include <charconv>
#include <cmath>
#include <deque>
#include <system_error>

#include "platform/program_identity.h"

namespace platform {

namespace {

enum class Kind { Flag, Text, Number };

// One option: the texts GLib points at, the slot it parses into and the target
// the slot is copied to after a successful parse.
struct Entry {
  Kind kind;
  std::string name;
  char letter;
  std::string help;
  std::string valueName;
  void* target;
  double low = 0;  // a number's range, both ends included
  double high = 0;
  gboolean flag = FALSE;
  gchar* path = nullptr;  // a text's bytes, and a number's before it is read
  double number = NAN;
};

// A plain decimal number: an optional sign, digits, and an optional fraction
// after a point. No exponent, no hexadecimal, no words such as "inf".
std::optional<double> DecimalNumber(std::string_view text) {
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    const bool negative = text.front() == '-';
    const std::optional<double> magnitude = DecimalNumber(text.substr(1));
    if (!magnitude || text.size() < 2 || text[1] == '+' || text[1] == '-') return std::nullopt;
    return negative ? -*magnitude : *magnitude;
  }
  bool digits = false, point = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string BoundText(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string();
}

// The text a user gave, quoted, when it can stand in a message as it is.
std::string Quoted(std::string_view text) {
  if (text.empty() || text.size() > 40) return {};
  for (char c : text)
    if (c < 0x20 || c > 0x7E) return {};
  return ", not \u201C" + std::string(text) + "\u201D";
}

struct ContextDeleter {
  void operator()(GOptionContext* context) const { g_option_context_free(context); }
};
using UniqueContext = std::unique_ptr<GOptionContext, ContextDeleter>;

}  // namespace

struct CommandLineParser::Entries {
  std::string command;
  std::string parameters;
  std::string summary;
  std::string description;
  std::deque<Entry> list;  // a deque keeps the slots where GLib was told they are
  gchar** remaining = nullptr;  // the words that are no options, "--" taken out

  UniqueContext MakeContext() {
    UniqueContext context(g_option_context_new(parameters.c_str()));
    g_option_context_set_help_enabled(context.get(), FALSE);
    if (!summary.empty()) g_option_context_set_summary(context.get(), summary.c_str());
    if (!description.empty()) g_option_context_set_description(context.get(), description.c_str());
    std::vector<GOptionEntry> glibEntries;
    for (Entry& entry : list) {
      GOptionEntry e{};
      e.long_name = entry.name.c_str();
      e.short_name = entry.letter;
      e.description = entry.help.c_str();
      e.arg_description = entry.valueName.empty() ? nullptr : entry.valueName.c_str();
      switch (entry.kind) {
        case Kind::Flag: e.arg = G_OPTION_ARG_NONE; e.arg_data = &entry.flag; break;
        case Kind::Text: e.arg = G_OPTION_ARG_FILENAME; e.arg_data = &entry.path; break;
        case Kind::Number: e.arg = G_OPTION_ARG_FILENAME; e.arg_data = &entry.path; break;
      }
      glibEntries.push_back(e);
    }
    GOptionEntry rest{};
    rest.long_name = G_OPTION_REMAINING;
    rest.arg = G_OPTION_ARG_FILENAME_ARRAY;
    rest.arg_data = &remaining;
    glibEntries.push_back(rest);
    glibEntries.push_back(GOptionEntry{});
    g_option_context_add_main_entries(context.get(), glibEntries.data(), nullptr);
    return context;
  }

  void ResetSlots() {
    g_clear_pointer(&remaining, g_strfreev);
    for (Entry& entry : list) {
      entry.flag = FALSE;
      g_clear_pointer(&entry.path, g_free);
      entry.number = NAN;
    }
  }

  // Reads every number given; false, with the reason in `error`, for the first
  // that is no plain decimal number within its range.
  bool ReadNumbers(std::string& error) {
    for (Entry& entry : list) {
      if (entry.kind != Kind::Number || entry.path == nullptr) continue;
      const std::optional<double> value = DecimalNumber(entry.path);
      if (!value || *value < entry.low || *value > entry.high) {
        error = "--" + entry.name + " takes a decimal number from " + BoundText(entry.low) + " to " +
                BoundText(entry.high) + Quoted(entry.path);
        return false;
      }
      entry.number = *value;
    }
    return true;
  }

  void CopyToTargets() {
    for (Entry& entry : list) {
      switch (entry.kind) {
        case Kind::Flag:
          if (entry.flag) *static_cast<bool*>(entry.target) = true;
          break;
        case Kind::Text:
          if (entry.path != nullptr) *static_cast<std::string*>(entry.target) = entry.path;
          break;
        case Kind::Number:
          if (!std::isnan(entry.number)) *static_cast<std::optional<double>*>(entry.target) = entry.number;
          break;
      }
    }
  }

  ~Entries() { ResetSlots(); }
};

CommandLineParser::CommandLineParser(std::string command, std::string parameters, std::string summary,
                                     std::string description)
    : entries_(std::make_unique<Entries>()) {
  entries_->command = std::move(command);
  entries_->parameters = std::move(parameters);
  entries_->summary = std::move(summary);
  entries_->description = std::move(description);
}

CommandLineParser::~CommandLineParser() = default;

void CommandLineParser::AddFlag(std::string_view name, char letter, std::string_view help, bool& target) {
  entries_->list.push_back({Kind::Flag, std::string(name), letter, std::string(help), {}, &target});
}

void CommandLineParser::AddText(std::string_view name, char letter, std::string_view help,
                                std::string_view valueName, std::string& target) {
  entries_->list.push_back({Kind::Text, std::string(name), letter, std::string(help), std::string(valueName), &target});
}

void CommandLineParser::AddNumber(std::string_view name, char letter, std::string_view help,
                                  std::string_view valueName, double low, double high,
                                  std::optional<double>& target) {
  entries_->list.push_back(
      {Kind::Number, std::string(name), letter, std::string(help), std::string(valueName), &target, low, high});
}

std::optional<std::vector<std::string>> CommandLineParser::Parse(const std::vector<std::string>& words,
                                                                 std::string& error) {
  UniqueContext context = entries_->MakeContext();
  entries_->ResetSlots();
  // GLib reads a vector of its own, whose first word is the program's name.
  gchar** argv = g_new0(gchar*, words.size() + 2);
  argv[0] = g_strdup(ProgramName());
  for (std::size_t i = 0; i < words.size(); ++i) argv[i + 1] = g_strdup(words[i].c_str());

  GError* failure = nullptr;
  const bool parsed = g_option_context_parse_strv(context.get(), &argv, &failure);
  std::optional<std::vector<std::string>> rest;
  if (parsed && entries_->ReadNumbers(error)) {
    entries_->CopyToTargets();
    rest.emplace();
    for (gchar** word = entries_->remaining; word != nullptr && *word != nullptr; ++word) rest->push_back(*word);
  } else if (!parsed) {
    error = failure != nullptr ? failure->message : "the options cannot be read";
    g_clear_error(&failure);
  }
  entries_->ResetSlots();
  g_strfreev(argv);
  return rest;
}

std::string CommandLineParser::Help() const {
  // The usage line begins with the program's name: here with the command's.
  const std::string name = std::string(ProgramName()) + (entries_->command.empty() ? "" : " " + entries_->command);
  g_set_prgname(name.c_str());
  UniqueContext context = entries_->MakeContext();
  gchar* help = g_option_context_get_help(context.get(), TRUE, nullptr);
  std::string text = help;
  g_free(help);
  return text;
}

}  // namespace platform
