/*
 * Fills two lists for a balance-table package: candidate table labels of the chosen service and
 * the tables the package already holds. A filter event hands over the package, and Bind then
 * refills services, candidates and selection in that order, because the candidates depend on the
 * selected service. Buttons and double clicks run through AddCandidate and RemoveSelected, which
 * change the package and the selected list together so that both stay in step.
 */
#include "K8_Frame_ASSET_TableDataPacking.h"

#include "K8_Util_ASSERT_DataPackage.h"
#include "platform/core/text.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/datapack/dpkengine.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8FrameTDPacking);

namespace {

constexpr const char* kAssetServiceCaption = "固定资产管理";

// Column names are compared in upper case, so "SubRelID" and "SUBRELID" both match.
bool HasSubRelColumn(const platform::TQELDBTableLabel& label) {
    for (const auto& column : label.GetColumns())
        if (platform::UpperCase(column.Name()) == "SUBRELID") return true;
    return false;
}

}  // namespace

TK8FrameTDPacking::TK8FrameTDPacking() {
    SvcPanel.SetVisible(false);  // the defaults apply: the asset service and its tables
    KindGroup.Items = {"数据表", "视图", "存储过程"};
    KindGroup.SetItemIndex(0);
    K8LCB_SvcList.Style = platform::csDropDownList;
    K8LCB_SvcList.OnChange = [this](platform::TComponent&) {
        // Filling the service list may raise this event; the flag leaves the refill to Bind, which
        // makes it once after the service is chosen.
        if (!filling_) FillCandidates();
    };
    KindGroup.OnClick = [this](platform::TComponent&) {
        if (!filling_) FillCandidates();
    };
    AddButton.OnClick = [this](platform::TComponent&) { AddCandidate(CandidateList.ItemIndex()); };
    CandidateList.OnDblClick = [this](platform::TComponent&) { AddCandidate(CandidateList.ItemIndex()); };
    AddAllButton.OnClick = [this](platform::TComponent&) {
        // Adding leaves the candidate list unchanged, so ascending indexes stay valid.
        for (int i = 0; i < int(CandidateList.Items.size()); ++i) AddCandidate(i);
    };
    RemoveButton.OnClick = [this](platform::TComponent&) { RemoveSelected(SelectedList.ItemIndex()); };
    SelectedList.OnDblClick = [this](platform::TComponent&) { RemoveSelected(SelectedList.ItemIndex()); };
    RemoveAllButton.OnClick = [this](platform::TComponent&) {
        // Runs from the end because each removal shifts the later rows up. With three rows, going
        // 0, 1, 2 would remove the first and third and leave the second.
        for (int i = int(SelectedList.Items.size()); i-- > 0;) RemoveSelected(i);
    };
}

void TK8FrameTDPacking::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define(this, &TK8FrameTDPacking::FilterDataPack);
}

void TK8FrameTDPacking::FilterDataPack(platform::TQELFilterEvent& e, platform::TDataPackFilterAtom& msg) {
    // Another mode or another kind of package yields null; the selected list is then emptied, and
    // adding and removing do nothing.
    package_ = e.Mode == 6 ? dynamic_cast<assets_jobs::TTableDataPackage*>(msg.Package) : nullptr;
    Bind();
}

void TK8FrameTDPacking::Bind() {
    filling_ = true;
    FillServices();
    FillCandidates();
    FillSelected();
    filling_ = false;
}

void TK8FrameTDPacking::FillServices() {
    K8LCB_SvcList.Clear();
    for (const platform::TK8SvcNode& node : GetK8Context().SvcNodes())
        if (!node.Caption.empty()) K8LCB_SvcList.AddItem(node.Caption, node.ServiceID);
    const int asset = K8LCB_SvcList.IndexOf(kAssetServiceCaption);
    if (asset >= 0) K8LCB_SvcList.SetItemIndex(asset);
}

void TK8FrameTDPacking::FillCandidates() {
    CandidateList.Clear();
    const std::any& service = K8LCB_SvcList.SelectedObject();
    // Only data tables have labels here; views and procedures list nothing.
    if (!service.has_value() || KindGroup.ItemIndex() != 0) return;
    // The row keeps the label pointer itself, and AddCandidate casts back to exactly this pointer
    // type.
    for (const platform::TQELDBTableLabel* label : platform::TableLabelsOfService(std::any_cast<uint32_t>(service)))
        if (platform::IsCubeLabel(*label) && HasSubRelColumn(*label)) CandidateList.AddItem(label->Caption(), label);
}

void TK8FrameTDPacking::FillSelected() {
    SelectedList.Clear();
    if (!package_) return;
    for (int i = 0; i < package_->Tables.Count(); ++i) {
        const auto& table = package_->Tables.GetTableData(i);
        // Without a label the row shows the table name, so a held table is still listed and can be
        // removed.
        const platform::TQELTableLabel* label = table.TableLabel.Label();
        SelectedList.AddItem(label ? label->Caption() : table.TableLabel.TableName(), table.TableID());
    }
}

void TK8FrameTDPacking::AddCandidate(int index) {
    if (!package_ || index < 0 || index >= int(CandidateList.Items.size())) return;
    const auto* label = std::any_cast<const platform::TQELDBTableLabel*>(CandidateList.Items[size_t(index)].Object);
    // A table enters the package once; a repeated add changes neither the package nor the list.
    if (package_->TbidExists(label->TableID())) return;
    package_->AddTableItem(*label);
    SelectedList.AddItem(label->Caption(), label->TableID());
}

void TK8FrameTDPacking::RemoveSelected(int index) {
    if (!package_ || index < 0 || index >= int(SelectedList.Items.size())) return;
    // The table ID is read before the row that carries it is erased.
    const uint32_t table = std::any_cast<uint32_t>(SelectedList.Items[size_t(index)].Object);
    package_->RemoveItemByTbID(table);
    SelectedList.Items.erase(SelectedList.Items.begin() + index);
}

}  // namespace assets_client
