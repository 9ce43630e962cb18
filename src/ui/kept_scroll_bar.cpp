#include "ui/kept_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>
#include <QStylePainter>

namespace ui {

KeptScrollBar::KeptScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

KeptScrollBar::Look KeptScrollBar::look() const {
    QStyleOptionSlider o;
    initStyleOption(&o);
    Look l;
    Shape& s = l.shape;
    s.size = size();
    s.pixelRatio = devicePixelRatioF();
    s.style = style();
    s.state = int(o.state);
    s.direction = o.direction;
    s.palette = o.palette.cacheKey();
    // The bar's container sits in the scroll area.
    const QWidget* area = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (qobject_cast<const QAbstractScrollArea*>(area)) s.areaBase = area->palette().color(QPalette::Base).rgba();
    s.fontDpi = o.fontMetrics.fontDpi();
    s.orientation = o.orientation;
    s.upsideDown = o.upsideDown;
    l.minimum = o.minimum;
    l.maximum = o.maximum;
    l.position = o.sliderPosition;
    l.value = o.sliderValue;
    l.singleStep = o.singleStep;
    l.pageStep = o.pageStep;
    return l;
}

bool KeptScrollBar::coversWhole() const {
    // Drawn over nothing as the bar paints itself with neither the pointer over it nor a press on it, with the
    // painter a widget's paint event starts with: every pixel must come out opaque.
    QImage probe(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    probe.setDevicePixelRatio(devicePixelRatioF());
    probe.fill(Qt::transparent);
    {
        QStylePainter p(&probe, const_cast<KeptScrollBar*>(this));
        p.setPen(QPen(palette().brush(foregroundRole()), 1));
        p.setBackground(palette().brush(backgroundRole()));
        p.setFont(font());
        p.setLayoutDirection(layoutDirection());
        QStyleOptionSlider o;
        initStyleOption(&o);
        o.subControls = QStyle::SC_All;
        o.activeSubControls = QStyle::SC_None;
        p.drawComplexControl(QStyle::CC_ScrollBar, o);
    }
    for (int y = 0; y < probe.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

std::optional<QPoint> KeptScrollBar::deviceOffset(const QPainter& p) {
    const QTransform& t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
        return std::nullopt;
    return QPoint(qRound(t.dx()), qRound(t.dy()));
}

void KeptScrollBar::keep(const Look& l) {
    picture_ = QImage();
    QPainter p(this);
    QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const std::optional<QPoint> at = deviceOffset(p);
    if (!device || device->devType() != QInternal::Image || !at) return;
    const auto* window = static_cast<const QImage*>(device);
    const QRect r = rect().translated(*at);
    if (!window->rect().contains(r)) return;
    picture_ = window->copy(r);
    keptLook_ = l;
    keptAt_ = *at;
}

void KeptScrollBar::paintEvent(QPaintEvent* e) {
    if (pressed_ || underMouse() || devicePixelRatioF() != 1 ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, this)) {
        QScrollBar::paintEvent(e);
        return;
    }
    const Look l = look();
    if (!(l.shape == shape_)) {
        shape_ = l.shape;
        covers_ = coversWhole();
        picture_ = QImage();
    }
    if (!picture_.isNull() && l == keptLook_) {
        QPainter p(this);
        if (deviceOffset(p) == keptAt_) {
            p.drawImage(0, 0, picture_);
            return;
        }
    }
    QScrollBar::paintEvent(e);
    if (covers_ && e->region().contains(rect())) keep(l);
}

void KeptScrollBar::mousePressEvent(QMouseEvent* e) {
    pressed_ = true;
    QScrollBar::mousePressEvent(e);
}

void KeptScrollBar::mouseReleaseEvent(QMouseEvent* e) {
    QScrollBar::mouseReleaseEvent(e);
    pressed_ = e->buttons() != Qt::NoButton;
}

}  // namespace ui
