// A query test that opens result screens over the query tables and reads
// back what their grids show: the captions of the shown columns, the last
// fixed column, the levels of the rows and the builder's caption.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "XMZJQueryTables.h"
#include "platform/analysis/fixqalys.h"
#include "platform/analysis/queryfiller.h"
#include "platform/screens/framemgr.h"

namespace xmzjquerytest {

class TScreenTest : public TQueryTest {
protected:
    explicit TScreenTest(platform::TAppSettings settings = {}) : TQueryTest(std::move(settings)) {}
    ~TScreenTest() override { platform::GetFrameMgr().CloseAll(); }

    struct TFill {
        std::string Shown;        // captions of the shown columns, "|" between
        std::string Fixed;        // caption of the last fixed column ("" none)
        std::vector<int> Levels;  // of the rows below the head: data -1, subtotal n, total 0
        std::string Caption;      // the builder's caption
    };
    // Opens the result screen with the builder, as a drill-down does; act
    // works on the filled screen.
    TFill Open(platform::ClassID screen, std::unique_ptr<platform::TAbsFixFilterBase> b,
               const std::function<void(platform::TK8AbsFixQAlysBaseFrame&)>& act = {}) {
        TFill fill;
        f.session.User().ExpectModalFrame(screen, [&](platform::TQELClientBaseFrame& base) {
            auto& q = dynamic_cast<platform::TK8AbsFixQAlysBaseFrame&>(base);
            auto& grid = q.GetGridView();
            for (int c = 1; c < grid.ColCount(); ++c)
                if (grid.Columns(c).Visible && !grid.Columns(c).Caption.empty())
                    fill.Shown += (fill.Shown.empty() ? "" : "|") + grid.Columns(c).Caption;
            if (grid.FrozenCol > 0 && grid.FrozenCol < grid.ColCount()) fill.Fixed = grid.Columns(grid.FrozenCol).Caption;
            for (int r = q.GetHeadRowCount() + 1; r < grid.RowCount(); ++r)
                fill.Levels.push_back(platform::TQELQueryFiller::LevelOfRow(grid, r));
            fill.Caption = q.GetFilter().Caption();
            if (act) act(q);
            base.SetModalResult(platform::mrCancel);
        });
        platform::ShowFixQueryFrame(nullptr, 4, screen, std::move(b));
        f.session.User().Verify();
        return fill;
    }
    // The captions of a condition screen's shown boxes, top to bottom, "|"
    // between; boxes without a caption are left out.
    static std::string ShownBoxes(platform::TQELClientBaseFrame& screen) {
        std::string boxes;
        platform::TControl* panel = screen.FindControl("K8Panel_Client");
        EXPECT_NE(panel, nullptr);
        if (!panel) return boxes;
        std::vector<platform::TControl*> shown;
        for (platform::TControl* box : panel->Controls())
            if (box->Visible() && !box->Caption().empty()) shown.push_back(box);
        std::stable_sort(shown.begin(), shown.end(),
                         [](platform::TControl* a, platform::TControl* b) { return a->Top() < b->Top(); });
        for (platform::TControl* box : shown) boxes += (boxes.empty() ? "" : "|") + box->Caption();
        return boxes;
    }
    template <class B>
    std::unique_ptr<platform::TAbsFixFilterBase> Given() {
        return Builder<B>();
    }
    platform::TQELSqlQueryService sqlService;
};

}  // namespace xmzjquerytest
