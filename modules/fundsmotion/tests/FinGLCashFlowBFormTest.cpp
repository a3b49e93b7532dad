// The cash-flow statement form on the in-process server of a temporary
// account set (SQLite and PostgreSQL) over the cash-flow ledger of
// ledger/tests/CashFlowLedgerSeed.h: the computed rows with their numbering,
// heading, indentation and zeros, the year amounts of the cash rows, the
// level condition, a currency, the tax file and an unwritable file, no
// right. Picture: cashflow-statement.png.

#include "modules/fundsmotion/CashFlowRows.h"
#include "modules/fundsmotion/FinGLCashFlowBForm.h"

#include "controls/widgets/QXCommon.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "ledger/tests/CashFlowLedgerSeed.h"
#include "modules/fundsmotion/tests/CashFlowFormFixture.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace {

class CashFlowForm : public CashFlowFormFixture<TFinGLCashFlowBForm> {
protected:
    void SetUp() override { Start({2083}); }

    TFinGLCashFlowBForm& Form(const QDate& b = QDate(2026, 2, 1), const QDate& e = QDate(2026, 3, 31))
    {
        Show(1000, 640);
        form->DateFrame->SetDates(b, e);
        form->LoadData(true);
        QApplication::processEvents();
        return *form;
    }

    // The shown row of DacvID id (the first one), field's text ("" NULL).
    QString Cell(int id, const char* field, int nth = 0)
    {
        ClientDataSet& d = *form->cdsData;
        const int fID = d.FieldByName(QStringLiteral("DacvID")).Index();
        for (int r = 0; r < d.RecordCount(); ++r)
            if (d.ValueAt(r, fID).ToInt() == id && nth-- == 0) {
                const platform::Field& f = d.FieldByName(QLatin1String(field));
                const Variant v = d.ValueAt(r, f.Index());
                if (v.IsNull() || v.IsEmpty())
                    return QString();
                return f.DataType() == platform::FieldType::WideString || f.DataType() == platform::FieldType::String
                           ? v.ToString()
                           : Decimal::FromVariant(v).ToString();
            }
        return QStringLiteral("<no row>");
    }
    QStringList Descriptions()
    {
        QStringList out;
        ClientDataSet& d = *form->cdsData;
        for (int r = 0; r < d.RecordCount(); ++r)
            out << d.ValueAt(r, d.FieldByName(QStringLiteral("DacvDesc")).Index()).ToString();
        return out;
    }

    periodtest::Messages messages;
};

// The statement for February and March, all currencies, unposted
// included: the engine's amounts, then the client's completion.
TEST_P(CashFlowForm, TheStatementIsComputedNumberedAndDrawn)
{
    TFinGLCashFlowBForm& f = Form();
    ASSERT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    EXPECT_EQ(Cell(101, "DacvTotal"), QStringLiteral("695"));
    EXPECT_EQ(Cell(-1, "DacvTotal"), QStringLiteral("7220"));
    EXPECT_EQ(Cell(-101, "DacvTotal"), QStringLiteral("7555"));
    // The cash rows' year amounts: -101 its own, -100 = -101 − category 14.
    EXPECT_EQ(Cell(-101, "LJTotal"), QStringLiteral("7555"));
    EXPECT_EQ(Cell(-100, "LJTotal"), QStringLiteral("6710"));
    // Numbered rows show 0 for empty amounts; titles stay empty.
    EXPECT_EQ(Cell(-3, "DacvTotal"), QStringLiteral("0"));
    EXPECT_EQ(Cell(0, "DacvTotal"), QStringLiteral("845"));   // category 14's title carries the net increase
    EXPECT_EQ(Cell(0, "DacvTotal", 1), QString());            // other titles stay empty
    // Codes compare without their hyphens: items, then their subtotal, the
    // net row after the subtotals, the change of cash and equivalents at
    // the end of the supplementary part.
    const QStringList expected{
        QStringLiteral("一、现金及现金等价物净增加额"),
        QStringLiteral("　　加：期初现金及现金等价物余额"),
        QStringLiteral("二、期末现金及现金等价物余额"),
        QStringLiteral("补充资料："),
        QStringLiteral("补充资料"),
        QStringLiteral("1、将净利润调节为经营活动现金流量"),
        QStringLiteral("　　项目501"),
        QStringLiteral("2、现金及现金等价物净变动情况"),
        QStringLiteral("　　现金的期末余额"),
        QStringLiteral("　　减：现金的期初余额"),
        QStringLiteral("　　加：现金等价物的期末余额"),
        QStringLiteral("　　减：现金等价物的期初余额"),
        QStringLiteral("　　现金及现金等价物净增加额"),
        QStringLiteral("三、经营活动产生的现金流量"),
        QStringLiteral("　　项目101"),
        QStringLiteral("　　项目102"),
        QStringLiteral("　　经营活动现金流入小计"),
        QStringLiteral("　　项目201"),
        QStringLiteral("　　经营活动现金流出小计"),
        QStringLiteral("　　经营活动产生的现金流量净额"),
        QStringLiteral("四、投资活动产生的现金流量"),
        QStringLiteral("筹资活动产生的现金流量小计"),
    };
    EXPECT_EQ(Descriptions(), expected);
    // Line numbers run over the rows other than titles, and -101.
    EXPECT_EQ(Cell(-100, "NumID"), QStringLiteral("1"));
    EXPECT_EQ(Cell(-101, "NumID"), QStringLiteral("2"));
    EXPECT_EQ(Cell(-102, "NumID"), QString());
    // Colours: subtotals olive, titles navy.
    EXPECT_EQ(f.RowColour(16), QColor(128, 128, 0));
    EXPECT_EQ(f.RowColour(4), QXCommon::ToQColor(QXCommon::LighterColor(clNavy, 0)));
    EXPECT_EQ(f.RowColour(15), QColor());   // items in the default colour
    EXPECT_EQ(Cell(101, "NumID"), QStringLiteral("9"));
    EXPECT_TRUE(f.grab().save(QStringLiteral("cashflow-statement.png")));
}

