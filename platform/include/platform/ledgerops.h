// The finance operations packages (ledgerops_client / ledgerops_server):
// consoles, thing lists, operation managers, month end and start of use,
// bill symbols and metadata, bill query conditions and the matching engine.
#pragma once

#include "platform/ledgerops/audit.h"
#include "platform/ledgerops/billlogic.h"
#include "platform/ledgerops/billsymbol.h"
#include "platform/ledgerops/cav.h"
#include "platform/ledgerops/condition.h"
#include "platform/ledgerops/console.h"
#include "platform/ledgerops/views.h"
