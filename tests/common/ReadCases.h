#pragma once

// A table of texts and what reading each gives, for the readers of typed
// dates, times and the like that answer with an optional value.

#include "QtPrinters.h"

#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <optional>

namespace dalvoria::test {

template <typename Value> struct ReadCase {
    const char* text;
    Value expected; // invalid: the text is refused
};

// Reads each text with read and expects its value, or no value where the
// case expects an invalid one.
template <typename Value, typename Read>
void expectReads(std::initializer_list<ReadCase<Value>> cases, Read read) {
    for (const ReadCase<Value>& c : cases) {
        const std::optional<Value> got = read(QString(c.text));
        if (c.expected.isValid()) {
            ASSERT_TRUE(got.has_value()) << c.text;
            EXPECT_EQ(*got, c.expected) << c.text;
        } else {
            EXPECT_FALSE(got.has_value()) << c.text;
        }
    }
}

} // namespace dalvoria::test
