#pragma once
// The console's bar chart: per channel (Fam, Hex, Rox, Cy5) a bar at each
// of the positions 1..12, the channels side by side, each with its value
// written above it.
#include "service/console_replies.h"

#include <QChartView>
#include <QColor>

#include <array>

class QValueAxis;

class Console_Chart : public QChartView {
public:
    explicit Console_Chart(QWidget* parent = nullptr);

    // The chart's bars; nothing has been shown until the first Set_Bars.
    void Set_Bars(const Bar_Table& bars);
    const Bar_Table& Bars() const { return bars_; }
    bool Has_Bars() const { return has_bars_; }

    void Set_Color(int channel, const QColor& color);
    void Set_Visible(int channel, bool visible);
    bool Channel_Visible(int channel) const { return visible_[size_t(channel)]; }
    // The value written above the channel's bars.
    void Set_Marks(int channel, bool shown);
    bool Marks(int channel) const { return marks_[size_t(channel)]; }

private:
    void Refresh();

    QValueAxis* positions_;
    QValueAxis* values_;
    Bar_Table bars_{};
    bool has_bars_ = false;
    std::array<QColor, 4> colors_;
    std::array<bool, 4> visible_{true, true, true, true};
    std::array<bool, 4> marks_{true, true, true, true};
};
