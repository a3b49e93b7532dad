// The trade document entry form on the sales return tables: column layouts
// per display mode and their files, the account set's column rules, the
// command interfaces reaching their operations, shell actions per access
// level and state, the close question, refresh, printing and the form
// opened by module code in a running shell.

#include "documents/entry/LayoutIniFile.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestDoc.h"
#include "client/FormHandles.h"
#include "client/IQXActions.h"
#include "client/IQXChildForm.h"
#include "client/IQXPlugin.h"
#include "framework/common/ShowItNameForm.h"
#include "platform/ui/DataSetModel.h"
#include "testing/ModalSteps.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace doctest;
using billtest::Warnings;
using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

class TDocTestForm : public TDocEntryForm {
    Q_OBJECT
public:
    using Factory = std::function<TDocEntryDM*(TDocEntryForm*)>;
    explicit TDocTestForm(Factory make = nullptr)
    {
        if (make)
            CreateDataModule(make);
        modes = BuildTestDocForm(*this, ReturnType);
    }
    void DisplayModeAdded(int mode) override { SelectAddedMode(modes, *DataModule(), mode); }
    TTestDocDM& DM() const { return static_cast<TTestDocDM&>(*DataModule()); }
    QComboBox* modes = nullptr;
};

// The bill fixture's shell, data folder and log-in, with the test plug-in's
// return form as "TSD1" and the fixture group's right on returns.
class DocForm : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped())
            return;
        env->AddModules({{QStringLiteral("TSD1"), QStringLiteral("TestDocs.dll"), QStringLiteral("TTestDocEntryForm")}});
        SetReturnRight(1);
    }
    // The stored right of the fixture's group on returns (1 full, 3 draft,
    // 2 read only, 0 none), in force from a new log-in.
    void SetReturnRight(int rightValue)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 8104"),
                    {Variant(PluginFixture::UserGroup)});
        if (rightValue != 0)
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, 8104, '退货', ?)"),
                        {Variant(PluginFixture::UserGroup), Variant(rightValue)});
        Relogin();
    }
    // A stored return with one line of item 7 (3 units).
    void StoreReturn(int docEntry, const char* status, int jrnlID = 0, int baseEntry = 0)
    {
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("INSERT INTO T0810400 (DocEntry, ObjType, DocNum, NumCa, DocStatus, StatusDesc, DocDate, "
                                   "DocCur, DocRate, Maker, MakerID, JrnlID) VALUES (?, 8104, ?, 1, ?, ?, ?, 'RMB', 1, ?, ?, ?)"),
                    {Variant(docEntry), Variant(QStringLiteral("SR%1").arg(docEntry)), Variant(QLatin1String(status)),
                     Variant(QLatin1String(status)), billtest::Day(3, 1), Variant(PluginFixture::User),
                     Variant(QStringLiteral("TEST")), jrnlID ? Variant(jrnlID) : Variant()});
        set.Execute(QStringLiteral("INSERT INTO T0810420 (DocEntry, DocIt, ItNum, ItStatus, PartID, PartCode, Qty, "
                                   "BaseType, BaseEntry) VALUES (?, 1, 1, '0', 7, 'P7', 3, 8103, ?)"),
                    {Variant(docEntry), baseEntry ? Variant(baseEntry) : Variant()});
    }
    std::unique_ptr<TDocTestForm> MakeForm(TDocTestForm::Factory make = nullptr)
    {
        return std::unique_ptr<TDocTestForm>(TQXCustomForm::Create<TDocTestForm>(std::move(make)));
    }
    QString LayoutPath(int mode) const
    {
        return dataFolder.filePath(QStringLiteral("env/format/CH/8104_%1.its").arg(mode));
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static platform::ui::GridColumn* Column(TDocEntryForm& form, const char* field)
    {
        return form.ItemView()->ColumnByFieldName(QLatin1String(field));
    }
};

