#pragma once
// The card campaign's script (card_campaign_test.cpp): what a crew and a
// card do, step by step, drawn from a seed.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace program_test {

// What a crew or a card does, one step of the script.
enum class Act {
  // The crew, in a child.
  kStart,     // the program started, logging in
  kOpen,      // a project opened
  kSave,      // a new feature
  kEdit,      // a feature's remark and line changed
  kDelete,    // a feature deleted
  kLinkDown,  // logged out: nothing goes to the server
  kLinkUp,    // logged in again
  kLinkCut,   // the server drops the connection, as a lost signal does
  kConfirm,   // waiting while the server confirms what waits
  kAudit,     // the crew reads how many records the open project has not sent
  kExit,      // the program's exit, its questions answered yes
  kKill,      // the battery dies: kill -9
  // The card, under the program of a child (or at its opening).
  kBackupReadOnly,
  kBackupFailing,
  kBackupFull,
  kCopiesReadOnly,
  kCopiesFull,
  kCardSound,
  kDamageBackup,
  kPowerFails,  // the battery dies at a chosen rename or deletion (PowerRule)
  // Between two runs: the card out of the handheld, a person at its files.
  kOtherRoot,      // the program folder, and its data root, reached under another path
  kOwnRoot,        // under its own path again
  kMoveAway,       // the project's folder moved out of the projects
  kMoveBack,       // and back
  kDamageAtRest,   // a page of the backup damaged
  kDeleteBackup,   // the backup deleted by hand
  kKeepBackup,     // a person's copy of the backup
  kRestoreBackup,  // the backup replaced by that copy
};

struct Step {
  Act act;
  int project = 0;  // 1 or 2, where it matters
  // The feature (by place), the page, the seconds of a wait, or the power
  // rule (its place in kPowerRules).
  int arg = 0;
};

// Where the battery of a kPowerFails step dies: right after the nth
// rename or deletion under a folder, from the step on. A backup's rescue
// renames it to "<backup>.damaged" and a successor into its place; a
// commit of the backup or of its copy deletes its journal; a join commits
// the backup, deletes the copy and may rewrite the program folder's list
// of the copies taken.
struct PowerRule {
  enum Where { kProjectFolder, kCopiesFolder, kProgramFolder } where;
  bool renames;  // else deletions
  unsigned nth;
  const char* name;
};
extern const PowerRule kPowerRules[];
extern const std::size_t kPowerRuleCount;

std::string StepText(const Step& step);
// Done between two runs, by the campaign itself rather than a child.
bool ByParent(Act act);
// The script of a seed: runs of the crew, each from a start to an exit or
// a kill, with the card's events in them and the file events between them;
// then the crew's last runs, the card sound, every project back in place
// and opened online under each path used, until the server confirmed all.
// `laterEvents` false: the seed's script as it was drawn before the link
// drops, the dead batteries at a rename or deletion, the first pages
// damaged and the waits for the server under a refusing backup came in.
std::vector<Step> MakeScript(std::uint32_t seed, bool laterEvents = true);
// The index of the step that ends the run starting at `start`.
std::size_t RunEnd(const std::vector<Step>& steps, std::size_t start);

}  // namespace program_test
