// Card coding (卡片编号管理): confirmed cards get their 12-character asset
// codes (unit code prefix, a 9-digit sequence and a check digit), and cards
// travel as task data files of the data-collection packages, exported by
// unit or imported.
#pragma once

#include <cstdint>
#include <string>

#include "platform/screens/controls.h"
#include "platform/screens/frames.h"
#include "platform/screens/gridview.h"

namespace assets_jobs {
class TAssetGenrCodeFilter;
}

namespace assets_client {

// The check digit of a code text: 3 times the digits at the even positions
// plus the digits at the odd positions from 3 on; what makes that sum a
// multiple of 10. A character that is no digit counts 0.
char AssetCodeCheckDigit(const std::string& code);
// prefix + the sequence as 9 digits + the check digit.
std::string MakeAssetCode(const std::string& prefix, int64_t sequence);

inline constexpr const char* TaskFileExtension = "*.YVDX|*.YVD";
inline constexpr const char* TaskFileFilter =
    "砚舟YV任务数据文件(*.YVDX)|*.YVDX|砚舟YV任务数据文件 兼容格式(*.YVD)|*.YVD";

class TK8ASSERTGenrCodeFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8ASSERTGenrCodeFrame, 0x12630060);
    TK8ASSERTGenrCodeFrame();

    void DefineObjFilter(platform::TQELObjFilterDefiner& d) override;
    void InitFrame() override;
    void CustomizeFrame() override;
    // The title picture: the business shell's resource bitmap of that name, when present.
    static const char* TitlePicture() { return "TopBarBmpRes"; }

    platform::TActionList Actions{this, "K8ActionList"};
    platform::TAction Action_GenrCode{&Actions, "Action_GenrCode", "赋码"};
    platform::TAction Action_Import{&Actions, "Action_Import", "导入"};
    platform::TAction Action_Export{&Actions, "Action_Export", "导出"};
    platform::TAction Action_Save{&Actions, "Action_Save", "保存(&S)"};
    platform::TAction Action_Close{&Actions, "Action_Close", "退出"};
    platform::TAction Action_Query{&Actions, "Action_Query", "查询"};

    platform::TPanel TitlePanel{this, "TitlePanel"};
    platform::TRadioButton K8RadioButton_UnGenred{&TitlePanel, "K8RadioButton_UnGenred", "未赋码卡片"};
    platform::TRadioButton K8RadioButton_Genred{&TitlePanel, "K8RadioButton_Genred", "已赋码卡片"};
    platform::TCheckBox K8CheckBox_UseDate{&TitlePanel, "K8CheckBox_UseDate", "启用赋码日期："};
    platform::TDateEdit K8DatePickEdit_EDS{&TitlePanel, "K8DatePickEdit_EDS"};
    platform::TLabel ToLabel{&TitlePanel, "K8Label_To", "至"};
    platform::TDateEdit K8DatePickEdit_EDE{&TitlePanel, "K8DatePickEdit_EDE"};
    platform::TK8GridView GridView{this, "GridView"};

    int64_t MaxSequence() const { return maxSeq_; }
    const std::string& Prefix() const { return prefix_; }
    // The card list of the radio buttons and dates.
    std::string CardsSql() const;
    // The highest sequence in use after the prefix (0 when none or on error).
    static std::string MaxSequenceSql(const std::string& prefix);

    void LoadCards();
    void GenerateCodes();
    void SaveCodes();
    void ExportFiles();
    void ImportFiles();
    void ShowCard();

private:
    void FilterGenrCode(platform::TQELFilterEvent& e, assets_jobs::TAssetGenrCodeFilter& msg);
    void ReadPrefixAndSequence();
    int ColumnOf(const std::string& field) const;
    std::string CellOf(const std::string& field, int row) const;

    bool exportOnly_ = false;
    int64_t maxSeq_ = 0;
    std::string prefix_;
};

}  // namespace assets_client
