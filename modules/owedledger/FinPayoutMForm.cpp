#include "modules/owedledger/FinPayoutMForm.h"
