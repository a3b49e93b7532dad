// The batch print's account-range dialog (TFinGLPrintForm) on the
// in-process server of a temporary account set with the test ledger's chart
// and periods (2026 and 2027): the proposal shown and the range read back,
// the year and period inputs, the levels, typed and picked accounts, the
// option boxes, OK's checks with their messages and focus, cancel, and the
// range's account condition, also run against the chart. The condition
// texts are also checked without a server.

#include "framework/tests/FrameworkSetTest.h"
#include "modules/ledgerbooks/FinGLPrintForm.h"
#include "modules/ledgerbooks/GLPrintRange.h"
#include "ledger/tests/LedgerBookFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "testing/PluginFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// ---- the range's texts without a server ----------------------------------------------

TEST(GLPrintRangeText, QuotesLevelCodesAndWritesLevelsAsNumbers)
{
    GLPrintRange::Range r;
    r.beginLevelCode = QStringLiteral("1.0'1.");
    r.endLevelCode = QStringLiteral("2.01.");
    r.beginLevels = 1;
    r.endLevels = 3;
    EXPECT_EQ(r.AccountFilter(),
              QStringLiteral("LevelCode >= '1.0''1.' AND LevelCode <= '2.01.A' AND Levels >= 1 AND Levels <= 3"));
    EXPECT_EQ(r.AccountCommandText(), QStringLiteral("WHERE 1 = 1 AND ") + r.AccountFilter() +
                                          QStringLiteral(" ORDER BY AcctType, LevelCode"));
    r.onlyIsNode = true;
    EXPECT_EQ(r.AccountCommandText(), QStringLiteral("WHERE IsNode = 1 AND ") + r.AccountFilter() +
                                          QStringLiteral(" ORDER BY AcctType, LevelCode"));
}

// ---- the dialog on the test ledger ---------------------------------------------------

class GLPrintForm : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        ledger = std::make_unique<ledgertest::LedgerBook>(env->server.Set(QStringLiteral("demo")));
        ledger->SeedLedger();
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }
    void TearDown() override
    {
        dialog.reset();
        in.reset();
        env.reset();
    }

    // A shown dialog on 2027-03 to 2027-05, levels 1 to 2, accounts 1001 to 2202.
    TFinGLPrintForm& Dialog()
    {
        dialog.reset(TQXCustomForm::Create<TFinGLPrintForm>());
        TFinGLPrintForm& d = *dialog;
        d.periods->Today = [] { return QDate(2027, 4, 10); };
        SetRecord("BeginYear", Variant(2027));
        SetRecord("BeginPeriod", Variant(3));
        SetRecord("EndYear", Variant(2027));
        SetRecord("EndPeriod", Variant(5));
        SetRecord("EndLevels", Variant(2));
        d.show();
        QApplication::processEvents();
        EXPECT_EQ(d.SetAccountCode(true, QStringLiteral("1001")), QString());
        EXPECT_EQ(d.SetAccountCode(false, QStringLiteral("2202")), QString());
        return d;
    }
    ClientDataSet& Record() { return *dialog->cdsAccounting; }
    void SetRecord(const char* field, const Variant& value)
    {
        ClientDataSet& r = Record();
        if (r.State() == platform::dsBrowse)
            r.Edit();
        r.FieldByName(QLatin1String(field)).SetValue(value);
        r.Post();
    }
    QString Field(const char* field) { return Record().FieldByName(QLatin1String(field)).AsString(); }
    // The four inputs as "year/period-year/period".
    QString Periods()
    {
        const glqueryframes::PeriodInputs& p = *dialog->periods;
        return QStringLiteral("%1/%2-%3/%4").arg(p.edBeginYear->text(), p.edBeginPeriod->text(), p.edEndYear->text(),
                                                 p.edEndPeriod->text());
    }
    QString Levels() { return Field("BeginLevels") + u'-' + Field("EndLevels"); }
    QString Account(bool begin)
    {
        const char* s = begin ? "Begin" : "End";
        return QStringList{Field(s), Field((QByteArray(s) + "Code").constData()), Field((QByteArray(s) + "Name").constData()),
                           Field((QByteArray(s) + "LevelCode").constData())}
            .join(u'|');
    }
    bool HasFocus(QWidget* expected)
    {
        QWidget* f = dialog->focusWidget();
        return f && (f == expected || expected->isAncestorOf(f));
    }
    // Runs fn on the dialog once it is shown modally.
    static void WhenModal(std::function<void(TFinGLPrintForm&)> fn)
    {
        QTimer::singleShot(0, [fn] {
            auto* d = qobject_cast<TFinGLPrintForm*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            fn(*d);
        });
    }

    std::unique_ptr<ledgertest::LedgerBook> ledger;
    std::unique_ptr<TFinGLPrintForm> dialog;
};

