// A stand-in for the base-data picker in the purchasing screen tests: it
// records the rows a lookup offers (the table's rows its filters keep) and
// picks the first of them, or the last.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/data/basedataatoms.h"
#include "platform/local/basedatapicker.h"

namespace cgtest {

class TRecordingPicker : public platform::TQELFilterParticipant {
public:
    std::vector<int32_t> Offered;
    explicit TRecordingPicker(bool pickLast = false) : pickLast_(pickLast) { RegisterObjFilter(); }
    ~TRecordingPicker() override { UnregisterObjFilter(); }
    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override {
        d.Define<platform::TBaseDataVisualAtom>([this](platform::TQELFilterEvent& e, platform::TBaseDataVisualAtom& a) {
            Offered.clear();
            const auto rows = platform::TBaseDataPicker::Candidates(a);
            for (auto* row : rows) Offered.push_back(row->FieldByColumnID(1).AsInteger());
            if (!rows.empty()) {
                a.ResultCode = platform::brConfirmed;
                a.AddRow(pickLast_ ? *rows.back() : *rows.front());
            }
            e.Handled = true;
        });
    }

private:
    bool pickLast_;
};

}  // namespace cgtest
