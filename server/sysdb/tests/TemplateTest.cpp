// The templates the build wrote from the tree's sources, and the account-set
// statements on both backends.

#include "ledger/rules/LockRows.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "ledger/rules/LockRows.h"
#include "server/sysdb/SystemData.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace SystemData;
namespace sql = platform::sql;

namespace {

// Checks database files the build has produced, comparing their tables, columns and selected rows
// with expectations written out here. The open helpers turn a file name into a connection,
// ColumnNames and ExpectTables compare a schema with a list, and the tests add queries of their
// own. One list of account-set tables serves the finished template, a database built from the
// statements on SQLite, and one built on PostgreSQL. Some tests use two templates together, such
// as running a query stored in the system database against an account set. Templates are opened in
// place, so a test that writes rolls back, works on a copy or builds a new database.
std::unique_ptr<sql::Connection> OpenTemplate(const char* name)
{
    sql::ConnectionDescriptor descriptor;
    // For a template the descriptor's database field holds a file path. The PostgreSQL test puts a
    // database name in the same field, so its meaning depends on the backend.
    descriptor.database = QDir(TemplateFolder()).filePath(QLatin1String(name));
    return sql::Connection::Open(descriptor);
}

// A copy of a template in a temporary folder, so that tests never write the build's file.
std::unique_ptr<sql::Connection> OpenCopy(const QTemporaryDir& dir, const char* name)
{
    // The copy keeps the template's own file name inside the temporary folder, so one folder can
    // hold copies of several templates side by side.
    const QString copy = dir.filePath(QLatin1String(name));
    // QFile::copy does not overwrite an existing file. The target name therefore has to be new in
    // the folder, which holds as long as a template is copied once into a freshly made
    // QTemporaryDir.
    QFile::copy(QDir(TemplateFolder()).filePath(QLatin1String(name)), copy);
    sql::ConnectionDescriptor descriptor;
    descriptor.database = copy;
    // The connection works on a file inside dir, and QTemporaryDir removes its folder when it is
    // destroyed. The caller must declare dir before the connection, so that the connection,
    // destroyed first, lets go of the file before the folder is deleted.
    return sql::Connection::Open(descriptor);
}

// Keeps the order in which the connection reports the columns. ExpectTables depends on this,
// because it compares positions in the returned list; sorting here would make its order check
// meaningless.
QStringList ColumnNames(sql::Connection& connection, const QString& table)
{
    QStringList names;
    for (const sql::ColumnInfo& c : connection.Columns(table))
        names.append(c.name);
    return names;
}

// One expected table. The column list may be partial, whereas the set of tables given to
// ExpectTables must be complete, so a new column breaks no test but a new table does.
struct TableColumns {
    // Points at a string literal, so nothing has to own it. It is read through QLatin1String,
    // which suits these plain ASCII names.
    const char* table;
    QStringList columns;   // at least these, in table order
};

// Makes two checks with different strictness. Columns need only be present in the given relative
// order, with others allowed between them, while the table names must match the database exactly.
// It uses EXPECT throughout, so one run reports each wrong column and the table differences
// together instead of stopping at the first.
void ExpectTables(sql::Connection& connection, const std::vector<TableColumns>& expected)
{
    QStringList tables;
    for (const TableColumns& t : expected) {
        const QStringList names = ColumnNames(connection, QLatin1String(t.table));
        // Position of the furthest column matched so far. It starts at -1 so that the first
        // expected column may sit at index 0.
        int at = -1;
        for (const QString& column : t.columns) {
            // A column that is absent gives -1, which can never be greater than at. Missing and
            // misplaced columns thus fail through the same comparison, and the printed list of
            // actual names shows which case it is.
            const int next = int(names.indexOf(column));
            // For a table with the columns ID, Remark, DBVer, the expectation ID, DBVer gives the
            // positions 0 and 2, and both pass (0 > -1, 2 > 0). The expectation DBVer, ID gives 2
            // and then 0, and 0 > 2 fails. Naming the same column twice fails too, since the
            // position has to grow strictly.
            EXPECT_GT(next, at) << t.table << "." << column.toStdString() << " in " << names.join(u',').toStdString();
            // Taking the maximum keeps the mark where it was after a failure. With a missing
            // column the mark stays put instead of dropping to -1, so later columns are still
            // measured against the last good position.
            at = std::max(at, next);
        }
        // Collects the expected name whether or not its columns matched, so that a column failure
        // does not also show up as a table that is not listed.
        tables.append(QLatin1String(t.table));
    }
    QStringList actual = connection.Tables();
    // Both lists are sorted before the comparison, which makes the order of the expectations and
    // the order the backend reports irrelevant. Entries can therefore be grouped by subject rather
    // than by name.
    actual.sort();
    tables.sort();
    // These two lists serve only the failure message. The test is decided by the comparison of the
    // sorted lists below, which spares the reader from searching two long lists for the one name
    // that differs.
    QStringList extra, missing;
    for (const QString& t : actual)
        if (!tables.contains(t))
            extra.append(t);
    for (const QString& t : tables)
        if (!actual.contains(t))
            missing.append(t);
    // The comparison counts duplicates and case. A table entered twice in the expectations fails
    // here although both name lists in the message are empty, because contains finds the name on
    // either side. An empty message is thus a hint to look for a repeated entry.
    EXPECT_EQ(actual, tables) << "not listed: " << extra.join(u' ').toStdString()
                              << "; listed but missing: " << missing.join(u' ').toStdString();
}

// The whole account-set schema as the tests see it, shared by the template test and by the build
// tests on both backends. A table added to or removed from the account set must be changed here as
// well, or all of those tests fail. A column needs an entry only if its presence is to be guarded,
// and then at its place in table order. As names are compared with their case, PostgreSQL has to
// report them in the same mixed case as SQLite, for example ObjType and not objtype.
const std::vector<TableColumns> kAccountSetTables{
    {"T0000000", {"ID", "DBVer"}},
    {"T0000050", {"ObjType", "DataObject", "SubTag", "RightTag", "RightPos", "PackCalCase", "QtyCalCase", "UMRateCase"}},
    // Bill entry: document types, payment details, draft rows and the stock
    // movement records.
    {"T0000051", {"ObjType", "DocType", "DocDesc", "DocTypeFor", "DocTypeAcctID"}},
    {"T0000070", {"PayID", "PayMethod", "PayDate", "ChequeNo", "PayRemark", "KeepAccounts"}},
    {"T0000080", {"ObjType", "DocEntry", "DocStatus"}},
    {"T0101058", {"ObjType", "DocEntry", "DocType", "DocDate", "DocPartID", "JrnlID", "AutoPost", "PostTag", "PostID"}},
    {"T0101059", {"InOutID", "ObjType", "DocEntry", "DocIt", "DocItID", "CalID", "PartID", "InPackQty", "InQty",
                  "InTotal", "OutPackQty", "OutQty", "OutTotal", "CLTag", "DebitAcctID", "CreditAcctID", "EnterID"}},
    {"T0000060", {"AccessoriesID", "ObjType", "EntryID", "ItemID", "ObjGUID", "IndexNo", "Caption", "FileSuffix", "BeStatus"}},
    {"T0010030", {"UserDocID", "UDDesc", "Remark", "UDLCode"}},
    {"T0010031", {"UserDocID", "ObjType", "AcceIF", "AcceWhere", "AcceDesc"}},
    {"T0010040", {"DefValues", "DefVDesc", "Remark"}},
    {"T0010010", {"UserID", "UserName", "Password", "RightNUM", "EmpID", "UserGroup", "UserDocID", "UserDocID2", "CTRQTY",
                  "CTRCREDIT", "CTRPRICE", "MAXDISC", "MAXDOCTOTAL", "CTRDOCTOTAL", "ModifyLimit", "CostShowLimit",
                  "PriceShowLimit", "AccountingLimit", "Manager", "Lock", "Stop", "EmpCode", "EmpName", "EmpTitle",
                  "Phone", "Fax", "Email", "Remark", "DefValues", "AccountingCaption"}},
    {"T0019000", {"LoginID", "UserID", "UserName", "LoginTime", "SysNo", "LogoutTime", "CompName", "IPAddres", "MacNo", "ScNo"}},
    {"T0100000", {"DefID", "SysCur", "Quantities", "QuantitiesFormat", "Rates", "RatesFormat", "Percentv", "PercentFormat",
                  "GLNowPeriodID", "CaptionPartCode", "CaptionPartDesc", "CaptionPartName", "PartCustom", "PartPropCount",
                  "PartFactorCount", "PartFixcolCount", "ComOption", "FinOption", "PurOption", "SalOption", "InvOption",
                  "MftOption", "InitialAudit", "GLStartPeriodID", "CashierStartPeriodID", "PartFactorCalCase",
                  "PartFactorCalValus", "PriceFor", "RatifierLimit", "CurrName", "UseOrg", "AddressID", "AcctTempDesc",
                  "StartYear", "YearPeriods", "GLStartPeriodName", "InvStartPeriodID", "ReDocnum", "TagInfo"}},
    {"T0001000", {"ValueID", "MoneyLength", "QuantitiesLength", "RatesLength", "PercentLength", "RadixPoint", "Kilocharacter",
                  "ShowCurrCode", "ShowCurrSymbol", "PZNumCaLen"}},
    {"T0001001", {"ValueID", "CYFFL", "ReReceipt", "PurMXJ", "DefInto", "DealAcctID", "PayAcctID"}},
    {"T0001002", {"ValueID", "CYSFL", "SalMXJ"}},
    {"T0010020", {"UserGroup", "UGDesc", "Remark", "MaxDisc", "MaxDocTotal", "CtrQty", "CtrCredit", "CtrDocTotal"}},
    {"T0010021", {"UserGroup", "ObjType", "ObjName", "RightValue", "RightVDesc", "IndexNo"}},
    {"T0100035", {"CurrCode", "RndMthd", "DeciDigit", "FixPrcnt", "FormatStr"}},
    {"T0100040", {"RowID", "SalAdvance", "SalAdvanceCode", "SalAdvanceName", "MBaseOCost", "AutoPost", "PurAllowChangingCA", "SalAllowChangingCA"}},
    {"T0100025", {"EmpID", "EmpCode", "EmpName", "FTCode", "DeptID", "EmpTitle", "BsAllPhone", "BsEmail", "EmpDate",
                  "Remark"}},
    {"T0100020", {"DeptID", "DeptCode", "DeptName", "FTCode", "BsAllPhone", "BsFax", "Prin", "Remark"}},
    {"T0100030", {"WHID", "FTCode", "WHCode", "WHName", "Overissue", "Lock", "Nettable", "WhDate", "Remark"}},
    {"T0100031", {"CustosID", "EmpID", "FTCode", "WHCode", "BeginDate", "EndDate", "BsPhone", "BsExt", "BsEmail",
                  "CuRemark"}},
    {"T0103021", {"BuyerID", "POCode", "BeginDate"}},
    {"T0108120", {"SPID", "SOCode", "SGCode", "RGCode", "BeginDate"}},
    {"T0106013", {"ProdLineID", "OperatorID"}},
    {"T0106011", {"ProdLineID", "ProdLineCode", "ProdLineName", "FTCode"}},
    // Customers, suppliers, their addresses, the level trees, and what the
    // supplier balance list reads.
    {"T0108010", {"CustomerID", "CustCode", "CustName", "CustEName", "CustStatus", "LinkMan", "CustBalance",
                  "DlvBalance", "Advance", "InvoDlvBalance", "ReturnBalance", "LoanBalance", "LastSalDate", "AddressID",
                  "Address", "Telephone", "Fax", "Remark"}},
    {"T0103010", {"SupplierID", "SuppCode", "SuppName", "SuppEName", "SuppStatus", "LinkMan", "SuppBalance",
                  "DlvBalance", "Advance", "InvoDlvBalance", "ReturnBalance", "LoanBalance", "LastPurDate", "AddressID",
                  "Address", "Telephone", "Fax", "Remark"}},
    {"T0100095", {"AddressID", "CustomerID", "SupplierID", "DistrictID", "DistrictCode", "DistrictDesc"}},
    {"T0110100", {"ID", "GroupID", "TypeID", "Code", "Name", "FullName", "LevelCode", "PLevelCode", "Levels", "IsLeaf",
                  "InFull", "Frozen", "InfoA", "InfoB", "ExplanationID", "AcctID"}},
    {"T0228200", {"TrnsID", "ObjType", "ObjCode", "RefNum", "DocDate", "FixDate", "DocTotal", "DocTotalFC", "DocBalance",
                  "DocBalanceFC", "Direction", "FreeTxt", "UrgeLevel", "SupplierID"}},
    {"T0330200", {"DocEntry", "ObjType", "DocNum", "DocDate", "DocStatus", "StatusDesc", "SupplierID", "DocSuppName",
                  "DocTotal", "Remark", "HandWrtten", "DiscSumFC", "UpdOpening", "OpenDlvBalance", "ImmStocks", "StockTag",
                  "DocDueDate", "PeriodID"}},
    // Sales returns (header, lines, expenses) and the documents' reasons.
    {"T0810400", {"DocEntry", "ObjType", "DocNum", "NumCa", "HandWrtten", "DocStatus", "StatusDesc", "DocDate", "MakerID",
                  "DocCur", "DocTotal", "CustomerID", "PreInvoice", "JrnlID", "OpenDlvBalance", "ImmStocks", "FreeDlv"}},
    {"T0810420", {"DocEntry", "DocIt", "ItNum", "ItStatus", "PartID", "Qty", "PartDefCheck", "Price", "ItTotal",
                  "BaseType", "BaseEntry", "TargetEntry", "OpenQty", "IsBatch", "SerialEnd"}},
    {"T0810430", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "LineTotalFC"}},
    {"T0100058", {"CauseID", "CauseType", "CauseCode", "CauseDesc"}},
    {"T0100005", {"EKindCode", "EKindDesc", "EKindCa"}},
    {"T0100006", {"PropID", "PropType", "PropValue", "FixTag", "SortNo", "Remark"}},
    {"T0100007", {"InduCode", "InduDesc", "InduCa"}},
    {"T0100015", {"FTCode", "FTName"}},
    {"T0100041", {"BizTerm", "BizTermCode", "BizTermDesc"}},
    {"T0100042", {"TrnspCode", "TrnspDesc"}},
    {"T0100043", {"PayTerm", "TermDesc", "PayTermCase", "DiscDays", "DueDays", "DiscPrcnt", "FeePrcnt"}},
    {"T0100044", {"PayMethod", "PayCase", "PayMthDesc"}},
    {"T0100048", {"Project", "ProjCode", "ProjTitle"}},
    {"T0100096", {"LinkManID", "CustomerID", "SupplierID", "ShowName", "BsPhone", "BsExt", "IsTemp"}},
    {"T0103011", {"SuppGroupID", "SuppGroupName"}},
    {"T0103020", {"POCode", "POName"}},
    {"T0108011", {"CustGroupID", "CustGroupName"}},
    // Sales organisations: the auxiliary-item books name them.
    {"T0108101", {"OGCode", "OGName"}},
    {"T0108102", {"DCCode", "DCName", "Status"}},
    {"T0108103", {"SAID", "SACode", "SAName", "Status"}},
    {"T0108104", {"SOCode", "SOName"}},
    // Sales groups of the offices.
    {"T0108105", {"SOCode", "SGCode", "SGName", "Status", "Remark"}},
    {"T0108130", {"PLCode", "PLDesc", "DocStatus", "OGCode", "DCCode", "SACode", "SOCode"}},
    // Sales pricing: price-list items and breaks.
    {"T0108131", {"PLCode", "PartID", "DiscRat", "SubDisc", "MaxQty"}},
    {"T0108132", {"PLCode", "PartID", "MinQty", "DiscRat"}},
    {"T0108140", {"DiscCode", "DiscDesc", "PLCode", "DiscObj", "CustomerID", "CustGroupID", "DocStatus"}},
    // Sales pricing: discount-list items and breaks.
    {"T0108141", {"DiscCode", "PartID", "DiscRat", "SubDisc", "MaxQty"}},
    {"T0108142", {"DiscCode", "PartID", "MinQty", "DiscRat"}},
    {"T0108150", {"FeeID", "CustomerID", "PropType", "PropID", "PropIndex", "PropValue", "FeeDate", "FeePrice", "PartID"}},
    // Numbering, entity ids, periods and units.
    {"T0000030", {"ObjType", "NumCa", "DateType", "FristNum", "LastNum", "NumFormat", "NextNum", "PreDate"}},
    {"T0000031", {"ObjType", "NumCa", "DateStr", "NextNum"}},
    {"T0000039", {"LockName", "Remark"}},
    {"T0000040", {"SysTag", "EntryTag", "EntryName", "FieldName", "AutoTag", "EntryID"}},
    {"T0001003", {"ValueID", "PartAcctID", "PartFTCode", "PartWHCode"}},
    {"T0102029", {"PartAcctID", "Expenses", "ExpensesCode", "ExpensesName", "MBaseOCost", "MBaseOCostCode", "MBaseOCostName"}},
    {"T0102000", {"PeriodID", "Year", "No", "PeriodCode", "PeriodName", "PostingFrom", "PostingTo", "Active", "Locked"}},
    {"T0100045", {"UMCode", "UMName", "UMCase", "SortNo", "Remark", "FixTag"}},
    {"T0100046", {"ALTID", "PartID", "UMCode", "UMName", "UMCase", "Mole", "Denom", "BaseUM", "BaCase", "Gene"}},
    {"T0610500", {"CalID", "CalStatus", "StartTime", "StopTime"}},
    // Items, their classes, purchase and sales rows, stock per site and
    // property values.
    {"T0101001", {"MCID", "GroupID", "MCCode", "MCName", "FullName", "LevelCode", "PLevelCode", "Levels", "IsLeaf"}},
    {"T0101010", {"PartID", "PartCode", "PartDesc", "PartEDesc", "Marque", "MCID", "MCSID", "PartStatus", "UMCode",
                  "CuxUM", "IsBuy", "IsSale", "SWWData", "SearchKey", "EANCode", "EANCode2", "EANCode3", "LastDate"}},
    {"T0101011", {"PurPartID", "PurUM", "LastPurPric", "LastPurDate"}},
    {"T0101012", {"SalPartID", "SalUM", "LastSalPric", "LastSalDate"}},
    {"T0101015", {"FTPartID", "FTFTCode", "FTUM", "FTPackUM", "FTCurr", "FTCurrPack", "FTAllocated", "FTInOrder",
                  "FTPlanQty", "FTRemain", "FTUsable", "FTMaxTotal", "FTMinTotal", "FTAvgValue", "FTAvgPrice",
                  "FTInDate", "FTOutDate"}},
    // Stock per warehouse and the other stock issues.
    {"T0101013", {"InvPartID", "InvFTCode", "InvWHCode", "InvUM", "InvPackUM", "InvCurr", "InvCurrPack", "InvSafeStock",
                  "InvMaxTotal", "InvMinTotal", "InvAvgValue", "InvAvgPrice", "InvCntDate", "InvInDate", "InvOutDate"}},
    {"T0352100", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "WHCode", "DocTotal", "JrnlID",
                  "StockTag"}},
    {"T0352120", {"DocEntry", "DocIt", "PartID", "FTCode", "WHCode", "UMCode", "Qty", "Price", "ItTotal"}},
    // The stock issues to customers and suppliers, their sources, and the
    // batch and serial records.
    {"T0352200", {"DocEntry", "ObjType", "DocStatus", "FTCode", "WHCode", "CustomerID", "CustCode", "SourceName", "StockTag"}},
    {"T0352220", {"DocEntry", "DocIt", "PartID", "VendeeNum", "Qty", "BaseType", "BaseEntry", "BaseIt", "PreInvoice"}},
    {"T0352300", {"DocEntry", "ObjType", "DocStatus", "FTCode", "WHCode", "SupplierID", "SuppCode", "SourceName", "StockTag"}},
    {"T0352320", {"DocEntry", "DocIt", "PartID", "VendorNum", "Qty", "BaseType", "BaseEntry", "BaseIt", "PreInvoice"}},
    {"T0810600", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0810620", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    {"T0810200", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0810220", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    {"T0810230", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "LineTotalFC"}},
    {"T0810630", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "LineTotalFC"}},
    // Sales invoices on the trade column sets, the invoice's own columns
    // after them.
    {"T0810300", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocCur", "DocTotal", "DocBalance", "FTCode", "JrnlID", "WHOpening",
                  "UpdOpening", "ReturnOpening", "DlvStatus", "AcctGathering", "PayAcctID", "DocAcctID", "CustAcctID",
                  "NoYSAcct", "Instalment", "PreInvoice", "FixDate"}},
    {"T0810320", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "TaxID", "ItTotal", "TaxSum", "PostTotal", "PostPrice",
                  "FreeQty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty", "PostQty", "BaseRepost", "BaseTotal",
                  "DebitAcctID", "CreditAcctID", "PostOpen", "LoanNoteQty"}},
    // Sales invoices' fee lines and the credit notes (the invoices' layout).
    {"T0810330", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0810700", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocTotal", "DocBalance", "JrnlID", "DocInvoice",
                  "InvoiceAcctID", "DocAcctID"}},
    {"T0810720", {"RowID", "DocEntry", "DocIt", "PartID", "Qty", "ItTotal", "PostTotal", "DebitAcctID", "CreditAcctID"}},
    {"T0810730", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    // Opening receivables, settled by the sales receipts.
    {"T0811300", {"DocEntry", "ObjType", "DocNum", "DocStatus", "CustomerID", "DocCur", "DocRate", "DocTotal", "DocTotalFC",
                  "DocBalance", "DocBalanceFC", "DocAcctID"}},
    // Retail sales (the invoices' layout; DocAcctID the receipt account).
    {"T0810900", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DiscSum", "Rounding", "DocTotal", "JrnlID", "DocAcctID"}},
    {"T0810920", {"RowID", "DocEntry", "DocIt", "PartID", "Qty", "ItTotal", "TaxSum", "PostTotal", "DebitAcctID",
                  "CreditAcctID"}},
    {"T0810930", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    // Pre-billing documents (the delivery's layout; the approval's balance
    // and flags, the lines' order references).
    {"T0810800", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocTotal", "DocGathering", "DocBalance", "CustomerID",
                  "UpdOpening", "StockTag", "UpdInvntry", "FixDate"}},
    {"T0810820", {"RowID", "DocEntry", "DocIt", "PartID", "PackQty", "Qty", "BaseType", "BaseEntry", "BaseIt", "OpenQty",
                  "DeliveryQty", "ReturnQty", "SerialNum"}},
    {"T0810830", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    // What the document posting reads and writes besides the documents:
    // item groups, fee items and the current-account records.
    {"T0101000", {"MCa", "MCaDesc", "PartAcctID"}},
    {"T0100047", {"ExpnsID", "ExpnsCode", "ExpnsName", "Revenue", "Expenses"}},
    {"T0101051", {"ObjType", "DocEntry", "CustomerID", "SupplierID", "DocTotal", "DocBalance", "JrnlID"}},
    {"T0101052", {"ObjType", "DocEntry", "DocIt", "TrnsObjType", "TrnsEntry", "BaseEntry", "Amount", "JrnlID"}},
    {"T0810100", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0810120", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    // Sales orders' fees and the quotations (header, lines, fees).
    {"T0810130", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "LineTotalFC"}},
    {"T0810500", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocTotal", "CustomerID", "UpdOpening", "DlvExValue", "ValidTo"}},
    {"T0810520", {"RowID", "DocEntry", "DocIt", "ItStatus", "PartID", "Qty", "Price", "TargetType", "TargetRef", "OpenQty"}},
    {"T0810530", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "LineTotalFC"}},
    {"T0351300", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0351320", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    {"T0330400", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0330420", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    {"T0330700", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0330720", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    {"T0330300", {"DocEntry", "ObjType", "DocNum", "DocStatus", "HandWrtten", "TaxDate", "DocPayment", "DocBalance", "PayTermText",
                  "FTCode", "PreInvoice", "WHOpening", "UpdOpening", "StockTag", "ReturnOpening", "DlvStatus", "PayAcctID",
                  "ExportTax", "FixDate"}},
    {"T0330320", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    // Purchase posting: receipt lines and the expense rows of invoices and credit notes.
    {"T0330220", {"RowID", "DocEntry", "DocIt", "PartID", "Qty", "FixPrice", "ItTotalFC", "PostTotal", "OpenSum",
                  "PostPrice", "BaseType", "BaseTypeWH", "BaseCreditAcctID", "BaseDebitAcctID", "OpenQty", "WaitQty", "OpenWH",
                  "PostQty", "BaseQty", "DebitAcctID", "CreditAcctID", "CheckingQty"}},
    {"T0330330", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum", "DistrbMthd"}},
    // The receipt's expense rows, in the same shape.
    {"T0330230", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum", "DistrbMthd"}},
    {"T0330730", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum", "DistrbMthd"}},
    // i107: the return's expense rows and the request for quotation with
    // its lines and expenses.
    {"T0330430", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum", "DistrbMthd"}},
    {"T0330500", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "UpdOpening", "ToSource", "TrnsTag"}},
    {"T0330520", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "DlvDays"}},
    {"T0330530", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum", "DistrbMthd"}},
    // The requisition the purchase order takes from, and the material-plan
    // demand the requisition takes from.
    {"T0330800", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "DeptID", "ProposerID", "DocTotal", "UpdOpening"}},
    {"T0330820", {"RowID", "DocEntry", "DocIt", "ItStatus", "PartID", "UMCode", "Qty", "Price", "OpenQty", "PurPrice",
                  "DemDate", "SupplierID", "PurItTotal", "FromMRP", "FTFixLead", "FTVarLead"}},
    {"T0712020", {"DemID", "PartID", "FTCode", "SFTCode", "ToCase", "ItStatus", "DemQty", "OpenQty", "DemDate", "PlanBegin"}},
    {"T0351200", {"DocEntry", "ObjType", "DocNum", "DocStatus", "FTCode", "WHOpening", "UpdOpening", "ReturnOpening", "DlvStatus"}},
    {"T0351220", {"RowID", "DocEntry", "DocIt", "PartID", "UMCode", "Qty", "OpenQty", "OpenWH", "OpenOut", "OReturnQty"}},
    // Inventory and production bills the posting reads and writes.
    // The opening payable (3313) and the opening stock (3509).
    {"T0331300", {"DocEntry", "ObjType", "DocNum", "DocStatus"}},
    {"T0350900", {"DocEntry", "ObjType", "DocNum", "DocStatus"}},
    {"T0350920", {"DocEntry", "DocIt", "PartID", "Qty"}},
    {"T0350300", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "WHCode", "ToFTCode", "ToWHCode",
                  "MFtTag", "JrnlID"}},
    {"T0350320", {"DocEntry", "DocIt", "PartID", "Qty", "PostPrice", "PostTotal", "PostTotalFC", "DebitAcctID",
                  "CreditAcctID", "ToFTCode", "ToWHCode", "ToFTAcctCase", "FromMRP", "OpenStocks"}},
    {"T0350400", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0350420", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID", "AccQty", "ActualQty",
                  "PackAccQty", "PackActualQty"}},
    {"T0350500", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0350520", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID", "Builtup", "CostRate"}},
    {"T0350600", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0350620", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "PostTotalFC", "DebitAcctID", "CreditAcctID",
                  "DocPrice", "DocCost", "FactCost", "JrnlAcctID"}},
    {"T0351100", {"DocEntry", "ObjType", "DocNum", "DocType", "DocStatus", "DocDate", "FTCode", "FreeTag", "DocAcctID",
                  "JrnlID"}},
    {"T0351120", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID"}},
    {"T0351600", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0351620", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID"}},
    {"T0351700", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0351720", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID"}},
    {"T0352600", {"DocEntry", "ObjType", "DocNum", "DocStatus", "DocDate", "FTCode", "JrnlID"}},
    {"T0352620", {"DocEntry", "DocIt", "PartID", "Qty", "PostTotal", "DebitAcctID", "CreditAcctID"}},
    {"T0101070", {"BatchDocID", "ObjType", "EntryID", "ItID", "PartID", "Qty", "OpenQty", "Bearing", "State", "BatchNo"}},
    {"T0101071", {"BatchRecID", "BatchDocID", "Qty", "OpenQty", "FTCode", "WHCode", "BatchNo", "MakeDate"}},
    {"T0101072", {"BatchRecID", "BatchDocID", "BatchOutDoc", "OutQty"}},
    {"T0101075", {"SeriDocID", "ObjType", "EntryID", "ItID", "PartID", "SerialNum", "Qty", "OpenQty"}},
    {"T0101076", {"SeriRecID", "SeriDocID", "PartID", "InnerNo", "SeriNo", "OutTag", "OutSeriDocID"}},
    {"T0101077", {"PartID", "SeriStr", "SeriNo", "SeriLength"}},
    {"T0101020", {"PropIndex", "PropType", "PropID", "PartID", "PropCode", "PropValue", "PropAddPrice", "PropRemark"}},
    {"T0101003", {"MftrID", "MftrName"}},
    {"T0101016", {"PlanPartID", "PlanUM", "PlannerID", "OrdPol", "LotPol", "IssPol", "LLC"}},
    {"T0101017", {"EngPartID", "DrawNo", "VerNo", "PartLength", "PartLwhUM", "PartNetWUM"}},
    {"T010101A", {"PartPropID"}},
    {"T0101018", {"PartID", "ItNo", "DrwgImage", "Remark"}},
    // Tax codes and the item sources of suppliers and customers.
    {"T0100110", {"TaxID", "Tax", "TaxName", "TaxRate", "TaxAcctID"}},
    {"T0360010", {"SourceID", "SupplierID", "PartID", "PartIndex", "PartNum", "SuppPDesc", "UMCode", "Price", "Source",
                  "Qty", "BusiTotal", "CurrStock"}},
    {"T0360020", {"SourceID", "CustomerID", "PartID", "PartIndex", "PartNum", "CustPDesc", "UMCode", "Price", "Source",
                  "Qty", "BusiTotal", "CurrStock"}},
    // Chart of accounts, check items and the general ledger (voucherdesk).
    {"T0102010", {"AcctID", "AcctCode", "AcctName", "AcctType", "Levels", "PLevelCode", "LevelCode", "FullName", "InFull",
                  "IsNode", "ACItemFormat", "ACItemDesc"}},
    {"T0102011", {"AcctType", "AcctTypeDesc"}},
    {"T0102015", {"CostRulesID"}},
    {"T0211001", {"CAccountID", "AcctID", "CurrCode", "IsStop"}},
    {"T0211002", {"CBalanceID", "PeriodID", "AcctID", "CurrCode", "BalanceFC", "Balance", "CashierPost"}},
    {"T0211004", {"CBalanceID", "PeriodID", "AcctID", "CurrCode", "BalanceFC", "Balance", "CashierPost"}},
    {"T0211005", {"CAccountID", "AcctID", "CurrCode", "BeginPeriod", "LastPeriod", "IsStop"}},
    // Banks and bank accounts (the bank look-ups).
    {"T0100051", {"BankID", "BankName", "BKIsStop", "BKAddressID", "BKLinkMan", "BKRemark"}},
    {"T0100052", {"BankAcctID", "BankAccountCode", "BankID", "CurrCode", "CreateDate", "Remark", "BankAcctFrozen"}},
    {"T0211003", {"FieldName", "CurrCode"}},
    {"T0102031", {"ExplanationID", "ACheckClassID", "ACheckItemID"}},
    {"T0102051", {"ACheckID", "ACheckCode", "ACheckName", "SysTag"}},
    {"T0102052", {"ACheckID", "FieldName", "RowID", "NumID", "FieldDesc", "FieldType", "Fieldlength", "FieldIndex"}},
    {"T0102053", {"DacvLevel", "ACheckID", "DacvClassCode", "DacvFullName", "DacvLevelCode", "PDacvLevelCode"}},
    {"T0102055", {"DacvID", "ACheckID", "DacvCode", "DacvName", "DacvLevel", "DacvDC", "DacvSField1", "DacvBField3"}},
    {"T0102056", {"DacvID", "DacvSField6", "DacvBField6"}},
    {"T0102057", {"DacvID", "DacvSField11", "DacvDField9"}},
    {"T0102058", {"ID", "ItemType", "ItemTypeDesc", "PItemType"}},
    // GL book query frames: the multi-column ledger layouts.
    {"T0200091", {"CoteDetailedID", "CoteDetailed", "AcctID", "LevelCode", "SumAccountCaption", "SumAccount", "SumDesc",
                  "AccountingCaption", "AccountingLimit"}},
    {"T0200092", {"CoteDetailedID", "ColNo", "AcctID", "AcctCode", "ColName", "ColDC"}},
    // Statement templates: templates, items, account and subtotal formula rows.
    {"T0200096", {"TempID", "TempType", "TempDesc", "TempValueCount", "TempValueCaption", "TempCoteCaption"}},
    {"T0200097", {"TempID", "ItemID", "ItemLevelCode", "PItemLevelCode", "ItemLevels", "IsNode", "CoteNum", "LineNum",
                  "TextTitle", "Subtotal", "DummyTitle", "Const", "ConstType", "ItemValueDesc"}},
    {"T0200098", {"AcctID", "ItemAcctCode", "ColNum", "IDNum", "SumType", "AcctValueType"}},
    {"T0200099", {"TempID", "ItemID", "ColNum", "RowID", "IDNum", "SumType", "SumItemID"}},
    // and their constant rows.
    {"T0200095", {"TempID", "ItemID", "ConstType", "YearNo", "PeriodID", "ColNum", "ConstValue"}},
    {"T0210010", {"NumCa", "InDebit", "OutDebitOrCredit"}},
    {"T0210100", {"DocEntry", "PeriodID", "DocStatus", "DueTag", "DocType", "DueDate"}},
    {"T0210110", {"DocEntry", "AcctID", "CurrCode", "AcctTotal", "ItTotalFC"}},
    {"T0210111", {"DocEntry", "DocIt", "DacvID", "ExcursusDacvID"}},
    {"T0210120", {"DocEntry", "DocIt", "ItAcctID", "DefRef1", "DefRef8", "TaxID", "BaseAmount"}},
    {"T0210200", {"DocEntry", "DocType"}},
    {"T0210220", {"DocEntry", "DocIt", "ItAcctID"}},
    {"T0211006", {"DacvID", "DacvLevel", "CurrCode", "InitValue", "InitValueFC"}},
    {"T0211007", {"PeriodID", "AcctID", "DataType", "CurrCode", "InitBalanceQty", "BalanceFC"}},
    {"T0211008", {"PeriodID", "AcctID", "DataType", "CurrCode", "Project", "DefRef8", "InitBalanceQty", "BalanceFC"}},
    // Automatic transfers: definitions, lines and formula terms.
    {"T0211010", {"DocNum", "DocDesc", "NumCa", "LastDate", "SelectTag"}},
    {"T0211011", {"DocNum", "DocIt", "RowID", "AcctID", "DefRef8", "ItemDesc", "DC", "ValueDesc", "Coefficient", "AcctValue"}},
    {"T0211012", {"DocNum", "DocIt", "IDNum", "SumType", "AcctValueType", "AcctID", "DefRef8", "Coefficient"}},
    // GL period end: the check-item openings of the start period.
    {"T0211018", {"InitID", "PeriodID", "AcctID", "DataType", "CurrCode", "Project", "DefRef8", "InitDC", "InitBalance", "BalanceFC"}},
    // The opening balances: the version of the start period's stored rows.
    {"T0211019", {"DefID", "Version", "Changed", "StartPeriodID"}},
    // The chart's tree: the version the ledger books keep their map by.
    {"T0102019", {"DefID", "Version"}},
    // Period-end vouchers: the carry-forward set-up.
    {"T0211009", {"AcctID", "DugAcctID"}},
    // The cheque books and their cheques and unused ranges.
    {"T0211810", {"CheckGroupID", "AcctID", "CurrCode", "CheckType", "FormatNum", "BeginNum", "EndNum", "Num", "NFormatNum",
                  "UseCount", "WipeOutCount", "BlankOutCount", "PrintTemplateID"}},
    {"T0211800", {"CheckID", "CheckGroupID", "DocNum", "BNum", "ENum", "DocStatus", "CheckStatus", "Printed", "LimitMoney",
                  "CheckMoney", "MakerID", "RatifierID"}},
    // The voucher deletion clean-up's records and journals, the cashiers.
    {"T0210191", {"RecordID", "DocEntry", "DocIt"}},
    {"T0210192", {"RecordID", "DocEntry", "DocIt"}},
    {"T0211100", {"CashierID", "Frozen"}},
    {"T0211200", {"JournalID", "ItAcctID", "ItCur", "DocDate", "DateIndex", "ItYear", "PeriodID", "PeriodNo", "NumCa", "DocNum", "DocEntry", "DocIt", "HandWrtten", "ModifiyDate"}},
    {"T0211300", {"JournalID", "ItYear", "PeriodID", "PeriodNo", "NumCa", "DocNum", "DocEntry", "DocIt"}},
    {"T0211400", {"JournalID", "ItAcctID", "ItCur", "DocDate", "DateIndex", "ItDebitFC", "ItDebit", "ItYear", "PeriodID", "PeriodNo", "NumCa",
                  "DocNum", "DocEntry", "DocIt", "CurrValueFC5", "CollateTag", "InitTag"}},
    {"T0211500", {"JournalID", "ItAcctID", "ItCur", "DocDate", "DateIndex", "ItDebitFC", "ItDebit", "ItYear", "PeriodID", "PeriodNo", "NumCa",
                  "DocNum", "DocEntry", "DocIt", "CurrValueFC5", "CollateTag", "InitTag"}},
    // Bank reconciliation: collation groups, stored ledger collation rows.
    {"T0211600", {"CollateID", "CollateDate", "AcctID", "CurrCode", "CollateDebitFC", "CollateCreditFC", "MakerID"}},
    {"T0211700", {"CBalanceID", "PeriodID", "AcctID", "CurrCode", "ItemCode", "CashierValue", "GLValue"}},
    // Cash count sheets, their lines, the denominations and bundle sizes.
    {"T0211900", {"CheckID", "CheckDate", "CheckAcctID", "DocCur", "DocValue", "MakerID"}},
    {"T0211910", {"CheckID", "CashParCode", "CurrCode", "PackQty1", "PackQty9", "CheckValue"}},
    {"T0211920", {"CashParCode", "CurrCode", "CashParDesc", "CashParValue", "ParOrder"}},
    {"T0211930", {"PackOrder", "CashPackDesc", "CashPackValue"}},
    // Finance bills: headers with the money account, lines, fee rows;
    // the purchase order headers the payments write their account into.
    {"T0220200", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID"}},
    {"T0220220", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "BaseType", "BaseCur", "ItDocTotal", "DiscSumFC", "BaseGain"}},
    {"T0220230", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0220300", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID"}},
    {"T0220320", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "BaseType", "BaseCur", "ItDocTotal", "DiscSumFC", "BaseGain"}},
    {"T0220330", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0220440", {"DocEntry", "DocIt", "ItStatus"}},
    {"T0220400", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID"}},
    {"T0220420", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "ItTotalFC"}},
    {"T0220500", {"DocEntry", "ObjType", "DocNum", "DocTotal", "DocAcctID", "CreatePost", "LoanNoteEntry", "JrnlID"}},
    {"T0220520", {"DocEntry", "DocIt", "ItTotal", "DocAcctID", "BaseEntry", "DiscSumFC", "TrnsObjType"}},
    {"T0220530", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0220600", {"DocEntry", "ObjType", "DocNum", "DocTotal", "DocAcctID", "BankAcctID", "BankAcctName", "JrnlID"}},
    {"T0220620", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "ItTotalFC"}},
    {"T0220700", {"DocEntry", "ObjType", "DocNum", "DocTotal", "DocAcctID", "BankAcctID", "BankAcctName", "JrnlID"}},
    {"T0220800", {"DocEntry", "ObjType", "DocNum", "DocTotal", "DocAcctID", "BankAcctID", "BankAcctName", "JrnlID"}},
    {"T0220900", {"DocEntry", "ObjType", "DocNum", "DocAcctID", "JrnlID", "ReTag"}},
    {"T0220920", {"DocEntry", "DocIt", "ItAcctID", "BaseType", "BaseCur", "ItDocTotal", "ItDebit", "ItCredit"}},
    {"T0230200", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID",
                  "SettleTag"}},
    {"T0230220", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "BaseType", "BaseCur", "ItDocTotal", "DiscSumFC", "BaseGain",
                  "ItCase", "ItBalance", "ItBalanceFC"}},
    {"T0230230", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0230300", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID"}},
    {"T0230320", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "BaseType", "BaseCur", "ItDocTotal", "DiscSumFC", "BaseGain"}},
    {"T0230330", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0230400", {"DocEntry", "ObjType", "DocNum", "DocCur", "DocRate", "DocTotal", "DocTotalFC", "DocAcctID", "JrnlID"}},
    {"T0230420", {"DocEntry", "DocIt", "ItAcctID", "ItTotal", "ItTotalFC"}},
    {"T0230440", {"DocEntry", "DocIt", "ItStatus"}},
    {"T0230500", {"DocEntry", "ObjType", "DocNum", "DocTotal", "DocAcctID", "CreatePost", "LoanNoteEntry", "JrnlID"}},
    {"T0230520", {"DocEntry", "DocIt", "ItTotal", "DocAcctID", "BaseEntry", "DiscSumFC", "TrnsObjType"}},
    {"T0230530", {"DocEntry", "LineNum", "ExpnsID", "LineTotal", "TaxID", "TaxSum"}},
    {"T0230900", {"DocEntry", "ObjType", "DocNum", "DocAcctID", "JrnlID", "ReTag"}},
    {"T0230920", {"DocEntry", "DocIt", "ItAcctID", "BaseType", "BaseCur", "ItDocTotal", "ItDebit", "ItCredit"}},
    {"T0330100", {"DocEntry", "ObjType", "DocNum", "SupplierID", "DocAcctID", "JrnlID", "DocType", "BuyerID", "POCode"}},
    {"T0330120", {"RowID", "DocEntry", "DocIt", "PartID", "PurUM", "Qty", "OpenQty", "InvoiceQty", "ReceiveQty", "Weight1"}},
    {"T0330130", {"DocEntry", "LineNum", "LineTotal", "LineTotalFC", "DistrbMthd", "SuppTag", "PaidFC"}},
    {"T0100050", {"BankGroupID", "BankGroupName"}},
    {"T0211110", {"PurseBearerID", "AccountantCertificate", "BeginDate", "PurseBearerRemark", "Frozen", "EndDate"}},
    // --- production (i109): the master production schedule and the bills of materials.
    {"T0710100", {"DocEntry", "ObjType", "DocNum", "DocType", "DocDate", "DocStatus"}},
    {"T0710120", {"RowID", "DocEntry", "DocIt", "PartID", "PackQty", "Qty", "BaseType", "BaseEntry", "BaseIt", "DemPack",
                  "DemQty", "WorkPack", "WorkQty", "CompPack", "CompQty", "CustomerID"}},
    {"T0720100", {"ProductID", "MakeBQty"}},
    {"T0720120", {"RowID", "ProductID", "PartID", "Qty"}},
    // --- stock period end (i122): a period's opening stock.
    {"T0101057", {"PeriodID", "PartID", "FTCode", "WHCode", "InitPackQty", "InitQty", "InitTotal"}},
    // --- cost carry-forward (i123): the default production-cost account.
    {"T0102021", {"DefID", "MBaseCost"}},
};

