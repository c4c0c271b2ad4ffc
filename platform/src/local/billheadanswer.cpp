// The voucher service's bill-head query (TBillHeadQueryJob), the list the
// finance consoles show before an audit or a matching, answered as the
// server's stand-in on the login context's database: the condition's
// statement over its table, its rows as the job's record set.

#include "platform/data/uicontext.h"
#include "platform/ledgerops/condition.h"
#include "platform/local/sqlanswer.h"
#include "platform/remote/builtinanswer.h"

namespace platform {

namespace {

void AnswerBillHeadQueryJob(TQELJob& job, const TQELRequestInfo&) {
    AnswerBillHeadQuery(dynamic_cast<TBillHeadQueryJob&>(job), SqlAnswerContext().Database());
}

const TBuiltInAnswerRegistrar kBillHeadQueryAnswer(TBillHeadQueryJob::K8ClassID, bhqQuery, AnswerBillHeadQueryJob);

}  // namespace

}  // namespace platform
