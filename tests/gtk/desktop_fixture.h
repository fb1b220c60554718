#pragma once

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "tests/gtk/real_display.h"

// A fresh GTK backend for each test, on the real (Xvfb) display.
class DesktopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::InstallBackend(platform::CreateDesktopBackend());
  }
  void TearDown() override {
    real_display::Pump();
    platform::InstallBackend(nullptr);
  }
};
