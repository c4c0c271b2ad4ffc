/*
 * Connects each payroll collect screen with its query. DefineQueryClass creates the query,
 * InitFrame gives the custom, month and year summaries the current wage category, and
 * CustomizeFrame connects the year and month lists, whose changes go into the query and refresh
 * it. The typed accessors cast the query without a check, so they rely on what DefineQueryClass
 * returns. The department summary instead asks for its condition before it shows itself, and
 * closes on Cancel. Settings dialogs run modally and receive a stack atom that points at the
 * caller's data.
 */
#include "K8_Frame_GzCollectQueries.h"

#include "K8_Frame_GzBmCollectQC.h"
#include "K8_Frame_GzCollectQuerySet.h"
#include "K8_Frame_GzPersonalIncomeTax.h"
#include "K8_Frame_Gz_BankAsstExportScheme.h"
#include "K8_Frame_MonthEnd.h"
#include "K8_Util_GzCommFunc.h"
#include "K8_Util_GzFilter.h"
#include "platform/core/datetime.h"
#include "platform/core/format.h"
#include "platform/core/text.h"
#include "platform/data/cacheitem.h"
#include "platform/jobs/payroll_jobs.h"
#include "platform/remote/request.h"
#include "platform/screens/framemgr.h"
#include "platform/sheet/cwprinter.h"

namespace payroll_client {

namespace pj = platform::payroll_jobs;
using platform::TComponent;

namespace {

// The query's category, year and period from the current category.
template <class Q>
void SetCurrentPeriod(Q& query, platform::TK8CacheItem* category) {
    // Without a category the query keeps the values it already has.
    if (!category) return;
    query.GzLbID = GzRowInt(*category, pj::gzlbRwID);
    query.GzYear = GzRowInt(*category, pj::gzlbGzYear);
    query.GzPeriod = GzRowInt(*category, pj::gzlbGzPeriod);
}

}  // namespace

// ---- the custom summary ----------------------------------------------------------------------

TK8FrmCollectQuery::TK8FrmCollectQuery() {
    Act_BankExport.OnExecute = [this](TComponent&) { BankExport(); };
}

std::unique_ptr<TGzQueryBase> TK8FrmCollectQuery::DefineQueryClass() { return std::make_unique<TGzCollectQuery>(); }

void TK8FrmCollectQuery::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    static_cast<TGzCollectQuery&>(Query()).GzLbID = CurrGzLbID();
}

void TK8FrmCollectQuery::CustomizeFrame() {
    TK8FrmQueryResult::CustomizeFrame();
    LblScheme.SetCaption(FaCaption());
}

void TK8FrmCollectQuery::BankExport() {
    // The atom lies on the stack and only lends the dialog the result grid, so the dialog has to
    // be modal: the call must return before the atom goes out of scope.
    TGzBankExportSchemeEditAtom atom;
    atom.Grid = &GvResult;
    platform::GetUIMgr().OpenFrame(this, platform::omModal, TFrmExportScheme::K8ClassID, &atom);
}

// ---- the month summary -----------------------------------------------------------------------

TK8FrmMonthQr::TK8FrmMonthQr() {
    CmbYear.Style = platform::csDropDownList;
    CmbMonth.Style = platform::csDropDownList;
    Act_WagePreview.OnExecute = [this](TComponent&) { WagePrint(true); };
    Act_WagePrint.OnExecute = [this](TComponent&) { WagePrint(false); };
    Act_ReverseMonthEnd.SetShortCut("Ctrl+Alt+R");
    // The action is kept out of sight, which leaves the shortcut above as the way to reach it.
    Act_ReverseMonthEnd.SetVisible(false);
    Act_ReverseMonthEnd.OnExecute = [this](TComponent&) { ReverseMonthEnd(); };
    BtnQuery.OnClick = [this](TComponent&) { MonthChanged(); };
}

TK8FrmMonthQr::~TK8FrmMonthQr() = default;

