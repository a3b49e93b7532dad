// The stock receipts from partners' entry form classes (declared in the header).

#include "modules/stockreceive/InvPartnerIntoMForm.h"
