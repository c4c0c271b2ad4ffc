// The client session (TClientSession) and the client data folder, as the
// local services and the shell know them; they live with the screens.
#pragma once

#include "platform/screens/clientsession.h"
