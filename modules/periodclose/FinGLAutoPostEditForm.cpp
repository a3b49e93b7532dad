/*
 * Edits one automatic transfer definition: its head fields, its voucher lines and the formula
 * terms of each line. Bind must come first: it ties the dialog to the current row of the caller's
 * list and loads the lines and terms stored under that row's DocNum. Terms belong to a line by
 * DocIt, so both are renumbered together when a line is deleted. Edits stay in the datasets until
 * the save, which checks the head and the lines, writes the head to the list row and applies list,
 * lines and terms in one server transaction. The dialog is accepted only when that passes.
 */
#include "modules/periodclose/FinGLAutoPostEditForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/periodclose/FinGLAutoPostForAcctForm.h"
#include "modules/periodclose/FinGLAutoPostItemForm.h"
#include "modules/periodclose/AutoPostRows.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <map>

using AutoPostRows::EnsureEdit;
using AutoPostRows::Int;
using AutoPostRows::PostIfEditing;
using AutoPostRows::Put;
using AutoPostRows::Text;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using platform::ui::GridColumn;

// Creates the datasets before the widgets, because the grid is bound to them as it is built.
// Nothing is read from the server until Bind.
TFinGLAutoPostEditForm::TFinGLAutoPostEditForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLAutoPostEditForm"));
    setWindowTitle(QStringLiteral(" 结转凭证：编辑"));
    m_lookup = AutoPostRows::Remote(QStringLiteral("cdsLookup"), QStringLiteral("QX_BMListAccounting"));
    const auto remote = [this](const char* name, const char* provider) {
        ClientDataSet* ds = CreateClientDataSet(QLatin1String(name));
        ds->SetRemoteServer(QXDllExport::AppServer);
        ds->SetProviderName(QLatin1String(provider));
        return ds;
    };
    cdsItem = remote("cdsItem", "QX_FINGLAutoPostItem");
    cdsForAcct = remote("cdsForAcct", "QX_FINGLAutoPostItemForAcct");
    cdsNumCa = remote("cdsNumCa", "QX_BMListNumCa");
    cdsNumCa->SetCommandText(QStringLiteral("WHERE ObjType = 2101 ORDER BY SortNo"));
    // A local table of two rows, never sent to the server: the grid's DC column stores "D" or "C"
    // and shows the name beside it.
    cdsDC = CreateClientDataSet(QStringLiteral("cdsDC"));
    cdsDC->AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    cdsDC->AddField(QStringLiteral("DCName"), platform::FieldType::WideString, 4);
    cdsDC->CreateDataSet();
    for (const auto& [dc, name] : {std::pair{"D", "借"}, std::pair{"C", "贷"}}) {
        cdsDC->Append();
        Put(*cdsDC, "DC", Variant(QLatin1String(dc)));
        // The names are not Latin-1, so they are read as UTF-8; the codes are plain ASCII.
        Put(*cdsDC, "DCName", Variant(QString::fromUtf8(name)));
        cdsDC->Post();
    }

    auto* outer = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    edDocNum = new QLineEdit(this);
    edDocNum->setObjectName(QStringLiteral("edDocNum"));
    edDocNum->setMaxLength(30);
    edDocDesc = new QLineEdit(this);
    edDocDesc->setObjectName(QStringLiteral("edDocDesc"));
    edDocDesc->setMaxLength(128);
    edNumCa = new QComboBox(this);
    edNumCa->setObjectName(QStringLiteral("edNumCa"));
    head->addWidget(new QLabel(QStringLiteral("转账序号"), this), 0, 0);
    head->addWidget(edDocNum, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("凭证字"), this), 0, 2);
    head->addWidget(edNumCa, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("转账说明"), this), 1, 0);
    head->addWidget(edDocDesc, 1, 1, 1, 3);
    head->setColumnStretch(1, 1);
    outer->addLayout(head);
    // Must follow the creation of cdsItem and cdsDC, which it uses, and come before the layout
    // takes grdItem, which it creates.
    BuildGrid();
    outer->addWidget(grdItem, 1);
    auto* buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("添加行(&A)"), this);
    btnDelete = new QPushButton(QStringLiteral("删除行(&D)"), this);
    btnOk = new QPushButton(QStringLiteral("保存"), this);
    btnClose = new QPushButton(QStringLiteral("关闭"), this);
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    // OnClick shows an exception's text in the error box, so the handlers may raise freely.
    AutoPostRows::OnClick(btnAdd, [this] { btnAddClick(); });
    AutoPostRows::OnClick(btnDelete, [this] { btnDeleteClick(); });
    AutoPostRows::OnClick(btnOk, [this] { btnOkClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    resize(860, 440);
}

TFinGLAutoPostEditForm::~TFinGLAutoPostEditForm()
{
    // The handlers capture this form; clearing them keeps an open or post during the teardown from
    // calling into a form already partly destroyed.
    cdsItem->AfterOpen = nullptr;
    cdsItem->AfterPost = nullptr;
}

void TFinGLAutoPostEditForm::BuildGrid()
{
    // DocIt and AcctName are read-only for the user only: the code fills them when lines are
    // numbered and accounts taken.
    tvItem = AutoPostRows::MakeGrid(this, QStringLiteral("Item"), cdsItem,
                                {{"DocIt", "#", 32, true}, {"Explanation", "凭证摘要", 140, false},
                                 {"AcctCode", "科目代码", 100, false}, {"AcctName", "科目名称", 150, true},
                                 {"ItemDesc", "核算项", 120, false}, {"DC", "方向", 50, false},
                                 {"ValueDesc", "结转金额", 170, false}, {"Coefficient", "系数", 70, false}},
                                grdItem);
    AutoPostRows::LookupColumn(tvItem, "DC", cdsDC, "DC", "DCName", "DCName");
    tvItem->ColumnByFieldName(QStringLiteral("Coefficient"))->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AutoPostRows::ButtonColumn(tvItem, "AcctCode", [this] { PickLineAccount(); });
    AutoPostRows::ButtonColumn(tvItem, "ItemDesc", [this] { EditLineItems(); });
    AutoPostRows::ButtonColumn(tvItem, "ValueDesc", [this] { EditLineFormula(); });

    // Runs at every open, so each LoadDefinition prepares the fields again. They are made writable
    // because the code itself writes columns that the grid keeps read-only.
    cdsItem->AfterOpen = [this](ClientDataSet& ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).SetReadOnly(false);
        AutoPostRows::OnTyped(ds, "AcctCode", [this](const QString& text) { return SetLineAccount(text); });
        // The texts of the buttons' editors are theirs alone.
        for (const char* name : {"ItemDesc", "ValueDesc"})
            if (platform::Field* f = ds.FindField(QLatin1String(name)))
                f->OnSetText = [](platform::Field&, const QString&) {};
        // An emptied coefficient is stored as null rather than 1.
        AutoPostRows::OnTypedNumber(ds, "Coefficient", QStringLiteral("系数必须是数值。"), Variant::Null());
    };
    // The explanation a new line takes: that of the last line posted as
    // the last row.
    cdsItem->AfterPost = [this](ClientDataSet& ds) {
        // A post of a line further up does not change the remembered text. The flag is kept apart
        // from the text, so that an empty explanation on the last line is also taken over.
        if (ds.RecNo() == ds.RecordCount()) {
            m_lastExplanation = Text(ds, "Explanation");
            m_hasLastExplanation = true;
        }
    };
}

