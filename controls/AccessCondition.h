#pragma once
// The row condition of a voucher access definition, composed from the
// builder's rows (field, relation, value) and the data object's structure:
// the condition text the log-in splices into the object's providers and its
// readable description. The server composes the stored text with these
// rules at every save (a client's text is never stored); the builder uses
// them to preview. Values enter the text only as checked numbers, 0/1, or
// quoted literals with embedded quotes doubled; fields only when they are
// columns of the structure; relations only as one of the nine.

#include "platform/data/FieldType.h"

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace AccessCondition {

// The field type numbers the column catalogue stores (DataType): 1 text,
// 2 small integer, 3 integer, 4 word, 5 boolean, 6 float, 7 currency,
// 9 date, 10 time, 11 date-time, 23 fixed-length text, 24 wide text,
// 35 GUID, and the rest of the dataset library's numbers.
int TypeNumber(platform::FieldType type);

struct Row {
    QString fieldName;
    QString relation;   // IFValue: "=", "Like", "LLike", "RLike", ">", "<", "<>", ">=", "<="
    QString value;
};

struct Column {
    int typeNumber = 0;
    QString caption;   // the catalogue's caption; the field name when empty
};

struct Result {
    QString where;         // empty when no row is complete
    QString description;
    QString error;         // the refusal, naming the row; empty on success
};

// The nine relations in the builder's order: IFValue and the text shown.
const QList<std::pair<QString, QString>>& Relations();

// The parameter token a value stands for ("[#EMPID#]" for "[#EMPID#]",
// "#EMPID#", "职员ID" or "[#职员ID#]", any case) with its bracketed Chinese
// name, or nullopt.
std::optional<std::pair<QString, QString>> Parameter(const QString& value);

// Composes the rows in order (n counted from 1). A field missing from
// `structure` is refused.
Result Compose(const QList<Row>& rows, const QHash<QString, Column>& structure);

// The builder's rows stored in AcceIF (a data packet with the fields
// FieldName, IFValue, Value); nullopt when the text is no such packet.
std::optional<QList<Row>> RowsOfPacket(const QString& xml);

inline constexpr int MaxPacketLength = 1024;

} // namespace AccessCondition
