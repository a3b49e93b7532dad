// libFuzzer target: the expression parser and the text templates. A text
// either parses or is refused with a FormatError; what parses evaluates
// without datasets to a value or a data error, never a crash.

#include "platform/core/Errors.h"
#include "platform/report/Expression.h"

#include <cstdint>

namespace {

class NoData : public platform::report::EvalContext {
public:
    platform::Field* ResolveField(const QString&, const QString&) override { return nullptr; }
    platform::Variant Name(const QString& name, bool& found) override
    {
        found = name.compare(u"Page#", Qt::CaseInsensitive) == 0;
        return platform::Variant(1);
    }
    platform::Variant CallUser(const QString&, const QList<platform::Variant>&, bool& known) override
    {
        known = false;
        return {};
    }
    platform::Variant Aggregate(const platform::report::ExprNode&) override { return platform::Variant(0); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    NoData cx;
    try {
        platform::report::Expression::Parse(text).Evaluate(cx);
    } catch (const platform::Error&) {
    }
    QStringList warnings;
    const platform::report::TextTemplate t = platform::report::TextTemplate::Parse(text, &warnings);
    for (const auto& part : t.Parts()) {
        try {
            part.expression.Evaluate(cx);
        } catch (const platform::Error&) {
        }
    }
    return 0;
}
