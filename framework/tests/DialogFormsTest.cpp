// The dialog bases: their command texts (blanks exactly as sent), their
// sizes after the host's main window, and their server conversations on a
// recording server connection.

#include "framework/QXDialogForms.h"
#include "framework/SetWhereForm.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using frameworktest::ErrorOf;
using frameworktest::RecordingServer;
using frameworktest::ServerScope;
using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;
using platform::VariantArray;

// Checks the full texts, because their blanks come from joining the parts: the end is trimmed, so
// "TOP 2000 " alone loses its blank, but the inner double blanks stay.
TEST(DialogForms, LookupCommandTexts)
{
    // The first six members are passed to BuildCommandText in this order; the last is the text it
    // must return.
    struct Case {
        const char* top;
        const char* fixed;
        const char* key;
        const char* extra;
        const char* where;
        const char* order;
        const char* expected;
    };
    // The conditions nest differently. A key is put beside the fixed condition inside a common
    // pair of brackets, an extra condition is added within the fixed one's brackets, and the
    // user's condition follows as a bracket of its own. An order without any condition needs WHERE
    // 1=1 in front of it.
    const Case cases[] = {
        {"TOP 2000 ", "", "", "", "", "", "TOP 2000"},
        {"TOP 2000 ", "IsStop = 0", "", "", "", "PartCode", "TOP 2000  WHERE (IsStop = 0)  ORDER BY PartCode"},
        {"TOP 2000 ", "", "", "", "", "PartCode", "TOP 2000   WHERE 1=1 ORDER BY PartCode"},
        {"", "", "", "", "PartCode LIKE 'A%'", "", "WHERE (PartCode LIKE 'A%')"},
        {"", "IsStop = 0", "", "", "ItGroup = 3", "", "WHERE (IsStop = 0)  AND (ItGroup = 3)"},
        {"", "IsStop = 0", "DocEntry = 9", "", "", "", "WHERE ( (IsStop = 0) AND (DocEntry = 9) )"},
        {"", "", "", "FTCode = '01'", "", "", "WHERE (FTCode = '01')"},
        {"", "IsStop = 0", "", "FTCode = '01'", "", "", "WHERE (IsStop = 0 AND (FTCode = '01'))"},
        // The key condition alone still keeps the order from adding 1=1.
        {"", "", "DocEntry = 9", "", "", "LineNum", "WHERE (DocEntry = 9)  ORDER BY LineNum"},
        // An order that carries its own words is taken as it stands.
        {"", "IsStop = 0", "", "", "", "order by PartCode DESC", "WHERE (IsStop = 0)  order by PartCode DESC"},
        {"", "", "", "", "A = 1", "ORDER  BY B", "WHERE (A = 1)  ORDER  BY B"},
        // ... also without any condition: ORDER BY once.
        {"", "", "", "", "", "ORDER BY PartCode", "WHERE 1=1 ORDER BY PartCode"},
        {"TOP 10 ", "", "", "", "", " order by PartCode", "TOP 10   WHERE 1=1 order by PartCode"},
    };
    // The expected text is printed on failure, since the table row is otherwise hard to tell from
    // the message.
    for (const Case& c : cases)
        EXPECT_EQ(TDocFindForm::BuildCommandText(QString::fromUtf8(c.top), QString::fromUtf8(c.fixed),
                                                 QString::fromUtf8(c.key), QString::fromUtf8(c.extra),
                                                 QString::fromUtf8(c.where), QString::fromUtf8(c.order)),
                  QString::fromUtf8(c.expected))
            << c.expected;
}

TEST(DialogForms, DefinitionAndRecordCommandTexts)
{
    // Nothing given yields an empty text; an order alone brings in WHERE 1=1, as in the lookup
    // dialog.
    EXPECT_EQ(TDefDialogForm::BuildCommandText({}, {}, {}), QString());
    EXPECT_EQ(TDefDialogForm::BuildCommandText({}, {}, QStringLiteral("Code")), QStringLiteral("WHERE 1=1 ORDER BY Code"));
    EXPECT_EQ(TDefDialogForm::BuildCommandText(QStringLiteral("IsStop = 0"), QStringLiteral("Code > '1'"),
                                               QStringLiteral("Code")),
              QStringLiteral("WHERE (IsStop = 0)  AND (Code > '1')  ORDER BY Code"));
    EXPECT_EQ(TDefDialogForm::BuildCommandText({}, QStringLiteral("A = 1"), {}), QStringLiteral("WHERE (A = 1)"));
    EXPECT_EQ(TDefDialogForm::BuildCommandText({}, {}, QStringLiteral("ORDER BY Code")),
              QStringLiteral("WHERE 1=1 ORDER BY Code"));
    EXPECT_EQ(TDefDialogForm::BuildCommandText(QStringLiteral("IsStop = 0"), {}, QStringLiteral("order by Code")),
              QStringLiteral("WHERE (IsStop = 0)  order by Code"));

    // Names and values are matched by position, and blanks around a name are ignored. Whole
    // numbers are written bare, text is quoted with inner quotes doubled.
    const Variant key(VariantArray{Variant(5), Variant(QStringLiteral("01")), Variant(QStringLiteral("W1"))});
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("CustosID; FTCode ;WHCode"), key),
              QStringLiteral("WHERE CustosID = 5 AND FTCode = '01' AND WHCode = 'W1'"));
    // An empty name ends the list; an element that is neither text nor a
    // whole number adds nothing.
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("A;;B"), Variant(VariantArray{Variant(1), Variant(2)})),
              QStringLiteral("WHERE A = 1"));
    // The value 1.5 is skipped together with its name, and the next pair opens the condition, so
    // no stray AND remains in front of B.
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("A;B"), Variant(VariantArray{Variant(1.5), Variant(2)})),
              QStringLiteral("WHERE B = 2"));
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("Code"), Variant(QStringLiteral("A'B"))),
              QStringLiteral("WHERE Code = 'A''B'"));
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("CardID"), Variant(42)), QStringLiteral("WHERE CardID = 42"));
    EXPECT_EQ(TRecordDialogForm::BuildKeyWhere(QStringLiteral("A;B"),
                                               Variant(VariantArray{Variant(QStringLiteral("x'")), Variant(3)})),
              QStringLiteral("WHERE A = 'x''' AND B = 3"));

    // The additional condition stands after IsNode = 1 and before the order. Without one its AND
    // is left out too.
    EXPECT_EQ(TChildDialogForm::BuildLookupAccountText(QStringLiteral("10'1"), {}),
              QStringLiteral("Top 1 WHERE AcctCode = '10''1' AND IsNode = 1 ORDER BY AcctCode"));
    EXPECT_EQ(TChildDialogForm::BuildLookupAccountText(QStringLiteral("1001"), QStringLiteral("IsCash = 1")),
              QStringLiteral("Top 1 WHERE AcctCode = '1001' AND IsNode = 1 AND IsCash = 1 ORDER BY AcctCode"));
}

