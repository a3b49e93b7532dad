/*
 * Builds the filter dialog and turns what was entered into SQL text. The constructor lays out the
 * editors, SetDates and SetKinds preset them, and the picker buttons write a chosen code or value
 * back into the editor beside them. OK closes the dialog through Accept, which first has the price
 * checked. Filter then reads the editors into a Values record, and both Condition and BatchCall
 * start from that record, so the two texts describe the same selection. The Ranges table, the
 * editor arrays and the Values arrays share the index order of the Range enum.
 */
#include "modules/stockplus/EnterInvifForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/ErrorReport.h"
#include "platform/core/DateTime.h"
#include "platform/ui/Editors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::Decimal;

namespace {

struct RangeDef {
    const char* caption;
    const char* column;
    // An empty string here suppresses the picker button in the constructor, so Pick is not reached
    // for that range.
    const char* codeField;   // the picker's code field; empty: typed only
};
// Indexed by the Range enum, so the rows must stay in its order. A swapped row would pair an
// editor with another column and would also shift what Pick looks up in the chosen record.
const RangeDef Ranges[] = {
    {"存货分类", "MCCode", ""},      {"存货编码", "PartCode", "PartCode"}, {"仓库编码", "WHCode", "WHCode"},
    {"部门编码", "DeptCode", "DeptCode"}, {"职员编码", "EmpCode", "EmpCode"}, {"供应商编码", "SuppCode", "SuppCode"},
    {"客户编码", "CustCode", "CustCode"},
};

// Makes an SQL string literal: inner quotes are doubled before the outer ones are added, so a'b
// becomes 'a''b' and a quote in the input cannot end the literal early.
QString Literal(const QString& v)
{
    return u'\'' + QString(v).replace(u'\'', QStringLiteral("''")) + u'\'';
}

// Reads from the current record of the shared PartCustomData. A missing, closed or empty data set
// and an unknown field give an empty string, which callers treat as "not defined".
QString PacketText(const QString& field)
{
    platform::ClientDataSet* packet = QXDllExport::PartCustomData;
    platform::Field* f = packet && packet->Active() && !packet->IsEmpty() ? packet->FindField(field) : nullptr;
    return f ? f->AsString() : QString();
}

// The clamp keeps the count within the ten-element property arrays: a stored 12 gives 10, a
// negative number gives 0. Without an open SysInitInfoData no property row is shown.
int PropCount()
{
    platform::ClientDataSet* info = QXDllExport::SysInitInfoData;
    platform::Field* f = info && info->Active() && !info->IsEmpty() ? info->FindField(QStringLiteral("PartPropCount"))
                                                                     : nullptr;
    return f ? std::clamp(f->AsInteger(), 0, 10) : 0;
}

} // namespace

