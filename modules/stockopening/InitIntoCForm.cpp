// The opening stock's entry form class (declared in the header).

#include "modules/stockopening/InitIntoCForm.h"
