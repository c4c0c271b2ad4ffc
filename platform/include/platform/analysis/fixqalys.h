// Fixed-query screens: the result screen (TK8AbsFixQAlysBaseFrame) and the
// condition screen (TK8AbsFixQAlysCondiBaseFrame), the SQL query job that
// carries a query's text to the service, and the organisation announcement.
//
// A result screen names its condition class, its condition screen and its
// columns; the base runs the query and fills the grid:
//
//     class TFrmYSDetailsQuery : public platform::TK8AbsFixQAlysBaseFrame {
//     public:
//         K8_CLASS(TFrmYSDetailsQuery, 0x11820193);
//         std::unique_ptr<platform::TAbsFixFilterBase> DefineAbsFixFilterClass() override {
//             return std::make_unique<TYSDetailsQueryAtom>();
//         }
//         platform::ClassID DefineCondiFrameClassID() override { return 0x11820199; }
//         void DefineQuery(platform::TQELQueryDef& q) override { q.CreateColumn(...); }
//     };
//
// Opening: the condition comes in as the opening object (any filter mode-6
// delivery of a TAbsFixFilterBase; the screen then owns a copy that it keeps
// and the opener keeps its own) or is created from DefineAbsFixFilterClass.
// After CustomizeFrame the base defines the query (DefineQuery) and makes the
// first run: a condition handed in with GivenObject runs at once; otherwise
// the condition screen (DefineCondiFrameClassID, when registered) is shown
// modally with the condition, OK runs the query and Cancel closes the result
// screen; without a condition screen, when DefineNeedOrgFrame is true and
// OrgID is 0, the base asks for a unit code first ("选择单位").
//
// One run (ExecuteQuery): a request for the screen's service (NewRequest);
// BeforeProcessRqst(request), where the screen may complete the condition
// (its unit, its context); BuildSQL; the SQL job added (for the SQL
// query service, only when the text is not empty); the request executed
// once; the job's record set becomes the data set; AfterProcessRqst(request)
// (which may replace it with SetDataSet); then filling: DefineGridHead,
// BeforeFill, per row BeforeAppendRow / AfterAppendRow, AfterFill. A failure
// of any step is shown to the user; the screen stays open and the grid keeps
// what it held.
//
// Re-query (Action_ReQuery): the condition screen when there is one (a copy
// of the condition is taken first and put back on Cancel, which then changes
// nothing), then a run. ReQueryResult and ExecuteQuery run at once.
//
// Double click on the grid: DoGridViewDblClick(handled) (handled starts true
// on a data row below the head); when it stays true, QueryRefBill asks for
// the bill of the row: a TK8QalysRefBillFilter with the row's RwID and
// BillTag cells, dispatched in mode 0 (the bill designer's package answers
// it by opening the bill).
//
// Organisation: a TK8QalysOrgInfoFilter announced in mode 0 sets the
// condition's OrgID and runs the query again.
//
// Grid format: the column widths and visibility are kept per query caption
// and login user (GridInfoStorage, key caption + user), applied after the
// head is written and saved when the screen closes; inner columns stay
// hidden whatever was stored.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/analysis/fixfilter.h"
#include "platform/analysis/qalysdialogs.h"
#include "platform/analysis/queryfiller.h"
#include "platform/remote/job.h"
#include "platform/screens/frames.h"
#include "platform/sheet/printjob.h"

