#include "modules/duesledger/FinIncomeMForm.h"
