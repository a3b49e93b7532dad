// The stock receipts' source picker classes (declared in the header).

#include "modules/stockreceive/SelRefForms.h"
