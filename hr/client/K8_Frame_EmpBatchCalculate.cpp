/*
 * Runs the ticked formulas over the employee table, mostly as single SQL updates executed on the
 * server. guids_ holds the chosen employees as quoted SQL text and restricts the displayed list
 * and the updates alike; empty means no restriction. Calculate goes through the formulas in list
 * order and calls RunFormula, which sends the statement from HrBatchFormulaSql or, for the ID
 * conversion, reads the numbers, converts them here and sends the updates back. An EQELException
 * stops the run and leaves the screen open.
 */
#include "K8_Frame_EmpBatchCalculate.h"

#include <algorithm>
#include <array>
#include <vector>

#include <fmt/format.h>

#include "K8_Frame_EmpInfo.h"
#include "K8_Model_EmpInfo.h"
#include "K8_Util_DataTransfer.h"
#include "K8_Util_HrFilter.h"
#include "platform/core/errors.h"
#include "platform/jobs/bizatoms.h"
#include "platform/jobs/hr_jobs.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/framemgr.h"

namespace hr_client {

namespace hj = platform::hr_jobs;

namespace {

// The order must match THrBatchFormula, because the constructor fills the list from this array and
// Calculate uses the row index as the formula number.
constexpr const char* kFormulaCaptions[HrBatchFormulaCount] = {"转换身份证号（15位转18位）", "从身份证号取生日",
                                                               "计算年龄", "计算工龄", "计算司龄"};

// Whole years from the date column to today. A birthday or anniversary
// reached today counts as a full year (">=" on the day).
std::string YearsSql(const char* target, const char* column) {
    // For a date of 20 May 1990, running on 19 May 2024 gives 2024 - 1990 - 1 = 33, and on 20 May
    // 2024 it gives 34. The target argument carries its own equals sign, and the text ends without
    // a Where so that the caller can append one.
    return fmt::format(
        "Update Hr_EmpBaseInfo Set {0}   CASE WHEN (DatePart(MM,GetDate()) >  DatePart (MM, {1})) OR "
        "((DatePart(MM,GetDate()) =  DatePart (MM,{1})) AND ( DatePart(DD,GetDate()) >=  DatePart (DD,{1})))  THEN  "
        "DatePart(YY,GetDate())  - DatePart (YY,{1}) ELSE  DatePart(YY,GetDate()) - DatePart (YY,{1}) - 1  END  From "
        "Hr_EmpBaseInfo ",
        target, column);
}

// Indexed by grid column minus 1, so the order must match the headings set in CustomizeFrame.
constexpr const char* kOrderColumns[] = {"billcode", "EmpName", "StdName", "ENUMVALUE"};
constexpr const char* kDefaultOrder = "Order By StdName,EmpName";

}  // namespace

const char* HrBatchFormulaCaption(int formula) {
    return formula >= 0 && formula < HrBatchFormulaCount ? kFormulaCaptions[formula] : "";
}

std::string HrBatchFormulaSql(int formula, const std::string& guids) {
    // Two forms of the same restriction: the age statements have no Where clause yet, while the
    // birthday statement already has one and needs "And".
    const std::string where = guids.empty() ? std::string() : " Where EmpGuid In (" + guids + ")";
    const std::string andIn = guids.empty() ? std::string() : " And EmpGuid In (" + guids + ")";
    switch (formula) {
        case hbfAge: return YearsSql("Age=", "Birthday") + where;
        case hbfWorkAge: return YearsSql("ContinuousWorkAge =", "JoinWorkTime") + where;
        case hbfCompanyAge: return YearsSql("WorkAgeInMyCompany=", "AttendMyCompanyTime") + where;
        case hbfBirthday:
            // In a 15-character number the six characters from position 7 hold a two-digit year,
            // month and day, so 900520 becomes 19900520; in an 18-character number the eight
            // characters from there are used as they are. Any other length gives null, which
            // isdate rejects along with impossible dates, so those rows keep their birthday.
            return "Update hr_empbaseinfo set birthday =cast((case when len(IdCard)=15 then '19'+substring(idcard,7,6) "
                   "when len(IdCard)=18 then substring(idcard,7,8) end) as datetime) from hr_empbaseinfo where "
                   "isdate(case when len(IdCard)=15 then '19'+substring(idcard,7,6)when len(IdCard)=18 then "
                   "substring(idcard,7,8) end) =1 " +
                   andIn;
        default: return {};
    }
}

std::optional<std::string> HrIdCard15To18(const std::string& number) {
    if (number.size() != 15) return std::nullopt;
    // Six characters, "19" and the remaining nine make 17. The digit test runs on this text before
    // the check character is worked out, so IdCardCheckChar receives digits only; its result
    // brings the length to 18.
    std::string out = number.substr(0, 6) + "19" + number.substr(6);
    for (char c : out)
        if (c < '0' || c > '9') return std::nullopt;
    out += hr_models::IdCardCheckChar(out);
    return out;
}

TK8HrEmpBatchCalculateFrame::TK8HrEmpBatchCalculateFrame() {
    lvFormula.CheckBoxes = true;
    lvFormula.Columns = {{"公式名称", 200}};
    for (const char* caption : kFormulaCaptions) lvFormula.AddItem(caption);
    grdEmp.ReadOnly = true;
    grdEmp.ShowFixedRow = false;
    grdEmp.ShowFixedCol = false;
    grdEmp.SetColCount(5);
    grdEmp.SetRowCount(3);
    // Row 1 carries the headings and the employees start at row 2, with column 0 fixed and their
    // data in columns 1 to 4. The row arithmetic in ShowEmpInfo and the double-click test depend
    // on this layout.
    grdEmp.SetFixedRows(2);
    grdEmp.SetFixedCols(1);
    lbHint.SetVisible(false);
    pbCalc.SetVisible(false);
    SelectAction.OnExecute = [this](platform::TComponent&) { SelectEmployees(); };
    OkAction.OnExecute = [this](platform::TComponent&) { Calculate(); };
    CancelAction.OnExecute = [this](platform::TComponent&) { SetModalResult(2); };
    grdEmp.OnDblClick = [this](platform::TComponent&) {
        if (grdEmp.Row() == 1) OrderByColumn(grdEmp.Col());
    };
}

uint32_t TK8HrEmpBatchCalculateFrame::GetDefaultSvcID() const { return hj::HrServiceID; }

void TK8HrEmpBatchCalculateFrame::DefineObjFilter(platform::TQELObjFilterDefiner& d) {
    TK8ClientBaseFrame::DefineObjFilter(d);
    d.Define<hr_models::THrFilterEmpTranslate>([](platform::TQELFilterEvent& e, hr_models::THrFilterEmpTranslate&) {
        if (e.Mode == 6) e.Handled = true;  // taken, not read
    });
}

void TK8HrEmpBatchCalculateFrame::CustomizeFrame() {
    TK8ClientBaseFrame::CustomizeFrame();
    SetCaption("批量计算");
    const char* heads[] = {"员工编号", "姓名", "部门", "人员类别"};
    for (int c = 1; c <= 4; ++c) {
        grdEmp.PutCell(c, 1, heads[c - 1]);
        auto prop = grdEmp.CellProp(c, 1);
        prop.Color = platform::clBtnFace;
        grdEmp.SetCellProp(c, 1, prop);
    }
    ShowEmpInfo(kDefaultOrder);
}

// Being virtual, this lets a subclass replace the way the selector is opened.
int TK8HrEmpBatchCalculateFrame::OpenModal(platform::ClassID classID, platform::TQELBase* atom) {
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, classID, atom);
}

