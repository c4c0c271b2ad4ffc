// The asset queries that work in more than one step: the layered card query
// and the edition card query (a tree beside the grid, the cards of the chosen
// node fetched by the screen), the depreciation forecast and the card
// history (rows answered by the module service).
#pragma once

#include <memory>
#include <string>

#include "K8_Frame_ASSET_Qalys.h"
#include "platform/data/tablelabel.h"

namespace platform {
class TBizModel;
}

namespace assets_client {

// ---- layered card query -------------------------------------------------------------------

class TK8_Frame_Condic_ASSERT_TreeCard : public TK8_Frame_Condic_ASSERT_Base {
public:
    // The number must stay equal to the one that DefineCondiFrameClassID returns in the matching
    // query screen.
    K8_CLASS(TK8_Frame_Condic_ASSERT_TreeCard, 0x12630033);
    TK8_Frame_Condic_ASSERT_TreeCard();
    platform::TComboBox K8LCB_TCTypes{&K8Panel_Client, "K8LCB_TCTypes"};
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
};

// Shows a catalog tree beside the card grid. A request rebuilds the tree and loads its first node;
// after that, a node change replaces the rows without a new request.
class TK8_Frame_Qalys_ASSERT_TreeCard : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_TreeCard, QalysTreeCardFrameID);
    TK8_Frame_Qalys_ASSERT_TreeCard();

    // Decides the filter's real type. TreeCardFilter casts to it by reference and would throw
    // std::bad_cast for any other.
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_TreeCard>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630033; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void DoGridViewDblClick(bool& handled) override;

    TQalysASSERT_TreeCard& TreeCardFilter() { return dynamic_cast<TQalysASSERT_TreeCard&>(GetFilter()); }
    void RefreshCatalogTree();
    // With refreshGrid false just the data set is exchanged, as during RefreshCatalogTree.
    void FetchCatalogAssets(const std::string& code, bool refreshGrid);
    static std::string GetNodeStdCode(const platform::TTreeNode* node);
    void FillTreeCardTypes();
    void TCTypesChanged();

    // Members are constructed in the order of declaration and take their parent's address, so a
    // panel has to stand before the controls placed on it.
    platform::TPanel K8P_Catalog{this, "K8P_Catalog"};
    platform::TPanel K8P_Top{&K8P_Catalog, "K8P_Top"};
    platform::TLabel K8L_TCTypes{&K8P_Top, "K8L_TCTypes"};
    platform::TButton K8Button_CloseGd{&K8P_Top, "K8Button_CloseGd", "X"};
    platform::TComboBox K8CB_TCTypes{&K8P_Top, "K8CB_TCTypes"};
    platform::TTreeView K8TV_Catalog{&K8P_Catalog, "K8TV_Catalog"};
    platform::TSplitter Splitter_Tree{this, "Splitter_Tree"};
};

// ---- edition card query ---------------------------------------------------------------------

// The department of a node of the edition tree.
struct TNodeData {
    // Becomes the filter's BMID when the node is selected.
    int32_t RwID = 0;
    // PrntCode is the whole path including the node's own ID, such as "3|7|" for row 7 under row
    // 3, and not just the parent's code.
    std::string StdCode, StdName, PrntCode;
    // The absolute value of the row's LEVEL.
    int16_t Level = 0;
};

// Offers a format combo and a department tree in place of a condition panel. Either one, when
// changed, writes both choices to the filter and fetches the rows again.
class TK8_Frame_Qalys_ASSERT_WUFCardQAlys : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_WUFCardQAlys, QalysWUFCardFrameID);
    TK8_Frame_Qalys_ASSERT_WUFCardQAlys();

    void CustomizeFrame() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_WUFCardQAlys>();
    }
    // 0 stands for no condition panel; the combo and the tree take its place.
    platform::ClassID DefineCondiFrameClassID() override { return 0; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterFill() override;

    void InitComBox();
    void InitTreeView();
    void BuildTree(const platform::IQELRecordSet& rows, int deepest);
    void RefreshGridResult();
    // Returns a reference and throws on a foreign filter, unlike Condition() in the panels, whose
    // pointer is tested before use.
    TQalysASSERT_WUFCardQAlys& Condition() { return dynamic_cast<TQalysASSERT_WUFCardQAlys&>(GetFilter()); }

    platform::TPanel K8P_Top{&K8P_Dock, "K8P_Top"};
    platform::TComboBox K8LCB_BillTag{&K8P_Top, "K8LCB_BillTag"};
    platform::TTreeView K8TV_BM{&K8P_Dock, "K8TV_BM"};
    platform::TLabel K8L_Count{&K8Panel_Title, "K8L_Count"};
};

