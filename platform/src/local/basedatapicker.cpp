/*
 * Answers requests for base data, either directly with rows or by letting a person choose in a
 * window. An atom enters through FilterBaseData, which settles provider and authorisation requests
 * first and otherwise gathers the permitted rows with Candidates. Atoms that ask for a choice go
 * on to Select, which takes a queued answer or shows the selection form; other atoms receive the
 * rows at once. Form, queue and preselection all speak in row codes as CodeOf gives them, and
 * Select turns these back into rows after checking them.
 */
#include "platform/local/basedatapicker.h"
#include "platform/screens/navatoms.h"
#include "platform/screens/framemgr.h"
#include "platform/screens/basedataframes.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/platformtables.h"
#include "platform/data/uicontext.h"
#include "platform/rightskit/authcert.h"
#include "platform/screens/frames.h"

namespace platform {

namespace {

constexpr int16_t kCodeColumn = 6;
constexpr int16_t kNameColumn = 8;

// A row without a code column is known by its row ID as text. Display, preselection and the final
// matching all go through here, so a code shown in the window finds its row again.
std::string CodeOf(TK8CacheItem& row) {
    auto f = row.FindFieldByColumnID(kCodeColumn);
    return f.Item() ? f.AsString() : std::to_string(row.FieldByColumnID(1).AsInt64());
}

std::string NameOf(TK8CacheItem& row) {
    auto f = row.FindFieldByColumnID(kNameColumn);
    return f.Item() ? f.AsString() : std::string();
}

std::vector<std::string> SplitCodes(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    // The added comma flushes the last code, which otherwise would have no separator behind it.
    // Empty pieces are dropped: "01, 02;;03" gives 01, 02 and 03.
    for (char c : text + ",") {
        if (c == ',' || c == ' ' || c == ';') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    return out;
}

// The selection window: rows with their mark, the chosen codes, OK and Cancel.
// A person ticks a row by a click in its 选择 cell (or Space on the row), or
// types the codes; 确定 takes the ticked rows, else the row the cursor stands
// on, and says so when there is none; a double click takes its row at once.
class TBaseDataSelectForm : public TForm {
public:
    TBaseDataSelectForm(const std::string& caption, const std::vector<TK8CacheItem*>& rows,
                        const std::vector<std::string>& chosen, bool several)
        : TForm(nullptr, "frmBaseDataSelect", caption), several_(several) {
        gvRows.SetColCount(4);
        // Grid row 0 holds the headings, so rows[i] stands in grid row i + 1, and an empty list
        // still has one grid row.
        gvRows.SetRowCount(int(rows.size()) + 1);
        gvRows.ReadOnly = true;
        gvRows.SetCells(1, 0, "选择");
        gvRows.SetCells(2, 0, "编码");
        gvRows.SetCells(3, 0, "名称");
        for (size_t i = 0; i < rows.size(); ++i) {
            gvRows.SetCells(0, int(i) + 1, std::to_string(i + 1));
            gvRows.SetCells(2, int(i) + 1, CodeOf(*rows[i]));
            gvRows.SetCells(3, int(i) + 1, NameOf(*rows[i]));
        }
        std::string joined;
        for (const auto& c : chosen) joined += (joined.empty() ? "" : ",") + c;
        lbHint.SetCaption(several ? "选择的编码（以逗号分隔）：" : "选择的编码：");
        edCodes.OnChange = [this](TComponent&) { MarkTicks(); };
        edCodes.SetText(joined);
        // Called directly, so the first marks do not depend on SetText raising OnChange. The code
        // column must be filled by now, because the marks are found by comparing its cells.
        MarkTicks();
        // The cursor stands on the codes: choosing a row by its number does
        // not tick it; a click on a row's 选择 cell does.
        if (gvRows.RowCount() > 1) gvRows.FocusCell(2, 1);
        // Only the mark column reacts to a click. Afterwards the cursor moves to the code cell of
        // the same row, which thus stays the current row for Confirm.
        gvRows.OnClick = [this](TComponent&) {
            if (gvRows.Col() != 1) return;
            const int row = gvRows.Row();
            Tick(row);
            if (RowOf(row)) gvRows.FocusCell(2, row);
        };
        // Space is used up by setting the key to 0; other keys pass through unchanged.
        gvRows.OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
            if (key != ' ') return;
            Tick(gvRows.Row());
            key = 0;
        };
        // Replaces whatever was ticked or typed by this one code, even where several may be
        // chosen, and closes without going through Confirm. A double click on the heading does
        // nothing.
        gvRows.OnDblClick = [this](TComponent&) {
            if (!RowOf(gvRows.Row())) return;
            edCodes.SetText(gvRows.Cells(2, gvRows.Row()));
            SetModalResult(1);
        };
        btnOk.Default = true;
        btnOk.OnClick = [this](TComponent&) { Confirm(); };
        // Select accepts only result 1, so 2 counts as a cancelled choice.
        btnCancel.ModalResult = 2;
        btnCancel.Cancel = true;
    }
    std::string Codes() const { return edCodes.Text(); }

private:
    // Excludes the heading row 0, and so is false for every row number when the list is empty.
    bool RowOf(int row) const { return row >= 1 && row < gvRows.RowCount(); }

    // The ticks follow the codes typed or ticked.
    void MarkTicks() {
        // The text of edCodes is the one record of the choice and the marks are derived from it. A
        // typed code that matches no row marks nothing but stays in the text, and Select rejects
        // it later.
        const std::vector<std::string> codes = SplitCodes(edCodes.Text());
        for (int r = 1; r < gvRows.RowCount(); ++r) {
            const bool on = std::find(codes.begin(), codes.end(), gvRows.Cells(2, r)) != codes.end();
            gvRows.SetCells(1, r, on ? "√" : "");
        }
    }

    // Ticks or unticks a row: its code joins or leaves the codes (one
    // choice only: it replaces them).
    void Tick(int row) {
        if (!RowOf(row)) return;
        const std::string code = gvRows.Cells(2, row);
        // Starts from the text, so codes typed by hand survive a tick when several are allowed.
        // With "01,02", ticking 02 leaves "01" and ticking 03 gives "01,02,03"; in a single
        // choice, ticking 03 over "01" gives "03".
        std::vector<std::string> codes = SplitCodes(edCodes.Text());
        const auto at = std::find(codes.begin(), codes.end(), code);
        if (at != codes.end()) codes.erase(at);
        else if (several_) codes.push_back(code);
        else codes = {code};
        std::string joined;
        for (const auto& c : codes) joined += (joined.empty() ? "" : ",") + c;
        edCodes.SetText(joined);
        MarkTicks();
    }

    // Closes with result 1 only once the text holds at least one code. Whether the codes exist,
    // and whether there are too many, is left to Select after the window has closed.
    void Confirm() {
        if (SplitCodes(edCodes.Text()).empty()) {
            if (!RowOf(gvRows.Row()))
                RaiseMsgToUI(gvRows.RowCount() > 1 ? "请勾选要选择的行，或在“选择的编码”中输入编码。"
                                                   : "没有可选择的项目。");
            edCodes.SetText(gvRows.Cells(2, gvRows.Row()));
        }
        SetModalResult(1);
    }

    // Decides whether a tick adds to the codes or replaces them.
    bool several_;
    TK8GridView gvRows{this, "gvRows"};
    TLabel lbHint{this, "lbHint"};
    TEdit edCodes{this, "edCodes"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};
};

}  // namespace

// Without install the object stays out of event filtering; the destructor calls
// UnregisterObjFilter either way.
TBaseDataPicker::TBaseDataPicker(bool install) {
    if (install) RegisterObjFilter();
}

TBaseDataPicker::~TBaseDataPicker() { UnregisterObjFilter(); }

void TBaseDataPicker::DefineObjFilter(TQELObjFilterDefiner& definer) {
    TQELFilterParticipant::DefineObjFilter(definer);
    definer.Define(this, &TBaseDataPicker::FilterBaseData);
    // A module's base-data entry: the table's maintenance list, with the
    // module's detail screen when it names one.
    definer.Define<TBaseDataMaintainAtom>([](TQELFilterEvent& e, TBaseDataMaintainAtom& atom) {
        // Acts only in mode 1 and only while nobody else has taken the event. The event is marked
        // as taken before the frame is opened.
        if (e.Mode != 1 || e.Handled) return;
        e.Handled = true;
        GetFrameMgr().ShowFrame(nullptr, nullptr, BaseDataListFrameOf(atom.Data.TableID), &atom);
    });
}

// Collects the rows that may be chosen, in the provider's order. Rows the atom itself offers are
// returned as they are, without any of the tests below.
std::vector<TK8CacheItem*> TBaseDataPicker::Candidates(TBaseDataAtom& atom) {
    auto* visual = dynamic_cast<TBaseDataVisualAtom*>(&atom);
    if (visual && visual->HasOffered()) return visual->OfferedRows();
    auto& provider = CurrentUIContext().GetBaseDataProvider(atom.TableID());
    // Zero means no restriction to one dictionary family; only a given-data atom can set another
    // value, and it applies to the enumeration table alone.
    int32_t kind = 0;
    if (auto* given = dynamic_cast<TBaseDataGetGivenDataFilterAtom*>(&atom)) kind = given->Given.DictKind;
    std::vector<TK8CacheItem*> out;
    for (int i = 0; i < provider.Count(); ++i) {
        TK8CacheItem& row = provider.Items(i);
        if (kind != 0 && atom.TableID() == tbl_EnumDict && row.FieldByColumnID(enumFamily).AsInteger() != kind)
            continue;
        // With boOnlyDetail, rows that merely group others cannot be chosen.
        if ((atom.Data.Options & boOnlyDetail) && provider.IsCategory(row)) continue;
        if (visual && !visual->AcceptFixedFilters(row)) continue;
        if (!atom.AcceptRow(row)) continue;
        out.push_back(&row);
    }
    return out;
}

// Order matters here: the two special requests return before candidates are gathered, since one
// wants the provider itself and the other applies rights to the rows. Each answered path marks
// both atom and event as handled; the check at the top keeps an atom from being answered twice.
void TBaseDataPicker::FilterBaseData(TQELFilterEvent& e, TBaseDataAtom& atom) {
    if (e.Mode != 1 || atom.Handled()) return;
    if (auto* ask = dynamic_cast<TBaseDataGetProviderAtom*>(&atom)) {
        ask->SetProvider(&CurrentUIContext().GetBaseDataProvider(atom.TableID()));
        atom.SetHandled(true);
        e.Handled = true;
        return;
    }
    if (auto* granted = dynamic_cast<TBasDataGetDataBySelectAthrztnAtom*>(&atom)) {
        AnswerGrantedRows(*granted);
        atom.SetHandled(true);
        e.Handled = true;
        return;
    }
    const std::vector<TK8CacheItem*> rows = Candidates(atom);
    atom.ClearRows();
    // Yields at most one row, the one whose ID is the wanted currency. If none matches, the atom
    // is still handled, with no rows.
    if (auto* currency = dynamic_cast<TBaseDataGetCurrencyHLAtom*>(&atom)) {
        for (auto* row : rows)
            if (row->FieldByColumnID(1).AsInt64() == currency->CurrencyID) {
                atom.AddRow(*row);
                break;
            }
        atom.SetHandled(true);
        e.Handled = true;
        return;
    }
    if (auto* pick = dynamic_cast<TBaseDataFilterAtom*>(&atom)) {
        Select(*pick, rows);
    } else {
        for (auto* row : rows) atom.AddRow(*row);
    }
    // Reached after a cancelled choice too, so a cancel is a final answer. An error raised in
    // Select skips these lines and leaves the atom unhandled.
    atom.SetHandled(true);
    e.Handled = true;
}

// Returns the rows whose organisation unit the current user may read or change. HasList separates
// two empty answers: false means the table is not under authorisation, true with no rows means the
// user has no right to any candidate.
void TBaseDataPicker::AnswerGrantedRows(TBasDataGetDataBySelectAthrztnAtom& atom) {
    atom.ClearRows();
    TK8UIContext& ctx = CurrentUIContext();
    const Variant isAuth = ctx.Database().QueryValue("select IsAuth from jc_tabledict where categoryid = ?",
                                                     {Variant(int64_t(atom.TableID()))});
    atom.SetHasList(!isAuth.IsNull() && isAuth.AsInt64() != 0);
    if (!atom.HasList()) return;
    const TQELDBTableLabel& label = TableLabelByID(atom.TableID());
    // The right is checked against the unit named in this column, so a table without it cannot be
    // answered and raises a message.
    const auto* unitColumn = label.FindColumnLabelByName("OrgGuid");
    if (!unitColumn)
        RaiseMsgToUI(fmt::format("表{}的行不属于组织单位，不能按授权取数。", label.TableName()));
    rightskit::TAuthCert& cert = rightskit::GetAuthCert(ctx);
    // The atom's own filters apply first, through Candidates. A row with no unit is left out, and
    // either of the two rights is enough.
    for (auto* row : Candidates(atom)) {
        const std::string unit = row->FieldByColumnID(unitColumn->ColumnID()).AsString();
        if (!unit.empty() &&
            cert.HasAnyRight(ctx.GetCurrUserGUID(), rightskit::OrgUnitObject(unit), {rightskit::ar_Read, rightskit::ar_Change}))
            atom.AddRow(*row);
    }
}

// Turns a choice of codes into rows of the atom and sets its ResultCode. The caller has already
// cleared the atom's rows, so a cancel leaves it empty.
void TBaseDataPicker::Select(TBaseDataFilterAtom& atom, const std::vector<TK8CacheItem*>& rows) {
    auto* list = dynamic_cast<TBaseDataListFilterAtom*>(&atom);
    auto* visual = dynamic_cast<TBaseDataVisualAtom*>(&atom);
    const bool several = (list && list->List.Mode == 2) || (visual && visual->ListLookup);
    std::optional<std::vector<std::string>> codes;
    // A queued answer is used once, in order of arrival, and no window opens. It passes the same
    // checks as codes typed by a person.
    if (!queue_.empty()) {
        codes = queue_.front();
        queue_.pop_front();
    } else {
        // Codes to show as already chosen: the first row whose key column equals the single atom's
        // value, and the rows whose IDs a list atom names as preselected.
        std::vector<std::string> chosen;
        if (auto* single = dynamic_cast<TBaseDataQuerySingleDataFilterAtom*>(&atom);
            single && !single->Single.KeyValue.empty())
            for (auto* row : rows) {
                auto key = row->FindFieldByColumnID(single->Single.KeyColumn);
                if (key.Item() && key.AsString() == single->Single.KeyValue) {
                    chosen.push_back(CodeOf(*row));
                    break;
                }
            }
        if (list)
            for (auto* row : rows)
                if (std::find(list->Preselected.begin(), list->Preselected.end(),
                              row->FieldByColumnID(1).AsInt64()) != list->Preselected.end())
                    chosen.push_back(CodeOf(*row));
        const auto* label = TableLabelOfID(atom.TableID());
        TBaseDataSelectForm form(fmt::format("选择{}", label ? label->Caption() : ""), rows, chosen, several);
        if (form.ShowModal() == 1) codes = SplitCodes(form.Codes());
    }
    if (!codes) {
        atom.ResultCode = brCancelled;
        return;
    }
    // Both checks run before a row is added, so one unknown code among several leaves the atom
    // without rows.
    if (!several && codes->size() > 1) RaiseMsgToUI("只能选择一项。");
    for (const auto& code : *codes)
        if (std::none_of(rows.begin(), rows.end(), [&](TK8CacheItem* r) { return CodeOf(*r) == code; }))
            RaiseMsgToUI(fmt::format("编码“{}”不在可选的项目中。", code));
    // Walks the candidates and not the codes, so rows come out in list order: "03,01" gives 01
    // before 03 when they are listed that way. A code typed twice adds its row once.
    for (auto* row : rows)
        if (std::find(codes->begin(), codes->end(), CodeOf(*row)) != codes->end()) atom.AddRow(*row);
    // An answer without codes passes the checks above, adds nothing and so ends as cancelled.
    atom.ResultCode = atom.RowCount() > 0 ? brConfirmed : brCancelled;
}

}  // namespace platform
