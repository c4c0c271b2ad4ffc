// libFuzzer target for the asset-card import's layout file (AssetBillCfg.ini):
// any text is read or refused with EQELException naming the file, in time
// and memory bounded by the text (never as many layouts or fields as a count
// claims); a layout read is found by its name, and header texts split into
// pieces of themselves.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "exchange/K8_Frame_ASSERT_DataImport.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace assets_client;
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    try {
        const auto layouts = ParseAssetBillCfg(text, "AssetBillCfg.ini");
        size_t fields = 0;
        for (const auto& layout : layouts) {
            fields += layout.Fields.size();
            if (!layout.BillName.empty() && !FindAssetBillCfg(layouts, layout.BillName)) std::abort();
            for (const auto& field : layout.Fields) layout.FindField(field.FieldName);
        }
        if (layouts.size() > size || fields > size) std::abort();
    } catch (const platform::EQELException& e) {
        if (std::string(e.what()).find("AssetBillCfg.ini") == std::string::npos) std::abort();
    }
    const std::string label = ImportHeaderLabel(text), name = ImportHeaderName(text);
    if (text.find(label) == std::string::npos || text.find(name) == std::string::npos) std::abort();
    return 0;
}
