#pragma once
// SQL fragments of the linked auxiliary-item books. The books' batches read
// the check-item balance table T0211008 and the voucher lines into a session
// table of source rows, group them into balance rows and fill the names; all
// that depends on the item type, the detail type, the chosen item, account
// and currency comes from these builders. They read only the condition
// record (one row with the fields of the item frame's cdsWhere) and the two
// table names, and return T-SQL text for the book's placeholders.
//
// Values: every text of the record enters as a quoted literal with its
// quotes doubled (BookBatch::SqlLiteral); ids, levels and the check-item id of
// `DEF:n`/`LEVEL:n` enter as decimal integers. The check-item id
// (`ItemAcctType`/`DetailAcctType`, a text that comes with a packet from
// another form) must read as a whole number, else the builder raises
// platform::FormatError; an item type the builders do not know raises too.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

class GLItemFragments {
public:
    // How the item type I and the detail type D of the record group the rows.
    enum class Layout {
        ItemsWithinAccount,  // D = I: outer grouping the account, inner the item
        AccountsWithinItem,  // D = "A": outer grouping the item, inner the account
        TwoDimensions,       // D neither "A" nor I: I in the Stat columns, D in the Item columns
    };

    static inline const QString DefaultSourceTable = QStringLiteral("#TAcctItemSource");
    static inline const QString DefaultBalanceTable = QStringLiteral("#TGLItemBalance");

    // True for the types whose items are keyed by ItemCode/StatCode (W, OG, SO,
    // PO, PJ, LEVEL:n, SYS:SQ, SYS:CQ, SYS:DC, SYS:SA, SYS:CI, SYS:PM, SYS:PC);
    // the others by ItemID/StatID.
    static bool IsCodeKeyed(const QString& type);

    // The nineteen check-item columns of the source rows (and of T0211008 and
    // the voucher lines), in the source table's order.
    static const QStringList& SourceItemColumns();

    // `where` must outlive the builder; its current row is read at each call.
    explicit GLItemFragments(const platform::ClientDataSet& where, QString sourceTable = DefaultSourceTable,
                             QString balanceTable = DefaultBalanceTable);

    // Raises when DetailType is empty (the books set it before every query).
    Layout GetLayout() const;

    // The condition of one dimension: prefix "Item" (ItemType and the Item
    // fields) or "Detail" (DetailType and the Detail fields).
    QString GetItemFilter(const QString& prefix) const;

    QString GetBalanceWhere() const;      // @BalanceWhere, on T0211008
    QString GetDocWhere() const;          // @DocWhere, on voucher lines with their headers
    QString GetGroupItem() const;         // @GroupItem
    QString GetSelectGroupItem() const;   // @SelectGroupItem (eight columns, ends with a comma)
    QString GetCollectItem() const;       // @CollectItem
    QString GetSelectCollectItem() const; // @SelectCollectItem
    // The code keys of a group or a collecting row (ItemKey, StatKey: the
    // ItemCode and StatCode of GetSelectGroupItem/GetSelectCollectItem, two
    // columns, ends with a comma).
    QString GetSelectGroupKeys() const;   // @SelectGroupKeys
    QString GetSelectCollectKeys() const; // @SelectCollectKeys
    QString GetDetailKeyField() const;    // @DetailedItem
    QString GetGroupChangeTest() const;   // @IFBALANCEWHERE, over the cursor variables

    QString GetItemKeySQL() const;   // item keys of the source rows (SourceTableName)
    QString GetStatKeySQL() const;   // stat keys; empty unless two dimensions
    QString GetItemNameSQL() const;  // names of the balance rows (BalanceTableName)
    QString GetStatNameSQL() const;  // stat names; empty unless two dimensions

    // The name step joined into the INSERTs that write the balance rows,
    // for the id-keyed types that copy the code and name of their master row
    // (D, S, C, P, E, SYS:SG, SYS:CG, SYS:PG, DEF): `list` (the eight columns
    // of GetSelectGroupItem or GetSelectCollectItem) with the code and name
    // of such a dimension taken from its master row where the list carries
    // its id, and the LEFT OUTER JOINs that bring them, on `alias`.ItemID /
    // `alias`.StatID. The joined tables' columns are renamed (NameItemID, …),
    // so the INSERT's own unqualified columns stay unambiguous. Where a
    // dimension is joined (ItemNamesJoined, StatNamesJoined) its name
    // statement is left out.
    struct NamedSelect {
        QString select;
        QString joins;
    };
    NamedSelect GetNamedSelect(const QString& list, const QString& alias) const;
    // The same names for a grouping over rows GetNamedSelect named (the
    // collecting rows over the group rows): `list` with the names of the
    // joined dimensions whose id it carries taken from the grouped rows,
    // which agree within a group (one master row per id); `joins` holds the
    // aggregates that carry them (", MIN(ItemCode) AS NameItemCode, …"),
    // for the grouping's select list. No join, so no plan depends on the
    // grouped rows' count.
    NamedSelect GetCarriedNames(const QString& list) const;
    bool ItemNamesJoined() const;
    bool StatNamesJoined() const;

    // The check-item columns of the source rows that the key steps read
    // (the item type's and, with two dimensions, the detail type's), in the
    // source table's column order: "CustomerID" for customers, "FTCode",
    // "WHCode" for warehouses, DefRef1..DefRef8 for defined check items.
    // Source rows grouped by the account and these columns alone give the
    // key steps the same keys and the books the same sums.
    QStringList GetSourceColumns() const;

    // The keys the source rows can take as they are written, when every key
    // step of the record only copies the row's own check-item columns (D, S,
    // C, P, E, OG, SO, PO, PJ, W): the key column and its value over those
    // columns ("ItemID", "CustomerID"; the Stat key second with two
    // dimensions). Empty when a key step reads another table or deletes
    // rows: then the key statements run.
    QList<QPair<QString, QString>> GetSourceKeys() const;

private:
    const platform::ClientDataSet& where_;
    QString source_;
    QString balance_;
};
