// The bank export schemes ("银行代发方案"): the schemes stored on the payroll
// service, their editor, and the export of the result grid it was opened
// with through the chosen scheme into a bank file.
#pragma once

#include <memory>

#include "K8_Frame_GzBase.h"

namespace platform {
class TQELCollection;
class TK8GridView;
}

namespace payroll_client {

class TFrmExportScheme : public TK8GzBaseFrame {
public:
    K8_CLASS(TFrmExportScheme, 0x12420042);
    TFrmExportScheme();
    ~TFrmExportScheme() override;
    void CreateNotify(platform::TQELBase* object, int code) override;

    void LoadSchemes();
    void ShowScheme();
    void AddScheme();
    void ModifyScheme();
    void DeleteScheme();
    void ExportData();

    platform::TListBox LstSchemes{this, "LstSchemes"};
    platform::TLabel LblName{this, "LblName", "方案名称："};
    platform::TK8Edit EdtName{this, "EdtName"};
    platform::TLabel LblRemark{this, "LblRemark", "备注："};
    platform::TK8Edit EdtRemark{this, "EdtRemark"};
    platform::TActionList ActionList1{this, "ActionList1"};
    platform::TAction Act_Add{&ActionList1, "Act_Add", "增加"};
    platform::TAction Act_Modify{&ActionList1, "Act_Modify", "修改"};
    platform::TAction Act_Delete{&ActionList1, "Act_Delete", "删除"};
    platform::TAction Act_Export{&ActionList1, "Act_Export", "导出"};
    platform::TAction Act_Exit{&ActionList1, "Act_Exit", "退出"};

private:
    platform::TK8CacheItem* Selected() const;
    platform::TK8GridView* grid_ = nullptr;
    std::unique_ptr<platform::TQELCollection> schemes_;
};

}  // namespace payroll_client
