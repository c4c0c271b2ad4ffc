// Controls bound to a column their table lacks.
//
// A frame that would bind a control to a column and finds its table without
// that column reports it here (ReportMissingColumn) instead of hiding the
// control without a word; CheckFrameBindings looks over the bindings the
// detail frames under a window made. A TBindCheck collects what is reported
// while it lives (the frame sweep and the tests use it); without one a report
// goes to the log.
//
//     platform::TBindCheck check;
//     platform::GetFrameMgr().ShowModalFrame(nullptr, frameID, &atom);
//     for (const auto& p : check.Problems()) std::cout << p.Text() << "\n";
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class TComponent;
class TQELDBTableLabel;

struct TBindProblem {
    std::string Frame;    // class name of the frame holding the control ("" when in none)
    std::string Control;  // the control's name
    std::string Table;    // the table's name
    std::string Column;   // the column the table lacks (name, or identifier as text)
    // "框架 F 的控件 C 绑定到表 T 没有的列 X"
    std::string Text() const;
    bool operator==(const TBindProblem&) const = default;
};

// A control meant for column of table, left unbound since the table lacks it.
void ReportMissingColumn(const TComponent& control, const TQELDBTableLabel& table, std::string_view column);

// Collects the reports made while it lives (the innermost when nested).
class TBindCheck {
public:
    TBindCheck();
    ~TBindCheck();
    TBindCheck(const TBindCheck&) = delete;
    TBindCheck& operator=(const TBindCheck&) = delete;

    const std::vector<TBindProblem>& Problems() const { return problems_; }
    // Adds problems found otherwise (CheckFrameBindings), once each.
    void Add(const std::vector<TBindProblem>& problems);
    void Clear() { problems_.clear(); }

private:
    friend void ReportMissingColumn(const TComponent&, const TQELDBTableLabel&, std::string_view);
    std::vector<TBindProblem> problems_;
    TBindCheck* outer_;
};

// The controls of the detail frames under root (root included) bound to a
// column, or showing a display column, their frame's table lacks.
std::vector<TBindProblem> CheckFrameBindings(const TComponent& root);

}  // namespace platform