// Each display mode has its own layout file: leaving a mode writes its
// columns before the next mode's file is read; a mode without a file keeps
// the columns and gets its file when the form goes. Files are read back as
// written, byte for byte, and a layout of another view or of banded columns
// applies nothing.
TEST_P(DocForm, LayoutsFollowTheDisplayMode)
{
    {
        auto form = MakeForm();
        EXPECT_EQ(form->DisplayMode(), 1);
        EXPECT_EQ(form->ColumnLayoutPath(), LayoutPath(1));
        Column(*form, "Qty")->SetWidth(140);
        Column(*form, "WHCode")->SetVisible(false);
        form->SelectDisplayMode(2);
        ASSERT_TRUE(QFile::exists(LayoutPath(1)));
        EXPECT_FALSE(QFile::exists(LayoutPath(2)));
        EXPECT_EQ(Column(*form, "Qty")->Width(), 140);   // no file for mode 2: the columns stay
        Column(*form, "Qty")->SetWidth(60);
        Column(*form, "WHCode")->SetVisible(true);
    }
    ASSERT_TRUE(QFile::exists(LayoutPath(2)));
    const QByteArray mode1 = Bytes(LayoutPath(1));
    const QByteArray mode2 = Bytes(LayoutPath(2));
    EXPECT_EQ(TLayoutIniFile::FromText(mode1).ToText(), mode1);
    EXPECT_TRUE(mode1.startsWith("[tvItem: GridView]\r\nGroupByBox=False\r\nNewItemRow=False\r\n"));
    {
        auto form = MakeForm();
        EXPECT_EQ(Column(*form, "Qty")->Width(), 140);
        EXPECT_FALSE(Column(*form, "WHCode")->Visible());
        form->modes->addItem(QStringLiteral("二"), 2);
        form->modes->setCurrentIndex(1);   // the selector switches the mode
        EXPECT_EQ(form->DisplayMode(), 2);
        EXPECT_EQ(Column(*form, "Qty")->Width(), 60);
        EXPECT_TRUE(Column(*form, "WHCode")->Visible());
    }
    // Applied and written again unchanged: the same bytes.
    EXPECT_EQ(Bytes(LayoutPath(1)), mode1);
    EXPECT_EQ(Bytes(LayoutPath(2)), mode2);

    // Sections of another view and of banded columns are not this view's.
    TLayoutIniFile foreign;
    for (const char* name : {"tvOther/0: GridColumn", "tvItem/0: GridBandedColumn"}) {
        TLayoutIniFile::Section& s = foreign.AddSection(QLatin1String(name));
        for (auto [key, value] : {std::pair{"Tag", "0"}, std::pair{"Index", "0"}, std::pair{"Visible", "False"},
                                  std::pair{"Caption", "外"}, std::pair{"SortOrder", "soNone"},
                                  std::pair{"SortIndex", "-1"}, std::pair{"GroupIndex", "-1"},
                                  std::pair{"Width", "33"}, std::pair{"FieldName", "Qty"}})
            s.Write(QLatin1String(key), QString::fromUtf8(value));
    }
    foreign.Save(LayoutPath(1));
    auto form = MakeForm();
    platform::ui::GridColumn* qty = Column(*form, "Qty");
    EXPECT_EQ(qty->Width(), 80);
    EXPECT_TRUE(qty->Visible());
    EXPECT_EQ(qty->Caption(), QStringLiteral("数量"));
    EXPECT_NE(qty->Index(), 0);

    // A folder that cannot be made is refused with its name; the form
    // still goes without writing.
    ASSERT_TRUE(QDir(dataFolder.filePath(QStringLiteral("env/format"))).removeRecursively());
    QFile blocker(dataFolder.filePath(QStringLiteral("env/format")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        form->SaveItemLayout();
        ADD_FAILURE() << "the layout was written";
    } catch (const platform::IoError& error) {
        EXPECT_TRUE(error.Message().startsWith(QStringLiteral("创建目录"))) << error.Message().toStdString();
        EXPECT_TRUE(error.Message().endsWith(QStringLiteral("失败")));
    }
}

// The account set's rules apply whatever a layout says: property columns
// beyond PartPropCount are hidden, the item captions are the set's, and
// under PriceShowLimit the price columns go.
TEST_P(DocForm, AccountSetRulesOverTheLayout)
{
    auto& set = env->server.Set(QStringLiteral("demo"));
    set.Execute(QStringLiteral("UPDATE T0100000 SET PartPropCount = 3, CaptionPartCode = '物料编码', CaptionPartDesc = '物料名称'"));
    Relogin();
    {
        auto form = MakeForm();
        for (const char* field : {"DefProp3", "DefProp4"})
            Column(*form, field)->SetVisible(true);
    }   // the layout written says visible
    auto form = MakeForm();
    for (auto [field, shown] : {std::pair{"DefProp0", true}, std::pair{"DefProp2", true}, std::pair{"DefProp3", false},
                                std::pair{"DefProp4", false}, std::pair{"Price", true}}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(Column(*form, field)->Visible(), shown);
    }
    EXPECT_EQ(Column(*form, "PartCode")->Caption(), QStringLiteral("物料编码"));
    EXPECT_EQ(Column(*form, "ItDesc")->Caption(), QStringLiteral("物料名称"));

    set.Execute(QStringLiteral("UPDATE T0010010 SET PriceShowLimit = 1"));
    Relogin();
    auto limited = MakeForm();
    for (const char* field : {"Price", "ItTotal"})
        EXPECT_FALSE(Column(*limited, field)->Visible()) << field;
    EXPECT_TRUE(Column(*limited, "Qty")->Visible());
}

// A new display mode joins the .itd list and becomes the grid's mode; the
// list file is read back and written again byte for byte.
TEST_P(DocForm, NewDisplayModeAndItsListFile)
{
    const QString listFile = dataFolder.filePath(QStringLiteral("env/format/CH/8104.itd"));
    {
        auto form = MakeForm();
        Column(*form, "Qty")->SetWidth(99);
        tallytest::ModalSteps steps{{QStringLiteral("ShowItNameForm"), [](QDialog& d) {
                                         auto& ask = static_cast<TShowItNameForm&>(d);
                                         ask.edShowName->setText(QStringLiteral("按仓库"));
                                         ask.Confirm();
                                     }}};
        void* p = nullptr;
        ASSERT_EQ(form->ChildFormIntf()->QueryInterface(QUuid(IID_IQXDocActions), &p), 0);
        static_cast<IQXDocActions*>(p)->ShowSaveTo();
        ASSERT_TRUE(steps.Finished());
        const int mode = form->DM().cdsItShow.RecordCount();
        EXPECT_EQ(form->DisplayMode(), mode);
        EXPECT_EQ(form->modes->currentText(), QStringLiteral("按仓库"));
        EXPECT_TRUE(QFile::exists(LayoutPath(mode)));
        EXPECT_TRUE(Bytes(LayoutPath(mode)).contains("Width=99"));
    }
    ASSERT_TRUE(QFile::exists(listFile));
    const QByteArray written = Bytes(listFile);
    {
        auto form = MakeForm();
        ASSERT_EQ(form->modes->count(), 1);   // the first named mode is mode 1
        EXPECT_EQ(form->modes->itemText(0), QStringLiteral("按仓库"));
        EXPECT_EQ(Column(*form, "Qty")->Width(), 99);
    }   // loaded and saved again
    EXPECT_EQ(Bytes(listFile), written);
}

// A module that records the operation each command reaches (once armed).
class TRecordingDM : public TTestDocDM {
public:
    using TTestDocDM::TTestDocDM;
    QStringList reached;
    bool armed = false;
#define RECORD(op) \
    void op() override \
    { \
        if (armed) \
            reached << QStringLiteral(#op); \
        else \
            TTestDocDM::op(); \
    }
    RECORD(FindDocument) RECORD(NewDocument) RECORD(DeleteDocument) RECORD(CancelDocument) RECORD(RestoreDocument)
    RECORD(CloseDocument) RECORD(CopyDocument) RECORD(FirstDocument) RECORD(NextDocument) RECORD(PriorDocument)
    RECORD(LastDocument) RECORD(AppendLine) RECORD(DeleteLine) RECORD(CopyLine) RECORD(CopyCellFromAbove)
    RECORD(CopyCellFromBelow) RECORD(ShowForecastStock) RECORD(BatchInputPartnerItems) RECORD(PickSupplierItems)
    RECORD(PickCustomerItems) RECORD(UpdateLineProcessingFees) RECORD(EnterBatchInfoPrice)
    RECORD(DistributeQtyByWeight) RECORD(ExportLines) RECORD(ImportLines) RECORD(InsertLine) RECORD(ShowRowDetails)
    RECORD(ExtraDocumentCommand) RECORD(ShowItemInfo) RECORD(ShowDocumentSetup) RECORD(ShowGrossProfit)
    RECORD(ShowPayType) RECORD(CalcVolumeWeight) RECORD(ShowTransactionJournal) RECORD(EditDocumentPrint)
    RECORD(ShowLastPrice) RECORD(OpenBaseDocument) RECORD(OpenTargetDocument) RECORD(NewContact) RECORD(ShowContacts)
    RECORD(AuditDocument) RECORD(UndoApproval) RECORD(ShowStateReport) RECORD(ShowSerialReport)
    RECORD(ShowBatchReport) RECORD(NewLineDisplayMode)
#undef RECORD
    bool SaveDocument() override
    {
        if (!armed)
            return TTestDocDM::SaveDocument();
        reached << QStringLiteral("SaveDocument");
        return true;
    }
};

TEST_P(DocForm, EachInterfaceMethodReachesItsOperation)
{
    TRecordingDM* dm = nullptr;
    auto form = MakeForm([&dm](TDocEntryForm* owner) { return dm = new TRecordingDM(ReturnType, owner); });
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    ASSERT_EQ(dm->DocState(), 1);
    dm->armed = true;
    IQXChildForm* child = form->ChildFormIntf();
    formtest::CommandInterfaces commands;
    ASSERT_NO_FATAL_FAILURE(formtest::QueryCommands(*child, commands));
    IQXDataActions* data = commands.data;
    IQXRowActions* row = commands.row;
    IQXDocActions* doc = commands.doc;
    void* p = nullptr;
    ASSERT_EQ(doc->QueryInterface(QUuid(IID_IQXDataActions), &p), 0);
    EXPECT_EQ(p, static_cast<void*>(row));

    formtest::ExpectReached({
        {[&] { data->Find(); }, "FindDocument"}, {[&] { data->Append(); }, "NewDocument"},
        {[&] { data->Delete(); }, "DeleteDocument"}, {[&] { data->Cancel(); }, "CancelDocument"},
        {[&] { data->Resume(); }, "RestoreDocument"}, {[&] { data->Close(); }, "CloseDocument"},
        {[&] { data->Copy(); }, "CopyDocument"}, {[&] { data->First(); }, "FirstDocument"},
        {[&] { data->Next(); }, "NextDocument"}, {[&] { data->Prior(); }, "PriorDocument"},
        {[&] { data->Last(); }, "LastDocument"}, {[&] { row->RowAppend(); }, "AppendLine"},
        {[&] { row->RowDelete(); }, "DeleteLine"}, {[&] { row->RowCopy(); }, "CopyLine"},
        {[&] { row->RowColCopyForPrior(); }, "CopyCellFromAbove"},
        {[&] { row->RowColCopyForNext(); }, "CopyCellFromBelow"}, {[&] { row->DemandList(); }, "ShowForecastStock"},
        {[&] { row->RowMultiEnter(); }, "BatchInputPartnerItems"},
        {[&] { row->PickSupplierItems(); }, "PickSupplierItems"},
        {[&] { row->PickCustomerItems(); }, "PickCustomerItems"},
        {[&] { row->UpdateLineProcessingFees(); }, "UpdateLineProcessingFees"},
        {[&] { row->EnterBatchInfoPrice(); }, "EnterBatchInfoPrice"},
        {[&] { row->RowEnterMultiQty(); }, "DistributeQtyByWeight"}, {[&] { row->RowExport(); }, "ExportLines"},
        {[&] { row->RowImport(); }, "ImportLines"}, {[&] { row->RowInsert(); }, "InsertLine"},
        {[&] { doc->RowList(); }, "ShowRowDetails"}, {[&] { doc->ExtraCommand(); }, "ExtraDocumentCommand"},
        {[&] { doc->PartQuery(); }, "ShowItemInfo"}, {[&] { doc->Setup(); }, "ShowDocumentSetup"},
        {[&] { doc->GrossProfit(); }, "ShowGrossProfit"}, {[&] { doc->PayType(); }, "ShowPayType"},
        {[&] { doc->VolumeAndWeight(); }, "CalcVolumeWeight"},
        {[&] { doc->BookOfAccount(); }, "ShowTransactionJournal"}, {[&] { doc->PrintDoc(); }, "EditDocumentPrint"},
        {[&] { doc->LastPrice(); }, "ShowLastPrice"}, {[&] { doc->BaseDoc(); }, "OpenBaseDocument"},
        {[&] { doc->TargetDoc(); }, "OpenTargetDocument"}, {[&] { doc->NewContact(); }, "NewContact"},
        {[&] { doc->ShowContact(); }, "ShowContacts"}, {[&] { doc->ToText(); }, "AuditDocument"},
        {[&] { doc->UnToText(); }, "UndoApproval"}, {[&] { doc->StateReport(); }, "ShowStateReport"},
        {[&] { doc->SerialReport(); }, "ShowSerialReport"}, {[&] { doc->BatchReport(); }, "ShowBatchReport"},
        {[&] { doc->ShowSaveTo(); }, "NewLineDisplayMode"},
        // The toolbar's approval and the form's first method: one operation.
        {[&] { child->Audit(); }, "AuditDocument"}, {[&] { child->Save(); }, "SaveDocument"},
    }, dm->reached);
}

// The shell's actions per access level and document state.
TEST_P(DocForm, ShellActionsPerLevelAndState)
{
    StoreReturn(10001, "CG", 0, 600);
    StoreReturn(10002, "CH");
    StoreReturn(10003, "AC", 55);
    StoreReturn(10004, "CL");
    struct Case {
        int right;    // stored right value: 1 full, 3 draft, 2 read only, 0 none
        int entry;    // 0: a new document
        const char* on;
        const char* off;
    };
    const Case cases[] = {
        {1, 0, "sbEnter sbSave sbCancel DataRowAppend DataRowDelete sbAppend", "DataDelete sbAccessories sbKJDoc sbBase"},
        {1, 10001, "sbEnter sbSave DataDelete DataRowAppend sbAppend sbAccessories sbBase", "sbKJDoc sbTarget"},
        {1, 10002, "sbEnter sbSave sbCancel", "DataDelete DataRowAppend sbBase"},
        {1, 10003, "sbSave sbCancel sbAppend sbAccessories sbKJDoc", "sbEnter DataDelete DataRowAppend DataRowDelete"},
        {1, 10004, "sbAppend sbAccessories", "sbEnter sbSave sbCancel DataDelete DataRowAppend"},
        {3, 10001, "sbSave DataDelete DataRowAppend sbAppend", "sbEnter"},
        {2, 10001, "sbAccessories sbShowSaveTo", "sbEnter sbSave DataDelete DataRowAppend sbAppend"},
        {0, 10001, "sbShowSaveTo", "sbEnter sbSave sbCancel DataDelete DataRowAppend sbAppend sbAccessories"},
    };
    int right = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("right %1, document %2").arg(c.right).arg(c.entry).toStdString());
        if (c.right != right)
            SetReturnRight(right = c.right);
        auto form = MakeForm();
        env->frame.calls.clear();
        if (c.entry == 0)
            form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        else
            form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(c.entry));
        const QMap<QString, bool> a = Actions();
        for (const QString& name : QString::fromLatin1(c.on).split(u' '))
            EXPECT_TRUE(a.value(name)) << name.toStdString();
        for (const QString& name : QString::fromLatin1(c.off).split(u' '))
            EXPECT_TRUE(a.contains(name) && !a.value(name)) << name.toStdString();
    }
    // Without right the document shows as restricted.
    auto form = MakeForm();
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    EXPECT_EQ(form->SubTitle(), QStringLiteral("查阅限制"));
}

