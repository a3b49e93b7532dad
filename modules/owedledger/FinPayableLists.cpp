// The payable lists are kinds of the partner list engine; this unit gives
// their classes a home for the meta-object compiler.

#include "modules/owedledger/FinPayableLists.h"
