#pragma once
// The saving commands of the template list and the item editor over the
// template providers, each one server transaction, all or nothing:
//
//   - every saving transaction first takes the named lock row
//     "StatementTemplet" of T0000039 (LockRows), so the highest-id reads
//     that follow (TempID of T0200096, ItemID of T0200097) run one session
//     at a time up to the commit;
//   - deleting an item with its subtree renumbers the remaining siblings
//     (TemplateItemTree) and deletes the formula and constant rows whose
//     item is gone; deleting a template deletes its items, formula and
//     constant rows;
//   - copying a template gives the copy and its items new ids and points
//     the copied formula rows at the new items; constants stay behind.
//
// Every batch opens with "-- rights: 2090" and runs through the raising
// QXDllExport::ExecuteBatch; any failure rolls the transaction back and
// raises the server's text.

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace statementbook {

// The object type of the template list and of every template command.
inline constexpr int TemplateObjType = 2090;

// The batch taking the template lock row.
QString TemplateLockBatch();
// Inside a transaction: the lock, then the next id.
int NextTemplateID();
int NextItemID();
// Takes the lock (once per transaction; a second take is harmless).
void TakeTemplateLock();

// The clean-up batch: formula and constant rows whose item is gone.
QString OrphanRowsBatch();
// The batch deleting a template's items, formula and constant rows.
QString TemplateRowsBatch(int tempID);
// The import's relink of every account formula row by its ItemAcctCode.
QString RelinkAccountsBatch();

// Deletes the item (ItemID itemID) with its subtree from items (the open
// item set of its template, QX_StatementBookTempletItem), renumbers the
// rest and saves, in one transaction. On failure items' changes are
// discarded and the error raised.
void DeleteItemTree(platform::ClientDataSet& items, int itemID);

// Deletes the template tempID (the current row of templates, an open set
// of QX_StatementBookTemplet) with its rows, in one transaction. On
// failure the set's changes are discarded and the error raised.
void DeleteTemplate(platform::ClientDataSet& templates, int tempID);

// Saves the current row of templates (posted or in insert/edit; TempID −1
// for a new template), and for a copy (sourceID > 0) the items and formula
// rows of template sourceID under the new id. Returns the template's id.
// On failure the row keeps its input with TempID −1 again (a new one) and
// the error is raised; the set's change log is kept for a retry.
int SaveTemplate(platform::ClientDataSet& templates, int sourceID = 0);

} // namespace statementbook

namespace statementbook {

// The exchange file (".trp"): one packet of cdsXML (VerNO, XMLName,
// XMLData) with four rows "Temp", "Item", "Acct" and "Sum", each XMLData
// the XML packet of the template's row, its items (code order), its
// account and its subtotal formula rows (by ItemID, IDNum). Line breaks
// inside values are written as character references, so the packet is one
// line; the file ends in one line end. Constants are not exchanged.
QString ExportPacket(int tempID);
// Writes ExportPacket through QSaveFile (replacing the file); raises a
// Chinese text when the file cannot be written.
void WriteExchangeFile(const QString& fileName, int tempID);
// Reads a whole exchange file, checks it (the four rows, each a packet,
// every text within its field's width) and imports it in one transaction:
// a new template id, consecutive new item ids in the file's order, codes
// rebased, formula rows pointed at the new items, then every account
// formula row of the set relinked by its ItemAcctCode. Nothing is written
// when a check fails. Returns the new template's id.
int ImportExchangeFile(const QString& fileName);
int ImportPacket(const QByteArray& packet);

// The formula texts of every item of a template rebuilt from its rows
// (account and subtotal rows whatever the item's kinds, constants as its
// Const and ConstType say) and sent once; items is the open item set.
void RebuildFormulaTexts(platform::ClientDataSet& items, int tempID, const QString& valueCaption);

// The template list's opening step: the year-to-date value types FL, JL
// and DL get their "年度累计…" remarks where they still have the old ones,
// SY and SL are added when missing, and (at the full level on 2090) the
// lock row StatementTemplet when
// the set lacks it. Sends only what changed; returns whether it did.
bool MendValueTypes();

} // namespace statementbook
