#include "platform/core/A.h"
#include "framework/F.h"
