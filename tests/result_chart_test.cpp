#include "main_form_fixture.h"
#include "platform/message_boxes.h"
#include "platform/string_grid.h"
#include "serve_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>

#include <QScrollBar>
#include <QValueAxis>

class ResultChart : public Main_Form_Test {
protected:
    void load(int code, int tubes = 3)
    {
        QStringList fam, hex;
        for (int i = 0; i < tubes; ++i) {
            fam << QString::number(i + 1);
            hex << "2";
        }
        fam[1] = "abc";
        hex[1] = "";
        Prot.Col_Fam[0] = list_text(fam);
        Prot.Col_Hex[0] = list_text(hex);
        Prot.Test_Amount[0] = tubes;
        Prot.Test_Code[0] = code;
        Prot.Test_Lim[0] = {1.5f, 3.0f, 1.25f, 0, 0, 0, 0, 0};
        Result_Colors[5] = 0xFF0000;
        Result_Colors[6] = 0x00FF00;
        form->TestEnable->clear();
        form->TestEnable->addItems({"T"});
    }
};

TEST_F(ResultChart, BarsPerTubeWithLimitLines)
{
    load(0xA4);
    const Chart_Model& chart = form->Chart_Data;
    EXPECT_EQ(chart.bars[0], (QVector<double>{1, 0, 3}));  // "abc" is a zero bar at its own place
    EXPECT_EQ(chart.bars[1], (QVector<double>{2, 0, 2}));
    EXPECT_EQ(chart.bars[2], (QVector<double>{0, 0, 0}));
    EXPECT_EQ(chart.colors[0], QColor(0, 0, 255));
    EXPECT_EQ(chart.colors[1], QColor(0, 255, 0));
    ASSERT_EQ(chart.lines.size(), 3);
    EXPECT_DOUBLE_EQ(chart.lines[0].value, 1.5);
    EXPECT_EQ(chart.lines[1].color, QColor(Qt::yellow));
    EXPECT_DOUBLE_EQ(chart.lines[2].value, 1.25);
    EXPECT_DOUBLE_EQ(form->Chart_Bottom_Axis->max(), 3.0);
}

TEST_F(ResultChart, BoxesFollowTheChannelsTheTestUses)
{
    load(0xA4);
    EXPECT_FALSE(form->CheckBox_rox->isEnabled() || form->CheckBox_rox->isChecked());
    EXPECT_FALSE(form->CheckBox_cy5->isEnabled() || form->CheckBox_cy5->isChecked());
    EXPECT_TRUE(form->CheckBox_fam->isChecked() && form->CheckBox_hex->isChecked());
    EXPECT_EQ(form->Chart_Data.visible, (std::array<bool, 4>{true, true, false, false}));

    form->CheckBox_fam->setChecked(false);  // by code, as a click would
    EXPECT_FALSE(form->Chart_Data.visible[0]);
    EXPECT_DOUBLE_EQ(form->Chart_Bottom_Axis->max(), 3.0);  // the high limit line remains

    form->TestEnableExit();
    EXPECT_TRUE(form->CheckBox_fam->isChecked());
    EXPECT_TRUE(form->Chart_Data.visible[0]);
}

TEST_F(ResultChart, MultiplexTestDrawsOnlyTheZeroLine)
{
    load(0x90);
    ASSERT_EQ(form->Chart_Data.lines.size(), 1);
    EXPECT_DOUBLE_EQ(form->Chart_Data.lines[0].value, 0.0001);
    EXPECT_EQ(form->Chart_Data.lines[0].color, QColor(Qt::black));
}

TEST_F(ResultChart, TubeAxisFollowsTheGridsTopRow)
{
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->min(), 0);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->max(), 11.5);
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load(0xA4, 40);
    QCoreApplication::processEvents();
    form->GRID->verticalScrollBar()->setValue(1);
    EXPECT_EQ(form->GRID->TopRow(), 2);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->min(), 1);
    EXPECT_DOUBLE_EQ(form->Chart_Left_Axis->max(), 12.5);
}

TEST_F(ResultChart, NoTestEmptiesTheChart)
{
    load(0xA4);
    form->TestEnable->clear();
    form->TestEnableExit();
    EXPECT_TRUE(form->Chart_Data.bars[0].isEmpty());
    EXPECT_TRUE(form->Chart_Data.lines.isEmpty());
}

TEST_F(ResultChart, ClickOnABoxStandsAfterTheSelectorsListWasOpened)
{
    Dialog_Script script;  // start-up finds no settings file
    form->show();
    load(0xA4);
    form->TestEnable->setVisible(true);
    const auto activate = [this] {
        form->activateWindow();
        ASSERT_TRUE(serve_until([this] { return form->isActiveWindow(); }, std::chrono::seconds(5)));
    };
    activate();
    // The operator opens the selector's list and dismisses it: the selector keeps the focus.
    form->TestEnable->setFocus();
    form->TestEnable->showPopup();
    form->TestEnable->hidePopup();
    activate();
    ASSERT_TRUE(form->TestEnable->hasFocus());

    QCheckBox* fam = form->CheckBox_fam;
    const QPointF middle = fam->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, middle, fam->mapToGlobal(middle), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, middle, fam->mapToGlobal(middle), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(fam, &press);
    QApplication::sendEvent(fam, &release);
    EXPECT_FALSE(fam->isChecked());
    EXPECT_FALSE(form->Chart_Data.visible[0]);
    EXPECT_TRUE(form->Chart_Data.visible[1]);
    EXPECT_TRUE(form->GRID->hasFocus());
}
