// The payables records on both backends: the ageing summary (buckets of the
// default list, one bucket, a bound not above the one before, drafts, a
// party netting to zero, the negative group, shares), the ageing detail
// (sort keys of C01, C01A, c01b, C01-2 and 张三, titles and subtotals, the
// drill-down packet), the bucket editor and its file, a failing load and
// level 0, and the supplier balance table (opening, range, closing, the
// boxes, a party text matching none, the statement packet).

#include "modules/buyarchive/PurArchiveForms.h"
#include "modules/bookbase/BalanceTableForm.h"
#include "modules/buyarchive/tests/ArchiveFixture.h"
#include "modules/querykit/tests/GroupQueryHelpers.h"
#include "modules/recordkit/tests/RecordReportKit.h"

#include "framework/ReportTable.h"
#include "framework/common/pickers/DateifFrame.h"
#include "ledger/BookBatch.h"
#include "platform/core/DateTime.h"
#include "platform/core/Decimal.h"
#include "platform/sql/Collation.h"
#include "platform/ui/ErrorReport.h"

#include <QCheckBox>
#include <QDir>
#include <QLayout>
#include <QTemporaryDir>
#include <QToolButton>

#include <functional>
#include <typeinfo>

namespace {

using platform::ClientDataSet;
using platform::Variant;
using archivetest::Values;

class PurArchive : public archivetest::Fixture {
protected:
    void SetUp() override
    {
        archivetest::Fixture::SetUp();
        if (IsSkipped())
            return;
        kit = std::make_unique<recordkittest::Kit>(*env);
    }
    template <class Form>
    std::unique_ptr<Form> Report()
    {
        return kit->Report<Form, TPurDaysIfDBFrame>();
    }
    QString BucketFile() const { return kit->BucketFile(); }
    static QString At(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        return ds.FieldByName(QLatin1String(field)).AsString();
    }
    static QString Money(ClientDataSet& ds, int row, const char* field)
    {
        ds.SetRecNo(row);
        const platform::Field& f = ds.FieldByName(QLatin1String(field));
        return f.IsNull() ? QString() : platform::Decimal::FromVariant(f.Value()).Round(2).ToString();
    }
    static void Picture(QWidget& form, const char* name)
    {
        form.resize(1280, 520);
        form.grab().save(QLatin1String(name) + QStringLiteral(".png"));
    }

