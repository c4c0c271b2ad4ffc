// The balance check data import "部门预算结余数据": the outside system's
// folder (a dBASE file and coded files) is decoded into three workbooks
// (initial balances, the balance comparison, the project list), the
// comparison is previewed in a grid, and "导入" sends each workbook's rows
// to the server.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

using TBalanceRows = std::vector<std::vector<std::string>>;

// Unit codes of the workbooks: the department prefix by the cell's length.
enum class TBalanceWorkbook { QC, Comp, XM };
std::string BalanceUnitCode(TBalanceWorkbook workbook, const std::string& cell);
// An amount cell without "," and "'".
std::string GetMoney(const std::string& text);

// The workbook readers: rows of texts as the import sends them. Raise the
// reader's message for a file that is no readable workbook.
TBalanceRows DealQCData(const std::string& file);
// names: project code -> name (from the project workbook); a code it lacks
// is looked up in JC_HDXM.
TBalanceRows DealCompData(const std::string& file, const std::map<std::string, std::string>& names);
TBalanceRows DealCompXm(const std::string& file);

class TFrm_YS_JYImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrm_YS_JYImport, 0x1322010d);
    TFrm_YS_JYImport();

    uint32_t GetDefaultSvcID() const override;
    void InitFrame() override;
    void CustomizeFrame() override;

    bool GetExclList();
    void LoadDataToUI();
    void ImportData();
    std::string GetXmName(const std::string& code) const;

    const std::string& ImportFolder() const { return folder_; }
    int BalanceYear() const { return year_; }

    platform::TK8GridView XmGridV{this, "XmGridV"};
    platform::TPanel plBottom{this, "plBottom"};
    platform::TButton BuIn{&plBottom, "BuIn", "导入"};
    platform::TButton ExitButton{&plBottom, "ExitButton", "取消"};

private:
    void SetGridProp();
    void Send(const std::string& tableName, const TBalanceRows& rows);
    std::string folder_;
    int year_ = 0;
    std::map<std::string, std::string> names_;
    TBMYSCoder coder_;
};

}  // namespace treasury_client
