// The general-ledger packages (gl_client / gl_server): voucher groups,
// ledger vouchers and the voucher-editor atom.
#pragma once

#include "platform/ledgerops/gl.h"
#include "platform/ledgerops/ledgertables.h"