// Follows the chain from a catalogue row to its effect: the tables exist, the stored stamp fits
// the content, a chosen provider has the expected query and update rule, and that query works on a
// fresh account set.
TEST(Templates, SystemDatabaseHoldsItsTablesAndTheProviders)
{
    auto db = OpenTemplate(SystemTemplateName);
    // This list must name each table of the system template. Some names also occur in the
    // account-set list with quite different columns: T0000030 holds DataProvider and
    // ToDataProvider here but ObjType and NumCa there, and T0102010 likewise differs. The two
    // lists describe separate databases, so an entry must not be copied from one to the other on
    // the strength of its name.
    ExpectTables(*db, {
        {"T0000140", {"DBCode", "DBName", "DBDesc", "ServerName", "NaativeClient", "DBType", "SysLogin", "DBUser",
                      "DBPassword", "Valid", "CreateData", "Creater", "DBVer"}},
        {"T0000120", {"SysTag", "SqlTag", "GroupTag1", "StoredProc", "StoredProcName", "SqlSelect", "InitTag", "DocTag", "EventNo",
                      "RightTypes", "RightRead", "ReadTables", "BillRole", "WriteTables"}},
        {"T0000121", {"SysTag", "SqlTag", "TableName", "UpdateMode", "UpdateFieldList", "KeyFieldList"}},
        {"T0000030", {"DataProvider", "ToDataProvider"}},
        {"T0000110", {"MCode", "MDesc", "SearchOne", "SearchTwo", "DllFile", "ClassName", "UICommand", "ObjType", "DType",
                      "PackNo", "CommandData", "InnerUse", "ParaStr", "FaceControl"}},
        {"T0000115", {"FaceControl", "MCode"}},
        {"T0000116", {"PMCode", "MCode", "ObjType", "CommandData"}},
        {"T0000111", {"NodeID", "ParentID", "UserID", "NodeDesc", "MCode", "Sort", "UICommand", "CommandData", "ParaStr",
                      "ObjType", "DType", "PackNo", "InnerUse"}},
        {"T0000112", {"ModuleNo", "ProviderName", "SourceProvider", "ObjType", "TitleCaption", "TitleEx", "DefWhere",
                      "FixWhere", "OrderBY", "InnerOrderBY", "FindDataObject"}},
        {"T0000193", {"TableName", "InitTag", "BaseTag", "InitWhere", "BaseWhere", "ObjType", "DBVer", "CreateDate", "UpdateDate"}},
        {"T0000194", {"DataID"}},
        {"T0000195", {"DataID", "TableName", "BackupData"}},
        {"T0000196", {"ObjName", "ObjType", "ObjComm", "Remark", "CDate", "MDate"}},
        {"T0102010", {"AcctTempCode", "AcctTempDesc", "AcctXMLData", "AcctTypeXMLData", "ReportXMLData", "T0200096",
                      "T0200097", "T0200098", "T0200099", "T0102053", "T0102055"}},
        {"T0000198", {"ObjVer", "ObjComm", "UpDate"}},
        {"SysTemplateStamp", {"Stamp"}},
    });
    // The template has to be delivered with this table empty. COUNT(*) returns a row even for an
    // empty table, so the value can be read without first testing for one.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000140")).ToInt(), 0);
    // The stamp is the content's, as a refresh computes it.
    EXPECT_EQ(SystemData::StoredStamp(*db), SystemData::ContentStamp(*db));

    // Reads the one provider row that the rest of the test builds on. The columns are read by
    // position below, so the order in this SELECT matters: 0 is StoredProc, 1 is SqlSelect and 2
    // is GroupTag1.
    auto provider = db->Query(QStringLiteral("SELECT StoredProc, SqlSelect, GroupTag1 FROM T0000120 "
                                             "WHERE SysTag = 'QX' AND SqlTag = 'DBVersion'"));
    // ASSERT and not EXPECT, because the values below can be read only when the query is on a row.
    // Without the provider the test ends here.
    ASSERT_TRUE(provider.Next());
    EXPECT_EQ(provider.Value(0).ToInt(), 0);
    // The column has to be NULL in the database, which is a different state from holding a text or
    // a number; IsNull asks for that state directly.
    EXPECT_TRUE(provider.Value(2).IsNull());
    // The query text is kept as a string because it is used at the end of the test on another
    // connection, the one to the account set.
    const QString select = provider.Value(1).ToString();

    // Sorting by ID gives the rows a fixed order, so that if there were several, the same one
    // would be compared on each run. ID is a column the table list above does not mention, which
    // its partial column lists allow.
    auto update = db->Query(QStringLiteral("SELECT TableName, UpdateMode, KeyFieldList FROM T0000121 "
                                           "WHERE SysTag = 'QX' AND SqlTag = 'DBVersion' ORDER BY ID"));
    // Together with the failing Next after the value checks, this states that the provider has
    // exactly one update row: the first step must find a row and the second must not.
    ASSERT_TRUE(update.Next());
    EXPECT_EQ(update.Value(0).ToString(), QStringLiteral("T0000000"));
    EXPECT_EQ(update.Value(1).ToInt(), 2);
    // The key field list names ID, the column that AccountSetHoldsTheLoginTablesAndItsInitialRows
    // finds set to 1 in the single row of T0000000.
    EXPECT_EQ(update.Value(2).ToString(), QStringLiteral("ID"));
    EXPECT_FALSE(update.Next());

    // Every provider that writes has its rights; the rights providers name
    // the group list's object type.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000120 P WHERE P.RightRead IS NULL AND EXISTS "
                                            "(SELECT 1 FROM T0000121 U WHERE U.SysTag = P.SysTag AND U.SqlTag = P.SqlTag)"))
                  .ToInt(),
              0);
    // A single provider stands as the sample for the rights rule. The count above only proves that
    // RightRead is filled for providers with update rows, while this row pins the actual contents
    // of both columns.
    auto rights = db->Query(QStringLiteral("SELECT RightTypes, RightRead FROM T0000120 WHERE SysTag = 'QX' AND SqlTag = 'SysUserGroupRight'"));
    ASSERT_TRUE(rights.Next());
    // RightTypes is compared as text, not as a number, so the stored value must be exactly these
    // four characters, without padding or a second entry.
    EXPECT_EQ(rights.Value(0).ToString(), QStringLiteral("1002"));
    EXPECT_EQ(rights.Value(1).ToString(), QStringLiteral("guarded"));

    // The provider's SQL reads the version row of a new account set.
    auto accountSet = OpenTemplate(AccountSetTemplateName);
    // Runs the text taken from the system template on the account-set template. This catches a
    // provider whose SQL is stored as expected but names a table or column the account set does
    // not have, which neither template would show alone.
    auto version = accountSet->Query(select);
    ASSERT_TRUE(version.Next());
    // The value is fetched by column name because the column order belongs to the stored query and
    // not to this test. The same version text is also expected in
    // AccountSetHoldsTheLoginTablesAndItsInitialRows and in ExpectAccountSetBuilds, so a change of
    // version has to be made in all three places.
    EXPECT_EQ(version.Value(u"DBVer").ToString(), QStringLiteral("1110178"));
}

