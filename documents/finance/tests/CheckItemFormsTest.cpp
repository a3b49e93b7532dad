// The check-item editors on the in-process server: the type definition
// editor (fixed columns, pool columns, insert and delete renumbering, type
// pinning, limits, the cash-flow type), the item form (layout from the
// definitions, counter ids, deletion checks, a failed save) and the
// category editor (placing, moving, code and full-name cascades, the
// refusals) with the item form's category commands.

#include "controls/widgets/QXCtrls.h"
#include "documents/finance/FinAccountingCheckItemClassMForm.h"
#include "documents/finance/FinAccountingCheckItemDefMForm.h"
#include "documents/finance/FinAccountingCheckItemMForm.h"
#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QRadioButton>

using financetest::Messages;
using financetest::OnServer;
using platform::ClientDataSet;
using platform::Variant;

namespace {

const QStringList ColumnFields{QStringLiteral("RowID"), QStringLiteral("FieldIndex"), QStringLiteral("FieldName"),
                               QStringLiteral("FieldDesc"), QStringLiteral("FieldType")};
const QStringList CategoryFields{QStringLiteral("DacvClassCode"), QStringLiteral("DacvLevelCode"),
                                 QStringLiteral("DacvLevels"), QStringLiteral("DacvFullName"), QStringLiteral("DacvIsNode")};

QStringList Lines(ClientDataSet& ds, const QStringList& fields)
{
    QStringList lines;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        QStringList parts;
        for (const QString& f : fields)
            parts << ds.FieldByName(f).AsString();
        lines << parts.join(u' ');
    }
    return lines;
}

class CheckItemForms : public OnServer {
protected:
    void SetUp() override
    {
        OnServer::SetUp();
        if (IsSkipped())
            return;
        // The fixture's categories only (a new set holds the system's 14 and 15).
        Exec(QStringLiteral("DELETE FROM T0102053"));
        // Type 12 "项目" with its fixed columns and two saved text columns.
        Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (12, '001', '项目', 0)"));
        const char* columns[] = {"(12, 'DacvCode', 1, 1, '项目编号', 'S', 20, 1, 90, 1, 1)",
                                 "(12, 'DacvName', 2, 2, '项目名称', 'S', 129, 2, 320, 1, 1)",
                                 "(12, 'DacvLevel', 3, 3, '项目分类', 'S', 50, 3, 260, 1, 1)",
                                 "(12, 'DacvSField1', 4, 4, '负责人', 'S', 60, 4, 100, 0, 1)",
                                 "(12, 'DacvSField2', 5, 5, '备注', 'S', 60, 5, 100, 0, 0)"};
        for (const char* c : columns)
            Exec(QStringLiteral("INSERT INTO T0102052 (ACheckID, FieldName, RowID, NumID, FieldDesc, FieldType, "
                                "Fieldlength, FieldIndex, FieldWidth, IsEnter, IsShow) VALUES ") +
                 QString::fromUtf8(c));
        // Categories of type 12: A 研发 with A1 软件 (with A1-5 测试) and A2 硬件, B 市场.
        AddCategory(1, 12, "A", "研发", "12.01.", "12.", 1, false, "研发");
        AddCategory(2, 12, "A1", "软件", "12.01.01.", "12.01.", 2, false, "研发 - 软件");
        AddCategory(3, 12, "A1-5", "测试", "12.01.01.01.", "12.01.01.", 3, true, "研发 - 软件 - 测试");
        AddCategory(4, 12, "A2", "硬件", "12.01.02.", "12.01.", 2, true, "研发 - 硬件");
        AddCategory(5, 12, "B", "市场", "12.02.", "12.", 1, true, "市场");
        Exec(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel) VALUES "
                            "(20, 12, 'P01', '一期', 3), (21, 12, 'P02', '二期', 4)"));
    }
    void AddCategory(int id, int type, const char* code, const char* name, const char* level, const char* parent,
                     int levels, bool leaf, const char* fullName)
    {
        env->server.Set(QStringLiteral("demo"))
            .Execute(QStringLiteral("INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvClassDesc, "
                                    "DacvFullName, DacvInFull, DacvLevels, DacvLevelCode, PDacvLevelCode, DacvIsNode) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {Variant(id), Variant(type), Variant(QString::fromUtf8(code)), Variant(QString::fromUtf8(name)),
                      Variant(QString::fromUtf8(code) + QStringLiteral(" - ") + QString::fromUtf8(name)),
                      Variant(QString::fromUtf8(fullName)), Variant(true), Variant(levels),
                      Variant(QString::fromUtf8(level)), Variant(QString::fromUtf8(parent)), Variant(leaf)});
    }
    QStringList StoredColumns(int type)
    {
        return Rows(QStringLiteral("QX_FINBaseACheckClassDef"),
                    QStringLiteral("WHERE ACheckID = ") + QString::number(type) + QStringLiteral(" ORDER BY RowID"),
                    ColumnFields);
    }
    QStringList StoredCategories(int type = 12)
    {
        return Rows(QStringLiteral("QX_FINBaseACheckLevels"),
                    QStringLiteral("WHERE ACheckID = ") + QString::number(type) + QStringLiteral(" ORDER BY DacvLevelCode"),
                    CategoryFields);
    }
    // The definition editor over an item form's lists, as the form opens it.
    std::unique_ptr<TFinAccountingCheckItemDefMForm> DefinitionEditor(TFinAccountingCheckItemMForm& owner, int type)
    {
        std::unique_ptr<TFinAccountingCheckItemDefMForm> editor(TQXCustomForm::Create<TFinAccountingCheckItemDefMForm>());
        editor->SetOwnerLists(owner.cdsClass, owner.cdsDefFields);
        if (type < 0)
            editor->PrepareNew();
        else
            editor->PrepareEdit(type);
        editor->show();
        return editor;
    }
    void SetField(ClientDataSet& ds, const char* field, const Variant& value)
    {
        ds.Edit();
        ds.FieldByName(QLatin1String(field)).SetValue(value);
        ds.Post();
    }

    Messages messages;
};

