#pragma once
// A paint device that keeps what a widget draws on it instead of pixels:
// where each text's ink lies and how much of it its clip lets show, and
// where each picture's ink lies. A test asks of it whether a text can be
// read whole: not cut by the room it is drawn in, nor covered by a picture.
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <vector>

struct Drawn_Text {
    QString text;
    QRectF ink;    // the outline of its glyphs, on the device
    QRectF shown;  // the part of the device its clip lets show
};

class Drawing_Record : public QPaintDevice {
public:
    // As large as `widget`, with the resolution of the screen it is on, so
    // that its fonts measure as they do there.
    explicit Drawing_Record(const QWidget& widget) : size_(widget.size()), like_(&widget)
    {
        engine_ = std::make_unique<Engine>(*this);
    }

    std::vector<Drawn_Text> texts;
    std::vector<QRectF> pictures;  // where each picture has ink, on the device

    QPaintEngine* paintEngine() const override { return engine_.get(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
            return like_->logicalDpiX();
        case PdmDpiY:
            return like_->logicalDpiY();
        case PdmPhysicalDpiX:
            return like_->physicalDpiX();
        case PdmPhysicalDpiY:
            return like_->physicalDpiY();
        case PdmDepth:
            return 32;
        case PdmWidthMM:
            return size_.width() * 254 / (10 * like_->physicalDpiX());
        case PdmHeightMM:
            return size_.height() * 254 / (10 * like_->physicalDpiY());
        case PdmDevicePixelRatioScaled:
            return int(like_->devicePixelRatioF() * devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    class Engine : public QPaintEngine {
    public:
        explicit Engine(Drawing_Record& record) : QPaintEngine(AllFeatures), record_(record) {}

        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

        void drawTextItem(const QPointF& origin, const QTextItem& item) override
        {
            QPainterPath outline;
            outline.addText(origin, item.font(), item.text());
            if (outline.isEmpty())
                return;  // blanks
            const QTransform to_device = painter()->combinedTransform();
            record_.texts.push_back({item.text(), to_device.map(outline).boundingRect(), shown()});
        }

        void drawPixmap(const QRectF& place, const QPixmap& pixmap, const QRectF& source) override
        {
            const QRect inked = inked_rect(pixmap.toImage()).intersected(source.toAlignedRect());
            if (inked.isEmpty())
                return;
            const qreal x_scale = place.width() / source.width();
            const qreal y_scale = place.height() / source.height();
            const QRectF on_place(place.x() + (inked.x() - source.x()) * x_scale,
                                  place.y() + (inked.y() - source.y()) * y_scale, inked.width() * x_scale,
                                  inked.height() * y_scale);
            record_.pictures.push_back(painter()->combinedTransform().mapRect(on_place));
        }

    private:
        // The part of the device that drawing now may reach.
        QRectF shown() const
        {
            QRectF shown(QPointF(0, 0), QSizeF(record_.size_));
            if (!systemClip().isEmpty())
                shown &= systemClip().boundingRect();
            if (painter()->hasClipping())
                shown &= painter()->combinedTransform().mapRect(painter()->clipBoundingRect());
            return shown;
        }

        static QRect inked_rect(const QImage& image)
        {
            if (!image.hasAlphaChannel())
                return image.rect();
            QRect inked;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 0)
                        inked |= QRect(x, y, 1, 1);
            return inked;
        }

        Drawing_Record& record_;
    };

    QSize size_;
    const QWidget* like_;
    std::unique_ptr<Engine> engine_;
};
