/*
 * Lets the user choose fund nature, year and batch, and turns the three list choices into one
 * condition object that is sent out on OK. CustomizeFrame first obtains the current batch
 * information, then fills the lists from it; each change of year rebuilds the batch list. List
 * items carry their row ID, year or adjustment number as an integer object, and BtnOKClick reads
 * those objects back. cond_ and yspc_ exist only between CustomizeFrame and FinalFrame.
 */
#include "K8_Frame_JZZF_FWHFCondi.h"
#include "K8_TBLB_JZZF.h"

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"

namespace treasury_client {

using namespace platform;

namespace {
constexpr int16_t colStdName = 8;

// The pointer form of any_cast gives null instead of throwing, so an item whose object is not an
// int32_t counts as 0. The index is not checked here; callers must pass one that exists.
int32_t ObjectOf(const TComboBox& combo, int index) {
    const std::any& o = combo.Items(index).Object;
    const int32_t* v = std::any_cast<int32_t>(&o);
    return v ? *v : 0;
}

// The text before and after the first blank.
void SplitAtBlank(const std::string& text, std::string& before, std::string& after) {
    const size_t p = text.find(' ');
    before = p == std::string::npos ? text : text.substr(0, p);
    after = p == std::string::npos ? std::string() : text.substr(p + 1);
}
}  // namespace

TK8FWHFCondiFrame::TK8FWHFCondiFrame() {
    SetBounds(0, 0, 308, 151);
    lbZJXZ.SetBounds(20, 20, 70, 14);
    lbND.SetBounds(20, 50, 70, 14);
    lbPC.SetBounds(20, 80, 70, 14);
    CBZJXZ.SetBounds(95, 16, 190, 20);
    CBND.SetBounds(95, 46, 190, 20);
    CBPC.SetBounds(95, 76, 190, 20);
    for (TComboBox* c : {&CBZJXZ, &CBND, &CBPC}) c->Style = csDropDownList;
    BtnOK.SetBounds(120, 115, 75, 25);
    BtnOK.Default = true;
    BtnCancel.SetBounds(210, 115, 75, 25);
    BtnCancel.ModalResult = mrCancel;
    BtnCancel.Cancel = true;
    CBND.OnChange = [this](TComponent&) { CBNDChange(); };
    BtnOK.OnClick = [this](TComponent&) { BtnOKClick(); };
}

void TK8FWHFCondiFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    cond_ = std::make_unique<TFWHFCondiFilter>();
    yspc_ = std::make_unique<TYSPCInfoFilter>();
    // The batch information has to be filled before the year list, which is built from ZJND, and
    // before CBNDChange, which compares the chosen year with it.
    DoFilterObject(*yspc_, 1);
    SetCaption("范围划分");
    AddBaseDataValuesToCbb(
        CBZJXZ, treasury_jobs::tbl_JC_ZJXZ, [](TBaseDataAtom&, TK8CacheItem& row) { return ZJXZFilter.DoFilterZJXZ(row); }, this);
    CBND.Clear();
    const int32_t year = yspc_->Data.ZJND;
    CBND.AddItem(std::to_string(year) + "年", year);
    CBND.AddItem(std::to_string(year + 1) + "年", year + 1);
    CBND.SetItemIndex(0);
    CBNDChange();
}

void TK8FWHFCondiFrame::FinalFrame() {
    cond_.reset();
    yspc_.reset();
    TK8ClientBaseFrame::FinalFrame();
}

void TK8FWHFCondiFrame::AddBaseDataValuesToCbb(TComboBox& combo, uint32_t tableID,
                                               const TBaseDataAtom::TRowFilter& rowFilter, void* filterOwner) {
    TBaseDataGetGivenDataFilterAtom atom(tableID);
    if (rowFilter) atom.SetUserDynamicFilter(rowFilter, filterOwner);
    DoFilterObject(atom, 1);
    combo.Clear();
    for (TK8CacheItem* row : atom.Rows()) {
        if (!atom.AcceptRow(*row)) continue;
        combo.AddItem(row->FieldByName("StdCode").AsString() + " " + row->FieldByName("StdName").AsString(),
                      int32_t(row->FieldByName("RwID").AsInteger()));
    }
    // An empty list keeps no selection, which BtnOKClick later reports as a missing fund nature.
    if (combo.Count() > 0) combo.SetItemIndex(0);
}

