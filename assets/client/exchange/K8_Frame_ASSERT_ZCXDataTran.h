// The census import screen: the census database named in the connection
// panel, the import options, and the run of the census import with its
// messages listed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "exchange/K8_Frame_ASSET_DBInfo.h"
#include "exchange/K8_Util_ASSERT_ZCXDataTran.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace assets_client {

class TK8_Frame_ZCXDataTran : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8_Frame_ZCXDataTran, 0x1263005e);
    TK8_Frame_ZCXDataTran();
    ~TK8_Frame_ZCXDataTran() override;

    void InitFrame() override;
    // "开始(&O)": false when nothing was run (no database, no connection).
    bool Start();

    // Opens the census database from an ODBC connection string; raises when
    // it cannot (a stand-in in tests).
    using TOpenCensus = std::function<std::unique_ptr<IK8CensusDB>(const std::string& odbc)>;
    TOpenCensus OpenCensus;

    platform::TPageControl Pages{this, "PageControl"};
    platform::TTabSheet SetupTab{&Pages, "TabSheet_Setup", "中财信数据库设置"};
    TDBConneInfoFrame DBInfo{&SetupTab, "DBConneInfoFrame"};
    platform::TGroupBox ModeGroup{&SetupTab, "GroupBox_Mode", "清查数据导入方式："};
    platform::TRadioButton RadioAppend{&ModeGroup, "RadioButton_Append", "追加导入"};
    platform::TRadioButton RadioClear{&ModeGroup, "RadioButton_Clear", "清空导入"};
    platform::TGroupBox SourceGroup{&SetupTab, "GroupBox_Source", "经费来源取值方式："};
    platform::TRadioButton RadioNone{&SourceGroup, "RadioButton_None", "全部为空"};
    platform::TRadioButton RadioFinance{&SourceGroup, "RadioButton_Finance", "财政性资金"};
    platform::TRadioButton RadioOther{&SourceGroup, "RadioButton_Other", "其他资金"};
    platform::TCheckBox CheckConfirm{&SetupTab, "CheckBox_Confirm", "资产导入后是否马上入账"};
    platform::TCheckBox CheckSurplus{&SetupTab, "CheckBox_Surplus", "是否导入盘盈资产"};
    platform::TListBox ResultList{this, "ListBox_Result"};
    platform::TButton ButtonStart{this, "Button_Start", "开始(&O)"};
    platform::TButton ButtonCancel{this, "Button_Cancel", "取消(&C)"};

private:
    void Message(const std::string& text);
};

}  // namespace assets_client
