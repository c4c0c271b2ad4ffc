/*
 * Builds a bill number from a prefix and a zero-padded serial.
 */
#include "platform/billdesign/billcode.h"

#include "platform/billdesign/billstore.h"
#include "platform/core/errors.h"

namespace platform {

K8_REGISTER_CLASSES(TBillInputDataAccessJob, TBillCodeRuleReadJob, TBillCodeBuilder);

std::string TBillCodeBuilder::BuildCode() const {
    if (Data.NextNo <= 0) throw EQELException("单据编号：还没有取得流水号。");
    std::string serial = std::to_string(Data.NextNo);
    // NextNo 42 with SerialLen 5 becomes 00042; a serial already longer, such as 123456, is kept
    // whole.
    if (int(serial.size()) < Data.SerialLen) serial.insert(0, size_t(Data.SerialLen) - serial.size(), '0');
    return Data.Prefix + serial;
}

// The records declared in the header, instantiated here once.
K8_RECORDS_DEFINE(TBillCodeBuilderData, TBillCodeRuleReadData);

}  // namespace platform