std::unique_ptr<TGzQueryBase> TK8FrmMonthQr::DefineQueryClass() { return std::make_unique<TGzMonthCollectQuery>(); }

// The list handlers are attached in CustomizeFrame, so filling the lists before that starts no
// query.
void TK8FrmMonthQr::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    SetCurrentPeriod(MonthQuery(), currGzLb_);
    if (currGzLb_) {
        AddYearList(*currGzLb_, CmbYear);
        AddPeriodList(*currGzLb_, GzRowInt(*currGzLb_, pj::gzlbGzYear), CmbMonth);
    }
}

void TK8FrmMonthQr::CustomizeFrame() {
    TK8FrmQueryResult::CustomizeFrame();
    LblScheme.SetCaption(FaCaption());
    CmbYear.OnChange = [this](TComponent&) { YearChanged(); };
    CmbMonth.OnChange = [this](TComponent&) { MonthChanged(); };
    wagePrinter_ = std::make_unique<TK8GzWagePrinter>(&GvResult);
    wagePrinter_->Tag = GzMonthWagePrintSchemeKey;
    wagePrinter_->BindPrintScheme(GzMonthWagePrintSchemeKey);
    wagePrinter_->LoadCurrentScheme();
    // The handler reads the printer's settings when a print is prepared, not now, so changes made
    // to them after the scheme was loaded still count.
    wagePrinter_->OnPreparePrint = [this](platform::TK8QAlysPrinter& printer) {
        GzWagePreparePrint(printer, wagePrinter_->Settings);
    };
}

void TK8FrmMonthQr::FinalFrame() {
    // The printer works on GvResult, so it is released before the base ends the frame.
    wagePrinter_.reset();
    TK8FrmQueryResult::FinalFrame();
}

void TK8FrmMonthQr::YearChanged() {
    // The periods depend on the year, so the month list is rebuilt before MonthChanged reads it. A
    // year text that is no number is passed on as 0.
    if (currGzLb_) AddPeriodList(*currGzLb_, platform::StrToIntDef(CmbYear.Text(), 0), CmbMonth);
    MonthChanged();
}

void TK8FrmMonthQr::MonthChanged() {
    auto& query = MonthQuery();
    // Text that is no number keeps the query's present value: with the query at 2023 period 3, a
    // year text of 2024 and an empty month text give 2024 period 3.
    query.GzYear = platform::StrToIntDef(CmbYear.Text(), query.GzYear);
    query.GzPeriod = platform::StrToIntDef(CmbMonth.Text(), query.GzPeriod);
    query.Refresh();
}

void TK8FrmMonthQr::WagePrint(bool preview) {
    // The printer exists only between CustomizeFrame and FinalFrame; outside that span the command
    // does nothing.
    if (!wagePrinter_) return;
    wagePrinter_->SetCurrGrid(&GvResult);
    if (preview)
        wagePrinter_->WagePrintView(false);
    else
        wagePrinter_->WagePrint();
}

void TK8FrmMonthQr::ReverseMonthEnd() {
    platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8ReverseMonthEnd::K8ClassID);
}

// ---- the year summary ------------------------------------------------------------------------

TK8FrmYearCollectQr::TK8FrmYearCollectQr() { CmbYear.Style = platform::csDropDownList; }

std::unique_ptr<TGzQueryBase> TK8FrmYearCollectQr::DefineQueryClass() { return std::make_unique<TGzYearCollectQuery>(); }

void TK8FrmYearCollectQr::InitFrame() {
    TK8FrmQueryResult::InitFrame();
    auto& query = static_cast<TGzYearCollectQuery&>(Query());
    query.GzLbID = CurrGzLbID();
    // The category ID is set in either case, but without a category row the query keeps its own
    // year and the list stays unfilled.
    if (currGzLb_) {
        query.GzYear = GzRowInt(*currGzLb_, pj::gzlbGzYear);
        AddYearList(*currGzLb_, CmbYear);
    }
}