    std::unique_ptr<recordkittest::Kit> kit;
};

// The default buckets over ages 0, 1, 30, 31, 90, 91: each balance in one
// bucket, age 0 in none; Z0 nets to zero and is absent; N1 stands in group
// B with its credit note as credit; totals are the sums of their parties
// and the shares divide by them.
TEST_P(PurArchive, SummaryBucketsTotalsAndShares)
{
    auto form = Report<TPurGeneralDaysBForm>();
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "SuppCode"), (QStringList{"C01", "C01-2", "C01A", "c01b", "张三", "", "", "N1", "", ""}));
    EXPECT_EQ(Values(ds, "DataType"), (QStringList{"0", "0", "0", "0", "0", "1", "3", "0", "2", "4"}));
    const char* columns[] = {"BalanceSUM", "BalanceSUM1", "BalanceSUM2", "BalanceSUM3", "BalanceSUM4", "DebitSUM", "CreditSUM"};
    const struct {
        int row;
        QStringList values;
    } rows[] = {
        {1, {"63", "6", "8", "16", "32", "63", ""}},
        {2, {"7", "", "7", "", "", "7", ""}},
        {6, {"88", "19", "15", "16", "37", "88", ""}},
        {7, {"100", "21.59", "17.05", "18.18", "42.05", "", ""}},
        {8, {"-4", "", "", "-4", "", "", "4"}},
        {9, {"-4", "", "", "-4", "", "", "4"}},
        {10, {"100", "", "", "100", "", "", ""}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        QStringList got;
        for (const char* c : columns)
            got << Money(ds, r.row, c);
        EXPECT_EQ(got, r.values);
    }
    EXPECT_EQ(At(ds, 1, "ItemDesc"), QStringLiteral("C01 - 华东钢铁"));
    EXPECT_EQ(At(ds, 7, "SuppName"), QStringLiteral("　　占总额％"));
    // The bucket columns carry the bucket titles; the share shows "%".
    ASSERT_NE(form->grdData->ColumnByFieldName(QStringLiteral("BalanceSUM4")), nullptr);
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("BalanceSUM4"))->Caption(), QStringLiteral("90天以上"));
    ds.SetRecNo(7);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("BalanceSUM1")).DisplayText(), QStringLiteral("21.59%"));
    Picture(*form, "PurGeneralDaysBForm");

    // Drafts count with ckDocState; the document currency keeps only its documents.
    form->ckDocState->setChecked(true);
    form->LoadData(true);
    EXPECT_EQ(Money(ds, 2, "BalanceSUM"), QStringLiteral("107"));
    form->ckDocState->setChecked(false);
    form->Frame->SetCurrCode(QStringLiteral("USD"));
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "SuppCode"), (QStringList{"张三", "", ""}));
    EXPECT_EQ(Money(ds, 1, "BalanceSUMFC1"), QStringLiteral("0.5"));
    EXPECT_FALSE(form->grdData->ColumnByFieldName(QStringLiteral("BalanceSUM1"))->Visible());
    EXPECT_TRUE(form->grdData->ColumnByFieldName(QStringLiteral("BalanceSUMFC1"))->Visible());
    // Only a negative party: group B alone; only Z0 (nets to zero): empty.
    form->Frame->SetCurrCode(QStringLiteral("ALLCUR"));
    form->Frame->SetRange(QStringLiteral("N1"), QString());
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "DataType"), (QStringList{"0", "2", "4"}));
    form->Frame->SetRange(QStringLiteral("Z0"), QStringLiteral("Z0"));
    form->LoadData(true);
    EXPECT_TRUE(ds.IsEmpty());
}

