/*
 * Draws a crew's work and a card's failures from a seed as one flat list of steps, and gives each
 * step the text that the journal and the failures show. MakeScript keeps a small model while it
 * draws (the path in use, whether P1 is away, the card's rules, the damaged backups), so that a
 * step fits those before it. The campaign and its child runs each draw the script anew and share
 * only a step index, so one seed must give them the same list. RunEnd and ByParent split that list
 * into child runs and the file events between them.
 */
#include "card_campaign_script.h"

#include <algorithm>
#include <random>
#include <set>

namespace program_test {

namespace {

struct ActRow {
  Act act;
  const char* name;
};
const ActRow kActs[] = {
    {Act::kStart, "start"},
    {Act::kOpen, "open"},
    {Act::kSave, "save"},
    {Act::kEdit, "edit"},
    {Act::kDelete, "delete"},
    {Act::kLinkDown, "link down"},
    {Act::kLinkUp, "link up"},
    {Act::kLinkCut, "link cut by the server"},
    {Act::kConfirm, "wait for the server"},
    {Act::kAudit, "read the unsent records"},
    {Act::kExit, "exit"},
    {Act::kKill, "kill -9"},
    {Act::kBackupReadOnly, "backup read-only"},
    {Act::kBackupFailing, "backup failing (EIO)"},
    {Act::kBackupFull, "the project's card full"},
    {Act::kCopiesReadOnly, "copies folder read-only"},
    {Act::kCopiesFull, "copies folder full"},
    {Act::kCardSound, "card sound"},
    {Act::kDamageBackup, "backup page damaged under the program"},
    {Act::kPowerFails, "power fails"},
    {Act::kOtherRoot, "program folder under another path"},
    {Act::kOwnRoot, "program folder under its own path"},
    {Act::kMoveAway, "project moved away"},
    {Act::kMoveBack, "project moved back"},
    {Act::kDamageAtRest, "backup page damaged"},
    {Act::kDeleteBackup, "backup deleted by hand"},
    {Act::kKeepBackup, "backup copied by hand"},
    {Act::kRestoreBackup, "backup replaced by the hand copy"},
};

}  // namespace

// A kPowerFails step carries a place in this table as its arg, and the draws below depend on the
// order and number of rows. Adding, removing or moving a row can therefore change the scripts that
// seeds give with the later events.
const PowerRule kPowerRules[] = {
    {PowerRule::kProjectFolder, true, 1, "after the 1st rename in the project folder"},
    {PowerRule::kProjectFolder, true, 2, "after the 2nd rename in the project folder"},
    {PowerRule::kProjectFolder, false, 1, "after the 1st deletion in the project folder"},
    {PowerRule::kProjectFolder, false, 2, "after the 2nd deletion in the project folder"},
    {PowerRule::kProjectFolder, false, 3, "after the 3rd deletion in the project folder"},
    {PowerRule::kCopiesFolder, false, 1, "after the 1st deletion in the copies folder"},
    {PowerRule::kCopiesFolder, false, 2, "after the 2nd deletion in the copies folder"},
    {PowerRule::kCopiesFolder, true, 1, "after the 1st rename in the copies folder"},
    {PowerRule::kProgramFolder, true, 1, "after the 1st rename in the program folder"},
    {PowerRule::kProgramFolder, true, 3, "after the 3rd rename in the program folder"},
};
const std::size_t kPowerRuleCount = std::size(kPowerRules);

std::string StepText(const Step& step) {
  std::string text;
  for (const ActRow& row : kActs)
    if (row.act == step.act) text = row.name;
  // Project 0 means the step names no project. {kDamageAtRest, 2, 5} becomes "backup page damaged
  // P2 (page 5 of the file's, wrapped)".
  if (step.project) text += " P" + std::to_string(step.project);
  if (step.act == Act::kDamageBackup || step.act == Act::kDamageAtRest)
    text += " (page " + std::to_string(step.arg) + " of the file's, wrapped)";
  if (step.act == Act::kPowerFails) text += std::string(" ") + kPowerRules[step.arg].name;
  return text;
}

// Rests on the order of the enum: kOtherRoot must stay the first of the acts between runs, and a
// new act for a child belongs before it.
bool ByParent(Act act) { return act >= Act::kOtherRoot; }

// The events added after the first scripts were drawn come from a random
// stream of their own: a seed keeps the steps it had, and they come in
// between.
std::vector<Step> MakeScript(std::uint32_t seed, bool laterEvents) {
  // A draw added, dropped or moved changes what a seed gives from there on, and the fixed seeds of
  // the tests would then run other scripts.
  std::mt19937 random(seed);
  std::mt19937 more(seed ^ 0x9e3779b9u);
  const auto chance = [&](double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; };
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  // Draws before it looks at laterEvents, and leaves the first stream untouched either way.
  const auto moreChance = [&](double p) {
    return std::uniform_real_distribution<>(0, 1)(more) < p && laterEvents;
  };
  const auto morePick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(more); };
  constexpr Act kBackupRules[] = {Act::kBackupReadOnly, Act::kBackupFailing, Act::kBackupFull};
  constexpr Act kCopiesRules[] = {Act::kCopiesReadOnly, Act::kCopiesFull};
  std::vector<Step> steps;
  bool otherRoot = false, usedOtherRoot = false, away = false, kept = false;
  std::vector<Step> card;  // the card's rules in force, in their order
  // The battery dies at a chosen step of what comes next: a rescue at the
  // opening of a project whose backup was damaged since, a join at an
  // opening or once the card is sound after its backup refused writes;
  // now and then anywhere.
  std::set<int> damaged, refused;  // projects
  const auto maybePowerFails = [&](int project) {
    // Draws evenly among the rules that fit. At least one must fit, since morePick(0) would ask
    // for an empty range.
    const auto ruleOf = [&](auto fits) {
      std::vector<int> rules;
      for (std::size_t rule = 0; rule < kPowerRuleCount; ++rule)
        if (fits(kPowerRules[rule])) rules.push_back(int(rule));
      return rules[std::size_t(morePick(int(rules.size())))];
    };
    // A missed chance falls through to the next test, so a project both damaged and refused may
    // still get a rule of the second kind.
    if (damaged.count(project) && moreChance(0.5)) {
      steps.push_back({Act::kPowerFails, project, ruleOf([](const PowerRule& rule) {
                         return rule.where == PowerRule::kProjectFolder && rule.renames;
                       })});
    } else if (refused.count(project) && moreChance(0.4)) {
      steps.push_back({Act::kPowerFails, project, ruleOf([](const PowerRule& rule) {
                         return !rule.renames || rule.where == PowerRule::kProgramFolder;
                       })});
    } else if (moreChance(0.08)) {
      steps.push_back({Act::kPowerFails, project, morePick(int(kPowerRuleCount))});
    }
  };
  // The power rule has to be armed before the opening it is meant to strike.
  const auto open = [&](int project) {
    maybePowerFails(project);
    steps.push_back({Act::kOpen, project});
    damaged.erase(project);
  };
  const int runs = 4 + pick(3);
  for (int run = 0; run < runs; ++run) {
    if (run > 0) {
      if (chance(0.35)) {
        otherRoot = !otherRoot;
        usedOtherRoot |= otherRoot;
        steps.push_back({otherRoot ? Act::kOtherRoot : Act::kOwnRoot});
      }
      if (away ? chance(0.5) : chance(0.12)) {
        away = !away;
        steps.push_back({away ? Act::kMoveAway : Act::kMoveBack, 1});
      }
      // Both need P1's folder in place. The else keeps one gap between runs from taking the copy
      // and putting it back at once.
      if (!away && !kept && chance(0.2)) {
        kept = true;
        steps.push_back({Act::kKeepBackup, 1});
      } else if (!away && kept && chance(0.25)) {
        kept = false;
        steps.push_back({Act::kRestoreBackup, 1});
      }
      const int any = away ? 2 : 1 + pick(2);
      if (chance(0.08)) {
        // The page, 1 to 8, is wrapped by the file's page count when the damage is done: 7 in a
        // file of 5 pages gives (7 - 1) % 5 + 1 = 2.
        steps.push_back({Act::kDamageAtRest, any, 1 + pick(8)});
        damaged.insert(any);
      }
      if (chance(0.2)) steps.push_back({Act::kDeleteBackup, any});
      // The first page: the file no longer says it is a database.
      if (moreChance(0.05)) {
        steps.push_back({Act::kDamageAtRest, away ? 2 : 1 + morePick(2), 1});
        damaged.insert(steps.back().project);
      }
    }
    int project = away || chance(0.25) ? 2 : 1;
    steps.push_back({Act::kStart});
    // What the card did stays with it, unless the crew mended it between
    // the runs.
    if (chance(0.4)) card.clear();
    if (chance(0.45)) card.push_back({kBackupRules[pick(3)], project});
    if (chance(0.3)) card.push_back({kCopiesRules[pick(2)]});
    // After kStart, since the child finds a backup's path through the started program, and before
    // the opening, so that the opening itself meets the rules.
    steps.insert(steps.end(), card.begin(), card.end());
    for (const Step& rule : card) refused.insert(rule.project);
    open(project);
    bool loggedIn = true;
    // The server confirms what the backup could not take back.
    const auto maybeConfirm = [&] {
      if (loggedIn && moreChance(0.5)) steps.push_back({Act::kConfirm, 0, 10});
    };
    // (The rules of the copies' folder name no project.)
    if (std::any_of(card.begin(), card.end(),
                    [&](const Step& rule) { return rule.project == project; }))
      maybeConfirm();
    for (int k = 4 + pick(6); k > 0; --k) {
      // One draw picks the action by ranges: 0.50 lies between 0.48 and 0.54 and deletes a
      // feature. From 0.78 up, or from 0.74 while P1 is away, the card acts.
      const double draw = std::uniform_real_distribution<>(0, 1)(random);
      if (draw < 0.36) {
        steps.push_back({Act::kSave, project});
      } else if (draw < 0.48) {
        // The features held are not known here, so the child takes this number modulo their count:
        // 500 with 3 features picks place 2, counted from 0.
        steps.push_back({Act::kEdit, project, pick(1000)});
      } else if (draw < 0.54) {
        steps.push_back({Act::kDelete, project, pick(1000)});
      } else if (draw < 0.66) {
        loggedIn = !loggedIn;
        steps.push_back({loggedIn ? Act::kLinkUp : Act::kLinkDown});
      } else if (draw < 0.74) {
        steps.push_back({Act::kConfirm, 0, 10});
      } else if (draw < 0.78 && !away) {
        project = 3 - project;
        open(project);
      } else {
        const int event = pick(8);
        if (event < 3) {
          card.push_back({kBackupRules[pick(3)], project});
          steps.push_back(card.back());
          refused.insert(project);
          maybeConfirm();
        } else if (event < 5) {
          card.push_back({kCopiesRules[pick(2)]});
          steps.push_back(card.back());
        } else if (event < 7) {
          card.clear();
          steps.push_back({Act::kCardSound});
          // Has to come before refused is emptied, because it reads that set to choose its rule.
          maybePowerFails(project);
          refused.clear();
        } else {
          steps.push_back({Act::kDamageBackup, project, 1 + pick(8)});
          damaged.insert(project);
        }
      }
      // loggedIn stays true, because the child waits in this step for the program to log in again.
      if (loggedIn && moreChance(0.06)) steps.push_back({Act::kLinkCut});
      if (moreChance(0.02)) {
        steps.push_back({Act::kDamageBackup, project, 1});
        damaged.insert(project);
      }
    }
    // Closes the run for RunEnd. A battery that dies at a power rule ends the child sooner, and
    // the campaign still resumes after this index.
    steps.push_back({chance(0.6) ? Act::kExit : Act::kKill});
  }
  if (away) steps.push_back({Act::kMoveBack, 1});
  const auto lastRun = [&] {
    for (const Step& step :
         {Step{Act::kStart}, Step{Act::kOpen, 2}, Step{Act::kConfirm, 0, 30}, Step{Act::kAudit},
          Step{Act::kOpen, 1}, Step{Act::kConfirm, 0, 30}, Step{Act::kAudit}, Step{Act::kExit}})
      steps.push_back(step);
  };
  // Under its own path, under the other one if it was used, and under its
  // own again.
  if (otherRoot) steps.push_back({Act::kOwnRoot});
  lastRun();
  if (usedOtherRoot) {
    steps.push_back({Act::kOtherRoot});
    lastRun();
    steps.push_back({Act::kOwnRoot});
    lastRun();
  }
  return steps;
}

// Gives steps.size() when no exit or kill follows. The callers use the result as an index, so they
// rely on MakeScript ending every run with one of the two.
std::size_t RunEnd(const std::vector<Step>& steps, std::size_t start) {
  std::size_t end = start;
  while (end < steps.size() && steps[end].act != Act::kExit && steps[end].act != Act::kKill) ++end;
  return end;
}

}  // namespace program_test
