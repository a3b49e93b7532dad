// The system data the document posting reads and writes, through the
// server's own providers on a logged-in session, on both backends: every
// provider of the engine opens on a fresh account set with the columns the
// engine and the sales rules read, a voucher with its lines and detail rows
// is stored through the voucher providers and an approved invoice takes its
// posting write-backs, the back-link batch reaches the posting records, and
// a voucher is written only by a session with a level on the voucher or on
// a document type that posts.

#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "ledger/rules/LockRows.h"
#include "server/routines/tests/RoutinesFixture.h"
#include "testing/ProviderReads.h"

using namespace tallytest;
using platform::ClientDataSet;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// Works from the client's side of the server and checks the result beneath it. Tests that need
// data seed it with plain SQL, then a connection opens provider sets, applies changes to them or
// calls remote methods by name. Written rows are then counted straight in the tables with Stock,
// so a provider is not judged by its own reading. The connection carries the state that matters:
// its login decides the rights, its transaction holds the lock row and back-links together, and
// its last error is what LastError reads.
class PostingSources : public RoutinesFixture {
protected:
    // Ask this on the same connection as the call it explains. Empty text counts as success in the
    // batch test; after ApplyUpdates it only fills in the failure message.
    static QString LastError(ServerConnection& c) { return c.Call(QStringLiteral("GetLastErrorInfo")).ToString(); }
};