void TK8FrmYearCollectQr::CustomizeFrame() {
    TK8FrmQueryResult::CustomizeFrame();
    LblScheme.SetCaption(FaCaption());
    CmbYear.OnChange = [this](TComponent&) { YearChanged(); };
}

void TK8FrmYearCollectQr::YearChanged() {
    auto& query = static_cast<TGzYearCollectQuery&>(Query());
    query.GzYear = platform::StrToIntDef(CmbYear.Text(), query.GzYear);
    query.Refresh();
}

// ---- the income-tax assistant ----------------------------------------------------------------

TK8FrmTaxQr::TK8FrmTaxQr() {
    Act_IncomeTax.OnExecute = [this](TComponent&) { IncomeTax(); };
    BtnIncomeTax.SetVisible(false);
}

// MonthQuery, inherited from the month summary, casts this object to TGzMonthCollectQuery, so the
// class returned here has to derive from that one.
std::unique_ptr<TGzQueryBase> TK8FrmTaxQr::DefineQueryClass() { return std::make_unique<TGzTaxAsstQuery>(); }

void TK8FrmTaxQr::CustomizeFrame() {
    TK8FrmMonthQr::CustomizeFrame();
    BtnIncomeTax.SetAction(&Act_IncomeTax);
    // The caption is set after the action so that the button shows this text and not the shorter
    // one of Act_IncomeTax.
    BtnIncomeTax.SetCaption("个人所得税导出");
    BtnIncomeTax.SetVisible(true);
}

void TK8FrmTaxQr::IncomeTax() {
    // No atom is passed here; the dialog gets the category through the last argument.
    platform::GetUIMgr().OpenFrame(this, platform::omModal, TFrmPersonalIncomeTax::K8ClassID, nullptr, CurrGzLbID());
}

void TK8FrmTaxQr::SelCondiSet() {
    platform::IQELRequest request(pj::GzServiceID);
    auto& job = request.Add<pj::TGZGetTaxFieldsJob>(pj::jm_GzGetTaxFields);
    request.Execute();
    // The union fields the tax view has a column of.
    TFieldCollection offered;
    // Without a record set or union fields the offer stays empty, and the dialog still opens with
    // the fields already in the scheme.
    if (job.RecordSet() && unionFields_) {
        const auto& rs = *job.RecordSet();
        for (int i = 0; i < unionFields_->Count(); ++i) {
            const TFieldItem& field = unionFields_->GetField(i);
            // Names are compared without regard to case, and the break adds a field once at most.
            // With union fields A, B and C and view columns b and d, only B is offered.
            for (int c = 0; c < rs.FieldCount(); ++c)
                if (platform::SameText(rs.FieldName(c), field.Data.FieldName)) {
                    auto& copy = offered.Add<TFieldItem>();
                    copy.Data = field.Data;
                    break;
                }
        }
    }
    // The dialog's lists point into offered, so it has to live until the modal call returns. The
    // scheme is the query's own and changes only on OK.
    TGzSelCondiSetAtom atom;
    atom.Fields = &offered;
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmGzCollectQuerySet::K8ClassID, &atom) ==
        platform::mrOk)
        query_->Refresh();
}

// ---- the bank list ----------------------------------------------------------------------------

std::unique_ptr<TGzQueryBase> TK8FrmBankAsstQr::DefineQueryClass() { return std::make_unique<TGzBankAsstQuery>(); }

void TK8FrmBankAsstQr::FrameCloseQuery(bool& canClose) {
    // The settings are saved before the base decides about closing, so they are stored even if the
    // screen then stays open.
    if (query_) query_->SaveQuerySetAs(GetFaName(""), -1);
    TK8FrmPfInfo::FrameCloseQuery(canClose);
}

// ---- the department summary ------------------------------------------------------------------

TK8FrmBmCollectQr::TK8FrmBmCollectQr() {
    BtnQuery.OnClick = [this](TComponent&) {
        // On Cancel the condition is unchanged, so the rows and the label stay as they are and
        // still match each other.
        if (!AskCondition()) return;
        query_->Refresh();
        LblCondition.SetCaption(ConditionText(BmQuery().Condi));
    };
}

