#pragma once
// DocumentCore: the former name of the entry engine's dataset and session
// helpers, kept for the callers outside documents/ (voucher desk, period
// close, ledger runs, sales refunds, stock issue, ledger/) until their
// folders switch to EntryData. New code includes documents/entry/EntryData.h.

#include "documents/entry/EntryData.h"

namespace DocumentCore = EntryData;
