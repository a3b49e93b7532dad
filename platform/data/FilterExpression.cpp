// The filter language: a recursive-descent parser to a tree, evaluated per
// row with three-valued logic (a comparison with a null is unknown, and a
// row matches only when the whole expression is true).
//
//   or      := and (OR and)*
//   and     := not (AND not)*
//   not     := NOT not | compare
//   compare := sum [(= | <> | < | <= | > | >=) sum | IS [NOT] NULL
//                   | [NOT] LIKE sum | [NOT] IN ( sum {, sum} )]
//   sum     := product ((+ | -) product)*
//   product := unary ((* | /) unary)*
//   unary   := - unary | primary
//   primary := number | 'text' | TRUE | FALSE | NULL | name | name ( [or {, or}] ) | ( or )
#include "platform/data/FilterExpression.h"

#include "platform/core/Errors.h"

#include <QDateTime>
#include <cmath>
#include <limits>
#include <vector>

namespace platform {

namespace {

// ---------------------------------------------------------------- tokens

enum class Tok { End, Name, Number, Text, Op };

// text is a view into the expression being parsed, so a token is usable as long as the caller's
// text lives. value is filled for a quoted literal alone, because undoubling its quotes makes a
// text that the source does not contain.
struct Token {
    Tok kind = Tok::End;
    QStringView text;   // the name, the operator, or the number as written
    QString value;      // the text of a quoted literal, quotes undone
    qsizetype pos = 0;  // 0-based offset in the expression
};

// Bounds the depth counted by DepthGuard, and with it the parser's recursion on nested input. The
// outermost ParseOr takes one level, so 199 nested parentheses parse and the 200th fails; a
// function call with an argument takes two levels, one in ParseCall and one in the ParseOr of the
// argument.
constexpr int MaxNesting = 200;

// Takes a 0-based offset and reports it 1-based: an error at the first character reads "position
// 1".
[[noreturn]] void SyntaxError(qsizetype pos, const QString& what)
{
    throw FormatError(QStringLiteral("Syntax error in filter expression at position %1: %2").arg(pos + 1).arg(what));
}

class Lexer {
public:
    explicit Lexer(QStringView text) : m_s(text) {}

    Token Next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        t.pos = m_i;
        if (m_i == m_s.size())
            return t;
        const QChar c = m_s[m_i];
        // Keywords come out as names too; the parser tells them apart by spelling. A name may
        // contain digits after its first character but no dot or blank.
        if (c.isLetter() || c == u'_') {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_' || m_s[m_i].isMark()))
                ++m_i;
            t.kind = Tok::Name;
            t.text = m_s.mid(start, m_i - start);
            return t;
        }
        // A number may begin with a dot when a digit follows, as in .5, and may also end with one.
        // A minus is not taken here: it is an operator for ParseUnary or ParseSum, so a-1 is three
        // tokens.
        if (c.isDigit() || (c == u'.' && m_i + 1 < m_s.size() && m_s[m_i + 1].isDigit())) {
            const qsizetype start = m_i;
            auto digits = [&] {
                while (m_i < m_s.size() && m_s[m_i] >= u'0' && m_s[m_i] <= u'9')
                    ++m_i;
            };
            digits();
            if (m_i < m_s.size() && m_s[m_i] == u'.') {
                ++m_i;
                digits();
            }
            if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
                // The exponent is taken when a digit follows the e and its optional sign. In 2e
                // the scan stays on the e, which the letter check below then reports.
                qsizetype j = m_i + 1;
                if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-'))
                    ++j;
                if (j < m_s.size() && m_s[j].isDigit()) {
                    m_i = j;
                    digits();
                }
            }
            if (m_i < m_s.size() && (m_s[m_i].isLetter() || m_s[m_i] == u'_'))
                SyntaxError(m_i, QStringLiteral("unexpected \"%1\" after a number").arg(m_s[m_i]));
            t.kind = Tok::Number;
            t.text = m_s.mid(start, m_i - start);
            return t;
        }
        if (c == u'\'') {
            ++m_i;
            for (;;) {
                if (m_i == m_s.size())
                    SyntaxError(t.pos, QStringLiteral("the text has no closing quote"));
                if (m_s[m_i] == u'\'') {
                    // A doubled quote stands for one quote inside the literal: 'it''s' yields
                    // it's. A single one ends it.
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'\'') {
                        t.value += u'\'';
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                t.value += m_s[m_i++];
            }
            t.kind = Tok::Text;
            t.text = m_s.mid(t.pos, m_i - t.pos);
            return t;
        }
        // Tested before the one-character operators; otherwise <= would come out as < followed by
        // =. The length 2 keeps the terminating zero out of the view.
        static constexpr char16_t twoChar[][3] = {u"<>", u"<=", u">="};
        for (const char16_t* op : twoChar) {
            if (m_s.mid(m_i).startsWith(QStringView(op, 2))) {
                t.kind = Tok::Op;
                t.text = m_s.mid(m_i, 2);
                m_i += 2;
                return t;
            }
        }
        if (QStringView(u"=<>+-*/(),").contains(c)) {
            t.kind = Tok::Op;
            t.text = m_s.mid(m_i, 1);
            ++m_i;
            return t;
        }
        SyntaxError(m_i, QStringLiteral("unexpected character \"%1\"").arg(c));
    }

private:
    QStringView m_s;
    qsizetype m_i = 0;
};

// ---------------------------------------------------------------- tree

enum class Kind : std::uint8_t {
    // The kinds fall into two groups. Const, Field, Neg, Arith and Func are values worked out by
    // Eval; the rest are conditions worked out by Test. Eval sends a kind it does not handle to
    // Test, and Test sends one it does not handle to Eval, so a new kind left out of both would
    // make them call each other without end.
    Const,
    Field,
    Neg,
    Arith,    // op: + - * /
    Compare,  // op: Cmp
    Prefix,   // text starts with the constant (a trailing '*' in = and <>)
    Like,
    In,
    IsNull,
    And,
    Or,
    Not,
    Func,
};

enum class Cmp : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };

