// The cash count sheets (TTillCheckBForm with its entry dialog
// TTillCheckEForm) against an in-process server on SQLite and PostgreSQL:
// a new sheet's lines and total row, quantities by bundle size in exact
// money, saving without the total row and without a new id on a second
// save, the closed-period refusal, the last count copied, the hidden
// bundle columns, the total row refusing the focus, the trees and the
// status texts.

#include "modules/till/TillCheckBForm.h"
#include "modules/till/TillCheckEForm.h"
#include "modules/till/TillCountSheet.h"
#include "modules/till/tests/TillFixture.h"

#include "platform/core/DateTime.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QDir>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;
namespace cs = till::countsheet;

namespace {

class TillCount : public TillFixture {
protected:
    void SetUp() override
    {
        TillFixture::SetUp();
        if (IsSkipped())
            return;
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, "
             "IsStop) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 1, 2, 0), (2, 7, 'USD', 'D', 2, ',0.00', 1, 2, 0)");
        env->GrantRight(2152);
        Relogin();
        SetSessionPeriods(2, 2);
    }
    std::unique_ptr<TTillCheckBForm> List()
    {
        auto f = std::make_unique<TTillCheckBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->LoadData(true);
        return f;
    }
    // The dialog's line of a denomination.
    static void Line(TTillCheckEForm& d, const char* code)
    {
        ASSERT_TRUE(d.cdsCheckItem->Locate(QStringLiteral("CashParCode"), Variant(QLatin1String(code))));
    }
    static double Total(ClientDataSet& lines)
    {
        lines.Last();
        EXPECT_TRUE(cs::IsTotalRow(lines));
        return lines.FieldByName(QStringLiteral("CheckValue")).AsFloat();
    }
    static bool Empty(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).IsNull(); }
};

// A new sheet for the local-currency account: its account, currency and
// the server's date, one line per denomination and a total row of 0; the
// quantity edge cases; the save (no total row stored, DocValue the total)
// and a second save on the same id.
TEST_P(TillCount, NewSheetQuantitiesAndSave)
{
    Messages messages;
    auto f = List();
    EXPECT_TRUE(f->Button("btnNew")->isEnabled());
    EXPECT_FALSE(f->Button("btnEdit")->isEnabled());
    ASSERT_EQ(f->tvData->topLevelItemCount(), 1);
    EXPECT_EQ(f->tvData->topLevelItem(0)->text(0), QStringLiteral("没有现金盘点记录！"));
    // The local currency's denominations with a total of 0.
    EXPECT_EQ(f->cdsCheckItem->RecordCount(), 15);
    EXPECT_DOUBLE_EQ(Total(*f->cdsCheckItem), 0);
    // Three bundle sizes: quantity columns 4 to 9 are hidden.
    EXPECT_TRUE(f->grdData->ColumnByFieldName(QStringLiteral("PackQty3"))->Visible());
    EXPECT_EQ(f->grdData->ColumnByFieldName(QStringLiteral("PackQty2"))->Caption(), QStringLiteral("把数（100张）"));
    EXPECT_FALSE(f->grdData->ColumnByFieldName(QStringLiteral("PackQty4"))->Visible());

    int id = 0;
    f->RunDialog = [&](QDialog& dialog) {
        auto& d = static_cast<TTillCheckEForm&>(dialog);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CheckAcctID")).AsInteger(), 6);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DocCur")).AsString(), QStringLiteral("RMB"));
        EXPECT_EQ(d.cdsCheckItem->RecordCount(), 15);
        struct Case {
            const char* code;
            int column;
            Variant value;
            double line, total;
        } cases[] = {
            {"RMB-N100", 2, Variant(3), 30000, 30000},          // 3 bundles of 100 notes of 100
            {"RMB-N100", 2, Variant(QString()), 0, 0},          // cleared: empty, subtracted
            {"RMB-N50", 1, Variant(0), 0, 0},                   // 0 is stored empty
            {"RMB-N0.1", 1, Variant(3), 0.3, 0.3},              // 3 × 0.1 is 0.30 exactly
            {"RMB-C0.01", 3, Variant(2), 20, 20.3},             // 2 bundles of 1000 coins of 0.01
        };
        for (const Case& c : cases) {
            Line(d, c.code);
            d.ApplyPackQty(c.value, c.column);
            Line(d, c.code);
            const QString qty = QStringLiteral("PackQty%1").arg(c.column);
            if (c.line == 0) {
                EXPECT_TRUE(d.cdsCheckItem->FieldByName(qty).IsNull()) << c.code;
                EXPECT_TRUE(Empty(*d.cdsCheckItem, "CheckValue")) << c.code;
            } else {
                EXPECT_EQ(platform::Decimal::FromVariant(d.cdsCheckItem->FieldByName(QStringLiteral("CheckValue")).Value()),
                          platform::Decimal::FromDouble(c.line))
                    << c.code;
            }
            EXPECT_DOUBLE_EQ(Total(*d.cdsCheckItem), c.total) << c.code;
        }
        EXPECT_EQ(cs::TotalText(*d.cdsCashPack, 1), QStringLiteral("0.3"));
        d.grab().save(QDir::current().filePath(QStringLiteral("TillCheckEForm.png")));
        // The grid's focus on the total row goes back to the row before.
        d.cdsCheckItem->SetRecNo(3);
        d.grdData->setCurrentIndex(d.grdData->model()->index(d.cdsCheckItem->RecordCount() - 1, 1));
        QCoreApplication::processEvents();
        EXPECT_FALSE(cs::IsTotalRow(*d.cdsCheckItem));
        EXPECT_TRUE(d.Save()) << messages.seen.join(u'\n').toStdString();
        id = d.cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger();
        EXPECT_GT(id, 0);
        // A second save keeps the id.
        Line(d, "RMB-N10");
        d.ApplyPackQty(Variant(1), 1);
        EXPECT_TRUE(d.Save());
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger(), id);
        return int(QDialog::Accepted);
    };
    f->OpenEntryDialog(true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211900"), 1);
    EXPECT_EQ(StoredAmount("SELECT DocValue FROM T0211900"), 30.3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211910"), 14);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211910 WHERE CheckValue IS NOT NULL"), 3);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211910 WHERE PackQty1 = 0 OR PackQty2 = 0"), 0);
    EXPECT_EQ(StoredAmount("SELECT CheckValue FROM T0211910 WHERE CashParCode = 'RMB-N0.1'"), 0.3);
    EXPECT_TRUE(f->Button("btnEdit")->isEnabled());
    EXPECT_EQ(f->cdsData->RecordCount(), 1);
    f->resize(1100, 560);
    f->grab().save(QDir::current().filePath(QStringLiteral("TillCheckBForm.png")));
}