// Width and height are worked out separately: windows of 800x600 and 800x500 both give 660 wide,
// but 360 and 348 high.
TEST(DialogForms, SizesAfterTheMainWindow)
{
    const QSize small(500, 300);
    EXPECT_EQ(TFindDialogForm::SizeAfterMainWindow(QSize(800, 600), small), QSize(660, 360));
    EXPECT_EQ(TFindDialogForm::SizeAfterMainWindow(QSize(1280, 1024), small), QSize(1024, 612));
    EXPECT_EQ(TFindDialogForm::SizeAfterMainWindow(QSize(800, 500), small), QSize(660, 348));
    // Only a narrower (lower) dialog grows.
    EXPECT_EQ(TFindDialogForm::SizeAfterMainWindow(QSize(1280, 1024), QSize(1100, 700)), QSize(1100, 700));

    EXPECT_EQ(TDocFindForm::SizeAfterMainWindow(QSize(1280, 1024), small, 0), QSize(980, 680));
    // The third argument can widen the dialog but is not taken over in full: 0 gives 980, 1200
    // gives 1065. The height of 680 does not depend on it.
    EXPECT_EQ(TDocFindForm::SizeAfterMainWindow(QSize(1280, 1024), small, 1200), QSize(1065, 680));
    EXPECT_EQ(TDocFindForm::SizeAfterMainWindow(QSize(780, 480), small, 0), QSize(660, 348));
    EXPECT_EQ(TDocFindForm::SizeAfterMainWindow(QSize(1280, 1024), QSize(990, 700), 0), QSize(990, 700));
}

namespace {

// An open in-memory table with ID and Name, for use without a server. Rows appended to it count as
// new until MergeChangeLog is called, which is how the tests tell stored rows from inserted ones.
// A text key gets length 10, an integer key none.
std::unique_ptr<ClientDataSet> Table(const QString& provider, FieldType keyType)
{
    auto ds = std::make_unique<ClientDataSet>(provider);
    ds->AddField(QStringLiteral("ID"), keyType, keyType == FieldType::WideString ? 10 : 0);
    ds->AddField(QStringLiteral("Name"), FieldType::WideString, 20);
    ds->CreateDataSet();
    ds->SetProviderName(provider);
    return ds;
}

} // namespace

// Runs for both key types, because a new row is recognised by 0 in an integer key and by "0" in a
// text key.
TEST(DialogForms, DefinitionSaveNumbersNewRowsInOneTransaction)
{
    for (FieldType keyType : {FieldType::Integer, FieldType::WideString}) {
        RecordingServer server;
        // The dialog is given no server, so its calls reach the recording one through this scope,
        // which has to exist before the dialog saves.
        ServerScope scope(server);
        int next = 70;
        // Hands out 70, then 71, as new ids. Any other method gets an empty answer, which the
        // dialog takes as success.
        server.answer = [&](const QString& method, VariantArray&) -> Variant {
            return method == QLatin1String("GetEntityID") ? Variant(next++) : Variant();
        };
        auto ds = Table(QStringLiteral("QX_BMUnit"), keyType);
        const bool text = keyType == FieldType::WideString;
        ds->AppendRecord({text ? Variant(QStringLiteral("5")) : Variant(5), Variant(QStringLiteral("kg"))});
        // Turns the first row into a stored one with key 5. The two rows after it stay pending
        // inserts, hence "2 rows" in the packet and two requests for an id.
        ds->MergeChangeLog();
        ds->AppendRecord({text ? Variant(QStringLiteral("0")) : Variant(0), Variant(QStringLiteral("box"))});
        ds->AppendRecord({text ? Variant(QStringLiteral("0")) : Variant(0), Variant(QStringLiteral("pcs"))});
        TDefDialogForm dialog;
        dialog.DataSet = ds.get();
        dialog.KeyField = QStringLiteral("ID");
        dialog.Save();
        // The order matters: the ids are taken inside the transaction and before the rows are
        // sent, so the packet already carries the final keys.
        EXPECT_EQ(server.calls, (QStringList{QStringLiteral("BeginTrans "), QStringLiteral("GetEntityID ID,1"),
                                             QStringLiteral("GetEntityID ID,1"),
                                             QStringLiteral("AS_ApplyUpdates QX_BMUnit 2 rows -1"),
                                             QStringLiteral("CommitTrans ")}));
        QStringList keys;
        for (ds->First(); !ds->Eof(); ds->Next())
            keys << ds->FieldByName(QStringLiteral("ID")).AsString();
        EXPECT_EQ(keys, (QStringList{QStringLiteral("5"), QStringLiteral("70"), QStringLiteral("71")}));
        EXPECT_EQ(ds->ChangeCount(), 0);
    }
}

