// The shared client services: the document writer and rich-text
// conversion, and the data-transfer engine.
#pragma once

#include "platform/document/fadocument.h"
#include "platform/document/richtext.h"
#include "platform/transfer/transengine.h"
#include "platform/transfer/transatom.h"