// The bucket editor: removing the last bucket's title makes the one before
// open-ended (three times: one bucket takes every age above 0); a title in
// the first spare slot adds the open-ended last bucket and the former last
// one then needs its bound before a load; a bound not above the one before
// gives an empty bucket; the focus stays within the first spare slot; the
// file is written at each post and read by the next frame.
TEST_P(PurArchive, BucketEditor)
{
    auto form = Report<TPurGeneralDaysBForm>();
    TDaysIfDBFrame& frame = *form->Frame;
    EXPECT_EQ(frame.BucketText(), QStringLiteral("30;60;90;---"));
    QString error;
    EXPECT_FALSE(frame.TitleEntered(2, QString(), error));
    EXPECT_EQ(error, QStringLiteral("输入标题无效！"));
    EXPECT_FALSE(frame.DaysEntered(2, QStringLiteral("---"), error));
    EXPECT_FALSE(frame.DaysEntered(2, QStringLiteral("07"), error));
    EXPECT_EQ(error, QStringLiteral("输入天数无效！"));
    EXPECT_EQ(frame.AllowedCell(9, 1), qMakePair(5, 0));
    EXPECT_EQ(frame.AllowedCell(2, 1), qMakePair(2, 1));
    for (int last = 4; last > 1; --last)
        ASSERT_TRUE(frame.TitleEntered(last, QString(), error)) << error.toStdString();
    EXPECT_EQ(frame.BucketText(), QStringLiteral("---"));
    form->LoadData(true);
    EXPECT_EQ(Money(*form->cdsData, 1, "BalanceSUM1"), QStringLiteral("62"));

    ASSERT_TRUE(frame.TitleEntered(2, QStringLiteral("7天以上"), error));
    EXPECT_EQ(frame.BucketText(), QStringLiteral("---;---"));
    EXPECT_THROW(form->LoadData(true), platform::Error);
    EXPECT_FALSE(form->cdsData->Active());   // no row of the earlier load stays
    ASSERT_TRUE(frame.DaysEntered(1, QStringLiteral("7"), error)) << error.toStdString();
    ASSERT_TRUE(frame.TitleEntered(3, QStringLiteral("空段"), error));
    ASSERT_TRUE(frame.DaysEntered(2, QStringLiteral("5"), error));   // not above 7: always empty
    EXPECT_EQ(frame.BucketText(), QStringLiteral("7;5;---"));
    form->LoadData(true);
    EXPECT_EQ((QStringList{Money(*form->cdsData, 1, "BalanceSUM1"), Money(*form->cdsData, 1, "BalanceSUM2"),
                           Money(*form->cdsData, 1, "BalanceSUM3")}),
              (QStringList{"2", "", "60"}));

    // The next frame reads what the last post wrote.
    auto again = Report<TPurGeneralDaysBForm>();
    EXPECT_EQ(again->Frame->BucketText(), QStringLiteral("7;5;---"));
    // A missing folder: the write fails and says so.
    frame.FilePath = QDir(BucketFile()).filePath(QStringLiteral("no/such/accountdays.dat"));
    EXPECT_FALSE(frame.DaysEntered(1, QStringLiteral("8"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("无法保存"))) << error.toStdString();
}

// The detail with titles and subtotals: each party's title, documents and
// subtotal stay together whatever the codes (C01 a prefix of C01A and
// C01-2, c01b in lower case, 张三); Z0 keeps its documents in group A; N1
// stands in group B.
// The detail's blocks with titles and subtotals on: "code:type" of a
// party's rows (0 title, 6 documents, 5 subtotal), the type alone of the
// totals and shares.
const QStringList kDetailBlocks{"C01:0", "C01:6", "C01:5", "C01-2:0", "C01-2:6", "C01-2:5", "C01A:0", "C01A:6",
                                "C01A:5", "c01b:0", "c01b:6", "c01b:5", "Z0:0", "Z0:6", "Z0:5", "张三:0", "张三:6",
                                "张三:5", "1", "3", "N1:0", "N1:6", "N1:5", "2", "4"};

// The blocks of the detail's rows in order, each row also shown to each
// (its party's code and its type).
QStringList DetailBlocks(ClientDataSet& ds,
                         const std::function<void(const QString& code, const QString& type)>& each = {})
{
    QStringList blocks;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString code = ds.FieldByName(QStringLiteral("SuppCode")).AsString();
        const QString type = ds.FieldByName(QStringLiteral("DataType")).AsString();
        const QString entry = code.isEmpty() ? type : code + u':' + type;
        if (blocks.isEmpty() || blocks.last() != entry)
            blocks << entry;
        if (each)
            each(code, type);
    }
    return blocks;
}