// Covers a third template file and its link to the system database: the table TDataObject is here,
// while the provider that reads it is a row over there.
TEST(Templates, EnvironmentDatabaseHoldsTheDataObjectAndPrintTemplateCataloguesAndTheGridLayouts)
{
    // The file name is written out, unlike the other two templates, which have constants. It must
    // agree with the name the build gives the file in the template folder.
    auto db = OpenTemplate("verize_CH.db");
    // Column names are matched with their case, and the tables differ in it: TViewObject and
    // TViewObjectCol have ObjNO, TViewShow has ObjNo. Making the spelling uniform here would make
    // the test fail.
    ExpectTables(*db, {{"TDataObject", {"DataObject", "ShowNo", "ColumnName", "Index", "DataType", "Caption", "Width",
                                        "IsVisible", "SumTag", "SumCase", "BasTag", "KeyTag", "InnerTag", "LeftFixTag",
                                        "FindTag", "DefWhereTag", "RowCtrl", "DefFindTag", "Format", "SumNullTo",
                                        "SumNullToDesc"}},
                       {"TPrintTemplates", {"TemplatesID", "ObjType", "IndexNo", "TemplatesName"}},
                       {"TViewObject", {"ObjNO", "FormName", "BandHeaders", "Footer", "AutoWidth"}},
                       {"TViewObjectCol", {"ObjNO", "ShowNo", "ColumnName", "Index", "Caption", "Width", "IsVisible",
                                           "DataType", "Format", "SumTag", "InnerTag", "LeftFixTag", "FindTag",
                                           "KeyTag", "BasTag", "SumCase"}},
                       {"TViewShow", {"ObjNo", "ShowNo", "ShowDesc"}}});
    auto system = OpenTemplate(SystemTemplateName);
    // Compares the stored query text character by character, so even a change of spacing or case
    // in the catalogue shows up. The query is not run here; that its table exists in the
    // environment database follows from the list above.
    EXPECT_EQ(system->QueryValue(QStringLiteral("SELECT SqlSelect FROM T0000120 WHERE SysTag = 'ENV' AND SqlTag = 'EnvDataObject'"))
                  .ToString(),
              QStringLiteral("SELECT * FROM TDataObject"));
}

