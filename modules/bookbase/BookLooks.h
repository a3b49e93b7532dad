#pragma once
// What the GL books and tables show alike: the texts of a balance side, the
// colour of an inner account's rows, the first GL period a linked opening
// may start from, the formats of amounts, and a button's action whose error
// goes to the error dialog.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class TQXCustomForm;

namespace platform {
class ClientDataSet;
}
namespace platform::ui {
class GridStyle;
}

namespace bookbase {

// ",0.######;-,0.######": amounts and quantities without a format of their own.
QString DefaultAmountFormat();
// "借" for "D", "贷" for "C", else "平".
QString DirectionText(const QString& dc);
// GLStartPeriodID of the shell's CDS_SysInitInfo (0 without one).
int GLStartPeriod();
// The font colour of an inner account's rows: navy (0, 0, 70) lightened by
// 30 per level up to level 4 and by 120 below it.
QColor InnerAccountColour(int levels);
// Runs action; a platform::Error or std::exception goes to the error dialog.
void Guarded(const std::function<void()>& action);

// The display texts of the fields named: the value through the form's
// FormatNumberText with the row's FormatStr (DefaultAmountFormat when it
// has none); blank stays blank.
void ShowInRowFormat(TQXCustomForm& form, platform::ClientDataSet& ds, const QStringList& fields);
// The system amount format (CURFORMAT) on the fields named.
void ShowInMoneyFormat(platform::ClientDataSet& ds, const QStringList& fields);

// A cell style owned by owner: background and text colour where valid,
// the font underlined when asked.
platform::ui::GridStyle* NewCellStyle(QObject* owner, const QColor& background, const QColor& text, bool underline,
                                      const QFont& font);

} // namespace bookbase