TEST_P(PurArchive, DetailKeysKeepGroupsTogether)
{
    auto form = Report<TPurDetailDaysBForm>();
    form->ckTitleVisible->setChecked(true);
    form->ckSumVisible->setChecked(true);
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(DetailBlocks(ds), kDetailBlocks);
    // Z0's subtotal is empty; the A total sums only positive parties.
    ds.First();
    ASSERT_TRUE(ds.Locate(QStringLiteral("DataType"), Variant(1)));
    EXPECT_EQ(Money(ds, ds.RecNo(), "BalanceSUM"), QStringLiteral("88"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("SuppCode;DataType"), Variant(platform::VariantArray{Variant(QStringLiteral("Z0")), Variant(5)})));
    EXPECT_EQ(Money(ds, ds.RecNo(), "BalanceSUM"), QString());
    EXPECT_EQ(At(ds, ds.RecNo(), "DocNum"), QStringLiteral("　　小　计"));
    ASSERT_TRUE(ds.Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("PI01"))));
    EXPECT_EQ(At(ds, ds.RecNo(), "ItemDesc"), QStringLiteral("　王工 - 111"));
    EXPECT_EQ(Money(ds, ds.RecNo(), "BalanceSUM1"), QString());   // age 0: in no bucket
    ASSERT_TRUE(ds.Locate(QStringLiteral("DocNum"), Variant(QStringLiteral("PI02"))));
    EXPECT_EQ(At(ds, ds.RecNo(), "ItemDesc"), QStringLiteral("　"));
    EXPECT_EQ(Money(ds, ds.RecNo(), "BalanceSUM1"), QStringLiteral("2"));
    // Every row has its own RowID; a document's is its type and entry.
    const QString docRowID = QString::number(qint64(ds.FieldByName(QStringLiteral("ObjType")).AsInteger()) * 10000000000LL +
                                             ds.FieldByName(QStringLiteral("DocEntry")).AsInteger());
    EXPECT_EQ(At(ds, ds.RecNo(), "RowID"), docRowID);
    const QStringList rowIDs = Values(ds, "RowID");
    EXPECT_EQ(QSet<QString>(rowIDs.begin(), rowIDs.end()).size(), rowIDs.size());
    EXPECT_FALSE(rowIDs.contains(QString()));
    Picture(*form, "PurDetailDaysBForm");

    // Without titles and subtotals only documents, totals and shares remain.
    form->ckTitleVisible->setChecked(false);
    form->ckSumVisible->setChecked(false);
    form->LoadData(true);
    EXPECT_FALSE(Values(ds, "DataType").contains(QStringLiteral("0")));
    EXPECT_FALSE(Values(ds, "DataType").contains(QStringLiteral("5")));

    // Only Z0, whose documents net to zero: group A's total and share still
    // stand, the total empty, the share 100 in the balance columns.
    form->Frame->SetRange(QStringLiteral("Z0"), QStringLiteral("Z0"));
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "DataType"), (QStringList{"6", "6", "1", "3"}));
    EXPECT_EQ((QStringList{Money(ds, 3, "BalanceSUM"), Money(ds, 4, "BalanceSUM"), Money(ds, 4, "BalanceSUM1")}),
              (QStringList{"", "100", ""}));

    // The keys in memory under the gateway's collation: a party's rows sort
    // together before the next code.
    QStringList keys;
    for (const char* code : {"C01", "C01A", "c01b", "C01-2", "张三", "C01 X"})
        for (const char* mark : {"0", "1", "2"})
            keys << ReportTable::GroupKey(QStringLiteral("A-"), QString::fromUtf8(code), QLatin1String(mark));
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return platform::sql::CompareText(a, b) < 0; });
    QStringList codes;
    for (const QString& k : keys) {
        const QString code = k.mid(2, k.indexOf(ReportTable::KeySeparator) - 2);
        if (codes.isEmpty() || codes.last() != code)
            codes << code;
    }
    EXPECT_EQ(codes.size(), 6) << codes.join(u',').toStdString();
}

// Titles and subtotals each on and off: the same blocks less the rows
// switched off; a title carries its party's code and name and no amount,
// a subtotal its party's sums, code, "小　计" texts and the group of its
// own sign (N1's in B).
TEST_P(PurArchive, DetailTitlesAndSubtotalsEachOnAndOff)
{
    auto form = Report<TPurDetailDaysBForm>();
    ClientDataSet& ds = *form->cdsData;
    for (const auto& [titles, subtotals] : {std::pair{true, false}, {false, true}, {true, true}}) {
        SCOPED_TRACE(testing::Message() << "titles " << titles << ", subtotals " << subtotals);
        form->ckTitleVisible->setChecked(titles);
        form->ckSumVisible->setChecked(subtotals);
        form->LoadData(true);
        const QStringList blocks = DetailBlocks(ds, [&](const QString& code, const QString& type) {
            const QString item = ds.FieldByName(QStringLiteral("ItemCode")).AsString();
            const QString desc = ds.FieldByName(QStringLiteral("ItemDesc")).AsString();
            const QString docNum = ds.FieldByName(QStringLiteral("DocNum")).AsString();
            const bool credit = code == QLatin1String("N1");
            if (type == QLatin1String("0")) {
                EXPECT_EQ(desc, code + QStringLiteral(" - ") + ds.FieldByName(QStringLiteral("SuppName")).AsString());
                EXPECT_EQ(item, ReportTable::GroupKey(credit ? QStringLiteral("B-") : QStringLiteral("A-"), code, QStringLiteral("0")));
                EXPECT_TRUE(docNum.isEmpty() && ds.FieldByName(QStringLiteral("BalanceSUM")).IsNull()) << code.toStdString();
            } else if (type == QLatin1String("5")) {
                EXPECT_EQ(desc, QStringLiteral("　") + code + QStringLiteral(" - 小　计"));
                EXPECT_EQ(item, ReportTable::GroupKey(credit ? QStringLiteral("B-") : QStringLiteral("A-"), code, QStringLiteral("2")));
                EXPECT_EQ(docNum, QStringLiteral("　　小　计"));
                EXPECT_EQ(ds.FieldByName(QStringLiteral("BalanceSUM")).IsNull(), code == QLatin1String("Z0")) << code.toStdString();
            }
        });
        QStringList expected;
        for (const QString& entry : kDetailBlocks)
            if ((titles || !entry.endsWith(QStringLiteral(":0"))) && (subtotals || !entry.endsWith(QStringLiteral(":5"))))
                expected << entry;
        EXPECT_EQ(blocks, expected);
    }
    // Group B's total is its one party's subtotal, column by column.
    ASSERT_TRUE(ds.Locate(QStringLiteral("SuppCode;DataType"), Variant(platform::VariantArray{Variant(QStringLiteral("N1")), Variant(5)})));
    const int subtotal = ds.RecNo();
    ASSERT_TRUE(ds.Locate(QStringLiteral("DataType"), Variant(2)));
    const int total = ds.RecNo();
    for (const char* column : {"BalanceSUM", "BalanceSUMFC", "BalanceSUM1", "BalanceSUM2", "BalanceSUM3", "BalanceSUM4",
                               "DebitSUM", "CreditSUM", "CreditSUMFC"})
        EXPECT_EQ(Money(ds, total, column), Money(ds, subtotal, column)) << column;
    EXPECT_FALSE(Money(ds, total, "BalanceSUM").isEmpty());
}