enum class Fn : std::uint8_t {
    Upper, Lower, Trim, TrimLeft, TrimRight, Substring, Year, Month, Day, Hour, Minute, Second, GetDate, Date, Time
};

struct FnInfo {
    const char16_t* name;
    Fn fn;
    int minArgs;
    int maxArgs;
    FieldType result;
};

// A function needs an entry here, a value in Fn and a case in Impl::Call. The argument limits are
// checked while parsing, and Call relies on them when it reads its kids by index. The result type
// lets a text compared with the result become a date: the text in Date(X) = '2024-01-31' is
// converted once, at parse time.
constexpr FnInfo Functions[] = {
    {u"Upper", Fn::Upper, 1, 1, FieldType::String},
    {u"Lower", Fn::Lower, 1, 1, FieldType::String},
    {u"Trim", Fn::Trim, 1, 1, FieldType::String},
    {u"TrimLeft", Fn::TrimLeft, 1, 1, FieldType::String},
    {u"TrimRight", Fn::TrimRight, 1, 1, FieldType::String},
    {u"Substring", Fn::Substring, 2, 3, FieldType::String},
    {u"Year", Fn::Year, 1, 1, FieldType::Integer},
    {u"Month", Fn::Month, 1, 1, FieldType::Integer},
    {u"Day", Fn::Day, 1, 1, FieldType::Integer},
    {u"Hour", Fn::Hour, 1, 1, FieldType::Integer},
    {u"Minute", Fn::Minute, 1, 1, FieldType::Integer},
    {u"Second", Fn::Second, 1, 1, FieldType::Integer},
    {u"GetDate", Fn::GetDate, 0, 0, FieldType::DateTime},
    {u"Date", Fn::Date, 1, 1, FieldType::Date},
    {u"Time", Fn::Time, 1, 1, FieldType::Time},
};

struct Node {
    Kind kind = Kind::Const;
    std::uint8_t op = 0;      // Cmp, Fn, or the arithmetic character
    bool negate = false;      // NOT LIKE, NOT IN, IS NOT NULL, <> of Prefix
    // Guides the parser in turning text constants into dates. Evaluation goes by the type each
    // Variant really has, so Unknown merely means that no text is converted early.
    FieldType type = FieldType::Unknown;   // static type of the value, when known
    int field = -1;
    Variant value;            // constant, or the text of a Prefix
    std::vector<std::unique_ptr<Node>> kids;
};

using NodePtr = std::unique_ptr<Node>;

bool IsDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::Time || t == FieldType::DateTime;
}

FieldType TypeOfConstant(const Variant& v)
{
    switch (v.Type()) {
    case VariantType::Boolean: return FieldType::Boolean;
    case VariantType::Integer: return FieldType::Integer;
    case VariantType::Int64: return FieldType::LargeInt;
    case VariantType::Double: return FieldType::Float;
    case VariantType::Currency: return FieldType::Currency;
    case VariantType::DateTime: return FieldType::DateTime;
    case VariantType::String: return FieldType::String;
    default: return FieldType::Unknown;
    }
}

NodePtr MakeConst(Variant v)
{
    auto n = std::make_unique<Node>();
    n->kind = Kind::Const;
    // Read before the move on the next line empties v.
    n->type = TypeOfConstant(v);
    n->value = std::move(v);
    return n;
}

bool IsNullConst(const Node& n)
{
    return n.kind == Kind::Const && n.value.IsNull();
}

bool IsTextConst(const Node& n)
{
    return n.kind == Kind::Const && n.value.Type() == VariantType::String;
}

// ---------------------------------------------------------------- parser

class Parser {
public:
    // Reads the first token at once. From then on m_tok is the next token not yet consumed: each
    // Parse method starts on the first token of its part and leaves m_tok on the first token after
    // it. The resolver is held by reference and must outlive the parser.
    Parser(QStringView text, const FilterFieldResolver& resolve, unsigned options)
        : m_lex(text), m_resolve(resolve), m_options(options), m_length(text.size())
    {
        Advance();
    }

    NodePtr ParseAll()
    {
        NodePtr root = ParseOr();
        // The grammar stops at the first token that cannot continue it, so leftovers show up here:
        // in a = b = c the comparison does not chain, and the second = is reported.
        if (m_tok.kind != Tok::End)
            Unexpected("the end of the expression");
        return root;
    }

private:
    void Advance() { m_tok = m_lex.Next(); }

    bool IsOp(QStringView op) const { return m_tok.kind == Tok::Op && m_tok.text == op; }
    bool IsWord(QStringView word) const
    {
        return m_tok.kind == Tok::Name && m_tok.text.compare(word, Qt::CaseInsensitive) == 0;
    }

    [[noreturn]] void Unexpected(const QString& expected) const
    {
        if (m_tok.kind == Tok::End)
            SyntaxError(m_length, QStringLiteral("expected %1, found the end of the expression").arg(expected));
        SyntaxError(m_tok.pos, QStringLiteral("expected %1, found \"%2\"").arg(expected, m_tok.text.toString()));
    }

    void Expect(QStringView op)
    {
        if (!IsOp(op))
            Unexpected(QStringLiteral("\"%1\"").arg(op));
        Advance();
    }

