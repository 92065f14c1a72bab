/*
 * Drives the test catalogue dialog TTest_Form over a main-form fixture as an operator would: each
 * case opens it on a three-test catalogue, works its channel and role lists, limit edits, up-down
 * buttons and buttons, then checks the dialog's working copies (Lim, Test_Types_Edit, Cur_Test)
 * and the main form's lists. Message boxes are answered ahead of time through Dialog_Script, which
 * also records what each box showed.
 */
#include "app/test_form.h"
#include "main_form_fixture.h"
#include "platform/widgets/combo_box.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/up_down.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// A catalogue of three tests: T1 and T3 with Hex as internal control, T2
// with Fam.
class TestForm : public Main_Form_Test {
protected:
    void SetUp() override
    {
        Main_Form_Test::SetUp();
        form->Test = {"T1", "T2", "T3"};
        for (int t = 0; t < 3; ++t)
            form->Lim << "0.50" << "2.00" << "0.60" << "2.50" << "0.00" << "0.00" << "0.00" << "0.00";
        form->Lim_Def = {"0.10", "1.00", "0.20"};
        Channel_Types = {"a4", "a1", "a4"};
    }

    std::unique_ptr<TTest_Form> open()
    {
        auto dialog = std::make_unique<TTest_Form>(form.get());
        dialog->show();
        return dialog;
    }

    static void choose_channel(TTest_Form& d, int channel)
    {
        d.Box_Channel->setCurrentIndex(channel);
        // The close-up handler is called after setting the index, as closing the list would do.
        d.Box_ChannelCloseUp();
    }

    // Through the opened role list, as the operator chooses.
    static void choose_role(TTest_Form& d, int role)
    {
        d.Box_ChannelType->showPopup();
        d.Box_ChannelType->view()->setCurrentIndex(d.Box_ChannelType->model()->index(role, 0));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Return on the open view commits the highlighted row and closes the list, so the role
        // goes through the same path as a real choice.
        QApplication::sendEvent(d.Box_ChannelType->view(), &enter);
    }

    static void type_and_leave(TTest_Form& d, QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // The leave handler takes the edit it serves, so this one helper works for every limit
        // edit, the default ones included.
        d.Lim_FamLowExit(edit);
    }

    static void type_keys(QLineEdit* edit, const QString& keys)
    {
        for (const QChar c : keys) {
            // Keys go one by one with the character as text, so the edit's input filtering judges
            // each key, which setText would not.
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &press);
        }
    }

    QStringList main_lists() const
    {
        return {list_text(form->Test), list_text(form->Lim), list_text(form->Lim_Def), list_text(Channel_Types)};
    }
};

} // namespace

TEST_F(TestForm, AddedTestHasNoBlanksTheDefaultLimitsAndWordA4)
{
    auto d = open();
    choose_channel(*d, 1);
    d->Edit_Test->setText("  H B V ");
    d->Add_ButtonClick();

    EXPECT_EQ(d->List_Test->count(), 4);
    EXPECT_EQ(d->List_Test->currentItem()->text(), "HBV");
    EXPECT_EQ(d->Cur_Test, 3);
    EXPECT_EQ(d->Test_reference->text(), "HBV");
    // The new test is the fourth, so its limits start at entry 24, filled from the defaults 0.10,
    // 1.00 and 0.20; its word is upper-case A4.
    EXPECT_EQ(d->Lim.mid(24), QStringList({"0.10", "1.00", "0.20", "1.00", "0.10", "1.00", "0.10", "1.00"}));
    EXPECT_EQ(d->Test_Types_Edit.last(), "A4");
    EXPECT_TRUE(d->Edit_Test->text().isEmpty());
    // The chosen Hex channel of the new test is shown as for a chosen test.
    EXPECT_EQ(d->Lim_FamLow->text(), "0.20");
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), 1);
    EXPECT_TRUE(d->Lim_FamUp->isHidden());

    d->Edit_Test->setText("   ");
    d->Add_ButtonClick();
    EXPECT_EQ(d->List_Test->count(), 4);

    d->Ok_ButtonClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(form->Test.last(), "HBV");
    EXPECT_EQ(form->Lim.size(), 32);
    EXPECT_EQ(Channel_Types.last(), "A4");
}

