#include "modules/x/X.h"
#include "testing/TestServer.h"
