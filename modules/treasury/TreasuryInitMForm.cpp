// The unit of the header's classes: their meta-objects are compiled here.
#include "modules/treasury/TreasuryInitMForm.h"
