// The platform core: errors, value types, records, the class registry,
// persistent objects, collections and streams.
#pragma once

#include "platform/collection.h"
#include "platform/currency.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/format.h"
#include "platform/guid.h"
#include "platform/persist.h"
#include "platform/record.h"
#include "platform/registry.h"
#include "platform/stream.h"
#include "platform/text.h"
#include "platform/variant.h"
