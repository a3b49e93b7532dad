/*
 * Edits the amount formula of one transfer line on a private copy of its terms, so edits made here
 * reach the caller's terms only in btnOkClick. The copy holds three kinds of row in IDNum order:
 * terms, one add row numbered TermCount() + 1, and fillers that pad the grid to m_fit rows. Bind
 * must run first, as it sets the m_line, m_terms and m_docIt that the row methods read. Typed and
 * picked accounts both go through TakeAccount, which queues the next add row. While the code
 * itself writes or moves, m_adding silences the typed account rule and m_moving silences
 * KeepAboveFillers.
 */
#include "modules/periodclose/FinGLAutoPostForAcctForm.h"

#include "client/ShellText.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "modules/periodclose/AutoPostRows.h"
#include "modules/periodclose/FinGLAutoPostItemForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using AutoPostRows::EnsureEdit;
using AutoPostRows::Int;
using AutoPostRows::PostIfEditing;
using AutoPostRows::Put;
using AutoPostRows::Text;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// Filler rows below the add row (the grid shows them empty) are numbered
// from here, so they stand after the terms in IDNum order.
constexpr int kFillerBase = 10000;

// Terms and the add row must stay below kFillerBase: a row numbered 10000 or more is taken for a
// filler, whatever else it holds.
bool IsFiller(const ClientDataSet& row) { return Int(row, "IDNum") >= kFillerBase; }

// The coefficient as it is shown and compared: the shortest text.
QString DecimalText(const Decimal& d) { return d.ToString(); }

} // namespace

// Creates the data sets before BuildGrid, which hands them to the grid and its lookup columns. No
// term is loaded here; that is left to Bind.
TFinGLAutoPostForAcctForm::TFinGLAutoPostForAcctForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinGLAutoPostForAcctForm"));
    setWindowTitle(QStringLiteral(" 结转凭证行：结转金额指定"));
    m_lookup = AutoPostRows::Remote(QStringLiteral("cdsAccount"), QStringLiteral("QX_BMListAccounting"));

    cdsTerm = CreateClientDataSet(QStringLiteral("cdsTerm"));
    // The operator list is filled in memory and needs no server, unlike the value types, which
    // LoadValueTypes reads at each Bind.
    cdsSumType = CreateClientDataSet(QStringLiteral("cdsSumType"));
    cdsSumType->AddField(QStringLiteral("SumType"), platform::FieldType::WideString, 1);
    cdsSumType->CreateDataSet();
    for (const char* op : {"+", "-"}) {
        cdsSumType->Append();
        Put(*cdsSumType, "SumType", Variant(QLatin1String(op)));
        cdsSumType->Post();
    }
    cdsValueType = CreateClientDataSet(QStringLiteral("cdsValueType"));
    cdsValueType->SetRemoteServer(QXDllExport::AppServer);
    cdsValueType->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsValueType->SetCommandText(QStringLiteral("WHERE (PropType = 'AcctValueType') ORDER BY PropType, SortNo"));

    auto* outer = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("结转系数"), this));
    edCoefficient = new QLineEdit(this);
    edCoefficient->setObjectName(QStringLiteral("edCoefficient"));
    edCoefficient->setFixedWidth(110);
    head->addWidget(edCoefficient);
    head->addSpacing(12);
    ckConst = new QCheckBox(QStringLiteral("取金额常量"), this);
    head->addWidget(ckConst);
    lbConstValue = new QLabel(QStringLiteral("金额常量"), this);
    head->addWidget(lbConstValue);
    edConstValue = new QLineEdit(this);
    edConstValue->setObjectName(QStringLiteral("edConstValue"));
    edConstValue->setFixedWidth(120);
    head->addWidget(edConstValue);
    head->addSpacing(12);
    ckCE = new QCheckBox(QStringLiteral("取借贷平衡差额"), this);
    head->addWidget(ckCE);
    head->addStretch(1);
    outer->addLayout(head);
    BuildGrid();
    outer->addWidget(grdTerm, 1);
    AutoPostRows::OkCancelRow(this, outer, btnOk, btnCancel);
    const auto constShown = [this] {
        lbConstValue->setVisible(ckConst->isChecked());
        edConstValue->setVisible(ckConst->isChecked());
    };
    connect(ckConst, &QCheckBox::toggled, this, constShown);
    // The toggled signal fires only on a change, so this first call is what hides the constant's
    // label and field while the box is still unchecked.
    constShown();
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    resize(750, 420);
}

