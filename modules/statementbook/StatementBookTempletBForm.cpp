/*
 * Runs the statement template form over two sets: cdsTemp holds the template headers and cdsData
 * the items of the chosen template. Choosing a type refills the template box from cdsTemp,
 * choosing a template reopens cdsData, and each item cursor move refreshes the detail panel and, a
 * little later, the button states. Button states also act as preconditions: several commands
 * return at once when their button is disabled. Writing commands hand the work to the
 * statementbook functions or an editor dialog, then reload and put the cursor back. The combo
 * boxes hold the IDs, so they, not the cdsTemp cursor, say what is chosen.
 */
#include "modules/statementbook/StatementBookTempletBForm.h"

#include "modules/statementbook/StatementBookTempletAForm.h"
#include "modules/statementbook/StatementBookTempletMForm.h"
#include "modules/statementbook/TemplateStore.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Indexed by type number minus one, so the order must match the TempType values: type 2 shows
// entry 1, "利润表". The constructor's loop runs from 1 to 4 and relies on exactly four entries.
const char* const TypeCaptions[] = {"资产负债表", "利润表", "利润分配表", "其他报表"};

} // namespace

// Builds the controls and wires the handlers but opens no data; PrepareModule does that. m_loading
// is still true here, so the scroll handler set below stays quiet until the first load is over.
TStatementBookTempletBForm::TStatementBookTempletBForm(QWidget* parent) : TQXCustomChildForm(parent)
{
    setObjectName(QStringLiteral("StatementBookTempletBForm"));
    setWindowTitle(QStringLiteral("财务报表模板"));
    SetObjType(statementbook::TemplateObjType);

    // cdsTemp is opened without a filter and holds the templates of every type, which
    // FillTemplates sorts out on the client. cdsData is narrowed on the server by the command text
    // that LoadItems sets.
    cdsTemp = CreateClientDataSet(QStringLiteral("cdsTemp"));
    cdsTemp->SetProviderName(QStringLiteral("QX_StatementBookTemplet"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_StatementBookTempletItem"));
    for (ClientDataSet* ds : {cdsTemp, cdsData})
        ds->SetRemoteServer(QXDllExport::AppServer);

    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    edTempType = new QComboBox(this);
    // Each entry carries its type number as item data, and the blank entry carries 0. All lookups
    // go through that data, never through the caption or the position.
    edTempType->addItem(QString(), 0);
    for (int t = 1; t <= 4; ++t)
        edTempType->addItem(QString::fromUtf8(TypeCaptions[t - 1]), t);
    edTempType->setObjectName(QStringLiteral("edTempType"));
    edTempDesc = new QComboBox(this);
    edTempDesc->setObjectName(QStringLiteral("edTempDesc"));
    edTempDesc->setMinimumWidth(240);
    btnAppendTemp = new QPushButton(QStringLiteral("创建新报表"), this);
    btnEditTemp = new QPushButton(QStringLiteral("修改报表名称"), this);
    btnDeleteTemp = new QPushButton(QStringLiteral("删除报表"), this);
    top->addWidget(new QLabel(QStringLiteral("报表类别"), this));
    top->addWidget(edTempType);
    top->addWidget(new QLabel(QStringLiteral("报表名称"), this));
    top->addWidget(edTempDesc, 1);
    top->addWidget(btnAppendTemp);
    top->addWidget(btnEditTemp);
    top->addWidget(btnDeleteTemp);
    outer->addLayout(top);

    auto* bar = new QHBoxLayout;
    btnFirst = new QPushButton(QStringLiteral("首项"), this);
    btnPrior = new QPushButton(QStringLiteral("上一项"), this);
    btnNext = new QPushButton(QStringLiteral("下一项"), this);
    btnLast = new QPushButton(QStringLiteral("末项"), this);
    btnCopy = new QPushButton(QStringLiteral("复制"), this);
    btnImport = new QPushButton(QStringLiteral("导入"), this);
    btnExport = new QPushButton(QStringLiteral("导出"), this);
    btnRefreshValueDesc = new QPushButton(QStringLiteral("刷新公式"), this);
    btnDeleteItem = new QPushButton(QStringLiteral("删除项目"), this);
    btnNewItem = new QPushButton(QStringLiteral("添加同级项目"), this);
    btnNewChild = new QPushButton(QStringLiteral("添加下级项目"), this);
    btnEditItem = new QPushButton(QStringLiteral("修改项目"), this);
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast, btnCopy, btnImport, btnExport, btnRefreshValueDesc,
                           btnDeleteItem, btnNewItem, btnNewChild, btnEditItem})
        bar->addWidget(b);
    bar->addStretch(1);
    outer->addLayout(bar);

    auto* body = new QHBoxLayout;
    auto* listBox = new QGridLayout;
    // The list is for display only. Changes to an item go through the item editor, so neither the
    // grid nor its columns accept input.
    tvData = new platform::ui::GridView(this);
    tvData->SetDataSet(cdsData);
    tvData->SetKeyFieldNames(QStringLiteral("ItemID"));
    tvData->SetEditing(false);
    tvData->SetColumnMoving(false);
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"CoteNum", "栏", 40}, {"ItemDesc", "项目", 260}, {"LineNum", "行号", 50}, {"ItemValueDesc", "取值公式", 360}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = tvData->CreateColumn(QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetReadOnly(true);
    }
    lbEmpty = new QLabel(QStringLiteral("未设置报表项目"), this);
    lbEmpty->setAlignment(Qt::AlignCenter);
    // The grid and the "未设置报表项目" label share one cell. ShowDetail makes exactly one of them
    // visible, so the layout does not shift between an empty and a filled template.
    listBox->addWidget(tvData, 0, 0);
    listBox->addWidget(lbEmpty, 0, 0);
    body->addLayout(listBox, 3);

    auto* detail = new QFormLayout;
    // Takes the member pointer by reference, so one call both creates the edit, stores it in the
    // member and hands it to addRow.
    const auto readOnly = [this](QLineEdit*& edit) {
        edit = new QLineEdit(this);
        edit->setReadOnly(true);
        return edit;
    };
    detail->addRow(QStringLiteral("名称"), readOnly(edItemName));
    detail->addRow(QStringLiteral("外文名称"), readOnly(edItemNameFC));
    detail->addRow(QStringLiteral("栏号"), readOnly(edCoteNum));
    detail->addRow(QStringLiteral("行号"), readOnly(edLineNum));
    detail->addRow(QStringLiteral("缩进字符"), readOnly(edIndent));
    detail->addRow(QStringLiteral("级次"), readOnly(edLevels));
    edValueDesc = new QPlainTextEdit(this);
    edValueDesc->setReadOnly(true);
    detail->addRow(QStringLiteral("取值公式"), edValueDesc);
    ckTextTitle = new QCheckBox(QStringLiteral("文本标题"), this);
    ckSubtotal = new QCheckBox(QStringLiteral("小计"), this);
    ckConst = new QCheckBox(QStringLiteral("常量"), this);
    ckDummyTitle = new QCheckBox(QStringLiteral("科目汇总"), this);
    auto* kinds = new QHBoxLayout;
    for (QCheckBox* c : {ckTextTitle, ckSubtotal, ckConst, ckDummyTitle}) {
        c->setEnabled(false);
        kinds->addWidget(c);
    }
    detail->addRow(kinds);
    body->addLayout(detail, 2);
    outer->addLayout(body, 1);

    // Subtotals in olive; parents in navy lightened by 20 % a level below
    // the first, at most 80 %; leaves as they are.
    m_subtotal = new platform::ui::GridStyle(this);
    m_subtotal->SetTextColor(QColor(0x80, 0x80, 0x00));
    // Builds the five parent styles once, index 0 for level 1. Level 1 gives (0, 0, 128), level 2
    // with light 0.2 gives (51, 51, 153), and level 5 with light 0.8 gives (204, 204, 229).
    for (int level = 0; level < 5; ++level) {
        auto* style = new platform::ui::GridStyle(this);
        const double light = 0.2 * level;
        style->SetTextColor(QColor(int(0xFF * light), int(0xFF * light), int(0x80 + (0xFF - 0x80) * light)));
        m_levels.append(style);
    }
    // Returning nullptr leaves a cell in its normal look. The focused row gets no style of its
    // own, and neither does any row when one of the three fields is absent from the set. The
    // subtotal test comes first, so a subtotal that also has children is olive, not navy.
    tvData->OnGetContentStyle = [this](int row, const platform::ui::GridColumn*) -> platform::ui::GridStyle* {
        if (!cdsData->Active() || row == tvData->FocusedRow())
            return nullptr;
        const platform::Field* subtotal = cdsData->FindField(QStringLiteral("Subtotal"));
        const platform::Field* leaf = cdsData->FindField(QStringLiteral("IsNode"));
        const platform::Field* levels = cdsData->FindField(QStringLiteral("ItemLevels"));
        if (!subtotal || !leaf || !levels)
            return nullptr;
        if (cdsData->ValueAt(row, subtotal->Index()).ToBool())
            return m_subtotal;
        // IsNode is true on a leaf, so this branch is for parents. ItemLevels counts from 1 and
        // the styles from 0; the clamp keeps a level of 0 on the first style and level 6 or deeper
        // on the fifth.
        if (!cdsData->ValueAt(row, leaf->Index()).ToBool())
            return m_levels[std::clamp(cdsData->ValueAt(row, levels->Index()).ToInt() - 1, 0, 4)];
        return nullptr;
    };

    // activated fires only when the user picks an entry, not on setCurrentIndex. ChooseType,
    // ChooseTemplate and ReloadTemplates can therefore set the boxes without calling themselves
    // again.
    connect(edTempType, &QComboBox::activated, this, [this] { ChooseType(edTempType->currentData().toInt()); });
    connect(edTempDesc, &QComboBox::activated, this, [this] { ChooseTemplate(edTempDesc->currentData().toInt()); });
    connect(btnDeleteTemp, &QPushButton::clicked, this, [this] { DeleteTemplate(); });
    connect(btnAppendTemp, &QPushButton::clicked, this, [this] { EditTemplate(TemplateEdit::Create); });
    connect(btnEditTemp, &QPushButton::clicked, this, [this] { EditTemplate(TemplateEdit::Rename); });
    connect(btnCopy, &QPushButton::clicked, this, [this] { EditTemplate(TemplateEdit::Copy); });
    connect(btnFirst, &QPushButton::clicked, this, [this] { cdsData->First(); });
    connect(btnPrior, &QPushButton::clicked, this, [this] { cdsData->Prior(); });
    connect(btnNext, &QPushButton::clicked, this, [this] { cdsData->Next(); });
    connect(btnLast, &QPushButton::clicked, this, [this] { cdsData->Last(); });
    connect(btnImport, &QPushButton::clicked, this, [this] { ImportTemplate(); });
    connect(btnExport, &QPushButton::clicked, this, [this] { ExportTemplate(); });
    connect(btnRefreshValueDesc, &QPushButton::clicked, this, [this] { RefreshFormulas(); });
    connect(btnDeleteItem, &QPushButton::clicked, this, [this] { DeleteItem(); });
    connect(btnNewItem, &QPushButton::clicked, this, [this] { EditItem(ItemEdit::Sibling); });
    connect(btnNewChild, &QPushButton::clicked, this, [this] { EditItem(ItemEdit::Child); });
    connect(btnEditItem, &QPushButton::clicked, this, [this] { EditItem(ItemEdit::Edit); });
    connect(tvData, &QAbstractItemView::doubleClicked, this, [this] {
        if (btnEditItem->isEnabled())
            EditItem(ItemEdit::Edit);
    });
    // The commands follow the cursor 200 ms after its first move: a
    // burst of moves recomputes them once (the detail follows at once).
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { UpdateStates(); });
    // Moves made while LoadItems reopens the set are ignored, since it refreshes the detail and
    // the states itself at the end. The isActive test matters because start() on a running QTimer
    // restarts it, which would put the update off for as long as the moves go on.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_loading) {
            ShowDetail();
            if (!Timer->isActive())
                Timer->start();
        }
    };

    AskSaveName = [this](const QString& proposed) {
        return QFileDialog::getSaveFileName(this, QStringLiteral("保存报表模板"), proposed,
                                            QStringLiteral("报表模板(*.trp)"));
    };
    RunHeaderEditor = [](TStatementBookTempletAForm& editor) { return editor.exec() == QDialog::Accepted; };
    // The dialog result is dropped on purpose: EditItem learns the outcome from editor.Saved, so
    // an item saved before the dialog was closed still counts.
    RunItemEditor = [](TStatementBookTempletMForm& editor) { editor.exec(); };
    AskOpenName = [this] {
        return QFileDialog::getOpenFileName(this, QStringLiteral("选择报表模板"), QString(),
                                            QStringLiteral("报表模板(*.trp)"));
    };
}