TEST_P(CheckItemForms, DefinitionEditorNumbersColumnsAndTakesPoolColumns)
{
    std::unique_ptr<TFinAccountingCheckItemMForm> owner(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    owner->LoadItems();

    // A new type: the code proposed after the two types, the fixed columns.
    auto editor = DefinitionEditor(*owner, -1);
    EXPECT_EQ(editor->cdsClass->FieldByName(QStringLiteral("ACheckCode")).AsString(), QStringLiteral("003"));
    EXPECT_EQ(Lines(*editor->cdsDefFields, ColumnFields),
              (QStringList{QStringLiteral("1 1 DacvCode 项目编号 S"), QStringLiteral("2 2 DacvName 项目名称 S"),
                           QStringLiteral("3 3 DacvLevel 项目分类 S")}));
    editor->cdsClass->Edit();
    editor->cdsClass->FieldByName(QStringLiteral("ACheckName")).SetAsString(QStringLiteral("合同"));
    editor->cdsClass->Post();
    ASSERT_TRUE(editor->Save()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(editor->TypeID(), 13);   // the greatest id + 1
    EXPECT_EQ(StoredColumns(13), (QStringList{QStringLiteral("1 1 DacvCode 项目编号 S"), QStringLiteral("2 2 DacvName 项目名称 S"),
                                              QStringLiteral("3 3 DacvLevel 项目分类 S")}));
    // The owner's lists take the new type.
    EXPECT_TRUE(owner->cdsClass->Locate(QStringLiteral("ACheckID"), Variant(13)));

    // Type 12 has DacvSField1 and 2: two new text columns at the end take 3
    // (the upper) and 4; a date column takes DacvDField1.
    editor = DefinitionEditor(*owner, 12);
    EXPECT_FALSE(editor->btnDelete->isEnabled());   // a saved column
    for (const char* desc : {"甲", "乙", "丙"}) {
        editor->AppendColumn();
        SetField(*editor->cdsDefFields, "FieldDesc", Variant(QString::fromUtf8(desc)));
    }
    EXPECT_TRUE(editor->btnDelete->isEnabled());
    SetField(*editor->cdsDefFields, "FieldType", Variant(QStringLiteral("D")));   // unsaved: free
    // Pinned: a saved text column stays text.
    editor->cdsDefFields->SetRecNo(4);
    SetField(*editor->cdsDefFields, "FieldType", Variant(QStringLiteral("D")));
    EXPECT_EQ(editor->cdsDefFields->FieldByName(QStringLiteral("FieldType")).AsString(), QStringLiteral("S"));
    ASSERT_TRUE(editor->Save()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(StoredColumns(12).mid(5), (QStringList{QStringLiteral("6 6 DacvSField3 甲 S"), QStringLiteral("7 7 DacvSField4 乙 S"),
                                                     QStringLiteral("8 8 DacvDField1 丙 D")}));
}

TEST_P(CheckItemForms, DefinitionEditorInsertsDeletesAndChecks)
{
    std::unique_ptr<TFinAccountingCheckItemMForm> owner(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    owner->LoadItems();
    auto editor = DefinitionEditor(*owner, -1);
    // Inserting before row 2: the new column takes row and number 2.
    editor->cdsDefFields->SetRecNo(2);
    editor->InsertColumn();
    EXPECT_EQ(editor->cdsDefFields->RecNo(), 2);
    EXPECT_EQ(Lines(*editor->cdsDefFields, {QStringLiteral("RowID"), QStringLiteral("FieldIndex"), QStringLiteral("FieldName")}),
              (QStringList{QStringLiteral("1 1 DacvCode"), QStringLiteral("2 2 "), QStringLiteral("3 3 DacvName"),
                           QStringLiteral("4 4 DacvLevel")}));
    // Deleting it (after the question) closes the rows up again.
    editor->cdsDefFields->SetRecNo(2);
    messages.Answer({mrOk});
    EXPECT_TRUE(editor->DeleteColumn());
    EXPECT_EQ(Lines(*editor->cdsDefFields, {QStringLiteral("RowID"), QStringLiteral("FieldIndex"), QStringLiteral("FieldName")}),
              (QStringList{QStringLiteral("1 1 DacvCode"), QStringLiteral("2 2 DacvName"), QStringLiteral("3 3 DacvLevel")}));
    // A saved column cannot be deleted.
    editor->cdsDefFields->SetRecNo(1);
    EXPECT_FALSE(editor->DeleteColumn());

    // The checks: the name, then the text-column limit (20 besides the fixed ones).
    messages.seen.clear();
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须输入核算项名称！")});
    SetField(*editor->cdsClass, "ACheckName", Variant(QStringLiteral("合同")));
    for (int i = 0; i < 21; ++i) {
        editor->AppendColumn();
        SetField(*editor->cdsDefFields, "FieldDesc", Variant(QStringLiteral("列") + QString::number(i)));
    }
    messages.seen.clear();
    EXPECT_FALSE(editor->Save());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 辅助核算项最多只能定义20个文本列！")});
    EXPECT_TRUE(StoredColumns(-1).isEmpty());

    // The cash-flow type's code and name are read only.
    auto cashFlow = DefinitionEditor(*owner, 0);
    EXPECT_TRUE(cashFlow->edACheckCode->ReadOnly());
    EXPECT_TRUE(cashFlow->edACheckName->ReadOnly());
    EXPECT_FALSE(editor->edACheckCode->ReadOnly());
}

TEST_P(CheckItemForms, ItemFormLaysOutTheTypeAndSavesWithCounterIds)
{
    std::unique_ptr<TFinAccountingCheckItemMForm> form(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    form->SetTypeID(12);
    form->show();
    EXPECT_EQ(form->cdsCheckItem->RecordCount(), 2);
    EXPECT_EQ(form->NextTemporaryID(), 3);
    // Shown columns in display order; the category column takes DacvLevel's caption.
    QStringList shown;
    for (platform::ui::GridColumn* column : form->tvData->ColumnsInDisplayOrder())
        if (column->Visible())
            shown << column->FieldName() + u':' + column->Caption();
    EXPECT_EQ(shown.mid(0, 4), (QStringList{QStringLiteral("DacvCode:项目编号"), QStringLiteral("DacvName:项目名称"),
                                            QStringLiteral("DacvClassDesc:项目分类"), QStringLiteral("DacvSField1:负责人")}));
    EXPECT_FALSE(form->tvData->ColumnByFieldName(QStringLiteral("DacvSField2"))->Visible());
    EXPECT_EQ(form->tvData->ColumnByFieldName(QStringLiteral("DacvCode"))->Width(), 90);
    // A width the user gives a column goes into that type's definition when
    // another type is shown, and is saved with the items.
    form->tvData->ColumnByFieldName(QStringLiteral("DacvName"))->SetWidth(250);
    form->SetTypeID(0);
    EXPECT_EQ(form->tvData->ColumnByFieldName(QStringLiteral("DacvName"))->Width(), 320);
    form->SetTypeID(12);
    EXPECT_EQ(form->cdsCheckLevels->RecordCount(), 5);

    // Two new items, one of them after switching to the cash-flow type.
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("P03")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("三期")));
    EXPECT_EQ(form->cdsCheckItem->FieldByName(QStringLiteral("DacvID")).AsInteger(), 3);
    // A leaf category goes into the item; one with children is refused.
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(2)));
    EXPECT_FALSE(form->ChooseCategory());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 必须选择最底层的分类项！")});
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(5)));
    EXPECT_TRUE(form->ChooseCategory());
    form->SetTypeID(0);
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("X01")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("收款")));
    ASSERT_TRUE(form->SaveItems()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(form->result(), mrOk);
    EXPECT_EQ(Rows(QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("WHERE 1=1 ORDER BY DacvID"),
                   {QStringLiteral("DacvID"), QStringLiteral("ACheckID"), QStringLiteral("DacvCode"), QStringLiteral("DacvLevel")}),
              (QStringList{QStringLiteral("20 12 P01 3"), QStringLiteral("21 12 P02 4"), QStringLiteral("22 0 X01 "),
                           QStringLiteral("23 12 P03 5")}));
    EXPECT_EQ(Rows(QStringLiteral("QX_FINBaseACheckClassDef"), QStringLiteral("WHERE FieldName = 'DacvName' ORDER BY ACheckID"),
                   {QStringLiteral("ACheckID"), QStringLiteral("FieldWidth")}),
              (QStringList{QStringLiteral("0 320"), QStringLiteral("12 250")}));
}

