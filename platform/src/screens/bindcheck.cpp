/*
 * Finds controls bound to columns that their table does not have. CheckFrameBindings walks a
 * component tree and returns what it finds, while ReportMissingColumn takes one problem at a time
 * and passes it to the innermost live TBindCheck, or to std::clog when there is none. TBindCheck
 * objects nest through one shared static pointer.
 */
#include "platform/screens/bindcheck.h"

#include <algorithm>
#include <iostream>

#include <fmt/format.h>

#include "platform/data/tablelabel.h"
#include "platform/screens/basedataframes.h"
#include "platform/screens/frames.h"

namespace platform {

namespace {

TBindCheck*& InnermostBindCheck() {
    // One pointer for the whole process, changed without a lock, so checks and reports belong on a
    // single thread.
    static TBindCheck* check = nullptr;
    return check;
}

std::string BindCheckFrameNameOf(const TComponent& component) {
    // The search starts at the component itself, so a frame names itself; with no frame up the
    // owner chain the name is empty.
    for (const TComponent* c = &component; c; c = c->Owner())
        if (const auto* frame = dynamic_cast<const TQELClientBaseFrame*>(c)) return frame->ClassName();
    return {};
}

void BindCheckDetailFrame(const TFrmDetailsFormBase& frame, std::vector<TBindProblem>& out) {
    const TQELDBTableLabel* table = frame.TableLabel();
    if (!table) return;
    for (TControl* control : frame.BoundControls()) {
        for (int16_t column : {frame.BoundColumnOf(*control), frame.BoundDisplayColumnOf(*control)}) {
            // Zero or a negative number counts as no binding: for the pair 5 and 0 only column 5
            // is looked up.
            if (column <= 0 || table->FindColumnLabel(column)) continue;
            out.push_back({frame.ClassName(), control->Name, table->TableName(), std::to_string(column)});
        }
    }
}

void BindCheckUnder(const TComponent& component, std::vector<TBindProblem>& out) {
    if (const auto* frame = dynamic_cast<const TFrmDetailsFormBase*>(&component)) BindCheckDetailFrame(*frame, out);
    // Goes on below a detail frame too, so a nested one is checked against its own table.
    for (const TComponent* child : component.Components()) BindCheckUnder(*child, out);
}

}  // namespace

std::string TBindProblem::Text() const {
    return fmt::format("框架 {} 的控件 {} 绑定到表 {} 没有的列 {}", Frame.empty() ? "（无）" : Frame, Control, Table,
                       Column);
}

void ReportMissingColumn(const TComponent& control, const TQELDBTableLabel& table, std::string_view column) {
    TBindProblem problem{BindCheckFrameNameOf(control), control.Name, table.TableName(), std::string(column)};
    if (TBindCheck* check = InnermostBindCheck()) {
        // Only the innermost check receives the problem; the outer ones are not told.
        check->Add({problem});
        return;
    }
    std::clog << problem.Text() << "\n";
}

TBindCheck::TBindCheck() : outer_(InnermostBindCheck()) { InnermostBindCheck() = this; }

// Restores the check that was current at construction, so checks must end in reverse order of
// creation, as local variables do.
TBindCheck::~TBindCheck() { InnermostBindCheck() = outer_; }

void TBindCheck::Add(const std::vector<TBindProblem>& problems) {
    // Equal problems are kept once, in the order first seen.
    for (const TBindProblem& p : problems)
        if (std::find(problems_.begin(), problems_.end(), p) == problems_.end()) problems_.push_back(p);
}

std::vector<TBindProblem> CheckFrameBindings(const TComponent& root) {
    std::vector<TBindProblem> out;
    BindCheckUnder(root, out);
    return out;
}

}  // namespace platform
