/*
 * Parses report expressions into trees of ExprNode, evaluates them, and splits texts with
 * bracketed expressions into literal and expression parts. Parser is a recursive descent parser
 * with one method per precedence level, and Expression::Parse keeps the tree it returns. Eval
 * walks that tree and asks an EvalContext for fields, variables, aggregates and functions that are
 * not built in, while arithmetic stays on integers or Currency as long as it can before turning to
 * double. TextTemplate uses MatchingBracket to find each expression in a text and Expression to
 * parse it. Syntax errors surface as FormatError, an unknown field or variable as DataError during
 * evaluation.
 */
#include "platform/report/Expression.h"

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <cmath>

namespace platform::report {

namespace {

// Ends parsing by throwing; there is no recovery. The position is 0-based in the parser and
// 1-based in the message. The detail text is substituted last, so a percent sign in quoted input
// is not taken for a placeholder.
[[noreturn]] void Fail(qsizetype pos, const QString& what)
{
    throw FormatError(QStringLiteral("第 %1 个字符处%2").arg(pos + 1).arg(what));
}

bool IsNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// Digits and # may continue a name but not start one, so Page#1 is a single name, while 1Page is
// the number 1 followed by text left over.
bool IsNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'#';
}

// Holds only a view of the text, which must therefore outlive the parse; the nodes copy what they
// need into their own strings. Precedence from loosest to tightest is or/xor, and, comparison, +
// and -, * / div mod, then the unary operators.
class Parser {
public:
    explicit Parser(QStringView text) : m_text(text) {}

