// The payroll query engine: a query owns its saved scheme (columns, order,
// filter), builds one SQL text, has the payroll service run it, keeps the
// answer in a client dataset and lays the rows out in a grid.
//
// Grid layout: row 0 and column 0 hidden, row 1 the head, data rows from
// row 2; column 1 holds the row number under "行号", each visible selected
// field the next column from 2. A data row carries the tag -100 in column 0
// and its record number as the object of that cell; an aggregate row
// carries its group level as tag (0 for the totals), an average row the
// negative level.
//
//     TMyQuery query;                         // a subclass names caption, type, default scheme and SQL
//     query.SetUiUtil(&frame);
//     query.SetContext(&ctx);
//     query.SetCurrGrid(&grid);
//     query.LoadQuerySet("A12", -1);          // the default scheme when none is stored
//     query.Refresh();                        // load, head, rows (once more on the default scheme after a failure)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "K8_Util_GzComm.h"
#include "platform/data/clientdataset.h"
#include "platform/sql/recordset.h"

namespace platform {
class TK8GridView;
class IGridDataEvent;
class TQELFilterParticipant;
}

namespace payroll_client {

// Tag of a data row (column 0).
inline constexpr int32_t GzDataRowTag = -100;
inline constexpr int GzHeadRow = 1;
inline constexpr int GzFirstDataRow = 2;

// Whether a number can be an amount of the pay-off (money of four decimals
// holds less than 922337203685477.5807 either way).
bool GzFitsMoney(double value);

struct TGzQueryBaseData {
    std::string QueryCaption;
    int32_t QueryType = 0;
    std::string FaName;
};
K8_RECORD(TGzQueryBaseData, QueryCaption, QueryType, FaName);

using TAggColumnIndexs = std::vector<int>;

class TGzQueryBase : public platform::TQELRecordObj<platform::TQELParameterObj, TGzQueryBaseData> {
public:
    TGzQueryBase();
    ~TGzQueryBase() override;

    // ---- set-up
    // The screen the query works for; its filter gets the union fields for caption lookup.
    virtual void SetUiUtil(platform::TQELFilterParticipant* util);
    void SetContext(platform::TK8UIContext* context);
    void SetCurrGrid(platform::TK8GridView* grid);
    // The frame whose cell listener is detached while the grid is written.
    void SetCellListener(platform::IGridDataEvent* listener) { listener_ = listener; }

    const std::string& QueryCaption();
    int32_t QueryType();
    platform::TClientDataSet& DataSet() { return ds_; }
    TQueryFaSet& Scheme() { return scheme_; }
    TSelFieldCollection& GetSelFields() const { return scheme_.SelFields(); }
    TOrderFieldCollection& GetOrderFields() const { return scheme_.OrderFields(); }
    TFormulaBase& GetFilter() const { return scheme_.Filter(); }
    platform::TK8GridView* Grid() const { return grid_; }
    const TAggColumnIndexs& AggColumnIndexs() const { return aggColumns_; }
    bool SaveFaOnClose = true;

    // ---- schemes
    // Remembers the name and loads the scheme under the type (-1: the query type).
    void LoadQuerySet(const std::string& name, int32_t infoType, const platform::TGUID& user = {});
    bool SaveQuerySet();
    // Copies the shown columns' widths back, then saves under the name and type (-1: the query type).
    virtual bool SaveQuerySetAs(const std::string& name, int32_t infoType);
    // The default scheme, then Refresh.
    void Default();
    // Removes the saved schemes of this query type that belong to the
    // category (stored with the category as their key).
    void ClearQueryFA(int32_t gzLbID);

    // ---- data
    virtual void Refresh();
    // Shows only the rows the dataset filter text takes.
    void FilterData(const std::string& text);
    // The database's verdict on a condition (an empty one is valid); the
    // condition passes the token check first.
    void CheckCondiFilterSql(TFormulaBase& sender, const std::string& condition, bool& valid);
    // Quantities and amounts as "%.2f" (0 for what is no number), booleans "是"/"否", the rest as text.
    static std::string FormatValue(const platform::Variant& value, uint8_t dataType);

