/*
 * Runs a census import from the options on the screen and can go on to confirm the imported cards.
 * Start turns the panel's settings into an ODBC string, opens the census through OpenCensus, and
 * then imports, offers an adjustment and confirms, in that order. One procedure object passes
 * through all these stages, and its messages reach both the progress display and the result list.
 */
#include "exchange/K8_Frame_ASSERT_ZCXDataTran.h"

#include "exchange/K8_Frame_ASSERT_DataTranAdjust.h"
#include "platform/core/errors.h"
#include "platform/core/text.h"
#include "platform/data/uicontext.h"
#include "platform/screens/msgbox.h"
#include "platform/screens/progress.h"
#include "platform/sql/foreigndb.h"

namespace assets_client {

K8_REGISTER_FRAMES(TK8_Frame_ZCXDataTran);

namespace {

// The census database over ODBC, owning its connection.
class TOwnedForeignCensus : public IK8CensusDB {
public:
    explicit TOwnedForeignCensus(const std::string& odbc) { db_.Open(odbc); }
    void Execute(const std::string& sql) override { census_.Execute(sql); }
    platform::IQELRecordSet OpenRecordSet(const std::string& sql) override { return census_.OpenRecordSet(sql); }

private:
    // Must stay declared before census_, which is constructed from it.
    platform::TK8ForeignDB db_;
    TK8ForeignCensusDB census_{db_};
};

}  // namespace

TK8_Frame_ZCXDataTran::TK8_Frame_ZCXDataTran() {
    OpenCensus = [](const std::string& odbc) -> std::unique_ptr<IK8CensusDB> {
        return std::make_unique<TOwnedForeignCensus>(odbc);
    };
    DBInfo.SetMsgTitle("资产清查卡片数据导入");
    DBInfo.OrgType = dotZCX;
    // State 1 opens the progress display and any other value closes it; the panel sends 1 before
    // listing databases and 5 afterwards.
    DBInfo.OnExecuting = [](void*, std::string& message, int state) {
        platform::K8Progress(message, state == 1 ? platform::ppaOpen : platform::ppaClose);
    };
    RadioAppend.SetChecked(true);
    RadioAppend.Hint = "导入时，系统会直接在原有数据基础上追加本次导入的数据";
    RadioClear.Hint = "导入时，系统首先会清空以住导入的清查数据，然后再进行本次数据导入";
    RadioNone.SetChecked(true);
    RadioNone.Hint = "导入的资产卡片的经费来源全部默认为空，需要逐一进行手工调整";
    RadioFinance.Hint = "导入的资产卡片的经费来源全部默认为财政性资金";
    RadioOther.Hint = "导入的资产卡片的经费来源全部默认为其他资金";
    CheckConfirm.Hint = "如果勾选，则导入后的资产卡片全部为入账状态，并无法对其进行修改；";
    ButtonStart.OnClick = [this](platform::TComponent&) {
        // On false the screen stays open, so the settings can be corrected and the import started
        // again.
        if (Start()) {
            SetModalResult(platform::mrOk);
            CloseParentForm();
        }
    };
    ButtonCancel.OnClick = [this](platform::TComponent&) { CloseParentForm(); };
}

TK8_Frame_ZCXDataTran::~TK8_Frame_ZCXDataTran() = default;

void TK8_Frame_ZCXDataTran::InitFrame() {
    TK8ClientBaseFrame::InitFrame();
    SetCaption("资产清查卡片导入");
}

void TK8_Frame_ZCXDataTran::Message(const std::string& text) {
    platform::K8Progress(text, platform::ppaStep);
    ResultList.AddItem(text);
}

bool TK8_Frame_ZCXDataTran::Start() {
    const std::string database = platform::Trim(DBInfo.GetDBName());
    if (database.empty()) {
        platform::ShowMessage("请选择数据库！");
        return false;
    }
    std::unique_ptr<IK8CensusDB> census;
    try {
        census = OpenCensus(DBInfo.OdbcString(database));
    } catch (const std::exception&) {
        // A raised error ends up as a null pointer, so it shares the message below with an opener
        // that returns null.
        census.reset();
    }
    if (!census) {
        platform::ShowMessage("数据库连接失败，请确定连接信息是否正确！");
        return false;
    }
    TK8AssetDataTranToZCXProc proc;
    proc.ImportType = RadioClear.Checked() ? itResetAndAdd : itAdd;
    // With neither finance nor other checked the source is unknown, which matches the default
    // button.
    proc.SourceType = RadioFinance.Checked() ? astFinace : RadioOther.Checked() ? astNonFinace : astUnKnown;
    proc.Confirm = CheckConfirm.Checked();
    proc.IncludeSurplus = CheckSurplus.Checked();
    proc.OnExecuting = [this](void*, const std::string& text) { Message(text); };

    auto& context = GetK8Context();
    platform::K8Progress("开始导入", platform::ppaOpen);
    try {
        Message("开始导入，该操作可能会花费比较长的时间...");
        proc.Execute(context, *census);
    } catch (...) {
        // The progress display has to be closed before the error leaves, or it would stay open
        // behind it.
        platform::K8Progress("完成导入", platform::ppaClose);
        throw;
    }
    platform::K8Progress("完成导入", platform::ppaClose);

    const char* ask =
        proc.Confirm
            ? "    【强烈建议】：由于您选择的是“导入后马上入账”的模式，建议您对基础数据进行调整，\r\n因为一旦入账后，只有通过变动才能改动相应的基础数据信息。是否进行数据调整？"
            : "需要对数据进行调整以完成数据导入操作，确认是否进行数据调整？";
    // Comes before the confirmation because, as the prompt says, base data of confirmed cards can
    // be altered only through a change. Answering no skips just the adjustment; the confirmation
    // below still runs.
    if (platform::K8MsgAsk(ask)) AdjustCensusData(this, context, proc);

    if (proc.Confirm) {
        platform::K8Progress("开始入账操作", platform::ppaOpen);
        try {
            Message("正在进行入账操作，请稍等...");
            proc.DoConfirmCard();
        } catch (...) {
            platform::K8Progress("完成！", platform::ppaClose);
            throw;
        }
        platform::K8Progress("完成！", platform::ppaClose);
    }
    return true;
}

}  // namespace assets_client