// The book's proposal in the dialog, accounts typed and picked, ck1 off:
// OK gives the range with both periods resolved; a picture of the dialog.
TEST_P(GLPrintForm, ProposalShownAndRangeReadBack)
{
    periodtest::Messages messages;
    GLPrintRange::Proposal proposal;
    proposal.beginLevels = 1;
    proposal.endLevels = 2;
    proposal.beginYear = 2027;
    proposal.beginPeriod = 1;
    proposal.endYear = 2027;
    proposal.endPeriod = 3;
    proposal.onlyIsNode = true;
    QString shown;
    WhenModal([&](TFinGLPrintForm& d) {
        shown = QStringList{d.windowTitle(), d.lbTitle->text(), d.periods->edBeginYear->text(),
                            d.periods->edBeginPeriod->text(), d.periods->edEndYear->text(),
                            d.periods->edEndPeriod->text(), d.edBeginLevels->EditText(), d.edEndLevels->EditText(),
                            d.ckOnlyIsNode->isChecked() ? "仅明细" : "全部", d.ck1->isChecked() ? "ck1" : "-",
                            d.ck2->isVisible() ? "ck2" : "-"}
                    .join(u'|');
        EXPECT_EQ(d.SetAccountCode(true, QStringLiteral("100201")), QString());
        d.RunPicker = [](TSelAccountingForm& picker) {
            EXPECT_FALSE(picker.LeafOnly);
            picker.LoadData(true);
            EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("1122"))));
            return int(QDialog::Accepted);
        };
        EXPECT_TRUE(d.PickAccount(false));
        d.ck1->click();
        EXPECT_TRUE(d.ck2->isVisible());
        d.resize(d.sizeHint().expandedTo(d.size()));
        QApplication::processEvents();
        EXPECT_TRUE(d.grab().save(QDir::current().filePath(QStringLiteral("FinGLPrint.png"))));
        d.btnOk->click();
    });
    GLPrintRange::Range range;
    ASSERT_TRUE(GLPrintRange::AskRange(nullptr, proposal, range)) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(shown, QStringLiteral("科目选择|批量打印：科目范围选择|2027|1|2027|3|1|2|仅明细|ck1|-"));
    EXPECT_EQ(QStringList({QString::number(range.beginAcctID), range.beginCode, range.beginLevelCode,
                           QString::number(range.endAcctID), range.endCode, range.endLevelCode})
                  .join(u'|'),
              QStringLiteral("100201|100201|1.02.01.|1122|1122|1.03."));
    EXPECT_EQ(QStringLiteral("%1/%2 #%3 %4 %5").arg(range.beginYear).arg(range.beginPeriod).arg(range.beginPeriodID)
                  .arg(range.beginPeriodCode, range.beginDate.Date().toString(Qt::ISODate)),
              QStringLiteral("2027/1 #13 2027-01 2027-01-01"));
    EXPECT_EQ(QStringLiteral("%1/%2 #%3 %4 %5").arg(range.endYear).arg(range.endPeriod).arg(range.endPeriodID)
                  .arg(range.endPeriodCode, range.endDate.Date().toString(Qt::ISODate)),
              QStringLiteral("2027/3 #15 2027-03 2027-03-01"));
    EXPECT_EQ(range.beginLevels, 1);
    EXPECT_EQ(range.endLevels, 2);
    EXPECT_TRUE(range.onlyIsNode);
    EXPECT_FALSE(range.noMovement);
    EXPECT_TRUE(range.noMovementNoBalance);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();

    // With ck1 ticked ck2 no longer counts.
    WhenModal([](TFinGLPrintForm& d) {
        EXPECT_EQ(d.SetAccountCode(true, QStringLiteral("1001")), QString());
        EXPECT_EQ(d.SetAccountCode(false, QStringLiteral("1001")), QString());
        EXPECT_TRUE(d.ck1->isChecked() && d.ck2->isChecked());
        d.btnOk->click();
    });
    ASSERT_TRUE(GLPrintRange::AskRange(nullptr, proposal, range));
    EXPECT_TRUE(range.noMovement);
    EXPECT_FALSE(range.noMovementNoBalance);
}