TEST_P(CheckItemForms, ItemDeletionChecksUseAndAFailedSaveKeepsTheRows)
{
    Exec(QStringLiteral("INSERT INTO T0210100 (DocEntry) VALUES (1)"));
    Exec(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, DefRef5) VALUES (1, 1, 20)"));
    Exec(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES (30, 0, 'C01', '销售收款')"));
    Exec(QStringLiteral("INSERT INTO T0210111 (DocEntry, DocIt, AcctID, CurrCode, RowID, DacvID, ExcursusDacvID) VALUES "
                        "(1, 1, 1, 'RMB', 1, 0, 30)"));
    std::unique_ptr<TFinAccountingCheckItemMForm> form(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    form->SetTypeID(12);
    form->show();
    const QString refused = QStringLiteral("error 删除失败：此核算项记录已经被使用，不可以删除！");
    // Named by a voucher line's fifth slot.
    ASSERT_TRUE(form->cdsCheckItem->Locate(QStringLiteral("DacvID"), Variant(20)));
    messages.Answer({mrOk});
    EXPECT_FALSE(form->DeleteItem());
    EXPECT_EQ(messages.seen, (QStringList{QStringLiteral("question 是否删除选择项记录？"), refused}));
    // A cash-flow item named by a split row as supplementary item.
    form->SetTypeID(0);
    ASSERT_TRUE(form->cdsCheckItem->Locate(QStringLiteral("DacvID"), Variant(30)));
    messages.seen.clear();
    messages.Answer({mrOk});
    EXPECT_FALSE(form->DeleteItem());
    EXPECT_EQ(messages.seen, (QStringList{QStringLiteral("question 是否删除选择项记录？"), refused}));
    // An item added and deleted again needs no check.
    form->AppendItem();
    messages.seen.clear();
    messages.Answer({mrOk});
    EXPECT_TRUE(form->DeleteItem());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("question 是否删除选择项记录？")});

    // A save that the server refuses keeps the form open with the rows.
    form->SetTypeID(12);
    ASSERT_TRUE(form->cdsCheckItem->Locate(QStringLiteral("DacvID"), Variant(21)));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("二期改")));
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("P09")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("九期")));
    Exec(QStringLiteral("DELETE FROM T0102055 WHERE DacvID = 21"));
    messages.seen.clear();
    EXPECT_FALSE(form->SaveItems());
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].startsWith(QStringLiteral("warning ")));
    EXPECT_NE(form->result(), mrOk);
    EXPECT_GT(form->cdsCheckItem->ChangeCount(), 0);
    EXPECT_TRUE(form->cdsCheckItem->Locate(QStringLiteral("DacvName"), Variant(QStringLiteral("二期改"))));
    EXPECT_EQ(Rows(QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("WHERE ACheckID = 12"), {QStringLiteral("DacvID")}),
              QStringList{QStringLiteral("20")});
}

