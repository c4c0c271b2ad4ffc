// The voucher packages (voucher_client / voucher_server): voucher providers,
// the voucher controls, middle vouchers and their conditions.
#pragma once

#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/createpz.h"
#include "platform/ledgerops/gl.h"