// Cancel returns false and leaves the range as it was; an asker replaces
// the dialog until an empty one restores it.
TEST_P(GLPrintForm, CancelAndTheAskerSeam)
{
    GLPrintRange::Range range;
    range.beginCode = QStringLiteral("kept");
    WhenModal([](TFinGLPrintForm& d) {
        EXPECT_EQ(d.SetAccountCode(true, QStringLiteral("1001")), QString());
        d.btnCancel->click();
    });
    EXPECT_FALSE(GLPrintRange::AskRange(nullptr, GLPrintRange::Proposal{}, range));
    EXPECT_EQ(range.beginCode, QStringLiteral("kept"));

    int asked = 0;
    GLPrintRange::SetRangeAsker([&asked](QWidget*, const GLPrintRange::Proposal& p, GLPrintRange::Range& r) {
        ++asked;
        r.endPeriod = p.endPeriod;
        return true;
    });
    GLPrintRange::Proposal proposal;
    proposal.endPeriod = 7;
    EXPECT_TRUE(GLPrintRange::AskRange(nullptr, proposal, range));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(range.endPeriod, 7);
    GLPrintRange::SetRangeAsker({});
    WhenModal([](TFinGLPrintForm& d) { d.btnCancel->click(); });
    EXPECT_FALSE(GLPrintRange::AskRange(nullptr, proposal, range));
    EXPECT_EQ(asked, 1);
}

