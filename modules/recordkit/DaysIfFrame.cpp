#include "modules/recordkit/DaysIfFrame.h"

#include "framework/common/pickers/SelListForm.h"

TDaysIfDBFrame::TDaysIfDBFrame(const recordkit::PartySide& party, QWidget* parent) : QWidget(parent), m_party(party) {}
TDaysIfDBFrame::~TDaysIfDBFrame()
{
    FreePicker();
}
void TDaysIfDBFrame::InitFrame() {}
bool TDaysIfDBFrame::CheckConditions() { return false; }
recordkit::BucketSql TDaysIfDBFrame::Sql() const { return {}; }
void TDaysIfDBFrame::FreePicker()
{
    delete Picker;
    Picker = nullptr;
}
QString TDaysIfDBFrame::BucketText() const { return m_text; }
QStringList TDaysIfDBFrame::BucketTitles() const { return {}; }
QString TDaysIfDBFrame::CurrCode() const { return {}; }
QString TDaysIfDBFrame::RangeStart() const { return {}; }
QString TDaysIfDBFrame::RangeEnd() const { return {}; }
QDate TDaysIfDBFrame::EndDate() const { return {}; }
void TDaysIfDBFrame::SetRange(const QString&, const QString&) {}
void TDaysIfDBFrame::SetCurrCode(const QString&) {}
void TDaysIfDBFrame::SetEndDate(const QDate&) {}
QString TDaysIfDBFrame::CurrencyFormat() const { return {}; }
bool TDaysIfDBFrame::TitleEntered(int, const QString&, QString&) { return false; }
bool TDaysIfDBFrame::DaysEntered(int, const QString&, QString&) { return false; }
QPair<int, int> TDaysIfDBFrame::AllowedCell(int row, int column) const { return {row, column}; }
void TDaysIfDBFrame::OpenBucketEditor() {}
void TDaysIfDBFrame::CloseBucketEditor() {}
bool TDaysIfDBFrame::CodeEntered(int, const QString&, QString&) { return false; }
void TDaysIfDBFrame::PickCode(int) {}
void TDaysIfDBFrame::RebuildState() {}
void TDaysIfDBFrame::Reload() {}
