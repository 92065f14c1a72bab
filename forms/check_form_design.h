/*
 * Holds the threshold-check window's control pointers. Each stays null until Setup_Design creates
 * it as a child of the given dialog, so nothing may use them before that call.
 */
#pragma once
// The threshold-check window's controls as designed: positions and Russian
// captions. The window class wires their events.
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>

// Only pointers to the chart classes appear here, so forward declarations are enough.
class QChartView;
class QValueAxis;

class Check_Form_Design {
public:
    void Setup_Design(QDialog* form);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* fam_value = nullptr;
    QLabel* hex_value = nullptr;
    QLabel* rox_value = nullptr;
    QLabel* cy5_value = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* FullTime = nullptr;
    QLabel* Label6 = nullptr;
    QChartView* Chart_Treshold = nullptr;
    QValueAxis* Chart_Positions_Axis = nullptr;
    QValueAxis* Chart_Values_Axis = nullptr;
    QComboBox* Fluor_type = nullptr;
    QPushButton* Button_Save = nullptr;
    QPushButton* Button_Ok = nullptr;
};
