// The other stock receipt's entry form class (declared in the header).

#include "modules/stockreceive/InvIntoMForm.h"