// The year and period inputs keep the range in order; empty or "0" takes
// the session year, period 1, the begin year, the begin period.
TEST_P(GLPrintForm, YearAndPeriodInputs)
{
    TFinGLPrintForm& d = Dialog();
    glqueryframes::PeriodInputs& p = *d.periods;
    ASSERT_EQ(Periods(), QStringLiteral("2027/3-2027/5"));
    struct Case {
        const char* name;
        int by, bp, ey, ep;       // before
        QLineEdit* edit;
        const char* typed;
        const char* expected;
    };
    const Case cases[] = {
        {"begin year above the end year raises it", 2027, 3, 2027, 5, p.edBeginYear, "2028", "2028/3-2028/5"},
        {"then equal years raise the end period", 2027, 6, 2028, 2, p.edBeginYear, "2028", "2028/6-2028/6"},
        {"begin period above the end period raises it", 2027, 3, 2027, 5, p.edBeginPeriod, "9", "2027/9-2027/9"},
        {"end year below the begin year lowers it", 2027, 3, 2027, 5, p.edEndYear, "2026", "2026/3-2026/5"},
        {"then equal years lower the begin period", 2027, 6, 2028, 2, p.edEndYear, "2027", "2027/2-2027/2"},
        {"end period below the begin period lowers it", 2027, 3, 2027, 5, p.edEndPeriod, "2", "2027/2-2027/2"},
        {"periods stop at 13", 2027, 3, 2027, 5, p.edEndPeriod, "40", "2027/3-2027/13"},
        {"empty begin year: the session year", 2026, 3, 2028, 5, p.edBeginYear, "", "2027/3-2028/5"},
        {"0 begin period: 1", 2027, 3, 2027, 5, p.edBeginPeriod, "0", "2027/1-2027/5"},
        {"empty end year: the begin year", 2026, 3, 2028, 5, p.edEndYear, "", "2026/3-2026/5"},
        {"0 end period: the begin period", 2027, 3, 2027, 5, p.edEndPeriod, "0", "2027/3-2027/3"},
    };
    for (const Case& c : cases) {
        p.SetBegin(c.by, c.bp);
        p.SetEnd(c.ey, c.ep);
        c.edit->setText(QLatin1String(c.typed));
        emit c.edit->editingFinished();
        EXPECT_EQ(Periods(), QLatin1String(c.expected)) << c.name;
    }
    // A spin button shows its value and applies the same rule.
    p.SetBegin(2027, 3);
    p.SetEnd(2027, 5);
    p.sbBeginPeriod->setValue(8);
    EXPECT_EQ(Periods(), QStringLiteral("2027/8-2027/8"));
    // Every show takes the record's years and periods again.
    d.hide();
    d.show();
    EXPECT_EQ(Periods(), QStringLiteral("2027/3-2027/5"));
}

// Levels: empty or 0 becomes 2; the other end follows a change that puts
// the range out of order; spin buttons write the record and follow it.
TEST_P(GLPrintForm, LevelInputs)
{
    TFinGLPrintForm& d = Dialog();
    struct Case {
        const char* name;
        int begin, end;                 // before
        platform::ui::MaskEdit* edit;
        const char* typed;
        const char* expected;           // "begin-end"
    };
    const Case cases[] = {
        {"empty begin: 2, raising the end", 1, 1, d.edBeginLevels, "", "2-2"},
        {"0 end: 2", 1, 4, d.edEndLevels, "0", "1-2"},
        {"begin above the end raises it", 1, 2, d.edBeginLevels, "3", "3-3"},
        {"end below the begin lowers it", 3, 4, d.edEndLevels, "1", "1-1"},
        {"in order: nothing else moves", 2, 5, d.edEndLevels, "3", "2-3"},
    };
    for (const Case& c : cases) {
        SetRecord("BeginLevels", Variant(c.begin));
        SetRecord("EndLevels", Variant(c.end));
        c.edit->setFocus();
        c.edit->SetEditText(QLatin1String(c.typed));
        EXPECT_TRUE(c.edit->PostEditValue()) << c.name;
        EXPECT_EQ(Levels(), QLatin1String(c.expected)) << c.name;
    }
    SetRecord("BeginLevels", Variant(2));
    SetRecord("EndLevels", Variant(3));
    EXPECT_EQ(d.sbBeginLevels->value(), 2);   // the record moves the spin buttons
    EXPECT_EQ(d.sbEndLevels->value(), 3);
    d.sbBeginLevels->setValue(5);
    EXPECT_EQ(Levels(), QStringLiteral("5-5"));
    d.sbEndLevels->setValue(4);
    EXPECT_EQ(Levels(), QStringLiteral("4-4"));
    EXPECT_EQ(d.sbBeginLevels->value(), 4);
}

