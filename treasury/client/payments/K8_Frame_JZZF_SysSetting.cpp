/*
 * Edits the system options, the amount unit and decimals per module, the monthly reporting rules
 * and, in an embedded frame, the organisation conversion. Values pass from defaults through the
 * database into members and from there into the controls; OK takes the way back. The members hold
 * the working state, and the database is written only in SaveValue. Module settings go into the
 * members as soon as they are changed, because one pair of combo boxes serves all modules, while
 * the other controls are read back on OK.
 */
#include "K8_Frame_JZZF_SysSetting.h"

#include "K8_Frame_JZZF_OrgConvSetting.h"
#include "K8_Util_OrgConvSettings.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/framemgr.h"
#include "platform/sql/sqldb.h"

namespace treasury_client {

using namespace platform;

namespace {

struct KZZT { const char* Code; const char* Name; };
constexpr KZZT KZZTArray[] = {{"01", "允许"}, {"02", "禁止"}, {"03", "强制"}};

// Keys are compared without regard to case, as the Upper() conditions in SaveValue do, so a row
// found on loading is also the one updated.
bool SameKey(const std::string& a, const std::string& b) { return UpperCase(a) == UpperCase(b); }

// The integer of the leading digits, or the default when there is none.
int NumberOr(const std::string& text, int fallback) {
    try {
        return treasury_jobs::StrToInt(text);
    } catch (const std::exception&) {
        return fallback;
    }
}

// Items must be added with exactly an int32_t, as BuildControls does; an object of another type
// gives -1, which matches none of its items.
int ObjectInt(const std::any& object) {
    const int32_t* v = std::any_cast<int32_t>(&object);
    return v ? *v : -1;
}

// Returns -1 for a value without an item, which leaves the combo box without a selection instead
// of showing a wrong one.
int IndexOfObject(const TComboBox& combo, int value) {
    for (int i = 0; i < combo.Count(); ++i)
        if (ObjectInt(combo.Items(i).Object) == value) return i;
    return -1;
}

}  // namespace

TK8FrmSysSetting::TK8FrmSysSetting() {
    SetBounds(0, 0, 800, 463);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(39);
    pcSetting.SetAlign(alClient);
    K8Button_Ok.SetBounds(630, 8, 75, 23);
    K8Button_Cancel.SetBounds(714, 8, 75, 23);
    K8Button_Cancel.ModalResult = mrCancel;
    // Cancel closes through its ModalResult, but OK has only a handler: the result is set there
    // after saving, so a refused save keeps the dialog open.
    K8Button_Ok.OnClick = [this](TComponent&) { K8Button_OkClick(); };
    SEJHMonth.MinValue = 1;
    SEJHMonth.MaxValue = 12;
    speYBYSOrgLevel.MinValue = 0;
    speYBYSOrgLevel.MaxValue = 10;
    speJJOrgLevel.MinValue = 0;
    speJJOrgLevel.MaxValue = 10;
    CBJHSBJZSJ.Style = csDropDownList;
    CBGNMK.Style = csDropDownList;
    CBJEDW.Style = csDropDownList;
    CBXSWS.Style = csDropDownList;
    CBGNMK.OnChange = [this](TComponent&) { CBGNMKChange(); };
    CBJEDW.OnChange = [this](TComponent&) { CBJEDWChange(); };
    CBXSWS.OnChange = [this](TComponent&) { CBXSWSChange(); };
    plOrgConvFrm.SetBounds(0, 60, 800, 365);
}

// Loading replaces only what has a row in the database, so these values stand for whatever is not
// stored yet. The positions matter: the controls read switches_[0] and [1] by index, and
// jhsbsj_[0] is the positive plan, [1] the negative one. Every month starts as "02", 禁止.
void TK8FrmSysSetting::ResetDefaults() {
    switches_ = {TQYBZType{"额度调拨", "YKJHEDDB", true}, TQYBZType{"复审职能启用状态", "FSQYZT", true}};
    jhyf_ = 12;
    jhzhsbsj_ = 16;
    ybysLevel_ = 3;
    jjLevel_ = 2;
    jedw_ = {TJEDWItem{"ykjhglCen", "用款计划管理", "02", "2"}, TJEDWItem{"zjzfglCen", "直接支付管理", "02", "2"},
             TJEDWItem{"czjybCen", "财政建议表", "02", "2"}};
    TJHSBSJItem positive{"01", {}}, negative{"02", {}};
    positive.KZZT.fill("02");
    negative.KZZT.fill("02");
    jhsbsj_ = {positive, negative};
}

void TK8FrmSysSetting::BuildControls() {
    CBJHSBJZSJ.Clear();
    for (int d = 1; d <= 31; ++d) CBJHSBJZSJ.AddItem(std::to_string(d) + "日", int32_t(d));
    CBGNMK.Clear();
    // The items follow the order of jedw_, so the selected index is used directly as the index
    // into it.
    for (const auto& m : jedw_) CBGNMK.AddItem(m.Name);
    CBJEDW.Clear();
    CBJEDW.AddItem("元", int32_t(1));
    CBJEDW.AddItem("万元", int32_t(2));
    CBXSWS.Clear();
    for (int d = 0; d <= 4; ++d) CBXSWS.AddItem(std::to_string(d) + "位", int32_t(d));
    // Row 1 is the header, rows 2 and 3 the plan natures; the first row and
    // column stay hidden.
    GvMonthSet.SetColCount(14);
    GvMonthSet.SetRowCount(4);
    GvMonthSet.SetFixedCols(2);
    GvMonthSet.SetFixedRows(2);
    GvMonthSet.Options |= goEditing;
    GvMonthSet.Columns(0).Visible = false;
    GvMonthSet.SetRowVisible(0, false);
    for (int c = 0; c < 14; ++c) GvMonthSet.Columns(c).Width = 50;
    GvMonthSet.SetCells(1, 1, "类型");
    // Month m stands in column m + 1, as columns 0 and 1 are hidden and caption: January is column
    // 2, December column 13. The editor range below covers just these columns in rows 2 and 3.
    for (int m = 1; m <= 12; ++m) GvMonthSet.SetCells(m + 1, 1, std::to_string(m) + "月");
    GvMonthSet.SetCells(1, 2, "正计划");
    GvMonthSet.SetCells(1, 3, "负计划");
    monthEditor.ClearItems();
    monthEditor.ClearRanges();
    for (const auto& k : KZZTArray) monthEditor.AddItem(k.Name, std::string(k.Code));
    monthEditor.AddRange({2, 2, 13, 3});
}

// The order is needed: the module list is built from the defaults, loading overwrites those
// defaults, and filling needs both the items and the loaded values.
void TK8FrmSysSetting::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    ResetDefaults();
    BuildControls();
    LoadValue();
    FillCtrlsValue();
    SetCaption("系统配置");
    orgConv_ = GetFrameMgr().EmbedFrame(this, OrgConvSettingFrameID, plOrgConvFrm);
}

