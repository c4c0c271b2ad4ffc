// The opening balances of the login unit's projects (项目资金初始): the
// project tree in a grid with its six bank-roll amounts, leaf rows edited in
// place (a project's current balance follows at once), saved, reloaded,
// printed, previewed and exported as a workbook. Opened by its class
// identifier through the frame registry.
#pragma once

#include <memory>

#include "K8_Util_XMZJ_UI.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/sheet/printjob.h"

namespace platform {
class TQELDBColumnLabel;
}

namespace projfund_client {

class TK8XMZJInitFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8XMZJInitFrame, 0x1259001A);
    TK8XMZJInitFrame();
    ~TK8XMZJInitFrame() override;
    // The title bar picture (a bitmap resource of the platform's resource data module).
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void FinalFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction SaveAction{&Actions, "actSave", "保存"};
    platform::TAction RefreshAction{&Actions, "actRefresh", "刷新"};
    platform::TAction PreviewAction{&Actions, "actPreview", "预览"};
    platform::TAction PrintAction{&Actions, "actPrint", "打印"};
    platform::TAction ExportAction{&Actions, "actExport", "导出"};
    platform::TAction CloseAction{&Actions, "actClose", "退出"};
    platform::TK8GridView Grid{this, "K8GridInit"};

    TK8XMZJInitUtil* Util() const { return util_.get(); }
    // The project of a data row (nullptr for the title rows and empty rows).
    projfund_jobs::TK8XMZJInitPjt* RowProject(int row) const;
    void Refresh();
    void Save();
    void Export();
    void PreparePrint(platform::TK8QAlysPrinter& printer);

private:
    void SetGridStyles();
    void OnVisitProject(projfund_jobs::TK8XMZJInitPjt& project, int index);
    void FillRowValues(int row);
    void SetGridRowProps(int row);
    void SetCellObjValue(int col, int row, const std::string& text);
    void ChangeValuesToPrnt(projfund_jobs::TK8XMZJInitPjt& project);
    void GridViewMoveNext(int col, int row);
    void LoadData();
    const platform::TQELDBColumnLabel* ColumnLabel(int col) const;
    std::string CellText(const projfund_jobs::TK8XMZJInitPjt& project, const platform::TQELDBColumnLabel& label) const;
    int RowOfProject(const projfund_jobs::TK8XMZJInitPjt& project) const;

    std::unique_ptr<TK8XMZJInitUtil> util_;
    std::unique_ptr<platform::TK8QAlysPrinter> printer_;
    bool loaded_ = false;
    bool filling_ = false;
};

}  // namespace projfund_client
