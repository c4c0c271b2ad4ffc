/*
 * Lets a user split the available bill formats between an offered and a chosen list, and writes
 * the chosen ones back in row order. CreateNotify receives the collection to edit and fills the
 * left view with the formats it lacks; CustomizeFrame fills the right view from it. The move and
 * order actions only shift rows in the two views, so the collection stays as it was until
 * K8Button4Click rebuilds it. FillDefaultBillList applies the same model filter without the
 * dialog.
 */
#include "K8_Frame_YSLRBillLstSetting.h"

#include <algorithm>

#include "K8_job_JZZF.h"
#include "platform/billdesign/billview.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/format.h"
#include "platform/data/uicontext.h"

namespace treasury_client {

using namespace platform;

namespace {

// The pointer form of any_cast yields null on a type mismatch instead of throwing, so a row
// without an int32_t in Data gives 0.
int32_t RowFormatID(const TListViewItem& item) {
    const auto* id = std::any_cast<int32_t>(&item.Data);
    return id ? *id : 0;
}

}  // namespace

TYSLRBillLstSettingFrame::TYSLRBillLstSettingFrame() {
    SetBounds(0, 0, 520, 360);
    plBottom.SetAlign(alBottom);
    plBottom.SetHeight(36);
    plLeft.SetAlign(alLeft);
    plLeft.SetWidth(220);
    plRight.SetAlign(alRight);
    plRight.SetWidth(220);
    plMiddle.SetAlign(alClient);
    AllListView.SetAlign(alClient);
    SelectedListView.SetAlign(alClient);
    // The column order is also the layout of a row: Caption holds the code, SubItems[0] the name
    // and SubItems[1] the table. K8Button4Click reads them back by these positions.
    AllListView.Columns = {{"编号", 80}, {"名称", 90}, {"表名称", 20}};
    SelectedListView.Columns = {{"编号", 80}, {"名称", 90}, {"表名", 20}};
    K8Button4.OnClick = [this](TComponent&) { K8Button4Click(); };
    K8Button5.ModalResult = mrCancel;
    RightMoveAction.OnExecute = [this](TComponent&) { MoveSelected(AllListView, SelectedListView); };
    AllRightMoveAction.OnExecute = [this](TComponent&) { MoveAll(AllListView, SelectedListView); };
    LeftMovetAction.OnExecute = [this](TComponent&) { MoveSelected(SelectedListView, AllListView); };
    AllLeftMoveAction.OnExecute = [this](TComponent&) { MoveAll(SelectedListView, AllListView); };
    UpMoveAction.OnExecute = [this](TComponent&) { Exchange(-1); };
    DownMoveAction.OnExecute = [this](TComponent&) { Exchange(1); };
    AllListView.OnDblClick = [this](TComponent&) { RightMoveAction.Execute(); };
    SelectedListView.OnDblClick = [this](TComponent&) { LeftMovetAction.Execute(); };
    ActionList1.OnUpdate = [this](TAction& action, bool& handled) {
        UpdateAction(action);
        handled = true;
    };
}

void TYSLRBillLstSettingFrame::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("设置");
    models_.clear();
    billIDs_.clear();
}

namespace {

// The formats of the treasury bill models derived from modelClass, by bill
// type in storage order.
std::vector<TBillFormatInfo> BillListCandidates(const std::type_info& modelClass) {
    std::vector<int32_t> models;
    for (const auto& model : GetAllModel())
        if (model.DefaultSvcID == treasury_jobs::JZZFServiceID && model.InheritsFrom(modelClass))
            models.push_back(model.ModelId);
    std::vector<TBillFormatInfo> formats;
    for (const auto& type : GetBillStorage().BillTypes())
        if (std::find(models.begin(), models.end(), type.ModelID) != models.end())
            for (const auto& format : GetBillStorage().Formats(type.TypeID)) formats.push_back(format);
    return formats;
}

// Goes from the format row to its detailtableid and from there to the table label. A missing row,
// a null or non-positive ID and an ID without a label all end in an empty name.
std::string DetailTableNameOf(TK8UIContext& context, int32_t formatRwID) {
    auto rs = context.OpenRecordSet(Format("select detialtableid from jc_billformat where rwid=%d", {formatRwID}));
    if (rs->Eof() || rs->Fields(0).IsNull()) return {};
    const int64_t tableID = rs->Fields(0).AsInt64();
    // Tested before the unsigned cast, which would turn -1 into 4294967295.
    if (tableID <= 0) return {};
    const TQELDBTableLabel* label = context.TableLabelOfID(uint32_t(tableID));
    return label ? label->TableName() : std::string();
}

}  // namespace

void FillDefaultBillList(TK8UIContext& context, TYSLRBillInfoItems& list, const std::type_info& modelClass) {
    for (const TBillFormatInfo& format : BillListCandidates(modelClass)) {
        // Comes first, so a format already listed is neither doubled nor costs the query in
        // DetailTableNameOf.
        if (list.FindItemByBillId(format.FormatID) >= 0) continue;
        auto& item = list.Add<TYSLRBillInfoItem>();
        item.Data.BillID = format.FormatID;
        item.Data.BillCode = format.NumberText;
        item.Data.BillName = format.Name;
        item.Data.TableName = DetailTableNameOf(context, format.RwID);
    }
}