TEST_F(TestForm, SecondInternalControlIsRefusedInRussianInBothLanguages)
{
    for (int language : {0, 1}) {
        Language = language;
        auto d = open();
        choose_channel(*d, 2);
        Dialog_Script script;
        script.answer(IDOK);
        // Channel 2 of T1 is refused the internal-control role because Hex already holds it; the
        // box returns to role 2 and the word stays a4, in either language.
        choose_role(*d, 1);

        ASSERT_EQ(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].kind, Box_Kind::Application);
        EXPECT_EQ(script.shown()[0].caption, "Внимание!");
        EXPECT_EQ(script.shown()[0].text, "Внимание! Разрешён ввод только одного ВК!");
        EXPECT_EQ(script.shown()[0].icon, Box_Icon::Warning);
        EXPECT_EQ(d->Box_ChannelType->currentIndex(), 2);
        EXPECT_EQ(d->Test_Types_Edit[0], "a4");
    }
}

TEST_F(TestForm, RoleChangesResetTheLimitsToTheDefaults)
{
    auto d = open();
    choose_channel(*d, 1);  // Hex of T1: internal control, 0.60 .. 2.50
    EXPECT_EQ(d->Lim_FamLow->text(), "0.60");

    // Turning Hex specific clears its role bits, a4 to a0, and resets both limits to the low and
    // high defaults.
    choose_role(*d, 0);  // to specific reaction: both limits
    EXPECT_EQ(d->Test_Types_Edit[0], "a0");
    EXPECT_EQ(d->Lim_FamLow->text(), "0.10");
    EXPECT_EQ(d->Lim_FamUp->text(), "1.00");
    EXPECT_EQ(d->Lim.mid(2, 2), QStringList({"0.10", "1.00"}));

    type_and_leave(*d, d->Lim_FamUp, "3");
    // The low limit resets to its own default 0.20 while the typed high 3.00 is kept.
    choose_role(*d, 1);  // back to internal control: only the low limit
    EXPECT_EQ(d->Test_Types_Edit[0], "a4");
    EXPECT_EQ(d->Lim.mid(2, 2), QStringList({"0.20", "3.00"}));

    // Not used is role 2, so the word becomes a8.
    choose_role(*d, 2);  // not used: the limits stay
    EXPECT_EQ(d->Test_Types_Edit[0], "a8");
    EXPECT_EQ(d->Lim.mid(2, 2), QStringList({"0.20", "3.00"}));
    EXPECT_TRUE(d->Lim_FamLow->isHidden());

    choose_role(*d, 2);  // closing unchanged changes nothing
    EXPECT_EQ(d->Test_Types_Edit[0], "a8");
}

TEST_F(TestForm, OkIsRefusedWhileALowLimitIsAboveItsHighLimit)
{
    const QStringList before = main_lists();
    for (int language : {0, 1}) {
        Language = language;
        auto d = open();
        // T1's Fam is specific under a4, so low 5 above high 3 must block Ok.
        type_and_leave(*d, d->Lim_FamLow, "5");
        type_and_leave(*d, d->Lim_FamUp, "3");
        Dialog_Script script;
        script.answer(IDOK);
        d->Ok_ButtonClick();

        ASSERT_EQ(script.shown().size(), 1u);
        if (language == 0) {
            EXPECT_EQ(script.shown()[0].text, "Ошибка в задании границ в тестах:  T1");
            EXPECT_EQ(script.shown()[0].caption, "Внимание");
        } else {
            EXPECT_EQ(script.shown()[0].text, "Incorrect threshold settings:  T1");
            EXPECT_EQ(script.shown()[0].kind, Box_Kind::Dialog);
        }
        EXPECT_EQ(script.shown()[0].icon, Box_Icon::Error);
        EXPECT_NE(d->result(), QDialog::Accepted);
        EXPECT_EQ(main_lists(), before);
    }

    auto d = open();
    type_and_leave(*d, d->Lim_FamLow, "3");
    type_and_leave(*d, d->Lim_FamUp, "3");
    choose_channel(*d, 1);  // an internal control is not compared
    type_and_leave(*d, d->Lim_FamLow, "5");
    d->Ok_ButtonClick();
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(form->Lim.mid(0, 3), QStringList({"3.00", "3.00", "5.00"}));
}

TEST_F(TestForm, LimitBeingEditedIsStoredByOk)
{
    auto d = open();
    d->Lim_FamLow->setFocus();
    // The text is set while the edit keeps focus and is never left, yet Ok still reads and formats
    // it.
    d->Lim_FamLow->setText("0.3");
    d->Ok_ButtonClick();
    EXPECT_EQ(form->Lim[0], "0.30");
}

