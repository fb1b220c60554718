/*
 * An edit control whose Box child window holds the text, the limit and the colour. Type only
 * appends or removes at the end of the text. ShownText masks the text for password style.
 * Utf8Characters splits the text into characters, so backspace, the limit and the asterisks all
 * count characters rather than bytes.
 */
#include "platform/headless/headless_edit.h"

#include "platform/raster/draw.h"

namespace platform::headless {

namespace {
constexpr raster::Font kEditFont{"DejaVu Sans", 9};
constexpr int kTextInset = 4;

// Halves each channel, so a disabled edit paints darker.
Colour Dimmed(Colour c) { return Rgb(RedOf(c) / 2, GreenOf(c) / 2, BlueOf(c) / 2); }
}  // namespace

std::vector<std::string> Utf8Characters(std::string_view text) {
  std::vector<std::string> characters;
  for (char c : text) {
    // Bytes of the form 10xxxxxx join the previous character; e.g. 0xC3 0xA9 become one string. A
    // leading continuation byte starts a character of its own.
    bool continuation = (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    if (continuation && !characters.empty()) {
      characters.back() += c;
    } else {
      characters.emplace_back(1, c);
    }
  }
  return characters;
}

HeadlessEdit::HeadlessEdit(Window& parent, Rect bounds, int controlId, EditStyle style) : style_(style) {
  box_.CreateChild(parent, bounds, controlId, true);
}

HeadlessEdit::~HeadlessEdit() {
  box_.Destroy();
  if (onGone_) onGone_();
}

void HeadlessEdit::SetText(const std::string& utf8) {
  box_.text = utf8;
  box_.Invalidate(true);
}

void HeadlessEdit::SetTextColour(Colour colour) {
  box_.colour = colour;
  box_.Invalidate(true);
}

void HeadlessEdit::Type(std::string_view character) {
  std::vector<std::string> characters = Utf8Characters(box_.text);
  if (character == "\b") {
    if (characters.empty()) return;
    // Removes every byte of the last character.
    box_.text.resize(box_.text.size() - characters.back().size());
  } else {
    // Only a single ASCII byte from '0' to '9' counts as a digit.
    bool digit = character.size() == 1 && character[0] >= '0' && character[0] <= '9';
    if (style_.digitsOnly && !digit) return;
    // A limit of 0 or below means no limit; otherwise typing stops once the text holds that many
    // characters.
    if (box_.limit > 0 && static_cast<int>(characters.size()) >= box_.limit) return;
    box_.text += character;
  }
  box_.Invalidate(true);
}

std::string HeadlessEdit::ShownText() const {
  if (!style_.password) return box_.text;
  // One '*' per character, not per byte.
  return std::string(Utf8Characters(box_.text).size(), '*');
}

void HeadlessEdit::Box::OnPaint(DrawContext& dc) {
  std::string shown = edit_.ShownText();
  Size extent = raster::TextExtent(shown, kEditFont);
  dc.Text(kTextInset, (ClientSize().height - extent.height) / 2, shown, kEditFont,
          IsEnabled() ? colour : Dimmed(colour));
}

}  // namespace platform::headless
