#include "ui/kept_scroll_bar.h"

#include <QAbstractScrollArea>
#include <QBackingStore>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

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

QStyleOptionSlider KeptScrollBar::option() const {
    // As the bar's paint event sets it with neither the pointer over the bar nor a press on it.
    QStyleOptionSlider o;
    initStyleOption(&o);
    o.subControls = QStyle::SC_All;
    o.activeSubControls = QStyle::SC_None;
    return o;
}

namespace {

bool opaque(const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 255) return false;
    }
    return true;
}

}  // namespace

QImage KeptScrollBar::drawnAlone(QStyle::SubControls parts) const {
    // Drawn over nothing with the painter a widget's paint event starts with.
    QImage image(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(palette().brush(foregroundRole()), 1));
    p.setBackground(palette().brush(backgroundRole()));
    p.setFont(font());
    p.setLayoutDirection(layoutDirection());
    QStyleOptionSlider o = option();
    o.subControls = parts;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
    p.end();
    return image;
}

bool KeptScrollBar::coversWhole() const {
    // Every pixel must come out opaque.
    return opaque(drawnAlone(QStyle::SC_All));
}

QImage KeptScrollBar::grooveOnly() const {
    QImage groove = drawnAlone(QStyle::SC_ScrollBarGroove);
    return opaque(groove) ? groove : QImage();
}

void KeptScrollBar::paintOverGroove(QPainter& p) const {
    p.drawImage(0, 0, groove_);
    QStyleOptionSlider o = option();
    o.subControls &= ~QStyle::SC_ScrollBarGroove;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
}

std::optional<KeptScrollBar::Place> KeptScrollBar::place(const QPainter& p) const {
    QPaintDevice* device = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    const QTransform& t = p.deviceTransform();
    if (!device || device->devType() != QInternal::Image || t.type() > QTransform::TxTranslate ||
        t.dx() != qRound(t.dx()) || t.dy() != qRound(t.dy()))
        return std::nullopt;
    const auto* window = static_cast<const QImage*>(device);
    const QPoint at(qRound(t.dx()), qRound(t.dy()));
    if (!window->rect().contains(rect().translated(at))) return std::nullopt;
    QBackingStore* store = this->window()->backingStore();
    return Place{at, window->constBits(), window->bytesPerLine(), store && store->paintDevice() == device};
}

std::optional<KeptScrollBar::Shown> KeptScrollBar::shown() {
    QPainter p(this);
    const std::optional<Place> at = place(p);
    if (!at) return std::nullopt;
    const auto* window = static_cast<const QImage*>(p.paintEngine()->paintDevice());
    return Shown{window->copy(rect().translated(at->at)), *at};
}

void KeptScrollBar::keep(const Look& l) {
    picture_ = QImage();
    std::optional<Shown> s = shown();
    if (!s) return;
    picture_ = std::move(s->picture);
    keptLook_ = l;
    keptAt_ = s->place;
}

std::optional<KeptScrollBar::Shown> KeptScrollBar::overGroove(const Place& at) {
    // The blends of the raster engine may round by where a line of pixels starts in memory, so the groove is
    // compared where it is shown.
    {
        QPainter p(this);
        QStyleOptionSlider o = option();
        o.subControls = QStyle::SC_ScrollBarGroove;
        style()->drawComplexControl(QStyle::CC_ScrollBar, &o, &p, this);
    }
    const std::optional<Shown> groove = shown();
    if (!groove || !(groove->place == at) || groove->picture != groove_.convertedTo(groove->picture.format()))
        return std::nullopt;
    {
        QPainter p(this);
        paintOverGroove(p);
    }
    return shown();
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
        groove_ = QImage();
        checkedAt_.reset();
        composesAt_.reset();
    }
    const bool whole = covers_ && e->region().contains(rect());
    std::optional<Place> at;
    {
        QPainter p(this);
        at = place(p);
        if (!picture_.isNull() && l == keptLook_ && at && at->at == keptAt_.at) {
            p.drawImage(0, 0, picture_);
            return;
        }
        if (whole && at && at->onStore && at == composesAt_) {
            paintOverGroove(p);
            p.end();
            keep(l);
            return;
        }
    }
    // The numbers of a bar shown here before changed: paint it once over its groove, and see whether that
    // gives the pixels it paints itself.
    std::optional<Shown> over;
    if (whole && at && at->onStore && !picture_.isNull() && keptAt_ == *at && checkedAt_ != at) {
        checkedAt_ = at;
        if (groove_.isNull()) groove_ = grooveOnly();
        if (!groove_.isNull()) over = overGroove(*at);
    }
    QScrollBar::paintEvent(e);
    if (!whole) return;
    keep(l);
    if (over && !picture_.isNull() && over->place == keptAt_ && over->picture == picture_)
        composesAt_ = keptAt_;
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