// The message depends on DesignModule: a general text for users, the server's own text in design
// mode. The transaction is rolled back and the row stays pending.
TEST(DialogForms, DefinitionSaveRollsBackWithItsMessage)
{
    RecordingServer server;
    ServerScope scope(server);
    server.answer = [](const QString&, VariantArray&) { return Variant(QStringLiteral("违反唯一约束")); };
    server.applyErrorCount = 1;
    auto ds = Table(QStringLiteral("QX_BMUnit"), FieldType::Integer);
    ds->AppendRecord({Variant(3), Variant(QStringLiteral("kg"))});
    TDefDialogForm dialog;
    dialog.DataSet = ds.get();
    dialog.KeyField = QStringLiteral("ID");
    // DesignModule is shared by the whole program, so its value is kept here and put back at the
    // end for the tests that follow.
    const bool design = QXDllExport::SysValues.DesignModule;
    QXDllExport::SysValues.DesignModule = false;
    EXPECT_EQ(ErrorOf([&] { dialog.Save(); }), QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    EXPECT_EQ(server.calls.last(), QStringLiteral("RollbackTrans "));
    EXPECT_EQ(ds->ChangeCount(), 1);   // nothing lost: the user can save again
    QXDllExport::SysValues.DesignModule = true;
    EXPECT_EQ(ErrorOf([&] { dialog.Save(); }), QStringLiteral("违反唯一约束"));
    QXDllExport::SysValues.DesignModule = design;
}

// The saving order depends on the kind of change, as a foreign key demands: a master must exist
// before its details and may go only after them.
TEST(DialogForms, RecordDialogSendsDetailsFirstOnDelete)
{
    RecordingServer server;
    ServerScope scope(server);
    auto master = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    auto detail = Table(QStringLiteral("QX_Detail"), FieldType::Integer);
    master->AppendRecord({Variant(1), Variant(QStringLiteral("m"))});
    detail->AppendRecord({Variant(1), Variant(QStringLiteral("d"))});
    master->MergeChangeLog();
    detail->MergeChangeLog();
    TRecordDialogForm dialog;
    // The first dataset in the list becomes the main one.
    dialog.SetDataSets({master.get(), detail.get()});
    EXPECT_EQ(dialog.MainDataSet, master.get());

    // An edit goes master first.
    master->Edit();
    master->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("m2"));
    detail->Edit();
    detail->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("d2"));
    EXPECT_TRUE(dialog.IsModified());
    ASSERT_TRUE(dialog.SaveRecord());
    EXPECT_TRUE(dialog.Saved);
    EXPECT_EQ(dialog.EditMode(), TQXCustomForm::emEdit);
    // One edited record travels as two rows, the old one and the changed one, so both packets
    // count 2. A deletion below needs just one row.
    EXPECT_EQ(server.calls, (QStringList{QStringLiteral("BeginTrans "), QStringLiteral("AS_ApplyUpdates QX_Master 2 rows -1"),
                                         QStringLiteral("AS_ApplyUpdates QX_Detail 2 rows -1"),
                                         QStringLiteral("CommitTrans ")}));
    EXPECT_FALSE(dialog.IsModified());

    // Cleared so that the next comparison sees the calls of the second save alone.
    server.calls.clear();
    detail->Delete();
    master->Delete();
    ASSERT_TRUE(dialog.SaveRecord());
    EXPECT_EQ(server.calls, (QStringList{QStringLiteral("BeginTrans "), QStringLiteral("AS_ApplyUpdates QX_Detail 1 rows -1"),
                                         QStringLiteral("AS_ApplyUpdates QX_Master 1 rows -1"),
                                         QStringLiteral("CommitTrans ")}));
}

// An edit that fails gives the general message, but a failing new row shows the server's reason
// even outside design mode. Saved stays false.
TEST(DialogForms, RecordDialogSaveFailures)
{
    RecordingServer server;
    ServerScope scope(server);
    server.answer = [](const QString&, VariantArray&) { return Variant(QStringLiteral("外键冲突")); };
    server.applyErrorCount = 1;
    auto master = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    master->AppendRecord({Variant(1), Variant(QStringLiteral("m"))});
    master->MergeChangeLog();
    TRecordDialogForm dialog;
    dialog.SetDataSets({master.get()});
    const bool design = QXDllExport::SysValues.DesignModule;
    QXDllExport::SysValues.DesignModule = false;
    master->Edit();
    master->FieldByName(QStringLiteral("Name")).SetAsString(QStringLiteral("m2"));
    EXPECT_EQ(ErrorOf([&] { dialog.SaveRecord(); }), QStringLiteral("保存数据错误。"));
    EXPECT_EQ(server.calls.last(), QStringLiteral("RollbackTrans "));
    EXPECT_FALSE(dialog.Saved);
    // A new row keeps the server's own reason.
    master->Append();
    master->FieldByName(QStringLiteral("ID")).SetAsInteger(2);
    EXPECT_EQ(ErrorOf([&] { dialog.SaveRecord(); }), QStringLiteral("外键冲突"));
    QXDllExport::SysValues.DesignModule = design;

    // Without a FindDialogClass there is nothing to open, and both ways of searching report the
    // same error.
    EXPECT_EQ(ErrorOf([&] { dialog.FindRecord(); }), QStringLiteral("没有定义查找窗体类"));
    EXPECT_EQ(ErrorOf([&] { dialog.FindByText(QStringLiteral("A = 1")); }), QStringLiteral("没有定义查找窗体类"));
}

// The outcome of a load decides the mode: a record found means editing, none found starts a new
// row.
TEST(DialogForms, RecordDialogLoadsByKeyOrStartsANewRow)
{
    RecordingServer server;
    ServerScope scope(server);
    auto master = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    auto rows = Table(QStringLiteral("rows"), FieldType::Integer);
    rows->AppendRecord({Variant(5), Variant(QStringLiteral("m"))});
    rows->MergeChangeLog();
    server.records = rows->Data();
    // Closed and tied to the server, so that LoadRecord has to fetch the rows with a command text
    // built from the key.
    master->Close();
    master->SetRemoteServer(&server);
    TRecordDialogForm dialog;
    dialog.SetDataSets({master.get()});
    dialog.KeyFields = QStringLiteral("ID");
    dialog.LoadRecord(Variant(5));
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE ID = 5"));
    EXPECT_EQ(dialog.EditMode(), TQXCustomForm::emEdit);
    EXPECT_FALSE(dialog.Loading);

    // A packet that has the fields but no rows, as a server answers for an unknown key. The fields
    // are needed, since the master can only append a row to a dataset with a structure.
    server.records = platform::DataPacket();
    server.records.fields = rows->Data().fields;
    dialog.LoadRecord(Variant(6));
    EXPECT_EQ(master->State(), platform::dsInsert);
    EXPECT_EQ(dialog.EditMode(), TQXCustomForm::emInsert);

    dialog.NewRecord();
    // The condition is never true, so the request brings the structure without any record before
    // the new row is appended.
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE -1=1"));
    EXPECT_EQ(master->State(), platform::dsInsert);
}

