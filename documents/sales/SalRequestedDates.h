#pragma once
// The sales documents' requested delivery dates: the trade documents' one
// rule (documents/entry/RequestedDates.h) under its sales name.

#include "documents/entry/RequestedDates.h"

namespace SalRequestedDates = RequestedDates;
