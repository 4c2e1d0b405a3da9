// A window's text and the window it sits in, asked through its handle: the
// parent is the nearest window above it, past plain widgets in between.
#include "recording_window.h"

#include <gtest/gtest.h>

#include <QTabWidget>

#include <memory>
#include <optional>
#include <thread>

namespace {

TEST(WindowText, SetsTheTitleAndFindsTheNearestWindowAbove) {
  MessageLog log;
  RecordingWindow dialog(log);
  auto* tabs = new QTabWidget(&dialog);
  auto* page = new RecordingWindow(log);
  tabs->addTab(page, "page");
  ASSERT_NE(page->parent(), tabs);  // the tab widget keeps its pages one level down

  EXPECT_EQ(GetParent(page->GetSafeHwnd()), dialog.GetSafeHwnd());
  EXPECT_EQ(GetParent(dialog.GetSafeHwnd()), nullptr);
  EXPECT_EQ(GetParent(nullptr), nullptr);

  EXPECT_EQ(SetWindowText(page->GetSafeHwnd(), L"采集"), 1);
  EXPECT_EQ(page->windowTitle(), QString("采集"));
  EXPECT_EQ(SetWindowText(dialog.GetSafeHwnd(), nullptr), 1);
  EXPECT_EQ(dialog.windowTitle(), QString());
  EXPECT_EQ(SetWindowText(nullptr, L"x"), 0);
  EXPECT_TRUE(log.empty());
}

TEST(WindowText, ReachesNothingFromAnotherThreadOrAfterTheWindow) {
  MessageLog log;
  RecordingWindow dialog(log);
  auto child = std::make_unique<RecordingWindow>(log);
  child->setParent(&dialog);
  child->setWindowTitle("before");
  std::optional<BOOL> set;
  std::optional<HWND> parent;
  std::thread other([&] {
    set = SetWindowText(child->GetSafeHwnd(), L"after");
    parent = GetParent(child->GetSafeHwnd());
  });
  other.join();
  EXPECT_EQ(set, 0);
  EXPECT_EQ(parent, nullptr);
  EXPECT_EQ(child->windowTitle(), QString("before"));

  WindowHandleRef kept = child->GetSafeHwnd();
  child.reset();
  EXPECT_EQ(SetWindowText(kept, L"after"), 0);
  EXPECT_EQ(GetParent(kept), nullptr);
}

}  // namespace