void TFinGLAutoPostEditForm::Bind(ClientDataSet& list)
{
    // Only the address is kept: the list belongs to the caller and must live as long as the dialog
    // works on it. Its current row is the definition edited.
    m_list = &list;
    LoadDefinition();
}

void TFinGLAutoPostEditForm::LoadDefinition()
{
    // Starts the dialog afresh from the list row, so that one form can serve several definitions
    // in turn. The head goes to the editors, not to bound fields, and the list row stays untouched
    // until the save.
    const QXDllExport::WaitScope wait;
    const QString number = Text(*m_list, "DocNum");
    edDocNum->setText(number);
    edDocDesc->setText(Text(*m_list, "DocDesc"));
    cdsNumCa->Close();
    cdsNumCa->Open();
    edNumCa->clear();
    for (cdsNumCa->First(); !cdsNumCa->Eof(); cdsNumCa->Next())
        edNumCa->addItem(Text(*cdsNumCa, "NumDesc"), Int(*cdsNumCa, "NumCa"));
    // When no entry has the row's NumCa, findData gives -1 and nothing is selected, which
    // CheckDefinition refuses later.
    edNumCa->setCurrentIndex(edNumCa->findData(Int(*m_list, "NumCa")));
    // The stored lines and terms of the number (none for a new definition).
    cdsItem->Close();
    cdsItem->SetCommandText(QStringLiteral("WHERE DocNum = ") + ShellText::Quoted(number) + QStringLiteral(" ORDER BY DocIt"));
    cdsItem->Open();
    cdsForAcct->Close();
    cdsForAcct->SetCommandText(QStringLiteral("WHERE DocNum = ") + ShellText::Quoted(number) +
                               QStringLiteral(" ORDER BY DocIt, IDNum"));
    cdsForAcct->Open();
    // Deleting a line and saving write DocIt and DocNum of the terms, so their fields must be
    // writable too.
    for (int i = 0; i < cdsForAcct->FieldCount(); ++i)
        cdsForAcct->Fields(i).SetReadOnly(false);
    m_nextRowID = cdsItem->RecordCount() + 1;
    // The explanation remembered from the previous definition must not pass to the first line
    // added here.
    m_hasLastExplanation = false;
    m_lastExplanation.clear();
    cdsItem->First();
    UpdateButtons();
    edDocNum->setFocus();
}