TEST_F(TestForm, DeletingTheLastTestSelectsTheNewLastForLaterEdits)
{
    auto d = open();
    choose_channel(*d, 1);
    d->List_Test->setCurrentRow(2);
    // Deleting the selected last test selects the new last one, T2, and resets the channel to Fam,
    // which T2's a1 word makes its internal control.
    d->Delete_ButtonClick();

    EXPECT_EQ(d->List_Test->currentRow(), 1);
    EXPECT_EQ(d->Cur_Test, 1);
    EXPECT_EQ(d->Test_reference->text(), "T2");
    EXPECT_EQ(d->Box_Channel->currentIndex(), 0);
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), 1);  // Fam of T2 is its internal control
    EXPECT_EQ(d->Lim.size(), 16);
    EXPECT_EQ(d->Test_Types_Edit, QStringList({"a4", "a1"}));

    type_and_leave(*d, d->Lim_FamLow, "7");
    // T2's Fam low sits at entry 8, and the list keeps its 16 entries, so edits after the delete
    // land on the right test.
    EXPECT_EQ(d->Lim[8], "7.00");
    EXPECT_EQ(d->Lim.size(), 16);

    d->Delete_ButtonClick();
    EXPECT_EQ(d->List_Test->count(), 1);
    EXPECT_FALSE(d->Delete_Button->isEnabled());
    EXPECT_EQ(d->Cur_Test, 0);
}

TEST_F(TestForm, CommaSystemTakesOnlyTheCommaAndShowsTwoDecimals)
{
    override_decimal_separator(u',');
    form->Lim.replaceInStrings(".", ",");
    auto d = open();
    d->Lim_FamLow->clear();
    // The dot, the second comma, the minus and the letter are refused key by key, leaving 2,5.
    type_keys(d->Lim_FamLow, "2.,5,-a");
    EXPECT_EQ(d->Lim_FamLow->text(), "2,5");
    d->Lim_FamLowExit(d->Lim_FamLow);
    EXPECT_EQ(d->Lim_FamLow->text(), "2,50");
    EXPECT_EQ(d->Lim[0], "2,50");

    // The down button does not go below 0,00, and the up button steps by 0,01.
    type_and_leave(*d, d->Lim_FamUp, ",");  // a lone separator counts as 0
    EXPECT_EQ(d->Lim_FamUp->text(), "0,00");
    d->UpDown_LimFamUp->Click(false);
    EXPECT_EQ(d->Lim_FamUp->text(), "0,00");
    d->UpDown_LimFamUp->Click(true);
    EXPECT_EQ(d->Lim[1], "0,01");
}

TEST_F(TestForm, KeysFollowTheSystemSeparatorEvenWithoutSettingsFile)
{
    Decimal_Point = 0;  // start-up without Set.ini leaves it unset
    auto d = open();
    d->Lim_FamLow->clear();
    // With Decimal_Point at 0 the comma key is dropped and the dot kept.
    type_keys(d->Lim_FamLow, "1,.5");
    EXPECT_EQ(d->Lim_FamLow->text(), "1.5");
}

TEST_F(TestForm, CancelLeavesTheMainListsByteIdentical)
{
    const QStringList before = main_lists();
    auto d = open();
    d->Edit_Test->setText("NEW");
    d->Add_ButtonClick();
    d->List_Test->setCurrentRow(0);
    d->Delete_ButtonClick();
    choose_channel(*d, 1);
    choose_role(*d, 0);
    type_and_leave(*d, d->Lim_FamUp, "9");
    d->View_DefaultLim->setChecked(true);
    Dialog_Script script;
    // IDYES answers the confirmation that checking Change_DefValue raises, so the default edit can
    // be changed before Cancel.
    script.answer(IDYES);
    d->Change_DefValue->setChecked(true);
    type_and_leave(*d, d->Lim_FamLowDef, "0.7");

    d->Cancel_ButtonClick();
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_EQ(main_lists(), before);
}

