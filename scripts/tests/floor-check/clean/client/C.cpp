#include "server/core/LocalConnection.h"
#include "controls/B.h"
