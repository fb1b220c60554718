#include "platform/command_line.h"

#include <glib.h>

#include <cmath>
#include <deque>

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
  gboolean flag = FALSE;
  gchar* path = nullptr;
  gdouble number = NAN;
};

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
        case Kind::Number: e.arg = G_OPTION_ARG_DOUBLE; e.arg_data = &entry.number; break;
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
                                  std::string_view valueName, std::optional<double>& target) {
  entries_->list.push_back(
      {Kind::Number, std::string(name), letter, std::string(help), std::string(valueName), &target});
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
  if (parsed) {
    entries_->CopyToTargets();
    rest.emplace();
    for (gchar** word = entries_->remaining; word != nullptr && *word != nullptr; ++word) rest->push_back(*word);
  } else {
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