// The engine opens each provider once with "WHERE 1=-1" (the voucher
// layouts) or whole; each gives the columns the posting reads or writes.
TEST_P(PostingSources, EveryProviderOfTheEngineOpensWithTheColumnsItReads)
{
    auto c = Session();
    // One row per provider, with the columns that must be present as one comma-separated string.
    // When the engine starts to read another column, add its name here.
    const struct {
        const char* provider;
        const char* columns;
    } cases[] = {
        {"QX_FINDocVoucherPost",
         "DocEntry, DocNum, DocIndex, HandWrtten, Printed, AutoTag, AccesCount, ApproveTag, CheckTag, DueTag, Reverse, "
         "AdjustmentTran, FixedExRate, ObjType, PeriodID, DocDate, DocType, NumCa, TaxDate, DueDate, BaseType, BaseEntry, "
         "BaseRef, DocCur, DocRate, JrnlMemo, DocDebit, DocCredit, UserDocID, DocStatus, StatusDesc, Maker, MakerID, "
         "MakeDate, Handler"},
        {"QX_FINDocVoucherItPost",
         "DocEntry, DocIt, ItNum, ItGroupIndex, ItAcctID, ItExplanation, ItExExplanation, PostDate, DueDate, TaxDate, "
         "ItStatus, AdjustRate, CarryForward, RefEntry, RefObjType, ItCur, ExchRate, Project, Ref1, PayMethod, PayNum, "
         "PayDate, PayID, UMCode, Qty, Price, SupplierID, POCode, CustomerID, OGCode, SOCode, DeptID, EmpID, FTCode, "
         "WHCode, PartID, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, DefRef7, DefRef8, ItDesc, ItDebit, "
         "ItCredit, ItTotalFC, ItDebitFC, ItCreditFC, TaxID, BaseAmount, OffsettingAcctID, OffsettingDocIt, "
         "OffsettingItDesc, PeriodID, LevelCode"},
        {"QX_FINDocVoucherDetailPost", "DocEntry, DocIt, AcctID, CurrCode, RowID, DacvID, ItTotal, ItTotalFC"},
        {"QX_BMListObjType", "ObjType, AcctNumCa"},
        {"QX_BMListAccounting",
         "AcctID, AcctCode, AcctName, FullName, IsNode, CurrCode, FixPrcnt, DeciDigit, IsBank, QtyEnter, ACItemFormat"},
        {"QX_DMTax", "TaxID, TaxAcctID, TaxDesc"},
        {"QX_BMListExpns", "ExpnsID, ExpnsName, Revenue, Expenses"},
        {"QX_BMListPartAcctConfig", "PartAcctID, Revenue, Expenses, Stock, Instalment, Consign"},
        {"QX_DMWH", "FTCode, WHCode, WHName, CoCase"},
        {"QX_BMListMCa", "MCa, MCaDesc, PartAcctID"},
        {"QX_BMListMaterielClass", "MCCode, MCName, PartAcctID"},
        {"QX_BMListGLAccountingConfigure", "RoundingAccount, SalCashDiscount, PurCashDiscount, SalAdvance, PurAdvance"},
        {"QX_DMCurrency", "CurrCode, DeciDigit, FixPrcnt"},
        {"QX_BMListCurrency", "CurrCode, CurrName, DeciDigit"},
        {"QX_BMListUM", "UMCode, UMName"},
        {"QX_BMListWHMateriels", "InvPartID, InvFTCode, InvWHCode, InvCurr"},
        {"QX_BMListFTMateriels", "FTPartID, FTFTCode, FTCurr"},
        {"QX_BMListEmp", "EmpID, EmpCode, EmpName"},
        {"QX_BMListDept", "DeptID, DeptCode, DeptName"},
        {"QX_BMListProject", "Project, ProjCode, ProjTitle"},
        {"QX_DOCPayInfo", "PayID, KeepAccounts"},
        {"QX_StockArchives", "ObjType, DocEntry, DocIt, PostTag"},
        {"QX_FINBaseACheckItemSelect", "ACheckID, DacvID, DacvCode, DacvName"},
        {"QX_SysInitInfo", "PartCustom, IncludeAcctCode, CostCalCase, StopAutoPost, GLNowPeriodID, CaptionPartName"},
        {"QX_InitPurValue", "ReReceipt, CYFFL"},
        {"QX_InitSalValue", "CYSFL"},
        {"QX_FINPostingPeriods", "PeriodID, Year, No, PostingFrom, PostingTo, Active, Locked, GLPost"},
        {"QX_SALDocInvoice",
         "ObjType, DocEntry, DocNum, DocDate, JrnlMemo, JrnlID, DocCur, DocRate, DeciDigit, SpID, DeptID, Project, "
         "PayMethod, PayNum, PayID, CustomerID, CustCode, DocCustName, OGCode, SOCode, DocTotal, DocBalance, "
         "AcctGathering, PayAcctID, DocCounteract, CounteractAcctID, DocLoanNote, LoanNoteAcctID, DocAdvance, "
         "AdvanceAcctID, DocInvoice, InvoiceAcctID, DocAcctID, CustAcctID, NoYSAcct, Rounding, DiscSum, IncludeTax, "
         "Instalment, SourceName"},
        {"QX_SALDocInvoiceIt",
         "DocEntry, DocIt, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, ItCur, ExchRate, DeciDigit, ItTotal, "
         "TaxSum, TaxID, Qty, FreeQty, WastageQty, PostQty, PostPrice, PostTotal, PostTotalFC, PostOpen, PostOpenQty, "
         "BaseRepost, BaseQty, BaseItPrice, BaseTotal, BaseDebitAcctID, DebitAcctID, CreditAcctID, DefProp0, DefProp9, "
         "AcctCase, MCCode, MCa, CoCase, WHCoCase"},
        {"QX_SALDocInvoiceExpns", "DocEntry, LineNum, ExpnsID, LineTotal, TaxSum, TaxID"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.provider);
        ClientDataSet set;
        // The condition is false for every row, so the set opens with its layout and no data. That
        // keeps the column check independent of whatever rows a new account set holds.
        OpenOn(set, *c, QString::fromLatin1(k.provider), QStringLiteral("WHERE 1=-1"));
        // Missing gives back text, not a flag, so a failed comparison with the empty string prints
        // what was found lacking.
        EXPECT_EQ(Missing(set, QString::fromLatin1(k.columns)).toStdString(), "");
        // Zero records also shows that the provider put the condition into its query, since lists
        // that hold rows on a fresh set would otherwise return them.
        EXPECT_EQ(set.RecordCount(), 0);
    }
    // The credit notes have the invoices' layout and their own fields.
    for (const auto& [suffix, own] : {std::pair{"", QStringList{"IntoOpening", "PickRemark"}},
                                      std::pair{"It", QStringList{"InvoiceRetrunTag", "RefReturn", "RefInvoice"}},
                                      std::pair{"Expns", QStringList{}}}) {
        ClientDataSet invoice, note;
        // The suffix picks the level for both documents: empty for the header, "It" for the lines
        // and "Expns" for the expenses.
        OpenOn(invoice, *c, QStringLiteral("QX_SALDocInvoice") + QLatin1String(suffix), QStringLiteral("WHERE 1=-1"));
        OpenOn(note, *c, QStringLiteral("QX_SALDocLoanNote") + QLatin1String(suffix), QStringLiteral("WHERE 1=-1"));
        QStringList a, b;
        for (int i = 0; i < invoice.FieldCount(); ++i)
            a.append(invoice.Fields(i).FieldName());
        for (int i = 0; i < note.FieldCount(); ++i)
            b.append(note.Fields(i).FieldName());
        // Taking out the credit note's own names leaves the rest in their original order, so the
        // comparison below demands the same fields in the same sequence, not just the same set of
        // names.
        for (const QString& name : own)
            b.removeAll(name);
        EXPECT_EQ(a, b) << suffix;
        // removeAll does nothing for a name that is not there, so the list comparison alone would
        // pass if an own field vanished. With PickRemark gone from the header, a and b would still
        // match, but the note would have one field more than the invoice where two are expected.
        EXPECT_EQ(note.FieldCount(), invoice.FieldCount() + own.size()) << suffix;
    }
}

