/*
 * Runs the entry of supplier price inquiries in two mirrored forms: one supplier with many goods,
 * or one goods item with many suppliers. Shared code switches on InquiryKind, where 0 puts the
 * supplier in the head. Picking the head reference reloads the lines through a job, and picking on
 * a line fetches its prices. BeforeSave checks the lines and copies head values into them;
 * ExtSavedRequest depends on that, since it builds one price record from each line and adds them
 * to the save request.
 */
#include "K8JXC_Util_BM_XJD.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "K8JXC_Job_XJProcess.h"
#include "K8JXC_Util_XJCommon.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/basedataatoms.h"
#include "platform/data/cacheitem.h"
#include "platform/data/platformtables.h"
#include "platform/data/tablelabel.h"
#include "platform/data/uicontext.h"
#include "platform/jobs/purchase_inquiry_tables.h"
#include "platform/jobs/purchase_tables.h"
#include "platform/screens/msgbox.h"

namespace purchase_client {

using namespace platform::purchase_inquiry;
using platform::TK8CacheItem;
using platform::TK8CtrlColumnSet;
using purchase_jobs::TXJBillInputJob;

K8_REGISTER_MODELS(TK8JXCBM_XJD);
K8_REGISTER_BILLMODELS(TK8JXC_XJDInput, TK8JXC_XJDInputWP);

namespace {

int32_t IntOf(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsInteger(); }
double FloatOf(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsFloat(); }
std::string TextOf(TK8CacheItem& row, int16_t column) { return row.FieldByColumnID(column).AsString(); }

// Staff whose duty is buying (405, 505).
bool IsBuyer(TK8CacheItem& staff) {
    const auto* duty = staff.TableLabel().FindColumnLabel(35);
    // Where the staff table has no column 35 the duty can't be told, so everybody passes.
    if (!duty) return true;
    const int32_t d = staff.FieldByColumnID(35).AsInteger();
    return d == 405 || d == 505;
}

}  // namespace

bool TK8JXCBM_XJD::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_XJDH;
    // This model works on the inquiry heads alone, in the same head table as the two input models,
    // which add the line table.
    detail = 0;
    assist = 0;
    return true;
}

// ---- what both input models do -------------------------------------------------------------

TK8JXC_XJDInputBase::TK8JXC_XJDInputBase()
    : price_(platform::TableLabelByID(platform::purchase_tables::tbl_JXC_XJD_P).CreateEmptyCacheItem()) {}

TK8JXC_XJDInputBase::~TK8JXC_XJDInputBase() = default;

bool TK8JXC_XJDInputBase::DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const {
    master = tbl_JXC_XJDH;
    detail = tbl_JXC_XJDT;
    assist = 0;
    return true;
}

// Brings the user to a line, counted from 0: BeforeSave shows the line at fault before its
// message, and ReloadLines goes to the first new line.
void TK8JXC_XJDInputBase::MakeCurrent(int index) {
    RefreshCtrlColumnSets();
    GetDetailCtrlColumnSets().LocateIndex(index);
}