// Level 1 keeps the depth-1 rows and the depth-2 net rows; a currency
// keeps its own lines; "包含未登帐凭证" off counts the posted vouchers only.
TEST_P(CashFlowForm, LevelCurrencyAndPostedOnly)
{
    TFinGLCashFlowBForm& f = Form();
    f.edDacvLevels->setText(QStringLiteral("1"));
    f.LoadData(true);
    EXPECT_EQ(Descriptions(), QStringList({QStringLiteral("一、现金及现金等价物净增加额"),
                                           QStringLiteral("　　加：期初现金及现金等价物余额"),
                                           QStringLiteral("二、期末现金及现金等价物余额"), QStringLiteral("补充资料："),
                                           QStringLiteral("补充资料"), QStringLiteral("1、将净利润调节为经营活动现金流量"),
                                           QStringLiteral("2、现金及现金等价物净变动情况"),
                                           QStringLiteral("　　现金及现金等价物净增加额"),
                                           QStringLiteral("三、经营活动产生的现金流量"),
                                           QStringLiteral("　　经营活动产生的现金流量净额"),
                                           QStringLiteral("四、投资活动产生的现金流量"),
                                           QStringLiteral("筹资活动产生的现金流量小计")}));
    f.edDacvLevels->setText(QStringLiteral("3"));
    f.SetCurrency(QStringLiteral("USD"));
    EXPECT_EQ(Cell(101, "DacvTotal"), QStringLiteral("70"));
    EXPECT_EQ(Cell(101, "DacvTotalFC"), QStringLiteral("10"));
    EXPECT_EQ(Cell(-1, "DacvTotalFC"), QStringLiteral("110"));
    f.SetCurrency(CashFlowBatches::kAllCurrencies);
    f.ckDueTag->click();
    QApplication::processEvents();
    // Nothing posted: the items keep their openings alone.
    EXPECT_EQ(Cell(101, "DacvTotal"), QStringLiteral("25"));
    EXPECT_EQ(Cell(-1, "DacvTotal"), QStringLiteral("6700"));
}

// The tax file: per numbered row "NumID,LJTotal,DacvTotal"; an unwritable
// path reports the file error.
TEST_P(CashFlowForm, TheTaxFileAndAnUnwritableFile)
{
    TFinGLCashFlowBForm& f = Form();
    const QStringList lines = QString::fromUtf8(f.TaxFileText()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), QStringLiteral("1,6710,6710"));
    EXPECT_EQ(lines[1], QStringLiteral("2,7555,7555"));
    EXPECT_TRUE(lines.contains(QStringLiteral("9,695,695")));
    EXPECT_EQ(lines.size(), 16);
    EXPECT_TRUE(f.TaxFileName().endsWith(QStringLiteral("-2026-02-01到2026-03-31现金流量表.txt")));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tax.txt"));
    f.AskFileName = [&](const QString&) { return path; };
    f.ExportTaxFile();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), f.TaxFileText());
    f.AskFileName = [&](const QString&) { return dir.filePath(QStringLiteral("missing/dir/tax.txt")); };
    EXPECT_THROW(f.ExportTaxFile(), platform::Error);
}

class CashFlowFormNoRight : public CashFlowForm {
protected:
    void SetUp() override { Start({}); }
};

TEST_P(CashFlowFormNoRight, WithoutTheRightTheListStaysEmpty)
{
    TFinGLCashFlowBForm& f = Form();
    EXPECT_TRUE(!f.cdsData->Active() || f.cdsData->RecordCount() == 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, CashFlowForm, ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });
INSTANTIATE_TEST_SUITE_P(Backends, CashFlowFormNoRight,
                         ::testing::Values(tallytest::Backend::SQLite, tallytest::Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

// The ordinals.
TEST(CashFlowRows, ChineseOrdinals)
{
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(1), QStringLiteral("一、"));
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(10), QStringLiteral("十、"));
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(14), QStringLiteral("十四、"));
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(20), QStringLiteral("二十、"));
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(30), QStringLiteral("三十、"));
    EXPECT_EQ(CashFlowRows::ChineseOrdinal(31), QString());
}

} // namespace
