// The unit of the header's classes: their meta-objects are compiled here.
#include "modules/till/TillInitBForm.h"