    struct DepthGuard {
        Parser& p;
        explicit DepthGuard(Parser& parser) : p(parser)
        {
            // When this throws, the destructor does not run and the count stays raised; the
            // exception ends the parse, so the count is not needed again.
            if (++p.m_depth > MaxNesting)
                SyntaxError(p.m_tok.pos, QStringLiteral("the expression is nested too deeply"));
        }
        ~DepthGuard() { --p.m_depth; }
    };

    static NodePtr Binary(Kind kind, NodePtr a, NodePtr b, std::uint8_t op = 0)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        n->op = op;
        n->type = FieldType::Boolean;
        n->kids.push_back(std::move(a));
        n->kids.push_back(std::move(b));
        return n;
    }

    // OR binds weaker than AND because its operands are whole AND chains: a OR b AND c becomes
    // Or(a, And(b, c)). Chains of one operator group from the left. Parentheses and function
    // arguments come back in here, which makes this the place to count their nesting.
    NodePtr ParseOr()
    {
        DepthGuard guard(*this);
        NodePtr left = ParseAnd();
        while (IsWord(u"OR")) {
            Advance();
            left = Binary(Kind::Or, std::move(left), ParseAnd());
        }
        return left;
    }

    NodePtr ParseAnd()
    {
        NodePtr left = ParseNot();
        while (IsWord(u"AND")) {
            Advance();
            left = Binary(Kind::And, std::move(left), ParseNot());
        }
        return left;
    }

    // NOT takes the whole comparison after it, so NOT a = 1 negates the result of a = 1. It calls
    // itself for NOT NOT a and therefore counts one level per NOT.
    NodePtr ParseNot()
    {
        if (IsWord(u"NOT")) {
            DepthGuard guard(*this);
            Advance();
            auto n = std::make_unique<Node>();
            n->kind = Kind::Not;
            n->type = FieldType::Boolean;
            n->kids.push_back(ParseNot());
            return n;
        }
        return ParseCompare();
    }

    // A text constant compared with a date becomes a date, checked here.
    void CoerceDate(NodePtr& constant, const Node& other, qsizetype pos)
    {
        if (!IsTextConst(*constant) || !IsDateType(other.type))
            return;
        const QString text = constant->value.StringRef();
        if (auto d = DateTime::Parse(text)) {
            constant = MakeConst(Variant(*d));
            return;
        }
        // When Parse fails, a text compared with a time is also tried as a bare time of day. It
        // becomes the milliseconds since midnight, so 08:30 is 30,600,000, the same form that the
        // Time function produces.
        if (other.type == FieldType::Time) {
            for (const char* format : {"H:m:s.zzz", "H:m:s", "H:m"}) {
                const QTime t = QTime::fromString(text.trimmed(), QLatin1StringView(format));
                if (t.isValid()) {
                    constant = MakeConst(Variant(DateTime::FromMSecs(t.msecsSinceStartOfDay())));
                    return;
                }
            }
        }
        SyntaxError(pos, QStringLiteral("'%1' is not a valid date").arg(text));
    }

    // Parses one operand and at most one test on it. With no operator following, the operand is
    // returned as it is, which is how a lone Boolean field or a parenthesised condition becomes a
    // whole condition.
    NodePtr ParseCompare()
    {
        const qsizetype leftPos = m_tok.pos;
        NodePtr left = ParseSum();
        static constexpr struct {
            const char16_t* text;
            Cmp cmp;
        } ops[] = {{u"=", Cmp::Eq}, {u"<>", Cmp::Ne}, {u"<", Cmp::Lt}, {u"<=", Cmp::Le}, {u">", Cmp::Gt}, {u">=", Cmp::Ge}};
        for (const auto& op : ops) {
            if (!IsOp(op.text))
                continue;
            Advance();
            const qsizetype rightPos = m_tok.pos;
            NodePtr right = ParseSum();
            // "= null" and "<> null" test for null.
            if ((op.cmp == Cmp::Eq || op.cmp == Cmp::Ne) && (IsNullConst(*left) || IsNullConst(*right))) {
                // As plain comparisons these would be unknown for every row, so they become IsNull
                // on the other operand. With null on both sides the operand kept is itself the
                // null constant, and NULL = NULL is true. Ordering comparisons such as a < NULL
                // stay comparisons and remain unknown.
                auto n = std::make_unique<Node>();
                n->kind = Kind::IsNull;
                n->type = FieldType::Boolean;
                n->negate = op.cmp == Cmp::Ne;
                n->kids.push_back(IsNullConst(*left) ? std::move(right) : std::move(left));
                return n;
            }
            // Has to come before the test for a trailing '*': a text facing a date is either
            // converted or refused here, so it never turns into a Prefix.
            CoerceDate(left, *right, leftPos);
            CoerceDate(right, *left, rightPos);
            if ((op.cmp == Cmp::Eq || op.cmp == Cmp::Ne) && !(m_options & foNoPartialCompare)) {
                // A text constant on either side serves, the right one first. Name = 'Ab*' keeps
                // Ab as the prefix and tests Name; with foNoPartialCompare the star is an ordinary
                // character of an equality test.
                NodePtr* text = IsTextConst(*right) ? &right : (IsTextConst(*left) ? &left : nullptr);
                if (text && (*text)->value.StringRef().endsWith(u'*')) {
                    auto n = std::make_unique<Node>();
                    n->kind = Kind::Prefix;
                    n->type = FieldType::Boolean;
                    n->negate = op.cmp == Cmp::Ne;
                    n->value = (*text)->value.StringRef().chopped(1);
                    n->kids.push_back(text == &right ? std::move(left) : std::move(right));
                    return n;
                }
            }
            return Binary(Kind::Compare, std::move(left), std::move(right), std::uint8_t(op.cmp));
        }
        if (IsWord(u"IS")) {
            Advance();
            bool negate = false;
            if (IsWord(u"NOT")) {
                negate = true;
                Advance();
            }
            if (!IsWord(u"NULL"))
                Unexpected(QStringLiteral("NULL"));
            Advance();
            auto n = std::make_unique<Node>();
            n->kind = Kind::IsNull;
            n->type = FieldType::Boolean;
            n->negate = negate;
            n->kids.push_back(std::move(left));
            return n;
        }
        bool negate = false;
        // A NOT here follows an operand, as in a NOT LIKE 'x'; a leading NOT was already taken by
        // ParseNot.
        if (IsWord(u"NOT")) {
            negate = true;
            Advance();
            if (!IsWord(u"LIKE") && !IsWord(u"IN"))
                Unexpected(QStringLiteral("LIKE or IN"));
        }
        if (IsWord(u"LIKE")) {
            Advance();
            NodePtr n = Binary(Kind::Like, std::move(left), ParseSum());
            n->negate = negate;
            return n;
        }
        if (IsWord(u"IN")) {
            Advance();
            Expect(u"(");
            auto n = std::make_unique<Node>();
            n->kind = Kind::In;
            n->type = FieldType::Boolean;
            n->negate = negate;
            n->kids.push_back(std::move(left));
            // An item is required first, so IN () is a syntax error. Each item is converted to
            // suit the type of the tested value in kids[0]; the tested value itself is not
            // converted to suit the items.
            for (;;) {
                const qsizetype pos = m_tok.pos;
                NodePtr item = ParseSum();
                CoerceDate(item, *n->kids[0], pos);
                n->kids.push_back(std::move(item));
                if (IsOp(u",")) {
                    Advance();
                    continue;
                }
                Expect(u")");
                break;
            }
            return n;
        }
        return left;
    }

    // A date plus or minus a number stays a date, so that DueDate + 7 > '2024-01-31' still
    // converts its text; the difference of two dates is a number of days, hence Float.
    static FieldType ArithType(char op, FieldType a, FieldType b)
    {
        if (op == '+' && a == FieldType::String && b == FieldType::String)
            return FieldType::String;
        if ((op == '+' || op == '-') && IsDateType(a) && !IsDateType(b))
            return FieldType::DateTime;
        if (op == '+' && IsDateType(b) && !IsDateType(a))
            return FieldType::DateTime;
        return FieldType::Float;
    }

    NodePtr ParseSum()
    {
        NodePtr left = ParseProduct();
        while (IsOp(u"+") || IsOp(u"-")) {
            const char op = char(m_tok.text[0].unicode());
            Advance();
            NodePtr right = ParseProduct();
            // Worked out before both operands are moved into the new node.
            const FieldType type = ArithType(op, left->type, right->type);
            left = Binary(Kind::Arith, std::move(left), std::move(right), std::uint8_t(op));
            left->type = type;
        }
        return left;
    }

    NodePtr ParseProduct()
    {
        NodePtr left = ParseUnary();
        while (IsOp(u"*") || IsOp(u"/")) {
            const char op = char(m_tok.text[0].unicode());
            Advance();
            left = Binary(Kind::Arith, std::move(left), ParseUnary(), std::uint8_t(op));
            left->type = FieldType::Float;
        }
        return left;
    }

    // The minus binds tighter than * and +, and repeated signs nest, one level counted for each.
    // -2147483648 parses as the negation of 2147483648, which does not fit an int and is therefore
    // held as a 64-bit constant.
    NodePtr ParseUnary()
    {
        if (IsOp(u"-")) {
            DepthGuard guard(*this);
            Advance();
            auto n = std::make_unique<Node>();
            n->kind = Kind::Neg;
            n->kids.push_back(ParseUnary());
            n->type = n->kids[0]->type;
            return n;
        }
        return ParsePrimary();
    }

    NodePtr ParsePrimary()
    {
        const Token t = m_tok;
        switch (t.kind) {
        case Tok::Number: {
            Advance();
            std::int64_t i;
            // A whole number becomes an int when it fits, else a 64-bit integer. One that
            // TextToInt64 refuses goes on to the double below, as does a number with a dot or an
            // exponent: 5 is an int, 5.0 a double.
            if (!t.text.contains(u'.') && !t.text.contains(u'e') && !t.text.contains(u'E') && TextToInt64(t.text, &i)) {
                if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
                    return MakeConst(Variant(int(i)));
                return MakeConst(Variant(static_cast<long long>(i)));
            }
            double d;
            if (!TextToDouble(t.text, &d))
                SyntaxError(t.pos, QStringLiteral("\"%1\" is not a valid number").arg(t.text));
            return MakeConst(Variant(d));
        }
        case Tok::Text:
            Advance();
            return MakeConst(Variant(t.value));
        case Tok::Op:
            if (IsOp(u"(")) {
                Advance();
                NodePtr inner = ParseOr();
                Expect(u")");
                return inner;
            }
            Unexpected(QStringLiteral("a value"));
        case Tok::End:
            Unexpected(QStringLiteral("a value"));
        case Tok::Name:
            break;
        }
        // These words cannot begin a value, so a field with such a name cannot be used in a
        // filter. The loop tests m_tok and thus has to run before Advance.
        for (const char16_t* word : {u"AND", u"OR", u"NOT", u"LIKE", u"IS", u"IN"}) {
            if (IsWord(word))
                Unexpected(QStringLiteral("a value"));
        }
        Advance();
        if (t.text.compare(u"TRUE", Qt::CaseInsensitive) == 0)
            return MakeConst(Variant(true));
        if (t.text.compare(u"FALSE", Qt::CaseInsensitive) == 0)
            return MakeConst(Variant(false));
        if (t.text.compare(u"NULL", Qt::CaseInsensitive) == 0)
            return MakeConst(Variant::Null());
        // The parenthesis decides between function and field, so a field called Date or Year stays
        // usable as long as no ( follows it.
        if (IsOp(u"("))
            return ParseCall(t);
        std::optional<FilterField> field;
        if (m_resolve)
            field = m_resolve(t.text);
        if (!field)
            throw FormatError(QStringLiteral("Unknown field \"%1\" in filter expression at position %2")
                                  .arg(t.text)
                                  .arg(t.pos + 1));
        auto n = std::make_unique<Node>();
        n->kind = Kind::Field;
        n->field = field->index;
        n->type = field->type;
        return n;
    }

    NodePtr ParseCall(const Token& name)
    {
        const FnInfo* info = nullptr;
        for (const FnInfo& f : Functions) {
            if (name.text.compare(QStringView(f.name), Qt::CaseInsensitive) == 0)
                info = &f;
        }
        if (!info)
            SyntaxError(name.pos, QStringLiteral("unknown function \"%1\"").arg(name.text));
        DepthGuard guard(*this);
        Expect(u"(");
        auto n = std::make_unique<Node>();
        n->kind = Kind::Func;
        n->op = std::uint8_t(info->fn);
        n->type = info->result;
        if (!IsOp(u")")) {
            for (;;) {
                n->kids.push_back(ParseOr());
                if (!IsOp(u","))
                    break;
                Advance();
            }
        }
        const int count = int(n->kids.size());
        // An empty argument list arrives here with a count of 0, which suits GetDate() but not
        // Upper(). Past this check the kids that Call reads by index are known to exist.
        if (count < info->minArgs || count > info->maxArgs) {
            const QString wanted = info->minArgs == info->maxArgs
                                       ? QString::number(info->minArgs)
                                       : QStringLiteral("%1 or %2").arg(info->minArgs).arg(info->maxArgs);
            SyntaxError(name.pos, QStringLiteral("%1 takes %2 argument(s), not %3")
                                      .arg(QStringView(info->name))
                                      .arg(wanted)
                                      .arg(count));
        }
        Expect(u")");
        return n;
    }

    Lexer m_lex;
    const FilterFieldResolver& m_resolve;
    unsigned m_options;
    qsizetype m_length;
    Token m_tok;
    int m_depth = 0;
};