void TFinGLAutoPostEditForm::UpdateButtons() { btnDelete->setEnabled(cdsItem->Active() && !cdsItem->IsEmpty()); }

void TFinGLAutoPostEditForm::btnAddClick()
{
    // A line still being edited is posted first, so that it is counted and its explanation can be
    // remembered for the new line.
    PostIfEditing(*cdsItem);
    const int count = cdsItem->RecordCount();
    // Before a last line has been posted, the definition's own description serves as the
    // explanation.
    const QString explanation = m_hasLastExplanation ? m_lastExplanation : edDocDesc->text().trimmed();
    cdsItem->Append();
    Put(*cdsItem, "DocNum", Variant(edDocNum->text().trimmed()));
    Put(*cdsItem, "RowID", Variant(m_nextRowID++));
    // Lines are numbered from 1 without gaps, so the count before Append gives the next number:
    // with 3 lines the new one is 4.
    Put(*cdsItem, "DocIt", Variant(count + 1));
    Put(*cdsItem, "DC", Variant(QStringLiteral("D")));
    Put(*cdsItem, "Const", Variant(false));
    Put(*cdsItem, "CE", Variant(false));
    Put(*cdsItem, "Coefficient", Variant(1));
    Put(*cdsItem, "Explanation", explanation.isEmpty() ? Variant::Null() : Variant(explanation));
    // The post makes the line a stored row of the dataset and lets AfterPost see it; the edit then
    // leaves it open for typing.
    cdsItem->Post();
    cdsItem->Edit();
    UpdateButtons();
}

