#pragma once

#include <string>
#include <vector>

// Runs a reference program from a Debian package with a fixed argument
// vector (no shell), feeding `input` on its standard input, and returns
// each output line split into numbers. Fails the calling test (and returns
// nothing) when the program cannot run or exits with an error.
std::vector<std::vector<double>> RunReferenceTool(const std::vector<std::string>& argv,
                                                  const std::string& input);

// The argument vector of a command line written as one text, split at
// white space (no quoting).
std::vector<std::string> ArgvOf(const char* commandLine);