namespace platform {

// ---- the SQL query job ---------------------------------------------------------------

// The service that runs query texts on the database of the current login
// context (installed by the shell and by fixtures: InstallSqlQueryService).
inline constexpr uint32_t kSqlQueryServiceID = 0x11930000;

struct TQELSqlQueryData {
    std::string SQL;
};
K8_RECORD(TQELSqlQueryData, SQL);

enum TQELSqlQueryMethod : int32_t { sqmOpen = 0 };

class TQELSqlQueryJob : public TQELRecordObj<TQELRecordSetJob, TQELSqlQueryData> {
public:
    K8_JOB(TQELSqlQueryJob, 0x11930002, TQELSqlQueryMethod);
};

// Registers the SQL query service under kSqlQueryServiceID while it lives.
class TQELSqlQueryService : public IQELService {
public:
    TQELSqlQueryService();
    void ExecuteJob(TQELJob& job, const TQELRequestInfo& request) override;
    void ExecuteSimpleCall(TQELSimpleCallContext& call) override;
    // The rows go to the screen as the connection read them, not streamed
    // there and back, when the screen's request is run in this process.
    bool RunsJobsInPlace() const override { return true; }

private:
    TQELServiceRegistration registration_;
};

// ---- the organisation announcement --------------------------------------------------

struct TK8QalysOrgInfoData {
    int32_t OrgRwID = 0;
    std::vector<std::string> OrgCodes;
    std::string OrgName;
    bool HasChildren = false;
};
K8_RECORD(TK8QalysOrgInfoData, OrgRwID, OrgCodes, OrgName, HasChildren);

class TK8QalysOrgInfoFilter : public TQELRecordObj<TQELFilterAtom, TK8QalysOrgInfoData> {
public:
    K8_CLASS(TK8QalysOrgInfoFilter, 0x11930003);
};

// ---- the bill behind a result row ------------------------------------------------------

struct TK8QalysRefBillData {
    std::vector<int32_t> BillIDs;
    int32_t BillFlag = 0;  // the row's BillTag
};
K8_RECORD(TK8QalysRefBillData, BillIDs, BillFlag);

class TK8QalysRefBillFilter : public TQELRecordObj<TQELFilterAtom, TK8QalysRefBillData> {
public:
    K8_CLASS(TK8QalysRefBillFilter, 0x11930005);
};

// ---- code trees ---------------------------------------------------------------------------

class TK8CacheItem;
class TTreeView;
class TTreeNode;

class TK8AbsBuildKMTree {
public:
    // Nodes nest by code prefix (a code under the longest code it starts
    // with), in code order; node text "code name" (the name
    // field "StdName" when present), node data the id field as int32_t.
    static void BuildTree(TTreeView& tree, const TQELRecordSet& rs, const std::string& codeField,
                          const std::string& idField);
};

// ---- the result screen -------------------------------------------------------------------

class TK8AbsFixQAlysBaseFrame : public TK8ClientBaseFrame, public IQELQueryFillHooks {
public:
    K8_CLASS(TK8AbsFixQAlysBaseFrame, 0x11930010);
    TK8AbsFixQAlysBaseFrame();
    ~TK8AbsFixQAlysBaseFrame() override;

    // ---- class answers
    virtual std::unique_ptr<TAbsFixFilterBase> DefineAbsFixFilterClass();
    virtual ClassID DefineCondiFrameClassID() { return 0; }
    virtual bool DefineNeedOrgFrame() { return true; }
    virtual std::unique_ptr<TK8QAlysPrinter> DefinePrinterClass();
    virtual std::string DefineXLSSheetName() { return GetFilter().Caption(); }
    virtual void DefineQuery(TQELQueryDef& query) { (void)query; }

    // ---- hooks of one run, in order
    virtual void BeforeProcessRqst(IQELRequest& request) { (void)request; }
    virtual void AfterProcessRqst(IQELRequest& request) { (void)request; }
    virtual void DefineGridHead();
    virtual void BeforeFill() {}
    void BeforeAppendRow(TQELQueryFiller& filler, int level, int& row) override { (void)filler, (void)level, (void)row; }
    void AfterAppendRow(TQELQueryFiller& filler, int level, int& row) override { (void)filler, (void)level, (void)row; }
    virtual void AfterFill() {}
    // Before every print or preview (after the previous run's lines were dropped).
    virtual void PreparePrint(TK8QAlysPrinter& printer) { (void)printer; }

    // ---- double click and the bill of a row
    void GridViewDblClick();
    virtual void DoGridViewDblClick(bool& handled);
    virtual void QueryRefBill();

