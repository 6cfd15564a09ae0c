#pragma once

// A failure that carries the number callers test and a readable
// description: the data layer's, the report engine's and the report
// windows' failures are each one of these, told apart by their type.

#include <QString>
#include <stdexcept>

namespace dalvoria::data {

class NumberedError : public std::runtime_error {
public:
    NumberedError(int number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number),
          description_(description) {}

    int number() const { return number_; }
    const QString& description() const { return description_; }

private:
    int number_;
    QString description_;
};

} // namespace dalvoria::data