// Both handlers capture this form, and cdsTerm is not deleted here, so they are cleared to keep a
// late open or scroll from calling into a form already being destroyed.
TFinGLAutoPostForAcctForm::~TFinGLAutoPostForAcctForm()
{
    if (cdsTerm) {
        cdsTerm->AfterOpen = nullptr;
        cdsTerm->AfterScroll = nullptr;
    }
}

void TFinGLAutoPostForAcctForm::BuildGrid()
{
    tvTerm = AutoPostRows::MakeGrid(this, QStringLiteral("Term"), cdsTerm,
                                {{"IDNum", "#", 36, true}, {"SumType", "运算符", 60, false},
                                 {"AcctValueType", "取数类型", 120, false}, {"AcctCode", "科目代码", 110, false},
                                 {"AcctName", "科目名称", 180, true}, {"ItemDesc", "核算项", 140, false},
                                 {"Coefficient", "行系数", 70, false}},
                                grdTerm);
    AutoPostRows::LookupColumn(tvTerm, "SumType", cdsSumType, "SumType", "SumType", "SumType");
    AutoPostRows::LookupColumn(tvTerm, "AcctValueType", cdsValueType, "PropValue", "PropValue;Remark", "PropValue", 16);
    AutoPostRows::ButtonColumn(tvTerm, "AcctCode", [this] { PickAccount(); });
    AutoPostRows::ButtonColumn(tvTerm, "ItemDesc", [this] { EditItems(); });

    // Typed values go through the rules; a refusal keeps the cell open.
    cdsTerm->AfterScroll = [this](ClientDataSet&) { KeepAboveFillers(); };
    // These rules hang on the field objects, so they are set whenever the data set opens, which
    // happens again when Bind closes it and loads new data.
    cdsTerm->AfterOpen = [this](ClientDataSet& ds) {
        AutoPostRows::OnTyped(ds, "AcctCode", [this](const QString& text) { return m_adding ? QString() : SetAccount(text); });
        // Typed text is dropped, so the description changes only through the item editor behind
        // the column's button.
        if (platform::Field* f = ds.FindField(QStringLiteral("ItemDesc")))
            f->OnSetText = [](platform::Field&, const QString&) {};
        // Shows the number of terms and of the add row but leaves fillers blank: 4 shows as "4",
        // 10000 as nothing. Only the display changes; the stored number still decides the order.
        if (platform::Field* f = ds.FindField(QStringLiteral("IDNum")))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.IsNull() || field.AsInteger() >= kFillerBase ? QString() : field.AsString();
            };
        AutoPostRows::OnTypedNumber(ds, "Coefficient", QStringLiteral("行系数必须是数值。"), Variant(1));
    };
}

// Runs after each scroll of cdsTerm and sends the cursor from a filler back to the add row. With
// three terms, a click on row 10002 ends on row 4. It acts only while a widget inside the grid has
// the focus, and m_moving keeps its own Locate from calling it again.
void TFinGLAutoPostForAcctForm::KeepAboveFillers()
{
    // The user's cursor goes no further than the add row (moves of the
    // code pass).
    const QWidget* focus = QApplication::focusWidget();
    if (m_moving || !focus || !grdTerm->isAncestorOf(focus) || !cdsTerm->Active() || !IsFiller(*cdsTerm))
        return;
    m_moving = true;
    cdsTerm->Locate(QStringLiteral("IDNum"), Variant(TermCount() + 1));
    m_moving = false;
}

void TFinGLAutoPostForAcctForm::FillGrid()
{
    int filler = 0;
    for (cdsTerm->First(); !cdsTerm->Eof(); cdsTerm->Next())
        filler = std::max(filler, Int(*cdsTerm, "IDNum"));
    // Numbers go on above the highest one in use, so a filler never repeats another's: after 10007
    // comes 10008, and with only rows 1 to 4 present the first filler is 10000.
    filler = std::max(filler + 1, kFillerBase);
    m_moving = true;
    // With room for 12 rows, three terms and the add row, eight fillers are appended. When the
    // rows already reach m_fit, none is.
    while (cdsTerm->RecordCount() < m_fit) {
        cdsTerm->Append();
        Put(*cdsTerm, "DocNum", m_line->FieldByName(QStringLiteral("DocNum")).Value());
        Put(*cdsTerm, "DocIt", Variant(m_docIt));
        Put(*cdsTerm, "IDNum", Variant(filler++));
        cdsTerm->Post();
    }
    m_moving = false;
}

