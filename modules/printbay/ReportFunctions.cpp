/*
 * Connects two script functions of a report to the capital-figure helpers in QXUtils. Registration
 * declares their signatures and installs one handler, which the report calls with a function name
 * and its arguments; the handler picks the helper by name and turns unusable input into an empty
 * text.
 */
#include "modules/printbay/ReportFunctions.h"

#include "controls/QXUtils.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/report/Report.h"

namespace printbay {

void RegisterReportFunctions(platform::report::Report& report)
{
    report.AddFunction({QStringLiteral("function FloatToBigMoney(Value: Extended): String"),
                        QStringLiteral("FloatToBigMoney"), QStringLiteral("人民币大写金额转换函数")});
    report.AddFunction({QStringLiteral("function DateToBigDate(ADate: TDateTime; AVType: String): String"),
                        QStringLiteral("DateToBigDate"), QStringLiteral("日期大写转换函数")});
    // One handler serves both declarations, so a function added above also needs a branch in
    // CallReportFunction, otherwise it yields an empty text.
    report.OnUserFunction = CallReportFunction;
}

platform::Variant CallReportFunction(const QString& name, const QList<platform::Variant>& args)
{
    try {
        if (name.compare(u"FloatToBigMoney", Qt::CaseInsensitive) == 0) {
            // value(0) gives a default Variant when the argument list is empty, where indexing
            // would be out of range.
            const platform::Variant value = args.value(0);
            if (value.IsEmpty())
                return platform::Variant(QString());
            double amount = 0;
            // Text is parsed explicitly, so that a string which is no number ends in an empty
            // result without an exception.
            if (value.Type() == platform::VariantType::String) {
                if (!platform::TextToDouble(value.StringRef(), &amount))
                    return platform::Variant(QString());
            } else {
                amount = value.ToDouble();
            }
            return platform::Variant(QXUtils::MoneyToChineseUpper(amount));
        }
        if (name.compare(u"DateToBigDate", Qt::CaseInsensitive) == 0) {
            const platform::Variant date = args.value(0);
            if (date.IsEmpty())
                return platform::Variant(QString());
            // The order changes here: the script passes the date first and the type second, the
            // helper takes the type first.
            return platform::Variant(QXUtils::DateToChineseUpper(args.value(1).ToString(), date.ToDateTime()));
        }
    } catch (const platform::Error&) {
        // Out of the words' range, or not a number or date: an empty text, not a failed report.
    }
    return platform::Variant(QString());
}

} // namespace printbay
