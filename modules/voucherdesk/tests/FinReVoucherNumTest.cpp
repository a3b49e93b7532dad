// Renumbering the vouchers of a period from the GL journal: the dialog's
// period boxes and checks, and the server's renumbering (numbers per
// voucher word at the numbering's width, the counter, DocIndex under
// finance option 21, the refusals, all or nothing).

#include "modules/voucherdesk/tests/JournalFixture.h"

#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/journal/FinReVoucherNumForm.h"
#include "platform/core/Errors.h"

#include <QDialog>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <functional>
#include <gtest/gtest.h>

using namespace vouchertest;

namespace {

class Renumbering : public Journal {
protected:
    void SetUp() override
    {
        Journal::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* sql : {"UPDATE T0100000 SET GLNowPeriodID = 3 WHERE DefID = 1",
                                "UPDATE T0102000 SET GLPost = 0",
                                "DELETE FROM T0000031 WHERE ObjType = 2101",
                                "INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '202603', 500), "
                                "(2101, 1, '202604', 7)"})
            Db().Execute(QString::fromUtf8(sql));
        Relogin();
    }
    // The vouchers of period 3 as "DocEntry:DocNum/DocIndex" in DocEntry order.
    std::string Numbers(int from = 1, int to = 1000)
    {
        QStringList out;
        auto& db = Db();
        for (int e = from; e <= to; ++e) {
            const Variant num = db.Value(QStringLiteral("SELECT DocNum FROM T0210100 WHERE DocEntry = %1").arg(e));
            if (num.IsEmpty())
                continue;
            out << QStringLiteral("%1:%2/%3")
                       .arg(e)
                       .arg(num.ToString(), db.Value(QStringLiteral("SELECT DocIndex FROM T0210100 WHERE DocEntry = %1").arg(e))
                                                .ToString());
        }
        return out.join(u' ').toStdString();
    }
    // The journal's command with the dialog answered by `choose`; the
    // dialogs shown.
    std::string Renumber(const std::function<int(TFinReVoucherNumForm&)>& choose)
    {
        if (!form)
            Open();
        form->RunRenumberDialog = choose;
        billtest::Warnings w;
        form->btnRenoClick();
        return w.texts.join(u'|').toStdString();
    }
    static std::function<int(TFinReVoucherNumForm&)> Period(int periodID, bool byNumber = true)
    {
        return [periodID, byNumber](TFinReVoucherNumForm& d) {
            d.PeriodID = periodID;
            (byNumber ? d.rbDocNum : d.rbDocDate)->setChecked(true);
            return int(QDialog::Accepted);
        };
    }
    void Vouchers(int count, const std::function<QString(int)>& number, const std::function<QString(int)>& date,
                  const std::function<int(int)>& index)
    {
        Db().Execute(QStringLiteral("DELETE FROM T0210100"));
        for (int e = 1; e <= count; ++e)
            Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, DocSNum, DocIndex, "
                                        "PeriodID, DocDate, DocStatus, HandWrtten) VALUES (?, 1, '记', ?, ?, ?, 3, ?, 'AC', 1)"),
                         {Variant(e), Variant(number(e)), Variant(QStringLiteral("记-") + number(e)), Variant(index(e)),
                          Variant(platform::DateTime::FromDate(QDate::fromString(date(e), Qt::ISODate)))});
    }
};

// 120 vouchers of a word whose number item has two digits become 001 to
// 120 in the order of the old numbers; the hand-typed marks go, DocSNum
// follows, the period's counter is 121, another period's stays; DocIndex
// stays without option 21.
TEST_P(Renumbering, NumbersAWordWithoutGapsAtTheNumberingsWidth)
{
    Db().Execute(QStringLiteral("UPDATE T0000030 SET NumFormat = '[N:XX]' WHERE ObjType = 2101 AND NumCa = 1"));
    // Old numbers descending with the entry, with gaps; indexes 1000 + e.
    Vouchers(
        120, [](int e) { return QString::number(1000 - 3 * e); }, [](int) { return QStringLiteral("2026-03-10"); },
        [](int e) { return 1000 + e; });
    EXPECT_EQ(Renumber(Period(3)), "information:凭证号重排完成！");
    EXPECT_EQ(Numbers(1, 1), "1:120/1001");
    EXPECT_EQ(Numbers(120, 120), "120:001/1120");
    EXPECT_EQ(Numbers(111, 111), "111:010/1111");
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocSNum FROM T0210100 WHERE DocEntry = 119")), QStringLiteral("记-002"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE HandWrtten = 1")), QStringLiteral("0"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202603'")), QStringLiteral("121"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202604'")), QStringLiteral("7"));
}