// Counts whole data rows in the grid's current height. For a height of 300, a header of 24, a
// frame of 1 and rows of 22 this is (300 - 24 - 2) / 22 = 12. A grid too small for any row gives
// 0, and the row height counts as at least 1 to avoid dividing by zero.
int TFinGLAutoPostForAcctForm::RowsThatFit()
{
    // Bind may run before the dialog is shown, so the layout is applied now; otherwise the grid's
    // height could still be its unlaid default.
    if (QLayout* l = layout())
        l->activate();
    const int row = std::max(1, tvTerm->DataRowHeight());
    return std::max(0, (grdTerm->height() - tvTerm->HeaderHeight() - 2 * grdTerm->frameWidth()) / row);
}

void TFinGLAutoPostForAcctForm::LoadValueTypes()
{
    cdsValueType->Close();
    cdsValueType->Open();
    // The year-opening values are not offered here.
    AutoPostRows::DropRows(*cdsValueType,
                       [](const ClientDataSet& row) { return !AutoPostRows::FormulaValueType(Text(row, "PropValue")); });
}

// Both data sets are kept by pointer and not owned, so they must outlive the editing. The line's
// cursor must also stay on its row, because FillGrid, AppendAddRow and EditItems read m_line's
// current record later.
void TFinGLAutoPostForAcctForm::Bind(ClientDataSet& line, ClientDataSet& terms)
{
    m_line = &line;
    m_terms = &terms;
    m_docIt = Int(line, "DocIt");
    LoadValueTypes();
    // A row still being edited is posted first, so that the copy taken from Data() below includes
    // it.
    PostIfEditing(terms);

    // The copy: the line's terms only, in IDNum order.
    cdsTerm->Close();
    cdsTerm->SetIndexFieldNames(QString());
    cdsTerm->SetData(terms.Data());
    // The add row and the fillers are posted with most fields empty, and the code writes columns
    // the user may not, so neither flag may remain on the copy.
    for (int i = 0; i < cdsTerm->FieldCount(); ++i) {
        cdsTerm->Fields(i).SetReadOnly(false);
        cdsTerm->Fields(i).SetRequired(false);
    }
    cdsTerm->MergeChangeLog();
    AutoPostRows::DropRows(*cdsTerm, [this](const ClientDataSet& row) { return Int(row, "DocIt") != m_docIt; });
    cdsTerm->SetIndexFieldNames(QStringLiteral("IDNum"));
    m_sumType = QStringLiteral("+");
    m_valueType = QStringLiteral("Y");
    if (!cdsTerm->IsEmpty()) {
        // In IDNum order the last row is the last term, whose operator and value type become the
        // defaults of the add row. This has to happen before the add row and the fillers exist.
        cdsTerm->Last();
        if (!Text(*cdsTerm, "SumType").isEmpty())
            m_sumType = Text(*cdsTerm, "SumType");
        if (!Text(*cdsTerm, "AcctValueType").isEmpty())
            m_valueType = Text(*cdsTerm, "AcctValueType");
    }
    // Terms that fill the grid already: the add row adds.
    m_fit = RowsThatFit();
    // With room for 12 rows and 12 terms, 13 > 12 holds and the last term's operator is not
    // carried over.
    if (TermCount() + 1 > m_fit)
        m_sumType = QStringLiteral("+");
    AppendAddRow();
    FillGrid();
    cdsTerm->First();

    CE = line.FieldByName(QStringLiteral("CE")).AsBoolean();
    Const = line.FieldByName(QStringLiteral("Const")).AsBoolean();
    ConstValue = PartLineRules::Value(line, "ConstValue");
    const platform::Field& coefficient = line.FieldByName(QStringLiteral("Coefficient"));
    // A line without a coefficient starts with 1, whereas an empty constant stays an empty field.
    Coefficient = coefficient.IsNull() ? Decimal::FromInteger(1) : PartLineRules::Exact(&coefficient);
    edCoefficient->setText(DecimalText(Coefficient));
    ckConst->setChecked(Const);
    edConstValue->setText(line.FieldByName(QStringLiteral("ConstValue")).IsNull() ? QString() : DecimalText(ConstValue));
    ckCE->setChecked(CE);
    FormulaText.clear();
    if (GridColumn* acct = tvTerm->ColumnByFieldName(QStringLiteral("AcctCode")))
        tvTerm->SetFocusedColumn(acct);
}

