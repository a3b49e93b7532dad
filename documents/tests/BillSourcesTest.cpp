// Source and target documents of bill lines on the test bill (both
// backends): a source line copied into a line (prices carried into the
// document currency, the open quantity, factors only from an untouched
// source, order references), clearing the base reference, and the voucher
// and base document commands without a reference.

#include "documents/tests/BillTestFixture.h"

#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

// A dataset in memory with the fields given (texts, else numbers).
void MakeRows(ClientDataSet& rows, std::initializer_list<const char*> texts, std::initializer_list<const char*> numbers)
{
    rows.Close();
    rows.GetFieldDefs().Clear();
    rows.ClearFields();
    for (const char* name : texts)
        rows.AddField(QLatin1String(name), FieldType::String, 40);
    for (const char* name : numbers)
        rows.AddField(QLatin1String(name), FieldType::Float);
    rows.CreateDataSet();
    rows.Append();
}

QString Shown(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QStringLiteral("null") : f.AsString();
}

const std::initializer_list<const char*> kTexts = {"PartCode", "ItDesc", "UMCode", "UMName", "ItCur", "FormatStr",
                                                   "DocNum", "DocCur", "OrdRef", "BaseRef"};
const std::initializer_list<const char*> kNumbers = {
    "FixPrice", "DiscPrcnt", "Qty", "OpenQty", "PackQty", "PackUMRate", "BaseItPrice", "TaxPrice", "Price", "DeciDigit",
    "ExchRate", "TaxID", "TaxPrcnt", "ObjType", "ItNum", "DocEntry", "DocIt", "BaseType", "BaseEntry", "BaseIt",
    "OrdEntry", "OrdIt", "OrdDate", "DocDate", "Factor0", "Factor1", "Factor2", "Factor3", "Factor4", "Factor5",
    "Factor6", "Factor7", "Factor8", "Factor9", "DocRate"};

using BillSources = BillEntry;

// A priced source line in another currency: its prices carried into the
// document currency at 2 decimals (a header rate of 0 counting as 1), the
// open quantity taken, the factors only when nothing of the source was
// used; the order reference from an order (8101), inherited from others.
TEST_P(BillSources, CopySourceLine)
{
    UseTwoDecimals();
    const struct {
        double docRate, sourceQty, sourceOpen;
        int sourceType;
        const char *fixPrice, *exchRate, *qty, *factor0, *ordEntry, *ordRef, *ordDate;
    } cases[] = {
        {1.0, 10, 4, 8102, "70", "1", "4", "null", "55", "SO-9", "45000"},
        {0.0, 10, 4, 8102, "70", "1", "4", "null", "55", "SO-9", "45000"},
        {2.0, 10, 10, 8101, "35", "2", "10", "3", "31", "SO1-2", "46000"},
    };
    for (const auto& c : cases) {
        TTestBillDM dm;
        dm.cdsEntry.AfterInsert = nullptr;   // a header of these fields only
        MakeRows(dm.cdsEntry, kTexts, kNumbers);
        dm.cdsEntry.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("RMB"));
        dm.cdsEntry.FieldByName(QStringLiteral("FormatStr")).SetAsString(QStringLiteral("#0.00"));
        dm.cdsEntry.FieldByName(QStringLiteral("DocRate")).SetAsFloat(c.docRate);
        dm.cdsEntry.Post();
        MakeRows(dm.cdsItem, kTexts, kNumbers);
        ClientDataSet source;
        MakeRows(source, kTexts, kNumbers);
        for (auto [field, value] : {std::pair{"PartCode", "A1"}, {"ItDesc", "件"}, {"UMCode", "PC"}, {"UMName", "个"},
                                    {"ItCur", "USD"}, {"FormatStr", "$0.00"}, {"DocNum", "SO1"}, {"OrdRef", "SO-9"}})
            source.FieldByName(QLatin1String(field)).SetAsString(QLatin1String(value));
        for (auto [field, value] : {std::pair{"FixPrice", 10.0}, {"ExchRate", 7.0}, {"PackUMRate", 3.0},
                                    {"BaseItPrice", 10.0}, {"TaxPrcnt", 13.0}, {"ItNum", 2.0}, {"DocEntry", 31.0},
                                    {"DocIt", 2.0}, {"OrdEntry", 55.0}, {"OrdIt", 1.0}, {"OrdDate", 45000.0},
                                    {"DocDate", 46000.0}, {"Factor0", 3.0}})
            source.FieldByName(QLatin1String(field)).SetAsFloat(value);
        source.FieldByName(QStringLiteral("Qty")).SetAsFloat(c.sourceQty);
        source.FieldByName(QStringLiteral("OpenQty")).SetAsFloat(c.sourceOpen);
        source.FieldByName(QStringLiteral("ObjType")).SetAsInteger(c.sourceType);
        source.Post();
        dm.CopySourceLine(source, false);
        const ClientDataSet& line = dm.cdsItem;
        SCOPED_TRACE(c.sourceType);
        EXPECT_EQ(Shown(line, "FixPrice"), QLatin1String(c.fixPrice));
        EXPECT_EQ(Shown(line, "ExchRate"), QLatin1String(c.exchRate));
        EXPECT_EQ(Shown(line, "ItCur"), QStringLiteral("RMB"));
        EXPECT_EQ(Shown(line, "FormatStr"), QStringLiteral("#0.00"));
        EXPECT_EQ(Shown(line, "Qty"), QLatin1String(c.qty));
        EXPECT_EQ(Shown(line, "OpenQty"), QLatin1String(c.qty));
        EXPECT_EQ(Shown(line, "Factor0"), QLatin1String(c.factor0));
        EXPECT_EQ(Shown(line, "BaseType"), QString::number(c.sourceType));
        EXPECT_EQ(Shown(line, "BaseRef"), QStringLiteral("SO1-2"));
        EXPECT_EQ(Shown(line, "OrdEntry"), QLatin1String(c.ordEntry));
        EXPECT_EQ(Shown(line, "OrdRef"), QLatin1String(c.ordRef));
        EXPECT_EQ(Shown(line, "OrdDate"), QLatin1String(c.ordDate));
    }
}

