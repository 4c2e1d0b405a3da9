#pragma once
// The data-server simulator's options that make it answer every task-list
// query with a given list.

#include <string>
#include <vector>

namespace program_test {

// One task of the simulator's list: `name` is JSON string text.
struct Task {
  std::string name;
  int type;
  int state;
  std::string text1 = "";
};

inline std::string TaskListOptions(const std::vector<Task>& tasks) {
  std::string json = R"({"task_list": [)";
  for (const Task& task : tasks) {
    if (&task != &tasks.front()) json += ",";
    json += R"({"name": ")" + task.name + R"(", "type": )" + std::to_string(task.type) +
            R"(, "state": )" + std::to_string(task.state) + R"(, "text1": ")" + task.text1 +
            R"("})";
  }
  return json + "]}";
}

}  // namespace program_test