// Expects all terms to be posted, since the new number comes from TermCount(). The defaults come
// from m_sumType and m_valueType, which the callers set beforehand.
void TFinGLAutoPostForAcctForm::AppendAddRow()
{
    m_adding = true;
    // The search steps onto a filler row, from which KeepAboveFillers would otherwise pull the
    // cursor away.
    m_moving = true;
    // The first filler row becomes the add row; without one a row is added.
    bool filler = false;
    for (cdsTerm->First(); !cdsTerm->Eof() && !filler; cdsTerm->Next())
        filler = IsFiller(*cdsTerm);
    if (filler) {
        cdsTerm->Prior();
        cdsTerm->Edit();
    } else {
        cdsTerm->Append();
    }
    m_moving = false;
    Put(*cdsTerm, "DocNum", m_line->FieldByName(QStringLiteral("DocNum")).Value());
    Put(*cdsTerm, "DocIt", Variant(m_docIt));
    // With three terms the row gets number 4, which in IDNum order puts it right below them and
    // above the fillers.
    Put(*cdsTerm, "IDNum", Variant(TermCount() + 1));
    Put(*cdsTerm, "SumType", Variant(m_sumType));
    Put(*cdsTerm, "AcctValueType", Variant(m_valueType));
    Put(*cdsTerm, "Coefficient", Variant(1));
    cdsTerm->Post();
    m_adding = false;
}

// Counts on a cloned cursor, so the grid's current row and any edit in progress there are left
// alone. The add row and the fillers have no AcctID and do not count.
int TFinGLAutoPostForAcctForm::TermCount() const
{
    int n = 0;
    ClientDataSet probe;
    probe.CloneCursor(*cdsTerm, true);
    for (probe.First(); !probe.Eof(); probe.Next())
        if (Int(probe, "AcctID") > 0)
            ++n;
    return n;
}

// Neither a term nor a filler is the add row, so a false answer alone does not prove that the row
// is a term.
bool TFinGLAutoPostForAcctForm::OnAddRow() const { return Int(*cdsTerm, "AcctID") <= 0 && !IsFiller(*cdsTerm); }

// Called from the AcctCode cell's text rule, where a returned text is the refusal.
QString TFinGLAutoPostForAcctForm::SetAccount(const QString& typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) {
        if (OnAddRow())
            return QString();
        // Only the last term may go, because terms are expected to be numbered 1 to n without
        // gaps. If term 2 of three went, 1 and 3 would remain and the next add row would be
        // numbered 3 as well.
        if (Int(*cdsTerm, "IDNum") != TermCount())
            return QStringLiteral("添加栏的科目代码不能为空！");
        // The last term goes; its row is removed once the cell is left.
        QTimer::singleShot(0, this, [this] { RemoveLastTerm(); });
        return QString();
    }
    m_lookup->Close();
    // Code and name matches are ranked together by code, so for "66" an account 1002 with "66" in
    // its name wins over account 6601.
    m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE (AcctCode Like ") + ShellText::Quoted(text + u'%') +
                             QStringLiteral(" OR FullName Like ") + ShellText::Quoted(u'%' + text + u'%') +
                             QStringLiteral(") ORDER BY AcctCode"));
    m_lookup->Open();
    if (m_lookup->IsEmpty())
        return QStringLiteral("未找到指定科目编号记录！");
    TakeAccount(*m_lookup);
    return QString();
}

