#pragma once
// The edits on their way to the server, each with the project it was
// handed in for and the link's connection it went on. The server's
// confirmation names a record's data id alone; it confirms the frames of
// one connection on that connection, in the order they arrived, and never
// those of a connection that ended. So a confirmation is for the first
// edit of its data id waiting on the connection it came on, of whichever
// project, open or closed since; and an edit whose connection ended waits
// for nothing. Noted by the sender thread once the link is held for the
// frame, before its first byte, so that its confirmation never comes
// first, and withdrawn when it does not go out whole; taken on the
// interface thread.

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>

#include "geo_string.h"
#include "upload/record_revisions.h"

class SentRevisions {
 public:
  // `connection`: the link's number of it (CMapComm::heldConnection).
  void Begin(const Geo_string& dataId, const RecordEdit& edit, std::uint32_t connection);
  void Withdraw(const Geo_string& dataId, const RecordEdit& edit, std::uint32_t connection);
  // The edit a confirmation of `dataId` that came on `connection` is for;
  // none when none waits there.
  std::optional<RecordEdit> TakeFirst(const Geo_string& dataId, std::uint32_t connection);

 private:
  struct OnItsWay {
    RecordEdit edit;
    std::uint32_t connection = 0;
  };
  // A frame goes on a newer connection only once the older ones ended.
  void ForgetConnectionsBefore(std::uint32_t connection);

  std::mutex m_lock;
  std::map<Geo_string, std::deque<OnItsWay>> m_waiting;  // by data id, oldest first
  std::uint32_t m_newestConnection = 0;                  // of the edits noted
};