TStatementBookTempletBForm::~TStatementBookTempletBForm() = default;

// The order matters: cdsTemp must be open before ChooseType can list templates, and m_loading is
// cleared only after that first load. The delete and rename buttons get their lasting visibility
// from ChooseTemplate, which hides them until a template is chosen.
void TStatementBookTempletBForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetTitle(QStringLiteral("财务报表模板"));
    SetSubTitle(QStringLiteral("维护"));
    btnAppendTemp->setVisible(Full());
    btnDeleteTemp->setVisible(Full());
    btnEditTemp->setVisible(Full());
    // A failure here is only reported; the form still opens and lists the templates.
    try {
        statementbook::MendValueTypes();
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
    }
    cdsTemp->Open();
    ChooseType(1);
    m_loading = false;
    UpdateStates();
}

void TStatementBookTempletBForm::ShowModule(bool& canShow)
{
    TQXCustomChildForm::ShowModule(canShow);
    UpdateStates();
}

// The base call comes first so that the states set here are applied last. Nothing is set while the
// form is closing or when there is no shell.
void TStatementBookTempletBForm::UpdateShellActions()
{
    TQXCustomChildForm::UpdateShellActions();
    if (Closing())
        return;
    if (IQXShell* shell = QXDllExport::ShellIntf) {
        for (const char* action : {"DataFind", "sbSortBy", "sbAccessories"})
            shell->SetActionState(QLatin1String(action), false, true);
        shell->SetActionState(QStringLiteral("BillSetup"), QXDllExport::SysValues.DesignModule, true);
    }
}

