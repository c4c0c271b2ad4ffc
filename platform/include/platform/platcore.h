// The platform core: errors, value types, records, the class registry,
// persistent objects, collections and streams.
#pragma once

#include "platform/core/collection.h"
#include "platform/core/currency.h"
#include "platform/core/datetime.h"
#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/guid.h"
#include "platform/core/persist.h"
#include "platform/core/record.h"
#include "platform/core/registry.h"
#include "platform/core/stream.h"
#include "platform/core/text.h"
#include "platform/core/variant.h"
