// The project clean-up result import "清理结果导入": a coded file of the
// outside departmental-budget system holding the unit, its budget projects,
// the summary marks and the subordinate units is decoded and shown; the
// import writes the summary marks into JC_HZBS and the projects into
// JC_YSXM, retires the projects the file no longer lists (all in one
// transaction), reports differences of the subordinate units, and has the
// server instance restarted.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_BMYSExchange.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

// The statements of one clean-up file, built before anything is written.
struct TCleanupStatements {
    std::string HZBSBlock;  // "begin ... end;" of the summary marks (empty: none)
    std::string XMBlock;    // projects and the retirement
};

class TFrm_YS_XMQLJGImp : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TFrm_YS_XMQLJGImp, 0x1322006b);
    TFrm_YS_XMQLJGImp();

    void InitFrame() override;
    void CustomizeFrame() override;

    void LoadDataToUI();
    // Splits the decoded text into the four sections and shows them.
    void RegulateData(const std::string& text);
    void FillGridWithData(const std::vector<std::string>& lines, platform::TK8GridView& grid);
    bool CheckCanImpData();
    void K8Button1Click();  // "导入"
    // The block of a section (1 summary marks, 0 projects) with the log
    // line; raises the message of a refused line.
    std::string ImportData(int section);
    std::string BuildHZMarkImpSQL(const std::vector<std::string>& values, bool exists);
    std::string BuildXMImpSQL(const std::vector<std::string>& values, bool exists);
    bool CheckCodeHad(const std::string& code, const std::string& tableName, const std::string& keyColumn);
    int32_t GetRWIDFrmCode(const std::string& tableName, const std::string& code, const std::string& keyColumn);
    void CheckOrgInfo();
    void RestartSys();
    int GetYSND();

    bool Loaded() const { return loaded_; }
    const std::array<std::vector<std::string>, 4>& Sections() const { return sections_; }

    platform::TPageControl PageControl1{this, "PageControl1"};
    platform::TTabSheet tsOrg{&PageControl1, "tsOrg", "本单位信息"};
    platform::TTabSheet tsXM{&PageControl1, "tsXM", "项目信息"};
    platform::TTabSheet tsHZBS{&PageControl1, "tsHZBS", "汇总标识信息"};
    platform::TTabSheet tsSub{&PageControl1, "tsSub", "子单位信息"};
    platform::TTabSheet tsText{&PageControl1, "tsText", "数据文件内容"};
    platform::TK8GridView gridOrg{&tsOrg, "gridOrg"};
    platform::TK8GridView gridXM{&tsXM, "gridXM"};
    platform::TK8GridView gridHZBS{&tsHZBS, "gridHZBS"};
    platform::TK8GridView gridSub{&tsSub, "gridSub"};
    platform::TMemo memoText{&tsText, "memoText"};
    platform::TPanel plBottom{this, "plBottom"};
    platform::TLabel lbProgress{&plBottom, "lbProgress", "当前进度："};
    platform::TLabel lbStatus{&plBottom, "lbStatus"};
    platform::TProgressBar ProgressBar1{&plBottom, "ProgressBar1"};
    platform::TButton K8Button1{&plBottom, "K8Button1", "导入"};
    platform::TButton K8Button2{&plBottom, "K8Button2", "取消"};

private:
    void SetStatus(const std::string& text);
    void SetGridProp();
    std::array<std::vector<std::string>, 4> sections_;
    bool loaded_ = false;
    int ysnd_ = 0;
    TBMYSCoder coder_;
};

// The numeric fields of the sections are numbers ("" counts as none);
// raises "<field>的值[<v>]不是数字，该行数据不能导入：<line>".
void CheckNumericFields(const std::vector<std::string>& fieldNames, const std::vector<std::string>& values,
                        const std::vector<std::string>& numeric, const std::string& line);

}  // namespace treasury_client
