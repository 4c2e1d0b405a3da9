// One receive of arbitrary bytes through command extraction and dispatch
// against a quiet simulated receiver, and the bytes also taken whole as a
// command text. The service log may only get the fixed texts, and every
// reply must be one finished sentence.

#include <cstdint>
#include <cstdlib>
#include <set>

#include "bridge_commands.h"
#include "simulated_receiver.h"

namespace {

class CheckingHost : public BridgeHost {
 public:
  void ServiceLog(const Geo_string& text) override {
    static const std::set<std::wstring> kTexts = {
        L"用户打开GPS！", L"用户关闭GPS！",          L"用户设置GPS端口！", L"用户连接VRS！",
        L"VRS连接成功！", L"VRS连接失败！",          L"用户断开VRS！",     L"断开VRS成功！",
        L"断开VRS失败！", L"用户初始化GPS端口配置！"};
    if (!kTexts.count(text)) std::abort();
  }
  void ShutDown() override {}
};

class CheckingClient : public BridgeClient {
 public:
  void Send(const std::string& bytes) override {
    if (bytes.rfind("$GPRCG,", 0) != 0 || bytes.size() < 12 ||
        bytes.compare(bytes.size() - 5, 1, "*") != 0 ||
        bytes.compare(bytes.size() - 2, 2, "\r\n") != 0) {
      std::abort();
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view received(reinterpret_cast<const char*>(data), size);
  SimulatedReceiver receiver{ReceiverScenario{}};
  CheckingHost host;
  CheckingClient client;
  BridgeCommands commands(receiver, receiver.GetReceiverInfo(), host);
  if (const auto command = ExtractCommand(received)) commands.DispatchCommand(*command, client);
  commands.DispatchCommand(Geo_string(std::string(received)), client);
  return 0;
}
