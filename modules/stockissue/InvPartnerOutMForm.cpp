// The stock issues to partners' entry form classes (declared in the header).

#include "modules/stockissue/InvPartnerOutMForm.h"