std::unique_ptr<TGzQueryBase> TK8FrmBmCollectQr::DefineQueryClass() { return std::make_unique<TGzBmCollectQuery>(); }

std::string TK8FrmBmCollectQr::GetFaName(const std::string& name) {
    // An empty name stands for the category's default scheme, whose name the condition dialog also
    // uses when it deletes schemes.
    return name.empty() ? TK8FrmBmCollectQC::SchemeName(CurrGzLbID()) : TK8FrmQueryResult::GetFaName(name);
}

std::string TK8FrmBmCollectQr::ConditionText(const TGzBmCollectCondi& condi) {
    return platform::Format("%d年第%d期 至 %d年第%d期 部门级次：%d",
                            {condi.StartYear, condi.StartPeriod, condi.EndYear, condi.EndPeriod, condi.BmLevel});
}

bool TK8FrmBmCollectQr::AskCondition() {
    TGzBmCollectCondiAtom atom;
    // The dialog gets the query's own condition, not a copy. It writes to it only on OK, so there
    // is nothing to copy back here or to undo after Cancel.
    atom.Condi = &BmQuery().Condi;
    return platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmBmCollectQC::K8ClassID, &atom) ==
           platform::mrOk;
}

void TK8FrmBmCollectQr::CustomizeFrame() {
    // The screen stays hidden while the condition dialog is open, so no empty result shows behind
    // it.
    SetVisible(false);
    if (!AskCondition()) {
        // After Cancel the setup of TK8FrmQueryResult is skipped and only the payroll base's runs.
        // opened_ stays false, which tells FinalFrame not to keep the settings.
        TK8GzBaseFrame::CustomizeFrame();
        CloseParentForm(true);
        return;
    }
    opened_ = true;
    // The category and the condition are both in the query before the result screen is set up, so
    // that step already finds them.
    BmQuery().GzLbID = CurrGzLbID();
    TK8FrmQueryResult::CustomizeFrame();
    SetVisible(true);
    LblCondition.SetCaption(ConditionText(BmQuery().Condi));
}

// SaveFaOnClose has to be cleared before the base call, since that call ends the frame. query_ is
// tested because the frame may end without a query.
void TK8FrmBmCollectQr::FinalFrame() {
    // Settings are kept only for a screen that was shown.
    if (!opened_ && query_) query_->SaveFaOnClose = false;
    TK8FrmQueryResult::FinalFrame();
}

void TK8FrmBmCollectQr::PreparePrint(platform::TCWPrinter& printer) {
    TK8FrmQueryResult::PreparePrint(printer);
    // The line is built from the condition at print time, with the same text as the label on the
    // screen.
    printer.AddAppendString(ConditionText(BmQuery().Condi), 5);
}

void TK8FrmBmCollectQr::SelCondiSet() {
    TSelFieldCollection& selected = query_->GetSelFields();
    // The head count must be among the selected fields for the dialog to list it. The test avoids
    // a second entry, and runs at each opening because the dialog's Apply drops entries left
    // unchecked.
    if (!selected.FieldByName("EmployeeNum")) {
        auto& field = selected.NewSelField(GzLabelSalaryDetail, "EmployeeNum", false, true, 4, "部门人数");
        // With this state the dialog shows the new entry unchecked, so it joins the sums only if
        // the user checks it.
        field.Sel.State = ssNone;
    }
    TGzSelCondiSetAtom atom;
    atom.Fields = unionFields_;
    atom.Scheme = &query_->Scheme();
    if (platform::GetUIMgr().OpenFrame(this, platform::omModal, TK8FrmGzCollectQuerySet::K8ClassID, &atom) ==
        platform::mrOk)
        query_->Refresh();
}

K8_REGISTER_FRAMES(TK8FrmCollectQuery, TK8FrmMonthQr, TK8FrmYearCollectQr, TK8FrmTaxQr, TK8FrmBankAsstQr,
                   TK8FrmBmCollectQr);

}  // namespace payroll_client
