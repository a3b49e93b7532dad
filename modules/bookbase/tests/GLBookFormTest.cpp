// The book base on the in-process server of a temporary account set: a
// small test book (TestBookForm.h) whose batches fill the session table
// #TBookData and whose provider reads it. The load guard (a failure shows
// the message and leaves an empty list, the controls come back and the
// record of the load is kept), the option boxes before the first load, the
// debounced state update, the linked opening and the print hand-over to
// recording stand-ins of the shell, the shell actions and the filter bar.

#include "modules/bookbase/tests/TestBookForm.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkSetTest.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "framework/tests/LoginAgain.h"
#include "platform/data/DataPacket.h"
#include "modules/periodclose/tests/MessageLog.h"
#include "testing/PluginFixture.h"
#include "testing/PrintProbe.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using booktest::TTestBookForm;
using platform::ClientDataSet;
using platform::Variant;

namespace {

// Events until done() or about two seconds passed.
bool WaitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QStringList Column(ClientDataSet& ds, const QString& field)
{
    QStringList out;
    for (ds.First(); !ds.Eof(); ds.Next())
        out << ds.FieldByName(field).AsString();
    return out;
}

class BookForm : public frameworktest::FrameworkSetTest {
protected:
    void SetUp() override
    {
        if (!StartPlugin())
            return;
        env->server.SystemExecute(
            QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) "
                           "VALUES ('QX', 'TestBookData', 0, ?, 0)"),
            {Variant(QStringLiteral("SELECT RowID, AcctID, AcctCode, AcctName, PeriodID, CurrCode, Debit, "
                                    "PrintAcctName, PrintAcctCode, PrintGroup, DocEntry FROM #TBookData"))});
        ASSERT_EQ(frameworktest::LoginAgain(*env, in), 0);
    }
    void TearDown() override
    {
        book.reset();
        in.reset();
        env.reset();
    }

    // A prepared and shown book (the empty first open done).
    TTestBookForm& Book(int objType = tallytest::TestListObjType)
    {
        book.reset(TQXCustomForm::Create<TTestBookForm>(objType));
        bool canShow = true;
        book->PrepareModule(canShow);
        EXPECT_TRUE(canShow);
        book->show();
        QApplication::processEvents();
        return *book;
    }

    void Render(const QString& name)
    {
        QApplication::processEvents();
        const QString path = QDir::current().filePath(name + QStringLiteral("-") +
                                                      QString::fromStdString(tallytest::BackendText(GetParam())) +
                                                      QStringLiteral(".png"));
        EXPECT_TRUE(book->grab().save(path)) << path.toStdString();
    }

    std::unique_ptr<TTestBookForm> book;
    // Every message box of a test, recorded and closed.
    periodtest::Messages messages;
};

// The first open gives the columns and no row, with the book's prompt; a
// load gives the batch's rows; the level 0 of the book's type gives none.
TEST_P(BookForm, FirstOpenLoadAndAccessLevel)
{
    TTestBookForm& b = Book();
    EXPECT_TRUE(b.cdsData->Active());
    EXPECT_EQ(b.cdsData->RecordCount(), 0);
    EXPECT_EQ(b.GetNoDataHint(), booktest::kPrompt);
    // The shell's first show keeps the prompt; a later show loads again.
    bool canShow = true;
    b.ShowModule(canShow);
    EXPECT_EQ(b.loads, 0);
    EXPECT_EQ(b.GetNoDataHint(), booktest::kPrompt);
    Render(QStringLiteral("bookbase-first-open"));
    b.ShowModule(canShow);
    EXPECT_EQ(b.loads, 1);
    EXPECT_EQ(b.cdsData->RecordCount(), 3);

    b.LoadData(true);
    EXPECT_EQ(Column(*b.cdsData, QStringLiteral("AcctCode")),
              (QStringList{QStringLiteral("1001"), QStringLiteral("1002"), QStringLiteral("2202")}));
    EXPECT_EQ(Column(*b.cdsData, QStringLiteral("RowID")).value(0), QStringLiteral("1001-RMB"));
    EXPECT_TRUE(b.Batches().Memo().contains(QStringLiteral("VALUES ('1001-RMB', 1001, '1001', '库存现金', 3, 'RMB', 10.25)")));
    EXPECT_FALSE(b.Querying);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'|').toStdString();
    Render(QStringLiteral("bookbase-loaded"));

    // No right on the book's type: the batches run, the list stays empty.
    book.reset();
    TTestBookForm& none = Book(9950);
    EXPECT_EQ(none.AccessLevel(), 0);
    none.LoadData(true);
    EXPECT_TRUE(none.cdsData->Active());
    EXPECT_EQ(none.cdsData->RecordCount(), 0);
}