// The checks in order; a date in a cashier-closed period is refused, one
// in no period accepted; leaving the dialog undoes the new sheet.
TEST_P(TillCount, ChecksAndCancel)
{
    Messages messages;
    auto f = List();
    f->RunDialog = [&](QDialog& dialog) {
        auto& d = static_cast<TTillCheckEForm&>(dialog);
        d.edCheckDate->SetEditValue(Variant::Null());
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(Last(messages), QStringLiteral("必须输入盘点日期。"));
        d.edCheckDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 1, 15))));
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(Last(messages), QStringLiteral("输入日期无效，日期所在期间已经结账。"));
        // A save that fails inside the transaction (a remark too long for
        // its column): rolled back, the new sheet is −1 again, nothing stored.
        d.edCheckDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(2026, 12, 31))));
        d.edRemark->setText(QString(300, u'备'));
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CheckID")).AsInteger(), -1);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211900"), 0);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211910"), 0);
        return int(QDialog::Rejected);
    };
    f->OpenEntryDialog(true);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211900"), 0);
    EXPECT_TRUE(f->cdsData->IsEmpty());
}

// "取上次盘点数(&P)" copies the quantities of the latest earlier sheet of the
// same account and currency per denomination and recomputes the totals;
// the trees by date and by account; the status text's count.
TEST_P(TillCount, LastCountAndTrees)
{
    Messages messages;
    Exec("INSERT INTO T0211900 (CheckID, CheckDate, CheckAcctID, DocCur, DocValue, Maker) VALUES "
         "(10, '2026-03-01', 6, 'RMB', 500, '甲'), (11, '2026-03-02', 6, 'RMB', 100, '甲'), "
         "(12, '2026-03-02', 7, 'USD', 0, '乙')");
    Exec("INSERT INTO T0211910 (CheckID, CashParCode, CurrCode, PackQty1, CheckValue) VALUES "
         "(10, 'RMB-N100', 'RMB', 5, 500), (11, 'RMB-N50', 'RMB', 2, 100)");
    auto f = List();
    EXPECT_EQ(f->cdsData->RecordCount(), 3);
    // By date: two dates, the second with two sheets.
    f->rbForDate->setChecked(true);
    f->BuildTree();
    ASSERT_EQ(f->tvData->topLevelItemCount(), 2);
    EXPECT_EQ(f->tvData->topLevelItem(1)->childCount(), 2);
    // By account: one currency node each, the account under it.
    f->rbForAcct->setChecked(true);
    f->BuildTree();
    ASSERT_EQ(f->tvData->topLevelItemCount(), 2);
    EXPECT_EQ(f->tvData->topLevelItem(0)->child(0)->childCount(), 2);

    f->RunDialog = [&](QDialog& dialog) {
        auto& d = static_cast<TTillCheckEForm&>(dialog);
        d.GetPrior();   // sheet 11 is the latest before today
        Line(d, "RMB-N50");
        EXPECT_EQ(d.cdsCheckItem->FieldByName(QStringLiteral("PackQty1")).AsInteger(), 2);
        Line(d, "RMB-N100");
        EXPECT_TRUE(d.cdsCheckItem->FieldByName(QStringLiteral("PackQty1")).IsNull());
        EXPECT_DOUBLE_EQ(Total(*d.cdsCheckItem), 100);
        return int(QDialog::Rejected);
    };
    f->OpenEntryDialog(true);
    EXPECT_EQ(f->cdsData->RecordCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, TillCount, Backends());

} // namespace