    // Or() stops at the first thing it cannot continue with, so the check for leftover text is
    // what rejects inputs such as "1 2" or "a)".
    std::unique_ptr<ExprNode> ParseAll()
    {
        auto node = Or();
        Skip();
        if (m_pos < m_text.size())
            Fail(m_pos, QStringLiteral("多余的内容“%1”").arg(m_text.mid(m_pos, 10).toString()));
        return node;
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
    // Number of Unary() calls now active. Not restored when Fail throws, which does not matter
    // because the parser is discarded then.
    int m_depth = 0;

    void Skip()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }
    // Skips blanks even when there is no match, so after a failed Eat() the position is on the
    // next visible character, and that is where an error is reported.
    bool Peek(QStringView s)
    {
        Skip();
        return m_text.mid(m_pos).startsWith(s);
    }
    bool Eat(QStringView s)
    {
        if (!Peek(s))
            return false;
        m_pos += s.size();
        return true;
    }
    // A keyword operator (and, or, not, div, mod) not followed by a name character.
    bool EatWord(QStringView word)
    {
        Skip();
        if (!m_text.mid(m_pos).startsWith(word, Qt::CaseInsensitive))
            return false;
        // The character after the word decides: "order" is not read as "or" followed by "der",
        // while "or(" still counts as the operator.
        const qsizetype end = m_pos + word.size();
        if (end < m_text.size() && IsNameChar(m_text[end]))
            return false;
        m_pos = end;
        return true;
    }
    static std::unique_ptr<ExprNode> Make(ExprNode::Kind kind)
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = kind;
        return n;
    }
    std::unique_ptr<ExprNode> Binary(const QString& op, std::unique_ptr<ExprNode> a, std::unique_ptr<ExprNode> b)
    {
        auto n = Make(ExprNode::Binary);
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    // The loop makes the operators left-associative: "a or b xor c" becomes (a or b) xor c, as
    // both have the same precedence.
    std::unique_ptr<ExprNode> Or()
    {
        auto left = And();
        for (;;) {
            if (EatWord(u"or"))
                left = Binary(QStringLiteral("or"), std::move(left), And());
            else if (EatWord(u"xor"))
                left = Binary(QStringLiteral("xor"), std::move(left), And());
            else
                return left;
        }
    }
    std::unique_ptr<ExprNode> And()
    {
        auto left = Compare();
        while (EatWord(u"and"))
            left = Binary(QStringLiteral("and"), std::move(left), Compare());
        return left;
    }
    // Takes at most one comparison. In "a = b = c" the second = is left unread and ends up as an
    // error in ParseAll() unless parentheses separate the two. Since comparisons bind tighter than
    // "and", "a = 1 and b = 2" needs no parentheses.
    std::unique_ptr<ExprNode> Compare()
    {
        auto left = Add();
        // The two-character operators must come first; otherwise "<=" would be eaten as "<" and
        // the "=" would be taken for the start of the right operand.
        static const QString ops[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">="),
                                      QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">")};
        for (const QString& op : ops)
            if (Eat(op))
                return Binary(op, std::move(left), Add());
        return left;
    }
    std::unique_ptr<ExprNode> Add()
    {
        auto left = Mul();
        for (;;) {
            if (Eat(u"+"))
                left = Binary(QStringLiteral("+"), std::move(left), Mul());
            else if (Eat(u"-"))
                left = Binary(QStringLiteral("-"), std::move(left), Mul());
            else
                return left;
        }
    }
    std::unique_ptr<ExprNode> Mul()
    {
        auto left = Unary();
        for (;;) {
            if (Eat(u"*"))
                left = Binary(QStringLiteral("*"), std::move(left), Unary());
            else if (Eat(u"/"))
                left = Binary(QStringLiteral("/"), std::move(left), Unary());
            else if (EatWord(u"div"))
                left = Binary(QStringLiteral("div"), std::move(left), Unary());
            else if (EatWord(u"mod"))
                left = Binary(QStringLiteral("mod"), std::move(left), Unary());
            else
                return left;
        }
    }
    // Binds tighter than the binary operators, so "not a = b" means (not a) = b and "-a * b" means
    // (-a) * b. The operand is read by Unary() again, which allows "not not a" or "- -3".
    std::unique_ptr<ExprNode> Unary()
    {
        // Parentheses and call arguments come back through here by way of Or(), so this one
        // counter limits the recursion for nested parentheses, calls and repeated signs alike. The
        // 201st level fails instead of using up the stack.
        if (++m_depth > 200)
            Fail(m_pos, QStringLiteral("嵌套过深"));
        std::unique_ptr<ExprNode> result;
        QString op;
        if (Eat(u"-"))
            op = QStringLiteral("-");
        else if (Eat(u"+"))
            op = QStringLiteral("+");
        else if (EatWord(u"not"))
            op = QStringLiteral("not");
        if (!op.isEmpty()) {
            result = Make(ExprNode::Unary);
            result->op = op;
            result->args.push_back(Unary());
        } else {
            result = Primary();
        }
        --m_depth;
        return result;
    }
    std::unique_ptr<ExprNode> Primary()
    {
        Skip();
        if (m_pos >= m_text.size())
            Fail(m_pos, QStringLiteral("缺少操作数"));
        const QChar c = m_text[m_pos];
        if (c == u'(') {
            ++m_pos;
            auto inner = Or();
            if (!Eat(u")"))
                Fail(m_pos, QStringLiteral("缺少“)”"));
            return inner;
        }
        if (c == u'\'')
            return StringLiteral();
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text[m_pos + 1].isDigit()))
            return Number();
        // Where an operand is expected, < opens a reference; after an operand Compare() has
        // already taken it as an operator. That is how "<A.x> < <A.y>" can be told apart.
        if (c == u'<')
            return Reference();
        if (IsNameStart(c))
            return NameOrCall();
        Fail(m_pos, QStringLiteral("无法识别的字符“%1”").arg(c));
    }
    std::unique_ptr<ExprNode> StringLiteral()
    {
        // Remembers the opening quote, so an unclosed text is reported where it starts and not at
        // the end of the input.
        const qsizetype start = m_pos++;
        QString s;
        for (;;) {
            if (m_pos >= m_text.size())
                Fail(start, QStringLiteral("文本缺少结束的单引号"));
            const QChar c = m_text[m_pos++];
            if (c == u'\'') {
                // A doubled quote stands for one quote inside the text: 'it''s' gives it's.
                if (m_pos < m_text.size() && m_text[m_pos] == u'\'') {
                    s += u'\'';
                    ++m_pos;
                    continue;
                }
                break;
            }
            s += c;
        }
        auto n = Make(ExprNode::Const);
        n->value = Variant(s);
        return n;
    }
    std::unique_ptr<ExprNode> Number()
    {
        const qsizetype start = m_pos;
        bool dot = false;
        // Accepts one dot only. In "1.2.3" the number ends after 1.2 and the rest is reported as
        // leftover text.
        while (m_pos < m_text.size() && (m_text[m_pos].isDigit() || (m_text[m_pos] == u'.' && !dot))) {
            dot = dot || m_text[m_pos] == u'.';
            ++m_pos;
        }
        const QStringView digits = m_text.mid(start, m_pos - start);
        auto n = Make(ExprNode::Const);
        std::int64_t i = 0;
        // Picks the narrowest type that fits: 5 becomes an int, 3000000000 a 64-bit integer, and
        // 12.5 a Currency. 0.12345 has five decimals, too many for the Currency branch, and
        // becomes a double, as does a whole number that TextToInt64 rejects.
        if (!dot && TextToInt64(digits, &i)) {
            n->value = i >= INT32_MIN && i <= INT32_MAX ? Variant(int(i)) : Variant(static_cast<long long>(i));
        } else if (auto c = dot && digits.size() <= 15 ? Currency::FromString(digits) : std::nullopt;
                   c && digits.mid(digits.indexOf(u'.') + 1).size() <= 4) {
            n->value = Variant(*c);   // decimals stay exact
        } else {
            double d = 0;
            if (!TextToDouble(digits, &d))
                Fail(start, QStringLiteral("数字有误"));
            n->value = Variant(d);
        }
        return n;
    }
    // Reads <name> or <name.field>. With a dot it makes a FieldRef, otherwise a Name that is
    // looked up like a bare variable; <Orders."Unit Price"> gives the name Orders and the field
    // Unit Price.
    std::unique_ptr<ExprNode> Reference()
    {
        const qsizetype start = m_pos++;
        bool quoted = false;
        qsizetype end = m_pos;
        // A > between double quotes belongs to the field name, so the reference ends only at a >
        // outside them.
        for (; end < m_text.size(); ++end) {
            if (m_text[end] == u'"')
                quoted = !quoted;
            else if (m_text[end] == u'>' && !quoted)
                break;
        }
        if (end >= m_text.size())
            Fail(start, QStringLiteral("引用缺少“>”"));
        const QString inside = m_text.mid(m_pos, end - m_pos).trimmed().toString();
        m_pos = end + 1;
        if (inside.isEmpty())
            Fail(start, QStringLiteral("引用为空"));
        // Splits at the first dot, so further dots stay in the field part. Content that starts
        // with a double quote is not split and becomes a Name with its quotes kept.
        const qsizetype dotAt = inside.indexOf(u'.');
        if (dotAt > 0 && !inside.startsWith(u'"')) {
            QString field = inside.mid(dotAt + 1).trimmed();
            if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
                field = field.mid(1, field.size() - 2);
            else if (field.contains(u'"'))
                Fail(start, QStringLiteral("字段引用有误"));
            auto n = Make(ExprNode::FieldRef);
            n->name = inside.left(dotAt).trimmed();
            n->field = field;
            return n;
        }
        auto n = Make(ExprNode::Name);
        n->name = inside;
        return n;
    }
    std::unique_ptr<ExprNode> NameOrCall()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && IsNameChar(m_text[m_pos]))
            ++m_pos;
        const QString name = m_text.mid(start, m_pos - start).toString();
        // Peek() skips blanks, so "Sum (x)" is a call too. A name without a parenthesis stays a
        // Name in its original spelling.
        if (!Peek(u"(")) {
            auto n = Make(ExprNode::Name);
            n->name = name;
            return n;
        }
        Eat(u"(");
        // Function names are stored in upper case, which makes them case-insensitive; Builtin(),
        // the IIF test in Eval() and the context's CallUser() all receive this form.
        const QString upper = name.toUpper();
        const bool aggregate = upper == u"SUM" || upper == u"COUNT" || upper == u"AVG" || upper == u"MIN" ||
                               upper == u"MAX";
        auto n = Make(aggregate ? ExprNode::Aggregate : ExprNode::Call);
        n->name = upper;
        if (!Eat(u")")) {
            do
                n->args.push_back(Or());
            while (Eat(u","));
            if (!Eat(u")"))
                Fail(m_pos, QStringLiteral("函数 %1 缺少“)”").arg(name));
        }
        // An aggregate takes a value and optionally a data band; only COUNT may go without
        // arguments. The band must be a constant because it is moved into the field member here,
        // at parse time, which leaves at most the value expression in args.
        if (aggregate) {
            if (n->args.size() > 2 || (n->args.empty() && upper != u"COUNT"))
                Fail(start, QStringLiteral("聚合函数 %1 的参数有误").arg(name));
            if (n->args.size() == 2) {
                if (n->args[1]->kind != ExprNode::Const)
                    Fail(start, QStringLiteral("聚合函数 %1 的数据带须写成文本").arg(name));
                n->field = n->args[1]->value.ToString();
                n->args.pop_back();
            }
        }
        return n;
    }
};