void TFinGLAutoPostEditForm::btnDeleteClick()
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return;
    if (cdsItem->State() == platform::dsInsert)
        cdsItem->Cancel();
    PostIfEditing(*cdsItem);
    const int gone = Int(*cdsItem, "DocIt");
    PostIfEditing(*cdsForAcct);
    // Delete brings the next row under the cursor, so Next is called only for rows kept; calling
    // it after a deletion would skip a term.
    for (cdsForAcct->First(); !cdsForAcct->Eof();) {
        if (Int(*cdsForAcct, "DocIt") == gone)
            cdsForAcct->Delete();
        else
            cdsForAcct->Next();
    }
    cdsItem->Delete();
    // The gap closes: each line takes its position, its terms with it.
    cdsItem->SetIndexFieldNames(QStringLiteral("DocIt"));
    QList<platform::Bookmark> order;
    for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next())
        order.append(cdsItem->GetBookmark());
    cdsItem->SetIndexFieldNames(QString());
    std::map<int, int> moved;
    int position = 0;
    for (const platform::Bookmark& b : order) {
        cdsItem->GotoBookmark(b);
        ++position;
        const int old = Int(*cdsItem, "DocIt");
        if (old == position)
            continue;
        moved[old] = position;
        cdsItem->Edit();
        Put(*cdsItem, "DocIt", Variant(position));
        cdsItem->Post();
    }
    // One pass over the terms with the finished map changes each term once. Shifting them line by
    // line could move a term again that had just taken another line's old number.
    for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next()) {
        const auto it = moved.find(Int(*cdsForAcct, "DocIt"));
        if (it == moved.end())
            continue;
        cdsForAcct->Edit();
        Put(*cdsForAcct, "DocIt", Variant(it->second));
        cdsForAcct->Post();
    }
    cdsItem->SetIndexFieldNames(QStringLiteral("DocIt"));
    // The cursor goes to the line that took the deleted one's place, or to the new last line:
    // deleting 4 of 4 selects 3.
    cdsItem->SetRecNo(std::min(gone, cdsItem->RecordCount()));
    UpdateButtons();
}

// Returns the refusal text, empty when the account was taken, as OnTyped expects. An empty input
// clears the account with its name and format; a text that finds nothing leaves them as they were.
QString TFinGLAutoPostEditForm::SetLineAccount(const QString& typed)
{
    const QString text = typed.trimmed();
    EnsureEdit(*cdsItem);
    if (text.isEmpty()) {
        for (const char* f : {"AcctID", "AcctCode", "AcctName", "ACItemFormat"})
            Put(*cdsItem, f, Variant::Null());
        return QString();
    }
    m_lookup->Close();
    // The text matches the start of a code or a part of a full name, and the lowest code wins:
    // "60" takes the first account whose code begins with 60 or whose name contains 60.
    m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE IsNode = 1 AND (AcctCode Like ") +
                             ShellText::Quoted(text + u'%') + QStringLiteral(" OR FullName Like ") +
                             ShellText::Quoted(u'%' + text + u'%') + QStringLiteral(") ORDER BY AcctCode"));
    m_lookup->Open();
    if (m_lookup->IsEmpty())
        return QStringLiteral("输入科目代码无效。");
    TakeLineAccount(*m_lookup);
    return QString();
}

void TFinGLAutoPostEditForm::TakeLineAccount(const ClientDataSet& account)
{
    EnsureEdit(*cdsItem);
    Put(*cdsItem, "AcctID", account.FieldByName(QStringLiteral("AcctID")).Value());
    Put(*cdsItem, "AcctCode", account.FieldByName(QStringLiteral("AcctCode")).Value());
    Put(*cdsItem, "AcctName", account.FieldByName(QStringLiteral("FullName")).Value());
    // The format is copied to the line because EditLineItems decides by it whether the line has
    // check items at all.
    Put(*cdsItem, "ACItemFormat", account.FieldByName(QStringLiteral("ACItemFormat")).Value());
}

void TFinGLAutoPostEditForm::PickLineAccount()
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return;
    // Created at the first use and kept for later picks.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
    if (m_picker->exec() != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    TakeLineAccount(*m_picker->cdsData);
}

bool TFinGLAutoPostEditForm::EditLineItems()
{
    // An account without a check-item format has nothing to choose, so the dialog is not opened.
    if (!cdsItem->Active() || cdsItem->IsEmpty() || Text(*cdsItem, "ACItemFormat").isEmpty())
        return false;
    PostIfEditing(*cdsItem);
    return TFinGLAutoPostItemForm::EditRow(this, ItemForm, *cdsItem);
}