// Rows with unknown keys are ignored. A number that cannot be read falls back to the same default
// that ResetDefaults gives, for example 12 for JHYF.
void TK8FrmSysSetting::LoadValue() {
    auto& ctx = GetK8Context();
    auto rs = ctx.OpenRecordSet("Select * from Jc_XTPZ");
    for (; !rs->Eof(); rs->Next()) {
        const std::string code = rs->FieldByName("StdCode").AsString();
        for (auto& s : switches_)
            if (SameKey(code, s.Key)) s.Enabled = rs->FieldByName("QY_BZ").AsString() == "Y";
        const std::string value = rs->FieldByName("PZCS").AsString();
        if (SameKey(code, "JHYF")) jhyf_ = NumberOr(value, 12);
        if (SameKey(code, "JHZHSBSJ")) jhzhsbsj_ = NumberOr(value, 16);
        if (SameKey(code, "YBYSORGLEVEL")) ybysLevel_ = NumberOr(value, 3);
        if (SameKey(code, "JJORGLEVEL")) jjLevel_ = NumberOr(value, 2);
    }
    // A module's row is found by its key in StdName or in MKBS.
    rs = ctx.OpenRecordSet("Select * From jc_jedwpz");
    for (; !rs->Eof(); rs->Next()) {
        const std::string name = rs->FieldByName("StdName").AsString();
        const std::string mkbs = rs->FieldByName("MKBS").AsString();
        for (auto& m : jedw_)
            if (SameKey(name, m.Key) || SameKey(mkbs, m.Key)) {
                m.JEDW_BZ = rs->FieldByName("JEDW_BZ").AsString();
                m.XSWCD = rs->FieldByName("XSWCD").AsString();
                // A row belongs to the first module it matches, so it cannot set two of them.
                break;
            }
    }
    rs = ctx.OpenRecordSet("Select * From jc_jhsbsjpz");
    for (; !rs->Eof(); rs->Next()) {
        // Any nature code other than "01" counts as the negative plan.
        TJHSBSJItem& item = rs->FieldByName("JHXZ_DM").AsString() == "01" ? jhsbsj_[0] : jhsbsj_[1];
        const int month = NumberOr(rs->FieldByName("YF").AsString(), 0);
        // Months outside 1 to 12, and unreadable ones turned into 0, are skipped, which keeps the
        // array index between 0 and 11.
        if (month >= 1 && month <= 12) item.KZZT[size_t(month - 1)] = rs->FieldByName("KZZT_DM").AsString();
    }
}