// Adds two jobs to the request that saves the bill, one with the head and one with a price record
// for each line. It doesn't skip blank lines, so BeforeSave must have refused or removed them.
void TK8JXC_XJDInputBase::ExtSavedRequest(platform::IQELRequest& request) {
    auto& context = GetK8Context();
    auto& bill = request.AddFor<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveXJBill, GetDefaultSvcID());
    // The request gets a copy of the head, and the bill keeps its own.
    bill.Add(BillDataObj().CloneHead());
    bill.Data.BillKind = InquiryKind();
    bill.Data.ModelFlag = 1;
    auto& prices = request.AddFor<TXJBillInputJob>(purchase_jobs::jm_xjbi_SaveToXJDP, GetDefaultSvcID());
    TK8CacheItem& head = Head();
    const double loginDate = context.GetCurrLoginDate();
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        TK8CacheItem& p = *price_;
        // price_ is one work record reused for all lines. Zeroing it first keeps columns of the
        // previous line from showing up in the next record.
        p.SetOrgValuesZero();
        // Chooses the setter by the type of the value: a string is stored as text, a double as
        // float, anything else is cut to a 32-bit integer. Dates must therefore be passed as
        // double, or they would lose their time of day.
        auto set = [&p](int16_t column, auto value) {
            if constexpr (std::is_same_v<decltype(value), std::string>)
                p.FieldByColumnID(column).SetAsString(value);
            else if constexpr (std::is_same_v<decltype(value), double>)
                p.FieldByColumnID(column).SetAsFloat(value);
            else
                p.FieldByColumnID(column).SetAsInteger(int32_t(value));
        };
        set(xjpYear, context.GetCurrYear());
        set(xjpOrg, context.GetOrgRwID());
        set(xjpWP, IntOf(line, xjtWP));
        set(xjpWPCode, TextOf(line, xjtWPCode));
        set(xjpWPName, TextOf(line, xjtWPName));
        set(xjpModel, TextOf(line, xjtModel));
        set(xjpUnit, IntOf(line, xjtUnit));
        set(xjpUnitCode, TextOf(line, xjtUnitCode));
        set(xjpUnitName, TextOf(line, xjtUnitName));
        set(xjpDefPrice, FloatOf(line, xjtPrice));
        set(xjpDefGHS, IntOf(line, xjtGYS));
        set(xjpDefGHSCode, TextOf(line, xjtGYSCode));
        set(xjpDefGHSName, TextOf(line, xjtGYSName));
        // The validity of the last inquiry of the goods at the supplier.
        auto ask = NewRequest();
        // The validity is needed before the record can be built, so each line runs its own request
        // at once: a bill of 20 lines makes 20 calls before the save itself.
        auto& days = ask.Add<purchase_jobs::TXJGetLastEffectDaysJob>(purchase_jobs::jm_xjgled_Query);
        days.Data.WPID = IntOf(line, xjtWP);
        days.Data.GYSID = IntOf(line, xjtGYS);
        ask.Execute();
        // The price expires this many days after the login date: day number 45000 with 30 days
        // gives 45030. The default steps in when the job has no answer.
        const int32_t validDays = days.EffectDaysOrDefault();
        set(xjpEffectDays, validDays);
        set(xjpInvalidDate, double(loginDate + validDays));
        set(xjpEntryTime, double(platform::Now()));
        set(xjpRemark, TextOf(line, xjtRemark));
        set(xjpIsValid, 1);
        set(xjpIsInvalid, 0);
        set(xjpPipeState, 1);
        set(xjpIsApproved, 0);
        set(xjpApproveResult, -1);
        set(xjpBillCode, TextOf(head, xjhCode));
        set(xjpBuyer, IntOf(head, xjhBuyer));
        // A copy goes into the request because the work record is overwritten on the next turn.
        prices.Add(p.Clone());
    }
    TAllFunctionBillBusinessModel::ExtSavedRequest(request);
}

void TK8JXC_XJDInputBase::CCSBeforeQueryRefData(uint32_t table, TK8CtrlColumnSet& cs,
                                               platform::TBaseDataVisualAtom& atom, bool& accept) {
    TAllFunctionBillBusinessModel::CCSBeforeQueryRefData(table, cs, atom, accept);
    if (table == tbl_JXC_XJDH && cs.ColumnID() == xjhBuyerCode) {
        // This filter applies to the buyer field in the head; the early return keeps the line
        // filter below away from it.
        atom.SetUserDynamicFilter([](platform::TBaseDataAtom&, TK8CacheItem& row) { return IsBuyer(row); }, this,
                                  kBuyerWords);
        return;
    }
    // A goods item (supplier) already on a line is not offered again.
    const int16_t picked = InquiryKind() == 0 ? xjtWPCode : xjtGYSCode;
    // The user picks in the code column, but the comparison uses the id column, which is what
    // column 1 of the offered rows holds.
    const int16_t idColumn = InquiryKind() == 0 ? xjtWP : xjtGYS;
    if (table != tbl_JXC_XJDT || cs.ColumnID() != picked) return;
    // The set is copied into the filter because the filter can run after this method has returned.
    // It holds the lines as they are now, the current one included, so the item already on that
    // line isn't offered either.
    std::set<int32_t> present;
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) present.insert(IntOf(data.DetailItem(i), idColumn));
    atom.SetUserDynamicFilter(
        [present](platform::TBaseDataAtom&, TK8CacheItem& row) { return !present.count(row.FieldByColumnID(1).AsInteger()); },
        this, InquiryKind() == 0 ? "询价单中已有的物品不能再选" : "询价单中已有的供应商不能再选");
}