// The summary's drill-down sends the packet of its row ("P012", "O:PUR",
// "PUR"); the detail takes it and shows exactly that party with the
// summary's cut-off, currency and state switch. A total row opens nothing.
TEST_P(PurArchive, DrillDownPacket)
{
    auto summary = Report<TPurGeneralDaysBForm>();
    summary->cdsData->SetRecNo(6);   // the total
    summary->UpdateState();
    EXPECT_FALSE(summary->btnShow->isEnabled());
    summary->ShowCurrent();
    EXPECT_TRUE(kit->opened.isEmpty());
    summary->ckDocState->setChecked(true);
    summary->cdsData->SetRecNo(2);   // C01-2
    summary->UpdateState();
    summary->ShowCurrent();
    ASSERT_EQ(kit->opened.size(), 1);
    EXPECT_EQ(kit->opened[0].mid(0, 3), (QStringList{"P012", "O:PUR", "PUR"}));

    auto detail = Report<TPurDetailDaysBForm>();
    detail->Frame->SetEndDate(QDate(2026, 1, 1));
    detail->SetModuleParams(QStringLiteral("O:PUR"), QStringLiteral("PUR"), Variant(kit->opened[0][3]));
    EXPECT_TRUE(detail->ckDocState->isChecked());
    EXPECT_EQ(detail->Frame->RangeStart(), QStringLiteral("C01-2"));
    EXPECT_EQ(detail->Frame->EndDate(), QDate(2026, 6, 30));
    EXPECT_EQ(Values(*detail->cdsData, "DocNum"), (QStringList{"PI09", "PI10", "", ""}));
    // A kind that does not begin with "O" changes nothing.
    detail->SetModuleParams(QStringLiteral("X"), QString(), Variant(QStringLiteral("<x/>")));
    EXPECT_EQ(detail->Frame->RangeStart(), QStringLiteral("C01-2"));
    // A document row opens its document by its type's module.
    detail->cdsData->First();
    detail->UpdateState();
    EXPECT_TRUE(detail->btnShow->isEnabled());
}

