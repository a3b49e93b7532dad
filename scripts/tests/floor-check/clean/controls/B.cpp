#include "platform/core/A.h"
