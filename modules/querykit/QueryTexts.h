#pragma once
// Texts the query lists share: the value box's OR-list of comparisons,
// the one-letter line and flag states, and the full-width indent of group
// rows.

#include <QString>

#include <span>

namespace querykit {

// How a value-box column is compared with the typed value v.
enum class Match {
    Equal,     // Field = 'v'
    Prefix,    // Field Like 'v%'
    Contains,  // Field Like '%v%'
};

struct ValueTerm {
    const char* field;
    Match match;
};

// The OR-list of the terms in their order ("DocNum Like 'v%' OR CustCode =
// 'v' …"), v as a quoted literal with every single quote doubled. In the
// LIKE terms "%" and "_" typed by the user keep their wildcard meaning.
QString ValueCondition(std::span<const ValueTerm> terms, const QString& value);

// A one-letter state (ItStatus, DlvStatus, InvoStatus, UpdOpening,
// UpdInvntry): "Y" yText ("已执行" by default), "C" "已完成", "A" "已撤销",
// any other non-empty value "未执行", empty nothing.
QString StatusLetterText(const QString& letter, const QString& yText = QStringLiteral("已执行"));

// A UTF-8 text of a kind table as a QString.
inline QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// n ideographic spaces (U+3000, two bytes each in GBK); empty for n <= 0.
QString FullWidthSpaces(int n);

} // namespace querykit