TEST_P(CheckItemForms, CategoryEditorPlacesMovesAndCascades)
{
    std::unique_ptr<TFinAccountingCheckItemClassMForm> editor(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>());
    const auto open = [&](int id, const char* parent = "") {
        editor->hide();
        editor->TypeID = 12;
        editor->CategoryID = id;
        editor->ParentCode = QString::fromUtf8(parent);
        editor->Saved = false;
        editor->show();
    };
    const auto type = [&](const char* code, const char* name) {
        editor->edDacvClassCode->SetEditValue(Variant(QString::fromUtf8(code)));
        editor->edDacvClassName->SetEditValue(Variant(QString::fromUtf8(name)));
    };

    // A new category after the first of the top level: 12.02., B moves down.
    open(0, "12.");
    EXPECT_EQ(editor->cdsData->FieldByName(QStringLiteral("DacvLevels")).AsInteger(), 1);
    EXPECT_EQ(Lines(*editor->cdsPItem, {QStringLiteral("DacvClassFullDesc")}), QStringList{QStringLiteral("没有")});
    type("C", "行政");
    editor->edPosition->SetEditValue(Variant(QStringLiteral("12.01.")));
    ASSERT_TRUE(editor->SaveCategory()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(editor->LastSavedID, 6);
    EXPECT_EQ(StoredCategories(), (QStringList{QStringLiteral("A 12.01. 1 研发 0"), QStringLiteral("A1 12.01.01. 2 研发 - 软件 0"),
                                               QStringLiteral("A1-5 12.01.01.01. 3 研发 - 软件 - 测试 1"),
                                               QStringLiteral("A2 12.01.02. 2 研发 - 硬件 1"), QStringLiteral("C 12.02. 1 行政 1"),
                                               QStringLiteral("B 12.03. 1 市场 1")}));

    // A1 moves under B (unused leaf) with its subtree; its code becomes B1,
    // so A1-5 becomes B1-5; A2 closes the gap; B becomes a node.
    open(2);
    EXPECT_EQ(Lines(*editor->cdsPItem, {QStringLiteral("DacvClassCode")}),
              (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")}));
    type("B1", "软件");
    editor->cdsData->Edit();
    editor->cdsData->FieldByName(QStringLiteral("PDacvLevelCode")).SetAsString(QStringLiteral("12.03."));
    editor->cdsData->Post();
    EXPECT_EQ(Lines(*editor->cdsPosition, {QStringLiteral("DacvLevelCode")}), QStringList{QStringLiteral("0.")});
    ASSERT_TRUE(editor->SaveCategory()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(StoredCategories(), (QStringList{QStringLiteral("A 12.01. 1 研发 0"), QStringLiteral("A2 12.01.01. 2 研发 - 硬件 1"),
                                               QStringLiteral("C 12.02. 1 行政 1"), QStringLiteral("B 12.03. 1 市场 0"),
                                               QStringLiteral("B1 12.03.01. 2 市场 - 软件 0"),
                                               QStringLiteral("B1-5 12.03.01.01. 3 市场 - 软件 - 测试 1")}));

    // InFull off on B takes its name out of its descendants' full names.
    open(5);
    editor->cdsData->Edit();
    editor->cdsData->FieldByName(QStringLiteral("DacvInFull")).SetAsBoolean(false);
    editor->cdsData->Post();
    ASSERT_TRUE(editor->SaveCategory());
    EXPECT_EQ(StoredCategories().mid(4), (QStringList{QStringLiteral("B1 12.03.01. 2 软件 0"),
                                                      QStringLiteral("B1-5 12.03.01.01. 3 软件 - 测试 1")}));
    // The row kind chosen is stored.
    EXPECT_EQ(Rows(QStringLiteral("QX_FINBaseACheckLevels"), QStringLiteral("WHERE DacvLevel = 5"),
                   {QStringLiteral("DacvCalTag"), QStringLiteral("DacvTitleTag")}),
              QStringList{QStringLiteral("1 0")});
}

TEST_P(CheckItemForms, CategoryEditorRefusals)
{
    AddCategory(14, 0, "S14", "经营活动", "0.01.", "0.", 1, true, "经营活动");
    Exec(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel) VALUES (22, 12, 'P03', '三期', 5)"));
    std::unique_ptr<TFinAccountingCheckItemClassMForm> editor(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>());
    struct Case {
        const char* what;
        int type;
        const char* parent;
        const char* code;
        const char* message;
    } const cases[] = {
        {"a code of another type", 12, "12.", "S14", "warning 输入分类代码已经存在！"},
        {"under system category 14", 0, "0.01.", "S99", "warning 系统不允许为“S14 - 经营活动”添加子项。"},
        {"under a leaf with items", 12, "12.02.", "B9", "warning 选择父项已经被使用，不可以添加子项！"},
        {"no code", 12, "12.", "", "warning 必须输入分类代码。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor->hide();
        editor->TypeID = c.type;
        editor->CategoryID = 0;
        editor->ParentCode = QString::fromUtf8(c.parent);
        editor->show();
        editor->edDacvClassCode->SetEditValue(Variant(QString::fromUtf8(c.code)));
        editor->edDacvClassName->SetEditValue(Variant(QStringLiteral("新")));
        messages.seen.clear();
        EXPECT_FALSE(editor->SaveCategory());
        EXPECT_EQ(messages.seen, QStringList{QString::fromUtf8(c.message)});
        EXPECT_FALSE(editor->Saved);
    }
    // A save the server refuses (the category went meanwhile) keeps the
    // dialog open and puts the list back.
    editor->hide();
    editor->TypeID = 12;
    editor->CategoryID = 4;
    editor->show();
    editor->edPosition->SetEditValue(Variant(QStringLiteral("0.")));   // A2 first: A1 would move down
    Exec(QStringLiteral("DELETE FROM T0102053 WHERE DacvLevel = 4"));
    messages.seen.clear();
    EXPECT_FALSE(editor->SaveCategory());
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].startsWith(QStringLiteral("warning ")));
    EXPECT_EQ(editor->MData->ChangeCount(), 0);
    EXPECT_FALSE(editor->Saved);
    EXPECT_EQ(StoredCategories().mid(1, 2), (QStringList{QStringLiteral("A1 12.01.01. 2 研发 - 软件 0"),
                                                         QStringLiteral("A1-5 12.01.01.01. 3 研发 - 软件 - 测试 1")}));
    // The system categories keep their level and parent.
    editor->hide();
    editor->TypeID = 0;
    editor->CategoryID = 14;
    editor->show();
    EXPECT_TRUE(editor->edDacvLevels->ReadOnly());
    EXPECT_TRUE(editor->edPDacvLevels->ReadOnly());
    EXPECT_EQ(StoredCategories().size(), 4);
}

TEST_P(CheckItemForms, ItemFormDeletesOnlyUnusedCategories)
{
    AddCategory(14, 0, "S14", "经营活动", "0.01.", "0.", 1, true, "经营活动");
    std::unique_ptr<TFinAccountingCheckItemMForm> form(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    form->SetTypeID(12);
    form->show();
    // A has items in its subtree.
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(1)));
    messages.Answer({mrOk});
    EXPECT_FALSE(form->DeleteCategory());
    EXPECT_EQ(messages.seen, (QStringList{QStringLiteral("question “A - 研发”存在子项，是否删除全部子项？"),
                                          QStringLiteral("warning 分类“研发”已经被使用，不能删除。")}));
    // A2's item goes elsewhere; deleting A2 makes no gap and leaves A a node
    // (A1 remains); the loaded items of A2 lose their category.
    Exec(QStringLiteral("UPDATE T0102055 SET DacvLevel = 5 WHERE DacvID = 21"));
    Exec(QStringLiteral("DELETE FROM T0102055 WHERE DacvID = 20"));
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(2)));
    messages.seen.clear();
    messages.Answer({mrOk});
    EXPECT_TRUE(form->DeleteCategory()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(StoredCategories(), (QStringList{QStringLiteral("A 12.01. 1 研发 0"), QStringLiteral("A2 12.01.01. 2 研发 - 硬件 1"),
                                               QStringLiteral("B 12.02. 1 市场 1")}));
    // The last child gone, A is a leaf again.
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(4)));
    messages.Answer({mrOk});
    EXPECT_TRUE(form->DeleteCategory());
    EXPECT_EQ(StoredCategories(), (QStringList{QStringLiteral("A 12.01. 1 研发 1"), QStringLiteral("B 12.02. 1 市场 1")}));
    // The system categories cannot be deleted.
    form->SetTypeID(0);
    ASSERT_TRUE(form->cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(14)));
    EXPECT_FALSE(form->btnDeleteCheckClass->isEnabled());
    EXPECT_FALSE(form->DeleteCategory());
}

