/*
 * Tests the options dialog over three globals: Num_Background, Num_Separate and Id_By_Number.
 * FormActivate shows each option as a check box or radio pair with focus on Ok. Cancel leaves the
 * globals as they were, even after every control has been changed. Ok stores each option as
 * exactly 1 or 0.
 */
#include "app/num_form.h"
#include "main_form_fixture.h"

using NumForm = Main_Form_Test;

TEST_F(NumForm, ShowsTheStoredOptionsAndStoresOnlyOnOk)
{
    const struct {
        uint8_t background, separate, by_number;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {1, 0, 0}, {7, 2, 255}};
    for (const auto& c : cases) {
        for (const bool ok : {false, true}) {
            Num_Background = c.background;
            Num_Separate = c.separate;
            Id_By_Number = c.by_number;
            TNum_Form dialog(form.get());
            dialog.FormActivate();
            EXPECT_EQ(dialog.Num->isChecked(), c.background != 0);
            EXPECT_EQ(dialog.Num_separate->isChecked(), c.separate != 0);
            EXPECT_EQ(dialog.number->isChecked(), c.by_number != 0);
            EXPECT_EQ(dialog.name->isChecked(), c.by_number == 0);
            EXPECT_EQ(dialog.focusWidget(), dialog.Ok_Button);

            if (!ok) {
                dialog.Num->toggle();
                dialog.Num_separate->toggle();
                (c.by_number ? dialog.name : dialog.number)->setChecked(true);
                dialog.Cancel_ButtonClick();
                EXPECT_EQ(dialog.result(), QDialog::Rejected);
                EXPECT_EQ(Num_Background, c.background);
                EXPECT_EQ(Num_Separate, c.separate);
                EXPECT_EQ(Id_By_Number, c.by_number);
            } else {
                // Untouched options are stored as exactly 1 or 0.
                dialog.Ok_ButtonClick();
                EXPECT_EQ(dialog.result(), QDialog::Accepted);
                EXPECT_EQ(Num_Background, c.background ? 1 : 0);
                EXPECT_EQ(Num_Separate, c.separate ? 1 : 0);
                EXPECT_EQ(Id_By_Number, c.by_number ? 1 : 0);
            }
        }
    }
}

TEST_F(NumForm, OkStoresTheChangedChoices)
{
    Num_Background = 0;
    Num_Separate = 1;
    Id_By_Number = 1;
    TNum_Form dialog(form.get());
    dialog.FormActivate();
    // Clicks instead of calling handlers, so the buttons' connections are exercised too.
    dialog.Num->click();
    dialog.Num_separate->click();
    dialog.name->click();
    dialog.Ok_Button->click();
    EXPECT_EQ(Num_Background, 1);
    EXPECT_EQ(Num_Separate, 0);
    EXPECT_EQ(Id_By_Number, 0);
}
