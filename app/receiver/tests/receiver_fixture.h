#pragma once
// What the receiver dialogs' tests share: the temporary program folder, the
// GNSS client's ports and a pseudo-terminal as the serial port COM4
// (GnssSerialTest), the NTRIP client library's stand-in installed as
// <program folder>/libNtripAgent.so with its record and its script, and
// the dialogs worked as a user would (dialog_driving.h).

#include <QCoreApplication>
#include <filesystem>
#include <string>

#include "dialog_driving.h"
#include "gnss_client_fixture.h"
#include "ntrip_api.h"
#include "ui/modal_run.h"
#include "ui/title_strip.h"
#include "win/window_messages.h"

namespace receiver_test {

using namespace gnss_test;

inline QPushButton* TitleOk(CDialog& dialog) {
  return dialog.findChild<QPushButton*>(QString::fromLatin1(CTitleStrip::kOkName));
}

inline void PressOk(CDialog& dialog) { QTest::mouseClick(TitleOk(dialog), Qt::LeftButton); }

// Runs the UI thread's events until the condition holds: the stand-in's
// reports arrive as posted messages.
template <class Condition>
bool Delivered(Condition condition) {
  return Eventually([&] {
    QCoreApplication::processEvents();
    return condition();
  });
}

class ReceiverTest : public GnssSerialTest {
 protected:
  void TearDown() override {
    ClearDialogScripts();
    ClearMessageBoxScript();
    GnssSerialTest::TearDown();
  }

  // `library` as the NTRIP client library, and the type-6 source open, which
  // loads it.
  void LoadNtripLibrary(const char* library) {
    std::filesystem::copy_file(library, folder / "libNtripAgent.so");
    MakeSerialPort(GNSS_SOURCE_SERIAL_NTRIP);
    ASSERT_TRUE(Client().OpenGnssSource(GNSS_SOURCE_SERIAL_NTRIP));
    ASSERT_NE(Client().GetNtripModule(), nullptr);
  }
  // The same with a stand-in, whose record starts here.
  void OpenNtripSource(const char* library = NTRIP_STAND_IN_PATH) {
    LoadNtripLibrary(library);
    m_callsSeen = Calls().size();
  }

  template <class Proc>
  Proc StandIn(const char* name) {
    const auto entry = reinterpret_cast<Proc>(GetProcAddress(Client().GetNtripModule(), name));
    EXPECT_NE(entry, nullptr) << name;
    return entry;
  }
  std::string Calls() { return StandIn<const char* (*)()>("NtripDoubleCalls")(); }
  // The calls the stand-in saw since the last look.
  std::string NewCalls() {
    const std::string all = Calls();
    const std::string fresh = all.substr(m_callsSeen);
    m_callsSeen = all.size();
    return fresh;
  }
  void ScriptSourceTable(const char* names, int slotSize = 32) {
    StandIn<void (*)(const char*, int)>("NtripStandInSetSourceTable")(names, slotSize);
  }
  void ScriptReceived(int bytes) { StandIn<void (*)(int)>("NtripStandInSetReceived")(bytes); }
  int StandInDescriptor() { return StandIn<int (*)()>("NtripStandInDiffHandle")(); }

  // A fix at 31.5 N 121.25 E, 12.5 m.
  void SetFix() {
    CDataGPGGA gga;
    gga.latitude = 31.5;
    gga.longitude = 121.25;
    gga.altitude = 12.5;
    gga.quality = 4;
    Global().SetGga(gga);
  }

  std::size_t m_callsSeen = 0;
};

}  // namespace receiver_test