void TK8FWHFCondiFrame::GetYSPCInfoByName(const std::string& name, std::string& code, int32_t& id) {
    TK8CacheItem* row = GetK8Context().LookUpBaseData(treasury_jobs::tbl_JC_YSPC, colStdName, Variant(name));
    if (!row) throw EQELException(Format("查找批次[%s]基础数据出现错误", {name}));
    code = row->FieldByName("StdCode").AsString();
    id = row->FieldByName("RwID").AsInteger();
}

void TK8FWHFCondiFrame::SelectByObject(int from, int to, int32_t value) {
    for (int i = from; i < to && i < CBPC.Count(); ++i)
        if (ObjectOf(CBPC, i) == value) {
            CBPC.SetItemIndex(i);
            return;
        }
    CBPC.SetItemIndex(-1);
}

// Rebuilds the batch list for the chosen year and preselects an entry. The two regular batches
// come first, with their row IDs as objects; adjustments follow only for the fund year ZJND and
// only when TZCount is above 0. For the other year the current batch is preselected among the
// regular ones.
void TK8FWHFCondiFrame::CBNDChange() {
    if (CBND.ItemIndex() < 0 || !yspc_) return;
    CBPC.Clear();
    for (const char* name : {"一下", "二下"}) {
        std::string code;
        int32_t id = 0;
        GetYSPCInfoByName(name, code, id);
        CBPC.AddItem(code + " " + name, id);
    }
    const int batches = CBPC.Count();
    const int n = yspc_->Data.TZCount;
    const int32_t current = yspc_->Data.YSPCID;
    if (n <= 0) {
        SelectByObject(0, batches, current);
        return;
    }
    if (ObjectOf(CBND, CBND.ItemIndex()) != yspc_->Data.ZJND) {
        SelectByObject(0, batches, current);
        return;
    }
    // An adjustment's object is its number, which could equal a batch row ID, so the searches are
    // limited to the part of the list before or after index batches. With TZCount 3 the entry
    // "第3次调整" is preselected when TZQR is set and "第2次调整" when it is not; with TZCount 1 and TZQR
    // unset it falls back to the current batch.
    for (int k = 1; k <= n; ++k) CBPC.AddItem(Format("第%d次调整", {k}), int32_t(k));
    if (yspc_->Data.TZQR)
        SelectByObject(batches, CBPC.Count(), n);
    else if (n < 2)
        SelectByObject(0, batches, current);
    else
        SelectByObject(batches, CBPC.Count(), n - 1);
}

void TK8FWHFCondiFrame::BtnOKClick() {
    if (CBZJXZ.ItemIndex() < 0) {
        K8MsgHint("资金性质不能为空");
        return;
    }
    if (CBND.ItemIndex() < 0) {
        K8MsgHint("预算年度不能为空");
        return;
    }
    if (CBPC.ItemIndex() < 0) {
        K8MsgHint("预算批次不能为空");
        return;
    }
    cond_->ZJXZID = ObjectOf(CBZJXZ, CBZJXZ.ItemIndex());
    SplitAtBlank(CBZJXZ.Text(), cond_->ZJXZDM, cond_->ZJXZMC);
    cond_->ND = ObjectOf(CBND, CBND.ItemIndex());
    const std::string batch = CBPC.Text();
    // The kind of batch is told from the item's text, so the wording used in CBNDChange and the
    // two tests here must stay in step. A regular batch stores its own row ID and count 0. An
    // adjustment is stored as the batch "二下" plus its number: "第2次调整" gives the ID and code of
    // "二下" with FWHFTZCount 2.
    if (batch.find("下") != std::string::npos) {
        cond_->FWHFPCID = ObjectOf(CBPC, CBPC.ItemIndex());
        SplitAtBlank(batch, cond_->PCDM, cond_->PCMC);
        cond_->FWHFTZCount = 0;
    } else if (batch.find("调整") != std::string::npos) {
        GetYSPCInfoByName("二下", cond_->PCDM, cond_->FWHFPCID);
        cond_->PCMC = "二下";
        cond_->FWHFTZCount = ObjectOf(CBPC, CBPC.ItemIndex());
    } else {
        throw EQELException("批次设置有误!");
    }
    // The condition is sent out only after all its fields are set, and before the dialog closes
    // with mrOk.
    DoFilterObject(*cond_, 1);
    SetModalResult(mrOk);
}

K8_REGISTER_FRAMES(TK8FWHFCondiFrame);

}  // namespace treasury_client
