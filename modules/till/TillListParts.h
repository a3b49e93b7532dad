#pragma once
// What the cash plug-in's list forms share: the shell actions a report has
// no use for switched off, and the cash journal list ("FCJL") opened in its
// "S:W" mode on a one-row condition packet, the shell's updates locked
// meanwhile (released also when the opening fails).

#include <QString>

namespace till {

// "sbDemandList", "sbPartQuery", "sbLastPrice", "sbSortBy" and "DataFind" off.
void DisableListActions();

// The cash journal of the packet's account, currency and dates.
void OpenCashJournal(int parentHandle, const QString& packetXml);

} // namespace till
