#pragma once
// Error types shared by the layers. Every error carries a message meant for
// the person who sees it; the code groups errors for callers that react to
// a kind of failure rather than to a text.

#include <QString>
#include <exception>
#include <string>

namespace platform {

enum class ErrorCode {
    General,
    Conversion,   // a value cannot be converted to the asked type
    Range,        // a value or index outside what is allowed
    Format,       // malformed input: packets, files, texts to parse
    Data,         // dataset operations: state, unknown field, required value
    Sql,          // database and SQL gateway failures
    Protocol,     // wire protocol
    Io,           // files and streams
    Access,       // refused for lack of a session, right or permission
};

class Error : public std::exception {
public:
    explicit Error(QString message, ErrorCode code = ErrorCode::General)
        : m_message(std::move(message)), m_code(code), m_utf8(m_message.toStdString()) {}

    const QString& Message() const noexcept { return m_message; }
    ErrorCode Code() const noexcept { return m_code; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    ErrorCode m_code;
    std::string m_utf8;
};

#define TALLY_DEFINE_ERROR(Name, CodeValue)                                                        \
    class Name : public Error {                                                                    \
    public:                                                                                        \
        explicit Name(QString message) : Error(std::move(message), ErrorCode::CodeValue) {}       \
    }

TALLY_DEFINE_ERROR(ConversionError, Conversion);
TALLY_DEFINE_ERROR(RangeError, Range);
TALLY_DEFINE_ERROR(FormatError, Format);
TALLY_DEFINE_ERROR(DataError, Data);
TALLY_DEFINE_ERROR(SqlError, Sql);
TALLY_DEFINE_ERROR(ProtocolError, Protocol);
TALLY_DEFINE_ERROR(IoError, Io);
TALLY_DEFINE_ERROR(AccessError, Access);

#undef TALLY_DEFINE_ERROR

} // namespace platform
