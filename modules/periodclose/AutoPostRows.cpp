/*
 * Turns formula parts and check items into display text, and sets up server-bound datasets,
 * editable grids and dialog buttons. MakeGrid has to run before LookupColumn and ButtonColumn,
 * because those two look up a column it created by field name and change its editor. Typed input
 * is handled on the dataset's fields instead: the handlers refuse a text by throwing
 * platform::Error. Failures in button actions and in transactions end as a message to the user.
 * Apart from one constant field list nothing is kept between calls.
 */
#include "modules/periodclose/AutoPostRows.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

using platform::ClientDataSet;

namespace AutoPostRows {

// Writes the formula as one line, leaving out coefficients of "1". CE() takes precedence when both
// flags are set. With the constant 5, one term "+", "V", "1002" with coefficient 2, and a line
// coefficient of 3, the result is "(5 + V (1002) * 2) * 3".
QString FormulaText(const QString& constText, bool isConst, bool isCE, const QList<TermText>& terms,
                    const QString& lineCoefficient)
{
    QString text;
    if (isCE)
        text = QStringLiteral(" + CE()");
    else if (isConst)
        text = QStringLiteral(" + ") + constText;
    for (const TermText& t : terms) {
        text += u' ' + t.sumType + u' ' + t.valueType + QStringLiteral(" (") + t.acctCode;
        text += t.itemDesc.isEmpty() ? QStringLiteral(")") : u',' + t.itemDesc + u')';
        if (t.coefficient != u"1")
            text += QStringLiteral(" * ") + t.coefficient;
    }
    // Each part was added with a blank, an operator and a blank in front, so three characters come
    // off the start. This relies on sumType being a single character.
    text = text.mid(3);
    if (!lineCoefficient.isEmpty() && lineCoefficient != u"1") {
        // The line coefficient applies to the whole sum, so two terms, or a constant and a term,
        // are bracketed first; otherwise it would seem to multiply the last part only.
        if (terms.size() > 1 || (terms.size() == 1 && isConst))
            text = u'(' + text + QStringLiteral(") * ") + lineCoefficient;
        else
            text += QStringLiteral(" * ") + lineCoefficient;
    }
    return text;
}

// Empty codes are skipped together with their captions. Project P1 and department D2 give ";
// 项目:P1; 部门:D2", and the final mid(2) removes the leading separator; with no codes at all the text
// stays empty.
QString ItemDescText(const QString& project, const QString& supplier, const QString& customer, const QString& dept,
                     const QString& employee, const QString& warehouse, const QString& itemCaption,
                     const QString& item)
{
    QString text;
    const auto add = [&text](const QString& caption, const QString& code) {
        if (!code.isEmpty())
            text += QStringLiteral("; ") + caption + u':' + code;
    };
    add(QStringLiteral("项目"), project);
    add(QStringLiteral("供应商"), supplier);
    add(QStringLiteral("客户"), customer);
    add(QStringLiteral("部门"), dept);
    add(QStringLiteral("职员"), employee);
    add(QStringLiteral("仓库"), warehouse);
    add(itemCaption, item);
    return text.mid(2);
}

// A work area below 600 allows 8 rows, a larger one 12. With 700, 3 definitions give 6 rows, 9
// give 9 and 20 give 12; none at all gives the full 12.
int ListGridRows(int workAreaHeight, int definitions)
{
    const int most = workAreaHeight < 600 ? 8 : 12;
    if (definitions <= 0)
        return most;
    return std::clamp(definitions, 6, most);
}

// A list of exclusions, compared case-sensitively: a code not named here, even an empty one, is
// accepted.
bool FormulaValueType(const QString& code)
{
    // The statements' own SY and SL (movements without the carry-forward
    // vouchers) have no column in the transfer's value sets: ValueColumn
    // would read them as the closing balance.
    return code != u"NC" && code != u"NJC" && code != u"NDC" && code != u"SY" && code != u"SL";
}

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const QStringList& CheckItemFields()
{
    static const QStringList fields{
        QStringLiteral("Project"),  QStringLiteral("SupplierID"), QStringLiteral("SuppCode"), QStringLiteral("SuppName"),
        QStringLiteral("CustomerID"), QStringLiteral("CustCode"), QStringLiteral("CustName"), QStringLiteral("DeptID"),
        QStringLiteral("DeptCode"), QStringLiteral("DeptName"),   QStringLiteral("EmpID"),    QStringLiteral("EmpCode"),
        QStringLiteral("EmpName"),  QStringLiteral("PartID"),     QStringLiteral("PartCode"), QStringLiteral("PartDesc"),
        QStringLiteral("POCode"),   QStringLiteral("OGCode"),     QStringLiteral("SOCode"),   QStringLiteral("FTCode"),
        QStringLiteral("WHCode"),   QStringLiteral("WHName"),     QStringLiteral("DefRef1"),  QStringLiteral("DefRef2"),
        QStringLiteral("DefRef3"),  QStringLiteral("DefRef4"),    QStringLiteral("DefRef5"),  QStringLiteral("DefRef6"),
        QStringLiteral("DefRef7"),  QStringLiteral("DefRef8"),    QStringLiteral("ItemDesc")};
    return fields;
}

// A missing field and a null both count as factor 1, returned as the very text that FormulaText
// leaves out.
QString CoefficientText(const ClientDataSet& row, const char* field)
{
    const platform::Field* f = row.FindField(QLatin1String(field));
    if (!f || f->IsNull())
        return QStringLiteral("1");
    return PartLineRules::Exact(f).ToString();
}

// The caller owns the dataset, which is not opened here. AppServer is read at the moment of the
// call, so it must already be set.
std::unique_ptr<ClientDataSet> Remote(const QString& name, const QString& provider)
{
    auto ds = std::make_unique<ClientDataSet>(name);
    ds->SetRemoteServer(QXDllExport::AppServer);
    ds->SetProviderName(provider);
    return ds;
}

// Returns true only after the commit went through. On false the user has already seen the error,
// so callers need not report it again.
bool InTransaction(const std::function<void()>& work)
{
    try {
        QXDllExport::ServerTransaction transaction;
        work();
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        // The transaction object is already destroyed, uncommitted, when this runs, so it does not
        // stay open while the message waits for the user.
        const QString text = QString::fromUtf8(e.what());
        QXUtils::ShowErrorInfo(text);
        return false;
    }
}

// Hands back the view and, through the reference parameter, the grid, which belongs to parent.
// Editing is on for the view as a whole; readOnly then locks single columns.
platform::ui::GridView* MakeGrid(QWidget* parent, const QString& name, ClientDataSet* dataSet,
                                 std::initializer_list<GridCol> columns, platform::ui::Grid*& grid)
{
    grid = new platform::ui::Grid(parent);
    grid->setObjectName(QStringLiteral("grd") + name);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tv") + name);
    view->SetDataSet(dataSet);
    view->SetEditing(true);
    for (const GridCol& c : columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("tv") + name + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetReadOnly(c.readOnly);
    }
    return view;
}

void LookupColumn(platform::ui::GridView* view, const char* field, ClientDataSet* list, const char* key,
                  const char* listFields, const char* shown, int rows)
{
    platform::ui::GridColumn* column = view->ColumnByFieldName(QLatin1String(field));
    // Starting from the column's present properties keeps the settings not named here.
    platform::ui::EditorProperties p = column->Properties();
    p.listDataSet = list;
    p.keyFieldNames = QLatin1String(key);
    p.listFieldNames = QLatin1String(listFields);
    p.resultFieldName = QLatin1String(shown);
    p.showListHeader = false;
    p.dropDownRows = rows;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    column->SetProperties(p);
}

// The action is copied and lives as long as the column, so whatever it refers to must live as long
// too.
void ButtonColumn(platform::ui::GridView* view, const char* field, const std::function<void()>& action)
{
    platform::ui::GridColumn* column = view->ColumnByFieldName(QLatin1String(field));
    column->SetEditorKind(platform::ui::EditorKind::Button);
    QObject::connect(column, &platform::ui::GridColumn::ButtonClick, column, [action](int) { action(); });
}

// The handler itself stores nothing: take must write the value and return an empty text, or return
// the reason for refusing it, which is thrown. A field the dataset lacks is skipped.
void OnTyped(ClientDataSet& ds, const char* field, const std::function<QString(const QString&)>& take)
{
    if (platform::Field* f = ds.FindField(QLatin1String(field)))
        f->OnSetText = [take](platform::Field&, const QString& text) {
            const QString refusal = take(text);
            if (!refusal.isEmpty())
                throw platform::Error(refusal);
        };
}

// Blank input stores whenEmpty, " 2.5 " stores 2.5, and "abc" throws the invalid text before the
// field is touched.
void OnTypedNumber(ClientDataSet& ds, const char* field, const QString& invalid, const platform::Variant& whenEmpty)
{
    if (platform::Field* f = ds.FindField(QLatin1String(field)))
        f->OnSetText = [invalid, whenEmpty](platform::Field& target, const QString& text) {
            if (text.trimmed().isEmpty()) {
                target.SetValue(whenEmpty);
                return;
            }
            const std::optional<platform::Decimal> d = platform::Decimal::FromString(text.trimmed());
            if (!d)
                throw platform::Error(invalid);
            PartLineRules::Store(target, *d);
        };
}

void DropRows(ClientDataSet& ds, const std::function<bool(const ClientDataSet&)>& drop)
{
    // With the change log off, the removed rows are not recorded as deletions to be applied later;
    // the previous setting is put back afterwards.
    const bool logging = ds.LogChanges();
    ds.SetLogChanges(false);
    // Deleting makes the following row current, so the cursor moves on only when a row is kept.
    // Calling Next after a delete would leave the following row untested.
    for (ds.First(); !ds.Eof();) {
        if (drop(ds))
            ds.Delete();
        else
            ds.Next();
    }
    ds.SetLogChanges(logging);
    ds.First();
}

// Only cancel is wired, to reject the dialog; the caller connects ok, for instance through
// OnClick.
void OkCancelRow(QDialog* dialog, QBoxLayout* outer, QPushButton*& ok, QPushButton*& cancel)
{
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ok = new QPushButton(QStringLiteral("确认"), dialog);
    cancel = new QPushButton(QStringLiteral("取消"), dialog);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    outer->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// Exceptions must not escape from a Qt slot into the event loop, so they are caught here and
// shown. The connection ends with the button.
void OnClick(QPushButton* button, const std::function<void()>& action)
{
    QObject::connect(button, &QPushButton::clicked, button, [action] {
        try {
            action();
        } catch (const std::exception& e) {
            QXUtils::ShowErrorInfo(QString::fromUtf8(e.what()));
        }
    });
}

} // namespace AutoPostRows
