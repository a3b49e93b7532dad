#pragma once
// The account set of the query-frame tests: the template's periods (the
// twelve months of 2026, ids 1 to 12), GL start period 2 and current
// period 3, a small chart with levels, an inner and a frozen account, and
// balance rows of the posted periods 2 to 4 (as posting leaves them) for
// every leaf account. The frames run in a host form on a logged-in shell of
// the in-process server; the test program's own framework is started on it.
// A book's batch leaves its accounts in the session table #TBookRows, read
// back through the test provider QX_TestBookRows. Errors the controls report
// are recorded in `reported` (no message box).

#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "modules/glqueryframes/GLFramePeriods.h"
#include "modules/glqueryframes/tests/BookHostForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/ErrorReport.h"
#include "platform/remote/ServerConnection.h"
#include "testing/LoginAgain.h"

#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

namespace glframetest {

struct Account {
    int id;
    const char* code;
    const char* name;
    const char* fullName;
    int type;
    int levels;
    const char* levelCode;
    bool leaf;
    bool frozen;
};

// The chart: codes and level codes, inner accounts 1002, 5001, 500101.
inline const Account kChart[] = {
    {1001, "1001", "库存现金", "库存现金", 1, 1, "1001.", true, false},
    {1002, "1002", "银行存款", "银行存款", 1, 1, "1002.", false, false},
    {100201, "100201", "工商银行", "银行存款-工商银行", 1, 2, "1002.01.", true, false},
    {100202, "100202", "建设银行", "银行存款-建设银行", 1, 2, "1002.02.", true, true},
    {2202, "2202", "应付账款", "应付账款", 2, 1, "2202.", true, false},
    {5001, "5001", "管理费用", "管理费用", 5, 1, "5001.", false, false},
    {500101, "500101", "办公费", "管理费用-办公费", 5, 2, "5001.01.", false, false},
    {50010101, "50010101", "文具", "管理费用-办公费-文具", 5, 3, "5001.01.01.", true, false},
};

class FrameTest : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->server.SystemExecute(QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                                                 "VALUES ('QX', 'TestBookRows', 0, ?, 0)"),
                                  {platform::Variant(QStringLiteral("SELECT AcctID FROM #TBookRows"))});
        // The balance tables are read under the voucher's type.
        env->GrantRight(2101);
        ASSERT_EQ(tallytest::LoginAgain(*env), 0);
        previousHandler = platform::ui::SetErrorHandler([this](QWidget*, const QString& message) { reported << message; });
        tallytest::AccountSetDb& db = Db();
        for (const Account& a : kChart)
            db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                                      "IsNode, Frozen, DC, CurrCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'D', 'RMB')"),
                       {platform::Variant(a.id), platform::Variant(QString::fromUtf8(a.code)),
                        platform::Variant(QString::fromUtf8(a.name)), platform::Variant(QString::fromUtf8(a.fullName)),
                        platform::Variant(a.type), platform::Variant(a.levels),
                        platform::Variant(QString::fromUtf8(a.levelCode)), platform::Variant(a.leaf ? 1 : 0),
                        platform::Variant(a.frozen ? 1 : 0)});
        for (int period = 2; period <= 4; ++period)
            for (const Account& a : kChart)
                if (a.leaf)
                    db.Execute(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, Balance) "
                                              "VALUES (%1, %2, 0, 'RMB', 100, 100)")
                                   .arg(period)
                                   .arg(a.id));
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 2, GLNowPeriodID = 3"));
        StartFramework();
        QXDllExport::SysInitInfoData->Close();
        QXDllExport::SysInitInfoData->Open();
        QXDllExport::ExecuteBatch(QStringLiteral("CREATE TABLE #TBookRows (AcctID int NOT NULL)"));
    }
    void TearDown() override
    {
        platform::ui::SetErrorHandler(previousHandler);
        book.reset();
        in.reset();
        env.reset();
    }

    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // The accounts a batch left in #TBookRows.
    QSet<int> BookRows()
    {
        platform::ClientDataSet rows;
        rows.SetProviderName(QStringLiteral("QX_TestBookRows"));
        rows.SetRemoteServer(QXDllExport::ShellConnection);
        rows.Open();
        QSet<int> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out.insert(rows.FieldByName(QStringLiteral("AcctID")).AsInteger());
        return out;
    }

    std::unique_ptr<BookHostForm> book = std::make_unique<BookHostForm>();
    QStringList reported;
    platform::ui::ErrorHandler previousHandler;
};