// Closing asks whenever the document has unsaved changes, a line edit
// alone included: Cancel stays, No closes without saving, Yes closes after
// the save. A failing save keeps the form open with a warning.
TEST_P(DocForm, CloseQuestion)
{
    StoreReturn(10001, "CG");
    const QString question = QStringLiteral("save:已经修改凭证，是否保存？");
    const auto storedQty = [this] { return Stored(QStringLiteral("SELECT SUM(Qty) FROM T0810420")).ToInt(); };
    Warnings w;
    auto form = MakeForm();
    TTestDocDM& dm = form->DM();
    bool canClose = false;
    // A new document without lines closes without a question.
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();

    const auto editLine = [&dm](int qty) {
        dm.cdsItem.First();
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("Qty")).SetAsInteger(qty);
        dm.cdsItem.Post();
    };
    editLine(5);
    w.Answer({2});
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_FALSE(canClose);
    w.Answer({7});
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(storedQty(), 3);
    w.Answer({6});
    form->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(storedQty(), 5);
    EXPECT_EQ(w.texts, (QStringList{question, question, question}));

    // A save that fails keeps the form open and shows why.
    struct Failing : TTestDocDM {
        using TTestDocDM::TTestDocDM;
        bool SaveDocument() override { throw platform::Error(QStringLiteral("保存失败：测试")); }
    };
    auto failing = MakeForm([](TDocEntryForm* owner) { return new Failing(ReturnType, owner); });
    failing->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    failing->DM().SetHeader("Remark", Variant(QStringLiteral("改")));
    w.texts.clear();
    w.Answer({6});
    failing->ChildFormIntf()->CloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(w.texts, (QStringList{question, QStringLiteral("warning:保存失败：测试")}));
}

