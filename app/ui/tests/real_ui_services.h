#pragma once
// Tests of the real windows behind the services: for the test's length the
// services show them, then go back to their scripts.

#include <gtest/gtest.h>

#include "ui/ui_services.h"

class RealUiServices : public ::testing::Test {
 protected:
  void SetUp() override { InstallUiServices(UiMode::Real); }
  void TearDown() override { InstallUiServices(UiMode::Test); }
};
