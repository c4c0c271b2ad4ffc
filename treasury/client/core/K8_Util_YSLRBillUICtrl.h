// Bill hosts: the non-visual models through which the treasury screens show
// and drive bill models. A host asks the bill designer for a bill view of a
// bill format on one of its screen's controls (CreateBill) and from then on
// drives the model behind the view only by broadcasting one reused
// operation atom in mode 5 and reading the answer from it.
//
//  - TYSLRBillUtil (budget entry), TJYLRBillUtil (balance entry) and
//    TXMBillUtil (project texts) drive TYSLRBillOpNotifyFilter and keep a
//    per-user list of the bill formats their screen shows (the bill-list
//    settings, TYSLRBillInfoItems) in the application-option store, edited
//    in the bill-list settings dialog (0x13220042): only its OK changes the
//    stored list.
//  - TCZDZModelUtil (reconciliation, year-end balance) drives
//    TCZDZModelOpNotifyFilter through its owner screen's dispatch;
//    TZJZFSQModelUtil (direct-payment applications) drives
//    TZJZFSQModelOpNotifyFilter through its own.
//
// When no bill model answers an atom its answer fields keep their previous
// values; the hosts add no message of their own.
//
// Creating a host:
//     // the budget screens, by class identifier, on their page control
//     auto util = CreateBillUtil(0x13220058, this, &PageControl1);
//     // the reconciliation and direct-payment screens, by class
//     auto util = std::make_unique<TZJZFSQModelUtil>();
//     util->Initialize(this);                 // this screen hosts it
//     util->CreateBill(&BillSheet, formatID);
//     util->Filter->ScreenKind = "ZJZFSQBZ";
//     util->BillOp(TModelOpType::motZJZFBegin);
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>

#include "K8_Util_BMYS_Filter.h"
#include "K8_Util_JZZFCtrl.h"
#include "platform/billdesign/bizmodel.h"
#include "platform/core/collection.h"
#include "platform/data/optstore.h"

namespace platform {
class TBillView;
class TControl;
class TPageControl;
}  // namespace platform

namespace treasury_client {

// The option items of the bill lists: information type 311.
inline constexpr int32_t kBillListOptionType = 311;

// ---- the bill-list settings ----------------------------------------------------------------

struct TBillData {
    std::string BillName;   // the format's name, shown as the tab caption
    std::string BillCode;   // the format's code
    int32_t BillID = 0;     // the bill format ID
    std::string TableName;  // name of the format's detail table
};
K8_RECORD(TBillData, BillName, BillCode, BillID, TableName);

class TYSLRBillInfoItem : public platform::TQELRecordObj<platform::TQELCollectionItem, TBillData> {
public:
    K8_CLASS(TYSLRBillInfoItem, 0x13220043);
    // The bill view of this entry exists; not persisted.
    bool Created = false;
};

class TYSLRBillInfoItems : public platform::TQELCollection {
public:
    K8_CLASS(TYSLRBillInfoItems, 0x13220044);
    K8_ITEM_CLASS(TYSLRBillInfoItem);

    // Which bill models' formats the settings dialog may offer: this class
    // and the classes derived from it. Not persisted.
    const std::type_info* ModelClass = nullptr;

    // Index of the first entry of the format; -1 when none.
    int FindItemByBillId(int32_t billID) const;
    // Raises EQELException when index is out of range.
    TYSLRBillInfoItem& GetYSLRBillInfoItem(int index) const { return ItemAs<TYSLRBillInfoItem>(index); }
    // Sets Created of every entry.
    void SetCreated(bool created);
};

// ---- opening a bill view -------------------------------------------------------------------

// Broadcasts a bill reference (mode 0) for the format with owner as the
// model's owner and parent as the view's place; answers the view the
// designer built (nullptr when nobody answered).
platform::TBillView* CreateBillOn(platform::TQELFilterParticipant& owner, platform::TControl* parent,
                                  int32_t billFormatID);

// ---- the hosts with a bill list --------------------------------------------------------------

// What the three bill-list hosts share: the option item, the list and the
// operation atom.
class TBillListUtil : public platform::TK8BusinessModel {
public:
    K8_NOT_REGISTERED(TBillListUtil, "the common part of the bill-list hosts, never created itself");
    ~TBillListUtil() override;

    // The stored list of this host and user; none until one is stored.
    std::optional<platform::TQELAppOptInfoItem> OptionItem;
    std::unique_ptr<TYSLRBillInfoItems> BillInfos;
    // Created at its first use, then reused for every operation.
    std::unique_ptr<treasury_jobs::TYSLRBillOpNotifyFilter> OpFilter;

    // The option key, the option's description and the settings' model class.
    virtual const char* OptionKey() const = 0;
    virtual const char* OptionDescription() const = 0;
    virtual const std::type_info& SettingsModelClass() const = 0;

    void InitModel() override;
    void CustomizeModel() override;
    void FinalModel() override;

    // Shows the bill view of the format on parent.
    platform::TBillView* CreateBill(platform::TControl* parent, int32_t billFormatID);
    // The bill-list settings dialog; answers whether it was confirmed (and
    // the list stored).
    bool SetBillList();

    treasury_jobs::TYSLRBillOpNotifyFilter& GetOpFilter();

protected:
    // Sets the code (and the format) and broadcasts; answers Succeed.
    bool SendOp(treasury_jobs::TYSLRBillOpType op, int32_t billFormatID);
    // Reads the stored list into BillInfos.
    void LoadBillInfos();
};

// The budget-entry and balance-entry hosts' operations.
class TEntryBillUtil : public TBillListUtil {
public:
    K8_NOT_REGISTERED(TEntryBillUtil, "the common part of the budget and balance hosts, never created itself");

