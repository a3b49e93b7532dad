#pragma once
// Report expressions and text templates.
//
// Expressions: texts in single quotes ('' for a quote), numbers, field
// references <DataSet."Field"> (or <DataSet.Field>), variables <Name> or
// Name, system variables (Page, Page#, TotalPages, TotalPages#, Line, Line#,
// Date, Time), + - * / div mod, = <> < > <= >=, and or not, parentheses,
// built-in functions (IIF, FormatFloat, FormatDateTime, Copy, Pos, Length,
// Trim, UpperCase, LowerCase, IntToStr, FloatToStr, DateToStr, Round, Abs),
// band aggregates SUM/COUNT/AVG/MIN/MAX(expr[, 'DataBand']) and user
// functions. Names ignore case. + joins texts when either side is a text.
//
// Templates: text with expressions embedded in [ ... ] (quotes and field
// references may hold brackets).

#include "platform/core/Variant.h"

#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace platform {
class Field;
}

namespace platform::report {

struct ExprNode;

// What an expression reads while it is evaluated.
class EvalContext {
public:
    virtual ~EvalContext() = default;
    // The field, or nullptr when the data set or field is unknown.
    virtual platform::Field* ResolveField(const QString& dataSet, const QString& field) = 0;
    // A variable or system variable; found false when there is none.
    virtual Variant Name(const QString& name, bool& found) = 0;
    // A user function; known false when none of that name is registered.
    virtual Variant CallUser(const QString& name, const QList<Variant>& args, bool& known) = 0;
    // The current value of an aggregate node.
    virtual Variant Aggregate(const ExprNode& node) = 0;
};

struct ExprNode {
    enum Kind : std::uint8_t { Const, FieldRef, Name, Call, Unary, Binary, Aggregate } kind = Const;
    Variant value;                   // Const
    QString name;                    // FieldRef: data set; Name; Call and Aggregate: upper-case function
    QString field;                   // FieldRef: field; Aggregate: data band name
    platform::Field* cached = nullptr;   // FieldRef resolved
    bool resolved = false;
    QString op;                      // Unary and Binary
    std::vector<std::unique_ptr<ExprNode>> args;
};

class Expression {
public:
    Expression() = default;
    // Throws FormatError with the position (1-based) of what did not parse.
    static Expression Parse(QStringView text);

    bool IsEmpty() const { return !m_root; }
    Variant Evaluate(EvalContext& context) const;
    // The single field a bare <DataSet."Field"> expression names (else null).
    const ExprNode* FieldReference() const;
    // Whether TotalPages or TotalPages# is read (the report then runs twice).
    bool UsesTotalPages() const;
    // The aggregate nodes inside, for the engine to feed.
    QList<const ExprNode*> Aggregates() const;

private:
    std::shared_ptr<ExprNode> m_root;
};

// Evaluates one node (an aggregate's argument, for the engine).
Variant EvaluateNode(const ExprNode& node, EvalContext& context);

// Text of a value as a template prints it.
QString ValueText(const Variant& value);

class TextTemplate {
public:
    struct Part {
        QString literal;
        Expression expression;   // empty for a literal part
        bool failed = false;     // did not parse: prints as nothing
    };
    // Never throws: a part that does not parse prints empty and its error
    // goes to warnings ("表达式“…”有误：…").
    static TextTemplate Parse(const QString& text, QStringList* warnings = nullptr);
    const QList<Part>& Parts() const { return m_parts; }
    bool HasExpressions() const { return m_hasExpressions; }
    bool UsesTotalPages() const;
    QList<const ExprNode*> Aggregates() const;

private:
    QList<Part> m_parts;
    bool m_hasExpressions = false;
};

// Finds the ] closing the [ at text[open]; -1 when there is none.
qsizetype MatchingBracket(QStringView text, qsizetype open);

} // namespace platform::report