void TK8FrmSysSetting::FillCtrlsValue() {
    CBYDTBStartFlag.SetChecked(switches_[0].Enabled);
    CBFSZNStartFlag.SetChecked(switches_[1].Enabled);
    SEJHMonth.SetValue(jhyf_);
    CBJHSBJZSJ.SetItemIndex(IndexOfObject(CBJHSBJZSJ, jhzhsbsj_));
    speYBYSOrgLevel.SetValue(ybysLevel_);
    speJJOrgLevel.SetValue(jjLevel_);
    CBGNMK.SetItemIndex(0);
    // Called directly so that unit and decimals of the first module appear whether or not setting
    // the index raises OnChange.
    CBGNMKChange();
    for (int p = 0; p < 2; ++p)
        for (int m = 0; m < 12; ++m) GvMonthSet.SetCells(m + 2, p + 2, GetKZZTNameByCode(jhsbsj_[size_t(p)].KZZT[size_t(m)]));
}

// A code outside the table shows as an empty cell. GetKZZTCodeByName is the reverse and likewise
// turns an unknown or empty name into an empty code.
std::string TK8FrmSysSetting::GetKZZTNameByCode(const std::string& code) {
    for (const auto& k : KZZTArray)
        if (code == k.Code) return k.Name;
    return {};
}

std::string TK8FrmSysSetting::GetKZZTCodeByName(const std::string& name) {
    for (const auto& k : KZZTArray)
        if (name == k.Name) return k.Code;
    return {};
}

void TK8FrmSysSetting::CBGNMKChange() {
    const int i = CBGNMK.ItemIndex();
    if (i < 0 || i >= int(jedw_.size())) return;
    const auto& m = jedw_[size_t(i)];
    // The stored "02" is read as 2 and selects 万元. An empty or unreadable value becomes -1 and
    // selects nothing.
    CBJEDW.SetItemIndex(IndexOfObject(CBJEDW, NumberOr(m.JEDW_BZ, -1)));
    CBXSWS.SetItemIndex(IndexOfObject(CBXSWS, NumberOr(m.XSWCD, -1)));
}

void TK8FrmSysSetting::CBJEDWChange() {
    const int i = CBGNMK.ItemIndex();
    if (i < 0 || i >= int(jedw_.size()) || CBJEDW.ItemIndex() < 0) return;
    // Restores the stored form with its leading zero, so 2 becomes "02". The change goes into the
    // member at once and is still there after switching to another module and back.
    jedw_[size_t(i)].JEDW_BZ = "0" + std::to_string(ObjectInt(CBJEDW.SelectedObject()));
}

void TK8FrmSysSetting::CBXSWSChange() {
    const int i = CBGNMK.ItemIndex();
    if (i < 0 || i >= int(jedw_.size()) || CBXSWS.ItemIndex() < 0) return;
    // Decimals are stored without a leading zero, unlike the unit: two places are "2".
    jedw_[size_t(i)].XSWCD = std::to_string(ObjectInt(CBXSWS.SelectedObject()));
}

void TK8FrmSysSetting::FillCtrlsValueBack() {
    // A cell still being edited has to be committed first, or the loop below would read its old
    // text. The focus then moves to a cell outside the editable range.
    if (monthEditor.Editing()) monthEditor.Commit();
    GvMonthSet.FocusCell(1, 1);
    switches_[0].Enabled = CBYDTBStartFlag.Checked();
    switches_[1].Enabled = CBFSZNStartFlag.Checked();
    jhyf_ = SEJHMonth.Value();
    // A stored day outside 1 .. 31 selects no item: it is kept as it was.
    if (CBJHSBJZSJ.ItemIndex() >= 0) jhzhsbsj_ = ObjectInt(CBJHSBJZSJ.SelectedObject());
    ybysLevel_ = speYBYSOrgLevel.Value();
    jjLevel_ = speJJOrgLevel.Value();
    for (int p = 0; p < 2; ++p)
        for (int m = 0; m < 12; ++m)
            jhsbsj_[size_t(p)].KZZT[size_t(m)] = GetKZZTCodeByName(GvMonthSet.Cells(m + 2, p + 2));
}

