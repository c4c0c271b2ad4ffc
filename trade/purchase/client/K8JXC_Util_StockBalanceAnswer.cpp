// Stand-in for the purchasing server's stock balance answer: the goods
// stock balance dialog's job carries an untyped block (goods, balance,
// store), so it is answered here rather than by the service's answer file.
// The balance is the confirmed quantity of the stock balance table that
// the stock-in and stock-out audits keep: of the store asked for, or of
// every store when none is asked for (0); a goods item with no balance row
// has 0.
#include "K8JXC_Util_CGDefine.h"
#include "platform/data/uicontext.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"
#include "platform/sql/sqldb.h"

namespace purchase_client {

namespace {

void AnswerStockBalance(platform::TQELJob& job, const platform::TQELRequestInfo&) {
    auto& balance = dynamic_cast<purchase_jobs::TCGGetStockBalanceJob&>(job);
    auto& db = platform::SqlAnswerContext().Database();
    auto rows = db.Query("select coalesce(sum(YEQty), 0) as YEQty from jxc_kcye where WPID = ? and (? = 0 or StoreID = ?)",
                         {platform::Variant(balance.Data.WPID), platform::Variant(balance.Data.StoreID),
                          platform::Variant(balance.Data.StoreID)});
    rows->First();
    balance.Data.Balance = rows->Eof() ? 0 : rows->FieldByName("YEQty").AsFloat();
}

const platform::TBuiltInAnswerRegistrar kStockBalanceAnswer(purchase_jobs::TCGGetStockBalanceJob::K8ClassID,
                                                            purchase_jobs::jm_gsb_LoadBalance, AnswerStockBalance);

}  // namespace

}  // namespace purchase_client