// A batch that fails: its message, an empty list (no row of the last load
// stays to be printed or opened), the controls and the grid back, the
// record of the failed load in cdsOpenWhere; the next load succeeds (no
// error lingers) and an ignored failure stops nothing.
TEST_P(BookForm, FailedLoadLeavesAnEmptyList)
{
    TTestBookForm& b = Book();
    b.LoadData(true);
    ASSERT_EQ(b.cdsData->RecordCount(), 3);

    b.cdsWhere->Edit();
    b.Set(QStringLiteral("CurrCode"), Variant(QStringLiteral("USD")));
    b.cdsWhere->Post();
    b.extraBatch = QStringLiteral("INSERT INTO #TNoSuchTable (a) VALUES (1)");
    b.LoadData(true);
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_TRUE(messages.texts[0].startsWith(QStringLiteral("error:"))) << messages.texts[0].toStdString();
    EXPECT_GT(messages.texts[0].size(), 6);
    EXPECT_TRUE(b.cdsData->Active());
    EXPECT_EQ(b.cdsData->RecordCount(), 0);
    EXPECT_FALSE(b.cdsData->ControlsDisabled());
    EXPECT_EQ(b.GridUpdateCount(), 0);
    EXPECT_FALSE(b.Querying);
    ASSERT_TRUE(b.cdsOpenWhere->Active());
    EXPECT_EQ(b.cdsOpenWhere->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("USD"));
    EXPECT_TRUE(b.Batches().Memo().endsWith(QStringLiteral("INSERT INTO #TNoSuchTable (a) VALUES (1)\n\n")));

    // The cause gone: the load starts from dropped tables and succeeds.
    b.extraBatch.clear();
    b.LoadData(true);
    EXPECT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(Column(*b.cdsData, QStringLiteral("RowID")).value(0), QStringLiteral("1001-USD"));

    // A failure of an unchecked batch is no failure of the load.
    b.extraBatch = QStringLiteral("DROP TABLE #TNeverMade");
    b.extraCheck = BookBatch::BatchRunner::Check::Ignore;
    b.LoadData(true);
    EXPECT_EQ(messages.texts.size(), 1) << messages.texts.join(u'|').toStdString();
    EXPECT_EQ(b.cdsData->RecordCount(), 3);
}

