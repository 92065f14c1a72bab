#pragma once
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;

// A status bar of fixed panels, each holding a text that code reads and
// writes. The last panel takes whatever width is left.
class TStatusBar : public QWidget {
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void Add_Panel(int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    int Panel_Count() const { return int(panels_.size()); }
    QString Panel_Text(int index) const;
    void Set_Panel_Text(int index, const QString& text);

private:
    std::vector<QLabel*> panels_;
};