void TK8JXC_XJDInputBase::CCSAfterQueryRefData(uint32_t table, TK8CtrlColumnSet& cs,
                                              platform::TBaseDataVisualAtom& atom) {
    TAllFunctionBillBusinessModel::CCSAfterQueryRefData(table, cs, atom);
    const int16_t headPick = InquiryKind() == 0 ? xjhGYSCode : xjhWPCode;
    const int16_t linePick = InquiryKind() == 0 ? xjtWPCode : xjtGYSCode;
    if (table == tbl_JXC_XJDH && cs.ColumnID() == headPick) {
        // The lines belong to the head's supplier or goods, so a new pick reloads them before the
        // form's own follow-up runs.
        ReloadLines(IntOf(Head(), InquiryKind() == 0 ? xjhGYS : xjhWP));
        AfterHeadPick();
        return;
    }
    if (table == tbl_JXC_XJDT && cs.ColumnID() == linePick) {
        // There may be no current line, in which case only the display is refreshed.
        if (TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem()) AfterLinePick(*line);
        RefreshCtrlColumnSets(tbl_JXC_XJDT);
    }
}

void TK8JXC_XJDInputBase::ReloadLines(int32_t pickedID) {
    auto& data = BillDataObj();
    // The question is asked only when the first line has content. Declining it keeps the lines and
    // skips the query.
    if (data.DetailCount() > 0 && !data.DetailItem(0).GetValuesZero() && !platform::K8MsgAsk("是否清空表体数据?")) return;
    auto request = NewRequest();
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_LoadXJBody);
    if (InquiryKind() == 0)
        job.Data.GYSID = pickedID;
    else
        job.Data.WPID = pickedID;
    job.Data.CGYID = IntOf(Head(), xjhBuyer);
    job.Data.BillKind = InquiryKind();
    job.Data.ModelFlag = 1;
    request.Execute();
    // The old lines go only after the request has succeeded, so a failed query leaves them in
    // place.
    data.ResetDetailData();
    std::vector<std::unique_ptr<platform::TQELBase>> rows;
    while (!job.IsEmpty()) rows.push_back(job.Extract(0));
    // The user is asked only if there is history. Any answer but Yes leaves the bill with no
    // lines, because the old ones are already gone.
    if (!rows.empty() && platform::K8MessageBox("是否提取历史询价数据？", "提示", platform::mtConfirmation,
                                                platform::mbYesNo, platform::mrNo) != platform::mrYes) {
        RefreshCtrlColumnSets();
        return;
    }
    // Each form sets its own order; the supplier form sorts by goods code. The rows are then moved
    // into the bill, not copied.
    SortLines(rows);
    for (auto& r : rows) data.GetDetailCacheItems()->Add(std::move(r));
    MakeCurrent(0);
}

void TK8JXC_XJDInputBase::DefineActionData(platform::TActionItemDefiner& definer) {
    definer.AddItem(1025, "增加", 45);
    definer.AddItem(1028, "保存", 13);
    // Only the form with the supplier in its head shows this button; its handler is bound in
    // TK8JXC_XJDInput.
    if (InquiryKind() == 0) definer.AddItem(kXJActNoUseItem, "失效", 39);
    definer.AddSeparator();
    definer.AddItem(1035, "增行", 61);
    definer.AddItem(1037, "删行", 62);
    definer.AddSeparator();
    definer.AddItem(1029, "打印", 16);
    definer.AddSeparator();
    definer.AddItem(1038, "首张", 57);
    definer.AddItem(1039, "上张", 56);
    definer.AddItem(1040, "下张", 58);
    definer.AddItem(1041, "末张", 55);
    definer.AddItem(1042, "定位", 22);
    definer.AddItem(1043, "刷新", 37);
    definer.AddSeparator();
    definer.AddItem(1044, "关闭", 52);
}