// The kind of arithmetic an operand calls for. Two Ints compute as integers, a mix of Int and
// Currency as Currency where possible, and anything involving Double as double.
enum class NumClass { Int, Currency, Double };

// Booleans and empty values count as integers. Types not listed, doubles among them, are computed
// as double.
NumClass ClassOf(const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Boolean:
    case VariantType::Integer:
    case VariantType::Int64:
    case VariantType::Unassigned:
    case VariantType::Null: return NumClass::Int;
    case VariantType::Currency: return NumClass::Currency;
    default: return NumClass::Double;
    }
}

// Numbers from texts ("" is 0); other values as they convert.
Variant Numeric(const Variant& v)
{
    if (v.IsEmpty())
        return Variant(0);
    if (v.Type() != VariantType::String)
        return v;
    const QString& s = v.StringRef();
    if (s.trimmed().isEmpty())
        return Variant(0);
    // Tries the exact forms before double, so a text such as '12.5' can take part in Currency
    // arithmetic. Text that fits none of the three throws ConversionError instead of counting as
    // 0.
    std::int64_t i = 0;
    if (TextToInt64(s, &i))
        return Variant(static_cast<long long>(i));
    if (auto c = Currency::FromString(s))
        return Variant(*c);
    double d = 0;
    if (TextToDouble(s, &d))
        return Variant(d);
    throw ConversionError(QStringLiteral("“%1”不是数字").arg(s));
}

