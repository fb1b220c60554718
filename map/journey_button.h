#pragma once

#include <string>

#include "platform/button.h"

// A push button of the journey window: its label on the dark panel's colours.
class JourneyButton : public platform::Button {
 public:
  explicit JourneyButton(std::string label) : label_(std::move(label)) {}

 protected:
  void DrawItem(platform::DrawContext& dc, const ItemState& state) override;

 private:
  std::string label_;
};
