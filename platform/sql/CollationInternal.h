#pragma once
// The comparison rule on UTF-8 bytes, for the SQLite collation and like().

#include <cstring>
#include <unicode/umachine.h>

struct UCollator;

namespace platform::sql::detail {

// One ICU collator; use from one thread at a time.
class TextCollator {
public:
    TextCollator();
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    int CompareUtf8(const char* a, int aLength, const char* b, int bLength) const;

private:
    UCollator* m_collator;
};

// LIKE with '%' and '_', case folded, the value's trailing blanks ignored;
// escape < 0 for none.
bool LikeUtf8(const char* value, int valueLength, const char* pattern, int patternLength, UChar32 escape);

} // namespace platform::sql::detail