namespace {

// A recording server that can be told to fail. The error is thrown before the base is reached, so
// the base notes nothing of the failed request.
struct FailingServer : RecordingServer {
    bool failOpen = false;
    platform::DataPacket AS_GetRecords(const QString& provider, int n, int& recsOut, int options,
                                       const QString& commandText, Variant& params, Variant& owner) override
    {
        if (failOpen)
            throw platform::Error(QStringLiteral("连接已断开"));
        return RecordingServer::AS_GetRecords(provider, n, recsOut, options, commandText, params, owner);
    }
};

} // namespace

// Reloading must not make the user lose their place: the row is found by its key where the view
// has one, otherwise by its number.
TEST(DialogForms, LookupLoadKeepsTheFocusedRow)
{
    FailingServer server;
    ServerScope scope(server);
    auto rows = Table(QStringLiteral("rows"), FieldType::Integer);
    for (int i = 1; i <= 4; ++i)
        rows->AppendRecord({Variant(i * 10), Variant(QString::number(i))});
    rows->MergeChangeLog();
    server.records = rows->Data();
    ClientDataSet list(QStringLiteral("cdsList"));
    list.SetProviderName(QStringLiteral("QX_BMListPart"));
    list.SetRemoteServer(&server);
    TDocFindForm dialog;
    // The grid belongs to the dialog as its Qt parent and needs no delete. View and dataset are
    // then handed to the dialog separately, because this bare dialog has no controls of its own.
    platform::ui::GridView* view = (new platform::ui::Grid(&dialog))->CreateView();
    view->SetDataSet(&list);
    dialog.SetGridView(view);
    dialog.SetMainDataSet(&list);
    dialog.LoadData(false);   // 2000 is the default row limit
    EXPECT_EQ(server.lastCommandText, QStringLiteral("TOP 2000"));
    EXPECT_EQ(list.RecNo(), 1);

    view->SetKeyFieldNames(QStringLiteral("ID"));
    dialog.SetFixedWhere(QStringLiteral("IsStop = 0"));
    dialog.OrderText = QStringLiteral("PartCode");
    // The third record has ID 30. After the server loses the row with ID 10 it stands second, so
    // going back to number 3 would land on 40; the key leads to 30.
    list.SetRecNo(3);
    // The row moved on the server: found again by its key.
    rows->First();
    rows->Delete();
    rows->MergeChangeLog();
    server.records = rows->Data();
    dialog.LoadData(true);
    EXPECT_EQ(server.lastCommandText, QStringLiteral("TOP 2000  WHERE (IsStop = 0)  ORDER BY PartCode"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ID")).AsInteger(), 30);
    EXPECT_FALSE(list.ControlsDisabled());

    // Without a key: the same record number, or the last when fewer remain.
    view->SetKeyFieldNames(QString());
    dialog.TopText.clear();
    // The cursor is on record 3 of 3. The server then drops its last row as well, and with two
    // rows left the reload ends on record 2.
    list.Last();
    rows->Last();
    rows->Delete();
    rows->MergeChangeLog();
    server.records = rows->Data();
    dialog.LoadData(true);
    EXPECT_EQ(list.RecNo(), 2);

    // A failed open passes the error on with the controls enabled again.
    server.failOpen = true;
    EXPECT_EQ(ErrorOf([&] { dialog.LoadData(true); }), QStringLiteral("连接已断开"));
    // Controls are switched off during the reload; if the failing path left them off, the grid
    // would no longer follow the dataset.
    EXPECT_FALSE(list.ControlsDisabled());
    // Without a main dataset: nothing.
    const qsizetype calls = server.calls.size();
    TDocFindForm bare;
    bare.LoadData(true);
    EXPECT_EQ(server.calls.size(), calls);
}

namespace {

// No account-set packets: a plug-in started by an earlier test of this
// program leaves pointers into its shell's list data, which is gone.
class NoSystemInfo {
public:
    // Keeps both global pointers for the destructor, which puts them back, so the effect lasts
    // exactly as long as the object. Create it before the dialogs that must not find the data.
    NoSystemInfo() : m_info(QXDllExport::SysInitInfoData), m_custom(QXDllExport::PartCustomData)
    {
        QXDllExport::SysInitInfoData = nullptr;
        QXDllExport::PartCustomData = nullptr;
    }
    ~NoSystemInfo()
    {
        QXDllExport::SysInitInfoData = m_info;
        QXDllExport::PartCustomData = m_custom;
    }

private:
    ClientDataSet* m_info;
    ClientDataSet* m_custom;
};

// A pick list as the plug-ins build one: title, grid and the two buttons.
class PartPickDialog : public TDocFindForm {
public:
    // The constructor does not call SetGridView, yet the tests get a view from GridView() once the
    // dialog has been made through Create, so the grid is found by the base. The main dataset, in
    // contrast, has to be set here.
    explicit PartPickDialog(ClientDataSet& list)
    {
        setWindowTitle(QStringLiteral("选择存货"));
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(QStringLiteral("存货列表"), this);
        // The object name matters: FindData is expected to show this label's text as the title of
        // its filter dialog.
        title->setObjectName(QStringLiteral("lbTitle"));
        layout->addWidget(title);
        auto* grid = new platform::ui::Grid(this);
        platform::ui::GridView* view = grid->CreateView();
        view->SetDataSet(&list);
        view->CreateColumn(QStringLiteral("ID"))->SetCaption(QStringLiteral("编码"));
        view->CreateColumn(QStringLiteral("Name"))->SetCaption(QStringLiteral("名称"));
        layout->addWidget(grid, 1);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
        layout->addWidget(buttons);
        // Smaller than the size derived from a 1280x1024 main window, so the dialog has to grow
        // when it is shown.
        resize(500, 300);
        SetMainDataSet(&list);
    }
};

} // namespace

TEST(DialogForms, LookupDialogShowsWholeRowsAfterTheMainWindow)
{
    RecordingServer server;
    ServerScope scope(server);
    NoSystemInfo noInfo;
    QWidget mainWindow;
    // A plain widget under this object name plays the main window, which is never shown. Its
    // 1280x1024 leads to the width of 980 known from the size test.
    mainWindow.setObjectName(QStringLiteral("QXShellMainForm"));
    mainWindow.resize(1280, 1024);
    auto list = Table(QStringLiteral("QX_BMListPart"), FieldType::Integer);
    for (int i = 1; i <= 40; ++i)
        list->AppendRecord({Variant(1000 + i), Variant(QStringLiteral("螺栓 M%1").arg(i))});
    std::unique_ptr<PartPickDialog> dialog(TQXCustomForm::Create<PartPickDialog>(*list));
    dialog->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->width(), 980);
    // The height may exceed 680, because it is adjusted until the grid ends with a full row.
    EXPECT_GE(dialog->height(), 680);
    EXPECT_EQ(dialog->GridView()->NoDataText(), QStringLiteral(" "));
    // The grid's data area holds whole rows.
    auto* view = dialog->GridView();
    // What remains of the grid's height for data rows: without the horizontal scroll bar, grid
    // line, header and both frame edges, and less one more pixel when at least two kinds of grid
    // lines are drawn.
    const int area = dialog->GridControl()->height() - QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) -
                     QXFrame::CGridLineWidth - QXFrame::CGridHeaderHeight - 2 * view->frameWidth() -
                     (QXFrame::CFindGridLines >= 2 ? 1 : 0);
    EXPECT_EQ(area % QXFrame::CGridDataRowHeight, 0);
    const QString dir = QDir::temp().filePath(QStringLiteral("tally-render"));
    // The directory is created first, since saving a picture does not create missing directories.
    QDir().mkpath(dir);
    EXPECT_TRUE(dialog->grab().save(QDir(dir).filePath(QStringLiteral("lookupdialog.png"))));
}