// By date: vouchers of one date keep the order of their old index; with
// option 21 DocIndex becomes 1 ... n by date; vouchers of other periods
// keep everything; a word numbered per period ("P") passes and a missing
// counter row is not made.
TEST_P(Renumbering, OrdersByDateAndRenumbersTheIndexWithOption21)
{
    SetFinanceOptions({21});
    Db().Execute(QStringLiteral("UPDATE T0000030 SET DateType = 'P' WHERE ObjType = 2101 AND NumCa = 1"));
    Db().Execute(QStringLiteral("DELETE FROM T0000031"));
    // 1 and 3 on 03-12 (old index 9 and 4), 2 on 03-02, 4 on 03-20.
    const QString dates[] = {QString(), QStringLiteral("2026-03-12"), QStringLiteral("2026-03-02"),
                             QStringLiteral("2026-03-12"), QStringLiteral("2026-03-20")};
    const int indexes[] = {0, 9, 7, 4, 2};
    Vouchers(
        4, [](int e) { return QStringLiteral("00%1").arg(e); }, [&](int e) { return dates[e]; },
        [&](int e) { return indexes[e]; });
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, DocIndex, PeriodID, DocDate, DocStatus) "
                                "VALUES (9, 1, '0001', 77, 4, ?, 'CG')"),
                 {Variant(platform::DateTime::FromDate(QDate(2026, 4, 1)))});
    EXPECT_EQ(Renumber(Period(3, false)), "information:凭证号重排完成！");
    EXPECT_EQ(Numbers(), "1:0003/3 2:0001/1 3:0002/2 4:0004/4 9:0001/77");
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0000031")), QStringLiteral("0"));
}

// Refused before anything changes: a word whose counter runs over more
// than the period, and (on the server too) a period before the current one.
TEST_P(Renumbering, RefusesWhatWouldGiveNumbersTwice)
{
    const std::string before = Numbers();
    struct Case {
        const char* name;
        const char* sql;
        int period;
        const char* dialogs;
    };
    const Case cases[] = {
        {"numbered per year", "UPDATE T0000030 SET DateType = 'Y' WHERE ObjType = 2101", 3,
         "error:凭证号重排失败：凭证字（序号1）的编号不按会计期间计数，重排后的凭证号会与以后产生的凭证号重复，不能重排。"},
        {"a period before the current one", "UPDATE T0100000 SET GLNowPeriodID = 4", 3,
         "error:凭证号重排失败：指定会计期间已经登帐，不能对记帐凭证重新编号。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Db().Execute(QString::fromUtf8(c.sql));
        EXPECT_EQ(Renumber(Period(c.period)), c.dialogs);
        EXPECT_EQ(Numbers(), before);
        EXPECT_EQ(StoredText(QStringLiteral("SELECT NextNum FROM T0000031 WHERE DateStr = '202603'")), QStringLiteral("500"));
        Db().Execute(QStringLiteral("UPDATE T0000030 SET DateType = 'M' WHERE ObjType = 2101"));
        Db().Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = 3"));
    }
    // Cancel runs nothing.
    EXPECT_EQ(Renumber([](TFinReVoucherNumForm&) { return int(QDialog::Rejected); }), "");
    EXPECT_EQ(Numbers(), before);
}

// The dialog: it starts at the current period; a year typed as 0 is the
// server's year, a period typed as 0 is 1, values outside the spin
// buttons' ranges are clamped; a missing, posted or earlier period stays
// open with its warning.
TEST_P(Renumbering, TheDialogChecksThePeriod)
{
    Db().Execute(QStringLiteral("UPDATE T0102000 SET GLPost = 1 WHERE PeriodID = 5"));
    std::unique_ptr<TFinReVoucherNumForm> d(TQXCustomForm::Create<TFinReVoucherNumForm>());
    EXPECT_EQ(d->edBeginYear->text(), QStringLiteral("2026"));
    EXPECT_EQ(d->edBeginPeriod->text(), QStringLiteral("3"));
    EXPECT_TRUE(d->rbDocNum->isChecked());
    const struct {
        const char* year;
        const char* period;
        const char* shownYear;
        const char* shownPeriod;
        const char* dialogs;
        int periodID;
    } cases[] = {
        {"2026", "4", "2026", "4", "", 4},
        // 2026/1 lies before the current period; another year has no periods.
        {"0", "0", "<server>", "1", "<year0>", 0},
        {"2026", "2", "2026", "2", "warning:指定会计期间已经登帐，不能对记帐凭证重新编号。", 0},
        {"2026", "5", "2026", "5", "warning:指定会计期间已经登帐，不能对记帐凭证重新编号。", 0},
        {"9999", "77", "2500", "60", "warning:指定会计期间无效。", 0},
    };
    const QString serverYear = QString::number(QXDllExport::GetSysDate().Date().year());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year + std::string("/") + c.period);
        d->PeriodID = 0;
        d->setResult(QDialog::Rejected);
        d->edBeginYear->setText(QString::fromUtf8(c.year));
        d->edBeginYearPropertiesValidate();
        d->edBeginPeriod->setText(QString::fromUtf8(c.period));
        d->edBeginPeriodPropertiesValidate();
        EXPECT_EQ(d->edBeginYear->text(), qstrcmp(c.shownYear, "<server>") == 0 ? serverYear : QString::fromUtf8(c.shownYear));
        EXPECT_EQ(d->edBeginPeriod->text(), QString::fromUtf8(c.shownPeriod));
        billtest::Warnings w;
        d->btnOkClick();
        const std::string expected = qstrcmp(c.dialogs, "<year0>") != 0 ? std::string(c.dialogs)
                                     : serverYear == QLatin1String("2026")
                                         ? "warning:指定会计期间已经登帐，不能对记帐凭证重新编号。"
                                         : "warning:指定会计期间无效。";
        EXPECT_EQ(w.texts.join(u'|').toStdString(), expected);
        EXPECT_EQ(d->PeriodID, c.periodID);
        EXPECT_EQ(d->result(), c.periodID ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }
    d->sbBeginPeriod->setValue(7);
    EXPECT_EQ(d->edBeginPeriod->text(), QStringLiteral("7"));
}

INSTANTIATE_TEST_SUITE_P(Backends, Renumbering, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