// ---- by supplier ------------------------------------------------------------------------------

void TK8JXC_XJDInput::DefineObjFilter(platform::TQELObjFilterDefiner& definer) {
    TK8JXC_XJDInputBase::DefineObjFilter(definer);
    BindAction(kXJActNoUseItem, [this](platform::TBizModel&, platform::TQELUIActionInfo& info, int mode) {
        NoUseItem(info, mode);
    });
}

void TK8JXC_XJDInput::DefineActionData(platform::TActionItemDefiner& definer) {
    TK8JXC_XJDInputBase::DefineActionData(definer);
}

bool TK8JXC_XJDInput::BeforeSave() {
    if (!TK8JXC_XJDInputBase::BeforeSave()) return false;
    auto& data = BillDataObj();
    // All lines are checked before any is filled, so a refused save leaves them unchanged. A blank
    // line is refused here as missing goods, whereas the goods form removes blank lines.
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        // A negative price is no price either.
        if (IntOf(line, xjtWP) == 0 || FloatOf(line, xjtPrice) == 0 || FloatOf(line, xjtPrice) < 0) {
            MakeCurrent(i);
            platform::RaiseMsgToUI("物品不能为空，单价必填。");
        }
    }
    // The loop above says nothing about a bill without lines, so that case needs its own test.
    if (data.DetailCount() == 0) platform::RaiseMsgToUI("表体的内容为空，请检查！");
    auto& context = GetK8Context();
    TK8CacheItem& head = Head();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        // The supplier and the buyer are entered once in the head. The price records read the
        // supplier from the line, so it has to be copied before the save request is built.
        line.FieldByColumnID(xjtBuyerID).SetAsInteger(IntOf(head, xjhBuyer));
        line.FieldByColumnID(xjtGYS).SetAsInteger(IntOf(head, xjhGYS));
        line.FieldByColumnID(xjtGYSCode).SetAsString(TextOf(head, xjhGYSCode));
        line.FieldByColumnID(xjtGYSName).SetAsString(TextOf(head, xjhGYSName));
        line.FieldByColumnID(xjtYear).SetAsInteger(context.GetCurrYear());
        line.FieldByColumnID(xjtOrg).SetAsInteger(context.GetOrgRwID());
        line.FieldByColumnID(xjtJoin).SetAsInteger(1);
        line.FieldByColumnID(xjtFlag2).SetAsInteger(0);
    }
    return true;
}

void TK8JXC_XJDInput::SortLines(std::vector<std::unique_ptr<platform::TQELBase>>& rows) {
    SortXJRows(rows, xjtWPCode);
}

void TK8JXC_XJDInput::AfterLinePick(TK8CacheItem& line) {
    // The unit takes two lookups, goods by id and then the goods' unit. If either is missing, the
    // three unit columns are emptied so that the unit of an earlier pick doesn't stay.
    TK8CacheItem* goods = GetK8Context().GetBaseDataProvider(platform::tbl_Goods).FindByRwID(IntOf(line, xjtWP));
    TK8CacheItem* unit = goods ? GetK8Context().GetBaseDataProvider(platform::tbl_MeasureUnit)
                                     .FindByRwID(goods->FieldByColumnID(platform::wpUnit).AsInteger())
                               : nullptr;
    line.FieldByColumnID(xjtUnit).SetAsInteger(unit ? unit->FieldByColumnID(1).AsInteger() : 0);
    line.FieldByColumnID(xjtUnitCode).SetAsString(unit ? unit->FieldByColumnID(6).AsString() : "");
    line.FieldByColumnID(xjtUnitName).SetAsString(unit ? unit->FieldByColumnID(8).AsString() : "");
    auto request = NewRequest();
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetLastDefPrice);
    job.Data.WPID = IntOf(line, xjtWP);
    job.Data.ModelFlag = 1;
    request.Execute();
    // Overwrites the price even when the answer is 0, unlike the goods form. The user then has to
    // type one, since BeforeSave refuses 0.
    line.FieldByColumnID(xjtPrice).SetAsFloat(job.Data.Price.ToDouble());
    line.FieldByColumnID(xjtDefGYSName).SetAsString(job.Data.GYSName);
    line.FieldByColumnID(xjtInvalidDate).SetAsFloat(job.Data.PriceValidDate);
}

