#pragma once
// The provider definitions of the system database (T0000120, one row per
// provider) and their update tables (T0000121), read and written without a
// dialog: the list and its filters, one definition with its update tables,
// adding, saving and deleting. Sessions that log in afterwards build their
// providers from the saved rows.

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <optional>

namespace platform::sql {
class Connection;
}

namespace ProviderDefinitions {

// One row of T0000121.
struct UpdateTable {
    QString TableName;
    QString Description;
    int UpdateMode = 0;
    QString KeyFieldList;
    QString UpdateFieldList;

    friend bool operator==(const UpdateTable&, const UpdateTable&) = default;
};

// One row of T0000120. A new definition has the defaults of the editor's
// "add": SysTag "QX", InitTag false, SqlVer "2013", StoredProc false.
struct Definition {
    QString SysTag = QStringLiteral("QX");
    QString SqlTag;
    QString SqlSelect;
    QString FixWhere;
    QString DefWhere;
    QString RightWhere;
    QString OrderBy;
    bool InitTag = false;
    QString GroupTag1;
    QString GroupTag2;
    QString GroupTag3;
    QString DocTag;
    QString DocSort;
    std::optional<int> EventNo;
    QString FieldsTag;
    QString SqlVer = QStringLiteral("2013");
    bool StoredProc = false;
    QString StoredProcName;
    QString Remark;
    // The rights of the provider: RightTypes "3303,3307" or
    // "column:ObjType", RightRead "guarded" or "open" (empty: no rights
    // line), ReadTables the permanent tables batches may read under them.
    QString RightTypes;
    QString RightRead;
    QString ReadTables;
    // "header" or "lines:<header table>" for the providers of bills.
    QString BillRole;
    // The permanent tables batches declaring them may write under the types.
    QString WriteTables;

    friend bool operator==(const Definition&, const Definition&) = default;
};

// The key of a stored definition.
struct Key {
    QString SysTag;
    QString SqlTag;
};

// At most this many definitions are listed.
inline constexpr int ListLimit = 200;

// The first ListLimit definitions by SqlTag whose SqlTag starts with the
// trimmed filter text (searchSql: whose SqlSelect contains it), only those
// with InitTag with initOnly; every definition when the text is blank. The
// text is bound as a value; "%" and "_" in it keep their LIKE meaning.
QList<Definition> LoadDefinitions(platform::sql::Connection& systemDb, const QString& filter = {},
                                  bool searchSql = false, bool initOnly = false);

// The update tables of a definition, in their stored order.
QList<UpdateTable> LoadUpdateTables(platform::sql::Connection& systemDb, const Key& key);

// Saves a definition with its update tables in one transaction of the
// system database. original is the key of the stored row being edited
// (none for a new definition); the update tables stored under it are
// replaced by updateTables, stored under the definition's own key, so a
// renamed definition carries them along. A definition that cannot be
// written (no SysTag or SqlTag, a key another definition has, a stored row
// that is gone) fails with "Save Data Error", update tables that cannot be
// written with "Save DataTable Error"; both roll back (platform::DataError).
void SaveDefinition(platform::sql::Connection& systemDb, const std::optional<Key>& original,
                    const Definition& definition, const QList<UpdateTable>& updateTables);

// Deletes a stored definition and its update tables in one transaction:
// "Delete DataTable Error" when the update tables cannot be deleted,
// "Delete Data Error" when the definition cannot (or is not stored); both
// roll back. A definition that was never saved is simply dropped by its
// caller: nothing of it is in the database.
void DeleteDefinition(platform::sql::Connection& systemDb, const Key& key);

// The detail header: " 供应源 - " + SqlTag, " 供应源 - 新创建" without a tag.
QString DetailCaption(const QString& sqlTag);
// The count header: "RecordCount: " + count.
QString CountCaption(int count);

} // namespace ProviderDefinitions