// The stock records of every line of a document come by type and entry;
// an invoice line brings its item's account and cost cases and its
// warehouse's cost case; the master-data lists read their joined names.
TEST_P(PostingSources, ListsJoinWhatThePostingLooksUp)
{
    // Must run before the seeding below: an UPDATE that matches no item or warehouse succeeds
    // silently, and the joined columns would then come back empty.
    AddItemsAndStock();
    Run({"INSERT INTO T0101001 (MCID, GroupID, MCCode, MCName, LevelCode, PartAcctID) VALUES (3, 10, 'C01', '标准件', '01.', 21)",
         "UPDATE T0101010 SET MCID = 3, MCa = 4, AcctCase = 'C', CoCase = 'M' WHERE PartID = 1",
         "UPDATE T0100030 SET CoCase = 'F' WHERE WHCode = 'W1'",
         "INSERT INTO T0101000 (MCa, MCaDesc, PartAcctID) VALUES (4, '五金', 22)",
         "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, IsNode) "
         "VALUES (60, '6051', '其他业务收入', 1, 1, '6.01.', '6.', '其他业务收入', 1)",
         "INSERT INTO T0100047 (ExpnsID, ExpnsCode, ExpnsName, Revenue) VALUES (1, 'F01', '运费', 60)",
         "INSERT INTO T0810320 (DocEntry, DocIt, PartID, FTCode, WHCode, UMCode, Qty) VALUES (7, 1, 1, '01', 'W1', 'PCS', 2)",
         "INSERT INTO T0810320 (DocEntry, DocIt, PartID, FTCode, WHCode, UMCode, Qty) VALUES (7, 2, 2, '01', 'W2', 'PCS', 1)",
         "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PartID, PostTag) VALUES (8103, 7, 1, 1, 1)",
         "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PartID, PostTag) VALUES (8103, 7, 2, 2, 0)",
         "INSERT INTO T0101059 (ObjType, DocEntry, DocIt, PartID, PostTag) VALUES (8102, 7, 1, 1, 1)"});
    auto c = Session();
    const struct {
        const char* provider;
        const char* command;
        const char* column;
        // One value per record, in record order. The empty second value means that a line whose
        // item has no class or case is still returned; an inner join would drop the line and
        // shorten the list.
        QStringList values;
    } cases[] = {
        {"QX_StockArchives", "WHERE ObjType = 8103 and DocEntry = 7", "DocIt", {"1", "2"}},
        {"QX_SALDocInvoiceIt", "WHERE DocEntry = 7 ORDER BY DocIt", "AcctCase", {"C", ""}},
        {"QX_SALDocInvoiceIt", "WHERE DocEntry = 7 ORDER BY DocIt", "MCCode", {"C01", ""}},
        {"QX_SALDocInvoiceIt", "WHERE DocEntry = 7 ORDER BY DocIt", "MCa", {"4", ""}},
        {"QX_SALDocInvoiceIt", "WHERE DocEntry = 7 ORDER BY DocIt", "CoCase", {"M", ""}},
        {"QX_SALDocInvoiceIt", "WHERE DocEntry = 7 ORDER BY DocIt", "WHCoCase", {"F", ""}},
        {"QX_BMListMCa", "", "PartAcctID", {"22"}},
        {"QX_BMListExpns", "WHERE ExpnsID = 1", "RevenueName", {"其他业务收入"}},
    };
    for (const auto& k : cases) {
        // The column is part of the trace because the invoice line provider is checked five times
        // with the same command.
        SCOPED_TRACE(std::string(k.provider) + " " + k.column);
        // The whole column is compared, so a lost, doubled or reordered record fails as well as a
        // wrong value. For the expense row, Revenue 60 leads to account 60 and its name is what
        // RevenueName must show.
        EXPECT_EQ(Column(Records(*c, QString::fromLatin1(k.provider), QString::fromLatin1(k.command)),
                         QString::fromLatin1(k.column)),
                  k.values);
    }
}