// Compares two descriptions of one schema: the creation scripts stored as rows in the system
// database, and the tables and indexes actually present in the account-set template. A script
// without its object fails just as an object without its script does.
TEST(Templates, SystemDatabaseHoldsTheAccountSetScripts)
{
    auto system = OpenTemplate(SystemTemplateName);
    auto accountSet = OpenTemplate(AccountSetTemplateName);
    // Names from the stored scripts go into these two lists, and names from the real schema into
    // expectedTables and expectedIndexes further down. All of them are put into upper case first,
    // so a difference in case alone is no failure.
    QStringList tables;
    QStringList indexes;
    // The sorting is part of the check for tables: their list is compared in the order of this
    // query, without being sorted again. Removing ORDER BY would leave the comparison to the order
    // in which the rows happen to be stored.
    auto rows = system->Query(QStringLiteral("SELECT ObjType, ObjName, ObjComm FROM T0000196 ORDER BY ObjName"));
    while (rows.Next()) {
        const QString type = rows.Value(0).ToString();
        const QString name = rows.Value(1).ToString();
        const QString text = rows.Value(2).ToString();
        ASSERT_TRUE(type == u"T" || type == u"I") << type.toStdString();
        // A table script must start with CREATE TABLE and its own name. For an index only CREATE
        // is required at the start, because SQL allows words between it and the name, as in CREATE
        // UNIQUE INDEX; the separate test for the name covers the rest.
        const QString lead = type == u"T" ? QStringLiteral("CREATE TABLE ") + name : QStringLiteral("CREATE");
        EXPECT_TRUE(text.startsWith(lead) && text.contains(name))
            << text.toStdString();
        (type == u"T" ? tables : indexes).append(name.toUpper());
    }
    // One row per table and per index of the account-set template.
    QStringList expectedTables;
    QStringList expectedIndexes;
    // The second half of the comparison reads the real schema. Indexes are asked for table by
    // table, so expectedIndexes starts out grouped by table and needs sorting before it can be
    // compared.
    for (const QString& table : accountSet->Tables()) {
        expectedTables.append(table.toUpper());
        for (const sql::IndexInfo& index : accountSet->Indexes(table)) {
            // Leaves out the indexes that SQLite makes by itself for primary keys and UNIQUE
            // constraints, whose names begin with sqlite_. They come into being with CREATE TABLE
            // and so have no script of their own; counting them would demand rows that cannot
            // exist.
            if (!index.primaryKey && !index.name.startsWith(u"sqlite_"))
                expectedIndexes.append(index.name.toUpper());
        }
    }
    expectedTables.sort();
    expectedIndexes.sort();
    // Only the index names read from the scripts are sorted here. The table names rely on ORDER BY
    // ObjName giving the same sequence as sorting the upper-case names, so a table name that the
    // database and QStringList::sort rank differently would fail the comparison even with equal
    // contents.
    indexes.sort();
    // Comparing whole lists also counts the entries: two script rows for one table fail, although
    // each name taken singly would be found on the other side.
    EXPECT_EQ(tables, expectedTables);
    EXPECT_EQ(indexes, expectedIndexes);
}