// A frame of one kind in the book, made and started on first use, with
// the record and its period inputs at hand.
template <class FrameType>
class FrameCase : public FrameTest {
protected:
    FrameType* Frame()
    {
        if (!frame) {
            frame = book->template Place<FrameType>();
            frame->InitFrame();
        }
        return frame;
    }
    platform::Variant Field(const char* name) { return Frame()->cdsWhere->FieldByName(QLatin1String(name)).Value(); }
    QString Text(const char* name)
    {
        const platform::Variant v = Field(name);
        return v.IsEmpty() ? QString() : v.ToString();
    }
    // The accounts of the chart that the frame's display condition keeps
    // (applied to the chart as a book applies it to its result rows).
    QSet<int> Displayed()
    {
        const QString level = Frame()->Conditions().levelWhere;
        platform::ClientDataSet rows;
        rows.CloneCursor(*Frame()->cdsAccount, true);
        rows.SetFiltered(false);
        rows.SetFilter(QStringLiteral("AcctType > 0 AND ") + level);
        rows.SetFiltered(true);
        QSet<int> out;
        for (rows.First(); !rows.Eof(); rows.Next())
            out.insert(rows.FieldByName(QStringLiteral("AcctID")).AsInteger());
        return out;
    }
    // Both account edits emptied, then the codes typed ("" leaves a side empty).
    void TypeRange(const char* begin, const char* end)
    {
        Frame()->ValidateAccountCode(true, QString());
        Frame()->ValidateAccountCode(false, QString());
        if (*begin)
            Frame()->ValidateAccountCode(true, QLatin1String(begin));
        if (*end)
            Frame()->ValidateAccountCode(false, QLatin1String(end));
    }
    // A text typed into an edit, then the edit left.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->setText(QLatin1String(text));
        emit edit->editingFinished();
    }
    // An account picked in the popup of a side ("B" or "E").
    void Pick(const QString& side, int id)
    {
        Frame()->OpenAccountPopup(side);
        ASSERT_TRUE(Frame()->cdsAccount->Locate(QStringLiteral("AcctID"), platform::Variant(id)));
        Frame()->grdDataDblClick();
        Frame()->CloseAccountPopup();
    }
    // The period inputs as "y/n-y/n".
    QString Inputs()
    {
        const glqueryframes::PeriodInputs& p = *Frame()->periods;
        return QStringLiteral("%1/%2-%3/%4").arg(p.BeginYear()).arg(p.BeginPeriod()).arg(p.EndYear()).arg(p.EndPeriod());
    }

    FrameType* frame = nullptr;
};

// Another book that hands its record over: a frame of the kind in a host
// form of its own, periods 2 to 4 resolved. Passed sets fields of the
// record and gives it as XML.
template <class FrameType>
struct PassingBook {
    PassingBook()
    {
        frame = host.template Place<FrameType>();
        frame->InitFrame();
        frame->periods->SetBegin(2026, 2);
        frame->periods->SetEnd(2026, 4);
        frame->ResolvePeriods();
    }
    QString Passed(std::initializer_list<std::pair<const char*, platform::Variant>> values)
    {
        frame->cdsWhere->Edit();
        for (const auto& [name, value] : values)
            frame->cdsWhere->FieldByName(QLatin1String(name)).SetValue(value);
        frame->cdsWhere->Post();
        return frame->cdsWhere->XMLData();
    }

    BookHostForm host;
    FrameType* frame = nullptr;
};

inline std::string BackendName(const ::testing::TestParamInfo<platform::sql::Backend>& info)
{
    return tallytest::BackendText(info.param);
}

} // namespace glframetest