TEnterInvifForm::TEnterInvifForm(QWidget* parent) : TQXCustomForm(parent)
{
    setObjectName(QStringLiteral("EnterInvifForm"));
    setWindowTitle(QStringLiteral("筛选"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral(" 更新条件：输入"), this));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(1);
    layout->addLayout(grid);
    int row = 0;
    for (int r = 0; r < RangeCount; ++r, ++row) {
        grid->addWidget(new QLabel(QString::fromUtf8(Ranges[r].caption), this), row, 0);
        // Called for both ends of a range within the same pass of the loop, which is why capturing
        // r and row by reference is enough here.
        const auto editor = [&](QLineEdit*& e, int column, const char* side) {
            e = new QLineEdit(this);
            // The last four letters of the column, "Code", are cut off to form the object name:
            // PartCode gives edPartBegin and edPartEnd, MCCode gives edMCBegin and edMCEnd.
            e->setObjectName(QStringLiteral("ed%1%2").arg(QLatin1String(Ranges[r].column).chopped(4), QLatin1String(side)));
            e->setMaxLength(64);
            auto* box = new QHBoxLayout;
            box->setSpacing(0);
            box->addWidget(e);
            if (*Ranges[r].codeField) {
                auto* pick = new QToolButton(this);
                pick->setText(QStringLiteral("..."));
                box->addWidget(pick);
                // The click handler runs long after this lambda has returned, so it captures a
                // copy of the editor pointer and of r, not the reference parameter e.
                QLineEdit* target = e;
                connect(pick, &QToolButton::clicked, this, [this, r, target] { Pick(Range(r), target); });
            }
            grid->addLayout(box, row, column);
        };
        editor(edFrom[r], 1, "Begin");
        grid->addWidget(new QLabel(QStringLiteral("至"), this), row, 2);
        editor(edTo[r], 3, "End");
    }
    // Fixed once per dialog. Filter later reads just this many property rows, so the hidden ones
    // cannot contribute a condition.
    m_propCount = PropCount();
    // Ten rows are built whatever the count is, so the property arrays hold no null pointers. Each
    // row sits in a widget of its own, which lets one setVisible call hide its label, editor,
    // button and box together.
    for (int j = 0; j < 10; ++j, ++row) {
        propRows[j] = new QWidget(this);
        auto* line = new QHBoxLayout(propRows[j]);
        line->setContentsMargins(0, 0, 0, 0);
        const QString caption = PacketText(QStringLiteral("DefProp%1").arg(j));
        lbPartProp[j] = new QLabel(caption.isEmpty() ? QStringLiteral("属性项 %1").arg(j) : caption, propRows[j]);
        lbPartProp[j]->setObjectName(QStringLiteral("lbPartProp%1").arg(j));
        edPartProd[j] = new QLineEdit(propRows[j]);
        edPartProd[j]->setObjectName(QStringLiteral("edPartProd%1").arg(j));
        edPartProd[j]->setMaxLength(64);
        auto* pick = new QToolButton(propRows[j]);
        pick->setText(QStringLiteral("..."));
        connect(pick, &QToolButton::clicked, this, [this, j] { PickProperty(j); });
        ckPartProp[j] = new QCheckBox(QStringLiteral("包含"), propRows[j]);
        ckPartProp[j]->setObjectName(QStringLiteral("ckPartProp%1").arg(j));
        line->addWidget(lbPartProp[j]);
        line->addWidget(edPartProd[j], 1);
        line->addWidget(pick);
        line->addWidget(ckPartProp[j]);
        grid->addWidget(propRows[j], row, 0, 1, 4);
        propRows[j]->setVisible(j < m_propCount);
    }
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(new QLabel(QStringLiteral("更新单价为："), this));
    edPrice = new QLineEdit(this);
    edPrice->setObjectName(QStringLiteral("edPrice"));
    priceRow->addWidget(edPrice);
    layout->addLayout(priceRow);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("业务日期"), this));
    edBeginDate = new platform::ui::DateEdit(this);
    edBeginDate->setObjectName(QStringLiteral("edBeginDate"));
    edEndDate = new platform::ui::DateEdit(this);
    edEndDate->setObjectName(QStringLiteral("edEndDate"));
    dateRow->addWidget(edBeginDate);
    dateRow->addWidget(new QLabel(QStringLiteral("至"), this));
    dateRow->addWidget(edEndDate);
    layout->addLayout(dateRow);
    auto* kindRow = new QHBoxLayout;
    kindRow->addWidget(new QLabel(QStringLiteral("业务类别"), this));
    edObjType = new QComboBox(this);
    edObjType->setObjectName(QStringLiteral("edObjType"));
    kindRow->addWidget(edObjType, 1);
    ckPrice = new QCheckBox(QStringLiteral("更新已输入单价记录"), this);
    ckPrice->setObjectName(QStringLiteral("ckPrice"));
    kindRow->addWidget(ckPrice);
    layout->addLayout(kindRow);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确认"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // OK is wired to Accept rather than to QDialog::accept, so a refused price keeps the dialog
    // open.
    connect(ok, &QPushButton::clicked, this, [this] { Accept(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The cached pickers were created without a parent, so Qt's parent ownership does not delete them.
// Slots that were not used are still null, and deleting null does nothing.
TEnterInvifForm::~TEnterInvifForm()
{
    for (TSelListForm* p : m_pickers)
        delete p;
}

void TEnterInvifForm::SetDates(const QDate& begin, const QDate& end)
{
    // An invalid QDate is passed on as Null, which Filter's date helper turns back into an invalid
    // QDate.
    const auto value = [](const QDate& d) {
        return d.isValid() ? platform::Variant(platform::DateTime::FromDate(d)) : platform::Variant::Null();
    };
    edBeginDate->SetEditValue(value(begin));
    edEndDate->SetEditValue(value(end));
}

void TEnterInvifForm::SetKinds(const QList<std::pair<int, QString>>& kinds)
{
    // Clearing the box loses the selection, so its type is remembered first and looked up again in
    // the new list. If it is no longer there, findData gives -1 and the first entry is chosen.
    const int current = edObjType->currentData().isValid() ? edObjType->currentData().toInt() : 0;
    edObjType->clear();
    for (const auto& [type, name] : kinds)
        edObjType->addItem(name, type);
    const int at = edObjType->findData(current);
    edObjType->setCurrentIndex(at < 0 ? 0 : at);
}

// Empty text is valid and returns early without touching the message. Otherwise the message is
// overwritten, with an empty string when the price is accepted. Zero passes, since just a sign
// below 0 is refused.
bool TEnterInvifForm::PriceValid(QString* message) const
{
    const QString text = edPrice->text().trimmed();
    if (text.isEmpty())
        return true;
    const auto value = Decimal::FromString(text);
    const QString refusal = !value ? QStringLiteral("单价不是有效的数字。")
                            : value->Sign() < 0 ? QStringLiteral("单价不可为负数。")
                                                : QString();
    if (message)
        *message = refusal;
    return refusal.isEmpty();
}

TEnterInvifForm::Values TEnterInvifForm::Filter() const
{
    Values v;
    // PriceValid has to come first, because the optional from FromString is dereferenced without a
    // further test. Text that is not a valid price leaves v.price empty, the same as no text.
    if (const QString text = edPrice->text().trimmed(); !text.isEmpty() && PriceValid())
        v.price = *Decimal::FromString(text);
    const auto date = [](const platform::ui::DateEdit* e) {
        const platform::Variant d = e->EditValue();
        return d.IsEmpty() ? QDate() : d.ToDateTime().Date();
    };
    v.begin = date(edBeginDate);
    v.end = date(edEndDate);
    // With nothing selected, currentData is invalid and the type becomes 0, which Condition reads
    // as its combined group of kinds.
    v.objType = edObjType->currentData().isValid() ? edObjType->currentData().toInt() : 0;
    v.withPriced = ckPrice->isChecked();
    for (int r = 0; r < RangeCount; ++r) {
        v.from[r] = edFrom[r]->text().trimmed();
        v.to[r] = edTo[r]->text().trimmed();
    }
    for (int j = 0; j < m_propCount; ++j) {
        v.props[j] = edPartProd[j]->text().trimmed();
        v.contains[j] = ckPartProp[j]->isChecked();
    }
    return v;
}

// The text starts with AND, so it has to follow an existing WHERE condition.
QString TEnterInvifForm::Condition() const
{
    const Values v = Filter();
    QString c = QStringLiteral("AND DocDate >= '") + v.begin.toString(Qt::ISODate) +
                QStringLiteral("' AND DocDate <= '") + v.end.toString(Qt::ISODate) + u'\'';
    // Type 0 stands for 3511, 3517 and 3505 together. For 3505, both here and when chosen alone, a
    // line counts only with a nonzero InPackQty or InQty; ISNULL makes a null quantity count as 0.
    if (v.objType == 0)
        c += QStringLiteral(" AND (ObjType = 3511 OR ObjType = 3517 OR (ObjType = 3505 AND "
                            "(ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0))) ");
    else if (v.objType == 3505)
        c += QStringLiteral(" AND (ObjType = 3505 AND (ISNULL(InPackQty,0) <> 0 OR ISNULL(InQty,0) <> 0))");
    else
        c += QStringLiteral(" AND ObjType = ") + QString::number(v.objType);
    // Unless priced lines are wanted too, a line must have neither an in price nor an out price,
    // where null and 0 both mean no price.
    if (!v.withPriced)
        c += QStringLiteral(" AND (ISNULL(InPrice,0)=0 AND ISNULL(OutPrice,0)=0)");
    // A lone lower value is an exact match, not an open range: from A01 with no upper value gives
    // = 'A01', A01 with A09 gives >= 'A01' AND <= 'A09', and A09 as upper value alone gives <=
    // 'A09'.
    for (int r = 0; r < RangeCount; ++r) {
        const QString column = QLatin1String(Ranges[r].column);
        if (!v.from[r].isEmpty() && !v.to[r].isEmpty())
            c += QStringLiteral(" AND ") + column + QStringLiteral(" >= ") + Literal(v.from[r]) + QStringLiteral(" AND ") +
                 column + QStringLiteral(" <= ") + Literal(v.to[r]);
        else if (!v.from[r].isEmpty())
            c += QStringLiteral(" AND ") + column + QStringLiteral(" = ") + Literal(v.from[r]);
        else if (!v.to[r].isEmpty())
            c += QStringLiteral(" AND ") + column + QStringLiteral(" <= ") + Literal(v.to[r]);
    }
    // The loop may run over ten entries because Filter leaves the hidden rows empty and those are
    // skipped. With the box ticked the percent signs go inside the literal, so AB becomes LIKE
    // '%AB%'.
    for (int j = 0; j < 10; ++j) {
        if (v.props[j].isEmpty())
            continue;
        c += QStringLiteral(" AND DefProp%1").arg(j) +
             (v.contains[j] ? QStringLiteral(" LIKE ") + Literal(u'%' + v.props[j] + u'%')
                            : QStringLiteral(" = ") + Literal(v.props[j]));
    }
    return c;
}

// The arguments are positional: six leading ones, fourteen range bounds, ten property values and
// the flag text, 31 in total. Unused ones are sent as '' rather than left out, since a gap would
// shift those after it.
QString TEnterInvifForm::BatchCall(int enterID) const
{
    const Values v = Filter();
    QStringList args{QString::number(enterID), Literal(v.price ? v.price->ToString() : QString()),
                     Literal(v.begin.toString(Qt::ISODate)), Literal(v.end.toString(Qt::ISODate)),
                     QString::number(v.objType), v.withPriced ? QStringLiteral("1") : QStringLiteral("0")};
    for (int r = 0; r < RangeCount; ++r)
        args << Literal(v.from[r]) << Literal(v.to[r]);
    // The ten check boxes travel as one string of 0 and 1, the position being the property number:
    // rows 0 and 2 ticked give '1010000000'.
    QString contains;
    for (int j = 0; j < 10; ++j) {
        args << Literal(v.props[j]);
        contains += v.contains[j] ? u'1' : u'0';
    }
    args << Literal(contains);
    return QStringLiteral("exec InvEnterPriceBatch ") + args.join(QStringLiteral(", "));
}

void TEnterInvifForm::Pick(Range range, QLineEdit* editor)
{
    // A reference to the slot, so the form created below is stored in m_pickers. Later picks for
    // the same range reuse it until the destructor deletes it.
    TSelListForm*& picker = m_pickers[range];
    if (!picker) {
        switch (range) {
        case Item: picker = TQXCustomForm::Create<TSelPartForm>(); break;
        case Warehouse: picker = TQXCustomForm::Create<TSelWHForm>(); break;
        case Department: picker = TQXCustomForm::Create<TSelDeptForm>(); break;
        case Employee: picker = TQXCustomForm::Create<TSelEmployeeForm>(); break;
        case Supplier: picker = TQXCustomForm::Create<TSelSupplierForm>(); break;
        case Customer: picker = TQXCustomForm::Create<TSelCustomerForm>(); break;
        default: return;
        }
    }
    // A cancelled picker, or one without a current record, leaves the editor's text as it was.
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    if (const platform::Field* f = picker->cdsData->FindField(QLatin1String(Ranges[range].codeField)))
        editor->setText(f->AsString());
}

void TEnterInvifForm::PickProperty(int j)
{
    // The check-item class bound to the property, else its value list; the
    // pickers live for one pick.
    const int checkClass = PacketText(QStringLiteral("CheckID%1").arg(j)).toInt();
    // toInt gives 0 for an empty or non-numeric CheckID, so a property without a bound class falls
    // through to the value list below.
    if (checkClass >= 1) {
        std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>());
        picker->SetCheckClass(checkClass);
        if (picker->exec() == QDialog::Accepted && picker->cdsData->Active() && !picker->cdsData->IsEmpty())
            edPartProd[j]->setText(picker->cdsData->FieldByName(QStringLiteral("DacvName")).AsString());
        return;
    }
    std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(this));
    picker->PropType = 0;
    picker->PartID = 0;
    picker->PropID = j;
    picker->lbTitle->setText(u' ' + QXFrame::PartNameCaption + QStringLiteral("属性：") + lbPartProp[j]->text());
    if (picker->exec() == QDialog::Accepted && picker->cdsData->Active() && !picker->cdsData->IsEmpty())
        edPartProd[j]->setText(picker->cdsData->FieldByName(QStringLiteral("PropValue")).AsString());
}

void TEnterInvifForm::Accept()
{
    QString message;
    if (!PriceValid(&message)) {
        platform::ui::ReportError(this, message);
        edPrice->setFocus();
        return;
    }
    accept();
}