// After the schema this test looks at the rows a new account set must already contain: its
// version, the reserved user, the base currency and the lock row. They are read straight from the
// template, without any code that would fill in missing values.
TEST(Templates, AccountSetHoldsTheLoginTablesAndItsInitialRows)
{
    auto db = OpenTemplate(AccountSetTemplateName);
    ExpectTables(*db, kAccountSetTables);
    // Names its two columns explicitly, so the positions 0 and 1 below stay right if the table is
    // given more columns.
    auto row = db->Query(QStringLiteral("SELECT ID, DBVer FROM T0000000"));
    ASSERT_TRUE(row.Next());
    EXPECT_EQ(row.Value(0).ToInt(), 1);
    EXPECT_EQ(row.Value(1).ToString(), QStringLiteral("1110178"));
    // A second version row would make it unclear which version counts, so the table must hold this
    // row and no other. The query has no WHERE, so that an additional row with another ID is found
    // as well.
    EXPECT_FALSE(row.Next());

    // The reserved super user, without a password.
    auto user = db->Query(QStringLiteral("SELECT UserID, Password FROM T0010010 WHERE UserName = 'Administrator'"));
    ASSERT_TRUE(user.Next());
    // The id is fixed text and not made afresh for each build, so the test can name it in full. It
    // is also a sample of the 36-character form that UserIdColumnsHoldAWholeUserId demands room
    // for: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(user.Value(0).ToString(), QStringLiteral("cc2f56e1-f4fd-4389-95b5-b9268d4286b2"));
    EXPECT_TRUE(user.Value(1).IsNull());

    // The options' base currency has its currency row, as log-in reads them.
    auto currency = db->Query(QStringLiteral("SELECT C.CurrCode, C.DeciDigit, C.FixPrcnt FROM T0100000 O "
                                             "INNER JOIN T0100035 C ON C.CurrCode = O.SysCur WHERE O.DefID = 1"));
    // The inner join returns nothing if the options row with DefID 1 is missing or if its SysCur
    // has no partner in T0100035. This one assertion therefore covers the link between the two
    // tables as well as both rows.
    ASSERT_TRUE(currency.Next());
    EXPECT_EQ(currency.Value(0).ToString(), QStringLiteral("RMB"));
    EXPECT_EQ(currency.Value(1).ToInt(), 2);
    // An exact comparison of floating-point numbers is sound here, because 1.0 has an exact binary
    // form. A value such as 0.1 would call for a tolerance instead.
    EXPECT_EQ(currency.Value(2).ToDouble(), 1.0);

    // The voucher lock row: its no-op update touches exactly one row.
    db->BeginTrans();
    // The lock is taken between BeginTrans and RollbackTrans, as it is meant for use within a
    // transaction. Take gets the connection and the name of the lock; this test adds no
    // expectation of its own on the outcome.
    LockRows::Take(*db, LockRows::Voucher);
    // The connection is open on the build's own file and not on a copy. Rolling back ends the
    // transaction without storing anything, so the template keeps its contents for the other
    // tests.
    db->RollbackTrans();
}

