// The own-funds bills of a supervising department: the own-fund projects,
// the transfer funds (income, then allocation to payees) and the
// industry-regulation funds (income, indicators per unit, applications of
// the units, allocation). Amounts are tracked per project and own-funds
// year; a bill of a year other than the current one is closed (read-only).
//
// Shared rules (TZYZJBaseModel): the own-funds year Y read once at
// initialization (-9999 when there is no current year), the closed-year and
// done-flag refusals, the last line of a bill that cannot go, the pickers
// that offer only the rows their statement lists, the project pick and the
// model's one action. Money is compared as four-decimal currency.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/billdesign/bizmodel.h"
#include "platform/core/currency.h"

namespace treasury_models {

// Identifier of a model's own action ("拨款", "确认", "请款").
inline constexpr int kZYZJActionID = 2001;

class TZYZJBaseModel : public platform::TBizBillModel {
public:
    uint32_t GetDefaultSvcID() const override { return 0x13210001; }

    int32_t ZYZJND() const { return year_; }
    // The done flag as last loaded or saved ("" for models without one).
    const std::string& DoneFlag() const { return doneCopy_; }

    void DoInitialize() override;
    void DoAdded() override;
    bool CanEdit() override;
    bool CanDelete() override;
    void DoLoaded() override;
    void DoSaved() override;
    bool CanDelItem(int tableStyle, int index) override;

    // Head and line fields (a missing field reads empty and is not written).
    std::string HeadText(const char* field);
    int32_t HeadInt(const char* field);
    platform::Currency HeadCurr(const char* field);
    void SetHead(const char* field, const platform::Variant& value);
    int LineCount();
    platform::TK8CacheItem& Line(int index);
    platform::Currency LineTotal(const char* field);

    // The row IDs the last picker statement listed.
    const std::vector<int32_t>& Offered(uint32_t tableID) const;

protected:
    // What each model says about itself.
    virtual int32_t ReadZYZJND();           // default: the current row of ZYZJ_NDJZ
    virtual const char* DoneColumn() const { return nullptr; }
    virtual bool HasClosedYearRule() const { return true; }
    virtual bool HasLines() const { return false; }
    virtual std::string ClosedEditText() const { return ""; }
    virtual std::string ClosedDeleteText() const { return ""; }
    virtual std::string DoneEditText() const { return ""; }
    virtual std::string DoneDeleteText() const { return ""; }
    // The statement listing the row IDs a picker of the table offers ("":
    // the picker is left alone); lines: the picker is on a line.
    virtual std::string PickerSQL(uint32_t tableID, bool lines) { (void)tableID; (void)lines; return ""; }
    // Pickers on the lines too (before / after the pick).
    virtual bool LinePickers() const { return false; }
    virtual bool LineAfterPick() const { return false; }
    // A unit already on another line is not offered again.
    virtual bool UnitsOncePerBill() const { return false; }
    // Extra work after a project pick (inside the update bracket) and after
    // other picks.
    virtual void ProjectPicked(platform::TK8CacheItem& project) { (void)project; }
    virtual void OtherPicked(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool lines) {
        (void)cs; (void)atom; (void)lines;
    }
    // The action's work and whether it may run now.
    virtual void RunAction() {}
    bool ActionAllowed();

    // "项目" + "\"name\"" + text.
    std::string ProjectText(const std::string& text);

