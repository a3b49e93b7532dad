// The unit of the header's class: its meta-object is compiled here.
#include "modules/treasury/TreasuryRecordBForm.h"