// A bill's sign-off columns hold the user's id as T0010010 keeps it (a
// GUID, 36 characters and more): no narrower text column of those names,
// or saving a bill refuses the user's own id.
TEST(Templates, UserIdColumnsHoldAWholeUserId)
{
    // Takes the limit from the user table itself rather than from a constant. If UserID is widened
    // one day, the columns that refer to it are measured against the new size without a change to
    // this test.
    auto db = OpenTemplate(AccountSetTemplateName);
    // Zero stands for a column that was not found. If T0010010 had no UserID, the assertion below
    // would fail on 0 >= 36, instead of the loop passing each column against a limit of zero.
    int userIdSize = 0;
    for (const sql::ColumnInfo& c : db->Columns(QStringLiteral("T0010010")))
        if (c.name == u"UserID")
            userIdSize = c.size;
    // The floor of 36 is the length of a GUID written with hyphens and without braces. It must
    // hold before the loop runs, for a limit that is itself too small would let columns pass that
    // are too narrow.
    ASSERT_GE(userIdSize, 36);
    // Columns are picked by exact name, not by following references between tables. A new column
    // that holds a user's id under another name is not examined until that name is added here.
    const QStringList userColumns{QStringLiteral("MakerID"), QStringLiteral("ModifierID"), QStringLiteral("RatifierID"),
                                  QStringLiteral("CheckerID"), QStringLiteral("CashierID"), QStringLiteral("UserID")};
    // Reads the table names from SQLite's own catalogue, so this test works on the SQLite template
    // only. With ORDER BY the failures appear in the same order on each run.
    auto tables = db->Query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    int checked = 0;
    while (tables.Next()) {
        const QString table = tables.Value(0).ToString();
        for (const sql::ColumnInfo& c : db->Columns(table)) {
            // Skips columns with other names, and also those with a listed name whose type is not
            // text. A numeric id that happens to share such a name has no width in characters to
            // compare.
            if (!userColumns.contains(c.name) || (c.type != platform::FieldType::WideString && c.type != platform::FieldType::String))
                continue;
            // Counts after the filter, so that only columns really compared are included in the
            // figure checked at the end.
            ++checked;
            // The limit is the full width of UserID, not the 36 of the assertion above. If UserID
            // were 40 wide, a MakerID of 36 would fail although a plain GUID fits. The message
            // gives the table, the column and the declared type, which is what is needed to find
            // the definition.
            EXPECT_GE(c.size, userIdSize) << table.toStdString() << "." << c.name.toStdString() << " "
                                          << c.declaredType.toStdString();
        }
    }
    // Guards against a loop that passes because it compared nothing, for instance after a renaming
    // of the columns or a change in how their types are reported. At least four columns must have
    // been examined.
    EXPECT_GT(checked, 3);
}

