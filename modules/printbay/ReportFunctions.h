#pragma once
// The report functions both print forms register on their report:
// FloatToBigMoney(Value) and DateToBigDate(ADate, AVType), with their
// declarations, categories and descriptions, and the user-function handler
// that answers them (names compared without regard to case; any other name
// gives an empty text).

#include "platform/core/Variant.h"

#include <QList>
#include <QString>

namespace platform::report {
class Report;
}

namespace printbay {

// Registers both functions on report and sets its OnUserFunction.
void RegisterReportFunctions(platform::report::Report& report);

// The handler: the amount in capital money figures (empty for a value the
// words cannot hold, or one that is no number), the date in capital figures
// by AVType ("Y", "M", "D" or the whole date; empty for no date).
platform::Variant CallReportFunction(const QString& name, const QList<platform::Variant>& args);

} // namespace printbay