// Clearing keeps a base type that is set (the line keeps the kind of its
// source) and empties the rest; a line without voucher says so, and one
// without base reference opens nothing.
TEST_P(BillSources, ClearBaseReferenceAndCommandsWithoutReference)
{
    TTestBillDM dm;
    dm.NewBill();
    dm.FieldGuard = true;
    for (int type : {3522, 0}) {
        MakeRows(dm.cdsItem, kTexts, {"DocIt", "BaseType", "BaseEntry", "BaseIt", "WaitQty"});
        dm.cdsItem.FieldByName(QStringLiteral("BaseType")).SetAsInteger(type);
        dm.cdsItem.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(9);
        dm.cdsItem.FieldByName(QStringLiteral("BaseIt")).SetAsInteger(1);
        dm.cdsItem.FieldByName(QStringLiteral("WaitQty")).SetAsInteger(5);
        dm.cdsItem.FieldByName(QStringLiteral("BaseRef")).SetAsString(QStringLiteral("X-1"));
        dm.cdsItem.Post();
        dm.ClearBaseReference();
        EXPECT_EQ(Shown(dm.cdsItem, "BaseType"), type ? QStringLiteral("3522") : QStringLiteral("null"));
        for (const char* field : {"BaseEntry", "BaseIt", "BaseRef", "WaitQty"})
            EXPECT_EQ(Shown(dm.cdsItem, field), QStringLiteral("null")) << field;
    }
    env->frame.calls.clear();
    dm.OpenBaseDocument();   // BaseEntry null: nothing opens
    EXPECT_FALSE(env->frame.calls.join(u'\n').contains(QStringLiteral("OpenModule")));
    Warnings warnings;
    dm.ShowVoucher();
    EXPECT_EQ(warnings.texts, (QStringList{QStringLiteral("information:没有与此凭证相关联的日记账条目！")}));
}

INSTANTIATE_TEST_SUITE_P(Backends, BillSources, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