// Shows that text comparison in the template's columns ignores case and trailing spaces, a
// behaviour that plain SQLite text columns do not have. It has to come with the table definitions
// or the connection, as the query itself asks for nothing special.
TEST(Templates, TextColumnsCompareLikeTheGateway)
{
    // Declared before the connection, so that it is destroyed after it. In the reverse order the
    // folder would be removed while the database file in it was still open.
    QTemporaryDir dir;
    auto db = OpenCopy(dir, AccountSetTemplateName);
    // Sets only the two columns the test needs, so the others must accept their default or NULL.
    // The row is added to those the template already holds, and since the copy is thrown away
    // there is no need to remove it.
    db->Execute(QStringLiteral("INSERT INTO T0010010 (UserID, UserName) VALUES ('u1', 'Admin')"));
    // The stored name is Admin and the one searched for is ADMIN with two spaces after it, so a
    // single query tests both rules at once. The existing user Administrator is not a match, as
    // only trailing spaces are ignored and not missing letters; the result must be the new id u1.
    EXPECT_EQ(db->QueryValue(QStringLiteral("SELECT UserID FROM T0010010 WHERE UserName = 'ADMIN  '")).ToString(),
              QStringLiteral("u1"));
}

// The account-set statements build the same tables on a fresh database.
void ExpectAccountSetBuilds(sql::Connection& connection)
{
    // The statements come without a choice of backend, although the helper is called with a SQLite
    // and with a PostgreSQL connection. What differs between the two has to be dealt with when
    // RunStatements executes them.
    const QStringList statements = AccountSetStatements();
    // An empty list would run without error and then produce a long report of missing tables.
    // Stopping here names the real cause. A failed ASSERT returns from this helper only, so the
    // calling test goes on to its next line, which lets the PostgreSQL test still drop its
    // database.
    ASSERT_FALSE(statements.isEmpty());
    RunStatements(connection, statements);
    // Uses the same list as the test of the finished template. If the template passes and this
    // fails, or the other way round, the statements and the built file no longer agree.
    ExpectTables(connection, kAccountSetTables);
    // Shows that the statements also insert the initial rows and do not stop at creating tables.
    // One value stands for them all here; the other rows are examined on the template only.
    EXPECT_EQ(connection.QueryValue(QStringLiteral("SELECT DBVer FROM T0000000 WHERE ID = 1")).ToString(),
              QStringLiteral("1110178"));
}

