#pragma once
// GBK (code page 936) bytes for the file formats and lookups that need them,
// through glibc iconv. Conversions are strict unless asked otherwise: text
// that has no GBK form, and bytes that are not well-formed GBK, throw
// ConversionError naming the position.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

enum class Unmappable {
    Fail, // throw ConversionError at the first character without a GBK form
    Skip, // leave such characters out
};

QByteArray ToGbk(const QString& text, Unmappable unmappable = Unmappable::Fail);
QString FromGbk(QByteArrayView gbk);

} // namespace platform