// ---------------------------------------------------------------- evaluation

enum class Tri : std::uint8_t { False, True, Unknown };

Tri FromBool(bool b)
{
    return b ? Tri::True : Tri::False;
}

bool IsNumberLike(VariantType t)
{
    return t == VariantType::Boolean || t == VariantType::Integer || t == VariantType::Int64 ||
           t == VariantType::Double || t == VariantType::Currency || t == VariantType::DateTime;
}

int Sign(double d)
{
    return d < 0 ? -1 : (d > 0 ? 1 : 0);
}

// Order of two values, or nullopt when they cannot be compared (a null, a
// text that is not a number compared with a number, ...).
std::optional<int> CompareValues(const Variant& a, const Variant& b, Qt::CaseSensitivity cs)
{
    if (a.IsEmpty() || b.IsEmpty())
        return std::nullopt;
    const VariantType ta = a.Type();
    const VariantType tb = b.Type();
    if (ta == VariantType::String && tb == VariantType::String) {
        const int r = QString::compare(a.StringRef(), b.StringRef(), cs);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    if ((ta == VariantType::String) != (tb == VariantType::String)) {
        const bool textFirst = ta == VariantType::String;
        // In this branch r is the order of the other value against the text, and it is turned
        // round at the end when the text came first. For '5' and 7 the comparison of 7 with 5
        // gives 1, returned as -1: the text is less.
        const QString& text = textFirst ? a.StringRef() : b.StringRef();
        const Variant& other = textFirst ? b : a;
        std::optional<int> r;
        switch (other.Type()) {
        case VariantType::DateTime:
            if (auto d = DateTime::Parse(text))
                r = Variant::Compare(other, Variant(*d));
            break;
        case VariantType::Boolean: {
            // Accepts the words true and false in any case, else a number, where anything but 0
            // counts as true: '2' equals TRUE.
            const QStringView t = QStringView(text).trimmed();
            double d;
            if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                r = Variant::Compare(other, true);
            else if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                r = Variant::Compare(other, false);
            else if (TextToDouble(t, &d))
                r = Variant::Compare(other, d != 0.0);
            break;
        }
        case VariantType::Integer:
        case VariantType::Int64:
        case VariantType::Double:
        case VariantType::Currency: {
            std::int64_t i;
            double d;
            // Whole numbers are compared as integers, since a double cannot tell all neighbouring
            // integers apart above 2 to the power 53. A text such as '1.5', or a value that is not
            // ordinal, takes the double path; a text that is no number leaves r unset.
            if (other.IsOrdinal() && TextToInt64(text, &i))
                r = Variant::Compare(other, Variant(static_cast<long long>(i)));
            else if (TextToDouble(text, &d))
                r = Sign(other.ToDouble() - d);
            break;
        }
        default:
            break;
        }
        if (r && textFirst)
            r = -*r;
        return r;
    }
    if ((IsNumberLike(ta) && IsNumberLike(tb)) || (ta == VariantType::Bytes && tb == VariantType::Bytes))
        return Variant::Compare(a, b, cs);
    return std::nullopt;
}

// Works on single UTF-16 units, so a character stored as a surrogate pair needs two _ in a LIKE
// pattern.
bool CharsEqual(QChar a, QChar b, Qt::CaseSensitivity cs)
{
    return a == b || (cs == Qt::CaseInsensitive && a.toCaseFolded() == b.toCaseFolded());
}

// LIKE: % and * match any run of characters, _ exactly one.
bool LikeMatch(QStringView s, QStringView p, Qt::CaseSensitivity cs)
{
    // Remembers just the last wildcard: starP is its place in the pattern, starS the place in s up
    // to which it has swallowed. Going back to an earlier wildcard is not needed, since the last
    // one can absorb whatever an earlier one would have.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == u'%' || p[pi] == u'*')) {
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && (p[pi] == u'_' || CharsEqual(p[pi], s[si], cs))) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            // A mismatch lets the wildcard take one more character and retries the pattern after
            // it. For abcbd against a%bd the first b is followed by c, so % grows until it covers
            // bc, and bd then matches.
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    // Wildcards left over match an empty run; anything else left in the pattern means that s was
    // too short.
    while (pi < p.size() && (p[pi] == u'%' || p[pi] == u'*'))
        ++pi;
    return pi == p.size();
}

