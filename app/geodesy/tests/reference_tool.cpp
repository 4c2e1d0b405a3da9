/*
 * Starts an external program, stops at a non-zero status with a test failure, and otherwise turns
 * its printed lines into rows of numbers.
 */
#include "reference_tool.h"

#include <sstream>

#include <gtest/gtest.h>

#include "peer_program.h"

std::vector<std::vector<double>> RunReferenceTool(const std::vector<std::string>& argv,
                                                  const std::string& input) {
  std::vector<std::vector<double>> rows;
  const ombrix_test::ProgramRun run = ombrix_test::RunProgram(argv, input);
  if (run.status != 0) {
    ADD_FAILURE() << argv[0] << " failed (" << run.status << "): " << run.errors;
    return rows;
  }
  std::istringstream result(run.output);
  std::string line;
  while (std::getline(result, line)) {
    std::istringstream fields(line);
    std::vector<double> row;
    // Reading ends at the first word that is not a number. A line that begins with text yields no
    // values and is dropped, so row indices count numeric lines, not printed ones.
    for (double v; fields >> v;) row.push_back(v);
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> ArgvOf(const char* commandLine) {
  std::istringstream in(commandLine);
  std::vector<std::string> argv;
  for (std::string w; in >> w;) argv.push_back(w);
  return argv;
}
