// Programs started by their handheld names; those nobody waits on are
// started through a handle that is dropped at once, which leaves the child
// to the reaper.

#include "geo_path.h"
#include "platform_proc.h"
#include "started_program.h"

Geo_string Geo_ProgramPath(const Geo_string& fileName) {
  Geo_string base = fileName;
  const std::wstring exe = L".exe";
  if (base.size() > exe.size() &&
      Geo_string(base.substr(base.size() - exe.size())).toLower() == exe)
    base.resize(base.size() - exe.size());
  return Geo_JoinPath(Geo_GetProgramFolder(), base);
}

pid_t Geo_StartProgram(const Geo_string& fileName, const std::vector<Geo_string>& arguments) {
  Geo_StartedProgram program;
  if (!program.Start(fileName, arguments)) return -1;
  return program.ProcessId();
}