bool TFinGLAutoPostEditForm::EditLineFormula()
{
    if (!cdsItem->Active() || cdsItem->IsEmpty())
        return false;
    // The formula dialog works on the line's row and its terms, so pending input is posted before
    // they are handed over.
    PostIfEditing(*cdsItem);
    if (!FormulaForm)
        FormulaForm = TQXCustomForm::Create<TFinGLAutoPostForAcctForm>(this);
    FormulaForm->Bind(*cdsItem, *cdsForAcct);
    if (FormulaForm->exec() != QDialog::Accepted)
        return false;
    // The results reach the line only after an accepted dialog. ValueDesc keeps the formula's text
    // for the grid, null when empty, and CheckLines takes an empty one as a missing amount.
    cdsItem->Edit();
    Put(*cdsItem, "CE", Variant(FormulaForm->CE));
    Put(*cdsItem, "Const", Variant(FormulaForm->Const));
    PartLineRules::Store(cdsItem->FieldByName(QStringLiteral("ConstValue")), FormulaForm->ConstValue);
    PartLineRules::Store(cdsItem->FieldByName(QStringLiteral("Coefficient")), FormulaForm->Coefficient);
    Put(*cdsItem, "ValueDesc", FormulaForm->FormulaText.isEmpty() ? Variant::Null() : Variant(FormulaForm->FormulaText));
    cdsItem->Post();
    return true;
}

bool TFinGLAutoPostEditForm::NumberTaken(const QString& number) const
{
    // Another row of the list: a clone walks it without moving the list
    // (a new row being inserted is not among the clone's rows).
    ClientDataSet others;
    others.CloneCursor(*m_list, true);
    // RecNo tells the edited row from the others, so a definition may keep its own number. For a
    // row being inserted, -1 matches no row and the whole list counts as others.
    const int self = m_list->State() == platform::dsInsert ? -1 : m_list->RecNo();
    for (others.First(); !others.Eof(); others.Next())
        if (others.RecNo() != self && Text(others, "DocNum") == number)
            return true;
    return false;
}

// Returns the first refusal found, with the widget to focus; an empty text means that all passed.
// A null widget stands for the line grid.
TFinGLAutoPostEditForm::Refusal TFinGLAutoPostEditForm::CheckDefinition()
{
    const QString number = edDocNum->text().trimmed();
    if (number.isEmpty())
        return {QStringLiteral("必须输入转账序号。"), edDocNum};
    if (edDocDesc->text().trimmed().isEmpty())
        return {QStringLiteral("必须输入转账说明。"), edDocDesc};
    if (edNumCa->currentIndex() < 0 || edNumCa->currentData().toInt() <= 0)
        return {QStringLiteral("必须选择凭证字。"), edNumCa};
    // A line still being typed must be posted before the test for emptiness.
    PostIfEditing(*cdsItem);
    if (cdsItem->IsEmpty())
        return {QStringLiteral("必须输入结转凭证行。"), nullptr};
    if (NumberTaken(number))
        return {QStringLiteral("转账序号必须唯一。"), edDocNum};
    return {};
}

TFinGLAutoPostEditForm::Refusal TFinGLAutoPostEditForm::CheckLines()
{
    const QString number = edDocNum->text().trimmed();
    PostIfEditing(*cdsItem);
    // Checked in line order, so the first refusal is that of the topmost line at fault, and the
    // early return leaves the cursor on it.
    cdsItem->SetIndexFieldNames(QStringLiteral("DocIt"));
    bool first = true;
    for (cdsItem->First(); !cdsItem->Eof(); cdsItem->Next()) {
        // Only the first line must have an explanation; later lines may leave it empty.
        if (first && Text(*cdsItem, "Explanation").trimmed().isEmpty())
            return {QStringLiteral("必须输入凭证行摘要。"), nullptr};
        first = false;
        if (Int(*cdsItem, "AcctID") <= 0)
            return {QStringLiteral("必须输入凭证行科目。"), nullptr};
        if (Text(*cdsItem, "DC").isEmpty())
            return {QStringLiteral("必须输入凭证行方向。"), nullptr};
        if (Text(*cdsItem, "ValueDesc").isEmpty())
            return {QStringLiteral("必须输入凭证行结转金额。"), nullptr};
        if (PartLineRules::Value(*cdsItem, "Coefficient").IsZero())
            return {QStringLiteral("必须输入凭证行系数。"), nullptr};
        // The number may have been typed or changed after the line was added, so each line takes
        // the final one here. Rewriting DocNum does not disturb the walk, which is ordered by
        // DocIt.
        if (Text(*cdsItem, "DocNum") != number) {
            cdsItem->Edit();
            Put(*cdsItem, "DocNum", Variant(number));
            cdsItem->Post();
        }
    }
    return {};
}