// A batch the server refuses (here: its source names no provider) raises
// the server's error (to the error handler on the first load) and leaves
// the list closed.
TEST_P(PurArchive, AFailingBatchEmptiesTheList)
{
    auto form = Report<TPurGeneralDaysBForm>();
    ASSERT_TRUE(form->cdsData->Active());
    static TAgeingReportForm::Kind broken = [] {
        TAgeingReportForm::Kind kind = TPurGeneralDaysBForm().ReportKind();
        kind.sourceProvider = "QX_NoSuchSource";
        return kind;
    }();
    class Broken : public TAgeingReportForm {
    public:
        Broken() : TAgeingReportForm(broken) {}
    };
    // The first load (PrepareModule) reports its error to the client's handler.
    QStringList reported;
    const platform::ui::ErrorHandler before =
        platform::ui::SetErrorHandler([&](QWidget*, const QString& message) { reported << message; });
    auto failing = kit->Report<Broken, TPurDaysIfDBFrame>();
    platform::ui::SetErrorHandler(before);
    EXPECT_FALSE(failing->cdsData->Active());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported[0].contains(QStringLiteral("QX_NoSuchSource"))) << reported[0].toStdString();
    try {
        failing->LoadData(true);
        ADD_FAILURE() << "the batch ran";
    } catch (const platform::Error& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("QX_NoSuchSource"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(failing->cdsData->Active());
}

// Level 0 on the reports: nothing runs, the list is empty.
TEST_P(PurArchive, LevelZeroIsEmpty)
{
    LogIn(-1);
    auto form = Report<TPurGeneralDaysBForm>();
    EXPECT_FALSE(form->cdsData->Active() && !form->cdsData->IsEmpty());
    EXPECT_TRUE(form->Batches().Memo().isEmpty());
    // On the server too: the batch reads the source as the session may (no
    // rows), and the result provider gives none.
    form->Batches().Run(form->MainBatch());
    EXPECT_TRUE(Read(QStringLiteral("QX_PurGeneralDays"), QString())->IsEmpty());
}

// The supplier balance table for June 2026: C01's opening (invoices before
// the range and the opening payable whatever its date), its range (the
// payment as debit, invoices and the open receipt as credit) and closing =
// opening + credit - debit; the footer sums its rows; ckDlv; ckFS keeps P9
// (movements, zero balance), ckNULL drops it; a text matching no party
// still filters; the statement packet.
TEST_P(PurArchive, SupplierBalanceTable)
{
    auto form = querykittest::Prepared<TPurSuppBalanceBForm>();
    form->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 6, 30));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_EQ(Values(ds, "SuppCode"), (QStringList{"C01", "C01-2", "C01A", "c01b", "N1", "P9", "Z0", "张三"}));
    ASSERT_TRUE(ds.Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("C01"))));
    const int c01 = ds.RecNo();
    const char* columns[] = {"InitBalance", "DocInit", "DocDebit", "DocCredit", "SuppBalance", "DocBalance"};
    QStringList got;
    for (const char* c : columns)
        got << Money(ds, c01, c);
    EXPECT_EQ(got, (QStringList{"160", "160", "5", "10", "165", "163"}));
    // Z0: the credit note before the range, the invoice in it: closing 0.
    ASSERT_TRUE(ds.Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("Z0"))));
    EXPECT_EQ(Money(ds, ds.RecNo(), "SuppBalance"), QString());
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("InitBalance"))->Caption(), QStringLiteral("期初本币"));
    EXPECT_EQ(form->grdData->ColumnByFieldName(QStringLiteral("InitBalanceFC"))->Caption(), QStringLiteral("期初"));
    Picture(*form, "PurSuppBalanceBForm");

    form->ckDlv->setChecked(false);
    form->LoadData(true);
    ASSERT_TRUE(ds.Locate(QStringLiteral("SuppCode"), Variant(QStringLiteral("C01"))));
    EXPECT_EQ(Money(ds, ds.RecNo(), "SuppBalance"), QStringLiteral("158"));

    form->ckNULL->setChecked(true);
    form->LoadData(true);
    EXPECT_FALSE(Values(ds, "SuppCode").contains(QStringLiteral("P9")));
    EXPECT_FALSE(Values(ds, "SuppCode").contains(QStringLiteral("Z0")));
    form->ckNULL->setChecked(false);
    form->ckFS->setChecked(false);

    // A party text: a code prefix or a part of the name; one matching none filters all away.
    form->PartyCondition = QStringLiteral("C01");
    form->LoadData(true);
    EXPECT_EQ(Values(ds, "SuppCode"), (QStringList{"C01", "C01-2", "C01A", "c01b"}));
    form->PartyCondition = QStringLiteral("无此'供应商");
    form->LoadData(true);
    EXPECT_TRUE(ds.IsEmpty());
    form->UpdateState();
    EXPECT_FALSE(form->btnDZD->isEnabled());

    form->PartyCondition = QStringLiteral("华东钢铁");
    form->LoadData(true);
    ASSERT_EQ(ds.RecordCount(), 1);
    form->UpdateState();
    form->ShowStatement();
    ASSERT_EQ(kit->opened.size(), 1);
    EXPECT_EQ(kit->opened[0][0], QStringLiteral("P039"));
    EXPECT_EQ(kit->opened[0][1], QStringLiteral("O"));
    ClientDataSet packet;
    packet.SetXMLData(kit->opened[0][3]);
    packet.First();
    EXPECT_EQ(packet.FieldByName(QStringLiteral("SupplierID")).AsInteger(), 1);
    EXPECT_EQ(packet.FieldByName(QStringLiteral("SuppName")).AsString(), QStringLiteral("华东钢铁"));
    EXPECT_EQ(packet.FieldByName(QStringLiteral("BeginDate")).Value().ToDateTime().Date(), QDate(2026, 6, 1));
    EXPECT_EQ(packet.FieldByName(QStringLiteral("EndDate")).Value().ToDateTime().Date(), QDate(2026, 6, 30));
}

