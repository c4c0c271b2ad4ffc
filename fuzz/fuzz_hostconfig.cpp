// libFuzzer target for the watch service's configuration: the INI text, the
// settings of each host section (time-outs, restart schedules, switches)
// with their diagnostics, and the restart times they give. Nothing may
// overflow or raise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "QEL_IniFile.h"
#include "Qel_Util_Process.h"

using namespace hostwatch;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    std::vector<std::string> problems;
    TQELMemIniFile ini(text, &problems);
    for (const auto& section : ini.Sections()) {
        HostSettingProblems(section.Lines, section.LineNumbers);
        TQELYVHostInfo host(nullptr, &section.Lines, section.Name, TGUID{});
        host.WorkingSince = 45000.25;
        host.NextRestartTime(45001.5);
        RestartTimeText(host.Restart);
    }
    bool wellFormed = false;
    ParseRestartTime(text.substr(0, 64), &wellFormed);
    ParseTimeOfDay(text.substr(0, 32));
    return 0;
}