TEST_P(CheckItemForms, NewTypeFromTheItemFormAndThePicker)
{
    // Type -1: the definition editor first; cancelled, the list stays empty.
    std::unique_ptr<TFinAccountingCheckItemMForm> form(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    form->SetTypeID(-1);
    financetest::OnModal<TFinAccountingCheckItemDefMForm>([](TFinAccountingCheckItemDefMForm& editor) { editor.reject(); });
    form->show();
    EXPECT_NE(form->DefinitionEditor(), nullptr);
    EXPECT_EQ(form->cdsCheckItem->RecordCount(), 0);
    EXPECT_FALSE(form->btnAppend->isEnabled());
    // Saved, the new type is shown and can take items.
    financetest::OnModal<TFinAccountingCheckItemDefMForm>([](TFinAccountingCheckItemDefMForm& editor) {
        editor.cdsClass->Edit();
        editor.cdsClass->FieldByName(QStringLiteral("ACheckName")).SetAsString(QStringLiteral("合同"));
        editor.cdsClass->Post();
        editor.Save();
    });
    EXPECT_TRUE(form->EditCheckClass(true));
    EXPECT_EQ(form->TypeID(), 13);
    EXPECT_TRUE(form->btnAppend->isEnabled());
    EXPECT_EQ(StoredColumns(13).size(), 3);
}

// An item is in use when a voucher line names it in any of its eight
// slots, a check-item opening or a payable document line does.
TEST_P(CheckItemForms, ItemUsesAndEntriesRefused)
{
    Exec(QStringLiteral("INSERT INTO T0210100 (DocEntry) VALUES (1)"));
    struct Use {
        const char* what;
        const char* use;
        const char* undo;
    } const uses[] = {
        {"a voucher line's seventh slot", "INSERT INTO T0210120 (DocEntry, DocIt, DefRef7) VALUES (1, 1, 21)",
         "DELETE FROM T0210120"},
        {"a check-item opening", "INSERT INTO T0211018 (PeriodID, AcctID, CurrCode, DefRef3) VALUES (1, 1, 'RMB', 21)",
         "DELETE FROM T0211018"},
        {"a payment line", "INSERT INTO T0220220 (DocEntry, DocIt, DefRef8) VALUES (1, 1, 21)", "DELETE FROM T0220220"},
        {"a refund line", "INSERT INTO T0220320 (DocEntry, DocIt, DefRef1) VALUES (1, 1, 21)", "DELETE FROM T0220320"},
    };
    std::unique_ptr<TFinAccountingCheckItemMForm> form(TQXCustomForm::Create<TFinAccountingCheckItemMForm>());
    form->SetTypeID(12);
    form->show();
    for (const Use& u : uses) {
        SCOPED_TRACE(u.what);
        Exec(QString::fromUtf8(u.use));
        ASSERT_TRUE(form->cdsCheckItem->Locate(QStringLiteral("DacvID"), Variant(21)));
        messages.seen.clear();
        messages.Answer({mrOk});
        EXPECT_FALSE(form->DeleteItem());
        EXPECT_EQ(messages.seen.value(1), QStringLiteral("error 删除失败：此核算项记录已经被使用，不可以删除！"));
        Exec(QString::fromUtf8(u.undo));
    }

    // A new or changed item needs a code and a name, and a code its type
    // does not have yet; the refusal names the row and nothing is sent.
    struct Entry {
        const char* what;
        const char* code;
        const char* name;
        const char* message;
    } const entries[] = {
        {"no code", " ", "四期", "warning 核算项记录“ - 四期”必须输入代码。"},
        {"no name", "P04", "", "warning 核算项记录“P04 - ”必须输入名称。"},
        {"a saved item's code", "P02", "四期", "warning 核算项记录“P02 - 四期”的代码已经被“P02 - 二期”使用，不可以重复。"},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.what);
        form->AppendItem();
        SetField(*form->cdsCheckItem, "DacvCode", Variant(QString::fromUtf8(e.code)));
        SetField(*form->cdsCheckItem, "DacvName", Variant(QString::fromUtf8(e.name)));
        messages.seen.clear();
        EXPECT_FALSE(form->SaveItems());
        EXPECT_EQ(messages.seen, QStringList{QString::fromUtf8(e.message)});
        messages.Answer({mrOk});
        EXPECT_TRUE(form->DeleteItem());
    }
    // Two new items of one code; the same code in another type is allowed.
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("P05")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("五期")));
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("P05")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("又五期")));
    messages.seen.clear();
    EXPECT_FALSE(form->SaveItems());
    ASSERT_EQ(messages.seen.size(), 1);
    EXPECT_TRUE(messages.seen[0].contains(QStringLiteral("不可以重复"))) << messages.seen[0].toStdString();
    messages.Answer({mrOk});
    EXPECT_TRUE(form->DeleteItem());
    form->SetTypeID(0);
    form->AppendItem();
    SetField(*form->cdsCheckItem, "DacvCode", Variant(QStringLiteral("P05")));
    SetField(*form->cdsCheckItem, "DacvName", Variant(QStringLiteral("现金五")));
    EXPECT_TRUE(form->SaveItems()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Rows(QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("WHERE DacvCode = 'P05' ORDER BY ACheckID"),
                   {QStringLiteral("ACheckID")}),
              (QStringList{QStringLiteral("0"), QStringLiteral("12")}));
}