    int32_t year_ = -9999;
    std::string doneCopy_;

private:
    void BeforeLookup(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool lines);
    void AfterLookup(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool lines);
    void RefreshDoneCopy();
    std::vector<std::pair<uint32_t, std::vector<int32_t>>> lists_;
    friend class TZYZJActPromulgator;
};

// Defines the model's one action in the category "自定义" (image 35).
class TZYZJActPromulgator : public platform::TActPromulgator {
public:
    explicit TZYZJActPromulgator(std::string caption) : caption_(std::move(caption)) {}
    void DefineActions(platform::TActionItemDefiner& definer) override;

private:
    std::string caption_;
};
class TZBZJBKActPromulgator : public TZYZJActPromulgator {
public:
    TZBZJBKActPromulgator() : TZYZJActPromulgator("拨款") {}
};
class THYTKZJZBLRActPromulgator : public TZYZJActPromulgator {
public:
    THYTKZJZBLRActPromulgator() : TZYZJActPromulgator("确认") {}
};
class THYTKZJSQActPromulgator : public TZYZJActPromulgator {
public:
    THYTKZJSQActPromulgator() : TZYZJActPromulgator("请款") {}
};
class THYTKZJBFActPromulgator : public TZYZJActPromulgator {
public:
    THYTKZJBFActPromulgator() : TZYZJActPromulgator("拨款") {}
};

// ---- own-fund project ---------------------------------------------------------------------

class TZYZJXMModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(TZYZJXMModel, 0x13230036, 2541);
    std::string ModelDescription() const override { return "自有资金项目模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 0; return true; }

    void DoAdded() override;
    bool CanDelete() override;
    void DoSaved() override;
    void UpdateView(bool shown) override;
    // "TK" (industry regulation, 8213) or "ZB" + year + the row ID padded to four digits.
    static std::string ProjectCode(int32_t projectType, int32_t year, int32_t rowID);

protected:
    bool HasClosedYearRule() const override { return false; }
};

// ---- transfer funds ---------------------------------------------------------------------------

class TZBSRModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(TZBSRModel, 0x13230028, 2534);
    std::string ModelDescription() const override { return "自有资金-转拨资金收入模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 0; return true; }

    void DoAdded() override;
    bool CanDelete() override;
    bool CanEdit() override;
    void DoLoaded() override;
    bool CanSave() override;
    void DoStateChanged() override;
    platform::Currency Available() const { return available_; }

protected:
    int32_t ReadZYZJND() override;
    std::string ClosedEditText() const override { return "转拨资金收入表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "转拨资金收入表已年结,不能删除!"; }
    std::string PickerSQL(uint32_t tableID, bool lines) override;
    void ProjectPicked(platform::TK8CacheItem& project) override;

private:
    platform::Currency ReadAvailable();
    double AmountBeforeAdjustment(int32_t billID);
    bool BeforeOperate(int32_t kind);
    platform::Currency available_;
    platform::Currency beforeEdit_;
};

class TZBBKModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(TZBBKModel, 0x13230030, 2535);
    std::string ModelDescription() const override { return "自有资金-转拨资金拨款模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }

    void DoLoaded() override;
    void DoSaved() override;
    bool CanSave() override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override {
        return std::make_unique<TZBZJBKActPromulgator>();
    }
    void BKAct() { RunAction(); }

protected:
    int32_t ReadZYZJND() override;
    const char* DoneColumn() const override { return "BKBZ"; }
    bool HasLines() const override { return true; }
    std::string ClosedEditText() const override { return "拨款表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "拨款表已年结,不能删除!"; }
    std::string DoneEditText() const override { return "拨款表已拨款,不能修改!"; }
    std::string DoneDeleteText() const override { return "拨款表已拨款,不能删除!"; }
    std::string PickerSQL(uint32_t tableID, bool lines) override;
    void ProjectPicked(platform::TK8CacheItem& project) override;
    void RunAction() override;

private:
    platform::Currency ReadAvailable();
    platform::Currency available_;
    platform::Currency total_;
};

// ---- industry-regulation funds ---------------------------------------------------------------

class THYTKZJSRModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(THYTKZJSRModel, 0x13230031, 2536);
    std::string ModelDescription() const override { return "自有资金-行业调控资金收入模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 0; return true; }

    bool CanDelete() override;
    void DoLoaded() override;

protected:
    int32_t ReadZYZJND() override;
    std::string ClosedEditText() const override { return "行业调控资金收入表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "行业调控资金收入表已年结,不能删除!"; }
    void OtherPicked(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool lines) override;

private:
    double AmountBeforeAdjustment(int32_t billID, int32_t incomeType);
};

class THYTKZJZBLRModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(THYTKZJZBLRModel, 0x13230032, 2537);
    std::string ModelDescription() const override { return "自有资金-行业调控资金指标录入模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }

    void DoLoaded() override;
    bool CanSave() override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override {
        return std::make_unique<THYTKZJZBLRActPromulgator>();
    }
    void QRAct() { RunAction(); }

protected:
    const char* DoneColumn() const override { return "QRBZ"; }
    bool HasLines() const override { return true; }
    bool LinePickers() const override { return true; }
    bool LineAfterPick() const override { return true; }
    bool UnitsOncePerBill() const override { return true; }
    std::string ClosedEditText() const override { return "行业调控资金指标录入表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "行业调控资金指标录入表已年结,不能删除!"; }
    std::string DoneEditText() const override { return "行业调控资金指标录入表已确认,不能修改!"; }
    std::string DoneDeleteText() const override { return "行业调控资金指标录入表已确认,不能删除!"; }
    std::string PickerSQL(uint32_t tableID, bool lines) override;
    void ProjectPicked(platform::TK8CacheItem& project) override;
    void RunAction() override;

private:
    platform::Currency total_;
};

class THYTKZJSQModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(THYTKZJSQModel, 0x13230033, 2538);
    std::string ModelDescription() const override { return "自有资金-行业调控资金申请模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 0; return true; }

    void DoInitialize() override;
    void DoAdded() override;
    bool CanSave() override;
    std::string GetBrowseFilter(const std::string& alias) override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override {
        return std::make_unique<THYTKZJSQActPromulgator>();
    }
    void QKAct() { RunAction(); }

protected:
    const char* DoneColumn() const override { return "QKBZ"; }
    std::string ClosedEditText() const override { return "行业调控资金申请表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "行业调控资金申请表已年结,不能删除!"; }
    std::string DoneEditText() const override { return "行业调控资金申请表已请款,不能修改!"; }
    std::string DoneDeleteText() const override { return "行业调控资金申请表已请款,不能删除!"; }
    std::string PickerSQL(uint32_t tableID, bool lines) override;
    void ProjectPicked(platform::TK8CacheItem& project) override;
    void RunAction() override;

private:
    int32_t org_ = 0;
    platform::Currency applied_;
};

class THYTKZJBFModel : public TZYZJBaseModel {
public:
    K8_BILLMODEL(THYTKZJBFModel, 0x13230034, 2539);
    std::string ModelDescription() const override { return "自有资金-行业调控资金拨款模型"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    bool DefDefTableRelation(int& relation) const override { relation = 1; return true; }

    bool CanSave() override;
    std::unique_ptr<platform::TActPromulgator> DefineActPromulgatorClass() override {
        return std::make_unique<THYTKZJBFActPromulgator>();
    }
    void BFAct() { RunAction(); }

protected:
    const char* DoneColumn() const override { return "BFBZ"; }
    bool HasLines() const override { return true; }
    bool LinePickers() const override { return true; }
    bool LineAfterPick() const override { return true; }
    bool UnitsOncePerBill() const override { return true; }
    std::string ClosedEditText() const override { return "行业调控资金拨款表已年结,不能修改!"; }
    std::string ClosedDeleteText() const override { return "行业调控资金拨款表已年结,不能删除!"; }
    std::string DoneEditText() const override { return "行业调控资金拨款表已拨款,不能修改!"; }
    std::string DoneDeleteText() const override { return "行业调控资金拨款表已拨款,不能删除!"; }
    std::string PickerSQL(uint32_t tableID, bool lines) override;
    void ProjectPicked(platform::TK8CacheItem& project) override;
    void OtherPicked(platform::TK8CtrlColumnSet& cs, platform::TBaseDataVisualAtom& atom, bool lines) override;
    void RunAction() override;
};

}  // namespace treasury_models
