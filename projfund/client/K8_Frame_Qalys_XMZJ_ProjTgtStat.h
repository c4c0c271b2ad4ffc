// 指标统计 and its two children 投资统计 and 拨付统计: a code tree (by
// industry, project, money source or budget subject) whose every node sums
// its descendants, so the total row adds up the shallowest level only. A
// double click on a node opens the detail query of its key with the
// statistics' conditions.
#pragma once

#include "K8_Frame_XMZJ_QalysMember.h"

namespace projfund_client {

class TK8_Frame_Qalys_ProjTgtStat : public TK8_Frame_Qalys_Member {
public:
    K8_CLASS(TK8_Frame_Qalys_ProjTgtStat, 0x1259005e);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259005d; }
    void DefineQuery(platform::TQELQueryDef& query) override;
    void BeforeFill() override;
    void AfterAppendRow(platform::TQELQueryFiller& filler, int level, int& row) override;
    void AfterFill() override;
    void DoGridViewDblClick(bool& handled) override;
    void FillHeads();
    virtual void CountTotalMoney();

    platform::TLabel K8L_Condic{&K8Panel_Title, "K8L_Condic"};

protected:
    // The key columns' captions of a kind, the summed columns, whether rows
    // take the module's colours, and what a row or the total row adds.
    virtual std::pair<const char*, const char*> KeyCaptions(int kind) const;
    virtual void DefineAmountColumns(platform::TQELQueryDef& query);
    virtual std::vector<const char*> SumFields() const { return {"sumMoney"}; }
    virtual bool ColourRows() const { return true; }
    virtual void RowDone(platform::TK8GridView& grid, int row) { (void)grid, (void)row; }
    virtual void TotalDone(platform::TK8GridView& grid, int row, const std::vector<double>& totals) {
        (void)grid, (void)row, (void)totals;
    }
    int MinLevel() const { return minLevel_; }

private:
    int minLevel_ = 50;
};

class TK8_Frame_Qalys_IvstPlanStat : public TK8_Frame_Qalys_ProjTgtStat {
public:
    K8_CLASS(TK8_Frame_Qalys_IvstPlanStat, 0x12590060);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x1259005f; }

protected:
    std::pair<const char*, const char*> KeyCaptions(int kind) const override;
    void DefineAmountColumns(platform::TQELQueryDef& query) override;
    std::vector<const char*> SumFields() const override { return {"sumMoney", "YBMoney", "WBMoney"}; }
    bool ColourRows() const override { return false; }
    void RowDone(platform::TK8GridView& grid, int row) override;
    void TotalDone(platform::TK8GridView& grid, int row, const std::vector<double>& totals) override;
};

class TK8_Frame_Qalys_BudgtPayStat : public TK8_Frame_Qalys_ProjTgtStat {
public:
    K8_CLASS(TK8_Frame_Qalys_BudgtPayStat, 0x12590062);
    std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override;
    platform::ClassID DefineCondiFrameClassID() override { return 0x12590061; }

protected:
    std::pair<const char*, const char*> KeyCaptions(int kind) const override;
    void DefineAmountColumns(platform::TQELQueryDef& query) override;
    std::vector<const char*> SumFields() const override { return {"sumMoney", "YBMoney", "WBMoney"}; }
    bool ColourRows() const override { return false; }
};

}  // namespace projfund_client