void TK8JXC_XJDInput::CCSValueChangeEvent(uint32_t table, TK8CtrlColumnSet& cs) {
    TK8JXC_XJDInputBase::CCSValueChangeEvent(table, cs);
    if (table == tbl_JXC_XJDT && cs.ColumnID() == xjtPrice) RefreshCtrlColumnSets(tbl_JXC_XJDT);
}

void TK8JXC_XJDInput::CCSValueFormatEvent(uint32_t table, TK8CtrlColumnSet& cs, int kind, std::string& text,
                                          bool& handled) {
    TK8JXC_XJDInputBase::CCSValueFormatEvent(table, cs, kind, text, handled);
    if (table != tbl_JXC_XJDT || cs.ColumnID() != xjtInvalidDate) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    // An expiry of 0 means there is no date, so the cell is shown blank; handled reports that the
    // text is final.
    if (line && FloatOf(*line, xjtInvalidDate) == 0) {
        text.clear();
        handled = true;
    }
}

void TK8JXC_XJDInput::NoUseItem(platform::TQELUIActionInfo& info, int mode) {
    if (mode == 1) {
        // The button works only in bill state 1; the other modes below act on the current line.
        info.Enabled = GetBillState() == 1;
        return;
    }
    if (mode != 2) return;
    TK8CacheItem* line = GetDetailCtrlColumnSets().CurrentItem();
    if (!line || IntOf(*line, xjtWP) == 0) {
        platform::K8MsgWarnEx("请选择要失效的物品所在行。");
        return;
    }
    const std::string goods = TextOf(*line, xjtWPCode) + " " + TextOf(*line, xjtWPName);
    if (!platform::K8MsgAsk("请确认是否要将 " + goods + " 设置成无效？")) return;
    auto request = NewRequest();
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_MakeWPPriceInvalid);
    // The job is given the goods but no supplier, so the supplier in the head plays no part in the
    // call.
    job.Data.WPID = IntOf(*line, xjtWP);
    job.Data.ModelFlag = 1;
    request.Execute();
    // The job answers through BillKind: 1 says a price was made invalid, any other value that
    // there was nothing to do.
    if (job.Data.BillKind == 1) {
        platform::K8MsgHint(goods + " 已经成功设置成失效。\r\n" + "注：如果您再次采购该物品请重新录入价格。");
        // Brings the line on screen in step with the server. With the price at 0, the line can't
        // be saved until a new one is typed.
        line->FieldByColumnID(xjtPrice).SetAsFloat(0);
        line->FieldByColumnID(xjtDefGYSName).SetAsString("");
        line->FieldByColumnID(xjtInvalidDate).SetAsFloat(0);
    } else {
        platform::K8MsgHint(goods + " 当前已经无效或未录入价格，不需要失效。");
    }
    RefreshCtrlColumnSets(tbl_JXC_XJDT);
}

// ---- by goods ------------------------------------------------------------------------------------

void TK8JXC_XJDInputWP::AfterHeadPick() { RefreshCtrlColumnSets(tbl_JXC_XJDH); }