// The first category of a type is "<type>." + "01."; the 100th child of a
// parent widens every child and its subtree to three digits.
TEST_P(CheckItemForms, CategoryCodesOfAFirstAndAHundredthChild)
{
    std::unique_ptr<TFinAccountingCheckItemClassMForm> editor(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>());
    const auto add = [&](int type, const QString& code) {
        editor->hide();
        editor->TypeID = type;
        editor->CategoryID = 0;
        editor->ParentCode.clear();
        editor->Saved = false;
        editor->show();
        editor->edDacvClassCode->SetEditValue(Variant(code));
        editor->edDacvClassName->SetEditValue(Variant(QStringLiteral("类") + code));
        return editor->SaveCategory();
    };
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (5, '005', '地区', 0)"));
    ASSERT_TRUE(add(5, QStringLiteral("R1"))) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(StoredCategories(5), QStringList{QStringLiteral("R1 5.01. 1 类R1 1")});
    // Type 12 has A and B at the top; 97 more make 99, the next one 100.
    for (int k = 3; k <= 99; ++k)
        AddCategory(100 + k, 12, QStringLiteral("T%1").arg(k).toUtf8().constData(), "顶",
                    QStringLiteral("12.%1.").arg(k, 2, 10, QLatin1Char('0')).toUtf8().constData(), "12.", 1, true, "顶");
    ASSERT_TRUE(add(12, QStringLiteral("T100"))) << messages.seen.join(u'\n').toStdString();
    const QStringList stored = StoredCategories();
    ASSERT_EQ(stored.size(), 103);
    EXPECT_EQ(stored[0], QStringLiteral("A 12.001. 1 研发 0"));
    EXPECT_EQ(stored[2], QStringLiteral("A1-5 12.001.01.01. 3 研发 - 软件 - 测试 1"));
    EXPECT_EQ(stored.last(), QStringLiteral("T100 12.100. 1 类T100 1"));
}

