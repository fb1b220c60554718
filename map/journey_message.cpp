/*
 * Reads a page's message with a small hand-written scanner rather than a JSON library. Reader
 * walks the text once and skips white space before each token. ParseJourneyMessage asks it in turn
 * for the opening brace, two named whole numbers and the closing brace, and gives up at the first
 * token that does not fit.
 */
#include "map/journey_message.h"

namespace {

constexpr std::size_t kMaxDigits = 9;  // what an int holds whole

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  void SkipSpace() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\n' || text_[at_] == '\r'))
      ++at_;
  }
  bool Take(char c) {
    SkipSpace();
    if (at_ >= text_.size() || text_[at_] != c) return false;
    ++at_;
    return true;
  }
  // A member's name: only the two the message has, written plainly.
  std::optional<std::string_view> Name() {
    if (!Take('"')) return std::nullopt;
    const std::size_t end = text_.find('"', at_);
    if (end == std::string_view::npos) return std::nullopt;
    const std::string_view name = text_.substr(at_, end - at_);
    at_ = end + 1;
    return name;
  }
  std::optional<int> Whole() {
    SkipSpace();
    const std::size_t begin = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    const std::size_t digits = at_ - begin;
    // Rejects an empty run, more than nine digits and a leading zero: "0" passes and "07" does
    // not, so the sum below stays within an int.
    if (digits == 0 || digits > kMaxDigits || (digits > 1 && text_[begin] == '0')) return std::nullopt;
    int value = 0;
    for (std::size_t i = begin; i < at_; ++i) value = value * 10 + (text_[i] - '0');
    return value;
  }
  bool AtEnd() {
    SkipSpace();
    return at_ == text_.size();
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

std::optional<int> ParseJourneyMessage(std::string_view text, int journeyId, int duration) {
  Reader reader(text);
  if (!reader.Take('{')) return std::nullopt;
  std::optional<int> journey, moment;
  for (int member = 0; member < 2; ++member) {
    if (member == 1 && !reader.Take(',')) return std::nullopt;
    const std::optional<std::string_view> name = reader.Name();
    if (!name || !reader.Take(':')) return std::nullopt;
    // An unknown name falls back to the journey slot only so the reference can bind; the next line
    // rejects it. A name seen twice finds its slot already filled and is rejected the same way.
    std::optional<int>& slot = *name == "journey" ? journey : *name == "moment" ? moment : journey;
    if ((*name != "journey" && *name != "moment") || slot) return std::nullopt;
    slot = reader.Whole();
    if (!slot) return std::nullopt;
  }
  if (!reader.Take('}') || !reader.AtEnd()) return std::nullopt;
  if (*journey != journeyId || *moment >= duration) return std::nullopt;
  return moment;
}
