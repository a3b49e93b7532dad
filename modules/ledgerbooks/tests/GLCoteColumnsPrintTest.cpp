// The multi-column ledger's printed column values: the expressions its
// column description hands over (COLUMNSNAME) rendered by the report engine
// over a data row, as the print form's template shows them.

#include "modules/ledgerbooks/GLCoteColumns.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/report/Report.h"
#include "testing/ReportRender.h"

#include <gtest/gtest.h>

using namespace platform::report;

namespace {

// The texts of one data band with a text object per template, each value
// expanded as expression text.
QStringList Render(const QStringList& templates, const QList<std::pair<QString, platform::ClientDataSet*>>& data)
{
    return tallytest::RenderTemplateTexts(templates, data, true);
}

} // namespace

TEST(CoteColumnsPrint, TheReportEngineRendersTheColumnValues)
{
    // Two layout columns: 管理费用 on the debit side, 财务费用 on the credit side.
    platform::ClientDataSet description;
    const QList<GLCoteDetailedBatches::Column> columns{{1, QStringLiteral("管理费用"), QStringLiteral("D")},
                                        {2, QStringLiteral("财务费用"), QStringLiteral("C")}};
    const GLCoteColumns::Counts n = GLCoteColumns::BuildDescription(description, columns, {}, false, true);
    ASSERT_EQ(n.debit + n.credit + n.balance, 6);

    platform::ClientDataSet data;
    for (const char* f : {"ItemDebit1", "ItemDebit2", "ItemCredit1", "ItemCredit2", "ItemBalance1", "ItemBalance2"})
        data.GetFieldDefs().Add(QString::fromLatin1(f), platform::FieldType::Currency);
    data.GetFieldDefs().Add(QStringLiteral("ItemDC1"), platform::FieldType::String, 1);
    data.GetFieldDefs().Add(QStringLiteral("ItemDC2"), platform::FieldType::String, 1);
    data.CreateDataSet();
    data.Append();
    const auto set = [&data](const char* f, const QString& v) { data.FieldByName(QString::fromLatin1(f)).SetAsString(v); };
    set("ItemDebit1", "0");
    set("ItemDebit2", "1234.5");
    set("ItemCredit1", "0.05");
    set("ItemBalance1", "50");   // a credit balance in a debit-side column prints negative
    set("ItemDC1", "C");
    set("ItemBalance2", "7.25"); // on its own side: positive
    set("ItemDC2", "C");
    data.Post();

    QStringList templates;
    for (int j = 0; j < 6; ++j)
        templates << QStringLiteral("[<frxDBColumnsName.\"ColumnValue%1\">]").arg(j);
    EXPECT_EQ(Render(templates, {{QStringLiteral("frxDBData"), &data}, {QStringLiteral("frxDBColumnsName"), &description}}),
              (QStringList{"", "123450", "05", "", "-5000", "725"}));
}
