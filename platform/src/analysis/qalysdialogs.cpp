/*
 * Shows modal dialogs for filter lines, sort orders and column choice, and tests record set rows
 * against the filter lines. Each dialog copies the caller's lists into a util object, hands that
 * to a frame and copies the edited state back when the frame returns 1; with another result the
 * caller's list stays as it was. The row test reads the same filter lines that the filter dialog
 * fills, combining them as groups of AND joined by OR.
 */
#include "platform/analysis/qalysdialogs.h"

#include <cmath>

#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/screens/basedatafilter.h"
#include "platform/screens/basedatasort.h"
#include "platform/screens/framemgr.h"

namespace platform {

bool QalysFilterDialog(TQELFilterParticipant* owner, const std::vector<TQalysDlgColumn>& columns,
                       std::vector<TQalysFilterLine>& lines) {
    TQELQueryUtil util;
    for (const TQalysDlgColumn& c : columns) util.AddColumn(c.Field, c.Caption, c.DataType, c.Field);
    TBaseDataFilterUtil input;
    // The util is borrowed by pointer, so it has to live until the modal frame has closed.
    input.QueryUtil = &util;
    for (const TQalysFilterLine& l : lines) input.Filter.AddItem(l.Field, l.Low, l.High, l.Match, l.Connector);
    if (GetFrameMgr().ShowModalFrame(owner, TBaseDataFilterFrame::K8ClassID, &input) != 1) return false;
    lines.clear();
    for (int i = 0; i < input.Filter.Count(); ++i) {
        const TQELFilterItemData& d = input.Filter[i].Data;
        lines.push_back({d.ColumnName, d.LowValue, d.HighValue, d.Match, d.Connector});
    }
    return true;
}

namespace {

void fillFields(TBaseDataGUIFields& fields, const std::vector<TQalysDlgColumn>& columns, bool allVisible) {
    for (const TQalysDlgColumn& c : columns) {
        auto& f = fields.Add();
        // Column ids are one-based in the dialogs: Index 0 travels as 1, and both the sort and the
        // column dialog take the 1 off or allow for it when reading back.
        f.Data.ColumnID = int16_t(c.Index + 1);
        f.Data.Caption = c.Caption;
        f.Data.Expression = c.Field;
        f.Data.Width = c.Width;
        f.Data.DataType = int32_t(c.DataType);
        f.Data.Visible = allVisible || c.On;
    }
}

}  // namespace

bool QalysSortDialog(TQELFilterParticipant* owner, const std::vector<TQalysDlgColumn>& columns,
                     std::vector<TQalysSortLine>& lines) {
    TBaseDataSortUtil input;
    fillFields(input.Fields, columns, true);
    for (const TQalysSortLine& l : lines) input.Orders.Add().Data = {int16_t(l.Index + 1), l.Direction};
    if (GetFrameMgr().ShowModalFrame(owner, TBaseDataSortFrame::K8ClassID, &input) != 1) return false;
    lines.clear();
    for (int i = 0; i < input.Orders.Count(); ++i)
        lines.push_back({input.Orders[i].Data.ColumnID - 1, input.Orders[i].Data.Direction});
    return true;
}

bool QalysColumnDialog(TQELFilterParticipant* owner, std::vector<TQalysDlgColumn>& columns) {
    TBaseDataSelColUtil input;
    fillFields(input.Fields, columns, false);
    if (GetFrameMgr().ShowModalFrame(owner, TBaseDataSelColFrame::K8ClassID, &input) != 1) return false;
    // Built in the order of the dialog's fields, so a changed order reaches the caller. On and
    // Width come from the dialog, the rest from the caller's own column with the same id.
    std::vector<TQalysDlgColumn> edited;
    for (int i = 0; i < input.Fields.Count(); ++i) {
        const TBaseDataGUIFieldData& d = input.Fields[i].Data;
        for (const TQalysDlgColumn& c : columns)
            if (c.Index + 1 == d.ColumnID) {
                TQalysDlgColumn e = c;
                e.On = d.Visible;
                e.Width = d.Width;
                edited.push_back(e);
            }
    }
    columns = std::move(edited);
    return true;
}

// ---- the filter over the rows ----------------------------------------------------------------

namespace {

bool numericType(TQELDataType t) {
    return t == dtSmallInt || t == dtInteger || t == dtLargeInt || t == dtFloat || t == dtCurrency;
}

// <0, 0, >0: the row's value against a bound typed by the person.
int compareValue(const TQELRecordSetField& f, const std::string& bound) {
    const std::string b = Trim(bound);
    if (numericType(f.DataType())) {
        double w = 0;
        try {
            w = std::stod(b);
        } catch (const std::exception&) {
            throw EQELException("列“" + f.FieldName() + "”的值 \"" + b + "\" 不是数值。");
        }
        const double v = f.AsFloat();
        return v < w ? -1 : v > w ? 1 : 0;
    }
    if (f.DataType() == dtDateTime) {
        TDateTime w = 0;
        // A bound that does not read as a date falls through to the text comparison below.
        if (TryStrToDateTime(b, w)) {
            const double v = f.AsDateTime();
            return v < w ? -1 : v > w ? 1 : 0;
        }
    }
    return f.AsString().compare(b);
}

bool linePasses(const TQELRecordSet& rs, const TQalysFilterLine& l) {
    const int index = rs.FindField(l.Field);
    if (index < 0) throw EQELException("过滤条件的列“" + l.Field + "”不在查询结果中。");
    const TQELRecordSetField f = rs.Fields(index);
    if (f.IsNull()) return false;  // as in SQL: a null passes no comparison
    // A match line looks for Low as a substring, untrimmed, and does not read High.
    if (l.Match) return f.AsString().find(l.Low) != std::string::npos;
    // Both bounds are inclusive and a blank one is open: Low 10 with a blank High passes 10 and
    // everything above.
    if (!Trim(l.Low).empty() && compareValue(f, l.Low) < 0) return false;
    if (!Trim(l.High).empty() && compareValue(f, l.High) > 0) return false;
    return true;
}

}  // namespace

bool QalysRowPasses(const TQELRecordSet& rs, const std::vector<TQalysFilterLine>& lines) {
    if (lines.empty()) return true;
    // The group variable holds the AND of the current run, any the OR of the finished runs. For A,
    // AND B, OR C the third line moves A and B into any and starts a new group with C. The first
    // line's connector is not read.
    bool any = false, group = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        const bool orHere = i > 0 && Trim(UpperCase(lines[i].Connector)) == "OR";
        if (orHere) {
            any = any || group;
            group = true;
        }
        group = group && linePasses(rs, lines[i]);
    }
    return any || group;
}

}  // namespace platform