    // ---- the steps, for subclasses
    virtual void AfterSetCurrGrid() {}
    virtual void DefaultSet(TQueryFaSet&) {}
    virtual void RescueFieldInfo() {}
    virtual void RescueFaSet(TQueryFaSet&) { RescueFieldInfo(); }
    virtual std::string DefineQueryCaption();
    virtual int32_t DefineQueryType();
    virtual void BeforeBuildSql() {}
    virtual std::string BuildSql() = 0;
    virtual void LoadInfo();
    virtual void SetFieldDsIndex();
    virtual void SetGridProp();
    virtual void AppendRow(int& row);
    virtual void DoAfterAppendRow(int& /*row*/) {}
    virtual void DoAfterAppendAllRows(int& /*row*/) {}
    virtual void SetRowProp(int /*row*/, int /*tag*/) {}
    virtual void BeforeShowResult() {}
    virtual void ShowResult();
    virtual void AfterShowResult(int& /*row*/) {}
    virtual void DrawGridHead();
    virtual bool DefineIsHasAggRow() { return false; }
    // Whether the built text passes ReplaceSysTemFunc with the current category.
    virtual bool DefineReplaceSysFunc() { return true; }

protected:
    // The answer of the payroll service to the text, as the dataset's rows.
    void LoadDataSet(const std::string& sql);
    // BuildSql, the system values, and the service's answer (nothing for an empty text).
    void LoadBuiltSql();
    // The connection's SQL type (1 Oracle, 2 SQL Server).
    int SqlType() const;
    // Adds the field of that name (union fields, else the department
    // columns) to the scheme with the state and visibility.
    static TSelFieldItem* AddSchemeField(TQueryFaSet& scheme, const std::string& name, TSelState state,
                                         bool visible = true);
    platform::TK8GridView& CheckGrid() const;
    // Writes the grid with the listener detached and the grid locked.
    template <class F>
    void WriteGrid(F&& write);
    // The number of data rows (tag -100) in the grid.
    int DataRowCount() const;

    platform::TQELFilterParticipant* uiUtil_ = nullptr;
    platform::TK8UIContext* context_ = nullptr;
    platform::TK8GridView* grid_ = nullptr;
    platform::IGridDataEvent* listener_ = nullptr;
    platform::TClientDataSet ds_;
    mutable TQueryFaSet scheme_;
    TAggColumnIndexs aggColumns_;
    // The dataset row of each record number the grid shows (index: record number).
    std::vector<platform::TBookmark> rowBookmarks_;

private:
    void EnsureDefined();
    void FreezeResult();
    bool defined_ = false;
};

// A query with group subtotals, averages, a total row and merged equal texts.
class TAggQuery : public TGzQueryBase {
public:
    int32_t GroupDepth = 1;
    bool MergeTexts = false;
    bool SubTotalRows = false;
    bool AvgRows = false;
    int LastAggRow = 2;