// Option boxes: before the first load (Querying from creation) a click
// writes the record and starts nothing; afterwards it starts a load.
TEST_P(BookForm, OptionClicks)
{
    TTestBookForm& b = Book();
    ASSERT_TRUE(b.Querying);
    ASSERT_TRUE(b.ckDueTag->isChecked());
    b.ckDueTag->click();
    EXPECT_EQ(b.loads, 0);
    EXPECT_FALSE(b.Field(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_EQ(b.cdsWhere->State(), platform::dsBrowse);

    b.LoadData(true);
    ASSERT_EQ(b.loads, 1);
    b.ckDueTag->click();
    EXPECT_EQ(b.loads, 2);
    EXPECT_TRUE(b.Field(QStringLiteral("DueTag")).AsBoolean());
    EXPECT_TRUE(b.cdsOpenWhere->FieldByName(QStringLiteral("DueTag")).AsBoolean());
}

// One move updates at once; a run of moves ends with one update after the
// timer's 200 ms.
TEST_P(BookForm, DebouncedStateUpdate)
{
    TTestBookForm& b = Book();
    b.LoadData(true);
    ASSERT_TRUE(WaitFor([&] { return !b.Timer->isActive(); }));
    EXPECT_EQ(b.Timer->interval(), 200);
    b.First();
    ASSERT_TRUE(WaitFor([&] { return !b.Timer->isActive(); }));
    const int before = b.states;

    b.Next();
    EXPECT_EQ(b.states, before + 1);
    EXPECT_TRUE(b.Timer->isActive());
    b.Next();
    b.Prior();
    b.Last();
    EXPECT_EQ(b.states, before + 1);
    ASSERT_TRUE(WaitFor([&] { return !b.Timer->isActive(); }));
    EXPECT_EQ(b.states, before + 2);
    EXPECT_EQ(b.StateUpdates(), b.states);
}

// Linked opening hands the whole record of the last load with the row's
// fields set; printing hands the rows, the record and the key field.
TEST_P(BookForm, LinkedOpeningAndPrintHandOver)
{
    struct Call {
        QString code, kind, name;
        Variant value;
    };
    QList<Call> opened;
    QList<Call> handed;
    int printHandle = 41;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened.append({code, kind, name, value});
        return code == QLatin1String("PRTB") ? printHandle : 42;
    };
    env->frame.setFormParams = [&](int handle, const QString& kind, const QString& name, const Variant& value) {
        handed.append({QString::number(handle), kind, name, value});
    };

    TTestBookForm& b = Book();
    b.LoadData(true);
    ASSERT_TRUE(b.cdsData->Locate(QStringLiteral("AcctID"), Variant(1002)));
    // Changes after the load are not what the load showed.
    b.cdsWhere->Edit();
    b.Set(QStringLiteral("CurrCode"), Variant(QStringLiteral("EUR")));
    b.cdsWhere->Post();

    const int handle = b.OpenLinked(QStringLiteral("F062"), QStringLiteral("GL"), [&](ClientDataSet& where) {
        where.FieldByName(QStringLiteral("BeginAcctID")).SetValue(b.cdsData->FieldByName(QStringLiteral("AcctID")).AsVariant());
        where.FieldByName(QStringLiteral("BeginPeriodID")).SetAsInteger(4);
        where.FieldByName(QStringLiteral("EndPeriodID")).SetAsInteger(4);
    });
    EXPECT_EQ(handle, 42);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].code, QStringLiteral("F062"));
    EXPECT_EQ(opened[0].kind, QStringLiteral("O:GL"));
    EXPECT_EQ(opened[0].name, QStringLiteral("GL"));
    ClientDataSet passed;
    passed.SetXMLData(opened[0].value.ToString());
    ASSERT_EQ(passed.RecordCount(), 1);
    ASSERT_EQ(passed.FieldCount(), b.cdsWhere->FieldCount());
    const QMap<QString, QString> expected{{QStringLiteral("BeginAcctID"), QStringLiteral("1002")},
                                          {QStringLiteral("BeginAcctCode"), QStringLiteral("1001")},
                                          {QStringLiteral("BeginAcctName"), QStringLiteral("库存现金")},
                                          {QStringLiteral("BeginPeriodID"), QStringLiteral("4")},
                                          {QStringLiteral("EndPeriodID"), QStringLiteral("4")},
                                          {QStringLiteral("CurrCode"), QStringLiteral("RMB")},
                                          {QStringLiteral("DueTag"), QStringLiteral("True")},
                                          {QStringLiteral("Frozen"), QStringLiteral("False")}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        EXPECT_EQ(passed.FieldByName(it.key()).AsString(), it.value()) << it.key().toStdString();
    EXPECT_EQ(b.cdsOpenWhere->ChangeCount(), 0);

    // Printing: the rows with the print columns, the record, the key.
    opened.clear();
    EXPECT_EQ(b.PrintHandOver(2061, QStringLiteral("总分类账")), 41);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].code, QStringLiteral("PRTB"));
    EXPECT_EQ(opened[0].kind, QStringLiteral("O"));
    EXPECT_EQ(opened[0].name, QStringLiteral("总分类账"));
    EXPECT_EQ(opened[0].value.ToInt(), 2061);
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ((QStringList{handed[0].kind + handed[0].name, handed[1].kind + handed[1].name, handed[2].kind + handed[2].name}),
              (QStringList{QStringLiteral("DDATA"), QStringLiteral("DWHERE"), QStringLiteral("RKeyFieldName")}));
    for (const Call& c : handed)
        EXPECT_EQ(c.code, QStringLiteral("41"));
    ClientDataSet rows;
    rows.SetData(handed[0].value.ToBytes());
    EXPECT_EQ(Column(rows, QStringLiteral("RowID")),
              (QStringList{QStringLiteral("1001-RMB"), QStringLiteral("1002-RMB"), QStringLiteral("2202-RMB")}));
    EXPECT_EQ(Column(rows, QStringLiteral("PrintAcctName")), QStringList(3, QStringLiteral("库存现金")));
    EXPECT_EQ(Column(rows, QStringLiteral("PrintAcctCode")), QStringList(3, QStringLiteral("1001")));
    EXPECT_EQ(Column(rows, QStringLiteral("PrintGroup")), QStringList(3, QStringLiteral("1")));
    EXPECT_EQ(Column(rows, QStringLiteral("DocEntry")), QStringList(3, QStringLiteral("1")));
    EXPECT_EQ(Column(rows, QStringLiteral("Debit")),
              (QStringList{QStringLiteral("10.25"), QStringLiteral("20.5"), QStringLiteral("30.75")}));
    EXPECT_EQ(rows.ChangeCount(), 0);
    ClientDataSet where;
    where.SetData(handed[1].value.ToBytes());
    EXPECT_EQ(where.FieldByName(QStringLiteral("BeginAcctID")).AsInteger(), 1002);
    EXPECT_EQ(handed[2].value.ToString(), QStringLiteral("RowID"));
    // The list itself is untouched.
    EXPECT_TRUE(b.cdsData->FieldByName(QStringLiteral("PrintGroup")).IsNull());

    // No print form opened: cdsPrint filled, nothing handed over.
    handed.clear();
    b.cdsPrint->Close();
    printHandle = 0;
    EXPECT_EQ(b.PrintHandOver(2061, QStringLiteral("总分类账")), 0);
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(b.cdsPrint->RecordCount(), 3);
}

