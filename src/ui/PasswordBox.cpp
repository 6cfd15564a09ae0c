#include "PasswordBox.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace dalvoria::ui {

namespace {

// The application's own style in every respect but the password character.
class StarStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void showAsStars(QLineEdit* box) {
    auto* style = new StarStyle;
    style->setParent(box);
    box->setStyle(style);
    box->setEchoMode(QLineEdit::Password);
}

} // namespace dalvoria::ui