// Expects a value of class Int or Currency, as Arithmetic() ensures before calling; a fraction
// would be lost in ToInt64().
Currency ToCur(const Variant& v)
{
    return v.Type() == VariantType::Currency ? v.ToCurrency() : Currency::FromInteger(v.ToInt64());
}

// Computes + - * / div mod. The last branches treat any operator other than + and - as
// multiplication, so the operators handled earlier must return before that point.
Variant Arithmetic(const QString& op, const Variant& a0, const Variant& b0)
{
    // One text operand is enough to make + a concatenation: '1' + 2 gives "12", while '3' * 2
    // converts the text and gives 6. This must look at the original operands, before Numeric()
    // turns texts into numbers.
    if (op == u"+" && (a0.Type() == VariantType::String || b0.Type() == VariantType::String))
        return Variant(ValueText(a0) + ValueText(b0));
    const Variant a = Numeric(a0), b = Numeric(b0);
    const NumClass ca = ClassOf(a), cb = ClassOf(b);
    // Division works in double whatever the operands are. A zero divisor gives 0 here, and also
    // for div and mod below, so a report with an empty total still prints.
    if (op == u"/")
        return b.ToDouble() == 0 ? Variant(0.0) : Variant(a.ToDouble() / b.ToDouble());
    if (op == u"div" || op == u"mod") {
        // Operands are rounded to whole numbers first, halves away from zero: 7.5 div 2 computes 8
        // / 2 and gives 4. The quotient is cut toward zero and the remainder takes the sign of the
        // left operand, so -7 mod 3 gives -1.
        const std::int64_t x = std::llround(a.ToDouble()), y = std::llround(b.ToDouble());
        if (y == 0)
            return Variant(0);
        return Variant(static_cast<long long>(op == u"div" ? x / y : x % y));
    }
    // Results within 32 bits come back as int, larger ones as 64-bit integers. If even 64 bits
    // overflow, the operation is repeated in double, trading precision for range.
    if (ca == NumClass::Int && cb == NumClass::Int) {
        std::int64_t r = 0;
        const std::int64_t x = a.ToInt64(), y = b.ToInt64();
        const bool overflow = op == u"+" ? __builtin_add_overflow(x, y, &r)
                              : op == u"-" ? __builtin_sub_overflow(x, y, &r)
                                           : __builtin_mul_overflow(x, y, &r);
        if (!overflow)
            return r >= INT32_MIN && r <= INT32_MAX ? Variant(int(r)) : Variant(static_cast<long long>(r));
        return Variant(op == u"+" ? a.ToDouble() + b.ToDouble()
                       : op == u"-" ? a.ToDouble() - b.ToDouble()
                                    : a.ToDouble() * b.ToDouble());
    }
    if (ca != NumClass::Double && cb != NumClass::Double) {
        if (op == u"+")
            return Variant(ToCur(a) + ToCur(b));
        if (op == u"-")
            return Variant(ToCur(a) - ToCur(b));
        // Multiplying the Currency's raw units by the integer keeps the product exact, as in 3 *
        // 1.25 = 3.75. An overflow, or a product of two Currency values, drops to the double
        // calculation below.
        if (ca == NumClass::Int || cb == NumClass::Int) {
            std::int64_t r = 0;
            const std::int64_t units = ca == NumClass::Currency ? a.ToCurrency().Units() : b.ToCurrency().Units();
            if (!__builtin_mul_overflow(units, ca == NumClass::Int ? a.ToInt64() : b.ToInt64(), &r))
                return Variant(Currency::FromUnits(r));
        }
    }
    const double x = a.ToDouble(), y = b.ToDouble();
    return Variant(op == u"+" ? x + y : op == u"-" ? x - y : x * y);
}

