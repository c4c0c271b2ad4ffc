// The rights kit: access entries and the rights interface TAuthCert.
#pragma once

#include "platform/core/interfaces.h"
#include "platform/rightskit/authcert.h"
