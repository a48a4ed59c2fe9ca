/*
 * Stands in for paper in tests: a QPainter opened on the page gets its engine from paintEngine(),
 * and each drawing call ends in the engine, which appends to the page's public lists instead of
 * making pixels. Rectangles pass through the painter's transform first, so they are in page units
 * whatever scaling or shift the drawing code used. A test draws first, then asks the lists or the
 * lookups over them. Nothing clears the lists, so each drawing needs a fresh page.
 */
#pragma once

// A page that keeps what is drawn on it: each text run with the rectangle it covers and its
// colour, and each picture's rectangle. A4 at 72 dots an inch, so that its units are points.

#include <QColor>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QString>
#include <QTextItem>

#include <algorithm>

class RecordedPage : public QPaintDevice {
public:
    struct Text {
        QString text;
        QRectF rect;
        QColor color;
    };

    RecordedPage() : engine_(*this) {}

    QPaintEngine* paintEngine() const override { return &engine_; }

    QList<Text> texts;
    QList<QRectF> images;
    QList<QColor> strokes; // the pens of lines and outlines

    QStringList textsOnly() const
    {
        QStringList all;
        for (const Text& t : texts)
            all << t.text;
        return all;
    }
    // The texts whose line runs through y, left to right.
    QStringList lineAt(qreal y) const
    {
        QList<Text> line;
        // Both edges count, so a y on the border of two touching lines finds the texts of both.
        // Callers do better with the middle of a known text.
        for (const Text& t : texts) {
            if (t.rect.top() <= y && y <= t.rect.bottom())
                line << t;
        }
        // The order of drawing need not be the order of reading, so the runs are sorted by their
        // left edge.
        std::ranges::sort(line, {}, [](const Text& t) { return t.rect.left(); });
        QStringList words;
        for (const Text& t : line)
            words << t.text;
        return words;
    }
    // The first run drawn with exactly this text, or null. The pointer is into texts and holds
    // until that list changes.
    const Text* find(const QString& text) const
    {
        const auto found = std::ranges::find(texts, text, &Text::text);
        return found == texts.end() ? nullptr : &*found;
    }

protected:
    // The sizes must agree with each other: 210 mm / 25.4 * 72 = 595.3 and 297 mm / 25.4 * 72 =
    // 841.9, rounded to whole points.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return 595;
        case PdmHeight:
            return 842;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDevicePixelRatio:
            return 1;
        // Qt reads the ratio from this as a fixed-point number, so a ratio of 1 is the scale
        // itself.
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // By claiming all features the engine gets the painter's calls unconverted, which is why
        // it applies the transform itself.
        explicit Engine(RecordedPage& page) : QPaintEngine(AllFeatures), page_(page) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Nothing to keep: the drawing methods read pen and transform from state at the moment of
        // the call.
        void updateState(const QPaintEngineState&) override {}
        Type type() const override { return User; }
        void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override
        {
            page_.images << state->transform().mapRect(r);
        }
        void drawImage(const QRectF& r, const QImage&, const QRectF&,
                       Qt::ImageConversionFlags) override
        {
            page_.images << state->transform().mapRect(r);
        }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            // Text is placed by its baseline, so the rectangle starts an ascent above p: a
            // baseline at 100 with ascent 9 and descent 3 covers 91 to 103.
            const QRectF rect(p.x(), p.y() - item.ascent(), item.width(),
                              item.ascent() + item.descent());
            page_.texts << Text{item.text(), state->transform().mapRect(rect),
                                state->pen().color()};
        }
        void drawPath(const QPainterPath&) override { stroke(); }
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override { stroke(); }
        void drawLines(const QLineF*, int) override { stroke(); }
        void drawRects(const QRectF*, int) override { stroke(); }

    private:
        // Takes the pen's colour alone; neither the shape's place nor a brush that fills it is
        // recorded.
        void stroke() { page_.strokes << state->pen().color(); }

        RecordedPage& page_;
    };

    // Mutable because paintEngine() is const and yet must hand out an engine that can be drawn
    // with.
    mutable Engine engine_;
};
