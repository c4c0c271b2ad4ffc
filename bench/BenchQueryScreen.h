// A query result screen opened as its drill-downs open it, for the
// benchmarks that time a screen beside its bare statement: the scripted
// user reads what the screen holds and closes it.
#pragma once

#include <memory>

#include "platform/analysis/fixqalys.h"
#include "platform/testing/scripteduser.h"

namespace bench {

// Shows screen id with the condition; answers the rows of its data set
// and, when asked, the rows of its grid.
inline int RunQueryScreen(platform::TScriptedUser& user, platform::ClassID id,
                          std::unique_ptr<platform::TAbsFixFilterBase> condition, int* gridRows = nullptr) {
    int rows = 0;
    user.ExpectModalFrame(id, [&rows, gridRows](platform::TQELClientBaseFrame& f) {
        auto& q = dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(f);
        rows = q.DataSet() ? q.DataSet()->RecordCount() : 0;
        if (gridRows) *gridRows = q.GetGridView().RowCount();
        f.SetModalResult(platform::mrCancel);
    });
    platform::ShowFixQueryFrame(nullptr, 4, id, std::move(condition));
    return rows;
}

}  // namespace bench
