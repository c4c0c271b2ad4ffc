// The preview of a year-end balance file (0x1322010b, "财政结余数据"): the
// file's rows in a grid under two header rows; "导入" imports them with the
// routine of TK8NZJYImport, "取消" discards the file. The unscrambled text
// is kept in a private temporary folder from the preview until one of the
// two (or until the screen goes).
#pragma once

#include <memory>

#include "K8_Frame_NZJYImport.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

class TFrm_YS_NZJYInfo : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrm_YS_NZJYInfo, 0x1322010b);
    TFrm_YS_NZJYInfo();
    ~TFrm_YS_NZJYInfo() override;

    void CustomizeFrame() override;
    void FinalFrame() override;
    void SetGridProp();
    void LoadDataToUI();
    void K8Button1Click();
    void K8Button2Click();
    bool NZJYImport();
    // Whether the unscrambled text is still kept.
    bool HasTempText() const;

    platform::TK8GridView K8StringGrid1{this, "K8StringGrid1"};
    platform::TK8Panel plBottom{this, "plBottom"};
    platform::TK8Button K8Button1{&plBottom, "K8Button1", "导入"};
    platform::TK8Button K8Button2{&plBottom, "K8Button2", "取消"};

private:
    void Release();
    std::unique_ptr<TPrivateWorkFolder> work_;
    std::string fileName_;
};

}  // namespace treasury_client