// ---- depreciation forecast --------------------------------------------------------------------

class TK8_Frame_Condic_ASSERT_ForceCast : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_ForceCast, 0x12630031);
    TK8_Frame_Condic_ASSERT_ForceCast();
    platform::TRadioGroup K8RG_Type{&K8Panel_Client, "K8RG_Type", "预测类型"};
    // Counts years or months, depending on K8RG_Type.
    platform::TSpinEdit K8SE_Period{&K8Panel_Client, "K8SE_Period"};
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
};

// Lets the base class define the query but replaces the rows with the service's forecast in
// AfterProcessRqst.
class TK8_Frame_Qalys_ASSERT_ForceCast : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_ForceCast, QalysForceCastFrameID);
    TK8_Frame_Qalys_ASSERT_ForceCast();
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_ForceCast>();
    }
    // Has to match the K8_CLASS number of the forecast condition panel.
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630031; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
};

// ---- card history --------------------------------------------------------------------------------

class TK8_Frame_Condic_ASSERT_CardHistory : public TK8_Frame_Condic_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Condic_ASSERT_CardHistory, 0x12630055);
    TK8_Frame_Condic_ASSERT_CardHistory();
    platform::TLabel K8Label_BillDate{&K8Panel_Client, "K8Label_BillDate"};
    platform::TDateEdit K8DatePickEdit_BillDate{&K8Panel_Client, "K8DatePickEdit_BillDate"};
    bool DefineNeedOrgFrame() override { return false; }
    void FillBillTagList();
    void FillCtlsValue() override;
    void CtlsChangeValue(platform::TControl& control) override;
    // Gives null for a filter of another type, which the callers check. History() of the query
    // screen throws in that case.
    TQalysASSERT_CardHistory* History() const { return dynamic_cast<TQalysASSERT_CardHistory*>(GetFilter()); }
};

// Lists cards as they stood on the query date. DefineQuery has to come first, since it sets the
// label that BuildBillCacheItem needs; AfterProcessRqst then fetches the rows, and QueryRefBill
// opens a card and writes the chosen row's values into it.
class TK8_Frame_Qalys_ASSERT_CardHistory : public TK8_Frame_Qalys_ASSERT_Base {
public:
    K8_CLASS(TK8_Frame_Qalys_ASSERT_CardHistory, QalysCardHistoryFrameID);
    TK8_Frame_Qalys_ASSERT_CardHistory();
    ~TK8_Frame_Qalys_ASSERT_CardHistory() override;
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
        return std::make_unique<TQalysASSERT_CardHistory>();
    }
    platform::ClassID DefineCondiFrameClassID() override { return 0x12630055; }
    bool DefineNeedOrgFrame() override { return false; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void AfterProcessRqst(platform::IQELRequest& request) override;
    void AfterFill() override;
    // The card row of the current grid row with its values on the query date.
    std::unique_ptr<platform::TK8CacheItem> BuildBillCacheItem();
    void QueryRefBill() override;
    // The bill model of a card format, through a bill view hosted for the
    // moment in K8P_TmpBill; nullptr for format 0 or none answered. The
    // view lives until ReleaseTmpBill.
    platform::TBizModel* GetBusinessModel(int32_t format);
    // Models obtained from GetBusinessModel must not be used after this call.
    void ReleaseTmpBill();
    TQalysASSERT_CardHistory& History() { return dynamic_cast<TQalysASSERT_CardHistory&>(GetFilter()); }

    platform::TLabel K8L_Count{&K8Panel_Title, "K8L_Count"};
    platform::TPanel K8P_TmpBill{&K8Panel_Title, "K8P_TmpBill"};

private:
    // Label of the history table, set by DefineQuery and never freed here. It is null before that
    // and when the context does not know the table.
    const platform::TQELDBTableLabel* label_ = nullptr;
};

}  // namespace assets_client