bool IsTrimmed(QChar c)
{
    // Control characters such as tab and line feed count as blanks; a no-break space, which has a
    // higher code, does not.
    return c.unicode() <= u' ';
}

} // namespace

struct FilterExpression::Impl {
    NodePtr root;
    Qt::CaseSensitivity cs = Qt::CaseSensitive;

    Tri Test(const Node& n, const FilterRow& row) const;
    Variant Eval(const Node& n, const FilterRow& row) const;
    // Calls f with the value of n: a constant by reference, without a copy.
    template <class F>
    auto With(const Node& n, const FilterRow& row, F&& f) const
    {
        if (n.kind == Kind::Const)
            return f(n.value);
        const Variant v = Eval(n, row);
        return f(v);
    }
    Variant Arith(char op, const Variant& a, const Variant& b) const;
    Variant Call(const Node& n, const FilterRow& row) const;
};

// Gives the truth of a condition. Unknown comes from nulls and from values that cannot be compared
// or converted, and travels up until an AND with a false or an OR with a true settles it.
Tri FilterExpression::Impl::Test(const Node& n, const FilterRow& row) const
{
    switch (n.kind) {
    case Kind::And: {
        const Tri a = Test(*n.kids[0], row);
        // False decides AND whatever the other side is, so the right side is skipped. An unknown
        // left side still needs the right one, which may be false.
        if (a == Tri::False)
            return Tri::False;
        const Tri b = Test(*n.kids[1], row);
        if (b == Tri::False)
            return Tri::False;
        return a == Tri::True && b == Tri::True ? Tri::True : Tri::Unknown;
    }
    case Kind::Or: {
        const Tri a = Test(*n.kids[0], row);
        if (a == Tri::True)
            return Tri::True;
        const Tri b = Test(*n.kids[1], row);
        if (b == Tri::True)
            return Tri::True;
        return a == Tri::False && b == Tri::False ? Tri::False : Tri::Unknown;
    }
    case Kind::Not: {
        const Tri a = Test(*n.kids[0], row);
        // NOT of unknown stays unknown, so a row with a null Price matches neither Price > 5 nor
        // NOT Price > 5.
        return a == Tri::Unknown ? a : FromBool(a == Tri::False);
    }
    case Kind::IsNull:
        // Eval turns an unknown condition into null, so (a > 1) IS NULL is true for a row where a
        // is null. The != flips the answer for IS NOT NULL.
        return FromBool(Eval(*n.kids[0], row).IsEmpty() != n.negate);
    case Kind::Compare: {
        const auto r = With(*n.kids[0], row, [&](const Variant& a) {
            return With(*n.kids[1], row, [&](const Variant& b) { return CompareValues(a, b, cs); });
        });
        // This holds for <> as well, so Code <> 'X' does not match a row where Code is null.
        if (!r)
            return Tri::Unknown;
        switch (Cmp(n.op)) {
        case Cmp::Eq: return FromBool(*r == 0);
        case Cmp::Ne: return FromBool(*r != 0);
        case Cmp::Lt: return FromBool(*r < 0);
        case Cmp::Le: return FromBool(*r <= 0);
        case Cmp::Gt: return FromBool(*r > 0);
        case Cmp::Ge: return FromBool(*r >= 0);
        }
        return Tri::Unknown;
    }
    case Kind::Prefix: {
        const Variant v = Eval(*n.kids[0], row);
        if (v.IsEmpty() || v.Type() == VariantType::Bytes || v.Type() == VariantType::Array)
            return Tri::Unknown;
        // A value that is not text is compared by its text form, so the number 125 matches '12*'.
        const bool match = v.Type() == VariantType::String ? v.StringRef().startsWith(n.value.StringRef(), cs)
                                                            : v.ToString().startsWith(n.value.StringRef(), cs);
        return FromBool(match != n.negate);
    }
    case Kind::Like: {
        return With(*n.kids[0], row, [&](const Variant& v) {
            return With(*n.kids[1], row, [&](const Variant& p) {
                if (v.IsEmpty() || p.IsEmpty())
                    return Tri::Unknown;
                // A conversion that throws makes the result unknown instead of ending the
                // filtering with an exception.
                try {
                    if (v.Type() == VariantType::String && p.Type() == VariantType::String)
                        return FromBool(LikeMatch(v.StringRef(), p.StringRef(), cs) != n.negate);
                    return FromBool(LikeMatch(v.ToString(), p.ToString(), cs) != n.negate);
                } catch (const Error&) {
                    return Tri::Unknown;
                }
            });
        });
    }
    case Kind::In: {
        // Evaluated once for the whole list. An item that is null or cannot be compared counts as
        // no match and does not make the result unknown: 1 NOT IN (2, NULL) is true.
        const Variant v = Eval(*n.kids[0], row);
        if (v.IsEmpty())
            return Tri::Unknown;
        for (std::size_t i = 1; i < n.kids.size(); ++i) {
            const auto r = With(*n.kids[i], row, [&](const Variant& item) { return CompareValues(v, item, cs); });
            if (r && *r == 0)
                return FromBool(!n.negate);
        }
        return FromBool(n.negate);
    }
    default: {
        // A value used as a condition: booleans as they are, numbers by zero.
        const Variant v = Eval(n, row);
        switch (v.Type()) {
        case VariantType::Boolean:
        case VariantType::Integer:
        case VariantType::Int64:
        case VariantType::Double:
        case VariantType::Currency:
            return FromBool(v.ToBool());
        case VariantType::String:
            try {
                return FromBool(v.ToBool());
            } catch (const Error&) {
                return Tri::Unknown;
            }
        default:
            return Tri::Unknown;
        }
    }
    }
}

