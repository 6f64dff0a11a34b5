#pragma once

#include <QWidget>

namespace fw {

class ModelContext;

// The Slideshows screen of the detail column.
class SlideshowsView final : public QWidget {
    Q_OBJECT
public:
    explicit SlideshowsView(ModelContext& context, QWidget* parent = nullptr);

private:
    ModelContext& m_context;
};

} // namespace fw
