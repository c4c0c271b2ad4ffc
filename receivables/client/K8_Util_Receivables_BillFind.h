// The note query's condition: a range of entry months, a range of note
// codes and one note kind, and the SQL over the receivables notes.
#pragma once

#include <cstdint>
#include <string>

#include "platform/analysis/fixfilter.h"
#include "platform/core/record.h"

namespace receivables_client {

struct TBillFindFilterData {
    std::string CodeFrom;       // "" open
    std::string CodeTo;         // "" open
    int32_t NoteStyle = 0;      // 0 all kinds
    std::string NoteStyleName;
    int32_t StartYear = 0;
    int32_t EndYear = 0;
    int32_t StartMonth = 0;
    int32_t EndMonth = 0;
};
K8_RECORD(TBillFindFilterData, CodeFrom, CodeTo, NoteStyle, NoteStyleName, StartYear, EndYear, StartMonth, EndMonth);

class TBillFindFilter : public platform::TQELRecordObj<platform::TAbsFixFilterBase, TBillFindFilterData> {
public:
    K8_CLASS(TBillFindFilter, 0x11820206);
    TBillFindFilter() { SetCaption("票据查询"); }
    // The notes entered in the months of the range; codes compare as texts.
    std::string BuildSQL() override;
};

}  // namespace receivables_client