// Picks the way to calculate from the operands, in this order: joined text, dates, exact integers,
// exact money, doubles. Null or binary operands, a division by zero and failed conversions give
// null, which makes a comparison built on the result unknown.
Variant FilterExpression::Impl::Arith(char op, const Variant& a, const Variant& b) const
{
    if (a.IsEmpty() || b.IsEmpty())
        return Variant::Null();
    const VariantType ta = a.Type();
    const VariantType tb = b.Type();
    if (op == '+' && ta == VariantType::String && tb == VariantType::String)
        return a.StringRef() + b.StringRef();
    if (ta == VariantType::Bytes || tb == VariantType::Bytes || ta == VariantType::Array || tb == VariantType::Array)
        return Variant::Null();
    try {
        const bool da = ta == VariantType::DateTime;
        const bool db = tb == VariantType::DateTime;
        if (da || db) {
            // The difference is in days: dates 36 hours apart give 1.5 or -1.5, depending on their
            // order.
            if (op == '-' && da && db)
                return double(a.ToDateTime().MSecs() - b.ToDateTime().MSecs()) / double(DateTime::MSecsPerDay);
            if ((op == '+' && da != db) || (op == '-' && da && !db)) {
                const DateTime base = da ? a.ToDateTime() : b.ToDateTime();
                const double days = (da ? b : a).ToDouble();
                // Fractions of a day are kept to the millisecond: 0.5 adds 43,200,000. The limit
                // below has to come before the cast, because converting a NaN or a double outside
                // the 64-bit range to an integer is undefined.
                const double ms = std::round(days * double(DateTime::MSecsPerDay));
                if (!std::isfinite(ms) || std::fabs(ms) > 1e17)
                    return Variant::Null();
                return Variant(base.AddMSecs(std::int64_t(op == '-' ? -ms : ms)));
            }
        }
        const bool ordinal = (a.IsOrdinal() || ta == VariantType::Boolean) && (b.IsOrdinal() || tb == VariantType::Boolean);
        // Division is left to the doubles, so 7 / 2 is 3.5.
        if (ordinal && op != '/') {
            const std::int64_t x = a.ToInt64();
            const std::int64_t y = b.ToInt64();
            std::int64_t r;
            const bool overflow = op == '+'   ? __builtin_add_overflow(x, y, &r)
                                  : op == '-' ? __builtin_sub_overflow(x, y, &r)
                                              : __builtin_mul_overflow(x, y, &r);
            if (!overflow) {
                // Two ints give an int while the result fits: 2147483647 + 1 becomes the 64-bit
                // 2147483648. An overflow of 64 bits skips this block and is computed again in
                // doubles below.
                if (ta == VariantType::Integer && tb == VariantType::Integer && r >= std::numeric_limits<int>::min() &&
                    r <= std::numeric_limits<int>::max())
                    return Variant(int(r));
                return Variant(static_cast<long long>(r));
            }
        }
        const bool money = (ta == VariantType::Currency || tb == VariantType::Currency) &&
                           (ta == VariantType::Currency || a.IsOrdinal()) && (tb == VariantType::Currency || b.IsOrdinal());
        // Adding and subtracting money with money or integers stays in Currency, without the
        // rounding of doubles. A RangeError is swallowed here, and the doubles below take over.
        if (money && (op == '+' || op == '-')) {
            try {
                return Variant(op == '+' ? a.ToCurrency() + b.ToCurrency() : a.ToCurrency() - b.ToCurrency());
            } catch (const RangeError&) {
            }
        }
        const double x = a.ToDouble();
        const double y = b.ToDouble();
        switch (op) {
        case '+': return x + y;
        case '-': return x - y;
        case '*': return x * y;
        default:
            if (y == 0.0)
                return Variant::Null();
            return x / y;
        }
    } catch (const Error&) {
        return Variant::Null();
    }
}