// Empty values are false and numbers are true unless zero. A text is true only if it reads "true"
// in any case or as a nonzero number; other texts are false and raise no error.
bool Truth(const Variant& v)
{
    if (v.IsEmpty())
        return false;
    if (v.Type() == VariantType::String) {
        const QString& s = v.StringRef();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        double d = 0;
        return TextToDouble(s, &d) && d != 0;
    }
    return v.ToDouble() != 0;
}

// A missing argument reads as an empty text, so the built-in functions need no check of their
// argument count here.
QString Arg(const std::vector<Variant>& a, size_t i)
{
    return i < a.size() ? ValueText(a[i]) : QString();
}

// Runs the function called by its upper-case name. The flag known is cleared only when no name
// matches, which tells Eval() to ask the context instead; an empty result alone would not show
// that.
Variant Builtin(const QString& name, const std::vector<Variant>& a, bool& known)
{
    known = true;
    // Converts on demand, so a text that is not a number raises an error only in functions that
    // use that argument as a number. A missing argument is 0.
    const auto num = [&a](size_t i) { return i < a.size() ? Numeric(a[i]) : Variant(0); };
    if (name == u"FORMATFLOAT")
        return Variant(platform::FieldFormat::FormatFloat(Arg(a, 0), num(1).ToDouble()));
    if (name == u"FORMATDATETIME")
        return Variant(platform::FieldFormat::FormatDateTime(Arg(a, 0), a.size() > 1 ? a[1].ToDateTime() : DateTime()));
    if (name == u"COPY") {
        const QString s = Arg(a, 0);
        // Positions count from 1 and smaller ones are raised to 1. COPY('abcdef', 2, 3) becomes
        // mid(1, 3) and gives "bcd"; without a count the text runs to its end. Capping the count
        // at the text length keeps it in range for the cast.
        const std::int64_t from = std::max<std::int64_t>(1, num(1).ToInt64());
        const std::int64_t count = a.size() > 2 ? num(2).ToInt64() : s.size();
        if (count <= 0 || from > s.size())
            return Variant(QString());
        return Variant(s.mid(qsizetype(from - 1), qsizetype(std::min<std::int64_t>(count, s.size()))));
    }
    // The text to find comes first, the text to search second. The result counts from 1, and the
    // -1 of a failed search becomes 0.
    if (name == u"POS")
        return Variant(int(Arg(a, 1).indexOf(Arg(a, 0)) + 1));
    if (name == u"LENGTH")
        return Variant(int(Arg(a, 0).size()));
    if (name == u"TRIM")
        return Variant(Arg(a, 0).trimmed());
    if (name == u"UPPERCASE")
        return Variant(Arg(a, 0).toUpper());
    if (name == u"LOWERCASE")
        return Variant(Arg(a, 0).toLower());
    if (name == u"INTTOSTR")
        return Variant(QString::number(num(0).ToInt64()));
    if (name == u"FLOATTOSTR")
        return Variant(ValueText(num(0)));
    if (name == u"DATETOSTR")
        return Variant(a.empty() ? QString()
                                 : platform::FieldFormat::FormatDateTime(QStringLiteral("yyyy-mm-dd"), a[0].ToDateTime()));
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4, unlike the rounding of div and
    // mod.
    if (name == u"ROUND")
        return Variant(static_cast<long long>(std::nearbyint(num(0).ToDouble())));   // halves to even
    if (name == u"ABS") {
        const Variant v = num(0);
        if (v.Type() == VariantType::Currency)
            return Variant(v.ToCurrency() < Currency() ? -v.ToCurrency() : v.ToCurrency());
        if (ClassOf(v) == NumClass::Int)
            return Variant(static_cast<long long>(std::llabs(v.ToInt64())));
        return Variant(std::fabs(v.ToDouble()));
    }
    known = false;
    return Variant(QString());
}

