// Bringing up the cellular data link with the scripted Connection Manager.

#include <gtest/gtest.h>

#include "conn_mgr_link.h"
#include "data_server.h"
#include "map_comm.h"
#include "ras_scripted_provider.h"
#include "test_frames.h"

using Attempt = Ras_ScriptedProvider::Attempt;

TEST(CellularLink, PreferredNameFirstWhateverItsIndex) {
  Ras_ScriptedProvider cm;
  cm.destinations = {L"单位设置", L"other", L"more", L"默认 Internet 设置"};
  cm.attempts = {Attempt{0, 300, true}};
  EXPECT_TRUE(Svr_ConnectGprs(cm));
  // Index 0 holds a name that is accepted too, as the next test shows, but the name at index 3
  // ranks higher.
  EXPECT_EQ(cm.establishedIndexes, (std::vector<uint32_t>{3}));
  EXPECT_TRUE(cm.releasedHandles.empty());  // the connection stays up
}

TEST(CellularLink, ThreeAttemptsPerDestinationThenTheNextName) {
  Ras_ScriptedProvider cm;
  cm.destinations = {L"单位设置", L"默认 Internet 设置"};
  // A first field of -1 is an attempt that fails outright; 0 with false gets a handle but never
  // connects. These three use up index 1, and the fourth attempt goes to index 0.
  cm.attempts = {Attempt{-1, 0, false}, Attempt{0, 0, false}, Attempt{-1, 0, false},
                 Attempt{0, 0, true}};
  EXPECT_TRUE(Svr_ConnectGprs(cm));
  EXPECT_EQ(cm.establishedIndexes, (std::vector<uint32_t>{1, 1, 1, 0}));
  // The attempt that never connected waited its 150 s, then was released.
  EXPECT_GE(cm.nowMs, 150000u);
  // The two outright failures left no handle to release, and the last connection stays up.
  EXPECT_EQ(cm.releasedHandles.size(), 1u);
}

TEST(CellularLink, FailsWhenNotReadyOrNothingPreferred) {
  Ras_ScriptedProvider notReady;
  notReady.apiReady = false;
  notReady.destinations = {L"Internet 设置"};
  EXPECT_FALSE(Svr_ConnectGprs(notReady));
  // The wait for readiness ends after 2000 ms on the provider's clock, before any destination is
  // tried.
  EXPECT_EQ(notReady.nowMs, 2000u);
  EXPECT_TRUE(notReady.establishedIndexes.empty());

  Ras_ScriptedProvider nothing;
  nothing.destinations = {L"WAP", L"MMS"};
  EXPECT_FALSE(Svr_ConnectGprs(nothing));
  EXPECT_TRUE(nothing.establishedIndexes.empty());
}

TEST(CellularLink, SameNameTwiceTakesTheLaterIndex) {
  Ras_ScriptedProvider cm;
  cm.destinations = {L"Internet 设置", L"x", L"Internet 设置"};
  cm.attempts = {Attempt{}};
  EXPECT_TRUE(Svr_ConnectGprs(cm));
  EXPECT_EQ(cm.establishedIndexes, (std::vector<uint32_t>{2}));
}

TEST(CellularLink, DisconnectConnectsToInternetAndReleases) {
  Ras_ScriptedProvider cm;
  // Disconnecting looks for the exact name at index 2. The longer name at index 0 does not count,
  // so the provider below, which has only that one, gives false.
  cm.destinations = {L"默认 Internet 设置", L"x", L"Internet 设置"};
  cm.attempts = {Attempt{}};
  EXPECT_TRUE(Svr_DisconnectGprs(cm));
  EXPECT_EQ(cm.establishedIndexes, (std::vector<uint32_t>{2}));
  EXPECT_EQ(cm.releasedHandles.size(), 1u);

  Ras_ScriptedProvider none;
  none.destinations = {L"默认 Internet 设置"};
  EXPECT_FALSE(Svr_DisconnectGprs(none));
  EXPECT_TRUE(none.establishedIndexes.empty());
}

TEST(CellularLink, LinkKeepsItsConnectionWhenTheCellularLinkFails) {
  DataServer server;
  CMapComm link;
  RecordingObserver observer;
  link.regObsver(&observer);
  ASSERT_TRUE(link.connSvr(L"127.0.0.1", server.port(), false));
  Ras_ScriptedProvider notReady;
  notReady.apiReady = false;
  // The provider is a local object, so it is taken out again before the test ends; null brings
  // back the Linux one used below.
  Ras_SetProvider(&notReady);
  EXPECT_FALSE(link.connSvr(L"127.0.0.1", server.port(), true));
  EXPECT_FALSE(link.connGprs());
  Ras_SetProvider(nullptr);
  // The cellular link is tried before the old connection is dropped, so its failure costs no
  // connection and gives no loss notice.
  EXPECT_EQ(observer.lossCount(), 0u);
  // Keep-alives leave only while logged in. One reaching the server shows that the first
  // connection still carries data.
  link.setLog(true);
  link.exKeepLiveX();
  EXPECT_TRUE(server.waitLog([](const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (ombrix_test::JsonField(l, "type") == "18") return true;
    return false;
  }));
  EXPECT_TRUE(link.connGprs());  // the Linux provider: the system's link is up
  EXPECT_TRUE(link.disConnGprs());
  // The observer is destroyed before the link, having been declared after it, so it is
  // unregistered while both exist.
  link.unregObsver(&observer);
}
