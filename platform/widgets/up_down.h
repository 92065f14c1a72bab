#pragma once
// Two small arrow buttons that step a position within a range. With an
// associated edit field the edit's text is the position: a press reads it,
// steps it and writes it back.
#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
public:
    explicit TUpDown(QWidget* parent = nullptr);

    void Set_Range(int min, int max);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void Set_Position(int position);  // kept within the range
    void Set_Associate(QLineEdit* edit);

    std::function<void(bool up)> On_Click;  // after the position moved

    // As a press on the upper or lower arrow.
    void Click(bool up);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    QLineEdit* associate_ = nullptr;
    QToolButton* up_;
    QToolButton* down_;
};
