// The card-tab definitions: per asset type the tabs the card screens show
// (one bill format each) and whether the type is a navigation entry of its
// own. One tree, stored in the option store under 4097 "GD_CardTabs".
//
//     TK8TabOperator op(ctx);
//     op.Load();
//     TK8Tabs* tabs = op.TabTypes().GetTabTypeByID(typeID);   // added when new
//     tabs->GetTabs(tabs->AddTab()).Data.Title = "卡片";
//     op.Save();
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/collection.h"
#include "platform/data/optstore.h"

namespace platform {
class TK8UIContext;
}

namespace assets_client {

inline constexpr int32_t CardTabsInfoType = 4097;
inline constexpr char CardTabsKey[] = "GD_CardTabs";

// One tab. The reserved fields keep stored trees readable.
struct TTabData {
    std::string Title;          // 页签标题
    int32_t Reserved1 = 0;
    int32_t BillFormatID = 0;   // JC_BillFormat.RwID
    std::string Reserved2;
    bool IsDetail = false;      // 显示表格数据
    int32_t TableRelation = 0;
    int32_t MasterTableID = 0;
    int32_t DetialTableID = 0;
    int32_t AssistTableID = 0;
    int32_t ModelID = 0;
    int32_t ModelClassID = 0;
    std::string Version;
};
K8_RECORD(TTabData, Title, Reserved1, BillFormatID, Reserved2, IsDetail, TableRelation, MasterTableID, DetialTableID,
          AssistTableID, ModelID, ModelClassID, Version);

// One asset type's tab set and its navigation entry.
struct TTabsData {
    int32_t TypeID = 0;    // JC_AssetType.RwID; 0 for no type
    std::string Reserved1;
    bool IsReg = false;    // 注册到面板
    std::string PName;     // 面板组名称
    std::string PGNName;   // 功能名称
    int32_t PIndex = 0;    // 顺序索引
    int32_t PGroup = 0;    // 组号
    int32_t Reserved2 = 0;
    std::string Reserved3;
};
K8_RECORD(TTabsData, TypeID, Reserved1, IsReg, PName, PGNName, PIndex, PGroup, Reserved2, Reserved3);

// The trees' base: an assignment between tree nodes copies nothing.
class TK8TabBase : public platform::TQELCollection {
public:
    K8_CLASS(TK8TabBase, 0);
    void Assign(const platform::TQELBase& source) override;
};

class TK8Tab : public platform::TQELRecordObj<TK8TabBase, TTabData> {
public:
    K8_CLASS(TK8Tab, 0);
    TK8Tab() { Data.Version = "1.0"; }
    void Assign(const platform::TQELBase& source) override;
};

class TK8Tabs : public platform::TQELRecordObj<TK8TabBase, TTabsData> {
public:
    K8_CLASS(TK8Tabs, 0);
    int AddTab();
    TK8Tab& GetTabs(int index) const { return ItemAs<TK8Tab>(index); }
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
};

class TK8TabTypes : public TK8TabBase {
public:
    K8_CLASS(TK8TabTypes, 0);
    // Appends a tab set for the asset type; answers its index.
    int AddTabType(int32_t typeID);
    // The first tab set of the type; a new one is added when there is none.
    TK8Tabs* GetTabTypeByID(int32_t typeID);
    TK8Tabs& GetTabTypes(int index) const { return ItemAs<TK8Tabs>(index); }
    std::unique_ptr<platform::TQELBase> CreateItem() const override;
};

// Reads and writes the tab definitions of the option store.
class TK8TabOperator {
public:
    explicit TK8TabOperator(platform::TK8UIContext* ctx);  // raises for no context

    // Restores tree from the stored item (nothing when there is none or it
    // is empty); a stored text that is no tab tree raises a clear message.
    void LoadTabs(TK8TabTypes* tree);
    void SaveTabs(TK8TabTypes* tree);
    void Load() { LoadTabs(&types_); }
    void RefreshTabs() { LoadTabs(&types_); }
    void Save() { SaveTabs(&types_); }
    int GetCount() const { return types_.Count(); }
    TK8TabTypes& TabTypes() { return types_; }

private:
    platform::TK8UIContext* ctx_;
    TK8TabTypes types_;
    std::optional<platform::TQELAppOptInfoItem> item_;
};

}  // namespace assets_client
