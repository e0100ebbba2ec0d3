// The program's questions as real message boxes: title, text, buttons and icon as asked, and the
// analyst's click coming back as the program's answer.

#include <QMessageBox>

#include <array>

#include "gui/GuiHost.h"
#include "model/Program.h"
#include "support/GuiFixture.h"

namespace tavo::testing {
namespace {

using MessageBoxes = GuiFixture;

TEST_F(MessageBoxes, ShowTheButtonsAndIconAskedAndReturnTheClick) {
    StartWithTemplate();
    struct Case {
        Buttons buttons;
        Icon icon;
        QMessageBox::StandardButton click;
        QMessageBox::StandardButtons shown;
        QMessageBox::Icon shownIcon;
        Answer answer;
    };
    const std::array<Case, 5> cases = {{
        {Buttons::OK, Icon::None, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::NoIcon, Answer::OK},
        {Buttons::OKCancel, Icon::Critical, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Critical, Answer::Cancel},
        {Buttons::YesNo, Icon::Error, QMessageBox::No, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Critical, Answer::No},
        {Buttons::YesNoCancel, Icon::Warning, QMessageBox::Yes,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Warning, Answer::Yes},
        // Closed without a choice: the safe way out.
        {Buttons::YesNo, Icon::None, QMessageBox::NoButton, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::NoIcon, Answer::No},
    }};
    const std::size_t before = m_boxes.Seen().size();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        if (c.click != QMessageBox::NoButton) m_boxes.Answer(c.click);
        const Answer answer = Ask(State(), "Ra > Rb! Do you want to save this value anyway? Y/N", "Ra > Rb!",
                                  c.buttons, c.icon);
        ASSERT_EQ(m_boxes.Seen().size(), before + i + 1) << i;
        const SeenBox& seen = m_boxes.Seen().back();
        EXPECT_EQ(seen.title, "Ra > Rb!") << i;
        EXPECT_EQ(seen.text, "Ra > Rb! Do you want to save this value anyway? Y/N") << i;
        EXPECT_EQ(seen.buttons, c.shown) << i;
        EXPECT_EQ(seen.icon, c.shownIcon) << i;
        EXPECT_EQ(answer, c.answer) << i;
        EXPECT_EQ(State().modalDepth, 0) << "the reading loop runs again once it is answered";
    }
}

}  // namespace
}  // namespace tavo::testing