int TStatementBookTempletBForm::CurrentType() const
{
    return edTempType->currentData().toInt();
}

// Returns 0 when no template is selected, and callers test for a value above 0.
int TStatementBookTempletBForm::CurrentTemplate() const
{
    return edTempDesc->currentIndex() < 0 ? 0 : edTempDesc->currentData().toInt();
}

// Refills the box with the templates of the current type and selects none. The walk leaves cdsTemp
// at its end, so code that needs the chosen template's row has to Locate it again. With cdsTemp
// closed the box is just emptied.
void TStatementBookTempletBForm::FillTemplates()
{
    edTempDesc->clear();
    const int type = CurrentType();
    if (!cdsTemp->Active())
        return;
    for (cdsTemp->First(); !cdsTemp->Eof(); cdsTemp->Next())
        if (cdsTemp->FieldByName(QStringLiteral("TempType")).AsInteger() == type)
            edTempDesc->addItem(cdsTemp->FieldByName(QStringLiteral("TempDesc")).AsString(),
                                cdsTemp->FieldByName(QStringLiteral("TempID")).AsInteger());
    // Qt selects the first entry by itself when one is added to an empty box, so the selection is
    // cleared here; otherwise the first template would look chosen without its items being loaded.
    edTempDesc->setCurrentIndex(-1);
}