// Refresh drops the pending changes and shows the stored document; printing
// offers to save first and hands the packets to the printing module.
TEST_P(DocForm, RefreshAndPrinting)
{
    StoreReturn(10001, "CG");
    auto form = MakeForm();
    TTestDocDM& dm = form->DM();
    dm.SetMinRowCount(6);
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    dm.SetHeader("Remark", Variant(QStringLiteral("未存")));
    TypeLine(dm, 8, "P8", "2");
    ASSERT_EQ(dm.LineCount(), 2);
    form->ChildFormIntf()->Cancel();
    EXPECT_EQ(dm.Header("Remark"), QString());
    EXPECT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(dm.cdsItem.RecordCount(), 6);
    EXPECT_FALSE(dm.IsModified(true));

    QStringList printed;
    int itemRows = -1;
    formtest::CapturePrinting(*env, printed, [&itemRows](const QString& name, const Variant& value) {
        if (name == QLatin1String("Item")) {
            ClientDataSet packet;
            packet.SetXMLData(value.ToString());
            itemRows = packet.RecordCount();
        }
    });
    Warnings w;
    TypeLine(dm, 8, "P8", "2");
    w.Answer({7});   // No: nothing printed
    form->ChildFormIntf()->Print();
    EXPECT_TRUE(printed.isEmpty());
    w.Answer({6});   // Yes: saved, then printed
    form->ChildFormIntf()->Print();
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 2);
    EXPECT_EQ(printed, (QStringList{QStringLiteral("open PRTD O 8104"), QStringLiteral("77 D Entry 1"),
                                    QStringLiteral("77 D Item 1"), QStringLiteral("77 D Expns 1"), QStringLiteral("77 R  0")}));
    EXPECT_EQ(itemRows, 2);   // the real lines only
    EXPECT_EQ(dm.cdsItem.RecordCount(), 6);
    EXPECT_EQ(w.texts.size(), 2);
}