    void LoadInfo() override;
    void BeforeShowResult() override;
    void DoAfterAppendRow(int& row) override;
    void AfterShowResult(int& row) override;
    bool DefineIsHasAggRow() override { return true; }
    virtual void AppendAggregateRow(int& row, int level);
    virtual void AppendAvgRow(int& row, int level);

protected:
    // The value a group row shows for a grouped field (the current record's).
    virtual std::string GroupValueText(const TSelFieldItem& field);
    void MergeLevel(int row, int level);
    void WriteGroupValues(int row, int level);
    // The sum of aggregate a (the dataset's aggregate of that index) over
    // the rows shown since its group began; null when none had a value. Kept
    // while the rows are appended, not summed again over every row of the
    // dataset for each group row.
    platform::Variant GroupSum(int a) const;

private:
    void AddToGroupSums();
    void ResetGroupSums(int level);
    std::vector<int> sumFields_;            // dataset field of each summed column
    std::vector<platform::Currency> sums_;  // by aggregate index
    std::vector<char> summed_;
};


// ---- the payroll queries --------------------------------------------------------------------

// Column texts of the payroll queries.
// The SQL alias of a field: "E" employees, "B" departments, else "P".
std::string GzFieldAlias(const TFieldItem& field);
// "isnull(A.F,0) as F " (SQL type 2) or "nvl(A.F,0) as F ".
std::string GzPlainColumn(int sqlType, const std::string& alias, const std::string& name);
// "sum(isnull(A.F,0)) as F" or "sum(nvl(A.F,0)) as F".
std::string GzSumColumn(int sqlType, const std::string& alias, const std::string& name);

// The custom summary: grouped columns and sums of the pay-off rows.
class TGzCollectQuery : public TAggQuery {
public:
    int32_t GzLbID = 0;
    std::string DefineQueryCaption() override { return "工资自定义汇总表"; }
    int32_t DefineQueryType() override { return 565; }
    void DefaultSet(TQueryFaSet& scheme) override;
    void BeforeBuildSql() override;
    std::string BuildSql() override;

protected:
    // The condition every text of the query holds besides the filter; none here.
    virtual std::string DefaultCondition() { return {}; }
    // A column of a grouped field, its group-by entry and its order entry.
    virtual std::string GroupedColumn(const TSelFieldItem& field);
    virtual std::string GroupByEntry(const TSelFieldItem& field);
    virtual std::string OrderEntry(const TOrderField& field);
    virtual std::string SqlTemplate() const;
    std::string BuildCondition();
    std::string BuildOrder();
};

// The monthly pay-off table, with the departments.
class TGzMonthCollectQuery : public TGzCollectQuery {
public:
    int32_t GzYear = 0;
    int32_t GzPeriod = 0;
    std::string DefineQueryCaption() override { return "工资月度发放表"; }
    int32_t DefineQueryType() override { return 569; }

protected:
    std::string DefaultCondition() override;
    std::string GroupedColumn(const TSelFieldItem& field) override;
    std::string GroupByEntry(const TSelFieldItem& field) override;
    std::string OrderEntry(const TOrderField& field) override;
    std::string SqlTemplate() const override;
};

// The year summary.
class TGzYearCollectQuery : public TGzCollectQuery {
public:
    int32_t GzYear = 0;
    std::string DefineQueryCaption() override { return "工资年度汇总表"; }
    int32_t DefineQueryType() override { return 570; }

protected:
    std::string DefaultCondition() override;
};

// The income-tax assistant: the tax view of a period; rates shown in per cent.
class TGzTaxAsstQuery : public TGzMonthCollectQuery {
public:
    std::string DefineQueryCaption() override { return "个人所得税"; }
    int32_t DefineQueryType() override { return 571; }
    void DefaultSet(TQueryFaSet& scheme) override;
    void BeforeBuildSql() override {}
    std::string BuildSql() override;
    bool DefineReplaceSysFunc() override { return false; }
    void AppendRow(int& row) override;

protected:
    std::string GroupValueText(const TSelFieldItem& field) override;
};

// The department condition of the department summary.
struct TGzBmCollectCondi {
    int32_t StartYear = 0, EndYear = 0, StartPeriod = 0, EndPeriod = 0;
    int32_t BmLevel = 1;      // 0: all levels
    bool DetailOnly = false;  // detail departments only
    int32_t StartBmID = 0, EndBmID = 0;
    std::string StartBmCode, StartBmName, EndBmCode, EndBmName;
};

// The department summary: each department with the rows of the departments below it.
class TGzBmCollectQuery : public TGzCollectQuery {
public:
    TGzBmCollectCondi Condi;
    std::string DefineQueryCaption() override { return "工资部门汇总表"; }
    int32_t DefineQueryType() override { return 573; }
    // Also the department condition from the current category.
    void SetUiUtil(platform::TQELFilterParticipant* util) override;
    void DefaultSet(TQueryFaSet& scheme) override;
    void BeforeBuildSql() override;
    std::string BuildSql() override;
    void AfterShowResult(int& row) override;
};

// The pay-off table of one pay-off.
class TGzPayOffQuery : public TAggQuery {
public:
    int32_t GzYear = 0, GzPeriod = 0, GzSerialNo = 0, GzLbID = 0;
    // The scheme takes the category as key at creation, when it is still 0.
    TGzPayOffQuery() {
        GroupDepth = 0;
        scheme_.Data.Key = GzLbID;
    }
    std::string DefineQueryCaption() override { return "工资发放表"; }
    int32_t DefineQueryType() override { return 574; }
    void DefaultSet(TQueryFaSet& scheme) override;
    void BeforeShowResult() override;
    std::string BuildSql() override;
};

// The bank list of one pay-off.
class TGzBankAsstQuery : public TGzPayOffQuery {
public:
    std::string DefineQueryCaption() override { return "银行代发"; }
    int32_t DefineQueryType() override { return 572; }
    void DefaultSet(TQueryFaSet& scheme) override;
};

// The personal ledger: an employee's periods of a year.
class TGzPersonalSalaryQuery : public TAggQuery {
public:
    int32_t GzLbID = 0, GzYear = 0, EmployeeID = 0;
    std::string DefineQueryCaption() override { return "个人台帐"; }
    int32_t DefineQueryType() override { return 575; }
    void DefaultSet(TQueryFaSet& scheme) override;
    std::string BuildSql() override;
};

// The payroll employees of a category, read through their own job.
class TEmployeeInfoQuery : public TGzQueryBase {
public:
    int32_t GzLbID = 0;
    bool Flag = false;
    std::string DefineQueryCaption() override { return "员工信息录入"; }
    int32_t DefineQueryType() override { return 563; }
    void DefaultSet(TQueryFaSet& scheme) override;
    std::string BuildSql() override { return {}; }
    void LoadInfo() override;
    void AppendRow(int& row) override;
    const platform::TQELCollection& EmployeeRows() const { return rows_; }

private:
    platform::TQELCollection rows_;
};

// ---- the pay-off manager -------------------------------------------------------------------
//
// The data side of the pay-off screen. It loads the salary rows of one
// pay-off (category, year, period, pay-off number) into the grid, turns the
// edited cells into one batch of updates, starts the service's calculation,
// and makes a new pay-off, optionally copying the amounts of an earlier one:
//
//     mng.GzLbID = 1; mng.GzYear = 2026; mng.GzPeriod = 3;
//     mng.Refresh();
//     grid.Cell(col, row).Tag = GzEditedCellTag;   // the screen marks what the user typed
//     mng.SaveInfo();                              // nothing is sent when nothing was edited

// The cell tag of an edited cell.
inline constexpr int32_t GzEditedCellTag = 1;
// The information type of the copy schemes.
inline constexpr int32_t GzCopySchemeInfoType = 568;

// A pay-off save: the update of each set of columns edited together, its
// values as parameters (" update Gz_SalaryDetail set F1=:F1,F2=:F2 where
// Rwid=:Rwid"), with the rows it runs for (Rows[i] for Statements[i]: one
// column a parameter, named as it; amounts in cents, texts as typed).
struct TGzSaveBatch {
    std::vector<std::string> Statements;
    std::vector<platform::IQELRecordSet> Rows;
    bool Empty() const { return Statements.empty(); }
    // The statements as the job carries them: one a line, each ended as the
    // connection's SQL type ends a statement of a batch.
    std::string Text(bool server) const;
};


class TGzPayOffMng : public TGzQueryBase {
public:
    int32_t GzLbID = 0, GzYear = 0, GzPeriod = 0, GzSerialNo = 0;

