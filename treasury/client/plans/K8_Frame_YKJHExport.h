// Export of approved summary plans to the finance office's system and import
// of the office's answer file. Both are opened modally by the approval
// reporting with a TZJXZCondiFilter: ZJXZID carries the index of its left
// page (0 not reported, 1 reported, 2 approved), ZJXZDM the fund nature.
//
// The export writes, per chosen summary plan S of the top unit, the file
// S + ".da_" (one line of 33 fields per plan line of the unit plans
// summarized into S) and marks S as handed to finance. The import checks the
// answer file (extension, field count, fund nature, rejection or approval,
// already imported), lets the module service check it and hands its lines
// to the platform's default service.
#pragma once

#include <string>
#include <vector>

#include "K8_Util_JZZFFilter.h"
#include "platform/screens/frames.h"

namespace treasury_client {

inline constexpr platform::ClassID YKJHExportFrameID = 0x13220091;
inline constexpr platform::ClassID YKJHImportFrameID = 0x13220092;
// Fields of a line of the plan exchange file.
inline constexpr int YKJHFileFieldCount = 33;

class TK8YKJHExport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YKJHExport, 0x13220091);

    TK8YKJHExport();
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    void FinalFrame() override;

    // The button "导出...".
    void BuInClick();
    // Writes the files of the chosen plans into folder; answers the failure
    // lines (empty when every plan was written).
    std::string DoYKJHExport(const std::string& folder);
    // The numbers of the unit plans summarized into the summary plan;
    // false when there are none.
    bool GetMXDHByZJDH(const std::string& summaryNumber);
    // The export query over the unit plans read by GetMXDHByZJDH.
    std::string QuerySql();
    // The rows of the export query, as texts in select-list order.
    std::vector<std::vector<std::string>> QueryRows();

    const std::vector<std::string>& ChosenPlans() const { return chosen_; }

private:
    void FilterEditData(platform::TQELFilterEvent& e, TZJXZCondiFilter& atom);
    void MarkPlan(const std::string& summaryNumber);

    int page_ = 0;
    std::string zjxz_;
    std::vector<std::string> chosen_;
    std::vector<std::string> details_;
    platform::TListView LvList{this, "LvList"};
    platform::TK8Panel plBottom{this, "plBottom"};
    platform::TK8Button BuIn{&plBottom, "BuIn", "导出..."};
    platform::TK8Button BuCancel{&plBottom, "BuCancel", "取消"};
};

// What one import works with: the file's rows, the list of its summary-plan
// numbers and whether it is a rejection (every line of the top unit).
struct TYKJHImportData {
    std::vector<std::vector<std::string>> Arrx;
    std::string ZGTempDH;
    bool BoHuiFlag = true;
};

class TK8YKJHImport : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8YKJHImport, 0x13220092);

    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    // Runs the import and closes with modal result 1, whatever happened.
    void CustomizeFrame() override;

    void YKJHImport();
    // Reads and checks the file into data; the first refusal is shown and
    // answers false.
    bool ReadFile(const std::string& fileName, TYKJHImportData& data);
    // The line's error ("" when it was taken).
    std::string TransactData(const std::vector<std::string>& fields) const;
    // Whether to go on: the file was not imported yet, or the user wants it again.
    bool ImportFlag(const TYKJHImportData& data);
    bool CheckData(const TYKJHImportData& data);

private:
    void FilterEditData(platform::TQELFilterEvent& e, TZJXZCondiFilter& atom);
    int page_ = 0;
    std::string zjxz_;
};

}  // namespace treasury_client