// With the real list print form (bin/Lib/printbay.so): the book's rows
// with their print columns reach "PRTB", whose preview shows them under
// the group of their account.
TEST_P(BookForm, PrintHandOverReachesTheListPrintForm)
{
    env->AddModules({{QStringLiteral("PRTB"), QStringLiteral("printbay.dll"), QStringLiteral("TPrtBrowseChildForm")}});
    platform::report::Report report =
        tallytest::RowReport(QStringLiteral("frxDBData"), QStringLiteral("[<frxDBData.\"RowID\">] [<frxDBData.\"Debit\">]"));
    platform::report::Band group = report.Definition().bands.value(0);
    group.type = platform::report::BandType::GroupHeader;
    group.dataSet.clear();
    group.condition = QStringLiteral("<frxDBData.\"PrintGroup\">");
    group.objects[0].text = QStringLiteral("[<frxDBData.\"PrintAcctCode\">] [<frxDBData.\"PrintAcctName\">]");
    report.Definition().bands.prepend(group);
    tallytest::AddPrintTemplate(*env, QStringLiteral("{3C0D1E2F-6666-4B2C-9D3E-000000000001}"), 2061, 1,
                                QStringLiteral("总账"), report);
    TTestBookForm& b = Book();
    b.LoadData(true);
    ASSERT_TRUE(b.cdsData->Locate(QStringLiteral("AcctID"), Variant(1002)));
    int handle = 0;
    tallytest::RecordOpenedHandle(*env, handle);
    EXPECT_GT(b.PrintHandOver(2061, QStringLiteral("总分类账")), 0);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(tallytest::PreviewTexts(tallytest::FormOf(handle)),
              (QStringList{QStringLiteral("1001 库存现金"), QStringLiteral("1001-RMB 10.25"), QStringLiteral("1002-RMB 20.5"),
                           QStringLiteral("2202-RMB 30.75")}));
}

// The shell's find and sort actions are off; the filter bar hides and
// shows its panels with the two buttons.
TEST_P(BookForm, ShellActionsAndFilterBar)
{
    TTestBookForm& b = Book();
    env->frame.calls.clear();
    b.UpdateShellActions();
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action DataFind 0 1")));
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action sbSortBy 0 1")));

    b.LoadData(true);
    const QStringList order = Column(*b.cdsData, QStringLiteral("AcctCode"));
    b.SortBy();
    EXPECT_EQ(Column(*b.cdsData, QStringLiteral("AcctCode")), order);

    ASSERT_TRUE(b.plNote->isVisible());
    EXPECT_TRUE(b.btnHideIfBar->isVisible());
    EXPECT_FALSE(b.btnShowIfBar->isVisible());
    b.FilterBarPanels = {b.plNote, b.plCK};
    b.HideFilterBar();
    EXPECT_FALSE(b.plNote->isVisible());
    EXPECT_FALSE(b.plCK->isVisible());
    EXPECT_TRUE(b.btnShowIfBar->isVisible());
    EXPECT_FALSE(b.btnHideIfBar->isVisible());
    Render(QStringLiteral("bookbase-filter-hidden"));
    b.ShowFilterBar();
    EXPECT_TRUE(b.plNote->isVisible());
    EXPECT_TRUE(b.plCK->isVisible());
    EXPECT_TRUE(b.btnHideIfBar->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Backends, BookForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
