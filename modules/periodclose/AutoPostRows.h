#pragma once
// The rules of the automatic transfer editors that need no widgets: the
// formula text of a line, the check-item text, the grid height of the
// list, the value types a formula offers, and the row helpers the editors
// share (the check-item columns of lines and terms, renumbering lines).

#include "ledger/PeriodCloseRows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <memory>

class QBoxLayout;
class QDialog;
class QPushButton;
class QWidget;

namespace platform::ui {
class Grid;
class GridView;
} // namespace platform::ui

namespace AutoPostRows {

using PeriodCloseRows::Int;
using PeriodCloseRows::Text;

// The field's value when the row has the field (rows of lines and terms
// share the check-item columns but not all others).
inline void Put(platform::ClientDataSet& ds, const char* field, const platform::Variant& value)
{
    if (platform::Field* f = ds.FindField(QLatin1String(field)))
        f->SetValue(value);
}

inline void EnsureEdit(platform::ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

inline void PostIfEditing(platform::ClientDataSet& ds)
{
    if (ds.State() == platform::dsEdit || ds.State() == platform::dsInsert)
        ds.Post();
}

// One term of a formula as its text shows it.
struct TermText {
    QString sumType;      // "+" or "-"
    QString valueType;    // "Y", "JF", ...
    QString acctCode;
    QString itemDesc;
    QString coefficient;  // the coefficient's text ("1" for 1)
};

// The formula text of a line: the constant (" + " + constText when
// isConst) or " + CE()" (isCE), each term as " op type (code[,items])"
// with " * coefficient" unless it is 1, the first three characters cut;
// a line coefficient other than "1" or "" multiplies the whole, bracketed
// when there are several terms or one term with a constant.
QString FormulaText(const QString& constText, bool isConst, bool isCE, const QList<TermText>& terms,
                    const QString& lineCoefficient);

// The check-item text ("项目:p; 供应商:s; ..."): each non-empty code in the
// order project, supplier, customer, department, employee, warehouse, item
// (named by itemCaption), joined by "; ".
QString ItemDescText(const QString& project, const QString& supplier, const QString& customer, const QString& dept,
                     const QString& employee, const QString& warehouse, const QString& itemCaption,
                     const QString& item);

// Rows of the definition grid: between 6 and 8 on a work area lower than
// 600 pixels, between 6 and 12 otherwise, as many as there are definitions
// within those bounds, the maximum when there are none.
int ListGridRows(int workAreaHeight, int definitions);

// The value types a formula term may take: every code of the property
// list but the year-opening ones and the statements' SY and SL.
bool FormulaValueType(const QString& code);

// The check-item columns a line and a term share (ids, codes, names).
const QStringList& CheckItemFields();

// The text shortest for a coefficient ("2", "0.5"); "1" for an empty one.
QString CoefficientText(const platform::ClientDataSet& row, const char* field);

// ---- server calls
// A dataset on the plug-in's connection (not opened).
std::unique_ptr<platform::ClientDataSet> Remote(const QString& name, const QString& provider);
// work inside one server transaction: committed when it passes; any
// failure is rolled back and its text shown in the error box (false).
bool InTransaction(const std::function<void()>& work);

// ---- the editors' widgets
struct GridCol {
    const char* field;
    const char* caption;
    int width;
    bool readOnly;
};
// An editable grid of the name ("grd" + name; its view "tv" + name, the
// columns "tv" + name + field) over dataSet with the columns.
platform::ui::GridView* MakeGrid(QWidget* parent, const QString& name, platform::ClientDataSet* dataSet,
                                 std::initializer_list<GridCol> columns, platform::ui::Grid*& grid);
// A column choosing its field's value from list (key field, the list's
// columns, the text shown).
void LookupColumn(platform::ui::GridView* view, const char* field, platform::ClientDataSet* list, const char* key,
                  const char* listFields, const char* shown, int rows = 8);
// A column whose button runs action.
void ButtonColumn(platform::ui::GridView* view, const char* field, const std::function<void()>& action);
// A typed text goes to take, whose answer is the refusal (empty: taken).
void OnTyped(platform::ClientDataSet& ds, const char* field, const std::function<QString(const QString&)>& take);
// A typed coefficient: a number (else refused with invalid), empty as
// whenEmpty (null for none).
void OnTypedNumber(platform::ClientDataSet& ds, const char* field, const QString& invalid,
                   const platform::Variant& whenEmpty);
// Deletes the rows for which drop holds, without logging the deletions.
void DropRows(platform::ClientDataSet& ds, const std::function<bool(const platform::ClientDataSet&)>& drop);
// The row of "确认" and "取消" at the foot of a dialog (cancel rejects it).
void OkCancelRow(QDialog* dialog, QBoxLayout* outer, QPushButton*& ok, QPushButton*& cancel);
// The button runs action; an exception shows its text in the error box.
void OnClick(QPushButton* button, const std::function<void()>& action);

} // namespace AutoPostRows
