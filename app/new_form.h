#pragma once
// The new-protocol dialog: the operator lays out the tubes of the next run as
// rows (a range of tube numbers, a test, background tubes and a note), and Ok
// builds the open protocol from them.
#include "app/new_protocol_build.h"
#include "forms/new_form_design.h"

#include <QDialog>

class TNew_Form : public QDialog, public New_Form_Design {
public:
    explicit TNew_Form(QWidget* owner);
    ~TNew_Form() override;

    void FormActivate();
    // Applies the row rules to the cell being left and places the overlay
    // controls on the cell being entered; false keeps the current cell.
    bool GridSelectCell(int ACol, int ARow);
    void GridGetEditText(int column, int row);
    bool GridKeyPress(int key);  // true when the key was used
    void GridMouseDown(Qt::MouseButton button, int column, int row);
    void GridMouseMove(int column, int row);
    void GridTopLeftChanged();
    void GridDrawCell(QPainter& painter, int column, int row, const QRect& rect, bool selected);
    void Add_ButtonClick();
    void Delete_ButtonClick();
    void Ok_ButtonClick();
    void Cancel_ButtonClick();
    void Test_BoxChange(int index);
    bool Test_BoxKeyDown(int key);  // true when the key was used
    void Test_BoxCloseUp();
    void Test_BoxDrawItem(QPainter& painter, const QRect& rect, int index, bool selected);
    void Up_downClick();
    void Operator_BoxChange();

    // Stores a text centred in its cell (the notes of data rows as typed).
    void Center_In_New_Grid(const QString& text, int row, int column);
    void Show_Bg_Numbers(int row, int64_t n);
    // 1 when every data row is correct; fills New_Rows.
    int Check_Protocol_Rows();

    static constexpr int Default_Bg_Count = 2;  // background tubes of a new row

    int New_Row_Count = 2;          // grid rows in use, title row included
    QStringList New_Rows;           // status of data row r at index r: "Ok", "Test" or "Num"
    int New_Num_Background = 0;     // the numbering options when the dialog opened
    int New_Num_Separate = 0;
    int Grid_Client_Width = 0;
    QString Edit2;                  // the text a cell had when its editor opened

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Connect_Events();
    void Leave_Cell(int column, int row);
    void Place_Overlay(QWidget* overlay, int column, int row, int width);
    void Hide_Overlays();
    void Set_Editing(bool on);
    void Show_Message(const QString& russian, const QString& english);
    QStringList Known_Tests() const;
    std::vector<Protocol_Row> Protocol_Rows() const;
    void Commit_Protocol(const Protocol& protocol);
};

inline TNew_Form* New_Form = nullptr;