Variant FilterExpression::Impl::Call(const Node& n, const FilterRow& row) const
{
    const Fn fn = Fn(n.op);
    // Handled first because it has no kids, while the code below reads kids[0]. The clock is read
    // at each evaluation, so rows tested one after another can see different times.
    if (fn == Fn::GetDate)
        return Variant(DateTime::FromDateTime(QDateTime::currentDateTime()));
    const Variant arg = Eval(*n.kids[0], row);
    if (arg.IsEmpty())
        return Variant::Null();
    try {
        switch (fn) {
        case Fn::Upper: return arg.ToString().toUpper();
        case Fn::Lower: return arg.ToString().toLower();
        case Fn::Trim:
        case Fn::TrimLeft:
        case Fn::TrimRight: {
            const QString s = arg.ToString();
            qsizetype begin = 0, end = s.size();
            if (fn != Fn::TrimRight)
                while (begin < end && IsTrimmed(s[begin]))
                    ++begin;
            if (fn != Fn::TrimLeft)
                while (end > begin && IsTrimmed(s[end - 1]))
                    --end;
            return s.mid(begin, end - begin);
        }
        case Fn::Substring: {
            const QString s = arg.ToString();
            const Variant startArg = Eval(*n.kids[1], row);
            if (startArg.IsEmpty())
                return Variant::Null();
            std::int64_t start = startArg.ToInt64();
            // The largest value stands for a missing length, meaning up to the end of the text.
            std::int64_t length = std::numeric_limits<std::int64_t>::max();
            if (n.kids.size() > 2) {
                const Variant lengthArg = Eval(*n.kids[2], row);
                if (lengthArg.IsEmpty())
                    return Variant::Null();
                length = lengthArg.ToInt64();
            }
            // 1-based; a start before the first character shortens the piece, as in SQL.
            if (start < 1) {
                // Substring('abcdef', 0, 3) covers positions 0 to 2, of which 1 and 2 exist: the
                // length becomes 2 and the result is ab. A missing length is left as it is, since
                // the piece runs to the end anyway.
                if (length != std::numeric_limits<std::int64_t>::max())
                    length = std::max<std::int64_t>(0, length - (1 - start));
                start = 1;
            }
            if (length <= 0 || start > s.size())
                return QString();
            // Capping the length at the size of s keeps the cast in range where qsizetype is
            // narrower than 64 bits; mid itself stops at the end of the text.
            return s.mid(qsizetype(start - 1), qsizetype(std::min<std::int64_t>(length, s.size())));
        }
        case Fn::Year: return arg.ToDateTime().Date().year();
        case Fn::Month: return arg.ToDateTime().Date().month();
        case Fn::Day: return arg.ToDateTime().Date().day();
        case Fn::Hour: return arg.ToDateTime().Time().hour();
        case Fn::Minute: return arg.ToDateTime().Time().minute();
        case Fn::Second: return arg.ToDateTime().Time().second();
        case Fn::Date: return Variant(arg.ToDateTime().DateOnly());
        case Fn::Time: {
            const DateTime d = arg.ToDateTime();
            // Leaves the milliseconds since the start of the day, the form in which CoerceDate
            // stores a bare time.
            return Variant(DateTime::FromMSecs(d.MSecs() - d.DateOnly().MSecs()));
        }
        case Fn::GetDate: break;
        }
    } catch (const Error&) {
        return Variant::Null();
    }
    return Variant::Null();
}

