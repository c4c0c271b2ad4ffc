// The setup screen of the asset-card package: the card conditions (bill
// dates, catalogue, storage place, department, asset type, card type) and
// the package's flags, edited in place on the package the data-collection
// screens hand over.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace platform {
class TDataPackFilterAtom;
class TK8RefTableLabel;
class TK8CtrlColumnSets;
}  // namespace platform

namespace assets_jobs {
class TK8AssertDataPackage;
}

namespace assets_client {

// Keeps no copy of the conditions: the controls are filled from the package and written straight
// back to it, so there is no separate step to apply or cancel.
class TK8DataPackAssrtCardFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8DataPackAssrtCardFrame, 0x12630057);
    TK8DataPackAssrtCardFrame();
    ~TK8DataPackAssrtCardFrame() override;

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;

    // Null until a package of the expected class has been handed over.
    assets_jobs::TK8AssertDataPackage* Package() const { return package_; }

    platform::TLabel DateLabel{this, "Label_BillDate", "单据日期："};
    platform::TDateEdit BeginK8DatePickEdit{this, "BeginK8DatePickEdit"};
    platform::TLabel ToLabel{this, "Label_To", "至"};
    platform::TDateEdit EndK8DatePickEdit{this, "EndK8DatePickEdit"};
    platform::TCheckBox IsUseBillDateCheckBox{this, "IsUseBillDateCheckBox", "启用日期"};
    platform::TLabel CatalogLabel{this, "Label_Catalog", "资产目录："};
    platform::TButtonEdit CatalogK8ButtonEdit{this, "CatalogK8ButtonEdit"};
    platform::TLabel CardTypeLabel{this, "Label_CardType", "卡片类别："};
    platform::TComboBox CardTypeK8ComboBox{this, "CardTypeK8ComboBox"};
    platform::TCheckBox IgnorBlobK8CheckBox{this, "IgnorBlobK8CheckBox", "忽略BLOB字段(例如：图片)"};
    platform::TCheckBox DealCatalogCheckBox{this, "DealCatalogCheckBox", "处理分类代码"};
    // Shown in place of DealCatalogCheckBox when the package's mode is 2; the two are never
    // visible together after a load.
    platform::TCheckBox GetSelfAndSubDataK8CheckBox{this, "GetSelfAndSubDataK8CheckBox",
                                                    "单位只接收自己以及其下级单位数据"};
    platform::TLabel PlaceLabel{this, "Label_Place", "存放地点："};
    platform::TButtonEdit PlaceK8ButtonEdit{this, "PlaceK8ButtonEdit"};
    platform::TLabel BMLabel{this, "Label_BM", "使用部门："};
    platform::TButtonEdit BMK8ButtonEdit{this, "BMK8ButtonEdit"};
    platform::TLabel TypeLabel{this, "Label_AssertType", "资产类别："};
    platform::TButtonEdit AssertTypeK8ButtonEdit{this, "AssertTypeK8ButtonEdit"};

private:
    // Defined in the source file only, which is why the destructor is defined there too: refs_
    // needs the complete type to delete its elements.
    struct TCodeRef;
    void FilterDataPack(platform::TQELFilterEvent& e, platform::TDataPackFilterAtom& msg);
    void Load();
    // Writes back the whole set of conditions whichever control changed, so a new condition has to
    // be added both here and in Load.
    void Changed();
    std::string* CodeField(int index) const;

    // Borrowed from the sender of the filter event, which has to keep it alive while the frame can
    // still receive edits.
    assets_jobs::TK8AssertDataPackage* package_ = nullptr;
    std::vector<std::unique_ptr<TCodeRef>> refs_;  // catalogue, asset type, storage place, department
    std::vector<int32_t> cardTypes_;               // by combo item, 0 for "全部"
    // True while Load sets the controls; Changed returns at once then.
    bool loading_ = false;
};

}  // namespace assets_client
