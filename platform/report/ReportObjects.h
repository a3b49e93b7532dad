#pragma once
// The objects that draw as several primitives: check boxes, bar codes
// (libzint), charts and cross-tabs. Positions in 0.1 mm on the page.

#include "platform/report/PageModel.h"
#include "platform/report/ReportDefinition.h"

namespace platform::report {

class EvalContext;
class Report;

void DrawCheckBox(PageModel& model, Page& page, const ItemStyle& looks, int x, int y, int w, int h, bool checked);
// False (with error) when the data cannot be encoded in the symbology.
bool DrawBarcode(PageModel& model, Page& page, const ItemStyle& looks, const QString& symbology,
                 const QString& data, int x, int y, int w, int h, QString* error);
// A bar or line chart of the object's data set: one bar per row, the
// category from rowExpr, the value from valueExpr.
void DrawChart(EvalContext& cx, Report& report, PageModel& model, Page& page, const ItemStyle& looks,
               const ReportObject& object, int x, int y);
// A cross-tab of the object's data set: rows by rowExpr, columns by
// columnExpr, cells the sum of valueExpr, with totals; each cell is the
// object's width divided among the columns and its height tall.
void DrawCrossTab(EvalContext& cx, Report& report, PageModel& model, Page& page, const ItemStyle& looks,
                  const ReportObject& object, int x, int y);
int CrossTabHeight(EvalContext& cx, Report& report, const ReportObject& object);

} // namespace platform::report
