// libFuzzer target for the workflow declaration reader: any text is either
// read or refused with EQELException naming the file; what is read holds
// together: every line joins declared nodes, every action names a declared
// line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/core/errors.h"
#include "platform/workflow/trackfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    try {
        for (const auto& def : platform::workflow::WorkflowsFromText(text, "fuzz.json")) {
            std::set<int32_t> nodes, lines;
            for (const auto& node : def.Nodes) nodes.insert(node.ID);
            for (const auto& line : def.Lines) {
                lines.insert(line.ID);
                if (!nodes.count(line.FromNode) || !nodes.count(line.ToNode)) std::abort();
            }
            for (const auto& node : def.Nodes)
                for (const auto& action : node.Actions.Items)
                    if (!lines.count(action.LineID)) std::abort();
        }
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find("fuzz.json") == std::string::npos) std::abort();
    }
    return 0;
}
