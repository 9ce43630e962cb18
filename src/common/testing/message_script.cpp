#include "common/testing/message_script.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "common/message_details.h"
#include "common/message_form.h"

namespace common::testing {

void expectMessage(ui::testing::Script& script, const QString& textContains, int answer) {
    script.expectForm<TMASSAGE_FORM>(
        QStringLiteral("MASSAGE_FORM"), [textContains, answer](TMASSAGE_FORM& box) {
            const QString text = messageBoxDetails().isEmpty()
                                     ? box.LABEL->caption()
                                     : box.LABEL->caption() + QStringLiteral("\n\n") + messageBoxDetails();
            if (!text.contains(textContains))
                ADD_FAILURE() << "message \"" << text.toStdString() << "\" lacks \""
                              << textContains.toStdString() << "\"";
            if (answer == 1)
                box.BitBtn1->userClick();
            else if (box.BitBtn2->visible())
                box.BitBtn2->userClick();
            else
                box.userClose();
        });
}

bool readsJapanese(const QString& line) {
    if (line.isEmpty() || (line[0].unicode() < 0x80 && line[0].isLetter())) return false;
    return std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() >= 0x3000; });
}

}  // namespace common::testing