// One supplier per source of the balance table (June 2026), each adding
// only its columns: before the range to the opening (InitBalance, DocInit),
// in it to debit, credit and the open documents (DocBalance); the closing
// is opening + credit - debit. A write-off line of the customer side's cases
// adds nothing.
TEST_P(PurArchive, BalanceTableSources)
{
    const struct {
        const char* name;
        QStringList sql;   // %1 the supplier's id, %2 a document id
        QStringList values;   // InitBalance, DocInit, DocDebit, DocCredit, SuppBalance, DocBalance
    } cases[] = {
        {"refund in range",
         {"INSERT INTO T0220300 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (%2, 2203, 'R%2', '2026-06-05', 'AC')",
          "INSERT INTO T0220320 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC) VALUES (%2, 1, %1, 4, 4, 1, 1)"},
         {"", "", "-4", "", "4", "1"}},
        {"refund before",
         {"INSERT INTO T0220300 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (%2, 2203, 'R%2', '2026-05-05', 'AC')",
          "INSERT INTO T0220320 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC) VALUES (%2, 1, %1, 4, 4, 1, 1)"},
         {"4", "1", "", "", "4", "1"}},
        {"payment before",
         {"INSERT INTO T0220200 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (%2, 2202, 'P%2', '2026-05-05', 'AC')",
          "INSERT INTO T0220220 (DocEntry, DocIt, SupplierID, ItTotal, ItTotalFC, ItBalance, ItBalanceFC) VALUES (%2, 1, %1, 5, 5, 2, 2)"},
         {"-5", "2", "", "", "-5", "2"}},
        {"payable write-off in range",
         {"INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (%2, 2209, 'W%2', '2026-06-06', 'AC')",
          "INSERT INTO T0220920 (DocEntry, DocIt, SupplierID, ItCase, ItDebit, ItDebitFC, ItCredit, ItCreditFC, ItBalance, ItBalanceFC) "
          "VALUES (%2, 1, %1, 11, 2, 2, 5, 5, 3, 3)"},
         {"", "", "-2", "-5", "-3", "-3"}},
        {"receivable write-off before",
         {"INSERT INTO T0230900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (%2, 2309, 'W%2', '2026-05-06', 'AC')",
          "INSERT INTO T0230920 (DocEntry, DocIt, SupplierID, ItCase, ItDebit, ItDebitFC, ItCredit, ItCreditFC, ItBalance, ItBalanceFC) "
          "VALUES (%2, 1, %1, 13, 2, 2, 5, 5, 3, 3)"},
         {"-3", "-3", "", "", "-3", "-3"}},
        {"return in range",
         {"INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, DocRate, "
          "DocTotal, DocTotalFC, OpenDlvBalance, DocBalance, DocBalanceFC) VALUES (%2, 3304, 'T%2', '2026-06-07', 'AC', %1, 'Q', "
          "'RMB', 1, 6, 6, 6, 0, 0)"},
         {"", "", "", "-6", "-6", ""}},
        {"credit note in range",
         {"INSERT INTO T0330700 (DocEntry, ObjType, DocNum, DocDate, DocStatus, SupplierID, SuppCode, DocCur, DocRate, DocTotal, "
          "DocTotalFC, AcctPayment, AcctPaymentFC, DocBalance, DocBalanceFC) VALUES (%2, 3307, 'C%2', '2026-06-08', 'AC', %1, 'Q', "
          "'RMB', 1, 8, 8, 2, 2, 6, 6)"},
         {"", "", "-2", "-8", "-6", "-6"}},
    };
    int n = 0;
    for (const auto& c : cases) {
        ++n;
        Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (%1, 'Q%1', '来源%1')").arg(100 + n));
        for (const QString& sql : c.sql)
            Execute(QString(sql).replace(QStringLiteral("%1"), QString::number(100 + n))
                        .replace(QStringLiteral("%2"), QString::number(900 + n)));
    }
    // The customer side's write-off case on this side adds nothing.
    Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (199, 'Q199', '无来源')"));
    Execute(QStringLiteral("INSERT INTO T0220900 (DocEntry, ObjType, DocNum, DocDate, DocStatus) VALUES (999, 2209, 'W999', '2026-06-06', 'AC')"));
    Execute(QStringLiteral("INSERT INTO T0220920 (DocEntry, DocIt, SupplierID, ItCase, ItDebit, ItCredit, ItBalance) VALUES (999, 1, 199, 13, 2, 5, 3)"));
    auto form = querykittest::Prepared<TPurSuppBalanceBForm>();
    form->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 6, 30));
    form->ckFS->setChecked(false);
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    EXPECT_FALSE(Values(ds, "SuppCode").contains(QStringLiteral("Q199"))) << Values(ds, "SuppCode").join(u',').toStdString();
    n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        ASSERT_TRUE(ds.Locate(QStringLiteral("SupplierID"), Variant(100 + n))) << Values(ds, "SuppCode").join(u',').toStdString();
        QStringList got;
        for (const char* f : {"InitBalance", "DocInit", "DocDebit", "DocCredit", "SuppBalance", "DocBalance"})
            got << Money(ds, ds.RecNo(), f);
        EXPECT_EQ(got, c.values);
    }
}