void TFinGLAutoPostForAcctForm::TakeAccount(const ClientDataSet& account)
{
    // This must be read before AcctID is written, as the new AcctID is what stops the row from
    // being the add row.
    const bool wasAdd = OnAddRow();
    m_adding = true;
    EnsureEdit(*cdsTerm);
    Put(*cdsTerm, "AcctID", account.FieldByName(QStringLiteral("AcctID")).Value());
    Put(*cdsTerm, "AcctCode", account.FieldByName(QStringLiteral("AcctCode")).Value());
    Put(*cdsTerm, "AcctName", account.FieldByName(QStringLiteral("FullName")).Value());
    Put(*cdsTerm, "ACItemFormat", account.FieldByName(QStringLiteral("ACItemFormat")).Value());
    // AcctType and LevelCode are copied only if the account's data set has them; the fields above
    // must exist in it.
    if (const platform::Field* t = account.FindField(QStringLiteral("AcctType")))
        Put(*cdsTerm, "AcctType", t->Value());
    if (const platform::Field* l = account.FindField(QStringLiteral("LevelCode")))
        Put(*cdsTerm, "LevelCode", l->Value());
    m_adding = false;
    if (!wasAdd)
        return;
    // The add row became a term: its operator and type are the defaults of
    // the next add row.
    m_sumType = Text(*cdsTerm, "SumType").isEmpty() ? QStringLiteral("+") : Text(*cdsTerm, "SumType");
    m_valueType = Text(*cdsTerm, "AcctValueType").isEmpty() ? QStringLiteral("Y") : Text(*cdsTerm, "AcctValueType");
    // Posting and adding rows waits until the cell's own text handling has returned. The term must
    // be posted before AppendAddRow counts it, and the saved record number then returns the user
    // to the term just filled.
    QTimer::singleShot(0, this, [this] {
        const int at = cdsTerm->RecNo();
        PostIfEditing(*cdsTerm);
        AppendAddRow();
        cdsTerm->SetRecNo(at);
    });
}

void TFinGLAutoPostForAcctForm::RemoveLastTerm()
{
    // Cancelling brings the stored account back, so TermCount() still includes the term to be
    // removed and its number is the last one.
    if (cdsTerm->State() == platform::dsEdit || cdsTerm->State() == platform::dsInsert)
        cdsTerm->Cancel();
    const int last = TermCount();
    if (last < 1 || !cdsTerm->Locate(QStringLiteral("IDNum"), Variant(last)))
        return;
    cdsTerm->Delete();
    // The add row takes the removed term's number.
    for (cdsTerm->First(); !cdsTerm->Eof(); cdsTerm->Next())
        if (OnAddRow()) {
            // With three terms, term 3 is gone and the add row moves from 4 to 3, which keeps the
            // numbers without a gap.
            cdsTerm->Edit();
            Put(*cdsTerm, "IDNum", Variant(last));
            cdsTerm->Post();
            break;
        }
    FillGrid();
    cdsTerm->Locate(QStringLiteral("IDNum"), Variant(last));
}