Variant FilterExpression::Impl::Eval(const Node& n, const FilterRow& row) const
{
    switch (n.kind) {
    case Kind::Const:
        return n.value;
    case Kind::Field:
        return row.Value(n.field);
    case Kind::Neg: {
        const Variant v = Eval(*n.kids[0], row);
        switch (v.Type()) {
        case VariantType::Integer:
            // The smallest int has no positive counterpart, so it is widened before the sign
            // changes; the smallest 64-bit integer goes to a double for the same reason.
            if (v.ToInt() != std::numeric_limits<int>::min())
                return -v.ToInt();
            return -static_cast<long long>(v.ToInt());
        case VariantType::Int64:
            if (v.ToInt64() != std::numeric_limits<std::int64_t>::min())
                return static_cast<long long>(-v.ToInt64());
            return -v.ToDouble();
        case VariantType::Currency:
            try {
                return Variant(-v.ToCurrency());
            } catch (const RangeError&) {
                return -v.ToDouble();
            }
        case VariantType::Double:
            return -v.ToDouble();
        case VariantType::String: {
            double d;
            if (TextToDouble(v.StringRef(), &d))
                return -d;
            return Variant::Null();
        }
        // Booleans, dates, binary values and null cannot be negated and give null.
        default:
            return Variant::Null();
        }
    }
    case Kind::Arith:
        return Arith(char(n.op), Eval(*n.kids[0], row), Eval(*n.kids[1], row));
    case Kind::Func:
        return Call(n, row);
    default: {
        // A condition used as a value, as in (a > 1) = TRUE, is worked out by Test; unknown comes
        // back as null.
        const Tri t = Test(n, row);
        return t == Tri::Unknown ? Variant::Null() : Variant(t == Tri::True);
    }
    }
}

// Defined here because destroying the unique_ptr needs the complete Impl. Moving from an
// expression leaves its m_impl null, which IsEmpty reads as empty, so it then matches every row.
FilterExpression::FilterExpression() = default;
FilterExpression::~FilterExpression() = default;
FilterExpression::FilterExpression(FilterExpression&&) noexcept = default;
FilterExpression& FilterExpression::operator=(FilterExpression&&) noexcept = default;

// Blank text gives an expression without a root. Syntax errors and unknown fields throw
// FormatError, and the half-built expression is discarded. The text and the resolver are needed
// during the call alone: the tree holds its own constants and field indexes, no views.
FilterExpression FilterExpression::Parse(QStringView text, const FilterFieldResolver& resolve, unsigned options)
{
    FilterExpression e;
    e.m_impl = std::make_unique<Impl>();
    e.m_impl->cs = (options & foCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    if (!text.trimmed().isEmpty())
        e.m_impl->root = Parser(text, resolve, options).ParseAll();
    return e;
}

bool FilterExpression::IsEmpty() const
{
    return !m_impl || !m_impl->root;
}

bool FilterExpression::Matches(const FilterRow& row) const
{
    if (IsEmpty())
        return true;
    // Unknown counts as no match, so a row whose deciding comparison meets a null is left out.
    return m_impl->Test(*m_impl->root, row) == Tri::True;
}

Variant FilterExpression::Evaluate(const FilterRow& row) const
{
    // Agrees with Matches, for which an empty expression is true.
    if (IsEmpty())
        return true;
    return m_impl->Eval(*m_impl->root, row);
}

} // namespace platform