// Mirrors the supplier form: the supplier comes from the line and the goods from the head.
void TK8JXC_XJDInputWP::AfterLinePick(TK8CacheItem& line) {
    auto request = NewRequest();
    auto& job = request.Add<TXJBillInputJob>(purchase_jobs::jm_xjbi_GetWPPriceInfo);
    job.Data.GYSID = IntOf(line, xjtGYS);
    job.Data.WPID = IntOf(Head(), xjhWP);
    request.Execute();
    // An answer of 0 keeps what the line has (the price the user typed).
    auto take = [&line](int16_t column, platform::Currency value) {
        // Each column is decided by itself. If the job answers 12.5 for the price and 0 for the
        // lowest price, the price becomes 12.5 and the lowest price stays as it was.
        if (value.ToDouble() > 0) line.FieldByColumnID(column).SetAsFloat(value.ToDouble());
    };
    take(xjtPrice, job.Data.Price);
    take(xjtLowPrice, job.Data.PriceStat1);
    take(xjtHighPrice, job.Data.PriceStat2);
    take(xjtAvgPrice, job.Data.PriceStat3);
}

bool TK8JXC_XJDInputWP::BeforeSave() {
    if (!TK8JXC_XJDInputBase::BeforeSave()) return false;
    auto& data = BillDataObj();
    for (int i = 0; i < data.DetailCount(); ++i) {
        TK8CacheItem& line = data.DetailItem(i);
        if (line.GetValuesZero()) continue;  // blank lines are dealt with below
        if (IntOf(line, xjtGYS) == 0 || FloatOf(line, xjtPrice) == 0) {
            MakeCurrent(i);
            platform::RaiseMsgToUI("供应商不能为空，单价必填。");
        }
    }
    // Looks at the first line only: if that is blank, the bill counts as empty. It warns and
    // returns false, where the supplier form raises a message.
    if (data.DetailCount() == 0 || data.DetailItem(0).GetValuesZero()) {
        platform::K8MsgWarnEx("请输入供应商询价信息。");
        return false;
    }
    auto& context = GetK8Context();
    TK8CacheItem& head = Head();
    head.FieldByColumnID(xjhYear).SetAsInteger(context.GetCurrYear());
    head.FieldByColumnID(xjhOrg).SetAsInteger(context.GetOrgRwID());
    // The lines share the head's goods, so the unit is looked up once for all of them; it is 0
    // when the goods can't be found.
    TK8CacheItem* goods = context.GetBaseDataProvider(platform::tbl_Goods).FindByRwID(IntOf(head, xjhWP));
    const int32_t unit = goods ? goods->FieldByColumnID(platform::wpUnit).AsInteger() : 0;
    for (int i = 0; i < data.DetailCount();) {
        TK8CacheItem& line = data.DetailItem(i);
        // The first loop only turned away a price of exactly 0. A price that isn't 0 but lies
        // under kXJMinPrice gets this far and ends in the warning below.
        if (IntOf(line, xjtGYS) != 0 && FloatOf(line, xjtPrice) >= kXJMinPrice) {
            // Here the goods come from the head and the line keeps its own supplier, the reverse
            // of the supplier form.
            line.FieldByColumnID(xjtBuyerID).SetAsInteger(IntOf(head, xjhBuyer));
            line.FieldByColumnID(xjtBuyer).SetAsString(TextOf(head, xjhBuyerName));
            line.FieldByColumnID(xjtWP).SetAsInteger(IntOf(head, xjhWP));
            line.FieldByColumnID(xjtWPCode).SetAsString(TextOf(head, xjhWPCode));
            line.FieldByColumnID(xjtWPName).SetAsString(TextOf(head, xjhWPName));
            line.FieldByColumnID(xjtUnit).SetAsInteger(unit);
            line.FieldByColumnID(xjtYear).SetAsInteger(context.GetCurrYear());
            line.FieldByColumnID(xjtOrg).SetAsInteger(context.GetOrgRwID());
            line.FieldByColumnID(xjtJoin).SetAsInteger(1);
            line.FieldByColumnID(xjtFlag2).SetAsInteger(0);
            ++i;
            continue;
        }
        if (line.GetValuesZero()) {
            DeleteItem(0, i);
            continue;
        }
        // Lines before this one have been filled and blank ones removed already; the next attempt
        // simply goes over them again.
        MakeCurrent(i);
        platform::K8MsgWarnEx("请确认供应商或价格是否都输入正确。");
        return false;
    }
    return true;
}

}  // namespace purchase_client