    TGzPayOffMng();
    std::string DefineQueryCaption() override { return "工资发放"; }
    int32_t DefineQueryType() override { return 567; }
    void DefaultSet(TQueryFaSet& scheme) override { FillDefaultScheme(scheme); }
    // The pay-off columns: employee code and name, the hidden department
    // path, every wage item of the pay-off fields (editable unless locked); no order.
    static void FillDefaultScheme(TQueryFaSet& scheme);
    // The screen that listens to the grid's cells (detached while the grid is written).
    void SetOwner(platform::IGridDataEvent* owner);
    void RescueFieldInfo() override;
    std::string BuildSql() override;
    void LoadInfo() override;
    void SetGridProp() override;

    // The save of the edited cells (empty when none), written into the
    // dataset as well; a cell that does not hold a value of its column's
    // type raises the message exception before anything is written.
    TGzSaveBatch BuildSaveBatch();
    // Sends the batch (nothing when it is empty); tells first when the
    // pay-off is not the category's current one.
    void SaveInfo();
    void CalInfo();
    // A new pay-off; the copy text takes the amounts of the copy scheme from the source pay-off.
    void NewPayOff(int32_t year, int32_t period, int32_t serialNo, const std::string& copyScheme, int32_t srcYear,
                   int32_t srcPeriod, int32_t srcSerialNo);
    // Copies the amounts of an earlier pay-off into the category's current one
    // (the copy job goes also with an empty text, when no source is given).
    void CopyPayOff(const std::string& copyScheme, int32_t srcYear, int32_t srcPeriod, int32_t srcSerialNo);
    // The copy text into the target pay-off; empty without a source or without visible amounts in the scheme.
    std::string BuildCopyStr(const std::string& copyScheme, int32_t year, int32_t period, int32_t serialNo,
                             int32_t srcYear, int32_t srcPeriod, int32_t srcSerialNo);
    // Whether the pay-off shown is the category's current one.
    bool IsCurrentPayOff() const;
    // The captions of the wage items the user holds no right on, as the
    // last grid showed them (their cells locked and empty).
    const std::vector<std::string>& LockedItems() const { return lockedItems_; }

private:
    std::vector<std::string> lockedItems_;
};

}  // namespace payroll_client
