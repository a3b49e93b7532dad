#pragma once
// The grouping levels of the analysis reports by level code, for one side
// (sales or purchase): the key columns rows are grouped by, the name column,
// the code the sort key takes and the master lookup that fills codes and
// names. The party and organisation levels are the side's own; document
// kind, province or district, dates, item, item class, warehouse and item
// properties are shared.

#include "modules/analysiskit/SummaryBatch.h"

#include <optional>

namespace analysiskit {

struct Side {
    // The party and organisation levels: level code -> level.
    QList<std::pair<QString, Level>> partyLevels;
    UnitTable units;         // T0101012 (sales) or T0101011 (purchase)
};

const Side& SalesSide();
const Side& PurchaseSide();

// The level of a code, none for a code the side does not offer.
std::optional<Level> LevelFor(const Side& side, const QString& code);

// A line source is used when an item, item class, warehouse or item
// property level is chosen; otherwise the header source.
bool NeedsLines(const QStringList& codes);

} // namespace analysiskit