// Builds the account set from nothing instead of copying the template, so that the statements
// themselves are put to the test. It needs no server and no setting, unlike its PostgreSQL
// counterpart.
TEST(Templates, AccountSetStatementsBuildOnSqlite)
{
    QTemporaryDir dir;
    sql::ConnectionDescriptor descriptor;
    // The folder is new, so no such file exists yet and the statements start on an empty database.
    // Running them on one that already had these tables would be a different test.
    descriptor.database = dir.filePath(QStringLiteral("set.db"));
    auto db = sql::Connection::Open(descriptor);
    ExpectAccountSetBuilds(*db);
}

// Belongs to the suite Pg rather than Templates, which lets a test filter pick or leave out the
// cases that need a server. It follows the order drop, create, build, drop, with an administrative
// connection kept open throughout.
TEST(Pg, AccountSetStatementsBuildOnPostgreSql)
{
    // Holds a complete connection description as text, which is parsed twice below: once for the
    // administrative connection and once, with another database name, for the new database.
    const QString cluster = qEnvironmentVariable("TALLY_TEST_PG");
    // An unset variable and one set to an empty text are treated alike. GTEST_SKIP leaves the test
    // at once and reports it as skipped, not as passed, so a run without a server remains visible.
    if (cluster.isEmpty())
        GTEST_SKIP() << "PostgreSQL case skipped: TALLY_TEST_PG is not set (scripts/test sets it)";
    // The process id keeps test processes that run at the same time on one machine from using each
    // other's database. Process 4711, for example, gets tally_sysdata_4711. The name has only
    // lower-case letters, digits and underscores, so PostgreSQL leaves it unchanged although the
    // statements below do not quote it.
    const QString name = QStringLiteral("tally_sysdata_%1").arg(QCoreApplication::applicationPid());
    // Connects to the database named in the setting and not to the new one, since PostgreSQL
    // cannot drop the database a session is connected to.
    auto admin = sql::Connection::Open(sql::ConnectionDescriptor::Parse(cluster));
    // Process ids are used again, so an interrupted earlier run may have left a database of this
    // name behind. IF EXISTS makes the usual case, where there is none, pass without error, and
    // FORCE ends sessions that are still connected to it.
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
    // PostgreSQL accepts an encoding or locale that differs from the server's default only when
    // the copy is made from template0. Fixing both makes the result independent of how the server
    // was set up. The statement is executed outside a transaction, because CREATE DATABASE is
    // refused within one.
    admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8'").arg(name));
    {
        sql::ConnectionDescriptor descriptor = sql::ConnectionDescriptor::Parse(cluster);
        // Keeps the server and log-in details of the setting and replaces only the database, so
        // the account set is built in the new database and never in the one the setting names.
        descriptor.database = name;
        auto db = sql::Connection::Open(descriptor);
        ExpectAccountSetBuilds(*db);
    }
    // Runs after the inner block has closed its connection to the database, so the test itself
    // does not hold it open. The expectations in the helper do not end this test when they fail,
    // so the database is removed after a failed comparison too.
    admin->Execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

} // namespace