// A null field reads as 0 when numeric and as an empty text otherwise.
Variant FieldValue(const platform::Field& field)
{
    if (!field.IsNull())
        return field.Value();
    return IsNumericType(field.DataType()) ? Variant(0) : Variant(QString());
}

// Evaluates a node recursively. Operands are evaluated left to right, and errors pass up to the
// caller as exceptions.
Variant Eval(const ExprNode& n, EvalContext& cx)
{
    switch (n.kind) {
    case ExprNode::Const: return n.value;
    case ExprNode::FieldRef: {
        // The lookup result is stored in the node although the tree is const, so a field is
        // resolved once and not for each row. A failed lookup is remembered too. Later evaluations
        // use the stored field even if they are given another context.
        auto& node = const_cast<ExprNode&>(n);
        if (!node.resolved) {
            node.cached = cx.ResolveField(n.name, n.field);
            node.resolved = true;
        }
        if (!node.cached)
            throw DataError(QStringLiteral("找不到字段 %1.\"%2\"").arg(n.name, n.field));
        return FieldValue(*node.cached);
    }
    case ExprNode::Name: {
        bool found = false;
        Variant v = cx.Name(n.name, found);
        if (!found)
            throw DataError(QStringLiteral("找不到变量“%1”").arg(n.name));
        return v;
    }
    case ExprNode::Aggregate: return cx.Aggregate(n);
    case ExprNode::Unary: {
        const Variant v = Eval(*n.args[0], cx);
        if (n.op == u"not")
            return Variant(!Truth(v));
        // Subtracting from an integer 0 reuses the type rules of Arithmetic(), so a negated
        // Currency stays Currency. Unary + converts instead: +'5' is the number 5.
        if (n.op == u"-")
            return Arithmetic(QStringLiteral("-"), Variant(0), v);
        return Numeric(v);
    }
    case ExprNode::Binary: {
        // "and" and "or" skip the right operand when the left one decides, so a guard on the left
        // can keep an error on the right from arising. "xor" needs both and is handled after the
        // two are evaluated.
        if (n.op == u"and")
            return Variant(Truth(Eval(*n.args[0], cx)) && Truth(Eval(*n.args[1], cx)));
        if (n.op == u"or")
            return Variant(Truth(Eval(*n.args[0], cx)) || Truth(Eval(*n.args[1], cx)));
        const Variant a = Eval(*n.args[0], cx), b = Eval(*n.args[1], cx);
        if (n.op == u"xor")
            return Variant(Truth(a) != Truth(b));
        if (n.op == u"+" || n.op == u"-" || n.op == u"*" || n.op == u"/" || n.op == u"div" || n.op == u"mod")
            return Arithmetic(n.op, a, b);
        // An empty value compares as an empty text, so a variable without a value equals ''.
        const int c = Variant::Compare(a.IsEmpty() ? Variant(QString()) : a, b.IsEmpty() ? Variant(QString()) : b);
        if (n.op == u"=")
            return Variant(c == 0);
        if (n.op == u"<>")
            return Variant(c != 0);
        if (n.op == u"<")
            return Variant(c < 0);
        if (n.op == u">")
            return Variant(c > 0);
        if (n.op == u"<=")
            return Variant(c <= 0);
        return Variant(c >= 0);
    }
    case ExprNode::Call: {
        // Must come before the arguments are evaluated: only the chosen branch runs, so the other
        // may hold an expression that would fail.
        if (n.name == u"IIF") {
            if (n.args.size() != 3)
                throw FormatError(QStringLiteral("IIF 须有三个参数"));
            return Eval(*n.args[Truth(Eval(*n.args[0], cx)) ? 1 : 2], cx);
        }
        std::vector<Variant> args;
        args.reserve(n.args.size());
        for (const auto& a : n.args)
            args.push_back(Eval(*a, cx));
        bool known = false;
        // Built-in functions win over the context's functions of the same name. A function neither
        // side knows yields an empty text, whereas an unknown variable throws.
        Variant v = Builtin(n.name, args, known);
        if (known)
            return v;
        QList<Variant> list(args.begin(), args.end());
        v = cx.CallUser(n.name, list, known);
        return known ? v : Variant(QString());
    }
    }
    return Variant();
}

