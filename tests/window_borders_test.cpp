// Every window asks the window manager for the title bar of its design: the
// main window all three buttons, the set-up and service dialogs a close
// button only at a fixed size, the detection dialog a maximise button too at
// a size the user may change, the wait windows no button at all, and every
// message box a dialog's title bar. Without a window manager the tests read
// what Zuna asks for.
#include "main_form_fixture.h"
#include "platform/widgets/message_boxes.h"
#include "program_windows.h"

#include <QMessageBox>

#include <map>

namespace {

enum class Title_Bar { Close, Maximise_And_Close, No_Buttons };

struct Border {
    Title_Bar title_bar;
    QSize size;  // the design's size, the smallest where the user may resize the window
    bool fixed = true;
    bool stays_on_top = false;
};

// What is wrong with the title bar and frame a window asks for.
QStringList border_faults(const QWidget& window, Title_Bar title_bar)
{
    const Qt::WindowFlags flags = window.windowFlags();
    const auto asks = [&](Qt::WindowType hint) { return flags.testFlag(hint); };
    QStringList faults;
    const auto expect = [&](bool holds, const char* fault) {
        if (!holds)
            faults << fault;
    };
    expect(asks(Qt::WindowTitleHint), "no title bar");
    expect(!asks(Qt::WindowMinimizeButtonHint), "a minimise button");
    expect(asks(Qt::WindowMaximizeButtonHint) == (title_bar == Title_Bar::Maximise_And_Close),
           "a maximise button against the design");
    const bool buttons = title_bar != Title_Bar::No_Buttons;
    expect(asks(Qt::WindowSystemMenuHint) == buttons, "a system menu against the design");
    expect(asks(Qt::WindowCloseButtonHint) == buttons, "a close button against the design");
    // Without it the window manager would give a tool window buttons of its choice.
    expect(buttons || asks(Qt::CustomizeWindowHint), "the window manager's buttons");
    expect(window.windowType() == (buttons ? Qt::Dialog : Qt::Tool), buttons ? "not a dialog" : "not a tool window");
    return faults;
}

class Window_Borders : public Main_Form_Test {};

} // namespace

TEST_F(Window_Borders, EveryWindowAsksForTheTitleBarOfItsDesign)
{
    const std::map<std::string, Border> designs = {
        {"new protocol", {Title_Bar::Close, {678, 296}}},
        {"tests", {Title_Bar::Close, {528, 265}}},
        {"operators", {Title_Bar::Close, {542, 189}}},
        {"numbering", {Title_Bar::Close, {504, 210}}},
        {"colours", {Title_Bar::Close, {437, 236}}},
        {"font", {Title_Bar::Close, {400, 170}}},
        {"device parameters", {Title_Bar::Close, {410, 345}}},
        {"threshold check", {Title_Bar::Close, {358, 323}, true, true}},
        {"self-test", {Title_Bar::No_Buttons, {328, 58}}},
        {"search", {Title_Bar::No_Buttons, {330, 60}, true, true}},
        {"device test", {Title_Bar::Close, {334, 65}}},
        {"console", {Title_Bar::Close, {746, 537}}},
        {"detection", {Title_Bar::Maximise_And_Close, {730, 401}, false}},
    };
    Dialog_Script boxes;
    Com_Port = -1;
    for (const auto& [name, open, activated] : program_windows(*form, boxes)) {
        const auto design = designs.find(name);
        ASSERT_NE(design, designs.end()) << name << ": a window without a design to check";
        const Border& border = design->second;
        const std::unique_ptr<QWidget> window = open();
        EXPECT_EQ(border_faults(*window, border.title_bar).join(", ").toStdString(), "") << name;
        EXPECT_EQ(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint), border.stays_on_top) << name;
        EXPECT_EQ(window->minimumSize(), border.size) << name;
        if (border.fixed)
            EXPECT_EQ(window->maximumSize(), border.size) << name;
        else
            EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)) << name;
    }
    // The main window is a normal window with all three buttons.
    EXPECT_EQ(form->windowType(), Qt::Window);
    for (Qt::WindowType button :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowCloseButtonHint})
        EXPECT_TRUE(form->windowFlags().testFlag(button)) << button;
    // The self-test window is untitled: its title bar shows no program name in place of a title.
    TForm_SelfTesting self_test(form.get());
    EXPECT_FALSE(self_test.windowTitle().isEmpty());
    EXPECT_TRUE(self_test.windowTitle().trimmed().isEmpty());
}

TEST(Message_Box_Borders, EveryBoxHasADialogsTitleBarAtAFixedSize)
{
    for (const QString& caption : {QString("Внимание"), QString()}) {
        const auto box = Message_Box_Window(caption, "Сохранить результаты?", Box_Icon::Question,
                                            {{IDYES, "Да"}, {IDNO, "Нет"}, {IDCANCEL, "Отмена"}}, IDYES);
        box->show();
        EXPECT_EQ(border_faults(*box, Title_Bar::Close).join(", ").toStdString(), "") << caption.toStdString();
        EXPECT_EQ(box->minimumSize(), box->maximumSize()) << caption.toStdString();
        box->close();
    }
}