// A typed code takes a leaf account of exactly that code; a parent
// account, an unknown code and a quote are refused and change nothing;
// an emptied code clears its side; the picker takes a parent account.
TEST_P(GLPrintForm, TypedAndPickedAccounts)
{
    TFinGLPrintForm& d = Dialog();
    ASSERT_EQ(Account(true), QStringLiteral("1001|1001|库存现金|1.01."));
    const QString refused = QStringLiteral("输入会计科目不存在");
    for (const char* code : {"1002", "10", "100201x", "10'01"})
        EXPECT_EQ(d.SetAccountCode(true, QString::fromUtf8(code)), refused) << code;
    EXPECT_EQ(Account(true), QStringLiteral("1001|1001|库存现金|1.01."));
    EXPECT_EQ(d.SetAccountCode(true, QStringLiteral("11220102")), QString());
    EXPECT_EQ(Account(true), QStringLiteral("11220102|11220102|应收账款-华东客户-乙公司|1.03.01.02."));

    // Through the editor: refused with the message, the focus kept.
    QStringList errors;
    const platform::ui::ErrorHandler previous = platform::ui::SetErrorHandler(
        [&errors](QWidget*, const QString& message) { errors << message; });
    d.edEndCode->setFocus();
    d.edEndCode->SetEditText(QStringLiteral("112201"));
    d.edBeginLevels->setFocus();
    QApplication::processEvents();
    platform::ui::SetErrorHandler(previous);
    EXPECT_EQ(errors, QStringList{refused});
    EXPECT_EQ(Account(false), QStringLiteral("2202|2202|应付账款|2.01."));
    EXPECT_TRUE(HasFocus(d.edEndCode));
    d.edEndCode->Reset();

    EXPECT_EQ(d.SetAccountCode(false, QString()), QString());
    EXPECT_EQ(Account(false), QStringLiteral("|||"));

    // The picker: made once, parent accounts allowed; cancel takes nothing.
    EXPECT_EQ(d.Picker(), nullptr);
    d.RunPicker = [](TSelAccountingForm& picker) {
        EXPECT_FALSE(picker.LeafOnly);
        picker.LoadData(true);
        EXPECT_TRUE(picker.cdsData->Locate(QStringLiteral("AcctCode"), Variant(QStringLiteral("112201"))));
        return int(QDialog::Accepted);
    };
    EXPECT_TRUE(d.PickAccount(false));
    EXPECT_EQ(Account(false), QStringLiteral("112201|112201|应收账款-华东客户|1.03.01."));
    TSelAccountingForm* picker = d.Picker();
    d.RunPicker = [](TSelAccountingForm&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(d.PickAccount(true));
    EXPECT_EQ(d.Picker(), picker);
    EXPECT_EQ(Account(true), QStringLiteral("11220102|11220102|应收账款-华东客户-乙公司|1.03.01.02."));

    // ck2 is there only while ck1 is unticked.
    EXPECT_FALSE(d.ck2->isVisible());
    d.ck1->click();
    EXPECT_TRUE(d.ck2->isVisible());
    d.ck1->click();
    EXPECT_FALSE(d.ck2->isVisible());
}

// OK's checks in order: the first failure's message, its kind and the
// control that takes the focus; the dialog stays open.
TEST_P(GLPrintForm, OkChecksInOrder)
{
    TFinGLPrintForm& d = Dialog();
    glqueryframes::PeriodInputs& p = *d.periods;
    struct Case {
        const char* message;
        QWidget* focus;
        std::function<void()> breakIt;
    };
    const auto clear = [this](const char* field) { return [this, field] { SetRecord(field, Variant::Null()); }; };
    const auto blank = [](QLineEdit* edit) { return [edit] { edit->setText(QString()); }; };
    const Case cases[] = {
        {"information:必须指定批量打印的开始级次。", d.edBeginLevels, clear("BeginLevels")},
        {"information:必须指定批量打印的结束级次。", d.edEndLevels, clear("EndLevels")},
        {"information:必须指定批量打印的开始科目。", d.edBeginCode, clear("BeginCode")},
        {"information:必须指定批量打印的结束科目。", d.edEndCode, clear("EndCode")},
        {"information:必须指定批量打印的开始年份。", p.edBeginYear, blank(p.edBeginYear)},
        {"information:必须指定批量打印的开始期间。", p.edBeginPeriod, blank(p.edBeginPeriod)},
        {"information:必须指定批量打印的结束年份。", p.edEndYear, blank(p.edEndYear)},
        {"information:必须指定批量打印的结束期间。", p.edEndPeriod, blank(p.edEndPeriod)},
        {"error:输入开始会计期间无效。", p.edBeginYear, [&p] { p.SetBegin(2025, 1); }},
        {"error:输入结束会计期间无效。", p.edEndYear, [&p] { p.SetEnd(2027, 13); }},
    };
    for (const Case& c : cases) {
        SetRecord("BeginLevels", Variant(1));
        SetRecord("EndLevels", Variant(2));
        ASSERT_EQ(d.SetAccountCode(true, QStringLiteral("1001")), QString());
        ASSERT_EQ(d.SetAccountCode(false, QStringLiteral("2202")), QString());
        p.SetBegin(2027, 3);
        p.SetEnd(2027, 5);
        d.btnCancel->setFocus();
        c.breakIt();
        // Every earlier check passes, so this one fails first.
        periodtest::Messages messages;
        d.btnOkClick();
        QApplication::processEvents();
        EXPECT_EQ(messages.texts, QStringList{QString::fromUtf8(c.message)});
        EXPECT_TRUE(HasFocus(c.focus)) << c.message;
        EXPECT_TRUE(d.isVisible()) << c.message;
        EXPECT_EQ(d.result(), 0) << c.message;
    }
    // A failed end period keeps the begin period resolved; the record posted.
    EXPECT_EQ(Field("BeginPeriodID"), QStringLiteral("15"));
    EXPECT_EQ(Field("EndPeriodID"), QString());
    EXPECT_EQ(Record().State(), platform::dsBrowse);

    // The whole range in 2026 resolves and closes with OK.
    p.SetBegin(2026, 2);
    p.SetEnd(2026, 12);
    periodtest::Messages messages;
    d.btnOkClick();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
    EXPECT_EQ(QStringList({Field("BeginPeriodID"), Field("BeginPeriod"), Field("BeginYear"), Field("EndPeriodID"),
                           Field("EndPeriod"), Field("EndYear"), Field("EndPeriodCode")})
                  .join(u'|'),
              QStringLiteral("2|2|2026|12|12|2026|2026-12"));
}

// The range's command text on the chart: the end account's descendants
// come in through the "A"; the level range and the leaf option apply.
TEST_P(GLPrintForm, AccountConditionOnTheChart)
{
    GLPrintRange::Range r;
    r.beginLevelCode = QStringLiteral("1.01.");
    r.endLevelCode = QStringLiteral("1.03.");
    r.beginLevels = 1;
    r.endLevels = 2;
    const auto codes = [](const GLPrintRange::Range& range) {
        ClientDataSet accounts(QStringLiteral("cdsAccount"));
        accounts.SetRemoteServer(QXDllExport::ShellConnection);
        accounts.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        accounts.SetCommandText(range.AccountCommandText());
        accounts.Open();
        QStringList out;
        for (accounts.First(); !accounts.Eof(); accounts.Next())
            out << accounts.FieldByName(QStringLiteral("AcctCode")).AsString();
        return out.join(u' ');
    };
    EXPECT_EQ(codes(r), QStringLiteral("1001 1002 100201 100202 1122 112201 112202"));
    r.onlyIsNode = true;
    EXPECT_EQ(codes(r), QStringLiteral("1001 100201 100202 112202"));
    // A quote in a level code stays inside its literal.
    r.endLevelCode = QStringLiteral("1.03.' OR 1 = 1 OR '");
    EXPECT_EQ(codes(r), QStringLiteral("1001 100201 100202"));
}

std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

INSTANTIATE_TEST_SUITE_P(Backends, GLPrintForm, ::testing::ValuesIn(tallytest::Backends()), BackendName);

} // namespace