// Tests the node first, then its arguments in depth, and stops at the first match. Unlike
// Collect() it also looks inside aggregates.
bool Uses(const ExprNode& n, const auto& test)
{
    if (test(n))
        return true;
    for (const auto& a : n.args)
        if (Uses(*a, test))
            return true;
    return false;
}

void Collect(const ExprNode& n, QList<const ExprNode*>& out)
{
    if (n.kind == ExprNode::Aggregate) {
        out.append(&n);
        return;   // an aggregate's argument is evaluated per row, not fed again
    }
    for (const auto& a : n.args)
        Collect(*a, out);
}

} // namespace

// Lets other code evaluate part of a tree, such as the argument of a node from Aggregates().
// Passing the aggregate node itself only leads back to the context's Aggregate().
Variant EvaluateNode(const ExprNode& node, EvalContext& context)
{
    return Eval(node, context);
}

Expression Expression::Parse(QStringView text)
{
    Expression e;
    if (text.trimmed().isEmpty())
        throw FormatError(QStringLiteral("表达式为空"));
    e.m_root = Parser(text).ParseAll();
    return e;
}

// An Expression that was never parsed has no root and evaluates to an empty text.
Variant Expression::Evaluate(EvalContext& context) const
{
    return m_root ? Eval(*m_root, context) : Variant(QString());
}

// Gives the node only if the whole expression is one field reference. Parentheses leave no node
// behind, so (<A.x>) qualifies as well, but <A.x> + 0 does not. The pointer belongs to the tree.
const ExprNode* Expression::FieldReference() const
{
    return m_root && m_root->kind == ExprNode::FieldRef ? m_root.get() : nullptr;
}

