// libFuzzer target: the filter parser and evaluator. The input is the
// expression in UTF-8; an expression that parses is evaluated on rows with
// values of every kind. Anything but FormatError is a fault.
#include "platform/core/Errors.h"
#include "platform/data/FilterExpression.h"

#include <cstdint>
#include <limits>
#include <optional>

namespace {

using namespace platform;

// The position of an entry is its field index: the resolver hands it out and Row::Value reads by
// it, so the hand-written rows below must keep nine values in this order.
const std::pair<const char16_t*, FieldType> Fields[] = {
    {u"Code", FieldType::String}, {u"Qty", FieldType::Integer}, {u"Amount", FieldType::BCD},
    {u"Rate", FieldType::Float},  {u"Day", FieldType::Date},     {u"Flag", FieldType::Boolean},
    {u"Big", FieldType::LargeInt}, {u"Pic", FieldType::Blob},    {u"At", FieldType::Time},
};

class Row : public FilterRow {
public:
    explicit Row(QList<Variant> values) : m_values(std::move(values)) {}
    Variant Value(int index) const override { return m_values.at(index); }

private:
    QList<Variant> m_values;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The input has no terminator, so its size is passed; bytes that are not valid UTF-8 become
    // replacement characters instead of failing here.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto resolve = [](QStringView name) -> std::optional<FilterField> {
        for (int i = 0; i < int(std::size(Fields)); ++i) {
            // Case is ignored under both option sets: "qty" gives index 1 and Integer.
            if (name.compare(QStringView(Fields[i].first), Qt::CaseInsensitive) == 0)
                return FilterField{i, Fields[i].second};
        }
        // An unknown name gives no field, so an index handed out here is below the size of Fields.
        return std::nullopt;
    };
    // Built once and reused for later inputs: ordinary values, then all nulls, then extremes such
    // as the smallest int, whose negation does not fit an int.
    static const Row rows[] = {
        Row({"A001", 3, Currency::FromUnits(-15000), 2.5, Variant(DateTime::FromDate(QDate(2013, 1, 5))), true,
             (long long)(1) << 62, QByteArray("\x00\xff", 2), Variant(DateTime::FromMSecs(3600000))}),
        Row(QList<Variant>(int(std::size(Fields)), Variant::Null())),
        Row({"", std::numeric_limits<int>::min(), Currency::FromUnits(std::numeric_limits<std::int64_t>::max()),
             -0.0, Variant(DateTime::FromMSecs(-1)), false, std::numeric_limits<long long>::min(), QByteArray(),
             Variant()}),
    };
    for (unsigned options : {0u, unsigned(foCaseInsensitive | foNoPartialCompare)}) {
        // Inside the loop, so an expression refused under one option set is still tried under the
        // other.
        try {
            const FilterExpression e = FilterExpression::Parse(text, resolve, options);
            for (const Row& row : rows) {
                // The results are dropped; only an escaping exception or a crash counts.
                e.Matches(row);
                e.Evaluate(row);
            }
        } catch (const FormatError&) {
        }
    }
    return 0;
}
