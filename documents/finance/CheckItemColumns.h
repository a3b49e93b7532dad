#pragma once
// The column definitions of a check-item type (T0102052) as the definition
// editor keeps them: the fixed columns of a new type, appending, inserting
// and deleting columns with their renumbering, type pinning, the checks of
// a save and the pool columns that new columns take.
//
// Columns are kept in record order (RowID order); FieldIndex is the display
// column number. Values of a column live in the physical column FieldName of
// the item tables: the fixed DacvCode, DacvName, DacvLevel and DacvDC, or a
// pool column (text DacvSField1-20, logical DacvBField1-6, integer
// DacvIField1-6, real DacvFField1-9, date DacvDField1-9) whose fifth
// character is its type letter.

#include <QList>
#include <QString>
#include <optional>

namespace finance {

struct CheckItemColumn {
    int aCheckID = -1;
    int rowID = 0;
    int numID = -1;         // -1 until the column is saved
    QString fieldName;      // empty until the column is saved
    QString fieldDesc;
    QString fieldType = QStringLiteral("S");   // I, F, S, D or B
    int fieldLength = 60;
    int fieldIndex = 0;
    int fieldWidth = 100;
    bool isEnter = false;
    bool isShow = true;
    // The caller's identity of the row (kept by every function here); -1
    // for a column made here.
    int tag = -1;
};

// The code proposed for a new type: the number of types + 1 as three digits.
QString ProposedTypeCode(int typeCount);

// The three fixed columns of a new type, numbered 1 to 3.
QList<CheckItemColumn> FixedColumns(int aCheckID);

// A new column's defaults at record number recNo (1-based).
CheckItemColumn NewColumn(int aCheckID, int recNo);

// "添加列": a new last column.
void AppendColumn(QList<CheckItemColumn>& columns, int aCheckID);
// "插入列" at record number recNo (1-based): the new column takes the row and
// its display number; the rows after it move down, and a row whose display
// number followed its row keeps following it.
void InsertColumn(QList<CheckItemColumn>& columns, int aCheckID, int recNo);
// Whether the column at index may be deleted: only a column added since the
// last save.
bool CanDeleteColumn(const QList<CheckItemColumn>& columns, int index);
// "删除列" of the column at record number recNo (1-based).
void DeleteColumn(QList<CheckItemColumn>& columns, int recNo);

// The type a column keeps when the user picks newType: the fixed columns
// stay text, a pool column keeps its pool's type, an unsaved one takes it.
QString PinnedType(const CheckItemColumn& column, const QString& newType);

// A failed check of a save: the message and the column (index) it concerns
// (-1 for the limits of the whole type).
struct ColumnProblem {
    int index = -1;
    QString message;
};
std::optional<ColumnProblem> CheckColumns(const QList<CheckItemColumn>& columns);

// The save's numbering: display numbers become 1, 2, 3 ... in display
// order, RowID and NumID follow them, and every column without FieldName
// takes the next free pool column of its type (the highest numbers go to the
// lowest new columns). The list ends in RowID order.
void NumberColumnsForSave(QList<CheckItemColumn>& columns, int aCheckID);

} // namespace finance