// A fresh set numbers vouchers by the word "记" per month with four digits
// and hands out voucher, invoice and credit-note ids from 10000, above the
// stored rows.
TEST_P(PostingSources, FreshSetNumbersVouchersAndGivesDocumentIds)
{
    auto c = Session();
    // A fixed date keeps the expected numbers independent of the day the test runs.
    const Variant march = Variant(platform::DateTime::FromDate(QDate(2026, 3, 5)));
    // The two calls are identical and no voucher is stored between them, so asking for a number
    // already uses it up: the first call gets 0001 and the second 0002.
    for (const char* number : {"0001", "0002"})
        EXPECT_EQ(Result(*c, QStringLiteral("GetDocNum"), {Variant(2101), Variant(1), Variant(1), march}).ToString(),
                  QLatin1String(number));
    // March has reached 0002 by now, so a counter running across months would answer 0003 here.
    EXPECT_EQ(Result(*c, QStringLiteral("GetDocNum"),
                     {Variant(2101), Variant(1), Variant(0), Variant(platform::DateTime::FromDate(QDate(2026, 4, 1)))})
                  .ToString(),
              QStringLiteral("0001"));
    for (const char* tag : {"2101", "8103", "8107"}) {
        SCOPED_TRACE(tag);
        // Each type counts for itself. With one shared counter, 8103 would start at 10002 after
        // the two ids taken for 2101.
        EXPECT_EQ(Result(*c, QStringLiteral("GetEntityID"), {Variant(QLatin1String(tag)), Variant(1)}).ToInt(), 10000);
        EXPECT_EQ(Result(*c, QStringLiteral("GetEntityID"), {Variant(QLatin1String(tag)), Variant(1)}).ToInt(), 10001);
    }
    // The ids handed out for 2101 end at 10001, so the counter alone would go on with 10002. The
    // stored voucher 10400 must push the next id to 10401, or a new voucher could meet an entry
    // already in the table.
    Run({"INSERT INTO T0210100 (DocEntry, ObjType, DocStatus) VALUES (10400, 2101, 'CG')"});
    EXPECT_EQ(Result(*c, QStringLiteral("GetEntityID"), {Variant("2101"), Variant(1)}).ToInt(), 10401);
    EXPECT_EQ(Column(Records(*c, QStringLiteral("QX_BMListObjType"), QStringLiteral("WHERE ObjType IN (8103, 8107) "
                                                                                    "ORDER BY ObjType")),
                     QStringLiteral("ObjName")),
              (QStringList{QStringLiteral("销售账单"), QStringLiteral("销售贷项")}));
}

