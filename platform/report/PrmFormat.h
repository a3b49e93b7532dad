#pragma once
// The report definition file (.prm): UTF-8 XML of our own, versioned
// (docs/REPORTS.md describes it). Optionally zlib-compressed: the bytes
// "TPRMZ1", then the XML as qCompress packs it (4-byte big-endian length,
// zlib stream). A file asking for encryption is refused.

#include "platform/report/ReportDefinition.h"

#include <QByteArray>
#include <QString>

namespace platform::report {

constexpr int kPrmVersion = 1;

// Throws FormatError naming fileName and the line and column of the fault
// (unknown version, element or attribute, a truncated or malformed file).
ReportDefinition ReadDefinition(const QByteArray& bytes, const QString& fileName);
// Writes only what differs from the defaults, so that reading and writing
// again gives the same bytes; compressed when definition.compressed.
QByteArray WriteDefinition(const ReportDefinition& definition);

ReportDefinition LoadDefinition(const QString& fileName);          // IoError, FormatError
void SaveDefinition(const ReportDefinition& definition, const QString& fileName);   // IoError

} // namespace platform::report
