// The exchange log (日志管理): the rows the exchange service wrote for the
// files it handled, filtered by server address, result and date; rows
// deleted one by one or all listed at once; the list saved as a workbook.
#pragma once

#include <string>

#include "platform/core/datetime.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"
#include "platform/screens/menus.h"

namespace assets_client {

class TK8Frame_DECLog_DataPack : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8Frame_DECLog_DataPack, 0x12630065);
    TK8Frame_DECLog_DataPack();

    void InitFrame() override;
    void CustomizeFrame() override;

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction DeleteAllAction{&Actions, "actDeleteAll", "删除全部"};
    platform::TAction RefreshAction{&Actions, "actRefresh", "刷新"};
    platform::TAction ExportAction{&Actions, "actExport", "导出"};
    platform::TAction DeleteAction{&Actions, "actDelete", "删除"};
    platform::TAction CloseAction{&Actions, "actClose", "退出"};

    platform::TLabel SvrIPLabel{this, "K8Label_SvrIP", "文件来源服务器"};
    platform::TEdit K8EditSvrIP{this, "K8EditSvrIP"};
    platform::TLabel ExcStateLabel{this, "K8Label_ExcState", "执行情况"};
    platform::TComboBox K8CBExcState{this, "K8CBExcState"};
    platform::TLabel StartLabel{this, "K8Label_Start", "开始日期"};
    platform::TDateEdit K8DateStart{this, "K8DateStart"};
    platform::TLabel EndLabel{this, "K8Label_End", "结束日期"};
    platform::TDateEdit K8DateEnd{this, "K8DateEnd"};
    platform::TButton QueryButton{this, "K8BTQuery", "查询"};
    platform::TK8GridView K8GV_LogDataPack{this, "K8GV_LogDataPack"};
    // The grid's pop-up menu: "删除" the row under the mouse, offered only on a listed row.
    platform::TPopupMenu K8PopupLog{this, "K8PopupLog"};
    platform::TMenuItem& DeleteItem;

    // Whether the current row is a listed row with a file identifier (what "删除" deletes).
    bool CurrentRowDeletable() const;

    // The query of the filters (address and result text quoted).
    static std::string QuerySql(const std::string& address, const std::string& result, platform::TDateTime from,
                                platform::TDateTime to);
    void Query();
    void DeleteCurrent();
    void DeleteAll();

private:
    void SetupGrid();
    void Export();
};

}  // namespace assets_client