// An unknown type makes findData return -1, which becomes index 0, the blank entry of type 0.
// Changing the type always drops the chosen template and so empties the item list.
void TStatementBookTempletBForm::ChooseType(int type)
{
    edTempType->setCurrentIndex(std::max(0, edTempType->findData(type)));
    FillTemplates();
    ChooseTemplate(0);
}

// An ID that is not in the box gives index -1, the same as choosing none. Call FillTemplates for
// the right type first, since only its entries can be found here.
void TStatementBookTempletBForm::ChooseTemplate(int tempID)
{
    edTempDesc->setCurrentIndex(tempID > 0 ? edTempDesc->findData(tempID) : -1);
    if (CurrentTemplate() > 0)
        cdsTemp->Locate(QStringLiteral("TempID"), Variant(CurrentTemplate()));
    btnDeleteTemp->setVisible(Full() && CurrentTemplate() > 0);
    btnEditTemp->setVisible(Full() && CurrentTemplate() > 0);
    LoadItems();
}

// With no template chosen this still runs, with TempID = 0 in the condition. The old value of
// m_loading is saved and put back instead of being set to false, because the first call comes from
// PrepareModule, where it must stay true.
void TStatementBookTempletBForm::LoadItems()
{
    QXDllExport::WaitScope wait;
    const bool loading = m_loading;
    m_loading = true;
    cdsData->Close();
    cdsData->SetCommandText(QStringLiteral("WHERE TempID = %1 ORDER BY ItemLevelCode").arg(CurrentTemplate()));
    cdsData->Open();
    cdsData->First();
    m_loading = loading;
    ShowDetail();
    UpdateStates();
}

