#pragma once
// Filter expressions of datasets: the Filter text language.
//
//   (BasTag = True OR KeyTag = True) and (SumTag = False)
//   ParentID = null      ItemDesc <> NULL and ItemDesc <> ''
//   CustCode Like 'A%'   Upper(Name) = 'X'   Year(BillDate) = 2013
//
// Keywords, function and field names are case-insensitive. Comparisons
// (=, <>, <, <=, >, >=), AND, OR, NOT, parentheses, IS [NOT] NULL, = null,
// LIKE with % and * (and _ for one character), IN (...), texts in single
// quotes with doubled quotes, numbers, dates in quotes compared with date
// fields, True/False, arithmetic + - * /, and the functions Upper, Lower,
// Trim, TrimLeft, TrimRight, Substring, Year, Month, Day, Hour, Minute,
// Second, GetDate, Date, Time.
//
// An expression is parsed once and then evaluated per row. A syntax error or
// an unknown field throws FormatError whose message names the position.

#include "platform/core/Variant.h"
#include "platform/data/FieldType.h"

#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

namespace platform {

struct FilterField {
    int index = -1;
    FieldType type = FieldType::Unknown;
};

// Resolves a field name (any case) to its column; nullopt when unknown.
using FilterFieldResolver = std::function<std::optional<FilterField>(QStringView name)>;

// Gives the current value of a column of the row under test.
class FilterRow {
public:
    virtual ~FilterRow() = default;
    virtual Variant Value(int index) const = 0;
};

enum FilterOption : unsigned {
    foCaseInsensitive = 0x1,     // text comparisons ignore case
    foNoPartialCompare = 0x2,    // a trailing '*' in a text literal is literal, not a wildcard
};

class FilterExpression {
public:
    FilterExpression();
    ~FilterExpression();
    FilterExpression(FilterExpression&&) noexcept;
    FilterExpression& operator=(FilterExpression&&) noexcept;

    static FilterExpression Parse(QStringView text, const FilterFieldResolver& resolve,
                                  unsigned options = 0);

    bool IsEmpty() const;   // an empty text matches every row
    bool Matches(const FilterRow& row) const;
    // Evaluates the expression as a value (for calculated use and tests).
    Variant Evaluate(const FilterRow& row) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace platform
