// Department requisitions: the bill model, its line helper, the three
// batch processors (audit, approval, execution, closing and opening; the
// generation of stock-out bills, a first and a second time) and the screen
// that changes the date, manual number and remark of an audited
// requisition.
//
// A requisition moves through statuses the inventory service sets:
// 0 new → audit → 16 audited → approval at two levels → execute → 32
// executed → stock-out bills generated, or closed → 48 closed → opened.
// The bill's state action names the next step ("审核", "执行", "关闭",
// "打开") and runs it through the bill's own processor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "K8_BillModel_JXC_KC.h"
#include "platform/jobs/stock_jobs.h"
#include "platform/screens/controls.h"
#include "platform/screens/frames.h"

namespace stock_client {

// Actions of the requisition.
enum : int { sldaState = 7172, sldaDateModi = 7183 };
inline constexpr platform::ClassID cls_SLDDateModiFrame = 0x12120067;
inline constexpr platform::ClassID cls_SLDProcessFilterCondiFrame = 0x12120059;

// The state action of a status (-1: no bill): its caption.
const char* SLDActionCaption(int32_t status);

class TK8JXCSLDBillHelper : public TK8JXCKCBillHelper {
public:
    using TK8JXCKCBillHelper::TK8JXCKCBillHelper;
    const char* ClassName() const override { return "TK8JXCSLDBillHelper"; }
    // 0 → 7, 16 → 16, 32 → 64, 48 → 32; 0 without status.
    uint32_t GetBillCanDo() override;
    int32_t GetBMID();
    void HintSelectHBMFirst();

protected:
    void DoBodyCCSChangingEvent(platform::TK8CtrlColumnSet& field, std::string& text, bool& refuse) override;
    bool DoSetBodyBDFilter(platform::TK8CtrlColumnSets& visitor, platform::TK8CtrlColumnSet& field,
                           platform::TBaseDataAtom& atom, bool& accept) override;
};

class TK8JXCSLDModel : public TK8JXCKCBillModel {
public:
    K8_BILLMODEL(TK8JXCSLDModel, 0x12120033, 0x1150);
    std::string ModelDescription() const override { return "库存-部门申领单"; }
    bool DefDefTable(uint32_t& master, uint32_t& detail, uint32_t& assist) const override;
    void CreateBillProcessor(std::unique_ptr<TK8JXCKCBillProcessor>& processor) override;
    void InitRqrdFields(TK8JXCKCBillRqrdFields& head, TK8JXCKCBillRqrdFields& body) override;
    void DefinePostActnData(platform::TActionItemDefiner& definer) override;
    void DefineBfrExtActnData(platform::TActionItemDefiner& definer) override;
    void DefineObjFilter(platform::TQELObjFilterDefiner& definer) override;
    void BillStateChange(uint8_t oldState, uint8_t newState) override;
    void AfterPaste() override;

    // The approval levels the bill has passed (0 without a bill).
    int32_t GetBillApprvStatus();
    // The levels required before execution.
    uint8_t ApprvLevels = 2;
    void DoHandleSLDAction(platform::TQELUIActionInfo& info, int mode);
    void DoHandleSLDDateModi();

protected:
    std::unique_ptr<trade_common_client::TK8JXCWPBillHelper> CreateBillHelper() override;
    void InitBillHelper(trade_common_client::TK8JXCWPBillHelper& helper) override;
};

// The requisition processors: audit (1), approval (3, at Level), stock-out
// bills (4), execute (512), close (513) and open (514).
class TK8JXCSLDBillProcessor : public TK8JXCKCBillProcessor {
public:
    K8_CLASS(TK8JXCSLDBillProcessor, 0x12120039);
    TK8JXCSLDBillProcessor();
    platform::stock_jobs::TK8JXCSLDProcessFilterCondi Condi;
    uint8_t Level = 0;     // the approval level (index 3)
    uint8_t CrtKind = 0;   // 1 first, 2 second generation of stock-out bills
    platform::TK8CacheItem& FilterBuffer() { return *buffer_; }

    bool SupportsProcess(int32_t index) override;
    void SetProcessIndex(int32_t index) override { SetSupportedProcessIndex(index); }
    void GetTitles(std::string& title, std::string& actionCaption, int& imageIndex) override;
    int64_t GetResourceID() override;
    int GetHelpContext() override;
    platform::ClassID GetCondiFrameClassID() override { return cls_SLDProcessFilterCondiFrame; }
    bool BillCanProcess(int32_t index, platform::TAbstractBillBusinessModel& model) override;
    trade_common_client::IK8JXCProcessBillsRef SelectBills() override;
    void CondiFromCacheItem();

protected:
    void DoProcess(trade_common_client::TBillIDPairDArray& bills, std::string& msg, const std::string& user) override;
    int DoFillBillModelDescs(std::vector<platform::TListItemData>& list, int32_t selectedModelID) override;

private:
    std::unique_ptr<platform::TK8CacheItem> buffer_;
};

class TK8JXCSLDBillPrcssrCrtCKD : public TK8JXCSLDBillProcessor {
public:
    K8_CLASS(TK8JXCSLDBillPrcssrCrtCKD, 0x1212003a);
    TK8JXCSLDBillPrcssrCrtCKD() {
        SetProcessIndex(trade_common_client::piGenerateCKD);
        CrtKind = 1;
    }
};
class TK8JXCSLDBillPrcssrCrtCKDPart : public TK8JXCSLDBillPrcssrCrtCKD {
public:
    K8_CLASS(TK8JXCSLDBillPrcssrCrtCKDPart, 0x1212003b);
    TK8JXCSLDBillPrcssrCrtCKDPart() { CrtKind = 2; }
};

// The statement that writes a requisition's date, manual number and remark.
std::string SLDDateModiSQL(int sqlType, platform::TDateTime date, const std::string& mnum, const std::string& remark,
                           int32_t rowID);

// "更改日期": the date, manual number and remark of an audited or executed
// requisition written straight into its head.
class TK8SLDDateModiFrame : public platform::TK8ClientBaseFrame {
public:
    K8_CLASS(TK8SLDDateModiFrame, 0x12120067);
    TK8SLDDateModiFrame();
    void CreateNotify(platform::TQELBase* object, int code) override;

    platform::TLabel lblBillDate{this, "lblBillDate", "单据日期:"};
    platform::TEdit edtBillDate{this, "edtBillDate"};
    platform::TLabel lblMNum{this, "lblMNum", "手工单号:"};
    platform::TEdit edtMNum{this, "edtMNum"};
    platform::TLabel lblRemark{this, "lblRemark", "备注:"};
    platform::TEdit edtRemark{this, "edtRemark"};
    platform::TButton btnOK{this, "btnOK", "确定"};
    platform::TButton btnCancel{this, "btnCancel", "取消"};
    void btnOKClick();

private:
    platform::TK8CacheItem* head_ = nullptr;
};

}  // namespace stock_client