void TK8HrEmpBatchCalculateFrame::SelectEmployees() {
    platform::THrFilterEmpSelect select;
    select.Data.MultiSelect = true;
    select.Data.EmpGuids = guids_;
    OpenModal(EmpSelectFrameID, &select);
    // A cancelled selector keeps the previous choice and the list as it is sorted now; a confirmed
    // one goes back to the default order.
    if (!select.Data.Confirmed) return;
    guids_ = QuotedGuidList(select.Data.EmpGuids);
    ShowEmpInfo(kDefaultOrder);
}

void TK8HrEmpBatchCalculateFrame::OrderByColumn(int col) {
    if (col >= 1 && col <= 4) ShowEmpInfo(std::string("Order By ") + kOrderColumns[col - 1]);
}

void TK8HrEmpBatchCalculateFrame::ShowEmpInfo(const std::string& order) {
    // The status is an inner join, so an employee whose status has no row in JC_ENUMDICT is not
    // listed. The "1=1" lets the optional restriction always begin with "And".
    const std::string sql = fmt::format(
        // An employee whose department is not listed still shows, without one.
        "select e.billcode,e.empname,d.stdname,enum.ENUMVALUE,e.EmpGuid from hr_empbaseinfo e left join JC_BM d on "
        "e.deptguid = d.orgguid inner join JC_ENUMDICT enum on e.empstatusid=enum.ENUMID where 1=1   {}  {}",
        guids_.empty() ? std::string() : " And e.EmpGuid In (" + guids_ + ")", order);
    auto request = NewRequest();
    auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
    job.Data.SqlText = sql;
    request.Execute();
    // A query reported as failed leaves the old rows and the old count on the screen.
    if (!job.Data.Success) return;
    auto rs = job.RecordSet();
    int count = 0;
    std::vector<std::array<std::string, 4>> rows;
    if (rs)
        for (rs->First(); !rs->Eof(); rs->Next()) {
            rows.push_back({rs->Fields(0).AsString(), rs->Fields(1).AsString(), rs->Fields(2).AsString(),
                            rs->Fields(3).AsString()});
            ++count;
        }
    // Two rows come before the data, so 5 employees need 7 rows. With none, the maximum keeps the
    // grid at 3, and the next line blanks the single data row so that no earlier employee stays
    // visible.
    grdEmp.SetRowCount(std::max(count + 2, 3));
    for (int c = 1; c <= 4; ++c) grdEmp.PutCell(c, 2, "");
    for (int r = 0; r < count; ++r)
        for (int c = 1; c <= 4; ++c) grdEmp.PutCell(c, r + 2, rows[r][c - 1]);
    lbEmpCount.SetCaption("已选择员工人数：" + std::to_string(count));
}

