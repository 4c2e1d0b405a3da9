// The tree's timing and trace lines: each operation's line reaches the
// process's debug sink while someone listens; without a listener no line
// is made, so none reaches standard error either.

#include "platform_debug.h"
#include "rtree_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace {

void collect(const wchar_t* text, void* context) {
  static_cast<std::vector<std::wstring>*>(context)->push_back(text);
}

struct Operation {
  const char* what;
  std::function<void(TreeFiles&)> run;
  const wchar_t* line;  // the pattern of every line it writes
};

// Boxes 1 to 4 fill the root leaf of capacity 4.
void fillRoot(TreeFiles& f) {
  for (uint32_t id = 1; id <= 4; ++id) f.insert({{id * 10.0, 0}, {id * 10.0 + 5, 5}, id});
}

const Operation kOperations[] = {
    {"fifth box splits the root leaf",
     [](TreeFiles& f) {
       f.insert({{60, 0}, {65, 5}, 5});
     },
     L"rtree_splite = \\d+\\.\\d{6}, insert_data = \\d+\\.\\d{6}\n"},
    {"window query",
     [](TreeFiles& f) {
       query(*f.tree, Box{{0, 0}, {100, 100}, 0}.region(), false);
     },
     L"QUERY_TIME = \\d+\\.\\d{6}\n"},
    {"deletion finds the entry",
     [](TreeFiles& f) {
       EXPECT_TRUE(f.remove({{30, 0}, {35, 5}, 3}));
     },
     L"找到_______id = 3\n"},
};

TEST(RTreeDebugOutput, EachOperationWritesItsLineToTheListener) {
  for (const Operation& op : kOperations) {
    TreeFiles f(RSTAR, 4, 0.4);
    fillRoot(f);
    std::vector<std::wstring> lines;
    SetDebugOutputSink(collect, &lines);
    op.run(f);
    SetDebugOutputSink(nullptr, nullptr);
    ASSERT_EQ(lines.size(), 1u) << op.what;
    EXPECT_TRUE(std::regex_match(lines[0], std::wregex(op.line))) << op.what;
  }
}

TEST(RTreeDebugOutput, NothingIsWrittenWithoutAListener) {
  for (const Operation& op : kOperations) {
    TreeFiles f(RSTAR, 4, 0.4);
    fillRoot(f);
    testing::internal::CaptureStderr();
    op.run(f);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << op.what;
  }
}

}  // namespace