TEST_F(TestForm, FirstStartWithEmptyListsOpensAndWorks)
{
    form->Test.clear();
    form->Lim.clear();
    form->Lim_Def.clear();
    Channel_Types.clear();
    auto d = open();

    // With no tests the current index is -1, and the up-down, leave and role actions below must
    // change nothing.
    EXPECT_EQ(d->Cur_Test, -1);
    EXPECT_TRUE(d->Test_reference->text().isEmpty());
    EXPECT_TRUE(d->Lim_FamLow->text().isEmpty());
    EXPECT_TRUE(d->Lim_FamLow->isHidden());
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), -1);
    EXPECT_FALSE(d->Delete_Button->isEnabled());
    d->UpDown_LimFamLow->Click(true);
    d->Lim_FamLowExit(d->Lim_FamLow);
    choose_role(*d, 0);
    EXPECT_TRUE(d->Lim.isEmpty());
    EXPECT_TRUE(d->Test_Types_Edit.isEmpty());
    EXPECT_TRUE(d->Lim_FamLow->text().isEmpty());

    d->Edit_Test->setText("HBV");
    d->Add_ButtonClick();
    EXPECT_EQ(d->Cur_Test, 0);
    // The added test gets eight zeros, since empty defaults read as 0.00, and Ok writes three zero
    // defaults back.
    EXPECT_EQ(d->Lim, QStringList(8, "0.00"));
    d->Ok_ButtonClick();
    EXPECT_EQ(form->Test, QStringList({"HBV"}));
    EXPECT_EQ(form->Lim_Def, QStringList({"0.00", "0.00", "0.00"}));
    EXPECT_EQ(Channel_Types, QStringList({"A4"}));
}

TEST_F(TestForm, RoleThreeFromAFileShowsNoChoiceAndIsNotWritten)
{
    Channel_Types = {"a7", "a1", "a4"};  // Fam of T1: role 3
    auto d = open();
    // Role 3 has no entry in the role list, so none is shown and the low edit stays hidden.
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), -1);
    EXPECT_TRUE(d->Lim_FamLow->isHidden());
    d->Box_ChannelType->showPopup();
    d->Box_ChannelType->hidePopup();
    // Processing events lets whatever closing the list set off run before the word is checked; a7
    // must survive.
    QApplication::processEvents();
    EXPECT_EQ(d->Test_Types_Edit[0], "a7");
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), -1);
}

TEST_F(TestForm, UnevenListsArePaddedAndWrittenBackRepaired)
{
    form->Lim = form->Lim.mid(0, 10);
    Channel_Types = {"a1"};
    auto d = open();
    d->List_Test->setCurrentRow(2);
    EXPECT_EQ(d->Lim_FamLow->text(), "0.00");
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), 0);
    d->Ok_ButtonClick();
    EXPECT_EQ(form->Lim.size(), 24);
    EXPECT_EQ(form->Lim[9], "2.00");
    EXPECT_EQ(form->Lim[10], "0.00");
    // Ok writes the padded lists back: entry 9, T2's Fam high, is kept, entries from 10 on are
    // 0.00 and the missing words are A4.
    EXPECT_EQ(Channel_Types, QStringList({"a1", "A4", "A4"}));
}

TEST_F(TestForm, RestoreBringsBackTheValuesTheDialogOpenedWith)
{
    auto d = open();
    type_and_leave(*d, d->Lim_FamLow, "1.5");
    choose_channel(*d, 1);
    choose_role(*d, 0);
    d->Default_ButtonClick();
    EXPECT_EQ(d->Lim.mid(0, 8), form->Lim.mid(0, 8));
    EXPECT_EQ(d->Test_Types_Edit[0], "a4");
    EXPECT_EQ(d->Box_ChannelType->currentIndex(), 1);

    d->Edit_Test->setText("NEW");
    d->Add_ButtonClick();
    type_and_leave(*d, d->Lim_FamLow, "1.5");
    d->Default_ButtonClick();
    // A test added after opening has no opened values, so its typed Hex low 1.50 at entry 24+2 is
    // left as typed.
    EXPECT_EQ(d->Lim[24 + 2], "1.50");
}

TEST_F(TestForm, ChangingDefaultsAsksFirst)
{
    auto d = open();
    d->View_DefaultLim->setChecked(true);
    EXPECT_TRUE(d->Change_DefValue->isEnabled());
    EXPECT_FALSE(d->Lim_FamLowDef->isHidden());
    Dialog_Script script;
    // The first confirmation is answered No, which unchecks the box and keeps the default edits
    // disabled; the second, Yes, enables them.
    script.answer(IDNO).answer(IDYES);
    d->Change_DefValue->setChecked(true);
    EXPECT_FALSE(d->Change_DefValue->isChecked());
    EXPECT_FALSE(d->Lim_FamLowDef->isEnabled());
    d->Change_DefValue->setChecked(true);
    EXPECT_TRUE(d->Lim_FamLowDef->isEnabled());
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[0].text,
              "Изменение значений 'по умолчанию' может привести к непредсказуемым результатам!\r\n"
              "Продолжить процедуру изменения?");

    type_and_leave(*d, d->Lim_FamUpDef, "4");
    d->Ok_ButtonClick();
    EXPECT_EQ(form->Lim_Def, QStringList({"0.10", "4.00", "0.20"}));
}