// The key combination fetches the catalogue rows of the dialog's provider and applies them to the
// grid. Two refused attempts come first and must not cause a call.
TEST(DialogForms, DesignShortcutLaysColumnsOutFromTheCatalogue)
{
    RecordingServer server;
    ServerScope scope(server);
    ClientDataSet catalogue(QStringLiteral("rows"));
    catalogue.AddField(QStringLiteral("ColumnName"), FieldType::WideString, 30);
    catalogue.AddField(QStringLiteral("Index"), FieldType::Integer);
    catalogue.AddField(QStringLiteral("Width"), FieldType::Integer);
    catalogue.AddField(QStringLiteral("IsVisible"), FieldType::Boolean);
    catalogue.AddField(QStringLiteral("InnerTag"), FieldType::Boolean);
    catalogue.AddField(QStringLiteral("Caption"), FieldType::WideString, 30);
    catalogue.CreateDataSet();
    catalogue.AppendRecord({Variant(QStringLiteral("Name")), Variant(0), Variant(150), Variant(true), Variant(false),
                            Variant(QStringLiteral("名称"))});
    catalogue.AppendRecord({Variant(QStringLiteral("ID")), Variant(1), Variant(60), Variant(true), Variant(true),
                            Variant(QStringLiteral("内码"))});
    // No column of the grid has this name, and its index 0 is the same as that of Name. The row
    // must be passed over without disturbing the others.
    catalogue.AppendRecord({Variant(QStringLiteral("Missing")), Variant(0), Variant(9), Variant(true), Variant(false),
                            Variant(QStringLiteral("无"))});
    catalogue.MergeChangeLog();
    server.records = catalogue.Data();

    // The quote in the provider name has to appear doubled in the command text.
    auto list = Table(QStringLiteral("QX_BM'Part"), FieldType::Integer);
    std::unique_ptr<PartPickDialog> dialog(TQXCustomForm::Create<PartPickDialog>(*list));
    platform::ui::GridView* view = dialog->GridView();
    const bool design = QXDllExport::SysValues.DesignModule;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier;
    int key = Qt::Key_L;
    QXDllExport::SysValues.DesignModule = false;
    dialog->DoKeyDown(key, all);
    EXPECT_TRUE(server.calls.isEmpty());   // only in design mode
    QXDllExport::SysValues.DesignModule = true;
    dialog->DoKeyDown(key, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_TRUE(server.calls.isEmpty());   // all three modifiers
    dialog->DoKeyDown(key, all);
    // Put back before the checks, so a failing one cannot leave design mode switched on for other
    // tests.
    QXDllExport::SysValues.DesignModule = design;
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE DataObject = 'QX_BM''Part' ORDER BY Index"));
    platform::ui::GridColumn* name = view->ColumnByFieldName(QStringLiteral("Name"));
    platform::ui::GridColumn* id = view->ColumnByFieldName(QStringLiteral("ID"));
    EXPECT_EQ(name->Index(), 0);
    EXPECT_EQ(name->Width(), 150);
    EXPECT_EQ(name->Caption(), QStringLiteral("名称"));
    EXPECT_TRUE(name->Visible());
    EXPECT_FALSE(id->Visible());   // an inner column stays hidden
    EXPECT_EQ(id->Caption(), QStringLiteral("内码"));
}

// Captions come from the account set's data, layout from the template view, and the two counts in
// the settings decide how many additional columns are shown.
TEST(DialogForms, ItemColumnsTakeTheAccountSetsCaptionsAndStandAfterTheDescription)
{
    RecordingServer server;
    ServerScope scope(server);
    ClientDataSet info(QStringLiteral("CDS_SysInitInfo"));
    info.AddField(QStringLiteral("PartPropCount"), FieldType::Integer);
    info.AddField(QStringLiteral("PartFixcolCount"), FieldType::Integer);
    info.CreateDataSet();
    // PartPropCount 2 shows DefProp0 and DefProp1 out of ten; PartFixcolCount 1 goes with the
    // single PartProp1.
    info.AppendRecord({Variant(2), Variant(1)});
    ClientDataSet custom(QStringLiteral("PartCustomData"));
    QStringList customNames{QStringLiteral("PartProp1")};
    for (int i = 0; i <= 9; ++i)
        customNames << QStringLiteral("DefProp%1").arg(i);
    for (const QString& n : customNames)
        custom.AddField(n, FieldType::WideString, 20);
    custom.CreateDataSet();
    // One caption for each name in customNames, in the same order, because the record is appended
    // by position: PartProp1 gets "产地" and DefProp1 gets "属性1".
    VariantArray captions{Variant(QStringLiteral("产地"))};
    for (int i = 0; i <= 9; ++i)
        captions << Variant(QStringLiteral("属性%1").arg(i));
    custom.AppendRecord(captions);
    // The data below lives in this test, so the old pointers are restored right after the setup;
    // left in place, they would outlive it.
    ClientDataSet* const oldInfo = QXDllExport::SysInitInfoData;
    ClientDataSet* const oldCustom = QXDllExport::PartCustomData;
    QXDllExport::SysInitInfoData = &info;
    QXDllExport::PartCustomData = &custom;

    ClientDataSet list(QStringLiteral("cdsList"));
    for (const QString& n : QStringList{QStringLiteral("PartCode"), QStringLiteral("ItDesc"), QStringLiteral("Marque"),
                                        QStringLiteral("UMName")} + customNames)
        list.AddField(n, FieldType::WideString, 20);
    list.CreateDataSet();
    TDocFindForm dialog;
    auto* grid = new platform::ui::Grid(&dialog);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdPartView"));
    view->SetDataSet(&list);
    // Marque and PartProp1 are fields of the list but have no column yet. That they exist
    // afterwards shows that the setup creates what is missing.
    for (const char* n : {"PartCode", "ItDesc", "UMName", "DefProp0"})
        view->CreateColumn(QLatin1String(n));
    dialog.SetMainDataSet(&list);
    // Never shown; it serves as the pattern from which width, caption and visibility of columns
    // with the same field name are taken.
    platform::ui::Grid templateGrid;
    platform::ui::GridView* templ = templateGrid.CreateView();
    templ->CreateColumn(QStringLiteral("PartCode"))->SetWidth(120);
    templ->CreateColumn(QStringLiteral("Marque"))->SetCaption(QStringLiteral("规格型号"));
    platform::ui::GridColumn* um = templ->CreateColumn(QStringLiteral("UMName"));
    um->SetCaption(QStringLiteral("计量单位"));
    um->SetVisible(false);
    dialog.TemplateView = templ;
    // This dialog is built directly and not through Create, so the step after construction is
    // called by hand.
    dialog.AfterConstruction();
    dialog.SetupPartColumns();
    QXDllExport::SysInitInfoData = oldInfo;
    QXDllExport::PartCustomData = oldCustom;

    EXPECT_TRUE(dialog.ColumnsReady);
    // Gives null for a field without a column, which the checks for Marque and PartProp2 rely on.
    auto col = [&](const char* n) { return view->ColumnByFieldName(QLatin1String(n)); };
    EXPECT_EQ(col("PartCode")->Caption(), QXFrame::PartCodeCaption);
    EXPECT_EQ(col("PartCode")->Width(), 120);
    EXPECT_EQ(col("ItDesc")->Caption(), QXFrame::PartDescCaption);
    ASSERT_TRUE(col("Marque"));
    // A created column is named after the view and its field: "grdPartView" plus "Marque".
    EXPECT_EQ(col("Marque")->objectName(), QStringLiteral("grdPartViewMarque"));
    EXPECT_EQ(col("Marque")->Caption(), QStringLiteral("规格型号"));
    EXPECT_EQ(col("PartProp1")->Caption(), QStringLiteral("产地"));
    EXPECT_EQ(col("PartProp1")->Width(), 78);
    EXPECT_FALSE(col("PartProp2"));
    QStringList order;
    // Collects the field names by position, for the six leading places: for each index the column
    // holding it is searched. This does not depend on the order in which the view stores its
    // columns.
    for (int i = 0; i < 6; ++i)
        for (int c = 0; c < view->ColumnCount(); ++c)
            if (view->Columns(c)->Index() == i)
                order << view->Columns(c)->FieldName();
    // The item columns follow ItDesc directly, which pushes UMName, third at the start, behind
    // them.
    EXPECT_EQ(order, (QStringList{QStringLiteral("PartCode"), QStringLiteral("ItDesc"), QStringLiteral("Marque"),
                                  QStringLiteral("PartProp1"), QStringLiteral("DefProp0"), QStringLiteral("DefProp1")}));
    EXPECT_TRUE(col("DefProp1")->Visible());
    EXPECT_FALSE(col("DefProp2")->Visible());   // PartPropCount 2
    EXPECT_EQ(col("DefProp1")->Caption(), QStringLiteral("属性1"));
    EXPECT_EQ(col("UMName")->Caption(), QStringLiteral("计量单位"));
    EXPECT_FALSE(col("UMName")->Visible());
}

namespace {

// A find dialog that picks its list's current row as soon as it shows.
class PickAtOnce : public TDocFindForm {
public:
    // KeyValue is 7 while the test's list holds 5, so the command text reveals which of the two
    // the record dialog used.
    explicit PickAtOnce(QWidget* owner, ClientDataSet& list) : TDocFindForm(owner)
    {
        SetMainDataSet(&list);
        KeyValue = Variant(7);
    }
    // The condition as it stood at every showing, to check that it was set before the dialog
    // appeared.
    QStringList whereSeen;

protected:
    void showEvent(QShowEvent* event) override
    {
        TDocFindForm::showEvent(event);
        whereSeen << WhereText;
        // Closing is queued instead of done at once, so that showing is finished and the dialog's
        // event loop gets to run before it ends.
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
};

} // namespace

// With several key fields the values are read from the find dialog's current row; with one field
// its KeyValue is used.
TEST(DialogForms, RecordDialogFindsARecordByItsKeyFields)
{
    RecordingServer server;
    ServerScope scope(server);
    NoSystemInfo noInfo;
    ClientDataSet found(QStringLiteral("found"));
    found.AddField(QStringLiteral("CustosID"), FieldType::Integer);
    found.AddField(QStringLiteral("FTCode"), FieldType::WideString, 10);
    found.AddField(QStringLiteral("WHCode"), FieldType::WideString, 10);
    found.CreateDataSet();
    found.AppendRecord({Variant(5), Variant(QStringLiteral("01")), Variant(QStringLiteral("W'1"))});
    auto master = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    master->Close();
    master->SetRemoteServer(&server);
    server.records = Table(QStringLiteral("rows"), FieldType::Integer)->Data();

    TRecordDialogForm dialog;
    dialog.SetDataSets({master.get()});
    PickAtOnce* picker = nullptr;
    // The factory also keeps the pointer, since the dialog is made inside FindByText and the test
    // has no other hold on it then.
    dialog.FindDialogClass = [&](QWidget* owner) { return picker = new PickAtOnce(owner, found); };
    dialog.KeyFields = QStringLiteral("CustosID;FTCode;WHCode");
    // One element for each name in KeyFields, a number and two texts, in the same order.
    dialog.KeyTemplate = Variant(VariantArray{Variant(0), Variant(QString()), Variant(QString())});
    dialog.FindByText(QStringLiteral("FTCode = '01'"));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->whereSeen, QStringList{QStringLiteral("FTCode = '01'")});
    // The values 5, 01 and W'1 are those of the row in found, with the quote doubled on the way
    // into the condition.
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE CustosID = 5 AND FTCode = '01' AND WHCode = 'W''1'"));

    // A single key field takes the find dialog's KeyValue; the dialog is kept.
    dialog.KeyFields = QStringLiteral("CustosID");
    dialog.FindRecord();
    EXPECT_EQ(server.lastCommandText, QStringLiteral("WHERE CustosID = 7"));
    EXPECT_EQ(dialog.FindDialog, picker);
}

namespace {

// A find dialog whose grid only the looks attach.
class GridByLooks : public TFindDialogForm {
public:
    // The grid is a mere child of the dialog, and no call makes it known. The size of 300x200 is
    // the starting value for the expected size below.
    GridByLooks()
    {
        resize(300, 200);
        auto* grid = new platform::ui::Grid(this);
        grid->CreateView();
    }
};

} // namespace

TEST(DialogForms, AFindDialogWhoseGridTheLooksAttachIsSizedAndStyled)
{
    std::unique_ptr<GridByLooks> dialog(TQXCustomForm::Create<GridByLooks>());
    ASSERT_NE(dialog->GridControl(), nullptr);
    ASSERT_NE(dialog->GridView(), nullptr);
    // The expected size is computed from whatever main window exists at that moment, so the result
    // does not depend on other tests or the screen.
    EXPECT_EQ(dialog->size(), TFindDialogForm::SizeAfterMainWindow(TChildDialogForm::HostMainWindowSize(), QSize(300, 200)));
    EXPECT_TRUE(dialog->GridView()->isSortingEnabled());
}

namespace {

// Acts like a user who enters a condition and confirms at once, and counts how often it was shown.
class ConditionAtOnce : public TFindDialogForm {
public:
    explicit ConditionAtOnce(QWidget* owner) : TFindDialogForm(owner) {}
    int shown = 0;

protected:
    void showEvent(QShowEvent* event) override
    {
        TFindDialogForm::showEvent(event);
        ++shown;
        // Set after the base has handled the event, so nothing done there can overwrite it.
        WhereText = QStringLiteral("PartCode LIKE 'A%'");
        QTimer::singleShot(0, this, [this] { done(QDialog::Accepted); });
    }
};

} // namespace

// The list's rows for every provider, an empty catalogue for the filter
// dialog (which then offers the list's columns).
struct ListServer : RecordingServer {
    platform::DataPacket AS_GetRecords(const QString& provider, int n, int& recsOut, int options,
                                       const QString& commandText, Variant& params, Variant& owner) override
    {
        // Catalogue requests do not reach the base, so lastCommandText keeps speaking of the list.
        // The check that Cancel reloads nothing depends on this.
        if (provider != QLatin1String("ENV_EnvDataObject"))
            return RecordingServer::AS_GetRecords(provider, n, recsOut, options, commandText, params, owner);
        ClientDataSet catalogue;
        for (const char* name : {"DataObject", "ShowNo", "ColumnName", "Caption"})
            catalogue.AddField(QLatin1String(name), FieldType::String, 60);
        catalogue.CreateDataSet();
        // The catalogue has its structure but no rows, and the count has to say so as well.
        recsOut = 0;
        return catalogue.Data();
    }
};

// First the built-in filter dialog, then a dialog of the module's own; either way the fixed
// condition stays and the user's is added to it.
TEST(DialogForms, FindDataReloadsWithTheUsersCondition)
{
    ListServer server;
    ServerScope scope(server);
    NoSystemInfo noInfo;
    server.records = Table(QStringLiteral("rows"), FieldType::Integer)->Data();
    ClientDataSet list(QStringLiteral("cdsList"));
    list.SetProviderName(QStringLiteral("QX_BMListPart"));
    list.SetRemoteServer(&server);
    std::unique_ptr<PartPickDialog> dialog(TQXCustomForm::Create<PartPickDialog>(list));
    dialog->SetFixedWhere(QStringLiteral("IsStop = 0"));

    // The filter dialog takes the dialog's title; Cancel reloads nothing.
    QString titleSeen;
    // FindData waits for the filter dialog, so the look at it and the Cancel are queued before the
    // call.
    QTimer::singleShot(0, dialog.get(), [&] {
        ASSERT_TRUE(dialog->FilterDialog);
        titleSeen = dialog->FilterDialog->lbTitle ? dialog->FilterDialog->lbTitle->text() : QString();
        dialog->FilterDialog->reject();
    });
    dialog->FindData();
    EXPECT_EQ(titleSeen, QStringLiteral("存货列表"));
    EXPECT_TRUE(server.lastCommandText.isEmpty());

    // The module's own find dialog, made once.
    ConditionAtOnce* find = nullptr;
    dialog->FindDialogClass = [&](QWidget* owner) { return find = new ConditionAtOnce(owner); };
    dialog->FindData();
    EXPECT_EQ(server.lastCommandText, QStringLiteral("TOP 2000  WHERE (IsStop = 0)  AND (PartCode LIKE 'A%')"));
    dialog->FindData();
    ASSERT_TRUE(find);
    // The factory would replace the pointer if it ran again, and the new dialog would have been
    // shown once; 2 proves that the first one was reused.
    EXPECT_EQ(find->shown, 2);
    EXPECT_EQ(dialog->FindDialog, find);
}

namespace {

struct SeenMessages : tallytest::MessageDialogScript {
    QStringList seen;
    // Notes kind and text as one line and confirms the message at once, so no dialog waits for a
    // user.
    int Answered(const QString& kind, const QString& text) override
    {
        seen << kind + u' ' + text;
        return QDialog::Accepted;
    }
};

// Stops the save at the input check, which the dialog reports with a warning.
class IncompleteRecord : public TRecordDialogForm {
public:
    bool Validate() override { return false; }
};

// Stops the save through CanSave, which gives the user no message.
class NotSavable : public TRecordDialogForm {
public:
    bool CanSave() override { return false; }
};

} // namespace

// Both refusals come before the transaction begins, so no call reaches the server and the new row
// is still pending afterwards.
TEST(DialogForms, RecordDialogSendsNothingWhenInputIsIncomplete)
{
    RecordingServer server;
    ServerScope scope(server);
    auto master = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    master->AppendRecord({Variant(1), Variant(QStringLiteral("m"))});
    SeenMessages messages;
    IncompleteRecord incomplete;
    incomplete.SetDataSets({master.get()});
    EXPECT_FALSE(incomplete.SaveRecord());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须输入完整数据！")});
    NotSavable refused;
    refused.SetDataSets({master.get()});
    EXPECT_FALSE(refused.SaveRecord());
    EXPECT_EQ(messages.seen.size(), 1);   // CanSave refuses silently
    EXPECT_TRUE(server.calls.isEmpty());
    EXPECT_EQ(master->ChangeCount(), 1);
}

namespace {

// Asks the database directly and not through the dialog's dataset, so pending rows are not
// counted. The number comes back as the single text of a list.
QStringList TestListRows(tallytest::PluginFixture& env)
{
    QStringList rows;
    auto& q = env.server.Set(QStringLiteral("demo"));
    const qint64 n = q.Value(QStringLiteral("SELECT COUNT(*) FROM TTestList")).ToInt64();
    rows << QString::number(n);
    return rows;
}

} // namespace

// Holds no state; it gives the test below the database backend as its parameter.
class DialogFormsOnServer : public ::testing::TestWithParam<platform::sql::Backend> {};

// The same rules as on the recording server, but with real ids and a real transaction: new rows
// get consecutive keys, and a save with one bad row writes none.
TEST_P(DialogFormsOnServer, DefinitionDialogOnTheServerTakesIdsAndWritesAllOrNothing)
{
    tallytest::PluginFixture env{tallytest::ConnectionKind::Local, GetParam()};   // with the id counter of DocEntry
    frameworktest::InProcessPlugin in{*env.shell};
    NoSystemInfo noInfo;
    ClientDataSet list(QStringLiteral("cdsTestList"));
    list.SetProviderName(QStringLiteral("QX_TestList"));
    TDefDialogForm dialog;
    // The dialog is not made through Create, so its dataset is registered first and
    // AfterConstruction is then called by hand, before anything is loaded.
    dialog.AddDataSet(&list);
    dialog.AfterConstruction();
    dialog.DataSet = &list;
    dialog.KeyField = QStringLiteral("DocEntry");
    dialog.FixedWhereText = QStringLiteral("DocType = 'A'");
    dialog.OrderText = QStringLiteral("DocEntry");
    dialog.LoadData();
    EXPECT_EQ(list.CommandText(), QStringLiteral("WHERE (DocType = 'A')  ORDER BY DocEntry"));
    EXPECT_EQ(list.RecordCount(), 3);

    // Key 0 marks both rows as new, so Save asks the server for their ids.
    for (const char* num : {"N1", "N2"})
        list.AppendRecord({Variant(0), Variant(QLatin1String(num)), Variant(QStringLiteral("A")), Variant(1)});
    dialog.Save();
    // Loaded again so that the following checks see what the database holds: three rows of type A
    // plus the two new ones.
    dialog.LoadData();
    ASSERT_EQ(list.RecordCount(), 5);
    // The list is sorted by DocEntry and new ids are the highest, so N2 is last and N1 stands
    // before it.
    list.Last();
    const int second = list.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    list.Prior();
    const int first = list.FieldByName(QStringLiteral("DocEntry")).AsInteger();
    EXPECT_GT(first, 4);
    EXPECT_EQ(second, first + 1);
    // Four rows at the start and two added; the count covers the whole table, not only type A.
    EXPECT_EQ(TestListRows(env), QStringList{QStringLiteral("6")});

    // One good row and one whose key is taken: neither is written.
    list.AppendRecord({Variant(0), Variant(QStringLiteral("N3")), Variant(QStringLiteral("A")), Variant(1)});
    // The key is not 0, so it is sent as it is and collides with the stored entry 1. N3 alone
    // would have been accepted, and the count staying at 6 shows that it was rolled back.
    list.AppendRecord({Variant(1), Variant(QStringLiteral("dup")), Variant(QStringLiteral("A")), Variant(1)});
    EXPECT_EQ(ErrorOf([&] { dialog.Save(); }), QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    EXPECT_EQ(TestListRows(env), QStringList{QStringLiteral("6")});
    EXPECT_GT(list.ChangeCount(), 0);
}

namespace {

// An editor dialog with one editor writable in insert mode only (Tag 0)
// and one never writable (Tag -1).
class CodeEditDialog : public TEditDialogForm {
public:
    explicit CodeEditDialog(ClientDataSet& ds)
    {
        // Keeps its default tag of 0, so its right to be written changes with the dialog's mode.
        code = new platform::ui::ButtonEdit(this);
        code->SetDataBinding(&ds, QStringLiteral("ID"));
        fixed = new platform::ui::ButtonEdit(this);
        fixed->SetDataBinding(&ds, QStringLiteral("Name"));
        // Set in the constructor, so the tag is there when the dialog styles its editors.
        QXFrame::SetTag(fixed, -1);
    }
    platform::ui::ButtonEdit* code;
    platform::ui::ButtonEdit* fixed;
};

} // namespace

// Insert is the mode a newly created edit dialog starts in, without any call of SetEditMode.
TEST(DialogForms, EditDialogOpensInInsertModeWithItsEditorsStyled)
{
    RecordingServer server;
    ServerScope scope(server);
    auto ds = Table(QStringLiteral("QX_Master"), FieldType::Integer);
    std::unique_ptr<CodeEditDialog> dialog(TQXCustomForm::Create<CodeEditDialog>(*ds));
    EXPECT_EQ(dialog->EditMode(), TQXCustomForm::emInsert);
    EXPECT_FALSE(dialog->code->ReadOnly());
    EXPECT_TRUE(dialog->fixed->ReadOnly());
    // Changing the mode has to go over the editors again; otherwise the code field would keep the
    // state from insert mode.
    dialog->SetEditMode(TQXCustomForm::emEdit);
    EXPECT_TRUE(dialog->code->ReadOnly());   // Tag 0: not writable in edit mode
}

// One run for each backend the test environment offers, named after it.
INSTANTIATE_TEST_SUITE_P(Backends, DialogFormsOnServer, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
