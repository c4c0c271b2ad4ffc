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
class TBaseDataSelectForm : public TForm {
public:
    TBaseDataSelectForm(const std::string& caption, const std::vector<TK8CacheItem*>& rows,
                        const std::vector<std::string>& chosen, bool several)
        : TForm(nullptr, "frmBaseDataSelect", caption) {
        gvRows.SetColCount(4);
        gvRows.SetRowCount(int(rows.size()) + 1);
        gvRows.ReadOnly = true;
        gvRows.SetCells(1, 0, "选择");
        gvRows.SetCells(2, 0, "编码");
        gvRows.SetCells(3, 0, "名称");
        for (size_t i = 0; i < rows.size(); ++i) {
            const std::string code = CodeOf(*rows[i]);
            const bool on = std::find(chosen.begin(), chosen.end(), code) != chosen.end();
            gvRows.SetCells(0, int(i) + 1, std::to_string(i + 1));
            gvRows.SetCells(1, int(i) + 1, on ? "√" : "");
            gvRows.SetCells(2, int(i) + 1, code);
            gvRows.SetCells(3, int(i) + 1, NameOf(*rows[i]));
        }
        std::string joined;
        for (const auto& c : chosen) joined += (joined.empty() ? "" : ",") + c;
        edCodes.SetText(joined);
        lbHint.SetCaption(several ? "选择的编码（以逗号分隔）：" : "选择的编码：");
        btnOk.ModalResult = 1;
        btnOk.Default = true;
        btnCancel.ModalResult = 2;
        btnCancel.Cancel = true;
    }
    std::string Codes() const { return edCodes.Text(); }

private:
    TK8GridView gvRows{this, "gvRows"};
    TLabel lbHint{this, "lbHint"};
    TEdit edCodes{this, "edCodes"};
    TButton btnOk{this, "btnOk", "确定"};
    TButton btnCancel{this, "btnCancel", "取消"};
};

}  // namespace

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
        if (e.Mode != 1 || e.Handled) return;
        e.Handled = true;
        GetFrameMgr().ShowFrame(nullptr, nullptr, BaseDataListFrameOf(atom.Data.TableID), &atom);
    });
}

std::vector<TK8CacheItem*> TBaseDataPicker::Candidates(TBaseDataAtom& atom) {
    auto* visual = dynamic_cast<TBaseDataVisualAtom*>(&atom);
    if (visual && visual->HasOffered()) return visual->OfferedRows();
    auto& provider = CurrentUIContext().GetBaseDataProvider(atom.TableID());
    int32_t kind = 0;
    if (auto* given = dynamic_cast<TBaseDataGetGivenDataFilterAtom*>(&atom)) kind = given->Given.DictKind;
    std::vector<TK8CacheItem*> out;
    for (int i = 0; i < provider.Count(); ++i) {
        TK8CacheItem& row = provider.Items(i);
        if (kind != 0 && atom.TableID() == tbl_EnumDict && row.FieldByColumnID(enumFamily).AsInteger() != kind)
            continue;
        if ((atom.Data.Options & boOnlyDetail) && provider.IsCategory(row)) continue;
        if (visual && !visual->AcceptFixedFilters(row)) continue;
        if (!atom.AcceptRow(row)) continue;
        out.push_back(&row);
    }
    return out;
}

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
    atom.SetHandled(true);
    e.Handled = true;
}

void TBaseDataPicker::AnswerGrantedRows(TBasDataGetDataBySelectAthrztnAtom& atom) {
    atom.ClearRows();
    TK8UIContext& ctx = CurrentUIContext();
    const Variant isAuth = ctx.Database().QueryValue("select IsAuth from jc_tabledict where categoryid = ?",
                                                     {Variant(int64_t(atom.TableID()))});
    atom.SetHasList(!isAuth.IsNull() && isAuth.AsInt64() != 0);
    if (!atom.HasList()) return;
    const TQELDBTableLabel& label = TableLabelByID(atom.TableID());
    const auto* unitColumn = label.FindColumnLabelByName("OrgGuid");
    if (!unitColumn)
        RaiseMsgToUI(fmt::format("表{}的行不属于组织单位，不能按授权取数。", label.TableName()));
    rightskit::TAuthCert& cert = rightskit::GetAuthCert(ctx);
    for (auto* row : Candidates(atom)) {
        const std::string unit = row->FieldByColumnID(unitColumn->ColumnID()).AsString();
        if (!unit.empty() &&
            cert.HasAnyRight(ctx.GetCurrUserGUID(), rightskit::OrgUnitObject(unit), {rightskit::ar_Read, rightskit::ar_Change}))
            atom.AddRow(*row);
    }
}

void TBaseDataPicker::Select(TBaseDataFilterAtom& atom, const std::vector<TK8CacheItem*>& rows) {
    auto* list = dynamic_cast<TBaseDataListFilterAtom*>(&atom);
    auto* visual = dynamic_cast<TBaseDataVisualAtom*>(&atom);
    const bool several = (list && list->List.Mode == 2) || (visual && visual->ListLookup);
    std::optional<std::vector<std::string>> codes;
    if (!queue_.empty()) {
        codes = queue_.front();
        queue_.pop_front();
    } else {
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
    if (!several && codes->size() > 1) RaiseMsgToUI("只能选择一项。");
    for (const auto& code : *codes)
        if (std::none_of(rows.begin(), rows.end(), [&](TK8CacheItem* r) { return CodeOf(*r) == code; }))
            RaiseMsgToUI(fmt::format("编码“{}”不在可选的项目中。", code));
    for (auto* row : rows)
        if (std::find(codes->begin(), codes->end(), CodeOf(*row)) != codes->end()) atom.AddRow(*row);
    atom.ResultCode = atom.RowCount() > 0 ? brConfirmed : brCancelled;
}

}  // namespace platform