void TK8FrmSysSetting::SaveValue() {
    auto& ctx = GetK8Context();
    // All three tables are written under one transaction, and Commit is the last step, so an error
    // on the way never reaches it.
    TSqlDatabase::Transaction transaction(ctx.Database());
    struct Option { std::string Name, Key, Flag, Value; };
    std::vector<Option> options;
    for (const auto& s : switches_) options.push_back({s.Name, s.Key, s.Enabled ? "Y" : "N", ""});
    options.push_back({"均衡月份", "JHYF", "Y", std::to_string(jhyf_)});
    options.push_back({"计划最后上报时间", "JHZHSBSJ", "Y", std::to_string(jhzhsbsj_)});
    options.push_back({"一般预算发起单位级次", "YBYSORGLEVEL", "Y", std::to_string(ybysLevel_)});
    options.push_back({"基金发起单位级次", "JJORGLEVEL", "Y", std::to_string(jjLevel_)});
    for (const auto& o : options) {
        // Each setting is saved by an update followed by an insert that acts only if no row has
        // the key, so no query is needed beforehand. The new RwID is the current maximum plus one,
        // worked out for each insert; an empty table starts at 1.
        ctx.ExecuteSQL("Update jc_xtpz set QY_BZ = ?, PZCS = ?, WYBH = ? Where Upper(StdCode) = Upper(?)",
                       {o.Flag, o.Value, o.Key, o.Key});
        ctx.ExecuteSQL("Insert Into jc_xtpz(RwID,StdName,StdCode,QY_BZ,PZCS,WYBH) "
                       "Select (Select nvl(max(RwID),0)+1 From jc_xtpz), ?, ?, ?, ?, ? From dual "
                       "Where not exists (Select 1 From jc_xtpz Where Upper(StdCode) = Upper(?))",
                       {o.Name, o.Key, o.Flag, o.Value, o.Key, o.Key});
    }
    // The module key goes into StdName and MKBS alike, so that the readers
    // that select by MKBS find what this screen saved.
    for (const auto& m : jedw_) {
        // MKBS is filled only where it is empty; another value already there is kept. Both null
        // and '' are tested because databases differ in whether an empty string is null.
        ctx.ExecuteSQL("Update jc_jedwpz set JEDW_BZ = ?, XSWCD = ?, "
                       "MKBS = case when MKBS is null or MKBS = '' then ? else MKBS end "
                       "Where Upper(StdName) = Upper(?) or Upper(MKBS) = Upper(?)",
                       {m.JEDW_BZ, m.XSWCD, m.Key, m.Key, m.Key});
        ctx.ExecuteSQL("Insert Into jc_jedwpz(RwID,StdName,MKBS,JEDW_BZ,XSWCD) "
                       "Select (Select nvl(max(RwID),0)+1 From jc_jedwpz), ?, ?, ?, ? From dual "
                       "Where not exists (Select 1 From jc_jedwpz Where Upper(StdName) = Upper(?) or Upper(MKBS) = Upper(?))",
                       {m.Key, m.Key, m.JEDW_BZ, m.XSWCD, m.Key, m.Key});
    }
    // Writes 24 combinations of nature and month. The month is text without a leading zero, "1" to
    // "12", and takes part in the key together with the nature.
    for (const auto& item : jhsbsj_)
        for (int m = 1; m <= 12; ++m) {
            const std::string month = std::to_string(m);
            const std::string& code = item.KZZT[size_t(m - 1)];
            ctx.ExecuteSQL("Update jc_jhsbsjpz Set KZZT_DM = ? Where Upper(JHXZ_DM) = Upper(?) and Upper(YF) = Upper(?)",
                           {code, item.JHXZ_DM, month});
            ctx.ExecuteSQL("Insert Into jc_jhsbsjpz(RwID,JHXZ_DM,YF,KZZT_DM) "
                           "Select (Select nvl(max(RwID),0)+1 From jc_jhsbsjpz), ?, ?, ? From dual "
                           "Where not exists (Select 1 From jc_jhsbsjpz Where Upper(JHXZ_DM) = Upper(?) and Upper(YF) = Upper(?))",
                           {item.JHXZ_DM, month, code, item.JHXZ_DM, month});
        }
    transaction.Commit();
}

// The embedded frame saves first and may refuse; then, or if it is not available, nothing of this
// screen is read back or written and the dialog stays open. The controls must be read into the
// members before SaveValue, which looks at the members only.
void TK8FrmSysSetting::K8Button_OkClick() {
    auto* settings = dynamic_cast<treasury_jobs::ISetttinsFrame*>(orgConv_);
    if (!settings || !settings->SaveSettings()) return;
    FillCtrlsValueBack();
    SaveValue();
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8FrmSysSetting);

}  // namespace treasury_client