// A voucher written through the posting providers is stored with its
// amounts at six decimals; the lines' joined columns are read only. An
// approved invoice then takes its posting write-backs (voucher id and
// accounts) through its own providers.
TEST_P(PostingSources, VoucherAndWriteBacksApplyThroughTheProviders)
{
    // Account 5 gives the voucher lines their LevelCode, and invoice 7 with its line is the
    // document the voucher names as its base and the target of the write-backs.
    Run({"INSERT INTO T0102010 (AcctID, AcctCode, AcctName, AcctType, Levels, LevelCode, PLevelCode, FullName, IsNode) "
         "VALUES (5, '1122', '应收账款', 1, 1, '1.22.', '1.', '应收账款', 1)",
         "INSERT INTO T0810300 (DocEntry, ObjType, DocNum, DocStatus, DocTotal) VALUES (7, 8103, 'I7', 'AC', 117)",
         "INSERT INTO T0810320 (DocEntry, DocIt, Qty, PostTotal) VALUES (7, 1, 1, 100)"});
    auto c = Session();
    {
        // These sets end with the block, so the checks after it work from what the server stored
        // and not from rows still held by the client.
        ClientDataSet v, lines, detail;
        OpenOn(v, *c, QStringLiteral("QX_FINDocVoucherPost"), QStringLiteral("WHERE 1=-1"));
        OpenOn(lines, *c, QStringLiteral("QX_FINDocVoucherItPost"), QStringLiteral("WHERE 1=-1"));
        OpenOn(detail, *c, QStringLiteral("QX_FINDocVoucherDetailPost"), QStringLiteral("WHERE 1=-1"));
        // The header's debit and credit are both 117.123456, which the lines below must add up to:
        // one debit of 117.123456 against credits of 17.123456 and 100.
        AppendRow(v, "DocEntry=10000|ObjType=2101|DocType=01|NumCa=1|DocNum=0001|DocIndex=1|PeriodID=4|AutoTag=Y|"
                     "DocStatus=CG|StatusDesc=系统产生|BaseType=8103|BaseEntry=7|BaseRef=I7|DocDebit=117.123456|"
                     "DocCredit=117.123456");
        AppendRow(lines, "DocEntry=10000|DocIt=1|ItNum=1|ItAcctID=5|ItDebit=117.123456|ItTotalFC=117.123456|"
                         "ItDebitFC=117.123456|RefEntry=7|RefObjType=8103");
        // The tax line: besides its amount it carries the tax, the base of 100 it was reckoned on,
        // and the account and line it offsets.
        AppendRow(lines, "DocEntry=10000|DocIt=2|ItNum=2|ItAcctID=5|ItCredit=17.123456|ItTotalFC=17.123456|TaxID=3|"
                         "BaseAmount=100|OffsettingAcctID=5|OffsettingDocIt=1");
        AppendRow(lines, "DocEntry=10000|DocIt=3|ItNum=3|ItAcctID=5|ItCredit=100|ItTotalFC=100");
        AppendRow(detail, "DocEntry=10000|DocIt=1|AcctID=5|CurrCode=RMB|RowID=1|ItTotal=117.123456");
        // Applied from the header down to the detail rows. Each set is a separate call, and a
        // result of 0 means that no row of it failed.
        for (ClientDataSet* set : {&v, &lines, &detail})
            EXPECT_EQ(set->ApplyUpdates(0), 0) << LastError(*c).toStdString();
    }
    // The amount is matched inside the database, so a column keeping two decimals would hold
    // 117.12 and the count would be 0.
    EXPECT_EQ(Stock("COUNT(*)", "T0210100 WHERE DocEntry = 10000 AND DocType = '01' AND DocDebit = 117.123456"),
              QStringLiteral("1"));
    // SUM skips NULL, so it does not matter whether the side a line leaves unset is stored as NULL
    // or 0. Equal sums do not prove that three lines exist; the three periods read back below do.
    EXPECT_EQ(Stock("SUM(ItDebit)", "T0210120 WHERE DocEntry = 10000").toDouble(),
              Stock("SUM(ItCredit)", "T0210120 WHERE DocEntry = 10000").toDouble());
    EXPECT_EQ(Stock("COUNT(*)", "T0210120 WHERE DocEntry = 10000 AND TaxID = 3 AND BaseAmount = 100"),
              QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0210111 WHERE DocEntry = 10000"), QStringLiteral("1"));
    // The lines read back with their header's period and account's level.
    const platform::DataPacket stored =
        Records(*c, QStringLiteral("QX_FINDocVoucherItPost"), QStringLiteral("WHERE DocEntry = 10000 ORDER BY DocIt"));
    // No line was given a PeriodID above; the 4 was set on the header alone, so it can come back
    // here only through the join.
    EXPECT_EQ(Column(stored, QStringLiteral("PeriodID")), (QStringList{"4", "4", "4"}));
    // value(0) gives an empty string when no record came back, so the check fails cleanly where
    // indexing would go out of range.
    EXPECT_EQ(Column(stored, QStringLiteral("LevelCode")).value(0), QStringLiteral("1.22."));

    ClientDataSet head, lines;
    OpenOn(head, *c, QStringLiteral("QX_SALDocInvoice"), QStringLiteral("WHERE DocEntry = 7"));
    OpenOn(lines, *c, QStringLiteral("QX_SALDocInvoiceIt"), QStringLiteral("WHERE DocEntry = 7"));
    // Entry 7 is the filter, so the current record is the invoice itself. The edits stay in the
    // client's set until ApplyUpdates sends them.
    head.Edit();
    // JrnlID takes the DocEntry of the voucher stored above, which ties the invoice to its
    // posting.
    head.FieldByName(QStringLiteral("JrnlID")).SetAsInteger(10000);
    head.FieldByName(QStringLiteral("DocAcctID")).SetAsInteger(5);
    head.Post();
    lines.Edit();
    lines.FieldByName(QStringLiteral("DebitAcctID")).SetAsInteger(5);
    lines.FieldByName(QStringLiteral("CreditAcctID")).SetAsInteger(5);
    lines.FieldByName(QStringLiteral("PostTotalFC")).SetAsString(QStringLiteral("100"));
    lines.Post();
    EXPECT_EQ(head.ApplyUpdates(0), 0) << LastError(*c).toStdString();
    EXPECT_EQ(lines.ApplyUpdates(0), 0) << LastError(*c).toStdString();
    EXPECT_EQ(Stock("COUNT(*)", "T0810300 WHERE DocEntry = 7 AND JrnlID = 10000 AND DocAcctID = 5"), QStringLiteral("1"));
    EXPECT_EQ(Stock("COUNT(*)", "T0810320 WHERE DocEntry = 7 AND DebitAcctID = 5 AND CreditAcctID = 5"),
              QStringLiteral("1"));
}

// The voucher lock row and the back-link batch declare the tables they
// write under the document's type; undeclared, the server refuses the batch
// and writes nothing.
TEST_P(PostingSources, BackLinkBatchWritesThePostingRecordsWhenDeclared)
{
    // Entry 8 is a bystander of the same type: the back-link statements name entry 7, and this row
    // must come through untouched.
    Run({"INSERT INTO T0101051 (ObjType, DocEntry) VALUES (8103, 7)",
         "INSERT INTO T0101052 (ObjType, DocEntry, DocIt) VALUES (8103, 7, 1)",
         "INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 7)",
         "INSERT INTO T0101058 (ObjType, DocEntry) VALUES (8103, 8)"});
    auto c = Session();
    // One statement per line. The same text is sent first bare and then under a declaration, so
    // the declaration is the one thing that differs between refusal and success.
    const QString statements = QStringLiteral("UPDATE T0101051 SET JrnlID = 10000 WHERE ObjType = 8103 AND DocEntry = 7\r\n"
                                              "UPDATE T0101052 SET JrnlID = 10000 WHERE ObjType = 8103 AND DocEntry = 7\r\n"
                                              "UPDATE T0101058 SET JrnlID = 10000 WHERE ObjType = 8103 AND DocEntry = 7\r\n");
    EXPECT_ANY_THROW(c->Call(QStringLiteral("ExecuteBatch"), {Variant(statements)}));
    // The first statement's table is the one to look at: had the batch been run up to some later
    // refusal, this row would already carry the link.
    EXPECT_EQ(Stock("COUNT(*)", "T0101051 WHERE JrnlID = 10000"), QStringLiteral("0"));

    // The lock row first, as every voucher index take does, in the
    // transaction that then writes the back-links.
    c->Call(QStringLiteral("BeginTrans"));
    // To the database the two leading lines are ordinary SQL comments; the server takes from them
    // the type whose rights apply and the tables the batch may write. Keep each on its own line
    // ahead of the statement.
    c->Call(QStringLiteral("ExecuteBatch"),
            {Variant(QStringLiteral("-- rights: 8103\n-- writes: T0000039\n") + LockRows::Statement(LockRows::Voucher))});
    EXPECT_EQ(LastError(*c).toStdString(), "");
    // A declaration belongs to its own batch: this one names the three link tables, while the lock
    // batch before it named just T0000039.
    c->Call(QStringLiteral("ExecuteBatch"),
            {Variant(QStringLiteral("-- rights: 8103\n-- writes: T0101051, T0101052, T0101058\n") + statements)});
    EXPECT_EQ(LastError(*c).toStdString(), "");
    c->Call(QStringLiteral("CommitTrans"));
    // T0101058 holds two rows of this type, so a count of 1 there also shows that the entry filter
    // held.
    for (const char* table : {"T0101051", "T0101052", "T0101058"})
        EXPECT_EQ(Stock("COUNT(*)", QLatin1String(table) + QStringLiteral(" WHERE JrnlID = 10000")), QStringLiteral("1"))
            << table;
    EXPECT_EQ(Stock("COUNT(*)", "T0101058 WHERE DocEntry = 8 AND JrnlID IS NULL"), QStringLiteral("1"));
}

// A voucher is written through the posting providers only by a session
// with level 1 or 2 on the voucher or on a document type that posts.
TEST_P(PostingSources, OnlyAWriterOfAPostingTypeWritesVouchers)
{
    // Ties the group, its user and the rights rows together; the three must use the same number
    // for the cases below to take effect.
    constexpr int ClerkGroup = 5;
    Set().Execute(QStringLiteral("INSERT INTO T0010020 (UserGroup, UGDesc) VALUES (?, '销售')"), {Variant(ClerkGroup)});
    server->AddUser(QStringLiteral("demo"), QStringLiteral("u-clerk"), QStringLiteral("clerk"), Variant(QString()), 0,
                    ClerkGroup);
    const struct {
        int objType;
        int rightValue;   // stored: 1 full, 3 draft, 2 read only; -1 no row
        // Expected outcome for the pair before it. Type 1002 with full level stays refused because
        // it is not a type that posts, and 2101 is the voucher's own type, where draft level is
        // enough.
        bool writes;
    } cases[] = {{-1, -1, false}, {8103, 3, true}, {8103, 2, false}, {8107, 1, true}, {1002, 1, false}, {2101, 3, true}};
    // Raised before use, so the first case writes 10001. Each case has its own key, so a voucher
    // stored by an earlier one can neither clash with the next nor be counted for it.
    int entry = 10000;
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.objType) + "/" + std::to_string(k.rightValue));
        // Clears the previous case's level first. Left in place, the full level on 8107 would let
        // the 1002 case write.
        Set().Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ?"), {Variant(ClerkGroup)});
        if (k.rightValue >= 0)
            Set().Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, RightValue) VALUES (?, ?, ?)"),
                          {Variant(ClerkGroup), Variant(k.objType), Variant(k.rightValue)});
        // A new login for each case, made after the rights rows are set, so no session carries
        // over the level of the case before.
        auto c = server->Connect(ConnectionKind::Local);
        ASSERT_EQ(server->Login(*c, QStringLiteral("clerk"), QString(), QStringLiteral("demo")), 0);
        ClientDataSet v;
        // Opening stands outside the try block, so even a clerk without any level must get the
        // layout; the refusal is expected at the apply.
        OpenOn(v, *c, QStringLiteral("QX_FINDocVoucherPost"), QStringLiteral("WHERE 1=-1"));
        // The row is a voucher in every case; what changes is the type on which the clerk holds a
        // level.
        AppendRow(v, QStringLiteral("DocEntry=%1|ObjType=2101|DocStatus=CG").arg(++entry).toUtf8().constData());
        bool written = false;
        // A refusal may arrive as an exception or as a nonzero error count; either way written
        // stays false.
        try {
            written = v.ApplyUpdates(0) == 0;
        } catch (const std::exception& e) {
            // Pins the reason, so that some other failure, such as a bad column, does not pass for
            // a refused right.
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("操作权限限制！"));
        }
        EXPECT_EQ(written, k.writes);
        // Checks the table as well as the reply: a refused voucher must leave no row behind.
        EXPECT_EQ(Stock("COUNT(*)", QStringLiteral("T0210100 WHERE DocEntry = %1").arg(entry)),
                  k.writes ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

// GoogleTest builds each test's name from the text returned here, so BackendText must give a
// different name for each backend, made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Backends, PostingSources, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