    // ---- services
    void ExecuteQuery();
    void ReQueryResult() { ExecuteQuery(); }
    // Refills the grid from the data set held (no SQL).
    void RefreshGridDatas();
    IQELRecordSet OpenRecordSet(const std::string& sql);
    const IQELRecordSet& DataSet() const { return dataSet_; }
    void SetDataSet(IQELRecordSet dataSet) { dataSet_ = std::move(dataSet); }
    int ColByColumnName(std::string_view fieldName) const;
    static double CellDataAsFloat(const std::string& text, double defaultValue = 0);
    static std::string FormatFloatValue(double value, int decimals, bool thousands = false);
    void SetQueryCaption(const std::string& caption);
    void FixGridCol(int index);
    TK8GridView& GetGridView() { return K8GridView_Rsut; }
    int GetHeadRowCount() const { return filler_.HeadRowCount(); }
    TK8QAlysPrinter& GetPrinter();
    TAbsFixFilterBase& GetFilter();
    TQELQueryDef& Query() { return query_; }
    TQELQueryColumn& CreateColumn(std::string caption, std::string field, int type) {
        return query_.CreateColumn(std::move(caption), std::move(field), type);
    }
    // Exports the grid's shown cells to a workbook sheet; answers the sheet's name.
    std::string SaveToXls(const std::string& file, const std::string& sheetName);
    // The export a person asks for: the shown result alone, replacing the
    // file, as CSV when its name ends in ".csv", else as a workbook.
    void ExportShown(const std::string& file);
    // Runs completed so far.
    int RunCount() const { return runs_; }
    // The filter lines of Action_Filter over the query's fields; kept for
    // later runs. Setting them refills the grid.
    const std::vector<TQalysFilterLine>& RowFilter() const { return rowFilter_; }
    void SetRowFilter(std::vector<TQalysFilterLine> lines);

    // The graph of the result: one point per data row, or per subtotal of
    // the first grouped column when a column is grouped; the category is
    // that grouped column (else the first shown text column), the series
    // the shown quantity and amount columns.
    struct TQalysGraph {
        std::string Title;
        std::string CategoryCaption;
        std::vector<std::string> Categories;
        std::vector<std::string> SeriesCaptions;
        std::vector<std::vector<double>> Values;  // per series, per category
    };
    TQalysGraph BuildGraph();

    // ---- actions
    TActionList ActionList1{this, "ActionList1"};
    TAction& Action_ReQuery;
    TAction& Action_RefBill;
    TAction& Action_ExportExcel;
    TAction& Action_PreView;
    TAction& Action_Print;
    TAction& Action_Fixed;
    TAction& Action_ShowOrg;
    TAction& Action_Collapase;
    TAction& Action_Expand;
    TAction& Action_Close;
    // The person's own view of the result, without a new query: rows
    // filtered (the filter editor over the shown columns), columns chosen
    // (shown/hidden, widths; kept in the stored grid format), rows sorted
    // (the sort dialog; no line: the screen's own order), grouping chosen
    // (the column dialog, ticks meaning grouped; levels in column order),
    // and a graph of the result (the window "QalysGraph").
    TAction& Action_Filter;
    TAction& Action_SelCol;
    TAction& Action_Sort;
    TAction& Action_Group;
    TAction& Action_Graph;

    // ---- life cycle
    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;
    void FinalFrame() override;
    // The key of the stored grid format: the query caption and the login user.
    std::string GridFormatKey();

protected:
    TK8Panel K8Panel_Title{this, "K8Panel_Title"};
    TLabel K8Label_Caption{&K8Panel_Title, "K8Label_Caption"};
    TToolBar K8ToolBar_Opt{this, "K8ToolBar_Opt"};
    TK8Panel K8P_Dock{this, "K8P_Dock"};
    TK8GridView K8GridView_Rsut{this, "K8GridView_Rsut"};