void TFinGLAutoPostEditForm::btnOkClick()
{
    // The focus is set before the warning is shown, so the user is back at the right place when
    // the box closes.
    const auto refuse = [this](const Refusal& r) {
        QWidget* focus = r.focus ? r.focus : static_cast<QWidget*>(tvItem);
        focus->setFocus();
        QXUtils::ShowWarningInfo(r.text);
    };
    if (const Refusal r = CheckDefinition(); !r.text.isEmpty()) {
        refuse(r);
        return;
    }
    // The word's texts: its NumDesc from the words, its caption from the
    // word rules (the NumDesc when the word has none).
    const int numCa = edNumCa->currentData().toInt();
    const QString numDesc = edNumCa->currentText();
    QString caption = numDesc;
    {
        ClientDataSet pzz;
        pzz.SetRemoteServer(QXDllExport::AppServer);
        pzz.SetProviderName(QStringLiteral("QX_DMPZZ"));
        pzz.SetCommandText(QStringLiteral("WHERE NumCa = %1").arg(numCa));
        pzz.Open();
        if (!pzz.IsEmpty() && !Text(pzz, "CaptionDesc").isEmpty())
            caption = Text(pzz, "CaptionDesc");
    }
    // Comes before the list row is touched, so a refused line leaves the definition in the list
    // unchanged.
    if (const Refusal r = CheckLines(); !r.text.isEmpty()) {
        refuse(r);
        return;
    }
    // The row may be in insert for a new definition or merely browsed for a stored one; only the
    // latter needs Edit.
    EnsureEdit(*m_list);
    Put(*m_list, "DocNum", Variant(edDocNum->text().trimmed()));
    Put(*m_list, "DocDesc", Variant(edDocDesc->text().trimmed()));
    Put(*m_list, "NumCa", Variant(numCa));
    Put(*m_list, "NumDesc", Variant(numDesc));
    Put(*m_list, "CaptionDesc", Variant(caption));
    m_list->Post();
    Save();
}

void TFinGLAutoPostEditForm::Save()
{
    const QString number = edDocNum->text().trimmed();
    const QXDllExport::WaitScope wait;
    // The three datasets are applied together: a failure in one rolls back the others, so no
    // definition is stored without its lines or terms. The terms first take the final number, as
    // the lines did in CheckLines.
    const bool saved = AutoPostRows::InTransaction([this, &number] {
        PostIfEditing(*cdsForAcct);
        for (cdsForAcct->First(); !cdsForAcct->Eof(); cdsForAcct->Next())
            if (Text(*cdsForAcct, "DocNum") != number) {
                cdsForAcct->Edit();
                Put(*cdsForAcct, "DocNum", Variant(number));
                cdsForAcct->Post();
            }
        QXDllExport::ApplyUpdatesChecked(*m_list, false);
        QXDllExport::ApplyUpdatesChecked(*cdsItem, false);
        QXDllExport::ApplyUpdatesChecked(*cdsForAcct, false);
    });
    // InTransaction has already shown the reason. The dialog stays open and the change logs are
    // not merged, so the save can be tried again.
    if (!saved)
        return;
    // Saved: the changes are the stored rows now.
    m_list->MergeChangeLog();
    // Clearing the logs keeps a later save from sending the same changes a second time.
    cdsItem->MergeChangeLog();
    cdsForAcct->MergeChangeLog();
    accept();
}
