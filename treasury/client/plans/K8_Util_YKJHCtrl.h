// The monthly spending plan laid out on a grid: title, amounts in the money
// unit, open months, typed-amount checks, totals, the changed-line list and
// the generators and checks the plan screens call.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "K8_job_JZZF.h"
#include "platform/core/color.h"
#include "platform/core/datetime.h"
#include "platform/screens/gridview.h"

namespace treasury_client {

using treasury_jobs::TModifiedYKJHMxArry;
using treasury_jobs::TModifiedYKJHMxRec;
using treasury_jobs::TYKJHJob;
using treasury_jobs::TYKJHJobItem;

// Cuts value, never rounds: digits < 0 keeps -digits decimals, digits >= 0
// cuts to a whole multiple of 10^digits. Works on the value's decimal form
// (15 significant digits), so binary noise and exponent forms cut right.
double RoundToByCut(int8_t digits, double value);
// Removes every separator and converts the rest; raises EConvertError.
double StrToFloatEx(const std::string& text, const std::string& separator);

struct TColNameAndNum {
    std::string Name;
    int Num = 0;
};

struct TDuplicateColNameAndNum {
    std::string Name;   // "一月" ..
    int YF = 0;         // month 1..12
    int SbsCol = 0;     // reported-amount column
    int KzsCol = 0;     // control-amount column, 0 when none
    bool CanSB = false; // open for entry
    std::string Closed; // why the month is closed for entry ("" when open)
};
using TYFColNameAndNumArry = std::vector<TDuplicateColNameAndNum>;

struct TYKJHGvTitleRec {
    TColNameAndNum KMBM, KMMC, XMBM, XMMC, QNYS, SYYS, LJSB, JYSB, HJ;
    int SbsHjCol = 0;
    int KzsHjCol = 0;
    TYFColNameAndNumArry YFCols;
};

struct TYFSBSetupRec {
    int YF = 0;
    std::string ZJHState;  // positive plans: "01" allowed, "02" forbidden, "03" forced
    std::string FJHState;  // negative plans
};
using TYFSBSetupArry = std::vector<TYFSBSetupRec>;

enum TKzsSetType { kstSet, kstClear };

class TYKJHLogic final : public platform::IGridDataEvent {
public:
    static constexpr platform::TColor clKmXm = 0xF7E5CF;
    static constexpr platform::TColor clYs = 0xF5F0FF;
    static constexpr platform::TColor clHj = 0x66FF99;
    static constexpr platform::TColor clDiffer = 0xB469FF;
    static constexpr platform::TColor clSame = 0xFFFFFF;
    static constexpr platform::TColor clSumRow = 0x808080;

    TYKJHLogic() = default;
    ~TYKJHLogic();
    TYKJHLogic(const TYKJHLogic&) = delete;
    TYKJHLogic& operator=(const TYKJHLogic&) = delete;

    // inputs
    int JHYF = 12;
    std::string JHZYBH;
    std::string JHText2;
    std::string JHText1;
    std::string JHZT;
    std::string SQFL_DM;
    std::string JHXZ;
    bool ShowYSColumn = true;
    bool SbsCanEdit = false;
    bool KzsCanEdit = false;
    platform::TK8GridView* FGridViewRef = nullptr;
    TYKJHJob* FYKJHItemClt = nullptr;
    int FirstTitleRow = 1;
    int FirstCol = 1;
    TYFSBSetupArry YFSBSetup;
    platform::TColor ReadOnlyColor = 0xC0C0C0;
    std::string JHSBSJ;           // deadline day
    std::string JEDW = "01";      // "01" 元, "02" 万元
    int Decimals = 2;
    platform::TDateTime LoginDate = 0;

    // layout
    int SumRow() const { return sumRow_; }
    int FirstDataRow() const { return firstDataRow_; }
    const TYKJHGvTitleRec& Title() const { return title_; }
    // The months closed for entry with the reason of each, and where the
    // deadline is set; "" when every month shown is open.
    std::string ClosedMonthsText() const;
    const TModifiedYKJHMxArry& ModifiedYKJHMxArry() const { return modified_; }

    void ShowDataOnGrid();
    void CloseYKJH();
    static std::string GetYFNameByID(int month);
    static double GetSbsOrKzsByYF(bool reported, int month, const TYKJHJobItem& item);
    static std::string GetYKJHMXBHByYF(int month, const TYKJHJobItem& item);
    bool HasKZSColumn() const;
    bool HasZfXmColumn() const { return true; }
    void CalculateSumCol(int row);
    void CalculateSumRow();
    bool DeleteRow(int row, std::vector<std::string>& mxbhs);
    bool SetSBS(std::string& msg, bool byControl, int digits);
    bool SetKZS(TKzsSetType kind);
    bool CheckIsSbsAndKzsSame() const;
    bool CheckSBSHj() const;
    bool FitQNYS() const;
    void ClearModifiedYKJHMxArry() { modified_.clear(); }
    std::string FormatFloatByJEDW(const std::string& format, double value) const;
    bool CheckImportData() const;

    // the grid's cell-change callbacks
    void BeforeDataChange(platform::TK8GridView& sender, int col, int row, std::string& text, bool& accept) override;
    void AfterDataChange(platform::TK8GridView& sender, int col, int row) override;

private:
    void CalculateYFColNameAndNum();
    // The sum-row cells of these columns (0 skipped).
    void CalculateSumOfCols(const std::vector<int>& cols);
    void SetupYFCanSB();
    void SetGridViewTitle();
    double CalculateCurrYFKzzb(double kzzb) const;
    bool SetSBSBYKZS();
    const TDuplicateColNameAndNum* MonthOfCol(int col, bool& reported) const;
    std::string* MxbhOf(int col, int row) const;
    int DataRowCount() const;
    double CellAmount(int col, int row) const;  // display text as number
    TModifiedYKJHMxRec& ModifiedRec(const std::string& mxbh);

    int sumRow_ = 0;
    int firstDataRow_ = 0;
    TYKJHGvTitleRec title_;
    TModifiedYKJHMxArry modified_;
    std::vector<std::shared_ptr<std::string>> objects_;
    std::vector<const TYKJHJobItem*> rowItems_;  // item of each data row
};

}  // namespace treasury_client