    void FilterCondition(TQELFilterEvent& e, TAbsFixFilterBase& atom);
    void FilterOrgInfo(TQELFilterEvent& e, TK8QalysOrgInfoFilter& atom);
    // The condition screen with the condition; answers whether OK was chosen
    // (Cancel puts the condition back as it was).
    bool ShowCondiFrame();
    bool AskOrganisation();

private:
    void FillGrid();
    void Print(TPrintMode mode);
    // The columns a person may choose from (shown in the grid, not inner).
    std::vector<TQalysDlgColumn> ChoosableColumns(bool grouping) const;
    void DoFilter();
    void DoSelCol();
    void DoSort();
    void DoGroup();
    void DoGraph();
    std::vector<TQalysFilterLine> rowFilter_;
    std::vector<TQELQueryDefOrder> screenOrders_;
    bool screenOrdersKept_ = false;

    std::unique_ptr<TAbsFixFilterBase> filter_;
    TQELQueryDef query_;
    TQELQueryFiller filler_{query_, K8GridView_Rsut};
    bool queryDefined_ = false;
    IQELRecordSet dataSet_;
    std::unique_ptr<TK8QAlysPrinter> printer_;
    int runs_ = 0;
};

// ---- drill-down ------------------------------------------------------------------------------

// Opens the result screen classID with a filled condition, which is handed
// over (the opener keeps nothing). The open mode of the query screens'
// drill-downs is 4: a modal window (as 1); answers the modal result. The
// condition is marked GivenObject, so the screen shows its result without
// asking. Another open mode raises EQELException.
int ShowFixQueryFrame(TQELFilterParticipant* owner, int openMode, ClassID classID,
                      std::unique_ptr<TAbsFixFilterBase> condition);

// ---- the condition screen ------------------------------------------------------------

class TK8AbsFixQAlysCondiBaseFrame : public TK8ClientBaseFrame {
public:
    K8_CLASS(TK8AbsFixQAlysCondiBaseFrame, 0x11930011);
    ~TK8AbsFixQAlysCondiBaseFrame() override;
    TK8AbsFixQAlysCondiBaseFrame();

    // The condition edited (the opening object); nullptr when opened without one.
    TAbsFixFilterBase* GetFilter() const { return filter_; }

    virtual bool DefineNeedOrgFrame() { return false; }
    // true: handlers detached (defaults may be filled); false: attached.
    virtual void SetCtlsEvent(bool clear) { (void)clear; }
    virtual void FillCtlsValue();
    virtual void CtlsChangeValue(TControl& control) { (void)control; }
    virtual bool CheckCanOk() { return true; }
    virtual void K8Button_OkClick();
    void K8Button_CancelClick() { SetModalResult(mrCancel); }

    static std::string FmtCodeName(const std::string& code, const std::string& name);
    // The base-data picker of a table: the window "BaseDataSelect"
    // ("选择基础资料") lists the rows as FmtCodeName(code, name) in code
    // order, the first row whose column starts with text preselected; the
    // user picks a row and confirms. Answers the chosen row (owned by the
    // table's provider), nullptr when cancelled or the table has no rows.
    static TK8CacheItem* SelectBaseData(uint32_t tableID, int16_t columnID, const std::string& text);

    void DefineObjFilter(TQELObjFilterDefiner& definer) override;
    void CustomizeFrame() override;

protected:
    void FilterCondition(TQELFilterEvent& e, TAbsFixFilterBase& atom);

    TK8Panel K8Panel_Client{this, "K8Panel_Client"};
    TK8Panel K8Panel_Org{&K8Panel_Client, "K8Panel_Org"};
    TK8Edit K8Edit_Org{&K8Panel_Org, "K8Edit_Org"};  // unit code; "" all units
    TK8Panel K8Panel_Bottom{this, "K8Panel_Bottom"};
    TK8Button K8Button_Ok{&K8Panel_Bottom, "K8Button_Ok", "确定(&O)"};
    TK8Button K8Button_Cancel{&K8Panel_Bottom, "K8Button_Cancel", "取消(&C)"};

private:
    TAbsFixFilterBase* filter_ = nullptr;
};

}  // namespace platform