// The record kit's balance table and the ledger's balance table base share
// a class name but live in different namespaces, and this program links
// both libraries: the supplier table must reach only the record kit's class
// (its type info, its meta object and its own virtual LoadData, which fills
// the party rows), never the ledger's.
TEST_P(PurArchive, BalanceTableIsTheRecordKitsOwnClass)
{
    EXPECT_NE(typeid(recordkit::TBalanceTableForm), typeid(::TBalanceTableForm));
    EXPECT_NE(&recordkit::TBalanceTableForm::staticMetaObject, &::TBalanceTableForm::staticMetaObject);
    auto form = querykittest::Prepared<TPurSuppBalanceBForm>();
    QWidget* widget = form.get();
    EXPECT_EQ(dynamic_cast<::TBalanceTableForm*>(widget), nullptr);
    ASSERT_NE(dynamic_cast<recordkit::TBalanceTableForm*>(widget), nullptr);
    EXPECT_EQ(form->metaObject()->superClass(), &recordkit::TBalanceTableForm::staticMetaObject);
    EXPECT_FALSE(form->inherits("TBalanceTableForm"));
    EXPECT_TRUE(form->inherits("TQueryBrowseForm"));
    // The form's own class name (what the shell and settings see) stays.
    EXPECT_STREQ(form->metaObject()->className(), "TPurSuppBalanceBForm");
    form->DateFrame->SetDates(QDate(2026, 6, 1), QDate(2026, 6, 30));
    static_cast<TQueryBrowseForm*>(widget)->LoadData(true);
    EXPECT_TRUE(Values(*form->cdsData, "SuppCode").contains(QStringLiteral("C01")));
}

QUERYLIST_BACKENDS(PurArchive);

} // namespace