// Has to follow InitFrame, which empties models_ and billIDs_, because it only appends to them. An
// object of another type leaves list_ null, and a collection without a ModelClass matches no
// model; either way no format is offered.
void TYSLRBillLstSettingFrame::CreateNotify(TQELBase* object, int code) {
    TK8ClientBaseFrame::CreateNotify(object, code);
    list_ = dynamic_cast<TYSLRBillInfoItems*>(object);
    if (!list_) return;
    for (const auto& model : GetAllModel())
        if (model.DefaultSvcID == treasury_jobs::JZZFServiceID && list_->ModelClass &&
            model.InheritsFrom(*list_->ModelClass))
            models_.push_back(model.ModelId);
    for (const auto& type : GetBillStorage().BillTypes())
        if (std::find(models_.begin(), models_.end(), type.ModelID) != models_.end()) billIDs_.push_back(type.TypeID);
    for (int32_t typeID : billIDs_)
        for (const auto& format : GetBillStorage().Formats(typeID)) DoAddBill(format);
}

// list_ must be set. Skipping formats the collection holds keeps them from showing on both sides,
// since LoadSelBillList puts those in the right view.
void TYSLRBillLstSettingFrame::DoAddBill(const TBillFormatInfo& format) {
    if (list_->FindItemByBillId(format.FormatID) >= 0) return;
    AllListView.AddItem(format.NumberText, {format.Name, GetBillDetailTableName(format.RwID)}, format.FormatID);
}

std::string TYSLRBillLstSettingFrame::GetBillDetailTableName(int32_t formatRwID) {
    return DetailTableNameOf(GetK8Context(), formatRwID);
}

void TYSLRBillLstSettingFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    LoadSelBillList();
}

void TYSLRBillLstSettingFrame::LoadSelBillList() {
    SelectedListView.Clear();
    if (!list_) return;
    for (int i = 0; i < list_->Count(); ++i) {
        const auto& d = list_->GetYSLRBillInfoItem(i).Data;
        SelectedListView.AddItem(d.BillCode, {d.BillName, d.TableName}, d.BillID);
    }
}

void TYSLRBillLstSettingFrame::MoveSelected(TListView& source, TListView& target) {
    const int index = source.ItemIndex();
    if (index < 0) return;
    TListViewItem item = source.Items[index];
    // The selection is dropped before the erase so that it can't point past the end, as index 2
    // would once three rows become two. The row was copied out above for the same reason: the
    // erase destroys it.
    source.SetItemIndex(-1);
    source.Items.erase(source.Items.begin() + index);
    target.Items.push_back(std::move(item));
}

void TYSLRBillLstSettingFrame::MoveAll(TListView& source, TListView& target) {
    source.SetItemIndex(-1);
    for (auto& item : source.Items) target.Items.push_back(std::move(item));
    source.Items.clear();
}

// The selection follows the moved row, so repeated clicks carry it further. With row 0 selected
// and by = -1, j is -1 and nothing happens.
void TYSLRBillLstSettingFrame::Exchange(int by) {
    const int i = SelectedListView.ItemIndex();
    const int j = i + by;
    if (i < 0 || j < 0 || j >= int(SelectedListView.Items.size())) return;
    std::swap(SelectedListView.Items[i], SelectedListView.Items[j]);
    SelectedListView.SetItemIndex(j);
}

void TYSLRBillLstSettingFrame::UpdateAction(TAction& action) {
    const int all = int(AllListView.Items.size()), chosen = int(SelectedListView.Items.size());
    const int sel = SelectedListView.ItemIndex();
    // An action not tested below stays enabled. Moving down needs a row underneath: with three
    // chosen rows and sel 2, the test 2 < 2 fails and the action is off.
    bool enabled = true;
    if (&action == &AllRightMoveAction)
        enabled = all > 0;
    else if (&action == &AllLeftMoveAction)
        enabled = chosen > 0;
    else if (&action == &RightMoveAction)
        enabled = AllListView.ItemIndex() >= 0;
    else if (&action == &LeftMovetAction)
        enabled = sel >= 0;
    else if (&action == &UpMoveAction)
        enabled = sel > 0;
    else if (&action == &DownMoveAction)
        enabled = sel >= 0 && sel < chosen - 1;
    action.SetEnabled(enabled);
}

// The collection is emptied and refilled in view order, which is how the order set by Exchange is
// kept. Without a collection the dialog just closes with mrOk.
void TYSLRBillLstSettingFrame::K8Button4Click() {
    if (list_) {
        list_->Clear();
        for (const auto& row : SelectedListView.Items) {
            auto& item = list_->Add<TYSLRBillInfoItem>();
            item.Data.BillID = RowFormatID(row);
            item.Data.BillCode = row.Caption;
            item.Data.BillName = row.SubItems.size() > 0 ? row.SubItems[0] : std::string();
            item.Data.TableName = row.SubItems.size() > 1 ? row.SubItems[1] : std::string();
        }
    }
    SetModalResult(mrOk);
}

void TYSLRBillLstSettingFrame::FinalFrame() {
    TK8ClientBaseFrame::FinalFrame();
    models_.clear();
    billIDs_.clear();
    list_ = nullptr;
}

K8_REGISTER_FRAMES(TYSLRBillLstSettingFrame);

}  // namespace treasury_client