// Category codes are unique over all types, in the cascade of a code
// change too: A1 -> B1 would rewrite A1-5 to B1-5, which type 13 has.
TEST_P(CheckItemForms, ACascadeOntoAnotherTypesCodeIsRefused)
{
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (13, '002', '合同', 0)"));
    AddCategory(30, 13, "B1-5", "甲类", "13.01.", "13.", 1, true, "甲类");
    std::unique_ptr<TFinAccountingCheckItemClassMForm> editor(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>());
    editor->TypeID = 12;
    editor->CategoryID = 2;
    editor->show();
    editor->edDacvClassCode->SetEditValue(Variant(QStringLiteral("B1")));
    messages.seen.clear();
    EXPECT_FALSE(editor->SaveCategory());
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning 下级分类代码“B1-5”已经存在！")});
    EXPECT_EQ(StoredCategories()[1], QStringLiteral("A1 12.01.01. 2 研发 - 软件 0"));
    EXPECT_EQ(StoredCategories()[2], QStringLiteral("A1-5 12.01.01.01. 3 研发 - 软件 - 测试 1"));
    // Without the clash the cascade goes through.
    Exec(QStringLiteral("UPDATE T0102053 SET DacvClassCode = 'C1-5' WHERE DacvLevel = 30"));
    editor->hide();
    editor->show();
    editor->edDacvClassCode->SetEditValue(Variant(QStringLiteral("B1")));
    EXPECT_TRUE(editor->SaveCategory()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(StoredCategories()[2], QStringLiteral("B1-5 12.01.01.01. 3 研发 - 软件 - 测试 1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, CheckItemForms, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);

} // namespace
