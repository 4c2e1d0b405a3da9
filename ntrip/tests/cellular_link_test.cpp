// The data link through the scripted Connection Manager.

#include <string>
#include <vector>

#include "ntrip_fixture.h"
#include "ras_scripted_provider.h"
#include "registry/registry.h"

namespace {

class CellularLinkTest : public NtripTest {
 protected:
  CellularLinkTest() { Ras_SetProvider(&m_ras); }
  ~CellularLinkTest() override { Ras_SetProvider(nullptr); }

  Ras_ScriptedProvider m_ras;
};

}  // namespace

// Only a connection other than the cradle's counts; one whose state cannot
// be read is logged and passed over.
TEST_F(CellularLinkTest, ConnectedMeansAConnectionOtherThanTheCradle) {
  using Active = Ras_ScriptedProvider::Active;
  struct Case {
    std::vector<Active> active;
    int connected;
  };
  const Case cases[] = {
      {{}, 0},
      {{{L"`USB", RASCS_Connected, 0}}, 0},
      {{{L"`USB", RASCS_Connected, 0}, {L"GPRS", 0, 0}}, 0},
      {{{L"`USB", 0, 0}, {L"GPRS", RASCS_Connected, 0}}, 1},
      {{{L"GPRS", RASCS_Connected, RAS_E_FAIL}, {L"CDMA", RASCS_Connected, 0}}, 1},
  };
  CasterSession session;
  for (const Case& c : cases) {
    m_ras.active = c.active;
    EXPECT_EQ(session.IsCellularConnected(), c.connected) << c.active.size();
  }
  EXPECT_NE(LogText().find("]  RASCS_Get Status Failed\r\n"), std::string::npos);
}

// The URL is mapped to its network, which is then asked for; an earlier
// connection is released first; an unmapped URL or a refused request fail.
TEST_F(CellularLinkTest, EstablishesTheNetworkTheUrlMapsTo) {
  m_ras.destinations = {L"默认 Internet 设置", L"单位设置"};
  m_ras.mappedIndex = 1;
  m_ras.attempts = {{0, 0, true}, {0, 0, false}};
  CasterSession session;
  EXPECT_EQ(session.EstablishConnection(L"http://10.1.2.3"), 1);
  EXPECT_EQ(session.EstablishConnection(L"http://10.1.2.3"), 0);
  EXPECT_EQ(m_ras.establishedIndexes, (std::vector<std::uint32_t>{1, 1}));
  EXPECT_EQ(m_ras.releasedHandles, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(session.EstablishConnection(L"http://10.1.2.3"), 0);  // refused: no attempt left

  m_ras.mapUrlResult = RAS_E_FAIL;
  EXPECT_EQ(session.EstablishConnection(L"http://10.1.2.3"), 0);
  EXPECT_EQ(m_ras.establishedIndexes.size(), 3u);
  EXPECT_EQ(m_ras.mappedUrls.size(), 4u);
}

// The caster's own address when one longer than 6 characters is set, else
// the installer's default caster, else this machine.
TEST_F(CellularLinkTest, UrlOfTheCasterOrOfTheDefaultCaster) {
  CasterSession session;
  session.SetSettings(CasterAt("10.0.0.1", 2101));
  EXPECT_EQ(session.CasterUrl(), L"http://10.0.0.1");
  session.SetSettings(CasterAt("1.2.3.4", 2101));
  EXPECT_EQ(session.CasterUrl(), L"http://1.2.3.4");
  session.SetSettings(CasterAt("1.2.34", 2101));
  EXPECT_EQ(session.CasterUrl(), L"http://127.0.0.1");

  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, L"software\\Ombrix", &key), ERROR_SUCCESS);
  const std::wstring caster = L"198.51.100.20";
  ASSERT_EQ(RegSetValueEx(key, L"NtripDefaultCaster", REG_SZ,
                          reinterpret_cast<const std::uint8_t*>(caster.c_str()),
                          static_cast<std::uint32_t>((caster.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(session.CasterUrl(), L"http://198.51.100.20");
}
