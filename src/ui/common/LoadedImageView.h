#pragma once

#include "core/imaging/LoadedImage.h"

#include <QTimer>
#include <QWidget>
#include <optional>

namespace fw {

// Shows an image file, loaded off the main thread at the widget's size, scaled
// to fill and cut to the widget (optionally with rounded corners). While it
// loads, or when it cannot be read, the system grey at 20 % fills it; the
// asset-cell variant adds a turning progress indicator, which keeps turning
// after a failure. Loads start when the widget is first painted, so a grid of
// many tiles decodes only the tiles on screen.
class LoadedImageView : public QWidget {
    Q_OBJECT
public:
    enum class Variant { plain, assetCell };

    explicit LoadedImageView(Variant variant = Variant::plain, QWidget* parent = nullptr,
                             ImageLoader* loader = nullptr);

    void setPath(const std::optional<QString>& path);
    std::optional<QString> path() const { return m_path; }
    // The caller's clip: 0 is a plain rectangle.
    void setCornerRadius(double radius);
    const LoadedImage& loadedImage() const { return m_image; }
    bool isSpinning() const { return m_spinTimer.isActive(); }

    // The drawing recipes, for views that paint images themselves. Each
    // fills `frame` and draws nothing outside it.
    // The image scaled to cover the frame, centred, overflow cut off.
    static void resizableLoadedImage(QPainter& painter, const QRectF& frame, const QImage& image);
    // The system grey at 20 %.
    static void grayImagePlaceholder(QPainter& painter, const QRectF& frame);
    // The asset tile: the image when loaded, else the grey with the indicator
    // at the given step (0..11) of its turn.
    static void assetCellImage(QPainter& painter, const QRectF& frame, const LoadedImage& image, int spinnerStep);
    static void progressIndicator(QPainter& painter, QPointF centre, double diameter, int step);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateSpinner();
    void advanceSpinner();

    Variant m_variant;
    std::optional<QString> m_path;
    bool m_pathSet = false;
    double m_cornerRadius = 0;
    LoadedImage m_image;
    QTimer m_spinTimer;
    int m_spinStep = 0;
};

} // namespace fw