// Closing and reopening cdsTemp fetches the rows anew. If the template is gone, for example ID 17
// after someone else deleted it, findData gives -1 and ChooseTemplate(0) leaves the type selected
// with no template. Exceptions are shown and not passed on, so Failed can call this while handling
// another error.
void TStatementBookTempletBForm::ReloadTemplates(int type, int tempID)
{
    try {
        cdsTemp->Close();
        cdsTemp->Open();
        edTempType->setCurrentIndex(std::max(0, edTempType->findData(type)));
        FillTemplates();
        ChooseTemplate(edTempDesc->findData(tempID) >= 0 ? tempID : 0);
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

// Gives the field's text on the current row, or an empty string when the set has no such field.
QString TStatementBookTempletBForm::ItemText(const char* field) const
{
    const platform::Field* f = cdsData->FindField(QLatin1String(field));
    return f ? f->AsString() : QString();
}

// Fills the panel from the current row, or clears it when the set is closed or empty. It moves no
// cursor, so the scroll handler can call it.
void TStatementBookTempletBForm::ShowDetail()
{
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    lbEmpty->setVisible(!rows);
    tvData->setVisible(rows);
    edItemName->setText(rows ? ItemText("ItemName") : QString());
    edItemNameFC->setText(rows ? ItemText("ItemNameFC") : QString());
    edCoteNum->setText(rows ? ItemText("CoteNum") : QString());
    edLineNum->setText(rows ? ItemText("LineNum") : QString());
    edIndent->setText(rows ? ItemText("IndentCharact") : QString());
    edLevels->setText(rows ? ItemText("ItemLevels") : QString());
    edValueDesc->setPlainText(rows ? ItemText("ItemValueDesc") : QString());
    const auto flag = [&](const char* field) {
        const platform::Field* f = cdsData->FindField(QLatin1String(field));
        return rows && f && f->AsBoolean();
    };
    ckTextTitle->setChecked(flag("TextTitle"));
    ckSubtotal->setChecked(flag("Subtotal"));
    ckConst->setChecked(flag("Const"));
    ckDummyTitle->setChecked(flag("DummyTitle"));
    // A text title hides the kinds it cannot have.
    ckSubtotal->setVisible(!rows || !flag("TextTitle"));
    ckDummyTitle->setVisible(!rows || !flag("TextTitle"));
}

// DeleteItem, ExportTemplate, RefreshFormulas and EditItem check only their button's state, so the
// access test made here also guards those commands. "添加同级项目" needs just a chosen template, which
// is how an empty template gets its first item; "添加下级项目" needs a row to serve as parent.
void TStatementBookTempletBForm::UpdateStates()
{
    const bool chosen = CurrentTemplate() > 0;
    const bool rows = cdsData->Active() && !cdsData->IsEmpty();
    const platform::Field* leaf = rows ? cdsData->FindField(QStringLiteral("IsNode")) : nullptr;
    btnExport->setEnabled(Full() && chosen && rows);
    btnImport->setEnabled(Full());
    btnCopy->setEnabled(Full() && chosen);
    btnNewItem->setEnabled(Full() && chosen);
    btnNewChild->setEnabled(Full() && rows);
    btnEditItem->setEnabled(Full() && rows);
    btnRefreshValueDesc->setEnabled(Full() && rows);
    btnDeleteItem->setEnabled(Full() && rows && leaf && leaf->AsBoolean());
    for (QPushButton* b : {btnFirst, btnPrior, btnNext, btnLast})
        b->setEnabled(rows);
}

// Type, template and row are read before the reload, which resets all three. The row is put back
// by number and only if it still exists: row 7 of a list that now has 5 rows is not restored.
void TStatementBookTempletBForm::Failed(const std::exception& e)
{
    const int type = CurrentType();
    const int tempID = CurrentTemplate();
    const int row = cdsData->Active() ? cdsData->RecNo() : 0;
    QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
    ReloadTemplates(type, tempID);
    if (row > 0 && cdsData->Active() && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
}

void TStatementBookTempletBForm::DeleteItem()
{
    if (!btnDeleteItem->isEnabled())
        return;
    const QString name = ItemText("ItemName");
    // The button state can lag the cursor by up to 200 ms, so the row itself decides which
    // question is asked. A parent reached within that time gets the question about its children.
    const bool leaf = cdsData->FieldByName(QStringLiteral("IsNode")).AsBoolean();
    const QString question = leaf ? QStringLiteral("是否删除“") + name + QStringLiteral("”报表项？")
                                  : QStringLiteral("“") + name + QStringLiteral("”存在子项，是否删除全部子项？");
    if (QXUtils::AskQuestion(question) != 1)
        return;
    // Remembered by position, because the item itself will be gone after the reload.
    const int row = cdsData->RecNo();
    try {
        QXDllExport::WaitScope wait;
        statementbook::DeleteItemTree(*cdsData, cdsData->FieldByName(QStringLiteral("ItemID")).AsInteger());
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    LoadItems();
    // The cursor goes to the item that moved up into the gap, or to the last one: deleting row 9
    // of 9 leaves 8 rows, and min(9, 8) selects row 8.
    if (!cdsData->IsEmpty())
        cdsData->SetRecNo(std::min(row, cdsData->RecordCount()));
    // LoadItems computed the states for the first row, and the move above only starts the timer;
    // this call sets the buttons for the new row at once.
    UpdateStates();
}

void TStatementBookTempletBForm::DeleteTemplate()
{
    const int tempID = CurrentTemplate();
    if (!Full() || tempID <= 0)
        return;
    if (QXUtils::AskQuestion(QStringLiteral("确定删除 ") + edTempDesc->currentText() + QStringLiteral(" 报表吗？")) != 1)
        return;
    try {
        QXDllExport::WaitScope wait;
        statementbook::DeleteTemplate(*cdsTemp, tempID);
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    // cdsTemp is not reopened here: the box is refilled from the set as DeleteTemplate left it.
    // The first remaining template of the same type is then chosen, or none.
    FillTemplates();
    ChooseTemplate(edTempDesc->count() > 0 ? edTempDesc->itemData(0).toInt() : 0);
}

void TStatementBookTempletBForm::ExportTemplate()
{
    if (!btnExport->isEnabled())
        return;
    QString name = AskSaveName(edTempDesc->currentText().trimmed() + QStringLiteral(".trp"));
    if (name.isEmpty())
        return;
    // The test ignores case: "A.TRP" is kept, "A" becomes "A.trp" and "A.txt" becomes "A.txt.trp".
    if (!name.toLower().endsWith(QLatin1String(".trp")))
        name += QStringLiteral(".trp");
    try {
        QXDllExport::WaitScope wait;
        statementbook::WriteExchangeFile(name, CurrentTemplate());
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
}

// The import and the lookup that follows have separate handlers. A failed import goes through
// Failed and ends here, while a failed lookup is shown and the reload still runs.
void TStatementBookTempletBForm::ImportTemplate()
{
    if (!Full())
        return;
    const QString name = AskOpenName();
    if (name.isEmpty())
        return;
    int tempID = 0;
    try {
        QXDllExport::WaitScope wait;
        tempID = statementbook::ImportExchangeFile(name);
    } catch (const std::exception& e) {
        Failed(e);
        return;
    }
    // The new template's type is known only from its row in the reopened set. Type 1 is used when
    // the row cannot be found or read.
    int type = 1;
    try {
        cdsTemp->Close();
        cdsTemp->Open();
        if (cdsTemp->Locate(QStringLiteral("TempID"), Variant(tempID)))
            type = cdsTemp->FieldByName(QStringLiteral("TempType")).AsInteger();
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
    }
    ReloadTemplates(type, tempID);
}

void TStatementBookTempletBForm::RefreshFormulas()
{
    if (!btnRefreshValueDesc->isEnabled())
        return;
    const int row = cdsData->RecNo();
    QString caption;
    // The cdsTemp cursor may stand on another template, so the row is located first. If it is not
    // found, the rebuild gets an empty caption.
    if (cdsTemp->Locate(QStringLiteral("TempID"), Variant(CurrentTemplate())))
        caption = cdsTemp->FieldByName(QStringLiteral("TempValueCaption")).AsString();
    try {
        QXDllExport::WaitScope wait;
        statementbook::RebuildFormulaTexts(*cdsData, CurrentTemplate(), caption);
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(QString::fromUtf8(e.what()));
    }
    // Runs after a failed rebuild too. The items are not reloaded, and ShowDetail is called
    // directly because the current row's formula text can change without a scroll.
    if (row > 0 && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
    ShowDetail();
}

// Created on first use and then reused; the form is its parent and deletes it. EditTemplate binds
// and opens it again before each run.
TStatementBookTempletAForm* TStatementBookTempletBForm::HeaderEditor()
{
    if (!m_header)
        m_header = new TStatementBookTempletAForm(this);
    return m_header;
}

// The header editor works directly on a cdsTemp row that is put into edit or insert here. Each way
// out must therefore either save that row or discard its changes.
void TStatementBookTempletBForm::EditTemplate(TemplateEdit mode)
{
    const int source = CurrentTemplate();
    if (!Full() || (mode != TemplateEdit::Create && source <= 0))
        return;
    ClientDataSet& t = *cdsTemp;
    if (mode != TemplateEdit::Create && !t.Locate(QStringLiteral("TempID"), Variant(source)))
        return;
    // Read before Append, which moves the cursor to the new, empty row. Only Copy uses these
    // values; Create ignores them.
    const Variant count = t.FieldByName(QStringLiteral("TempValueCount")).Value();
    const Variant values = t.FieldByName(QStringLiteral("TempValueCaption")).Value();
    const Variant groups = t.FieldByName(QStringLiteral("TempCoteCaption")).Value();
    const int sourceType = t.FieldByName(QStringLiteral("TempType")).AsInteger();
    if (mode == TemplateEdit::Rename) {
        t.Edit();
    } else {
        t.Append();
        // A placeholder for a row not yet saved. SaveTemplate returns the ID that is used from
        // then on to find the row.
        t.FieldByName(QStringLiteral("TempID")).SetAsInteger(-1);
        t.FieldByName(QStringLiteral("TempValueCount")).SetAsInteger(1);
        // With the blank type entry selected CurrentType is 0, which is not a template type, so
        // type 1 is taken.
        t.FieldByName(QStringLiteral("TempType")).SetAsInteger(CurrentType() > 0 ? CurrentType() : 1);
        if (mode == TemplateEdit::Copy) {
            t.FieldByName(QStringLiteral("TempType")).SetAsInteger(sourceType);
            t.FieldByName(QStringLiteral("TempValueCount")).SetValue(count);
            t.FieldByName(QStringLiteral("TempValueCaption")).SetValue(values);
            t.FieldByName(QStringLiteral("TempCoteCaption")).SetValue(groups);
        }
    }
    TStatementBookTempletAForm& editor = *HeaderEditor();
    editor.Bind(cdsTemp, mode == TemplateEdit::Rename ? QStringLiteral(" 财务报表：修改") : QStringLiteral(" 财务报表：新建"));
    editor.Open();
    if (!RunHeaderEditor(editor)) {
        // Cancel ends an edit that is still open, and CancelUpdates then drops changes already
        // posted to the set but not sent. Without the second step a refused new row could remain
        // in cdsTemp with ID -1.
        if (t.State() != platform::dsBrowse)
            t.Cancel();
        t.CancelUpdates();
        return;
    }
    int saved = 0;
    try {
        QXDllExport::WaitScope wait;
        // Only a copy passes the source template's ID; create and rename pass 0.
        saved = statementbook::SaveTemplate(t, mode == TemplateEdit::Copy ? source : 0);
    } catch (const std::exception& e) {
        t.CancelUpdates();
        Failed(e);
        return;
    }
    // The type comes from the saved row, so that the box shows the type under which the template
    // is now listed. A copy takes its source's type.
    int type = CurrentType();
    if (t.Locate(QStringLiteral("TempID"), Variant(saved)))
        type = t.FieldByName(QStringLiteral("TempType")).AsInteger();
    ReloadTemplates(type, saved);
}

TStatementBookTempletMForm* TStatementBookTempletBForm::ItemEditor()
{
    if (!m_item)
        m_item = new TStatementBookTempletMForm(this);
    return m_item;
}

// Hands the inputs to the reused editor, runs it, and reloads only if something was saved. The
// button of the mode stands for its precondition, so UpdateStates decides whether a mode may run.
void TStatementBookTempletBForm::EditItem(ItemEdit mode)
{
    QPushButton* button = mode == ItemEdit::Sibling ? btnNewItem : mode == ItemEdit::Child ? btnNewChild : btnEditItem;
    if (!button->isEnabled())
        return;
    const bool rows = !cdsData->IsEmpty();
    const int row = cdsData->RecNo();
    TStatementBookTempletMForm& editor = *ItemEditor();
    editor.TempID = CurrentTemplate();
    editor.TempType = CurrentType();
    // For a current item with ItemLevelCode "0102" and PItemLevelCode "01", Child passes "0102",
    // while Sibling and Edit pass "01". In an empty template there is no row to read, so the code
    // is empty.
    editor.ParentCode = !rows ? QString()
                        : mode == ItemEdit::Child ? ItemText("ItemLevelCode")
                                                  : ItemText("PItemLevelCode");
    // 0 tells the editor that there is no existing item to load.
    editor.ItemID = mode == ItemEdit::Edit ? cdsData->FieldByName(QStringLiteral("ItemID")).AsInteger() : 0;
    editor.ValueCaption.clear();
    if (cdsTemp->Locate(QStringLiteral("TempID"), Variant(CurrentTemplate())))
        editor.ValueCaption = cdsTemp->FieldByName(QStringLiteral("TempValueCaption")).AsString();
    editor.ContinueAdding = mode != ItemEdit::Edit;
    // The editor object keeps its values between runs. Without this reset, a cancelled run after a
    // successful one would still look saved and reload the list.
    editor.Saved = false;
    editor.SavedItemID = 0;
    try {
        editor.Open(mode == ItemEdit::Edit ? QStringLiteral(" 财务报表项：修改") : QStringLiteral(" 财务报表项：添加"));
    } catch (const std::exception& e) {
        QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        return;
    }
    RunItemEditor(editor);
    if (!editor.Saved)
        return;
    LoadItems();
    // LoadItems leaves the cursor on the first row. If the saved item is not in the list, the
    // cursor returns to the earlier row number, provided that row still exists.
    if (!cdsData->Locate(QStringLiteral("ItemID"), Variant(editor.SavedItemID)) && row > 0 && row <= cdsData->RecordCount())
        cdsData->SetRecNo(row);
    ShowDetail();
    UpdateStates();
}