// Compares the start of the name, so TotalPages# matches as well, in any case.
bool Expression::UsesTotalPages() const
{
    return m_root && Uses(*m_root, [](const ExprNode& n) {
               return n.kind == ExprNode::Name && n.name.startsWith(u"TotalPages", Qt::CaseInsensitive);
           });
}

// The pointers refer to nodes of this tree, in left-to-right order, and are valid only while the
// tree exists.
QList<const ExprNode*> Expression::Aggregates() const
{
    QList<const ExprNode*> out;
    if (m_root)
        Collect(*m_root, out);
    return out;
}

// The text form used for concatenation and text arguments. Empty values give an empty text, so 'x'
// + an empty variable is "x".
QString ValueText(const Variant& value)
{
    switch (value.Type()) {
    case VariantType::Unassigned:
    case VariantType::Null: return QString();
    case VariantType::Double: return FloatToText(value.ToDouble());
    case VariantType::Boolean: return value.ToBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.ToString();
    }
}

// Expects open to be the index of a [ and returns the index of the ] that closes it, or -1.
// Brackets nest, and those inside single or double quotes do not count, so ['a]b'] ends at the
// last bracket. A doubled quote closes and reopens the text, which leaves the result unchanged.
qsizetype MatchingBracket(QStringView text, qsizetype open)
{
    int depth = 0;
    bool quote = false, dquote = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quote) {
            quote = c != u'\'';
        } else if (dquote) {
            dquote = c != u'"';
        } else if (c == u'\'') {
            quote = true;
        } else if (c == u'"') {
            dquote = true;
        } else if (c == u'[') {
            ++depth;
        } else if (c == u']' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Splits the text into parts in reading order: "Page [Page#] of [TotalPages#]" gives "Page ", an
// expression, " of " and an expression. Empty literals are not stored.
TextTemplate TextTemplate::Parse(const QString& text, QStringList* warnings)
{
    TextTemplate t;
    qsizetype pos = 0;
    QString literal;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        if (open < 0) {
            literal += QStringView(text).mid(pos);
            break;
        }
        literal += QStringView(text).mid(pos, open - pos);
        const qsizetype close = MatchingBracket(text, open);
        // Everything from the unmatched bracket on becomes literal, even a complete pair inside
        // it: "a [b [c]" has no expression at all.
        if (close < 0) {   // an unmatched bracket is text
            literal += QStringView(text).mid(open);
            break;
        }
        // The text before the bracket must be stored ahead of the expression to keep the order.
        // The exchange also empties the buffer for the next stretch.
        if (!literal.isEmpty())
            t.m_parts.append(Part{std::exchange(literal, QString()), {}, false});
        Part part;
        const QStringView inner = QStringView(text).mid(open + 1, close - open - 1);
        // A faulty expression does not stop the rest of the text: its part is marked failed, holds
        // an empty Expression, and the reason goes to warnings if the caller passed a list.
        try {
            part.expression = Expression::Parse(inner);
        } catch (const Error& e) {
            part.failed = true;
            if (warnings)
                warnings->append(QStringLiteral("表达式“%1”有误：%2").arg(inner.toString(), e.Message()));
        }
        t.m_parts.append(std::move(part));
        t.m_hasExpressions = true;
        pos = close + 1;
    }
    if (!literal.isEmpty())
        t.m_parts.append(Part{literal, {}, false});
    return t;
}

// Literal and failed parts need no special case here or in Aggregates(), since their Expression
// has no root and reports nothing.
bool TextTemplate::UsesTotalPages() const
{
    for (const Part& p : m_parts)
        if (p.expression.UsesTotalPages())
            return true;
    return false;
}

QList<const ExprNode*> TextTemplate::Aggregates() const
{
    QList<const ExprNode*> out;
    for (const Part& p : m_parts)
        out += p.expression.Aggregates();
    return out;
}

} // namespace platform::report
