#pragma once
// QString values in the failure messages of the tests as their text in
// quotes (the default would print their bytes).

#include <QString>
#include <gtest/gtest.h>

#include <ostream>

namespace testing::internal {
template <>
class UniversalPrinter<QString> {
public:
    static void Print(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
};
} // namespace testing::internal
