#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One command's options, read by GLib's option parser: long options with an
// optional one-letter form, "--name=value" or "--name value", the rest of the
// words left in order. GLib's own help options are off; a command offers
// --help itself and prints Help().
class CommandLineParser {
 public:
  // The usage line reads "zelvik-player COMMAND [OPTION…] PARAMETERS" (no
  // command for the player's own options); `summary` comes before the options
  // in the help, `description` after them.
  CommandLineParser(std::string command, std::string parameters, std::string summary, std::string description = {});
  ~CommandLineParser();
  CommandLineParser(const CommandLineParser&) = delete;
  CommandLineParser& operator=(const CommandLineParser&) = delete;

  void AddFlag(std::string_view name, char letter, std::string_view help, bool& target);
  // A value kept as the bytes given: file names need not be UTF-8.
  void AddText(std::string_view name, char letter, std::string_view help, std::string_view valueName,
               std::string& target);
  // A plain decimal number with an optional fraction ("12", "12.5", "-3") from
  // `low` to `high`; stays empty when the option is not given. Anything else
  // (an exponent, hexadecimal, "inf", "nan", a number out of range) is a wrong
  // command line.
  void AddNumber(std::string_view name, char letter, std::string_view help, std::string_view valueName, double low,
                 double high, std::optional<double>& target);

  // Reads the options out of `words` (what follows the program's name, or the
  // command's) into their targets and gives back the other words in order, a
  // "--" that ends the options taken out. An
  // unknown option, a missing value or a value of the wrong kind gives nothing,
  // and `error` says which in one line.
  std::optional<std::vector<std::string>> Parse(const std::vector<std::string>& words, std::string& error);

  // The usage line, the summary, the options and the description. Names the
  // program in GLib as the usage line does.
  std::string Help() const;

 private:
  struct Entries;
  std::unique_ptr<Entries> entries_;
};

}  // namespace platform
