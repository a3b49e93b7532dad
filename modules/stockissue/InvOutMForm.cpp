// The other stock issue's entry form class (declared in the header).

#include "modules/stockissue/InvOutMForm.h"