// The trade document base end to end in a running shell: the test
// plug-in's return form opened by module code, driven through its
// interfaces.
TEST_P(DocForm, OpenedByModuleCodeInARunningShell)
{
    StoreReturn(10001, "CG");
    env->frame.calls.clear();
    const int handle = env->Open(QStringLiteral("TSD1"), 0, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(env->frame.calls.contains(QStringLiteral("Action DataDelete 1 1"))) << env->frame.calls.join(u'\n').toStdString();
    IQXChildForm* child = FormHandles::ChildForm(handle);
    ASSERT_TRUE(child);
    void* p = nullptr;
    ASSERT_EQ(child->QueryInterface(QUuid(IID_IQXDataActions), &p), 0);
    Warnings w;
    w.Answer({1});
    static_cast<IQXDataActions*>(p)->Delete();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:是否删除当前凭证？")});
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810400")).ToInt(), 0);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 0);
    EXPECT_EQ(env->Library(QStringLiteral("TSD1")).Plugin().CloseForm(handle), 0);
}

// The voucher and the source and follow-up documents of a return open by
// their modules' codes with the form as parent; approval from the toolbar
// and from the form's own method store the same result.
TEST_P(DocForm, VoucherBaseDocumentAndBothApprovals)
{
    StoreReturn(10001, "CG");
    StoreReturn(10002, "CG");
    StoreReturn(10003, "AC", 55, 600);
    QStringList opened;
    env->frame.openModule = [&](const QString& code, int parent, const QString& kind, const QString& name,
                                const Variant& value) {
        opened << QStringLiteral("%1 %2 %3 %4 %5").arg(code).arg(parent > 0).arg(kind, name).arg(value.ToInt());
        return 0;
    };
    auto form = MakeForm();
    IQXChildForm* child = form->ChildFormIntf();
    void* p = nullptr;
    ASSERT_EQ(child->QueryInterface(QUuid(IID_IQXDocActions), &p), 0);
    auto* doc = static_cast<IQXDocActions*>(p);
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10003));
    child->ShowVoucher();
    doc->BaseDoc();
    doc->TargetDoc();   // no follow-up document: nothing opens
    EXPECT_EQ(opened, (QStringList{QStringLiteral("FAVC 1 O DocEntry 55"), QStringLiteral("SPIC 1 O DocEntry 600")}));
    opened.clear();
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("UPDATE T0810420 SET TargetType = 8103, TargetEntry = 700 WHERE DocEntry = 10001"));
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10001));
    child->ShowVoucher();   // no voucher yet
    doc->BaseDoc();         // no source document
    doc->TargetDoc();
    EXPECT_EQ(opened, QStringList{QStringLiteral("SPIC 1 O DocEntry 700")});

    Warnings w;
    w.Answer({1});
    doc->ToText();
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(10002));
    w.Answer({1});
    child->Audit();
    const auto row = [this](int entry) {
        return Stored(QStringLiteral("SELECT DocStatus + '/' + StatusDesc + '/' + RatifierID FROM T0810400 "
                                     "WHERE DocEntry = %1").arg(entry)).ToString();
    };
    EXPECT_EQ(row(10001).section(u'/', 0, 0), QStringLiteral("AC"));
    EXPECT_EQ(row(10001), row(10002));
    // Each approval wrote the return's inventory record once.
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8104 AND DocEntry = 10001")).ToInt(), 1);
    EXPECT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0101058 WHERE ObjType = 8104 AND DocEntry = 10002")).ToInt(), 1);
    EXPECT_EQ(form->DataModule()->DocState(), 3);
}