void TK8HrEmpBatchCalculateFrame::Calculate() {
    bool any = false;
    for (const auto& item : lvFormula.Items) any = any || item.Checked;
    if (!any) {
        platform::K8MsgHint("您必须选择至少一个公式才能进行计算!");
        return;
    }
    lbHint.SetCaption("正在进行计算，请稍候");
    lbHint.SetVisible(true);
    pbCalc.SetVisible(true);
    try {
        // The order matters when several formulas are ticked: the birthday is set before the age
        // is computed from it, so the age uses the new date. Each formula sends its own requests,
        // and nothing here takes back the earlier ones if a later one throws.
        for (int i = 0; i < HrBatchFormulaCount; ++i) {
            if (!lvFormula.Items[i].Checked) continue;
            lbHint.SetCaption(std::string("正在") + kFormulaCaptions[i]);
            pbCalc.SetPosition(0);
            RunFormula(i);
            pbCalc.SetPosition(pbCalc.Max);
        }
    } catch (const platform::EQELException& e) {
        // The failing formula's message; the later ones do not run and the
        // screen stays open.
        lbHint.SetVisible(false);
        pbCalc.SetVisible(false);
        platform::ShowException(e);
        return;
    }
    platform::K8MsgHint("计算完毕！");
    lbHint.SetVisible(false);
    pbCalc.SetVisible(false);
    SetModalResult(1);
}

void TK8HrEmpBatchCalculateFrame::RunFormula(int formula) {
    // This formula has no server statement, HrBatchFormulaSql returning empty text for it, so it
    // must branch off before a request is built.
    if (formula == hbfIdCard18) {
        IdCardConversion();
        return;
    }
    auto request = NewRequest();
    auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
    job.Data.SqlText = HrBatchFormulaSql(formula, guids_);
    request.Execute();
}

void TK8HrEmpBatchCalculateFrame::IdCardConversion() {
    auto request = NewRequest();
    auto& job = request.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Open);
    job.Data.SqlText = "Select Empguid,IDCard From Hr_Empbaseinfo where Len(IDCard)= 15" +
                       (guids_.empty() ? std::string() : " And EmpGuid In (" + guids_ + ")");
    request.Execute();
    if (!job.Data.Success) return;
    auto rs = job.RecordSet();
    if (!rs) return;
    pbCalc.Min = 0;
    // The bar advances one step per record read, including records that are then skipped.
    pbCalc.Max = rs->RecordCount();
    pbCalc.Step = 1;
    std::string text;
    for (rs->First(); !rs->Eof(); rs->Next()) {
        pbCalc.StepIt();
        const std::string guid = rs->Fields(0).AsString();
        const auto number = HrIdCard15To18(rs->Fields(1).AsString());
        // A number with a non-digit or a malformed GUID skips just this employee, who keeps the
        // old number; the others are still converted.
        if (!number || !IsGuidText(guid)) continue;
        // The leading blank separates the statements, since they are joined into one text and sent
        // together.
        text += " Update Hr_Empbaseinfo Set IdCard = " + platform::QuotedStr(*number) +
                " Where EmpGuid =" + platform::QuotedStr(guid);
    }
    // With nothing to convert, no second request is sent, and Calculate treats the formula as
    // done.
    if (text.empty()) return;
    auto update = NewRequest();
    auto& exec = update.Add<hj::TExcuteSqlJob>(hj::jm_ExcuteSql_Exec);
    exec.Data.SqlText = text;
    update.Execute();
}

K8_REGISTER_FRAMES(TK8HrEmpBatchCalculateFrame);

}  // namespace hr_client