void TFinGLAutoPostForAcctForm::PickAccount()
{
    if (!m_picker) {
        m_picker = TQXCustomForm::Create<TSelAccountingForm>(this);
        // Typed accounts are not limited to leaf accounts either, so both ways accept the same
        // accounts.
        m_picker->LeafOnly = false;
    }
    if (m_picker->exec() != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    TakeAccount(*m_picker->cdsData);
}

bool TFinGLAutoPostForAcctForm::EditItems()
{
    // Fillers are turned away here too, by their empty ACItemFormat.
    if (OnAddRow() || Text(*cdsTerm, "ACItemFormat").isEmpty())
        return false;
    const QString format = Text(*cdsTerm, "ACItemFormat");
    // A code counts only right after "[" or ";" and before ":", so in "[S:1;D:1]" both S and D are
    // found, but a letter inside other text is not.
    const auto has = [&format](const char* code) {
        const QString c = QLatin1String(code) + u':';
        return format.contains(u'[' + c) || format.contains(u';' + c);
    };
    EnsureEdit(*cdsTerm);
    // The term's empty items are first taken from the line.
    const auto take = [this](std::initializer_list<const char*> fields) {
        const QString key = QLatin1String(*fields.begin());
        const platform::Field* own = cdsTerm->FindField(key);
        // The first field of the group decides, and "0" counts as empty. The group is copied as a
        // whole, so the ID, code and name come from the same row.
        if (own && !own->IsNull() && !own->AsString().isEmpty() && own->AsString() != u"0")
            return;
        for (const char* f : fields)
            Put(*cdsTerm, f, m_line->FieldByName(QLatin1String(f)).Value());
    };
    if (has("S"))
        take({"SupplierID", "SuppCode", "SuppName"});
    if (has("C"))
        take({"CustomerID", "CustCode", "CustName"});
    if (has("D"))
        take({"DeptID", "DeptCode", "DeptName"});
    if (has("E"))
        take({"EmpID", "EmpCode", "EmpName"});
    // The extra test matters for a WHCode of "0": take alone would treat it as empty and replace
    // it, but here it is kept.
    if (has("W") && Text(*cdsTerm, "WHCode").isEmpty())
        take({"WHCode", "FTCode", "WHName"});
    if (has("P"))
        take({"PartID", "PartCode", "PartDesc"});
    return TFinGLAutoPostItemForm::EditRow(this, ItemForm, *cdsTerm);
}

// Makes all its checks before it drops or renumbers a row, so after a refusal the grid still has
// its add row and fillers and editing can go on.
void TFinGLAutoPostForAcctForm::btnOkClick()
{
    PostIfEditing(*cdsTerm);
    const int terms = TermCount();
    if (ckCE->isChecked() && terms > 0) {
        QXUtils::ShowWarningInfo(QStringLiteral("结转余额取借贷平衡差额时不能同时取科目期末值。"));
        return;
    }
    // An empty coefficient counts as 1 and is not refused; the formula text gets the field as
    // typed.
    const QString coefText = edCoefficient->text().trimmed();
    Decimal coefficient = Decimal::FromInteger(1);
    if (!coefText.isEmpty()) {
        const std::optional<Decimal> d = Decimal::FromString(coefText);
        if (!d) {
            QXUtils::ShowWarningInfo(QStringLiteral("结转系数必须是数值。"));
            edCoefficient->setFocus();
            return;
        }
        coefficient = *d;
    }
    // Text in the constant's field is parsed only when the box is checked, so a hidden leftover
    // value cannot block OK.
    Decimal constValue;
    if (ckConst->isChecked()) {
        const std::optional<Decimal> d = Decimal::FromString(edConstValue->text().trimmed());
        if (!d) {
            QXUtils::ShowWarningInfo(QStringLiteral("金额常量必须是数值。"));
            edConstValue->setFocus();
            return;
        }
        constValue = *d;
    }
    // Rows without account go; the terms are numbered in their order.
    AutoPostRows::DropRows(*cdsTerm, [](const ClientDataSet& row) { return Int(row, "AcctID") <= 0; });
    QList<AutoPostRows::TermText> texts;
    int n = 0;
    for (cdsTerm->First(); !cdsTerm->Eof(); cdsTerm->Next()) {
        ++n;
        cdsTerm->Edit();
        if (Int(*cdsTerm, "IDNum") <= 0)
            Put(*cdsTerm, "IDNum", Variant(n));
        Put(*cdsTerm, "RowID", cdsTerm->FieldByName(QStringLiteral("IDNum")).Value());
        if (cdsTerm->FieldByName(QStringLiteral("Coefficient")).IsNull())
            Put(*cdsTerm, "Coefficient", Variant(1));
        cdsTerm->Post();
        // An empty operator reads as "+" in the formula text, while the term's own field stays
        // empty.
        texts.append({Text(*cdsTerm, "SumType").isEmpty() ? QStringLiteral("+") : Text(*cdsTerm, "SumType"),
                      Text(*cdsTerm, "AcctValueType"), Text(*cdsTerm, "AcctCode"), Text(*cdsTerm, "ItemDesc"),
                      AutoPostRows::CoefficientText(*cdsTerm, "Coefficient")});
    }
    // These results are only offered to the caller: the line behind m_line is not written here,
    // just its terms.
    CE = ckCE->isChecked();
    Const = ckConst->isChecked();
    ConstValue = constValue;
    Coefficient = coefficient;
    FormulaText = AutoPostRows::FormulaText(edConstValue->text().trimmed(), Const, CE, texts, coefText);

    // Back into the definition editor's terms of the line.
    for (m_terms->First(); !m_terms->Eof();) {
        if (Int(*m_terms, "DocIt") == m_docIt)
            m_terms->Delete();
        else
            m_terms->Next();
    }
    for (cdsTerm->First(); !cdsTerm->Eof(); cdsTerm->Next()) {
        m_terms->Append();
        // Fields are matched by name, so the two data sets may differ in column order. A field
        // that the copy lacks is left unset in the new row.
        for (int i = 0; i < m_terms->FieldCount(); ++i) {
            platform::Field& to = m_terms->Fields(i);
            if (const platform::Field* from = cdsTerm->FindField(to.FieldName()))
                to.SetValue(from->Value());
        }
        m_terms->Post();
    }
    accept();
}