// The form as a user sees it: a saved return with two lines.
TEST_P(DocForm, Render)
{
    auto form = MakeForm();
    TTestDocDM& dm = form->DM();
    dm.SetMinRowCount(8);
    form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
    TypeLine(dm, 7, "P7", "2.5");
    TypeLine(dm, 8, "P8", "4");
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Stored(QStringLiteral("SELECT COUNT(*) FROM T0810420")).ToInt(), 2);
    bool canShow = true;
    form->PrepareModule(canShow);
    dm.cdsItem.SetRecNo(2);
    formtest::ShowAndRender(*form, QStringLiteral("doc-entry-form.png"));
    EXPECT_EQ(form->GetMainDataSet(), &dm.cdsItem);
    EXPECT_EQ(dm.LineCount(), 2);
    // The focused line is bold; read-only columns on the button face.
    const platform::ui::GridView* view = form->ItemView();
    const auto cell = [view](int row, const char* field, int role) {
        const int column = view->ColumnByFieldName(QLatin1String(field))->Index();
        return view->Model()->data(view->Model()->index(row, column), role);
    };
    EXPECT_TRUE(cell(1, "Qty", Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(cell(0, "Qty", Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(cell(0, "ItDesc", Qt::BackgroundRole).value<QBrush>().color(), view->palette().color(QPalette::Button));
    EXPECT_EQ(cell(0, "Qty", Qt::BackgroundRole).value<QBrush>().color(), view->palette().color(QPalette::Base));
}

INSTANTIATE_TEST_SUITE_P(Backends, DocForm, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace

#include "DocEntryFormTest.moc"