    // Answers Succeed: for eibotMod, eibotSave and eibotCancel the answer of
    // the model of the format (false when none answers); other codes leave
    // it as the last operation set it.
    bool BillOp(treasury_jobs::TYSLRBillOpType op, int32_t billFormatID);
    // eibotQuery: the current row, whether rows may be added and deleted,
    // whether the grid is locked at the current column.
    bool BillStateQuery(int32_t billFormatID, int32_t& curRow, bool& canOptRow, bool& lockAtCurCol);
    bool ChangeDWXZ(int32_t billFormatID, int32_t dwxzID);
    // Saves the bill of the format the atom last named; the saved head's row
    // ID, or -1 when the save failed or no model answered.
    int32_t SaveAndGetID();
    // Marks the first row whose field has the value, in the bill of the format.
    void LocatewrongRow(const std::string& fieldName, const std::string& value, int32_t billFormatID);
};

class TYSLRBillUtil : public TEntryBillUtil {
public:
    K8_CLASS(TYSLRBillUtil, 0x13220045);
    ~TYSLRBillUtil() override;
    const char* OptionKey() const override { return "1901"; }
    const char* OptionDescription() const override { return "预算录入单据列表信息"; }
    const std::type_info& SettingsModelClass() const override;
};

class TJYLRBillUtil : public TEntryBillUtil {
public:
    K8_CLASS(TJYLRBillUtil, 0x13220049);
    ~TJYLRBillUtil() override;
    const char* OptionKey() const override { return "1907"; }
    const char* OptionDescription() const override { return "结余录入单据列表信息"; }
    const std::type_info& SettingsModelClass() const override;
    // eibotGetData: the bill's detail grid as the model hands it.
    std::any GetData(int32_t billFormatID);
};

// The project-text host: one tab per listed format on its page control.
class TXMBillUtil : public TBillListUtil {
public:
    K8_CLASS(TXMBillUtil, 0x13220058);
    explicit TXMBillUtil(platform::TPageControl* pageControl = nullptr) : PageControl(pageControl) {}
    ~TXMBillUtil() override;
    const char* OptionKey() const override { return "1904"; }
    const char* OptionDescription() const override { return "项目文本单据列表信息"; }
    const std::type_info& SettingsModelClass() const override;

    // The page control its owner passed at creation (not owned).
    platform::TPageControl* PageControl = nullptr;
    // True while the tabs are rebuilt.
    bool Building = false;

    void InitModel() override;
    // Loads the list, then builds the tabs.
    void CustomizeModel() override;

    // Frees every tab and builds one per entry in list order; keeps the
    // active tab when it still exists, else the first.
    void CreateBillList();
    // Builds the bill view of the entry on its tab, once.
    void ChangeBill(int index);
    // Answers Succeed; text is the output folder of eibotToWord.
    bool BillOp(treasury_jobs::TYSLRBillOpType op, int32_t billFormatID, const std::string& text);
    // The project-text models show the project's texts.
    void LocalBill(int32_t projectID);
};

// Creates a bill-list host by class identifier (0x13220045, 0x13220049,
// 0x13220058) hosted by owner, with the page control as its creation
// argument (TXMBillUtil's tabs). Raises EQELException for another class.
std::unique_ptr<TBillListUtil> CreateBillUtil(platform::ClassID classID, platform::TQELFilterParticipant* owner,
                                              platform::TPageControl* pageControl = nullptr);

// ---- the reconciliation and direct-payment hosts -------------------------------------------

class TCZDZModelUtil : public platform::TK8BusinessModel {
public:
    K8_CLASS(TCZDZModelUtil, 0x13220023);
    ~TCZDZModelUtil() override;

    // Created in CustomizeModel, freed in FinalModel; the owner screen may
    // fill its in-fields before BillOp.
    std::unique_ptr<treasury_models::TCZDZModelOpNotifyFilter> Filter;

    // The class of Filter.
    virtual std::unique_ptr<treasury_models::TCZDZModelOpNotifyFilter> DefineFilterClass() const;

    void CustomizeModel() override;
    void FinalModel() override;

    platform::TBillView* CreateBill(platform::TControl* parent, int32_t billFormatID);
    // Sets the code and broadcasts Filter through the owner screen's
    // dispatch (mode 5); answers OpResult.
    bool BillOp(treasury_models::TModelOpType op);
};

class TZJZFSQModelUtil : public platform::TK8BusinessModel {
public:
    K8_CLASS(TZJZFSQModelUtil, 0x13220034);
    K8_NOT_REGISTERED(TZJZFSQModelUtil, "its screens create it by class with themselves as owner");
    ~TZJZFSQModelUtil() override;

    // Created in CustomizeModel, freed in FinalModel.
    std::unique_ptr<treasury_models::TZJZFSQModelOpNotifyFilter> Filter;

    void CustomizeModel() override;
    void FinalModel() override;

    platform::TBillView* CreateBill(platform::TControl* parent, int32_t billFormatID);
    // Sets the code and broadcasts Filter through this host (mode 5);
    // answers OpResult.
    bool BillOp(treasury_models::TModelOpType op);
    // motQueryBillSate: the state flags of the current bill.
    void BillStateQuery(int32_t& editState, bool& reported, std::string& reviewState, bool& ownLevelBack,
                        bool& audited, int32_t& stateLevel, std::string& toSummaryFlag);
    // ShowBill as the last operation left it.
    bool IsShow() const;
};

}  // namespace treasury_client
