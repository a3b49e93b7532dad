// The test book (its moc is made with this unit).
#include "modules/bookbase/tests/TestBookForm.h"
