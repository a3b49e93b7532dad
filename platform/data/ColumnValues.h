#pragma once
// One column of every row of a dataset's current view, read in one call:
// the field is resolved and the dataset checked once, not once a value.
// Texts come as views into the rows (no copy); numbers as plain values.
// For passes over many rows that need a column or two of each (splitting
// rows by a key, checking values before rows are shared elsewhere).
//
// Everything read holds while the rows and any pending edit stay as they
// are. Rows are in view order, 0-based.

#include "platform/core/Variant.h"
#include "platform/data/DataPacket.h"

#include <QByteArray>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform {

class ClientDataSet;
class Field;

// The texts of a stored text column (String, FixedChar, WideString, Memo,
// WideMemo, Guid); a null value is a null view. Any other column fails.
void ColumnTexts(ClientDataSet& ds, const Field& field, std::vector<QStringView>& out);
// The rows (0-based view positions, ascending) whose text in a stored text
// column starts with one of prefixes, compared character by character (no
// collation); an empty prefix holds every row but a null one. The texts
// are tested where the rows hold them, in one pass and without a list of
// views. Any other column fails as ColumnTexts does (on the first row).
void RowsWithTextPrefix(ClientDataSet& ds, const Field& field, const QStringList& prefixes, std::vector<int>& out);
// Whether text starts with one of prefixes, compared character by character
// (no collation); an empty prefix holds every text but a null one. Inline:
// callers test every row of a large list, and a text differs from a prefix
// within its first few characters, so the call would cost more than the test.
inline bool StartsWithAnyPrefix(const QStringList& prefixes, QStringView text)
{
    for (const QString& prefix : prefixes) {
        const qsizetype n = prefix.size();
        if (n == 0) {
            if (!text.isNull())
                return true;
            continue;
        }
        if (text.size() < n)
            continue;
        const QChar* a = text.data();
        const QChar* b = prefix.constData();
        if (n >= 4) {
            // The first four characters as one word: a level code differs
            // from another branch's prefix within them.
            std::uint64_t x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x == y && std::memcmp(a + 4, b + 4, 2 * std::size_t(n - 4)) == 0)
                return true;
            continue;
        }
        qsizetype i = 0;
        while (i < n && a[i] == b[i])
            ++i;
        if (i == n)
            return true;
    }
    return false;
}
// The values of any column as integers (ToInt); null as 0.
void ColumnIntegers(ClientDataSet& ds, const Field& field, std::vector<int>& out);
// The values of any column as the variants its field gives.
void ColumnValues(ClientDataSet& ds, const Field& field, std::vector<Variant>& out);

// What ds.Data() gives without its rows: the fields, the packet's
// attributes and parameters (no change log), found without reading a value.
DataPacket PacketMetadata(const ClientDataSet& ds);

// EncodeBinaryPacket(ds.Data()) of an open dataset without pending changes
// and without DataSet fields: the same bytes, written row by row from the
// rows themselves (texts straight from their UTF-16, no packet of variants
// built). False, out untouched, for any other dataset.
bool EncodeUnchangedRows(const ClientDataSet& ds, QByteArray& out);

} // namespace platform
