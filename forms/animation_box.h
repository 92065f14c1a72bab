#pragma once
// The detection dialog's picture of the carousel: one frame of its
// animation, with the instrument's optical heads marked round it once a
// measurement has begun.
#include <QWidget>

class Animation_Box : public QWidget {
public:
    explicit Animation_Box(QWidget* parent);

    int Frame() const { return frame_; }
    void Show_Frame(int frame);
    // Two heads (Fam, Hex) or four (Fam, Hex, Rox, Cy5).
    int Channels() const { return channels_; }
    void Show_Channels(int channels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int frame_;
    int channels_ = 0;
};
